/*
 * Checks how product references, a section prefix plus a number, are proposed and taken, against a
 * real database schema. A proposal only reads and reserves nothing; the reference is settled when
 * it is taken inside the transaction that also inserts the product. The tests follow that order on
 * one connection, then on two threads, then in several processes that compete for the same prefix.
 * The sections are inserted once, while products and counters are emptied before each test and
 * each data row.
 */
#include "masterdata/referenciaproduto.h"
#include "platform/db.h"
#include "tests/common/testdb.h"

#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <QTest>
#include <memory>

using namespace ReferenciaProduto;

namespace {

// The main connection, the second thread and the child processes all use this name; they must
// share one schema, or they would not compete for the same numbers.
const QString kSchema = QStringLiteral("tst_referencia");

// These codes match the rows inserted in initTestCase, except 99, which is left out of the table
// on purpose.
enum Secoes { kAneis = 1, kBrincos = 2, kSemAbreviacao = 3, kCuringa = 4, kInexistente = 99 };

// Inside a transaction on another connection, pass that connection: an insert through the main one
// would not belong to the same transaction.
void produto(const QString &referencia, QSqlDatabase db = Db::main())
{
    Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, Referencia) VALUES (?, ?)"),
             {QStringLiteral("PECA ") + referencia, referencia}, db);
}

int comReferencia(const QString &referencia)
{
    return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadprod WHERE Referencia = ?"), {referencia}).toInt();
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
    void propostasCanceladasNaoDeixamBuraco();
    void tomadaPorOutraEstacao();
    void desfeitaComATransacaoDoChamador();
    void duasEstacoesSalvandoAoMesmoTempo();
    void variosProcessos_data();
    void variosProcessos();
};

void TstReferencia::initTestCase()
{
    TestDb::createFresh(kSchema);
    Db::exec(QStringLiteral("INSERT INTO cadsecao (codsecao, secao, abreviacao) VALUES "
                            "(1, 'ANEIS', 'AN'), (2, 'BRINCOS', 'BR'), (3, 'DIVERSOS', NULL), (4, 'CURINGA', 'A_')"));
}

// QTest calls this before each data row too. The sections stay, and the counter table starts
// empty, so each test also covers the first use of a prefix.
void TstReferencia::init()
{
    Db::exec(QStringLiteral("DELETE FROM cadprod"));
    Db::exec(QStringLiteral("DELETE FROM contadorreferencia"));
}

// The result is -1 when the reference is not the prefix followed by digits only. Leading zeros are
// dropped, the width is free and letter case does not matter.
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
    // After the prefix A the rest is N0012, which is not a number, so a short prefix does not
    // claim the references of a longer one.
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
    // Four digits are a minimum width, not a limit: after 9999 the number grows to five.
    QTest::newRow("after AN9999") << QStringList{"AN9999", "AN0500"} << int(kAneis) << "AN10000";
    // As text AN9999 ranks above AN10000; as numbers it does not.
    QTest::newRow("past AN9999") << QStringList{"AN9999", "AN10000"} << int(kAneis) << "AN10001";
    QTest::newRow("other sections do not count")
        << QStringList{"BR0500", "AN0003", "A0900"} << int(kAneis) << "AN0004";
    // Only AN0005 is a prefix and a number; the space in "AN 0800" disqualifies it, so the next
    // number is 6 and not 801.
    QTest::newRow("references that are not prefix + number")
        << QStringList{"AN00X1", "ANEL", "AN", "AN0005", "AN 0800"} << int(kAneis) << "AN0006";
    // In LIKE an underscore matches any single character, so A_ could also match AB0003. Here the
    // prefix has to be taken literally.
    QTest::newRow("prefix with a LIKE wildcard") << QStringList{"A_0900", "AB0003"} << int(kCuringa) << "A_0901";
    QTest::newRow("lower case is the same prefix") << QStringList{"an0010", "AN0002"} << int(kAneis) << "AN0011";
    QTest::newRow("another section") << QStringList{"AN0042", "BR0009"} << int(kBrincos) << "BR0010";
    // A section with no abbreviation and a section that does not exist both give an empty proposal
    // and no error.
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
    QCOMPARE(PropostaReferencia(secao), esperada);
    QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contadorreferencia")).toInt(), 0);   // nothing taken
}

void TstReferencia::propostasCanceladasNaoDeixamBuraco()
{
    // Three "Novo" cancelled: the same proposal each time, nothing used up.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(PropostaReferencia(kBrincos), QStringLiteral("BR0001"));
    {
        // Taking and inserting share one transaction, and the inner block ends it before the next
        // proposal is read.
        Db::Transaction tx;
        const QString ref = TomaReferencia(PropostaReferencia(kBrincos), QStringLiteral("BR"));
        QCOMPARE(ref, QStringLiteral("BR0001"));
        produto(ref);
        tx.commit();
    }
    QCOMPARE(PropostaReferencia(kBrincos), QStringLiteral("BR0002"));
    // A product deleted at the end of the numbers frees its number again.
    Db::exec(QStringLiteral("DELETE FROM cadprod WHERE Referencia = 'BR0001'"));
    QCOMPARE(PropostaReferencia(kBrincos), QStringLiteral("BR0001"));
}

// AN0043 was free when it was proposed but is in use when it is taken, so the number moves past
// the highest one, 44, and becomes 45.
void TstReferencia::tomadaPorOutraEstacao()
{
    produto("AN0042");
    const QString proposta = PropostaReferencia(kAneis);
    QCOMPARE(proposta, QStringLiteral("AN0043"));
    produto("AN0043");   // another workstation saved it meanwhile
    produto("AN0044");
    Db::Transaction tx;
    QCOMPARE(TomaReferencia(proposta, QStringLiteral("AN")), QStringLiteral("AN0045"));
    // A proposal still free is kept, even below the highest number.
    QCOMPARE(TomaReferencia(QStringLiteral("AN0040"), QStringLiteral("AN")), QStringLiteral("AN0040"));
    tx.commit();
}

// Leaving the block without a commit rolls back the product and also the counter row that the
// taking created. The number is therefore free again, and AN0043 is proposed once more.
void TstReferencia::desfeitaComATransacaoDoChamador()
{
    produto("AN0042");
    {
        Db::Transaction tx;
        const QString ref = TomaReferencia(QStringLiteral("AN0043"), QStringLiteral("AN"));
        QCOMPARE(ref, QStringLiteral("AN0043"));
        produto(ref);
        // the caller's save fails: no commit
    }
    QCOMPARE(comReferencia(QStringLiteral("AN0043")), 0);
    QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contadorreferencia")).toInt(), 0);
    QCOMPARE(PropostaReferencia(kAneis), QStringLiteral("AN0043"));
}

void TstReferencia::duasEstacoesSalvandoAoMesmoTempo()
{
    // Both workstations proposed AN0043 and press "Salvar" together: the
    // second waits for the first's save and gets the next reference.
    produto("AN0042");
    QCOMPARE(PropostaReferencia(kAneis), QStringLiteral("AN0043"));
    // The thread writes these two strings, and the test reads them only after wait has returned,
    // so they need no lock.
    QString segunda;
    QString erro;
    // This transaction stays open while the second thread starts; it holds back the other taker
    // until the commit further down.
    Db::Transaction tx;
    const QString primeira = TomaReferencia(QStringLiteral("AN0043"), QStringLiteral("AN"));
    produto(primeira);
    std::unique_ptr<QThread> estacao2(QThread::create([&] {
        {
            // A Qt database connection may be used only in the thread that created it, so the
            // thread opens its own. The inner block destroys the handle before removeDatabase,
            // which needs the connection to be out of use.
            QSqlDatabase db = TestDb::openExtra(QStringLiteral("estacao2"), kSchema);
            try {
                Db::Transaction tx2(db);
                segunda = TomaReferencia(QStringLiteral("AN0043"), QStringLiteral("AN"), db);
                produto(segunda, db);
                tx2.commit();
            } catch (const Db::Error &e) {
                // An exception must not leave the thread function, since that would end the
                // program; the message is kept and compared after the wait.
                erro = e.message();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("estacao2"));
    }));
    estacao2->start();
    // Gives the second thread time to connect and reach the lock. If it has finished by now, it
    // did not wait for the first save.
    QTest::qWait(500);
    QVERIFY2(!estacao2->isFinished(), "the second save must wait for the first");
    // The commit has to come before the wait below, because the second save cannot go on while the
    // first still holds the counter.
    tx.commit();
    QVERIFY(estacao2->wait(20000));
    QCOMPARE(erro, QString());
    QCOMPARE(primeira, QStringLiteral("AN0043"));
    QCOMPARE(segunda, QStringLiteral("AN0044"));
    QCOMPARE(comReferencia(primeira), 1);
    QCOMPARE(comReferencia(segunda), 1);
}


// One save of a new product of `prefixo`, as the product register does it:
// propose, take the reference under the lock, insert, commit.
static QString salvaProduto(const QString &prefixo, QSqlDatabase db = Db::main())
{
    // The same connection goes to every call, so lock, insert and commit belong to one
    // transaction. The proposal may be out of date by the time the lock is granted; taking the
    // reference corrects that.
    Db::Transaction tx(db);
    const QString ref = TomaReferencia(PropostaReferenciaPrefixo(prefixo, db), prefixo, db);
    produto(ref, db);
    tx.commit();
    return ref;
}

// Several programs at once, each on its own connection, saving products of
// one prefix as fast as they can: every reference once, none lost to an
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
    // Saving one product first leaves the counter row in place and uses up AN0001, so the children
    // start at 2. Otherwise they race to create the row.
    if (contadorExiste)
        QCOMPARE(salvaProduto(QStringLiteral("AN")), QStringLiteral("AN0001"));
    const int processos = 6, cada = 15;
    QList<QProcess *> lista;
    for (int i = 0; i < processos; ++i) {
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZENTRIVO_REFERENCIAS"), QString::number(cada));
        // The variable turns the child into a saver; without it the child would run the whole test
        // suite again.
        p->setProcessEnvironment(env);
        // All processes are started before the first is waited for, so that their saves overlap.
        p->start(QCoreApplication::applicationFilePath(), {});
        lista << p;
    }
    QStringList todas;
    for (QProcess *p : lista) {
        QVERIFY(p->waitForFinished(120000));
        // A child that met a database error exits with 1 and has written the message to standard
        // error, which becomes the text of this failure.
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        todas << QString::fromLatin1(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        delete p;
    }
    QCOMPARE(todas.size(), processos * cada);
    // Sorting as text equals sorting by number here because the references all have four digits.
    // The processes finish in no fixed order, so the sort is needed before comparing.
    todas.sort();
    QStringList esperadas;
    // 6 x 15 = 90 references are expected: AN0001 to AN0090, or AN0002 to AN0091 when the counter
    // already existed. A duplicate or a gap would break the equality.
    const int primeira = contadorExiste ? 2 : 1;
    for (int n = primeira; n < primeira + processos * cada; ++n)
        esperadas << MontaReferencia(QStringLiteral("AN"), n);
    QCOMPARE(todas, esperadas);   // distinct and without a gap
}

// A saver of products for variosProcessos: the same binary started with
// ZENTRIVO_REFERENCIAS=n saves n products and prints their references.
static int salvaProdutos(int quantos)
{
    try {
        // Opened under the name of the main connection, so that the default argument of
        // salvaProduto uses it. The schema is joined and not created again, which would wipe the
        // data of the other processes.
        TestDb::openExtra(QString::fromLatin1(Db::kMainConnection), kSchema);
        QTextStream out(stdout);
        for (int i = 0; i < quantos; ++i)
            out << salvaProduto(QStringLiteral("AN")) << '\n';
    } catch (const Db::Error &e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
    return 0;
}

// A main of its own replaces the QTest macro because the program has two roles. The saver role
// returns before the test object exists, so initTestCase does not run in a child. The application
// object comes first in both roles, since the database drivers and the program path depend on it.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZENTRIVO_REFERENCIAS"))
        return salvaProdutos(qEnvironmentVariableIntValue("ZENTRIVO_REFERENCIAS"));
    TstReferencia tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_referencia.moc"
