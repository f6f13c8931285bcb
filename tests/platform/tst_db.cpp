#include "platform/db.h"
#include "schema/migrator.h"
#include "tests/common/testdb.h"

#include <QTest>

class TstDb : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TestDb::createFresh(QStringLiteral("tst_db")); }

    void transactionRollsBackAll()
    {
        Db::exec("CREATE TABLE t_tx (id INT PRIMARY KEY, v VARCHAR(10)) ENGINE=InnoDB");
        try {
            Db::Transaction tx;
            Db::exec("INSERT INTO t_tx VALUES (?, ?)", {1, "a"});
            Db::exec("INSERT INTO t_tx VALUES (?, ?)", {2, "b"});
            Db::exec("INSERT INTO t_tx VALUES (?, ?)", {1, "dup"});   // fails: duplicate key
            tx.commit();
            QFAIL("the third statement should have failed");
        } catch (const Db::Error &) {
        }
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM t_tx").toInt(), 0);
    }

    void nestedGuardsCommitOnce()
    {
        Db::exec("CREATE TABLE t_nest (id INT PRIMARY KEY) ENGINE=InnoDB");
        {
            Db::Transaction outer;
            {
                Db::Transaction inner;
                Db::exec("INSERT INTO t_nest VALUES (?)", {1});
                inner.commit();
            }
            // Not yet visible to another connection: only the outermost commits.
            QSqlDatabase other = TestDb::openExtra("other", "tst_db");
            QCOMPARE(Db::scalar("SELECT COUNT(*) FROM t_nest", {}, other).toInt(), 0);
            outer.commit();
            QCOMPARE(Db::scalar("SELECT COUNT(*) FROM t_nest", {}, other).toInt(), 1);
        }
        // An inner failure undoes the outer work too.
        try {
            Db::Transaction outer;
            Db::exec("INSERT INTO t_nest VALUES (?)", {2});
            {
                Db::Transaction inner;
                Db::exec("INSERT INTO t_nest VALUES (?)", {1});   // duplicate
                inner.commit();
            }
            outer.commit();
            QFAIL("should have thrown");
        } catch (const Db::Error &) {
        }
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM t_nest").toInt(), 1);
    }

    void boundTextRoundTrips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << QStringLiteral("D'ÁVILA \"X\" ' OR '1'='1");
        QTest::newRow("backslashes") << QStringLiteral("C:\\bkp\\sys.txt \\' \\\\");
        QTest::newRow("accents") << QStringLiteral("Ação São João çÇ ãõ ü");
        QTest::newRow("sql") << QStringLiteral("x'); DROP TABLE t_rt; --");
    }
    void boundTextRoundTrips()
    {
        QFETCH(QString, text);
        Db::exec("CREATE TABLE IF NOT EXISTS t_rt (id INT AUTO_INCREMENT PRIMARY KEY, v VARCHAR(200))");
        Db::exec("DELETE FROM t_rt");
        Db::exec("INSERT INTO t_rt (v) VALUES (?)", {text});
        QCOMPARE(Db::scalar("SELECT v FROM t_rt").toString(), text);
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM t_rt WHERE v = ?", {text}).toInt(), 1);
    }

    void errorCarriesMessage()
    {
        try {
            Db::exec("SELECT * FROM tabela_que_nao_existe");
            QFAIL("should have thrown");
        } catch (const Db::Error &e) {
            QVERIFY(e.message().contains("tabela_que_nao_existe"));
        }
    }

    void checkedNameTakesPlainNamesOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "cadcliente" << true;
        QTest::newRow("mixed case, digits, underscore") << "_Tab_1" << true;
        QTest::newRow("trailing newline") << "cadcliente\n" << false;
        QTest::newRow("leading newline") << "\ncadcliente" << false;
        QTest::newRow("inner newline") << "cad\ncliente" << false;
        QTest::newRow("blank") << "cad cliente" << false;
        QTest::newRow("quote") << "cad`cliente" << false;
        QTest::newRow("leading digit") << "1cad" << false;
        QTest::newRow("empty") << "" << false;
    }
    void checkedNameTakesPlainNamesOnly()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        bool ok = true;
        try {
            QCOMPARE(Db::checkedName(name), name);
        } catch (const std::invalid_argument &) {
            ok = false;
        }
        QCOMPARE(ok, accepted);
    }

    void duplicateKeyIsRecognised()
    {
        Db::exec("CREATE TABLE t_dup (id INT PRIMARY KEY, doc VARCHAR(20), UNIQUE KEY uq_t_dup_doc (doc))");
        Db::exec("INSERT INTO t_dup VALUES (1, 'A')");
        try {
            Db::exec("INSERT INTO t_dup VALUES (?, ?)", {2, "A"});
            QFAIL("the unique key should refuse the row");
        } catch (const Db::Error &e) {
            QCOMPARE(e.code(), QString("1062"));
            QVERIFY(e.isDuplicateKey());
            QVERIFY(e.isDuplicateKey("uq_t_dup_doc"));
            QVERIFY(!e.isDuplicateKey("uq_t_dup"));
            QVERIFY(!e.isDuplicateKey("PRIMARY"));
        }
        try {
            Db::exec("INSERT INTO t_dup VALUES (?, ?)", {1, "B"});
            QFAIL("the primary key should refuse the row");
        } catch (const Db::Error &e) {
            QVERIFY(e.isDuplicateKey("PRIMARY"));
            QVERIFY(!e.isDuplicateKey("uq_t_dup_doc"));
        }
    }

    void serverComparesTableNamesWithoutCase()
    {
        Db::checkCaseInsensitiveTableNames();
        Db::exec("CREATE TABLE MixedCase (id INT)");
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM mixedcase").toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TstDb)
#include "tst_db.moc"
