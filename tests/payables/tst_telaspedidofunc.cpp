/*
 * Checks the employee orders window: cancelling an order, printing one and printing the list.
 * Orders are written straight to the tables, picked in the grid by number and acted on through the
 * window, while a replaced printer output collects the pages as text. Database and stock are
 * shared by the whole run, so the order of the tests matters: the cancel test leaves the stock
 * full again, and the order refused the next day stays to be counted in the printed list.
 */
#include "payables/telaspayables.h"
#include "payables/tfrmrelpedfunc.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "shell/screenregistry.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "stock/extrato.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/payables/ajudatelas.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {

const QString kSchema = QStringLiteral("tst_telaspedidofunc");


// Reads the stock from the table each time, so it shows what was really written and not what a
// window holds.
double estoque(int codprod)
{
    return Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {codprod}).toDouble();
}

// An employee order as the employee purchase leaves it.
qint64 pedido(int codfunc, const QDate &data, double total)
{
    // The two lines are fixed at 1,5 x 10 = 15 and 2 x 10 = 20, so callers pass a total of 35 to
    // agree with them.
    const qint64 n = Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, codfuncdeb, vlliquido, dtvenc, cpf)"
                                             " VALUES (?, ?, ?, ?, '111.222.333-44')"),
                              {data, codfunc, total, QDate(2031, 7, 5)})
                         .lastInsertId()
                         .toLongLong();
    Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codfuncdeb, codprod, qt, punit, vlliq) VALUES"
                            " (?, ?, 10, 1.5, 10, 15), (?, ?, 11, 2, 10, 20)"),
             {n, codfunc, n, codfunc});
    // Posted after the lines are inserted, since it is given only the order number. It takes the
    // quantities out of stock: product 10 goes from 10 to 8,5 and product 11 from 10 to 8.
    Extrato::LancaItensPedido(n, Extrato::Tipo::PN, true, QStringLiteral("1"), QStringLiteral("ADMIN"));
    // The voucher and the payable carry the order number, which is how the cancel test checks that
    // they go away with the order.
    Db::exec(QStringLiteral("INSERT INTO vale (codfunc, valor, quitado, numped) VALUES (?, ?, 'N', ?)"),
             {codfunc, total, n});
    Db::exec(QStringLiteral("INSERT INTO contaspagar (codfunc, valor, vlpago, quitado, NUMPED) VALUES (?, ?, ?, 'S', ?)"),
             {codfunc, total, total, n});
    return n;
}

// Makes the order the grid's current row, which is the one the menu actions work on. It relies on
// row i of lista() being row i of the grid's model.
void escolhe(TfrmRelPedFunc &f, qint64 numped)
{
    for (int i = 0; i < f.lista()->rowCount(); ++i)
        if (f.lista()->keyAt(i).toLongLong() == numped) {
            f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(i, 0));
            return;
        }
    // QFAIL marks the test as failed but returns only from this helper; the calling test goes on
    // to its next line.
    QFAIL("order not listed");
}


} // namespace

using namespace AjudaTelas;

class TstTelasPedidoFunc : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // One entry per printed page, each a list of text lines counted from 0. It is emptied before
    // each test so that the page counts start from zero.
    QList<QStringList> paginas;
    // The output in use before the tests, put back at the end because the replacement captures
    // this object.
    TextPrinter::Output saidaAnterior;
    QDate hoje;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // The day comes from the database and the program's clock is then fixed to it, so both
        // sides agree on what "the same day" is, even if midnight passes during the run.
        hoje = Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        Clock::setFixed(QDateTime(hoje, QTime(9, 0)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, cpf, endereco, bairro, cidade) VALUES"
                                " (3, 'ANA LIMA', '123.456.789-00', 'RUA A, 10', 'CENTRO', 'CRATO'),"
                                " (4, 'BRUNO REIS', '987.654.321-00', 'RUA B', 'SUL', 'JUAZEIRO')"));
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, revenda, qtestoque) VALUES"
                                " (10, 'ARROZ', 'S', 10), (11, 'CAFE', 'S', 10)"));
        saidaAnterior = TextPrinter::setOutput([this](const TextPrinter &p) { paginas += p.pageTexts(); });
    }
    void cleanupTestCase() { TextPrinter::setOutput(saidaAnterior); }
    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        paginas.clear();
    }
    void cleanup() { dialogs.reset(); }

    // Checks that the window can be found by name once the module has registered its screens.
    void registro()
    {
        RegistraTelasPayables();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmRelPedFunc")));
    }

    // Today's order: the cancel asks first ("Não" changes nothing), then
    // gives the stock back once and removes the order and its links.
    void cancelaNoMesmoDia()
    {
        const qint64 n = pedido(3, hoje, 35);
        TfrmRelPedFunc f;
        UiTest::show(&f);
        QTest::keyClicks(f.edtNome, QStringLiteral("ANA"));
        escolhe(f, n);
        dialogs->answers = {false};
        acao(f.PopupMenu1, QStringLiteral("CancelarPedido1"))->trigger();
        QCOMPARE(dialogs->count(Dialogs::Kind::Question), 1);
        // 10 - 1,5 = 8,5: the order is still out of stock after the "Não".
        QCOMPARE(estoque(10), 8.5);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {n}), 1);

        dialogs->answers = {true};
        acao(f.PopupMenu1, QStringLiteral("CancelarPedido1"))->trigger();
        QCOMPARE(estoque(10), 10.0);
        QCOMPARE(estoque(11), 10.0);
        // Employee 3 has no other order at this point, so the list filtered by "ANA" must be empty
        // once the window has reloaded it.
        QCOMPARE(f.lista()->rowCount(), 0);
        // A table name cannot be a bound value, so it is put into the text, while the order number
        // stays a parameter.
        for (const char *t : {"pedido", "pedidoitens", "vale", "contaspagar"})
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE numped = ?").arg(QLatin1String(t)), {n}), 0);
    }

    void ontemRecusado()
    {
        const qint64 n = pedido(4, hoje.addDays(-1), 35);
        TfrmRelPedFunc f;
        UiTest::show(&f);
        escolhe(f, n);
        // A "Sim" is queued so that nothing but the date can stop the cancel.
        dialogs->answers = {true};
        f.CancelarPedido1Click();
        QVERIFY(dialogs->contains(QStringLiteral("Só é permitido cancelamento de pedido no mesmo dia")));
        // The expected 8,5 presumes that the test before this one gave its stock back. The order
        // is left in place on purpose of the count: impressoes needs it as the second one in the
        // list.
        QCOMPARE(estoque(10), 8.5);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {n}), 2);
    }

    // The order prints twice on one page; the list prints every order even
    // with a name typed, with the count and the sum of what it shows.
    void impressoes()
    {
        const qint64 n = pedido(3, hoje, 35);
        TfrmRelPedFunc f;
        UiTest::show(&f);
        escolhe(f, n);
        f.ImprimirPedido1Click();
        QCOMPARE(paginas.size(), 1);
        const QStringList &p = paginas.first();
        // The two copies start 33 lines apart, at 4 and 37, with the dashed line at 32 between
        // them.
        QVERIFY2(p[4].startsWith(QStringLiteral("Pedido.....: ") + QString::number(n)), qPrintable(p[4]));
        QVERIFY2(p[37].startsWith(QStringLiteral("Pedido.....: ") + QString::number(n)), qPrintable(p[37]));
        // This is the CPF stored in the order; the employee's own record holds 123.456.789-00.
        QVERIFY2(p[8].contains(QStringLiteral("111.222.333-44")), qPrintable(p[8]));
        QVERIFY2(p[12].startsWith(QStringLiteral("10")) && p[12].contains(QStringLiteral("ARROZ"))
                     && p[12].contains(QStringLiteral("15,00")),
                 qPrintable(p[12]));
        QCOMPARE(p[32], QString(96, QLatin1Char('-')));

        paginas.clear();
        QTest::keyClicks(f.edtNome, QStringLiteral("ANA"));
        QCOMPARE(f.lista()->rowCount(), 1);
        // Printing clears the typed name first, so the one row on screen becomes two on paper.
        f.btnImprimir->click();
        QCOMPARE(f.edtNome->text(), QString());
        QCOMPARE(paginas.size(), 1);
        const QStringList &r = paginas.first();
        QVERIFY2(r[5].contains(QStringLiteral("ANA LIMA")), qPrintable(r[5]));
        QVERIFY2(r[6].contains(QStringLiteral("BRUNO REIS")), qPrintable(r[6]));
        // Two orders of 35,00, today's and the one left by ontemRecusado, give the count 02 and
        // the sum 70,00.
        QVERIFY2(r[8].startsWith(QStringLiteral("Quantidade:")) && r[8].contains(QStringLiteral("02"))
                     && r[8].contains(QStringLiteral("70,00")),
                 qPrintable(r[8]));
        // The sum under its label, "Total:" at column 75.
        QCOMPARE(r[8].mid(74, 6), QStringLiteral("Total:"));
        // The label takes positions 74 to 79 counted from 0, so the sum has to begin beyond it.
        QVERIFY2(r[8].indexOf(QStringLiteral("70,00")) > 80, qPrintable(r[8]));
    }

    // The widest item lines: a description that just fills its room at
    // 12 cpi beside the widest quantity (99.999,999), and one of 80
    // characters beside 999.999,99. On paper nothing runs into another text.
    void impressaoLarga_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<double>("qt");
        QTest::addColumn<double>("punit");
        QTest::addColumn<double>("vlliq");
        // The first two rows differ by a single character of description, one on each side of a
        // possible limit. The amounts are consistent: 99.999,999 x 9,99 rounds to 998.999,99.
        QTest::newRow("41 caracteres e 99.999,999")
            << QStringLiteral("FARINHA DE TRIGO ESPECIAL TIPO 1 PCT 5 KG") << 99999.999 << 9.99 << 998999.99;
        QTest::newRow("42 caracteres e 99.999,999")
            << QStringLiteral("FARINHA DE TRIGO ESPECIAL TIPO 1 PCT 50 KG") << 99999.999 << 9.99 << 998999.99;
        QTest::newRow("80 caracteres e 999.999,99")
            << QStringLiteral("BATEDEIRA PLANETARIA INDUSTRIAL DE DOZE LITROS COM TRES VELOCIDADES E TAMPA INOX")
            << 1.0 << 999999.99 << 999999.99;
    }
    void impressaoLarga()
    {
        QFETCH(QString, descricao);
        QFETCH(double, qt);
        QFETCH(double, punit);
        QFETCH(double, vlliq);
        // Only the rows needed for printing are created here, without stock movement, voucher or
        // payable, so the clean-up below has just three tables to clear.
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, revenda) VALUES (12, ?, 'S')"), {descricao});
        const qint64 n = Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, codfuncdeb, vlliquido, dtvenc, cpf)"
                                                 " VALUES (?, 4, ?, ?, '111.222.333-44')"),
                                  {hoje, vlliq, QDate(2031, 7, 5)})
                             .lastInsertId()
                             .toLongLong();
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codfuncdeb, codprod, qt, punit, vlliq)"
                                " VALUES (?, 4, 12, ?, ?, ?)"),
                 {n, qt, punit, vlliq});
        // Each data row inserts product 12 again, so it must be gone even when a check fails and
        // returns early. The window is declared after the guard and is therefore destroyed before
        // the rows are deleted.
        const auto fim = qScopeGuard([n] {
            Db::exec(QStringLiteral("DELETE FROM pedidoitens WHERE numped = ?"), {n});
            Db::exec(QStringLiteral("DELETE FROM pedido WHERE numped = ?"), {n});
            Db::exec(QStringLiteral("DELETE FROM cadprod WHERE codprod = 12"));
        });
        TfrmRelPedFunc f;
        UiTest::show(&f);
        escolhe(f, n);
        const QStringList faltas = PrintFaults::of([&f] { f.ImprimirPedido1Click(); });
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        QCOMPARE(paginas.size(), 1);
    }
};

QTEST_MAIN(TstTelasPedidoFunc)
#include "tst_telaspedidofunc.moc"
