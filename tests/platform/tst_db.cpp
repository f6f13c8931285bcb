#include "platform/db.h"
#include "platform/emtransacao.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/pecassql.h"
#include "platform/registrofalhas.h"
#include "platform/settings.h"
#include "schema/migrator.h"
#include "tests/common/erropadrao.h"
#include "tests/common/outraestacao.h"
#include "tests/common/testdb.h"

#include <QFile>
#include <QTest>

#include <chrono>
#include <future>
#include <thread>

namespace {

// What the screens' kit answers for the tables of these tests: the boxes
// that write their columns (none writes t_txt.longo nor t_semcaixa's).
QString caixaDaColuna(const QString &tabela, const QString &coluna, const QString &)
{
    static const QHash<QString, QString> caixas{{"t_txt.curto", "Texto Curto"}, {"t_dup.doc", "Documento"},
                                                {"t_dup.id", "Código"},         {"t_dup2.serie", "Série"},
                                                {"t_dup2.numero", "Número"}};
    return caixas.value(tabela.toLower() + QLatin1Char('.') + coluna.toLower());
}

// A text's bytes as the digits of a hexadecimal literal, and as the ones
// and zeros of a bit literal.
QString hexa(const QByteArray &texto)
{
    return QString::fromLatin1(texto.toHex());
}
QString bits(const QByteArray &texto)
{
    QString r;
    for (const char c : texto)
        r += QStringLiteral("%1").arg(uint(uchar(c)), 8, 2, QLatin1Char('0'));
    return r;
}
// The text in UTF-16, most significant byte first.
QByteArray utf16(const QString &texto)
{
    QByteArray r;
    for (const QChar c : texto) {
        r += char(c.unicode() >> 8);
        r += char(c.unicode() & 0xFF);
    }
    return r;
}

QString registro()
{
    QFile f(RegistroFalhas::caminho());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TstDb : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(QStringLiteral("tst_db"));
        Db::defineNomeDaColuna(caixaDaColuna);
    }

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

    // The server's sum of a money column, to the centavo past 90 trillion,
    // where a double's sum (the server's SUM, or a decimal as the driver
    // reads it) no longer holds it; each row rounded as the screens round
    // it; a sum past 64 bits is reported, never wrapped.
    void somaCentavosExata_data()
    {
        QTest::addColumn<QList<double>>("valores");
        QTest::addColumn<qint64>("centavos");
        const double maior = 9999999999999.99;
        QTest::newRow("nenhuma linha") << QList<double>{} << Q_INT64_C(0);
        QTest::newRow("meio centavo") << QList<double>{1.005, 0.015} << Q_INT64_C(103);
        QTest::newRow("alem de 90 trilhoes")
            << QList<double>{maior, maior, maior, maior, maior, maior, maior, maior, maior, maior, 0.01, -0.02}
            << Q_INT64_C(9999999999999989);
        QTest::newRow("alem de 64 bits") << QList<double>{9.2e16, 9.2e16} << kCentavosForaDoAlcance;
        // Rows of more than six decimals (a quantity of three times a cost
        // of four): each to its centavo as the screens show it, 0,0049995
        // as 0,00 (cut at six decimals first it became 0,005000, then 0,01).
        QTest::newRow("sete casas") << QList<double>{0.0049995, 0.0049995, 0.0150004} << Q_INT64_C(2);
        // The noise of a product of decimals read at fifteen digits:
        // 3 x 1,005 is 3,0149999999999997 as a double and 3,02 on screen.
        QTest::newRow("ruido do produto") << QList<double>{3 * 1.005, 0.3 * 0.285} << Q_INT64_C(311);
        // Figures a hair from a half centavo, either side, as doubles hold
        // them (2,675 is 2,67499999999999982...), beside plain ones.
        QTest::newRow("rente ao meio centavo")
            << QList<double>{2.675, 1234.565, 0.145, 3 * 10.005, -2.675, 1e-16, 19.99, 0.005 - 1e-12, 7.0}
            << Q_INT64_C(129173);
    }

    void somaCentavosExata()
    {
        QFETCH(QList<double>, valores);
        QFETCH(qint64, centavos);
        Db::exec("CREATE TABLE IF NOT EXISTS t_soma (id INT AUTO_INCREMENT PRIMARY KEY, valor DOUBLE)");
        Db::exec("DELETE FROM t_soma");
        for (double v : valores)
            Db::exec("INSERT INTO t_soma (valor) VALUES (?)", {v});
        QCOMPARE(Db::centavos(Db::scalar(QStringLiteral("SELECT ") + Db::somaCentavos(QStringLiteral("valor"))
                                         + QStringLiteral(" FROM t_soma"))),
                 centavos);
        // Each row as the program rounds it.
        if (centavos != kCentavosForaDoAlcance) {
            qint64 linhas = 0;
            for (double v : valores)
                linhas += Centavos(v);
            QCOMPARE(linhas, centavos);
        }
    }

    // An expression that carries a value to bind (a line left out of its
    // order's sum) binds it once, in both sums.
    void somaComValorAVincular()
    {
        Db::exec("CREATE TABLE IF NOT EXISTS t_soma (id INT AUTO_INCREMENT PRIMARY KEY, valor DOUBLE)");
        Db::exec("DELETE FROM t_soma");
        for (double v : {1.005, 2.5, 7.0})
            Db::exec("INSERT INTO t_soma (valor) VALUES (?)", {v});
        const QVariant fora = Db::scalar("SELECT MAX(id) FROM t_soma");
        const auto r = Db::first(QStringLiteral("SELECT ") + Db::somaCentavos(QStringLiteral("IF(id = ?, 0, valor)"))
                                     + QStringLiteral(", ") + Db::somaExata(QStringLiteral("IF(id = ?, valor, 0)"), 3)
                                     + QStringLiteral(" FROM t_soma"),
                                 {fora, fora});
        QVERIFY(r);
        QCOMPARE(Db::centavos(r->value(0)), Q_INT64_C(351));
        QCOMPARE(r->value(1).toString(), QStringLiteral("7.000"));
    }

    // A sum at more decimals than the centavo (a stock's value at three)
    // is the sum of its rows as a list prints them, each by its mask.
    void somaExataNasCasasDaLinha_data()
    {
        QTest::addColumn<QList<double>>("valores");
        QTest::addColumn<QString>("soma");
        // 1,000 + 0,001 + 0,111 + 0,000 (0,999 x 0,0005) + 0,001.
        QTest::newRow("linha impressa 0,000") << QList<double>{1, 0.001, 0.111, 0.999 * 0.0005, 0.001} << "1.113";
        QTest::newRow("meio milesimo") << QList<double>{0.0005, 1.0005, -0.0005} << "1.001";
        QTest::newRow("nenhuma linha") << QList<double>{} << "0.000";
    }

    void somaExataNasCasasDaLinha()
    {
        QFETCH(QList<double>, valores);
        QFETCH(QString, soma);
        Db::exec("CREATE TABLE IF NOT EXISTS t_soma (id INT AUTO_INCREMENT PRIMARY KEY, valor DOUBLE)");
        Db::exec("DELETE FROM t_soma");
        double impressas = 0;
        for (double v : valores) {
            Db::exec("INSERT INTO t_soma (valor) VALUES (?)", {v});
            impressas += ParseValor(FormatFloat(QStringLiteral("0.000"), v));
        }
        const QString lida = Db::scalar(QStringLiteral("SELECT ") + Db::somaExata(QStringLiteral("valor"), 3)
                                        + QStringLiteral(" FROM t_soma"))
                                 .toString();
        QCOMPARE(lida, soma);
        QCOMPARE(FormatFloat(QStringLiteral("0.000"), impressas), FormatFloat(QStringLiteral("0.000"), lida.toDouble()));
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
            // The person reads Portuguese; the server's words stay for the log.
            QVERIFY(e.servidor().contains("tabela_que_nao_existe"));
            QCOMPARE(e.code(), QString("1146"));
            QCOMPARE(e.message(), QString("O banco de dados recusou a operação (erro 1146). A leitura não foi feita:"
                                          " nada desta operação foi gravado."));
        }
    }

    // A text its column cannot keep is refused before the statement runs, in
    // Portuguese, whatever the statement's shape; a text that fits is stored
    // byte for byte (a VARCHAR counts characters, a TEXT bytes). A statement
    // whose values the kit cannot place is refused by the server, and that
    // refusal is said in Portuguese too.
    void textoAlemDaColuna_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QString>("recusa");   // the start of the refusal; empty: stored
        const QString e = QStringLiteral("\U0001F600");
        const QString curto = "O campo Texto Curto aceita no máximo 5 caracteres (foram digitados 6).";
        // No box writes it: the refusal names none, never the column.
        const QString longo = "Um dos textos ocupa 65.536 bytes, e o banco de dados guarda no máximo 65.535";
        QTest::newRow("insert: five emoji in five") << "INSERT INTO t_txt (curto) VALUES (?)"
                                                    << QVariantList{e + e + e + e + e} << "";
        QTest::newRow("insert: six characters") << "INSERT INTO t_txt (curto) VALUES (?)" << QVariantList{"abcdef"}
                                                << curto;
        QTest::newRow("insert: after a number") << "INSERT INTO t_txt (n, curto) VALUES (?, ?)"
                                                << QVariantList{1, "abcde" + e} << curto;
        QTest::newRow("insert: a literal question mark before") << "INSERT INTO t_txt (longo, curto) VALUES ('?', ?)"
                                                                << QVariantList{"abcdef"} << curto;
        QTest::newRow("insert: an expression before") << "INSERT INTO t_txt (n, curto) VALUES (COALESCE(?, 0), ?)"
                                                      << QVariantList{1, "abcdef"} << curto;
        QTest::newRow("insert: second row of two") << "INSERT INTO t_txt (curto) VALUES (?), (?)"
                                                   << QVariantList{"ok", "abcdef"} << curto;
        QTest::newRow("insert ... set") << "INSERT INTO t_txt SET n = ?, curto = ?" << QVariantList{2, "abcdef"}
                                        << curto;
        QTest::newRow("update") << "UPDATE t_txt SET n = ?, curto = ? WHERE id = ?" << QVariantList{3, "abcdef", 1}
                                << curto;
        QTest::newRow("update, quoted and qualified") << "UPDATE `t_txt` SET `t_txt`.`curto` = ? WHERE id = ?"
                                                      << QVariantList{"abcdef", 1} << curto;
        QTest::newRow("update through an alias") << "UPDATE t_txt AS x SET x.n = ?, x.curto = ? WHERE x.id = 1"
                                                 << QVariantList{4, "abcdef"} << curto;
        // The shape of an order's save: a derived table and joins by alias.
        const QString juntas = "UPDATE t_txt x JOIN (SELECT ? AS um) d ON d.um = x.id"
                               " LEFT JOIN t_txt y ON y.id = x.id SET x.n = d.um + ?, y.curto = ? WHERE x.id = 1";
        QTest::newRow("joined update: six characters") << juntas << QVariantList{1, 2, "abcdef"} << curto;
        QTest::newRow("joined update: five emoji") << juntas << QVariantList{1, 2, e + e + e + e + e} << "";
        QTest::newRow("joined update: comma list") << "UPDATE t_txt a, t_txt b SET b.curto = ? WHERE a.id = b.id"
                                                   << QVariantList{"abcdef"} << curto;
        QTest::newRow("text: 65.535 bytes") << "INSERT INTO t_txt (longo) VALUES (?)"
                                            << QVariantList{QString(32767, QChar(0xE7)) + 'a'} << "";
        QTest::newRow("text: 65.536 bytes") << "INSERT INTO t_txt (longo) VALUES (?)"
                                            << QVariantList{QString(32768, QChar(0xE7))} << longo;
        QTest::newRow("placed by the server only") << "INSERT INTO t_txt (curto) SELECT ?" << QVariantList{"abcdef"}
                                                   << "O texto do campo Texto Curto é maior do que o banco de dados"
                                                      " guarda. A gravação não foi feita: nada desta operação foi"
                                                      " gravado.";
        QTest::newRow("placed by the server only, no box") << "INSERT INTO t_txt (longo) SELECT ?"
                                                           << QVariantList{QString(65536, QLatin1Char('a'))}
                                                           << "Um dos textos é maior do que o banco de dados guarda."
                                                              " A gravação não foi feita: nada desta operação foi"
                                                              " gravado.";
    }
    void textoAlemDaColuna()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, valores);
        QFETCH(QString, recusa);
        Db::exec("CREATE TABLE IF NOT EXISTS t_txt (id INT AUTO_INCREMENT PRIMARY KEY, n INT, curto VARCHAR(5),"
                 " longo TEXT) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
        Db::exec("DELETE FROM t_txt");
        Db::exec("INSERT INTO t_txt (id, curto) VALUES (1, 'x')");
        const QString antes = Db::scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', id, n, HEX(curto), HEX(longo)))"
                                         " FROM t_txt").toString();
        try {
            Db::Transaction t;
            Db::exec(sql, valores);
            t.commit();
            QVERIFY2(recusa.isEmpty(), "the text was not refused");
        } catch (const Db::Error &erro) {
            QVERIFY2(!recusa.isEmpty(), qPrintable(erro.message()));
            QVERIFY2(erro.message().startsWith(recusa), qPrintable(erro.message()));
            QVERIFY2(erro.message().endsWith(QStringLiteral("nada desta operação foi gravado.")),
                     qPrintable(erro.message()));
            QCOMPARE(Db::scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', id, n, HEX(curto), HEX(longo))) FROM t_txt")
                         .toString(),
                     antes);
            return;
        }
        const QString texto = valores.last().toString();
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM t_txt WHERE HEX(curto) = ? OR HEX(longo) = ?",
                            {texto.toUtf8().toHex().toUpper(), texto.toUtf8().toHex().toUpper()})
                     .toInt(),
                 1);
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

    // A unique key that refuses a row names the boxes whose values repeat:
    // the key's column, the columns of a key of several, the record's code
    // for its primary key; a key no box writes is said without a name.
    void chaveRepetidaNomeiaACaixa_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QString>("recusa");
        const QString fim = " A gravação não foi feita: nada desta operação foi gravado.";
        QTest::newRow("a key of one column") << "INSERT INTO t_dup VALUES (?, ?)" << QVariantList{2, "A"}
                                             << "Já existe outro registro com o mesmo valor no campo Documento, que não"
                                                " pode se repetir." + fim;
        QTest::newRow("the record's key") << "INSERT INTO t_dup VALUES (?, ?)" << QVariantList{1, "B"}
                                          << "Já existe outro registro com o mesmo valor no campo Código, que não"
                                             " pode se repetir." + fim;
        QTest::newRow("a key of two columns") << "INSERT INTO t_dup2 (serie, numero) VALUES (?, ?)"
                                              << QVariantList{"1", 10}
                                              << "Já existe outro registro com os mesmos valores nos campos Série e"
                                                 " Número, que não podem se repetir juntos." + fim;
        QTest::newRow("an update that repeats") << "UPDATE t_dup d SET d.doc = ? WHERE d.id = 1" << QVariantList{"C"}
                                                << "Já existe outro registro com o mesmo valor no campo Documento, que"
                                                   " não pode se repetir. A alteração não foi feita: nada desta"
                                                   " operação foi gravado.";
        QTest::newRow("a key no box writes") << "INSERT INTO t_semcaixa VALUES (?)" << QVariantList{"X"}
                                             << "Já existe um registro com este mesmo dado, que não pode se repetir."
                                                    + fim;
    }
    void chaveRepetidaNomeiaACaixa()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, valores);
        QFETCH(QString, recusa);
        Db::exec("CREATE TABLE IF NOT EXISTS t_dup (id INT PRIMARY KEY, doc VARCHAR(20), UNIQUE KEY uq_t_dup_doc (doc))");
        Db::exec("CREATE TABLE IF NOT EXISTS t_dup2 (id INT AUTO_INCREMENT PRIMARY KEY, serie VARCHAR(3), numero INT,"
                 " UNIQUE KEY uq_t_dup2_nota (serie, numero))");
        Db::exec("CREATE TABLE IF NOT EXISTS t_semcaixa (codigo VARCHAR(5) PRIMARY KEY)");
        Db::exec("DELETE FROM t_dup");
        Db::exec("DELETE FROM t_dup2");
        Db::exec("DELETE FROM t_semcaixa");
        Db::exec("INSERT INTO t_dup VALUES (1, 'A'), (3, 'C')");
        Db::exec("INSERT INTO t_dup2 (serie, numero) VALUES ('1', 10)");
        Db::exec("INSERT INTO t_semcaixa VALUES ('X')");
        try {
            Db::Transaction t;
            Db::exec(sql, valores);
            t.commit();
            QFAIL("the unique key should refuse the row");
        } catch (const Db::Error &e) {
            QVERIFY(e.isDuplicateKey());
            QCOMPARE(e.message(), recusa);
        }
    }

    // Every refusal of the server is written to the log with its own words,
    // the statement's digest and how many values of what kind, and a
    // person's message never carries them; no literal's or value's text, no
    // password reaches the log.
    void recusaVaiParaORegistro_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QStringList>("anotado");
        QTest::addColumn<QStringList>("fora");   // never in the log
        QTest::newRow("a duplicate key")
            << "INSERT INTO t_reg (id, nome) VALUES (?, ?)" << QVariantList{1, "MARIA DAS DORES"}
            << QStringList{"erro 1062 do servidor: Duplicate entry '...' for key '...'",
                           "comando: INSERT INTO t_reg (id, nome) VALUES (?, ?)\n", "valores: 2 (inteiro, texto)"}
            << QStringList{"MARIA"};
        QTest::newRow("a column that does not exist")
            << "UPDATE t_reg SET nome = ?, idade = ? WHERE id = ?" << QVariantList{"JOSÉ", 40, 1}
            << QStringList{"erro 1054 do servidor: Unknown column 'idade'", "valores: 3 (texto, inteiro, inteiro)"}
            << QStringList{"JOSÉ"};
        // A statement that can carry a secret goes as its leading words only,
        // its values and the server's words about it up to the first that
        // may repeat it: nothing after them, whatever quotes it uses.
        QTest::newRow("a password column") << "INSERT INTO t_reg (id, nome, senha) VALUES (?, ?, ?)"
                                           << QVariantList{1, "ANA", "segredo1"}
                                           << QStringList{"erro 1062 do servidor: Duplicate entry …\n",
                                                          "comando: INSERT INTO …\n",
                                                          "valores: 3 (inteiro, texto, texto)"}
                                           << QStringList{"segredo1", "t_reg", "ANA"};
        QTest::newRow("the users' passwords") << "UPDATE cadusuario SET senha = ?, naoexiste = 1 WHERE login = 'ANA'"
                                              << QVariantList{"segredo2"}
                                              << QStringList{"erro 1054 do servidor: Unknown column …\n",
                                                             "comando: UPDATE …\n"}
                                              << QStringList{"segredo2", "ANA", "naoexiste", "cadusuario"};
        // Statements that carry a password or a key in a literal or a value:
        // each kind fails here (the user and the server exist already, or a
        // name is wrong), and neither the log nor standard error holds it.
        QTest::newRow("CREATE USER, the second time")
            << "CREATE USER 'zt_tstdb'@'localhost' IDENTIFIED BY 'segredoCriar3'" << QVariantList()
            << QStringList{"erro 1396 do servidor: Operation CREATE USER failed for …\n", "comando: CREATE USER …\n"}
            << QStringList{"segredoCriar3", "zt_tstdb"};
        QTest::newRow("ALTER USER ... IDENTIFIED BY")
            << "ALTER USER 'zt_nenhum'@'localhost' IDENTIFIED BY 'segredoAlterar4'" << QVariantList()
            << QStringList{"erro 1396 do servidor: Operation ALTER USER failed for …\n", "comando: ALTER USER …\n"}
            << QStringList{"segredoAlterar4", "zt_nenhum"};
        QTest::newRow("SET PASSWORD")
            << "SET PASSWORD FOR 'zt_nenhum'@'localhost' = PASSWORD('segredoSenha5')" << QVariantList()
            << QStringList{"comando: SET PASSWORD FOR …\n"} << QStringList{"segredoSenha5", "zt_nenhum"};
        QTest::newRow("GRANT ... IDENTIFIED BY")
            << "GRANT SELECT ON tst_db.t_nao_existe TO 'zt_tstdb'@'localhost' IDENTIFIED BY 'segredoGrant6'"
            << QVariantList() << QStringList{"comando: GRANT SELECT …\n"}
            << QStringList{"segredoGrant6", "zt_tstdb", "t_nao_existe"};
        QTest::newRow("IDENTIFIED VIA ... USING PASSWORD()")
            << "CREATE USER 'zt_tstdb'@'localhost' IDENTIFIED VIA mysql_native_password USING PASSWORD('segredoVia7')"
            << QVariantList() << QStringList{"erro 1396 do servidor", "comando: CREATE USER …\n"}
            << QStringList{"segredoVia7", "mysql_native_password"};
        QTest::newRow("a syntax error that quotes the password")
            << "CREATE USER IDENTIFIED BY 'segredoSintaxe8'" << QVariantList()
            << QStringList{"erro 1064 do servidor: You have an error in your SQL syntax;", "to use near …\n",
                           "comando: CREATE USER …\n"}
            << QStringList{"segredoSintaxe8", "at line"};
        QTest::newRow("CREATE SERVER ... PASSWORD")
            << "CREATE SERVER zt_tstdb FOREIGN DATA WRAPPER mysql OPTIONS (HOST '127.0.0.1', USER 'zt_tstdb',"
               " PASSWORD 'segredoServidor9')"
            << QVariantList() << QStringList{"comando: CREATE SERVER …\n"} << QStringList{"segredoServidor9", "zt_tstdb"};
        QTest::newRow("CHANGE MASTER ... MASTER_PASSWORD")
            << "CHANGE MASTER TO MASTER_PASSWORD = 'segredoReplica10', MASTER_NADA = 1" << QVariantList()
            << QStringList{"erro 1064 do servidor", "comando: CHANGE MASTER …\n"}
            << QStringList{"segredoReplica10", "MASTER_NADA"};
        QTest::newRow("a connection string")
            << "CREATE TABLE t_reg (id INT) ENGINE=FEDERATED CONNECTION='mysql://zt:segredoConexao11@127.0.0.1:1/x/t'"
            << QVariantList() << QStringList{"comando: CREATE TABLE …\n"} << QStringList{"segredoConexao11", "mysql://"};
        QTest::newRow("an executable comment")
            << "/*!CREATE USER 'zt_tstdb'@'localhost' IDENTIFIED BY 'segredoComentario12' */" << QVariantList()
            << QStringList{"erro 1396 do servidor", "comando: CREATE USER …\n"} << QStringList{"segredoComentario12"};
        QTest::newRow("a password bound as a value")
            << "SET PASSWORD FOR 'zt_nenhum'@'localhost' = PASSWORD(?)" << QVariantList{"segredoValor13"}
            << QStringList{"valores: 1 (texto)"} << QStringList{"segredoValor13"};
        QTest::newRow("a key bound to an encryption function")
            << "SELECT AES_ENCRYPT(nome, ?) FROM t_reg_nao_existe" << QVariantList{"segredoChave14"}
            << QStringList{"erro 1146 do servidor: Table …\n", "comando: SELECT …\n", "valores: 1 (texto)"}
            << QStringList{"segredoChave14", "t_reg_nao_existe"};
        // The password in every spelling the server reads, or refuses to:
        // without quotes, in backquotes, as a name PASSWORD() is given, in
        // typographic quotes, in small letters.
        QTest::newRow("IDENTIFIED BY without quotes")
            << "CREATE USER 'zt3'@'localhost' IDENTIFIED BY KSEGREDO1" << QVariantList()
            << QStringList{"erro 1064 do servidor: You have an error in your SQL syntax;", "comando: CREATE USER …\n"}
            << QStringList{"KSEGREDO1", "zt3"};
        QTest::newRow("IDENTIFIED BY in backquotes")
            << "CREATE USER 'zt3'@'localhost' IDENTIFIED BY `KSEGREDO2`" << QVariantList()
            << QStringList{"erro 1064 do servidor", "comando: CREATE USER …\n"} << QStringList{"KSEGREDO2"};
        QTest::newRow("PASSWORD() of a name")
            << "SET PASSWORD FOR 'a'@'x' = PASSWORD(KSEGREDO3)" << QVariantList()
            << QStringList{"comando: SET PASSWORD FOR …\n"} << QStringList{"KSEGREDO3"};
        QTest::newRow("ALTER USER ... IDENTIFIED BY without quotes")
            << "ALTER USER 'zt_tstdb'@'localhost' IDENTIFIED BY KSEGREDO9" << QVariantList()
            << QStringList{"erro 1064 do servidor", "comando: ALTER USER …\n"} << QStringList{"KSEGREDO9"};
        QTest::newRow("typographic single quotes")
            << QStringLiteral("CREATE USER 'zt3'@'localhost' IDENTIFIED BY ‘KSEGREDO23’") << QVariantList()
            << QStringList{"erro 1064 do servidor", "comando: CREATE USER …\n"} << QStringList{"KSEGREDO23"};
        QTest::newRow("typographic double quotes")
            << QStringLiteral("CREATE USER 'zt3'@'localhost' IDENTIFIED BY “KSEGREDO24”") << QVariantList()
            << QStringList{"erro 1064 do servidor", "comando: CREATE USER …\n"} << QStringList{"KSEGREDO24"};
        QTest::newRow("small letters")
            << "create user 'zt3'@'localhost' identified by ksegredo28" << QVariantList()
            << QStringList{"comando: CREATE USER …\n"} << QStringList{"ksegredo28", "KSEGREDO28"};
        QTest::newRow("GRANT ... IDENTIFIED BY without quotes")
            << "GRANT SELECT ON tst_db.t_nao_existe TO 'zt_tstdb'@'localhost' IDENTIFIED BY KSEGREDO29" << QVariantList()
            << QStringList{"comando: GRANT SELECT …\n"} << QStringList{"KSEGREDO29"};
        // The functions that hash or encrypt what they are given, and the
        // server's own tables of accounts.
        QTest::newRow("SHA2") << "SELECT SHA2('KSEGREDO25', 256) FROM t_reg_nao_existe" << QVariantList()
                              << QStringList{"erro 1146 do servidor: Table …\n", "comando: SELECT …\n"}
                              << QStringList{"KSEGREDO25", "t_reg_nao_existe"};
        QTest::newRow("SHA1") << "SELECT SHA1('KSEGREDO30') FROM t_reg_nao_existe" << QVariantList()
                              << QStringList{"comando: SELECT …\n"} << QStringList{"KSEGREDO30"};
        QTest::newRow("SHA") << "SELECT SHA('KSEGREDO31') FROM t_reg_nao_existe" << QVariantList()
                             << QStringList{"comando: SELECT …\n"} << QStringList{"KSEGREDO31"};
        QTest::newRow("MD5") << "UPDATE t_reg SET nome = MD5('KSEGREDO26'), naoexiste = 1" << QVariantList()
                             << QStringList{"erro 1054 do servidor: Unknown column …\n", "comando: UPDATE …\n"}
                             << QStringList{"KSEGREDO26", "naoexiste"};
        QTest::newRow("OLD_PASSWORD") << "SELECT OLD_PASSWORD('KSEGREDO32') FROM t_reg_nao_existe" << QVariantList()
                                      << QStringList{"comando: SELECT …\n"} << QStringList{"KSEGREDO32"};
        QTest::newRow("ENCRYPT") << "SELECT ENCRYPT('KSEGREDO33', 'ab') FROM t_reg_nao_existe" << QVariantList()
                                 << QStringList{"comando: SELECT …\n"} << QStringList{"KSEGREDO33"};
        QTest::newRow("DES_ENCRYPT") << "SELECT DES_ENCRYPT(nome, 'KSEGREDO34') FROM t_reg_nao_existe" << QVariantList()
                                     << QStringList{"comando: SELECT …\n"} << QStringList{"KSEGREDO34"};
        QTest::newRow("ENCODE") << "SELECT ENCODE(nome, 'KSEGREDO35') FROM t_reg_nao_existe" << QVariantList()
                                << QStringList{"comando: SELECT …\n"} << QStringList{"KSEGREDO35"};
        QTest::newRow("AES_ENCRYPT with a literal key")
            << "SELECT AES_ENCRYPT(nome, 'KSEGREDO36') FROM t_reg_nao_existe" << QVariantList()
            << QStringList{"comando: SELECT …\n"} << QStringList{"KSEGREDO36"};
        QTest::newRow("JSON_SET of authentication_string on mysql.global_priv")
            << "UPDATE mysql.global_priv SET Priv = JSON_SET(Priv, '$.authentication_string', 'KSEGREDO27')"
               " WHERE naoexiste = 1"
            << QVariantList() << QStringList{"comando: UPDATE …\n"} << QStringList{"KSEGREDO27", "naoexiste"};
        QTest::newRow("authentication_string of mysql.user")
            << "UPDATE mysql.user SET authentication_string = 'KSEGREDO37' WHERE naoexiste = 1" << QVariantList()
            << QStringList{"comando: UPDATE …\n"} << QStringList{"KSEGREDO37"};
        QTest::newRow("a JSON path that names the password")
            << "UPDATE t_reg SET nome = JSON_VALUE('{\"password\": \"KSEGREDO38\"}', '$.password'), naoexiste = 1"
            << QVariantList() << QStringList{"comando: UPDATE …\n"} << QStringList{"KSEGREDO38"};
        // A statement that runs a text of its own: the text is read as a
        // statement (its doubled quotes undone); one the log cannot read
        // (a variable, an expression, a statement prepared earlier) may hold
        // a secret. A text without one is written whole.
        QTest::newRow("EXECUTE IMMEDIATE of CREATE USER")
            << "EXECUTE IMMEDIATE 'CREATE USER ''zt_tstdb''@''localhost'' IDENTIFIED BY ''segredoImediato39'''"
            << QVariantList() << QStringList{"comando: EXECUTE …\n"} << QStringList{"segredoImediato39", "zt_tstdb"};
        QTest::newRow("PREPARE ... FROM of CREATE USER")
            << "PREPARE zt_s FROM 'CREATE USER IDENTIFIED BY ''segredoPreparado40'''" << QVariantList()
            << QStringList{"comando: PREPARE …\n"} << QStringList{"segredoPreparado40", "zt_s"};
        QTest::newRow("PREPARE ... FROM in double quotes")
            << "PREPARE zt_s FROM \"ALTER USER 'zt_nenhum'@'localhost' IDENTIFIED BY 'segredoAspas41'\"" << QVariantList()
            << QStringList{"comando: PREPARE …\n"} << QStringList{"segredoAspas41", "zt_nenhum"};
        QTest::newRow("EXECUTE IMMEDIATE of two literals joined")
            << "EXECUTE IMMEDIATE 'CREATE USER ''zt_tstdb''@''localhost'' ' 'IDENTIFIED BY ''segredoJunto42'''"
            << QVariantList() << QStringList{"comando: EXECUTE …\n"} << QStringList{"segredoJunto42"};
        QTest::newRow("EXECUTE IMMEDIATE with an introducer")
            << "EXECUTE IMMEDIATE _utf8mb4'GRANT SELECT ON tst_db.t_nao_existe TO ''zt_tstdb''@''localhost''"
               " IDENTIFIED BY ''segredoIntroducao43'''"
            << QVariantList() << QStringList{"comando: EXECUTE …\n"} << QStringList{"segredoIntroducao43"};
        QTest::newRow("EXECUTE IMMEDIATE within EXECUTE IMMEDIATE")
            << "EXECUTE IMMEDIATE 'EXECUTE IMMEDIATE ''CREATE USER ''''zt_tstdb''''@''''localhost'''' IDENTIFIED BY"
               " ''''segredoAninhado44'''''''"
            << QVariantList() << QStringList{"comando: EXECUTE …\n"} << QStringList{"segredoAninhado44"};
        QTest::newRow("EXECUTE IMMEDIATE in small letters")
            << "execute immediate 'create user ''zt_tstdb''@''localhost'' identified by ''segredoMinusculas45'''"
            << QVariantList() << QStringList{"comando: EXECUTE …\n"} << QStringList{"segredoMinusculas45"};
        QTest::newRow("EXECUTE IMMEDIATE in an executable comment")
            << "/*!EXECUTE IMMEDIATE 'CREATE USER ''zt_tstdb''@''localhost'' IDENTIFIED BY ''segredoComentario46''' */"
            << QVariantList() << QStringList{"comando: EXECUTE …\n"} << QStringList{"segredoComentario46"};
        QTest::newRow("EXECUTE IMMEDIATE of an expression")
            << "EXECUTE IMMEDIATE CONCAT('CREATE USER ''zt_tstdb''@''localhost'' IDENTIFIED BY ', '''segredoConcat47''')"
            << QVariantList() << QStringList{"comando: EXECUTE …\n"} << QStringList{"segredoConcat47"};
        QTest::newRow("PREPARE ... FROM a variable")
            << "PREPARE zt_s FROM @zt_sem_texto" << QVariantList() << QStringList{"comando: PREPARE …\n"}
            << QStringList{"@zt_sem_texto"};
        QTest::newRow("EXECUTE IMMEDIATE a variable, with a value")
            << "EXECUTE IMMEDIATE @zt_sem_texto USING ?" << QVariantList{"segredoValor48"}
            << QStringList{"comando: EXECUTE …\n", "valores: 1 (texto)"} << QStringList{"segredoValor48", "@zt_sem_texto"};
        QTest::newRow("EXECUTE of a statement prepared earlier, with a value")
            << "EXECUTE zt_nao_preparado USING ?" << QVariantList{"segredoValor49"}
            << QStringList{"comando: EXECUTE …\n", "valores: 1 (texto)"} << QStringList{"segredoValor49", "zt_nao_preparado"};
        QTest::newRow("EXECUTE IMMEDIATE of a text without a secret")
            << "EXECUTE IMMEDIATE 'SELECT nome FROM t_nao_existe_imediato'" << QVariantList()
            << QStringList{"comando: EXECUTE IMMEDIATE ?\n"} << QStringList{"t_nao_existe_imediato"};
        // A text read as the server reads it: its escapes (a tab, a new
        // line, a return), a hexadecimal or bit literal's bytes, a character
        // set's introducer; a text a statement only holds (a variable's) and
        // a text inside a text; a comment. Each is refused (a text to run,
        // already when it is prepared).
        const QByteArray criar = "CREATE USER 'zt_tstdb'@'localhost' IDENTIFIED BY '";
        QTest::newRow("escaped tabs between the words")
            << "EXECUTE IMMEDIATE 'ALTER\\tUSER ''zt_nenhum''@''localhost''\\tIDENTIFIED\\tBY ''segredoTab50'''"
            << QVariantList() << QStringList{"comando: EXECUTE …\n"}
            << QStringList{"segredoTab50", "zt_nenhum", "IDENTIFIED"};
        QTest::newRow("escaped new lines between the words")
            << "EXECUTE IMMEDIATE 'CREATE\\nUSER ''zt_tstdb''@''localhost''\\nIDENTIFIED\\nBY ''segredoLinha51'''"
            << QVariantList() << QStringList{"comando: EXECUTE …\n"}
            << QStringList{"segredoLinha51", "zt_tstdb"};
        QTest::newRow("an escaped tab before AES_ENCRYPT")
            << "EXECUTE IMMEDIATE 'SELECT\\tAES_ENCRYPT(nome,\\t''segredoChave52'') FROM t_reg_nao_existe'"
            << QVariantList() << QStringList{"comando: EXECUTE …\n"}
            << QStringList{"segredoChave52", "t_reg_nao_existe"};
        QTest::newRow("an escaped return after GRANT")
            << "EXECUTE IMMEDIATE 'GRANT\\rSELECT ON tst_db.t_nao_existe TO ''zt_tstdb''@''localhost'' IDENTIFIED BY ''segredoRetorno64'''"
            << QVariantList() << QStringList{"comando: EXECUTE …\n"} << QStringList{"segredoRetorno64", "t_nao_existe"};
        const auto hexaNaoSai = [&](const char *nome, const QString &sql, const QByteArray &segredo) {
            QTest::newRow(nome) << sql << QVariantList() << QStringList{"comando: EXECUTE …\n"}
                                << QStringList{QString::fromLatin1(segredo), hexa(segredo), "zt_tstdb"};
        };
        hexaNaoSai("EXECUTE IMMEDIATE X'...'", "EXECUTE IMMEDIATE X'" + hexa(criar + "segredoHex53'") + "'",
                   "segredoHex53");
        hexaNaoSai("EXECUTE IMMEDIATE x'...'", "EXECUTE IMMEDIATE x'" + hexa(criar + "segredoHex54'") + "'",
                   "segredoHex54");
        hexaNaoSai("EXECUTE IMMEDIATE 0x...", "EXECUTE IMMEDIATE 0x" + hexa(criar + "segredoHex56'"), "segredoHex56");
        hexaNaoSai("EXECUTE IMMEDIATE b'...'", "EXECUTE IMMEDIATE b'" + bits(criar + "segredoBit55'") + "'",
                   "segredoBit55");
        hexaNaoSai("EXECUTE IMMEDIATE 0b...", "EXECUTE IMMEDIATE 0b" + bits(criar + "segredoBit57'"), "segredoBit57");
        hexaNaoSai("EXECUTE IMMEDIATE _utf8mb4 X'...'",
                   "EXECUTE IMMEDIATE _utf8mb4 X'" + hexa(criar + "segredoIntroHex59'") + "'", "segredoIntroHex59");
        hexaNaoSai("EXECUTE IMMEDIATE _utf16 X'...'",
                   "EXECUTE IMMEDIATE _utf16 X'" + hexa(utf16(QString::fromLatin1(criar + "segredoUtf16'"))) + "'",
                   "segredoUtf16");
        QTest::newRow("PREPARE ... FROM X'...'")
            << "PREPARE zt_s FROM X'" + hexa("CREATE USER IDENTIFIED BY 'segredoPreparaHex58'") + "'" << QVariantList()
            << QStringList{"comando: PREPARE …\n"}
            << QStringList{"segredoPreparaHex58", hexa("segredoPreparaHex58"), "zt_s"};
        QTest::newRow("a variable set to a statement with a password")
            << "SET @zt_v = 'CREATE USER ''zt''@''x'' IDENTIFIED BY ''segredoVariavel60''', @@naoexiste = 1"
            << QVariantList() << QStringList{"erro 1193 do servidor: Unknown system variable …\n", "comando: SET …\n"}
            << QStringList{"segredoVariavel60", "naoexiste", "@zt_v"};
        QTest::newRow("a variable set to a statement with escaped quotes")
            << "SET @zt_v = 'ALTER USER \\'zt\\'@\\'x\\' IDENTIFIED BY \\'segredoBarra61\\'', @@naoexiste = 1"
            << QVariantList() << QStringList{"erro 1193 do servidor", "comando: SET …\n"}
            << QStringList{"segredoBarra61", "naoexiste"};
        QTest::newRow("a text inside a text")
            << "SET @zt_v = 'EXECUTE IMMEDIATE X''" + hexa(criar + "segredoAninhadoHex62'") + "''', @@naoexiste = 1"
            << QVariantList() << QStringList{"erro 1193 do servidor", "comando: SET …\n"}
            << QStringList{"segredoAninhadoHex62", hexa("segredoAninhadoHex62"), "naoexiste"};
        QTest::newRow("a password in a comment")
            << "SELECT nome FROM t_reg_nao_existe /* IDENTIFIED BY 'segredoComentario63' */" << QVariantList()
            << QStringList{"erro 1146 do servidor: Table …\n", "comando: SELECT …\n"}
            << QStringList{"segredoComentario63", "t_reg_nao_existe"};
        // Texts without a secret, in the same spellings, go as every
        // statement does: their words, every literal "?".
        const QString semSegredo = hexa("SELECT nome FROM t_nao_existe_hexa");
        QTest::newRow("EXECUTE IMMEDIATE X'...' without a secret")
            << "EXECUTE IMMEDIATE X'" + semSegredo + "'" << QVariantList()
            << QStringList{"comando: EXECUTE IMMEDIATE ?\n"} << QStringList{semSegredo, "t_nao_existe_hexa"};
        QTest::newRow("a variable set to a text with a tab, without a secret")
            << "SET @zt_v = 'linha\\tsem segredo', @@naoexiste = 1" << QVariantList()
            << QStringList{"erro 1193 do servidor: Unknown system variable 'naoexiste'",
                           "comando: SET @zt_v = ?, @@naoexiste = ?\n"}
            << QStringList{"linha", "sem segredo"};
        // A password spelled so that no reading finds it: pieces the server
        // joins, a text bound, the text as its hexadecimal or base64 digits.
        // No literal's or value's text is written, whatever it holds.
        const QString criarUsuario = QStringLiteral("CREATE USER 'zt2'@'localhost' IDENTIFIED BY 'segredoDigitos%1'");
        QTest::newRow("CREATE USER in pieces of a CONCAT")
            << "SET @v = CONCAT('ALT','ER US','ER ''zt2''@''localhost'' IDENT','IFIED B','Y ''segredoConcat65'''),"
               " @@naoexiste = 1"
            << QVariantList()
            << QStringList{"erro 1193 do servidor: Unknown system variable 'naoexiste'",
                           "comando: SET @v = CONCAT(?,?,?,?,?), @@naoexiste = ?\n"}
            << QStringList{"segredoConcat65", "zt2", "IDENT", "ALT"};
        QTest::newRow("CREATE USER bound to a variable")
            << "SET @v = ?, @@naoexiste = 1" << QVariantList{criarUsuario.arg(66)}
            << QStringList{"erro 1193 do servidor: Unknown system variable 'naoexiste'",
                           "comando: SET @v = ?, @@naoexiste = ?\n", "valores: 1 (texto)"}
            << QStringList{"segredoDigitos66", "zt2", "CREATE USER"};
        QTest::newRow("CREATE USER in UNHEX")
            << "SET @v = UNHEX('" + hexa(criarUsuario.arg(67).toUtf8()) + "'), @@naoexiste = 1" << QVariantList()
            << QStringList{"comando: SET @v = UNHEX(?), @@naoexiste = ?\n"}
            << QStringList{"segredoDigitos67", hexa(criarUsuario.arg(67).toUtf8()).left(16)};
        QTest::newRow("CREATE USER in FROM_BASE64")
            << "SET @v = FROM_BASE64('" + QString::fromLatin1(criarUsuario.arg(68).toUtf8().toBase64()) + "'), @@naoexiste = 1"
            << QVariantList() << QStringList{"comando: SET @v = FROM_BASE64(?), @@naoexiste = ?\n"}
            << QStringList{"segredoDigitos68", QString::fromLatin1(criarUsuario.arg(68).toUtf8().toBase64().left(12))};
    }
    void recusaVaiParaORegistro()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, valores);
        QFETCH(QStringList, anotado);
        QFETCH(QStringList, fora);
        Db::exec("CREATE TABLE IF NOT EXISTS t_reg (id INT PRIMARY KEY, nome VARCHAR(40), senha VARCHAR(20))");
        Db::exec("DELETE FROM t_reg");
        Db::exec("INSERT INTO t_reg (id, nome) VALUES (1, 'X')");
        Db::exec("CREATE USER IF NOT EXISTS 'zt_tstdb'@'localhost'");
        Db::exec("CREATE SERVER IF NOT EXISTS zt_tstdb FOREIGN DATA WRAPPER mysql OPTIONS (HOST '127.0.0.1',"
                 " USER 'zt_tstdb')");
        const qsizetype antes = registro().size();
        QString erroPadrao;
        {
            CapturaErroPadrao captura;
            try {
                Db::exec(sql, valores);
                QFAIL("the server should refuse the statement");
            } catch (const Db::Error &e) {
                QVERIFY(!e.servidor().isEmpty());
                QVERIFY2(!e.message().contains(e.servidor()), qPrintable(e.message()));
            }
            erroPadrao = captura.texto();
        }
        const QString novo = registro().mid(antes);
        for (const QString &t : anotado) {
            QVERIFY2(novo.contains(t), qPrintable(t + QStringLiteral("\n---\n") + novo));
            QVERIFY2(erroPadrao.contains(t), qPrintable(t + QStringLiteral("\n---\n") + erroPadrao));
        }
        for (const QString &t : fora) {
            QVERIFY2(!novo.contains(t), qPrintable(t + QStringLiteral("\n---\n") + novo));
            QVERIFY2(!erroPadrao.contains(t), qPrintable(t + QStringLiteral("\n---\n") + erroPadrao));
        }
        QVERIFY(RegistroFalhas::caminho().startsWith(Settings::instance().dataDir()));
    }

    // A literal as the server reads it: what the log judges is what the
    // server would run. Each is read by the server and by the log's reading.
    void literalLidoComoOServidor_data()
    {
        QTest::addColumn<QString>("literal");
        QTest::newRow("escapes") << "'a\\tb\\nc\\rd\\\\e\\'f''g\\\"h\\%i\\_j\\Zk\\bl\\xm\\0n'";
        QTest::newRow("double quotes") << "\"a\"\"b\\\"c'd\"";
        QTest::newRow("X'...'") << "X'414243'";
        QTest::newRow("x'...' of UTF-8") << "x'c3a9'";
        QTest::newRow("0x...") << "0x414243";
        QTest::newRow("0x of an odd count") << "0x4142434";
        QTest::newRow("X'' empty") << "X''";
        QTest::newRow("b'...'") << "b'0100000101000010'";
        QTest::newRow("B'...' short of a byte") << "B'1000001'";
        QTest::newRow("0b...") << "0b1000001";
        QTest::newRow("an introducer") << "_utf8mb4'a\\tb'";
        QTest::newRow("a national text") << "N'a\\nb'";
    }
    void literalLidoComoOServidor()
    {
        QFETCH(QString, literal);
        const QString sql = QStringLiteral("SELECT ") + literal;
        const QList<PecasSql::Peca> ps = PecasSql::pecas(sql);
        QVERIFY(!ps.isEmpty());
        const PecasSql::Peca &p = ps.last();
        QVERIFY(p.tipo == PecasSql::Peca::Literal || p.tipo == PecasSql::Peca::Binario);
        const QVariant v = Db::scalar(sql);
        const QString servidor =
            v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
        QCOMPARE(PecasSql::lido(sql, p), servidor);
    }

    // The log and the one it was rotated to are their owner's alone, also
    // when found readable by others (made by an older version, or copied).
    void registroSoDoDono()
    {
        const QString arquivo = RegistroFalhas::caminho();
        const QFileDevice::Permissions todas = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                               | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                               | QFileDevice::WriteOther | QFileDevice::ExeOther;
        for (const QString &a : {arquivo, arquivo + QStringLiteral(".1")}) {
            QFile f(a);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
            f.close();
            QVERIFY(QFile::setPermissions(a, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                 | QFileDevice::ReadOther));
        }
        try {
            Db::exec("SELECT * FROM t_nao_existe_0600");
            QFAIL("the server should refuse the statement");
        } catch (const Db::Error &) {
        }
        QVERIFY(registro().contains("t_nao_existe_0600"));
        for (const QString &a : {arquivo, arquivo + QStringLiteral(".1")})
            QCOMPARE(QFile::permissions(a) & todas, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A conflict that the transaction's own retry absorbs is no failure: the
    // log keeps only the one that reaches the person, the last try's.
    void conflitoAbsorvidoNaoVaiParaORegistro_data()
    {
        QTest::addColumn<int>("falhas");
        QTest::addColumn<QStringList>("anotadas");   // the tries written to the log
        QTest::newRow("absorbed by the second try") << 1 << QStringList();
        QTest::newRow("the last try refused") << Db::kTentativasTransacao
                                              << QStringList{QStringLiteral("valores: 1 (inteiro)")};
    }
    void conflitoAbsorvidoNaoVaiParaORegistro()
    {
        QFETCH(int, falhas);
        QFETCH(QStringList, anotadas);
        const QString comando = QStringLiteral("UPDATE t_tentativa SET v = ?");
        const qsizetype antes = registro().size();
        int vezes = 0;
        const auto trabalho = [&] {
            ++vezes;
            if (vezes <= falhas)
                throw Db::falhaDoServidor(QSqlError(QStringLiteral("Deadlock"),
                                                    QStringLiteral("Deadlock found when trying to get lock"),
                                                    QSqlError::StatementError, QStringLiteral("1213")),
                                          comando, Db::main(), {vezes});
        };
        try {
            Db::emTransacao(Db::main(), trabalho);
            QVERIFY(falhas < Db::kTentativasTransacao);
        } catch (const Db::Error &e) {
            QCOMPARE(e.message(), Db::mensagemConflitoPersistente());
        }
        QCOMPARE(vezes, std::min(falhas + 1, Db::kTentativasTransacao));
        const QString novo = registro().mid(antes);
        QCOMPARE(novo.count(comando), anotadas.size());
        for (const QString &a : anotadas)
            QVERIFY2(novo.contains(a), qPrintable(novo));
    }

    // A deadlock forced between two connections: the one whose transaction
    // the server undoes (it wrote less) runs again and stores its work, and
    // nothing reaches the log or standard error.
    void impasseRepetidoNaoVaiParaORegistro()
    {
        Db::exec("CREATE TABLE IF NOT EXISTS t_impasse (id INT PRIMARY KEY, v INT) ENGINE=InnoDB");
        Db::exec("CREATE TABLE IF NOT EXISTS t_peso (id INT AUTO_INCREMENT PRIMARY KEY) ENGINE=InnoDB");
        Db::exec("DELETE FROM t_impasse");
        Db::exec("INSERT INTO t_impasse VALUES (1, 0), (2, 0)");
        const qsizetype antes = registro().size();
        std::promise<void> aTem1, bTem2;
        std::future<void> bTem2Visto = bTem2.get_future();
        QString erroDeB;
        // The other workstation: heavier (it wrote many rows), it takes row 2
        // and then asks for row 1, which this one holds.
        std::thread b([&, aTem1Visto = aTem1.get_future()]() mutable {
            try {
                {
                    QSqlDatabase db = TestDb::openExtra(QStringLiteral("impasse_b"), QStringLiteral("tst_db"));
                    if (aTem1Visto.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
                        throw std::runtime_error("row 1 never taken");
                    Db::Transaction t(db);
                    Db::exec("INSERT INTO t_peso () SELECT NULL FROM seq_1_to_50", {}, db);
                    Db::exec("UPDATE t_impasse SET v = v + 10 WHERE id = 2", {}, db);
                    bTem2.set_value();
                    Db::exec("UPDATE t_impasse SET v = v + 10 WHERE id = 1", {}, db);
                    t.commit();
                    db.close();
                }
            } catch (const std::exception &e) {
                erroDeB = QString::fromUtf8(e.what());
                try {
                    bTem2.set_value();
                } catch (const std::future_error &) {
                }
            }
            QSqlDatabase::removeDatabase(QStringLiteral("impasse_b"));
        });
        int vezes = 0;
        QString erroPadrao;
        {
            CapturaErroPadrao captura;
            try {
                Db::emTransacao(Db::main(), [&] {
                    ++vezes;
                    Db::exec("UPDATE t_impasse SET v = v + 1 WHERE id = 1");
                    if (vezes == 1) {
                        aTem1.set_value();
                        if (bTem2Visto.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
                            throw std::runtime_error("row 2 never taken");
                    }
                    Db::exec("UPDATE t_impasse SET v = v + 1 WHERE id = 2");
                });
            } catch (...) {
                b.join();
                throw;
            }
            b.join();
            erroPadrao = captura.texto();
        }
        QVERIFY2(erroDeB.isEmpty(), qPrintable(erroDeB));
        QCOMPARE(vezes, 2);
        QCOMPARE(Db::scalar("SELECT SUM(v) FROM t_impasse").toInt(), 22);
        const QString novo = registro().mid(antes);
        QVERIFY2(!novo.contains("1213"), qPrintable(novo));
        QVERIFY2(!erroPadrao.contains("1213"), qPrintable(erroPadrao));
    }

    // A look that asked not to wait and found the row held is answered "in
    // use" and not written to the log (a station waiting for its turn looks
    // ten times a second); a wait that ran out is a refusal, and is.
    void olharSemEsperaNaoVaiParaORegistro_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("anotado");
        QTest::newRow("NOWAIT") << "SELECT v FROM t_olha WHERE id = 1 FOR UPDATE NOWAIT" << false;
        QTest::newRow("a wait that ran out") << "SELECT v FROM t_olha WHERE id = 1 FOR UPDATE" << true;
    }
    void olharSemEsperaNaoVaiParaORegistro()
    {
        QFETCH(QString, sql);
        QFETCH(bool, anotado);
        Db::exec("CREATE TABLE IF NOT EXISTS t_olha (id INT PRIMARY KEY, v INT) ENGINE=InnoDB");
        Db::exec("INSERT IGNORE INTO t_olha VALUES (1, 0)");
        const qsizetype antes = registro().size();
        {
            TestDb::EsperaCurta curta(Db::main());
            TestDb::OutraEstacao outra("tst_db", "SELECT id FROM t_olha WHERE id = 1 FOR UPDATE", {}, Db::main(),
                                       1000);
            try {
                Db::emTransacao([&] { Db::exec(sql); });
                QFAIL("the held row was read for update");
            } catch (const Db::Error &e) {
                QVERIFY(Db::esperaEsgotada(e));
            }
            outra.termina();
            QVERIFY2(outra.erro().isEmpty(), qPrintable(outra.erro()));
        }
        const QString novo = registro().mid(antes);
        QCOMPARE(novo.contains(RegistroFalhas::semLiterais(sql)), anotado);
    }

    // The person's connection waits a few seconds for a held row; a
    // connection of its own keeps the server's wait.
    void lockWaitOfEachConnection()
    {
        QCOMPARE(Db::scalar("SELECT @@SESSION.innodb_lock_wait_timeout").toInt(), Db::kEsperaInterativaSegundos);
        QSqlDatabase fundo = TestDb::openExtra("fundo_espera", "tst_db");
        QVERIFY(!Db::esperaInterativa(fundo));
        QCOMPARE(Db::scalar("SELECT @@SESSION.innodb_lock_wait_timeout", {}, fundo),
                 Db::scalar("SELECT @@GLOBAL.innodb_lock_wait_timeout", {}, fundo));
        fundo.close();
    }

    // A row another workstation holds. On the person's connection the work
    // is refused once the short wait ran out, saying so; it ran once and
    // nothing of it is stored, and once the other lets go it runs. A
    // connection of its own (background work) runs the work again until the
    // other lets go.
    void rowHeldElsewhere_data()
    {
        QTest::addColumn<bool>("pessoa");
        QTest::newRow("the person's connection") << true;
        QTest::newRow("a background connection") << false;
    }
    void rowHeldElsewhere()
    {
        QFETCH(bool, pessoa);
        Db::exec("CREATE TABLE IF NOT EXISTS t_espera (id INT PRIMARY KEY, v INT) ENGINE=InnoDB");
        Db::exec("CREATE TABLE IF NOT EXISTS t_parte (id INT AUTO_INCREMENT PRIMARY KEY) ENGINE=InnoDB");
        Db::exec("DELETE FROM t_espera");
        Db::exec("DELETE FROM t_parte");
        Db::exec("INSERT INTO t_espera VALUES (1, 0)");
        QSqlDatabase db = pessoa ? Db::main() : TestDb::openExtra("fundo", "tst_db");
        QCOMPARE(Db::esperaInterativa(db), pessoa);
        int vezes = 0;
        const auto trabalho = [&] {
            ++vezes;
            Db::exec("INSERT INTO t_parte () VALUES ()", {}, db);
            Db::exec("UPDATE t_espera SET v = v + 1 WHERE id = 1", {}, db);
        };
        {
            TestDb::EsperaCurta curta(db);
            // Held until told to let go; for the background, let go once it
            // has seen two tries wait.
            TestDb::OutraEstacao outra("tst_db", "SELECT id FROM t_espera WHERE id = 1 FOR UPDATE", {}, db,
                                       pessoa ? 1000 : 2);
            if (pessoa) {
                try {
                    Db::emTransacao(db, trabalho);
                    QFAIL("the held row was written");
                } catch (const Db::Error &e) {
                    QCOMPARE(e.message(), Db::mensagemRegistroEmUso());
                    QVERIFY(Db::esperaEsgotada(e));
                }
                QCOMPARE(vezes, 1);
                QCOMPARE(Db::scalar("SELECT COUNT(*) FROM t_parte").toInt(), 0);
                outra.termina();
                QVERIFY(!outra.soltouAposEsperas());
                Db::emTransacao(db, trabalho);
                QCOMPARE(vezes, 2);
            } else {
                Db::emTransacao(db, trabalho);
                outra.termina();
                QVERIFY(outra.soltouAposEsperas());
                QVERIFY2(vezes >= 2, qPrintable(QString::number(vezes)));
            }
            QVERIFY2(outra.erro().isEmpty(), qPrintable(outra.erro()));
        }
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM t_parte").toInt(), 1);
        QCOMPARE(Db::scalar("SELECT v FROM t_espera WHERE id = 1").toInt(), 1);
        if (!pessoa)
            db.close();
    }

    // A deadlock, or a cluster's commit conflict, undoes the work whole: it
    // runs again also on the person's connection.
    void conflictRunsAgainOnThePersonsConnection()
    {
        int vezes = 0;
        const int r = Db::emTransacao(Db::main(), [&] {
            if (++vezes == 1)
                throw Db::Error(QStringLiteral("Deadlock found when trying to get lock"), {}, QStringLiteral("1213"));
            return 7;
        });
        QCOMPARE(r, 7);
        QCOMPARE(vezes, 2);
    }

    void cleanupTestCase()
    {
        Db::exec("DROP USER IF EXISTS 'zt_tstdb'@'localhost'");
        Db::exec("DROP SERVER IF EXISTS zt_tstdb");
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
