#include "tfrmrelacaoinadimplencia.h"

#include "platform/clock.h"
#include "platform/graphicreport.h"
#include "platform/numbers.h"
#include "shell/fieldbinding.h"
#include "shell/relatoriotexto.h"
#include "shell/campos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRelacaoInadimplencia::TfrmRelacaoInadimplencia(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmRelacaoInadimplencia"));
    setWindowTitle(QStringLiteral("Inadimplencia"));
    resize(1000, 600);

    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    btnAtualizar = CriaBotao(Panel1, "btnAtualizar", QStringLiteral("Atualizar"));
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *topo = new QVBoxLayout(Panel1);
    auto *l1 = new QHBoxLayout;
    l1->addWidget(new QLabel(QStringLiteral("Digite o nome do cliente desejado:"), Panel1));
    l1->addWidget(Edit1, 1);
    l1->addWidget(btnAtualizar);
    l1->addWidget(btnImprimir);
    l1->addWidget(btnSair);
    topo->addLayout(l1);
    topo->addWidget(new QLabel(
        QStringLiteral("Atenção: Este relatório está por ordem de dias de atraso para melhor analisar."), Panel1));

    DBGrid1 = CriaGradeLista(Panel2, "DBGrid1",
                             {{QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                              {QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento")},
                              {QStringLiteral("dias"), QStringLiteral("Dias")},
                              {QStringLiteral("codcli"), QStringLiteral("Código")},
                              {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                              {QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                              {QStringLiteral("numped"), QStringLiteral("Pedido")},
                              {QStringLiteral("parcela"), QStringLiteral("Parcela")}});
    lblTotal = Rotulo(Panel2, "lblTotal");
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(DBGrid1, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Total Geral:"), Panel2));
    rodape->addWidget(lblTotal);
    corpo->addLayout(rodape);

    connect(btnAtualizar, &QPushButton::clicked, this, [this] { btnAtualizarClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Pesquisa(); });
    Pesquisa();
}

void TfrmRelacaoInadimplencia::Pesquisa()
{
    m_lista = Inadimplencia::Pesquisa(Edit1->text(), Clock::today());
    DBGrid1->modelo()->setRegistros(m_lista.titulos);
    lblTotal->setText(QStringLiteral("R$ ") + FormatarValor(m_lista.total));
}

void TfrmRelacaoInadimplencia::btnAtualizarClick()
{
    // Emptying the name searches again; with no name typed the search runs here.
    if (Edit1->text().isEmpty())
        Pesquisa();
    else
        Edit1->clear();
}

void TfrmRelacaoInadimplencia::btnImprimirClick()
{
    Inadimplencia::Relatorio(m_lista).showPreview(this);
}
