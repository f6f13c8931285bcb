/*
 * Drives the price-release screen as a user would: types into the period fields, clicks the search
 * button, then reads the grid, the printed report or the recorded message. The fixed clock and the
 * table rows are set up once and shared by the cases, while each case builds its own form. Rows
 * added by relatorioLargo() stay in the database, so its period must lie outside those the other
 * cases search.
 */
#include "followup/tfrmanaliseliberacaopreco.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/printcheck.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QPushButton>
#include <QTest>

// The price-release analysis driven from its period.
class TstAnaliseLiberacao : public QObject
{
    Q_OBJECT

    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(QStringLiteral("tst_analiseliberacao"));
        // Fixed before any form exists, because periodo() expects an opening period of set dates
        // that follows from today.
        Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(10, 0)));
        Db::exec(QStringLiteral("DELETE FROM cadprod"));
        // Code 3 is left free here: relatorioLargo() inserts it later with its long description.
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao) VALUES (1, 'CADEIRA'), (2, 'MESA')"));
        // Today 31/03/2024: the screen opens on 31/01/2024 .. 31/03/2024.
        Db::exec(QStringLiteral(
            "INSERT INTO liberacaopreco (codusuario, usuario, data, hora, codprod, pvenda, pliberado, menorpreco,"
            " numped, qtde) VALUES"
            " (5, 'GERENTE', '2024-03-10', '15:00:00', 1, 100, 80, 90, 300, 3),"
            " (5, 'GERENTE', '2024-03-10', '09:00:00', 2, 10.10, 9.99, 10, 301, 1.5),"
            " (6, 'ANA', '2024-01-30', '09:00:00', 1, 100, 70, 90, 302, 1),"
            " (6, 'ANA', '2024-01-31', '09:00:00', 2, 50, 40, 45, 303, 2)"));
    }
    void cleanupTestCase() { Clock::clearFixed(); }
    // QtTest runs this before each case and each data row, so last() can only return a message of
    // the case in progress.
    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void periodo_data()
    {
        // An empty d1 leaves the period as the form opened it. Orders 302 and 303 lie on either
        // side of the opening first day: 30/01 stays out, 31/01 is in. Order 300 is inserted
        // before 301 on the same day but at a later hour, so 301 coming first shows that the list
        // goes by date and hour, not by insertion.
        QTest::addColumn<QString>("d1");
        QTest::addColumn<QStringList>("pedidos");
        QTest::newRow("ao abrir") << "" << QStringList{"303", "301", "300"};
        QTest::newRow("só março") << "01032024" << QStringList{"301", "300"};
        QTest::newRow("desde janeiro") << "01012024" << QStringList{"302", "303", "301", "300"};
    }
    void periodo()
    {
        QFETCH(QString, d1);
        QFETCH(QStringList, pedidos);
        TfrmAnaliseLiberacaoPreco f;
        UiTest::show(&f);
        QCOMPARE(f.D1->text(), QStringLiteral("31/01/2024"));
        // Without a typed date the search is not clicked either, so the "ao abrir" row proves that
        // opening the form already fills the list.
        if (!d1.isEmpty()) {
            UiTest::type(f.D1, d1);
            QTest::mouseClick(f.btnPesquisar, Qt::LeftButton);
        }
        QStringList lista;
        for (const QSqlRecord &r : f.DBGrid1->modelo()->registros())
            lista << r.value(QStringLiteral("numped")).toString();
        QCOMPARE(lista, pedidos);
    }

    // Per row what was given away, to the centavo; the print sums those figures.
    void totais()
    {
        TfrmAnaliseLiberacaoPreco f;
        UiTest::show(&f);
        UiTest::type(f.D1, QStringLiteral("01032024"));
        QTest::mouseClick(f.btnPesquisar, Qt::LeftButton);
        ModeloLista *m = f.DBGrid1->modelo();
        // Row 0 is order 301, the 09:00 release. Columns 11 to 13 hold quantity times the released
        // price, times the sale price less the released one, and times the lowest price less the
        // released one.
        QCOMPARE(m->texto(0, 6), QStringLiteral("MESA"));
        // 9,99 x 1,5 = 14,985; (10,10 - 9,99) x 1,5 = 0,165; (10 - 9,99) x 1,5 = 0,015
        QCOMPARE(m->texto(0, 11), QStringLiteral("14,99"));
        // Exact halves of a centavo go up: 0,165 shows as 0,17, where rounding half to even would
        // give 0,16.
        QCOMPARE(m->texto(0, 12), QStringLiteral("0,17"));
        QCOMPARE(m->texto(0, 13), QStringLiteral("0,02"));
        // Order 300: 80 x 3 = 240,00; (100 - 80) x 3 = 60,00; (90 - 80) x 3 = 30,00.
        QCOMPARE(m->texto(1, 11), QStringLiteral("240,00"));
        QCOMPARE(m->texto(1, 12), QStringLiteral("60,00"));
        QCOMPARE(m->texto(1, 13), QStringLiteral("30,00"));
        QString texto;
        for (const QStringList &pagina : f.Relatorio().pageTexts())
            texto += pagina.join(QLatin1Char('\n'));
        // 14,99 + 240,00; the next two are 0,17 + 60,00 and 0,02 + 30,00.
        QVERIFY2(texto.contains(QStringLiteral("254,99")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("60,17")));
        QVERIFY(texto.contains(QStringLiteral("30,02")));
    }

    // December 2023 (no other case's period): releases at 9.999.999,99,
    // their totals past 100.000.000,00, a user of 20 characters and a
    // description of 80. The print holds every heading and figure: the
    // user and the description go under their row, whole; date and hour
    // are never cut.
    void relatorioLargo()
    {
        const QString descricao =
            QStringLiteral("CADEIRA GIRATORIA DE ESCRITORIO COM BRACOS REGULAVEIS E ENCOSTO EM TELA PRETA 01");
        QCOMPARE(descricao.size(), 80);
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao) VALUES (3, ?)"), {descricao});
        for (int i = 0; i < 12; ++i)
            Db::exec(QStringLiteral("INSERT INTO liberacaopreco (codusuario, usuario, data, hora, codprod, pvenda,"
                                    " pliberado, menorpreco, numped, qtde) VALUES (7, 'USUARIO DE VINTE LET', '2023-12-15',"
                                    " '23:59:59', 3, 9999999.99, 1000000, 9000000, 9999999999, 1)"));
        // A thirteenth release with a large quantity and a margin of one centavo; its other user
        // and hour keep it out of the count of 12 below.
        Db::exec(QStringLiteral("INSERT INTO liberacaopreco (codusuario, usuario, data, hora, codprod, pvenda, pliberado,"
                                " menorpreco, numped, qtde) VALUES (7, 'ANA', '2023-12-16', '08:00:00', 3, 100, 99.99,"
                                " 100, 9999999998, 99999.999)"));
        TfrmAnaliseLiberacaoPreco f;
        UiTest::show(&f);
        UiTest::type(f.D1, QStringLiteral("01122023"));
        // Both ends are typed: with the last day left at 31/03/2024 the four releases of
        // initTestCase() would come in too, making 17 rows instead of 13.
        UiTest::type(f.D2, QStringLiteral("31122023"));
        QTest::mouseClick(f.btnPesquisar, Qt::LeftButton);
        QCOMPARE(f.DBGrid1->quantidade(), 13);
        const GraphicReport r = f.Relatorio();
        QStringList faltas;
        // Descriptions are gathered first so that a failure shows every fault at once.
        for (const PrintFault &falta : r.printFaults())
            faltas << falta.describe();
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        QStringList cabecas;
        for (const ReportColumn &c : r.columns())
            cabecas << c.caption;
        // Hour, user code, user and description are absent from the headings because they are
        // printed in the line under each row, checked below.
        QCOMPARE(cabecas, (QStringList{"Data", "Pedido", "Código", "Qtde", "P.Venda", "M.Preço", "P.Liberado",
                                       "Tot.Liberado", "Tot.P.Venda", "Tot.Dif.M. Preço"}));
        const QStringList primeira = r.printedRow(0);
        QCOMPARE(primeira.at(0), QStringLiteral("15/12/2023"));
        QString texto;
        for (const QStringList &pagina : r.pageTexts())
            texto += pagina.join(QLatin1Char('\n'));
        // The match is on one unbroken string, so a description cut or wrapped onto another line
        // would lower the count.
        QCOMPARE(texto.count(QStringLiteral("Hora: 23:59:59   Cód.Usu.: 7   Usuário: USUARIO DE VINTE LET   Descrição: ")
                             + descricao),
                 12);
        // 12 x 1.000.000,00 + 99,99 x 99.999,999 (9.998.999,90); 12 x
        // 8.999.999,99 + 0,01 x 99.999,999 (1.000,00).
        QVERIFY2(texto.contains(QStringLiteral("Tot.Liberado = 21.998.999,90")), qPrintable(texto));
        // This total sums the sale price less the released price, times the quantity, not the sale
        // price itself: 107.999.999,88 + 1.000,00.
        QVERIFY(texto.contains(QStringLiteral("Tot.P.Venda = 108.000.999,88")));
    }

    // A last day that does not exist (31 February) must bring a message and leave the rows listed
    // at opening in place.
    void dataInvalida()
    {
        TfrmAnaliseLiberacaoPreco f;
        UiTest::show(&f);
        const int antes = f.DBGrid1->quantidade();
        UiTest::type(f.D2, QStringLiteral("31022024"));
        QTest::mouseClick(f.btnPesquisar, Qt::LeftButton);
        QVERIFY2(dialogs->last().contains(QStringLiteral("não é uma data válida")), qPrintable(dialogs->last()));
        QCOMPARE(f.DBGrid1->quantidade(), antes);
    }
};

// The forms are widgets, so they need the application object that this main creates before the
// cases run.
QTEST_MAIN(TstAnaliseLiberacao)
#include "tst_analiseliberacao.moc"
