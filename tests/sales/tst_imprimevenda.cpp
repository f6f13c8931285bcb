#include "sales/imprimevenda.h"
#include "sales/imprimeconsulta.h"
#include "sales/imprimeorcamento.h"
#include "sales/imprimeservico.h"
#include "tests/common/printfaults.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "tests/common/expectedtext.h"
#include "tests/common/testdb.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace ImpressaoVenda;

using Montagem = std::function<Dados()>;
Q_DECLARE_METATYPE(Montagem)

namespace {

const QString kSchema = QStringLiteral("tst_imprimevenda");

QString caso(const QString &nome)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/sales/cases/imprimevenda/") + nome
        + QStringLiteral("/expected.txt");
}

Item item(const QString &ref, const QString &descricao, const QString &cor, double qt, double indouro, double punit,
          double vldesc, double indice = 250, const QString &obs = {})
{
    Item it;
    it.referencia = ref;
    it.descricao = descricao;
    it.und = QStringLiteral("UN");
    it.cormiudeza = cor;
    it.qt = qt;
    it.indouro = indouro;
    it.punit = punit;
    it.vldesc = vldesc;
    it.vlliq = qt * punit * (1 - vldesc / 100);
    it.indice = indice;
    it.obs = obs;
    return it;
}

Dados pedido()
{
    Dados d;
    d.numped = 1234;
    d.dtpedido = QDate(2026, 3, 10);
    d.codcli = 77;
    d.cliente = QStringLiteral("JOALHERIA SÃO JOSÉ LTDA");
    d.endereco = QStringLiteral("RUA DAS FLORES");
    d.numero = QStringLiteral("120");
    d.bairro = QStringLiteral("CENTRO");
    d.cidade = QStringLiteral("FORTALEZA");
    d.cep = QStringLiteral("60.000-000");
    d.tel1 = QStringLiteral("(85) 3222-1111");
    d.obs1 = QStringLiteral("ENTREGAR NA LOJA");
    d.indice = 250;
    d.usuario = QStringLiteral("MARIA");
    d.impressoEm = QDateTime(QDate(2026, 3, 10), QTime(15, 4, 5));
    return d;
}

Parcela parcela(int n, double valor, const QDate &venc, int dias, const QString &doc = QStringLiteral("0"))
{
    return {n, valor, venc, dias, doc};
}

// Three lines on one page, a discount and a line note, a plan of three.
// The description prints at 17 characters an inch: on paper its 46
// characters fit the column, in the page text (one character a column) the
// excess shows under the blanks of the next cells.
Dados umaPagina()
{
    Dados d = pedido();
    d.itens << item(QStringLiteral("AC0001"), QStringLiteral("BRINCO ARGOLA"), QStringLiteral("M"), 3, 0, 19.9, 10)
            << item(QStringLiteral("AN0001"), QStringLiteral("ANEL SOLITÁRIO COM PEDRA DE ZIRCÔNIA LAPIDADA"),
                    QStringLiteral("M"), 1, 1.5, 375, 0, 250, QStringLiteral("ARO 18"))
            << item(QStringLiteral("CR0001"), QStringLiteral("CORRENTE GROUMET"), QStringLiteral("C"), 2, 2.5, 625, 5);
    d.parcelas << parcela(1, 500, QDate(2026, 3, 10), 0) << parcela(2, 500, QDate(2026, 4, 9), 30)
               << parcela(3, 626.48, QDate(2026, 5, 9), 60);
    d.totalBruto = 1684.70;   // the order's totals: 59,70 + 375,00 + 1.250,00
    return d;
}

Dados linhas(int n)
{
    Dados d = pedido();
    d.obs1.clear();
    for (int i = 1; i <= n; ++i)
        d.itens << item(QStringLiteral("AC%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("PINGENTE %1").arg(i),
                        QStringLiteral("M"), 1, 0, 10, 0, i <= 34 ? 250 : 260);
    d.totalBruto = 10.0 * n;
    return d;
}

// Gross order: "BRUTO - " descriptions, grams 0, no plan and no average term.
Dados bruto()
{
    Dados d = pedido();
    d.bruto = true;
    d.itens << item(QStringLiteral("BR0001"), QStringLiteral("PULSEIRA"), QStringLiteral("C"), 1, 3.2, 80, 0)
            << item(QStringLiteral("AN0002"), QStringLiteral("ANEL"), QStringLiteral("M"), 2, 1.1, 40, 0);
    d.totalBruto = 160;
    return d;
}


// A plan of `n` instalments from the order's date, one every 30 days (`dias`
// false: all due on the departure date, no average term), of `valor` each,
// with `documento`.
Dados comPlano(Dados d, int n, bool dias, double valor = 500, const QString &documento = QStringLiteral("0"))
{
    for (int i = 1; i <= n; ++i)
        d.parcelas << parcela(i, valor, d.dtpedido.addDays(dias ? 30 * i : 0), dias ? 30 * i : 0, documento);
    return d;
}

// The widest order a shop can type: 80-character names, a 60-character line
// note, a 20-character reference, unit prices of 9.999.999,99, a discount
// of 100 %, a negative line.
const QString kNota = QStringLiteral("ENTREGAR SOMENTE AO TITULAR COM DOCUMENTO E NOTA FISCAL ORIG");
const QString kCliente = QStringLiteral("JOALHERIA E RELOJOARIA SAO JOSE DO RIO PRETO LTDA FILIAL SHOPPING CENTER NORTE 1");

Dados largo(int antes)
{
    Dados d = pedido();
    d.cliente = kCliente;
    d.endereco = QStringLiteral("AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK DE OLIVEIR");
    d.numero = QStringLiteral("1234 SALA 1501 BLOCO");
    d.bairro = QStringLiteral("JARDIM DAS ACACIAS DO NORTE E SUL DO RIO GRANDE");
    d.tel1 = QStringLiteral("(085) 3222-11112");
    d.usuario = QStringLiteral("ADMINISTRADOR GERAL DO SISTEMA");
    for (int i = 1; i <= antes; ++i)
        d.itens << item(QStringLiteral("AC%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("PINGENTE"), QStringLiteral("M"),
                        1, 0, 10, 0);
    Item it = item(QStringLiteral("REFERENCIA LONGA 001"), QStringLiteral("ANEL SOLITARIO COM PEDRA DE ZIRCONIA LAPIDADA E AROS"),
                   QStringLiteral("C"), 99998.999, -999999.99, 9999999.99, 100, 250, kNota);
    it.und = QStringLiteral("UNID");
    it.vlliq = -999999.99;
    d.itens << it;
    d.totalBruto = 999999.99;
    return d;
}

ImpressaoServico::Dados servicoLargo(int antes)
{
    const Dados v = largo(antes);
    ImpressaoServico::Dados d;
    d.numped = v.numped;
    d.dtpedido = v.dtpedido;
    d.codcli = v.codcli;
    d.cliente = v.cliente;
    d.endereco = v.endereco;
    d.numero = v.numero;
    d.bairro = v.bairro;
    d.tel1 = v.tel1;
    d.usuario = v.usuario;
    d.impressoEm = v.impressoEm;
    for (const Item &i : v.itens) {
        ImpressaoServico::Item it;
        it.referencia = i.referencia;
        it.descricao = i.descricao;
        it.obs = i.obs;
        it.kgentrada = i.qt;
        it.kgsaida = i.qt;
        it.indbanho = 12.5;
        it.vlliq = i.vlliq;
        it.indice = 250;
        d.itens << it;
    }
    d.totalLiquido = -999999.99;
    d.totalAU = -3999.99;
    return d;
}

using Documento = std::function<void(TextPrinter &, int)>;

// The service document cuts the description and note at 46 characters, as
// it always did: its note ends in the first line's cell.
bool servicoNota(const QStringList &linhas, qsizetype primeira)
{
    return linhas.at(primeira).contains(QLatin1String("PEDRA")) && !linhas.at(primeira + 1).contains(QLatin1String("ORIG"));
}

// What the checker finds on the pages `monta` lays out on `tp`, once it is
// closed (to no printer).
QStringList FaltasAoFechar(TextPrinter &tp, const std::function<void()> &monta)
{
    return PrintFaults::of([&] {
        monta();
        TextPrinter::setOutput([](const TextPrinter &) {});
        tp.fechar();
    });
}
} // namespace

Q_DECLARE_METATYPE(Documento)

class TstImprimeVenda : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
    }
    void cleanup()
    {
        TextPrinter::setOutput({});
        Clock::clearFixed();
    }

    void paginas_data();
    void paginas();
    void pedidoDoBanco();
    void planoLongo_data();
    void planoLongo();
    void largoNaPagina_data();
    void largoNaPagina();
    void servicoDeCemMilhoes();
    void numeroDaLinha_data();
    void numeroDaLinha();
    void quantidadeComSuasCasas_data();
    void quantidadeComSuasCasas();
};

// An order of `n` lines in the tables, for the consultation's documents.
qint64 pedidoDeLinhas(int n)
{
    static qint64 numped = 900;
    ++numped;
    Db::exec(QStringLiteral("INSERT IGNORE INTO cadcliente (codcli, cliente) VALUES (9, 'CLIENTE DE MIL LINHAS')"));
    Db::exec(QStringLiteral("INSERT IGNORE INTO cadprod (codprod, Referencia, descricao, und, cormiudeza)"
                            " VALUES (9, 'AC0009', 'PINGENTE', 'UN', 'M')"));
    Db::exec(QStringLiteral("INSERT INTO pedido (numped, tipopedido, status, dtpedido, codcli, indice, VENDABRUTO)"
                            " VALUES (?, 'V', 'O', '2026-03-09', 9, 250, 'N')"),
             {numped});
    Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codprod, qt, punit, vldesc, vlliq, indice, kgentrada)"
                            " SELECT ?, 9, 1, 10, 0, 10, 250, 1 FROM seq_1_to_%1").arg(n),
             {numped});
    return numped;
}

// A service line at the most a line takes, 99.999.999,99 (1 kg of gold
// worked): its total holds in the grid's last cell, clear of the rule and of
// the price per gram; an order of 123.456.789,01: the foot's value and the
// value in grams of gold grow right of "R$:" and "AU:" within the page.
void TstImprimeVenda::servicoDeCemMilhoes()
{
    ImpressaoServico::Dados d = servicoLargo(0);
    d.itens.last().vlliq = 99999999.99;
    d.itens.last().kgentrada = d.itens.last().kgsaida = 1000;
    d.totalLiquido = 123456789.01;
    d.totalAU = 493827.15;
    d.totalBanho = d.totalMObra = 1234567.891;
    TextPrinter tp;
    tp.setTitle(QStringLiteral("servico"));
    const QStringList faltas = FaltasAoFechar(tp, [&] { ImpressaoServico::Imprime(tp, d); });
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
    QStringList escritos;
    for (const QStringList &pagina : tp.writtenTexts())
        escritos += pagina;
    // The line's total ends before the page's last column, the foot's at it.
    QVERIFY2(escritos.contains(QStringLiteral("15|88|95|99.999.999,99")), qPrintable(escritos.filter(QStringLiteral("99.999")).join(QLatin1Char(' '))));
    QVERIFY(escritos.filter(QRegularExpression(QStringLiteral("^51\\|8[0-9]\\|96\\|123\\.456\\.789,01$"))).size() == 1);
    QVERIFY(escritos.filter(QRegularExpression(QStringLiteral("^50\\|1[0-9]\\|[0-9]+\\|1\\.234\\.567,891$"))).size() == 1);
}

void TstImprimeVenda::paginas_data()
{
    QTest::addColumn<Montagem>("montagem");
    QTest::addColumn<int>("paginas");
    QTest::newRow("umapagina") << Montagem(umaPagina) << 1;
    // 34 lines fill lines 15 to 48; the trailer goes alone to page 2.
    QTest::newRow("trintaequatro") << Montagem([] { return linhas(34); }) << 2;
    // The 35th line starts page 2 after "Continua....", whose header shows
    // the gold value of that line.
    QTest::newRow("trintaecinco") << Montagem([] { return linhas(35); }) << 2;
    QTest::newRow("bruto") << Montagem(bruto) << 1;
    // Five instalments and "Prazo Médio" on 59: three on the foot and
    // "Continua....", two on a page of their own under the page's header.
    QTest::newRow("parcelas") << Montagem([] { return comPlano(linhas(3), 5, true); }) << 2;
}

void TstImprimeVenda::paginas()
{
    QFETCH(Montagem, montagem);
    QFETCH(int, paginas);
    TextPrinter tp;
    Imprime(tp, montagem());
    QCOMPARE(tp.pageCount(), paginas);
    ExpectedText::compare(tp.plainText(), caso(QString::fromLatin1(QTest::currentDataTag())));
}

// The widest values on paper: nothing runs past the page or over another
// text (the checker), no amount loses a digit, the line's reference and note
// go on whole over the next lines of their cells; a line so taller that
// would pass the grid's last line starts the next page, after "Continua".
void TstImprimeVenda::largoNaPagina_data()
{
    QTest::addColumn<Documento>("documento");
    QTest::addColumn<int>("antes");      // one-line items before the wide one
    QTest::addColumn<int>("paginas");
    const Documento venda = [](TextPrinter &tp, int antes) { Imprime(tp, largo(antes)); };
    const Documento orcamento = [](TextPrinter &tp, int antes) { ImpressaoOrcamento::Imprime(tp, largo(antes)); };
    const Documento servico = [](TextPrinter &tp, int antes) { ImpressaoServico::Imprime(tp, servicoLargo(antes)); };
    QTest::newRow("venda") << venda << 0 << 1;
    QTest::newRow("orcamento") << orcamento << 0 << 1;
    QTest::newRow("servico") << servico << 0 << 1;
    // 33 lines fill 15 to 47: the wide line (three lines tall) would end at
    // 50, past the grid's 48, so it opens page 2.
    QTest::newRow("venda quebra") << venda << 33 << 2;
    QTest::newRow("servico quebra") << servico << 33 << 2;
}

void TstImprimeVenda::largoNaPagina()
{
    QFETCH(Documento, documento);
    QFETCH(int, antes);
    QFETCH(int, paginas);
    TextPrinter tp;
    tp.setTitle(QStringLiteral("largo"));
    const QStringList faltas = FaltasAoFechar(tp, [&] { documento(tp, antes); });
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
    QCOMPARE(tp.pageCount(), paginas);
    const QString texto = tp.plainText();
    QVERIFY(texto.contains(QStringLiteral("-999.999,99")));
    QVERIFY(texto.contains(kCliente));
    // The wide line takes three lines of the grid (the reference in lines of
    // eight at 20 cpi, clear of its cell's rules); in the page text (one character a column) the cells'
    // narrowed texts show in part, the checker above measured them on paper.
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    qsizetype primeira = -1;
    for (qsizetype i = 0; i < linhas.size() && primeira < 0; ++i)
        if (linhas.at(i).startsWith(QLatin1Char('|')) && linhas.at(i).mid(5, 5) == QLatin1String("REFER"))
            primeira = i;
    QVERIFY2(primeira >= 0 && primeira + 2 < linhas.size(), "a linha larga não saiu");
    QCOMPARE(linhas.at(primeira + 1).mid(5, 5), QStringLiteral("IA LO"));
    QCOMPARE(linhas.at(primeira + 2).mid(5, 5), QStringLiteral("001  "));
    QVERIFY(linhas.at(primeira + 1).contains(QLatin1String("ORIG")) || servicoNota(linhas, primeira));
    if (antes > 0) {
        // After "Continua...." of page 1, on the first line of page 2's grid.
        QVERIFY(linhas.at(primeira - 2).contains(QLatin1String("SEQ|REF.")));
        QVERIFY(texto.indexOf(QLatin1String("Continua....")) < texto.indexOf(QLatin1String("Pagina: 2")));
    }
}

// Read from the tables: lines by reference, the plan grouped by parcel and
// ordered by due date, days counted from the departure date; the document
// goes out through fechar() (the preview in the program).
void TstImprimeVenda::pedidoDoBanco()
{
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0)));
    Db::exec(QStringLiteral("insert into cadcliente (codcli, cliente, endereco, numero, bairro, cidade, cep, tel1)"
                            " values (5, 'ANA PAULA', '', '', 'ALDEOTA', 'FORTALEZA', '60.100-000', '(85) 9999-0000')"));
    Db::exec(QStringLiteral("insert into cadprod (codprod, Referencia, descricao, und, cormiudeza) values"
                            " (1, 'PU0001', 'CORRENTE PU', 'GR', 'C'), (2, 'AC0001', 'BRINCO', 'UN', 'M'),"
                            " (3, 'AC0002', 'PULSEIRA', 'UN', 'M')"));
    Db::exec(QStringLiteral("insert into pedido (numped, tipopedido, status, dtpedido, codcli, indice, VENDABRUTO, obs1)"
                            " values (42, 'V', 'V', '2026-03-09', 5, 300, 'N', 'PRESENTE')"));
    Db::exec(QStringLiteral("insert into pedidoitens (numped, codprod, qt, punit, vldesc, vlliq, indouro, indice) values"
                            " (42, 1, 1, 80, 5, 243.2, 3.2, 300), (42, 3, 2, 15, 0, 30, 0, 300),"
                            " (42, 2, 1, 20, 0, 20, 0, 300)"));
    Db::exec(QStringLiteral("insert into cadformapag (numped, parcela, dtvencimento, dtpartida, forma, valor, tipo,"
                            " documento) values"
                            " (42, 2, '2026-04-24', '2026-03-10', 'CHEQUE', 100, 1, '0'),"
                            " (42, 1, '2026-03-25', '2026-03-10', 'DINHEIRO', 93.2, 1, '0'),"
                            " (42, 3, '2026-05-24', '2026-03-10', 'CHEQUE', 100, 1, '0'),"
                            " (42, 1, '2026-03-25', '2026-03-10', 'DINHEIRO', 0.01, 2, '0'),"
                            " (43, 1, '2026-03-25', '2026-03-10', 'DINHEIRO', 55, 1, '0')"));

    const Dados d = LeDados(42, QStringLiteral("JOAO"));
    QCOMPARE(d.itens.size(), 3);
    QCOMPARE(d.itens.at(0).referencia, QStringLiteral("AC0001"));
    QCOMPARE(d.itens.at(2).referencia, QStringLiteral("PU0001"));
    QCOMPARE(d.parcelas.size(), 3);
    QCOMPARE(d.parcelas.at(0).dias, 15);
    QCOMPARE(d.parcelas.at(2).dias, 75);

    QStringList enviado;
    int paginas = 0;
    TextPrinter::setOutput([&](const TextPrinter &doc) {
        enviado << doc.plainText();
        paginas = doc.pageCount();
        QCOMPARE(doc.title(), QStringLiteral("Vendas"));
    });
    ImprimeVenda(42, QStringLiteral("JOAO"));
    QCOMPARE(enviado.size(), 1);
    QCOMPARE(paginas, 1);
    ExpectedText::compare(enviado.first(), caso(QStringLiteral("banco")));
}

// However many instalments the plan holds, each prints once, in order, on
// lines of its own: on the foot from 55 up to the line before "Prazo
// Médio" (59) or up to 59 without it, the rest on pages of their own from
// line 12 to 59, every page that does not hold the rest closing with
// "Continua...."; never over other text or past the page (the checker),
// also with 9.999.999,99 and 12.345.678,90 instalments, three-digit parcel
// numbers, plans of years and 14-digit documents.
void TstImprimeVenda::planoLongo_data()
{
    QTest::addColumn<int>("parcelas");
    QTest::addColumn<bool>("dias");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("documento");
    QTest::addColumn<int>("paginas");
    QTest::newRow("quatro e o prazo") << 4 << true << 500.0 << QStringLiteral("0") << 1;
    QTest::newRow("cinco sem prazo") << 5 << false << 500.0 << QStringLiteral("0") << 1;
    QTest::newRow("cinco e o prazo") << 5 << true << 500.0 << QStringLiteral("0") << 2;
    QTest::newRow("seis sem prazo") << 6 << false << 500.0 << QStringLiteral("0") << 2;
    // 3 on the foot, 47 on each further page but the last, which holds 48.
    QTest::newRow("cinquenta e uma e o prazo") << 51 << true << 9999999.99 << QStringLiteral("99999999999999") << 2;
    QTest::newRow("cinquenta e duas e o prazo") << 52 << true << 9999999.99 << QStringLiteral("99999999999999") << 3;
    QTest::newRow("cento e vinte") << 120 << true << 12345678.90 << QStringLiteral("99999999999999") << 4;
}

void TstImprimeVenda::planoLongo()
{
    QFETCH(int, parcelas);
    QFETCH(bool, dias);
    QFETCH(double, valor);
    QFETCH(QString, documento);
    QFETCH(int, paginas);
    Dados d = comPlano(largo(0), parcelas, dias, valor, documento);
    TextPrinter tp;
    tp.setTitle(QStringLiteral("plano"));
    const QStringList faltas = FaltasAoFechar(tp, [&] { Imprime(tp, d); });
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
    QCOMPARE(tp.pageCount(), paginas);

    static const QRegularExpression escrita(QStringLiteral("^(\\d+)\\|(\\d+)\\|\\d+\\|(.*)$"));
    const QString ultima = QString::number(parcelas);
    const QString valorImpresso = valor == 500.0 ? QStringLiteral("500,00")
                                                 : QLocale().toString(valor, 'f', 2);
    int esperada = 1;
    const QList<QStringList> escritos = tp.writtenTexts();
    for (int p = 0; p < escritos.size(); ++p) {
        // The plan's lines of this page, and what closes them.
        const int primeira = p == 0 ? 55 : 12;
        const int fim = p == 0 && dias ? 58 : 59;
        QMap<int, QStringList> porLinha;
        for (const QString &e : escritos.at(p)) {
            const auto m = escrita.match(e);
            QVERIFY2(m.hasMatch(), qPrintable(e));
            porLinha[m.captured(1).toInt()] << m.captured(3);
        }
        const bool continua = p + 1 < escritos.size();
        for (int l = primeira; l <= fim; ++l) {
            const QStringList textos = porLinha.value(l);
            const QString numero = QStringLiteral("%1/0%2").arg(esperada, 2, 10, QLatin1Char('0')).arg(ultima);
            if (textos.contains(numero)) {
                QVERIFY2(textos.contains(valorImpresso), qPrintable(textos.join(QLatin1Char(' '))));
                QVERIFY2(textos.contains(QString::number(dias ? 30 * esperada : 0)), qPrintable(textos.join(QLatin1Char(' '))));
                QVERIFY2(textos.contains(documento), qPrintable(textos.join(QLatin1Char(' '))));
                ++esperada;
            } else if (continua && l == fim) {
                QVERIFY2(textos.contains(QStringLiteral("Continua....")), qPrintable(QStringLiteral("página %1: %2").arg(p + 1).arg(textos.join(QLatin1Char(' ')))));
            } else {
                // Past the plan's last row: nothing of the plan.
                QVERIFY2(esperada > parcelas, qPrintable(QStringLiteral("página %1 linha %2: %3 em vez de %4")
                                                             .arg(p + 1).arg(l).arg(textos.join(QLatin1Char(' ')), numero)));
                QVERIFY(!textos.contains(QStringLiteral("Continua....")));
            }
        }
        if (p > 0) {
            // A page of the plan: the order's header, the plan's heads.
            QVERIFY(porLinha.value(4).filter(QStringLiteral("Cliente....: ")).size() == 1);
            QVERIFY(porLinha.value(5).contains(QStringLiteral("Pedido.....: 1234")));
            QCOMPARE(porLinha.value(11).first(), QStringLiteral("Parcela"));
        }
    }
    QCOMPARE(esperada - 1, parcelas);
    // "Prazo Médio" once, on the foot.
    QCOMPARE(tp.plainText().count(QStringLiteral("Prazo Medio: ")), dias ? 1 : 0);
}

// The line's number stays in its cell, before the rule at 5, however many
// lines the order has ("1000" wrote its last digit over the rule): on the
// documents printed after a save and on the consultation's.
void TstImprimeVenda::numeroDaLinha_data()
{
    QTest::addColumn<Documento>("documento");
    QTest::addColumn<int>("linhas");
    const Documento venda = [](TextPrinter &tp, int n) { Imprime(tp, linhas(n)); };
    const Documento orcamento = [](TextPrinter &tp, int n) { ImpressaoOrcamento::Imprime(tp, linhas(n)); };
    const Documento servico = [](TextPrinter &tp, int n) {
        ImpressaoServico::Dados d;
        d.numped = 1234;
        d.cliente = QStringLiteral("JOALHERIA");
        for (int i = 1; i <= n; ++i) {
            ImpressaoServico::Item it;
            it.referencia = QStringLiteral("AC0001");
            it.descricao = QStringLiteral("BANHO");
            it.kgentrada = 1;
            it.vlliq = 10;
            it.indice = 250;
            d.itens << it;
        }
        d.totalLiquido = 10.0 * n;
        ImpressaoServico::Imprime(tp, d);
    };
    const Documento consultaOrcamento = [](TextPrinter &tp, int n) {
        ImpressaoConsulta::ImprimeOrcamento(tp, pedidoDeLinhas(n), QStringLiteral("MARIA"));
    };
    const Documento consultaServico = [](TextPrinter &tp, int n) {
        ImpressaoConsulta::ImprimeServico(tp, pedidoDeLinhas(n), QStringLiteral("MARIA"));
    };
    QTest::newRow("venda 1000") << venda << 1000;
    QTest::newRow("venda 10000") << venda << 10000;
    QTest::newRow("orçamento 1000") << orcamento << 1000;
    QTest::newRow("serviço 1000") << servico << 1000;
    QTest::newRow("consulta: orçamento 1000") << consultaOrcamento << 1000;
    QTest::newRow("consulta: serviço 1000") << consultaServico << 1000;
}

void TstImprimeVenda::numeroDaLinha()
{
    QFETCH(Documento, documento);
    QFETCH(int, linhas);
    TextPrinter tp;
    tp.setTitle(QStringLiteral("linhas"));
    const QStringList faltas = FaltasAoFechar(tp, [&] { documento(tp, linhas); });
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.mid(0, 10).join(QLatin1Char('\n'))));
    // Every number whole, from "001" to the last.
    const QStringList escritos = PrintFaults::written(tp);
    for (const int n : {1, 999, 1000, linhas})
        QVERIFY2(escritos.contains(FormatFloat(QStringLiteral("000"), n)), qPrintable(QString::number(n)));
}

// The sale's "QTDE" keeps its mask's two decimals for a quantity that has
// no more, and shows the third where the quantity has it: 999.999,999
// never reads "1.000.000,00".
void TstImprimeVenda::quantidadeComSuasCasas_data()
{
    QTest::addColumn<double>("qt");
    QTest::addColumn<QString>("impresso");
    QTest::newRow("inteira") << 3.0 << QStringLiteral("3,00");
    QTest::newRow("meia") << 2.5 << QStringLiteral("2,50");
    QTest::newRow("três casas") << 12.125 << QStringLiteral("12,125");
    QTest::newRow("a maior") << 999999.999 << QStringLiteral("999.999,999");
    QTest::newRow("devolvida") << -1.005 << QStringLiteral("-1,005");
}

void TstImprimeVenda::quantidadeComSuasCasas()
{
    QFETCH(double, qt);
    QFETCH(QString, impresso);
    Dados d = pedido();
    d.itens << item(QStringLiteral("AC0001"), QStringLiteral("PINGENTE"), QStringLiteral("M"), qt, 0, 10, 0);
    d.totalBruto = d.itens.first().vlliq;
    TextPrinter tp;
    tp.setTitle(QStringLiteral("qtde"));
    const QStringList faltas = FaltasAoFechar(tp, [&] { Imprime(tp, d); });
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
    const QStringList escritos = PrintFaults::written(tp);
    QVERIFY2(escritos.contains(impresso), qPrintable(escritos.filter(QRegularExpression(QStringLiteral("^-?[0-9.]+,[0-9]+$"))).join(QLatin1Char(' '))));
}

QTEST_MAIN(TstImprimeVenda)
#include "tst_imprimevenda.moc"
