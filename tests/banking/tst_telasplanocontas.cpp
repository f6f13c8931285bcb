/*
 * Drives the account plan, group and management account screens through their real widgets and
 * checks both what the screens show and what reaches the database. The slots share one schema,
 * created once, and Qt Test runs them in declaration order, so later ones rely on rows that
 * earlier ones leave: the plan built by desceOsNiveis is printed by planoImpresso, and the group
 * saved by grupo is used by contaGerencial. Questions and messages go through a recorder: a test
 * queues the replies before a click and reads the recorded texts after it. Nested screens are
 * handled by a callback registered before the double click that opens them.
 */
#include "banking/telasbanking.h"
#include "banking/tfrmcadastogrupocontas.h"
#include "banking/tfrmcadastrocontagerencial.h"
#include "banking/tfrmcadcontacontabil.h"
#include "banking/tfrmpesquisacontacontabil.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "shell/screenregistry.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/banking/ajudastelas.h"
#include "tests/common/uitest.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

using namespace AjudaTelas;

namespace {

const QString kSchema = QStringLiteral("tst_telasplanocontas");

// Triggers a popup entry by its object name without opening the menu. The name must match the
// QAction's objectName exactly: findChild returns null otherwise, and the result is used at once.
void menu(TfrmCadContaContabilNivel *t, const char *acao)
{
    t->PopupMenu1->findChild<QAction *>(QLatin1String(acao))->trigger();
}

} // namespace

// The account plan screens, the group register and the management account
// register, driven as a person does.
class TstTelasPlanoContas : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    // Runs once, before the other slots. The schema is built here and not in init(), because the
    // rows have to survive from one slot to the next.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // No login takes place in this test, so the session user is filled in by hand before a
        // screen opens.
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
    }

    // A new recorder for each slot keeps queued replies and recorded messages of one test out of
    // the next.
    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    // Destroys the old recorder before init() builds the next one; with the assignment in init()
    // alone, the new one would be constructed first.
    void cleanup() { dialogs.reset(); }

    void registro()
    {
        // Registration has to come first, since the loop below only asks the registry whether each
        // name is known.
        RegistraTelasBanking();
        for (const char *t : {"TfrmCadContaContabil", "TfrmCadastoGrupoContas", "TfrmCadastroContaGerencial"})
            QVERIFY(ScreenRegistry::has(QLatin1String(t)));
    }

    // A new installation: the plan the schema ships has its top level and
    // the postable accounts of the program's own management accounts; a
    // new postable account is added under it through the level screens and
    // a new management account is saved with it.
    void instalacaoNova()
    {
        // The inner join drops a management account whose CodContaN4 has no level 4 row, so a
        // count of 4 means that accounts 1, 2, 3 and 9 all point to an existing postable account.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadcontagerencial g JOIN cadcontacontabilnv4 c"
                                      " ON c.codcontan4 = g.CodContaN4 WHERE g.codconta IN (1, 2, 3, 9)")),
                 4);
        TfrmCadContaContabil f;
        UiTest::show(&f);
        QCOMPARE(f.lista()->rowCount(), 4);
        // DESPESAS, then down the chain of the card fees to level 4.
        const QStringList caminho{QStringLiteral("4.02"), QStringLiteral("4.02.01"), QStringLiteral("4.02.01.01")};
        QString criada;
        // A std::function and not auto, because the lambda calls itself by name for the next
        // level. It captures by reference, so it must not outlive this function's locals.
        std::function<void(TfrmCadContaContabilNivel *)> nivel = [&](TfrmCadContaContabilNivel *t) {
            // Level 4 ends the recursion: the account is added here, and its code is kept in
            // criada for the checks after all the screens have closed.
            if (t->nivel() == 4) {
                QCOMPARE(t->lista()->rowCount(), 1);
                menu(t, "CadastrarContaContbil1");
                criada = t->edtCodigo->text();
                QTest::keyClicks(t->edtDescricao, QStringLiteral("seguro"));
                // The reply has to be queued before the click, because the save runs to its end
                // inside click().
                dialogs->answers = {true};
                t->btnSalvar->click();
                QCOMPARE(t->lista()->rowCount(), 2);
                return;
            }
            // caminho holds the rows to open on levels 1 to 3, hence the index nivel() - 1: level
            // 1 opens 4.02, level 2 opens 4.02.01 and level 3 opens 4.02.01.01. Level 4 has
            // returned above and never reads past the list.
            const int linha = linhaDo(t->lista(), caminho.at(t->nivel() - 1));
            QVERIFY(linha >= 0);
            bool aberta = false;
            // Must be registered before the double click, so that the handler is waiting when the
            // child appears. The handler works through the child and closes it; the check of
            // aberta right after the double click relies on all that being over when duploClique
            // returns.
            UiTest::quandoAberta<TfrmCadContaContabilNivel>(
                [&](TfrmCadContaContabilNivel *filha) {
                    nivel(filha);
                    filha->btnSair->click();
                },
                &aberta);
            duploClique(t->DBGrid1, linha);
            QVERIFY(aberta);
        };
        bool aberta = false;
        UiTest::quandoAberta<TfrmCadContaContabilNivel>(
            [&](TfrmCadContaContabilNivel *t) {
                nivel(t);
                t->btnSair->click();
            },
            &aberta);
        // The top level is keyed by the number 4, while the levels below are keyed by dotted
        // codes.
        duploClique(f.DBGrid1, linhaDo(f.lista(), 4));
        QVERIFY(aberta);
        QCOMPARE(criada, QStringLiteral("4.02.01.01.002"));

        TfrmCadastroContaGerencial g;
        UiTest::show(&g);
        g.btnNovo->click();
        QTest::keyClicks(g.edtDescricao, QStringLiteral("seguro"));
        UiTest::type(g.edtCodContaContabil, criada);
        // Leaving the code field is what starts the lookup, so the focus has to move before the
        // label is read. The same step is needed after every code typed in contaGerencial.
        UiTest::foca(g.edtDescricao);
        QCOMPARE(g.lblContaContabil->text(), QStringLiteral("SEGURO"));
        g.btnSalvar->click();
        QVERIFY(!dialogs->contains(QStringLiteral("Não foi informado a conta contabil")));
        // Typed as "seguro" but searched as SEGURO: the description fields turn the typed text
        // into capitals.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT CodContaN4 FROM cadcontagerencial WHERE descricao = 'SEGURO'"))
                     .toString(),
                 criada);
    }

    // From the top level down to level 4: each level adds under the row
    // chosen on the level above, with the code of the plan's rule.
    void desceOsNiveis()
    {
        // The cases below start from a plan of their own: two top-level
        // accounts and nothing under them.
        for (const char *t : {"cadcontacontabilnv4", "cadcontacontabilnv3", "cadcontacontabilnv2", "cadcontacontabilnv1",
                              "CadContaContabil"})
            Db::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The loop above empties the plan from level 4 up to the top, children before parents. It
        // leaves cadcontagerencial alone, and excluiContaDoSistema still needs account 1 from
        // there.
        Db::exec(QStringLiteral("INSERT INTO CadContaContabil (CodConta, Descricao) VALUES (1, 'ATIVO'), (3, 'DESPESAS')"));
        TfrmCadContaContabil f;
        UiTest::show(&f);
        QCOMPARE(f.lista()->rowCount(), 2);
        QStringList vistos;
        std::function<void(TfrmCadContaContabilNivel *)> nivel = [&](TfrmCadContaContabilNivel *t) {
            // Titles are collected on the way down, so their order also proves the order in which
            // the levels opened.
            vistos << t->windowTitle();
            // An insertion cancelled leaves nothing; "No" to cancelling keeps the panel.
            menu(t, "CadastrarContaContbil1");
            QVERIFY(t->pnlEdicao->isVisible());
            QVERIFY(!t->btnSair->isEnabled());
            QTest::keyClicks(t->edtDescricao, QStringLiteral("desistida"));
            // This first reply declines the cancellation: the panel must stay open with the typed
            // text intact. Only the second, true, closes it.
            dialogs->answers = {false};
            t->btnCancelar->click();
            QVERIFY(t->pnlEdicao->isVisible());
            QCOMPARE(t->edtDescricao->text(), QStringLiteral("DESISTIDA"));
            dialogs->answers = {true};
            t->btnCancelar->click();
            QVERIFY(!t->pnlEdicao->isVisible());
            QCOMPARE(t->lista()->rowCount(), 0);

            menu(t, "CadastrarContaContbil1");
            // Read before saving, to prove that the code announced in the panel is the key the row
            // really gets.
            const QString previsto = t->edtCodigo->text();
            // Emptied first so that the name is exactly CONTA plus the level number; planoImpresso
            // expects CONTA 1 to CONTA 3 on paper.
            t->edtDescricao->clear();
            QTest::keyClicks(t->edtDescricao, QStringLiteral("conta %1").arg(t->nivel()));
            dialogs->answers = {true};
            t->btnSalvar->click();
            QVERIFY(!t->pnlEdicao->isVisible());
            QCOMPARE(t->lista()->rowCount(), 1);
            QCOMPARE(t->lista()->keyAt(0).toString(), previsto);
            if (t->nivel() < 4) {
                bool aberta = false;
                UiTest::quandoAberta<TfrmCadContaContabilNivel>(
                    [&](TfrmCadContaContabilNivel *filha) {
                        nivel(filha);
                        filha->btnSair->click();
                    },
                    &aberta);
                // Row 0 is the account just saved, the only one in the list, so the next level
                // opens under it.
                duploClique(t->DBGrid1, 0);
                QVERIFY(aberta);
            } else {
                // Only the description changes.
                t->DBGrid1->setCurrentIndex(t->DBGrid1->model()->index(0, 0));
                // The edit action works on the current row, which is why the index is set just
                // before.
                menu(t, "EditarDescriaodaContaContbil1");
                QCOMPARE(t->lblTituloEdicao->text(), QStringLiteral("Editando Conta Contábil"));
                t->edtDescricao->clear();
                QTest::keyClicks(t->edtDescricao, QStringLiteral("caixa geral"));
                dialogs->answers = {true};
                t->btnSalvar->click();
            }
        };
        bool aberta = false;
        UiTest::quandoAberta<TfrmCadContaContabilNivel>(
            [&](TfrmCadContaContabilNivel *t) {
                nivel(t);
                t->btnSair->click();
            },
            &aberta);
        duploClique(f.DBGrid1, 0);
        QVERIFY(aberta);
        QCOMPARE(vistos, (QStringList{QStringLiteral("Cadastro de Nível 1"), QStringLiteral("Cadastro Nível 2"),
                                      QStringLiteral("Cadastro de Nível 3"),
                                      QStringLiteral("Cadastro da Descrição da Conta Gerencial")}));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Descricao FROM cadcontacontabilnv4 WHERE codcontan4 = '1.01.01.01.001'"))
                     .toString(),
                 QStringLiteral("CAIXA GERAL"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadcontacontabilnv1")), 1);
    }

    // The group register's buttons follow its own steps: at opening all six
    // (acting on the first group); "Novo" and "Alterar" open the fields
    // ("Excluir" only with "Alterar"); a save, a cancel or a deletion, done
    // or declined, each say so and leave only "Novo" and "Sair" until the
    // screen is opened again.
    void grupo()
    {
        // Turns the enabled state of the buttons into a string, one digit each, in the order Novo,
        // Alterar, Salvar, Cancelar, Excluir, Sair. "101101" thus means that Alterar and Excluir
        // are off and the other four are on.
        const auto botoes = [](const TfrmCadastoGrupoContas &f) {
            QString b;
            for (QPushButton *x : {f.btnNovo, f.btnAlterar, f.btnSalvar, f.btnCancelar, f.btnExcluir, f.btnSair})
                b += x->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            return b;
        };
        {
            // The inner block destroys this form before the next is opened; the buttons recover
            // only with a new form, which is what the second block checks.
            TfrmCadastoGrupoContas f;
            UiTest::show(&f);
            QCOMPARE(botoes(f), QStringLiteral("101101"));   // no group yet: nothing to change or delete
            f.btnNovo->click();
            QCOMPARE(botoes(f), QStringLiteral("001100"));
            QTest::keyClicks(f.edtDescricao, QStringLiteral("despesas fixas"));
            f.btnSalvar->click();
            QCOMPARE(dialogs->last(), QStringLiteral("Registro salvo com sucesso."));
            QCOMPARE(Db::scalar(QStringLiteral("SELECT descricao FROM cadgrupoconta")).toString(),
                     QStringLiteral("DESPESAS FIXAS"));
            QVERIFY(!f.edtCodGrupoConta->text().isEmpty());
            QCOMPARE(botoes(f), QStringLiteral("100001"));
            // Choosing the group again does not give them back.
            QVERIFY(f.locate(Db::scalar(QStringLiteral("SELECT codgrupoconta FROM cadgrupoconta")).toInt()));
            QCOMPARE(botoes(f), QStringLiteral("100001"));
            f.btnNovo->click();
            QTest::keyClicks(f.edtDescricao, QStringLiteral("desistido"));
            f.btnCancelar->click();
            QCOMPARE(dialogs->last(), QStringLiteral("Operação cancelada com sucesso."));
            QCOMPARE(botoes(f), QStringLiteral("100001"));
        }
        {
            // Opened again: all six, on the first group; a cancel at once says
            // so and leaves "Novo" and "Sair".
            TfrmCadastoGrupoContas f;
            UiTest::show(&f);
            QCOMPARE(f.edtDescricao->text(), QStringLiteral("DESPESAS FIXAS"));
            QCOMPARE(botoes(f), QStringLiteral("111111"));
            // Emptied so that last() can only return a message caused by the click that follows.
            dialogs->clear();
            f.btnCancelar->click();
            QCOMPARE(dialogs->last(), QStringLiteral("Operação cancelada com sucesso."));
            QCOMPARE(botoes(f), QStringLiteral("100001"));
        }
        TfrmCadastoGrupoContas f;
        UiTest::show(&f);
        f.btnAlterar->click();
        QCOMPARE(botoes(f), QStringLiteral("001110"));
        // An unsaved change is left pending on purpose: after the declined deletion, both the
        // field and the table must still hold DESPESAS FIXAS.
        QTest::keyClicks(f.edtDescricao, QStringLiteral(" X"));
        dialogs->clear();
        dialogs->answers = {false};
        f.btnExcluir->click();
        // Two entries: the question answered with "No" and the message that reports the outcome.
        QCOMPARE(dialogs->shown.size(), 2);
        QCOMPARE(dialogs->last(), QStringLiteral("Operação abortada com sucesso."));
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QCOMPARE(f.edtDescricao->text(), QStringLiteral("DESPESAS FIXAS"));
        QCOMPARE(botoes(f), QStringLiteral("100001"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadgrupoconta")), 1);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT descricao FROM cadgrupoconta")).toString(),
                 QStringLiteral("DESPESAS FIXAS"));
    }

    // A new account: despesa 'S' and fixa 'N'; no accounting account, no save;
    // an unknown one opens the picker, whose choice goes in whole.
    void contaGerencial()
    {
        Db::exec(QStringLiteral("INSERT INTO cadcontacontabilnv4 (CodContaN3, codcontan4, Descricao) VALUES"
                                " ('3.01.01.01', '3.01.01.01.001', 'ALUGUEL')"));
        // Relies on grupo() having left exactly one group in the table.
        const int grupo = conta(QStringLiteral("SELECT codgrupoconta FROM cadgrupoconta"));
        TfrmCadastroContaGerencial f;
        UiTest::show(&f);
        f.btnNovo->click();
        QCOMPARE(f.rgDespesa->currentData().toString(), QStringLiteral("S"));
        QCOMPARE(f.rgFixa->currentData().toString(), QStringLiteral("N"));
        UiTest::type(f.edtCodConta, QStringLiteral("77"));
        UiTest::foca(f.edtDescricao);
        QVERIFY(dialogs->contains(QStringLiteral("Não foi encontrado esse grupo informado.")));
        UiTest::type(f.edtCodConta, QString::number(grupo));
        UiTest::foca(f.edtDescricao);
        QCOMPARE(f.lblGrupo->text(), QStringLiteral("DESPESAS FIXAS"));
        QTest::keyClicks(f.edtDescricao, QStringLiteral("aluguel da loja"));
        // Counted beforehand, so the check of the refused save does not depend on how many
        // accounts the schema starts with.
        const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM cadcontagerencial"));
        f.btnSalvar->click();
        QVERIFY(dialogs->contains(QStringLiteral("Não foi informado a conta contabil")));
        // The refusal keeps the form in New with its fields filled, so the second save below
        // completes the same entry.
        QCOMPARE(f.state(), RegisterForm::State::New);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadcontagerencial")), antes);

        bool aberta = false;
        // Registered before the unknown code is typed, since leaving that field is what opens the
        // picker. Typing "alu" narrows the list to ALUGUEL, and Return on the selected row chooses
        // it.
        UiTest::quandoAberta<TfrmPesquisaContaContabil>(
            [](TfrmPesquisaContaContabil *p) {
                QTest::keyClicks(p->edtPesquisa, QStringLiteral("alu"));
                QCOMPARE(p->list()->rowCount(), 1);
                p->DBGrid1->setCurrentIndex(p->DBGrid1->model()->index(0, 0));
                QTest::keyClick(p->DBGrid1, Qt::Key_Return);
            },
            &aberta);
        UiTest::type(f.edtCodContaContabil, QStringLiteral("9.99"));
        UiTest::foca(f.edtDescricao);
        QVERIFY(aberta);
        // The chosen account's full code replaces the 9.99 that was typed.
        QCOMPARE(f.edtCodContaContabil->text(), QStringLiteral("3.01.01.01.001"));
        QCOMPARE(f.lblContaContabil->text(), QStringLiteral("ALUGUEL"));
        f.btnSalvar->click();
        const auto r = Db::first(QStringLiteral("SELECT descricao, codgrupoconta, despesa, Fixa, CodContaN4 FROM"
                                                " cadcontagerencial WHERE descricao = 'ALUGUEL DA LOJA'"));
        QVERIFY(r.has_value());
        QCOMPARE(r->value(1).toInt(), grupo);
        QCOMPARE(r->value(2).toString(), QStringLiteral("S"));
        QCOMPARE(r->value(3).toString(), QStringLiteral("N"));
        QCOMPARE(r->value(4).toString(), QStringLiteral("3.01.01.01.001"));
    }

    // The program's own accounts and accounts in use stay.
    void excluiContaDoSistema()
    {
        TfrmCadastroContaGerencial f;
        UiTest::show(&f);
        QVERIFY(f.locate(1));
        f.btnAlterar->click();
        // The delete button is enabled even for an account of the program; the refusal comes only
        // after the click.
        QVERIFY(f.btnExcluir->isEnabled());
        // The reply is "Yes", so if the row survives it is because of the refusal and not of a
        // declined question.
        dialogs->answers = {true};
        f.btnExcluir->click();
        QVERIFY(dialogs->contains(QStringLiteral("usada pelo próprio sistema")));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadcontagerencial WHERE codconta = 1")), 1);
    }

    // Deleting an account: "No" gives the change up and says only that the
    // operation was cancelled, as "Cancelar" does; "Yes" deletes it and says
    // only so.
    void excluiContaGerencial()
    {
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (descricao, despesa, Fixa, CodContaN4) VALUES"
                                " ('CONTA PROVISORIA', 'S', 'N', '3.01.01.01.001')"));
        // The insert gives no codconta, so the number the database assigned is read back by
        // description.
        const int codigo = conta(QStringLiteral("SELECT codconta FROM cadcontagerencial WHERE descricao = 'CONTA PROVISORIA'"));
        TfrmCadastroContaGerencial f;
        UiTest::show(&f);
        QVERIFY(f.locate(codigo));
        f.btnAlterar->click();
        QTest::keyClicks(f.edtDescricao, QStringLiteral(" MUDADA"));
        f.btnCancelar->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Operação cancelada com sucesso."));
        QCOMPARE(f.state(), RegisterForm::State::Browse);

        f.btnAlterar->click();
        // Changed again so that declining the deletion has something to give up: the field must
        // return to CONTA PROVISORIA, and the stored row must not have changed.
        QTest::keyClicks(f.edtDescricao, QStringLiteral(" MUDADA"));
        QVERIFY(f.btnExcluir->isEnabled());
        dialogs->clear();
        dialogs->answers = {false};
        f.btnExcluir->click();
        QCOMPARE(dialogs->shown.size(), 2);
        QCOMPARE(dialogs->shown.first().text, QStringLiteral("Tem certeza que quer excluir esse registro?"));
        QCOMPARE(dialogs->last(), QStringLiteral("Operação cancelada com sucesso."));
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QCOMPARE(f.edtDescricao->text(), QStringLiteral("CONTA PROVISORIA"));
        QVERIFY(f.btnNovo->isEnabled());
        QVERIFY(!f.btnSalvar->isEnabled());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT descricao FROM cadcontagerencial WHERE codconta = ?"), {codigo}).toString(),
                 QStringLiteral("CONTA PROVISORIA"));

        f.btnAlterar->click();
        dialogs->clear();
        dialogs->answers = {true};
        f.btnExcluir->click();
        QCOMPARE(dialogs->shown.size(), 2);
        QCOMPARE(dialogs->last(), QStringLiteral("Registro excluído com sucesso."));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadcontagerencial WHERE codconta = ?"), {codigo}), 0);
        QCOMPARE(f.state(), RegisterForm::State::Browse);
    }

    // The printed plan: a blank line between a parent and its first child and
    // after its last; an account without children is followed at once.
    void planoImpresso()
    {
        QList<QStringList> paginas;
        // Sends the finished pages to paginas in place of the current output, and keeps the
        // previous handler for putting back.
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &rd) { paginas = rd.pageTexts(); });
        TfrmCadContaContabil f;
        UiTest::show(&f);
        f.btnImprimir->click();
        // Put back before the first check: a failing QCOMPARE returns at once, and the handler
        // would then go on referring to this function's local paginas.
        TextPrinter::setOutput(anterior);
        QCOMPARE(paginas.size(), 1);
        const QStringList &p = paginas[0];
        QVERIFY2(p[1].contains(QStringLiteral("Plano de Contas")), qPrintable(p[1]));
        QVERIFY(p[1].contains(QStringLiteral("Pagina: 1 de 1")));
        QCOMPARE(p[4], QStringLiteral("1 - ATIVO"));
        QCOMPARE(p[5], QString());
        // Indentation starts at 4 spaces on level 1 and grows by 5 with each level: 4, 9, 14 and
        // 19.
        QCOMPARE(p[6], QStringLiteral("    1.01 - CONTA 1"));
        QCOMPARE(p[8], QStringLiteral("         1.01.01 - CONTA 2"));
        QCOMPARE(p[10], QStringLiteral("              1.01.01.01 - CONTA 3"));
        QCOMPARE(p[12], QStringLiteral("                   1.01.01.01.001 - CAIXA GERAL"));
        QCOMPARE(p[13], QString());
        // Index 12 holds the last account of the branch, and each of the four levels it closes
        // adds a blank line, 13 to 16, so the next top-level account lands on 17.
        QCOMPARE(p[17], QStringLiteral("3 - DESPESAS"));
        QCOMPARE(p[18], QString());
    }

    // The list of management accounts in description order; a new page after line 63.
    void contasImpressas()
    {
        // Numbers are padded to two digits, CONTA 00 to CONTA 59, so that description order equals
        // numeric order. With ALUGUEL DA LOJA, SEGURO and the four shipped accounts there are at
        // least 66, more than the 58 rows of one page.
        for (int i = 0; i < 60; ++i)
            Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (descricao, despesa, Fixa) VALUES (?, 'S', 'N')"),
                     {QStringLiteral("CONTA %1").arg(i, 2, 10, QLatin1Char('0'))});
        QList<QStringList> paginas;
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &rd) { paginas = rd.pageTexts(); });
        TfrmCadastroContaGerencial f;
        UiTest::show(&f);
        f.PageControl1->setCurrentWidget(f.tabListagem);
        // A filter is left in the search box on purpose: printing must clear it and list every
        // account, not only those matching ALU.
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("ALU"));
        f.btnImprimir->click();
        TextPrinter::setOutput(anterior);
        QVERIFY(f.edtPesquisa->text().isEmpty());
        const int contas = conta(QStringLiteral("SELECT COUNT(*) FROM cadcontagerencial"));
        QCOMPARE(paginas.size(), 2);
        QVERIFY(paginas[0][0].contains(QStringLiteral("Relacao de Contas Gerenciais")));
        QVERIFY(paginas[0][3].startsWith(QStringLiteral("Codigo   Descricao")));
        QVERIFY(paginas[0][5].contains(QStringLiteral("ALUGUEL DA LOJA")));
        // Indexes count from 0, so 62 is the last printed line of the page and 63 is already
        // blank; the rows run from 5 to 62, 58 in all.
        QVERIFY(!paginas[0][62].isEmpty());
        QVERIFY(paginas[0][63].isEmpty());
        // Adds up the filled rows of both pages, skipping the headings. An account lost or printed
        // twice at the page break would make the sum differ from the table's count.
        int linhas = 0;
        for (const QStringList &p : paginas)
            for (int i = 5; i < 63 && i < p.size(); ++i)
                linhas += p[i].isEmpty() ? 0 : 1;
        QCOMPARE(linhas, contas);
    }
};

// Creates the QApplication that the widgets need and runs the slots. The .moc include below is
// required because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstTelasPlanoContas)
#include "tst_telasplanocontas.moc"
