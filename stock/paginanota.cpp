/*
 * Builds the tab page that shows one entry note, its supplier, number and dates above a grid of
 * items, and supplies the columns for a list of notes. CriaPaginaNota makes the widgets once and
 * returns pointers to them; mostra and limpa then only change the labels' text. Filling the grid
 * and connecting the button are left to the caller.
 */
#include "paginanota.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

PaginaNota CriaPaginaNota(QTabWidget *abas, const QString &textoBotao, const char *nomeBotao,
                          const QList<ColunaLista> &colunasItens)
{
    // Only pointers are kept here: the widgets belong to the page and go with it, so a PaginaNota
    // must not be used after `abas` is destroyed.
    PaginaNota p;
    auto *detalhes = new QWidget(abas);
    detalhes->setObjectName(QStringLiteral("TabSheet2"));
    p.lblFornecedor = Rotulo(detalhes, "lblFornecedor");
    p.lblNotaFiscal = Rotulo(detalhes, "lblNotaFiscal");
    p.lblEntrada = Rotulo(detalhes, "lblEntrada");
    p.lblEmissao = Rotulo(detalhes, "lblEmissao");
    p.botao = new QPushButton(textoBotao, detalhes);
    p.botao->setObjectName(QString::fromLatin1(nomeBotao));
    // In a QDialog a push button is auto-default, so Enter pressed in another field could trigger
    // it.
    p.botao->setAutoDefault(false);
    auto *dados = new QFormLayout;
    dados->addRow(QStringLiteral("Fornecedor:"), p.lblFornecedor);
    dados->addRow(QStringLiteral("Nota Fiscal:"), p.lblNotaFiscal);
    dados->addRow(QStringLiteral("Entrada:"), p.lblEntrada);
    dados->addRow(QStringLiteral("Emissão:"), p.lblEmissao);
    auto *topo = new QHBoxLayout;
    topo->addLayout(dados, 1);
    topo->addWidget(p.botao);
    p.itens = new GradeLista(detalhes);
    p.itens->setObjectName(QStringLiteral("DBGrid2"));
    p.itens->setColunas(colunasItens);
    auto *corpo = new QVBoxLayout(detalhes);
    corpo->addLayout(topo);
    corpo->addWidget(p.itens, 1);
    abas->addTab(detalhes, QStringLiteral("Detalhes da Nota"));
    return p;
}

// Fields are read by name, so the query must return these four; a missing one leaves its label
// blank.
void PaginaNota::mostra(const QSqlRecord &nota) const
{
    lblFornecedor->setText(nota.value(QStringLiteral("fornecedor")).toString());
    lblNotaFiscal->setText(nota.value(QStringLiteral("numnota")).toString());
    lblEntrada->setText(ModeloLista::formata(nota.value(QStringLiteral("dtentrada"))));
    lblEmissao->setText(ModeloLista::formata(nota.value(QStringLiteral("dtemissao"))));
}

// The items grid keeps its rows.
void PaginaNota::limpa() const
{
    for (QLabel *l : {lblFornecedor, lblNotaFiscal, lblEntrada, lblEmissao})
        l->clear();
}

QList<ColunaLista> ColunasNotas()
{
    return {{QStringLiteral("dtentrada"), QStringLiteral("Entrada")},
            {QStringLiteral("dtemissao"), QStringLiteral("Emissão")},
            {QStringLiteral("numnota"), QStringLiteral("Nº Nota")},
            {QStringLiteral("vltotalnf"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
            {QStringLiteral("codfornec"), QStringLiteral("Cód.Fornec.")},
            {QStringLiteral("fornecedor"), QStringLiteral("Fornecedor")}};
}
