/*
 * Maintains the rows of cadusuario, the people who may log in, with their profile, till, employee
 * and yes/no permissions. Some inputs are bound to columns and handled by the base form; the
 * password, the employee list and the Sim/Não groups are not, so this code loads them in
 * afterLocate and writes them in beforeSave through setColumnValue. limpaProprios empties these
 * unbound parts and must run before new values are put in, as newDefaults and afterLocate do. The
 * employee choice is held in two places, the list's selection and m_codFuncGravado, which stands
 * in when nothing is selected.
 */
#include "tfrmcadastrousuario.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/password.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <QPushButton>

namespace {

const QString kFaltamCampos = QStringLiteral("Existem campos que faltam ser preenchidos, por favor, verique");
// Shown only as a placeholder, so it is never part of the field's text and cannot be hashed as a
// password.
const QString kSenhaMantida = QStringLiteral("(não alterada)");

// Runs a handler when a widget receives an event of one type (a click on the
// employee list).
class Gancho : public QObject
{
public:
    // The watched object is also the parent, so it deletes the hook with itself; callers create
    // one with new and keep no pointer.
    Gancho(QObject *alvo, QEvent::Type tipo, std::function<void()> f) : QObject(alvo), m_tipo(tipo), m_f(std::move(f))
    {
        alvo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The handler runs before the widget sees the event. The event is then passed on, so the
        // widget still reacts to it in its usual way.
        if (event->type() == m_tipo)
            m_f();
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_tipo;
    std::function<void()> m_f;
};

// Turns typed text into capitals while the person types. textEdited is sent for the person's edits
// and not for setText, so the replacement below does not call this handler again.
void maiusculas(QLineEdit *e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        if (t != t.toUpper()) {
            // setText moves the cursor to the end, so its place is saved and put back. Typing b
            // between the letters of "AC" gives "AbC" with the cursor at 2; after the change it is
            // "ABC", still at 2, and typing goes on in the middle.
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        }
    });
}

// Changes only the Base colour, the background of text inputs and lists, and keeps the rest of the
// widget's palette.
void pinta(QWidget *w, const QColor &cor)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, cor);
    w->setPalette(pal);
}

} // namespace

// ---------------------------------------------------------------------------

GrupoSimNao::GrupoSimNao(const QString &objectName, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    rbSim = new QRadioButton(QStringLiteral("Sim"), this);
    rbSim->setObjectName(objectName + QStringLiteral("Sim"));
    rbNao = new QRadioButton(QStringLiteral("Não"), this);
    rbNao->setObjectName(objectName + QStringLiteral("Nao"));
    lay->addWidget(rbSim);
    lay->addWidget(rbNao);
    lay->addStretch(1);
    // The group makes the two buttons exclude each other, and it is also what defineValor needs to
    // lift that rule for a moment.
    m_grupo = new QButtonGroup(this);
    m_grupo->addButton(rbSim);
    m_grupo->addButton(rbNao);
}

// Has three results: "S", "N", or a null text when neither button is checked. The null goes to the
// database as such, so an unanswered question stays different from "N".
QVariant GrupoSimNao::valor() const
{
    if (rbSim->isChecked())
        return QStringLiteral("S");
    if (rbNao->isChecked())
        return QStringLiteral("N");
    return QVariant(QMetaType(QMetaType::QString));
}

void GrupoSimNao::defineValor(const QVariant &valor)
{
    // Spaces and case do not matter: " s" checks Sim. Null, empty or any other text leaves both
    // buttons clear, and valor() then returns null.
    const QString v = valor.toString().trimmed().toUpper();
    // A group with one button checked keeps one checked: lift the rule to clear.
    m_grupo->setExclusive(false);
    rbSim->setChecked(v == QLatin1String("S"));
    rbNao->setChecked(v == QLatin1String("N"));
    m_grupo->setExclusive(true);
}

// ---------------------------------------------------------------------------

TfrmCadastroUsuario::TfrmCadastroUsuario(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCadastroUsuario"));
    setWindowTitle(QStringLiteral("Cadastro de Usuários"));
    setTable(QStringLiteral("cadusuario"), QStringLiteral("codusur"));
    setDeleteAllowed(false);
    btnNovo->setToolTip(QStringLiteral("Esta opção é para incluir um novo usuário do sistema."));
    btnAlterar->setToolTip(QStringLiteral("Essa opção serve para alterar um cadastro existente"));
    btnCancelar->setToolTip(
        QStringLiteral("Essa opção serve para o caso queira cancelar a operação de inclusão ou alteração."));
    btnSalvar->setToolTip(QStringLiteral("Essa opção serve para salvar as alterações feitas no cadastro."));

    // Puts two widgets in one row of the form: the input, and beside it the label with the
    // description, which takes the remaining width. The buddy is the input, not the description.
    auto linha = [this](const QString &rotulo, QWidget *a, QWidget *b) {
        auto *w = new QWidget(tabDetalhes);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(a);
        l->addWidget(b, 1);
        auto *lbl = new QLabel(rotulo, tabDetalhes);
        lbl->setBuddy(a);
        detailsForm()->addRow(lbl, w);
    };
    auto rotulo = [this](const QString &texto, QWidget *w) {
        auto *lbl = new QLabel(texto, tabDetalhes);
        lbl->setBuddy(w);
        detailsForm()->addRow(lbl, w);
    };

    dbedtCodUsur = addEdit(QStringLiteral("dbedtCodUsur"), QStringLiteral("Código:"), QStringLiteral("codusur"),
                           FieldKind::Integer)
                       .lineEdit();
    edtLogin = addEdit(QStringLiteral("edtLogin"), QStringLiteral("Login:"), QStringLiteral("login"), FieldKind::Upper,
                       50)
                   .lineEdit();

    // The password is never bound to the row: only its hash is written.
    edtSenha = new QLineEdit(tabDetalhes);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    // Seven characters is the limit for typing; the stored value is the hash and has nothing to do
    // with this length.
    edtSenha->setMaxLength(7);
    edtSenha->setEchoMode(QLineEdit::Password);
    maiusculas(edtSenha);
    rotulo(QStringLiteral("Senha:"), edtSenha);

    edtPerfil = new QLineEdit(tabDetalhes);
    edtPerfil->setObjectName(QStringLiteral("edtPerfil"));
    lblDescPerfil = new QLabel(tabDetalhes);
    lblDescPerfil->setObjectName(QStringLiteral("lblDescPerfil"));
    lblDescPerfil->setToolTip(QStringLiteral("Descrição do Perfil"));
    linha(QStringLiteral("Perfil:"), edtPerfil, lblDescPerfil);
    bind(QStringLiteral("perfil"), edtPerfil, FieldKind::Integer).caption(QStringLiteral("Perfil"));
    // Each change of the text, typed or set by code, looks the profile up again, so the
    // description follows the digits as they are entered.
    connect(edtPerfil, &QLineEdit::textChanged, this, [this] { edtPerfilChange(); });

    edtDepto = addEdit(QStringLiteral("edtDepto"), QStringLiteral("Departamento:"), QStringLiteral("depto"),
                       FieldKind::Upper, 50)
                   .lineEdit();

    rgpAtivo = new GrupoSimNao(QStringLiteral("rgpAtivo"), tabDetalhes);
    rotulo(QStringLiteral("Ativo:"), rgpAtivo);

    edtCodCaixa = new QLineEdit(tabDetalhes);
    edtCodCaixa->setObjectName(QStringLiteral("edtCodCaixa"));
    lblCaixa = new QLabel(tabDetalhes);
    lblCaixa->setObjectName(QStringLiteral("lblCaixa"));
    linha(QStringLiteral("Caixa Movimentação"), edtCodCaixa, lblCaixa);
    // Bound only for typing digits and showing the row; beforeSave decides the value.
    bind(QStringLiteral("codcaixa"), edtCodCaixa, FieldKind::Integer).caption(QStringLiteral("Caixa Movimentação"));
    AoSairDoCampo(edtCodCaixa, [this](QWidget *) { edtCodCaixaExit(); });

    rgLibPreco = new GrupoSimNao(QStringLiteral("rgLibPreco"), tabDetalhes);
    rotulo(QStringLiteral("Libera Preço:"), rgLibPreco);

    lbFunc = new QListWidget(tabDetalhes);
    lbFunc->setObjectName(QStringLiteral("lbFunc"));
    lbFunc->setMinimumHeight(80);
    rotulo(QStringLiteral("Funcionário:"), lbFunc);
    // The press arrives at the list's viewport, not at the list itself, so the hook has to sit
    // there.
    new Gancho(lbFunc->viewport(), QEvent::MouseButtonPress, [this] { lbFuncClick(); });

    rgAtraso = new GrupoSimNao(QStringLiteral("rgAtraso"), tabDetalhes);
    rotulo(QStringLiteral("Libera Atraso:"), rgAtraso);
    rgAltera = new GrupoSimNao(QStringLiteral("rgAltera"), tabDetalhes);
    rotulo(QStringLiteral("Altera Pedidos"), rgAltera);
    rgExclui = new GrupoSimNao(QStringLiteral("rgExclui"), tabDetalhes);
    rotulo(QStringLiteral("Exclui Pedido:"), rgExclui);

    // Listagem.
    lblPesquisa->setText(QStringLiteral("Digite o nome do Usuário desejado:"));
    edtPesquisa->setObjectName(QStringLiteral("Edit1"));
    addSearchColumn(QStringLiteral("login"), QStringLiteral("Login"), QStringLiteral("Digite o nome do Usuário desejado:"));
    addListColumn(QStringLiteral("codusur"), QStringLiteral("Código"));
    addListColumn(QStringLiteral("login"), QStringLiteral("Login"));
    addListColumn(QStringLiteral("perfil"), QStringLiteral("Perfil"));
    addListColumn(QStringLiteral("status"), QStringLiteral("Ativo"));
    addListColumn(QStringLiteral("depto"), QStringLiteral("Departamento"));

    carregaFuncionarios(QVariant());
    PageControl1->setCurrentWidget(tabDetalhes);
    // Comes after the last group is created, so stateChanged no longer returns early and can
    // disable the unbound inputs for Browse.
    setState(State::Browse);
}

// The one list of the Sim/Não groups, used for clearing and for enabling. A new group must be
// added here, and also in afterLocate and beforeSave, which name each column.
QList<GrupoSimNao *> TfrmCadastroUsuario::grupos() const
{
    return {rgpAtivo, rgLibPreco, rgAtraso, rgAltera, rgExclui};
}

// Fills the employee list again, in order of name, and selects the employee whose code is given.
// An invalid or null code, or one no longer in cadfunc, leaves the list without a current row.
void TfrmCadastroUsuario::carregaFuncionarios(const QVariant &manter)
{
    lbFunc->clear();
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codfunc, nome FROM cadfunc ORDER BY nome"))) {
        auto *item = new QListWidgetItem(r.value(1).toString(), lbFunc);
        // The code travels with the item as user data, since names alone could repeat.
        item->setData(Qt::UserRole, r.value(0));
        // Both sides are compared as whole numbers, so the type in which the database returns the
        // code does not matter. The null test is needed because a null would convert to 0 and
        // could match a code 0.
        if (manter.isValid() && !manter.isNull() && r.value(0).toLongLong() == manter.toLongLong())
            lbFunc->setCurrentItem(item);
    }
    if (!lbFunc->currentItem())
        lbFunc->setCurrentRow(-1);
}

// Reads the employees again on a click, so that one registered meanwhile appears. In Browse the
// list is left alone.
void TfrmCadastroUsuario::lbFuncClick()
{
    if (state() == State::Browse)
        return;
    // The hook runs before the list handles the press, so this keeps the earlier choice. The list
    // then treats the same press itself, on the new items.
    carregaFuncionarios(codFuncEscolhido());
}

QVariant TfrmCadastroUsuario::codFuncEscolhido() const
{
    // An item counts only if it is both current and selected, because a list can keep a current
    // item after its selection has been cleared.
    if (QListWidgetItem *i = lbFunc->currentItem(); i && i->isSelected())
        return i->data(Qt::UserRole);
    // With nothing selected the stored code is returned, so saving a user whose employee is no
    // longer in the list keeps the link instead of erasing it. It is invalid for a new user.
    return m_codFuncGravado;
}

// Shows the name of the typed profile code. Text that is not a number, such as an empty field,
// skips the query and clears the label.
void TfrmCadastroUsuario::edtPerfilChange()
{
    bool ok = false;
    const qlonglong cod = edtPerfil->text().trimmed().toLongLong(&ok);
    const QVariant nome = ok ? Db::scalar(QStringLiteral("SELECT perfil FROM cadperfil WHERE codperfil = ?"), {cod})
                             : QVariant();
    lblDescPerfil->setText(nome.toString());
}

// Checks the till on leaving the field, but only tells the person; the focus may go on. beforeSave
// makes the same lookup again and is what stops the save.
void TfrmCadastroUsuario::edtCodCaixaExit()
{
    if (state() == State::Browse)
        return;
    // An empty field becomes 0 and is then looked up like any other code, so the message appears
    // unless cadbanco has a row 0.
    if (edtCodCaixa->text().trimmed().isEmpty())
        edtCodCaixa->setText(QStringLiteral("0"));
    const auto row = Db::first(QStringLiteral("SELECT banco FROM cadbanco WHERE codbanco = ?"),
                               {edtCodCaixa->text().trimmed().toLongLong()});
    if (row) {
        lblCaixa->setText(row->value(0).toString());
    } else {
        lblCaixa->clear();
        Dialogs::information(QStringLiteral("O código do caixa digitado ná está correto, por favor, verifique no "
                                            "cadastro de bancos/caixas qual o correto"),
                             QStringLiteral("Atenção"));
    }
}

// Clears what the base form does not know about, so that nothing of the previous user stays on the
// screen or gets into the next record.
void TfrmCadastroUsuario::limpaProprios()
{
    edtSenha->clear();
    edtSenha->setPlaceholderText(QString());
    lblDescPerfil->clear();
    lblCaixa->clear();
    for (GrupoSimNao *g : grupos())
        g->defineValor(QVariant());
    // Must be reset together with the selection: codFuncEscolhido falls back on it, and a new user
    // would otherwise receive the employee of the user shown before.
    m_codFuncGravado = QVariant();
    lbFunc->setCurrentRow(-1);
    lbFunc->clearSelection();
    pintaFaltantes(false);
}

// Colours the mandatory inputs as a group, whichever of them is missing; false restores white on
// the same ones.
void TfrmCadastroUsuario::pintaFaltantes(bool faltam)
{
    const QColor cor = faltam ? QColor(Qt::cyan) : QColor(Qt::white);
    for (QWidget *w : std::initializer_list<QWidget *>{edtLogin, edtSenha, edtPerfil, edtDepto, lbFunc, edtCodCaixa})
        pinta(w, cor);
}

// Prepares a new user. The clearing comes first, because it would wipe the two defaults set at the
// end. The other three permissions start unanswered and are stored as null unless a button is
// chosen.
void TfrmCadastroUsuario::newDefaults()
{
    limpaProprios();
    carregaFuncionarios(QVariant());
    rgpAtivo->defineValor(QStringLiteral("S"));
    rgLibPreco->defineValor(QStringLiteral("N"));
}

void TfrmCadastroUsuario::afterLocate()
{
    limpaProprios();
    const QSqlRecord &r = currentRecord();
    // The stored password is never shown: the field stays empty and keeps it.
    edtSenha->setPlaceholderText(kSenhaMantida);
    rgpAtivo->defineValor(r.value(QStringLiteral("status")));
    rgLibPreco->defineValor(r.value(QStringLiteral("LiberaPreco")));
    rgAtraso->defineValor(r.value(QStringLiteral("LiberaAtraso")));
    rgAltera->defineValor(r.value(QStringLiteral("AlteraJuros")));
    rgExclui->defineValor(r.value(QStringLiteral("ExcluiPedido")));
    // Set after limpaProprios, which empties it, and before the list is filled, which uses it to
    // select the employee.
    m_codFuncGravado = r.value(QStringLiteral("CodFunc"));
    carregaFuncionarios(m_codFuncGravado);
    // Called directly because limpaProprios has cleared the label, and textChanged is not sent
    // when two users in a row have the same profile code.
    edtPerfilChange();
    const auto caixa = Db::first(QStringLiteral("SELECT banco FROM cadbanco WHERE codbanco = ?"),
                                 {r.value(QStringLiteral("codcaixa"))});
    lblCaixa->setText(caixa ? caixa->value(0).toString() : QString());
}

void TfrmCadastroUsuario::stateChanged()
{
    // This is the last input the constructor creates, so once it exists the password field, the
    // list and the other groups exist too.
    if (!rgExclui)
        return;   // still being built
    const bool editando = state() != State::Browse;
    edtSenha->setEnabled(editando);
    lbFunc->setEnabled(editando);
    for (GrupoSimNao *g : grupos())
        g->setEnabled(editando);
}

void TfrmCadastroUsuario::btnAlterarClick()
{
    if (state() != State::Browse || !hasCurrentRow())
        return;
    // The user with code 1 is not opened for editing. beforeSave tests the same code again, for an
    // edit begun by another way.
    if (currentKey().toLongLong() == 1) {
        Dialogs::information(QStringLiteral("Não é possível alterar o usuário ADMIN."), QStringLiteral("Atenção!"));
        btnAlterar->setEnabled(false);
        return;
    }
    RegisterForm::btnAlterarClick();
}

// Checks the entry and then hands over the columns that are not bound. Each failed check shows its
// message and returns false before setColumnValue is called, so a refused save has changed no
// column value here.
bool TfrmCadastroUsuario::beforeSave()
{
    // The administrator's row stays as the schema made it.
    if (state() == State::Edit && currentKey().toLongLong() == 1) {
        Dialogs::information(QStringLiteral("Não é possível alterar o usuário ADMIN."), QStringLiteral("Atenção!"));
        return false;
    }
    const bool novo = state() == State::New;
    const QVariant codFunc = codFuncEscolhido();
    // The password is required only for a new user; in an edit an empty one means "keep". An
    // employee is optional when null or invalid, but a chosen code of 0 counts as missing. So an
    // edit with login, profile, department and till filled passes with no password and no
    // employee.
    const bool faltam = edtLogin->text().trimmed().isEmpty() || (novo && edtSenha->text().trimmed().isEmpty())
                        || edtPerfil->text().trimmed().isEmpty() || edtDepto->text().trimmed().isEmpty()
                        || (!codFunc.isNull() && codFunc.isValid() && codFunc.toLongLong() == 0)
                        || edtCodCaixa->text().trimmed().isEmpty();
    if (faltam) {
        Dialogs::information(kFaltamCampos, QStringLiteral("Atenção"));
        edtLogin->setFocus();
        pintaFaltantes(true);
        return false;
    }
    // A till that does not exist would book the user's money nowhere.
    const QVariant caixa = QVariant(edtCodCaixa->text().trimmed().toLongLong());
    // Text that is not a number converts to 0, so it is accepted only if cadbanco has a row 0.
    if (!Db::first(QStringLiteral("SELECT codbanco FROM cadbanco WHERE codbanco = ?"), {caixa})) {
        Dialogs::information(QStringLiteral("O código do caixa digitado ná está correto, por favor, verifique no "
                                            "cadastro de bancos/caixas qual o correto"),
                             QStringLiteral("Atenção"));
        edtCodCaixa->setFocus();
        return false;
    }
    pintaFaltantes(false);

    const QString senha = edtSenha->text().trimmed();
    // A typed password is trimmed and put in capitals before it is hashed: " abc " is stored as
    // the hash of "ABC". With none typed, the hash already in the row is written back unchanged
    // and must not be hashed again.
    if (!senha.isEmpty())
        setColumnValue(QStringLiteral("senha"), Senha::hash(senha.toUpper()));
    else
        setColumnValue(QStringLiteral("senha"), currentRecord().value(QStringLiteral("senha")));
    setColumnValue(QStringLiteral("codcaixa"), caixa);
    // With no employee at all a null of integer type is sent, instead of an invalid value.
    setColumnValue(QStringLiteral("CodFunc"), codFunc.isValid() ? codFunc : QVariant(QMetaType(QMetaType::Int)));
    setColumnValue(QStringLiteral("status"), rgpAtivo->valor());
    setColumnValue(QStringLiteral("LiberaPreco"), rgLibPreco->valor());
    setColumnValue(QStringLiteral("LiberaAtraso"), rgAtraso->valor());
    setColumnValue(QStringLiteral("AlteraJuros"), rgAltera->valor());
    setColumnValue(QStringLiteral("ExcluiPedido"), rgExclui->valor());
    return true;
}

// The success message waits for the base save to return true; after a failure nothing more is said
// here.
bool TfrmCadastroUsuario::btnSalvarClick()
{
    if (!RegisterForm::btnSalvarClick())
        return false;
    Dialogs::information(QStringLiteral("Registro salvo com sucesso."), QStringLiteral("Atenção"));
    return true;
}

void TfrmCadastroUsuario::btnCancelarClick()
{
    RegisterForm::btnCancelarClick();
    // With no row to return to, the unbound inputs would go on showing the abandoned entry, so
    // they are emptied here.
    if (!hasCurrentRow())
        limpaProprios();
}
