#include "platform/graphicreport.h"
#include "platform/numbers.h"
#include "platform/printcheck.h"
#include "platform/textpreview.h"

#include <QTest>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QList<ReportColumn> customerColumns()
{
    return {
        {QStringLiteral("Código"), 15, Qt::AlignRight, QStringLiteral("000000")},
        {QStringLiteral("Cliente"), 70},
        {QStringLiteral("Cidade"), 40},
        {QStringLiteral("Última compra"), 25, Qt::AlignCenter},
        {QStringLiteral("Valor"), 25, Qt::AlignRight, QStringLiteral("##,##0.00"), true},
        {QStringLiteral("Peso"), 20, Qt::AlignRight, QStringLiteral("#####0,000"), true},
    };
}

// A big report: `groups` groups of `perGroup` rows; row r of group g has code
// g*1000+r, value r*1.5 and weight 100*r grams.
void fillBig(GraphicReport &rep, int groups, int perGroup)
{
    rep.setTitle(QStringLiteral("Relação de Clientes por Ramo de Atividade"));
    rep.setSubtitles({QStringLiteral("Impresso por: ADMIN")});
    rep.setColumns(customerColumns());
    rep.setGroupLabel(QStringLiteral("Ramo: "));
    for (int g = 1; g <= groups; ++g)
        for (int r = 1; r <= perGroup; ++r)
            rep.addRow({g * 1000 + r, QStringLiteral("CLIENTE %1-%2").arg(g).arg(r), QStringLiteral("FORTALEZA"),
                        QDate(2024, 1, 1).addDays(r), r * 1.5, 100.0 * r},
                       QStringLiteral("RAMO %1").arg(g));
}

// The first row of a page that shows the tests' figure (its blue), -1 when none does.
int topoDaFigura(const QImage &img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)) == QColor(0, 0, 200))
                return y;
    return -1;
}

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

int inkRows(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                ++n;
                break;
            }
    return n;
}

// Closes the preview window the report opens.
void fechaPrevia()
{
    QTimer::singleShot(0, [] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            d->reject();
    });
}

// The faults the checker finds when the report is shown.
QList<PrintFault> faultsOf(const GraphicReport &rep)
{
    PrintCheck::setEnabled(true);
    PrintCheck::take();
    fechaPrevia();
    rep.showPreview();
    const QList<PrintFault> faults = PrintCheck::take();
    PrintCheck::setEnabled(false);
    return faults;
}

} // namespace

class TstGraphicReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void smallGroupedReport()
    {
        GraphicReport rep;
        rep.setTitle(QStringLiteral("Relação de Clientes"));
        rep.setSubtitles({QStringLiteral("Ramo: TODOS")});
        rep.setColumns(customerColumns());
        rep.setGroupLabel(QStringLiteral("Ramo: "));
        rep.addRow({12, QStringLiteral("JOÃO DA SILVA"), QStringLiteral("FORTALEZA"), QDate(2024, 3, 5), 1234.5, 1500},
                   QStringLiteral("JOALHERIA"));
        rep.addRow({7, QStringLiteral("MARIA"), QStringLiteral("SOBRAL"), QVariant(), 10.0, 250},
                   QStringLiteral("JOALHERIA"));
        rep.addRow({3, QStringLiteral("PEDRO"), QStringLiteral("CRATO"), QDate(2023, 12, 31), -4.25, 0},
                   QStringLiteral("ÓTICA"));

        QCOMPARE(rep.rowCount(), 3);
        QCOMPARE(rep.pageCount(), 1);
        const QStringList expected = {
            QStringLiteral("Relação de Clientes"),
            QStringLiteral("Ramo: TODOS"),
            QStringLiteral("Código | Cliente | Cidade | Última compra | Valor | Peso"),
            QStringLiteral("[Ramo: JOALHERIA]"),
            QStringLiteral("000012 | JOÃO DA SILVA | FORTALEZA | 05/03/2024 | 1.234,50 | 1.500"),
            QStringLiteral("000007 | MARIA | SOBRAL |  | 10,00 | 0.250"),
            QStringLiteral("Total de JOALHERIA: 2 registros; Valor = 1.244,50; Peso = 1.750"),
            QStringLiteral("[Ramo: ÓTICA]"),
            QStringLiteral("000003 | PEDRO | CRATO | 31/12/2023 | -4,25 | 0.000"),
            QStringLiteral("Total de ÓTICA: 1 registro; Valor = -4,25; Peso = 0.000"),
            QStringLiteral("Total geral: 3 registros; Valor = 1.240,25; Peso = 1.750"),
            QStringLiteral("Página 1 de 1"),
        };
        QCOMPARE(rep.pageTexts().value(0), expected);
    }

    // A group that comes back after another is a new group, as the rows are
    // printed in the order given.
    void keyChangeStartsGroup()
    {
        GraphicReport rep;
        rep.setColumns({{QStringLiteral("Valor"), 30, Qt::AlignRight, QStringLiteral("0.00"), true}});
        rep.addRow({1.0}, QStringLiteral("A"));
        rep.addRow({2.0}, QStringLiteral("B"));
        rep.addRow({4.0}, QStringLiteral("A"));
        const QStringList page = rep.pageTexts().value(0);
        QCOMPARE(page.filter(QStringLiteral("Total de A")),
                 QStringList({QStringLiteral("Total de A: 1 registro; Valor = 1,00"),
                              QStringLiteral("Total de A: 1 registro; Valor = 4,00")}));
        QVERIFY(page.contains(QStringLiteral("Total geral: 3 registros; Valor = 7,00")));
    }

    // A group started with no row prints its head and a count of nothing, in
    // its place among the others; a row of the same key joins it.
    void emptyGroupKeepsItsPlace()
    {
        GraphicReport rep;
        rep.setGroupLabel(QStringLiteral("Cidade: "));
        rep.setColumns({{QStringLiteral("Valor"), 30, Qt::AlignRight, QStringLiteral("0.00"), true}});
        rep.addGroup(QStringLiteral("A"));
        rep.addRow({1.0}, QStringLiteral("A"));
        rep.addGroup(QStringLiteral("B"));
        rep.addGroup(QStringLiteral("C"));
        rep.addRow({2.0}, QStringLiteral("C"));
        const QStringList page = rep.pageTexts().value(0);
        const qsizetype a = page.indexOf(QStringLiteral("[Cidade: A]")), b = page.indexOf(QStringLiteral("[Cidade: B]")),
                        c = page.indexOf(QStringLiteral("[Cidade: C]"));
        QVERIFY2(a >= 0 && a < b && b < c, qPrintable(page.join('\n')));
        QCOMPARE(page.filter(QStringLiteral("Total de ")).size(), 3);
        QVERIFY(page.contains(QStringLiteral("Total geral: 2 registros; Valor = 3,00")));
    }

    void withoutGroups()
    {
        GraphicReport rep;
        rep.setTitle(QStringLiteral("Relação de Aniversariantes"));
        rep.setColumns({{QStringLiteral("Código"), 20}, {QStringLiteral("Cliente"), 80}});
        rep.addRow({1, QStringLiteral("ANA")});
        rep.addRow({2, QStringLiteral("BIA")});
        QCOMPARE(rep.pageTexts().value(0),
                 QStringList({QStringLiteral("Relação de Aniversariantes"), QStringLiteral("Código | Cliente"),
                              QStringLiteral("1 | ANA"), QStringLiteral("2 | BIA"),
                              QStringLiteral("Total geral: 2 registros"), QStringLiteral("Página 1 de 1")}));
        rep.setShowGrandTotal(false);
        QVERIFY(!rep.pageTexts().value(0).contains(QStringLiteral("Total geral: 2 registros")));
    }

    // A report that declares how it closes prints its own lines after the
    // last row instead of the kit's group footers and grand total; declared
    // empty, it closes with nothing. A line wider than the page goes on
    // over the next lines, nothing cut.
    void declaredClosing_data()
    {
        QTest::addColumn<bool>("declared");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("printed");   // the page's last lines before its foot
        QTest::newRow("kit default") << false << QStringList{}
                                     << QStringList{QStringLiteral("Total de RAMO 2: 2 registros; Valor = 4,50; Peso = 0.300"),
                                                    QStringLiteral("Total geral: 4 registros; Valor = 9,00; Peso = 0.600")};
        QTest::newRow("own lines") << true << QStringList{QStringLiteral("Quantidade: 04"), QStringLiteral("Total: 9,00")}
                                   << QStringList{QStringLiteral("002002 | CLIENTE 2-2 | FORTALEZA | 03/01/2024 | 3,00 | 0.200"),
                                                  QStringLiteral("Quantidade: 04"), QStringLiteral("Total: 9,00")};
        QTest::newRow("none") << true << QStringList{}
                              << QStringList{QStringLiteral("[Ramo: RAMO 2]"),
                                             QStringLiteral("002001 | CLIENTE 2-1 | FORTALEZA | 02/01/2024 | 1,50 | 0.100"),
                                             QStringLiteral("002002 | CLIENTE 2-2 | FORTALEZA | 03/01/2024 | 3,00 | 0.200")};
    }
    void declaredClosing()
    {
        QFETCH(bool, declared);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, printed);
        GraphicReport rep;
        fillBig(rep, 2, 2);
        if (declared)
            rep.setClosingLines(lines);
        QCOMPARE(rep.closingDeclared(), declared);
        const QStringList page = rep.pageTexts().value(0);
        QCOMPARE(rep.pageCount(), 1);
        QCOMPARE(page.mid(page.size() - 1 - printed.size(), printed.size()), printed);
        const QString text = page.join(QLatin1Char('\n'));
        QCOMPARE(text.contains(QStringLiteral("Total de RAMO 1")), !declared);
        QCOMPARE(text.contains(QStringLiteral("Total geral")), !declared);
        QVERIFY(rep.printFaults().isEmpty());
    }

    void longClosingLine()
    {
        GraphicReport rep;
        rep.setTitle(QStringLiteral("Fechamento"));
        rep.setColumns({{QStringLiteral("Cliente"), 80}});
        rep.addRow({QStringLiteral("ANA")});
        QStringList words;
        for (int i = 0; i < 60; ++i)
            words << QStringLiteral("Valor%1: 9.999.999,99").arg(i);
        const QString longLine = words.join(QLatin1Char(' '));
        rep.setClosingLines({longLine, QStringLiteral("Fim")});
        const QStringList page = rep.pageTexts().value(0);
        const int first = int(page.indexOf(QStringLiteral("ANA"))) + 1;
        const int last = int(page.indexOf(QStringLiteral("Fim")));
        QVERIFY2(last - first > 2, qPrintable(page.join(QLatin1Char('\n'))));
        QCOMPARE(page.mid(first, last - first).join(QLatin1Char(' ')), longLine);
        QVERIFY(rep.printFaults().isEmpty());
    }

    // A total is the sum of the figures its rows print, to their last
    // decimal: money in whole centavos (three rows printed 1,01 sum 3,03,
    // not the 3,015 their doubles add to; past ten trillion every centavo
    // stays), a quantity at its mask's three decimals.
    void totalIsTheSumOfTheFiguresListed_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QString>("total");
        QTest::newRow("half centavos") << "##,##0.00" << QList<double>{1.005, 1.005, 1.005} << "3,03";
        QTest::newRow("past ten trillion") << "##,##0.00"
                                           << QList<double>{9999999999999.99, 9999999999999.99, 9999999999999.99}
                                           << "29.999.999.999.999,97";
        QTest::newRow("quantities") << "#,##0.000" << QList<double>{0.1, 0.2, 0.3, 1000.0005} << "1.000,601";
    }
    void totalIsTheSumOfTheFiguresListed()
    {
        QFETCH(QString, mask);
        QFETCH(QList<double>, values);
        QFETCH(QString, total);
        GraphicReport rep;
        rep.setTitle(QStringLiteral("Totais"));
        rep.setColumns({{QStringLiteral("Vl"), 30, Qt::AlignRight, mask, true}});
        for (const double v : values)
            rep.addRow({v}, QStringLiteral("G"));
        const QStringList page = rep.pageTexts().value(0);
        QVERIFY2(page.contains(QStringLiteral("Total de G: %1 registros; Vl = %2").arg(values.size()).arg(total)),
                 qPrintable(page.join(QLatin1Char('\n'))));
        QVERIFY2(page.contains(QStringLiteral("Total geral: %1 registros; Vl = %2").arg(values.size()).arg(total)),
                 qPrintable(page.join(QLatin1Char('\n'))));
    }

    void emptyReport()
    {
        GraphicReport rep;
        rep.setTitle(QStringLiteral("Vazio"));
        rep.setColumns({{QStringLiteral("Valor"), 30, Qt::AlignRight, QStringLiteral("##,##0.00"), true}});
        QCOMPARE(rep.pageCount(), 1);
        QCOMPARE(rep.pageTexts().value(0),
                 QStringList({QStringLiteral("Vazio"), QStringLiteral("Valor"),
                              QStringLiteral("Total geral: 0 registros; Valor = 0,00"),
                              QStringLiteral("Página 1 de 1")}));
    }

    void formatCell_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("money") << "##,##0.00" << QVariant(1234567.891) << "1.234.567,89";
        QTest::newRow("money from text") << "##,##0.00" << QVariant(QStringLiteral("12.5")) << "12,50";
        QTest::newRow("not a number") << "##,##0.00" << QVariant(QStringLiteral("abc")) << "abc";
        QTest::newRow("null") << "##,##0.00" << QVariant() << "";
        QTest::newRow("grams") << "#####0,000" << QVariant(250) << "0.250";
        QTest::newRow("date") << "" << QVariant(QDate(2024, 2, 29)) << "29/02/2024";
        QTest::newRow("date time") << "" << QVariant(QDateTime(QDate(2024, 2, 29), QTime(8, 5, 3))) << "29/02/2024 08:05:03";
        QTest::newRow("double, no mask") << "" << QVariant(1234.5) << "1234,5";
        QTest::newRow("double past fifteen digits, no mask") << "" << QVariant(29999999999999.97) << "29999999999999,97";
        QTest::newRow("text") << "" << QVariant(QStringLiteral("D'ÁVILA")) << "D'ÁVILA";
    }

    void formatCell()
    {
        QFETCH(QString, mask);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        ReportColumn col{QStringLiteral("x"), 10, Qt::AlignLeft, mask};
        QCOMPARE(GraphicReport::formatCell(col, value), text);
    }

    // Many rows: every row printed once and in order, every page with the
    // head and "Página x de y", a group cut by a page break repeats its head,
    // totals add up.
    void pagination_data()
    {
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("perGroup");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("minPages");
        QTest::newRow("one long group") << 1 << 130 << false << 3;
        QTest::newRow("several groups") << 5 << 23 << false << 3;
        QTest::newRow("landscape") << 2 << 60 << true << 4;
    }

    void pagination()
    {
        QFETCH(int, groups);
        QFETCH(int, perGroup);
        QFETCH(bool, landscape);
        QFETCH(int, minPages);
        GraphicReport rep;
        fillBig(rep, groups, perGroup);
        rep.setLandscape(landscape);
        QCOMPARE(rep.pageLayout().orientation(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);

        const QList<QStringList> pages = rep.pageTexts();
        QCOMPARE(pages.size(), rep.pageCount());
        QVERIFY2(pages.size() >= minPages, qPrintable(QString::number(pages.size())));

        QStringList rows;
        int continued = 0;
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList &lines = pages.at(p);
            QCOMPARE(lines.value(0), QStringLiteral("Relação de Clientes por Ramo de Atividade"));
            QCOMPARE(lines.value(1), QStringLiteral("Impresso por: ADMIN"));
            QVERIFY(lines.value(2).startsWith(QStringLiteral("Código | Cliente")));
            QCOMPARE(lines.last(), QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages.size()));
            // No group head is left alone at the foot of a page.
            QVERIFY(!lines.at(lines.size() - 2).startsWith(QLatin1Char('[')));
            for (const QString &l : lines) {
                if (l.startsWith(QStringLiteral("00")))
                    rows << l.section(QStringLiteral(" | "), 0, 0);
                if (l.endsWith(QStringLiteral("(continuação)")))
                    ++continued;
            }
            // A page that starts inside a group says which group it is.
            if (p > 0 && lines.value(3).startsWith(QStringLiteral("00")))
                QFAIL("a page starts with a row and no group head");
        }
        QVERIFY(continued > 0);

        QStringList expectedRows;
        for (int g = 1; g <= groups; ++g)
            for (int r = 1; r <= perGroup; ++r)
                expectedRows << QStringLiteral("%1").arg(g * 1000 + r, 6, 10, QLatin1Char('0'));
        QCOMPARE(rows, expectedRows);

        // value r*1.5 summed over r = 1..n is 0.75*n*(n+1); weight 100*r grams.
        const double groupValue = 0.75 * perGroup * (perGroup + 1);
        const double groupWeight = 50.0 * perGroup * (perGroup + 1);
        const QString all = [&] {
            QStringList l;
            for (const QStringList &p : pages)
                l << p;
            return l.join(QLatin1Char('\n'));
        }();
        for (int g = 1; g <= groups; ++g)
            QVERIFY2(all.contains(QStringLiteral("Total de RAMO %1: %2 registros; Valor = %3; Peso = %4")
                                      .arg(g)
                                      .arg(perGroup)
                                      .arg(FormatFloat(QStringLiteral("##,##0.00"), groupValue),
                                           FormatFloat(QStringLiteral("#####0,000"), groupWeight))),
                     qPrintable(QStringLiteral("group %1").arg(g)));
        QVERIFY(pages.last().contains(QStringLiteral("Total geral: %1 registros; Valor = %2; Peso = %3")
                                          .arg(groups * perGroup)
                                          .arg(FormatFloat(QStringLiteral("##,##0.00"), groups * groupValue),
                                               FormatFloat(QStringLiteral("#####0,000"), groups * groupWeight))));
    }

    // Records as blocks of labelled values: no column heads, a block is
    // never split across pages, every record printed once and in order.
    void recordBlocks()
    {
        GraphicReport rep;
        rep.setTitle(QStringLiteral("Relação de Fornecedores"));
        for (int i = 1; i <= 30; ++i)
            rep.addRecord({{{QStringLiteral("Código:"), QString::number(i), 30},
                            {QStringLiteral("Razão Social:"), QStringLiteral("FORNECEDOR %1").arg(i)}},
                           {{QStringLiteral("Endereço:"), QStringLiteral("RUA %1").arg(i)},
                            {QStringLiteral("Bairro:"), QString()}},
                           {{QStringLiteral("CNPJ:"), QStringLiteral("11.222.333/0001-81")}},
                           {{QString(), QStringLiteral("sem rótulo")}}});
        const QList<QStringList> pages = rep.pageTexts();
        QCOMPARE(pages.size(), rep.pageCount());
        QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
        QCOMPARE(pages.value(0).mid(0, 6),
                 QStringList({QStringLiteral("Relação de Fornecedores"),
                              QStringLiteral("Código: 1 | Razão Social: FORNECEDOR 1"),
                              QStringLiteral("Endereço: RUA 1 | Bairro:"),
                              QStringLiteral("CNPJ: 11.222.333/0001-81"), QStringLiteral("sem rótulo"),
                              QStringLiteral("Código: 2 | Razão Social: FORNECEDOR 2")}));
        int next = 1;
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList &lines = pages.at(p);
            QCOMPARE(lines.last(), QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages.size()));
            for (int l = 0; l < lines.size(); ++l) {
                if (!lines.at(l).startsWith(QStringLiteral("Código: ")))
                    continue;
                QCOMPARE(lines.at(l).section(QLatin1Char(' '), 1, 1), QString::number(next));
                QVERIFY2(l + 3 < lines.size() - 1, "a block split across pages");
                QCOMPARE(lines.at(l + 1), QStringLiteral("Endereço: RUA %1 | Bairro:").arg(next));
                QCOMPARE(lines.at(l + 3), QStringLiteral("sem rótulo"));
                ++next;
            }
        }
        QCOMPARE(next, 31);
        QVERIFY(pages.last().contains(QStringLiteral("Total geral: 30 registros")));
        // Painted: some ink on every page, nothing thrown.
        for (int p = 0; p < rep.pageCount(); ++p) {
            const QImage img = PageOutput::renderPage(rep, p, 50);
            QVERIFY(inkRows(img) > 0);
        }
    }

    // A record's value never loses a character: a text longer than its
    // field goes on under itself at its blanks (the block grows, nothing is
    // named), a word its field cannot hold (an amount in too narrow a
    // field) is broken at the edge and named by the checker.
    void recordValues_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<double>("largura");   // the field's, mm
        QTest::addColumn<bool>("cresce");
        QTest::addColumn<bool>("falta");
        QTest::newRow("an amount that fits") << QStringLiteral("9.999.999,99") << 50.0 << false << false;
        QTest::newRow("a name of 80 characters")
            << QStringLiteral("JOALHERIA E RELOJOARIA SAO JOSE DO RIO PRETO LTDA FILIAL SHOPPING CENTER NORTE 1") << 60.0
            << true << false;
        QTest::newRow("an amount in too narrow a field") << QStringLiteral("9.999.999,99") << 25.0 << true << true;
    }

    void recordValues()
    {
        QFETCH(QString, valor);
        QFETCH(double, largura);
        QFETCH(bool, cresce);
        QFETCH(bool, falta);
        const auto relatorio = [largura](const QString &v) {
            GraphicReport rep;
            rep.setTitle(QStringLiteral("Observações"));
            for (int i = 1; i <= 40; ++i)
                rep.addRecord({{{QStringLiteral("Pedido:"), QString::number(i), 30}, {QStringLiteral("Valor:"), v, largura}}});
            return rep;
        };
        const GraphicReport rep = relatorio(valor);
        QCOMPARE(rep.pageCount() > relatorio(QStringLiteral("1,00")).pageCount(), cresce);
        QStringList whats;
        for (const PrintFault &f : faultsOf(rep))
            whats << f.what + QStringLiteral(": ") + f.text;
        QCOMPARE(!whats.isEmpty(), falta);
        if (falta)
            QVERIFY2(whats.first().startsWith(QStringLiteral("valor de \"Valor:\"")), qPrintable(whats.first()));
        // Every value whole in the text of the pages.
        QStringList linhas;
        for (const QStringList &pagina : rep.pageTexts())
            linhas += pagina;
        QCOMPARE(linhas.filter(valor).size(), 40);
    }

    // Fixed-width values (a date, a number, an amount) in a record's line
    // take the room they need and are never broken; the names beside them
    // share the rest. Shared alike, the amount was too narrow for its field.
    void fixedRecordFields_data()
    {
        QTest::addColumn<bool>("fixos");
        QTest::newRow("shared alike") << false;
        QTest::newRow("fixed-width values") << true;
    }

    void fixedRecordFields()
    {
        QFETCH(bool, fixos);
        const QString nome = QStringLiteral("JOALHERIA E RELOJOARIA SAO JOSE DO RIO PRETO LTDA FILIAL SHOPPING CENTER NORTE 1");
        const auto campo = [fixos](const QString &rotulo, const QString &valor) {
            return fixos ? ReportField::fixedWidth(rotulo, valor) : ReportField{rotulo, valor};
        };
        GraphicReport rep;
        rep.setTitle(QStringLiteral("Observações"));
        rep.addRecord({{campo(QStringLiteral("Data"), QStringLiteral("31/12/2026")),
                        campo(QStringLiteral("Pedido"), QStringLiteral("1234567890")),
                        {QStringLiteral("Cliente"), nome},
                        campo(QStringLiteral("Qt. Itens"), QStringLiteral("999")),
                        campo(QStringLiteral("Valor"), QStringLiteral("9.999.999.999,99"))}});
        QStringList whats;
        for (const PrintFault &f : faultsOf(rep))
            whats << f.what + QStringLiteral(": ") + f.text;
        if (!fixos) {
            QVERIFY2(!whats.filter(QStringLiteral("valor de \"Valor\"")).isEmpty(), qPrintable(whats.join('\n')));
            return;
        }
        QVERIFY2(whats.isEmpty(), qPrintable(whats.join('\n')));
        QVERIFY(rep.pageTexts().first().contains(QStringLiteral("Data 31/12/2026 | Pedido 1234567890 | Cliente ") + nome
                                                 + QStringLiteral(" | Qt. Itens 999 | Valor 9.999.999.999,99")));
    }

    // A subtitle wider than the page goes on over another line at its
    // blanks: nothing named, one row less on a page for the line it takes.
    void longSubtitleWraps()
    {
        const auto relatorio = [](const QString &fornecedor) {
            GraphicReport rep;
            rep.setTitle(QStringLiteral("Relação de Produtos por Fornecedor"));
            rep.setSubtitles({QStringLiteral("Fornecedor: ") + fornecedor});
            rep.setColumns({{QStringLiteral("Produto"), 40}});
            return rep;
        };
        const GraphicReport curto = relatorio(QStringLiteral("ACME"));
        const GraphicReport longo = relatorio(
            QStringLiteral("DISTRIBUIDORA DE JOIAS E RELOGIOS SAO JOSE DO RIO PRETO LTDA FILIAL SHOPPING CENTER NORTE 12345"));
        QVERIFY2(faultsOf(longo).isEmpty(), qPrintable(faultsOf(longo).value(0).describe()));
        QCOMPARE(longo.rowsPerPage(), curto.rowsPerPage() - 1);
    }

    void landscapeHoldsFewerRows()
    {
        GraphicReport portrait, landscape;
        fillBig(portrait, 1, 200);
        fillBig(landscape, 1, 200);
        landscape.setLandscape(true);
        QVERIFY(landscape.pageCount() > portrait.pageCount());
    }

    // Phones, dates and codes are never cut: their columns take the widest
    // value; names share the rest and are cut with an ellipsis. Too many
    // fixed columns for portrait turn the report landscape.
    void fixedColumnsNeverCut_data()
    {
        QTest::addColumn<int>("phones");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("three phones fit portrait") << 3 << false;
        QTest::newRow("eight phones need landscape") << 8 << true;
    }

    void fixedColumnsNeverCut()
    {
        QFETCH(int, phones);
        QFETCH(bool, landscape);
        const QString phone = QStringLiteral("(85) 3234-5678");
        const QString name = QStringLiteral("MARIA DAS GRACAS FERREIRA DE ALBUQUERQUE E SILVA SOBRINHA NETA");
        GraphicReport rep;
        QList<ReportColumn> cols = {ReportColumn::fixedWidth(QStringLiteral("Código"), Qt::AlignRight),
                                    {QStringLiteral("Cliente"), 60}};
        QVariantList row = {123456, name};
        for (int i = 0; i < phones; ++i) {
            cols << ReportColumn::fixedWidth(QStringLiteral("Fone%1").arg(i + 1));
            row << phone;
        }
        cols << ReportColumn::fixedWidth(QStringLiteral("Dt. Nascimento"), Qt::AlignCenter);
        row << QDate(1980, 12, 31);
        rep.setColumns(cols);
        rep.addRow({1, QStringLiteral("ANA"), QString(), QString(), QString()});
        rep.addRow(row);
        QCOMPARE(rep.landscape(), landscape);
        QCOMPARE(rep.pageLayout().orientation(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        const QStringList printed = rep.printedRow(1);
        QCOMPARE(printed.size(), cols.size());
        QCOMPARE(printed.at(0), QStringLiteral("123456"));
        for (int i = 0; i < phones; ++i)
            QCOMPARE(printed.at(2 + i), phone);
        QCOMPARE(printed.last(), QStringLiteral("31/12/1980"));
        // The name is cut, not the phones.
        QVERIFY2(printed.at(1).endsWith(QChar(0x2026)), qPrintable(printed.at(1)));
        QVERIFY(name.startsWith(printed.at(1).chopped(1)));
    }

    // A total is wider than the values it sums (and bold): the column is
    // made wide enough for it, never cut to "475,…".
    void totalsNotCut_data()
    {
        QTest::addColumn<bool>("grupos");
        QTest::newRow("grand total") << false;
        QTest::newRow("group totals") << true;
    }
    void totalsNotCut()
    {
        QFETCH(bool, grupos);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        GraphicReport rep;
        rep.setTitle(QStringLiteral("Totais"));
        rep.setColumns({{QStringLiteral("Cliente"), 150},
                        {QStringLiteral("Vl"), 10, Qt::AlignRight, QStringLiteral("##,##0.00"), true}});
        for (int r = 0; r < 100; ++r)
            rep.addRow({QStringLiteral("CLIENTE %1").arg(r), 4751.23}, grupos ? QStringLiteral("G") : QString());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("totais.pdf"));
        QVERIFY(rep.savePdf(path));
        const QString text = pdfText(path);
        QVERIFY2(text.contains(QStringLiteral("475.123,00")), qPrintable(text.right(300)));
        QVERIFY(!text.contains(QChar(0x2026)));
    }

    // A figure prints under the grand total; with no room left on the last
    // page, or asked to (a layout whose chart is a page of its own), it
    // takes the next one, and is drawn where its band is. No page of the
    // figure alone carries the table's column heads; one asked for carries
    // only the figure's caption and the picture: the table's title and
    // heads stay on the table's pages, however many.
    void figureUnderTheRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<bool>("ownPage");
        QTest::newRow("room left") << 5 << false << false;
        QTest::newRow("page full") << 40 << false << true;
        QTest::newRow("own page") << 5 << true << true;
        QTest::newRow("own page after two of table") << 60 << true << true;
    }
    void figureUnderTheRows()
    {
        QFETCH(int, rows);
        QFETCH(bool, forced);
        QFETCH(bool, ownPage);
        GraphicReport rep;
        fillBig(rep, 1, rows);
        const int semFigura = rep.pageCount();
        QImage figura(400, 300, QImage::Format_RGB32);
        figura.fill(QColor(0, 0, 200));
        rep.setFigure(figura, QStringLiteral("vendas por mês"), 120);
        rep.setFigureOnOwnPage(forced);
        const QList<QStringList> pages = rep.pageTexts();
        QCOMPARE(pages.size(), semFigura + (ownPage ? 1 : 0));
        const QStringList &last = pages.last();
        QCOMPARE(last.at(last.size() - 2), QStringLiteral("[Gráfico: vendas por mês]"));
        const QString cabecas = pages.first().at(2);
        QVERIFY2(cabecas.startsWith(QStringLiteral("Código | ")), qPrintable(cabecas));
        for (int p = 0; p + 1 < pages.size(); ++p) {
            QCOMPARE(pages.at(p).first(), QStringLiteral("Relação de Clientes por Ramo de Atividade"));
            QVERIFY(pages.at(p).contains(cabecas));
        }
        const QStringList soFigura{QStringLiteral("[Gráfico: vendas por mês]"),
                                   QStringLiteral("Página %1 de %1").arg(pages.size())};
        if (!ownPage)
            QVERIFY(last.at(last.size() - 3).startsWith(QStringLiteral("Total geral: %1 registros").arg(rows)));
        else if (forced)
            QCOMPARE(last, soFigura);
        else   // moved for want of room: the report's title and subtitle, no heads
            QCOMPARE(last, QStringList({pages.first().at(0), pages.first().at(1)}) + soFigura);
        // On paper too: over the figure's own page nothing but its caption
        // (the title, the heads and their rule would be higher up).
        if (forced) {
            const QImage img = PageOutput::renderPage(rep, rep.pageCount() - 1, 72);
            const int topoAzul = topoDaFigura(img);
            QVERIFY(topoAzul > 0);
            // The caption takes the 7 mm (20 points) over the picture.
            int acima = 0;
            for (int y = 0; y < topoAzul - 22; ++y)
                for (int x = 0; x < img.width(); ++x)
                    acima += qGray(img.pixel(x, y)) < 160;
            QCOMPARE(acima, 0);
        }
        // The figure's blue is on the last page only.
        const auto azul = [&](int page) {
            const QImage img = PageOutput::renderPage(rep, page, 36);
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += QColor(img.pixel(x, y)) == QColor(0, 0, 200);
            return n;
        };
        QVERIFY(azul(rep.pageCount() - 1) > 1000);
        if (rep.pageCount() > 1)
            QCOMPARE(azul(0), 0);
        // A null picture prints nothing.
        rep.setFigure(QImage(), QStringLiteral("nada"));
        QCOMPARE(rep.pageCount(), semFigura);
        QVERIFY(!rep.pageTexts().last().join(QLatin1Char('\n')).contains(QStringLiteral("[Gráfico")));
    }

    // The figure's caption is drawn above the picture; without one the
    // picture has nothing over it.
    void figureCaption()
    {
        const auto escurosAcima = [](const QString &legenda) {
            GraphicReport rep;
            fillBig(rep, 1, 3);
            QImage figura(400, 300, QImage::Format_RGB32);
            figura.fill(QColor(0, 0, 200));
            rep.setFigure(figura, legenda, 60);
            const QImage img = PageOutput::renderPage(rep, rep.pageCount() - 1, 72);
            const int topo = topoDaFigura(img);
            if (topo < 0)
                return -1;
            // The 3 mm (9 points at 72 dpi) just over the picture: inside
            // the gap above a figure when it has no caption.
            int n = 0;
            for (int y = std::max(0, topo - 9); y < topo; ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += qGray(img.pixel(x, y)) < 100;
            return n;
        };
        QVERIFY(escurosAcima(QStringLiteral("Gráfico de Vendas por Prazo")) > 10);
        QCOMPARE(escurosAcima(QString()), 0);
    }

    void pdfAndPreview()
    {
        GraphicReport rep;
        fillBig(rep, 3, 40);
        const int pages = rep.pageCount();
        QVERIFY(pages >= 3);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rel.pdf"));
        QVERIFY(rep.savePdf(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("%PDF-"));
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            const QString text = pdfText(path);
            QCOMPARE(text.count(QLatin1Char('\f')), pages);
            QVERIFY(text.contains(QStringLiteral("Página 1 de %1").arg(pages)));
            QVERIFY(text.contains(QStringLiteral("Página %1 de %1").arg(pages)));
            QVERIFY(text.contains(QStringLiteral("Ramo: RAMO 2 (continuação)")) || text.contains(QStringLiteral("Ramo: RAMO 3 (continuação)"))
                    || text.contains(QStringLiteral("Ramo: RAMO 1 (continuação)")));
            QVERIFY(text.contains(QStringLiteral("Total geral: 120 registros")));
            QVERIFY(text.contains(QStringLiteral("CLIENTE 3-40")));
        }

        TextPreviewDialog dlg(rep);
        auto *lbl = dlg.findChild<QLabel *>(QStringLiteral("lblPagina"));
        QVERIFY(lbl);
        QCOMPARE(lbl->text(), QStringLiteral("Página 1 de %1").arg(pages));
        dlg.btnUltimaClick();
        QCOMPARE(lbl->text(), QStringLiteral("Página %1 de %1").arg(pages));

        // The page is drawn: some ink, and the grey group head band.
        const QImage img = PageOutput::renderPage(rep, 0, 72);
        bool grey = false, ink = false;
        for (int y = 0; y < img.height() && !(grey && ink); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const int g = qGray(img.pixel(x, y));
                grey = grey || g == 225;
                ink = ink || g < 64;
            }
        QVERIFY(grey);
        QVERIFY(ink);
    }

    // The checker names what a report would cut: a title or a subtitle wider
    // than the page, a fixed value squeezed below its width; a name cut with
    // an ellipsis in its text column is the column's design.
    void faults()
    {
        GraphicReport ok;
        ok.setTitle(QStringLiteral("Relação de Clientes"));
        ok.setSubtitles({QStringLiteral("Impresso por: ADMIN")});
        ok.setColumns({ReportColumn::fixedWidth(QStringLiteral("Código"), Qt::AlignRight), {QStringLiteral("Cliente"), 20},
                       {QStringLiteral("Valor"), 25, Qt::AlignRight, QStringLiteral("##,##0.00"), true}});
        ok.addRow({123456, QString(120, QLatin1Char('N')), 999999.99});
        ok.addRow({123457, QStringLiteral("ANA"), -999999.99});
        QVERIFY(ok.printedRow(0).at(1).endsWith(QChar(0x2026)));
        const QList<PrintFault> nenhuma = faultsOf(ok);
        QVERIFY2(nenhuma.isEmpty(), qPrintable(nenhuma.value(0).describe()));

        GraphicReport largo;
        largo.setTitle(QString(150, QLatin1Char('T')));
        largo.setSubtitles({QStringLiteral("Cliente: ") + QString(150, QLatin1Char('C'))});
        QList<ReportColumn> cols;
        QVariantList row;
        for (int i = 0; i < 40; ++i) {
            cols << ReportColumn::fixedWidth(QStringLiteral("Fone%1").arg(i + 1));
            row << QStringLiteral("(85) 3234-5678");
        }
        largo.setColumns(cols);
        largo.addRow(row);
        QStringList whats;
        for (const PrintFault &f : faultsOf(largo)) {
            QCOMPARE(f.print, largo.documentTitle());
            whats << f.what.section(QLatin1Char(' '), 0, 2);
        }
        QVERIFY2(whats.contains(QStringLiteral("título mais larga")), qPrintable(whats.join(QLatin1Char('/'))));
        QVERIFY(whats.contains(QStringLiteral("linha de cabeçalho")));
        QVERIFY(whats.contains(QStringLiteral("valor da coluna")));

        // Switched off, the collector takes nothing.
        PrintCheck::setEnabled(false);
        PrintCheck::take();
        fechaPrevia();
        largo.showPreview();
        QCOMPARE(PrintCheck::take().size(), 0);
    }

    // A text column's heading is never cut while the other text columns have
    // room beyond their own headings; a totals label wider than the columns
    // before the first summed one takes a line of its own. Where the line
    // cannot hold the headings at all, the checker still names them.
    void headingsAndTotalsLabelKeepTheirRoom_data()
    {
        QTest::addColumn<int>("colunas");
        QTest::addColumn<QString>("cabecalho");
        QTest::addColumn<bool>("falta");
        QTest::newRow("one long heading among short ones") << 1 << QStringLiteral("Origem & Destino da Mercadoria") << false;
        QTest::newRow("headings wider than the page") << 12 << QString(40, QLatin1Char('H')) << true;
    }
    void headingsAndTotalsLabelKeepTheirRoom()
    {
        QFETCH(int, colunas);
        QFETCH(QString, cabecalho);
        QFETCH(bool, falta);
        GraphicReport rep;
        rep.setTitle(QStringLiteral("Relação de Vendas por Prazo"));
        QList<ReportColumn> cols = {{QStringLiteral("Prazo"), 0, Qt::AlignRight, QStringLiteral("0"), false, true},
                                    {QStringLiteral("Total"), 0, Qt::AlignRight, QStringLiteral("##,##0.00"), true, true}};
        QVariantList row = {30, 999999.99};
        for (int i = 0; i < 6; ++i) {
            cols << ReportColumn{i < colunas ? cabecalho : QStringLiteral("Tipo"), 40};
            row << QStringLiteral("TEXTO");
        }
        rep.setColumns(cols);
        rep.setShowGrandTotal(true);
        rep.addRow(row);
        QStringList whats;
        for (const PrintFault &f : faultsOf(rep))
            whats << f.what.section(QLatin1Char(' '), 0, 2);
        QCOMPARE(whats.contains(QStringLiteral("cabeçalho de coluna")), falta);
        QVERIFY2(!whats.contains(QStringLiteral("rótulo de total")), qPrintable(whats.join(QLatin1Char('/'))));
    }

    // A row's own line (a history under a payable) prints under the row as
    // wide as the page: whole when it fits, broken at its blanks, or at the
    // edge for a word wider than the page, when it does not; the checker
    // finds nothing past the page.
    void rowLines_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<bool>("quebra");     // more than one printed line under the row
        QTest::addColumn<QString>("separador");   // what the breaks took out
        QString palavras;
        for (int i = 0; i < 30; ++i)
            palavras += (i ? QStringLiteral(" ") : QString()) + QStringLiteral("PALAVRA%1").arg(i, 2, 10, QLatin1Char('0'));
        QTest::newRow("60-character history")
            << QStringLiteral("Histórico: PAGAMENTO DO CONTRATO DE MANUTENCAO PREVENTIVA DOS EQUIPAMEN")
            << false << QString();
        QTest::newRow("long text broken at blanks") << palavras << true << QStringLiteral(" ");
        QTest::newRow("one word wider than the page") << QString(200, QLatin1Char('N')) << true << QString();
    }
    void rowLines()
    {
        QFETCH(QString, linha);
        QFETCH(bool, quebra);
        QFETCH(QString, separador);
        GraphicReport rep;
        rep.setTitle(QStringLiteral("Relação de Contas a Pagar"));
        rep.setColumns({ReportColumn::fixedWidth(QStringLiteral("Débito"), Qt::AlignRight),
                        {QStringLiteral("Fornecedor"), 60},
                        {QStringLiteral("Valor"), 25, Qt::AlignRight, QStringLiteral("##,##0.00"), true}});
        rep.addRow({1, QStringLiteral("FORNECEDOR A"), 999999.99});
        rep.addRowLine(linha);
        rep.addRow({2, QStringLiteral("FORNECEDOR B"), 10.0});
        const QStringList page = rep.pageTexts().first();
        const int row = int(page.indexOf(QStringLiteral("1 | FORNECEDOR A | 999.999,99")));
        QVERIFY2(row > 0, qPrintable(page.join('\n')));
        const int next = int(page.indexOf(QStringLiteral("2 | FORNECEDOR B | 10,00")));
        QVERIFY2(next > row + 1, qPrintable(page.join('\n')));
        QCOMPARE(next - row - 1 > 1, quebra);
        QCOMPARE(page.mid(row + 1, next - row - 1).join(separador), linha);
        const QList<PrintFault> faults = faultsOf(rep);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.value(0).describe()));

        // On paper too: the line as wide as the page, under its row.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
        QVERIFY(rep.savePdf(pdf));
        QString text = pdfText(pdf);
        text.remove(QLatin1Char(' ')).remove(QLatin1Char('\n'));
        QString esperado = linha;
        esperado.remove(QLatin1Char(' '));
        QVERIFY2(text.contains(QStringLiteral("FORNECEDORA999.999,99") + esperado + QStringLiteral("2FORNECEDORB")),
                 qPrintable(text));
    }

    // A page break never parts a row from its lines: each line follows its
    // row on the same page, and the lines take their room on the page.
    void rowLinesStayWithTheirRow()
    {
        GraphicReport sem, com;
        for (GraphicReport *rep : {&sem, &com}) {
            rep->setTitle(QStringLiteral("Relação de Contas Pagas por Fornecedor"));
            rep->setColumns({{QStringLiteral("Fornecedor"), 60},
                             {QStringLiteral("Vl. Pago"), 25, Qt::AlignRight, QStringLiteral("##,##0.00"), true}});
            for (int i = 0; i < 100; ++i) {
                rep->addRow({QStringLiteral("FORN%1").arg(i), 1.0});
                if (rep == &com) {
                    rep->addRowLine(QStringLiteral("Conta: 60 - AGUA %1").arg(i));
                    rep->addRowLine(QStringLiteral("Histórico: %1").arg(i));
                }
            }
        }
        QVERIFY(com.pageCount() > sem.pageCount());
        int vistas = 0;
        for (const QStringList &page : com.pageTexts())
            for (int l = 0; l < page.size(); ++l)
                if (page.at(l).startsWith(QStringLiteral("FORN"))) {
                    const QString i = page.at(l).section(QLatin1Char(' '), 0, 0).mid(4);
                    QCOMPARE(page.value(l + 1), QStringLiteral("Conta: 60 - AGUA ") + i);
                    QCOMPARE(page.value(l + 2), QStringLiteral("Histórico: ") + i);
                    ++vistas;
                }
        QCOMPARE(vistas, 100);
        QVERIFY(faultsOf(com).isEmpty());
    }
};

QTEST_MAIN(TstGraphicReport)
#include "tst_graphicreport.moc"
