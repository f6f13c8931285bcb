#include "masterdata/referenciaproduto.h"
#include "platform/db.h"
#include "tests/common/testdb.h"

#include <QProcess>
#include <QTextStream>
#include <QtTest>

using namespace ReferenciaProduto;

namespace {

const QString kSchema = QStringLiteral("tst_referencia");

enum Secoes { kAneis = 1, kBrincos = 2, kSemAbreviacao = 3, kInexistente = 99 };

void produto(const QString &referencia)
{
    Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, Referencia) VALUES (?, ?)"),
             {QStringLiteral("PECA ") + referencia, referencia});
}

// True when taking a reference on `db` gives up waiting for another
// workstation's lock (rather than failing for another reason).
bool esperaBloqueio(int secao, QSqlDatabase db)
{
    try {
        ReferenciaProduto::ProximaReferencia(secao, db);
    } catch (const Db::Error &e) {
        return e.message().contains(QLatin1String("Lock wait timeout"), Qt::CaseInsensitive);
    }
    return false;
}

qint64 contador(const QString &prefixo)
{
    return Db::scalar(QStringLiteral("SELECT ultimo FROM contadorreferencia WHERE prefixo = ?"), {prefixo})
        .toLongLong();
}

} // namespace

class TstReferencia : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void numero_data();
    void numero();

    void proposta_data();
    void proposta();
    void numerosNaoSeRepetem();
    void digitadaAcimaDoContador();
    void contadorAlteradoPorFora();
    void desfeitaComATransacaoDoChamador();
    void duasEstacoes();
    void estacaoEsperaOBloqueio();
    void variosProcessos_data();
    void variosProcessos();
};

void TstReferencia::initTestCase()
{
    TestDb::createFresh(kSchema);
    Db::exec(QStringLiteral("INSERT INTO cadsecao (codsecao, secao, abreviacao) VALUES "
                            "(1, 'ANEIS', 'AN'), (2, 'BRINCOS', 'BR'), (3, 'DIVERSOS', NULL)"));
}

void TstReferencia::init()
{
    Db::exec(QStringLiteral("DELETE FROM cadprod"));
    Db::exec(QStringLiteral("DELETE FROM contadorreferencia"));
}

void TstReferencia::numero_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QString>("prefixo");
    QTest::addColumn<qint64>("numero");
    QTest::newRow("four digits") << "AN0042" << "AN" << qint64(42);
    QTest::newRow("five digits") << "AN10000" << "AN" << qint64(10000);
    QTest::newRow("lower case") << "an0007" << "AN" << qint64(7);
    QTest::newRow("other prefix") << "BR0042" << "AN" << qint64(-1);
    QTest::newRow("letter in the number") << "AN00X2" << "AN" << qint64(-1);
    QTest::newRow("prefix alone") << "AN" << "AN" << qint64(-1);
    QTest::newRow("one-letter prefix, two-letter reference") << "AN0012" << "A" << qint64(-1);
    QTest::newRow("empty prefix") << "0012" << "" << qint64(-1);
}

void TstReferencia::numero()
{
    QFETCH(QString, referencia);
    QFETCH(QString, prefixo);
    QFETCH(qint64, numero);
    QCOMPARE(NumeroDaReferencia(referencia, prefixo), numero);
}

void TstReferencia::proposta_data()
{
    QTest::addColumn<QStringList>("existentes");
    QTest::addColumn<int>("secao");
    QTest::addColumn<QString>("esperada");
    QTest::newRow("first of the section") << QStringList{} << int(kAneis) << "AN0001";
    QTest::newRow("after AN0042") << QStringList{"AN0001", "AN0042", "AN0007"} << int(kAneis) << "AN0043";
    QTest::newRow("after AN9999") << QStringList{"AN9999", "AN0500"} << int(kAneis) << "AN10000";
    // As text AN9999 ranks above AN10000; as numbers it does not.
    QTest::newRow("past AN9999") << QStringList{"AN9999", "AN10000"} << int(kAneis) << "AN10001";
    QTest::newRow("other sections do not count")
        << QStringList{"BR0500", "AN0003", "A0900"} << int(kAneis) << "AN0004";
    QTest::newRow("references that are not prefix + number")
        << QStringList{"AN00X1", "ANEL", "AN", "AN0005", "AN 0800"} << int(kAneis) << "AN0006";
    QTest::newRow("lower case is the same prefix") << QStringList{"an0010", "AN0002"} << int(kAneis) << "AN0011";
    QTest::newRow("another section") << QStringList{"AN0042", "BR0009"} << int(kBrincos) << "BR0010";
    QTest::newRow("section without abbreviation") << QStringList{"AN0042"} << int(kSemAbreviacao) << "";
    QTest::newRow("section that does not exist") << QStringList{"AN0042"} << int(kInexistente) << "";
}

void TstReferencia::proposta()
{
    QFETCH(QStringList, existentes);
    QFETCH(int, secao);
    QFETCH(QString, esperada);
    for (const QString &r : existentes)
        produto(r);
    QCOMPARE(ProximaReferencia(secao), esperada);
    if (esperada.isEmpty())
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contadorreferencia")).toInt(), 0);
}

void TstReferencia::numerosNaoSeRepetem()
{
    // A proposal the user did not save is not given again.
    produto("AN0042");
    QCOMPARE(ProximaReferencia(kAneis), QStringLiteral("AN0043"));
    QCOMPARE(ProximaReferencia(kAneis), QStringLiteral("AN0044"));
    QCOMPARE(ProximaReferencia(kBrincos), QStringLiteral("BR0001"));
    QCOMPARE(contador("AN"), qint64(44));
    QCOMPARE(contador("BR"), qint64(1));
}

void TstReferencia::digitadaAcimaDoContador()
{
    QCOMPARE(ProximaReferencia(kAneis), QStringLiteral("AN0001"));
    produto("AN0001");
    produto("AN0500");   // typed by hand
    QCOMPARE(ProximaReferencia(kAneis), QStringLiteral("AN0501"));
    QCOMPARE(contador("AN"), qint64(501));
}

void TstReferencia::contadorAlteradoPorFora()
{
    produto("AN0010");
    QCOMPARE(ProximaReferencia(kAneis), QStringLiteral("AN0011"));
    Db::exec(QStringLiteral("UPDATE contadorreferencia SET ultimo = 900 WHERE prefixo = 'AN'"));
    QCOMPARE(ProximaReferencia(kAneis), QStringLiteral("AN0901"));
}

void TstReferencia::desfeitaComATransacaoDoChamador()
{
    produto("AN0042");
    {
        Db::Transaction tx;
        QCOMPARE(ProximaReferencia(kAneis), QStringLiteral("AN0043"));
        // the caller's save fails: no commit
    }
    QCOMPARE(contador("AN"), qint64(0));   // the row exists only if the caller committed
    {
        Db::Transaction tx;
        const QString ref = ProximaReferencia(kAneis);
        QCOMPARE(ref, QStringLiteral("AN0043"));
        produto(ref);
        tx.commit();
    }
    QCOMPARE(contador("AN"), qint64(43));
    QCOMPARE(ProximaReferencia(kAneis), QStringLiteral("AN0044"));
}

void TstReferencia::duasEstacoes()
{
    QSqlDatabase outra = TestDb::openExtra(QStringLiteral("estacao2"), kSchema);
    produto("AN0042");
    QStringList refs;
    refs << ProximaReferencia(kAneis) << ProximaReferencia(kAneis, outra) << ProximaReferencia(kAneis)
         << ProximaReferencia(kAneis, outra);
    QCOMPARE(refs, (QStringList{"AN0043", "AN0044", "AN0045", "AN0046"}));
}

void TstReferencia::estacaoEsperaOBloqueio()
{
    QSqlDatabase outra = TestDb::openExtra(QStringLiteral("estacao3"), kSchema);
    Db::exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"), {}, outra);
    produto("AN0042");
    ProximaReferencia(kAneis);   // the counter row exists from here on

    QString primeira;
    {
        // Workstation 1 takes a reference inside its save and has not
        // committed yet: workstation 2 must wait, never get the same number.
        Db::Transaction tx;
        primeira = ProximaReferencia(kAneis);
        QCOMPARE(primeira, QStringLiteral("AN0044"));
        QVERIFY(esperaBloqueio(kAneis, outra));
        produto(primeira);
        tx.commit();
    }
    const QString segunda = ProximaReferencia(kAneis, outra);
    QCOMPARE(segunda, QStringLiteral("AN0045"));

    // Same while the prefix's row is being created.
    {
        Db::Transaction tx;
        QCOMPARE(ProximaReferencia(kBrincos), QStringLiteral("BR0001"));
        QVERIFY(esperaBloqueio(kBrincos, outra));
        tx.commit();
    }
    QCOMPARE(ProximaReferencia(kBrincos, outra), QStringLiteral("BR0002"));
}

// Several programs at once, each on its own connection, taking references
// of one prefix as fast as they can: every number once, none lost to an
// error (a deadlock or a duplicate on the counter's first use included).
void TstReferencia::variosProcessos_data()
{
    QTest::addColumn<bool>("contadorExiste");
    QTest::newRow("counter row created by the first taker") << false;
    QTest::newRow("counter row already there") << true;
}

void TstReferencia::variosProcessos()
{
    QFETCH(bool, contadorExiste);
    if (contadorExiste)
        ProximaReferencia(kAneis);   // AN0001
    const int processos = 6, cada = 15;
    QList<QProcess *> lista;
    for (int i = 0; i < processos; ++i) {
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZENTRIVO_REFERENCIAS"), QString::number(cada));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {});
        lista << p;
    }
    QStringList todas;
    for (QProcess *p : lista) {
        QVERIFY(p->waitForFinished(120000));
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        todas << QString::fromLatin1(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        delete p;
    }
    QCOMPARE(todas.size(), processos * cada);
    todas.sort();
    QStringList esperadas;
    const int primeira = contadorExiste ? 2 : 1;
    for (int n = primeira; n < primeira + processos * cada; ++n)
        esperadas << MontaReferencia(QStringLiteral("AN"), n);
    QCOMPARE(todas, esperadas);   // distinct and without a gap
}

// A taker of references for variosProcessos: the same binary started with
// ZENTRIVO_REFERENCIAS=n takes n references and prints them, one a line.
static int tomaReferencias(int quantas)
{
    try {
        TestDb::openExtra(QString::fromLatin1(Db::kMainConnection), kSchema);
        QTextStream out(stdout);
        for (int i = 0; i < quantas; ++i)
            out << ProximaReferencia(kAneis) << '\n';
    } catch (const Db::Error &e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
    return 0;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZENTRIVO_REFERENCIAS"))
        return tomaReferencias(qEnvironmentVariableIntValue("ZENTRIVO_REFERENCIAS"));
    TstReferencia tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_referencia.moc"
