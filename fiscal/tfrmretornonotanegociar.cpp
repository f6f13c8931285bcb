/*
 * Shows the goods-entry notes with their suppliers and opens the print screen of the one chosen.
 * The constructor lays out the button and the grid, connects them and loads the list once;
 * DBGrid1DblClick takes the current record and hands its numtransent to TfrmEmissaoNotaNegociar.
 */
#include "tfrmretornonotanegociar.h"

#include "tfrmemissaonotanegociar.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRetornoNotaNegociar::TfrmRetornoNotaNegociar(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmRetornoNotaNegociar"));
    setWindowTitle(QStringLiteral("Retorno de Nota a Negociar"));
    resize(1000, 520);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *barra = new QHBoxLayout(Panel1);
    barra->addStretch(1);
    barra->addWidget(btnSair);
    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("numnota"), QStringLiteral("Nº Nota")},
                         {QStringLiteral("dtemissao"), QStringLiteral("Emissão")},
                         {QStringLiteral("vlitens"), QStringLiteral("Vl Produto"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("vltotalnf"), QStringLiteral("Vl Nota"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("codfornec"), QStringLiteral("Código")},
                         {QStringLiteral("fornecedor"), QStringLiteral("Fornecedor")},
                         {QStringLiteral("cgc"), QStringLiteral("CNPJ")},
                         {QStringLiteral("ie"), QStringLiteral("IE")},
                         {QStringLiteral("endereco"), QStringLiteral("Endereço")},
                         {QStringLiteral("bairro"), QStringLiteral("Bairro")},
                         {QStringLiteral("cidade"), QStringLiteral("Cidade")}});
    (new QVBoxLayout(Panel2))->addWidget(DBGrid1);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });

    // The query brings more than the grid shows: numtransent has no column there, yet
    // DBGrid1DblClick needs it to open the note. The inner join drops notes whose supplier is not
    // in cadfornec, and numtransent settles the order of notes that share a number.
    DBGrid1->carregaOuAvisa(QStringLiteral(
        "SELECT n.numtransent, n.numnota, n.dtemissao, n.vlitens, n.vltotalnf, n.codfornec, f.fornecedor, f.cgc,"
        " f.cpf, f.ie, f.endereco, f.bairro, f.cidade, f.uf, f.cep"
        " FROM nfentradas n JOIN cadfornec f ON f.codfornec = n.codfornec"
        " ORDER BY n.numnota DESC, n.numtransent DESC"));
}

void TfrmRetornoNotaNegociar::DBGrid1DblClick()
{
    // With no current row, as in an empty list, the record is empty and there is nothing to open.
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    TfrmEmissaoNotaNegociar emissao(this, r.value(QStringLiteral("numtransent")).toInt());
    // Runs modally, so the dialog can live on the stack: it is destroyed only after exec returns.
    emissao.exec();
}
