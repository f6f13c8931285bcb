/*
 * Builds deposit and custody batches through the screens and checks what happens to the state of
 * each cheque. A case first writes its cheques to the table, then starts a batch with "Novo",
 * types a bank, adds cheques by code and saves. Typing a code and leaving the field does the
 * lookup, and only a cheque that is found opens "Inserir". The customer and the payment kind
 * shared by the cheques are created once, before the cases.
 */
#include "banking/recusa.h"
#include "banking/telasbanking.h"
#include "banking/tfrmlotecheques.h"
#include "platform/db.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/banking/ajudastelas.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

using namespace AjudaTelas;

namespace {

const QString kSchema = QStringLiteral("tst_telascheques");

// Writes a cheque of customer 30 and kind 21, both created in initTestCase, and returns its key.
// The values are bound in the order of the marks in the SQL: amount, number, state.
qint64 cheque(const QString &estado, double valor, const QString &numero)
{
    return Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, numped, parcela, vlliq, dtfaturamento, dtvencimento,"
                                   " acertado, moeda, moedaorig, numcheque, numbanco, StatusCH, cxencerrado)"
                                   " VALUES (30, 9, '1', ?, CURRENT_DATE, CURRENT_DATE + INTERVAL 20 DAY, 'S', 21, '21', ?,"
                                   " '341', ?, CURRENT_DATE)"),
                    {valor, numero, estado})
        .lastInsertId()
        .toLongLong();
}

// Reads the state from the table, so the checks do not depend on what the screen shows.
QString estado(qint64 codrec)
{
    return Db::scalar(QStringLiteral("SELECT StatusCH FROM contasreceber WHERE codrec = ?"), {codrec}).toString();
}

} // namespace

// The deposit and custody screens driven as a person does.
class TstTelasCheques : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("3");
        Session::NomeUsuario = QStringLiteral("TESOURARIA");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodFuncionario = QStringLiteral("2");
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (21, 'CHEQUE', 'CH')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (30, 'JOALHERIA AURORA')"));
        RegistraTelasBanking();
    }

    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        // The default answer is No, so a case has to queue Yes wherever it wants a change to go
        // through.
        dialogs->defaultAnswer = false;
    }
    void cleanup() { dialogs.reset(); }

    void registro()
    {
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmDepositoCheque")));
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCustodia")));
    }

    // A deposit from "Novo" to "Salvar": a bank typed, two cheques added, a
    // repeated one and one handed back refused, totals in the footer.
    void deposito()
    {
        const qint64 a = cheque(QStringLiteral("CP"), 120.10, QStringLiteral("7001"));
        const qint64 b = cheque(QStringLiteral("CA"), 79.95, QStringLiteral("7002"));
        // CDC marks a cheque already given back to the customer. The other two, CP and CA, are
        // states a deposit accepts.
        const qint64 devolvido = cheque(QStringLiteral("CDC"), 50, QStringLiteral("7003"));
        TfrmDepositoCheque f;
        UiTest::show(&f);
        QVERIFY(!f.edtCodigo->isEnabled());
        QVERIFY(!f.btnSalvar->isEnabled());
        f.btnNovo->click();
        // "Novo" gives the deposit its code at once, before any cheque is added. The row exists
        // from then on, which is why "Cancelar" has to delete it.
        QVERIFY(!f.lblCodigo->text().isEmpty());
        // The screen cannot be left through "Sair" while a deposit is open.
        QVERIFY(!f.btnSair->isEnabled());
        QCOMPARE(f.lblUsuario->text(), QStringLiteral("TESOURARIA"));

        // No bank yet: nothing can be added.
        dialogs->answers = {false};
        digitaESai(f.edtCodigo, QString::number(a), f.edtAgencia);
        // Finding the cheque is enough to open the button; the missing bank is noticed only at the
        // click.
        QVERIFY(f.btnInserir->isEnabled());
        f.btnInserir->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Não foi encontrado banco. Por favor, informe o banco "));

        dialogs->answers = {false};
        digitaESai(f.edtNumBanco, QStringLiteral("ABC"), f.edtAgencia);
        QVERIFY(dialogs->contains(QStringLiteral("Não foi encontrado este banco")));
        // A bank that is not found leaves the name empty, and No declines the list offered.
        QVERIFY(f.lblBanco->text().isEmpty());
        digitaESai(f.edtNumBanco, QStringLiteral("1"), f.edtAgencia);
        QCOMPARE(f.lblBanco->text(), QStringLiteral("BANCO DO BRASIL"));
        digitaESai(f.edtAgencia, QStringLiteral("0452"), f.edtContaCorrente);
        // The account is turned to capitals on the screen, and the saved row is checked for the
        // same 10987-X.
        digitaESai(f.edtContaCorrente, QStringLiteral("10987-x"), f.edtAgencia);
        QCOMPARE(f.edtContaCorrente->text(), QStringLiteral("10987-X"));

        // Each cheque needs its own round of typing the code, leaving the field and clicking
        // "Inserir".
        for (const qint64 c : {a, b}) {
            digitaESai(f.edtCodigo, QString::number(c), f.edtAgencia);
            QVERIFY(f.btnInserir->isEnabled());
            f.btnInserir->click();
        }
        QCOMPARE(f.DBGrid1->rowCount(), 2);
        QCOMPARE(f.DBGrid1->item(0, 1)->text(), QStringLiteral("JOALHERIA AURORA"));
        QCOMPARE(f.lblQuantidade->text(), QStringLiteral("2"));
        // 120,10 + 79,95 = 200,05.
        QCOMPARE(f.lblTotal->text(), QStringLiteral("200,05"));

        // The same cheque again.
        digitaESai(f.edtCodigo, QString::number(a), f.edtAgencia);
        f.btnInserir->click();
        // The repeated cheque is found by the lookup and refused at the insertion, so the grid
        // keeps its two rows.
        QCOMPARE(dialogs->last(), QStringLiteral("Cheque já incluso no depósito"));
        QCOMPARE(f.DBGrid1->rowCount(), 2);
        // A cheque handed back is not found; "Não" to the list.
        dialogs->answers = {false};
        digitaESai(f.edtCodigo, QString::number(devolvido), f.edtAgencia);
        QVERIFY(dialogs->contains(QStringLiteral("Não foi encontrado esse cheque. Deseja procurar em uma lista?")));
        QVERIFY(!f.btnInserir->isEnabled());
        // Not a number at all.
        dialogs->answers = {false};
        // A code with a letter is refused whole; it is not read as 12.
        digitaESai(f.edtCodigo, QStringLiteral("12a"), f.edtAgencia);
        QVERIFY(!f.btnInserir->isEnabled());

        dialogs->answers = {true};
        f.btnSalvar->click();
        // Both cheques move to CDP from different states, while the refused one keeps CDC.
        QCOMPARE(estado(a), QStringLiteral("CDP"));
        QCOMPARE(estado(b), QStringLiteral("CDP"));
        QCOMPARE(estado(devolvido), QStringLiteral("CDC"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT ContaCorrente FROM deposito WHERE CodDeposito = ?"),
                            {f.lblCodigo->text().toLongLong()})
                     .toString(),
                 QStringLiteral("10987-X"));
        // Saving brings the buttons back to the state before "Novo".
        QVERIFY(f.btnNovo->isEnabled());
        QVERIFY(f.btnSair->isEnabled());
        QVERIFY(!f.btnSalvar->isEnabled());
    }

    // "Cancelar" deletes the deposit begun; "Não" keeps it.
    void cancela()
    {
        TfrmDepositoCheque f;
        UiTest::show(&f);
        f.btnNovo->click();
        // The code is taken while the batch is open, to follow that very row through both answers.
        const qint64 lote = f.lblCodigo->text().toLongLong();
        dialogs->answers = {false};
        f.btnCancelar->click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM deposito WHERE CodDeposito = ?"), {lote}), 1);
        dialogs->answers = {true};
        f.btnCancelar->click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM deposito WHERE CodDeposito = ?"), {lote}), 0);
        QVERIFY(f.btnSair->isEnabled());
    }

    // Custody: "Excluir Item" takes a cheque out of the batch being built;
    // the picker hands the chosen cheque back to the screen.
    void custodia()
    {
        const qint64 a = cheque(QStringLiteral("CP"), 300, QStringLiteral("8801"));
        const qint64 b = cheque(QStringLiteral("CP"), 40, QStringLiteral("8802"));
        TfrmCustodia f;
        UiTest::show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Custódia de Cheques"));
        f.btnNovo->click();
        digitaESai(f.edtNumBanco, QStringLiteral("237"), f.edtAgencia);
        QCOMPARE(f.lblBanco->text(), QStringLiteral("BRADESCO"));
        digitaESai(f.edtCodigo, QString::number(a), f.edtAgencia);
        f.btnInserir->click();
        // The second through the picker, by its cheque number.
        bool visto = false;
        // Set up before the code is typed, because leaving the field is what opens the picker.
        UiTest::quandoAberta<TfrmBuscaCheque4>(
            [](TfrmBuscaCheque4 *p) {
                QTest::keyClicks(p->edtPesquisa, QStringLiteral("8802"));
                // Chooses only when the search is down to a single cheque. Otherwise the picker is
                // closed, so the case fails at a later check and does not wait on an open window.
                if (p->list()->rowCount() == 1)
                    p->choose(p->list()->keyAt(0));
                else
                    p->reject();
            },
            &visto);
        dialogs->answers = {true};
        // Code 0 matches no cheque, which brings up the offer of a list; Yes opens the picker.
        digitaESai(f.edtCodigo, QStringLiteral("0"), f.edtAgencia);
        QVERIFY(visto);
        // The picker only fills in the code. The cheque still has to be added with "Inserir".
        QCOMPARE(f.edtCodigo->text(), QString::number(b));
        QVERIFY(f.btnInserir->isEnabled());
        f.btnInserir->click();
        QCOMPARE(f.DBGrid1->rowCount(), 2);

        // Row 0 is the first cheque added, and the menu action works on the selected row.
        f.DBGrid1->selectRow(0);
        dialogs->answers = {true};
        f.PopupMenu1->actions().first()->trigger();
        QCOMPARE(f.DBGrid1->rowCount(), 1);
        // The second cheque moves up to row 0, so the right one was removed.
        QCOMPARE(f.DBGrid1->item(0, 0)->text(), QString::number(b));
        dialogs->answers = {true};
        f.btnSalvar->click();
        // The removed cheque keeps its old state, as the batch touches only what is in the grid
        // when it is saved.
        QCOMPARE(estado(a), QStringLiteral("CP"));
        QCOMPARE(estado(b), QStringLiteral("CC"));
        // The bearer row of the cheque carries the bank typed for the batch.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT CodBanco FROM portador WHERE CodRec = ?"), {b}).toInt(), 237);
    }
};

QTEST_MAIN(TstTelasCheques)
#include "tst_telascheques.moc"
