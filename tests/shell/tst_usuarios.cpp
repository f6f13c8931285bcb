/*
 * Works the user, profile and rights screens against a fresh schema and checks what they leave in
 * the tables. The screens save through the default connection, while the tests read the rows back
 * mostly through a second one, so they see what was stored and not what a form still holds. The
 * schema is seeded once with a profile, a till and three employees; before each test the users
 * other than number 1 are deleted. Messages are caught by a recorder, and tests clear it before a
 * step whose message they want alone.
 */
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/password.h"
#include "shell/loginservice.h"
#include "shell/screenregistry.h"
#include "shell/telasusuarios.h"
#include "shell/tfrmcadastrousuario.h"
#include "shell/tfrmcadperfil.h"
#include "shell/tfrmdetperfil.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QTest>
#include <memory>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QListWidgetItem>
#include <QPushButton>
#include <QRadioButton>

#include "tests/common/uitest.h"

namespace {

using UiTest::child;
using UiTest::show;
using UiTest::type;

// One name for both createFresh and openExtra, so the second connection looks at the same tables
// as the screens.
const QString kSchema = QStringLiteral("tst_usuarios");

// Finds the user by login in "Listagem" and double-clicks it.
void locateUser(TfrmCadastroUsuario &f, const QString &login)
{
    // The listing must be the current tab, or the clicks below would not land on a visible grid. A
    // failed check in this helper returns from the helper alone, and the calling test goes on.
    f.PageControl1->setCurrentWidget(f.tabListagem);
    f.edtPesquisa->clear();
    QTest::keyClicks(f.edtPesquisa, login);
    QVERIFY(f.list()->rowCount() >= 1);
    // Row 0 is the one opened, so the typed login must bring its own user to the top. The stored
    // login is in capitals, hence toUpper.
    QCOMPARE(f.list()->valueAt(0, QStringLiteral("login")).toString(), login.toUpper());
    const QRect r = f.DBGrid1->visualRect(f.DBGrid1->model()->index(0, 1));
    QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    // The double-click is expected to have moved the form to the details tab, where the callers go
    // on.
    QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
}

// Picks the employee with a real click, not through the selection model, so that the form's own
// handling of the click runs.
void chooseEmployee(TfrmCadastroUsuario &f, const QString &nome)
{
    QList<QListWidgetItem *> items = f.lbFunc->findItems(nome, Qt::MatchExactly);
    // Exactly one match is required, so the seeded employee names must stay different from one
    // another.
    QCOMPARE(items.size(), 1);
    QTest::mouseClick(f.lbFunc->viewport(), Qt::LeftButton, {}, f.lbFunc->visualItemRect(items.first()).center());
    // The click reloads the list: look the item up again.
    items = f.lbFunc->findItems(nome, Qt::MatchExactly);
    QVERIFY(items.first()->isSelected());
}

} // namespace

class TstUsuarios : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // A separate session on the same schema. Reading through it shows a row as others see it,
    // which a save still uncommitted on the screens' connection would not pass.
    QSqlDatabase other;
    qlonglong ana = 0, bruno = 0, zero = 0;

    // Gives no value when the login does not exist, and tests use that to show that a refused save
    // stored nothing.
    std::optional<QSqlRecord> userRow(const QString &login)
    {
        return Db::first(QStringLiteral("SELECT * FROM cadusuario WHERE login = ?"), {login}, other);
    }

    // A user typed and saved through the screen; returns its code.
    qlonglong newUser(TfrmCadastroUsuario &f, const QString &login, const QString &senha)
    {
        // Fills in the fields that a save demands, and the employee too. Profile 2, till 2 and
        // BRUNO are rows made in initTestCase.
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(f.edtLogin, login);
        type(f.edtSenha, senha);
        type(f.edtPerfil, QStringLiteral("2"));
        type(f.edtDepto, QStringLiteral("vendas"));
        chooseEmployee(f, QStringLiteral("BRUNO"));
        type(f.edtCodCaixa, QStringLiteral("2"));
        // Drops the messages raised while filling in, so what remains afterwards comes from the
        // save.
        dialogs->clear();
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        // After a save the form stays on the new record. The caller checks for a code above 1,
        // since 1 belongs to the user that init() keeps.
        return f.currentKey().toLongLong();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the first screen is created, because a default-constructed QLocale takes the
        // default in force at that moment.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // Opened after createFresh, since the schema has to exist before a second connection can
        // use it.
        other = TestDb::openExtra(QStringLiteral("other"), kSchema);
        // The tests type 2 both as profile and as till, so these two codes are fixed here rather
        // than generated.
        Db::exec(QStringLiteral("INSERT INTO cadperfil (codperfil, perfil) VALUES (2, 'VENDAS')"));
        Db::exec(QStringLiteral("INSERT INTO cadbanco (codbanco, banco, caixa) VALUES (2, 'CAIXA LOJA', 'S')"));
        // BRUNO goes in before ANA, so a list ordered by code would begin with BRUNO and the check
        // for ANA first really shows ordering by name.
        Db::exec(QStringLiteral("INSERT INTO cadfunc (nome) VALUES ('BRUNO')"));
        bruno = Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        Db::exec(QStringLiteral("INSERT INTO cadfunc (nome) VALUES ('ANA')"));
        ana = Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        // An employee row with code 0, as old data may hold.
        Db::exec(QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_AUTO_VALUE_ON_ZERO')"));
        // Without the mode set just above, MySQL would take 0 in an auto-increment column as a
        // request for the next number, and ZERO would get an ordinary code.
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome) VALUES (0, 'ZERO')"));
    }

    void init()
    {
        // Leaves just user 1, so a test may expect a count of 1 when nothing was saved. Profiles
        // are not touched here; profileRights deletes its own.
        Db::exec(QStringLiteral("DELETE FROM cadusuario WHERE codusur <> 1"));
        dialogs = std::make_unique<RecordingDialogs>();
    }

    void cleanup() { dialogs.reset(); }

    // The two names are looked up after the registration call, as a menu would ask for them by
    // name.
    void registration()
    {
        RegistraTelasUsuarios();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCadastroUsuario")));
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCadPerfil")));
    }

    // The typed password is stored only as its hash; the login takes it in
    // lower case; the other columns take the screen's values and defaults.
    void newUserStoresHash()
    {
        TfrmCadastroUsuario f;
        show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Cadastro de Usuários"));
        // At opening the form waits for Novo: Alterar needs a record, and Salvar and Cancelar need
        // an entry under way.
        QVERIFY(f.btnNovo->isEnabled() && f.btnSair->isEnabled());
        QVERIFY(!f.btnAlterar->isEnabled() && !f.btnSalvar->isEnabled() && !f.btnCancelar->isEnabled());
        QVERIFY(!f.edtLogin->isEnabled() && !f.edtSenha->isEnabled() && !f.lbFunc->isEnabled());

        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QVERIFY(f.rgpAtivo->rbSim->isChecked());
        QVERIFY(f.rgLibPreco->rbNao->isChecked());
        // The three employees of initTestCase, the one with code 0 included.
        QCOMPARE(f.lbFunc->count(), 3);
        QCOMPARE(f.lbFunc->item(0)->text(), QStringLiteral("ANA"));   // by name
        type(f.edtLogin, QStringLiteral("joao"));
        QCOMPARE(f.edtLogin->text(), QStringLiteral("JOAO"));
        type(f.edtSenha, QStringLiteral("abc12xyz"));
        // Eight characters are typed and the eighth, the z, is dropped, so the password from here
        // on is ABC12XY.
        QCOMPARE(f.edtSenha->text(), QStringLiteral("ABC12XY"));   // capitals, seven at most
        QCOMPARE(f.edtSenha->echoMode(), QLineEdit::Password);
        type(f.edtPerfil, QStringLiteral("2"));
        QCOMPARE(f.lblDescPerfil->text(), QStringLiteral("VENDAS"));
        type(f.edtDepto, QStringLiteral("vendas"));
        chooseEmployee(f, QStringLiteral("BRUNO"));
        f.rgExclui->rbSim->click();
        // The till must be given: an empty one is refused, not saved as 1.
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QVERIFY(dialogs->last().startsWith(QStringLiteral("Existem campos que faltam ser preenchidos")));
        // The form stays in New after the refusal, so the same entry can be completed with the
        // till and saved below.
        QCOMPARE(f.state(), RegisterForm::State::New);
        QVERIFY(!userRow(QStringLiteral("JOAO")));
        type(f.edtCodCaixa, QStringLiteral("2"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Registro salvo com sucesso."));
        QCOMPARE(dialogs->shown.last().caption, QStringLiteral("Atenção"));
        QCOMPARE(f.state(), RegisterForm::State::Browse);

        const auto row = userRow(QStringLiteral("JOAO"));
        QVERIFY(row);
        const QString senha = row->value("senha").toString();
        QVERIFY(senha.startsWith(QLatin1String("$argon2")));
        // Looks for the password itself inside the stored text, in either case, besides checking
        // the form of the hash.
        QVERIFY(!senha.contains(QLatin1String("ABC12XY"), Qt::CaseInsensitive));
        // The hash was made from the capitals on the screen, yet the lower-case form verifies, so
        // the case is levelled out before comparing. One character fewer is refused on the next
        // line.
        QVERIFY(Senha::verify(QStringLiteral("abc12xy"), senha));
        QVERIFY(!Senha::verify(QStringLiteral("abc12x"), senha));
        QCOMPARE(row->value("perfil").toString(), QStringLiteral("2"));
        QCOMPARE(row->value("depto").toString(), QStringLiteral("VENDAS"));
        QCOMPARE(row->value("status").toString(), QStringLiteral("S"));
        QCOMPARE(row->value("LiberaPreco").toString(), QStringLiteral("N"));
        QCOMPARE(row->value("ExcluiPedido").toString(), QStringLiteral("S"));
        QVERIFY(row->value("AlteraJuros").isNull());   // not chosen
        QCOMPARE(row->value("codcaixa").toInt(), 2);
        QCOMPARE(row->value("CodFunc").toLongLong(), bruno);

        // The login accepts the password typed in lower case.
        const auto login = LoginService::Autentica(QStringLiteral("JOAO"), QStringLiteral("abc12xy"), other);
        QVERIFY(login);
        QCOMPARE(login->value("codperfil").toInt(), 2);
        // Differs from the right password in its last character alone, so a login that ignored the
        // end of the password would be noticed.
        QVERIFY(!LoginService::Autentica(QStringLiteral("JOAO"), QStringLiteral("abc12xz"), other));

        // The list never shows the password.
        f.PageControl1->setCurrentWidget(f.tabListagem);
        // -1 says the list has no such column, not that it is merely hidden.
        QCOMPARE(f.list()->columnIndex(QStringLiteral("senha")), -1);
    }

    // Editing without typing a password keeps the stored hash; typing one
    // replaces it.
    void editKeepsOrReplacesHash()
    {
        TfrmCadastroUsuario f;
        show(&f);
        const qlonglong cod = newUser(f, QStringLiteral("MARIA"), QStringLiteral("senha1"));
        QVERIFY(cod > 1);
        const QString hash = userRow(QStringLiteral("MARIA"))->value("senha").toString();
        QVERIFY(Senha::isHash(hash));

        locateUser(f, QStringLiteral("MARIA"));
        QVERIFY(f.edtSenha->text().isEmpty());   // never shown
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        QCOMPARE(f.state(), RegisterForm::State::Edit);
        // The edit is empty while editing, and this placeholder tells the user that leaving it so
        // means no change.
        QCOMPARE(f.edtSenha->placeholderText(), QStringLiteral("(não alterada)"));
        QCOMPARE(f.edtPerfil->text(), QStringLiteral("2"));
        QCOMPARE(f.lbFunc->currentItem()->text(), QStringLiteral("BRUNO"));
        type(f.edtDepto, QStringLiteral("caixa"));
        type(f.edtCodCaixa, QStringLiteral("2"));
        UiTest::foca(f.edtDepto);   // leaves the till: its name is shown
        QCOMPARE(f.lblCaixa->text(), QStringLiteral("CAIXA LOJA"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Registro salvo com sucesso."));
        auto row = userRow(QStringLiteral("MARIA"));
        // Compared as text and not through verify: the very same string must still be stored, so
        // the save did not hash the empty edit.
        QCOMPARE(row->value("senha").toString(), hash);
        QCOMPARE(row->value("depto").toString(), QStringLiteral("CAIXA"));
        QCOMPARE(row->value("codcaixa").toInt(), 2);
        QCOMPARE(row->value("CodFunc").toLongLong(), bruno);   // kept without a new choice
        // One row with this login means the save updated the record instead of inserting a second
        // one.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadusuario WHERE login = 'MARIA'"), {}, other).toInt(), 1);

        // Alterar works straight after the save without locating the user again, because the saved
        // record stays current.
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        type(f.edtSenha, QStringLiteral("nova"));
        chooseEmployee(f, QStringLiteral("ANA"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        row = userRow(QStringLiteral("MARIA"));
        // Both checks are needed: the stored text has changed, and it now answers to the new
        // password.
        QVERIFY(row->value("senha").toString() != hash);
        QVERIFY(Senha::verify(QStringLiteral("nova"), row->value("senha").toString()));
        QCOMPARE(row->value("CodFunc").toLongLong(), ana);

        // Cancelar drops a typed password.
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        type(f.edtSenha, QStringLiteral("outra"));
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        QVERIFY(f.edtSenha->text().isEmpty());
        // Verified after Cancelar against the database, so the password typed last must have gone
        // from the form without reaching the row.
        QVERIFY(Senha::verify(QStringLiteral("nova"), userRow(QStringLiteral("MARIA"))->value("senha").toString()));
    }

    // User 1 is refused every time, and its row stays as it was.
    void adminCannotBeChanged()
    {
        // Taken before the form is opened, to be compared field by field at the end.
        const auto before = userRow(QStringLiteral("ADMIN"));
        TfrmCadastroUsuario f;
        show(&f);
        // The second round shows that the refusal does not wear off. It has to locate the user
        // again, because the first one left Alterar disabled.
        for (int i = 0; i < 2; ++i) {
            locateUser(f, QStringLiteral("ADMIN"));
            QVERIFY(f.btnAlterar->isEnabled());
            dialogs->clear();
            QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
            QCOMPARE(dialogs->shown.size(), 1);
            QCOMPARE(dialogs->shown.first().kind, Dialogs::Kind::Information);
            QCOMPARE(dialogs->shown.first().caption, QStringLiteral("Atenção!"));
            QCOMPARE(dialogs->shown.first().text, QStringLiteral("Não é possível alterar o usuário ADMIN."));
            // The refusal comes before the form enters Edit, so the fields stay closed as well.
            QCOMPARE(f.state(), RegisterForm::State::Browse);
            QVERIFY(!f.btnAlterar->isEnabled());
            QVERIFY(!f.edtLogin->isEnabled());
        }
        const auto after = userRow(QStringLiteral("ADMIN"));
        // Both records come from the same SELECT *, so equal positions hold the same column.
        for (int i = 0; i < before->count(); ++i)
            QCOMPARE(after->value(i), before->value(i));
    }

    // Each missing field stops the save with the same message; nothing is stored.
    void missingFieldsRefused_data()
    {
        QTest::addColumn<QString>("omit");
        QTest::newRow("login") << "login";
        QTest::newRow("senha") << "senha";
        QTest::newRow("perfil") << "perfil";
        QTest::newRow("depto") << "depto";
        // Nothing is left out in this row: the employee with code 0 is chosen instead. Choosing no
        // employee at all is accepted, as withoutEmployee shows.
        QTest::newRow("funcionario 0") << "func0";
    }
    void missingFieldsRefused()
    {
        QFETCH(QString, omit);
        TfrmCadastroUsuario f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        if (omit != QLatin1String("login"))
            type(f.edtLogin, QStringLiteral("pedro"));
        if (omit != QLatin1String("senha"))
            type(f.edtSenha, QStringLiteral("x1"));
        if (omit != QLatin1String("perfil"))
            type(f.edtPerfil, QStringLiteral("2"));
        if (omit != QLatin1String("depto"))
            type(f.edtDepto, QStringLiteral("loja"));
        if (omit == QLatin1String("func0"))
            chooseEmployee(f, QStringLiteral("ZERO"));
        // Choosing a profile or an employee may raise messages of its own; clearing here lets the
        // size of 1 count the save alone.
        dialogs->clear();
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->last(), QStringLiteral("Existem campos que faltam ser preenchidos, por favor, verique"));
        QCOMPARE(dialogs->shown.first().caption, QStringLiteral("Atenção"));
        QCOMPARE(f.state(), RegisterForm::State::New);
        // The focus goes to the login whichever field the row names, and the department is
        // coloured even in the rows that fill it.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.edtLogin));
        QCOMPARE(f.edtDepto->palette().color(QPalette::Base), QColor(Qt::cyan));
        // The remaining row is user 1, which init() leaves in place.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadusuario"), {}, other).toInt(), 1);
    }

    // No employee chosen passes and stores none.
    void withoutEmployee()
    {
        TfrmCadastroUsuario f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(f.edtLogin, QStringLiteral("sem"));
        type(f.edtSenha, QStringLiteral("x"));
        type(f.edtPerfil, QStringLiteral("2"));
        type(f.edtDepto, QStringLiteral("loja"));
        type(f.edtCodCaixa, QStringLiteral("2"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Registro salvo com sucesso."));
        // Stored as NULL and not as 0, so a user without an employee stays distinct from one tied
        // to the employee with code 0.
        QVERIFY(userRow(QStringLiteral("SEM"))->value("CodFunc").isNull());
    }

    // Leaving the till empty makes it 0 and says no such till exists; a
    // till that does not exist is not stored.
    void tillLookup()
    {
        TfrmCadastroUsuario f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(f.edtLogin, QStringLiteral("caixa"));
        type(f.edtSenha, QStringLiteral("x"));
        type(f.edtPerfil, QStringLiteral("2"));
        // The till gets the focus so that typing in the department takes it away again; that leave
        // is what runs the lookup.
        UiTest::foca(f.edtCodCaixa);
        type(f.edtDepto, QStringLiteral("loja"));   // leaves the till empty
        QCOMPARE(f.edtCodCaixa->text(), QStringLiteral("0"));
        QVERIFY(dialogs->last().startsWith(QStringLiteral("O código do caixa digitado ná está correto")));
        dialogs->clear();
        // The till now holds "0" and is no longer empty, so the save stops on the till message and
        // not on the one about missing fields.
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QVERIFY(dialogs->last().startsWith(QStringLiteral("O código do caixa digitado ná está correto")));
        QCOMPARE(f.state(), RegisterForm::State::New);
        QVERIFY(!userRow(QStringLiteral("CAIXA")));
        // The form is still in New with its other fields kept, so correcting the till is enough to
        // save.
        type(f.edtCodCaixa, QStringLiteral("2"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Registro salvo com sucesso."));
        QCOMPARE(userRow(QStringLiteral("CAIXA"))->value("codcaixa").toInt(), 2);
    }

    // Every right of the rights screen is a column of cadperfil, once.
    void rightsTable()
    {
        QCOMPARE(DireitosPerfil().size(), 170);
        QSet<QString> columns;
        // The first column of SHOW COLUMNS is the column's name. Both sides are put in lower case
        // because MySQL does not distinguish case in column names.
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SHOW COLUMNS FROM cadperfil")))
            columns << r.value(0).toString().toLower();
        QSet<QString> seen;
        // One counter per tab, starting at zero. The tab number of a right is used as index below,
        // so it must lie within AbasDireitos.
        QList<int> perTab(AbasDireitos().size(), 0);
        for (const DireitoPerfil &d : DireitosPerfil()) {
            const QString c = QString::fromLatin1(d.coluna).toLower();
            QVERIFY2(columns.contains(c), d.coluna);
            // The set of names already met catches a column listed twice, which would give one
            // right two boxes.
            QVERIFY2(!seen.contains(c), d.coluna);
            seen << c;
            ++perTab[d.aba];
        }
        // 28 + 34 + 38 + 33 + 35 + 2 = 170, the total checked at the top. A new right changes both
        // numbers, and the box count in profileRights too.
        QCOMPARE(perTab, (QList<int>{28, 34, 38, 33, 35, 2}));
    }

    // A new profile, its rights checked on the rights screen and saved, read
    // back through another connection; a renamed profile keeps its rights.
    void profileRights_data()
    {
        // Each row names a column, the text of its box and the value expected after saving. Names
        // are spelled as the table spells them, since they serve both to find the box and to read
        // the row.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cadclient") << "CadClient" << "Cadastro de Clientes" << "S";
        QTest::newRow("cadforncedor") << "CadForncedor" << "Cadastro de Fornecedores" << "S";
        QTest::newRow("bloco serie d") << "OpDigBlocoSerieD" << "Digitação do Bloco Série \"D\"" << "S";
        QTest::newRow("finaliza os") << "OpFinalizaOS" << "Finaliza \"OS\"" << "S";
        QTest::newRow("darf") << "DARF" << "DARF" << "S";
        QTest::newRow("intlider") << "IntLider" << "Integração com Sistema Líder" << "S";
        // With "N" the box is left alone, which shows that saving the others does not grant this
        // right.
        QTest::newRow("cadbanco untouched") << "CadBanco" << "Cadastro de Bancos" << "N";
    }
    void profileRights()
    {
        QFETCH(QString, column);
        QFETCH(QString, caption);
        QFETCH(QString, expected);

        TfrmCadPerfil f;
        show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Cadastro de Perfis"));
        QVERIFY(f.btnNovo->isEnabled() && f.btnSair->isEnabled() && !f.btnAlterar->isEnabled());
        QVERIFY(!f.pnlInclusao->isVisible());
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QVERIFY(f.pnlInclusao->isVisible());
        QCOMPARE(f.pnlInclusao->title(), QStringLiteral("Inclusão de Perfil"));
        QVERIFY(!f.btnNovo->isEnabled() && !f.btnSair->isEnabled() && f.btnSalvar->isEnabled());
        // The data tag makes the name differ from row to row, so the new profile can be found
        // again by name. It is stored in capitals.
        const QString nome = QStringLiteral("perfil ") + QTest::currentDataTag();
        QTest::keyClicks(f.Edit1, nome);
        // Saves through the panel's own button; the rename further down uses btnSalvar, so both
        // ways are covered.
        QTest::mouseClick(f.btnSalvarPainel, Qt::LeftButton);
        QVERIFY(!f.pnlInclusao->isVisible());
        const QVariant cod = Db::scalar(QStringLiteral("SELECT codperfil FROM cadperfil WHERE perfil = ?"),
                                        {nome.toUpper()}, other);
        QVERIFY(cod.isValid());

        // The row is looked for by key, so the test does not depend on where the list puts the new
        // profile.
        int row = -1;
        for (int r = 0; r < f.list()->rowCount(); ++r)
            if (f.list()->keyAt(r) == cod)
                row = r;
        QVERIFY(row >= 0);
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(row, 0));
        UiTest::foca(f.DBGrid1);

        bool ran = false;
        // Queued before Enter is sent, because that key press does not return until the rights
        // screen closes; the timer fires inside the screen's own loop.
        QTimer::singleShot(0, this, [&] {
            TfrmDetPerfil *d = f.frmDetPerfil;
            QVERIFY(d);
            // Set once the screen was found. A failed check inside the lambda leaves the lambda
            // alone, so the outer test needs this flag.
            ran = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Detalhes do Perfil"));
            QCOMPARE(d->lblPerfil->text(), nome.toUpper());
            QCOMPARE(d->PageControl1->count(), 6);
            // One box for each of the 170 rights that rightsTable counts.
            QCOMPARE(d->findChildren<QCheckBox *>().size(), 170);
            QCheckBox *box = d->caixa(column);
            QVERIFY(box);
            QCOMPARE(box->text(), caption);
            QVERIFY(!box->isEnabled());   // closed until Alterar
            QVERIFY(!d->btnSalvar->isEnabled());
            QTest::mouseClick(d->btnAlterar, Qt::LeftButton);
            QVERIFY(box->isEnabled());
            QVERIFY(!d->btnSair->isEnabled());
            if (expected == QLatin1String("S"))
                box->click();
            // A box checked and unchecked again stays "N".
            d->caixa(QStringLiteral("OpVendas"))->click();
            d->caixa(QStringLiteral("OpVendas"))->click();
            QTest::mouseClick(d->btnSalvar, Qt::LeftButton);
            QVERIFY(!box->isEnabled());
            QVERIFY(!d->btnAlterar->isEnabled() && d->btnSair->isEnabled());
            // The rights screen must be closed here, or the key press below would not return.
            // Saving has already enabled Sair.
            QTest::mouseClick(d->btnSair, Qt::LeftButton);
        });
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);   // Enter opens the rights screen
        QVERIFY(ran);
        // The pointer is set while the rights screen is open and null again once it has closed.
        QVERIFY(!f.frmDetPerfil);
        QVERIFY(f.btnAlterar->isEnabled());

        // Used before and after the rename. Its column list has to contain each column named in
        // profileRights_data, because value() on a missing field gives an invalid QVariant.
        const auto read = [&] {
            return Db::first(QStringLiteral("SELECT perfil, CadClient, CadForncedor, OpDigBlocoSerieD, OpFinalizaOS, DARF, "
                                            "IntLider, CadBanco, OpVendas FROM cadperfil WHERE codperfil = ?"),
                             {cod}, other);
        };
        auto r = read();
        QCOMPARE(r->value(column).toString(), expected);
        QCOMPARE(r->value("OpVendas").toString(), QStringLiteral("N"));

        // Renaming through Alterar keeps the rights.
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        QCOMPARE(f.pnlInclusao->title(), QStringLiteral("Alteração de Perfil"));
        QCOMPARE(f.Edit1->text(), nome.toUpper());
        // The old name is selected so that typing replaces it instead of adding to it.
        f.Edit1->selectAll();
        QTest::keyClicks(f.Edit1, QStringLiteral("renomeado"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        r = read();
        QCOMPARE(r->value("perfil").toString(), QStringLiteral("RENOMEADO"));
        QCOMPARE(r->value(column).toString(), expected);
        // The rows share the name RENOMEADO, and init() does not clean this table, so the profile
        // is removed before the next row runs.
        Db::exec(QStringLiteral("DELETE FROM cadperfil WHERE codperfil = ?"), {cod});
    }

    // Cancelar on the rights screen drops the checked boxes.
    void rightsCancel()
    {
        // Opened directly on the seeded profile 2, without going through the profile list. Nothing
        // else here changes that profile, so its right starts as "N".
        TfrmDetPerfil d(2);
        show(&d);
        QTest::mouseClick(d.btnAlterar, Qt::LeftButton);
        d.caixa(QStringLiteral("cadusuario"))->click();
        QTest::mouseClick(d.btnCancelar, Qt::LeftButton);
        // The box must go back on the screen as well as in the table, which is read next through
        // the other connection.
        QVERIFY(!d.caixa(QStringLiteral("cadusuario"))->isChecked());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT cadusuario FROM cadperfil WHERE codperfil = 2"), {}, other).toString(),
                 QStringLiteral("N"));
        QVERIFY(!d.btnAlterar->isEnabled() && d.btnSair->isEnabled());
    }
};

// The screens are widgets and need a QApplication, which this macro creates before the test
// object.
QTEST_MAIN(TstUsuarios)
#include "tst_usuarios.moc"
