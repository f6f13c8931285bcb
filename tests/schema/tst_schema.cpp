#include "platform/db.h"
#include "schema/migrator.h"
#include "tests/common/testdb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kSchema = QStringLiteral("tst_schema");
const QString kTwin = QStringLiteral("tst_schema_twin");
const QString kNewer = QStringLiteral("tst_schema_newer");
const QString kCut = QStringLiteral("tst_schema_cut");

// A schema name not used before in this run: the interrupted setups build
// one schema each, so none waits for the server to finish removing the last.
QString freshCut()
{
    static int n = 0;
    return QStringLiteral("%1_%2").arg(kCut).arg(++n);
}

// Statements of every schema file, as the migrator runs them.
int statementCount()
{
    int n = 0;
    const QDir dir(QStringLiteral(":/schema"));
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            n += Schema::splitStatements(QString::fromUtf8(f.readAll())).size();
    }
    return n;
}

// Rows of the tables the seed files fill.
QStringList seedCounts(QSqlDatabase db)
{
    QStringList out;
    for (const char *t : {"cadusuario", "cadperfil", "cadempresa", "cadparametos", "cadbanco", "cadmoeda",
                          "u_nfe_municipios", "tipologradouro", "cadsecao_contador"})
        out << QStringLiteral("%1=%2").arg(QLatin1String(t),
                                           Db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t)),
                                                      {}, db)
                                               .toString());
    return out;
}

// Creates an empty schema `name` and returns a connection on it, named
// `connection` (the schema's name when empty; opening another schema on the
// same name closes the first connection).
QSqlDatabase emptySchema(const QString &name, const QString &connection = {})
{
    {
        QSqlDatabase server = TestDb::openServer(QStringLiteral("tst_schema_server"));
        TestDb::dropSchema(server, name);
        Db::exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(name), {},
                 server);
        server.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tst_schema_server"));
    return TestDb::openExtra(connection.isEmpty() ? name : connection, name);
}

// Every column of a schema as one line of text: table, position, name, type,
// nullability and default.
QStringList columnsOf(const QString &schema)
{
    QStringList out;
    const auto rows = Db::rows(QStringLiteral("SELECT LOWER(table_name), ordinal_position, column_name, column_type, "
                                              "is_nullable, IFNULL(column_default, '<null>'), extra "
                                              "FROM information_schema.columns WHERE table_schema = ? "
                                              "ORDER BY 1, 2"),
                               {schema});
    for (const QSqlRecord &r : rows) {
        QStringList f;
        for (int i = 0; i < r.count(); ++i)
            f << r.value(i).toString();
        out << f.join(QLatin1Char('|'));
    }
    return out;
}

QStringList indexesOf(const QString &schema)
{
    QStringList out;
    const auto rows = Db::rows(QStringLiteral("SELECT LOWER(table_name), index_name, non_unique, seq_in_index, column_name "
                                              "FROM information_schema.statistics WHERE table_schema = ? "
                                              "ORDER BY 1, 2, 4"),
                               {schema});
    for (const QSqlRecord &r : rows) {
        QStringList f;
        for (int i = 0; i < r.count(); ++i)
            f << r.value(i).toString();
        out << f.join(QLatin1Char('|'));
    }
    return out;
}

// Schema files of a test, written into a folder the migrator reads instead
// of the shipped ones while the guard lives.
class PastaEsquema
{
public:
    PastaEsquema() { Schema::setSourceDir(m_dir.path()); }
    ~PastaEsquema() { Schema::setSourceDir({}); }
    void escreve(const QString &nome, const QByteArray &texto)
    {
        QFile f(m_dir.filePath(nome));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(nome));
        f.write(texto);
    }

private:
    QTemporaryDir m_dir;
};

// Each small file leaves its mark in `registro`: how often it ran shows.
QStringList registro(QSqlDatabase db)
{
    QStringList out;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT marca FROM registro ORDER BY id"), {}, db))
        out << r.value(0).toString();
    return out;
}

QStringList recorded(QSqlDatabase db)
{
    QStringList out;
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT arquivo, soma IS NOT NULL FROM schema_versao ORDER BY versao, arquivo"), {}, db))
        out << r.value(0).toString() + (r.value(1).toBool() ? QString() : QStringLiteral(" (sem soma)"));
    return out;
}

const QByteArray kArquivoA = "CREATE TABLE registro (id INT AUTO_INCREMENT PRIMARY KEY, marca VARCHAR(20)) ENGINE=InnoDB;\n"
                             "INSERT INTO registro (marca) VALUES ('a');\n";
const QByteArray kArquivoB = "INSERT INTO registro (marca) VALUES ('b1');\nINSERT INTO registro (marca) VALUES ('b2');\n";
const QByteArray kArquivoC = "INSERT INTO registro (marca) VALUES ('c');\n";

} // namespace

class TstSchema : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TestDb::createFresh(kSchema); }

    // A trigger statement cut short by the server's stop leaves its backup
    // copy of the table's trigger file behind ("t.TRG-"); the test kit still
    // drops the schema (every later run failed on the directory before).
    void dropsOverLeftTriggerBackup()
    {
        const QString name = QStringLiteral("tst_schema_sobra");
        {
            QSqlDatabase db = emptySchema(name);
            Db::exec(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY)"), {}, db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        {
            QSqlDatabase server = TestDb::openServer(QStringLiteral("tst_schema_sobra_server"));
            const QString dir = Db::scalar(QStringLiteral("SELECT @@datadir"), {}, server).toString() + name;
            QFile sobra(dir + QStringLiteral("/t.TRG-"));
            QVERIFY(sobra.open(QIODevice::WriteOnly));
            sobra.write("TYPE=TRIGGERS\n");
            sobra.close();
            TestDb::dropSchema(server, name);
            QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = ?"),
                                {name}, server)
                         .toInt(),
                     0);
            QVERIFY(!QDir(dir).exists());
            server.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tst_schema_sobra_server"));
    }

    // Scripts are cut at the semicolons outside quotes and comments, or at
    // the delimiter a "DELIMITER" line sets (trigger bodies hold ';').
    void splitsStatements_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("semicolons") << QStringLiteral("CREATE TABLE a (x INT);\nINSERT INTO a VALUES (1);\n")
                                    << QStringList{QStringLiteral("CREATE TABLE a (x INT)"),
                                                   QStringLiteral("INSERT INTO a VALUES (1)")};
        QTest::newRow("quoted and commented semicolons")
            << QStringLiteral("INSERT INTO a VALUES ('x;y'); -- a; b\nSELECT 1;")
            << QStringList{QStringLiteral("INSERT INTO a VALUES ('x;y')"), QStringLiteral("SELECT 1")};
        QTest::newRow("trigger body between delimiters")
            << QStringLiteral("SELECT 1;\nDELIMITER //\nCREATE TRIGGER t AFTER INSERT ON a FOR EACH ROW\nBEGIN\n"
                              "  IF NEW.x > 0 THEN INSERT INTO b VALUES (1); END IF;\nEND//\nDELIMITER ;\nSELECT 2;\n")
            << QStringList{QStringLiteral("SELECT 1"),
                           QStringLiteral("CREATE TRIGGER t AFTER INSERT ON a FOR EACH ROW\nBEGIN\n"
                                          "  IF NEW.x > 0 THEN INSERT INTO b VALUES (1); END IF;\nEND"),
                           QStringLiteral("SELECT 2")};
        QTest::newRow("delimiter only at the start of a statement")
            << QStringLiteral("DELETE FROM a WHERE x = 'DELIMITER //';\nSELECT 'DELIMITER ;' AS d;")
            << QStringList{QStringLiteral("DELETE FROM a WHERE x = 'DELIMITER //'"),
                           QStringLiteral("SELECT 'DELIMITER ;' AS d")};
        QTest::newRow("delimiter line after a comment")
            << QStringLiteral("-- triggers\nDELIMITER //\nSELECT 1; SELECT 2//\nDELIMITER ;\nSELECT 3;")
            << QStringList{QStringLiteral("SELECT 1; SELECT 2"), QStringLiteral("SELECT 3")};
        QTest::newRow("delimiter word on a line inside a statement")
            << QStringLiteral("SELECT a\ndelimiter //\n, b FROM t;")
            << QStringList{QStringLiteral("SELECT a\ndelimiter //\n, b FROM t")};
        QTest::newRow("blanks and comments only") << QStringLiteral("  \n-- x;\n/* y; */ ;\n\t;") << QStringList{};
    }
    void splitsStatements()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(Schema::splitStatements(script), statements);
    }

    void buildsTheSameSchemaTwice()
    {
        QSqlDatabase twin = emptySchema(kTwin);
        Schema::migrate(twin);
        const QStringList a = columnsOf(kSchema);
        const QStringList b = columnsOf(kTwin);
        QVERIFY(a.size() > 800);
        QCOMPARE(a, b);
        QCOMPARE(indexesOf(kSchema), indexesOf(kTwin));
    }

    void recordsEveryFileAndAppliesNothingTwice()
    {
        QCOMPARE(Schema::databaseVersion(Db::main()), Schema::knownVersion());
        const int files = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM schema_versao")).toInt();
        Schema::migrate(Db::main());   // nothing left to apply: no duplicate table or row error
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM schema_versao")).toInt(), files);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadusuario")).toInt(), 1);
    }

    // The setup killed right after any statement (before it is recorded, the
    // worst moment) is finished by running it again, to the same schema.
    void interruptedSetupIsFinishedByARerun_data()
    {
        QTest::addColumn<int>("stopAfter");
        const int total = statementCount();
        QVERIFY(total > 20);
        for (int n : {1, 2, 5, 13, 34, total / 2, total - 1, total})
            QTest::newRow(qPrintable(QStringLiteral("after statement %1 of %2").arg(n).arg(total))) << n;
    }
    void interruptedSetupIsFinishedByARerun()
    {
        QFETCH(int, stopAfter);
        QString cut = freshCut();
        QSqlDatabase db = emptySchema(cut, kCut);
        Schema::setStopAfterStatement(stopAfter);
        try {
            Schema::migrate(db);
            Schema::setStopAfterStatement(0);
            QFAIL("the setup should have stopped");
        } catch (const Db::Error &) {
        }
        Schema::setStopAfterStatement(0);
        QVERIFY(Schema::databaseVersion(db) < Schema::knownVersion());
        Schema::migrate(db);
        QCOMPARE(Schema::databaseVersion(db), Schema::knownVersion());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM schema_passo"), {}, db).toInt(), 0);
        QCOMPARE(columnsOf(cut), columnsOf(kSchema));
        QCOMPARE(indexesOf(cut), indexesOf(kSchema));
        QCOMPARE(seedCounts(db), seedCounts(Db::main()));
        // Stopped twice in a row, at the same file: still finished.
        cut = freshCut();
        db = emptySchema(cut, kCut);
        for (int n : {stopAfter, 1}) {
            Schema::setStopAfterStatement(n);
            try {
                Schema::migrate(db);
            } catch (const Db::Error &) {
            }
        }
        Schema::setStopAfterStatement(0);
        Schema::migrate(db);
        QCOMPARE(columnsOf(cut), columnsOf(kSchema));
        QCOMPARE(seedCounts(db), seedCounts(Db::main()));
    }

    // A customer's CPF, CNPJ and IE are unique however they are punctuated;
    // any number of customers may have none. Two workstations: one refused.
    void customerDocumentsAreUnique_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same cpf, other punctuation") << "cpf" << "111.444.777-35" << "11144477735"
                                                     << "uq_cadcliente_cpf" << true;
        QTest::newRow("other cpf") << "cpf" << "111.444.777-35" << "529.982.247-25" << "" << false;
        QTest::newRow("empty cpfs") << "cpf" << "" << "" << "" << false;
        QTest::newRow("untouched masks") << "cpf" << "..-" << "..-" << "" << false;
        QTest::newRow("same cnpj") << "cnpj" << "11.222.333/0001-81" << "11222333000181" << "uq_cadcliente_cnpj"
                                   << true;
        QTest::newRow("same letter cnpj, other case") << "cnpj" << "12.ABC.345/01DE-35" << "12abc34501de35"
                                                      << "uq_cadcliente_cnpj" << true;
        QTest::newRow("empty cnpjs") << "cnpj" << "../-" << "" << "" << false;
        QTest::newRow("same ie") << "ie" << "06.123.456-7" << "061234567" << "uq_cadcliente_ie" << true;
        QTest::newRow("other ie") << "ie" << "061234567" << "061234568" << "" << false;
    }
    void customerDocumentsAreUnique()
    {
        QFETCH(QString, column);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, key);
        QFETCH(bool, refused);
        Db::exec(QStringLiteral("DELETE FROM cadcliente WHERE cliente LIKE 'DOC %'"));
        QSqlDatabase a = TestDb::openExtra(QStringLiteral("estacao_a"), kSchema);
        QSqlDatabase b = TestDb::openExtra(QStringLiteral("estacao_b"), kSchema);
        const QString sql = QStringLiteral("INSERT INTO cadcliente (cliente, %1) VALUES (?, ?)").arg(column);
        Db::exec(sql, {QStringLiteral("DOC A"), first}, a);
        try {
            Db::exec(sql, {QStringLiteral("DOC B"), second}, b);
            QVERIFY2(!refused, "the second customer should have been refused");
        } catch (const Db::Error &e) {
            QVERIFY2(refused, qPrintable(e.message()));
            QVERIFY2(e.isDuplicateKey(key), qPrintable(e.message()));
        }
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcliente WHERE cliente LIKE 'DOC %'")).toInt(),
                 refused ? 1 : 2);
        Db::exec(QStringLiteral("DELETE FROM cadcliente WHERE cliente LIKE 'DOC %'"));
    }

    void refusesANewerDatabase()
    {
        QSqlDatabase db = emptySchema(kNewer);
        Schema::migrate(db);
        const int newer = Schema::knownVersion() + 1;
        Db::exec(QStringLiteral("INSERT INTO schema_versao (versao, arquivo) VALUES (?, ?)"),
                 {newer, QStringLiteral("futuro.sql")}, db);
        for (int i = 0; i < 2; ++i) {
            try {
                if (i == 0)
                    Schema::checkNotNewer(db);
                else
                    Schema::migrate(db);
                QFAIL("a database newer than the program must be refused");
            } catch (const Db::Error &e) {
                QVERIFY2(e.message().contains(QString::number(newer)), qPrintable(e.message()));
                QVERIFY2(e.message().contains(QStringLiteral("Atualize o programa")), qPrintable(e.message()));
            }
        }
        // The refusal changed nothing.
        QCOMPARE(Schema::databaseVersion(db), newer);
    }

    // A file merged late, numbered below files already applied, is applied
    // on the next run, once; and a file of the same number as another too.
    void appliesAFileAddedBelowTheCurrentVersion()
    {
        PastaEsquema pasta;
        pasta.escreve(QStringLiteral("0010_a.sql"), kArquivoA);
        pasta.escreve(QStringLiteral("0030_c.sql"), kArquivoC);
        QSqlDatabase db = emptySchema(QStringLiteral("tst_schema_tarde"));
        Schema::migrate(db);
        QCOMPARE(registro(db), (QStringList{"a", "c"}));
        QCOMPARE(Schema::databaseVersion(db), 30);

        pasta.escreve(QStringLiteral("0020_b.sql"), kArquivoB);
        pasta.escreve(QStringLiteral("0030_d.sql"), "INSERT INTO registro (marca) VALUES ('d');\n");
        Schema::migrate(db);
        QCOMPARE(registro(db), (QStringList{"a", "c", "b1", "b2", "d"}));
        QCOMPARE(recorded(db), (QStringList{"0010_a.sql", "0020_b.sql", "0030_c.sql", "0030_d.sql"}));
        Schema::migrate(db);   // nothing left
        QCOMPARE(registro(db).size(), 5);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM schema_passo"), {}, db).toInt(), 0);
    }

    // A file already applied that changed stops the setup and the program's
    // start, naming the file, before anything else is applied. Line ends
    // alone are no change.
    void refusesAnAppliedFileThatChanged_data()
    {
        QTest::addColumn<QByteArray>("novoC");
        QTest::addColumn<bool>("recusa");
        QTest::newRow("statement changed") << QByteArray("INSERT INTO registro (marca) VALUES ('C');\n") << true;
        QTest::newRow("line added") << kArquivoC + "INSERT INTO registro (marca) VALUES ('x');\n" << true;
        QTest::newRow("windows line ends") << QByteArray(kArquivoC).replace("\n", "\r\n") << false;
    }
    void refusesAnAppliedFileThatChanged()
    {
        QFETCH(QByteArray, novoC);
        QFETCH(bool, recusa);
        PastaEsquema pasta;
        pasta.escreve(QStringLiteral("0010_a.sql"), kArquivoA);
        pasta.escreve(QStringLiteral("0030_c.sql"), kArquivoC);
        QSqlDatabase db = emptySchema(QStringLiteral("tst_schema_mudou"));
        Schema::migrate(db);
        pasta.escreve(QStringLiteral("0030_c.sql"), novoC);
        pasta.escreve(QStringLiteral("0040_e.sql"), "INSERT INTO registro (marca) VALUES ('e');\n");
        for (int i = 0; i < 2; ++i) {
            try {
                if (i == 0)
                    Schema::checkApplied(db);
                else
                    Schema::migrate(db);
                QVERIFY2(!recusa, "a changed file must be refused");
            } catch (const Db::Error &e) {
                QVERIFY2(recusa, qPrintable(e.message()));
                QVERIFY2(e.message().contains(QStringLiteral("0030_c.sql")), qPrintable(e.message()));
            }
        }
        QCOMPARE(registro(db), recusa ? (QStringList{"a", "c"}) : (QStringList{"a", "c", "e"}));
    }

    // A file mended after it shipped: a database that applied the text it
    // shipped with keeps what that text did (the file is not run again) and
    // starts; one that applied any other text of it is refused as before; a
    // new database runs the mended text.
    void acceptsTheShippedTextOfAMendedFile_data()
    {
        QTest::addColumn<bool>("anterior");
        QTest::newRow("the text it shipped with") << true;
        QTest::newRow("a text never shipped") << false;
    }
    void acceptsTheShippedTextOfAMendedFile()
    {
        QFETCH(bool, anterior);
        const QString nome = QStringLiteral("0631_troca_devolve_comissao.sql");
        QFile velho(qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/schema/cases/0631-anterior/") + nome);
        QVERIFY2(velho.open(QIODevice::ReadOnly), qPrintable(velho.fileName()));
        QByteArray texto = velho.readAll();
        if (!anterior)
            texto += "-- mudado depois\n";
        QFile novo(QStringLiteral(":/schema/") + nome);
        QVERIFY(novo.open(QIODevice::ReadOnly));
        const QByteArray mendado = novo.readAll();
        QVERIFY(texto != mendado);
        QSqlDatabase db;
        {
            // A database set up by the program that shipped the earlier text.
            PastaEsquema pasta;
            const QDir embutidos(QStringLiteral(":/schema"));
            for (const QString &arquivo : embutidos.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
                QFile f(embutidos.filePath(arquivo));
                QVERIFY(f.open(QIODevice::ReadOnly));
                pasta.escreve(arquivo, arquivo == nome ? texto : f.readAll());
            }
            db = emptySchema(QStringLiteral("tst_schema_corrigido"));
            Schema::migrate(db);
        }
        const auto soma = [&] {
            return Db::scalar(QStringLiteral("SELECT soma FROM schema_versao WHERE arquivo = ?"), {nome}, db).toString();
        };
        const QString aplicada = soma();
        // An exchange line as the fault left it, stored after that setup: the
        // mend would turn its commission if it ran again.
        Db::exec(QStringLiteral("INSERT INTO pedido (numped, vlliquido, vlcomissao, PercComiss) VALUES (9001, -30, 1.5, -5)"),
                 {}, db);
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, qt, punit, vlliq, vlcomissao) VALUES (9001, -1, -30, -30, 1.5)"),
                 {}, db);
        try {
            Schema::checkApplied(db);
            Schema::migrate(db);
            QVERIFY2(anterior, "an applied text that never shipped must be refused");
        } catch (const Db::Error &e) {
            QVERIFY2(!anterior, qPrintable(e.message()));
            QVERIFY2(e.message().contains(nome), qPrintable(e.message()));
        }
        QCOMPARE(soma(), aplicada);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlcomissao FROM pedidoitens WHERE numped = 9001"), {}, db).toDouble(), 1.5);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlcomissao FROM pedido WHERE numped = 9001"), {}, db).toDouble(), 1.5);
        // A new database ran the mended text.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT soma FROM schema_versao WHERE arquivo = ?"), {nome}).toString(),
                 QString::fromLatin1(QCryptographicHash::hash(mendado, QCryptographicHash::Sha256).toHex()));
        QVERIFY(aplicada != Db::scalar(QStringLiteral("SELECT soma FROM schema_versao WHERE arquivo = ?"), {nome}).toString());
    }

    // A file recorded as applied that this program does not ship: a newer
    // program applied it.
    void refusesAnAppliedFileItDoesNotShip()
    {
        PastaEsquema pasta;
        pasta.escreve(QStringLiteral("0010_a.sql"), kArquivoA);
        pasta.escreve(QStringLiteral("0030_c.sql"), kArquivoC);
        QSqlDatabase db = emptySchema(QStringLiteral("tst_schema_alheio"));
        Schema::migrate(db);
        Db::exec(QStringLiteral("INSERT INTO schema_versao (versao, arquivo, soma) VALUES (15, '0015_x.sql', ?)"),
                 {QString(64, QLatin1Char('0'))}, db);
        try {
            Schema::migrate(db);
            QFAIL("an applied file the program does not know must be refused");
        } catch (const Db::Error &e) {
            QVERIFY2(e.message().contains(QStringLiteral("0015_x.sql")), qPrintable(e.message()));
        }
    }

    // A database set up when one row a number was recorded (no checksum, the
    // number as key), with a file left half done by an interrupted setup and
    // a file skipped because its number was below the version: the rows are
    // matched to the files (one renamed since), the half-done file is
    // finished, the skipped one applied, nothing applied twice.
    void upgradesADatabaseRecordedByNumber()
    {
        PastaEsquema pasta;
        pasta.escreve(QStringLiteral("0010_a.sql"), kArquivoA);
        pasta.escreve(QStringLiteral("0020_b.sql"), kArquivoB);
        pasta.escreve(QStringLiteral("0030_c.sql"), kArquivoC);
        pasta.escreve(QStringLiteral("0040_e.sql"), "INSERT INTO registro (marca) VALUES ('e');\n");
        pasta.escreve(QStringLiteral("0050_f.sql"), "INSERT INTO registro (marca) VALUES ('f1');\n"
                                                    "INSERT INTO registro (marca) VALUES ('f2');\n");
        QSqlDatabase db = emptySchema(QStringLiteral("tst_schema_antigo"));
        for (const char *sql : {
                 "CREATE TABLE schema_versao (versao INT NOT NULL PRIMARY KEY, arquivo VARCHAR(200) NOT NULL,"
                 " aplicado_em DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4",
                 "CREATE TABLE schema_passo (versao INT NOT NULL PRIMARY KEY, passo INT NOT NULL) ENGINE=InnoDB",
                 "CREATE TABLE registro (id INT AUTO_INCREMENT PRIMARY KEY, marca VARCHAR(20)) ENGINE=InnoDB",
                 "INSERT INTO registro (marca) VALUES ('a'), ('c'), ('e'), ('f1')",
                 // 0030 was applied under the name it had then
                 "INSERT INTO schema_versao (versao, arquivo) VALUES (10, '0010_a.sql'), (30, '0030_antigo.sql'),"
                 " (40, '0040_e.sql')",
                 "INSERT INTO schema_passo (versao, passo) VALUES (50, 1)"})
            Db::exec(QString::fromLatin1(sql), {}, db);
        Schema::migrate(db);
        QCOMPARE(registro(db), (QStringList{"a", "c", "e", "f1", "b1", "b2", "f2"}));
        QCOMPARE(recorded(db), (QStringList{"0010_a.sql", "0020_b.sql", "0030_c.sql", "0040_e.sql", "0050_f.sql"}));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM schema_passo"), {}, db).toInt(), 0);
        // The adopted rows now guard their files like any other.
        pasta.escreve(QStringLiteral("0040_e.sql"), "INSERT INTO registro (marca) VALUES ('E');\n");
        try {
            Schema::checkApplied(db);
            QFAIL("a changed file must be refused after the upgrade too");
        } catch (const Db::Error &e) {
            QVERIFY2(e.message().contains(QStringLiteral("0040_e.sql")), qPrintable(e.message()));
        }
    }

    void everyTableIsInnoDbUtf8mb4CaseInsensitive()
    {
        const auto bad = Db::rows(QStringLiteral("SELECT table_name, engine, table_collation FROM information_schema.tables "
                                                 "WHERE table_schema = ? AND table_name <> 'schema_versao' "
                                                 "AND (engine <> 'InnoDB' OR table_collation <> 'utf8mb4_unicode_ci')"),
                                  {kSchema});
        QStringList names;
        for (const QSqlRecord &r : bad)
            names << r.value(0).toString();
        QVERIFY2(names.isEmpty(), qPrintable(names.join(QLatin1Char(','))));
        // Text comparison ignores case (logins, searches).
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadusuario WHERE login = ?"), {QStringLiteral("admin")})
                     .toInt(),
                 1);
    }

    // A cluster of servers replicates a row change only by a table's primary
    // key (a delete on a table without one is not replicated at all).
    void everyTableHasAPrimaryKey()
    {
        const auto bad = Db::rows(QStringLiteral("SELECT t.table_name FROM information_schema.tables t"
                                                 " WHERE t.table_schema = ? AND t.table_type = 'BASE TABLE'"
                                                 " AND NOT EXISTS (SELECT 1 FROM information_schema.table_constraints c"
                                                 " WHERE c.table_schema = t.table_schema AND c.table_name = t.table_name"
                                                 " AND c.constraint_type = 'PRIMARY KEY') ORDER BY 1"),
                                  {kSchema});
        QStringList names;
        for (const QSqlRecord &r : bad)
            names << r.value(0).toString();
        QVERIFY2(names.isEmpty(), qPrintable(QStringLiteral("tables without a primary key: ") + names.join(QLatin1Char(','))));
    }

    // No table carries a trigger: a session interrupted while the server
    // loads a table's triggers (a cluster node undoing a conflicting
    // transaction does that routinely) can leave the server with a copy of
    // the table whose triggers it cannot read, refusing every later write to
    // it. What a trigger would do is done by the program's writers.
    void noTableHasATrigger()
    {
        const auto found = Db::rows(QStringLiteral("SELECT CONCAT(event_object_table, '.', trigger_name)"
                                                   " FROM information_schema.triggers WHERE trigger_schema = ? ORDER BY 1"),
                                    {kSchema});
        QStringList names;
        for (const QSqlRecord &r : found)
            names << r.value(0).toString();
        QVERIFY2(names.isEmpty(), qPrintable(QStringLiteral("triggers: ") + names.join(QLatin1Char(','))));
    }

    // A document's series is compared as typed, by every check and unique
    // key on a number and its series: every series column of every table
    // compares its characters exactly (a case-insensitive collation takes
    // two different emoji, or "a" and "A", for one series).
    void everySeriesComparesExactly()
    {
        const auto found = Db::rows(QStringLiteral("SELECT CONCAT(table_name, '.', column_name), collation_name"
                                                   " FROM information_schema.columns WHERE table_schema = ?"
                                                   " AND column_name = 'serie' ORDER BY 1"),
                                    {kSchema});
        QStringList inexatas, todas;
        for (const QSqlRecord &r : found) {
            todas << r.value(0).toString();
            if (r.value(1).toString() != QLatin1String("utf8mb4_bin"))
                inexatas << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
        }
        // The entry notes, the exit notes, their lines and the NF-e queue.
        QVERIFY2(todas.size() >= 5, qPrintable(todas.join(QLatin1Char(','))));
        QVERIFY2(inexatas.isEmpty(), qPrintable(QStringLiteral("series compared by collation: ") + inexatas.join(QLatin1Char(','))));
    }

    void administratorExistsWithoutPassword()
    {
        const auto r = Db::first(QStringLiteral("SELECT login, senha, perfil, status FROM cadusuario WHERE codusur = 1"));
        QVERIFY(r.has_value());
        QCOMPARE(r->value(0).toString(), QStringLiteral("ADMIN"));
        QVERIFY(r->value(1).isNull());
        QCOMPARE(r->value(2).toString(), QStringLiteral("1"));
        QCOMPARE(r->value(3).toString(), QStringLiteral("S"));
        // The login's join finds the administrator's profile.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT cadperfil.perfil FROM cadusuario, cadperfil "
                                           "WHERE cadusuario.perfil = cadperfil.codperfil AND login = ?"),
                            {QStringLiteral("ADMIN")})
                     .toString(),
                 QStringLiteral("ADMINISTRADOR"));
        // Room for an Argon2id hash.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT character_maximum_length FROM information_schema.columns "
                                           "WHERE table_schema = ? AND table_name = 'cadusuario' AND column_name = 'senha'"),
                            {kSchema})
                     .toInt(),
                 255);
    }

    void administratorProfileHoldsEveryRight()
    {
        const auto cols = Db::rows(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                                  "WHERE table_schema = ? AND table_name = 'cadperfil' "
                                                  "AND column_name NOT IN ('codperfil', 'perfil') ORDER BY ordinal_position"),
                                   {kSchema});
        QVERIFY2(cols.size() >= 188, qPrintable(QString::number(cols.size())));
        QStringList sums;
        for (const QSqlRecord &c : cols)
            sums << QStringLiteral("SUM(`%1` = 'S')").arg(c.value(0).toString());
        // One statement over all right columns; names come from the catalogue.
        const auto r = Db::first(QStringLiteral("SELECT %1 FROM cadperfil WHERE codperfil = 1").arg(sums.join(',')));
        QVERIFY(r.has_value());
        QStringList missing;
        for (int i = 0; i < r->count(); ++i)
            if (r->value(i).toInt() != 1)
                missing << cols.at(i).value(0).toString();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(',')));
    }

    void newProfileStartsWithoutRights()
    {
        Db::exec(QStringLiteral("INSERT INTO cadperfil (perfil) VALUES (?)"), {QStringLiteral("VENDEDOR")});
        const QVariant id = Db::scalar(QStringLiteral("SELECT codperfil FROM cadperfil WHERE perfil = ?"),
                                       {QStringLiteral("VENDEDOR")});
        QVERIFY(id.toInt() > 1);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT CONCAT(CadClient, OpVendaProdutos, AtualEstEntMerc) FROM cadperfil "
                                           "WHERE codperfil = ?"),
                            {id})
                     .toString(),
                 QStringLiteral("NNN"));
        Db::exec(QStringLiteral("DELETE FROM cadperfil WHERE codperfil = ?"), {id});
    }

    void companyAndParametersExist()
    {
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadempresa WHERE codempresa = 1")).toInt(), 1);
        const auto p = Db::first(QStringLiteral("SELECT GeraEstoque, contavendamerc, contavale, contaadmcartao, numnota "
                                                "FROM cadparametos WHERE codempresa = 1"));
        QVERIFY(p.has_value());
        QCOMPARE(p->value(0).toString(), QStringLiteral("N"));
        QCOMPARE(p->value(1).toInt(), 1);
        QCOMPARE(p->value(2).toInt(), 2);
        QCOMPARE(p->value(3).toInt(), 9);
        QVERIFY(p->value(4).toInt() >= 1);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadregimerecolhimento WHERE codreg IN (7, 8)")).toInt(), 2);
    }

    void moneyAccountsAndManagementAccountsExist()
    {
        QCOMPARE(Db::scalar(QStringLiteral("SELECT banco FROM cadbanco WHERE codbanco = 1")).toString(),
                 QStringLiteral("CAIXA"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcontagerencial WHERE codconta IN (1, 2, 9)")).toInt(), 3);
        // The parameters' cash kind is a cash kind.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT cadmoeda.tipo FROM cadparametos JOIN cadmoeda "
                                           "ON cadmoeda.codmoeda = cadparametos.moedadinheiro WHERE codempresa = 1"))
                     .toString(),
                 QStringLiteral("D"));
        // The start-up fix-ups give untracked receivables account 1; it must exist.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, vlliq) VALUES (?, ?, ?)"), {7, QStringLiteral("1"), 10.0});
        Db::exec(QStringLiteral("UPDATE contasreceber SET codbanco = 1 WHERE codbanco IS NULL"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contasreceber JOIN cadbanco USING (codbanco) "
                                           "WHERE codcli = 7"))
                     .toInt(),
                 1);
        // New rows take the defaults the system relies on.
        const auto r = Db::first(QStringLiteral("SELECT avulso FROM contasreceber WHERE codcli = 7"));
        QCOMPARE(r->value(0).toString(), QStringLiteral("N"));
        Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE codcli = 7"));
        QVERIFY(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM tipologradouro")).toInt() > 10);
    }

    void productDefaults()
    {
        Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, Referencia) VALUES (?, ?)"),
                 {QStringLiteral("ANEL TESTE"), QStringLiteral("AN0001")});
        Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, Referencia) VALUES (?, ?)"),
                 {QStringLiteral("ANEL TESTE 2"), QStringLiteral("AN0001")});   // references may repeat
        const auto r = Db::first(QStringLiteral("SELECT Excluido, und, qtestoque, quota, revenda, cst FROM cadprod "
                                                "WHERE descricao = ?"),
                                 {QStringLiteral("ANEL TESTE")});
        QVERIFY(r.has_value());
        QCOMPARE(r->value(0).toString(), QStringLiteral("N"));
        QCOMPARE(r->value(1).toString(), QStringLiteral("UN"));
        QCOMPARE(r->value(2).toDouble(), 0.0);
        QCOMPARE(r->value(3).toDouble(), 0.0);
        QCOMPARE(r->value(4).toString(), QStringLiteral("S"));
        QCOMPARE(r->value(5).toString(), QStringLiteral("60"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadprod WHERE Referencia = ?"), {QStringLiteral("AN0001")})
                     .toInt(),
                 2);
        Db::exec(QStringLiteral("DELETE FROM cadprod WHERE Referencia = ?"), {QStringLiteral("AN0001")});
    }

    // The customer table is wide; a row with every text column filled to its
    // size with accented letters must still be stored.
    void fullCustomerRowIsStored()
    {
        const auto cols = Db::rows(QStringLiteral("SELECT column_name, character_maximum_length FROM information_schema.columns "
                                                  "WHERE table_schema = ? AND table_name = 'cadcliente' "
                                                  "AND data_type = 'varchar' AND extra NOT LIKE '%GENERATED%' "
                                                  "ORDER BY ordinal_position"),
                                   {kSchema});
        QVERIFY(cols.size() > 100);
        QStringList names, marks;
        QVariantList values;
        for (const QSqlRecord &c : cols) {
            names << QStringLiteral("`%1`").arg(c.value(0).toString());
            marks << QStringLiteral("?");
            values << QString(c.value(1).toInt(), QChar(0x00C7));   // Ç, two bytes in UTF-8
        }
        Db::exec(QStringLiteral("INSERT INTO cadcliente (%1) VALUES (%2)").arg(names.join(','), marks.join(',')), values);
        const QVariant id = Db::scalar(QStringLiteral("SELECT MAX(codcli) FROM cadcliente"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT CHAR_LENGTH(foto) FROM cadcliente WHERE codcli = ?"), {id}).toInt(), 1000);
        Db::exec(QStringLiteral("DELETE FROM cadcliente WHERE codcli = ?"), {id});
    }

    void municipalitiesAreLoaded()
    {
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM u_nfe_municipios")).toInt(), 5571);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(DISTINCT uf) FROM u_nfe_municipios")).toInt(), 27);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM u_nfe_municipios WHERE codpais <> 1058 OR pais <> 'BRASIL'"))
                     .toInt(),
                 0);
        const auto r = Db::first(QStringLiteral("SELECT id, iduf, uf FROM u_nfe_municipios WHERE nome = ?"),
                                 {QStringLiteral("Alta Floresta D'Oeste")});
        QVERIFY(r.has_value());
        QCOMPARE(r->value(0).toInt(), 1100015);
        QCOMPARE(r->value(1).toInt(), 11);
        QCOMPARE(r->value(2).toString(), QStringLiteral("RO"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT nome FROM u_nfe_municipios WHERE id = ?"), {1100015}).toString(),
                 QStringLiteral("Alta Floresta D'Oeste"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT nome FROM u_nfe_municipios WHERE id = ?"), {3550308}).toString(),
                 QStringLiteral("São Paulo"));
        // The search is a prefix LIKE; accents and case do not matter.
        QVERIFY(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM u_nfe_municipios WHERE nome LIKE ? AND uf = 'SP'"),
                           {QStringLiteral("SAO PAULO%")})
                    .toInt()
                >= 1);
    }

    void dailyStockSnapshotIsWrittenOncePerDay()
    {
        Db::exec(QStringLiteral("INSERT INTO estoque (codprod, qt, dtestoque) VALUES (?, ?, ?)"),
                 {42, 3.0, QDate(2026, 12, 12)});
        try {
            Db::exec(QStringLiteral("INSERT INTO estoque (codprod, qt, dtestoque) VALUES (?, ?, ?)"),
                     {42, 5.0, QDate(2026, 12, 12)});
            QFAIL("a second snapshot row of the same product and day must be refused");
        } catch (const Db::Error &) {
        }
        // Another day or another product is fine.
        Db::exec(QStringLiteral("INSERT INTO estoque (codprod, qt, dtestoque) VALUES (?, ?, ?)"),
                 {42, 5.0, QDate(2026, 12, 13)});
        Db::exec(QStringLiteral("INSERT INTO estoque (codprod, qt, dtestoque) VALUES (?, ?, ?)"),
                 {43, 5.0, QDate(2026, 12, 12)});
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qt FROM estoque WHERE codprod = 42 AND dtestoque = ?"),
                            {QDate(2026, 12, 12)})
                     .toDouble(),
                 3.0);
        Db::exec(QStringLiteral("DELETE FROM estoque"));
    }

    // Columns that the main window, the login and the other screens name
    // must exist: a missing one fails the statement.
    void columnExists_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        const char *cases[][2] = {
            // renamed right columns and rights tested by screens
            {"cadperfil", "DARF"}, {"cadperfil", "AnCaixaSimples"}, {"cadperfil", "RelTpVenda"},
            {"cadperfil", "CadClient"}, {"cadperfil", "OpEmissaoNfe"},
            {"cadperfil", "OpLancamentoAvulsoContasReceber"}, {"cadperfil", "RelFuxoCaixa"},
            {"cadperfil", "AlteraOrcamento"}, {"cadperfil", "AtualEstEntMerc"}, {"cadperfil", "anhistcli"},
            {"cadperfil", "mensagensfinanc"}, {"cadperfil", "oprecavulso"}, {"cadperfil", "OpOsPendente"},
            // login row
            {"cadusuario", "EXCLUIPEDIDO"}, {"cadusuario", "AlteraJuros"}, {"cadusuario", "codcaixa"},
            {"cadusuario", "codfunc"}, {"cadusurfilial", "codfilial"},
            {"cadmetavenda", "Valor"},
            // fields the main window's parameter dataset declares
            {"cadparametos", "contadispensamensalidade"}, {"cadparametos", "bancorecebeverbafornec"},
            {"cadparametos", "diasdevlivro"}, {"cadparametos", "codcli_empresa"}, {"cadparametos", "CFOPNFConsolidada"},
            {"cadparametos", "OpGerCarne"}, {"cadparametos", "permitevenderqqpreco"}, {"cadparametos", "UsaMontagemNova"},
            {"cadparametos", "GeraEstoque"}, {"cadparametos", "MostraSite"}, {"cadparametos", "fotos"},
            {"cadparametos", "metamix"}, {"cadparametos", "metavolume"}, {"cadparametos", "UltBackup"},
            {"cadempresa", "apelido"}, {"cadempresa", "numerador_dae"}, {"cadempresa", "codmuni_ibge_cont"},
            // birthday panel, daily snapshot and start-up fix-ups
            {"cadcliente", "dtnascimento"}, {"cadcliente", "tel3"}, {"cadprod", "custocont"}, {"cadprod", "revenda"},
            {"cadbanco", "numbanco"}, {"contasreceber", "codcaixa"}, {"contasreceber", "codconta"},
            {"estoque", "vlcusto"}, {"estoque", "hora"},
            // order tables and what the order screens write elsewhere
            {"pedido", "Estatistica"}, {"pedido", "VENDABRUTO"}, {"pedido", "HrSolicitada"}, {"pedido", "vlprodutos"},
            {"pedidoitens", "kgentrada"}, {"pedidoitens", "numitem"}, {"log_sistema", "log"},
            {"extratoitens", "dtmov"}, {"cadformapag", "dtpartida"}, {"liberacoes", "Pedido"}, {"vale", "dtvenc"},
            {"contaspagar", "NUMPED"}, {"cadlote", "CodFunc"},
            // master data
            {"cadprod", "vlclucromenorprvarejo"}, {"cadprod", "pmensalidade"}, {"cadprod", "NomenclaturaMercosul"},
            {"cadcliente", "dtemissaorg"}, {"cadcliente", "fornec3mediasocio"}, {"cadfornec", "CodPartFortes"},
            {"cadfunc", "tipovendedor"}, {"cadmoeda", "CartDebito"}, {"cadsecao", "abreviacao"},
            {"cadsubsecao", "CodSecao"}, {"cadramosativ", "Ramo"}, {"u_cadmercosul", "NomeNCM"},
            {"cadgeneroitem", "genero"}, {"tipologradouro", "Logradouro"},
        };
        for (const auto &c : cases)
            QTest::newRow(qPrintable(QStringLiteral("%1.%2").arg(c[0], c[1]))) << QString::fromLatin1(c[0])
                                                                              << QString::fromLatin1(c[1]);
    }
    void columnExists()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        // Identifiers come from the fixed table above.
        Db::exec(QStringLiteral("SELECT `%1` FROM `%2` LIMIT 0").arg(column, table));
    }
};

QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
