#include "production/tfrmalteracustocont.h"
#include "production/tfrmcalcmateriaprima.h"
#include "production/tfrmcalculodecustos.h"
#include "production/tfrmcustodamateriaprima.h"
#include "production/tfrmprodutoinacabado.h"

#include "platform/db.h"
#include "platform/numbers.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>
#include <optional>

// The cost and price worksheet and its dialogs, driven as a person does.
class TstTelaCalculoCustos : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup() { dialogs.reset(); }
    void precoPelaMargemESalva();
    void precoDeReferenciaDoLeiame();
    void entradaRecusada_data();
    void entradaRecusada();
    void caixasDeTresCasas_data();
    void caixasDeTresCasas();
    void precoZeroPergunta();
    void freteDigitadoComoValor();
    void prejuizoDeMilharesNaoTrava();
    void dialogosGuardamOValorGuardado();
    void regimeSemCreditos();
    void filtrosDaLista();
    void aplicaMaterialGeracaoAtual_data();
    void aplicaMaterialGeracaoAtual();
    void custoDaMateriaPrimaPrimeiraGeracao();
    void custoContabil();
    void produtoInacabadoVazio();
    void escolherNaoMoveAPlanilha_data();
    void escolherNaoMoveAPlanilha();

private:
    int produto(const QString &descricao, const QString &tipo, double pcusto = 0);
    // The product chosen on "Listagem" and "Alterar" pressed.
    void abre(TfrmCalculoDeCustos &f, const QString &descricao);
    void digita(TfrmCalculoDeCustos &f, const QString &coluna, const QString &texto);
};

int TstTelaCalculoCustos::produto(const QString &descricao, const QString &tipo, double pcusto)
{
    return Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, materiaprima, pcusto, qtestoque, quota)"
                                   " VALUES (?, ?, ?, 5, 4)"),
                    {descricao, tipo, pcusto})
        .lastInsertId()
        .toInt();
}

void TstTelaCalculoCustos::abre(TfrmCalculoDeCustos &f, const QString &descricao)
{
    UiTest::show(&f);
    UiTest::type(f.edtPesquisa, descricao);
    QVERIFY(f.lista->rowCount() >= 1);
    const QRect r = f.lista->DBGrid1->visualRect(f.lista->DBGrid1->model()->index(0, 1));
    QTest::mouseClick(f.lista->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(f.lista->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
    QVERIFY(f.btnAlterar->isEnabled());
    f.btnAlterar->click();
    QVERIFY(f.editando());
}

void TstTelaCalculoCustos::digita(TfrmCalculoDeCustos &f, const QString &coluna, const QString &texto)
{
    QLineEdit *e = f.edit(coluna);
    QVERIFY2(e->isEnabled(), qPrintable(coluna));
    UiTest::type(e, texto);
    UiTest::foca(f.edit(QStringLiteral("gerencial")));   // leaves it
    if (coluna == QLatin1String("gerencial"))
        UiTest::foca(f.edit(QStringLiteral("percipi")));
}

void TstTelaCalculoCustos::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TestDb::createFresh(QStringLiteral("tst_telacalculocustos"));
    Session::CodEmpresa = QStringLiteral("1");
    Session::CodUsuario = QStringLiteral("3");
    Session::NomeUsuario = QStringLiteral("CUSTOS");
}

void TstTelaCalculoCustos::init()
{
    dialogs = std::make_unique<RecordingDialogs>();
    for (const char *t : {"cadmaterial", "cadmaterialprodi", "cadmateriaprima", "cadprodinacabado", "cadprod"})
        Db::exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    Db::exec(QStringLiteral("UPDATE cadempresa SET regrecolhimento = '1'"));
    Db::exec(QStringLiteral("UPDATE cadparametos SET UsaMontagemNova = 'S'"));
}

void TstTelaCalculoCustos::precoPelaMargemESalva()
{
    const int p = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    TfrmCalculoDeCustos f;
    abre(f, QStringLiteral("MES"));
    QCOMPARE(f.focusWidget(), f.edit(QStringLiteral("pcompra")));
    digita(f, QStringLiteral("pcompra"), QStringLiteral("80"));
    // The purchase price left with a sale price of 0: asked, and "No" goes on.
    dialogs->answers = {false};
    digita(f, QStringLiteral("percdebicms"), QStringLiteral("20"));
    // The margin stays closed until the "Custos" group is clicked.
    QVERIFY(!f.edit(QStringLiteral("perlucro"))->isEnabled());
    QTest::mouseClick(f.gbCustos, Qt::LeftButton, {}, QPoint(5, 5));
    digita(f, QStringLiteral("perlucro"), QStringLiteral("30"));
    QCOMPARE(f.edit(QStringLiteral("punit"))->text(), QStringLiteral("160,000"));
    QCOMPARE(f.edit(QStringLiteral("lucrozero"))->text(), QStringLiteral("100,00"));
    QCOMPARE(f.edit(QStringLiteral("pcusto"))->text(), QStringLiteral("80,00"));
    QVERIFY(f.lblAvisos->text().isEmpty());

    // Meanwhile another workstation sells one.
    Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = qtestoque - 1 WHERE codprod = ?"), {p});
    QVERIFY(f.btnSalvarClick());
    QVERIFY(dialogs->contains(QStringLiteral("Alteração salva com sucesso.")));
    const auto r = Db::first(QStringLiteral("SELECT punit, pcusto, perlucro, lucrozero, qtestoque, quota, comissionado,"
                                            " usuariocusto, loginusuariocusto FROM cadprod WHERE codprod = ?"),
                             {p});
    QCOMPARE(r->value(0).toDouble(), 160.0);
    QCOMPARE(r->value(1).toDouble(), 80.0);
    QCOMPARE(r->value(2).toDouble(), 30.0);
    QCOMPARE(r->value(3).toDouble(), 100.0);
    QCOMPARE(r->value(4).toDouble(), 4.0);
    QCOMPARE(r->value(5).toDouble(), 4.0);
    QCOMPARE(r->value(6).toString(), QStringLiteral("N"));
    QCOMPARE(r->value(7).toInt(), 3);
    QCOMPARE(r->value(8).toString(), QStringLiteral("CUSTOS"));
    QVERIFY(!f.editando());
    QVERIFY(!f.edit(QStringLiteral("pcompra"))->isEnabled());
    QVERIFY(f.btnSair->isEnabled());

    // A margin plus taxes of 100 keeps the price, with the reason on screen.
    f.btnAlterar->click();
    QTest::mouseClick(f.gbCustos, Qt::LeftButton, {}, QPoint(5, 5));
    digita(f, QStringLiteral("perlucro"), QStringLiteral("80"));
    QCOMPARE(f.edit(QStringLiteral("punit"))->text(), QStringLiteral("160,000"));
    QVERIFY(f.lblAvisos->text().contains(QStringLiteral("Pr. Unitário mantido")));
    f.btnCancelarClick();
    QVERIFY(dialogs->contains(QStringLiteral("Alteração cancelada com sucesso.")));
    QCOMPARE(Db::scalar(QStringLiteral("SELECT perlucro FROM cadprod WHERE codprod = ?"), {p}).toDouble(), 30.0);
}

// The README's road to a new product's reference price ("Pr. Concorrente",
// what a note goes out at): the first "Salvar" keeps the price typed last
// and works the margin out (rounded to its two decimals) but sets no
// reference price; in the second, leaving "Pr. Compra" works the price out
// again from that rounded margin (875,00 becomes 874,93 here), so the
// price is typed again in "Pr. Unitário:" before "Salvar", and the
// reference price is that price less "% Pr. Concorrente:".
void TstTelaCalculoCustos::precoDeReferenciaDoLeiame()
{
    const int p = produto(QStringLiteral("VASO"), QStringLiteral("N"));
    TfrmCalculoDeCustos f;
    abre(f, QStringLiteral("VAS"));
    QCOMPARE(f.focusWidget(), f.edit(QStringLiteral("pcompra")));
    dialogs->answers = {false};   // the price of 0 left: asked, and "No" goes on
    digita(f, QStringLiteral("pcompra"), QStringLiteral("333"));
    digita(f, QStringLiteral("percdifconcorrente"), QStringLiteral("10"));
    UiTest::type(f.edit(QStringLiteral("punit")), QStringLiteral("875"));
    QVERIFY(f.btnSalvarClick());
    const auto lido = [p] {
        return Db::first(QStringLiteral("SELECT punit, perlucro, prconcorrente FROM cadprod WHERE codprod = ?"), {p});
    };
    auto r = lido();
    QCOMPARE(r->value(0).toDouble(), 875.0);
    QCOMPARE(r->value(1).toDouble(), 61.94);
    QVERIFY(r->value(2).toDouble() != 787.5);

    // Second "Alterar": the cursor starts in "Pr. Compra"; a click in "Pr.
    // Unitário:" leaves it, and the price comes back from the margin.
    f.btnAlterar->click();
    QCOMPARE(f.focusWidget(), f.edit(QStringLiteral("pcompra")));
    UiTest::foca(f.edit(QStringLiteral("punit")));
    QCOMPARE(f.edit(QStringLiteral("punit"))->text(), QStringLiteral("874,930"));
    // Typed again, the price is kept and the reference price follows it.
    UiTest::type(f.edit(QStringLiteral("punit")), QStringLiteral("875"));
    QVERIFY(f.btnSalvarClick());
    QVERIFY2(dialogs->contains(QStringLiteral("Alteração salva com sucesso.")), qPrintable(dialogs->last()));
    r = lido();
    QCOMPARE(r->value(0).toDouble(), 875.0);
    QCOMPARE(r->value(2).toDouble(), 787.5);
}

// A freight typed in "Vl Frete" survives the recalculations (which show the
// percentage as "0,000") and is saved in the cost; a percentage typed later
// replaces it.
void TstTelaCalculoCustos::freteDigitadoComoValor()
{
    const int p = produto(QStringLiteral("CADEIRA"), QStringLiteral("N"));
    TfrmCalculoDeCustos f;
    abre(f, QStringLiteral("CAD"));
    dialogs->answers = {false, false, false, false};
    digita(f, QStringLiteral("pcompra"), QStringLiteral("100"));
    QCOMPARE(f.edit(QStringLiteral("percfrete"))->text(), QStringLiteral("0,000"));
    digita(f, QStringLiteral("vlfrete"), QStringLiteral("7"));
    QCOMPARE(f.edit(QStringLiteral("vlfrete"))->text(), QStringLiteral("7,00"));
    QCOMPARE(f.edit(QStringLiteral("pcusto"))->text(), QStringLiteral("107,00"));
    // Another field left: a recalculation with "% Frete" at "0,000".
    digita(f, QStringLiteral("percipi"), QStringLiteral("0"));
    QCOMPARE(f.edit(QStringLiteral("percfrete"))->text(), QStringLiteral("0,000"));
    QCOMPARE(f.edit(QStringLiteral("vlfrete"))->text(), QStringLiteral("7,00"));
    QCOMPARE(f.edit(QStringLiteral("pcusto"))->text(), QStringLiteral("107,00"));
    QVERIFY(f.btnSalvarClick());
    auto r = Db::first(QStringLiteral("SELECT vlfrete, percfrete, pcusto FROM cadprod WHERE codprod = ?"), {p});
    QCOMPARE(r->value(0).toDouble(), 7.0);
    QCOMPARE(r->value(1).toDouble(), 0.0);
    QCOMPARE(r->value(2).toDouble(), 107.0);

    f.btnAlterar->click();
    QVERIFY(f.editando());
    digita(f, QStringLiteral("percfrete"), QStringLiteral("5"));
    QCOMPARE(f.edit(QStringLiteral("vlfrete"))->text(), QStringLiteral("5,00"));
    QCOMPARE(f.edit(QStringLiteral("pcusto"))->text(), QStringLiteral("105,00"));
}

// A price far below cost gives a margin below -1.000 %: the worksheet shows
// it with its thousands point, keeps it, and goes on reading what is typed
// next (a percentage within its range, the margin typed as a loss).
void TstTelaCalculoCustos::prejuizoDeMilharesNaoTrava()
{
    const int p = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    Db::exec(QStringLiteral("UPDATE cadprod SET pcompra = 1300, punit = 90 WHERE codprod = ?"), {p});
    TfrmCalculoDeCustos f;
    abre(f, QStringLiteral("MESA"));
    digita(f, QStringLiteral("punit"), QStringLiteral("100"));
    // (100 - 1.300) x 100 / 100
    QCOMPARE(f.edit(QStringLiteral("perlucro"))->text(), QStringLiteral("-1.200,00"));
    QCOMPARE(f.planilha().perlucro, -1200.0);
    QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));

    // The next input is read: the price follows the margin kept, on the new cost.
    digita(f, QStringLiteral("percipi"), QStringLiteral("10"));
    QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
    QCOMPARE(f.planilha().percipi, 10.0);
    QCOMPARE(f.edit(QStringLiteral("pcusto"))->text(), QStringLiteral("1430,00"));
    // 1.430 / ((100 - (-1.200)) / 100)
    QCOMPARE(f.edit(QStringLiteral("punit"))->text(), QStringLiteral("110,000"));
    QCOMPARE(f.edit(QStringLiteral("perlucro"))->text(), QStringLiteral("-1.200,00"));

    // A commission is a share of the price: past 100 % it is refused naming
    // its box, 100 is taken.
    digita(f, QStringLiteral("percomis"), QStringLiteral("1500"));
    QVERIFY2(dialogs->contains(QStringLiteral("O valor digitado em \"% Comis. Interna\" não é válido")),
             qPrintable(dialogs->last()));
    dialogs->clear();
    digita(f, QStringLiteral("percomis"), QStringLiteral("100"));
    QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
    QCOMPARE(f.planilha().percomis, 100.0);
    // A loss typed in the margin is read too: 1.430 / ((100 - (-1.300 + 100)) / 100).
    QTest::mouseClick(f.gbCustos, Qt::LeftButton, {}, QPoint(5, 5));
    digita(f, QStringLiteral("perlucro"), QStringLiteral("-1.300"));
    QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
    QCOMPARE(f.planilha().perlucro, -1300.0);
    QCOMPARE(f.edit(QStringLiteral("punit"))->text(), QStringLiteral("110,000"));
    // With the commission, a margin of 10 passes 100: 1.430 / ((100 - (10 + 100)) / 100)
    // is a negative price, said on screen.
    digita(f, QStringLiteral("perlucro"), QStringLiteral("10"));
    QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
    QCOMPARE(f.edit(QStringLiteral("punit"))->text(), QStringLiteral("-14300,000"));
    QVERIFY(f.lblAvisos->text().contains(QStringLiteral("Pr. Unitário negativo")));

    // Shown, but never stored: "Salvar" names the margin it came from and
    // puts the cursor there; nothing is written.
    QVERIFY(!f.btnSalvarClick());
    QVERIFY2(dialogs->contains(QStringLiteral("Corrija \"% Lucro\" antes de salvar")), qPrintable(dialogs->last()));
    QVERIFY(f.editando());
    QCOMPARE(f.focusWidget(), f.edit(QStringLiteral("perlucro")));
    QVERIFY(Db::scalar(QStringLiteral("SELECT usuariocusto FROM cadprod WHERE codprod = ?"), {p}).isNull());
    QCOMPARE(Db::scalar(QStringLiteral("SELECT punit FROM cadprod WHERE codprod = ?"), {p}).toDouble(), 90.0);
    // The loss typed again gives a price, which is stored.
    dialogs->clear();
    digita(f, QStringLiteral("perlucro"), QStringLiteral("-1.300"));
    QCOMPARE(f.edit(QStringLiteral("punit"))->text(), QStringLiteral("110,000"));
    QVERIFY(f.btnSalvarClick());
    const auto r = Db::first(QStringLiteral("SELECT perlucro, percipi, percomis, punit FROM cadprod WHERE codprod = ?"), {p});
    QCOMPARE(r->value(0).toDouble(), -1300.0);
    QCOMPARE(r->value(1).toDouble(), 10.0);
    QCOMPARE(r->value(2).toDouble(), 100.0);
    QCOMPARE(r->value(3).toDouble(), 110.0);
}

// The cost dialogs leave a value they show untouched as it is stored (a
// negative accounting cost, a percentage of more decimals than shown, one
// above 1.000 %): left as shown it is neither refused nor cut.
void TstTelaCalculoCustos::dialogosGuardamOValorGuardado()
{
    const int p = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    Db::exec(QStringLiteral("UPDATE cadprod SET pcompra = 100, punit = 150, custocont = -12.345 WHERE codprod = ?"), {p});
    const int m = Db::exec(QStringLiteral("INSERT INTO cadmateriaprima (descricao, prcompra, percipi, percmargem)"
                                          " VALUES ('MADEIRA', 10, 7.125, 1500)"))
                      .lastInsertId()
                      .toInt();
    {
        TfrmCustoDaMateriaPrima c(nullptr, m);
        UiTest::show(&c);
        QCOMPARE(c.edit(QStringLiteral("percipi"))->text(), QStringLiteral("7,13"));
        UiTest::type(c.edit(QStringLiteral("perc_icms_antec")), QStringLiteral("5"));
        UiTest::foca(c.edit(QStringLiteral("prcompra")));
        QVERIFY(c.btnSairClick());
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
        const auto r = Db::first(QStringLiteral("SELECT percipi, perc_icms_antec, percmargem FROM cadmateriaprima"
                                                " WHERE codmateria = ?"),
                                 {m});
        QCOMPARE(r->value(0).toDouble(), 7.125);
        QCOMPARE(r->value(1).toDouble(), 5.0);
        QCOMPARE(r->value(2).toDouble(), 1500.0);
    }
    TfrmCalculoDeCustos f;
    UiTest::show(&f);
    f.escolheProduto(p);
    f.btnAlterar->click();
    bool visto = false;
    UiTest::quandoAberta<TfrmAlteraCustoCont>(
        [&](TfrmAlteraCustoCont *d) {
            QCOMPARE(d->edtCustoCont->text(), QStringLiteral("-12,35"));
            d->btnSair->click();
        },
        &visto);
    QTest::mouseDClick(f.dbedtCustoCont, Qt::LeftButton);
    QVERIFY(visto);
    QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
    QCOMPARE(Db::scalar(QStringLiteral("SELECT custocont FROM cadprod WHERE codprod = ?"), {p}).toDouble(), -12.345);
}

void TstTelaCalculoCustos::entradaRecusada_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");
    // The kit's reader's refusal, naming the field by its caption.
    const auto recusa = [](const char *campo, int casas) {
        return QStringLiteral("O valor digitado em \"%1\" não é válido: informe um valor de 0,%2 a")
            .arg(QString::fromUtf8(campo), QString(casas, QLatin1Char('0')));
    };
    QTest::newRow("nao e numero") << QStringLiteral("percipi") << QStringLiteral("abc") << recusa("% IPI", 2);
    QTest::newRow("percentual negativo") << QStringLiteral("percomis") << QStringLiteral("-5")
                                         << recusa("% Comis. Interna", 2);
    QTest::newRow("percentual acima de 100") << QStringLiteral("percomis") << QStringLiteral("100,01")
                                             << recusa("% Comis. Interna", 2);
    QTest::newRow("preco negativo") << QStringLiteral("gerencial") << QStringLiteral("-5")
                                    << recusa("Pr. Concorrente", 2);
    // More decimals than the box shows: refused, never cut when it shows the
    // value again.
    QTest::newRow("preco com quatro casas") << QStringLiteral("punit") << QStringLiteral("10,0005")
                                            << recusa("Pr. Unitário", 3);
    QTest::newRow("percentual com tres casas") << QStringLiteral("percipi") << QStringLiteral("7,125")
                                               << recusa("% IPI", 2);
    QTest::newRow("ambiguo") << QStringLiteral("pcompra") << QStringLiteral("1.23,4") << recusa("Pr. Compra", 2);
    // A margin of 150 on the price (50 / ((100 - 150) / 100)) is a price of
    // -100: shown with its warning, refused at "Salvar" naming the margin.
    QTest::newRow("margem que da preco negativo")
        << QStringLiteral("perlucro") << QStringLiteral("150")
        << QStringLiteral("O preço de venda calculado (\"Pr. Unitário\" -100,000) é negativo: \"% Lucro\" mais");
}

void TstTelaCalculoCustos::entradaRecusada()
{
    QFETCH(QString, coluna);
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    const int p = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    Db::exec(QStringLiteral("UPDATE cadprod SET pcompra = 50, punit = 90 WHERE codprod = ?"), {p});
    TfrmCalculoDeCustos f;
    abre(f, QStringLiteral("MESA"));
    if (coluna == QLatin1String("perlucro"))
        QTest::mouseClick(f.gbCustos, Qt::LeftButton, {}, QPoint(5, 5));
    digita(f, coluna, texto);
    QVERIFY(!f.btnSalvarClick());
    QVERIFY2(dialogs->contains(mensagem), qPrintable(dialogs->last()));
    QVERIFY(f.editando());
    const auto r = Db::first(QStringLiteral("SELECT usuariocusto, punit FROM cadprod WHERE codprod = ?"), {p});
    QVERIFY(r->value(0).isNull());   // never saved
    QCOMPARE(r->value(1).toDouble(), 90.0);
}

// The boxes of three decimals read a point by what they hold. In the
// prices ("Pr. Unitário", "Menor Preço") it groups thousands, as in the
// purchase price of two decimals beside them: "1.500" is 1500,00, and the
// keypad's "2.5", which this box cannot tell from a thousands point before
// three digits, is refused. In the freight percentage it is the comma, and
// the freight, a share of the purchase price, takes no more than 100.
void TstTelaCalculoCustos::caixasDeTresCasas_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");   // read, computed on and stored
    QTest::addColumn<QString>("recusa");   // the field the refusal names; empty: read

    const struct
    {
        const char *coluna, *rotulo;
        double milhar;
        std::optional<double> milharVirgula;   // none: refused (a percentage past 100)
        double quarto;
        std::optional<double> teclado;
    } caixas[] = {
        {"punit", "Pr. Unitário", 1500, 1500.5, 0.25, std::nullopt},
        {"vlmenorpreco", "Menor Preço", 1500, 1500.5, 0.25, std::nullopt},
        {"pcompra", "Pr. Compra", 1500, 1500.5, 0.25, 2.5},
        {"percfrete", "% Frete", 1.5, std::nullopt, 0.25, 2.5},
    };
    for (const auto &c : caixas) {
        const QString col = QLatin1String(c.coluna);
        QTest::addRow("%s 1.500", c.coluna) << col << QStringLiteral("1.500") << c.milhar << QString();
        QTest::addRow("%s 1.500,5", c.coluna) << col << QStringLiteral("1.500,5") << c.milharVirgula.value_or(0)
                                              << (c.milharVirgula ? QString() : QString::fromUtf8(c.rotulo));
        QTest::addRow("%s 0,250", c.coluna) << col << QStringLiteral("0,250") << c.quarto << QString();
        QTest::addRow("%s 2.5", c.coluna) << col << QStringLiteral("2.5") << c.teclado.value_or(0)
                                          << (c.teclado ? QString() : QString::fromUtf8(c.rotulo));
    }
}

void TstTelaCalculoCustos::caixasDeTresCasas()
{
    QFETCH(QString, coluna);
    QFETCH(QString, texto);
    QFETCH(double, valor);
    QFETCH(QString, recusa);
    const int p = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    Db::exec(QStringLiteral("UPDATE cadprod SET pcompra = 5, punit = 90, vlmenorpreco = 80 WHERE codprod = ?"), {p});
    TfrmCalculoDeCustos f;
    abre(f, QStringLiteral("MESA"));
    digita(f, coluna, texto);
    const double PlanilhaCusto::*membro = nullptr;
    for (const ColunaPlanilha &c : ColunasPlanilha())
        if (coluna == QLatin1String(c.coluna))
            membro = c.membro;
    QVERIFY(membro);
    if (!recusa.isEmpty()) {
        QVERIFY2(dialogs->contains(QStringLiteral("O valor digitado em \"%1\" não é válido: informe um valor de 0,000 a")
                                       .arg(recusa)),
                 qPrintable(dialogs->last()));
        QCOMPARE(f.focusWidget(), f.edit(coluna));
        QVERIFY(!f.btnSalvarClick());
        QVERIFY(Db::scalar(QStringLiteral("SELECT usuariocusto FROM cadprod WHERE codprod = ?"), {p}).isNull());
        return;
    }
    QVERIFY2(!dialogs->contains(QStringLiteral("não é válido")), qPrintable(dialogs->last()));
    QCOMPARE(f.planilha().*membro, valor);
    if (coluna == QLatin1String("punit")) {
        // The margin the price gives, on a cost of 5: the price as read.
        QCOMPARE(f.planilha().perlucro, Arredonda((valor - 5) * 100 / valor, 2));
        return;   // saved, the price follows that margin (rounded) again
    }
    QVERIFY(f.btnSalvarClick());
    const QString sql = QStringLiteral("SELECT %1 FROM cadprod WHERE codprod = ?").arg(coluna);
    QCOMPARE(Db::scalar(sql, {p}).toDouble(), valor);
}

void TstTelaCalculoCustos::precoZeroPergunta()
{
    const int p = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    Db::exec(QStringLiteral("UPDATE cadprod SET pcompra = 50, punit = 0, pcusto = 50 WHERE codprod = ?"), {p});
    TfrmCalculoDeCustos f;
    abre(f, QStringLiteral("MESA"));
    f.edit(QStringLiteral("punit"))->clear();
    dialogs->answers = {true};
    UiTest::type(f.edit(QStringLiteral("pcompra")), QStringLiteral("70"));
    UiTest::foca(f.edit(QStringLiteral("gerencial")));
    QVERIFY(dialogs->contains(QStringLiteral("Não se pode deixar esse valor igual a zero.")));
    // "Yes": back to the sale price, nothing recalculated.
    QCOMPARE(f.focusWidget(), f.edit(QStringLiteral("punit")));
    QCOMPARE(f.edit(QStringLiteral("pcusto"))->text(), QStringLiteral("50,00"));
    QCOMPARE(f.planilha().pcompra, 50.0);
}

void TstTelaCalculoCustos::regimeSemCreditos()
{
    Db::exec(QStringLiteral("UPDATE cadempresa SET regrecolhimento = '7'"));
    const int p = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    Db::exec(QStringLiteral("UPDATE cadprod SET pcompra = 100, punit = 150, perccredicms = 10 WHERE codprod = ?"), {p});
    TfrmCalculoDeCustos f;
    abre(f, QStringLiteral("MESA"));
    for (const char *c : {"perccredicms", "perccredpiscofins", "perccredcofins", "percredicmsfrete"})
        QVERIFY2(!f.edit(QLatin1String(c))->isEnabled(), c);
    QVERIFY(f.edit(QStringLiteral("percipi"))->isEnabled());
    // The stored credit still takes part.
    digita(f, QStringLiteral("percipi"), QStringLiteral("0"));
    QCOMPARE(f.planilha().vlcredicms, 10.0);
    QCOMPARE(f.planilha().pcusto, 90.0);
}

void TstTelaCalculoCustos::filtrosDaLista()
{
    const int a = produto(QStringLiteral("A COM ESTOQUE SEM PRECO"), QStringLiteral("N"));
    const int b = produto(QStringLiteral("B COM ESTOQUE COM PRECO"), QStringLiteral("N"));
    const int c = produto(QStringLiteral("C SEM ESTOQUE SEM PRECO"), QStringLiteral("S"));
    Db::exec(QStringLiteral("UPDATE cadprod SET punit = 0 WHERE codprod IN (?, ?)"), {a, c});
    Db::exec(QStringLiteral("UPDATE cadprod SET punit = 10 WHERE codprod = ?"), {b});
    Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = 0 WHERE codprod = ?"), {c});
    TfrmCalculoDeCustos f;
    UiTest::show(&f);
    QCOMPARE(f.lista->rowCount(), 3);
    f.chkSomenteEstoque->click();
    f.chkPrVendaZerado->click();
    QCOMPARE(f.lista->rowCount(), 1);
    QCOMPARE(f.lista->keyAt(0).toInt(), a);
    f.chkSomenteEstoque->click();
    f.rgTipo->botao(0)->click();   // raw materials
    QCOMPARE(f.lista->rowCount(), 1);
    QCOMPARE(f.lista->keyAt(0).toInt(), c);
}

void TstTelaCalculoCustos::aplicaMaterialGeracaoAtual_data()
{
    QTest::addColumn<bool>("aplica");
    QTest::newRow("sim") << true;
    QTest::newRow("nao") << false;
}

void TstTelaCalculoCustos::aplicaMaterialGeracaoAtual()
{
    QFETCH(bool, aplica);
    const int p = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    Db::exec(QStringLiteral("UPDATE cadprod SET pcompra = 1, punit = 2, vlmenorpreco = 2 WHERE codprod = ?"), {p});
    const int a = produto(QStringLiteral("TAMPO"), QStringLiteral("I"), 3);
    const int b = produto(QStringLiteral("PE"), QStringLiteral("I"), 4);
    Db::exec(QStringLiteral("INSERT INTO cadmaterial (codprod, codprodi, qt) VALUES (?, ?, 2), (?, ?, 1)"),
             {p, a, p, b});
    TfrmCalculoDeCustos f;
    abre(f, QStringLiteral("MESA"));
    QVERIFY(f.btnCalcular->isVisible() && f.btnCalcular->isEnabled());
    bool visto = false;
    UiTest::quandoAberta<TfrmCalcMateriaPrima>(
        [&](TfrmCalcMateriaPrima *d) {
            QCOMPARE(d->DBGrid1->quantidade(), 2);
            QCOMPARE(d->lblTotalCusto->text(), QStringLiteral("10,00"));
            dialogs->answers = {aplica};
            d->btnSair->click();
        },
        &visto);
    f.btnCalcular->click();
    QVERIFY(visto);
    QVERIFY(dialogs->contains(QStringLiteral("Deseja aplicar esse valor de custo da matéria-prima")));
    const double esperado = aplica ? 10.0 : 1.0;
    QCOMPARE(f.planilha().pcompra, esperado);
    QCOMPARE(f.planilha().punit, aplica ? 10.0 : 2.0);
    QCOMPARE(f.planilha().vlmenorpreco, aplica ? 10.0 : 2.0);
    QVERIFY(f.btnSalvarClick());
    QCOMPARE(Db::scalar(QStringLiteral("SELECT pcompra FROM cadprod WHERE codprod = ?"), {p}).toDouble(), esperado);
}

void TstTelaCalculoCustos::custoDaMateriaPrimaPrimeiraGeracao()
{
    Db::exec(QStringLiteral("UPDATE cadparametos SET UsaMontagemNova = 'N'"));
    const int p = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    const int i = Db::exec(QStringLiteral("INSERT INTO cadprodinacabado (descricao) VALUES ('TAMPO')")).lastInsertId().toInt();
    const int m = Db::exec(QStringLiteral("INSERT INTO cadmateriaprima (descricao) VALUES ('MADEIRA')")).lastInsertId().toInt();
    Db::exec(QStringLiteral("INSERT INTO cadmaterial (codprod, codprodi, qt) VALUES (?, ?, 2)"), {p, i});
    Db::exec(QStringLiteral("INSERT INTO cadmaterialprodi (codprodi, codmateriaprima, qt) VALUES (?, ?, 3)"), {i, m});
    TfrmCalculoDeCustos f;
    abre(f, QStringLiteral("MESA"));

    bool visto = false, vistoCusto = false;
    UiTest::quandoAberta<TfrmCalcMateriaPrima>(
        [&](TfrmCalcMateriaPrima *d) {
            UiTest::quandoAberta<TfrmCustoDaMateriaPrima>(
                [&](TfrmCustoDaMateriaPrima *c) {
                    UiTest::type(c->edit(QStringLiteral("prcompra")), QStringLiteral("10"));
                    UiTest::type(c->edit(QStringLiteral("percipi")), QStringLiteral("10"));
                    UiTest::type(c->edit(QStringLiteral("perc_icms_antec")), QStringLiteral("5"));
                    UiTest::type(c->edit(QStringLiteral("percfrete")), QStringLiteral("5"));
                    UiTest::type(c->edit(QStringLiteral("percmargem")), QStringLiteral("20"));
                    UiTest::foca(c->edit(QStringLiteral("prcompra")));
                    QCOMPARE(c->edit(QStringLiteral("pcusto"))->text(), QStringLiteral("14,40"));
                    c->btnSair->click();
                },
                &vistoCusto);
            d->DBGrid1->escolheAtual();
            // Re-read: 6 units of 14,40, acquisition 10 a unit.
            QCOMPARE(d->lblTotalCusto->text(), QStringLiteral("86,40"));
            QCOMPARE(d->lblValorAquisicao->text(), QStringLiteral("60,00"));
            dialogs->answers = {true};
            d->btnSair->click();
        },
        &visto);
    f.btnCalcular->click();
    QVERIFY(visto && vistoCusto);
    QCOMPARE(Db::scalar(QStringLiteral("SELECT pcusto FROM cadmateriaprima WHERE codmateria = ?"), {m}).toDouble(), 14.4);
    QCOMPARE(f.planilha().pcompra, 60.0);
    QCOMPARE(f.planilha().gerencial, 60.0);
    QCOMPARE(f.planilha().punit, 86.4);
}

void TstTelaCalculoCustos::custoContabil()
{
    const int p = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    Db::exec(QStringLiteral("UPDATE cadprod SET pcompra = 100, punit = 150 WHERE codprod = ?"), {p});
    TfrmCalculoDeCustos f;
    UiTest::show(&f);
    f.escolheProduto(p);
    f.dbedtCustoContDblClick();
    QVERIFY(dialogs->contains(QStringLiteral("Clique em alterar primeiro.")));
    f.btnAlterar->click();
    digita(f, QStringLiteral("percipi"), QStringLiteral("7"));
    bool visto = false;
    UiTest::quandoAberta<TfrmAlteraCustoCont>(
        [&](TfrmAlteraCustoCont *d) {
            UiTest::type(d->edtCustoCont, QStringLiteral("x"));
            QVERIFY(!d->btnSairClick());
            QVERIFY(dialogs->contains(QStringLiteral("O valor digitado em \"Custo Contábil\" não é válido")));
            UiTest::type(d->edtCustoCont, QStringLiteral("12,34"));
            d->btnSair->click();
        },
        &visto);
    QTest::mouseDClick(f.dbedtCustoCont, Qt::LeftButton);
    QVERIFY(visto);
    QCOMPARE(Db::scalar(QStringLiteral("SELECT custocont FROM cadprod WHERE codprod = ?"), {p}).toDouble(), 12.34);
    QCOMPARE(f.dbedtCustoCont->text(), QStringLiteral("12,34"));
    // The inputs typed so far are kept.
    QCOMPARE(f.edit(QStringLiteral("percipi"))->text(), QStringLiteral("7,00"));
    QVERIFY(f.editando());
}

void TstTelaCalculoCustos::produtoInacabadoVazio()
{
    const int p = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    TfrmProdutoInacabado d(nullptr, p);
    UiTest::show(&d);
    QTest::mouseDClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(dialogs->contains(QStringLiteral("Não há produto selecionado.")));
}

void TstTelaCalculoCustos::escolherNaoMoveAPlanilha_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::newRow("final: os dois botões") << QStringLiteral("N");
    QTest::newRow("inacabado: Calcular") << QStringLiteral("I");
    QTest::newRow("matéria-prima: nenhum") << QStringLiteral("S");
}

// The dialog buttons a product's kind shows take room kept for them: the
// worksheet does not grow when a product is chosen, and the search options
// of the tool bar keep their size.
void TstTelaCalculoCustos::escolherNaoMoveAPlanilha()
{
    QFETCH(QString, tipo);
    produto(QStringLiteral("MESA"), tipo);
    TfrmCalculoDeCustos f;
    UiTest::show(&f);
    f.PageControl1->setCurrentWidget(f.tabDetalhes);
    QCoreApplication::processEvents();
    auto *compra = UiTest::child<QGroupBox>(&f, QStringLiteral("gbCompra"));
    auto *venda = UiTest::child<QGroupBox>(&f, QStringLiteral("gbVenda"));
    const QRect antesCompra = compra->geometry(), antesVenda = venda->geometry();
    const QSize antesJanela = f.size();
    abre(f, QStringLiteral("MESA"));
    QCoreApplication::processEvents();
    QCOMPARE(f.btnCalcular->isVisible(), tipo != QLatin1String("S"));
    QCOMPARE(f.btnSegundo->isVisible(), tipo == QLatin1String("N"));
    QCOMPARE(compra->geometry(), antesCompra);
    QCOMPARE(venda->geometry(), antesVenda);
    QCOMPARE(f.size(), antesJanela);
    for (QRadioButton *b : UiTest::child<GrupoOpcoes>(&f, QStringLiteral("rgFiltros"))->findChildren<QRadioButton *>())
        QVERIFY2(b->height() >= b->sizeHint().height() && b->width() >= b->sizeHint().width(),
                 qPrintable(b->text()));
}

QTEST_MAIN(TstTelaCalculoCustos)
#include "tst_telacalculocustos.moc"
