/*
 * Drives the promissory note screen against a real schema to check which carnet instalments it
 * lists and what it prints in text and graphic form. The initial rows are inserted once and shared
 * by the tests, so a test that adds an order deletes it or leaves it paid. Printing is caught by
 * callbacks in place of a printer, and the answers to the screen's questions are queued before the
 * action that asks them.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/graphicreport.h"
#include "platform/textpage.h"
#include "till/carne.h"
#include "till/tfrmemissaopromissoria.h"
#include "tests/common/expectedtext.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {

const QString kSchema = QStringLiteral("tst_carne");

QString caso(const QString &nome)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/till/cases/") + nome
        + QStringLiteral("/expected.txt");
}

// Instalments of a carnet (kind 30) for an order, due monthly from March.
void parcelas(qint64 numped, int codcli, const QList<double> &valores, int pagas = 0)
{
    // Instalment i falls due on the 10th of month 3 + i, so more than ten values would run past
    // December into an invalid date. The first `pagas` instalments are settled on 01/02/2027 and
    // the others get a typed null, which keeps them open.
    for (int i = 0; i < valores.size(); ++i)
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, moeda, parcela, vlliq, dtvencimento,"
                                " dtquitacao, acertado) VALUES (?, ?, 30, ?, ?, ?, ?, 'S')"),
                 {numped, codcli, QString::number(i + 1), valores.at(i), QDate(2027, 3 + i, 10),
                  i < pagas ? QVariant(QDate(2027, 2, 1)) : QVariant(QMetaType::fromType<QDate>())});
}

// Both keys are needed: stand-alone carnets share order number 0 and differ only by customer.
// Returns -1 when the pair is not listed.
int linhaDoPedido(const TfrmEmissaoPromissoria &f, qint64 numped, int codcli)
{
    const ModeloLista *m = f.DBGrid1->modelo();
    for (int i = 0; i < m->rowCount(); ++i)
        if (m->registro(i).value(QStringLiteral("numped")).toLongLong() == numped
            && m->registro(i).value(QStringLiteral("codcli")).toInt() == codcli)
            return i;
    return -1;
}

} // namespace

class TstCarne : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        // The expected amounts use a decimal comma, as in "300,50", so the locale is fixed instead
        // of taken from the machine.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(QDate(2027, 2, 10), QTime(10, 0)));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (1, 'JOSÉ ÁVILA'), (2, 'MARIA'),"
                                " (3, 'MARCOS')"));
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (30, 'CARNÊ', 'CN'),"
                                " (31, 'PROMISSORIA', 'PR')"));
        Db::exec(QStringLiteral("UPDATE cadempresa SET fantasia = 'JOIAS BRILHO' WHERE codempresa = 1"));
        parcelas(100, 1, {100, 100, 100.5});
        // The first of five is paid, which leaves instalments 2 to 5 open; the matricial and
        // graphic tests both count on these four.
        parcelas(200, 2, {50, 50, 50, 50, 50}, 1);
        parcelas(0, 2, {10});
        parcelas(0, 3, {20, 20});
        parcelas(300, 3, {40}, 1);   // all paid
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, moeda, parcela, vlliq, dtvencimento)"
                                " VALUES (400, 3, 31, '1', 99, '2027-03-01')"));   // no carnet
    }

    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup()
    {
        // The output callbacks capture locals of the test by reference, so they must be removed
        // before a later print could call them.
        TextPrinter::setOutput({});
        dialogs.reset();
    }

    // One line per order and customer with open carnet instalments.
    void lista()
    {
        TfrmEmissaoPromissoria f;
        // The four lines are order 100, order 200 and the order 0 carnets of customers 2 and 3.
        // Order 300 is fully paid and order 400 is of kind 31, so neither counts.
        QCOMPARE(f.DBGrid1->quantidade(), 4);
        const int l = linhaDoPedido(f, 100, 1);
        QVERIFY(l >= 0);
        QCOMPARE(f.DBGrid1->modelo()->texto(l, 3), QStringLiteral("3"));
        // Sum of the open instalments: 100 + 100 + 100.5.
        QCOMPARE(f.DBGrid1->modelo()->texto(l, 4), QStringLiteral("300,50"));
        QVERIFY(linhaDoPedido(f, 0, 2) >= 0);   // stand-alone carnets of two customers stay apart
        QVERIFY(linhaDoPedido(f, 0, 3) >= 0);
        QCOMPARE(linhaDoPedido(f, 300, 3), -1);
        // "mar" finds MARIA with two lines and MARCOS with one, hence three; "MARC" below leaves
        // MARCOS alone. The list follows the text at once, with no search button.
        QTest::keyClicks(f.Edit1, QStringLiteral("mar"));
        QCOMPARE(f.Edit1->text(), QStringLiteral("MAR"));
        QCOMPARE(f.DBGrid1->quantidade(), 3);
        f.Edit1->setText(QStringLiteral("MARC"));
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        f.Edit1->clear();
        QCOMPARE(f.DBGrid1->quantidade(), 4);
    }

    void matricial_data()
    {
        QTest::addColumn<qint64>("numped");
        QTest::addColumn<int>("codcli");
        QTest::addColumn<int>("paginas");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("tres folhas numa pagina") << qint64(100) << 1 << 1 << "carne_tres";
        // An empty `esperado` skips the comparison with a file and checks the position of the
        // leaves instead.
        QTest::newRow("quatro folhas abertas de cinco") << qint64(200) << 2 << 1 << QString();
    }

    // Leaves of 16 lines start on lines 2, 18, 34 and 50; accents are dropped.
    void matricial()
    {
        QFETCH(qint64, numped);
        QFETCH(int, codcli);
        QFETCH(int, paginas);
        QFETCH(QString, esperado);
        TfrmEmissaoPromissoria f;
        // The print action works on the current line, so the order has to be selected before the
        // trigger.
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(linhaDoPedido(f, numped, codcli), 0));
        QList<QStringList> textos;
        QString titulo;
        // The pages are copied out inside the callback, since the document is only lent to it by
        // reference.
        TextPrinter::setOutput([&](const TextPrinter &doc) {
            textos = doc.pageTexts();
            titulo = doc.title();
        });
        dialogs->answers = {true};
        f.ImprimirCarn1->trigger();
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja imprimir este carnê?"));
        QCOMPARE(titulo, QStringLiteral("Carnê de mensalidade"));
        QCOMPARE(textos.size(), paginas);
        if (!esperado.isEmpty()) {
            ExpectedText::compare(textos.first().join(QLatin1Char('\n')), caso(esperado));
            return;
        }
        // Four open leaves (the first of five is paid) fill one page.
        for (int l : {2, 18, 34, 50})
            QVERIFY2(textos.first().at(l - 1).startsWith(QString(40, QLatin1Char('.'))), qPrintable(QString::number(l)));
        QVERIFY(textos.first().at(18 + 11 - 1).contains(QStringLiteral("10/05/2027")));
    }

    void cincoFolhas()
    {
        parcelas(500, 1, {1, 2, 3, 4, 5});
        TfrmEmissaoPromissoria f;
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(linhaDoPedido(f, 500, 1), 0));
        QList<QStringList> textos;
        TextPrinter::setOutput([&](const TextPrinter &doc) { textos = doc.pageTexts(); });
        dialogs->answers = {true};
        f.ImprimirCarn1->trigger();
        QCOMPARE(textos.size(), 2);
        QVERIFY(textos.at(1).at(1).startsWith(QString(40, QLatin1Char('.'))));
        QVERIFY(textos.at(1).at(2 + 11 - 1).contains(QStringLiteral("10/07/2027")));
        // The schema outlives the test, so the extra order is taken out again.
        Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE numped = 500"));
    }

    // The graphic carnet counts the open leaves: 2/4 .. 5/4.
    void grafico()
    {
        TfrmEmissaoPromissoria f;
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(linhaDoPedido(f, 200, 2), 0));
        QStringList linhas;
        int vezes = 0;
        f.mostraRelatorio = [&](const GraphicReport &r) {
            ++vezes;
            for (const QStringList &p : r.pageTexts())
                linhas << p;
        };
        dialogs->answers = {true};
        f.ImprimirCarnJatodeTintaeLaser1->trigger();
        QCOMPARE(vezes, 1);
        const QString tudo = linhas.join(QLatin1Char('\n'));
        // The first number is the instalment's own and the second is how many are still open. With
        // instalment 1 of 5 paid, the last leaf therefore reads 5/4.
        for (const char *p : {"Parcela: 2/4", "Parcela: 3/4", "Parcela: 4/4", "Parcela: 5/4"})
            QVERIFY2(tudo.contains(QLatin1String(p)), p);
        QVERIFY(!tudo.contains(QStringLiteral("Parcela: 1/")));
        QVERIFY(tudo.contains(QStringLiteral("JOIAS BRILHO")));
        QVERIFY(tudo.contains(QStringLiteral("Cliente: MARIA")));
    }

    // Nothing open any more (paid from another workstation meanwhile), or
    // no line at all: it says so and prints nothing; No prints nothing either.
    void semParcelaAberta()
    {
        parcelas(600, 1, {70});
        TfrmEmissaoPromissoria f;
        const int l = linhaDoPedido(f, 600, 1);
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(l, 0));
        int impressos = 0;
        // Both outputs feed one counter, so a print by either route shows up in the checks below.
        TextPrinter::setOutput([&](const TextPrinter &) { ++impressos; });
        f.mostraRelatorio = [&](const GraphicReport &) { ++impressos; };
        dialogs->answers = {false};
        f.ImprimirCarn1->trigger();
        QCOMPARE(impressos, 0);
        // Settled behind the screen's back: the grid still shows the order, so the refusal below
        // depends on the instalments being read again when printing.
        Db::exec(QStringLiteral("UPDATE contasreceber SET dtquitacao = '2027-02-10' WHERE numped = 600"));
        dialogs->answers = {true};
        f.ImprimirCarn1->trigger();
        QCOMPARE(dialogs->last(), QStringLiteral("Não há parcelas de carnê em aberto para imprimir."));
        QCOMPARE(impressos, 0);
        // The refusal also refreshes the list, and the order, now without open instalments, is
        // gone from it.
        QCOMPARE(linhaDoPedido(f, 600, 1), -1);
        // With no match there is no current line, and the graphic action must give the same
        // message as the text one.
        f.Edit1->setText(QStringLiteral("NINGUEM"));
        QCOMPARE(f.DBGrid1->quantidade(), 0);
        dialogs->answers = {true};
        f.ImprimirCarnJatodeTintaeLaser1->trigger();
        QCOMPARE(dialogs->last(), QStringLiteral("Não há parcelas de carnê em aberto para imprimir."));
        QCOMPARE(impressos, 0);
    }
};

// The test class is declared in this .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TstCarne)
#include "tst_carne.moc"
