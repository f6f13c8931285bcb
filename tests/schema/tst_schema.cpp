#include "platform/db.h"
#include "schema/migrator.h"
#include "tests/common/testdb.h"

#include <QtTest>

namespace {

const QString kSchema = QStringLiteral("tst_schema");
const QString kTwin = QStringLiteral("tst_schema_twin");
const QString kNewer = QStringLiteral("tst_schema_newer");

// Creates an empty schema `name` and returns a connection on it.
QSqlDatabase emptySchema(const QString &name)
{
    {
        QSqlDatabase server = TestDb::openServer(QStringLiteral("tst_schema_server"));
        Db::exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name), {}, server);
        Db::exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(name), {},
                 server);
        server.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tst_schema_server"));
    return TestDb::openExtra(name, name);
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

} // namespace

class TstSchema : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TestDb::createFresh(kSchema); }

    void buildsTheSameSchemaTwice()
    {
        QSqlDatabase twin = emptySchema(kTwin);
        Schema::migrate(twin);
        const QStringList a = columnsOf(kSchema);
        const QStringList b = columnsOf(kTwin);
        QVERIFY(a.size() > 400);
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
