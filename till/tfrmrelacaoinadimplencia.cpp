#include "tfrmrelacaoinadimplencia.h"

#include "platform/clock.h"
#include "platform/graphicreport.h"
#include "platform/numbers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmRelacaoInadimplencia::TfrmRelacaoInadimplencia(QWidget *owner) : TfrmRelatorioModelo(owner, Imprimir | Sair)
{
    setObjectName(QStringLiteral("frmRelacaoInadimplencia"));
    setWindowTitle(QStringLiteral("Inadimplencia"));
    resize(1000, 600);

    Edit1 = FiltroNome("Edit1", QStringLiteral("Digite o nome do cliente desejado:"));
    btnAtualizar = DeclaraBotao("btnAtualizar", QStringLiteral("Atualizar"));
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { btnAtualizarClick(); });
    segundaLinha()->addWidget(new QLabel(
        QStringLiteral("Atenção: Este relatório está por ordem de dias de atraso para melhor analisar."), Panel1));

    DBGrid1 = DeclaraLista("DBGrid1",
                           {{QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                            {QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento")},
                            {QStringLiteral("dias"), QStringLiteral("Dias")},
                            {QStringLiteral("codcli"), QStringLiteral("Código")},
                            {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                            {QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                            {QStringLiteral("numped"), QStringLiteral("Pedido")},
                            {QStringLiteral("parcela"), QStringLiteral("Parcela")}});
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total Geral:"));
    Pesquisa();
}

bool TfrmRelacaoInadimplencia::btnPesquisarClick()
{
    Pesquisa();
    return true;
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
