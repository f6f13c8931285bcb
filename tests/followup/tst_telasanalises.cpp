#include "followup/tfrmanfinanciamentoprice.h"

#include "platform/textpage.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/uitest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Replaces the text of a field as a person does: select all, type.
void digita(QLineEdit *e, const QString &texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
}

} // namespace

// The sales analyses' screens, driven as a person does.
class TstTelasAnalises : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void priceCalcula_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("taxa");
        QTest::addColumn<QString>("parcelas");
        QTest::addColumn<QString>("prestacao");
        QTest::addColumn<QString>("juros");
        QTest::addColumn<QString>("final");
        QTest::addColumn<QString>("coeficiente");
        QTest::newRow("2 %, 12 x") << "1.000,00" << "2,00" << "12" << "94,56" << "134,72" << "1.134,72"
                                  << "0,0945595966229514";
        QTest::newRow("1 %, once") << "500,00" << "1,00" << "1" << "505,00" << "5,00" << "505,00" << "1,01";
        QTest::newRow("no interest") << "1.000,00" << "0" << "12" << "83,33" << "0,00" << "1.000,00"
                                    << "0,0833333333333333";
    }
    void priceCalcula()
    {
        QFETCH(QString, valor);
        QFETCH(QString, taxa);
        QFETCH(QString, parcelas);
        RecordingDialogs dialogs;
        TfrmAnFinanciamentoPRICE f;
        UiTest::show(&f);
        QCOMPARE(f.ValorP->text(), QString("0,00"));
        QCOMPARE(f.TaxaP->text(), QString("1,00"));
        QCOMPARE(f.Prestacao->text(), QString("1"));
        digita(f.ValorP, valor);
        digita(f.TaxaP, taxa);
        digita(f.Prestacao, parcelas);
        f.btnCalcular->click();
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QTEST(f.LPrestacaoC->text(), "prestacao");
        QTEST(f.LJurosC->text(), "juros");
        QTEST(f.LValorC->text(), "final");
        QTEST(f.Label2->text(), "coeficiente");
    }

    // A field that does not parse, a negative rate or no instalments are
    // refused with a message naming what is wrong; the results keep the
    // previous calculation.
    void priceRecusa_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("value") << "ValorP" << "mil" << "Valor Financiado";
        QTest::newRow("rate point") << "TaxaP" << "2.5" << "Taxa Mensal";
        QTest::newRow("negative rate") << "TaxaP" << "-1" << "taxa mensal";
        QTest::newRow("instalments") << "Prestacao" << "doze" << "Qt. Prestações";
        QTest::newRow("zero instalments") << "Prestacao" << "0" << "prestações";
    }
    void priceRecusa()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        RecordingDialogs dialogs;
        TfrmAnFinanciamentoPRICE f;
        UiTest::show(&f);
        digita(f.ValorP, "1.000,00");
        digita(f.TaxaP, "2,00");
        digita(f.Prestacao, "12");
        f.btnCalcular->click();
        QCOMPARE(f.LPrestacaoC->text(), QString("94,56"));
        digita(f.findChild<QLineEdit *>(campo), texto);
        f.btnCalcular->click();
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.shown[0].text.contains(mensagem), qPrintable(dialogs.shown[0].text));
        QCOMPARE(f.LPrestacaoC->text(), QString("94,56"));
        QCOMPARE(f.LValorC->text(), QString("1.134,72"));
    }

    // The form to sign: the figures as calculated, without accents.
    void priceImprime()
    {
        RecordingDialogs dialogs;
        TfrmAnFinanciamentoPRICE f;
        UiTest::show(&f);
        digita(f.ValorP, "1.000,00");
        digita(f.TaxaP, "2,00");
        digita(f.Prestacao, "12");
        QList<QStringList> paginas;
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &rd) { paginas = rd.pageTexts(); });
        f.btnImprimir->click();
        TextPrinter::setOutput(anterior);
        QCOMPARE(paginas.size(), 1);
        const QStringList &p = paginas[0];
        QCOMPARE(p[0].trimmed(), QString("CALCULO DE PRESTACOES"));
        QCOMPARE(p[3].trimmed(), QString("Valor Original:     R$ 1.000,00"));
        QCOMPARE(p[5].trimmed(), QString("Taxa:               2,00 %"));
        QCOMPARE(p[6].trimmed(), QString("Qtde de Prestacoes: 12"));
        QCOMPARE(p[10].trimmed(), QString("Prestacao    :       94,56"));
        QCOMPARE(p[11].trimmed(), QString("Juros a Pagar:      134,72"));
        QCOMPARE(p[12].trimmed(), QString("Valor Final  :    1.134,72"));
        QVERIFY(p[13].contains("Coeficiente  :      0,0945595966229514"));
        QVERIFY(p[21].contains("Ass. Gerente"));
    }
};

QTEST_MAIN(TstTelasAnalises)
#include "tst_telasanalises.moc"
