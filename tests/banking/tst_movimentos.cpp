/*
 * Drives money transfers, cash deposits and bank statements against a freshly created test
 * database, first through the functions that write them and then through the screens, and reads
 * the tables back with SQL to see what was stored. The schema, session user, accounts and screen
 * registrations are set up once and shared by the tests. Before a test runs, the movement and
 * deposit tables are emptied and the transfer account is put back. Statement lines are not emptied
 * there, so the tests that use them delete their own or keep to dates or accounts of their own.
 * Message boxes go to a recorder that is replaced for every test: a test queues an answer where it
 * wants a No, and checks the texts afterwards.
 */
#include "banking/movimentos.h"
#include "banking/pickers_movimentos.h"
#include "banking/recusa.h"
#include "banking/telasbanking.h"
#include "banking/tfrmdepositodinheiro.h"
#include "banking/extratobancario.h"
#include "banking/saldos.h"
#include "banking/tfrmextratobancario.h"
#include "banking/tfrmlancextratobancario.h"
#include "platform/textpage.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"
#include "banking/tfrmtransferencianumerarios.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/banking/ajudastelas.h"
#include "tests/common/outraestacao.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QScopeGuard>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <QMenu>

using namespace AjudaTelas;

namespace {

// Also handed to TestDb::ComOutraEstacao, so that the second workstation changes the same tables
// this one reads.
const QString kSchema = QStringLiteral("tst_movimentos");

// One MovCaixa row cut down to what the tests compare. The amount is positive on both sides of a
// transfer; only dc tells money in ("C") from money out ("D").
struct Linha
{
    int banco;
    QString dc;
    double valor;
    int conta;
};

// Reads in codmov order, so index 0 is the row with the lowest number. The tests rely on this to
// tell the credit, written first, from the debit.
QList<Linha> movimentos()
{
    QList<Linha> l;
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT CodBanco, DebCred, Valor, CodConta FROM MovCaixa ORDER BY codmov")))
        l.append({r.value(0).toInt(), r.value(1).toString(), r.value(2).toDouble(), r.value(3).toInt()});
    return l;
}

// The update has no WHERE, so it sets the account on whatever parameter rows exist. It takes a
// QVariant so that a test can also store NULL, which an int could not express.
void contaTransferencia(const QVariant &conta)
{
    Db::exec(QStringLiteral("UPDATE cadparametos SET ContaTransfNumerario = ?"), {conta});
}

// The folder comes from the environment. If the variable is not set, the path starts at
// "/banking/casos/" and the test that opens the file stops at its own check.
QString caso(const QString &nome)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/banking/casos/") + nome;
}

// Writes the line straight to the table, past the checks of the entry screen. The amount goes in
// positive and the type, "C" or "D", gives its direction.
void lancaExtrato(int banco, const QDate &d, const QString &tipo, double valor, const QString &historico)
{
    Db::exec(QStringLiteral("INSERT INTO extratobancario (CodBanco, DtMov, Tipo, Valor, Historico) VALUES (?, ?, ?, ?, ?)"),
             {banco, d, tipo, valor, historico});
}

// The code must exist in cadbanco: the result is dereferenced without a test for an empty one. The
// whole record is returned because the entry screen takes it in its constructor.
QSqlRecord banco(int codigo)
{
    return *Db::first(QStringLiteral("SELECT * FROM cadbanco WHERE codbanco = ?"), {codigo});
}

} // namespace

// Money moved between accounts and cash deposits: the writes and their
// screens, driven as a person does.
class TstMovimentos : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    // Qt Test runs this once, before the first test. The schema has to exist before the inserts,
    // and the screens have to be registered before registro() looks for them.
    void initTestCase()
    {
        // The default locale only reaches QLocale objects made afterwards, so it is set before
        // anything else.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // These two values are expected again in the stored rows: code 4 and TESOURARIA on the
        // movements, and the name on the deposit screen and on statement lines.
        Session::CodUsuario = QStringLiteral("4");
        Session::NomeUsuario = QStringLiteral("TESOURARIA");
        // Account 2 is a bank account (caixa 'N') and account 3 a till (caixa 'S'). The statement
        // tests need one of each, since lines on a till must not count. Account 1, used as the
        // origin throughout, is not inserted here and comes with the fresh schema.
        Db::exec(QStringLiteral("INSERT INTO cadbanco (codbanco, banco, caixa) VALUES (2, 'BANCO DO BRASIL CC', 'N'),"
                                " (3, 'CAIXA LOJA 2', 'S')"));
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao, despesa) VALUES"
                                " (30, 'TRANSFERENCIA DE NUMERARIOS', 'N')"));
        Db::exec(QStringLiteral("UPDATE cadbanco SET agencia = '1234-5', contacorrente = '40.112-7' WHERE codbanco = 2"));
        RegistraTelasBanking();
    }

    // Runs before every test and before every data row, so a row that changes the transfer account
    // does not affect the next one.
    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        Db::exec(QStringLiteral("DELETE FROM MovCaixa"));
        Db::exec(QStringLiteral("DELETE FROM depositodinheiro"));
        // DELETE leaves the counter where it was. Without this reset the deposits would go on from
        // the last number used, and the tests that expect deposit 1 would depend on the order they
        // run in.
        Db::exec(QStringLiteral("ALTER TABLE depositodinheiro AUTO_INCREMENT = 1"));
        // Undoes the 0 and the NULL that the refusal tests leave in the parameter.
        contaTransferencia(30);
    }
    // Qt Test calls this after a failed test too. Dropping the recorder here means the old one is
    // gone before init() builds the next, so two never exist together.
    void cleanup() { dialogs.reset(); }

    void registro()
    {
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmTransferenciaNumerarios")));
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmDepositoDinheiro")));
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmExtratoBancario")));
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmLancExtratoBancario")));
    }

    // 150,00 from 1 to 2: "C" on 2 first, then "D" on 1, on the parameter's
    // account, with the user and the history as stored.
    void transferencia()
    {
        // The returned number is a codmov, used below to read back the user, history and date of
        // that movement.
        const qint64 d = Movimentos::Transfere({QStringLiteral("150,00"), QStringLiteral("1"), QStringLiteral("2"),
                                                QStringLiteral("sangria d'água")});
        const QList<Linha> l = movimentos();
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[0].banco, 2);
        QCOMPARE(l[0].dc, QStringLiteral("C"));
        QCOMPARE(l[0].valor, 150.0);
        QCOMPARE(l[0].conta, 30);
        QCOMPARE(l[1].banco, 1);
        QCOMPARE(l[1].dc, QStringLiteral("D"));
        QCOMPARE(l[1].valor, 150.0);
        QCOMPARE(l[1].conta, 30);
        const auto r = Db::first(QStringLiteral("SELECT Historico, CodUsuario, Usuario, DtMov FROM MovCaixa"
                                                " WHERE codmov = ?"),
                                 {d});
        QVERIFY(r.has_value());
        // "sangria d'água" is stored in capitals, with the apostrophe turned into a blank and the
        // accent dropped.
        QCOMPARE(r->value(0).toString(), QStringLiteral("SANGRIA D AGUA"));
        QCOMPARE(r->value(1).toInt(), 4);
        QCOMPARE(r->value(2).toString(), QStringLiteral("TESOURARIA"));
        QVERIFY(!r->value(3).isNull());
    }

    // The second row fails: the first is undone with it.
    void transferenciaPelaMetade()
    {
        // The trigger refuses only debits. The credit is written first, so it is already in the
        // table when the debit fails, and an empty table afterwards shows that both rows share one
        // transaction.
        Db::exec(QStringLiteral("CREATE TRIGGER falha_debito BEFORE INSERT ON MovCaixa FOR EACH ROW "
                                "IF NEW.DebCred = 'D' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco cheio';"
                                " END IF"));
        bool falhou = false;
        try {
            Movimentos::Transfere({QStringLiteral("150,00"), QStringLiteral("1"), QStringLiteral("2"),
                                   QStringLiteral("SANGRIA DO CAIXA")});
        } catch (const Db::Error &) {
            falhou = true;
        }
        // Dropped before the checks, because a failing QVERIFY returns from the test at once and
        // the trigger would then break every later test that writes a debit.
        Db::exec(QStringLiteral("DROP TRIGGER falha_debito"));
        QVERIFY(falhou);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM MovCaixa")), 0);
    }

    // Each row spoils one thing and keeps the rest valid, so the message can only come from that
    // one. The last column is a fragment, looked for inside the message, not the whole text.
    void recusas_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QString>("historico");
        QTest::addColumn<int>("parametro");
        QTest::addColumn<QString>("mensagem");
        const QString h = QStringLiteral("SANGRIA DO CAIXA");
        const QString valor = QStringLiteral("informe um valor válido para o campo de valor");
        // What the amount reader refuses comes with its own text, naming the field.
        const QString leitor = QStringLiteral("O valor digitado em \"Valor\" não é válido");
        // A zero can be read as a number, so it passes the reader and gets the general text about
        // the amount. The negative and unreadable ones below get the reader's own text.
        QTest::newRow("zero") << "0" << "1" << "2" << h << 30 << valor;
        QTest::newRow("vazio") << "" << "1" << "2" << h << 30 << valor;
        QTest::newRow("negativo") << "-10,00" << "1" << "2" << h << 30 << leitor;
        // The thousands point is in the wrong place, with two digits after it instead of three, so
        // the amount is refused rather than read as 123,4.
        QTest::newRow("ilegivel") << "1.23,4" << "1" << "2" << h << 30 << leitor;
        QTest::newRow("letras") << "abc" << "1" << "2" << h << 30 << leitor;
        QTest::newRow("sem origem") << "10,00" << "0" << "2" << h << 30 << "campo de Origem";
        QTest::newRow("origem inexistente") << "10,00" << "99" << "2" << h << 30 << "origem 99 não está cadastrada";
        QTest::newRow("sem destino") << "10,00" << "1" << "" << h << 30 << "campo Destino";
        QTest::newRow("destino inexistente") << "10,00" << "1" << "77" << h << 30 << "destino 77 não está cadastrada";
        // Six characters typed, but the outer blanks do not count, which leaves the two of "ab".
        QTest::newRow("historico curto") << "10,00" << "1" << "2" << "  ab  " << 30 << "histórico válido";
        // Three characters, however many units each: an emoji is one.
        QTest::newRow("historico de tres emoji") << "10,00" << "1" << "2" << QStringLiteral("\U0001F600\U0001F600\U0001F600")
                                                 << 30 << "histórico válido";
        // Every typed field is valid here; only the parameter is missing, with 0 standing for no
        // account chosen.
        QTest::newRow("sem conta de transferencia") << "10,00" << "1" << "2" << h << 0 << "cadastro de parâmetros";
    }
    void recusas()
    {
        QFETCH(QString, valor);
        QFETCH(QString, origem);
        QFETCH(QString, destino);
        QFETCH(QString, historico);
        QFETCH(int, parametro);
        QFETCH(QString, mensagem);
        contaTransferencia(parametro);
        // Stays empty when nothing is thrown, and an empty text does not contain the expected
        // fragment, so an accepted transfer fails the check.
        QString recusada;
        try {
            Movimentos::Transfere({valor, origem, destino, historico});
        } catch (const Recusa &r) {
            recusada = r.mensagem();
        }
        QVERIFY2(recusada.contains(mensagem), qPrintable(recusada));
        // The deposit makes the same checks.
        recusada.clear();
        // The text was cleared just before, otherwise a deposit that went through would pass on
        // the message left by the transfer.
        try {
            Movimentos::Deposita({QStringLiteral("001"), QStringLiteral("1234"), QStringLiteral("5678"),
                                  QDate(2026, 3, 2), valor, origem, destino, historico});
        } catch (const Recusa &r) {
            recusada = r.mensagem();
        }
        QVERIFY2(recusada.contains(mensagem), qPrintable(recusada));
        // Counted after both calls: neither may leave a movement, nor the deposit its own row.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM MovCaixa")), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM depositodinheiro")), 0);
    }

    // The first deposit is number 1, the next 2; each writes its deposit
    // row and its pair of movements dated the day of saving.
    void primeiroDeposito()
    {
        // The bank number goes in as "1" and the amount with a thousands point, to see both
        // brought to their stored form: "001" and 1200.5.
        const qint64 n = Movimentos::Deposita({QStringLiteral("1"), QStringLiteral("0123"), QStringLiteral("45678"),
                                               QDate(2026, 3, 2), QStringLiteral("1.200,50"), QStringLiteral("1"),
                                               QStringLiteral("2"), QStringLiteral("depósito do dia")});
        QCOMPARE(n, 1);
        const auto d = Db::first(QStringLiteral("SELECT NumBanco, Valor, CodBancoOrig, CodBancoDest, DtDeposito,"
                                                " Historico, DtReal FROM depositodinheiro WHERE CodDeposito = 1"));
        QVERIFY(d.has_value());
        QCOMPARE(d->value(0).toString(), QStringLiteral("001"));
        QCOMPARE(d->value(1).toDouble(), 1200.5);
        QCOMPARE(d->value(2).toInt(), 1);
        QCOMPARE(d->value(3).toInt(), 2);
        QCOMPARE(d->value(4).toDate(), QDate(2026, 3, 2));
        QCOMPARE(d->value(5).toString(), QStringLiteral("DEPOSITO DO DIA"));
        const QList<Linha> l = movimentos();
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[0].banco, 2);
        QCOMPARE(l[0].dc, QStringLiteral("C"));
        QCOMPARE(l[1].banco, 1);
        QCOMPARE(l[1].valor, 1200.5);
        // The movements carry the day of saving (DtReal), not the deposit date typed, 02/03/2026.
        // Comparing two stored values keeps the check independent of the day the test runs.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT MAX(DtMov) FROM MovCaixa")).toDate(), d->value(6).toDate());
        // Agency and account number are left null here: the deposit is accepted without them and
        // takes the next number.
        QCOMPARE(Movimentos::Deposita({QStringLiteral("237"), {}, {}, QDate(2026, 3, 3), QStringLiteral("10"),
                                       QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("DEPOSITO LOJA 2")}),
                 2);
    }

    // The 999 is the number of the bank itself, not one of the accounts in cadbanco. Origin,
    // destination and amount are valid, so the refusal can only be about the bank.
    void depositoBancoInexistente()
    {
        QString recusada;
        try {
            Movimentos::Deposita({QStringLiteral("999"), {}, {}, QDate(2026, 3, 2), QStringLiteral("10"),
                                  QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("DEPOSITO")});
        } catch (const Recusa &r) {
            recusada = r.mensagem();
        }
        QCOMPARE(recusada, QStringLiteral("O banco 999 não está cadastrado."));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM depositodinheiro")), 0);
    }

    // The screen: typed, confirmed, written once; a second "Processar" on
    // the same opening is not possible.
    void telaTransferencia()
    {
        TfrmTransferenciaNumerarios f;
        UiTest::show(&f);
        // digitaESai types in the first box and moves on to the second. Leaving an account box is
        // what makes the screen look up the code, so the name labels are checked after it.
        digitaESai(f.edtValor, QStringLiteral("150,00"), f.edtOrigem);
        digitaESai(f.edtOrigem, QStringLiteral("1"), f.edtDestino);
        QCOMPARE(f.lblOrigem->text(), QStringLiteral("CAIXA"));
        digitaESai(f.edtDestino, QStringLiteral("2"), f.edtHistorico);
        QCOMPARE(f.lblDestino->text(), QStringLiteral("BANCO DO BRASIL CC"));
        UiTest::type(f.edtHistorico, QStringLiteral("sangria"));
        QCOMPARE(f.edtHistorico->text(), QStringLiteral("SANGRIA"));
        // One No is queued for the confirmation of the first click, which must write nothing. The
        // second click finds no queued answer left and goes through.
        dialogs->answers = {false};
        f.btnProcessar->click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM MovCaixa")), 0);
        f.btnProcessar->click();
        QVERIFY(dialogs->contains(QStringLiteral("Transferência feita com sucesso!!!")));
        QCOMPARE(movimentos().size(), 2);
        QVERIFY(!f.btnProcessar->isEnabled());
        // A click on a disabled button does nothing, so the count stays at the two rows of the one
        // transfer.
        f.btnProcessar->click();
        QCOMPARE(movimentos().size(), 2);
    }

    // An account that does not exist opens its picker; the choice comes back.
    void telaTransferenciaPicker()
    {
        TfrmTransferenciaNumerarios f;
        UiTest::show(&f);
        bool visto = false;
        // Set up before the box is left: the picker opens and is closed inside the digitaESai
        // below, and visto tells afterwards that it really appeared.
        UiTest::quandoAberta<TfrmProcBanco7>(
            [](TfrmProcBanco7 *p) {
                // A failing QCOMPARE in here leaves only the lambda, though the test is still
                // marked as failed.
                QCOMPARE(p->windowTitle(), QStringLiteral("Procura Destino"));
                QTest::keyClicks(p->edtPesquisa, QStringLiteral("BANCO"));
                // The search for "BANCO" puts account 2 first, and choosing its key fills both the
                // code and the name label on the screen behind.
                p->choose(p->list()->keyAt(0));
            },
            &visto);
        // No account has the code 55, which is what opens the picker instead of filling the label.
        digitaESai(f.edtDestino, QStringLiteral("55"), f.edtHistorico);
        QVERIFY(visto);
        QCOMPARE(f.edtDestino->text(), QStringLiteral("2"));
        QCOMPARE(f.lblDestino->text(), QStringLiteral("BANCO DO BRASIL CC"));
        // The same account on both sides is a transfer like any other: its
        // debit and credit net to nothing on that account.
        digitaESai(f.edtValor, QStringLiteral("5"), f.edtOrigem);
        digitaESai(f.edtOrigem, QStringLiteral("2"), f.edtHistorico);
        UiTest::type(f.edtHistorico, QStringLiteral("SANGRIA"));
        f.btnProcessar->click();
        QVERIFY(!dialogs->contains(QStringLiteral("mesma conta")));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM MovCaixa WHERE CodBanco = 2")), 2);
        // Summed with debits negative and turned into whole cents, so the comparison is between
        // integers: 500 - 500 = 0. The count of two just above makes sure that the zero is not the
        // sum of no rows at all.
        QCOMPARE(conta(QStringLiteral("SELECT ROUND(SUM(IF(DebCred = 'C', Valor, -Valor)) * 100) FROM MovCaixa"
                                      " WHERE CodBanco = 2")),
                 0);
    }

    // The deposit screen: Novo, typed, Salvar stores the deposit with its
    // number; Cancelar leaves nothing behind.
    void telaDeposito()
    {
        TfrmDepositoDinheiro f;
        UiTest::show(&f);
        // The boxes stay closed until "Novo" is clicked.
        QVERIFY(!f.edtValor->isEnabled());
        f.btnNovo->click();
        QCOMPARE(f.lblUsuario->text(), QStringLiteral("TESOURARIA"));
        digitaESai(f.edtNumBanco, QStringLiteral("001"), f.edtAgencia);
        // The number is looked up in the list of banks, not of accounts: 001 gives BANCO DO
        // BRASIL, while account 2 is called BANCO DO BRASIL CC.
        QCOMPARE(f.lblBanco->text(), QStringLiteral("BANCO DO BRASIL"));
        UiTest::type(f.edtAgencia, QStringLiteral("0123"));
        digitaESai(f.edtValor, QStringLiteral("300,00"), f.edtOrigem);
        digitaESai(f.edtOrigem, QStringLiteral("1"), f.edtDestino);
        digitaESai(f.edtDestino, QStringLiteral("2"), f.edtHistorico);
        UiTest::type(f.edtHistorico, QStringLiteral("deposito do caixa"));
        f.btnSalvar->click();
        // The number appears only after saving, and is 1 because init() put the counter back.
        QCOMPARE(f.edtCodigo->text(), QStringLiteral("1"));
        QVERIFY(f.btnNovo->isEnabled());
        QVERIFY(!f.btnSalvar->isEnabled());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM depositodinheiro WHERE Valor = 300")), 1);
        QCOMPARE(movimentos().size(), 2);

        f.btnNovo->click();
        // Leaving the bank number untouched asks for the list: No.
        dialogs->answers = {false};
        // Focus goes from the untouched bank number to the amount, and leaving the bank number
        // raises the question answered No above.
        digitaESai(f.edtValor, QStringLiteral("50"), f.edtOrigem);
        QVERIFY(dialogs->contains(QStringLiteral("Deseja procurar em uma lista?")));
        // Cancelling asks first, and with no answer queued the question is accepted. The counts
        // below are still those of the first deposit.
        f.btnCancelar->click();
        QVERIFY(dialogs->contains(QStringLiteral("Deseja realmente cancelar esta operação?")));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM depositodinheiro")), 1);
        QCOMPARE(movimentos().size(), 2);
    }

    // Without the transfer account the deposit is refused before anything
    // is stored (not a deposit without its movements).
    void telaDepositoSemConta()
    {
        // NULL rather than the 0 used in recusas_data(): both have to be taken as no transfer
        // account.
        contaTransferencia(QVariant());
        TfrmDepositoDinheiro f;
        UiTest::show(&f);
        f.btnNovo->click();
        digitaESai(f.edtNumBanco, QStringLiteral("237"), f.edtAgencia);
        digitaESai(f.edtValor, QStringLiteral("80,00"), f.edtOrigem);
        digitaESai(f.edtOrigem, QStringLiteral("1"), f.edtDestino);
        digitaESai(f.edtDestino, QStringLiteral("2"), f.edtHistorico);
        UiTest::type(f.edtHistorico, QStringLiteral("DEPOSITO"));
        f.btnSalvar->click();
        QVERIFY(dialogs->contains(QStringLiteral("cadastro de parâmetros")));
        // Still enabled, so the user can have the parameter filled in and save again without
        // typing the deposit anew.
        QVERIFY(f.btnSalvar->isEnabled());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM depositodinheiro")), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM MovCaixa")), 0);
    }

    // A statement line changed at another workstation after the list read
    // it (met under its lock): "Salvar" of its change is refused naming it,
    // nothing written, what was typed kept.
    void extratoMudouEmOutraEstacao()
    {
        // The guard runs on every way out, a failed check included. It is needed because init()
        // does not empty this table.
        const auto apaga = qScopeGuard([] { Db::exec(QStringLiteral("DELETE FROM extratobancario WHERE Historico LIKE 'OUTRA%'")); });
        // June 2031 lies outside the dates of the other tests, so the search below finds this line
        // alone.
        lancaExtrato(2, QDate(2031, 6, 2), QStringLiteral("C"), 40.0, QStringLiteral("OUTRA ESTACAO"));
        TfrmLancExtratoBancario f(nullptr, banco(2));
        UiTest::show(&f);
        UiTest::type(f.dt1, QStringLiteral("01/06/2031"));
        UiTest::type(f.dt2, QStringLiteral("30/06/2031"));
        f.btnPesquisar->click();
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        f.DBGrid1->selectRow(0);
        f.DBGrid1->escolheAtual();
        const qint64 cod = f.DBGrid1->registroAtual().value(QStringLiteral("codextrato")).toLongLong();
        f.btnAlterar->click();
        UiTest::type(f.edtValor, QStringLiteral("50,00"));
        // Starts at -1, a value that differs from the expected 0, so the check below also proves
        // that the save was run.
        qint64 gravado = -1;
        // The other workstation changes the amount from 40 to 45 while this screen still holds 40
        // as read and 50 as typed. A text returned here reports that the two stations could not be
        // played out as planned.
        const QString problema = TestDb::ComOutraEstacao(
            kSchema, QStringLiteral("UPDATE extratobancario SET Valor = 45 WHERE CodExtrato = ?"), {cod},
            [&] { gravado = f.btnSalvarClick(); });
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(gravado, 0);
        // The message compares what was read with what is stored now, 40,00 and 45,00; the 50,00
        // typed here takes no part in it.
        QCOMPARE(dialogs->last(), QStringLiteral("O lançamento %1 foi alterado em outra estação depois de lido aqui:"
                                                 " \"Valor\" passou de 40,00 para 45,00. Nada foi gravado. O que foi"
                                                 " digitado continua na tela.")
                                      .arg(cod));
        // Neither the old 40 nor the typed 50: the other workstation's change stands.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Valor FROM extratobancario WHERE CodExtrato = ?"), {cod}).toDouble(),
                 45.0);
        QCOMPARE(f.edtValor->text(), QStringLiteral("50,00"));
    }

    // C 100 before the period and D 30 inside it: 100,00 C then 70,00 C;
    // other accounts and tills never count; an account at zero shows 0,00 D.
    void saldosExtrato()
    {
        Db::exec(QStringLiteral("DELETE FROM extratobancario"));
        // The account is kept when it is already there, only made sure not to be a till, so the
        // insert can be repeated. It becomes the second entry in the bank list below.
        Db::exec(QStringLiteral("INSERT INTO cadbanco (codbanco, banco, agencia, contacorrente, caixa) VALUES"
                                " (5, 'ITAU LOJA', '0456', '99871-2', 'N') ON DUPLICATE KEY UPDATE caixa = 'N'"));
        lancaExtrato(2, QDate(2026, 2, 20), QStringLiteral("C"), 100.0, QStringLiteral("SALDO INICIAL"));
        lancaExtrato(2, QDate(2026, 3, 10), QStringLiteral("D"), 30.0, QStringLiteral("TARIFA"));
        lancaExtrato(5, QDate(2026, 3, 11), QStringLiteral("C"), 999.0, QStringLiteral("OUTRA CONTA"));
        lancaExtrato(3, QDate(2026, 3, 11), QStringLiteral("C"), 999.0, QStringLiteral("UM CAIXA"));
        QDate ultima;
        // Saldo splits the sum at the start of the period: the credit of 20/02 goes to anterior,
        // and atual() adds the debit of 10/03, so 100 - 30 = 70. The last argument receives the
        // date of the latest line before the period.
        const Saldos::Periodo p = ExtratoBancario::Saldo(2, QDate(2026, 3, 1), QDate(2026, 3, 31), &ultima);
        QCOMPARE(Saldos::TextoSaldo(p.anterior), QStringLiteral("100,00 C"));
        QCOMPARE(Saldos::TextoSaldo(p.atual()), QStringLiteral("70,00 C"));
        QCOMPARE(ultima, QDate(2026, 2, 20));
        QCOMPARE(ExtratoBancario::Linhas(2, QDate(2026, 3, 1), QDate(2026, 3, 31)).size(), 1);
        // A line of 999 is stored for account 3, but it is a till, so its balance stays at zero.
        // Only a balance above zero gets the C, which is why zero shows D.
        QCOMPARE(ExtratoBancario::Saldo(3, QDate(2026, 3, 1), QDate(2026, 3, 31)).atual(), 0);
        QCOMPARE(Saldos::TextoSaldo(ExtratoBancario::Saldo(3, QDate(2026, 3, 1), QDate(2026, 3, 31)).atual()),
                 QStringLiteral("0,00 D"));
        // Debits above credits: a positive figure with D.
        QCOMPARE(Saldos::TextoSaldo(ExtratoBancario::Saldo(2, QDate(2026, 1, 1), QDate(2026, 1, 31)).atual()),
                 QStringLiteral("0,00 D"));

        // The screen, opened from the bank list's pop-up for the chosen bank.
        TfrmExtratoBancario lista;
        UiTest::show(&lista);
        // Accounts 2 and 5; the tills 1 and 3 are left out of the list.
        QCOMPARE(lista.DBGrid1->quantidade(), 2);
        QCOMPARE(lista.DBGrid1->registroAtual().value(QStringLiteral("codbanco")).toInt(), 2);
        bool visto = false;
        UiTest::quandoAberta<TfrmLancExtratoBancario>(
            [](TfrmLancExtratoBancario *f) {
                QCOMPARE(f->lblBanco->text(), QStringLiteral("BANCO DO BRASIL CC"));
                f->close();
            },
            &visto);
        // The last entry of the pop-up opens the entry screen for the current row, which is
        // account 2 without anyone selecting it.
        lista.PopupMenu1->actions().last()->trigger();
        QVERIFY(visto);

        TfrmLancExtratoBancario f(nullptr, banco(2));
        UiTest::show(&f);
        QCOMPARE(f.PageControl1->currentWidget(), f.tabListagem);
        UiTest::type(f.dt1, QStringLiteral("01/03/2026"));
        UiTest::type(f.dt2, QStringLiteral("31/03/2026"));
        f.btnPesquisar->click();
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        // The title names the day of the last line before the period, 20/02, not the eve of the
        // period, 28/02. The closing title below uses the last day of the period.
        QCOMPARE(f.lblTituloAnterior->text(), QStringLiteral("Saldo até o dia 20/02/2026:"));
        QCOMPARE(f.lblSaldoAnterior->text(), QStringLiteral("100,00 C"));
        QCOMPARE(f.lblTituloAtual->text(), QStringLiteral("Saldo em 31/03/2026:"));
        QCOMPARE(f.lblSaldoAtual->text(), QStringLiteral("70,00 C"));
        // The only line listed is a debit, and debits are shown in red.
        QCOMPARE(f.DBGrid1->modelo()->data(f.DBGrid1->modelo()->index(0, 0), Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::red));

        // The printed statement of the same period. The plain text gives
        // every character a column, so the 17-cpi date runs into column 10
        // there; on paper it ends at column 8 and "Histórico", "Saldo
        // Anterior" and each history start at 10.
        QString texto;
        QList<QStringList> escritas;
        // The printed page goes to the lambda instead of a printer. It writes to local variables,
        // so the previous output is put back right after printing, before they go out of scope.
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &rd) {
            texto = rd.plainText();
            escritas = rd.writtenTexts();
        });
        f.btnImprimir->click();
        TextPrinter::setOutput(anterior);
        QFile esperado(caso(QStringLiteral("extrato_bancario.txt")));
        QVERIFY(esperado.open(QIODevice::ReadOnly));
        QCOMPARE(texto, QString::fromUtf8(esperado.readAll()));
        QCOMPARE(escritas.size(), 1);
        // A written text comes as line|first column|last column|text. Taking everything from the
        // fourth part on keeps a text that itself has a bar in it whole. The -1 for a text not
        // found can never match an expected column.
        const auto primeiraColuna = [&escritas](const QString &t) {
            for (const QString &e : escritas.first())
                if (e.section(QLatin1Char('|'), 3) == t)
                    return e.section(QLatin1Char('|'), 1, 1).toInt();
            return -1;
        };
        QCOMPARE(primeiraColuna(QStringLiteral("Historico")), 10);   // printed without accents
        QCOMPARE(primeiraColuna(QStringLiteral("Saldo Anterior")), 10);
        QCOMPARE(primeiraColuna(QStringLiteral("TARIFA")), 10);
        for (const QString &e : escritas.first())
            if (e.section(QLatin1Char('|'), 3) == QLatin1String("10/03/2026"))
                QVERIFY2(e.section(QLatin1Char('|'), 2, 2).toInt() < 10, qPrintable(e));

        // Debits beyond what the account held: on paper the balance is the
        // figure itself, with its minus, then " D"; on the screen a positive
        // figure with " D".
        lancaExtrato(2, QDate(2026, 3, 20), QStringLiteral("D"), 200.0, QStringLiteral("CHEQUE COMPENSADO"));
        f.btnPesquisar->click();
        QCOMPARE(f.lblSaldoAtual->text(), QStringLiteral("130,00 D"));
        const auto outra = TextPrinter::setOutput([&](const TextPrinter &rd) { escritas = rd.writtenTexts(); });
        f.btnImprimir->click();
        TextPrinter::setOutput(outra);
        // Each printed line's texts as the paper shows them, left to right.
        QMap<int, QMap<int, QString>> porLinha;
        // Keyed by line and then by column. QMap keeps its keys sorted, so the texts come out left
        // to right whatever order they were written in.
        for (const QString &e : escritas.first())
            porLinha[e.section(QLatin1Char('|'), 0, 0).toInt()][e.section(QLatin1Char('|'), 1, 1).toInt()] =
                e.section(QLatin1Char('|'), 3);
        // Gives the first printed line that contains the part, with runs of blanks reduced to one
        // so that the expected text does not depend on column widths. Empty when no line has it.
        const auto linhaCom = [&](const QString &parte) {
            for (const auto &textos : std::as_const(porLinha)) {
                const QString l = QStringList(textos.values()).join(QLatin1Char(' '));
                if (l.contains(parte))
                    return l.simplified();
            }
            return QString();
        };
        // The columns are date, history, debit, credit and running balance: 100 - 30 = 70.
        QCOMPARE(linhaCom(QStringLiteral("TARIFA")), QStringLiteral("10/03/2026 TARIFA 30,00 0,00 70,00 C"));
        QCOMPARE(linhaCom(QStringLiteral("CHEQUE COMPENSADO")),
                 QStringLiteral("20/03/2026 CHEQUE COMPENSADO 200,00 0,00 -130,00 D"));
        // The closing line prints the signed figure alone, without the C or D of the lines above
        // it.
        QCOMPARE(linhaCom(QStringLiteral("Saldo Final:")), QStringLiteral("Saldo Final: -130,00"));
    }

    // Balances past 100.000.000,00 either way (eleven lines of 9.999.999,99
    // before the period), then a debit and a credit of 9.999.999,99: on
    // paper each balance keeps its digits and its sign clear of the credit
    // before it, and its C or D. The same at the most the "Valor" box takes
    // (9.999.999.999.999,99): the debit and the credit whole, a blank apart.
    void extratoSaldosLargos_data()
    {
        QTest::addColumn<QString>("tipoAntes");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QStringList>("saldos");
        // The three balances are the opening one, then after the debit, then after the credit: 11
        // x 9.999.999,99 = 109.999.999,89, less 9.999.999,99 is 99.999.999,90, and the credit
        // brings it back.
        QTest::newRow("credor") << QStringLiteral("C") << 9999999.99
                                << QStringList{QStringLiteral("109.999.999,89 C"), QStringLiteral("99.999.999,90 C"),
                                               QStringLiteral("109.999.999,89 C")};
        // The same amounts from the debit side: -109.999.999,89 less 9.999.999,99 is
        // -119.999.999,88, one digit in the millions away from the start, and the credit undoes
        // it.
        QTest::newRow("devedor") << QStringLiteral("D") << 9999999.99
                                 << QStringList{QStringLiteral("-109.999.999,89 D"), QStringLiteral("-119.999.999,88 D"),
                                                QStringLiteral("-109.999.999,89 D")};
        // Neighbouring doubles near 110.000.000.000.000 are about 0,016 apart, more than a cent,
        // so these rows also ask that the balance keep its cents at a size where a double could
        // not hold every one of them.
        QTest::newRow("credor no máximo da caixa")
            << QStringLiteral("C") << 9999999999999.99
            << QStringList{QStringLiteral("109.999.999.999.999,89 C"), QStringLiteral("99.999.999.999.999,90 C"),
                           QStringLiteral("109.999.999.999.999,89 C")};
        QTest::newRow("devedor no máximo da caixa")
            << QStringLiteral("D") << 9999999999999.99
            << QStringList{QStringLiteral("-109.999.999.999.999,89 D"), QStringLiteral("-119.999.999.999.999,88 D"),
                           QStringLiteral("-109.999.999.999.999,89 D")};
    }
    void extratoSaldosLargos()
    {
        QFETCH(QString, tipoAntes);
        QFETCH(double, valor);
        QFETCH(QStringList, saldos);
        // An account of its own, with only these lines.
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadbanco (codbanco, banco, caixa) VALUES (6, 'CONTA LARGA', 'N')"));
        // Lines and account go together after each data row. Without this the next row would find
        // the previous one's lines in its opening balance.
        const auto apaga = qScopeGuard([] {
            Db::exec(QStringLiteral("DELETE FROM extratobancario WHERE CodBanco = 6"));
            Db::exec(QStringLiteral("DELETE FROM cadbanco WHERE codbanco = 6"));
        });
        // Days 1 to 11 of April 2033, all before the period that starts on 1 May, so they count
        // only in the opening balance.
        for (int i = 0; i < 11; ++i)
            lancaExtrato(6, QDate(2033, 4, 1 + i), tipoAntes, valor, QStringLiteral("ANTERIOR"));
        lancaExtrato(6, QDate(2033, 5, 3), QStringLiteral("D"), valor, QStringLiteral("CHEQUE COMPENSADO"));
        lancaExtrato(6, QDate(2033, 5, 5), QStringLiteral("C"), valor, QStringLiteral("DEPOSITO"));
        const QDate d1(2033, 5, 1), d2(2033, 5, 31);
        // Only the two lines of May; the eleven of April reach the printout through the anterior
        // of Saldo.
        const QList<QSqlRecord> linhas = ExtratoBancario::Linhas(6, d1, d2);
        QCOMPARE(linhas.size(), 2);
        QList<QStringList> escritas;
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &rd) { escritas = rd.writtenTexts(); });
        // Prints without the screen, calling Imprime directly, and gathers what the print check
        // finds wrong. The list has to be empty, and is shown in full when it is not.
        const QStringList faltas = PrintFaults::of([&] {
            TextPrinter rd;
            ExtratoBancario::Imprime(rd, {QStringLiteral("CONTA LARGA"), QString(), QString(), QStringLiteral("01/05/2033"),
                                          QStringLiteral("31/05/2033")},
                                     ExtratoBancario::Saldo(6, d1, d2).anterior, linhas);
            rd.fechar();
        });
        TextPrinter::setOutput(anterior);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        QCOMPARE(escritas.size(), 1);
        // The balance ends at 94, its letter at 96; the page's head left out.
        // The debit and the credit each printed whole once.
        QMap<int, QString> figura, letra;
        int quantias = 0;
        for (const QString &e : escritas.first()) {
            const QStringList c = e.split(QLatin1Char('|'));
            if (c.at(0).toInt() < 8)
                continue;
            if (c.at(3) == FormatarValor(valor) && c.at(0).toInt() <= 10)
                ++quantias;
            // Found by the last column, since figures of different widths aligned on the right
            // share their end and not their start.
            if (c.at(2) == QLatin1String("94"))
                figura[c.at(0).toInt()] = c.at(3);
            else if (c.at(2) == QLatin1String("96"))
                letra[c.at(0).toInt()] = c.at(3);
        }
        // The map runs by line number, top to bottom, which is the order of the expected balances.
        // A missing letter leaves the figure with nothing after it and fails the comparison.
        QStringList lidos;
        for (auto it = figura.cbegin(); it != figura.cend(); ++it)
            lidos << it.value() + QLatin1Char(' ') + letra.value(it.key());
        QCOMPARE(lidos, saldos);
        QCOMPARE(quantias, 2);
    }

    // The history pasted is stored as the box holds it, in whole characters:
    // the box takes the column's 200, an emoji one of them, and never leaves
    // half an emoji, stored as a "?" nobody typed.
    void historicoExtratoColado_data()
    {
        // Supplies the colado and gravado columns used below: what is pasted around the limit of
        // 200 and what should be left in the table.
        UiTest::colagensNoLimite(200, QLatin1Char('E'));
    }
    void historicoExtratoColado()
    {
        QFETCH(QString, colado);
        QFETCH(QString, gravado);
        Db::exec(QStringLiteral("DELETE FROM extratobancario"));
        TfrmLancExtratoBancario f(nullptr, banco(2));
        UiTest::show(&f);
        f.btnNovo->click();
        UiTest::cola(f.edtHistorico, colado);
        UiTest::type(f.edtValor, QStringLiteral("10,00"));
        f.btnSalvar->click();
        // No box at all: the text is fitted to the limit as it is pasted, without a refusal or a
        // question.
        QCOMPARE(dialogs->shown.size(), 0);
        // Compared byte by byte through HEX, so a replaced or lost character cannot hide behind a
        // text conversion. HEX answers in capitals and toHex() in small letters, hence the
        // toUpper().
        QCOMPARE(Db::scalar(QStringLiteral("SELECT HEX(Historico) FROM extratobancario")).toByteArray(),
                 gravado.toUtf8().toHex().toUpper());
    }

    // A line typed, changed and removed on the entry screen.
    void lancamentoExtrato()
    {
        Db::exec(QStringLiteral("DELETE FROM extratobancario"));
        TfrmLancExtratoBancario f(nullptr, banco(2));
        UiTest::show(&f);
        QVERIFY(!f.tabDetalhes->isEnabled());
        f.btnNovo->click();
        QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
        QVERIFY(f.tabDetalhes->isEnabled());
        // There is no leaving the screen while a line is being entered.
        QVERIFY(!f.btnSair->isEnabled());
        // A new line starts on the first option, which is stored as "C"; botao(1), clicked further
        // down, is "D".
        QCOMPARE(f.rgTipo->itemIndex(), 0);
        UiTest::type(f.edtHistorico, QStringLiteral("deposito em conta"));
        // Without an amount the line is refused.
        f.btnSalvar->click();
        QVERIFY(dialogs->contains(QStringLiteral("informe um valor válido")));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM extratobancario")), 0);
        // Only the amount is typed now: the refusal left the screen in entry with the history
        // still there, and it is stored below.
        UiTest::type(f.edtValor, QStringLiteral("1250,00"));
        f.btnSalvar->click();
        const auto r = Db::first(QStringLiteral("SELECT CodBanco, Tipo, Valor, Historico, Usuario, DtMov, DtLancamento"
                                                " FROM extratobancario"));
        QVERIFY(r.has_value());
        QCOMPARE(r->value(0).toInt(), 2);
        QCOMPARE(r->value(1).toString(), QStringLiteral("C"));
        QCOMPARE(r->value(2).toDouble(), 1250.0);
        QCOMPARE(r->value(3).toString(), QStringLiteral("DEPOSITO EM CONTA"));
        QCOMPARE(r->value(4).toString(), QStringLiteral("TESOURARIA"));
        QVERIFY(!r->value(6).isNull());
        // No search was clicked: saving itself refreshes the list and the balance.
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QCOMPARE(f.lblSaldoAtual->text(), QStringLiteral("1.250,00 C"));

        // The double click brings the line back to the details tab, where "Alterar" opens it for
        // change.
        duploClique(f.DBGrid1, 0);
        QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
        QCOMPARE(f.edtValor->text(), QStringLiteral("1.250,00"));
        QVERIFY(f.btnAlterar->isEnabled());
        f.btnAlterar->click();
        f.rgTipo->botao(1)->click();
        f.btnSalvar->click();
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Tipo FROM extratobancario")).toString(), QStringLiteral("D"));
        // Only the type was changed, and with this single line the balance turns from 1.250,00 C
        // to the same figure with D.
        QCOMPARE(f.lblSaldoAtual->text(), QStringLiteral("1.250,00 D"));

        duploClique(f.DBGrid1, 0);
        f.btnAlterar->click();
        // A No to the removal keeps the line and the screen as it was, so the second click works
        // without opening the line again. That one has no queued answer and goes through.
        dialogs->answers = {false};
        f.btnExcluir->click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM extratobancario")), 1);
        f.btnExcluir->click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM extratobancario")), 0);
        QCOMPARE(f.DBGrid1->quantidade(), 0);
        QCOMPARE(f.lblSaldoAtual->text(), QStringLiteral("0,00 D"));
    }
};

// Generates the main() that runs the slots above, with a QApplication because the tests show
// widgets. The include after it brings in the moc code, needed because a class with Q_OBJECT is
// declared in a source file and not in a header.
QTEST_MAIN(TstMovimentos)
#include "tst_movimentos.moc"
