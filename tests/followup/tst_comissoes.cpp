/*
 * Runs the commission functions against a database schema created for the run and checks what they
 * leave in the tables. A typical test reads a seller's unpaid record, hands that same record to
 * PagaComissao, then compares the new contaspagar row, the rows stamped today and the totals still
 * listed. The helpers in the anonymous namespace do these reads, so changing one of their string
 * formats changes the expected texts in several data tables. The fixture is loaded again before
 * each test row, while the session user and the commission account are set once for the run.
 */
#include "banking/recusa.h"
#include "followup/comissoes.h"
#include "platform/db.h"
#include "shell/session.h"
#include "tests/common/testdb.h"
#include "tests/followup/fixturecomissoes.h"

#include <QTest>
#include <atomic>
#include <thread>

namespace {

// Passed to createFresh and again to openExtra, so the extra connections of duasEstacoes reach the
// same tables as the main one.
const QString kSchema = QStringLiteral("tst_comissoes");
// These must agree with the fixture and the setup SQL, which writes account 30 as a literal. The
// seller numbers also appear in the labels built by quadro, as in "P1" and "I2".
constexpr int kAna = 1, kBeto = 2, kConta = 30;
const Periodo kMarco{QDate(2024, 3, 1), QDate(2024, 3, 31)};

// toInt turns a NULL or non-numeric result into 0. That suits the COUNT(*) queries it is used for,
// which give a number even when no row matches.
int conta(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v).toInt();
}

// The order scheme is read and paid without a period, the other two for March 2024. Reading and
// paying must use the same period, because PagaComissao refuses a record that no longer matches
// the rows it finds.
std::optional<Periodo> periodoDe(Esquema e)
{
    return e == Esquema::Pedidos ? std::optional<Periodo>() : std::optional<Periodo>(kMarco);
}

// The unpaid commission of a seller under a scheme, in centavos (0: not listed).
qint64 naoPago(Esquema e, int codfunc)
{
    // Takes the total from the rows read, not from the server's sums. A listed seller whose
    // commission is 0 gives the same result as an absent one; listado tells the two apart.
    for (const ComissaoVendedor &v : AgrupaPorVendedor(LeComissoesNaoPagas(e, periodoDe(e))))
        if (v.codfunc == codfunc)
            return v.comissaoCentavos;
    return 0;
}

// Looks for the seller in the list summed by the server and ignores the amount, so a seller with a
// total of 0 still counts as listed.
bool listado(Esquema e, int codfunc)
{
    for (const ComissaoVendedor &v : LeVendedoresComComissao(e, periodoDe(e)))
        if (v.codfunc == codfunc)
            return true;
    return false;
}

// The keys stamped today: "P:orders I:lines R:instalments".
QString carimbadosHoje()
{
    // GROUP_CONCAT over no rows is NULL, and one NULL would make the whole CONCAT NULL, hence the
    // IFNULL around each part. ORDER BY keeps the text stable for comparison. After BETO's orders
    // are paid on a fresh fixture it reads "P:101 I:1002,1011 R:".
    return Db::scalar(QStringLiteral(
                          "SELECT CONCAT('P:', IFNULL((SELECT GROUP_CONCAT(numped ORDER BY numped) FROM pedido"
                          " WHERE DtPagComissInicialVendedor = CURRENT_DATE), ''),"
                          " ' I:', IFNULL((SELECT GROUP_CONCAT(coditem ORDER BY coditem) FROM pedidoitens"
                          " WHERE dtpagcomissao = CURRENT_DATE), ''),"
                          " ' R:', IFNULL((SELECT GROUP_CONCAT(codrec ORDER BY codrec) FROM contasreceber"
                          " WHERE DTPAGCOMISSAO = CURRENT_DATE), ''))"))
        .toString();
}

// The record to hand to PagaComissao, grouped from the rows as they are now. When the seller is
// not listed it is a default-constructed record, so tests that rely on it check codfunc or the
// amount first, or expect a refusal.
ComissaoVendedor mostrada(Esquema e, int codfunc, QSqlDatabase db = Db::main())
{
    for (const ComissaoVendedor &v : AgrupaPorVendedor(LeComissoesNaoPagas(e, periodoDe(e), {}, db)))
        if (v.codfunc == codfunc)
            return v;
    return {};
}

// "P1=1000 I2=733 ..." of every scheme and seller: P orders, I billed
// items, R instalments.
QString quadro()
{
    QStringList out;
    // The order of this list and of the sellers below fixes the order of the text. With nothing
    // paid it is "P1=1000 P2=333 I1=600 I2=733 R1=260 R2=100", the baseline from which the
    // expected texts of the payment tests depart.
    const QList<QPair<QChar, Esquema>> esquemas = {
        {QLatin1Char('P'), Esquema::Pedidos}, {QLatin1Char('I'), Esquema::ItensFaturados}, {QLatin1Char('R'), Esquema::Parcelas}};
    for (const auto &[letra, e] : esquemas)
        for (int f : {kAna, kBeto})
            out << QStringLiteral("%1%2=%3").arg(letra).arg(f).arg(naoPago(e, f));
    return out.join(QLatin1Char(' '));
}

} // namespace

// addColumn and QFETCH pass values through Qt's metatype system, which has to know the enum. The
// macro specialises a Qt template, so it stands outside the anonymous namespace.
Q_DECLARE_METATYPE(Esquema)

// The three commission schemes over one fixture: unpaid totals, payments,
// the schemes' independence (only the order scheme stamps lines, the
// paying seller's own), and the percentage changes.
class TstComissoes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The schema must exist before the statements below insert into it.
        TestDb::createFresh(kSchema);
        // This user is expected back in the tables: 5 as codusurbaixa and CodUsuario of a payable
        // and as UsurConf of a confirmed order, GERENTE as Usuario.
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("GERENTE");
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao) VALUES (30, 'COMISSOES')"));
        // PagaComissao posts to the account named here and refuses to pay when it is NULL, as the
        // "sem conta" row of recusas checks.
        Db::exec(QStringLiteral("UPDATE cadparametos SET contacomissao = 30"));
    }

    // Qt Test calls this before each data row too, not just before each test function. The exact
    // COUNT(*) checks on contaspagar depend on starting from no payables.
    void init() { fixture(); }

    // The amounts are in centavos. The expected name depends on the scheme: seller 1 is "ANA"
    // under orders and instalments but "ANA SILVA" under billed items.
    void totaisPorVendedor_data()
    {
        QTest::addColumn<Esquema>("esquema");
        QTest::addColumn<int>("codfunc");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<qint64>("venda");
        QTest::addColumn<qint64>("comissao");
        QTest::addColumn<QString>("nome");
        // Order 103 has no customer row; order 102 is pending.
        QTest::newRow("pedidos ana") << Esquema::Pedidos << kAna << 1 << qint64(20000) << qint64(1000) << "ANA";
        QTest::newRow("pedidos beto") << Esquema::Pedidos << kBeto << 1 << qint64(10000) << qint64(333) << "BETO SOUZA";
        // Lines follow their own seller; order 102 is billed in April, 103 not billed.
        QTest::newRow("itens ana") << Esquema::ItensFaturados << kAna << 1 << qint64(12000) << qint64(600) << "ANA SILVA";
        // Two lines from two orders: 1002 of ANA's order 100 with a commission of 4,00 and 1011 of
        // his own order 101 with 3,33, together 7,33 or 733 centavos.
        QTest::newRow("itens beto") << Esquema::ItensFaturados << kBeto << 2 << qint64(18000) << qint64(733)
                                    << "BETO SOUZA";
        // Parcel 0, open instalments and those settled out of the period are out.
        QTest::newRow("parcelas ana") << Esquema::Parcelas << kAna << 2 << qint64(13000) << qint64(260) << "ANA";
        QTest::newRow("parcelas beto") << Esquema::Parcelas << kBeto << 1 << qint64(5000) << qint64(100)
                                       << "BETO SOUZA";
    }
    void totaisPorVendedor()
    {
        QFETCH(Esquema, esquema);
        QFETCH(int, codfunc);
        QFETCH(int, quantidade);
        QFETCH(qint64, venda);
        QFETCH(qint64, comissao);
        QFETCH(QString, nome);
        const ComissaoVendedor v = mostrada(esquema, codfunc);
        // Compared first, so that a seller missing from the list shows up as a wrong codfunc
        // rather than as a puzzling amount.
        QCOMPARE(v.codfunc, codfunc);
        QCOMPARE(v.quantidade, quantidade);
        QCOMPARE(v.vendaCentavos, venda);
        QCOMPARE(v.comissaoCentavos, comissao);
        QCOMPARE(v.nome, nome);
    }

    // The sellers summed by the server are those summed from the rows read,
    // commissions whose binary value sits just below half a centavo
    // included; a payment from the grouped list pays exactly that sum.
    void somaDoServidor_data()
    {
        QTest::addColumn<Esquema>("esquema");
        QTest::newRow("pedidos") << Esquema::Pedidos;
        QTest::newRow("itens") << Esquema::ItensFaturados;
        QTest::newRow("parcelas") << Esquema::Parcelas;
    }
    void somaDoServidor()
    {
        QFETCH(Esquema, esquema);
        // Both new instalments are settled inside March and have a parcela other than 0, so they
        // join ANA's list in the instalment scheme. They belong to no order.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codrec, numped, codcli, parcela, vlliq, PERCCOMISS, VLCOMISSAO,"
                                " CodVendedor, dtquitacao) VALUES (5007, NULL, 10, '1', 40, 2, 1.005, 1, '2024-03-21'),"
                                " (5008, NULL, 10, '1', 40, 2, 2.675, 1, '2024-03-22')"));
        Db::exec(QStringLiteral("UPDATE pedidoitens SET vlcomissao = 2.675 WHERE coditem = 1001"));
        Db::exec(QStringLiteral("UPDATE pedido SET vlcomissao = 10.005 WHERE numped = 100"));
        const QList<ComissaoVendedor> linhas = AgrupaPorVendedor(LeComissoesNaoPagas(esquema, periodoDe(esquema)));
        const QList<ComissaoVendedor> servidor = LeVendedoresComComissao(esquema, periodoDe(esquema));
        // The loop below indexes both lists with the same i, so a difference in size has to stop
        // the test here.
        QCOMPARE(servidor.size(), linhas.size());
        for (int i = 0; i < linhas.size(); ++i) {
            // Comparing by position also requires both readers to return the sellers in the same
            // order.
            QCOMPARE(servidor.at(i).codfunc, linhas.at(i).codfunc);
            QCOMPARE(servidor.at(i).nome, linhas.at(i).nome);
            QCOMPARE(servidor.at(i).nomeCompleto, linhas.at(i).nomeCompleto);
            QCOMPARE(servidor.at(i).quantidade, linhas.at(i).quantidade);
            QCOMPARE(servidor.at(i).vendaCentavos, linhas.at(i).vendaCentavos);
            QCOMPARE(servidor.at(i).comissaoCentavos, linhas.at(i).comissaoCentavos);
            // This must agree too, since PagaComissao is given records from either reader: the
            // server's in this test, the grouped rows' through mostrada in others.
            QCOMPARE(servidor.at(i).somaChaves, linhas.at(i).somaChaves);
        }
        for (const ComissaoVendedor &v : servidor) {
            if (v.codfunc != kAna)
                continue;
            // Pays from the server's record, which must be accepted as matching the rows just like
            // one grouped from them.
            const qint64 titulo = PagaComissao(esquema, v, periodoDe(esquema));
            // valor is stored in currency units; scaling and rounding in SQL gives whole centavos
            // to compare with the record.
            QCOMPARE(Db::scalar(QStringLiteral("SELECT ROUND(valor * 100) FROM contaspagar WHERE coddebito = ?"), {titulo})
                         .toLongLong(),
                     v.comissaoCentavos);
        }
        QCOMPARE(naoPago(esquema, kAna), 0);
    }

    // A payment through one scheme: its payable and stamps, and what the
    // three schemes still list afterwards. BETO sold a line (1002) of
    // ANA's order 100.
    void pagamento_data()
    {
        QTest::addColumn<Esquema>("esquema");
        QTest::addColumn<int>("codfunc");
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<QString>("historico");
        QTest::addColumn<QString>("carimbados");
        QTest::addColumn<QString>("depois");
        // The order scheme stamps the seller's orders and the seller's own
        // lines of confirmed orders (1031: order 103, whose customer is
        // missing, is confirmed), not the other seller's line.
        QTest::newRow("pedidos ana") << Esquema::Pedidos << kAna << qint64(1000) << "Lançamento ref. comissão de ANA"
                                     << "P:100 I:1001,1031 R:" << "P1=0 P2=333 I1=0 I2=733 R1=260 R2=100";
        QTest::newRow("pedidos beto") << Esquema::Pedidos << kBeto << qint64(333)
                                      << "Lançamento ref. comissão de BETO SOUZA" << "P:101 I:1002,1011 R:"
                                      << "P1=1000 P2=0 I1=600 I2=0 R1=260 R2=100";
        // Lines only: ANA's order and her instalments stay listed.
        QTest::newRow("itens beto") << Esquema::ItensFaturados << kBeto << qint64(733)
                                    << "Lançamento ref. comissão de BETO SOUZA" << "P: I:1002,1011 R:"
                                    << "P1=1000 P2=333 I1=600 I2=0 R1=260 R2=100";
        // The instalment scheme stamps no order and no line, so just R2 changes, from 100 to 0.
        QTest::newRow("parcelas beto") << Esquema::Parcelas << kBeto << qint64(100)
                                       << "Lançamento ref. comissão de BETO SOUZA" << "P: I: R:5001"
                                       << "P1=1000 P2=333 I1=600 I2=733 R1=260 R2=0";
        QTest::newRow("parcelas ana") << Esquema::Parcelas << kAna << qint64(260) << "Lançamento ref. comissão de ANA"
                                      << "P: I: R:5004,5006" << "P1=1000 P2=333 I1=600 I2=733 R1=0 R2=100";
    }
    void pagamento()
    {
        QFETCH(Esquema, esquema);
        QFETCH(int, codfunc);
        QFETCH(qint64, valor);
        QFETCH(QString, historico);
        QFETCH(QString, carimbados);
        QFETCH(QString, depois);
        // The return value is the coddebito of the payable created, used to read it back.
        const qint64 chave = PagaComissao(esquema, mostrada(esquema, codfunc), periodoDe(esquema));

        const auto r = Db::first(QStringLiteral("SELECT * FROM contaspagar WHERE coddebito = ?"), {chave});
        QVERIFY(r);
        // Today is asked of the database server, the same clock that carimbadosHoje compares with,
        // so a different date on the test machine does not matter.
        const QDate hoje = Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        QCOMPARE(r->value("codfunc").toInt(), codfunc);
        // A value such as 3,33 has no exact binary form, and times 100 it may land just under a
        // whole number. Rounding avoids losing a centavo where a plain cast would cut it off.
        QCOMPARE(qRound64(r->value("valor").toDouble() * 100), valor);
        // The payable is born settled: the amount paid equals its value, and the entry, due and
        // payment dates below are all today.
        QCOMPARE(qRound64(r->value("vlpago").toDouble() * 100), valor);
        QCOMPARE(r->value("historico").toString(), historico);
        QCOMPARE(r->value("codconta").toInt(), kConta);
        QCOMPARE(r->value("dtlancamento").toDate(), hoje);
        QCOMPARE(r->value("dtvencimento").toDate(), hoje);
        QCOMPARE(r->value("dtpagamento").toDate(), hoje);
        QCOMPARE(r->value("codusurbaixa").toInt(), 5);
        QCOMPARE(r->value("CodUsuario").toInt(), 5);
        QCOMPARE(r->value("Usuario").toString(), QStringLiteral("GERENTE"));
        QCOMPARE(carimbadosHoje(), carimbados);
        QCOMPARE(quadro(), depois);
        // The same rows cannot be paid again.
        QVERIFY_THROWS_EXCEPTION(Recusa, PagaComissao(esquema, mostrada(esquema, codfunc), periodoDe(esquema)));
        // Still the one payable of the first call: the refused attempt added none.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), 1);
    }

    // The schemes paid in turn over the same sales: after each payment every
    // list still shows what that scheme has not paid, whatever the others
    // paid. The order scheme finds BETO's lines already paid by the
    // billed-item scheme and stamps only his order.
    void esquemasEmSequencia()
    {
        struct Passo
        {
            Esquema esquema;
            int codfunc;
            qint64 valor;
            const char *carimbados;   // stamped by this payment
            const char *depois;
        };
        const Passo passos[] = {
            {Esquema::ItensFaturados, kBeto, 733, "P: I:1002,1011 R:", "P1=1000 P2=333 I1=600 I2=0 R1=260 R2=100"},
            {Esquema::Pedidos, kAna, 1000, "P:100 I:1001,1031 R:", "P1=0 P2=333 I1=0 I2=0 R1=260 R2=100"},
            {Esquema::Parcelas, kAna, 260, "P: I: R:5004,5006", "P1=0 P2=333 I1=0 I2=0 R1=0 R2=100"},
            {Esquema::Pedidos, kBeto, 333, "P:101 I: R:", "P1=0 P2=0 I1=0 I2=0 R1=0 R2=100"},
            {Esquema::Parcelas, kBeto, 100, "P: I: R:5001", "P1=0 P2=0 I1=0 I2=0 R1=0 R2=0"},
        };
        int n = 0;
        for (const Passo &p : passos) {
            ++n;
            // Read again at each step, after the earlier payments, so the record matches the
            // current rows.
            const ComissaoVendedor v = mostrada(p.esquema, p.codfunc);
            QCOMPARE(v.comissaoCentavos, p.valor);
            const qint64 titulo = PagaComissao(p.esquema, v, periodoDe(p.esquema));
            QCOMPARE(Db::scalar(QStringLiteral("SELECT ROUND(valor * 100) FROM contaspagar WHERE coddebito = ?"), {titulo})
                         .toLongLong(),
                     p.valor);
            QCOMPARE(carimbadosHoje(), QString::fromLatin1(p.carimbados));
            QCOMPARE(quadro(), QString::fromLatin1(p.depois));
            // Payables accumulate over the steps: n is the number of payments made so far in this
            // sequence.
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), n);
            // Told apart from the next payment's stamps by moving them a day back.
            for (const char *sql : {"UPDATE contasreceber SET DTPAGCOMISSAO = CURRENT_DATE - INTERVAL 1 DAY"
                                    " WHERE DTPAGCOMISSAO = CURRENT_DATE",
                                    "UPDATE pedidoitens SET dtpagcomissao = CURRENT_DATE - INTERVAL 1 DAY"
                                    " WHERE dtpagcomissao = CURRENT_DATE",
                                    "UPDATE pedido SET DtPagComissInicialVendedor = CURRENT_DATE - INTERVAL 1 DAY"
                                    " WHERE DtPagComissInicialVendedor = CURRENT_DATE"})
                Db::exec(QLatin1String(sql));
        }
    }

    // A seller whose unpaid total is 0 is listed and paid: a payable of 0
    // and the rows stamped, so they leave the list.
    void totalZeroEPago_data()
    {
        QTest::addColumn<Esquema>("esquema");
        QTest::addColumn<QString>("zera");
        QTest::addColumn<QString>("carimbados");
        QTest::newRow("pedidos") << Esquema::Pedidos << "UPDATE pedido SET vlcomissao = 0 WHERE numped = 101"
                                 << "P:101 I:1002,1011 R:";
        // Both of BETO's billed lines have to be zeroed; with 1002 left at 4,00 his total would be
        // 400, not 0.
        QTest::newRow("itens") << Esquema::ItensFaturados
                               << "UPDATE pedidoitens SET vlcomissao = 0 WHERE coditem IN (1002, 1011)"
                               << "P: I:1002,1011 R:";
        QTest::newRow("parcelas") << Esquema::Parcelas << "UPDATE contasreceber SET VLCOMISSAO = 0 WHERE codrec = 5001"
                                  << "P: I: R:5001";
    }
    void totalZeroEPago()
    {
        QFETCH(Esquema, esquema);
        QFETCH(QString, zera);
        QFETCH(QString, carimbados);
        Db::exec(zera);
        const ComissaoVendedor v = mostrada(esquema, kBeto);
        // An amount of 0 alone would not show that the seller is listed, so the codfunc is checked
        // before it.
        QCOMPARE(v.codfunc, kBeto);
        QCOMPARE(v.comissaoCentavos, qint64(0));
        QVERIFY(listado(esquema, kBeto));
        const qint64 titulo = PagaComissao(esquema, v, periodoDe(esquema));
        const auto r = Db::first(QStringLiteral("SELECT valor, vlpago, codfunc FROM contaspagar WHERE coddebito = ?"),
                                 {titulo});
        QVERIFY(r);
        QCOMPARE(r->value(0).toDouble(), 0.0);
        QCOMPARE(r->value(1).toDouble(), 0.0);
        QCOMPARE(r->value(2).toInt(), kBeto);
        QCOMPARE(carimbadosHoje(), carimbados);
        // naoPago would return 0 both before and after this payment, so only the presence in the
        // list shows that the rows were settled.
        QVERIFY(!listado(esquema, kBeto));
    }

    // The list as shown no longer matches the rows: paid meanwhile, a row
    // changed or added. Nothing is written.
    void alteradaDepoisDaPesquisa_data()
    {
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<int>("codfunc");
        QTest::newRow("paga") << "UPDATE pedidoitens SET dtpagcomissao = '2024-03-30' WHERE coditem = 1011" << kBeto;
        // The same rows with another amount: 9,00 + 3,33 makes 1233 instead of 733.
        QTest::newRow("valor") << "UPDATE pedidoitens SET vlcomissao = 9 WHERE coditem = 1002" << kBeto;
        // Moves the billing date of order 102 from April into the period, which adds to ANA's list
        // after it was read.
        QTest::newRow("nova") << "UPDATE pedido SET dtfatura = '2024-03-20' WHERE numped = 102" << kAna;
    }
    void alteradaDepoisDaPesquisa()
    {
        QFETCH(QString, mudanca);
        QFETCH(int, codfunc);
        // Must be read before the change is made; a record taken afterwards would match the rows
        // and be paid.
        const ComissaoVendedor antes = mostrada(Esquema::ItensFaturados, codfunc);
        Db::exec(mudanca);
        try {
            PagaComissao(Esquema::ItensFaturados, antes, kMarco);
            // QFAIL returns from the test, so reaching it ends the row as failed. An exception
            // other than Recusa is not caught here and fails the test as well.
            QFAIL("paid rows that are no longer those shown");
        } catch (const Recusa &r) {
            QCOMPARE(r.mensagem(), MensagemComissaoAlterada());
        }
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE dtpagcomissao = CURRENT_DATE")), 0);
    }

    void recusas_data()
    {
        QTest::addColumn<int>("codfunc");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("vendedor desconhecido") << 77 << "" << "Vendedor não encontrado";
        // Instalment 5001 is BETO's only one in the list, so his total becomes -100 centavos. A
        // total of 0 is payable, a negative one is not.
        QTest::newRow("total negativo") << kBeto << "UPDATE contasreceber SET VLCOMISSAO = -1 WHERE codrec = 5001"
                                        << "negativa";
        QTest::newRow("sem conta") << kBeto << "UPDATE cadparametos SET contacomissao = NULL"
                                   << "\"Conta de comissão:\" em Empresa > Cadastro de Parâmetros";
    }
    void recusas()
    {
        QFETCH(int, codfunc);
        QFETCH(QString, antes);
        QFETCH(QString, mensagem);
        if (!antes.isEmpty())
            Db::exec(antes);
        // Starts from a valid record of BETO and swaps in the codfunc of the row; for 77
        // everything else in the record still describes real rows.
        ComissaoVendedor v = mostrada(Esquema::Parcelas, kBeto);
        v.codfunc = codfunc;
        try {
            PagaComissao(Esquema::Parcelas, v, kMarco);
            QFAIL("payment not refused");
        } catch (const Recusa &r) {
            // Looks for a fragment only, so the wording around it may change; on failure the full
            // message is printed.
            QVERIFY2(r.mensagem().contains(mensagem), qPrintable(r.mensagem()));
        }
        // initTestCase sets the account just once, so it is put back here for the tests that
        // follow. It comes before the checks because a failing QCOMPARE returns at once.
        Db::exec(QStringLiteral("UPDATE cadparametos SET contacomissao = 30"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE DTPAGCOMISSAO IS NOT NULL")), 0);
    }

    // Two workstations pay the same seller at once: through the same
    // scheme, one payment and one refusal; through two independent schemes,
    // both.
    void duasEstacoes_data()
    {
        QTest::addColumn<Esquema>("a");
        QTest::addColumn<Esquema>("b");
        QTest::addColumn<int>("codfunc");
        QTest::addColumn<int>("pagamentos");
        QTest::newRow("pedidos") << Esquema::Pedidos << Esquema::Pedidos << kBeto << 1;
        QTest::newRow("itens") << Esquema::ItensFaturados << Esquema::ItensFaturados << kBeto << 1;
        QTest::newRow("parcelas") << Esquema::Parcelas << Esquema::Parcelas << kBeto << 1;
        // The order scheme does not stamp instalments and the instalment scheme stamps nothing
        // else, so neither payment invalidates the other's record and both go through.
        QTest::newRow("pedido e parcela") << Esquema::Pedidos << Esquema::Parcelas << kBeto << 2;
    }
    void duasEstacoes()
    {
        QFETCH(Esquema, a);
        QFETCH(Esquema, b);
        QFETCH(int, codfunc);
        QFETCH(int, pagamentos);
        // The outcome depends on thread timing, so the race is run several times, each from a
        // fresh fixture because the round before has paid the rows.
        for (int rodada = 0; rodada < 4; ++rodada) {
            fixture();
            // BETO's only order (101) is what both payments cover: its
            // instalment 5001, its line 1011 and the order itself.
            Db::exec(QStringLiteral("DELETE FROM pedidoitens WHERE coditem = 1002"));
            // Both records are read before either thread starts, as if both stations had the same
            // unpaid list on screen.
            const ComissaoVendedor va = mostrada(a, codfunc), vb = mostrada(b, codfunc);
            QVERIFY(va.comissaoCentavos > 0 && vb.comissaoCentavos > 0);
            std::atomic<int> prontos{0}, pagos{0}, recusados{0}, erros{0};
            // Static, so the connection names stay distinct across rounds and data rows, not just
            // within one call.
            static int conexoes = 0;
            const int serie = ++conexoes;
            const auto estacao = [&](int n, Esquema e, const ComissaoVendedor &v) {
                // Opened inside the thread because a QSqlDatabase connection may be used only by
                // the thread that created it.
                QSqlDatabase db = TestDb::openExtra(QStringLiteral("comiss%1_%2").arg(n).arg(serie), kSchema);
                ++prontos;
                // Each thread waits until the other has its connection open, so that connection
                // time does not set the two payments apart.
                while (prontos.load() < 2)
                    std::this_thread::yield();
                try {
                    PagaComissao(e, v, periodoDe(e), db);
                    ++pagos;
                } catch (const Recusa &) {
                    ++recusados;
                } catch (...) {
                    // Anything other than a refusal, such as a database error from the two
                    // transactions colliding, counts as a failure. It must be caught here, since
                    // an exception leaving a thread function ends the process.
                    ++erros;
                }
                db.close();
            };
            std::thread ta(estacao, 1, a, va);
            std::thread tb(estacao, 2, b, vb);
            // Both joins come before the checks: a failing QCOMPARE returns, and destroying a
            // thread still joinable would end the process. The threads also use local variables by
            // reference.
            ta.join();
            tb.join();
            QCOMPARE(erros.load(), 0);
            QCOMPARE(pagos.load(), pagamentos);
            // Two attempts per round, so one payment goes with one refusal and two payments with
            // none.
            QCOMPARE(recusados.load(), 2 - pagamentos);
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), pagamentos);
        }
    }

    void percentualDigitado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<double>("valor");
        QTest::newRow("inteiro") << "10" << true << 10.0;
        QTest::newRow("virgula") << "2,5" << true << 2.5;
        // Both ends of the range are accepted: 0 here and 100 below, while 100,01 is refused.
        QTest::newRow("zero") << "0" << true << 0.0;
        QTest::newRow("cem") << "100" << true << 100.0;
        // Blank input is refused rather than read as 0, which would be a valid percentage.
        QTest::newRow("vazio") << "  " << false << 0.0;
        QTest::newRow("letras") << "dez" << false << 0.0;
        // The keypad's decimal key is the decimal comma; a third decimal
        // is refused, never rounded.
        QTest::newRow("ponto decimal") << "12.5" << true << 12.5;
        QTest::newRow("tres casas") << "12,555" << false << 0.0;
        // Either separator alone is a decimal mark, but both together are refused instead of one
        // being taken for a thousands separator.
        QTest::newRow("ambiguo") << "1.2,5" << false << 0.0;
        QTest::newRow("negativo") << "-1" << false << 0.0;
        QTest::newRow("acima de cem") << "100,01" << false << 0.0;
    }
    void percentualDigitado()
    {
        QFETCH(QString, texto);
        QFETCH(bool, aceito);
        QFETCH(double, valor);
        if (aceito)
            QCOMPARE(LePercentualComissao(texto), valor);
        else
            QVERIFY_THROWS_EXCEPTION(Recusa, LePercentualComissao(texto));
    }

    // Line at p: vlliq x p / 100; order at p: vlliquido x p / 100; order
    // from its lines: the sum of the lines and the percentage to match.
    // Each commission rounded once, to the centavo.
    void mudancaDePercentual_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("item1001");
        QTest::addColumn<double>("pedido");
        QTest::addColumn<double>("percPedido");
        QTest::newRow("linha") << "item" << 2.5 << 3.0 << 10.0 << 5.0;
        // 120 x 33,333 / 100 = 39,9996, stored as 40,00.
        QTest::newRow("linha arredonda") << "item" << 33.333 << 40.0 << 10.0 << 5.0;
        QTest::newRow("pedido inteiro") << "pedido" << 7.5 << 6.0 << 15.0 << 7.5;
        QTest::newRow("pedido inteiro arredonda") << "pedido" << 1.111 << 6.0 << 2.22 << 1.111;
        QTest::newRow("pedido pelas linhas") << "itempedido" << 10.0 << 12.0 << 16.0 << 8.0;
        QTest::newRow("pedido pelas linhas zero") << "itempedido" << 0.0 << 0.0 << 4.0 << 2.0;
        // The amounts are rounded to the centavo (120 x 10,01 % = 12,012 is
        // 12,01); the order's percentage is not: it follows the lines'
        // commissions as computed, (12,012 + 4) x 100 / 200.
        QTest::newRow("percentual do pedido sem arredondar") << "itempedido" << 10.01 << 12.01 << 16.01
                                                             << (120 * 10.01 / 100 + 4) * 100 / 200;
    }
    void mudancaDePercentual()
    {
        QFETCH(QString, como);
        QFETCH(double, p);
        QFETCH(double, item1001);
        QFETCH(double, pedido);
        QFETCH(double, percPedido);
        // The text in the row picks the function under test; a value other than "item" or "pedido"
        // goes to AlteraComissaoItemEPedido.
        if (como == QLatin1String("item"))
            AlteraComissaoItem(1001, p);
        else if (como == QLatin1String("pedido"))
            AlteraComissaoPedido(100, p);
        else
            AlteraComissaoItemEPedido(1001, p);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlcomissao FROM pedidoitens WHERE coditem = 1001")).toDouble(), item1001);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlcomissao FROM pedidoitens WHERE coditem = 1002")).toDouble(), 4.0);
        const auto r = Db::first(QStringLiteral("SELECT vlcomissao, PercComiss FROM pedido WHERE numped = 100"));
        QCOMPARE(r->value(0).toDouble(), pedido);
        QCOMPARE(r->value(1).toDouble(), percPedido);
    }

    // A commission already paid is not changed afterwards: its payable was
    // the sum of what it stamped.
    void comissaoPagaNaoMuda()
    {
        PagaComissao(Esquema::ItensFaturados, mostrada(Esquema::ItensFaturados, kAna), kMarco);
        QVERIFY_THROWS_EXCEPTION(Recusa, AlteraComissaoItem(1001, 50));
        // Order 100 itself is still unpaid here; the paid line alone is enough to refuse the
        // combined change.
        QVERIFY_THROWS_EXCEPTION(Recusa, AlteraComissaoItemEPedido(1001, 50));
        // Neither refused call has left a partial change behind: 6,00 is still what the payment
        // covered.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlcomissao FROM pedidoitens WHERE coditem = 1001")).toDouble(), 6.0);
        // The empty period is what periodoDe gives for the order scheme. This payment stamps order
        // 101, which then refuses a new percentage.
        PagaComissao(Esquema::Pedidos, mostrada(Esquema::Pedidos, kBeto), {});
        QVERIFY_THROWS_EXCEPTION(Recusa, AlteraComissaoPedido(101, 50));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlcomissao FROM pedido WHERE numped = 101")).toDouble(), 3.33);
    }

    void confirmacao()
    {
        QVERIFY(ConfirmaPedido(102, QDate(2024, 3, 9)));
        auto r = Db::first(QStringLiteral("SELECT situacao, UsurConf, dtcaixa FROM pedido WHERE numped = 102"));
        QCOMPARE(r->value(0).toString(), QStringLiteral("C"));
        QCOMPARE(r->value(1).toInt(), 5);
        QCOMPARE(r->value(2).toDate(), QDate(2024, 3, 9));
        // Confirming an order already confirmed returns false and, as the next check shows, keeps
        // the first cash date instead of moving it to the 10th.
        QVERIFY(!ConfirmaPedido(102, QDate(2024, 3, 10)));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT dtcaixa FROM pedido WHERE numped = 102")).toDate(), QDate(2024, 3, 9));
        // Confirmation brings order 102 into the order scheme: ANA's 1000 centavos become 1250.
        QCOMPARE(naoPago(Esquema::Pedidos, kAna), qint64(1250));
        // The way back also clears the confirming user and the cash date. A second call finds the
        // order already pending and returns false.
        QVERIFY(VoltaPedidoPendente(102));
        r = Db::first(QStringLiteral("SELECT situacao, UsurConf, dtcaixa FROM pedido WHERE numped = 102"));
        QCOMPARE(r->value(0).toString(), QStringLiteral("P"));
        QVERIFY(r->value(1).isNull());
        QVERIFY(r->value(2).isNull());
        QVERIFY(!VoltaPedidoPendente(102));
        // A new order is pending.
        Db::exec(QStringLiteral("INSERT INTO pedido (numped, codcli) VALUES (200, 10)"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT situacao FROM pedido WHERE numped = 200")).toString(),
                 QStringLiteral("P"));
    }
};

// A main with QCoreApplication is enough, so the test needs no display. The moc file is included
// below because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(TstComissoes)
#include "tst_comissoes.moc"
