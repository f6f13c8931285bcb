/*
 * Builds a small report screen on TfrmRelatorioModelo and works it through its own widgets, to
 * check what the base form does for a screen standing on it. Tela declares dates, filters,
 * buttons, list and totals in its constructor; its two overrides then count the searches and
 * prints, keeping the period they saw. A test acts on the widgets and reads those counters and the
 * messages caught by RecordingDialogs. The footer test sets its rows straight into the list's
 * model before searching, because the search here sums what the list holds and loads nothing.
 */
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/tfrmrelatoriomodelo.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/uitest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlField>
#include <QTest>

#include <optional>

// The report screen of the kit, driven as a person drives the list and
// report screens standing on it: the period refused once, the filters that
// search again, the buttons and the totals footer summed from the rows.

namespace {

// Chooses which dates the constructor of Tela declares. With Nenhum both d1 and d2 stay null, and
// with UmaData d2 does, so a test must not touch them then.
enum class Periodos { Nenhum, UmaData, DuasDatas };

struct Tela : TfrmRelatorioModelo
{
    // The declarations stand in the constructor body because the default initializers below set
    // the pointers to null after the base constructor has run; by the time the body runs, what it
    // stores in them stays.
    Tela(Periodos periodos = Periodos::DuasDatas, int botoes = Pesquisar | Imprimir | Sair,
         Busca saidaPeriodo = Busca::Manual)
        : TfrmRelatorioModelo(nullptr, botoes)
    {
        // The date edits come back through the d1 and d2 arguments, while the filters, buttons,
        // list and totals further down come back as return values. The value of saidaPeriodo says
        // whether leaving the period searches.
        if (periodos == Periodos::DuasDatas)
            DeclaraPeriodo(QStringLiteral("Período:"), d1, "d1", d2, "d2", saidaPeriodo);
        else if (periodos == Periodos::UmaData)
            DeclaraData(QStringLiteral("Data:"), d1, "d1", saidaPeriodo);
        Edit1 = FiltroNome("Edit1", QStringLiteral("Nome:"));
        RadioGroup1 = FiltroOpcoes("RadioGroup1", QStringLiteral("Tipo:"), {QStringLiteral("A"), QStringLiteral("B")}, 2);
        // Busca::Manual keeps a click in this group from searching. RadioGroup1 leaves the
        // argument out and does search, and filtrosPesquisam compares the two.
        RadioGroup2 = FiltroOpcoes("RadioGroup2", QStringLiteral("Ordem:"), {QStringLiteral("C"), QStringLiteral("D")}, 2,
                                   Busca::Manual);
        Combo = FiltroCombo("Combo", QStringLiteral("UF:"));
        // Declared whatever the botoes argument holds, which is why btnOutro stands in each
        // expected order of botoes_data.
        btnOutro = DeclaraBotao("btnOutro", QStringLiteral("Outro"));
        // The field name has to match the one Linhas gives its records and the one passed to
        // SomaCentavos and SomaColuna.
        DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
        lblQtde = DeclaraTotal("lblQtde", QStringLiteral("Quantidade:"));
        lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));
    }

    // Returns false before counting when LePeriodo yields nothing, so pesquisas counts accepted
    // searches alone. A screen declared without dates still gets a value from LePeriodo, with
    // invalid dates inside, and its search goes on.
    bool btnPesquisarClick() override
    {
        const auto p = LePeriodo();
        if (!p)
            return false;
        ++pesquisas;
        ultimo = *p;
        lblQtde->setText(QString::number(DBGrid1->quantidade()));
        // The sum is carried in centavos and turned into text from there. Two lines of 1,005 count
        // 101 + 101 = 202 and show as 2,02.
        lblTotal->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("valor"))));
        return true;
    }
    // Reached by a click on Imprimir. It keeps the period text at that moment, so periodo() can
    // compare it with what the two edits show.
    bool Imprime(TextPrinter &) override
    {
        ++impressoes;
        cabecalho = TextoPeriodo();
        return false;   // nothing reaches a printer in the test
    }

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;
    GrupoOpcoes *RadioGroup2 = nullptr;
    QComboBox *Combo = nullptr;
    QPushButton *btnOutro = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQtde = nullptr;
    QLabel *lblTotal = nullptr;
    int pesquisas = 0;
    int impressoes = 0;
    // Written after the period is accepted, so a refused search leaves the former value here.
    Periodo ultimo;
    QString cabecalho;
};

// Makes one record per value, each with the single field "valor"; an empty list gives no records,
// which is the "no rows" case of the footer.
QList<QSqlRecord> Linhas(const QList<double> &valores)
{
    QList<QSqlRecord> linhas;
    for (double v : valores) {
        QSqlRecord r;
        // The field must be appended before the value is set: QSqlRecord ignores setValue on an
        // index it does not have.
        r.append(QSqlField(QStringLiteral("valor"), QMetaType(QMetaType::Double)));
        r.setValue(0, v);
        linhas << r;
    }
    return linhas;
}

// Types a date into the masked edit as a person does: digits only.
void Digita(MaskedDateEdit *e, const QString &digitos)
{
    // The old content is selected and deleted first, so the digits start from an empty edit. An
    // empty string sends no further key and leaves the date blank, as the row "start left empty"
    // needs.
    UiTest::foca(e);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, digitos);
}

} // namespace

class TstRelatorioModelo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The message column holds just a fragment of the expected text, and stays empty for accepted
    // periods, where it is not read.
    void periodo_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("a month") << "01032026" << "31032026" << true << QString();
        // Equal dates pass, so the end is refused only when it is strictly before the start, as
        // with 9 March against 10 March in the next row.
        QTest::newRow("one day") << "15032026" << "15032026" << true << QString();
        QTest::newRow("end before start") << "10032026" << "09032026" << false << "anterior à data inicial";
        QTest::newRow("no such start") << "31022026" << "31032026" << false << "não é uma data válida";
        QTest::newRow("no such end") << "01032026" << "32032026" << false << "não é uma data válida";
        QTest::newRow("start left empty") << "" << "31032026" << false << "não é uma data válida";
    }
    void periodo()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(bool, aceito);
        QFETCH(QString, mensagem);
        // Declared before the screen and so destroyed after it, which keeps the recorder in place
        // for the screen's whole life.
        RecordingDialogs dialogos;
        Tela t;
        UiTest::show(&t);
        Digita(t.d1, inicio);
        // Typing the end takes the focus out of the start. With the default Busca::Manual that
        // move neither searches nor complains, so the counts below come from the click alone.
        Digita(t.d2, fim);
        QTest::mouseClick(t.btnPesquisar, Qt::LeftButton);
        QCOMPARE(t.pesquisas, aceito ? 1 : 0);
        // A refused period is said once, and nothing is searched.
        QCOMPARE(dialogos.shown.size(), aceito ? 0 : 1);
        if (!aceito) {
            QVERIFY2(dialogos.last().contains(mensagem), qPrintable(dialogos.last()));
            return;
        }
        QCOMPARE(t.ultimo.inicio, QDate::fromString(inicio, QStringLiteral("ddMMyyyy")));
        QCOMPARE(t.ultimo.fim, QDate::fromString(fim, QStringLiteral("ddMMyyyy")));
        QTest::mouseClick(t.btnImprimir, Qt::LeftButton);
        QCOMPARE(t.impressoes, 1);
        QCOMPARE(t.cabecalho, t.d1->text() + QStringLiteral(" a ") + t.d2->text());
    }

    // A single date serves as both ends of the period, and no date at all lets the search through.
    // The handler is called directly here, so the screens need not be shown.
    void umaDataENenhuma()
    {
        RecordingDialogs dialogos;
        Tela uma(Periodos::UmaData);
        uma.d1->setDate(QDate(2026, 5, 4));
        QVERIFY(uma.btnPesquisarClick());
        QCOMPARE(uma.ultimo.inicio, QDate(2026, 5, 4));
        QCOMPARE(uma.ultimo.fim, QDate(2026, 5, 4));
        // Set as text because QDate could not carry 30 February into the edit; the bad day has to
        // be found when the period is read.
        uma.d1->setText(QStringLiteral("30/02/2026"));
        QVERIFY(!uma.btnPesquisarClick());
        QCOMPARE(dialogos.shown.size(), 1);

        Tela nenhuma(Periodos::Nenhum);
        QVERIFY(nenhuma.btnPesquisarClick());
        QVERIFY(!nenhuma.ultimo.inicio.isValid());
        // The recorder serves both screens, so a total still at 1 means the screen without dates
        // added no message.
        QCOMPARE(dialogos.shown.size(), 1);
    }

    // The name and the first group search again as they change; the group
    // declared Manual and the period (unless asked) do not.
    void filtrosPesquisam()
    {
        RecordingDialogs dialogos;
        Tela t;
        // Valid dates come first because a refused period makes btnPesquisarClick return before it
        // counts, and the counts below would then say nothing about the filters.
        t.d1->setDate(QDate(2026, 1, 1));
        t.d2->setDate(QDate(2026, 1, 31));
        UiTest::show(&t);
        QTest::keyClicks(t.Edit1, QStringLiteral("AB"));
        // Two keys give two searches, one per change of the text, and the click on the first group
        // brings the count to 3.
        QCOMPARE(t.pesquisas, 2);
        t.RadioGroup1->botao(1)->click();
        QCOMPARE(t.pesquisas, 3);
        t.RadioGroup2->botao(1)->click();
        // Shows that the click did change the group, so the unchanged count on the next line means
        // no search rather than a missed click.
        QCOMPARE(t.RadioGroup2->itemIndex(), 1);
        QCOMPARE(t.pesquisas, 3);
        // The name is searched as the shop keeps names: in capitals.
        t.Edit1->clear();
        QTest::keyClicks(t.Edit1, QStringLiteral("c"));
        QCOMPARE(t.Edit1->text(), QStringLiteral("C"));
        // A fresh baseline, since clearing and typing the name may have searched too; what follows
        // compares with it and not with a fixed number.
        const int depoisDoNome = t.pesquisas;
        UiTest::foca(t.d2);
        QTRY_VERIFY(t.d2->hasFocus());
        QTest::keyClick(t.d2, Qt::Key_Tab);
        QTRY_VERIFY(!t.d2->hasFocus());
        QCOMPARE(t.pesquisas, depoisDoNome);
        QCOMPARE(dialogos.shown.size(), 0);
    }

    // The same leave of the end date as in filtrosPesquisam, now on a screen declared with
    // Busca::Automatica, gives one search. QTRY_COMPARE lets events run until the count arrives.
    void saidaDoPeriodoPesquisa()
    {
        RecordingDialogs dialogos;
        Tela t(Periodos::DuasDatas, Tela::Pesquisar | Tela::Imprimir | Tela::Sair, Tela::Busca::Automatica);
        t.d1->setDate(QDate(2026, 1, 1));
        t.d2->setDate(QDate(2026, 1, 31));
        UiTest::show(&t);
        UiTest::foca(t.d2);
        QTRY_VERIFY(t.d2->hasFocus());
        QTest::keyClick(t.d2, Qt::Key_Tab);
        QTRY_COMPARE(t.pesquisas, 1);
    }

    // Closing a screen that searches on leaving its end date, with the focus
    // still in that date, is no leave: nothing more is searched and the
    // screen goes away whole (its destruction used to run the search on the
    // half-destroyed screen).
    void fechaComFocoNaData()
    {
        RecordingDialogs dialogos;
        bool visto = false;
        // No count can equal -1, so the comparison after exec() cannot pass by accident if the
        // callback did not run.
        int antes = -1;
        {
            Tela t(Periodos::DuasDatas, Tela::Pesquisar | Tela::Imprimir | Tela::Sair, Tela::Busca::Automatica);
            t.d1->setDate(QDate(2026, 1, 1));
            t.d2->setDate(QDate(2026, 1, 31));
            // Registered before exec(), which does not return until the screen closes; the
            // callback works the screen from inside that loop and ends it with btnSair.
            UiTest::quandoAberta<TfrmRelatorioModelo>(
                [&](TfrmRelatorioModelo *) {
                    UiTest::foca(t.d2);
                    QTRY_VERIFY(t.d2->hasFocus());
                    // Read after the focus has settled and just before closing, so earlier focus
                    // moves are left out of the comparison.
                    antes = t.pesquisas;
                    t.btnSair->click();
                },
                &visto);
            t.exec();
            QVERIFY(visto);
            // Checked while the screen still exists. The enclosing block then destroys it, and the
            // message count after the block also covers that destruction.
            QCOMPARE(t.pesquisas, antes);
        }
        QCOMPARE(dialogos.shown.size(), 0);
    }

    void botoes_data()
    {
        QTest::addColumn<int>("botoes");
        QTest::addColumn<QStringList>("ordem");
        // The flags are cast because QTest wants the value to have exactly the type the column was
        // added with, here int.
        QTest::newRow("all three") << int(Tela::Pesquisar | Tela::Imprimir | Tela::Sair)
                                   << QStringList{"btnPesquisar", "btnOutro", "btnImprimir", "btnSair"};
        QTest::newRow("no print") << int(Tela::Pesquisar | Tela::Sair) << QStringList{"btnPesquisar", "btnOutro", "btnSair"};
        QTest::newRow("print and exit") << int(Tela::Imprimir | Tela::Sair) << QStringList{"btnOutro", "btnImprimir", "btnSair"};
        QTest::newRow("exit only") << int(Tela::Sair) << QStringList{"btnOutro", "btnSair"};
    }
    // Only the buttons asked for exist, under the names the screens use; a
    // further button stands before Imprimir (or Sair); Sair closes.
    void botoes()
    {
        QFETCH(int, botoes);
        QFETCH(QStringList, ordem);
        RecordingDialogs dialogos;
        Tela t(Periodos::Nenhum, botoes);
        UiTest::show(&t);
        QList<QPushButton *> achados = t.Panel1->findChildren<QPushButton *>();
        // findChildren follows the object tree, not the screen, so the buttons are sorted by x to
        // read them from left to right. The screen is shown beforehand so that they have been laid
        // out.
        std::sort(achados.begin(), achados.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
        QStringList nomes;
        for (QPushButton *b : achados)
            nomes << b->objectName();
        QCOMPARE(nomes, ordem);
        // A button that was not asked for is a null pointer, not a hidden widget. Sair is in each
        // data row, so it can be clicked below without a check.
        QCOMPARE(t.btnPesquisar != nullptr, ordem.contains("btnPesquisar"));
        QCOMPARE(t.btnImprimir != nullptr, ordem.contains("btnImprimir"));
        QTest::mouseClick(t.btnSair, Qt::LeftButton);
        QTRY_VERIFY(!t.isVisible());
    }

    void rodape_data()
    {
        QTest::addColumn<QList<double>>("valores");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("texto");
        QTest::newRow("no rows") << QList<double>{} << 0.0 << "0,00";
        // As doubles 0.1 + 0.2 + 0.3 gives 0.6000000000000001; in centavos it is 10 + 20 + 30 =
        // 60, which turns back into exactly 0.6.
        QTest::newRow("tenths that doubles add badly") << QList<double>{0.1, 0.2, 0.3} << 0.6 << "0,60";
        // The parentheses make a thousand copies of 0.01; braces would make a list of two values,
        // 1000 and 0.01.
        QTest::newRow("many small lines") << QList<double>(1000, 0.01) << 10.0 << "10,00";
        // In centavos, 1999 - 550 + 1999 = 3448.
        QTest::newRow("a return among sales") << QList<double>{19.99, -5.5, 19.99} << 34.48 << "34,48";
        QTest::newRow("thousands") << QList<double>{1234.56, 8765.44} << 10000.0 << "10.000,00";
        // Each line's figure as the kit rounds it: 1,005 shows 1,01 (its
        // double times 100 is 100,4999..., which llround took to 100).
        QTest::newRow("half a centavo, as the lines show it") << QList<double>{1.005, 1.005} << 2.02 << "2,02";
    }
    // The footer is the sum of the figures on the lines, to the centavo.
    void rodape()
    {
        QFETCH(QList<double>, valores);
        QFETCH(double, total);
        QFETCH(QString, texto);
        Tela t(Periodos::Nenhum);
        t.DBGrid1->modelo()->setRegistros(Linhas(valores));
        // Exactly: QCOMPARE's fuzzy comparison would let a sum of doubles through.
        const double soma = SomaColuna(t.DBGrid1, QStringLiteral("valor"));
        // Seventeen significant digits are enough to tell two different doubles apart in the
        // failure message.
        QVERIFY2(soma == total, qPrintable(QString::number(soma, 'g', 17)));
        QVERIFY(t.btnPesquisarClick());
        QCOMPARE(t.lblTotal->text(), texto);
        QCOMPARE(t.lblQtde->text(), QString::number(valores.size()));
        // The label can also be found by its object name, and it is the same widget the
        // declaration returned.
        QCOMPARE(t.findChild<QLabel *>(QStringLiteral("lblTotal")), t.lblTotal);
    }
};

QTEST_MAIN(TstRelatorioModelo)
#include "tst_relatoriomodelo.moc"
