/*
 * Sets the sales notes issued in a period against the class 'A' payables paid in it, on screen and
 * on paper. The search fills the two grids and then adds up their rows in whole centavos, so the
 * totals describe the lines listed. Printing runs the same search first and then reads the grids
 * and the two sums, so the report follows the dates as they stand at that moment. A search that
 * fails stops the printing before the report is opened.
 */
#include "banking/comum.h"
#include "banking/tfrmcaixasimples.h"

#include "banking/fluxocaixa.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/leituranumeros.h"
#include "platform/textpage.h"
#include "shell/relatoriotexto.h"
#include "shell/quebratexto.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "till/planocaixa.h"
#include "platform/textointeiro.h"

#include <QPushButton>
#include <QLabel>
#include <QTabWidget>

#include <functional>
#include <QPushButton>

namespace {
} // namespace

// The search at the end writes to the grids and the three total labels and reads the two dates, so
// it has to stay after all of them are created and set. A call to a virtual method from a
// constructor runs this class's own version.
TfrmCaixaSimples::TfrmCaixaSimples(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmCaixaSimples"));
    setWindowTitle(QStringLiteral("Caixa Simples"));
    resize(850, 550);
    btnPesquisar->setText(QStringLiteral("Pesquisa"));
    // d1 and d2 are null until this call, which has to come before the setDate calls below.
    DeclaraPeriodo(QStringLiteral("Digite o período a ser pesquisado"), d1, "d1", d2, "d2");
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    grdReceitas = CriaGradeLista(PageControl1, "grdReceitas",
                                 {{QStringLiteral("dtemissao"), QStringLiteral("Emissão")},
                                  {QStringLiteral("numnota"), QStringLiteral("Nº Nota")},
                                  {QStringLiteral("cfop"), QStringLiteral("CFOP")},
                                  {QStringLiteral("codcli"), QStringLiteral("Cód. Cliente")},
                                  {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                                  {QStringLiteral("vlnota"), QStringLiteral("Valor"), kMoeda}});
    // The column keys are the aliases of the first SELECT in the payables query. That query also
    // returns coddebito, which has no column here and serves its ordering.
    grdDespesas = CriaGradeLista(PageControl1, "grdDespesas",
                                 {{QStringLiteral("pagamento"), QStringLiteral("Pagamento")},
                                  {QStringLiteral("codigo"), QStringLiteral("Código")},
                                  {QStringLiteral("destino"), QStringLiteral("Destino")},
                                  {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda},
                                  {QStringLiteral("historico"), QStringLiteral("Histórico")}});
    PageControl1->addTab(grdReceitas, QStringLiteral("Receitas"));
    PageControl1->addTab(grdDespesas, QStringLiteral("Despesas"));
    AdicionaNoCorpo(PageControl1);
    lblReceitas = DeclaraTotal("lblReceitas", QStringLiteral("Receitas:"));
    lblDespesas = DeclaraTotal("lblDespesas", QStringLiteral("Despesas:"));
    lblResultado = DeclaraTotal("lblResultado", QStringLiteral("Resultado:"));
    // The period starts as the current month up to today: opened on 17 March, it runs from 1 to 17
    // March.
    const QDate hoje = Clock::today();
    d1->setDate(QDate(hoje.year(), hoje.month(), 1));
    d2->setDate(hoje);
    btnPesquisarClick();
}

// Returns true only when both grids were loaded and the labels rewritten. Imprime depends on that
// result to know whether there is anything to print.
bool TfrmCaixaSimples::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // The sums below add on to these members, so without the reset a second search would count the
    // first one again.
    m_receitas = 0;
    m_despesas = 0;
    // Both ends of BETWEEN are included. The sales query has two placeholders; the payables query
    // is a union of a supplier half and an employee half with two each, so it receives the pair
    // twice, as p + p.
    const QVariantList p{periodo->inicio, periodo->fim};
    try {
        // Sales and sales of goods under tax substitution, inside and outside
        // the state; returns and transfers are no receipt.
        grdReceitas->carrega(QStringLiteral("SELECT n.dtemissao, n.numnota, n.cfop, n.codcli, c.cliente, n.vlnota"
                                            " FROM nfsaidas n JOIN cadcliente c ON c.codcli = n.codcli"
                                            " WHERE n.dtcancel IS NULL"
                                            " AND n.cfop IN ('5403', '6403', '5101', '5102', '6101', '6102')"
                                            " AND n.dtemissao BETWEEN ? AND ? ORDER BY n.dtemissao, n.numnota"),
                             p);
        // Every payment is a line of its own, however alike two of them are.
        grdDespesas->carrega(QStringLiteral("SELECT cp.dtpagamento AS pagamento, cp.codfornec AS codigo,"
                                            " f.fantasia AS destino, IFNULL(cp.vlpago, 0) AS valor, cp.historico,"
                                            " cp.coddebito FROM contaspagar cp JOIN cadfornec f ON f.codfornec = cp.codfornec"
                                            " WHERE cp.tipo = 'A' AND cp.dtpagamento BETWEEN ? AND ?"
                                            " UNION ALL SELECT cp.dtpagamento, cp.codfunc, f.nome, IFNULL(cp.vlpago, 0),"
                                            " cp.historico, cp.coddebito FROM contaspagar cp JOIN cadfunc f ON f.codfunc = cp.codfunc"
                                            " WHERE cp.tipo = 'A' AND cp.dtpagamento BETWEEN ? AND ?"
                                            " ORDER BY pagamento, coddebito"),
                             p + p);
    } catch (const Db::Error &erro) {
        // The message is shown here, so a caller that gets false has nothing more to report.
        Dialogs::error(erro.what());
        return false;
    }
    // Each value becomes centavos before it is added: 0,10 and 0,20 are 10 + 20 = 30 exactly,
    // while the same sum in doubles is not exactly 0.3.
    for (const QSqlRecord &r : grdReceitas->modelo()->registros())
        m_receitas = SomaCentavosChecada(m_receitas, Centavos(r.value(QStringLiteral("vlnota")).toDouble()));
    for (const QSqlRecord &r : grdDespesas->modelo()->registros())
        m_despesas = SomaCentavosChecada(m_despesas, Centavos(r.value(QStringLiteral("valor")).toDouble()));
    lblReceitas->setText(FormatarCentavos(m_receitas));
    lblDespesas->setText(FormatarCentavos(m_despesas));
    // The result goes below zero when more was paid than sold: 1.000,00 against 1.250,00 gives
    // -25000 centavos.
    lblResultado->setText(FormatarCentavos(m_receitas - m_despesas));
    return true;
}

void TfrmCaixaSimples::cabecalho(TextPrinter &rd, int pagina) const
{
    rd.impc(1, 48, QStringLiteral("Caixa Simples"), TextStyle{0, false, false, false, true});
    rd.impc(2, 48, QStringLiteral("Período: ") + TextoPeriodo());
    ImprimeADireita(rd, 1, 96, 12,
                    {TextoPagina(QStringLiteral("Página "), pagina),
                     QStringLiteral("Emitido em: ") + Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                     QStringLiteral("Emitido por: ") + Session::NomeUsuario});
}

bool TfrmCaixaSimples::Imprime(TextPrinter &rd)
{
    // Searching again picks up dates changed since the last search. Returning here leaves rd
    // untouched.
    if (!btnPesquisarClick())
        return false;
    rd.setTitle(QStringLiteral("Caixa Simples"));
    rd.setSemAcento(true);
    // Set before the report is opened, so the callback is in place from the first page. It refers
    // to this window and to rd, and both must outlive the printing.
    rd.setPageStart([this, &rd](int pagina) { cabecalho(rd, pagina); });
    // Each section's values in their mask from 88, or wider (past
    // 10.000.000,00 they ran over the customer or the history) further left
    // or narrower, the texts before them narrowing; a total ends where its
    // values do, narrowing after "Total:".
    ColunasDeValores receitas(rd, {{kColunaValor, 9}}, {}, 23 + 36 + 1);
    // All values are measured before a line is printed, because the row printers and the total ask
    // for the room and the end of the column, which must not shift between one page and the next.
    for (const QSqlRecord &r : grdReceitas->modelo()->registros())
        receitas.mede(0, DinheiroDe(r, "vlnota"));
    ColunasDeValores despesas(rd, {{kColunaValor, 9}}, {}, 40 + 18 + 1);
    for (const QSqlRecord &r : grdDespesas->modelo()->registros())
        despesas.mede(0, DinheiroDe(r, "valor"));
    rd.abrir();
    // The bounds 6 and 63 agree with the page break written out in secao; change them together.
    LinhasRelatorio linhas(rd, 6, 63);

    // A section: its title, its heads, its lines (title and heads again on
    // every new page) and its total.
    auto secao = [&](const QString &titulo, const QList<QPair<int, QString>> &cabecas, const GradeLista *grade,
                     const std::function<void(const QSqlRecord &)> &linha, qint64 total,
                     const ColunasDeValores &valores) {
        auto cabeca = [&] {
            rd.impf(LinhaAtual, 1, titulo, kNegrito);
            LinhaAtual += 2;
            for (const auto &[coluna, texto] : cabecas)
                rd.imp(LinhaAtual, coluna, texto);
            ++LinhaAtual;
            rd.imp(LinhaAtual, 1, LinhaTracejada);
            ++LinhaAtual;
        };
        cabeca();
        for (const QSqlRecord &r : grade->modelo()->registros()) {
            // The row printer writes on LinhaAtual and must not move it; the loop does that.
            linha(r);
            ++LinhaAtual;
            if (LinhaAtual >= 64) {
                rd.novapagina();
                LinhaAtual = 6;
                cabeca();
            }
        }
        rd.imp(LinhaAtual, 1, LinhaTracejada);
        linhas.proxima();
        rd.imp(LinhaAtual, 70, QStringLiteral("Total:"));
        // "Total:" takes columns 70 to 75, so the sum may start at 77. With the values ending at
        // column 96 it has 96 - 77 + 1 = 20 columns.
        rd.impdNaCaixa(LinhaAtual, valores.fim(0), valores.fim(0) - 77 + 1, FormatarCentavos(total), kNegrito);
        linhas.proxima();
    };

    // A section whose total is zero is left out with its heads, while the summary still shows its
    // amount.
    if (m_receitas > 0)
        secao(QStringLiteral("Receitas"),
              {{1, QStringLiteral("Emissão")}, {9, QStringLiteral("Nº Nota")}, {17, QStringLiteral("CFOP")},
               {23, QStringLiteral("Cliente")}, {90, QStringLiteral("Valor")}},
              grdReceitas,
              [&](const QSqlRecord &r) {
                  rd.imp(LinhaAtual, 1, FluxoCaixa::DataCurta(r.value(QStringLiteral("dtemissao"))));
                  // The note number ends at 15, not 10, where it ran over
                  // the date's year; CFOP and customer move along with it.
                  rd.impd(LinhaAtual, 15, r.value(QStringLiteral("numnota")).toString());
                  rd.imp(LinhaAtual, 17, r.value(QStringLiteral("cfop")).toString());
                  // Cut to 60 columns first, then printed at a pitch chosen for the room left
                  // before the value column, which shrinks when the values are wide.
                  const QString cliente = CortaEmColunas(r.value(QStringLiteral("cliente")).toString(), 60);
                  rd.impf(LinhaAtual, 23, cliente, {.pitch = PassoQueCabe(cliente, int(receitas.sala(23)))});
                  receitas.imprime(rd, LinhaAtual, 0, DinheiroDe(r, "vlnota"));
              },
              m_receitas, receitas);
    // The first section may have ended low on the page, so the position is tested before the next
    // title is printed.
    linhas.testaPagina();
    if (m_despesas > 0)
        secao(QStringLiteral("Despesas"),
              {{1, QStringLiteral("Pagamento")}, {10, QStringLiteral("Destino")}, {40, QStringLiteral("Histórico")},
               {90, QStringLiteral("Valor")}},
              grdDespesas,
              [&](const QSqlRecord &r) {
                  rd.imp(LinhaAtual, 1, FluxoCaixa::DataCurta(r.value(QStringLiteral("pagamento"))));
                  // 29 columns from 10 end at 38, which keeps column 39 blank before the history.
                  rd.imp(LinhaAtual, 10, CortaEmColunas(r.value(QStringLiteral("destino")).toString(), 29));
                  const QString historico = CortaEmColunas(r.value(QStringLiteral("historico")).toString(), 30);
                  rd.impf(LinhaAtual, 40, historico, {.pitch = PassoQueCabe(historico, int(despesas.sala(40)))});
                  despesas.imprime(rd, LinhaAtual, 0, DinheiroDe(r, "valor"));
              },
              m_despesas, despesas);
    linhas.proxima(2);
    rd.impf(LinhaAtual, 1, QStringLiteral("Resumo:"), kNegrito);
    // The three labels are padded to ten characters so that their colons line up. The amounts stay
    // in centavos until printed, where 123456 / 100.0 gives 1234.56.
    const QList<QPair<QString, qint64>> resumo = {{QStringLiteral("Receita  :"), m_receitas},
                                                  {QStringLiteral("Despesa  :"), m_despesas},
                                                  {QStringLiteral("Resultado:"), m_receitas - m_despesas}};
    for (int i = 0; i < resumo.size(); ++i) {
        linhas.proxima();
        // Index 2 is the result, the only bold line of the three.
        const TextStyle estilo = i == 2 ? kNegrito : TextStyle{};
        rd.impf(LinhaAtual, 1, resumo[i].first, estilo);
        // A sum wider than its mask goes on to its right, never back over
        // its label.
        rd.impvalAposRotulo(LinhaAtual, 20, kMoeda, resumo[i].second / 100.0, estilo);
    }
    return true;
}
