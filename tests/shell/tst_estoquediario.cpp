/*
 * Runs GeraEstoqueDiario against a schema of its own and checks the estoque rows it writes, the
 * ResultadoEstoque it returns and the dialogs it shows. The session user and a fixed clock are set
 * once and shared, while init() rebuilds the products and the parameter before each test, so a
 * test may change them freely. The last test calls the function from two threads, each with its
 * own connection, and expects exactly one of them to generate the day.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "shell/estoquediario.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QTest>
#include <latch>
#include <thread>

namespace {
// Also handed to TestDb::openExtra, so that the connections of the two threads work on the tables
// created for the main one.
const QString kSchema = QStringLiteral("tst_estoquediario");

// The day is the database's current_date, evaluated on the connection passed in, not a date taken
// from this process.
int linhasHoje(QSqlDatabase db = Db::main())
{
    return Db::scalar("SELECT COUNT(*) FROM estoque WHERE dtestoque = current_date", {}, db).toInt();
}
} // namespace

class TstEstoqueDiario : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        Session::CodUsuario = "7";
        Session::NomeUsuario = "MARIA";
        // The time of day, 10:11:12, comes back in geraUmaVezPorDia as the expected value of hora.
        Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(10, 11, 12)));
    }

    // QTest calls this before each test function and each data row, so the four rows of
    // soComGeraEstoqueS all start from 'S'.
    void init()
    {
        // Rows of today left by an earlier test would make the next call answer JaGerado.
        Db::exec("DELETE FROM estoque");
        Db::exec("DELETE FROM cadprod");
        // Three resale products (one with every value missing) and a service.
        Db::exec("INSERT INTO cadprod (codprod, descricao, revenda, qtestoque, quota, pcusto, custocont) VALUES "
                 "(1, 'ANEL', 'S', 5, 4, 10.5, 9.25), (2, 'BRINCO', 'S', NULL, NULL, NULL, NULL), "
                 "(3, 'COLAR', 'S', 2.5, 1, 3, 2), (4, 'SERVICO', 'N', 8, 0, 0, 0)");
        Db::exec("UPDATE cadparametos SET GeraEstoque = 'S'");
    }

    void geraUmaVezPorDia()
    {
        RecordingDialogs dialogs;
        QCOMPARE(GeraEstoqueDiario(), ResultadoEstoque::Gerado);
        // Products 1, 2 and 3; the service has revenda 'N' and gets no row.
        QCOMPARE(linhasHoje(), 3);
        const auto anel = Db::first("SELECT qt, quota, vlcusto, custocont, codusur, usuario, hora FROM estoque "
                                    "WHERE codprod = 1 AND dtestoque = current_date");
        // Ends the test when the row is missing, before anl is dereferenced below.
        QVERIFY(anel);
        QCOMPARE(anel->value("qt").toDouble(), 5.0);
        QCOMPARE(anel->value("quota").toDouble(), 4.0);
        QCOMPARE(anel->value("vlcusto").toDouble(), 10.5);
        QCOMPARE(anel->value("custocont").toDouble(), 9.25);
        QCOMPARE(anel->value("codusur").toString(), QString("7"));
        QCOMPARE(anel->value("usuario").toString(), QString("MARIA"));
        QCOMPARE(anel->value("hora").toTime(), QTime(10, 11, 12));
        const auto brinco = Db::first("SELECT qt, quota, vlcusto, custocont FROM estoque WHERE codprod = 2");
        QVERIFY(brinco);
        // By position: qt, quota, vlcusto, custocont. All four come from columns that are NULL in
        // cadprod.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(brinco->value(i), QVariant(0.0));
        // The fix-ups filled the product's missing values too.
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM cadprod WHERE codprod = 2 AND qtestoque = 0 AND quota = 0 "
                            "AND pcusto = 0 AND custocont = 0")
                     .toInt(),
                 1);

        // A second run the same day writes nothing more, even after changes.
        Db::exec("UPDATE cadprod SET qtestoque = 99 WHERE codprod = 1");
        QCOMPARE(GeraEstoqueDiario(), ResultadoEstoque::JaGerado);
        QCOMPARE(linhasHoje(), 3);
        // Still the 5 of the first run, not the 99 just stored in the product.
        QCOMPARE(Db::scalar("SELECT qt FROM estoque WHERE codprod = 1").toDouble(), 5.0);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void soComGeraEstoqueS_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::newRow("N") << QVariant("N");
        // Only the capital letter counts, so a comparison that ignores case would fail this row.
        QTest::newRow("s minúsculo") << QVariant("s");
        QTest::newRow("vazio") << QVariant("");
        QTest::newRow("nulo") << QVariant();
    }

    // The product still counted at the end is BRINCO: its NULL pcusto shows that the call returned
    // before touching cadprod.
    void soComGeraEstoqueS()
    {
        QFETCH(QVariant, valor);
        Db::exec("UPDATE cadparametos SET GeraEstoque = ?", {valor});
        QCOMPARE(GeraEstoqueDiario(), ResultadoEstoque::NaoParametrizado);
        QCOMPARE(linhasHoje(), 0);
        // Not even the fix-ups run.
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM cadprod WHERE pcusto IS NULL").toInt(), 1);
    }

    void semProdutoDeRevenda()
    {
        RecordingDialogs dialogs;
        Db::exec("UPDATE cadprod SET revenda = 'N'");
        QCOMPARE(GeraEstoqueDiario(), ResultadoEstoque::SemProdutos);
        QCOMPARE(linhasHoje(), 0);
        // Checked before shown[0] is read, since a failed comparison leaves the test.
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Warning);
        QCOMPARE(dialogs.shown[0].caption, QString("Atenção"));
        QCOMPARE(dialogs.shown[0].text, QString("Não há produtos cadastrados para gerar estoque."));
    }

    void parametroDaEmpresaDaSessao()
    {
        Db::exec("INSERT INTO cadparametos (codempresa, GeraEstoque) VALUES (2, 'N')");
        QCOMPARE(GeraEstoqueDiario(Db::main(), "2"), ResultadoEstoque::NaoParametrizado);
        QCOMPARE(GeraEstoqueDiario(Db::main(), "1"), ResultadoEstoque::Gerado);
        // init() does not clear cadparametos, so the extra company has to go here.
        Db::exec("DELETE FROM cadparametos WHERE codempresa = 2");
    }

    // Two workstations on a day without rows, at the same moment.
    void duasEstacoesAoMesmoTempo()
    {
        // Enough products that the inserts take a while.
        Db::exec("INSERT INTO cadprod (descricao, revenda, qtestoque) "
                 "SELECT CONCAT('P', seq), 'S', seq FROM seq_1_to_3000");
        // 3 from init() plus 3000 from the sequence: 3003.
        const int produtos = Db::scalar("SELECT COUNT(*) FROM cadprod WHERE revenda = 'S'").toInt();

        // The connection helpers keep per-connection state in a table that is
        // not made for threads: the names are known before the threads start.
        for (const char *nome : {"ws1", "ws2"}) {
            QSqlDatabase db = TestDb::openExtra(nome, kSchema);
            Db::Transaction tx(db);
            tx.commit();
            db.close();
        }
        // Only after the loop's QSqlDatabase handles are gone: Qt warns about removing a
        // connection still in use.
        QSqlDatabase::removeDatabase("ws1");
        QSqlDatabase::removeDatabase("ws2");

        for (int rodada = 0; rodada < 4; ++rodada) {
            // With rows of the previous round left, both stations would answer JaGerado.
            Db::exec("DELETE FROM estoque");
            // A latch counts down once, so each round needs a new one.
            std::latch largada(2);
            QString erros[2];
            ResultadoEstoque res[2] = {};
            auto estacao = [&](int i) {
                const QString nome = QStringLiteral("ws%1").arg(i + 1);
                // An exception leaving a thread's function would terminate the program. Its text
                // goes into the station's own slot, read only after the join.
                try {
                    {
                        // Opened in the thread that uses it, as Qt requires, and in an inner block
                        // so that the handle is gone before removeDatabase.
                        QSqlDatabase db = TestDb::openExtra(nome, kSchema);
                        largada.arrive_and_wait();
                        res[i] = GeraEstoqueDiario(db);
                        db.close();
                    }
                } catch (const std::exception &e) {
                    erros[i] = QString::fromUtf8(e.what());
                }
                QSqlDatabase::removeDatabase(nome);
            };
            std::thread a(estacao, 0), b(estacao, 1);
            // Both joins come before any check: a failed check returns, and destroying a thread
            // not yet joined terminates the program.
            a.join();
            b.join();
            QVERIFY2(erros[0].isEmpty(), qPrintable(erros[0]));
            QVERIFY2(erros[1].isEmpty(), qPrintable(erros[1]));
            // Two full generations would leave 6006 rows instead of 3003.
            QCOMPARE(linhasHoje(), produtos);
            // Either station may win, so the results are counted rather than tied to an index.
            QCOMPARE(int(res[0] == ResultadoEstoque::Gerado) + int(res[1] == ResultadoEstoque::Gerado), 1);
            QCOMPARE(int(res[0] == ResultadoEstoque::JaGerado) + int(res[1] == ResultadoEstoque::JaGerado), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TstEstoqueDiario)
#include "tst_estoquediario.moc"
