/*
 * Fills in the general period export dialog for the Fortes file: it adds two check boxes for the
 * kinds of record and supplies the question and the writing step that the base class declares.
 */
#include "tfrmintegracaofortes.h"

#include "exportafortes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>

TfrmIntegracaoFortes::TfrmIntegracaoFortes(QWidget *owner)
    : TfrmExportaPeriodo(owner, "frmIntegracaoFortes", QStringLiteral("Integração com o Sistema Fortes"))
{
    auto *caixa = new QGroupBox(QStringLiteral("Tipos de Registros:"), Panel2);
    chkEntradas = new QCheckBox(QStringLiteral("Entradas"), caixa);
    chkEntradas->setObjectName(QStringLiteral("chkEntradas"));
    chkEntradas->setChecked(true);
    chkSaidas = new QCheckBox(QStringLiteral("Saídas"), caixa);
    chkSaidas->setObjectName(QStringLiteral("chkSaidas"));
    chkSaidas->setChecked(true);
    auto *l = new QHBoxLayout(caixa);
    l->addWidget(chkEntradas);
    l->addWidget(chkSaidas);
    // The grid belongs to the base class, whose constructor has already run; this box takes its
    // row 1 across three columns.
    grade->addWidget(caixa, 1, 0, 1, 3);
}

QString TfrmIntegracaoFortes::pergunta() const
{
    return QStringLiteral("Deseja gerar o arquivo para o Sistema Fortes?");
}

QString TfrmIntegracaoFortes::gera(const QDate &inicio, const QDate &fim, const ProgressoArquivo &progresso)
{
    // The boxes are read at this moment, entries first, then exits.
    GravaArquivoFortes({inicio, fim, chkEntradas->isChecked(), chkSaidas->isChecked()},
                       QStringLiteral("C:\\bkp\\SistemaForte.fs"), progresso);
    return QStringLiteral("Arquivo C:\\bkp\\SistemaForte.fs gravado com sucesso.");
}
