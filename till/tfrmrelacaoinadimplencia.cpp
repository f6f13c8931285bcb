/*
 * Shows overdue titles page by page and prints them. Pesquisa reads the totals and the first page,
 * and scrolling to the bottom appends the next one through leProximaPagina. The name searched and
 * the totals are kept in m_prefixo and m_resumo, which paging and printing reuse, so both follow
 * the last search and not what the field holds at that moment.
 */
#include "tfrmrelacaoinadimplencia.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/janelaprogresso.h"
#include "platform/numbers.h"
#include "platform/relatorioemfluxo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QHBoxLayout>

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
    connect(DBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v == DBGrid1->verticalScrollBar()->maximum())
            leProximaPagina();
    });
    // Runs last because it fills the grid and the total label created above.
    Pesquisa();
}

// A screen deleted while shown (its owner closing) hides its children as
// the base classes are destroyed; the scroll that reads the next page must
// not call into this part of the screen, already gone by then.
TfrmRelacaoInadimplencia::~TfrmRelacaoInadimplencia()
{
    DBGrid1->verticalScrollBar()->disconnect(this);
}

bool TfrmRelacaoInadimplencia::btnPesquisarClick()
{
    Pesquisa();
    return true;
}

void TfrmRelacaoInadimplencia::Pesquisa()
{
    // Kept for the later pages and the print: reading Edit1 again there could mix rows of two
    // different names in one list.
    m_prefixo = Edit1->text();
    const QDate hoje = Clock::today();
    try {
        m_resumo = Inadimplencia::Totais(m_prefixo, hoje);
        DBGrid1->modelo()->setRegistros(Inadimplencia::Pagina(m_prefixo, hoje, 0, kPagina));
    } catch (const Db::Error &e) {
        // Rows and summary are cleared together, so the total written below does not describe a
        // list that could not be read.
        m_resumo = {};
        DBGrid1->limpa();
        Dialogs::error(e.message());
    }
    lblTotal->setText(QStringLiteral("R$ ") + FormatarCentavos(m_resumo.centavos));
}

// The rows already shown are the offset of the next page. With 450 titles, 200 rows lead to a read
// at 200 and 400 rows to one at 400, which brings the last 50; at 450 nothing more is read. A
// count that is no multiple of kPagina means that the last page came short, so reading stops even
// if the total promised more. After an error the rows stay, and reaching the bottom again retries.
void TfrmRelacaoInadimplencia::leProximaPagina()
{
    const int lidas = DBGrid1->quantidade();
    if (lidas >= m_resumo.quantidade || lidas % kPagina != 0)
        return;
    try {
        DBGrid1->modelo()->acrescenta(Inadimplencia::Pagina(m_prefixo, Clock::today(), lidas, kPagina));
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    }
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
    const auto relatorio = Inadimplencia::Relatorio(m_prefixo, Clock::today(), m_resumo.quantidade);
    bool pronto = false;
    try {
        // Lives only inside the try block, so the progress window is gone before the error message
        // or the preview opens.
        JanelaProgresso janela(this, QStringLiteral("Lendo os títulos..."));
        pronto = relatorio->prepara([&janela](int feitos, int total) { return janela.passo(feitos, total); });
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return;
    }
    if (pronto)
        relatorio->showPreview(this);
}
