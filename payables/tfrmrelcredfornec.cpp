/*
 * Sets up a window holding a grid without columns and a total label, and loads nothing into
 * either.
 */
#include "payables/tfrmrelcredfornec.h"

TfrmRelCredFornec::TfrmRelCredFornec(QWidget *owner) : TfrmRelatorioModelo(owner, Sair)
{
    setObjectName(QStringLiteral("frmRelCredFornec"));
    setWindowTitle(QStringLiteral("Relação de Crédito de Fornecedores"));
    resize(600, 400);
    DBGrid1 = DeclaraLista("DBGrid1", {});
    DeclaraTotal("Label1", QStringLiteral("Label1"));
}
