/*
 * Prints the cheque reports on a TextPrinter: a function sets the title and the page heading,
 * opens the printer, writes its rows at fixed columns and closes it. The row being written is the
 * shared LinhaAtual, moved by LinhasRelatorio or by proximaDoGrupo, which also repeats the column
 * heads on a new page. Amounts are read from the records in reais and added in centavos with a
 * checked sum. The two grouped reports begin a group when the key changes from one row to the
 * next, so rows must arrive ordered by that key, or a key that comes back gets a second group.
 */
#include "impressoescheques.h"

#include "platform/clock.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "platform/leituranumeros.h"
#include "shell/quebratexto.h"
#include "shell/relatoriotexto.h"
#include "till/planocaixa.h"
#include "platform/textointeiro.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <functional>

namespace {

// Its length counts too: the returned cheques report compares a value's size with these 9
// characters to choose between printing through the mask and printing text that ends at a fixed
// column.
const QString kMascaraValor = QStringLiteral("##,##0.00");

// A null or unreadable date becomes an invalid QDate, whose text is empty, so a cheque without a
// settlement date leaves that column blank.
QString data(const QVariant &v)
{
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString quantidade(qsizetype n)
{
    return FormatFloat(QStringLiteral("00"), double(n));
}

// The pitch is in characters per inch while columns are counted at 12 to the inch, so a character
// takes 12.0 / pitch columns: 0.71 at 17 and 0.6 at 20. The widths worked out in the reports below
// rest on this.
TextStyle estilo(int pitch, bool negrito = false, bool expandido = false)
{
    TextStyle s;
    s.pitch = pitch;
    s.bold = negrito;
    s.expanded = expandido;
    return s;
}

// Built on the first call and shared afterwards. Its 96 characters match column 96, where the page
// headings end their right-aligned texts.
const QString &traco()
{
    static const QString t(96, QLatin1Char('-'));
    return t;
}

// Down one line inside a group of rows: a group that runs over the page
// repeats its heads on the next.
void proximaDoGrupo(TextPrinter &rd, LinhasRelatorio &l, const std::function<void(LinhasRelatorio &)> &cabecalho)
{
    // The row moves before the test, so the last row itself is still used: with rows up to 63,
    // stepping from 62 to 63 stays on the page and stepping to 64 starts a new one.
    ++LinhaAtual;
    if (LinhaAtual > l.ultima()) {
        // Back to the top before the heads are printed, since cabecalho writes at LinhaAtual and
        // moves it on; the caller's next row then falls right below them.
        LinhaAtual = l.primeira();
        rd.novapagina();
        cabecalho(l);
    }
}

} // namespace

// One flat list, a row per cheque in the order given, closed by the count and the sum. The
// settlement date and the value share a layout measured over all the rows, so a single wide value
// shifts or narrows those columns for the whole report.
void ImprimeRelacaoCheques(TextPrinter &rd, const QList<QSqlRecord> &linhas, const QStringList &filtros,
                           const QString &usuario)
{
    // Read once, so that the pages of one report carry the same moment even when printing runs
    // past a second.
    const QString impressoEm = Clock::now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    rd.setTitle(QStringLiteral("Relação de Cheques"));
    rd.setSemAcento(true);
    const TextStyle p17 = estilo(17), p20 = estilo(20);
    // The heading refers to this call's locals (styles, filters, the moment printed), so pages may
    // start only while the function is running; fechar() is its last step.
    rd.setPageStart([&](int pagina) {
        rd.impc(1, 48, QStringLiteral("Relação de Cheques"), estilo(0, false, true));
        rd.impd(1, 96, TextoPagina(QStringLiteral("Página "), pagina), p20);   // at 100 " de n" fell off the paper
        rd.impd(2, 96, QStringLiteral("  Impresso por: ") + usuario, p20);
        rd.impd(3, 96, QStringLiteral("   Impresso em: ") + impressoEm, p20);
        // The filters take rows 2 to 4, one each. Row 5 holds the column heads, so a fourth filter
        // has no row and is left out.
        for (int i = 0; i < filtros.size() && i < 3; ++i)
            rd.impc(2 + i, 48, filtros.at(i), p17);
        rd.impf(5, 1, QStringLiteral("Vencimento"), p17);
        rd.impf(5, 10, QStringLiteral("Cliente"), p17);
        // Numbers end at 38/49/53 (were 35/45/50): at 17 cpi the customer's
        // 30 characters reach column 31, a ten-digit order then ends clear of
        // it and the 15-character cheque number clear of the order.
        rd.impd(5, 38, QStringLiteral("Pedido"), p17);
        rd.impd(5, 49, QStringLiteral("Cheque"), p17);
        rd.impd(5, 53, QStringLiteral("Banco"), p17);
        rd.impf(5, 60, QStringLiteral("ST"), p17);
        rd.impf(5, 65, QStringLiteral("Faturamento"), p17);
        rd.impf(5, 75, QStringLiteral("Quitação"), p17);
        rd.impf(5, 90, QStringLiteral("Valor"), p17);
        rd.imp(6, 1, traco());
    });
    // The settlement date from 75 and the value in its mask from 90; a wider
    // value (from 100.000.000,00 it ran over the date) moves them left, a
    // blank apart, or narrows, after the billing date (from 65).
    const auto valorDe = [](const QSqlRecord &r) { return FormatarCentavos(Centavos(r.value(QStringLiteral("vlliq")).toDouble())); };
    // The pairs are a start column and a width in characters. The last argument is the leftmost
    // column the figures may reach: the billing date's 10 characters at 17 cpi take 7.06 columns,
    // so 8 from 65, and one more stays blank, giving 74.
    ColunasDeValores figuras(rd, {{75, 10}, {90, 9}}, p17, 65 + 8 + 1);
    // Measuring has to be finished before the first row is printed, and on the same texts that are
    // printed later; a text formatted differently below would not fit the layout chosen here.
    for (const QSqlRecord &r : linhas) {
        figuras.mede(0, data(r.value(QStringLiteral("dtquitacao"))));
        figuras.mede(1, valorDe(r));
    }
    rd.abrir();
    // Rows 1 to 6 belong to the page heading with its rule, so the body runs from 7 to 63.
    LinhasRelatorio l(rd, 7, 63);
    qint64 total = 0;
    for (const QSqlRecord &r : linhas) {
        rd.impf(LinhaAtual, 1, data(r.value(QStringLiteral("dtvencimento"))), p17);
        rd.impf(LinhaAtual, 10, CortaEmColunas(r.value(QStringLiteral("cliente")).toString(), 30), p17);
        rd.impd(LinhaAtual, 38, r.value(QStringLiteral("numped")).toString(), p17);
        // The cheque's number and the bank narrow a whole blank after the
        // figure before them (15 digits from 38 and 5 from 49 read as one
        // number with it).
        rd.impdNaCaixa(LinhaAtual, 49, 49 - 38 - 12.0 / 17, r.value(QStringLiteral("numcheque")).toString(), p17);
        // The width is what lies between the two right edges less one character at 17 cpi: 4 -
        // 0.71 = 3.29 columns. Four digits take 2.82 and fit; five would take 3.53 and have to
        // narrow.
        rd.impdNaCaixa(LinhaAtual, 53, 53 - 49 - 12.0 / 17, r.value(QStringLiteral("numbanco")).toString(), p17);
        rd.impf(LinhaAtual, 60, r.value(QStringLiteral("StatusCH")).toString(), p17);
        rd.impf(LinhaAtual, 65, data(r.value(QStringLiteral("dtfaturamento"))), p17);
        figuras.imprime(rd, LinhaAtual, 0, data(r.value(QStringLiteral("dtquitacao"))));
        figuras.imprime(rd, LinhaAtual, 1, valorDe(r));
        // Uses the same conversion to centavos as the printed value, so the total is the sum of
        // the amounts on the paper and not of the floating-point reais.
        total = SomaCentavosChecada(total, Centavos(r.value(QStringLiteral("vlliq")).toDouble()));
        l.proxima();
    }
    rd.imp(LinhaAtual, 1, traco());
    l.proxima();
    const TextStyle negrito = estilo(17, true);
    rd.impf(LinhaAtual, 1, QStringLiteral("Quantidade: ") + quantidade(linhas.size()), negrito);
    rd.impf(LinhaAtual, 70, QStringLiteral("Total:"), negrito);
    // The total ends where the values end, wherever the measuring put them, and its box begins at
    // 75, clear of the label from 70. If the values ended at 96 the box would be 96 - 75 + 1 = 22
    // columns wide.
    rd.impdNaCaixa(LinhaAtual, figuras.fim(1), figuras.fim(1) - 75 + 1, FormatarCentavos(total), negrito);
    rd.fechar();
}

// Groups the cheques by the day they were returned: a line with the date, the column heads, the
// cheques, then the day's count and sum, with the overall figures at the end.
void ImprimeChequesDevolvidos(TextPrinter &rd, const QList<QSqlRecord> &linhas, const QString &periodo)
{
    rd.setTitle(QStringLiteral("Relação de Cheques Devolvidos"));
    rd.setSemAcento(true);
    const TextStyle p17 = estilo(17), n17 = estilo(17, true), p12 = estilo(12), n12 = estilo(12, true);
    rd.setPageStart([&](int) {
        rd.impc(1, 45, QStringLiteral("Relação de Cheques Devolvidos"), estilo(0, false, true));
        rd.impc(2, 45, QStringLiteral("Período: ") + periodo, p12);
    });
    // Prints at the current row and not at a fixed one, because it serves both below a group's
    // date line and at the top of a page where the group goes on. It leaves LinhaAtual on the
    // first row free for a cheque.
    const auto cabecalho = [&](LinhasRelatorio &l) {
        rd.impf(LinhaAtual, 1, QStringLiteral("Lançamento"), n17);
        rd.impf(LinhaAtual, 15, QStringLiteral("Cliente"), n17);
        rd.impf(LinhaAtual, 60, QStringLiteral("Nº Banco"), n17);
        rd.impf(LinhaAtual, 70, QStringLiteral("Nº Cheque"), n17);
        rd.impf(LinhaAtual, 80, QStringLiteral("Valor"), n17);
        rd.impf(LinhaAtual, 90, QStringLiteral("Usuário"), n17);
        l.proxima();
        rd.imp(LinhaAtual, 1, traco());
        l.proxima();
    };
    rd.abrir();
    LinhasRelatorio l(rd, 6, 63);
    qint64 geral = 0;
    // The step is left to the inner loop, which moves the same index. That loop takes at least the
    // row the day was read from, so the outer one cannot stall; rows without a date compare equal
    // and form a group of their own.
    for (int i = 0; i < linhas.size();) {
        const QDate dia = linhas.at(i).value(QStringLiteral("DtDevolucao")).toDate();
        rd.impf(LinhaAtual, 1, QStringLiteral("Data de Devolução: ") + data(dia), n17);
        l.proxima(2);
        cabecalho(l);
        int quantos = 0;
        qint64 soma = 0;
        for (; i < linhas.size() && linhas.at(i).value(QStringLiteral("DtDevolucao")).toDate() == dia; ++i) {
            const QSqlRecord &r = linhas.at(i);
            rd.impf(LinhaAtual, 1, r.value(QStringLiteral("CodRec")).toString(), p17);
            rd.impf(LinhaAtual, 15, CortaEmColunas(r.value(QStringLiteral("cliente")).toString(), 44), p17);
            rd.impf(LinhaAtual, 60, r.value(QStringLiteral("NumBanco")).toString(), p17);
            // The value in its mask from 80; a wider one ends there too (at
            // 88), narrower from 18 characters, and the cheque's number (up to
            // 15 characters, narrower when longer than its 9 columns) moves
            // left before it, never over the bank (from 60).
            const QString valor = FormatarCentavos(Centavos(r.value(QStringLiteral("vlliq")).toDouble()));
            // Twelve columns hold exactly 17 characters at 17 cpi (17 x 12 / 17 = 12), which is
            // why narrowing begins with the eighteenth.
            const int passoValor = PassoQueCabe(valor, 12, 17);
            // The left edge of a value that ends at 88: ten characters at 17 cpi take 7.06 columns
            // and begin at 80.94. The cheque number's column is worked out back from here.
            const double inicioValor = 88 - valor.size() * 12.0 / passoValor;
            if (valor.size() <= kMascaraValor.size())
                rd.impval(LinhaAtual, 80, kMascaraValor, r.value(QStringLiteral("vlliq")).toDouble(), p17);
            else
                rd.impd(LinhaAtual, 88, valor, estilo(passoValor));
            const QString cheque = r.value(QStringLiteral("NumCheque")).toString();
            const int passoCheque = PassoQueCabe(cheque, 9, 17);
            // One blank and the cheque's own width are taken off the value's left edge, and the +
            // 1 turns that offset into a column counted from 1. A 17-character value begins at 76;
            // a 15-character cheque at 20 cpi takes 9, so 76 - 0.71 - 9 = 66.29 gives column 67.
            // The result is held between 64 and 70, and the 1e-9 keeps a whole number that came
            // out a hair low from losing a column.
            const int colunaCheque = std::max(
                64, std::min(70, int(std::floor(inicioValor - 12.0 / passoValor - cheque.size() * 12.0 / passoCheque + 1e-9)) + 1));
            rd.impf(LinhaAtual, colunaCheque, cheque, estilo(passoCheque));
            ++quantos;
            soma = SomaCentavosChecada(soma, Centavos(r.value(QStringLiteral("vlliq")).toDouble()));
            // The user in the 7 columns from 90 to the paper's edge, narrower
            // when longer, going on under itself when not even 20 cpi holds
            // it (a name of 50 characters ran 29 columns past the paper).
            const TextoEmCelula usuario = NaCelula(r.value(QStringLiteral("UsuarioDevolucao")).toString(), 7, 17);
            // The first piece shares the cheque's row and a further one moves down before it is
            // printed. With the step after the loop, a name in three pieces takes three rows, and
            // a cheque without a user still takes its own.
            for (int k = 0; k < usuario.linhas.size(); ++k) {
                if (k > 0)
                    proximaDoGrupo(rd, l, cabecalho);
                rd.impf(LinhaAtual, 90, usuario.linhas.at(k), estilo(usuario.passo));
            }
            proximaDoGrupo(rd, l, cabecalho);
        }
        l.proxima();
        rd.impf(LinhaAtual, 1, QStringLiteral("Quantidade:"), p12);
        rd.impf(LinhaAtual, 20, quantidade(quantos), n12);
        rd.impf(LinhaAtual, 60, QStringLiteral("Total:"), p12);
        // The sum goes in as text already formatted from centavos, unlike the cheque values above,
        // which reach the mask as reais.
        rd.impval(LinhaAtual, 85, kMascaraValor, FormatarCentavos(soma), n12);
        geral = SomaCentavosChecada(geral, soma);
        l.proxima(3);
    }
    rd.imp(LinhaAtual, 1, traco());
    l.proxima();
    rd.impf(LinhaAtual, 1, QStringLiteral("Quantidade:"), p12);
    // The row count can stand for the sum of the groups' counts, since the inner loop puts each
    // row in exactly one group.
    rd.impf(LinhaAtual, 20, quantidade(linhas.size()), n12);
    rd.impf(LinhaAtual, 60, QStringLiteral("Total Geral:"), p12);
    rd.impval(LinhaAtual, 85, kMascaraValor, FormatarCentavos(geral), n12);
    rd.fechar();
}

// Groups the cheques by batch, with a block of batch data above the column heads and the batch's
// count and sum below. The title and the labels of code and date come from textos, so the layout
// itself does not depend on the kind of batch.
void ImprimeLotesCheques(TextPrinter &rd, const QList<QSqlRecord> &linhas, const TextosLote &textos,
                         const QString &periodo, const QString &banco)
{
    rd.setTitle(textos.titulo);
    rd.setSemAcento(true);
    const TextStyle p17 = estilo(17), p12 = estilo(12), n12 = estilo(12, true);
    rd.setPageStart([&](int) {
        rd.impc(1, 48, textos.titulo, estilo(0, false, true));
        rd.impc(2, 48, QStringLiteral("Período: ") + periodo, p17);
        // Without a bank row 3 stays blank; the rule remains on row 5 and the body starts at 6
        // either way.
        if (!banco.isEmpty())
            rd.impc(3, 48, banco, estilo(17, true));
        rd.imp(5, 1, traco());
    });
    const auto cabecalho = [&](LinhasRelatorio &l) {
        rd.impf(LinhaAtual, 1, QStringLiteral("Bco. Cheque"), p17);
        rd.impf(LinhaAtual, 10, QStringLiteral("Nº Cheque"), p17);
        rd.impf(LinhaAtual, 20, QStringLiteral("Vencimento"), p17);
        rd.impf(LinhaAtual, 30, QStringLiteral("Cliente"), p17);
        rd.impf(LinhaAtual, 70, QStringLiteral("CPF/CNPJ"), p17);
        rd.impf(LinhaAtual, 91, QStringLiteral("Valor"), p17);
        l.proxima();
        rd.imp(LinhaAtual, 1, traco());
        l.proxima();
    };
    // The document from 70 and the value in its mask from 90; a wider value
    // (past 10.000.000,00 it ran over a CNPJ) moves them left, a blank
    // apart, or narrows, the customer (30 characters from 30) narrowing
    // before them; a total ends where the values do.
    const auto valorDe = [](const QSqlRecord &r) { return FormatarCentavos(Centavos(r.value(QStringLiteral("vlliq")).toDouble())); };
    // The leftmost column for the figures is 49: the customer starts at 30 and keeps 18 columns,
    // which is what 30 characters need at 20 cpi (30 x 0.6), plus one blank.
    ColunasDeValores figuras(rd, {{70, 18}, {90, 9}}, p17, 30 + 18 + 1);
    for (const QSqlRecord &r : linhas) {
        figuras.mede(0, r.value(QStringLiteral("documento")).toString());
        figuras.mede(1, valorDe(r));
    }
    rd.abrir();
    LinhasRelatorio l(rd, 6, 63);
    qint64 geral = 0;
    for (int i = 0; i < linhas.size();) {
        // Bank, date and account of the batch are read from its first row alone, so the other rows
        // of the same batch are taken to agree with it. The list must not change while this
        // reference is in use.
        const QSqlRecord &primeira = linhas.at(i);
        const QVariant lote = primeira.value(QStringLiteral("lote"));
        rd.impf(LinhaAtual, 1, primeira.value(QStringLiteral("nomebancolote")).toString(), n12);
        l.proxima();
        rd.impf(LinhaAtual, 1, textos.rotuloCodigo + FormatFloat(QStringLiteral("00"), lote.toDouble()), p12);
        rd.impf(LinhaAtual, 30, textos.rotuloData + data(primeira.value(QStringLiteral("dtlote"))), p12);
        rd.impf(LinhaAtual, 60, QStringLiteral("C. Corrente: ") + primeira.value(QStringLiteral("ContaCorrente")).toString(),
                p12);
        l.proxima(2);
        cabecalho(l);
        int quantos = 0;
        qint64 soma = 0;
        for (; i < linhas.size() && linhas.at(i).value(QStringLiteral("lote")) == lote; ++i) {
            const QSqlRecord &r = linhas.at(i);
            rd.impf(LinhaAtual, 1, r.value(QStringLiteral("numbanco")).toString(), p17);
            // The cheque's number (up to 15 characters) in the 9 columns
            // before the due date, narrower when longer.
            const QString cheque = r.value(QStringLiteral("numcheque")).toString();
            rd.impf(LinhaAtual, 10, cheque, estilo(PassoQueCabe(cheque, 9, 17)));
            rd.impf(LinhaAtual, 20, data(r.value(QStringLiteral("dtvencimento"))), p17);
            const QString cliente = CortaEmColunas(r.value(QStringLiteral("cliente")).toString(), 30);
            // The room depends on where the measured figures begin. The cast drops its fraction,
            // so the pitch is chosen for slightly less room than there is and not for more.
            rd.impf(LinhaAtual, 30, cliente, estilo(PassoQueCabe(cliente, int(figuras.sala(30)), 17)));
            // The document left-aligned where its column starts.
            rd.impf(LinhaAtual, std::min(70, int(std::floor(figuras.fim(0) - 18 * 12.0 / figuras.passo() + 1e-9)) + 1),
                    r.value(QStringLiteral("documento")).toString(), estilo(figuras.passo()));
            figuras.imprime(rd, LinhaAtual, 1, valorDe(r));
            ++quantos;
            soma = SomaCentavosChecada(soma, Centavos(r.value(QStringLiteral("vlliq")).toDouble()));
            // Goes through the group's own step, so a batch that runs over the page finds its
            // column heads again; the steps outside this loop do not repeat them.
            proximaDoGrupo(rd, l, cabecalho);
        }
        l.proxima();
        rd.impf(LinhaAtual, 20, QStringLiteral("Quantidade:"), p12);
        rd.impf(LinhaAtual, 35, quantidade(quantos), n12);
        rd.impf(LinhaAtual, 70, QStringLiteral("Total:"), p12);
        // At 12 cpi a character fills one column, so the label's 6 characters take 70 to 75 and
        // the box starts at 77. The longer label of the overall total takes 70 to 81, which is why
        // its box starts at 83.
        rd.impdNaCaixa(LinhaAtual, figuras.fim(1), figuras.fim(1) - 77 + 1, FormatarCentavos(soma), n12);
        geral = SomaCentavosChecada(geral, soma);
        l.proxima();
    }
    rd.imp(LinhaAtual, 1, traco());
    l.proxima();
    rd.impf(LinhaAtual, 1, QStringLiteral("Quantidade Total:"), p12);
    rd.impf(LinhaAtual, 30, quantidade(linhas.size()), p12);
    rd.impf(LinhaAtual, 70, QStringLiteral("Total Geral:"), p12);
    rd.impdNaCaixa(LinhaAtual, figuras.fim(1), figuras.fim(1) - 83 + 1, FormatarCentavos(geral), p12);
    rd.fechar();
}

// Prints two tables with one routine, first the supplier titles paid and then the cheques and cash
// used to pay them. Each has its own count and sum, and the two sums are not compared here.
void ImprimePagamentoFornecedor(TextPrinter &rd, const QList<QSqlRecord> &titulos, const QList<QSqlRecord> &meios)
{
    rd.setTitle(QStringLiteral("Relação de Cheques de Pagamento de Fornecedor"));
    rd.setSemAcento(true);
    const TextStyle p17 = estilo(17), n17 = estilo(17, true);
    rd.setPageStart([&](int) {
        // Centred on 48, the page's middle: expanded, its 45 characters take
        // 90 columns, and centred on 45 they started before column 1.
        rd.impc(1, 48, QStringLiteral("Relação de Cheques de Pagamento de Fornecedor"), estilo(0, false, true));
    });
    rd.abrir();
    LinhasRelatorio l(rd, 6, 63);
    // Prints one table at the current row. The texts in colunas go by position under the entries
    // of cabecas, which therefore needs at least as many; its extra last entry is the head of the
    // value, printed apart at 90. An empty list still gets its title, heads and a zero total.
    const auto bloco = [&](const QString &titulo, const QList<std::pair<int, QString>> &cabecas,
                           const QList<QSqlRecord> &linhas, const QStringList &colunas, const QString &valor) {
        rd.impf(LinhaAtual, 1, titulo, n17);
        l.proxima(2);
        for (const auto &[coluna, texto] : cabecas)
            rd.impf(LinhaAtual, coluna, texto, n17);
        l.proxima();
        rd.imp(LinhaAtual, 1, traco());
        l.proxima();
        qint64 soma = 0;
        for (const QSqlRecord &r : linhas) {
            // Sixty characters at 17 cpi take 42.4 columns, so the widest case, the customer from
            // 25, ends near 67 and stays clear of the value.
            for (int c = 0; c < colunas.size(); ++c)
                rd.impf(LinhaAtual, cabecas.at(c).first, CortaEmColunas(r.value(colunas.at(c)).toString(), 60), p17);
            rd.impval(LinhaAtual, 90, kMascaraValor, r.value(valor).toDouble(), p17);
            soma = SomaCentavosChecada(soma, Centavos(r.value(valor).toDouble()));
            l.proxima();
        }
        rd.impf(LinhaAtual, 1, QStringLiteral("Quantidade: ") + quantidade(linhas.size()), n17);
        rd.impf(LinhaAtual, 70, QStringLiteral("Valor: "), n17);
        rd.impval(LinhaAtual, 87, kMascaraValor, FormatarCentavos(soma), n17);
    };
    bloco(QStringLiteral("Título(s) de Fornecedor(es):"),
          {{1, QStringLiteral("Código")}, {15, QStringLiteral("Fornecedor")}, {90, QStringLiteral("Valor")}}, titulos,
          {QStringLiteral("codfornec"), QStringLiteral("fornecedor")}, QStringLiteral("vlpago"));
    // The block ends on its total's row without stepping down, so five steps leave four blank rows
    // before the next title.
    l.proxima(5);
    bloco(QStringLiteral("Relação de Cheques e Dinheiro Utilizados:"),
          {{1, QStringLiteral("Nº Cheque")}, {15, QStringLiteral("Nº Banco")}, {25, QStringLiteral("Cliente")},
           {90, QStringLiteral("Valor")}},
          meios, {QStringLiteral("numcheque"), QStringLiteral("numbanco"), QStringLiteral("cliente")},
          QStringLiteral("valor"));
    rd.fechar();
}

// The rows come as ready texts read by position: holder, type, date, time, history, a
// two-character cell and the user. No amounts are added up here.
void ImprimeExtratoPortador(TextPrinter &rd, const QString &cliente, const QString &titulo,
                            const QList<QStringList> &linhas)
{
    rd.setTitle(QStringLiteral("Extrato de Portadores"));
    rd.setSemAcento(true);
    const TextStyle p20 = estilo(20), n20 = estilo(20, true);
    // Start columns by cell position, read together with limites below; a change to one of the two
    // lists usually needs the other.
    static const int colunas[] = {1, 13, 23, 30, 38, 88, 90};
    rd.setPageStart([&](int) {
        rd.impc(1, 45, QStringLiteral("Extrato de Portadores"), estilo(0, false, true));
        rd.impc(2, 45, QStringLiteral("Cliente: ") + cliente, estilo(12, true));
        rd.impc(3, 45, titulo, estilo(12));
        const QStringList cabecas = {QStringLiteral("PORTADOR"), QStringLiteral("TIPO"), QStringLiteral("DtPorte"),
                                     QStringLiteral("HrPorte"),  QStringLiteral("Histórico"), QStringLiteral("Usuário")};
        // Six heads stand over seven cells: the first five sit on their own columns, and the last
        // is placed at 88, over both the two-character cell and the user at 90.
        for (int i = 0; i < 5; ++i)
            rd.impf(4, colunas[i], cabecas.at(i), n20);
        rd.impf(4, 88, cabecas.at(5), n20);
        rd.imp(5, 1, traco());
    });
    rd.abrir();
    LinhasRelatorio l(rd, 6, 63);
    for (const QStringList &r : linhas) {
        // Limits in characters, at 0.6 column each, that end a cell before the next one starts:
        // the type's 16 take 9.6 columns from 13 and end before 23, and the history's 80 take 48
        // from 38 and end before 88.
        const int limites[] = {15, 16, 10, 8, 80, 2, 20};
        // A row with fewer cells prints those it has; the seventh is left to the wrapping below.
        for (int c = 0; c < r.size() && c < 6; ++c)
            rd.impf(LinhaAtual, colunas[c], CortaEmColunas(r.at(c), limites[c]), p20);
        // The user at 90 has room for 11 characters at 20 cpi before the
        // page's edge (the history takes the line up to 85): a longer one
        // goes on under itself.
        const QStringList usuario = r.size() > 6 ? QuebraTexto(CortaEmColunas(r.at(6), limites[6]), 11) : QStringList();
        // The first piece stays beside the other cells and the rest take a row each. A row without
        // a user gives no pieces, and the step after the loop still moves past it.
        for (int i = 0; i < usuario.size(); ++i) {
            if (i > 0)
                l.proxima();
            rd.impf(LinhaAtual, colunas[6], usuario.at(i), p20);
        }
        l.proxima();
    }
    rd.fechar();
}
