/*
 * Opens the fiscal report screens on a test database and checks what their grids, totals and
 * printed pages show for known notes. One schema is created and filled before the first test, and
 * every test then builds its own screen over it. Screens are driven through their own widgets and
 * methods, and prints go to a TextPrinter whose texts are read back in memory. Rows that stretch
 * the columns to their limits are dated on days of their own, so the tests that keep a screen's
 * own period must not reach those days.
 */
#include "tests/till/fixturerelatorios.h"

#include "fiscal/tfrmanaliseentradassaidas.h"
#include "fiscal/tfrmmovitensfiscal.h"
#include "fiscal/tfrmrelnfsaidas.h"
#include "platform/clock.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "shell/grupoopcoes.h"
#include "tests/common/expectedtext.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using FixtureRelatorios::kHoje;

// Lists expected for a screen's own period leave note 951 out, so this day has to stay outside
// that period.
const QDate kDiaNotaLarga(2026, 1, 10);
// The analysis's notes at the most their sources take, alone on their day.
const QDate kDiaAnaliseLarga(2026, 1, 12);

namespace {

// Gives one text per record in the grid's order, so a comparison checks the sorting as well as the
// content. A null field and a field name the record lacks both come out as an empty text.
QStringList coluna(const GradeLista *g, const QString &campo)
{
    QStringList l;
    for (const QSqlRecord &r : g->modelo()->registros())
        l << r.value(campo).toString();
    return l;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and a slot with a _data twin runs once
// per row of it. Nothing is cleaned up between them: rows inserted by analiseNoMaximo stay in the
// database for the tests after it.
class TstRelatoriosFiscais : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The expected figures are written the Brazilian way, 1.500,00, so the default locale is
        // set before any screen exists.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(QStringLiteral("tst_relatoriosfiscais"));
        // Most tests leave the period as the screen proposes it; with the day pinned, their
        // expected notes do not depend on when the suite runs.
        Clock::setFixed(QDateTime(kHoje, QTime(9, 30)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        FixtureRelatorios::carrega();
        // A pad note of a day of its own, numbered as a shop's are, at the
        // widest its boxes take: a series and a CFOP of five characters and
        // values of 9.999.999.999.999,99.
        Db::exec(QStringLiteral("INSERT INTO nfsaidas (numtranssaida, numnota, serie, cfop, dtemissao, vlprod, vlnota,"
                                " codcli, tipo, TipoSaida, EntSai) VALUES (7, 951, 'DDDDD', '5.102', ?, 9999999999999.99,"
                                " 9999999999999.99, 1, 'A', 'NF', 'SAIDA')"),
                 {kDiaNotaLarga});
    }

    // The analysis printed over notes at the most their sources take, each
    // column clear of the next: exit notes numbered to the ten digits their
    // column keeps beside whole dates, names of the customer's and the
    // supplier's whole columns, a CFOP whose description takes its line and
    // more, items of the widest quantity a box takes beside the widest unit
    // value and total (the pad notes' 9.999.999.999.999,99; an entry note's
    // 999.999.999,99 a unit over 9.999.999,999 units).
    void analiseNoMaximo_data()
    {
        QTest::addColumn<bool>("saidas");
        QTest::addColumn<QStringList>("figuras");
        // The number is the largest a signed 32-bit integer holds, ten digits. The quantity is
        // expected without thousands separators, unlike the money values.
        QTest::newRow("saídas") << true
                                << QStringList{QStringLiteral("2147483647"), QStringLiteral("9.999.999.999.999,99"),
                                               QStringLiteral("999999999999,999"), QStringLiteral("12/01/2026")};
        // The figures are chosen for width and not for arithmetic: the total stored with the item
        // is not its quantity times its unit value.
        QTest::newRow("entradas") << false
                                  << QStringList{QStringLiteral("2147483647"), QStringLiteral("999.999.999,99"),
                                                 QStringLiteral("999.999.999.999,99"), QStringLiteral("9999999,999"),
                                                 QStringLiteral("12/01/2026")};
    }
    void analiseNoMaximo()
    {
        QFETCH(bool, saidas);
        QFETCH(QStringList, figuras);
        const QString longo = QStringLiteral("COMERCIAL DE ALIMENTOS BOA ESPERANCA LTDA ME FILIAL NORTE ");
        // The phrase has 58 characters with its final space, so ten repeats give 580 to cut from.
        // A request above that would come back shorter without any error.
        const auto texto = [&longo](int n) { return longo.repeated(10).left(n); };
        // This method runs once for each data row over the same database, so IGNORE lets the
        // second pass leave the first pass's rows in place. IGNORE also turns other insert errors
        // into warnings, so a value too wide for its column would not stop the test here.
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadcliente (codcli, cliente) VALUES (90, ?)"), {texto(80)});
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadfornec (codfornec, fornecedor, uf) VALUES (90, ?, 'SP')"), {texto(90)});
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadprod (codprod, descricao, und) VALUES (2147483646, ?, 'UNIDX')"),
                 {texto(80)});
        // Its first 129 characters end in a letter.
        const QString descricaoCfop = QLatin1Char('A') + texto(499);
        // The leading A shifts the text by one: 1 + 2 x 58 + 12 = 129 ends on the E of "DE".
        // Without it the 129th character would be the space after that word, and the comparison at
        // the end would hang on a trailing blank.
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadcfop (cfop, descricao) VALUES (59490, ?), (1949, ?)"),
                 {descricaoCfop, descricaoCfop});
        // Number 951 is also on the note inserted in initTestCase, dated two days earlier. A
        // period holding both days would list it twice.
        Db::exec(QStringLiteral("INSERT IGNORE INTO nfsaidas (numtranssaida, numnota, serie, cfop, dtemissao, vlprod, vlnota,"
                                " codcli, tipo, TipoSaida, EntSai) VALUES"
                                " (90, 2147483647, 'DDDDD', '59490', ?, 9999999999999.99, 9999999999999.99, 90, 'A', 'NF', 'SAIDA'),"
                                " (91, 951, 'DDDDD', '5.102', ?, 9999999999999.99, 9999999999999.99, 90, 'A', 'NF', 'SAIDA')"),
                 {kDiaAnaliseLarga, kDiaAnaliseLarga});
        Db::exec(QStringLiteral("INSERT IGNORE INTO nfsaidasitens (numsaidas, numtranssaida, numnota, codprod, und, qtsaida,"
                                " prvenda, vltotalnf, dtsaida, cfop) VALUES"
                                " (90, 90, 2147483647, 2147483646, 'UNIDX', 999999999999.999, 9999999999999.99,"
                                "  9999999999999.99, ?, '59490'),"
                                " (91, 91, 951, 2147483646, 'UNIDX', 999999999999.999, 9999999999999.99, 9999999999999.99, ?,"
                                "  '5.102')"),
                 {kDiaAnaliseLarga, kDiaAnaliseLarga});
        Db::exec(QStringLiteral("INSERT IGNORE INTO nfentradas (numtransent, numnota, serie, cfop, dtentrada, vlitens, vltotalnf,"
                                " codfornec, tipo) VALUES (90, 2147483647, 'ZZ', '1949', ?, 999999999.99, 999999999.99, 90, 'A')"),
                 {kDiaAnaliseLarga});
        Db::exec(QStringLiteral("INSERT IGNORE INTO nfentradasitens (codent, numtransent, numnota, codprod, und, qtent, prcompra,"
                                " vltotalnf) VALUES (90, 90, 2147483647, 2147483646, 'UNIDX', 9999999.999, 999999999.99,"
                                " 999999999999.99)"));
        TfrmAnaliseEntradasSaidas f;
        f.d1->setDate(kDiaAnaliseLarga);
        f.d2->setDate(kDiaAnaliseLarga);
        TextPrinter rd;
        const QStringList faltas = PrintFaults::of([&] {
            // The output is a static setting shared by every printer, so the previous one is kept
            // and put back after the print. The empty function receives the closed print
            // meanwhile.
            const auto anterior = TextPrinter::setOutput([](const TextPrinter &) {});
            if (saidas ? f.ImprimeSaidas(rd) : f.ImprimeEntradas(rd))
                rd.fechar();
            TextPrinter::setOutput(anterior);
        });
        // The check stays outside the lambda because a failing QVERIFY2 returns from the function
        // it is in; inside, it would leave the lambda before the output was restored.
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        const QStringList escritos = PrintFaults::written(rd);
        // The list is searched for a whole element, so a figure that was cut, or run together with
        // its neighbour, does not count as found.
        for (const QString &figura : figuras)
            QVERIFY2(escritos.contains(figura), qPrintable(figura + QStringLiteral(": ") + escritos.join(QLatin1Char('|'))));
        // The CFOP's description, its first 129 characters, goes on under
        // the line it does not fit.
        if (saidas) {
            // Looks for the first text that opens the CFOP line. If there is none, k ends equal to
            // the size, and the check on k + 1 fails before at(k) is read; it also fails when
            // nothing follows the line.
            qsizetype k = 0;
            while (k < escritos.size() && !escritos.at(k).startsWith(QLatin1String("59490 - ")))
                ++k;
            QVERIFY2(k + 1 < escritos.size(), qPrintable(escritos.mid(k).join(QLatin1Char('|'))));
            // The two pieces are joined by one space because the text is expected to break between
            // words, the space itself not being printed.
            QCOMPARE(escritos.at(k) + QLatin1Char(' ') + escritos.at(k + 1),
                     QStringLiteral("59490 - ") + descricaoCfop.left(129));
        }
    }

    // Each filter's notes and totals, cancelled notes never.
    void analise_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<QStringList>("notas");
        QTest::addColumn<qint64>("vlnota");   // in centavos
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("cfops");   // the totals per CFOP, in centavos; a note without CFOP in none
        QTest::newRow("notas fiscais") << 0 << QStringList{"100", "101"} << Q_INT64_C(150000) << "Imprimir Saídas"
                                       << "5102=150000";
        // Note 105 is stored without a CFOP: it adds 3000 to the total while the list per CFOP
        // stays empty.
        QTest::newRow("cupons") << 1 << QStringList{"105"} << Q_INT64_C(3000) << "Imprimir Saídas" << "";
        // 150000 of notes 100 and 101, 40000 of 103, 25000 of 104 and 3000 of 105 make 218000. The
        // CFOP totals add up to 215000, short by exactly note 105.
        QTest::newRow("todos") << 2 << QStringList{"100", "101", "103", "104", "105"} << Q_INT64_C(218000)
                               << "Imprimir Saídas" << "1202=40000;5102=150000;5933=25000";
        // Note 103 is listed in the exits grid even under the entries filter; only the button's
        // caption changes.
        QTest::newRow("nf-e entradas") << 3 << QStringList{"103"} << Q_INT64_C(40000) << "Imprimir NF-e Entradas"
                                       << "1202=40000";
    }
    void analise()
    {
        QFETCH(int, filtro);
        QFETCH(QStringList, notas);
        QFETCH(qint64, vlnota);
        QFETCH(QString, botao);
        QFETCH(QString, cfops);
        // Flattens the totals into one text, such as 1202=40000;5102=150000, so that one
        // comparison covers codes, values and their order.
        const auto porCfop = [](const ResumoNotas &r) {
            QStringList l;
            for (const auto &[cfop, total] : r.cfops)
                l << cfop + QLatin1Char('=') + QString::number(total);
            return l.join(QLatin1Char(';'));
        };
        TfrmAnaliseEntradasSaidas f;
        UiTest::show(&f);
        // No search is asked for after the click, so choosing the filter must be enough to refresh
        // the grid and the totals.
        QTest::mouseClick(f.RadioGroup1->botao(filtro), Qt::LeftButton);
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("numnota")), notas);
        QCOMPARE(f.resumoSaidas().vlnota, vlnota);
        QCOMPARE(f.btnSaidas->text(), botao);
        // The entries side expects the same note and totals in every row, since the filter acts on
        // the exits alone.
        QCOMPARE(coluna(f.DBGrid2, QStringLiteral("numnota")), QStringList{"900"});
        QCOMPARE(f.resumoEntradas().vlnota, Q_INT64_C(85000));
        QCOMPARE(porCfop(f.resumoSaidas()), cfops);
        QCOMPARE(porCfop(f.resumoEntradas()), QStringLiteral("1102=85000"));
    }

    // A search only reads: a note stored without CFOP or series stays so.
    void pesquisaNaoGrava()
    {
        TfrmAnaliseEntradasSaidas f;
        QVERIFY(f.btnPesquisarClick());
        // Reads the table directly, not the grid, where a blank could hide what is stored.
        // Searches run by the earlier tests are covered too.
        const auto n = Db::first(QStringLiteral("SELECT cfop, serie FROM nfsaidas WHERE numnota = 105"));
        QVERIFY(n->value(0).isNull());
        QVERIFY(n->value(1).isNull());
    }

    void impressaoSaidas()
    {
        TfrmAnaliseEntradasSaidas f;
        f.RadioGroup1->setItemIndex(0);
        TextPrinter rd;
        QVERIFY(f.ImprimeSaidas(rd));
        // The whole first page is compared with the stored text, so a change in the layout needs
        // saidas.txt changed with it.
        ExpectedText::compare(rd.pageTexts().value(0).join(QLatin1Char('\n')),
                              FixtureRelatorios::caso(QStringLiteral("saidas.txt")));
    }

    // An entry note: its line, its CFOP line, its items and the dashed line.
    void impressaoEntradas()
    {
        TfrmAnaliseEntradasSaidas f;
        TextPrinter rd;
        QVERIFY(f.ImprimeEntradas(rd));
        // Lines count from 0, and value() gives an empty text past the end, so a short page fails
        // a check instead of stopping the program.
        const QStringList p = rd.pageTexts().value(0);
        QVERIFY2(p.value(6).startsWith(QStringLiteral("02/03/2026 900")), qPrintable(p.mid(4, 4).join(QLatin1Char('\n'))));
        QVERIFY(p.value(6).contains(QStringLiteral("001")));
        QVERIFY(p.value(7).startsWith(QStringLiteral("1102 - COMPRA PARA COMERCIALIZACAO")));
        QVERIFY(p.value(8).startsWith(QStringLiteral("Codigo")));
        QVERIFY(p.value(9).contains(QStringLiteral("ANEL DE PRATA")));
        QVERIFY(p.value(10).startsWith(QStringLiteral("-----")));
        QVERIFY(p.value(12).startsWith(QStringLiteral("Quantidade..:")));
        // The same 850,00 that analise expects as 85000 centavos for note 900.
        QVERIFY(p.value(14).endsWith(QStringLiteral("850,00")));
    }

    // Each filter's notes and total, and the list printed whole: no text
    // over another, the note's number written apart from its date.
    void relacaoSaidas_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<QStringList>("notas");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QDate>("dia");   // the period's one day; none: the screen's own period
        QTest::newRow("vendas") << 0 << QStringList{"100", "101"} << "1.500,00" << QDate();
        QTest::newRow("serviços") << 1 << QStringList{"104"} << "250,00" << QDate();
        QTest::newRow("todas") << 2 << QStringList{"100", "101", "104", "105"} << "1.780,00" << QDate();
        QTest::newRow("exceto serviços") << 3 << QStringList{"100", "101", "105"} << "1.530,00" << QDate();
        QTest::newRow("nota no máximo das caixas") << 2 << QStringList{"951"} << "9.999.999.999.999,99" << kDiaNotaLarga;
    }
    void relacaoSaidas()
    {
        QFETCH(int, filtro);
        QFETCH(QStringList, notas);
        QFETCH(QString, total);
        QFETCH(QDate, dia);
        TfrmRelNFSaidas f;
        // A default QDate is invalid, which leaves the screen's own period in force.
        if (dia.isValid()) {
            f.d1->setDate(dia);
            f.d2->setDate(dia);
        }
        f.RadioGroup1->setItemIndex(filtro);
        QVERIFY(f.btnPesquisarClick());
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("numnota")), notas);
        QCOMPARE(f.lblTotalNotas->text(), total);
        QCOMPARE(f.lblQtde->text(), QString::number(notas.size()));
        TextPrinter rd;
        const QStringList faltas = PrintFaults::of([&] {
            const auto anterior = TextPrinter::setOutput([](const TextPrinter &) {});
            if (f.Imprime(rd))
                rd.fechar();
            TextPrinter::setOutput(anterior);
        });
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        const QStringList escritos = PrintFaults::written(rd);
        QVERIFY2(escritos.contains(notas.first()), qPrintable(escritos.join(QLatin1Char('|'))));
        QVERIFY(escritos.contains(QStringLiteral("Vl. Nota")));
        QVERIFY2(escritos.contains(total), qPrintable(escritos.join(QLatin1Char('|'))));
    }

    void relacaoSaidasImpressao()
    {
        // No filter is chosen here, so the four notes and the 1.780,00 below count on the screen
        // starting with all notes, as in the "todas" row.
        TfrmRelNFSaidas f;
        TextPrinter rd;
        QVERIFY(f.Imprime(rd));
        const QStringList p = rd.pageTexts().value(0);
        QVERIFY(p.value(4).startsWith(QStringLiteral("Emissao")));
        QVERIFY(p.value(5).contains(QStringLiteral("001")));   // series 1
        QVERIFY(p.value(6).contains(QStringLiteral("00D")));   // series D
        QVERIFY(p.value(10).startsWith(QStringLiteral("Quantidade..:")));
        // The printed count is padded to two digits, while the screen's label shows a plain 4.
        QVERIFY(p.value(10).contains(QStringLiteral("04")));
        QVERIFY(p.value(12).endsWith(QStringLiteral("1.780,00")));
        QVERIFY(p.value(14).startsWith(QStringLiteral("CFOP")));
        QVERIFY(p.value(15).startsWith(QStringLiteral("5102")));
        // Notes 100 and 101 together, the only ones under this CFOP.
        QVERIFY(p.value(15).endsWith(QStringLiteral("1.500,00")));
    }

    // March's item movements, exits of valid notes and every entry.
    void movimentacaoItens()
    {
        TfrmMovItensFiscal f;
        // The grid is read right after construction, so the screen must fill itself. The
        // parentheses keep the commas of the list from being taken as separate macro arguments.
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("nota")), (QStringList{"900", "901", "101"}));
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("tipo")), (QStringList{"E", "E", "S"}));
        // Setting the text must narrow the grid by itself, as no search is called.
        f.Edit1->setText(QStringLiteral("COLAR"));
        QCOMPARE(f.DBGrid1->quantidade(), 0);   // its only March exit was cancelled
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it, or the
// program would not link.
QTEST_MAIN(TstRelatoriosFiscais)
#include "tst_relatoriosfiscais.moc"
