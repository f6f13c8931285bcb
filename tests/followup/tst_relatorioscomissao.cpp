/*
 * Drives the two commission screens through their own widgets against a fresh database, then
 * checks what reaches the grid, the labels, the printed text and the tables. The account, the
 * company row, the session user and a pinned clock are set once for the whole run. The fixture
 * call and a new dialog recorder come before each test and each data row, because some of them
 * mark commissions as paid. The settlement test is one sequence, where every step starts from the
 * state the step before it left.
 */
#include "followup/tfrmacertocomissao.h"
#include "followup/tfrmrelacaocomissao.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "shell/session.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"
#include "tests/followup/fixturecomissoes.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// The commission report screens driven from their widgets.
class TstRelatoriosComissao : public QObject
{
    Q_OBJECT

    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(QStringLiteral("tst_relatorioscomissao"));
        // The receipt's closing line is compared with "IJUI, 31/03/2024", so the date has to be
        // pinned before a form is opened.
        Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(10, 0)));
        Session::NomeUsuario = QStringLiteral("GERENTE");
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao) VALUES (30, 'COMISSOES')"));
        // An UPDATE on an empty table changes nothing and raises no error, so this relies on the
        // fresh schema already holding a parameter row.
        Db::exec(QStringLiteral("UPDATE cadparametos SET contacomissao = 30"));
        // Company rows are cleared first so that the one inserted next is the only one the receipt
        // can take its heading and city from.
        Db::exec(QStringLiteral("DELETE FROM cadempresa"));
        Db::exec(QStringLiteral("INSERT INTO cadempresa (razaosocial, fantasia, cnpj, cidade)"
                                " VALUES ('MOVEIS BOA VISTA LTDA', 'BOA VISTA', '12.345.678/0001-90', 'IJUÍ')"));
    }
    void cleanupTestCase() { Clock::clearFixed(); }
    // Qt Test calls this before each data row as well as each plain test, so a row that marks
    // lines paid is followed by a new fixture call.
    void init()
    {
        fixture();
        dialogs = std::make_unique<RecordingDialogs>();
    }
    // Assigning in init() would build the new recorder before destroying the old one. Resetting
    // here means two recorders never exist at once.
    void cleanup() { dialogs.reset(); }

    // Line commissions of billed orders per employee, paid or not.
    void relacao_data()
    {
        QTest::addColumn<QString>("d1");
        QTest::addColumn<QString>("d2");
        QTest::addColumn<bool>("pagas");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("total");
        QTest::newRow("março") << "01032024" << "31032024" << false
                               << QStringList{"1 ANA SILVA 6,00", "2 BETO SOUZA 7,33"} << "R$ 13,33";
        // Expects the same lines as the unpaid case: paying a commission must not take it off this
        // report, which differs from the settlement list.
        QTest::newRow("março, linhas pagas") << "01032024" << "31032024" << true
                                             << QStringList{"1 ANA SILVA 6,00", "2 BETO SOUZA 7,33"} << "R$ 13,33";
        // Both ends of the period count: with the start and end on 10/03 the sale of that day is
        // still found.
        QTest::newRow("um dia") << "10032024" << "10032024" << false << QStringList{"2 BETO SOUZA 3,33"} << "R$ 3,33";
        QTest::newRow("abril") << "01042024" << "30042024" << false << QStringList{"1 ANA SILVA 2,50"} << "R$ 2,50";
        QTest::newRow("nada") << "01012023" << "31012023" << false << QStringList{} << "R$ 0,00";
    }
    void relacao()
    {
        QFETCH(QString, d1);
        QFETCH(QString, d2);
        QFETCH(bool, pagas);
        QFETCH(QStringList, linhas);
        QFETCH(QString, total);
        // There is no WHERE, so each order line becomes paid. It runs before the form exists, so
        // the search sees only the changed rows.
        if (pagas)
            Db::exec(QStringLiteral("UPDATE pedidoitens SET dtpagcomissao = '2024-03-31'"));
        TfrmRelacaoComissao f;
        UiTest::show(&f);
        QCOMPARE(f.D1->text(), QStringLiteral("01/01/2024"));
        QCOMPARE(f.DBGrid1->quantidade(), 0);   // nothing until Pesquisar
        UiTest::type(f.D1, d1);
        UiTest::type(f.D2, d2);
        QTest::mouseClick(f.btnPesquisar, Qt::LeftButton);
        QStringList lidas;
        for (int i = 0; i < f.DBGrid1->quantidade(); ++i)
            lidas << QStringLiteral("%1 %2 %3").arg(f.DBGrid1->modelo()->texto(i, 0), f.DBGrid1->modelo()->texto(i, 1),
                                                   f.DBGrid1->modelo()->texto(i, 2));
        QCOMPARE(lidas, linhas);
        QCOMPARE(f.lblTotal->text(), total);
        QString texto;
        // Pages are appended with no line break between them. The check on the total below
        // therefore expects the total and the page number as consecutive lines of one page.
        for (const QStringList &pagina : f.Relatorio().pageTexts())
            texto += pagina.join(QLatin1Char('\n'));
        QVERIFY2(texto.contains(QStringLiteral("Relação de Comissão")), qPrintable(texto));
        // mid(3) drops the "R$ " prefix, so "R$ 13,33" on the label must be printed as "Total:
        // 13,33" at the start of a line.
        QVERIFY2(texto.contains(QStringLiteral("\nTotal: ") + total.mid(3) + QStringLiteral("\nPágina 1 de 1")),
                 qPrintable(texto));
        QVERIFY(!texto.contains(QStringLiteral("Total geral")));
    }

    void relacaoPeriodoInvertido()
    {
        TfrmRelacaoComissao f;
        UiTest::show(&f);
        // The dates are typed digit by digit, as a user would, so the inverted period is only met
        // when the search button is pressed.
        UiTest::type(f.D1, QStringLiteral("31032024"));
        UiTest::type(f.D2, QStringLiteral("01032024"));
        QTest::mouseClick(f.btnPesquisar, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("A data final do período é anterior à data inicial."));
        QCOMPARE(f.DBGrid1->quantidade(), 0);
    }

    // The confirmed orders' unpaid commission per seller: receipt first,
    // then the payment, after which the seller leaves the list.
    void acertoReciboEPagamento()
    {
        TfrmAcertoComissao f;
        UiTest::show(&f);
        QCOMPARE(f.DBGrid1->quantidade(), 2);
        QCOMPARE(f.DBGrid1->modelo()->texto(0, 1), QStringLiteral("ANA"));
        QCOMPARE(f.DBGrid1->modelo()->texto(0, 2), QStringLiteral("10,00"));
        QCOMPARE(f.DBGrid1->modelo()->texto(1, 2), QStringLiteral("3,33"));
        QCOMPARE(f.lblQtde->text(), QStringLiteral("02"));
        // This label is not the sum of the commission column, which would be 10,00 + 3,33 = 13,33.
        // It drops to 100,00 once ANA is paid, so 200,00 of it belongs to her.
        QCOMPARE(f.lblTotal->text(), QStringLiteral("300,00"));

        f.DBGrid1->selectRow(0);
        // Supplies the history text in place of a prompt and must be set before the action runs.
        // The receipt prints it in capitals without the accent, as "PAGO EM MAO".
        f.pedeHistorico = [] { return QStringLiteral("pago em mão"); };
        QString recibo;
        // The lambda writes to a local variable by reference, so the output is reset right after
        // the action, before that variable can go out of scope.
        TextPrinter::setOutput([&](const TextPrinter &doc) { recibo = doc.plainText(); });
        f.findChild<QAction *>(QStringLiteral("ImprimirRecibo1"))->trigger();
        TextPrinter::setOutput({});
        QVERIFY2(recibo.contains(QStringLiteral("EU, ANA SILVA")), qPrintable(recibo));
        QVERIFY(recibo.contains(QStringLiteral("A IMPORTANCIA DE: 10,00")));
        QVERIFY(recibo.contains(QStringLiteral("(dez reais)"), Qt::CaseInsensitive));
        QVERIFY(recibo.contains(QStringLiteral("BOA VISTA - MOVEIS BOA VISTA LTDA")));
        QVERIFY(recibo.contains(QStringLiteral("PAGO EM MAO")));
        QVERIFY(recibo.contains(QStringLiteral("IJUI, 31/03/2024")));
        QVERIFY(recibo.contains(QStringLiteral("CPF: 111")));

        // Answers are queued before the action asks its question. Refusing must leave contaspagar
        // empty, which also proves that printing the receipt posted nothing.
        dialogs->answers = {false};
        f.findChild<QAction *>(QStringLiteral("GerarComissao1"))->trigger();
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contaspagar")).toInt(), 0);

        dialogs->answers = {true};
        f.findChild<QAction *>(QStringLiteral("GerarComissao1"))->trigger();
        QCOMPARE(dialogs->last(), QStringLiteral("Comissão lançada com sucesso."));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT valor FROM contaspagar WHERE codfunc = 1")).toDouble(), 10.0);
        // The payment must also stamp the order itself. That date and the payable row are checked
        // separately because a payment has to write both.
        QVERIFY(!Db::scalar(QStringLiteral("SELECT DtPagComissInicialVendedor FROM pedido WHERE numped = 100")).isNull());
        // The grid is read again without reopening the form or pressing anything, so the action
        // itself must refresh the list, the count and the total.
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QCOMPARE(f.DBGrid1->modelo()->texto(0, 1), QStringLiteral("BETO SOUZA"));
        QCOMPARE(f.lblQtde->text(), QStringLiteral("01"));
        QCOMPARE(f.lblTotal->text(), QStringLiteral("100,00"));
    }
};

QTEST_MAIN(TstRelatoriosComissao)
#include "tst_relatorioscomissao.moc"
