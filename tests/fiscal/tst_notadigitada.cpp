/*
 * Exercises the code that writes fiscal notes and the partner file import against a real database
 * schema, created and seeded once before the tests run. A test usually builds a staging order
 * through pedido(), hands its number to one of the GeraNota functions, and then reads the stored
 * header and lines back with Nota() and Itens() by the numtranssaida returned. The tests share
 * that one database, so stock, parameters and the note counter carry over from one to the next, in
 * the order the slots are declared. Tests that need a known stock set it with estoque() or read it
 * first and compare the difference.
 */
#include "fiscal/devolucaofornecedor.h"
#include "fiscal/notadigitada.h"
#include "fiscal/notanegociar.h"
#include "fiscal/pedidodigitacao.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "shell/session.h"
#include "tests/common/testdb.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kSchema = QStringLiteral("tst_notadigitada");

// The folder hangs on the ZENTRIVO_TEST_SOURCE_DIR environment variable. When it is unset the path
// starts at /fiscal/cases/, so partnerImport would look for its input outside the source tree.
QString CaseDir(const QString &caso)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/fiscal/cases/") + caso;
}

// The column name is joined into the SQL because a placeholder can bind a value but not an
// identifier, so pass literals here. A NULL column reads as 0, which makes this helper unfit for
// telling NULL from 0.
double Coluna(const char *coluna, int codprod)
{
    return Db::scalar(QStringLiteral("SELECT ") + QLatin1String(coluna) + QStringLiteral(" FROM cadprod WHERE codprod = ?"),
                      {codprod})
        .toDouble();
}

// The result of the query is dereferenced without a check, so the number has to be that of a note
// that exists, such as the numtranssaida a generator has just returned.
QSqlRecord Nota(qint64 numtranssaida)
{
    return *Db::first(QStringLiteral("SELECT * FROM nfsaidas WHERE numtranssaida = ?"), {numtranssaida});
}

// Ordering by numsaidas lets the tests address lines by position: typedNoteFootwearAndCfops
// expects index 0, 1 and 2 to be the first, second and third line of its order.
QList<QSqlRecord> Itens(qint64 numtranssaida)
{
    return Db::rows(QStringLiteral("SELECT * FROM nfsaidasitens WHERE numtranssaida = ? ORDER BY numsaidas"),
                    {numtranssaida});
}

} // namespace

// Typed notes, notes to negotiate and returns to suppliers: the per-line
// CFOP and footwear substitution rules, the generators read back from the
// database, and the partner order file import.
class TstNotaDigitada : public QObject
{
    Q_OBJECT

    // A staging order of `codcli` with lines (codprod, qt, punit).
    qint64 pedido(int codcli, const QList<std::tuple<int, double, double>> &linhas, bool devolucao = false)
    {
        const qint64 numped = PedidoDigitacao::Cria(codcli, devolucao);
        // The item MontaItem returns is dereferenced at once, so the products named must be among
        // those seeded in initTestCase. An empty list leaves an order with a header and no lines,
        // which the exchange test uses as its starting point.
        for (const auto &[codprod, qt, punit] : linhas)
            PedidoDigitacao::InsereItem(*PedidoDigitacao::MontaItem(numped, codcli, codprod, qt, punit, true));
        return numped;
    }

    // Sets absolute figures in the fiscal stock (quota) and in the other stock (qtestoque), so a
    // test can compare with fixed numbers whatever earlier tests took from the product.
    void estoque(int codprod, double quota, double qtestoque)
    {
        Db::exec(QStringLiteral("UPDATE cadprod SET quota = ?, qtestoque = ? WHERE codprod = ?"),
                 {quota, qtestoque, codprod});
    }

private Q_SLOTS:
    // Qt Test runs this once before the first test. The rows seeded here are the common ground of
    // the tests, so a changed rate, state, price or weight shifts the figures expected further
    // down.
    void initTestCase()
    {
        // Refusal texts are compared with figures written the Brazilian way, such as "0,00004", so
        // the default locale is pinned instead of being taken from the machine.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // The day comes from the database server and only the hour is fixed, so the application
        // clock and CURRENT_DATE in SQL agree on the date even where the two machines differ.
        Clock::setFixed(QDateTime(Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate(), QTime(11, 0)));
        Session::CodUsuario = QStringLiteral("4");
        Session::NomeUsuario = QStringLiteral("CARLA");
        Session::CodEmpresa = QStringLiteral("1");
        // The company sits in CE, the state customers and suppliers are measured against: supplier
        // 60 in CE gives CFOP 5202, supplier 63 in SP gives 6202. CRT 3 matters to footwear, whose
        // own rate is 17 under it but 0 under CRT 1.
        Db::exec(QStringLiteral("UPDATE cadempresa SET uf = 'CE', regrecolhimento = '1', CRT = 3"));
        // The CFOPs differ by kind of note and by side of the state border, so a test can tell
        // from the stored code which parameter was read. Numbering starts at 200, the number the
        // first generated note must take. EspecieNF is empty while ObsFixaNF has text, to show how
        // the writers store each of them.
        Db::exec(QStringLiteral(
            "UPDATE cadparametos SET numnota = 200, SeloFiscal = 900, serienf = '1', pericms_interno = 12,"
            " pericms_externo = 7, cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102',"
            " CFOPDevInterno = 5202, CFOPDevExterno = 6202, CFOPNotaNegociarDentro = 5949, CFOPNotaNegociarFora = 6949,"
            " CFOPNFConsolidada = 5929, codcli_empresa = 50, EspecieNF = '', ObsFixaNF = 'OBS FIXA'"));
        // Suppliers 60 to 64 differ in rate, reduction or state so that each drives one case of
        // the return tests. The reduction of 150 on supplier 64 goes in by plain SQL, which is how
        // such a value can be present for the writer to refuse.
        Db::exec(QStringLiteral(
            "INSERT INTO cadcliente (codcli, cliente, uf, fornecedor, PercICMS, reducaoicms) VALUES"
            " (1, 'SAPATARIA FORTALEZA', 'CE', 'N', 0, 0), (2, 'LOJA RECIFE', 'PE', 'N', 0, 0),"
            " (50, 'A PROPRIA EMPRESA', 'CE', 'N', 0, 0),"
            " (60, 'FORNECEDOR LOCAL', 'CE', 'S', 12, 10), (61, 'FORNECEDOR SEM REDUCAO', 'CE', 'S', 12, 0),"
            " (62, 'FORNECEDOR ISENTO', 'CE', 'S', 0, 0), (63, 'FORNECEDOR PAULISTA', 'SP', 'S', 12, 10),"
            " (64, 'FORNECEDOR REDUCAO 150', 'CE', 'S', 12, 150)"));
        // Product 11 is the footwear; 11 and 12 are own production and 10 is bought for resale,
        // which decides the CFOP of their lines. Products 30 to 32 carry the manufacturer codes
        // the partner file is matched on, chosen so that parts of them ("AB-123", "45") appear as
        // near misses.
        Db::exec(QStringLiteral(
            "INSERT INTO cadprod (codprod, descricao, und, cst, quota, qtestoque, revenda, punit, pcusto, Calcados,"
            " ProducPropria, codfabricante, peso, percdebpiscofins, percofins) VALUES"
            " (10, 'CINTO DE COURO', 'UN', '00', 100, 0, 'S', 60, 20, 'N', 'N', NULL, 0.5, 0, 0),"
            " (11, 'SAPATO SOCIAL', 'PR', '00', 100, 0, 'S', 100, 40, 'S', 'S', NULL, 1, 1.65, 3),"
            " (12, 'BOLSA PROPRIA', 'UN', '00', 100, 0, 'S', 80, 30, 'N', 'S', NULL, 0.2, 0, 0),"
            " (30, 'MEIA ESPORTIVA', 'PR', '00', 100, 0, 'S', 12, 5, 'N', 'N', 'PV-AB-123', 0.1, 0, 0),"
            " (31, 'TENIS CORRIDA', 'PR', '00', 100, 0, 'S', 120, 60, 'N', 'N', 'XY-9', 0.8, 0, 0),"
            " (32, 'MEIA SOCIAL', 'PR', '00', 100, 0, 'S', 15, 6, 'N', 'N', 'X12345', 0.1, 0, 0)"));
    }

    // With producPropria "N" the codes 5101, 5403, 6101 and 6402 turn into 5102 or 6102, the first
    // digit being kept: 6402 gives 6102, not 5102. Codes outside that set pass through unchanged.
    void ajustaCFOPItem_data()
    {
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QString>("producPropria");
        QTest::addColumn<QString>("item");
        QTest::newRow("5101 bought for resale") << "5101" << "N" << "5102";
        QTest::newRow("5101 own production") << "5101" << "S" << "5101";
        QTest::newRow("6101 bought for resale") << "6101" << "N" << "6102";
        QTest::newRow("5403 bought for resale") << "5403" << "N" << "5102";
        QTest::newRow("6402 bought for resale") << "6402" << "N" << "6102";
        QTest::newRow("6402 own production") << "6402" << "S" << "6402";
        QTest::newRow("5102 stays") << "5102" << "N" << "5102";
        QTest::newRow("other code keeps the note's") << "5949" << "N" << "5949";
        QTest::newRow("entry code keeps the note's") << "1202" << "N" << "1202";
        // An empty flag is not taken as "N", so a product whose origin was left blank keeps the
        // CFOP of the note.
        QTest::newRow("ProducPropria empty keeps") << "5101" << "" << "5101";
    }
    void ajustaCFOPItem()
    {
        QFETCH(QString, nota);
        QFETCH(QString, producPropria);
        QFETCH(QString, item);
        QCOMPARE(AjustaCFOPItem(nota, producPropria), item);
    }

    // On a value of 100 with a margin of 55 % the base is 100 x 1.55 = 155.00. At 17 % that is
    // 26.35, less 17.00 of ICMS on the 100, which leaves 9.35 of substitution. Under Simples the
    // substitution stays at 9.35 although the line's own rate drops to 0.
    void calculaSTCalcados_data()
    {
        QTest::addColumn<bool>("calcados");
        QTest::addColumn<QString>("ufCliente");
        QTest::addColumn<int>("crt");
        QTest::addColumn<bool>("aplicada");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("aliqICMS");
        QTest::addColumn<QString>("cst");
        QTest::newRow("footwear in Ceara") << true << "CE" << 3 << true << 155.0 << 9.35 << 17.0 << "10";
        QTest::newRow("footwear under Simples") << true << "CE" << 1 << true << 155.0 << 9.35 << 0.0 << "10";
        // Where substitution does not apply, the rate 12 and CST "00" given to the function come
        // back unchanged with a zero base and value.
        QTest::newRow("footwear to another state") << true << "PE" << 3 << false << 0.0 << 0.0 << 12.0 << "00";
        QTest::newRow("not footwear") << false << "CE" << 3 << false << 0.0 << 0.0 << 12.0 << "00";
    }
    void calculaSTCalcados()
    {
        QFETCH(bool, calcados);
        QFETCH(QString, ufCliente);
        QFETCH(int, crt);
        const STItem s = CalculaSTCalcados(100, QStringLiteral("CE"), ufCliente, calcados, crt, 12, QStringLiteral("00"));
        QFETCH(double, base);
        QFETCH(double, valor);
        QTEST(s.aplicada, "aplicada");
        // Money is compared as whole cents, since a product such as 155 x 0.17 has no exact binary
        // form and a plain comparison could stumble on the residue.
        QCOMPARE(qRound64(s.base * 100), qRound64(base * 100));
        QCOMPARE(qRound64(s.valor * 100), qRound64(valor * 100));
        QTEST(s.aliqICMS, "aliqICMS");
        QTEST(s.cst, "cst");
        // The margin, rate and reduction are checked only where the rule was applied; the rows
        // make no statement about them otherwise.
        if (s.aplicada) {
            QCOMPARE(s.margem, 55.0);
            QCOMPARE(s.aliquota, 17.0);
            QCOMPARE(s.reducao, 0.0);
        }
    }

    // The substitution parameters replace the built-in values.
    void regraSTCalcadosFromParameters()
    {
        // initTestCase sets none of these parameters, so the first reading shows what a fresh
        // schema yields: CE, 55 and 17.
        RegraSTCalcados r = LeRegraSTCalcados();
        QCOMPARE(r.uf, QStringLiteral("CE"));
        QCOMPARE(r.margem, 55.0);
        QCOMPARE(r.aliquota, 17.0);
        Db::exec(QStringLiteral("UPDATE cadparametos SET UFSTCalcados = 'PI', MargemSTCalcados = 40"));
        r = LeRegraSTCalcados();
        // The parameters are put back before the comparisons on purpose. A failing QCOMPARE leaves
        // the function at once, and with PI and 40 still stored the footwear note of a later test
        // would fail as well.
        Db::exec(QStringLiteral("UPDATE cadparametos SET UFSTCalcados = 'CE', MargemSTCalcados = 55"));
        QCOMPARE(r.uf, QStringLiteral("PI"));
        // The rule just read is passed in explicitly. With its margin of 40 the base is 100 x 1.40
        // = 140.00, where the built-in 55 would have given 155.00.
        const STItem s = CalculaSTCalcados(100, QStringLiteral("PI"), QStringLiteral("PI"), true, 3, 12, QString(), r);
        QVERIFY(s.aplicada);
        QCOMPARE(qRound64(s.base * 100), 14000);
    }

    // In Ceara a footwear line gets substitution and rate 17; the lines
    // before and after it keep the note's rate and carry no substitution;
    // own-production CFOP 5101 turns into 5102 for goods bought for resale.
    void typedNoteFootwearAndCfops()
    {
        // The footwear line stands between two ordinary ones so that a rate or base carried from
        // one line into the next would show. The lines are worth 50, 100 and 2 x 10 = 20.
        const qint64 numped = pedido(1, {{10, 1, 50}, {11, 1, 100}, {12, 2, 10}});
        NotaDigitada n;
        n.numped = numped;
        n.codcli = 1;
        n.tipo = TipoNotaDigitada::Venda;
        n.cfop = QStringLiteral("5101");
        n.aliquota = 12;
        const NotaGerada g = GeraNotaDigitada(n);
        // This must be the first test that generates a note, because the number expected is the
        // starting value of the counter. The slots declared above it generate none.
        QCOMPARE(g.numnota, 200);
        const QList<QSqlRecord> itens = Itens(g.numtranssaida);
        QCOMPARE(itens.size(), 3);
        const auto v = [&itens](int k, const char *c) { return itens.at(k).value(QLatin1String(c)); };
        // Product 10 is bought for resale and gets 5102, while 11 and 12 are own production and
        // keep the 5101 typed on the note. The header checked further down keeps 5101 as well.
        QCOMPARE(v(0, "cfop").toString(), QStringLiteral("5102"));
        QCOMPARE(v(1, "cfop").toString(), QStringLiteral("5101"));
        QCOMPARE(v(2, "cfop").toString(), QStringLiteral("5101"));
        QCOMPARE(v(0, "aliqicms").toDouble(), 12.0);
        // 12 % of 50.00 is 6.00.
        QCOMPARE(v(0, "vlicms").toDouble(), 6.0);
        QCOMPARE(v(0, "bs_st").toDouble(), 0.0);
        QCOMPARE(v(1, "aliqicms").toDouble(), 17.0);
        QCOMPARE(v(1, "CST").toString(), QStringLiteral("10"));
        QCOMPARE(qRound64(v(1, "bs_st").toDouble() * 100), 15500);
        QCOMPARE(qRound64(v(1, "vlst").toDouble() * 100), 935);
        QCOMPARE(v(1, "AdicionalST").toDouble(), 55.0);
        QCOMPARE(v(1, "AliqICMSST").toDouble(), 17.0);
        // The product's 3 % of COFINS on 100.00 is 3.00, that is 300 cents.
        QCOMPARE(qRound64(v(1, "VlCofins").toDouble() * 100), 300);
        // The line after the footwear keeps its own rate and no substitution.
        QCOMPARE(v(2, "aliqicms").toDouble(), 12.0);
        // 2 x 10.00 at 12 % is 2.40.
        QCOMPARE(v(2, "vlicms").toDouble(), 2.4);
        QCOMPARE(v(2, "AliqICMSST").toDouble(), 0.0);
        QCOMPARE(v(2, "CST").toString(), QStringLiteral("00"));

        const QSqlRecord h = Nota(g.numtranssaida);
        QCOMPARE(h.value(QStringLiteral("cfop")).toString(), QStringLiteral("5101"));
        QCOMPARE(h.value(QStringLiteral("vlprod")).toDouble(), 170.0);
        // The note total is the goods plus the substitution, 170.00 + 9.35 = 179.35, while vlprod
        // holds the goods alone.
        QCOMPARE(qRound64(h.value(QStringLiteral("vlnota")).toDouble() * 100), 17935);
        QCOMPARE(qRound64(h.value(QStringLiteral("vlsubstituicao")).toDouble() * 100), 935);
        QCOMPARE(qRound64(h.value(QStringLiteral("basesubstituicao")).toDouble() * 100), 15500);
        QCOMPARE(h.value(QStringLiteral("AliqICMSST")).toDouble(), 17.0);
        QCOMPARE(h.value(QStringLiteral("EntSai")).toString(), QStringLiteral("SAIDA"));
        QCOMPARE(h.value(QStringLiteral("OBS")).toString(), QStringLiteral("OBS FIXA"));
        // The empty EspecieNF parameter ends up as NULL on a typed note. A note to negotiate
        // stores the same parameter as an empty string, so the two writers must not be made alike
        // without changing both tests.
        QVERIFY(h.value(QStringLiteral("Especie")).isNull());
        // Net weight is quantity times unit weight summed over the lines: 1 x 0.5 + 1 x 1 + 2 x
        // 0.2 = 1.9.
        QCOMPARE(h.value(QStringLiteral("PesoLiq")).toDouble(), 1.9);
        QCOMPARE(Coluna("quota", 12), 98.0);
        const auto ped = Db::first(QStringLiteral("SELECT numnota, emissaonf FROM pedido WHERE numped = ?"), {numped});
        QCOMPARE(ped->value(0).toInt(), 200);
        QVERIFY(!ped->value(1).isNull());
        // The parameter holds the next free number, so it reads 201 once 200 has been used.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT numnota FROM cadparametos")).toInt(), 201);

        // Saving the same staging order again makes no second note.
        QVERIFY_THROWS_EXCEPTION(RecusaNota, GeraNotaDigitada(n));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas WHERE numped = ?"), {numped}).toInt(), 1);
    }

    // Outside the footwear state nothing carries substitution.
    void typedNoteOtherState()
    {
        const qint64 numped = pedido(2, {{11, 1, 100}});
        // The braces fill NotaDigitada by position: order, customer, type, a number (0 here, 1202
        // in the entry note), the CFOP and the rate. Reordering the members of the struct would
        // silently change what these initialisers mean.
        NotaDigitada n{numped, 2, TipoNotaDigitada::Venda, 0, QStringLiteral("6102"), 7};
        const NotaGerada g = GeraNotaDigitada(n);
        const QSqlRecord i = Itens(g.numtranssaida).first();
        // The product is the same footwear as before, but customer 2 is in PE, so the line keeps
        // the note's 7 % instead of taking 17 %.
        QCOMPARE(i.value(QStringLiteral("aliqicms")).toDouble(), 7.0);
        QCOMPARE(i.value(QStringLiteral("bs_st")).toDouble(), 0.0);
        QCOMPARE(Nota(g.numtranssaida).value(QStringLiteral("AdicionalST")).toDouble(), 0.0);
    }

    // An order brought in with goods taken back in exchange (a line made
    // negative, -1 x -30,00 or -1 x 30,00): they come in and are not sold,
    // so the note carries only the 1 x 100,00 that leaves, its ICMS 17,00 on
    // 100,00, and no line of negative quantity or price; an order of
    // exchanges only makes no note.
    void typedNoteExchangeLineLeftOut_data()
    {
        // The two rows differ in the sign of the line's value: -1 x -30 gives +30 and -1 x 30
        // gives -30. An exchange therefore cannot be recognised by its total, while the quantity
        // is negative in both.
        QTest::addColumn<double>("qtTroca");
        QTest::addColumn<double>("precoTroca");
        QTest::newRow("-1 x -30,00") << -1.0 << -30.0;
        QTest::newRow("-1 x 30,00") << -1.0 << 30.0;
    }
    void typedNoteExchangeLineLeftOut()
    {
        QFETCH(double, qtTroca);
        QFETCH(double, precoTroca);
        const qint64 numped = pedido(2, {{10, 1, 100}});
        // The exchange line is written by SQL beside the ordinary one, so the order holds exactly
        // the signs given by the row, without passing through MontaItem and InsereItem.
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq) VALUES (?, 2, 10, ?, ?, ?)"),
                 {numped, qtTroca, precoTroca, qtTroca * precoTroca});
        // Earlier tests have already moved the stock of product 10, so its present value is read
        // and the check below is on the difference.
        const double quota = Coluna("quota", 10);
        NotaDigitada n{numped, 2, TipoNotaDigitada::Venda, 0, QStringLiteral("6102"), 17};
        const NotaGerada g = GeraNotaDigitada(n);
        const QList<QSqlRecord> itens = Itens(g.numtranssaida);
        QCOMPARE(itens.size(), 1);
        QCOMPARE(itens.at(0).value(QStringLiteral("qtsaida")).toDouble(), 1.0);
        QCOMPARE(qRound64(itens.at(0).value(QStringLiteral("vlicms")).toDouble() * 100), 1700);
        const QSqlRecord h = Nota(g.numtranssaida);
        QCOMPARE(qRound64(h.value(QStringLiteral("vlprod")).toDouble() * 100), 10000);
        QCOMPARE(qRound64(h.value(QStringLiteral("vlnota")).toDouble() * 100), 10000);
        QCOMPARE(qRound64(h.value(QStringLiteral("baseicms")).toDouble() * 100), 10000);
        QCOMPARE(qRound64(h.value(QStringLiteral("vlicms")).toDouble() * 100), 1700);
        QCOMPARE(Coluna("quota", 10), quota - 1);   // only what left

        // An order without lines is created first, which makes the exchange inserted next its sole
        // content.
        const qint64 troca = pedido(2, {});
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq) VALUES (?, 2, 10, ?, ?, ?)"),
                 {troca, qtTroca, precoTroca, qtTroca * precoTroca});
        // The exception is caught by hand because its text is checked too. QFAIL reports the case
        // where nothing was thrown.
        try {
            GeraNotaDigitada({troca, 2, TipoNotaDigitada::Venda, 0, QStringLiteral("6102"), 17});
            QFAIL("an order of exchanges only made a note");
        } catch (const RecusaNota &e) {
            QVERIFY2(e.mensagem().contains(QStringLiteral("só tem itens de troca")), qPrintable(e.mensagem()));
        }
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas WHERE numped = ?"), {troca}).toInt(), 0);
    }

    // "Outras" with an entry CFOP brings the goods into the fiscal stock and
    // marks the note as an entry without the fixed observation; older notes
    // with a negative ICMS value are left as they are.
    void typedEntryNote()
    {
        // Series 'X' marks this older note so that it can be found again at the end. Its ICMS of
        // -3 must survive the generation of another note whose own ICMS is 0.
        Db::exec(QStringLiteral("INSERT INTO nfsaidas (numnota, serie, vlicms, dtemissao) VALUES (7, 'X', -3, CURRENT_DATE)"));
        const qint64 numped = pedido(2, {{10, 4, 5}});
        const double antes = Coluna("quota", 10);
        NotaDigitada n{numped, 2, TipoNotaDigitada::Outras, 1202, QStringLiteral("1202"), 0};
        const NotaGerada g = GeraNotaDigitada(n);
        // An entry adds to the fiscal stock, so the 4 units raise quota where a sale would lower
        // it.
        QCOMPARE(Coluna("quota", 10), antes + 4);
        const QSqlRecord h = Nota(g.numtranssaida);
        QCOMPARE(h.value(QStringLiteral("EntSai")).toString(), QStringLiteral("ENTRADA"));
        QVERIFY(h.value(QStringLiteral("OBS")).isNull());
        QCOMPARE(h.value(QStringLiteral("vlicms")).toDouble(), 0.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlicms FROM nfsaidas WHERE serie = 'X'")).toDouble(), -3.0);
    }

    // The second argument says whether the other party is in the company's state, and the third is
    // a typed CFOP. The sale and purchase return codes come from cadparametos, whereas Outras
    // takes the typed code with its surrounding blanks removed, so " 1202 " gives "1202".
    void typeCfopFromParameters()
    {
        QCOMPARE(CFOPDoTipo(TipoNotaDigitada::Venda, true, {}), QStringLiteral("5102"));
        QCOMPARE(CFOPDoTipo(TipoNotaDigitada::Venda, false, {}), QStringLiteral("6102"));
        QCOMPARE(CFOPDoTipo(TipoNotaDigitada::DevolucaoCompra, false, {}), QStringLiteral("6202"));
        QCOMPARE(CFOPDoTipo(TipoNotaDigitada::Outras, true, QStringLiteral(" 1202 ")), QStringLiteral("1202"));
        // A parameter left NULL gives an empty CFOP, with no other type's code put in its place.
        Db::exec(QStringLiteral("UPDATE cadparametos SET CFOPGarantiaDentro = NULL"));
        QCOMPARE(CFOPDoTipo(TipoNotaDigitada::Garantia, true, {}), QString());
        // The list must have one entry per type. The sum works as long as Outras stays the last
        // enumerator and the values run from 0 without gaps, so a new type belongs before it and
        // in the list too.
        QCOMPARE(TiposNotaDigitada().size(), int(TipoNotaDigitada::Outras) + 1);
    }

    // A note to negotiate, read back: both stocks lowered, the negotiation
    // CFOP, the texts of the parameters stored even when empty.
    void negotiatedNoteReadBack()
    {
        // The two stocks start from different figures so that they cannot be mistaken for one
        // another: after a quantity of 3, quota goes from 10 to 7 and qtestoque from 4 to 1.
        estoque(10, 10, 4);
        const qint64 numped = pedido(50, {{10, 3, 20}});
        // The two flags after the order number say whether the note stays inside the state and
        // whether it is a consolidation note.
        const NotaGerada g = GeraNotaNegociar({numped, true, false});
        QCOMPARE(Coluna("quota", 10), 7.0);
        QCOMPARE(Coluna("qtestoque", 10), 1.0);
        const QSqlRecord h = Nota(g.numtranssaida);
        QCOMPARE(h.value(QStringLiteral("codcli")).toInt(), 50);
        QCOMPARE(h.value(QStringLiteral("cfop")).toString(), QStringLiteral("5949"));
        // toInt() gives 0 for NULL as well, so the isNull() check beside it is what proves that a
        // real 0 was stored. The pair of checks on Especie works the same way for the empty
        // string.
        QCOMPARE(h.value(QStringLiteral("numnotacompra")).toInt(), 0);
        QVERIFY(!h.value(QStringLiteral("numnotacompra")).isNull());
        QCOMPARE(h.value(QStringLiteral("Especie")).toString(), QString());
        QVERIFY(!h.value(QStringLiteral("Especie")).isNull());
        QCOMPARE(h.value(QStringLiteral("OBS")).toString(), QStringLiteral("OBS FIXA"));
        QCOMPARE(h.value(QStringLiteral("vlprod")).toDouble(), 60.0);
        QCOMPARE(h.value(QStringLiteral("pericms")).toDouble(), 12.0);
        // 3 x 20.00 = 60.00 at the internal 12 % is 7.20.
        QCOMPARE(h.value(QStringLiteral("vlicms")).toDouble(), 7.2);
        const QSqlRecord i = Itens(g.numtranssaida).first();
        QCOMPARE(i.value(QStringLiteral("cfop")).toString(), QStringLiteral("5949"));
        QCOMPARE(i.value(QStringLiteral("numnota")).toInt(), g.numnota);

        // Out of the state: the other CFOP and rate; a consolidation note
        // takes its own CFOP and the internal rate.
        const NotaGerada fora = GeraNotaNegociar({pedido(50, {{10, 1, 20}}), false, false});
        QCOMPARE(Itens(fora.numtranssaida).first().value(QStringLiteral("cfop")).toString(), QStringLiteral("6949"));
        QCOMPARE(Itens(fora.numtranssaida).first().value(QStringLiteral("aliqicms")).toDouble(), 7.0);
        const NotaGerada cons = GeraNotaNegociar({pedido(50, {{10, 1, 20}}), false, true});
        // The state flag is false here too, yet the CFOP is 5929 and the rate 12 instead of 6949
        // and 7: consolidation takes precedence over the state.
        QCOMPARE(Nota(cons.numtranssaida).value(QStringLiteral("cfop")).toString(), QStringLiteral("5929"));
        QCOMPARE(Itens(cons.numtranssaida).first().value(QStringLiteral("aliqicms")).toDouble(), 12.0);
    }

    // The order is worth 2 x 50 = 100.00. A reduction of 10 % leaves a base of 90.00, and 12 % of
    // that is 10.80; without reduction it is 12.00 on the full 100.00. With a rate of 0 the base
    // is 0 as well, not 100.00.
    void supplierReturn_data()
    {
        QTest::addColumn<int>("fornecedor");
        QTest::addColumn<bool>("total");
        QTest::addColumn<double>("bsicms");
        QTest::addColumn<double>("vlicms");
        QTest::addColumn<QString>("cfop");
        QTest::newRow("rate 12, reduction 10, total") << 60 << true << 90.0 << 10.8 << "5202";
        QTest::newRow("rate 12, no reduction, partial") << 61 << false << 100.0 << 12.0 << "5202";
        QTest::newRow("no rate") << 62 << false << 0.0 << 0.0 << "5202";
        QTest::newRow("other state") << 63 << true << 90.0 << 10.8 << "6202";
    }
    // Returns to suppliers: ICMS at the supplier's rate and reduction, the
    // CFOP by its state, the supplier's invoice on the header; a total
    // return lowers both stocks with an 'SD' row a line, a partial one only
    // the fiscal stock.
    void supplierReturn()
    {
        QFETCH(int, fornecedor);
        QFETCH(bool, total);
        // Runs for each row, so every case starts from 10 in both stocks.
        estoque(12, 10, 10);
        const qint64 numped = pedido(1, {{12, 2, 50}}, true);
        // The order was opened for customer 1; this call puts the supplier and the number of its
        // invoice on the header. The note and the 'SD' row are then expected to carry the
        // supplier, so the call has to come before the generation.
        PedidoDigitacao::GravaCabecalho(numped, fornecedor, 4455);
        const NotaGerada g = GeraNotaDevolucao(numped, total);
        QCOMPARE(Coluna("quota", 12), 8.0);
        QCOMPARE(Coluna("qtestoque", 12), total ? 8.0 : 10.0);
        const QList<QSqlRecord> sd = Db::rows(QStringLiteral("SELECT qt, codcli FROM extratoitens WHERE numped = ? AND tipo = 'SD'"),
                                              {numped});
        QCOMPARE(sd.size(), total ? 1 : 0);
        if (total) {
            QCOMPARE(sd.first().value(0).toDouble(), 2.0);
            QCOMPARE(sd.first().value(1).toInt(), fornecedor);
        }
        const QSqlRecord h = Nota(g.numtranssaida);
        QCOMPARE(h.value(QStringLiteral("codcli")).toInt(), fornecedor);
        QCOMPARE(h.value(QStringLiteral("numnotacompra")).toInt(), 4455);
        QTEST(h.value(QStringLiteral("cfop")).toString(), "cfop");
        // The fixed observation is set in the parameters, but a return does not take it: both
        // texts stay NULL.
        QVERIFY(h.value(QStringLiteral("Especie")).isNull());
        QVERIFY(h.value(QStringLiteral("OBS")).isNull());
        QCOMPARE(qRound64(h.value(QStringLiteral("vlprod")).toDouble() * 100), 10000);
        const QSqlRecord i = Itens(g.numtranssaida).first();
        QTEST(i.value(QStringLiteral("bsicms")).toDouble(), "bsicms");
        QTEST(i.value(QStringLiteral("vlicms")).toDouble(), "vlicms");
        // With a single line the header's base must equal the line's, hence the same column of the
        // row for both.
        QTEST(h.value(QStringLiteral("baseicms")).toDouble(), "bsicms");
    }

    // A reduction stored past 100 (before its box took 0 to 100) would give
    // the note a negative base and ICMS: the writer refuses it, naming the
    // box, and writes nothing.
    void supplierReturnReductionPast100()
    {
        estoque(12, 10, 10);
        const qint64 numped = pedido(1, {{12, 2, 50}}, true);
        // Supplier 64 has the reduction of 150 %, which on 100.00 would give a base of -50.00 and,
        // at 12 %, an ICMS of -6.00.
        PedidoDigitacao::GravaCabecalho(numped, 64, 4456);
        // Other tests have left notes in the table, so the count is compared with this one and not
        // with 0.
        const int notas = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas")).toInt();
        try {
            GeraNotaDevolucao(numped, true);
            QFAIL("a reduction of 150 % was taken");
        } catch (const RecusaNota &r) {
            QVERIFY2(r.mensagem().contains(QStringLiteral("\"% Redução ICMS\"")), qPrintable(r.mensagem()));
        }
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas")).toInt(), notas);
        QCOMPARE(Coluna("quota", 12), 10.0);
        QCOMPARE(Coluna("qtestoque", 12), 10.0);
        // The order keeps no note number after the refusal; a NULL would read as 0 here too.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT numnota FROM pedido WHERE numped = ?"), {numped}).toInt(), 0);
    }

    // One item alone: PercICMS 12 with reduction 10 on 1 x 100,00.
    void supplierReturnIcms()
    {
        ImpostosItem i;
        // The arguments after the item are quantity, price, rate and reduction, and the result is
        // written into the item passed in.
        IcmsDevolucao(i, 1, 100, 12, 10);
        QCOMPARE(i.bsicms, 90.0);
        QCOMPARE(i.vlicms, 10.8);
        QCOMPARE(i.aliqicms, 12.0);
    }

    // The partner's file of the case folder becomes lines of the staging
    // order, each for the product of its whole code, and the file is
    // deleted after the import.
    void partnerImport()
    {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("pedido.txt"));
        // The import deletes the file it reads, so it is given a copy in a temporary folder and
        // the case's own input stays in place.
        QVERIFY(QFile::copy(CaseDir(QStringLiteral("pelvok_pedido")) + QStringLiteral("/input.txt"), arquivo));
        const qint64 numped = PedidoDigitacao::Cria(2);
        const ImportacaoPelvok r = ImportaArquivoPelvok(arquivo, numped, 2);
        QVERIFY(r.arquivoApagado);
        QVERIFY(!QFile::exists(arquivo));

        // The stored rows are turned into text and compared with the case's expected file in one
        // go. QString::arg formats %1 in the C locale, so decimals appear with a point despite the
        // Brazilian default locale.
        QStringList saida;
        saida << QStringLiteral("linhas %1 importados %2").arg(r.linhas).arg(r.importados);
        for (const QSqlRecord &l : Db::rows(QStringLiteral("SELECT codprod, qt, punit, vlliq, vldesc, ptabela FROM pedidoitens"
                                                           " WHERE numped = ? ORDER BY coditem"),
                                            {numped}))
            saida << QStringLiteral("codprod %1 qt %2 punit %3 vlliq %4 vldesc %5 ptabela %6")
                         .arg(l.value(0).toInt())
                         .arg(l.value(1).toDouble())
                         .arg(l.value(2).toDouble())
                         .arg(l.value(3).toDouble())
                         .arg(l.value(4).toDouble())
                         .arg(l.value(5).toDouble());
        saida << QStringLiteral("pedido vlliquido %1")
                     .arg(Db::scalar(QStringLiteral("SELECT vlliquido FROM pedido WHERE numped = ?"), {numped}).toDouble());
        QFile esperado(CaseDir(QStringLiteral("pelvok_pedido")) + QStringLiteral("/expected.txt"));
        QVERIFY(esperado.open(QIODevice::ReadOnly));
        // The file is opened without text translation, so expected.txt needs plain line feeds and
        // exactly one at its end to match.
        QCOMPARE(saida.join(QLatin1Char('\n')) + QLatin1Char('\n'), QString::fromUtf8(esperado.readAll()));
    }

    // A line of the partner's file in its fixed columns.
    static QString linhaPelvok(const char *codigo, const char *qt, const char *preco, const char *total)
    {
        // Code in 11 columns, then quantity, price and total in 10 each with one blank between the
        // figures, 43 characters in all. leftJustified and rightJustified pad but do not cut, so a
        // longer value would push the later columns out of place. Qt Test does not run this as a
        // test because it takes arguments.
        return QString::fromLatin1(codigo).leftJustified(11) + QString::fromLatin1(qt).rightJustified(10)
               + QLatin1Char(' ') + QString::fromLatin1(preco).rightJustified(10) + QLatin1Char(' ')
               + QString::fromLatin1(total).rightJustified(10);
    }

    void partnerBadLine_data()
    {
        QTest::addColumn<QString>("segunda");
        // The figure the refusal names (empty: only the line).
        QTest::addColumn<QString>("figura");
        // Figures a person could not have typed in the note's boxes.
        QTest::newRow("price of five decimals") << linhaPelvok("XY-9", "1000.000", "0.33333", "333.33") << "0.33333";
        // 0.00004 x 1000.00 is 0.04, so the total agrees and the quantity alone is left as the
        // reason for the refusal.
        QTest::newRow("quantity shown as 0") << linhaPelvok("XY-9", "0.00004", "1000.00", "0.04") << "0.00004";
        QTest::newRow("quantity 0") << linhaPelvok("XY-9", "0.000", "10.00", "0.00") << "0.000";
        QTest::newRow("quantity of four decimals") << linhaPelvok("XY-9", "1.2345", "10.00", "12.35") << "1.2345";
        QTest::newRow("negative price") << linhaPelvok("XY-9", "2.000", "-10.00", "-20.00") << "-10.00";
        QTest::newRow("negative total") << linhaPelvok("XY-9", "2.000", "10.00", "-20.00") << "-20.00";
        // 2 x 10.00 is 20.00, far from the 2000.00 given. The next row misses by only three cents:
        // 1000 x 0.3333 is 333.30 against 333.33, and it is the total that is named, not the price
        // of four decimals.
        QTest::newRow("total past quantity x price") << linhaPelvok("XY-9", "2.000", "10.00", "2000.00") << "2000.00";
        QTest::newRow("total short of quantity x price") << linhaPelvok("XY-9", "1000.000", "0.3333", "333.33") << "333.33";
        QTest::newRow("total of three decimals") << linhaPelvok("XY-9", "2.000", "10.50", "21.005") << "21.005";
        QTest::newRow("not a number") << QStringLiteral("XY-9            1.000      ABCDE      99.90") << QString();
        // One figure is missing, so the line ends where the price column does.
        QTest::newRow("too short") << QStringLiteral("XY-9            1.000      99.90") << QString();
        QTest::newRow("no code") << QStringLiteral("                1.000      99.90      99.90") << QString();
        QTest::newRow("unknown code") << QStringLiteral("NAOEXISTE       3.000       1.00       3.00") << QString();
        // "AB-123" ends the code of PV-AB-123, and "45" ends X12345: only
        // the whole code is a product's.
        QTest::newRow("part of a code") << QStringLiteral("AB-123          1.000      10.50      10.50") << QString();
        QTest::newRow("end of a code") << QStringLiteral("45              1.000      10.50      10.50") << QString();
        // -1 x 99.90 does give -99.90; the line is refused for its sign although its arithmetic
        // holds.
        QTest::newRow("negative quantity") << QStringLiteral("XY-9           -1.000      99.90     -99.90") << QString();
    }
    // A file with one bad line imports nothing, names the line and stays.
    void partnerBadLine()
    {
        QFETCH(QString, segunda);
        QFETCH(QString, figura);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("ruim.txt"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first line is good, product 30 at 2 x 10.50 = 21.00, so the empty order at the end
        // proves that even a valid line is not kept when a later one fails.
        f.write("PV-AB-123       2.000      10.50      21.00\r\n");
        f.write(segunda.toLatin1() + "\r\n");
        // Closing flushes the buffered text to disk; the import opens the file by name and could
        // otherwise find it incomplete.
        f.close();
        const qint64 numped = PedidoDigitacao::Cria(2);
        try {
            ImportaArquivoPelvok(arquivo, numped, 2);
            QFAIL("the bad line was accepted");
        } catch (const RecusaNota &e) {
            QVERIFY2(e.mensagem().contains(QStringLiteral("linha 2")), qPrintable(e.mensagem()));
            // QString::contains is true for an empty string, so rows without a figure pass this
            // check and rest on the line number alone.
            QVERIFY2(e.mensagem().contains(figura), qPrintable(e.mensagem()));
            QVERIFY2(e.mensagem().contains(QStringLiteral("Nenhum item foi importado")), qPrintable(e.mensagem()));
        }
        QVERIFY(QFile::exists(arquivo));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {numped}).toInt(), 0);
    }

    // A line stored on a staging order by an earlier build (or any road
    // but the boxes) with a quantity the note would show as 0, or a price
    // or quantity of more decimals than the note carries: the note's writer
    // refuses it naming the product, and nothing is written.
    void typedNoteLineBeyondNoteDecimals_data()
    {
        QTest::addColumn<double>("qt");
        QTest::addColumn<double>("preco");
        QTest::addColumn<QString>("figura");
        QTest::newRow("quantity shown as 0") << 0.00004 << 1000.0 << "0,00004";
        // The whole phrase is expected because a bare "0" would already be found in "produto 10".
        QTest::newRow("quantity 0") << 0.0 << 10.0 << "a quantidade 0";
        QTest::newRow("quantity of four decimals") << 1.2345 << 10.0 << "1,2345";
        QTest::newRow("price of five decimals") << 1000.0 << 0.33333 << "0,33333";
    }
    void typedNoteLineBeyondNoteDecimals()
    {
        QFETCH(double, qt);
        QFETCH(double, preco);
        QFETCH(QString, figura);
        const qint64 numped = PedidoDigitacao::Cria(2);
        // Written by SQL so that the figures reach the order unchecked, as the case requires; it
        // is then the note's writer that has to stop them.
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq) VALUES (?, 2, 10, ?, ?, ?)"),
                 {numped, qt, preco, qt * preco});
        const int notas = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas")).toInt();
        const double quota = Coluna("quota", 10);
        try {
            GeraNotaDigitada({numped, 2, TipoNotaDigitada::Venda, 0, QStringLiteral("5102"), 18});
            QFAIL("the line was taken");
        } catch (const RecusaNota &e) {
            QVERIFY2(e.mensagem().contains(QStringLiteral("produto 10")), qPrintable(e.mensagem()));
            QVERIFY2(e.mensagem().contains(figura), qPrintable(e.mensagem()));
        }
        // A refusal must leave no trace: no header, no stock taken, and no note number on the
        // order.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas")).toInt(), notas);
        QCOMPARE(Coluna("quota", 10), quota);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT numnota FROM pedido WHERE numped = ?"), {numped}).toInt(), 0);
    }

    // The staging order's totals follow its lines; deleting the order takes
    // its lines with it.
    void stagingOrderTotals()
    {
        const qint64 numped = pedido(2, {{10, 2, 50}, {12, 1, 100}});
        auto r = Db::first(QStringLiteral("SELECT vltotal, vlliquido, vldesconto, faturado, tipopedido, Estatistica"
                                          " FROM pedido WHERE numped = ?"),
                           {numped});
        QCOMPARE(r->value(0).toDouble(), 200.0);
        QCOMPARE(r->value(1).toDouble(), 200.0);
        // Each line's discount is list price less price charged, counted once and not multiplied
        // by the quantity: the 10 of the first line stands although its quantity is 2. A price
        // above the list counts as negative, so the sum is -10.
        QCOMPARE(r->value(2).toDouble(), 10.0 + (-20.0));   // 60-50 and 80-100
        QCOMPARE(r->value(3).toString(), QStringLiteral("S"));
        QVERIFY(r->value(4).isNull());
        QVERIFY(r->value(5).isNull());
        const qint64 coditem =
            Db::scalar(QStringLiteral("SELECT MIN(coditem) FROM pedidoitens WHERE numped = ?"), {numped}).toLongLong();
        PedidoDigitacao::ExcluiItem(numped, coditem);
        // The lines are worth 100 each (2 x 50 and 1 x 100), so 100 remains after one is deleted.
        // The total computed by LeTotais and the one stored on the order must both follow.
        QCOMPARE(PedidoDigitacao::LeTotais(numped).total, 100.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlliquido FROM pedido WHERE numped = ?"), {numped}).toDouble(), 100.0);
        PedidoDigitacao::Exclui(numped);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {numped}).toInt(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {numped}).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TstNotaDigitada)
#include "tst_notadigitada.moc"
