#include "platform/graphicreport.h"
#include "platform/printcheck.h"
#include "platform/relatorioemfluxo.h"
#include "platform/textpreview.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A list held by the test, handed out as a database read would be; counts
// how often it was opened.
class FonteDaLista : public FonteDeLinhas
{
public:
    explicit FonteDaLista(QList<QVariantList> linhas, int *aberturas) : m_linhas(std::move(linhas)), m_aberturas(aberturas) {}
    void abre(int inicio) override
    {
        m_pos = inicio;
        ++*m_aberturas;
    }
    bool proxima(QVariantList &valores) override
    {
        if (m_pos >= m_linhas.size())
            return false;
        valores = m_linhas.at(m_pos++);
        return true;
    }

private:
    QList<QVariantList> m_linhas;
    int *m_aberturas;
    int m_pos = 0;
};

// How the report closes: the kit's grand total, lines of its own, or nothing.
enum class Fechamento { Padrao, Proprio, Nenhum };

GraphicReport modelo(Fechamento fechamento = Fechamento::Padrao)
{
    GraphicReport r;
    if (fechamento == Fechamento::Proprio)
        r.setClosingLines({QStringLiteral("Quantidade: muitos"), QStringLiteral("Total: o da lista")});
    else if (fechamento == Fechamento::Nenhum)
        r.setClosingLines({});
    r.setTitle(QStringLiteral("Relatório de Teste"));
    r.setSubtitles({QStringLiteral("Impresso por: ADMIN")});
    r.setColumns({ReportColumn::fixedWidth(QStringLiteral("Código"), Qt::AlignRight),
                  ReportColumn{QStringLiteral("Cliente"), 60},
                  ReportColumn::fixedWidth(QStringLiteral("Vencimento")),
                  ReportColumn{QStringLiteral("Valor"), 0, Qt::AlignRight, QStringLiteral("##,##0.00"), true, true}});
    return r;
}

// n rows; the widest code and value come last, so the first pages must
// already leave room for them.
QList<QVariantList> linhas(int n)
{
    QList<QVariantList> out;
    for (int i = 0; i < n; ++i) {
        const bool ultima = i == n - 1;
        out << QVariantList{QString::number(ultima ? 9876543 : i + 1), QStringLiteral("CLIENTE %1").arg(i),
                            QDate(2026, 1, 1).addDays(i % 300).toString(QStringLiteral("dd/MM/yyyy")),
                            ultima ? 1234567.89 : 10.5 + i};
    }
    return out;
}

GraphicReport inteiro(const QList<QVariantList> &rows, Fechamento fechamento = Fechamento::Padrao)
{
    GraphicReport r = modelo(fechamento);
    for (const QVariantList &l : rows)
        r.addRow(l);
    return r;
}

QStringList descreve(const QList<PrintFault> &faults)
{
    QStringList out;
    for (const PrintFault &f : faults)
        out << f.describe();
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Fechamento)

// The report printed as its rows are read is the report of the whole list:
// the same pages, numbers, widths and grand total.
class TstRelatorioEmFluxo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void igualAoInteiro_data()
    {
        const int r = modelo().rowsPerPage();
        QVERIFY(r > 10);
        QTest::addColumn<int>("n");
        QTest::addColumn<Fechamento>("fechamento");
        QTest::newRow("empty") << 0 << Fechamento::Padrao;
        QTest::newRow("one row") << 1 << Fechamento::Padrao;
        QTest::newRow("a page but one") << r - 1 << Fechamento::Padrao;
        QTest::newRow("a full page: the total on the next") << r << Fechamento::Padrao;
        QTest::newRow("one row over") << r + 1 << Fechamento::Padrao;
        QTest::newRow("several pages") << 3 * r + 5 << Fechamento::Padrao;
        // Closing lines of its own on the last page only, or none.
        QTest::newRow("a full page: own closing on the next") << r << Fechamento::Proprio;
        QTest::newRow("several pages, own closing") << 3 * r + 5 << Fechamento::Proprio;
        QTest::newRow("several pages, no closing") << 3 * r + 5 << Fechamento::Nenhum;
    }
    void igualAoInteiro()
    {
        QFETCH(int, n);
        QFETCH(Fechamento, fechamento);
        const QList<QVariantList> rows = linhas(n);
        const GraphicReport todo = inteiro(rows, fechamento);
        int aberturas = 0;
        RelatorioEmFluxo fluxo(modelo(fechamento), std::make_unique<FonteDaLista>(rows, &aberturas));
        QVERIFY(fluxo.prepara());
        QCOMPARE(fluxo.medida().linhas, n);
        QCOMPARE(fluxo.pageCount(), todo.pageCount());
        QCOMPARE(fluxo.pageTexts(), todo.pageTexts());
        // Same widths: the first and the last pages drawn alike.
        for (int p : {0, todo.pageCount() - 1})
            QCOMPARE(PageOutput::renderPage(fluxo, p, 50), PageOutput::renderPage(todo, p, 50));
        const QList<QStringList> paginas = fluxo.pageTexts();
        for (int p = 0; p < paginas.size(); ++p) {
            const QString texto = paginas.at(p).join(QLatin1Char('\n'));
            const bool ultima = p == paginas.size() - 1;
            QCOMPARE(texto.contains(QStringLiteral("Total geral")), ultima && fechamento == Fechamento::Padrao);
            QCOMPARE(texto.contains(QStringLiteral("Total: o da lista")), ultima && fechamento == Fechamento::Proprio);
        }
    }

    // Pages painted in order read the list once after the preparation; a
    // page asked out of order (the preview going back) reads its own rows.
    void leEmOrdemUmaVez()
    {
        const int r = modelo().rowsPerPage();
        const QList<QVariantList> rows = linhas(2 * r + 3);
        const GraphicReport todo = inteiro(rows);
        int aberturas = 0;
        RelatorioEmFluxo fluxo(modelo(), std::make_unique<FonteDaLista>(rows, &aberturas));
        QVERIFY(fluxo.prepara());
        QCOMPARE(aberturas, 1);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
        QVERIFY(PageOutput::writePdf(fluxo, pdf));
        QCOMPARE(aberturas, 2);
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(PageOutput::renderPage(fluxo, 1, 50), PageOutput::renderPage(todo, 1, 50));
        QCOMPARE(PageOutput::renderPage(fluxo, 0, 50), PageOutput::renderPage(todo, 0, 50));
    }

    // Shown with the print checker on, the report names what its pages cut
    // as the whole list's report does (a squeezed value on the page it is
    // on, the head's faults once) and records its title.
    void verificador_data()
    {
        QTest::addColumn<bool>("valorLongo");      // a code too long for the page on the last row
        QTest::addColumn<bool>("cabecaLonga");     // a subtitle wider than the page
        QTest::newRow("fits") << false << false;
        QTest::newRow("a squeezed value on a later page") << true << false;
        QTest::newRow("a head too wide, named once") << false << true;
    }
    void verificador()
    {
        QFETCH(bool, valorLongo);
        QFETCH(bool, cabecaLonga);
        GraphicReport m = modelo();
        if (cabecaLonga)
            m.setSubtitles({QStringLiteral("Cliente: ") + QString(300, QLatin1Char('C'))});
        QList<QVariantList> rows = linhas(3 * m.rowsPerPage() + 5);
        const QString longo(400, QLatin1Char('7'));
        if (valorLongo)
            rows.last()[0] = longo;
        GraphicReport todo = m;
        for (const QVariantList &l : rows)
            todo.addRow(l);
        int aberturas = 0;
        RelatorioEmFluxo fluxo(m, std::make_unique<FonteDaLista>(rows, &aberturas));
        QVERIFY(fluxo.prepara());
        QVERIFY(fluxo.pageCount() > 3);

        PrintCheck::setEnabled(true);
        PrintCheck::take();
        QTimer::singleShot(0, [] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
        });
        fluxo.showPreview();
        const QStringList titulos = PrintCheck::titles();
        const QList<PrintFault> achadas = PrintCheck::take();
        PrintCheck::setEnabled(false);

        QCOMPARE(titulos, QStringList{m.documentTitle()});
        QCOMPARE(descreve(achadas), descreve(todo.printFaults()));
        if (!valorLongo && !cabecaLonga)
            QVERIFY2(achadas.isEmpty(), qPrintable(achadas.value(0).describe()));
        if (valorLongo) {
            // The long code, on the last row's page, past the first three.
            QList<int> paginas;
            for (const PrintFault &f : achadas)
                if (f.text == longo)
                    paginas << f.page;
            QCOMPARE(paginas.size(), 1);
            QVERIFY2(paginas.first() > 3, qPrintable(QString::number(paginas.first())));
        }
        if (cabecaLonga) {
            QCOMPARE(achadas.size(), 1);
            QCOMPARE(achadas.first().page, 1);
        }
    }

    // Stopped while reading or while writing: nothing to print, no file.
    void cancela()
    {
        const int r = modelo().rowsPerPage();
        const QList<QVariantList> rows = linhas(std::max(3 * r, 1200));
        int aberturas = 0;
        RelatorioEmFluxo fluxo(modelo(), std::make_unique<FonteDaLista>(rows, &aberturas));
        QVERIFY(!fluxo.prepara([](int feitos, int) { return feitos < 20; }));
        QCOMPARE(fluxo.pageCount(), 0);
        QVERIFY(fluxo.prepara());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
        int vistas = 0;
        QVERIFY(!PageOutput::writePdf(fluxo, pdf, [&](int feitas, int total) {
            vistas = feitas;
            return feitas < total - 1;
        }));
        QCOMPARE(vistas, fluxo.pageCount() - 1);
        QVERIFY(!QFileInfo::exists(pdf));
        QVERIFY(PageOutput::writePdf(fluxo, pdf));
        QVERIFY(QFileInfo::exists(pdf));
    }
};

QTEST_MAIN(TstRelatorioEmFluxo)
#include "tst_relatorioemfluxo.moc"
