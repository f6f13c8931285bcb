/*
 * Drives the instalment dialog TfrmParcelasPedido against a freshly created schema and checks both
 * what its fields show and what it leaves in cadformapag. The fixture stores currencies, two
 * customers and two orders once, then fixes the clock and empties the plan before each test. The
 * tests fill the fields, press the dialog's buttons or call its click methods, read the stored
 * rows back as text, and answer its questions through RecordingDialogs. The last two tests open a
 * second connection that acts as another workstation, to check who may write an order's plan.
 */
#include "sales/tfrmparcelaspedido.h"
#include "till/conciliacao.h"

#include "shell/gradelista.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/possedialogo.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

// The tests that open a second connection pass this same name, so that both connections work on
// the same tables.
const QString kSchema = QStringLiteral("tst_parcelaspedido");
constexpr int kCliente = 5;
constexpr int kConsumidor = 9;
constexpr qint64 kPedido = 100;
constexpr qint64 kPedidoConsumidor = 101;
// The expected dates count from this day: 30 days later is 09/04/2026, 60 days is 09/05/2026 and
// 90 days is 08/06/2026.
const QDate kHoje(2026, 3, 10);

// One stored plan row as text: parcel|kind|due date|departure|value|codmoeda|fee.
QStringList linhasDoPlano(qint64 numped)
{
    QStringList out;
    // Four more columns follow the fee, so a row has eleven fields, and the order by codforma
    // keeps the list comparable from one run to the next. Rows with another tipo are not seen by
    // the tests that use this helper.
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("select parcela, forma, dtvencimento, dtpartida, valor, codmoeda, txadministrativa,"
                                 " documento, autorizacao, NumCheque, NumBanco from cadformapag"
                                 " where numped = ? and tipo = 1 order by codforma"),
                  {numped})) {
        QStringList f;
        // A NULL column still adds an empty field, so the later fields keep their positions.
        for (int i = 0; i < r.count(); ++i)
            f << r.value(i).toString();
        out << f.join(QLatin1Char('|'));
    }
    return out;
}

// Qt emits activated when a person picks an entry, not when code calls setCurrentIndex, so the
// signal is emitted by hand to make the dialog react. A currency that is not listed fails the test
// and leaves this helper before an index of -1 can be set.
void escolheMoeda(TfrmParcelasPedido &f, const QString &moeda)
{
    const int i = f.DBLookupComboBox1->findText(moeda);
    QVERIFY2(i >= 0, qPrintable(moeda));
    f.DBLookupComboBox1->setCurrentIndex(i);
    emit f.DBLookupComboBox1->activated(i);
}

// Types into a field and leaves it with Tab, as a person does.
void digitaESai(QLineEdit *e, const QString &texto)
{
    // Tab moves the focus on, so what the dialog does on leaving a field runs as well. Focus needs
    // a visible window, which is why the test using this calls UiTest::show first.
    UiTest::type(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

} // namespace

class TstParcelasPedido : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The expected texts use the decimal comma, as in 33,33, so the locale is set before a
        // dialog is built.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Db::exec(QStringLiteral("update cadparametos set CodCliConsumidor = ?"), {kConsumidor});
        // The tests lean on these types: CH and PR are refused to the consumer customer, VB and CP
        // are left out of the list, and the 3.5 of CC is copied into the stored rows. The tests
        // also pick DINHEIRO, which is not added here and so must already be in cadmoeda.
        Db::exec(QStringLiteral("insert into cadmoeda (codmoeda, moeda, tipo, txadministrativa) values"
                                " (2, 'CHEQUE', 'CH', 0), (3, 'CARTAO', 'CC', 3.5), (4, 'VERBA', 'VB', 0),"
                                " (5, 'CHEQUE PROPRIO', 'CP', 0), (6, 'PROMISSORIA', 'PR', 0)"));
        Db::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (?, 'ANA PAULA'), (?, 'CONSUMIDOR')"),
                 {kCliente, kConsumidor});
        Db::exec(QStringLiteral("insert into pedido (numped, tipopedido, status, codcli) values (?, 'V', 'V', ?),"
                                " (?, 'V', 'V', ?)"),
                 {kPedido, kCliente, kPedidoConsumidor, kConsumidor});
    }
    void init()
    {
        Clock::setFixed(QDateTime(kHoje, QTime(10, 0)));
        // Only the plan rows are cleared. Currencies, customers and orders stay from initTestCase,
        // so a test that changed them would affect the ones after it.
        Db::exec(QStringLiteral("delete from cadformapag"));
    }
    // Qt Test calls this after a failed test too, so the fixed time does not leak out of it.
    void cleanup() { Clock::clearFixed(); }

    void valorDaParcela_data();
    void valorDaParcela();
    void abertura();
    void tresParcelasSomamOTotal();
    void superaOTotal();
    void entradaInvalida_data();
    void entradaInvalida();
    void consumidor();
    void excluir();
    void reabrir();
    void planoAbertoEmOutraEstacao();
    void possePerdida_data();
    void possePerdida();
};

void TstParcelasPedido::valorDaParcela_data()
{
    // Here soma is what the earlier parcels already add up to, and parcela is the number of the
    // one being proposed out of qt.
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("soma");
    QTest::addColumn<int>("qt");
    QTest::addColumn<int>("parcela");
    QTest::addColumn<double>("valor");
    // 100 / 3 is 33.333..., rounded to the centavo.
    QTest::newRow("primeira de 3") << 100.0 << 0.0 << 3 << 1 << 33.33;
    // The last parcel is not a third but the balance, 100 - 66.66 = 33.34, so the rounding loss
    // does not stay out of the plan.
    QTest::newRow("ultima leva o saldo") << 100.0 << 66.66 << 3 << 3 << 33.34;
    QTest::newRow("unica") << 10.0 << 0.0 << 1 << 1 << 10.0;
    // 0.05 / 3 is 0.0167 and rounds up to 0.02. Two such parcels make 0.04, which leaves 0.01 for
    // the last one in the next row.
    QTest::newRow("centavos") << 0.05 << 0.0 << 3 << 1 << 0.02;
    QTest::newRow("centavos ultima") << 0.05 << 0.04 << 3 << 3 << 0.01;
    // With qt taken as 1, parcel 1 is also the last one and gets the balance, 80 - 30 = 50, with
    // no division by zero.
    QTest::newRow("qt zero vale uma") << 80.0 << 30.0 << 0 << 1 << 50.0;
    // The balance would be 80 - 90 = -10, but a proposal does not go below zero.
    QTest::newRow("plano ja superado") << 80.0 << 90.0 << 2 << 2 << 0.0;
}

void TstParcelasPedido::valorDaParcela()
{
    QFETCH(double, total);
    QFETCH(double, soma);
    QFETCH(int, qt);
    QFETCH(int, parcela);
    QFETCH(double, valor);
    // QCOMPARE allows doubles a tiny relative difference, but an expected 0.0 matches nothing
    // except zero itself.
    QCOMPARE(ValorDaParcela(total, soma, qt, parcela), valor);
}

void TstParcelasPedido::abertura()
{
    // The constructor alone must fill the fields, as the dialog is not shown here. Order number
    // and total are both 100 and differ by their format: Label10 shows 100, Label3 shows 100,00.
    TfrmParcelasPedido f(nullptr, kPedido, 100);
    QCOMPARE(f.windowTitle(), QStringLiteral("Paracelamento"));
    QCOMPARE(f.Label10->text(), QStringLiteral("100"));
    QCOMPARE(f.Label4->text(), QStringLiteral("ANA PAULA"));
    QCOMPARE(f.Label3->text(), QStringLiteral("100,00"));
    QCOMPARE(f.edtParcela->text(), QStringLiteral("1"));
    QCOMPARE(f.edtVencimento->text(), QStringLiteral("10/03/2026"));
    QCOMPARE(f.edtDtPartida->text(), QStringLiteral("10/03/2026"));
    QCOMPARE(f.lblSaldo->text(), QStringLiteral("100,00"));
    QCOMPARE(f.lblQtParcelas->text(), QStringLiteral("00"));
    // Verba and own cheque are not offered.
    QCOMPARE(f.DBLookupComboBox1->findText(QStringLiteral("VERBA")), -1);
    QCOMPARE(f.DBLookupComboBox1->findText(QStringLiteral("CHEQUE PROPRIO")), -1);
    // Also proves that the list was filled; with an empty list the two checks for -1 above would
    // pass as well.
    QVERIFY(f.DBLookupComboBox1->findText(QStringLiteral("DINHEIRO")) >= 0);
}

// 100,00 in three: 33,33 + 33,33 + 33,34, due every 30 days from today.
void TstParcelasPedido::tresParcelasSomamOTotal()
{
    RecordingDialogs dlg;
    TfrmParcelasPedido f(nullptr, kPedido, 100);
    UiTest::show(&f);
    digitaESai(f.edtQtParcelas, QStringLiteral("3"));
    QCOMPARE(f.edtValor->text(), QStringLiteral("33,33"));
    digitaESai(f.edtQtDias, QStringLiteral("30"));
    QCOMPARE(f.edtVencimento->text(), QStringLiteral("09/04/2026"));

    escolheMoeda(f, QStringLiteral("CARTAO"));
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    QCOMPARE(f.edtParcela->text(), QStringLiteral("2"));
    QCOMPARE(f.edtValor->text(), QStringLiteral("33,33"));
    // The next due date is today + the days again, not the last one + days.
    QCOMPARE(f.edtVencimento->text(), QStringLiteral("09/04/2026"));
    // Since the proposal repeats the same date, the second and third due dates are set by hand, 60
    // and 90 days from today.
    f.edtVencimento->setText(QStringLiteral("09/05/2026"));
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    QCOMPARE(f.edtParcela->text(), QStringLiteral("3"));
    QCOMPARE(f.edtValor->text(), QStringLiteral("33,34"));
    f.edtVencimento->setText(QStringLiteral("08/06/2026"));
    QTest::mouseClick(f.Button1, Qt::LeftButton);

    // The third row brings the plan to exactly 66,66 + 33,34 = 100,00, and reaching the total must
    // not raise the question that passing it does.
    QCOMPARE(dlg.shown.size(), 0);
    QCOMPARE(linhasDoPlano(kPedido),
             QStringList({QStringLiteral("1|CARTAO|2026-04-09|2026-03-10|33.33|3|3.5|0|0|0|0"),
                          QStringLiteral("2|CARTAO|2026-05-09|2026-03-10|33.33|3|3.5|0|0|0|0"),
                          QStringLiteral("3|CARTAO|2026-06-08|2026-03-10|33.34|3|3.5|0|0|0|0")}));
    // Compared in whole centavos, so that binary fractions in the sum cannot matter.
    QCOMPARE(Db::scalar(QStringLiteral("select round(sum(valor) * 100) from cadformapag where numped = ?"), {kPedido})
                 .toInt(),
             10000);
    QCOMPARE(f.lblSaldo->text(), QStringLiteral("0,00"));
    QCOMPARE(f.lblQtParcelas->text(), QStringLiteral("03"));
    QCOMPARE(f.lblValorParcelas->text(), QStringLiteral("100,00"));
    QCOMPARE(f.DBGrid1->quantidade(), 3);
}

// Going past the total asks; No stores nothing, Yes stores the surplus as
// the customer's credit.
void TstParcelasPedido::superaOTotal()
{
    RecordingDialogs dlg;
    TfrmParcelasPedido f(nullptr, kPedido, 50);
    escolheMoeda(f, QStringLiteral("DINHEIRO"));
    f.edtValor->setText(QStringLiteral("60,00"));
    // The answer is queued before the click, because the question is asked and answered inside it.
    dlg.answers = {false};
    f.Button1Click();
    QCOMPARE(dlg.count(Dialogs::Kind::Question), 1);
    QVERIFY(dlg.last().startsWith(QStringLiteral("O valor das parcelas supera ou já iguala")));
    QVERIFY(linhasDoPlano(kPedido).isEmpty());

    dlg.clear();
    // Equal to the total with nothing stored yet, as the refused 60,00 left no row, so no question
    // is expected.
    f.edtValor->setText(QStringLiteral("50,00"));
    f.Button1Click();
    QCOMPARE(dlg.shown.size(), 0);
    QCOMPARE(linhasDoPlano(kPedido).size(), 1);

    // The plan is complete: one more row asks again (once).
    dlg.answers = {true};
    f.edtParcela->setText(QStringLiteral("2"));
    f.edtValor->setText(QStringLiteral("5,00"));
    f.Button1Click();
    QCOMPARE(dlg.count(Dialogs::Kind::Question), 1);
    QCOMPARE(linhasDoPlano(kPedido).size(), 2);
    // 50 - (50 + 5) = -5: the balance label shows the surplus as a negative number, unlike the
    // proposed value, which stops at zero.
    QCOMPARE(f.lblSaldo->text(), QStringLiteral("-5,00"));
}

void TstParcelasPedido::entradaInvalida_data()
{
    QTest::addColumn<QString>("parcela");
    QTest::addColumn<QString>("moeda");
    QTest::addColumn<QString>("vencimento");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    // Shared by the text and the negative value: both are refused when the field is read, while
    // 0,00 can be read and fails the later check for a value above zero.
    const QString leitor = QStringLiteral("O valor digitado em \"Valor\" não é válido");
    // Each row spoils one field and keeps the others valid, so the warning can be traced to that
    // field.
    QTest::newRow("valor texto") << "1" << "DINHEIRO" << "10/03/2026" << "abc" << leitor;
    QTest::newRow("valor zero") << "1" << "DINHEIRO" << "10/03/2026" << "0,00" << "Informe um valor maior que zero";
    QTest::newRow("valor negativo") << "1" << "DINHEIRO" << "10/03/2026" << "-10,00" << leitor;
    // The text has the shape of a date, but February has no day 31.
    QTest::newRow("data impossivel") << "1" << "DINHEIRO" << "31/02/2026" << "10,00" << "Data de vencimento inválida.";
    QTest::newRow("sem moeda") << "1" << "" << "10/03/2026" << "10,00" << "Escolha a moeda da parcela.";
    QTest::newRow("parcela texto") << "x" << "DINHEIRO" << "10/03/2026" << "10,00" << "Informe o número da parcela";
    QTest::newRow("parcela zero") << "0" << "DINHEIRO" << "10/03/2026" << "10,00" << "Informe o número da parcela";
}

void TstParcelasPedido::entradaInvalida()
{
    QFETCH(QString, parcela);
    QFETCH(QString, moeda);
    QFETCH(QString, vencimento);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    RecordingDialogs dlg;
    TfrmParcelasPedido f(nullptr, kPedido, 100);
    // An empty name means that no currency is chosen; escolheMoeda would look for an entry with an
    // empty text.
    if (!moeda.isEmpty())
        escolheMoeda(f, moeda);
    // Set after the currency, so that nothing the choice does to the fields can replace the values
    // under test.
    f.edtParcela->setText(parcela);
    f.edtVencimento->setText(vencimento);
    f.edtValor->setText(valor);
    f.Button1Click();
    QCOMPARE(dlg.count(Dialogs::Kind::Warning), 1);
    QVERIFY2(dlg.last().startsWith(mensagem), qPrintable(dlg.last()));
    QVERIFY(linhasDoPlano(kPedido).isEmpty());
}

// The consumer customer cannot owe cheques, promissory notes and the like.
void TstParcelasPedido::consumidor()
{
    RecordingDialogs dlg;
    TfrmParcelasPedido f(nullptr, kPedidoConsumidor, 100);
    for (const QString &moeda : {QStringLiteral("CHEQUE"), QStringLiteral("PROMISSORIA")}) {
        // Cleared for each currency, so that last() cannot return the message of the one before.
        dlg.clear();
        escolheMoeda(f, moeda);
        QCOMPARE(dlg.last(),
                 QStringLiteral("Não é possível receber esse tido de pagamento para o cliente CONSUMIDOR."));
        QVERIFY(!f.Button1->isEnabled());
    }
    // An accepted currency must enable the button again, so one refused choice does not block the
    // dialog.
    escolheMoeda(f, QStringLiteral("CARTAO"));
    QVERIFY(f.Button1->isEnabled());
    // No value is typed, so the stored row depends on the one the dialog proposed by itself.
    f.Button1Click();
    QCOMPARE(linhasDoPlano(kPedidoConsumidor).size(), 1);

    // Another customer may pay by cheque.
    TfrmParcelasPedido g(nullptr, kPedido, 100);
    dlg.clear();
    escolheMoeda(g, QStringLiteral("CHEQUE"));
    QCOMPARE(dlg.shown.size(), 0);
    QVERIFY(g.Button1->isEnabled());
}

void TstParcelasPedido::excluir()
{
    RecordingDialogs dlg;
    TfrmParcelasPedido f(nullptr, kPedido, 100);
    f.ExcluirLancamentoClick();
    QCOMPARE(dlg.last(), QStringLiteral("Não há registros a serem excluídos."));

    escolheMoeda(f, QStringLiteral("DINHEIRO"));
    f.edtValor->setText(QStringLiteral("40,00"));
    f.Button1Click();
    f.edtParcela->setText(QStringLiteral("2"));
    f.edtValor->setText(QStringLiteral("60,00"));
    f.Button1Click();
    // Another order's row is never touched.
    Db::exec(QStringLiteral("insert into cadformapag (numped, parcela, valor, tipo) values (?, 1, 10, 1)"),
             {kPedidoConsumidor});
    QCOMPARE(f.DBGrid1->quantidade(), 2);

    f.DBGrid1->selectRow(0);
    dlg.clear();
    dlg.answers = {false};
    f.ExcluirLancamentoClick();
    QCOMPARE(dlg.last(), QStringLiteral("Deseja excluir este lançamento?"));
    QCOMPARE(linhasDoPlano(kPedido).size(), 2);

    dlg.answers = {true};
    // Selected again, so that this step does not depend on what the refused deletion left
    // selected.
    f.DBGrid1->selectRow(0);
    f.ExcluirLancamentoClick();
    QCOMPARE(linhasDoPlano(kPedido).size(), 1);
    QVERIFY(linhasDoPlano(kPedido).first().startsWith(QStringLiteral("2|DINHEIRO|")));
    // Row 0 was the parcel of 40,00. The remaining 60,00 leaves 100 - 60 = 40,00 open.
    QCOMPARE(f.lblSaldo->text(), QStringLiteral("40,00"));
    QCOMPARE(linhasDoPlano(kPedidoConsumidor).size(), 1);
}

// A second save opens the plan with the rows typed before and proposes the
// next parcel and the balance.
void TstParcelasPedido::reabrir()
{
    {
        // The inner block destroys this dialog before the next one is built, so the second has to
        // work from the stored rows alone.
        TfrmParcelasPedido f(nullptr, kPedido, 100);
        escolheMoeda(f, QStringLiteral("DINHEIRO"));
        f.edtValor->setText(QStringLiteral("30,00"));
        f.Button1Click();
    }
    TfrmParcelasPedido g(nullptr, kPedido, 120);
    QCOMPARE(g.DBGrid1->quantidade(), 1);
    QCOMPARE(g.edtParcela->text(), QStringLiteral("2"));
    // The new total counts, not the one the first row was planned under: 120 - 30 = 90.
    QCOMPARE(g.edtValor->text(), QStringLiteral("90,00"));
    QCOMPARE(g.lblSaldo->text(), QStringLiteral("90,00"));
}

// The order's plan is the workstation's whose dialog has it open: the till
// plan of another station holds nothing while this dialog is open; and
// while another station's till plan holds an order, this dialog does not
// open for it, and a row typed there is refused naming the order, nothing
// written.
void TstParcelasPedido::planoAbertoEmOutraEstacao()
{
    RecordingDialogs dialogs;
    QSqlDatabase b = TestDb::openExtra(QStringLiteral("estacaob"), kSchema);
    // Runs on each way out, including the early return of a failed check.
    const auto fecha = qScopeGuard([] { QSqlDatabase::removeDatabase(QStringLiteral("estacaob")); });
    {
        TfrmParcelasPedido f(nullptr, kPedido, 100);
        QVERIFY(f.planoLivre());
        // Asks for the same order through the second connection while f is alive, so the hold must
        // be denied.
        PlanoTitulos caixa(kPedido, kCliente, 100, b);
        QVERIFY(!caixa.seguro());
    }
    // The roles are now swapped, on the other order, so the result does not depend on how f gave
    // up its hold.
    PlanoTitulos caixa(kPedidoConsumidor, kConsumidor, 100, b);
    QVERIFY(caixa.seguro());
    TfrmParcelasPedido h(nullptr, kPedidoConsumidor, 100);
    QVERIFY(!h.planoLivre());
    const QString recusa = QStringLiteral("O pedido %1 está sendo parcelado em outra estação. Conclua ou feche o"
                                          " parcelamento nela antes de parcelá-lo aqui.")
                               .arg(kPedidoConsumidor);
    dialogs.clear();
    // With the plan held elsewhere, exec must return at once; a dialog that really opened would
    // wait here for someone to close it.
    QCOMPARE(h.exec(), int(QDialog::Rejected));
    QCOMPARE(dialogs.last(), recusa);
    // A second barrier: even when the result of exec is ignored, the click that adds a row has to
    // refuse by itself.
    escolheMoeda(h, QStringLiteral("DINHEIRO"));
    h.edtValor->setText(QStringLiteral("30,00"));
    dialogs.clear();
    h.Button1Click();
    QCOMPARE(dialogs.last(), recusa);
    QCOMPARE(linhasDoPlano(kPedidoConsumidor).size(), 0);
}

// The dialog open here while this workstation's connection drops (ended by
// the server) and another workstation opens the order's plan: the next row
// added or removed here is refused, saying the hold was lost; nothing is
// written and the other workstation still holds the plan.
void TstParcelasPedido::possePerdida_data()
{
    QTest::addColumn<bool>("exclui");
    QTest::newRow("Adicionar") << false;
    QTest::newRow("Excluir Lançamento") << true;
}

void TstParcelasPedido::possePerdida()
{
    QFETCH(bool, exclui);
    RecordingDialogs dialogs;
    QSqlDatabase b = TestDb::openExtra(QStringLiteral("estacao_depois"), kSchema);
    const auto fecha = qScopeGuard([] { QSqlDatabase::removeDatabase(QStringLiteral("estacao_depois")); });
    TfrmParcelasPedido f(nullptr, kPedido, 100);
    UiTest::show(&f);
    QVERIFY(f.planoLivre());
    escolheMoeda(f, QStringLiteral("DINHEIRO"));
    f.edtValor->setText(QStringLiteral("30,00"));
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    QCOMPARE(linhasDoPlano(kPedido).size(), 1);
    // Asked on the main connection, so this is the session to be ended.
    const qint64 aqui = Db::scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    // Sent through b, which has to stay alive to act as the other workstation.
    Db::exec(QStringLiteral("KILL CONNECTION %1").arg(aqui), {}, b);
    // KILL can return before the server has finished ending the session, so this polls through b
    // for up to 20 seconds until it is gone. Without the wait, the other workstation could ask for
    // the plan too early and be denied.
    QTRY_VERIFY_WITH_TIMEOUT(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?"),
                                        {aqui}, b)
                                     .toInt()
                                 == 0,
                             20000);
    PlanoTitulos outra(kPedido, kCliente, 100, b);
    QVERIFY(outra.seguro());
    // Read after the takeover, so the comparison at the end covers only what the click below might
    // write.
    const QStringList antes = linhasDoPlano(kPedido);
    dialogs.clear();
    if (exclui) {
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
        // Yes is queued so that a row left in place cannot be explained by a declined question.
        dialogs.answers = {true};
        f.ExcluirLancamentoClick();
    } else {
        f.edtValor->setText(QStringLiteral("20,00"));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
    }
    QCOMPARE(dialogs.last(), MensagemPossePerdida(kPedido));
    QCOMPARE(linhasDoPlano(kPedido), antes);
    // The refused click must not have taken the hold back from the other workstation.
    QVERIFY(PosseDialogo::SeguradaPorOutra(PosseDialogo::Objeto::PlanoDoPedido, kPedido));
}

// This macro creates the QApplication that the dialogs need. The moc file is included because a
// class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TstParcelasPedido)
#include "tst_parcelaspedido.moc"
