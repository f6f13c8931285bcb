/*
 * Runs the issuing of outgoing invoices against a database schema built once for the whole run.
 * The usual path is a billed order inserted by pedido(), a call to GeraNotaDoPedido or
 * GeraNotasDosPedidos, and then direct queries on the header, the lines, the product quota, the
 * order's stamp and the counters of the parameters row. Rows, counters and quotas stay in the
 * schema from one test to the next, so many tests read Contador() and Quota() first and check the
 * difference. A few depend on the declaration order, which Qt Test follows: the first invoice test
 * expects untouched quotas, and the service print reuses the layout the invoice print leaves
 * behind. Tests that change a shared parameter, the session or a hand-made number put it back for
 * those that follow.
 */
#include "fiscal/cadcfop.h"
#include "fiscal/imprimenota.h"
#include "fiscal/estoquefiscal.h"
#include "fiscal/notaalteravel.h"
#include "fiscal/notapedido.h"
#include "fiscal/totaisnota.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/emtransacao.h"
#include "platform/leituranumeros.h"
#include "shell/session.h"
#include "tests/common/expectedtext.h"
#include "tests/common/outraestacao.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

// Also handed to the helpers that open a second connection, so that the other workstation works on
// the same tables as the main connection.
const QString kSchema = QStringLiteral("tst_notasaida");

QString CaseDir(const QString &caso)
{
    // An unset variable gives an empty string, and the path then starts at /fiscal/cases/ on the
    // root of the disk, where the case files will not be found.
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/fiscal/cases/") + caso;
}

// The product's fiscal stock as it stands in the table now. Nothing is cached, so a value has to
// be taken before an operation and again after it to measure what was drawn. A product that is not
// there reads as 0.
double Quota(int codprod)
{
    return Db::scalar(QStringLiteral("SELECT quota FROM cadprod WHERE codprod = ?"), {codprod}).toDouble();
}

// The number the next note is due to take, not the last one used: with 100 in the row the next
// note is 100 and the row goes to 101. It reads company 1's row whatever company the session is
// on.
int Contador()
{
    return Db::scalar(QStringLiteral("SELECT numnota FROM cadparametos WHERE codempresa = 1")).toInt();
}

} // namespace

// Invoices from billed orders: numbers, taxes, totals, fiscal stock and the
// order's stamp; numbering under two workstations; cancelling; the print.
class TstNotaSaida : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

    // A billed order of `codcli` with lines (codprod, qt, punit).
    qint64 pedido(int codcli, const QList<std::tuple<int, double, double>> &linhas)
    {
        // The dates are literals, so the order does not depend on the fixed clock. numnota and
        // emissaonf are left out of the insert, which leaves the order without a note's stamp
        // until one is generated for it.
        const qint64 numped = Db::exec(QStringLiteral("INSERT INTO pedido (codcli, dtpedido, dtfatura, Estatistica, status)"
                                                      " VALUES (?, '2026-06-01', '2026-06-01', 'S', 'V')"),
                                       {codcli})
                                  .lastInsertId()
                                  .toLongLong();
        // An empty list is allowed and leaves an order without lines, which the refusal tests rely
        // on. A product may also come twice and then gets two rows. vlliq is the plain product,
        // such as 3 x 3.33 = 9.99, with no rounding here.
        for (const auto &[codprod, qt, punit] : linhas)
            Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq)"
                                    " VALUES (?, ?, ?, ?, ?, ?)"),
                     {numped, codcli, codprod, qt, punit, qt * punit});
        return numped;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Code that formats through the default QLocale gives a decimal comma and Brazilian dates
        // whatever the machine's own settings, which the comparison with stored page texts needs.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // The issue time is checked against this 10:30:15, while the issue date is checked against
        // the database's CURRENT_DATE.
        Clock::setFixed(QDateTime(QDate(2026, 6, 2), QTime(10, 30, 15)));
        // These end up on the notes: the user's code and name as issuer and as canceller, and the
        // company as the choice of parameters, state and tax regime. twoCompaniesIssueInTurn
        // switches the company and sets it back to 1.
        Session::CodUsuario = QStringLiteral("7");
        Session::NomeUsuario = QStringLiteral("MARIA");
        Session::CodEmpresa = QStringLiteral("1");
        // The company's state decides between the inside and outside CFOP and rate: customers in
        // PE are inside, those in SP outside. Regime '1' charges ICMS; regimeWithoutIcms changes
        // it to '8' for one note.
        Db::exec(QStringLiteral("UPDATE cadempresa SET uf = 'PE', regrecolhimento = '1'"));
        // The first note takes number 100 and seal 500. The two rates and the two CFOPs differ
        // from one another, so a wrong choice between inside and outside shows up in the values
        // the tests compare.
        Db::exec(QStringLiteral("UPDATE cadparametos SET numnota = 100, SeloFiscal = 500, serienf = '1',"
                                " pericms_interno = 17, pericms_externo = 12, cfop_venda_dentro_estado = '5102',"
                                " cfop_venda_fora_estado = '6102', CodCliConsumidor = 9, EspecieNF = 'VOLUMES',"
                                " ObsFixaNF = 'OBS FIXA DA NOTA' WHERE codempresa = 1"));
        // Customer 1 is a company in the issuer's state, 2 a company in another state, and 3 a
        // person in that other state, with an empty CNPJ and a CPF. Customer 9 is the one
        // CodCliConsumidor points to. The state and the company or person distinction together
        // select the tax rules under test.
        Db::exec(QStringLiteral(
            "INSERT INTO cadcliente (codcli, cliente, uf, cnpj, cpf, endereco, numero, bairro, cidade, cep, tel1, ie) VALUES"
            " (1, 'LOJA RECIFE LTDA', 'PE', '11.222.333/0001-81', NULL, 'RUA DA AURORA', '100', 'BOA VISTA', 'RECIFE',"
            "  '50.050-000', '(81)3333-4444', '0123456-78'),"
            " (2, 'LOJA PAULISTA LTDA', 'SP', '22.333.444/0001-90', NULL, 'AV PAULISTA', '1000', 'BELA VISTA',"
            "  'SAO PAULO', '01.310-100', '(11)2222-3333', '111.222.333.444'),"
            " (3, 'JOSE DA SILVA', 'SP', '', '111.444.777-35', 'RUA A', '1', 'CENTRO', 'SANTOS', '11.010-000', '', NULL),"
            " (9, 'CONSUMIDOR', 'PE', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
        // Product 10 has an ICMS percentage of its own and PIS; product 12 has 0 for both but
        // still pays 3 % COFINS. The reference prices 4 and 11 differ from the prices the orders
        // use, so the tests can tell which one a note took.
        Db::exec(QStringLiteral(
            "INSERT INTO cadprod (codprod, descricao, und, cst, percdebicms, percdebpiscofins, percofins, custocont, peso,"
            " prconcorrente, quota, revenda) VALUES"
            " (10, 'PARAFUSO SEXTAVADO', 'UN', '00', 17, 0.65, 3, 1.5, 0.2, 4, 100, 'S'),"
            " (12, 'ARRUELA LISA', 'PC', '40', 0, 0, 3, 0.8, 0.5, 11, 50, 'S')"));
    }

    // Qt Test calls init and cleanup around each data row too, so a row starts with a fresh
    // recorder and cannot pass on a message from the row before.
    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    // Every code the rules and the default parameters write is in the table
    // after a fresh setup, with the official table's 461 codes.
    void cfopsShippedWithTheSchema_data()
    {
        QTest::addColumn<QString>("cfop");
        // One row a code, named after it, so a missing code is reported by itself and the others
        // are still checked.
        for (const char *c : {"5101", "5102", "6101", "6102", "5403", "6402", "6403", "5405", "5929", "5202", "6202",
                              "5910", "6910", "5915", "6915", "5916", "6916", "5949", "6949", "1202", "2202"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void cfopsShippedWithTheSchema()
    {
        QFETCH(QString, cfop);
        QVERIFY2(!DescricaoCFOP(cfop).isEmpty(), qPrintable(cfop));
        // The limit is a minimum because a database may hold codes of its own besides the shipped
        // ones.
        QVERIFY(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcfop")).toInt() >= 461);
        // A code the database had keeps its description.
        QCOMPARE(DescricaoCFOP(QStringLiteral("5102")), QStringLiteral("VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS"));
        // An unknown code gives an empty description and no exception, which is what makes the
        // isEmpty() checks of this test meaningful.
        QVERIFY(DescricaoCFOP(QStringLiteral("9999")).isEmpty());
        // The CFOP columns of the parameters a fresh setup writes.
        const auto par = Db::first(QStringLiteral(
            "SELECT cfop_venda_dentro_estado, cfop_venda_fora_estado, CFOPConsertoDentro, CFOPConsertoFora,"
            " CFOPDevConsertoDentro, CFOPDevConsertoFora, CFOPBonificacaoDentro, CFOPBonificacaoFora, CFOPDevInterno,"
            " CFOPDevExterno FROM cadparametos WHERE codempresa = 1"));
        // Walks the columns by position, so a CFOP column added to the SELECT above is checked
        // without touching the loop. The failure message carries the code that has no description.
        for (int i = 0; i < par->count(); ++i)
            QVERIFY2(!DescricaoCFOP(par->value(i).toString()).isEmpty(), qPrintable(par->value(i).toString()));
    }

    // A file with a code that is no CFOP stores nothing; a Latin-1 file
    // keeps its accents.
    void cfopCsvRefusedOrLatin1_data()
    {
        // erro is a piece of text the refusal must contain: the line number where the code cannot
        // be told from other text, or the code itself.
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("erro");   // empty: loaded
        // The first line is good and the second is not. It shows that lines read before the bad
        // one are not stored either.
        QTest::newRow("three digits") << QByteArray("1102;COMPRA\n510;ERRADO\n") << QStringLiteral("linha 2");
        QTest::newRow("first digit 8") << QByteArray("1102;COMPRA\n8102;ERRADO\n") << QStringLiteral("8102");
        QTest::newRow("five digits") << QByteArray("51020;ERRADO\n") << QStringLiteral("51020");
        QTest::newRow("text in the middle") << QByteArray("1102;COMPRA\nabc;ERRADO\n") << QStringLiteral("linha 2");
        // The bytes C7 C3 are "ÇÃ" in Latin-1 and are not valid UTF-8, so the loader has to
        // recognise the encoding. In a C++ literal \x swallows each hex digit that follows; the
        // escapes here are followed by another escape or by the letter O, which is not one.
        QTest::newRow("Latin-1") << QByteArray("5933;PRESTA\xc7\xc3O DE SERVI\xc7O TRIBUTADO PELO ISSQN\n")
                                 << QString();
    }
    void cfopCsvRefusedOrLatin1()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, erro);
        // The directory and the file in it are removed when this object goes out of scope, also
        // when a check returns early.
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("cfop.csv"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        // Closing writes out what QFile still buffers; the loader opens the file by its path and
        // would otherwise find it empty or cut short.
        f.close();
        const QString antes = DescricaoCFOP(QStringLiteral("1102"));
        if (erro.isEmpty()) {
            // The return value is the count of codes read, here the file's single line. The branch
            // returns early because the rest of the test expects a refusal.
            QCOMPARE(CarregaCFOPs(arquivo), 1);
            QCOMPARE(DescricaoCFOP(QStringLiteral("5933")), QStringLiteral("PRESTAÇÃO DE SERVIÇO TRIBUTADO PELO ISSQN"));
            return;
        }
        // Written out rather than with QVERIFY_THROWS_EXCEPTION because the message has to be
        // looked at as well: the user must learn which line or code is wrong.
        try {
            CarregaCFOPs(arquivo);
            QFAIL("a code that is no CFOP was loaded");
        } catch (const Db::Error &e) {
            QVERIFY2(e.message().contains(erro), qPrintable(e.message()));
        }
        QCOMPARE(DescricaoCFOP(QStringLiteral("1102")), antes);
    }

    void cfopListLoadedFromCsv()
    {
        const int lidos = CarregaCFOPs(CaseDir(QStringLiteral("cfop.csv")));
        QCOMPARE(lidos, 3);
        // This description contains a semicolon, the file's own separator, and the next one
        // contains quotation marks. Both must come through the parser whole.
        QCOMPARE(DescricaoCFOP(QStringLiteral("5929")),
                 QStringLiteral("LANÇAMENTO EFETUADO EM DECORRÊNCIA DE EMISSÃO DE DOCUMENTO FISCAL RELATIVO A OPERAÇÃO"
                                " OU PRESTAÇÃO TAMBÉM REGISTRADA EM EQUIPAMENTO EMISSOR DE CUPOM FISCAL; ECF"));
        QCOMPARE(DescricaoCFOP(QStringLiteral("1101")), QStringLiteral("COMPRA PARA INDUSTRIALIZAÇÃO \"TESTE\""));
        // A code already there takes the file's description.
        QCOMPARE(DescricaoCFOP(QStringLiteral("5102")), QStringLiteral("VENDA DE MERCADORIA - ARQUIVO"));
        // A file that is not there must end in the same exception type as a bad one, not in a
        // count of 0.
        QVERIFY_THROWS_EXCEPTION(Db::Error, CarregaCFOPs(CaseDir(QStringLiteral("nao-existe.csv"))));
        // The load replaced the shipped text of 5102; this puts it back for the rest of the run.
        Db::exec(QStringLiteral("UPDATE cadcfop SET descricao = 'VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS'"
                                " WHERE cfop = 5102"));
    }

    // Same state, "Cliente Especial": the order's prices; ICMS only on the
    // product taxed by its own percentage; PIS and COFINS at full precision.
    void invoiceFromBilledOrderInTheState()
    {
        // The lines are worth 3 x 3.33 = 9.99 and 2 x 10.00 = 20.00, together 29.99. Just the
        // first belongs to a product with an ICMS percentage of its own.
        const qint64 numped = pedido(1, {{10, 3, 3.33}, {12, 2, 10.0}});
        // Seal and number are two counters of the same row. Both are read before the generation
        // because the note takes the values they hold and leaves each one higher.
        const int selo = Db::scalar(QStringLiteral("SELECT SeloFiscal FROM cadparametos")).toInt();
        const int numero = Contador();
        const NotaGerada n = GeraNotaDoPedido(numped, 1, true);
        QCOMPARE(n.numnota, numero);
        QCOMPARE(Contador(), numero + 1);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT SeloFiscal FROM cadparametos")).toInt(), selo + 1);

        const auto h = Db::first(QStringLiteral("SELECT * FROM nfsaidas WHERE numtranssaida = ?"), {n.numtranssaida});
        QVERIFY(h);
        // QSqlRecord gives an invalid value for a column it does not have, which converts to 0 or
        // to an empty string. A mistyped name in a check that expects 0 would therefore pass.
        const auto v = [&h](const char *c) { return h->value(QLatin1String(c)); };
        QCOMPARE(v("numnota").toInt(), numero);
        QCOMPARE(v("SeloFiscal").toInt(), selo);
        QCOMPARE(v("serie").toString(), QStringLiteral("1"));
        QCOMPARE(v("cfop").toString(), QStringLiteral("5102"));
        QCOMPARE(v("tipo").toString(), QStringLiteral("A"));
        QCOMPARE(v("EntSai").toString(), QStringLiteral("SAIDA"));
        QCOMPARE(v("numped").toLongLong(), numped);
        QCOMPARE(v("codcli").toInt(), 1);
        QCOMPARE(v("dtemissao").toDate(), Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate());
        QCOMPARE(v("hremissao").toTime(), QTime(10, 30, 15));
        QCOMPARE(v("codusur").toInt(), 7);
        QCOMPARE(v("usuario").toString(), QStringLiteral("MARIA"));
        // The base is the 9.99 of product 10 alone. Product 12's 20.00 stays out because its own
        // percentage is 0 and the sale is inside the state.
        QCOMPARE(v("baseicms").toDouble(), 9.99);
        QCOMPARE(v("pericms").toDouble(), 17.0);
        QCOMPARE(v("vlicms").toDouble(), 1.7);   // 9,99 x 17 % = 1,6983, to the centavo
        QCOMPARE(v("vlprod").toDouble(), 29.99);
        QCOMPARE(v("vlnota").toDouble(), 29.99);
        // Each line's to the centavo, added up: 0,06 (0,064935) and 0,30 + 0,60.
        QCOMPARE(v("vlpis").toDouble(), 0.06);
        QCOMPARE(v("vlcofins").toDouble(), 0.9);
        // The volumes are the quantities added up, 3 + 2. The net weight below is quantity times
        // unit weight: 3 x 0.2 + 2 x 0.5 = 1.6.
        QCOMPARE(v("QtVolumes").toInt(), 5);
        QCOMPARE(v("PesoLiq").toDouble(), 1.6);
        QCOMPARE(v("PesoBruto").toDouble(), 1.6);
        QCOMPARE(v("Especie").toString(), QStringLiteral("VOLUMES"));
        QCOMPARE(v("OBS").toString(), QStringLiteral("OBS FIXA DA NOTA"));

        // numsaidas is the line's generated key, so this order is the order in which the lines
        // were written, which lets the checks address them by index.
        const QList<QSqlRecord> itens = Db::rows(QStringLiteral("SELECT * FROM nfsaidasitens WHERE numtranssaida = ?"
                                                                " ORDER BY numsaidas"),
                                                 {n.numtranssaida});
        QCOMPARE(itens.size(), 2);
        const auto c = [](const QSqlRecord &r, const char *col) { return r.value(QLatin1String(col)); };
        QCOMPARE(c(itens[0], "codprod").toInt(), 10);
        QCOMPARE(c(itens[0], "qtsaida").toDouble(), 3.0);
        QCOMPARE(c(itens[0], "qtsaiger").toDouble(), 3.0);
        // With "Cliente Especial" set, the price is the order's 3.33 and not the product's
        // reference price of 4.
        QCOMPARE(c(itens[0], "prvenda").toDouble(), 3.33);
        QCOMPARE(c(itens[0], "vltotalnf").toDouble(), 9.99);
        QCOMPARE(c(itens[0], "aliqicms").toDouble(), 17.0);
        QCOMPARE(c(itens[0], "vlicms").toDouble(), 1.7);
        QCOMPARE(c(itens[0], "AliqPIS").toDouble(), 0.65);
        QCOMPARE(c(itens[0], "VlBaseCofins").toDouble(), 9.99);
        QCOMPARE(c(itens[0], "AliqCofins").toDouble(), 3.0);
        QCOMPARE(c(itens[0], "CST").toString(), QStringLiteral("00"));
        QCOMPARE(c(itens[0], "CustoContabil").toDouble(), 1.5);
        QCOMPARE(c(itens[0], "und").toString(), QStringLiteral("UN"));
        QCOMPARE(c(itens[0], "numnota").toInt(), numero);
        QCOMPARE(c(itens[0], "cfop").toString(), QStringLiteral("5102"));
        QCOMPARE(c(itens[1], "codprod").toInt(), 12);
        // The untaxed line has a base of 0 and not its value with a rate of 0. COFINS does not
        // follow ICMS here: 20.00 x 3 % = 0.60.
        QCOMPARE(c(itens[1], "bsicms").toDouble(), 0.0);
        QCOMPARE(c(itens[1], "vlicms").toDouble(), 0.0);
        QCOMPARE(c(itens[1], "AliqPIS").toDouble(), 0.0);
        QCOMPARE(c(itens[1], "VlCofins").toDouble(), 0.6);

        // Absolute values: 100 - 3 and 50 - 2 from the seeded quotas. They hold as long as no
        // earlier test issues a note, so a new test that does belongs after this one.
        QCOMPARE(Quota(10), 97.0);
        QCOMPARE(Quota(12), 48.0);
        const auto p = Db::first(QStringLiteral("SELECT numnota, emissaonf FROM pedido WHERE numped = ?"), {numped});
        QCOMPARE(p->value(0).toInt(), numero);
        QVERIFY(!p->value(1).isNull());

        // A second generation of the same order is refused: one note an order.
        QVERIFY_THROWS_EXCEPTION(RecusaNota, GeraNotaDoPedido(numped, 1, true));
        // The refused call must not have moved the counter, or the sequence would have a hole.
        QCOMPARE(Contador(), numero + 1);
    }

    // Several orders invoiced in one call give the notes, lines, fiscal stock
    // and counters that one call per order gives: twin orders (in the state,
    // to another state, to a person, a product on two lines) made both ways
    // and compared column by column, apart from keys and numbers.
    void batchEqualsOneByOne_data()
    {
        QTest::addColumn<bool>("clienteEspecial");
        QTest::newRow("preço do pedido") << true;
        QTest::newRow("preço de referência") << false;
    }
    void batchEqualsOneByOne()
    {
        QFETCH(bool, clienteEspecial);
        // Each call inserts three new orders with the same contents, so the two ways of invoicing
        // get equal input without sharing an order, which can have just one valid note.
        const auto gemeos = [this] {
            // The quantities add up to 3 + 1 + 2 = 6 of product 10 and 2 + 1.5 + 4 = 7.5 of
            // product 12. The third order has product 10 on two lines at different prices, so a
            // batch that merges lines by product or draws the stock once for a product would be
            // noticed.
            return QList<PedidoParaNota>{{pedido(1, {{10, 3, 3.33}, {12, 2, 10.0}}), 1},
                                         {pedido(2, {{12, 1.5, 7.77}}), 2},
                                         {pedido(3, {{10, 1, 2.0}, {12, 4, 1.25}, {10, 2, 2.5}}), 3}};
        };
        const QList<PedidoParaNota> umAUm = gemeos();
        const QList<PedidoParaNota> juntos = gemeos();

        double quota10 = Quota(10), quota12 = Quota(12);
        int numero = Contador();
        QList<NotaGerada> porPedido;
        for (const PedidoParaNota &p : umAUm)
            porPedido << GeraNotaDoPedido(p.numped, p.codcli, clienteEspecial);
        // What the one-by-one run drew from stock becomes the expected value for the batch,
        // instead of a figure worked out here.
        const double baixa10 = quota10 - Quota(10), baixa12 = quota12 - Quota(12);
        QCOMPARE(Contador(), numero + 3);

        // Read again, because the first run has already moved the quotas and the counter; the seal
        // counter is read here for the first time.
        quota10 = Quota(10);
        quota12 = Quota(12);
        numero = Contador();
        const int selo = Db::scalar(QStringLiteral("SELECT SeloFiscal FROM cadparametos WHERE codempresa = 1")).toInt();
        const QList<NotaGerada> emLote = GeraNotasDosPedidos(juntos, clienteEspecial);
        QCOMPARE(emLote.size(), 3);
        QCOMPARE(Contador(), numero + 3);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT SeloFiscal FROM cadparametos WHERE codempresa = 1")).toInt(), selo + 3);
        QCOMPARE(quota10 - Quota(10), baixa10);
        QCOMPARE(quota12 - Quota(12), baixa12);

        // The names are in lower case because the comparison lowers the field names: the queries
        // return them in the table's spelling, such as SeloFiscal. Just keys and numbers belong
        // here; a column added to this set is no longer compared between the two ways.
        const QSet<QString> chaves{QStringLiteral("numtranssaida"), QStringLiteral("numnota"), QStringLiteral("selofiscal"),
                                   QStringLiteral("numped"), QStringLiteral("numsaidas")};
        // A failing QCOMPARE or QVERIFY2 returns from the function it stands in, which here is the
        // lambda. The failure is recorded, but the loops that call it go on.
        const auto compara = [&chaves](const QSqlRecord &a, const QSqlRecord &b) {
            QCOMPARE(a.count(), b.count());
            for (int c = 0; c < a.count(); ++c) {
                if (chaves.contains(a.fieldName(c).toLower()))
                    continue;
                // Compared exactly, without the tolerance QCOMPARE has for doubles: both ways must
                // store the same value. The message names the column that differs.
                QVERIFY2(a.value(c) == b.value(c), qPrintable(a.fieldName(c)));
            }
        };
        for (int k = 0; k < 3; ++k) {
            const NotaGerada &n = emLote.at(k);
            // Numbers and seals follow the order of the list passed in, so note k belongs to order
            // k. With the counter at N, the three orders get N, N + 1 and N + 2.
            QCOMPARE(n.numnota, numero + k);
            QCOMPARE(n.selo, selo + k);
            QCOMPARE(n.codcli, juntos.at(k).codcli);
            const auto a = Db::first(QStringLiteral("SELECT * FROM nfsaidas WHERE numtranssaida = ?"),
                                     {porPedido.at(k).numtranssaida});
            const auto b = Db::first(QStringLiteral("SELECT * FROM nfsaidas WHERE numtranssaida = ?"), {n.numtranssaida});
            QVERIFY(a && b);
            compara(*a, *b);
            QCOMPARE(b->value(QStringLiteral("numnota")).toInt(), n.numnota);
            QCOMPARE(b->value(QStringLiteral("numped")).toLongLong(), juntos.at(k).numped);
            const QString itens = QStringLiteral("SELECT * FROM nfsaidasitens WHERE numtranssaida = ? ORDER BY numsaidas");
            const QList<QSqlRecord> la = Db::rows(itens, {porPedido.at(k).numtranssaida});
            const QList<QSqlRecord> lb = Db::rows(itens, {n.numtranssaida});
            // Compared before the loop, since at(i) on a shorter list would stop the program
            // instead of failing the test.
            QCOMPARE(lb.size(), la.size());
            for (int i = 0; i < la.size(); ++i) {
                compara(la.at(i), lb.at(i));
                QCOMPARE(lb.at(i).value(QStringLiteral("numnota")).toInt(), n.numnota);
            }
            // The batch has to stamp each order with its own note's number, not with the first or
            // last of the batch.
            const auto ped = Db::first(QStringLiteral("SELECT numnota, emissaonf FROM pedido WHERE numped = ?"),
                                       {juntos.at(k).numped});
            QCOMPARE(ped->value(0).toInt(), n.numnota);
            QVERIFY(!ped->value(1).isNull());
        }
    }

    // A batch is all or nothing: an order already invoiced, an order without
    // lines or one order twice writes no note and takes no number.
    void batchRefusedWritesNothing_data()
    {
        QTest::addColumn<int>("caso");
        QTest::newRow("já faturado") << 0;
        QTest::newRow("sem itens") << 1;
        QTest::newRow("repetido") << 2;
    }
    void batchRefusedWritesNothing()
    {
        QFETCH(int, caso);
        // The good order goes first in the batch, so the refusal of the second one must also cover
        // an order that had nothing wrong with it.
        const qint64 bom = pedido(1, {{10, 1, 2.0}});
        qint64 ruim = 0;
        // Case 0 invoices the bad order on its own beforehand, case 1 leaves it without lines, and
        // the last case names the good order a second time.
        if (caso == 0) {
            ruim = pedido(2, {{12, 1, 3.0}});
            GeraNotaDoPedido(ruim, 2, true);
        } else if (caso == 1) {
            ruim = pedido(2, {});
        } else {
            ruim = bom;
        }
        // Taken after the preparation, because case 0 has issued a note of its own and moved the
        // counter and the number of notes.
        const int numero = Contador();
        const double quota = Quota(10);
        const int notas = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas")).toInt();
        // The repeated order is passed with customer 1, its real customer, so the repetition is
        // what gets it refused and not a mismatch of customer.
        QVERIFY_THROWS_EXCEPTION(RecusaNota,
                                 GeraNotasDosPedidos({{bom, 1}, {ruim, caso == 2 ? 1 : 2}}, true));
        QCOMPARE(Contador(), numero);
        QCOMPARE(Quota(10), quota);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas")).toInt(), notas);
        // An order stamped without a note behind it could not be invoiced later, so the stamp is
        // checked along with the counters.
        QVERIFY(Db::scalar(QStringLiteral("SELECT numnota FROM pedido WHERE numped = ?"), {bom}).isNull());
    }

    // Another state: every line carries ICMS at the external rate, the CFOP
    // for other states, the products' reference prices without "Cliente
    // Especial"; a person elsewhere pays the internal rate.
    void invoiceToAnotherState_data()
    {
        QTest::addColumn<int>("codcli");
        QTest::addColumn<double>("aliquota");
        // The company pays the external 12 %. The person, known by the CPF and the empty CNPJ,
        // pays the internal 17 % although the customer is in the same other state.
        QTest::newRow("empresa em SP") << 2 << 12.0;
        QTest::newRow("pessoa fisica em SP") << 3 << 17.0;
    }
    void invoiceToAnotherState()
    {
        QFETCH(int, codcli);
        QFETCH(double, aliquota);
        const qint64 numped = pedido(codcli, {{10, 1, 3.33}, {12, 1, 10.0}});
        // Without "Cliente Especial" the order's 3.33 and 10.00 are ignored and the lines take
        // 4.00 and 11.00 from the products.
        const NotaGerada n = GeraNotaDoPedido(numped, codcli, false);
        const QList<QSqlRecord> itens = Db::rows(QStringLiteral("SELECT prvenda, aliqicms, bsicms, vlicms, cfop"
                                                                " FROM nfsaidasitens WHERE numtranssaida = ? ORDER BY numsaidas"),
                                                 {n.numtranssaida});
        QCOMPARE(itens.size(), 2);
        QCOMPARE(itens[0].value(0).toDouble(), 4.0);    // prconcorrente
        QCOMPARE(itens[1].value(0).toDouble(), 11.0);
        for (const QSqlRecord &i : itens) {
            // Product 12 has an ICMS percentage of 0, yet outside the state its line carries the
            // sale's rate like the other one.
            QCOMPARE(i.value(1).toDouble(), aliquota);
            // The quantity is 1 on both lines, so the base equals the price.
            QCOMPARE(i.value(2).toDouble(), i.value(0).toDouble());
            // Compared in whole centavos: 4.00 at 12 % is 48 and 11.00 is 132; at 17 % they are 68
            // and 187. Centavos() rounds the stored value, so this check alone would let a
            // fraction of a centavo pass; the next one shuts it out.
            QCOMPARE(Centavos(i.value(3).toDouble()), ImpostoEmCentavos(Centavos(i.value(0).toDouble()), aliquota));
            QCOMPARE(i.value(3).toDouble(), double(Centavos(i.value(3).toDouble())) / 100.0);
            // The CFOP follows the state alone: the person pays the internal rate but still gets
            // the code for other states.
            QCOMPARE(i.value(4).toString(), QStringLiteral("6102"));
        }
        QCOMPARE(Db::scalar(QStringLiteral("SELECT cfop FROM nfsaidas WHERE numtranssaida = ?"), {n.numtranssaida}).toString(),
                 QStringLiteral("6102"));
    }

    // A regime without ICMS: every ICMS value 0, PIS and COFINS still there;
    // a "Cliente Especial" line sold to another state keeps its base, and the
    // head's base is its lines' sum, as the NF-e file adds it up.
    void regimeWithoutIcms()
    {
        Db::exec(QStringLiteral("UPDATE cadempresa SET regrecolhimento = '8'"));
        const qint64 numped = pedido(2, {{10, 2, 5.0}, {12, 1, 10.0}});
        const NotaGerada n = GeraNotaDoPedido(numped, 2, true);
        // Put back before the checks, because a failed check leaves the test at once and the notes
        // of the tests after it would be issued without ICMS.
        Db::exec(QStringLiteral("UPDATE cadempresa SET regrecolhimento = '1'"));
        const auto h = Db::first(QStringLiteral("SELECT baseicms, pericms, vlicms, vlcofins FROM nfsaidas"
                                                " WHERE numtranssaida = ?"),
                                 {n.numtranssaida});
        // Both lines are worth 10.00, 2 x 5.00 and 1 x 10.00. A head base of 10 and not 20 shows
        // that just the taxed product's line counts, even with a rate of 0.
        QCOMPARE(h->value(0).toDouble(), 10.0);
        QCOMPARE(h->value(1).toDouble(), 0.0);
        QCOMPARE(h->value(2).toDouble(), 0.0);
        // COFINS takes both lines: 10.00 x 3 % + 10.00 x 3 % = 0.60.
        QVERIFY(qAbs(h->value(3).toDouble() - 0.6) < 1e-9);
        const QList<QSqlRecord> itens = Db::rows(QStringLiteral("SELECT aliqicms, bsicms, vlicms FROM nfsaidasitens"
                                                                " WHERE numtranssaida = ? ORDER BY numsaidas"),
                                                 {n.numtranssaida});
        QCOMPARE(itens[0].value(0).toDouble(), 0.0);
        QCOMPARE(itens[0].value(1).toDouble(), 10.0);   // taxed product, other state
        QCOMPARE(itens[0].value(2).toDouble(), 0.0);
        QCOMPARE(itens[1].value(1).toDouble(), 0.0);
    }

    // A generation that fails after taking its number stores nothing and
    // gives the number back: no header, no line, no stock, no stamp.
    void failedGenerationUsesNoNumber()
    {
        const qint64 vazio = pedido(1, {});
        const int numero = Contador();
        QVERIFY_THROWS_EXCEPTION(RecusaNota, GeraNotaDoPedido(vazio, 1, true));
        QCOMPARE(Contador(), numero);

        // Someone stored the counter's next two numbers by hand, in other
        // spellings of the series: they are passed over, the note takes the
        // next number no note holds and the counter goes past it.
        Db::exec(QStringLiteral("INSERT INTO nfsaidas (numnota, serie, Gerada, codcli) VALUES (?, '1', 'S', 1)"), {numero});
        Db::exec(QStringLiteral("INSERT INTO nfsaidas (numnota, serie, codcli) VALUES (?, '001', 1)"), {numero + 1});
        const qint64 numped = pedido(1, {{10, 1, 1.0}});
        const NotaGerada n = GeraNotaDoPedido(numped, 1, true);
        // With the counter at N, the numbers N and N + 1 are taken, so the note gets N + 2 and the
        // counter moves to N + 3, not merely one step.
        QCOMPARE(n.numnota, numero + 2);
        QCOMPARE(Contador(), numero + 3);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT numnota FROM pedido WHERE numped = ?"), {numped}).toInt(), numero + 2);
        // The test on numped keeps generated notes out of the deletion, as they carry their
        // order's number. The two rows made by hand would otherwise stay among the notes later
        // tests count.
        Db::exec(QStringLiteral("DELETE FROM nfsaidas WHERE numnota IN (?, ?) AND codcli = 1 AND numped IS NULL"),
                 {numero, numero + 1});
    }

    // Renumbering a note by hand onto the counter's next number (what the
    // editor of notes does): the next notes go on past it, the order lists
    // its note's new number, and a number and series another note holds, in
    // any spelling of the series, is refused naming it, nothing written.
    void renumberedNoteBlocksNothing_data()
    {
        QTest::addColumn<QString>("serie");
        // Four spellings of one series, with zeros or a space in front. They are different strings
        // but must clash with one another.
        for (const char *s : {"1", "01", " 1", "001"})
            QTest::newRow(s) << QString::fromLatin1(s);
    }
    void renumberedNoteBlocksNothing()
    {
        QFETCH(QString, serie);
        const qint64 primeiro = pedido(1, {{10, 1, 1.0}});
        const NotaGerada a = GeraNotaDoPedido(primeiro, 1, true);
        const int proximo = Contador();
        // The check comes before the UPDATE, while the number can still be refused by name.
        // CabecalhoDaNotaAlterado comes after it, since the UPDATE touches just the header and the
        // order and lines have to take over the number now stored there. A refusal shows as false
        // and a recorded dialog, not as an exception.
        const auto renumera = [](qint64 numtranssaida, int numnota, const QString &s) {
            return AlteraNota(numtranssaida, [&] {
                ConfereNumeroDaNota(numtranssaida, numnota, s);
                Db::exec(QStringLiteral("UPDATE nfsaidas SET numnota = ?, serie = ? WHERE numtranssaida = ?"),
                         {numnota, s, numtranssaida});
                CabecalhoDaNotaAlterado(numtranssaida);
            });
        };
        QVERIFY2(renumera(a.numtranssaida, proximo, serie), qPrintable(dialogs->last()));
        // A series of digits is stored as the one number it is.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT serie FROM nfsaidas WHERE numtranssaida = ?"), {a.numtranssaida}).toString(),
                 QStringLiteral("1"));
        // The UPDATE in renumera writes neither the order nor the lines, so these two checks cover
        // the steps around it.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT numnota FROM pedido WHERE numped = ?"), {primeiro}).toInt(), proximo);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidasitens WHERE numtranssaida = ? AND numnota = ?"),
                            {a.numtranssaida, proximo})
                     .toInt(),
                 1);
        // The next generation passes over the number taken.
        const qint64 segundo = pedido(1, {{10, 1, 1.0}});
        const NotaGerada b = GeraNotaDoPedido(segundo, 1, true);
        // The counter was at proximo, which the first note now holds, so the generation goes one
        // further.
        QCOMPARE(b.numnota, proximo + 1);
        // Moving the second note onto the first's number, in this spelling.
        dialogs->clear();
        QVERIFY(!renumera(b.numtranssaida, proximo, serie));
        // The message has to name the other note by its key, so the user can find it, and shows
        // the series as "1" whatever spelling was typed.
        QVERIFY2(dialogs->last().contains(QStringLiteral("A nota número %1 da série \"1\" já existe (Nº Selo %2")
                                              .arg(proximo)
                                              .arg(a.numtranssaida)),
                 qPrintable(dialogs->last()));
        // "Duplicate entry" is how MySQL reports a broken unique key. Its absence shows that the
        // check refused the number, and not the database error passed on to the user.
        QVERIFY(!dialogs->last().contains(QStringLiteral("Duplicate")));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT numnota FROM nfsaidas WHERE numtranssaida = ?"), {b.numtranssaida}).toInt(),
                 proximo + 1);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT numnota FROM pedido WHERE numped = ?"), {segundo}).toInt(), proximo + 1);

        // Two workstations moving two notes onto one free number at once, in
        // two spellings of the series: the second waits for the first, then
        // is refused naming its note.
        const NotaGerada c = GeraNotaDoPedido(pedido(1, {{10, 1, 1.0}}), 1, true);
        // Well above the counter, so none of the notes made so far in this test holds it and the
        // two stations contend for a number that is really free.
        const int livre = proximo + 50;
        const qint64 outra = b.numtranssaida;
        dialogs->clear();
        // Starts as true so that the test fails if the lambda that sets it is not run.
        bool gravou = true;
        const QString problema = TestDb::ComOutraEstacao(
            kSchema,
            std::function<void(QSqlDatabase)>([outra, livre](QSqlDatabase db) {
                // The other station passes its own connection to both calls. Without it they would
                // run on the main connection, and there would be no second transaction to wait
                // for.
                ConfereNumeroDaNota(outra, livre, QStringLiteral("1"), db);
                Db::exec(QStringLiteral("UPDATE nfsaidas SET numnota = ? WHERE numtranssaida = ?"), {livre, outra}, db);
            }),
            [&] { gravou = renumera(c.numtranssaida, livre, serie); });
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QVERIFY(!gravou);
        QVERIFY2(dialogs->last().contains(QStringLiteral("A nota número %1 da série \"1\" já existe (Nº Selo %2")
                                              .arg(livre)
                                              .arg(outra)),
                 qPrintable(dialogs->last()));
        // The losing note kept its old number, so the contested one is held once.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas WHERE numnota = ?"), {livre}).toInt(), 1);
        // The other station's note back on its number, for the tests after.
        Db::exec(QStringLiteral("UPDATE nfsaidas SET numnota = ? WHERE numtranssaida = ?"), {proximo + 1, outra});
    }

    // Two workstations generating at once: 400 notes, 400 consecutive numbers.
    void twoWorkstationsGetConsecutiveNumbers()
    {
        const int inicio = Contador();
        const int antes = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas WHERE Gerada = 'S'")).toInt();
        // Runs in a worker thread, so it captures nothing and uses no Qt Test macro. Errors go to
        // a list that belongs to this thread alone, which the test reads after the thread has
        // ended.
        auto trabalho = [](const QString &nome, QStringList *erros) {
            {
                // Qt allows a connection to be used just in the thread that opened it, so it is
                // opened here and not by the caller. The inner block ends the life of this handle
                // before removeDatabase, which otherwise warns that the connection is still in
                // use.
                QSqlDatabase db = TestDb::openExtra(nome, kSchema);
                // The notes are built by hand and name no order, so the two stations meet at the
                // counter and not at an order's row.
                CabecalhoNotaSaida cab;
                cab.codcli = 1;
                cab.cfop = QStringLiteral("5102");
                ItemNotaSaida item;
                item.codprod = 12;
                item.cst = QStringLiteral("40");
                item.qt = 1;
                item.preco = 1;
                try {
                    for (int i = 0; i < 200; ++i)
                        GravaNota(1, cab, {item}, db);
                } catch (const Db::Error &e) {
                    erros->append(e.message());
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(nome);
        };
        QStringList erros1, erros2;
        QThread *t1 = QThread::create(trabalho, QStringLiteral("estacao1"), &erros1);
        QThread *t2 = QThread::create(trabalho, QStringLiteral("estacao2"), &erros2);
        t1->start();
        t2->start();
        // Up to five minutes for a thread, so that two stations blocking each other end as a
        // failed test and not as a run that hangs. The lists and the thread objects are touched
        // after both waits.
        QVERIFY(t1->wait(300000));
        QVERIFY(t2->wait(300000));
        delete t1;
        delete t2;
        QVERIFY2(erros1.isEmpty() && erros2.isEmpty(), qPrintable((erros1 + erros2).join(QLatin1Char('\n'))));
        QCOMPARE(Contador(), inicio + 400);
        // The four figures prove the sequence together: 400 rows with 400 different whole numbers
        // between inicio and inicio + 399 leave no room for a gap or a repeat.
        const auto r = Db::first(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT numnota), MIN(numnota), MAX(numnota)"
                                                " FROM nfsaidas WHERE Gerada = 'S' AND numnota >= ?"),
                                 {inicio});
        QCOMPARE(r->value(0).toInt(), 400);
        QCOMPARE(r->value(1).toInt(), 400);
        QCOMPARE(r->value(2).toInt(), inicio);
        QCOMPARE(r->value(3).toInt(), inicio + 399);
        // Counts over the whole table as well, so a note stored under a number below inicio, which
        // the query above leaves out, would be noticed.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas WHERE Gerada = 'S'")).toInt(), antes + 400);
    }

    // Two companies issue in turn: their parameters rows stand at the same
    // number, and each note takes the next number of the one sequence (both
    // rows advance), with its own company's state, rates and CFOPs.
    void twoCompaniesIssueInTurn()
    {
        const int inicio = Contador();
        const int selo = Db::scalar(QStringLiteral("SELECT SeloFiscal FROM cadparametos WHERE codempresa = 1")).toInt();
        Db::exec(QStringLiteral("INSERT INTO cadempresa (codempresa, uf, regrecolhimento) VALUES (2, 'SP', '1')"));
        // Company 2 starts at company 1's number and seal, with rates and CFOPs that differ from
        // company 1's, so the values on a note tell whose parameters were used.
        Db::exec(QStringLiteral("INSERT INTO cadparametos (codempresa, numnota, SeloFiscal, serienf, pericms_interno,"
                                " pericms_externo, cfop_venda_dentro_estado, cfop_venda_fora_estado, CodCliConsumidor)"
                                " VALUES (2, ?, ?, '1', 18, 7, '5101', '6101', 9)"),
                 {inicio, selo});
        QList<int> numeros;
        QStringList cfops;
        QList<double> aliquotas;
        for (int k = 0; k < 4; ++k) {
            // Even turns are company 1's and odd turns company 2's: 1, 2, 1, 2.
            Session::CodEmpresa = k % 2 ? QStringLiteral("2") : QStringLiteral("1");
            const NotaGerada n = GeraNotaDoPedido(pedido(1, {{10, 1, 2.0}}), 1, true);
            numeros << n.numnota;
            const auto h = Db::first(QStringLiteral("SELECT cfop, pericms, SeloFiscal FROM nfsaidas WHERE numtranssaida = ?"),
                                     {n.numtranssaida});
            cfops << h->value(0).toString();
            aliquotas << h->value(1).toDouble();
            // The seal is one sequence for both companies as well, so it grows by one at each turn
            // whichever company issues.
            QCOMPARE(h->value(2).toInt(), selo + k);
        }
        Session::CodEmpresa = QStringLiteral("1");
        // Company 2's counters are read before its rows go. The rows are deleted ahead of the
        // comparisons, so that a failed comparison does not leave a second company for the tests
        // that follow.
        const auto linhas2 = Db::first(QStringLiteral("SELECT numnota, SeloFiscal FROM cadparametos WHERE codempresa = 2"));
        Db::exec(QStringLiteral("DELETE FROM cadparametos WHERE codempresa = 2"));
        Db::exec(QStringLiteral("DELETE FROM cadempresa WHERE codempresa = 2"));
        QCOMPARE(numeros, (QList<int>{inicio, inicio + 1, inicio + 2, inicio + 3}));
        QCOMPARE(Contador(), inicio + 4);
        // Company 2 issued two of the four notes, but its row has advanced by four: a note moves
        // both rows, whichever company it belongs to.
        QCOMPARE(linhas2->value(0).toInt(), inicio + 4);
        QCOMPARE(linhas2->value(1).toInt(), selo + 4);
        // Company 1 is in the customer's state, company 2 in another.
        QCOMPARE(cfops, (QStringList{QStringLiteral("5102"), QStringLiteral("6101"), QStringLiteral("5102"),
                                     QStringLiteral("6101")}));
        // The customer is in PE. For company 1 that is inside the state, at 17 %; for company 2,
        // in SP, it is outside, at its external 7 %. Its internal 18 % must not appear.
        QCOMPARE(aliquotas, (QList<double>{17, 7, 17, 7}));
    }

    // A line without a price is never invoiced at 0,00: the generation is
    // refused naming the products, and nothing is stored or numbered.
    void lineWithoutPriceRefused_data()
    {
        QTest::addColumn<bool>("clienteEspecial");
        QTest::addColumn<QString>("produto");
        QTest::newRow("reference price empty") << false << QStringLiteral("13 - BUCHA SEM PRECO");
        QTest::newRow("order price 0") << true << QStringLiteral("10 - PARAFUSO SEXTAVADO");
    }
    void lineWithoutPriceRefused()
    {
        QFETCH(bool, clienteEspecial);
        QFETCH(QString, produto);
        // IGNORE because the test runs once for each data row and the second run finds the product
        // already there.
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadprod (codprod, descricao, und, cst, prconcorrente, quota, revenda)"
                                " VALUES (13, 'BUCHA SEM PRECO', 'UN', '00', 0, 10, 'S')"));
        // Product 13 has an order price of 3.00 but no reference price; product 10 has a reference
        // price of 4 but an order price of 0. Each is refused in the mode that reads the missing
        // price, so a price in the other place must not stand in for it. Product 12 is priced both
        // ways.
        const qint64 numped = pedido(1, {{12, 1, 5.0}, {clienteEspecial ? 10 : 13, 2, clienteEspecial ? 0.0 : 3.0}});
        const int numero = Contador();
        const int notas = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas")).toInt();
        try {
            GeraNotaDoPedido(numped, 1, clienteEspecial);
            QFAIL("a note with a line at 0,00 was issued");
        } catch (const RecusaNota &e) {
            QVERIFY2(e.mensagem().contains(produto), qPrintable(e.mensagem()));
            // Product 12's line is in order, so naming it would send the user to the wrong
            // product.
            QVERIFY2(!e.mensagem().contains(QStringLiteral("ARRUELA")), qPrintable(e.mensagem()));
        }
        QCOMPARE(Contador(), numero);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas")).toInt(), notas);
        QVERIFY(Db::scalar(QStringLiteral("SELECT numnota FROM pedido WHERE numped = ?"), {numped}).isNull());
    }

    // The one check before a write to an issued note, met by another
    // workstation holding the note (or its line) until this one waits for
    // it: a note sent or deleted, or a line deleted, meanwhile refuses the
    // write (a line and its fiscal stock) with nothing written. A protocol
    // with nothing in it is a transmission for the screens that edit a note,
    // not for the NF-e screen.
    void writeToNoteChangedElsewhere_data()
    {
        QTest::addColumn<QString>("outraEstacao");   // ? is the note's key
        QTest::addColumn<bool>("nfe");               // as the NF-e screen reads "sent"
        QTest::addColumn<bool>("linha");             // the write also locks the note's line
        QTest::addColumn<QString>("recusa");         // empty: written
        // What the other workstation does while this one waits. The filled protocol counts as sent
        // for both kinds of screen; the single blank one counts as sent just where nfe is false.
        const QString transmite = QStringLiteral("UPDATE nfsaidas SET ProtocoloNFe = '126260000012345' WHERE numtranssaida = ?");
        const QString emBranco = QStringLiteral("UPDATE nfsaidas SET ProtocoloNFe = ' ' WHERE numtranssaida = ?");
        QTest::newRow("sent") << transmite << false << false << MensagemNotaEnviada();
        QTest::newRow("sent, as the NF-e screen reads it") << transmite << true << false << MensagemNotaEnviada();
        QTest::newRow("blank protocol") << emBranco << false << false << MensagemNotaEnviada();
        QTest::newRow("blank protocol, as the NF-e screen reads it") << emBranco << true << false << QString();
        QTest::newRow("deleted") << "DELETE FROM nfsaidas WHERE numtranssaida = ?" << false << false
                                 << MensagemNotaExcluida();
        // Here the note itself remains and its line goes, which the lock on the note cannot
        // notice; that is why this row also locks the line.
        QTest::newRow("line deleted") << "DELETE FROM nfsaidasitens WHERE numtranssaida = ?" << false << true
                                      << MensagemLinhaExcluida();
    }
    void writeToNoteChangedElsewhere()
    {
        QFETCH(QString, outraEstacao);
        QFETCH(bool, nfe);
        QFETCH(bool, linha);
        QFETCH(QString, recusa);
        // A new note for each row, because the other station's statement leaves its note sent or
        // deleted.
        const NotaGerada n = GeraNotaDoPedido(pedido(1, {{10, 2, 3.0}}), 1, true);
        const qint64 numsaidas =
            Db::scalar(QStringLiteral("SELECT numsaidas FROM nfsaidasitens WHERE numtranssaida = ?"), {n.numtranssaida})
                .toLongLong();
        // Counts product 12 over the whole table. The note holds product 10, so the line written
        // below is the one that changes this count.
        const auto linhas = [&] {
            return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidasitens WHERE codprod = 12")).toInt();
        };
        const double quota = Quota(12);
        const int antes = linhas();
        QString problema;
        // Gives back the text of the RecusaNota thrown in the lambda, or an empty string if the
        // write went through. Trouble in the staging itself comes back in problema, apart from the
        // refusal.
        const QString dito = TestDb::RecusaComOutraEstacao<RecusaNota>(
            kSchema, outraEstacao, {n.numtranssaida},
            [&] {
                // The locks, the new line and the stock movement share one transaction: the lock
                // has to last until the writes are done, and a refusal must leave neither the line
                // nor the movement behind.
                Db::emTransacao([&] {
                    TravaNotaParaAlterar(n.numtranssaida, {}, Db::main(),
                                         nfe ? EnviadaQuando::ProtocoloPreenchido : EnviadaQuando::ProtocoloGravado);
                    // Taken after the note's lock and before the first write, so that a missing
                    // line is found while there is still nothing to undo.
                    if (linha)
                        TravaLinhaDaNota(n.numtranssaida, numsaidas);
                    Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, numnota, codprod, qtsaida, prvenda)"
                                            " VALUES (?, ?, 12, 1, 1)"),
                             {n.numtranssaida, n.numnota});
                    BaixaEstoqueFiscal({{12, 1}});
                });
            },
            problema);
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(dito, recusa);
        // One unit is drawn when the write is accepted and none when it is refused. The line count
        // below has to agree, as a line without its stock movement would be just as wrong.
        QCOMPARE(Quota(12), recusa.isEmpty() ? quota - 1 : quota);
        QCOMPARE(linhas(), recusa.isEmpty() ? antes + 1 : antes);
    }

    // Cancelling gives the fiscal stock back and frees the order, once; an
    // authorised NF-e cannot be cancelled here.
    void cancelReturnsFiscalStock()
    {
        const qint64 numped = pedido(1, {{10, 4, 2.0}, {12, 3, 1.0}});
        // Read before the note is made, since the cancellation must bring the stock back to this
        // level.
        const double q10 = Quota(10), q12 = Quota(12);
        const NotaGerada n = GeraNotaDoPedido(numped, 1, true);
        QCOMPARE(Quota(10), q10 - 4);
        QCOMPARE(Quota(12), q12 - 3);
        CancelaNotaSaida(n.numtranssaida);
        QCOMPARE(Quota(10), q10);
        QCOMPARE(Quota(12), q12);
        const auto h = Db::first(QStringLiteral("SELECT dtcancel, usurcancel, codusurcancel, numnota FROM nfsaidas"
                                                " WHERE numtranssaida = ?"),
                                 {n.numtranssaida});
        QVERIFY(!h->value(0).isNull());
        QCOMPARE(h->value(1).toString(), QStringLiteral("MARIA"));
        QCOMPARE(h->value(2).toInt(), 7);
        QCOMPARE(h->value(3).toInt(), n.numnota);   // the row and its number stay
        // Cancelling leaves both lines with the note; the stock is given back without deleting
        // them.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidasitens WHERE numtranssaida = ?"), {n.numtranssaida})
                     .toInt(),
                 2);
        const auto p = Db::first(QStringLiteral("SELECT numnota, emissaonf FROM pedido WHERE numped = ?"), {numped});
        QVERIFY(p->value(0).isNull());
        QVERIFY(p->value(1).isNull());
        // The cancelled row still carries the order's number, so the lookup has to pass over it
        // for the order to count as not invoiced.
        QVERIFY(!NotaValidaDoPedido(numped));
        // The second cancellation must be refused and not quietly accepted: the check after it
        // shows that the 4 units are not returned twice.
        QVERIFY_THROWS_EXCEPTION(RecusaNota, CancelaNotaSaida(n.numtranssaida));
        QCOMPARE(Quota(10), q10);

        // The order gets a new note with a new number.
        const NotaGerada nova = GeraNotaDoPedido(numped, 1, true);
        // The cancelled note keeps its number, so the new one must take a later number and not the
        // one given up.
        QVERIFY(nova.numnota > n.numnota);
        QCOMPARE(NotaValidaDoPedido(numped)->numtranssaida, nova.numtranssaida);

        // Writes a protocol as if the NF-e had been authorised, since the test has no service to
        // send the note to.
        Db::exec(QStringLiteral("UPDATE nfsaidas SET ProtocoloNFe = '126260000012345' WHERE numtranssaida = ?"),
                 {nova.numtranssaida});
        try {
            CancelaNotaSaida(nova.numtranssaida);
            QFAIL("an authorised NF-e was cancelled");
        } catch (const RecusaNota &e) {
            QVERIFY(e.mensagem().contains(QStringLiteral("SEFAZ")));
        }
        QVERIFY(Db::scalar(QStringLiteral("SELECT dtcancel FROM nfsaidas WHERE numtranssaida = ?"), {nova.numtranssaida})
                    .isNull());
        // The new note has drawn the 4 units again, and the refused cancellation must not give
        // them back.
        QCOMPARE(Quota(10), q10 - 4);
    }

    // The invoice on its form, as page text, against the expected pages.
    void printByLayout_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("qtdeItens");
        QTest::addColumn<bool>("numero");
        QTest::addColumn<bool>("excede");
        QTest::addColumn<int>("numnota");
        QTest::newRow("nota de venda") << "nota_venda" << 10 << true << false << 4321;
        // The order printed has two lines, so a form with room for one item has to report the
        // excess. The number is also left off the page here.
        QTest::newRow("itens excedidos, sem numero") << "nota_excedida" << 1 << false << true << 4322;
    }
    void printByLayout()
    {
        QFETCH(QString, caso);
        QFETCH(int, qtdeItens);
        QFETCH(bool, numero);
        QFETCH(bool, excede);
        QFETCH(int, numnota);
        // Leaves the table with just the layout inserted below, which is then also the one
        // printServiceByLayout picks up.
        Db::exec(QStringLiteral("DELETE FROM cadlayoutnf"));
        const int cod = Db::exec(QStringLiteral(
                                     "INSERT INTO cadlayoutnf (Descricao, QtLinhasDoc, QtColunasDoc, QtdeItens, PulaLinhas,"
                                     " ColIndicSaida, LinIndicSaida, ColNumNotaCab, LinNumNotaCab, ColDescNatOper,"
                                     " LinDescNatOper, TamDescNatOper, ColCFOP, LinCFOP, ColNome, LinNome, TamNome,"
                                     " ColCNPJ, LinCNPJ, ColDtEmissao, LinDtEmissao, ColEndereco, LinEndereco, TamEndereco,"
                                     " ColNumero, LinNumero, ColBairro, LinBairro, TamBairro, ColCEP, LinCEP, ColDtSaida,"
                                     " LinDtSaida, ColMunicipio, LinMunicipio, ColFone, LinFone, ColUF, LinUF, ColIECliente,"
                                     " LinIECliente, ColCodItens, LinCodItens, ColDescricao, TamDescricao, ColCLFiscal,"
                                     " ColUnd, ColQtde, ColVlUnit, ColVlTotal, ColAliqICMS, ColAliqIPI, ColVlIPI,"
                                     " ColBaseICMS, LinColBaseICMS, ColVlTotalICMS, LinVlTotalICMS, ColVlTotalProdutos,"
                                     " LinVlTotalProdutos, ColVlTotalNF, LinVlTotalNF, ColTransportador, LinTransportador,"
                                     " TamTransportador, ColContaFrete, LinContaFrete, ColTransportadorCNPJ,"
                                     " LinTransportadorCNPJ, ColQtdeVolumes, LinQtdeVolumes, ColPesoBruto, LinPesoBruto,"
                                     " ColPesoLiquido, LinPesoLiquido, ColObsAleatoria, LinObsAleatoria, TamObsAleatoria,"
                                     " ColObsAleatoria2, LinObsAleatoria2, TamObsAleatoria2, ColDtEmissaoRod,"
                                     " LinDtEmissaoRod, ColSelo, LinSelo, ColNumNotaRod, LinNumNotaRod, DeslocLinhas,"
                                     " DeslocColunas) VALUES ('VENDA', 40, 100, ?, 1,"
                                     " 70, 2, 88, 2, 2, 5, 20, 40, 5, 2, 8, 30, 60, 8, 85, 8, 2, 9, 25,"
                                     " 30, 9, 40, 9, 12, 60, 9, 85, 9, 2, 10, 30, 10, 55, 10, 60, 10,"
                                     " 2, 13, 9, 24, 34, 38, 42, 47, 57, 67, 71, 76,"
                                     " 2, 24, 20, 24, 40, 24, 75, 26, 2, 28, 20, 40, 28, 50, 28,"
                                     " 2, 30, 20, 30, 40, 30, 2, 32, 12, 40, 32, 30, 2, 36, 70, 36, 86, 36, 1, 1)"),
                                 {qtdeItens})
                            .lastInsertId()
                            .toInt();
        Db::exec(QStringLiteral("UPDATE cadparametos SET codLayoutVenda = ?"), {cod});
        const qint64 numped = pedido(1, {{10, 3, 3.33}, {12, 2, 10.0}});
        const NotaGerada n = GeraNotaDoPedido(numped, 1, true);
        // Fixed values where the run would print its own.
        Db::exec(QStringLiteral("UPDATE nfsaidas SET numnota = ?, SeloFiscal = 777, dtemissao = '2026-06-01',"
                                " Transportador = 'TRANSPORTES RAPIDOS DO NORDESTE', ModFrete = 'DESTINATARIO',"
                                " CNPJTransportador = '12345', CPFTransportador = '222.333.444-05', QtVolumes = 0,"
                                " OBS = 'PRIMEIRA PARTE DA OBSERVACAO SEGUNDA PARTE DA OBS.'"
                                " WHERE numtranssaida = ?"),
                 {numnota, n.numtranssaida});
        QString texto;
        // The output is shared by the printers and not set on one of them. The lambda keeps a
        // reference to the local texto, so the former output has to be put back before this
        // function ends.
        TextPrinter::Output anterior = TextPrinter::setOutput([&texto](const TextPrinter &p) { texto = p.plainText(); });
        TextPrinter p;
        // Three free lines with an empty one in the middle and a last one too long for its field,
        // so the page also covers an empty line's place and a cut.
        ImprimeNotaFiscal(p, LeLayoutNF(cod), n.numtranssaida, numero, true,
                          {QStringLiteral("LIVRE UM"), QStringLiteral(""), QStringLiteral("LIVRE TRES COM TEXTO LONGO DEMAIS")});
        TextPrinter::setOutput(anterior);
        // The size of the page comes from the layout, QtLinhasDoc and QtColunasDoc, not from the
        // length of the text.
        QCOMPARE(p.lines(), 40);
        QCOMPARE(p.columns(), 100);
        QCOMPARE(p.title(), QStringLiteral("Impressao de Notas Fiscais"));
        // Checked in both directions: the warning must come with the small form and must stay away
        // when the items fit.
        QCOMPARE(dialogs->contains(QStringLiteral("Quantidade de itens excedeu")), excede);
        ExpectedText::compare(texto, CaseDir(caso) + QStringLiteral("/expected.txt"));
    }

    // The service note on the service layout: lines with their complement,
    // the total, the Simples Nacional line and the free lines.
    void printServiceByLayout()
    {
        // Takes the layout that printByLayout left in the table, so this test needs that one to
        // have run before it.
        const int cod = Db::scalar(QStringLiteral("SELECT MAX(CodLayout) FROM cadlayoutnf")).toInt();
        // The last row of printByLayout left room for one item, which is raised to 10 for the two
        // service lines. The other fields are moved to their places on the service form.
        Db::exec(QStringLiteral("UPDATE cadlayoutnf SET QtdeItens = 10, LinDescricao = 13, ColVlTotalProdutos = 60,"
                                " LinVlTotalProdutos = 24, ColObsAleatoria = 50, LinObsAleatoria = 29 WHERE CodLayout = ?"),
                 {cod});
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, und, revenda, punit) VALUES"
                                " (30, 'CONSERTO DE BOMBA', 'SV', 'N', 120)"));
        // Written straight to the table with type 'S' and fixed number and date, so neither the
        // counters nor the clock can change the printed page.
        const qint64 chave = Db::exec(QStringLiteral("INSERT INTO nfsaidas (tipo, EntSai, codcli, numnota, dtemissao)"
                                                     " VALUES ('S', 'SAIDA', 2, 31, '2026-06-03')"))
                                 .lastInsertId()
                                 .toLongLong();
        // The lines are worth 1 x 120 and 2 x 35.50 = 71, a total of 191. One has a complement and
        // the other has none.
        for (const auto &[qt, preco, complemento] : {std::tuple<double, double, QString>{1, 120, QStringLiteral("TROCA DO SELO")},
                                              {2, 35.5, QString()}}) {
            const qint64 linha = Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, codprod, und, qtsaida,"
                                                         " prvenda, vltotalnf, numnota) VALUES (?, 30, 'SV', ?, ?, ?, 31)"),
                                          {chave, qt, preco, qt * preco})
                                     .lastInsertId()
                                     .toLongLong();
            // The line without a complement still gets its row, with NULL in it, so the print also
            // meets a row that has nothing to show.
            Db::exec(QStringLiteral("INSERT INTO cadcomplementoitens (NumSaidas, Complemento) VALUES (?, ?)"),
                     {linha, complemento.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(complemento)});
        }
        QString texto;
        TextPrinter::Output anterior = TextPrinter::setOutput([&texto](const TextPrinter &p) { texto = p.plainText(); });
        TextPrinter p;
        ImprimeNotaServico(p, LeLayoutNF(cod), chave, {QStringLiteral("SERVICO COM GARANTIA DE 90 DIAS")});
        TextPrinter::setOutput(anterior);
        ExpectedText::compare(texto, CaseDir(QStringLiteral("nota_servico")) + QStringLiteral("/expected.txt"));
    }

    // "Obs. Fixa NF" goes into the note's observation, which keeps 150
    // characters: cut there, an emoji whole (one character).
    void fixedObservationCutWhole_data()
    {
        QTest::addColumn<QString>("fixa");
        QTest::addColumn<QString>("obs");
        // This character lies outside the 16-bit range, so QString keeps it as two units. 149
        // letters and one emoji are 150 characters but 151 units: a cut counted in units would
        // leave half of the emoji.
        const QString e = QStringLiteral("\U0001F4DC");
        QString e150;
        for (int i = 0; i < 150; ++i)
            e150 += e;
        QTest::newRow("149 letters, an emoji, more") << QString(149, QLatin1Char('A')) + e + QStringLiteral("BC")
                                                     << QString(149, QLatin1Char('A')) + e;
        // 151 emoji are cut to 150, which is 300 units, so counting in units would keep just 75 of
        // them.
        QTest::newRow("150 emoji") << e150 + e << e150;
    }
    void fixedObservationCutWhole()
    {
        QFETCH(QString, fixa);
        QFETCH(QString, obs);
        Db::exec(QStringLiteral("UPDATE cadparametos SET ObsFixaNF = ? WHERE codempresa = 1"), {fixa});
        const NotaGerada n = GeraNotaDoPedido(pedido(1, {{10, 1, 3.33}}), 1, true);
        // The usual text goes back before the comparison, so that it is in place again even when
        // the comparison fails.
        Db::exec(QStringLiteral("UPDATE cadparametos SET ObsFixaNF = 'OBS FIXA DA NOTA' WHERE codempresa = 1"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT OBS FROM nfsaidas WHERE numtranssaida = ?"), {n.numtranssaida})
                     .toString(),
                 obs);
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included after it for the program to link.
QTEST_MAIN(TstNotaSaida)
#include "tst_notasaida.moc"
