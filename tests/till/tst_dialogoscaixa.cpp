/*
 * Drives the till's withdrawal, supply, bank list and customer change dialogs against a fresh
 * schema, with a fixed clock and session. Widgets are typed into and clicked, and the outcome is
 * read from the messages held by RecordingDialogs and from the tables. The schema is built once,
 * so rows stay: the blocks of sangria count on what the earlier blocks saved. Answers to a
 * question are queued before the click that raises it, because the question is asked inside that
 * click.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "till/telascaixa.h"
#include "till/tfrmalteracliente.h"
#include "till/tfrmlistabancos.h"
#include "till/tfrmsangria.h"
#include "shell/screenregistry.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

const QString kSchema = QStringLiteral("tst_dialogoscaixa");

// A null result reads as 0, since QVariant::toInt converts it so.
int conta(const QString &sql, const QVariantList &valores = {})
{
    return Db::scalar(sql, valores).toInt();
}

// findData gives -1 for a code the combo does not hold, and index -1 clears the selection, so a
// wrong code ends up as no employee chosen.
void escolheFuncionario(QComboBox *c, int codfunc)
{
    c->setCurrentIndex(c->findData(codfunc));
}

} // namespace

class TstDialogosCaixa : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        // Amounts here are typed with a decimal comma, as in 150,50, so the default locale is set
        // before any dialog is built.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // Saved rows take their date from this clock, which is why sangria can expect exactly 10
        // February 2027.
        Clock::setFixed(QDateTime(QDate(2027, 2, 10), QTime(15, 30)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodCaixa = QStringLiteral("1");
        // CAIO is the inactive one: sangria checks that the employee combo leaves him out.
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, ativo) VALUES (1, 'ANA', 'S'), (2, 'BIA', 'S'),"
                                " (3, 'CAIO', 'N')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (1, 'ANA JOIAS'), (2, 'BETO OURO')"));
    }

    // QtTest calls this before each test function, so messages and unused answers never pass from
    // one function to the next.
    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void registro()
    {
        RegistraTelasCaixa();
        for (const char *tela : {"TfrmSangria", "TfrmAbastecimento", "TfrmAlteraCliente", "TfrmListaBancos"})
            QVERIFY(ScreenRegistry::has(QLatin1String(tela)));
    }

    // A withdrawal: refused with a value and no till employee, written only
    // by "Sair" answered Yes, listed while open and deleted from the list.
    void sangria()
    {
        {
            // Each block builds its own form, so the next one opens on what the database holds by
            // then.
            TfrmSangria f;
            UiTest::show(&f);
            QCOMPARE(f.cbxFuncionario->findText(QStringLiteral("CAIO")), -1);
            escolheFuncionario(f.cbxFuncionario, 2);
            UiTest::type(f.edtValor, QStringLiteral("150,50"));
            UiTest::type(f.edtHistorico, QStringLiteral("troco"));
            QCOMPARE(f.edtHistorico->text(), QStringLiteral("TROCO"));
            // The value is filled and cbxFuncCaixa is not: that pair is refused, and the window
            // must stay open for the correction below.
            f.btnSair->click();
            QCOMPARE(dialogs->last(), QStringLiteral("Não foi informado o Funcionário do Caixa a quem foi retirada a sangria"));
            QVERIFY(f.isVisible());
            escolheFuncionario(f.cbxFuncCaixa, 1);
            // With the employee filled in, the same click gets as far as the question, and No must
            // leave the table empty.
            dialogs->answers = {false};
            f.btnSair->click();
            QCOMPARE(dialogs->last(), QStringLiteral("Deseja salvar esta sangria?"));
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadsangria")), 0);
        }
        {
            TfrmSangria f;
            UiTest::show(&f);
            escolheFuncionario(f.cbxFuncionario, 2);
            escolheFuncionario(f.cbxFuncCaixa, 1);
            // Typed without a thousands separator; it must come back from the table as 1150.5, so
            // the comma was read as the decimal mark.
            UiTest::type(f.edtValor, QStringLiteral("1150,50"));
            dialogs->answers = {true};
            f.btnSair->click();
            const auto r = Db::first(QStringLiteral("SELECT Valor, CodFuncDest, CodFuncCaixa, DtSangria, HrSangria, CodCaixa,"
                                                    " Usuario, cheque FROM cadsangria"));
            QVERIFY(r);
            QCOMPARE(r->value(0).toDouble(), 1150.5);
            QCOMPARE(r->value(1).toInt(), 2);
            QCOMPARE(r->value(2).toInt(), 1);
            QCOMPARE(r->value(3).toDate(), QDate(2027, 2, 10));
            QCOMPARE(r->value(5).toInt(), 1);
            QCOMPARE(r->value(6).toString(), QStringLiteral("ADMIN"));
            QCOMPARE(r->value(7).toString(), QStringLiteral("N"));
        }
        {
            // No value and no till employee: saved on Yes.
            TfrmSangria f;
            UiTest::show(&f);
            // The row saved by the block before is already listed when the form opens.
            QCOMPARE(f.DBGrid1->quantidade(), 1);
            dialogs->answers = {true};
            f.btnSair->click();
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadsangria")), 2);
        }
        {
            // A value that is no amount is refused.
            TfrmSangria f;
            UiTest::show(&f);
            escolheFuncionario(f.cbxFuncCaixa, 1);
            // The point is followed by two digits where a thousands group needs three, so the text
            // is not a valid amount. The employee is chosen first so that the refusal can only be
            // about the value.
            f.edtValor->setText(QStringLiteral("1.23,4"));
            f.btnSair->click();
            QVERIFY2(dialogs->last().startsWith(QStringLiteral("O valor digitado em \"Valor\" não é válido")),
                     qPrintable(dialogs->last()));
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadsangria")), 2);
            // The list shows every open row, one without a destination
            // employee too; a closed one is gone from it.
            f.atualizaLista();
            // Two rows: the 1150,50 withdrawal and the empty one saved after it, which has no
            // employee at all.
            QCOMPARE(f.DBGrid1->quantidade(), 2);
            // The delete action works on the current row, so one is made current before it is
            // triggered.
            f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
            dialogs->answers = {true};
            f.ExcluirLancamento1->trigger();
            QCOMPARE(dialogs->last(), QStringLiteral("Deseja Excluir este lançamento?"));
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadsangria")), 1);
            QCOMPARE(f.DBGrid1->quantidade(), 1);
        }
    }

    // A supply goes to its own table with its origin employee.
    void abastecimento()
    {
        TfrmAbastecimento f;
        UiTest::show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Lancamento de Abastecimento do Caixa"));
        // The same combo has another meaning here: employee 1 comes back in CodFuncOrigem, while
        // in a withdrawal the choice goes to CodFuncDest.
        escolheFuncionario(f.cbxFuncionario, 1);
        escolheFuncionario(f.cbxFuncCaixa, 2);
        UiTest::type(f.edtValor, QStringLiteral("80"));
        dialogs->answers = {true};
        f.btnSair->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja salvar este abastecimento?"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT CodFuncOrigem FROM cadabastecimento")).toInt(), 1);
    }

    // The bank list by the start of the name.
    void bancos()
    {
        TfrmListaBancos f;
        UiTest::show(&f);
        // Typed in lower case on purpose: the field must turn it into capitals and still filter
        // down to one bank. No bank is inserted in this test, so 341 has to come from the data
        // createFresh loads.
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("ita"));
        QCOMPARE(f.edtPesquisa->text(), QStringLiteral("ITA"));
        QCOMPARE(f.list()->rowCount(), 1);
        QCOMPARE(f.list()->valueAt(0, QStringLiteral("codbanco")).toString(), QStringLiteral("341"));
    }

    // The customer change touches an unbilled order's header and lines only.
    void alteraCliente()
    {
        const qint64 aberto = Db::exec(QStringLiteral("INSERT INTO pedido (codcli) VALUES (1)")).lastInsertId().toLongLong();
        // The billing date is the only difference between the two orders, so it alone explains why
        // one accepts the change and the other refuses it.
        const qint64 faturado =
            Db::exec(QStringLiteral("INSERT INTO pedido (codcli, dtfatura) VALUES (1, CURRENT_DATE)")).lastInsertId().toLongLong();
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli) VALUES (?, 1), (?, 1)"), {aberto, faturado});
        // A receivable of the open order, there to show that it keeps customer 1 when the order
        // moves to 2.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq) VALUES (?, 1, '0', 10)"), {aberto});
        QVERIFY(AlteraClientePedido(aberto, 2));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT codcli FROM pedido WHERE numped = ?"), {aberto}).toInt(), 2);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT codcli FROM pedidoitens WHERE numped = ?"), {aberto}).toInt(), 2);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT codcli FROM contasreceber WHERE numped = ?"), {aberto}).toInt(), 1);
        // Giving the order the customer it already has still returns true, so true does not mean
        // that a row changed.
        QVERIFY(AlteraClientePedido(aberto, 2));
        QVERIFY(!AlteraClientePedido(faturado, 2));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT codcli FROM pedido WHERE numped = ?"), {faturado}).toInt(), 1);

        TfrmAlteraCliente f;
        // The order is set before the window is shown. It belongs to customer 2 by now, so
        // choosing 1 is a real change and the final query can tell it was written.
        f.setPedido(aberto);
        UiTest::show(&f);
        dialogs->answers = {true};
        f.choose(1);
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja alterar o cliente deste pedido?"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT codcli FROM pedido WHERE numped = ?"), {aberto}).toInt(), 1);
    }
};

// The main generated here creates the QApplication that the widgets need.
QTEST_MAIN(TstDialogosCaixa)
#include "tst_dialogoscaixa.moc"
