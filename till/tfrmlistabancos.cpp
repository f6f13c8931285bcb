/*
 * Only sets up the search dialog it inherits from: the bancos table keyed by codbanco, number and
 * name as the columns shown, and the name as the column searched.
 */
#include "tfrmlistabancos.h"

#include "shell/fieldbinding.h"

#include <QLineEdit>

TfrmListaBancos::TfrmListaBancos(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmListaBancos"));
    setWindowTitle(QStringLiteral("Relação de Bancos"));
    setPrompt(QStringLiteral("Digite o Nome do Banco desejado:"));
    setTable(QStringLiteral("bancos"), QStringLiteral("codbanco"));
    addColumn(QStringLiteral("codbanco"), QStringLiteral("Nº Banco"));
    addColumn(QStringLiteral("banco"), QStringLiteral("Banco"));
    addSearchColumn(QStringLiteral("banco"));
    ForcaMaiusculas(edtPesquisa);
}
