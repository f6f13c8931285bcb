/*
 * Shows the notes returned by RetornoNegociado::NotasANegociar and lets the person pick one. The
 * list is filled in the constructor, the grid's escolhido signal leads to DBGrid1DblClick, and
 * that stores the row and closes the dialog as accepted. The Sair button rejects instead, leaving
 * the stored record empty for the opener.
 */
#include "tfrmprocnfnegociar.h"

#include "retornonegociado.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmProcNfNEgociar::TfrmProcNfNEgociar(QWidget *owner, int numtransent) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmProcNfNEgociar"));
    setWindowTitle(QStringLiteral("Procura Nota de Venda a Negociar"));
    resize(900, 460);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *barra = new QHBoxLayout(Panel1);
    barra->addStretch(1);
    barra->addWidget(btnSair);
    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("dtemissao"), QStringLiteral("Emissão")},
                         {QStringLiteral("vlnota"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("numnota"), QStringLiteral("Nº Nota")},
                         {QStringLiteral("SeloFiscal"), QStringLiteral("Selo Fiscal")},
                         {QStringLiteral("ChaveNFe"), QStringLiteral("Chave NFe")},
                         {QStringLiteral("serie"), QStringLiteral("Série")},
                         {QStringLiteral("cfop"), QStringLiteral("CFOP")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")}});
    (new QVBoxLayout(Panel2))->addWidget(DBGrid1);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });
    DBGrid1->modelo()->setRegistros(RetornoNegociado::NotasANegociar(numtransent));
    // Runs after setRegistros because the widths are measured from the loaded rows.
    DBGrid1->resizeColumnsToContents();
}

void TfrmProcNfNEgociar::DBGrid1DblClick()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    // With no current row the record has no fields; the dialog then stays open.
    if (r.isEmpty())
        return;
    // Stored before accept(), so the opener finds the row as soon as the dialog ends.
    m_escolhida = r;
    accept();
}
