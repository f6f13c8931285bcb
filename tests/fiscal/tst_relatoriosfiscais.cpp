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
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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

class TstRelatoriosFiscais : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(QStringLiteral("tst_relatoriosfiscais"));
        Clock::setFixed(QDateTime(kHoje, QTime(9, 30)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        FixtureRelatorios::carrega();
    }

    // Each filter's notes and totals, cancelled notes never.
    void analise_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<QStringList>("notas");
        QTest::addColumn<double>("vlnota");
        QTest::addColumn<QString>("botao");
        QTest::newRow("notas fiscais") << 0 << QStringList{"100", "101"} << 1500.0 << "Imprimir Saídas";
        QTest::newRow("cupons") << 1 << QStringList{"105"} << 30.0 << "Imprimir Saídas";
        QTest::newRow("todos") << 2 << QStringList{"100", "101", "103", "104", "105"} << 2180.0 << "Imprimir Saídas";
        QTest::newRow("nf-e entradas") << 3 << QStringList{"103"} << 400.0 << "Imprimir NF-e Entradas";
    }
    void analise()
    {
        QFETCH(int, filtro);
        QFETCH(QStringList, notas);
        QFETCH(double, vlnota);
        QFETCH(QString, botao);
        TfrmAnaliseEntradasSaidas f;
        UiTest::show(&f);
        QTest::mouseClick(f.RadioGroup1->botao(filtro), Qt::LeftButton);
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("numnota")), notas);
        QCOMPARE(f.resumoSaidas().vlnota, vlnota);
        QCOMPARE(f.btnSaidas->text(), botao);
        QCOMPARE(coluna(f.DBGrid2, QStringLiteral("numnota")), QStringList{"900"});
        QCOMPARE(f.resumoEntradas().vlnota, 850.0);
    }

    // A search only reads: a note stored without CFOP or series stays so.
    void pesquisaNaoGrava()
    {
        TfrmAnaliseEntradasSaidas f;
        QVERIFY(f.btnPesquisarClick());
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
        ExpectedText::compare(rd.pageTexts().value(0).join(QLatin1Char('\n')),
                              FixtureRelatorios::caso(QStringLiteral("saidas.txt")));
    }

    // An entry note: its line, its CFOP line, its items and the dashed line.
    void impressaoEntradas()
    {
        TfrmAnaliseEntradasSaidas f;
        TextPrinter rd;
        QVERIFY(f.ImprimeEntradas(rd));
        const QStringList p = rd.pageTexts().value(0);
        QVERIFY(p.value(6).startsWith(QStringLiteral("02/03/202900")));
        QVERIFY(p.value(6).contains(QStringLiteral("001")));
        QVERIFY(p.value(7).startsWith(QStringLiteral("1102 - COMPRA PARA COMERCIALIZACAO")));
        QVERIFY(p.value(8).startsWith(QStringLiteral("Codigo")));
        QVERIFY(p.value(9).contains(QStringLiteral("ANEL DE PRATA")));
        QVERIFY(p.value(10).startsWith(QStringLiteral("-----")));
        QVERIFY(p.value(12).startsWith(QStringLiteral("Quantidade..:")));
        QVERIFY(p.value(14).endsWith(QStringLiteral("850,00")));
    }

    void relacaoSaidas_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<QStringList>("notas");
        QTest::addColumn<QString>("total");
        QTest::newRow("vendas") << 0 << QStringList{"100", "101"} << "1.500,00";
        QTest::newRow("serviços") << 1 << QStringList{"104"} << "250,00";
        QTest::newRow("todas") << 2 << QStringList{"100", "101", "104", "105"} << "1.780,00";
        QTest::newRow("exceto serviços") << 3 << QStringList{"100", "101", "105"} << "1.530,00";
    }
    void relacaoSaidas()
    {
        QFETCH(int, filtro);
        QFETCH(QStringList, notas);
        QFETCH(QString, total);
        TfrmRelNFSaidas f;
        f.RadioGroup1->setItemIndex(filtro);
        QVERIFY(f.btnPesquisarClick());
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("numnota")), notas);
        QCOMPARE(f.lblTotalNotas->text(), total);
        QCOMPARE(f.lblQtde->text(), QString::number(notas.size()));
    }

    void relacaoSaidasImpressao()
    {
        TfrmRelNFSaidas f;
        TextPrinter rd;
        QVERIFY(f.Imprime(rd));
        const QStringList p = rd.pageTexts().value(0);
        QVERIFY(p.value(4).startsWith(QStringLiteral("Emissao")));
        QVERIFY(p.value(5).contains(QStringLiteral("001")));   // series 1
        QVERIFY(p.value(6).contains(QStringLiteral("00D")));   // series D
        QVERIFY(p.value(10).startsWith(QStringLiteral("Quantidade..:")));
        QVERIFY(p.value(10).contains(QStringLiteral("04")));
        QVERIFY(p.value(12).endsWith(QStringLiteral("1.780,00")));
        QVERIFY(p.value(14).startsWith(QStringLiteral("CFOP")));
        QVERIFY(p.value(15).startsWith(QStringLiteral("5102")));
        QVERIFY(p.value(15).endsWith(QStringLiteral("1.500,00")));
    }

    // March's item movements, exits of valid notes and every entry.
    void movimentacaoItens()
    {
        TfrmMovItensFiscal f;
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("nota")), (QStringList{"900", "901", "101"}));
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("tipo")), (QStringList{"E", "E", "S"}));
        f.Edit1->setText(QStringLiteral("COLAR"));
        QCOMPARE(f.DBGrid1->quantidade(), 0);   // its only March exit was cancelled
    }
};

QTEST_MAIN(TstRelatoriosFiscais)
#include "tst_relatoriosfiscais.moc"
