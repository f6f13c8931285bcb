#include "tests/till/fixturerelatorios.h"

#include "platform/clock.h"
#include "platform/graphicreport.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"
#include "shell/session.h"
#include "shell/grupoopcoes.h"
#include "stock/tfrmanaliseestoque.h"
#include "stock/tfrmanalisegiro.h"
#include "stock/tfrmanaliseperformanceproduto.h"
#include "stock/tfrmrelatorioreabastecimento.h"
#include "stock/tfrmrelestoque.h"
#include "stock/tfrmrelfabricacao.h"
#include "stock/tfrmrelretavarias.h"
#include "tests/common/expectedtext.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTest>

using FixtureRelatorios::kHoje;

namespace {

QStringList coluna(const GradeLista *g, const QString &campo)
{
    QStringList l;
    for (const QSqlRecord &r : g->modelo()->registros())
        l << r.value(campo).toString();
    return l;
}

} // namespace

class TstRelatoriosEstoque : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(QStringLiteral("tst_relatoriosestoque"));
        Clock::setFixed(QDateTime(kHoje, QTime(9, 30)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        FixtureRelatorios::carrega();
    }

    // Resale goods at or below a minimum above zero.
    void reabastecimento()
    {
        TfrmRelatorioReabastecimento f;
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("descricao")),
                 (QStringList{"ANEL DE PRATA", "BRINCO DOURADO", "PULSEIRA"}));
        QCOMPARE(f.lblQtde->text(), QStringLiteral("03"));
        f.CheckBox3->click();   // "Somente com estoque"
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("descricao")), QStringList{"ANEL DE PRATA"});
        f.CheckBox3->click();
        f.CheckBox1->click();   // the first section, "ANEIS"
        QCOMPARE(f.DBLookupComboBox1->currentText(), QStringLiteral("ANEIS"));
        QCOMPARE(f.DBGrid1->quantidade(), 2);
        f.CheckBox1->click();
        f.edtLocalizaProduto->setText(QStringLiteral("PUL"));
        QCOMPARE(f.DBGrid1->quantidade(), 1);

        // Printing with a text typed prints what matches and empties it after.
        TextPrinter porTexto;
        f.Imprime(porTexto);
        QVERIFY(f.edtLocalizaProduto->text().isEmpty());
        QCOMPARE(f.DBGrid1->quantidade(), 3);
        QVERIFY(porTexto.plainText().contains(QStringLiteral("PULSEIRA")));
        QVERIFY(!porTexto.plainText().contains(QStringLiteral("ANEL DE PRATA")));

        // Section by section; a raw material below its minimum counts there.
        TextPrinter rd;
        f.Imprime(rd);
        ExpectedText::compare(rd.pageTexts().value(0).join(QLatin1Char('\n')),
                              FixtureRelatorios::caso(QStringLiteral("reabastecimento.txt")));
    }

    void estoque_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QString>("total");
        QTest::newRow("todos") << 0 << 4 << "1.580,00";
        QTest::newRow("com estoque") << 1 << 2 << "1.600,00";
        QTest::newRow("sem estoque") << 2 << 2 << "-20,00";
    }
    void estoque()
    {
        QFETCH(int, filtro);
        QFETCH(int, linhas);
        QFETCH(QString, total);
        TfrmRelEstoque f;
        f.RadioGroup1->setItemIndex(filtro);
        f.RadioGroup1Click();
        QCOMPARE(f.DBGrid1->quantidade(), linhas);
        QCOMPARE(f.lblTotal->text(), total);
        QCOMPARE(f.Relatorio().rowCount(), linhas);
    }

    // The damage of a product deleted since is not listed.
    void avariasEFabricacao()
    {
        TfrmRelRetAvarias a;
        QCOMPARE(coluna(a.DBGrid1, QStringLiteral("descricao")), QStringList{"ANEL DE PRATA"});
        TextPrinter rd;
        QVERIFY(a.Imprime(rd));
        const QStringList p = rd.pageTexts().value(0);
        // 17-cpi text is narrower than its columns: on the page text it runs into the next field.
        QVERIFY(p.value(6).startsWith(QStringLiteral("Data: 03/03/20Hora: 10:15:00")));
        QVERIFY(p.value(6).endsWith(QStringLiteral("Qtde: -1")));
        QVERIFY(p.value(7).startsWith(QStringLiteral("Motivo: CAIU NO CHAO")));

        TfrmRelFabricacao f;
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("codprod")), QStringList{"1"});
        QCOMPARE(f.DBGrid1->modelo()->registros().value(0).value(QStringLiteral("usuario")).toString(), QStringLiteral("ADMIN"));
        TextPrinter fab;
        QVERIFY(f.Imprime(fab));
        QVERIFY(fab.pageTexts().value(0).value(5).startsWith(QStringLiteral("10/03/2026")));
    }

    // Shares of the stock, with the section's pie drawn offscreen.
    void nivelDeEstoque()
    {
        TfrmAnaliseEstoque f;
        QCOMPARE(f.lblValorEstoque->text(), QStringLiteral("1.584,00"));
        QCOMPARE(f.lblQtdeItens->text(), QStringLiteral("4"));
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("descricao")),
                 (QStringList{"ANEL DE PRATA", "COLAR", "FIO DE COBRE", "PULSEIRA"}));
        QCOMPARE(f.DBGrid1->modelo()->texto(1, 4), QStringLiteral("88,235 %"));   // 30 of 34
        QCOMPARE(f.DBGrid3->quantidade(), 1);
        QCOMPARE(f.DBGrid3->modelo()->texto(0, 2), QStringLiteral("100,000 %"));

        f.DBLookupComboBox1->setCurrentIndex(f.DBLookupComboBox1->findText(QStringLiteral("CORRENTES")));
        f.DBLookupComboBox1CloseUp();
        QCOMPARE(coluna(f.DBGrid2, QStringLiteral("descricao")), (QStringList{"COLAR", "FIO DE COBRE"}));
        QCOMPARE(coluna(f.DBGrid2, QStringLiteral("PERC")), (QStringList{"96.774", "3.225"}));
        const auto series = f.DBChart1->chart()->series();
        QCOMPARE(series.size(), 1);
        auto *torta = qobject_cast<QPieSeries *>(series.first());
        QVERIFY(torta);
        QCOMPARE(torta->count(), 2);
        QCOMPARE(torta->slices().first()->label(), QStringLiteral("COLAR"));
        UiTest::show(&f);
        f.PageControl1->setCurrentIndex(1);
        f.DBChart1->resize(400, 300);
        const QImage imagem = f.DBChart1->grab().toImage();
        QVERIFY(!imagem.isNull());
        // Something was drawn: not every pixel is the background's colour.
        bool desenhou = false;
        const QRgb fundo = imagem.pixel(2, 2);
        for (int y = 0; y < imagem.height() && !desenhou; y += 4)
            for (int x = 0; x < imagem.width() && !desenhou; x += 4)
                desenhou = imagem.pixel(x, y) != fundo;
        QVERIFY(desenhou);
    }

    // "Imprimir" prints the tab shown: its rows, its figures and its pie,
    // drawn at the report's size while the screen's chart keeps its own.
    void nivelDeEstoqueImpresso()
    {
        TfrmAnaliseEstoque f;
        UiTest::show(&f);
        QVERIFY(f.btnImprimir->isVisible());
        f.PageControl1->setCurrentIndex(1);
        // No section chosen: an empty list and no chart to print.
        QVERIFY(ImagemDoGrafico(f.DBChart1).isNull());
        QVERIFY(!f.Relatorio().pageTexts().value(0).join(QLatin1Char('\n')).contains(QStringLiteral("[Gráfico")));

        f.DBLookupComboBox1->setCurrentIndex(f.DBLookupComboBox1->findText(QStringLiteral("CORRENTES")));
        f.DBLookupComboBox1CloseUp();
        f.DBChart1->resize(400, 300);
        const QRectF antes = f.DBChart1->chart()->geometry();
        const QImage pizza = ImagemDoGrafico(f.DBChart1);
        QCOMPARE(pizza.size(), QSize(1600, 1000));
        QCOMPARE(f.DBChart1->chart()->geometry(), antes);
        // The two slices are drawn at the picture's size: the small one (3 %
        // of the pie) still covers thousands of pixels of its colour.
        auto *torta = qobject_cast<QPieSeries *>(f.DBChart1->chart()->series().first());
        for (QPieSlice *fatia : torta->slices()) {
            const QColor cor = fatia->brush().color();
            int n = 0;
            for (int y = 0; y < pizza.height(); ++y)
                for (int x = 0; x < pizza.width(); ++x) {
                    const QColor c(pizza.pixel(x, y));
                    n += qAbs(c.red() - cor.red()) + qAbs(c.green() - cor.green()) + qAbs(c.blue() - cor.blue()) < 24;
                }
            QVERIFY2(n > 2000, qPrintable(fatia->label() + QStringLiteral(": %1").arg(n)));
        }
        QStringList secao = f.Relatorio().pageTexts().value(0);
        QCOMPARE(secao.value(0), QStringLiteral("Análise de Nível de Estoque"));
        QCOMPARE(secao.value(1), QStringLiteral("Por Seção: CORRENTES"));
        QVERIFY(secao.contains(QStringLiteral("[Gráfico: estoque da seção por produto]")));
        QVERIFY(secao.join(QLatin1Char('\n')).contains(QStringLiteral("COLAR")));

        f.PageControl1->setCurrentIndex(0);
        const QStringList produtos = f.Relatorio().pageTexts().value(0);
        QVERIFY(produtos.value(2).contains(QStringLiteral("1.584,00")));
        QVERIFY(produtos.join(QLatin1Char('\n')).contains(QStringLiteral("Total geral: 4 registros; Vl Custo = 1.584,00")));

        f.PageControl1->setCurrentIndex(2);
        QVERIFY(f.Relatorio().pageTexts().value(0).contains(QStringLiteral("[Gráfico: estoque por departamento]")));

        // The button opens the preview of that report.
        QString aberta;
        QTimer::singleShot(0, [&aberta] {
            if (QWidget *d = QApplication::activeModalWidget()) {
                aberta = QString::fromLatin1(d->metaObject()->className());
                d->close();
            }
        });
        QTest::mouseClick(f.btnImprimir, Qt::LeftButton);
        QCOMPARE(aberta, QStringLiteral("TextPreviewDialog"));
    }

    // The turnover of the ring in March.
    void giro()
    {
        TfrmAnaliseGiro f;
        f.d1->setDate(QDate(2026, 3, 1));
        f.Edit1->setText(QStringLiteral("ANEL"));
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QVERIFY(f.DBGrid1DblClick());
        QCOMPARE(f.PageControl1->currentIndex(), 1);
        // The sale of a deleted customer is left out of the list, not of the sums.
        QCOMPARE(coluna(f.DBGrid2, QStringLiteral("tipo")), (QStringList{"EM", "PN", "EN", "SP", "EI", "SI"}));
        QCOMPARE(coluna(f.DBGrid2, QStringLiteral("qtde")).mid(1, 3), (QStringList{"-2", "2", "-3"}));
        QCOMPARE(f.lblEstoqueInicial->text(), QStringLiteral("4"));
        QCOMPARE(f.lblDataEstoqueInicial->text(), QStringLiteral("01/03/2026"));
        QCOMPARE(f.lblEstoqueAtual->text(), QStringLiteral("5"));
        QCOMPARE(f.lblEntradasCompras->text(), QStringLiteral("10"));
        QCOMPARE(f.lblEntradasInventario->text(), QStringLiteral("1"));
        QCOMPARE(f.lblSaidasVendas->text(), QStringLiteral("6"));
        QCOMPARE(f.lblSaidasInventario->text(), QStringLiteral("1"));
        QCOMPARE(f.lblMediaVenda->text(), QStringLiteral("2"));
        QCOMPARE(f.lblGarantia->text(), QStringLiteral("2,5"));   // a stock of 5 over sales of 2 on average
        // The print carries the figures shown and one row a movement.
        const QStringList impresso = f.Relatorio().pageTexts().value(0);
        QVERIFY(impresso.value(1).startsWith(QStringLiteral("Produto: 1 - ANEL")));
        QVERIFY(impresso.contains(QStringLiteral("Média de Venda por Dia: 2    Garantia de Estoque: 2,5")));
        QCOMPARE(impresso.filter(QRegularExpression(QStringLiteral("^\\d\\d/03/2026 \\| "))).size(), 6);
        // No dated position on the first day: the opening stock stays empty.
        f.d1->setDate(QDate(2026, 3, 2));
        QVERIFY(f.DBGrid1DblClick());
        QVERIFY(f.lblEstoqueInicial->text().isEmpty());
    }

    // One row an order (its lines summed) and one an entry note moving physical stock.
    void performance()
    {
        TfrmAnalisePerformanceProduto p;
        p.Edit1->setText(QStringLiteral("AN-0"));
        QCOMPARE(p.DBGrid1->quantidade(), 0);
        p.RadioGroup1->setItemIndex(4);   // "Referência", anywhere in the text
        p.Edit1Change();
        QCOMPARE(coluna(p.DBGrid1, QStringLiteral("codprod")), QStringList{"1"});

        TfrmAnalisePerformance f(1);
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("pednota")), (QStringList{"900", "50", "901"}));
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("saida")).value(1).toDouble(), -3.0);
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("entradas")).first().toDouble(), 10.0);
        const QStringList impresso = f.Relatorio().pageTexts().value(0);
        QVERIFY(impresso.contains(QStringLiteral("03/03/2026 | 50 | ANA SILVA | 0 | -3")));
        QVERIFY(impresso.contains(QStringLiteral("Total geral: 3 registros; Emissão = 14; Saída = -3")));
    }
};

QTEST_MAIN(TstRelatoriosEstoque)
#include "tst_relatoriosestoque.moc"
