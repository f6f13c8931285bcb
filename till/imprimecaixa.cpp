/*
 * Prints two till reports by placing text at row and column on a TextPrinter. Each function sets
 * the page size and registers a page-start callback before abrir(), so that the first page gets
 * its header too. The lists are gone through twice: once to measure the values, which settles the
 * columns, and once to print them. A row counter is carried down the page, starts again below the
 * header on a new page and tells the totals where to go. Amounts are added up in whole centavos,
 * not in floating point.
 */
#include "imprimecaixa.h"

#include "fechamentocaixa.h"

#include "platform/leituranumeros.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/quebratexto.h"
#include "shell/session.h"
#include "platform/textointeiro.h"

#include <QLocale>

namespace {

// Last row a list line may take on the 66-row page. A title list that ends with its counter at 63
// still puts its rule on 63 and its total on 64.
const int kUltimaLinha = 63;

TextStyle estilo(int pitch, bool negrito = false, bool expandido = false)
{
    TextStyle s;
    s.pitch = pitch;
    s.bold = negrito;
    s.expanded = expandido;
    return s;
}

// A null or invalid date gives an empty string, so the column stays blank.
QString data(const QVariant &v)
{
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString tracejada()
{
    // The length must stay equal to the 96 columns passed to setPageSize.
    return QString(96, QLatin1Char('-'));
}

} // namespace

void ImprimeTitulosAberto(TextPrinter &tp, const QList<QSqlRecord> &titulos)
{
    tp.setPageSize(66, 96);
    tp.setTitle(QStringLiteral("Relatório de Títulos em Aberto"));
    tp.setSemAcento(true);
    tp.setPreview(true);
    // Read once and copied into the callback, so every page carries the same time however long the
    // printing takes.
    const QString agora = Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    tp.setPageStart([&tp, agora](int pagina) {
        tp.impc(1, 48, QStringLiteral("Relatório de Títulos em Aberto"), estilo(0, false, true));
        tp.impd(1, 96, QStringLiteral("Página ") + QString::number(pagina) + QStringLiteral(" de &page&"), estilo(20));
        tp.impd(2, 96, QStringLiteral("Impresso por: ") + Session::NomeUsuario, estilo(20));
        tp.impd(3, 96, QStringLiteral("Impresso em: ") + agora, estilo(20));
        const TextStyle s = estilo(17);
        tp.impf(4, 1, QStringLiteral("Vencimento"), s);
        tp.impd(4, 10, QStringLiteral("Atr"), s);
        tp.impf(4, 15, QStringLiteral("Pedido"), s);
        tp.impf(4, 25, QStringLiteral("Cliente"), s);
        tp.impf(4, 45, QStringLiteral("Moeda"), s);
        tp.impf(4, 55, QStringLiteral("Histórico"), s);
        tp.impf(4, 92, QStringLiteral("Valor"), s);
        tp.imp(5, 1, tracejada());
    });
    // The value in its mask from 90, or, from 17 characters, a column further
    // left or narrower, the history (45 characters from 55) narrowing
    // before it (from 100.000.000,00 the value ran over the history).
    const TextStyle s = estilo(17);
    // The same rounded centavos are measured, printed and summed, so the total agrees with the
    // figures on paper.
    const auto valorDe = [](const QSqlRecord &r) { return Centavos(r.value(QStringLiteral("vlliq")).toDouble()); };
    ColunasDeValores valores(tp, {{90, 9}}, s, 55 + 27 + 1);
    // Every value must be measured before the first one is printed: the widest decides the column
    // for all rows, and also the room sala(55) leaves for the history.
    for (const QSqlRecord &r : titulos)
        valores.mede(0, FormatarCentavos(valorDe(r)));
    tp.abrir();
    int linha = 6;
    qint64 total = 0;
    for (const QSqlRecord &r : titulos) {
        tp.impf(linha, 1, data(r.value(QStringLiteral("dtvencimento"))), s);
        // Padded to at least two digits: 5 prints as 05, while 120 stays 120.
        tp.impd(linha, 10, QStringLiteral("%1").arg(r.value(QStringLiteral("atraso")).toInt(), 2, 10, QLatin1Char('0')), s);
        tp.impf(linha, 15, r.value(QStringLiteral("numped")).toString(), s);
        tp.impf(linha, 25, CortaEmColunas(r.value(QStringLiteral("cliente")).toString(), 25), s);
        tp.impf(linha, 45, CortaEmColunas(r.value(QStringLiteral("moeda")).toString(), 15), s);
        const QString historico = CortaEmColunas(r.value(QStringLiteral("historico")).toString(), 45);
        // The pitch is chosen row by row, so a short history keeps 17 and only a long one is
        // narrowed.
        tp.impf(linha, 55, historico, estilo(PassoQueCabe(historico, int(valores.sala(55)), 17)));
        valores.imprime(tp, linha, 0, FormatarCentavos(valorDe(r)));
        total = SomaCentavosChecada(total, valorDe(r));
        ++linha;
        // Tested after the row is printed, so rows 6 to 63 hold 58 titles. A list of exactly 58
        // opens a second page that carries only the total.
        if (linha > kUltimaLinha) {
            tp.novapagina();
            linha = 6;
        }
    }
    tp.imp(linha, 1, tracejada());
    // The sum after "Total Geral:" (70 to 78), ending where the values end,
    // narrowing before the label.
    tp.impf(linha + 1, 70, QStringLiteral("Total Geral:"), estilo(17, true));
    // The label ends at column 78, so the box runs from 80 to the end of the values: if they ended
    // at 98, it would be 98 - 79 = 19 columns wide.
    tp.impdNaCaixa(linha + 1, valores.fim(0), valores.fim(0) - 79, FormatarCentavos(total), estilo(17, true));
    tp.fechar();
}

// One row counter, d, runs through the whole report: the list, the summary by kind, the
// withdrawals, the supplies and the closing totals each start from where the part before left it.
void ImprimeConferencia(TextPrinter &tp)
{
    tp.setPageSize(66, 96);
    tp.setTitle(QStringLiteral("Relatório para Conferência do Caixa"));
    tp.setSemAcento(true);
    tp.setPreview(true);
    const QString emitido = QStringLiteral("Emitido em: ") + QLocale().toString(Clock::today(), QLocale::ShortFormat)
                            + QStringLiteral(" às ") + Clock::time().toString(QStringLiteral("HH:mm:ss"))
                            + QStringLiteral(" por: ") + Session::NomeUsuario;
    tp.setPageStart([&tp, emitido](int) {
        tp.impc(2, 46, QStringLiteral("Relação de Simples Conferência do Caixa"), estilo(0, false, true));
        tp.impc(3, 46, emitido, estilo(12, true));
        tp.imp(4, 1, tracejada());
    });
    // Kept out of the page-start callback because pages opened by the withdrawals and supplies
    // need other heads. Whoever opens a page inside this list must therefore call it as well.
    const auto cabecalhoLista = [&tp] {
        const TextStyle s = estilo(17, true);
        tp.impf(5, 1, QStringLiteral("Pedido"), s);
        tp.impf(5, 14, QStringLiteral("Cliente"), s);
        tp.impf(5, 50, QStringLiteral("Parc"), s);
        tp.impf(5, 55, QStringLiteral("Moeda"), s);
        tp.impf(5, 80, QStringLiteral("Vencimento"), s);
        tp.impf(5, 93, QStringLiteral("Valor"), s);
        tp.imp(6, 1, tracejada());
    };
    tp.abrir();
    cabecalhoLista();
    int d = 7;
    const TextStyle s17 = estilo(17);
    // The due date from 80 and the value in its mask from 90; a wider value
    // (from 100.000.000,00 it ran over the date) moves them left, a blank
    // apart, or narrows, after the kind (from 55).
    const QList<QSqlRecord> analitico = Db::rows(FechamentoCaixa::SqlAnalitico());
    const auto valorDe = [](const QSqlRecord &r) { return FormatarCentavos(Centavos(r.value(QStringLiteral("vlliq")).toDouble())); };
    ColunasDeValores figuras(tp, {{80, 10}, {90, 9}}, s17, 55 + 15 + 1);
    // Both columns are measured over the whole list first, since a wide value can also move the
    // due date beside it.
    for (const QSqlRecord &r : analitico) {
        figuras.mede(0, data(r.value(QStringLiteral("dtvencimento"))));
        figuras.mede(1, valorDe(r));
    }
    for (const QSqlRecord &r : analitico) {
        tp.impf(d, 1, r.value(QStringLiteral("numped")).toString(), s17);
        tp.impf(d, 14, CortaEmColunas(r.value(QStringLiteral("cliente")).toString(), 50), s17);
        tp.impf(d, 50, r.value(QStringLiteral("parcela")).toString(), s17);
        tp.impf(d, 55, r.value(QStringLiteral("moeda")).toString(), s17);
        figuras.imprime(tp, d, 0, data(r.value(QStringLiteral("dtvencimento"))));
        figuras.imprime(tp, d, 1, valorDe(r));
        ++d;
        if (d > kUltimaLinha) {
            tp.novapagina();
            cabecalhoLista();
            d = 7;
        }
    }
    // The summary and the closing figures come from this one reading, not from adding up the rows
    // printed above.
    const FechamentoCaixa::Totais t = FechamentoCaixa::LeTotais();
    tp.imp(d, 1, tracejada());
    tp.impf(d + 1, 1, QStringLiteral("Resumo"), estilo(12, true));
    d += 2;
    for (const auto &m : t.porMoeda) {
        tp.impf(d, 1, m.first, estilo(12));
        // A sum wider than its mask goes on to the right of it, never back
        // over the kind's name.
        tp.impvalAposRotulo(d, 40, QStringLiteral("##,##0.00"), double(m.second) / 100.0, estilo(12));
        ++d;
    }
    // Open withdrawals and supplies, each with its own heads and total.
    const auto movimentos = [&tp, &d](const QString &sql, const QString &titulo, const QString &quem,
                                      const QString &campoData, const QString &campoHora, qint64 total) {
        const QList<QSqlRecord> linhas = Db::rows(sql);
        // With no open rows the section is left out and d does not move, so the next part follows
        // directly. The zero total still shows among the closing figures.
        if (linhas.isEmpty())
            return;
        const auto cabecalho = [&tp, &quem](int lin) {
            const TextStyle s = estilo(17, true);
            tp.impf(lin, 1, QStringLiteral("Data"), s);
            tp.impf(lin, 10, QStringLiteral("Hora"), s);
            tp.impf(lin, 14, quem, s);
            tp.impf(lin, 30, QStringLiteral("Histórico"), s);
            tp.impf(lin, 93, QStringLiteral("Valor"), s);
        };
        tp.imp(d + 2, 1, tracejada());
        tp.impf(d + 3, 1, titulo, estilo(12, true));
        cabecalho(d + 4);
        tp.imp(d + 5, 1, tracejada());
        // With d at 20, the rule is on row 22, the title on 23, the heads on 24, a second rule on
        // 25 and the first movement on 26.
        int lin = d + 6;
        for (const QSqlRecord &r : linhas) {
            // Tested before printing, unlike in the list above, so a page is opened only when
            // there is still a row to put on it.
            if (lin > kUltimaLinha) {
                tp.novapagina();
                cabecalho(5);
                tp.imp(6, 1, tracejada());
                tp.imp(7, 1, tracejada());
                lin = 8;
            }
            tp.impf(lin, 1, data(r.value(campoData)), estilo(17));
            tp.impf(lin, 10, r.value(campoHora).toTime().toString(QStringLiteral("HH:mm")), estilo(17));
            tp.impf(lin, 14, CortaEmColunas(r.value(QStringLiteral("nome")).toString(), 14), estilo(17));
            tp.impf(lin, 30, r.value(QStringLiteral("Historico")).toString(), estilo(17));
            tp.impval(lin, 90, QStringLiteral("##,##0.00"), r.value(QStringLiteral("Valor")).toDouble(), estilo(17));
            ++lin;
        }
        tp.impf(lin + 1, 1, QStringLiteral("Total:"), estilo(12, true));
        tp.impvalAposRotulo(lin + 1, 30, QStringLiteral("##,##0.00"), double(total) / 100.0, estilo(12, true));
        tp.imp(lin + 2, 1, tracejada());
        // Hands the row of the closing rule back through the captured d. If the rows stop with lin
        // at 30, the total is on 31, the rule on 32, and the next part counts from 32.
        d = lin + 2;
    };
    movimentos(FechamentoCaixa::SqlSangrias(), QStringLiteral("Sangrias:"), QStringLiteral("Recebedor"),
               QStringLiteral("DtSangria"), QStringLiteral("HrSangria"), t.sangrias);
    movimentos(FechamentoCaixa::SqlAbastecimentos(), QStringLiteral("Abastecimentos:"), QStringLiteral("Origem"),
               QStringLiteral("DtAbastecimento"), QStringLiteral("HrAbastecimento"), t.abastecimentos);
    const TextStyle s = estilo(12, true);
    const QList<QPair<QString, qint64>> fim{{QStringLiteral("Total Recebimentos.:"), t.recebimentos},
                                            {QStringLiteral("Total Sangria......:"), t.sangrias},
                                            {QStringLiteral("Total Abastecimento:"), t.abastecimentos},
                                            {QStringLiteral("Total Geral........:"), t.geral()}};
    for (int i = 0; i < fim.size(); ++i) {
        // Every second row is used: with d at 32 the four totals fall on 33, 35, 37 and 39.
        tp.impf(d + 1 + 2 * i, 1, fim.at(i).first, s);
        // Past 10.000.000,00 a sum grown left ran over its label.
        tp.impvalAposRotulo(d + 1 + 2 * i, 30, QStringLiteral("##,##0.00"), double(fim.at(i).second) / 100.0, s);
    }
    tp.fechar();
}
