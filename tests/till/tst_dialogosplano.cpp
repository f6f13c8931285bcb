// The till's plan dialogs driven as a person does: the order's plan
// ("Parcelamento") and the conciliations of pending totals. What each of
// them does with a row past the total, an unknown cheque bank and a row
// deleted from the grid.
#include "platform/clock.h"
#include "platform/db.h"
#include "shell/gradelista.h"
#include "shell/session.h"
#include "till/tfrmlistabancos.h"
#include "till/tfrmparcelamentocaixa.h"
#include "till/tfrmplanotitulos.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

const QString kSchema = QStringLiteral("tst_dialogosplano");
// Currency 3 is inserted by initTestCase as a cheque; currency 1 is not inserted in this test and
// comes with the schema.
constexpr int kDinheiro = 1, kCheque = 3;
// The bank that initTestCase registers. bancoDoCheque uses 999 as the one that does not exist.
constexpr int kBanco = 237;
// The selected conciliation shows this as a whole warning; the other two dialogs put it at the
// start of a question.
const QString kSupera = QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido.");

// The dialog under test. Caixa asks an OrigemParcelamento for its order, while the two
// conciliations are given a LinhaPendente.
enum class Dialogo { Caixa, Conciliacao, Selecionados };

// Hands the till's dialog a prepared order. The other two calls do nothing, so what a case finds
// in the tables was written by the dialog itself.
class OrigemTeste : public OrigemParcelamento
{
public:
    // Filled by abre before the dialog is built, since PedidoAtual returns whatever stands here at
    // the time of the call.
    PedidoEmMaos pedido;
    PedidoEmMaos PedidoAtual() const override { return pedido; }
    void ConverteOrcamentoEmVenda(qint64) override {}
    void AtualizaPedidos() override {}
};

int conta(const QString &sql, const QVariantList &valores = {})
{
    return Db::scalar(sql, valores).toInt();
}

// The widgets the three dialogs name alike, whichever class holds them.
struct Tela
{
    std::unique_ptr<TfrmModelo> form;
    OrigemTeste origem;
    // Set by abre. linhas() filters by it, so it counts nothing useful before the dialog is
    // opened.
    qint64 numped = 0;

    // Finds a widget by its object name, so one test body can serve dialogs of different classes.
    // Renaming a widget in one of them breaks its cases at run time and not at compile time.
    template<typename T>
    T *campo(const char *nome) const
    {
        return UiTest::child<T>(form.get(), QString::fromLatin1(nome));
    }
    void escolhe(int codmoeda) const
    {
        auto *c = campo<QComboBox>("DBLookupComboBox1");
        const int i = c->findData(codmoeda);
        QVERIFY(i >= 0);
        c->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt sends only for a choice made by the
        // user. It is emitted by hand so that the dialog reacts as it would to a person.
        Q_EMIT c->activated(i);
    }
    void adiciona(const QString &valor) const
    {
        UiTest::type(campo<QLineEdit>("edtValor"), valor);
        // A mouse event and not click(): like a person's click, it has no effect on a disabled
        // button, which bancoDoCheque depends on.
        QTest::mouseClick(campo<QPushButton>("Button1"), Qt::LeftButton);
    }
    // Reads the table and not the grid, so a row counts only once it has been written. Only rows
    // of this order with tipo 1 are counted.
    int linhas() const
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM cadformapag WHERE numped = ? AND tipo = 1"), {numped});
    }
};

} // namespace

// Lets the enum travel through QTest::addColumn and QFETCH, so it has to come before the test
// class that uses them.
Q_DECLARE_METATYPE(Dialogo)

class TstDialogosPlano : public QObject
{
    Q_OBJECT

    // A sale of `valor` with its pending total for customer 1.
    PedidoEmMaos pendente(double valor)
    {
        // Writes the order and its open receivable, and returns the same data in the form the
        // dialogs take. Parcela '0' with acertado 'N' is the pending total; fecharJanela looks for
        // that parcela to see that it was left alone. Both rows carry the same value, so the
        // balance starts at `valor`.
        PedidoEmMaos p;
        p.numped = Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, status, codcli, codfunc, vlliquido,"
                                           " tipopedido) VALUES ('2027-01-20', 'V', 1, 7, ?, 'P')"),
                            {valor})
                       .lastInsertId()
                       .toLongLong();
        p.codcli = p.codcliPendente = 1;
        p.cliente = QStringLiteral("ANA");
        p.vlliquido = valor;
        p.codfunc = 7;
        p.codrec = Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento,"
                                           " acertado) VALUES (?, 1, '0', ?, CURRENT_DATE, 'N')"),
                            {p.numped, valor})
                       .lastInsertId()
                       .toLongLong();
        return p;
    }

    // Fills the caller's Tela in place and does not return one: the till's dialog is given the
    // address of t.origem, which would no longer be right if the Tela were moved.
    void abre(Tela &t, Dialogo d, double valor)
    {
        const PedidoEmMaos p = pendente(valor);
        t.numped = p.numped;
        const LinhaPendente linha{p.numped, 1, QStringLiteral("ANA"), 7};
        switch (d) {
        case Dialogo::Caixa:
            // Comes before the constructor, which may already ask for the current order.
            t.origem.pedido = p;
            t.form = std::make_unique<TfrmParcelamentoCaixa>(&t.origem);
            break;
        case Dialogo::Conciliacao:
            t.form = std::make_unique<TfrmParcelamentoConciliacao>(linha);
            break;
        case Dialogo::Selecionados:
            // The only dialog that gets the receivables themselves, here a list with the one just
            // written.
            t.form = std::make_unique<TfrmParcelamentoConciliacaoSelecionado>(linha, QList<qint64>{p.codrec});
            break;
        }
        UiTest::show(t.form.get());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("1");
        Session::CodEmpresa = QStringLiteral("1");
        Session::CodCaixa = QStringLiteral("1");
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo, txadministrativa) VALUES"
                                " (3, 'CHEQUE', 'CH', 0)"));
        Db::exec(QStringLiteral("INSERT INTO cadbanco (codbanco, banco) VALUES (?, 'BRADESCO')"), {kBanco});
        // Customer 1 must not be the consumer customer, so that role is given to a code the cases
        // do not use.
        Db::exec(QStringLiteral("UPDATE cadparametos SET CodCliConsumidor = 99"));
        // The limit is far above the 50 and 80 of the cases, so credit does not get in the way of
        // the plans.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, LimCred) VALUES (1, 'ANA', 100000)"));
    }
    void init()
    {
        // Set again for every data row, because cleanup clears it after each one.
        Clock::setFixed(QDateTime(QDate(2027, 1, 31), QTime(10, 0)));
        // Each case sees only its own pending total.
        Db::exec(QStringLiteral("DELETE FROM contasreceber"));
        Db::exec(QStringLiteral("DELETE FROM cadformapag"));
    }
    void cleanup() { Clock::clearFixed(); }

    // A complete plan and one row more: the order's plan and the customer's
    // conciliation ask (once for the full plan, once for passing the total)
    // and keep the row; the selected conciliation refuses it.
    void linhaAlemDoTotal_data()
    {
        // What the second row, 5,00 over a plan of 50,00, should bring: the number of questions,
        // the warning if there is one, the rows left in the table and the balance shown. Where the
        // row is kept the balance is 50 - 50 - 5 = -5,00; where it is refused it stays at 0,00
        // with one row.
        QTest::addColumn<Dialogo>("dialogo");
        QTest::addColumn<int>("perguntas");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QString>("saldo");
        QTest::newRow("parcelamento") << Dialogo::Caixa << 2 << QString() << 2 << QStringLiteral("-5,00");
        QTest::newRow("conciliação do cliente") << Dialogo::Conciliacao << 2 << QString() << 2 << QStringLiteral("-5,00");
        QTest::newRow("conciliação dos selecionados") << Dialogo::Selecionados << 0 << kSupera << 1
                                                      << QStringLiteral("0,00");
    }
    void linhaAlemDoTotal()
    {
        QFETCH(Dialogo, dialogo);
        QFETCH(int, perguntas);
        QFETCH(QString, aviso);
        QFETCH(int, linhas);
        QFETCH(QString, saldo);
        RecordingDialogs dialogs;
        Tela t;
        abre(t, dialogo, 50);
        t.escolhe(kDinheiro);
        t.adiciona(QStringLiteral("50,00"));
        // Reaching the total exactly is no reason for a message. The plan is full, yet the dialog
        // already offers parcel 2, which the next step uses.
        QCOMPARE(dialogs.shown.size(), 0);
        QCOMPARE(t.campo<QLabel>("lblSaldo")->text(), QStringLiteral("0,00"));
        QCOMPARE(t.campo<QLineEdit>("edtParcela")->text(), QStringLiteral("2"));

        // One Yes for each of the two questions. The selected conciliation asks none and leaves
        // both answers unused.
        dialogs.answers = {true, true};
        t.adiciona(QStringLiteral("5,00"));
        QCOMPARE(dialogs.count(Dialogs::Kind::Question), perguntas);
        // last() holds only the latest message, so this is the text of the second question, the
        // one about passing the total.
        if (perguntas > 0)
            QCOMPARE(dialogs.last(), kSupera + QStringLiteral(" Deseja continuar para gerar crédito?"));
        if (!aviso.isEmpty()) {
            QCOMPARE(dialogs.count(Dialogs::Kind::Warning), 1);
            QCOMPARE(dialogs.last(), aviso);
        }
        QCOMPARE(t.linhas(), linhas);
        QCOMPARE(t.campo<QLabel>("lblSaldo")->text(), saldo);
        // The label pads the count to two digits, so 2 rows show as 02. Building it with a fixed
        // zero works here because the counts stay below 10.
        QCOMPARE(t.campo<QLabel>("lblQtdeParcelas")->text(), QStringLiteral("0") + QString::number(linhas));

        // No to the first question keeps everything as it was.
        if (perguntas > 0) {
            // Clears the messages recorded so far, so that the count below belongs to this attempt
            // alone. One question and not two shows that a No to the first ends the attempt before
            // the second is asked.
            dialogs.clear();
            dialogs.answers = {false};
            t.adiciona(QStringLiteral("1,00"));
            QCOMPARE(dialogs.count(Dialogs::Kind::Question), 1);
            QCOMPARE(t.linhas(), linhas);
        }
    }

    // A cheque on a bank that does not exist: the bank list opens, nothing
    // is added and "&Adicionar" stays off until a known bank is typed (the
    // conciliations turn it back on when the bank is left).
    void bancoDoCheque_data()
    {
        QTest::addColumn<Dialogo>("dialogo");
        // Whether leaving the bank field with a known bank is enough to turn the button back on.
        QTest::addColumn<bool>("religa");
        QTest::newRow("parcelamento") << Dialogo::Caixa << false;
        QTest::newRow("conciliação do cliente") << Dialogo::Conciliacao << true;
        QTest::newRow("conciliação dos selecionados") << Dialogo::Selecionados << true;
    }
    void bancoDoCheque()
    {
        QFETCH(Dialogo, dialogo);
        QFETCH(bool, religa);
        RecordingDialogs dialogs;
        Tela t;
        abre(t, dialogo, 80);
        t.escolhe(kCheque);
        auto *banco = t.campo<QLineEdit>("edtNumBanco");
        auto *botao = t.campo<QPushButton>("Button1");
        QVERIFY(banco->isEnabled());
        QVERIFY(botao->isEnabled());
        banco->setText(QStringLiteral("999"));
        bool lista = false;
        // Has to be arranged before the click: the bank list opens while the click is being
        // handled, and this closes it and notes in `lista` that it appeared.
        UiTest::quandoAberta<TfrmListaBancos>([](TfrmListaBancos *l) { l->close(); }, &lista);
        t.adiciona(QStringLiteral("30,00"));
        QVERIFY(lista);
        QCOMPARE(dialogs.last(), QStringLiteral("O banco informado não existe."));
        QCOMPARE(t.linhas(), 0);
        QVERIFY(!botao->isEnabled());

        // Leaving the bank field with a known bank.
        banco->setText(QString::number(kBanco));
        // The exit handler is called directly, so the result does not depend on keyboard focus.
        // The till's dialog declares its own, apart from the one the conciliations share through
        // TfrmPlanoTitulos, hence the two casts; `dialogo` decides which class was built.
        if (dialogo == Dialogo::Caixa)
            QVERIFY(static_cast<TfrmParcelamentoCaixa *>(t.form.get())->edtNumBancoExit());
        else
            QVERIFY(static_cast<TfrmPlanoTitulos *>(t.form.get())->edtNumBancoExit());
        QCOMPARE(botao->isEnabled(), religa);
        // In the till's dialog the button is still off here. The currency is chosen again and the
        // bank written after it, so the outcome does not rest on whether that choice keeps the
        // bank field.
        t.escolhe(kCheque);
        banco->setText(QString::number(kBanco));
        t.campo<QLineEdit>("edtNumCheque")->setText(QStringLiteral("123456"));
        t.adiciona(QStringLiteral("30,00"));
        QCOMPARE(t.linhas(), 1);
        // One string checks both columns. CONCAT gives NULL if either is NULL, so a missing bank
        // or cheque number fails the comparison.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT CONCAT(NumBanco, '/', NumCheque) FROM cadformapag WHERE numped = ?"),
                            {t.numped})
                     .toString(),
                 QStringLiteral("237/123456"));
    }

    // Closing the window is "Sair": a plan short of the total is given up
    // only after a Yes; No keeps the window and the rows.
    void fecharJanela_data()
    {
        QTest::addColumn<Dialogo>("dialogo");
        QTest::newRow("parcelamento") << Dialogo::Caixa;
        QTest::newRow("conciliação do cliente") << Dialogo::Conciliacao;
        QTest::newRow("conciliação dos selecionados") << Dialogo::Selecionados;
    }
    void fecharJanela()
    {
        QFETCH(Dialogo, dialogo);
        RecordingDialogs dialogs;
        Tela t;
        abre(t, dialogo, 80);
        t.escolhe(kDinheiro);
        // 30 of 80 leaves 50 to plan, which is what makes closing ask.
        t.adiciona(QStringLiteral("30,00"));
        // The row is in the table while the dialog is still open, so giving up the plan has to
        // delete it and not merely forget it.
        QCOMPARE(t.linhas(), 1);
        dialogs.answers = {false};
        // QWidget::close returns false when the close event is ignored, which is how a No shows
        // here.
        QVERIFY(!t.form->close());
        QVERIFY(t.form->isVisible());
        QVERIFY(dialogs.last().startsWith(QStringLiteral("Por favor informe o resto das parcelas")));
        QCOMPARE(t.linhas(), 1);
        dialogs.answers = {true};
        // The same window is closed again, this time with a Yes: it goes away and takes its
        // written row with it.
        QVERIFY(t.form->close());
        QVERIFY(!t.form->isVisible());
        QCOMPARE(t.linhas(), 0);
        // The pending total is left as it was.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ? AND parcela = '0'"),
                       {t.numped}),
                 1);
    }

    // "Excluir Lançamento": nothing to delete is said; No keeps the row;
    // Yes deletes it and the totals follow.
    void excluiLinha_data()
    {
        QTest::addColumn<Dialogo>("dialogo");
        QTest::newRow("parcelamento") << Dialogo::Caixa;
        QTest::newRow("conciliação do cliente") << Dialogo::Conciliacao;
    }
    void excluiLinha()
    {
        QFETCH(Dialogo, dialogo);
        RecordingDialogs dialogs;
        Tela t;
        abre(t, dialogo, 80);
        auto *excluir = t.form->findChild<QAction *>(QStringLiteral("Excluir1"));
        QVERIFY(excluir);
        // Triggered on an empty grid: a warning must come and no question, as no answer is queued
        // yet.
        excluir->trigger();
        QCOMPARE(dialogs.last(), QStringLiteral("Não há registros a serem excluídos."));
        QCOMPARE(dialogs.count(Dialogs::Kind::Warning), 1);

        t.escolhe(kDinheiro);
        t.adiciona(QStringLiteral("30,00"));
        t.adiciona(QStringLiteral("20,00"));
        auto *grade = t.campo<GradeLista>("DBGrid1");
        QCOMPARE(grade->quantidade(), 2);
        // Row 0 is the 30,00 added first. It is selected again before the second attempt, so that
        // the Yes surely applies to the same row.
        grade->selectRow(0);
        dialogs.answers = {false};
        excluir->trigger();
        QCOMPARE(dialogs.last(), QStringLiteral("Deseja excluir este lançamento?"));
        QCOMPARE(t.linhas(), 2);
        dialogs.answers = {true};
        grade->selectRow(0);
        excluir->trigger();
        QCOMPARE(t.linhas(), 1);
        // With the 30,00 gone the 20,00 remains: 80 - 20 = 60,00 to plan, 20,00 planned, one row
        // shown as 01. If the grid listed the rows the other way round, these values would differ.
        QCOMPARE(t.campo<QLabel>("lblSaldo")->text(), QStringLiteral("60,00"));
        QCOMPARE(t.campo<QLabel>("lblValorParcelas")->text(), QStringLiteral("20,00"));
        QCOMPARE(t.campo<QLabel>("lblQtdeParcelas")->text(), QStringLiteral("01"));
    }
};

// The cases show windows and send mouse events, so the main generated here must create a
// QApplication.
QTEST_MAIN(TstDialogosPlano)
#include "tst_dialogosplano.moc"
