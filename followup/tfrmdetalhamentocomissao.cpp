/*
 * Lists the unpaid commission instalments of one seller over one period, and prints that list. The
 * seller, the totals and the period come from the calling screen when the dialog is built; the
 * constructor then runs the search itself, and the print walks the rows already in the grid
 * instead of querying again. The totals on screen and on paper are those of the caller's row and
 * are not added up from the instalments listed here.
 */
#include "tfrmdetalhamentocomissao.h"

#include "followup/comissoes.h"
#include "followup/tfrmbaixacomissaoquitacao.h"

#include "platform/estilos.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/relatoriotexto.h"
#include "shell/quebratexto.h"
#include "platform/textointeiro.h"

#include <QLabel>

namespace {
}

// Only Imprimir and Sair are asked of the base, so the search has no button here and the
// constructor must run it.
TfrmDetalhamentoComissao::TfrmDetalhamentoComissao(TfrmBaixaComissaoQuitacao *chamador)
    : TfrmRelatorioModelo(chamador, Imprimir | Sair)
{
    setObjectName(QStringLiteral("frmDetalhamentoComissao"));
    setWindowTitle(QStringLiteral("Detalhamento da Comissão"));
    resize(860, 560);

    // The caller's current row is read once. Code, name and totals are kept from it, so moving to
    // another seller in that grid afterwards does not change this dialog.
    const QSqlRecord linha = chamador->DBGrid1->registroAtual();
    m_codfunc = linha.value(QStringLiteral("codfunc")).toInt();
    m_nome = linha.value(QStringLiteral("nome")).toString();
    // The period is optional in the caller and is dereferenced only when present; otherwise
    // m_periodo keeps its default. The text is built after this, since both the label and the
    // print's heading reuse it.
    if (chamador->periodoDaPesquisa())
        m_periodo = *chamador->periodoDaPesquisa();
    m_textoPeriodo = m_periodo.inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ")
        + m_periodo.fim.toString(QStringLiteral("dd/MM/yyyy"));

    lblVendedor = new QLabel(QStringLiteral("Vendedor: ") + m_nome, Panel1);
    lblVendedor->setObjectName(QStringLiteral("lblVendedor"));
    lblPeriodo = new QLabel(QStringLiteral("Período: ") + m_textoPeriodo, Panel1);
    lblPeriodo->setObjectName(QStringLiteral("lblPeriodo"));
    AdicionaNaBarra(lblVendedor, 1);
    AdicionaNaBarra(lblPeriodo, 1);
    // The first text of each column is a field name and must match a column or alias in the SELECT
    // of btnPesquisarClick, such as Valor, perc and comissao. The third, where given, is the
    // display mask.
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("dtquitacao"), QStringLiteral("Quitação")},
                                       {QStringLiteral("codcli"), QStringLiteral("Código")},
                                       {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                                       {QStringLiteral("moeda"), QStringLiteral("Moeda")},
                                       {QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                                       {QStringLiteral("perc"), QStringLiteral("% Comissão"),
                                        QStringLiteral("##,##0.00 %")},
                                       {QStringLiteral("comissao"), QStringLiteral("Comissão"),
                                        QStringLiteral("##,##0.00")}});
    lblVenda = DeclaraTotal("lblVenda", QStringLiteral("Venda:"));
    lblComissao = DeclaraTotal("lblComissao", QStringLiteral("Comissão:"));
    lblVenda->setText(FormatarValor(linha.value(QStringLiteral("Valor")).toDouble()));
    lblComissao->setText(FormatarValor(linha.value(QStringLiteral("comissao")).toDouble()));
    // This has to come last: it fills DBGrid1 and binds m_periodo and m_codfunc, so the grid and
    // both members must be ready.
    btnPesquisarClick();
}

// The seller's mark sits in the last SQL fragment, so m_codfunc is bound last, after the two
// period dates. The LEFT JOINs keep an instalment whose customer or currency is not registered;
// its name is then blank. Ordering by codrec after the date keeps instalments settled on the same
// day in a steady order.
bool TfrmDetalhamentoComissao::btnPesquisarClick()
{
    // The very instalments the seller's row was summed from.
    DBGrid1->carregaOuAvisa(
        SqlComissoesNaoPagas(Esquema::Parcelas,
                             QStringLiteral("r.codrec, c.codcli, c.cliente, r.vlliq Valor, r.VLCOMISSAO comissao,"
                                            " r.PERCCOMISS perc, m.moeda, r.dtquitacao"),
                             QStringLiteral(" LEFT JOIN cadcliente c ON c.codcli = r.codcli"
                                            " LEFT JOIN cadmoeda m ON m.codmoeda = r.moedaorig"),
                             QStringLiteral(" AND r.CodVendedor = ? ORDER BY r.dtquitacao, r.codrec")),
        {m_periodo.inicio, m_periodo.fim, m_codfunc});
    return true;
}

bool TfrmDetalhamentoComissao::Imprime(TextPrinter &rd)
{
    rd.setTitle(QStringLiteral("Detalhamento de Comissão"));
    rd.setSemAcento(true);
    rd.setPageStart([this, &rd](int pagina) {
        rd.impc(1, 48, QStringLiteral("Detalhamento de Comissão"), TextStyle{0, false, false, false, true});
        rd.impc(2, 48, QStringLiteral("Período: ") + m_textoPeriodo, TextStyle{12});
        // From the first column: a long name centred ran into the right-hand
        // "Impresso por" block.
        rd.impf(3, 1, QStringLiteral("Vendedor(a): ") + m_nome, TextStyle{12});
        ImprimeADireita(rd, 1, 90, 20, {TextoPagina(QStringLiteral("Página: "), pagina), TextoImpressoEm(),
                                        TextoImpressoPor()});
        const QList<QPair<int, QString>> cabecas = {
            {1, QStringLiteral("Quitação")}, {10, QStringLiteral("Cod.Cli.")}, {20, QStringLiteral("Cliente")},
            {50, QStringLiteral("Moeda")},   {70, QStringLiteral("Valor")},    {80, QStringLiteral("Perc.")},
            {90, QStringLiteral("Comissão")}};
        for (const auto &[coluna, texto] : cabecas)
            rd.impf(4, coluna, texto, k17);
        rd.imp(5, 1, LinhaTracejada);
    });
    // The amount, the rate and the commission in their masks from 70, 78
    // and 90; wider ones (a commission of 9.999.999.999.999,99 ran over the
    // rate) move their columns left, a blank apart, or narrow, the kind (22
    // characters from 50) narrowing before them.
    const auto taxa = [](const QSqlRecord &r) {
        // One function gives the rate's text for both measuring and printing, so the width
        // reserved is the width printed.
        return FormatFloat(QStringLiteral("##,##0.00 %"), r.value(QStringLiteral("perc")).toDouble());
    };
    // The last argument is the limit on the left, 65: the kind starts at 50 and keeps 14 columns,
    // and one blank follows.
    ColunasDeValores figuras(rd, {{70, 9}, {78, 11}, {90, 9}}, k17, 50 + 14 + 1);
    // Every row is measured before any is printed, so the columns settle once for the whole
    // report. A text printed by figuras below but not measured here could be wider than its
    // column.
    for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
        figuras.mede(0, DinheiroDe(r, "Valor"));
        figuras.mede(1, taxa(r));
        figuras.mede(2, DinheiroDe(r, "comissao"));
    }
    rd.abrir();
    LinhasRelatorio linhas(rd, 6, 63);
    for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
        rd.impf(LinhaAtual, 1, TextoData(r.value(QStringLiteral("dtquitacao"))), k17);
        rd.impf(LinhaAtual, 10, r.value(QStringLiteral("codcli")).toString(), k17);
        // The 30 is the distance from the customer's column, 20, to the kind's, 50.
        rd.impf(LinhaAtual, 20, CortaEmColunas(r.value(QStringLiteral("cliente")).toString(), 30), k17);
        // The kind in 22 characters before the amount; a longer name goes
        // on under itself.
        const QStringList moeda = QuebraTexto(r.value(QStringLiteral("moeda")).toString(), 22);
        // The pitch is worked out from 22 capital M's, not from this row's text, so short and long
        // kinds print alike on every row. The room is what the measured figures leave after column
        // 50.
        const TextStyle estiloMoeda{PassoQueCabe(QString(22, QLatin1Char('M')), int(figuras.sala(50)), 17)};
        rd.impf(LinhaAtual, 50, moeda.first(), estiloMoeda);
        // The rate's mask ends at 85 (from 78, was 80): a commission of
        // 1.000.000,00 and up, grown left from its mask at 90, ran over its
        // "%".
        figuras.imprime(rd, LinhaAtual, 0, DinheiroDe(r, "Valor"));
        figuras.imprime(rd, LinhaAtual, 1, taxa(r));
        figuras.imprime(rd, LinhaAtual, 2, DinheiroDe(r, "comissao"));
        // The remaining pieces go below only after the figures are printed, because proxima()
        // moves the current line and the figures belong beside the first piece. A kind in two
        // pieces takes one step here and one after the loop, two lines in all.
        for (int i = 1; i < moeda.size(); ++i) {
            linhas.proxima();
            rd.impf(LinhaAtual, 50, moeda.at(i), estiloMoeda);
        }
        linhas.proxima();
    }
    rd.imp(LinhaAtual, 1, LinhaTracejada);
    linhas.proxima();
    // Both sums are the label texts, already formatted, so paper and screen show the same figures.
    rd.impf(LinhaAtual, 1, QStringLiteral("Vendas  : ") + lblVenda->text(), TextStyle{12});
    rd.impf(LinhaAtual, 48, QStringLiteral("Comissão: ") + lblComissao->text(), TextStyle{12});
    return true;
}
