/*
 * Drives a screen that edits one table row at a time beside a searchable list. A screen calls
 * setTable before binding fields, because bind takes the table name and key mode from it. After
 * that setState decides which buttons, fields and tabs can be used: readRow leaves a row at rest
 * in Browse, btnNovoClick and btnAlterarClick lead to New and Edit, and saving or cancelling leads
 * back. Saves and deletes run in Db::emTransacao together with beforeWrite, afterSave and
 * afterDelete, and a failed save puts m_currentKey back.
 */
#include "registerform.h"

#include "platform/leituranumeros.h"
#include "maskeddateedit.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/emtransacao.h"
#include "platform/listachaves.h"
#include "platform/leituranumeros.h"
#include "platform/marcalivrocaixa.h"
#include "shell/teclas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>
#include <QDateEdit>

namespace {

using Db::checkedName;
using Db::quoted;

// Turns a label into the name used for the field in messages: "&Nome :" becomes "Nome". The second
// trim takes the blank that stood before the colon.
QString captionOf(const QString &label)
{
    QString c = label;
    c.remove(QLatin1Char('&'));
    c = c.trimmed();
    while (c.endsWith(QLatin1Char(':')))
        c.chop(1);
    return c.trimmed();
}

QPushButton *toolButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);   // Enter belongs to the fields, not to a default button
    return b;
}

} // namespace

RegisterForm::RegisterForm(QWidget *owner) : TfrmModelo(owner)
{
    auto *bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    // Each button also answers to the key its caption shows (FormKeyDown).
    btnNovo = toolButton(Panel1, "btnNovo", QStringLiteral("&Novo [F1]"));
    btnAlterar = toolButton(Panel1, "btnAlterar", QStringLiteral("&Alterar [F2]"));
    btnSalvar = toolButton(Panel1, "btnSalvar", QStringLiteral("&Salvar [F5]"));
    btnCancelar = toolButton(Panel1, "btnCancelar", QStringLiteral("&Cancelar [F6]"));
    btnExcluir = toolButton(Panel1, "btnExcluir", QStringLiteral("E&xcluir [F8]"));
    btnSair = toolButton(Panel1, "btnSair", QStringLiteral("Sair [ESC]"));
    for (QPushButton *b : {btnNovo, btnAlterar, btnSalvar, btnCancelar, btnExcluir, btnSair})
        bar->addWidget(b);
    bar->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tabDetalhes = new QWidget;
    tabDetalhes->setObjectName(QStringLiteral("tabDetalhes"));
    tabListagem = new QWidget;
    tabListagem->setObjectName(QStringLiteral("tabListagem"));
    PageControl1->addTab(tabDetalhes, QStringLiteral("Detalhes"));
    PageControl1->addTab(tabListagem, QStringLiteral("Listagem"));
    auto *body = new QVBoxLayout(Panel2);
    body->setContentsMargins(2, 2, 2, 2);
    body->addWidget(PageControl1);

    // The search widgets belong to the SearchList; the form keeps pointers to them and only lays
    // them out.
    m_list = new SearchList(tabListagem);
    lblPesquisa = m_list->lblPesquisa;
    edtPesquisa = m_list->edtPesquisa;
    cbxPesquisa = m_list->cbxPesquisa;
    DBGrid1 = m_list->DBGrid1;
    auto *listLay = new QVBoxLayout(tabListagem);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(lblPesquisa);
    searchRow->addWidget(edtPesquisa, 1);
    searchRow->addWidget(cbxPesquisa);
    listLay->addLayout(searchRow);
    listLay->addWidget(DBGrid1, 1);
    listLay->addWidget(m_list->lblQuantidade);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });
    // An activated row is chosen and opened on the details tab, while a mere move in the grid goes
    // to followCurrentRow, which ignores it unless m_currentRowIsRecord is on.
    connect(m_list, &SearchList::activated, this, [this](const QVariant &key) { locate(key); });
    connect(m_list, &SearchList::currentChanged, this, [this](const QVariant &key) { followCurrentRow(key); });
    connect(m_list, &SearchList::failed, this, [](const QString &message) { Dialogs::error(message); });

    setState(State::Browse);
}

RegisterForm::~RegisterForm() = default;

// ---------------------------------------------------------------- declaration

void RegisterForm::setTable(const QString &table, const QString &keyColumn, KeyMode mode)
{
    // Table and column names become part of the SQL text, since a placeholder can stand only for a
    // value; that is why they pass through checkedName here and in bind.
    m_table = checkedName(table);
    m_key = checkedName(keyColumn);
    m_keyMode = mode;
    m_list->setTable(m_table, m_key);
}

FieldBinding &RegisterForm::bind(const QString &column, QWidget *widget, FieldKind kind)
{
    // Each binding is held by its own pointer, so the reference returned here stays good while
    // later fields are added.
    m_fields.push_back(std::make_unique<FieldBinding>(checkedName(column), widget, kind));
    FieldBinding &f = *m_fields.back();
    f.table(m_table);
    if (m_keyMode == KeyMode::AutoIncrement && column.compare(m_key, Qt::CaseInsensitive) == 0)
        f.readOnly();
    f.setEditable(m_state != State::Browse);
    // What the person types (never what the program writes) into a row open
    // for typing puts it in edit.
    auto typed = [this] {
        if (m_openForTyping)
            editFromTyping();
    };
    // textEdited, activated and clicked are not emitted when setText, setCurrentIndex or
    // setChecked changes the value, so these three need no further test.
    if (auto *e = qobject_cast<QLineEdit *>(widget))
        connect(e, &QLineEdit::textEdited, this, typed);
    else if (auto *c = qobject_cast<QComboBox *>(widget))
        connect(c, &QComboBox::activated, this, typed);
    else if (auto *b = qobject_cast<QCheckBox *>(widget))
        connect(b, &QCheckBox::clicked, this, typed);
    else if (auto *d = qobject_cast<QDateEdit *>(widget))
        connect(d, &QDateEdit::dateChanged, this, [d, typed] {
            // dateChanged, like textChanged of the memo below, also fires when readRecord fills
            // the widget; the focus tells typing from loading.
            if (d->hasFocus())
                typed();
        });
    else if (auto *p = qobject_cast<QPlainTextEdit *>(widget))
        connect(p, &QPlainTextEdit::textChanged, this, [p, typed] {
            if (p->hasFocus())
                typed();
        });
    return f;
}

QFormLayout *RegisterForm::detailsForm()
{
    // Made at first use, so a screen that adds no row through placeOnDetails can still give
    // tabDetalhes a layout of its own.
    if (!m_detailsForm)
        m_detailsForm = new QFormLayout(tabDetalhes);
    return m_detailsForm;
}

QWidget *RegisterForm::placeOnDetails(const QString &label, QWidget *widget)
{
    if (label.isEmpty()) {
        detailsForm()->addRow(widget);
    } else {
        auto *l = new QLabel(label, tabDetalhes);
        l->setBuddy(widget);
        detailsForm()->addRow(l, widget);
    }
    return widget;
}

FieldBinding &RegisterForm::addEdit(const QString &objectName, const QString &label, const QString &column,
                                    FieldKind kind, int maxLength)
{
    auto *e = new QLineEdit(tabDetalhes);
    e->setObjectName(objectName);
    placeOnDetails(label, e);
    FieldBinding &f = bind(column, e, kind).caption(captionOf(label));
    if (maxLength > 0)
        f.maxLength(maxLength);
    return f;
}

FieldBinding &RegisterForm::addCombo(const QString &objectName, const QString &label, const QString &column,
                                     const QList<QPair<QString, QVariant>> &items, FieldKind kind)
{
    auto *c = new QComboBox(tabDetalhes);
    c->setObjectName(objectName);
    for (const auto &item : items)
        c->addItem(item.first, item.second);
    // QComboBox selects the first item added to it by itself; this returns it to no choice, so
    // that an untouched combo does not look answered.
    c->setCurrentIndex(-1);
    placeOnDetails(label, c);
    return bind(column, c, kind).caption(captionOf(label));
}

FieldBinding &RegisterForm::addCheck(const QString &objectName, const QString &text, const QString &column)
{
    auto *c = new QCheckBox(text, tabDetalhes);
    c->setObjectName(objectName);
    placeOnDetails(QString(), c);
    return bind(column, c, FieldKind::Flag).caption(captionOf(text));
}

FieldBinding &RegisterForm::addDate(const QString &objectName, const QString &label, const QString &column)
{
    auto *d = new MaskedDateEdit(tabDetalhes);
    d->setObjectName(objectName);
    placeOnDetails(label, d);
    return bind(column, d, FieldKind::Date).caption(captionOf(label));
}

FieldBinding &RegisterForm::addMemo(const QString &objectName, const QString &label, const QString &column,
                                    FieldKind kind)
{
    auto *p = new QPlainTextEdit(tabDetalhes);
    p->setObjectName(objectName);
    placeOnDetails(label, p);
    return bind(column, p, kind).caption(captionOf(label));
}

void RegisterForm::addListColumn(const QString &column, const QString &title, const QString &format)
{
    m_list->addColumn(column, title, format);
}

void RegisterForm::addSearchColumn(const QString &column, const QString &caption, const QString &prompt)
{
    m_list->addSearchColumn(column, caption, prompt);
}

void RegisterForm::setColumnValue(const QString &column, const QVariant &value)
{
    // The name is matched without regard to case, so a second call replaces the first value. In
    // btnSalvarClick the value wins over a field bound to the same column. Set it once the row is
    // open: btnNovoClick, btnCancelarClick and a successful readRow empty the list.
    checkedName(column);
    for (auto &cv : m_columnValues)
        if (cv.first.compare(column, Qt::CaseInsensitive) == 0) {
            cv.second = value;
            return;
        }
    m_columnValues.append({column, value});
}

void RegisterForm::setDeleteAllowed(bool on)
{
    m_deleteAllowed = on;
    btnExcluir->setVisible(on);
    // Run again with the same state so that the buttons follow the new permission at once; the
    // other switches below do the same.
    setState(m_state);
}

void RegisterForm::setDeleteWhileEditing(bool on)
{
    m_deleteWhileEditing = on;
    setState(m_state);
}

void RegisterForm::setEditAllowed(bool on)
{
    m_editAllowed = on;
    setState(m_state);
}

void RegisterForm::setConfereLidoNaTela(LidoNaTela::Tabela tabela, const QString &nome)
{
    m_lidoNaTela = tabela;
    m_nomeLidoNaTela = nome;
}

void RegisterForm::setCurrentRowIsRecord(bool on)
{
    m_currentRowIsRecord = on;
    setState(m_state);
}

FieldBinding *RegisterForm::field(const QString &column) const
{
    for (const auto &f : m_fields)
        if (f->column().compare(column, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

// ---------------------------------------------------------------- states

void RegisterForm::setState(State state)
{
    m_state = state;
    // Any state change ends open-for-typing. As readRow finishes with setState, openForTyping has
    // to be called after the row was read.
    m_openForTyping = false;
    const bool browse = state == State::Browse;
    // A row only moved to in the list is shown, not yet chosen for the buttons.
    const bool located = hasCurrentRow() && (m_chosen || !m_currentRowIsRecord);
    btnNovo->setEnabled(browse);
    btnAlterar->setEnabled(browse && located && m_editAllowed);
    btnSalvar->setEnabled(!browse);
    btnCancelar->setEnabled(!browse);
    // Excluir normally works on a row at rest; with m_deleteWhileEditing it works only in Edit. In
    // New neither case allows it, as the row does not exist yet.
    const bool deleteNow = m_deleteWhileEditing ? state == State::Edit : browse;
    btnExcluir->setEnabled(m_deleteAllowed && located && deleteNow);
    btnSair->setEnabled(browse);
    for (const auto &f : m_fields) {
        // A typed key is fixed once the row exists: the update finds the row by it.
        const bool fixedKey = state == State::Edit && f->column().compare(m_key, Qt::CaseInsensitive) == 0;
        f->setEditable(!browse && !fixedKey);
    }
    // The list would replace the row being typed: it waits for Salvar or Cancelar.
    PageControl1->setTabEnabled(PageControl1->indexOf(tabListagem), browse);
    stateChanged();
}

void RegisterForm::openForTyping()
{
    if (m_state != State::Browse || !hasCurrentRow() || !m_editAllowed)
        return;
    // The state stays Browse and the buttons stay as they are; only the fields open, except the
    // key. The first change made by the person reaches editFromTyping, which moves to Edit without
    // the fresh read that btnAlterarClick does.
    m_openForTyping = true;
    for (const auto &f : m_fields)
        f->setEditable(f->column().compare(m_key, Qt::CaseInsensitive) != 0);
    stateChanged();
}

bool RegisterForm::editFromTyping()
{
    if (m_state == State::Browse && m_openForTyping)
        setState(State::Edit);   // the fields keep what they show: the row was read when it was opened
    // True means the fields may be changed now, which also holds when the form was already in New
    // or Edit.
    return m_state != State::Browse;
}

void RegisterForm::showEvent(QShowEvent *event)
{
    TfrmModelo::showEvent(event);
    // The list is loaded at the first show and not in the constructor, where the table and columns
    // are not yet declared. Later shows keep the list and the row as they are.
    if (!m_loaded) {
        m_loaded = true;
        setState(m_state);
        refreshList();
    }
}

bool RegisterForm::FormKeyDown(QKeyEvent *event)
{
    if (TfrmModelo::FormKeyDown(event))
        return true;
    // The tool bar's keys, after the base form's own, each only while its
    // button could be pressed; Esc while editing is swallowed so that an
    // edit is never dropped by it.
    auto aperta = [](QPushButton *b, auto acao) {
        if (b->isEnabled() && b->isVisible())
            acao();
        // The key counts as handled even when the button is off, so it does not go on to another
        // handler. The visibility test covers Excluir hidden by setDeleteAllowed.
        return true;
    };
    switch (event->key()) {
    case Qt::Key_F1:
        return aperta(btnNovo, [this] { btnNovoClick(); });
    case Qt::Key_F2:
        return aperta(btnAlterar, [this] { btnAlterarClick(); });
    case Qt::Key_F5:
        return aperta(btnSalvar, [this] { btnSalvarClick(); });
    case Qt::Key_F6:
        return aperta(btnCancelar, [this] { btnCancelarClick(); });
    case Qt::Key_F8:
        return aperta(btnExcluir, [this] { btnExcluirClick(); });
    case Qt::Key_Escape:
        return aperta(btnSair, [this] { btnSairClick(); });
    default:
        break;
    }
    if (!isEnter(event))
        return false;
    QWidget *f = focusWidget();
    if (f == DBGrid1) {   // Enter on the list acts as a double click
        m_list->activateCurrent();
        return true;
    }
    // Enter in the search box only moves to the grid; a second Enter there opens the row.
    if (f == edtPesquisa) {
        DBGrid1->setFocus();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- fields

void RegisterForm::readRecord(const QSqlRecord &record)
{
    // A bound column the record lacks is cleared, otherwise the value of the row shown before
    // would stay on the screen.
    for (const auto &f : m_fields) {
        const int i = record.indexOf(f->column());
        if (i >= 0)
            f->setValue(record.value(i));
        else
            f->clear();
    }
}

void RegisterForm::clearFields()
{
    for (const auto &f : m_fields)
        f->clear();
}

void RegisterForm::focusFirstField()
{
    // The page that holds the field is brought to the front first, as a widget on a hidden page
    // cannot take the keyboard.
    for (const auto &f : m_fields)
        if (f->widget()->isEnabled()) {
            for (int i = 0; i < PageControl1->count(); ++i)
                if (PageControl1->widget(i)->isAncestorOf(f->widget()))
                    PageControl1->setCurrentIndex(i);
            f->widget()->setFocus();
            return;
        }
}

bool RegisterForm::checkFields()
{
    // Shows the message, turns to the field's page and focuses it. It returns false so that the
    // checks below can return its result directly; they stop at the first field refused.
    auto refuse = [this](FieldBinding *f, const QString &message) {
        Dialogs::warning(message);
        for (int i = 0; i < PageControl1->count(); ++i)
            if (PageControl1->widget(i)->isAncestorOf(f->widget()))
                PageControl1->setCurrentIndex(i);
        f->widget()->setFocus();
        return false;
    };
    for (const auto &f : m_fields) {
        const bool isKey = f->column().compare(m_key, Qt::CaseInsensitive) == 0;
        // The database draws this key, so it is rightly empty in a new row.
        if (isKey && m_keyMode == KeyMode::AutoIncrement)
            continue;
        const QString problem = f->problem();
        if (!problem.isEmpty())
            return refuse(f.get(), problem);
        // A typed key is required in a new row even when its binding does not say so, since the
        // row is found by it afterwards.
        if ((f->isRequired() || (isKey && m_state == State::New)) && f->isEmpty())
            return refuse(f.get(), f->requiredMessage());
    }
    return true;
}

// ---------------------------------------------------------------- actions

bool RegisterForm::locate(const QVariant &key)
{
    return readRow(key, true);
}

bool RegisterForm::readRow(const QVariant &key, bool choose)
{
    // Refused while a row is being typed, because readRecord would overwrite the fields. Callers
    // that finish an edit must set m_state to Browse first.
    if (m_state != State::Browse || !key.isValid())
        return false;
    std::optional<QSqlRecord> row;
    QString error;
    try {
        row = Db::first(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(quoted(m_table), quoted(m_key)), {key});
    } catch (const Db::Error &e) {
        error = e.message();
    }
    if (!row) {
        // Said, and on a row gone the list read again.
        const auto tell = [this, error] {
            // `error` is captured by value because the timer below runs this after readRow has
            // returned.
            if (!error.isEmpty()) {
                Dialogs::error(error);
                return;
            }
            Dialogs::warning(QStringLiteral("Este registro não existe mais: outra estação pode tê-lo excluído."));
            refreshList();
        };
        if (choose) {
            // m_currentKey and m_record are left as they were; a caller that must not keep them,
            // such as btnCancelarClick, clears them itself.
            tell();
            return false;
        }
        // The grid's current row could not be read: no other row stays
        // behind it for the buttons. Told once the grid has finished moving
        // (it is in the middle of a click or a key).
        m_currentKey = QVariant();
        m_record = QSqlRecord();
        m_columnValues.clear();
        clearFields();
        setState(State::Browse);
        QTimer::singleShot(0, this, tell);
        return false;
    }
    m_record = *row;
    // The key is kept as the database returned it, not as the caller passed it.
    m_currentKey = m_record.value(m_key);
    m_columnValues.clear();
    readRecord(m_record);
    if (choose) {
        // Set before setState below, which reads it to enable Alterar and Excluir.
        m_chosen = true;
        PageControl1->setCurrentWidget(tabDetalhes);
    }
    // The fields are filled and the column values empty at this point, so what afterLocate sets
    // with setColumnValue survives.
    afterLocate();
    setState(State::Browse);
    return true;
}

void RegisterForm::followCurrentRow(const QVariant &key)
{
    // Only a row at rest follows the grid: a row being typed keeps its row
    // (the list is out of reach then anyway).
    if (!m_currentRowIsRecord || m_state != State::Browse || key == m_currentKey)
        return;
    // Shown without being chosen, so the list tab stays in front while the person moves through
    // the rows.
    readRow(key, false);
}

void RegisterForm::refreshList()
{
    // When the grid's row is the record, the refresh is given the key to stay on; otherwise the
    // list is simply read again.
    if (m_currentRowIsRecord && hasCurrentRow())
        m_list->refreshKeeping(m_currentKey);
    else
        m_list->refresh();
}

void RegisterForm::btnNovoClick()
{
    if (m_state != State::Browse)
        return;
    // The order matters: old values go first, then the bindings' defaults, then newDefaults, which
    // can replace a default or call setColumnValue. m_currentKey is not touched, so Cancelar can
    // return to the row shown before.
    m_columnValues.clear();
    clearFields();
    for (const auto &f : m_fields)
        if (f->defaultValue().isValid())
            f->setValue(f->defaultValue());
    PageControl1->setCurrentWidget(tabDetalhes);
    newDefaults();
    setState(State::New);
    focusFirstField();
}

void RegisterForm::btnAlterarClick()
{
    if (m_state != State::Browse || !hasCurrentRow() || !m_editAllowed)
        return;
    // Read the row again: another workstation may have changed it meanwhile.
    if (!locate(m_currentKey))
        return;
    setState(State::Edit);
    focusFirstField();
}

// Needs m_currentKey set and runs inside the transaction of the save or delete, so the marks stand
// or fall with the row. A table known as a name register is marked by its code, a counted table by
// the row; for other tables nothing happens.
void RegisterForm::marcaLivroCaixa(bool chaveEntraOuSai)
{
    // A row the cash book counts, or a name its rows need: the days it
    // stands on are summed again (the row's days before a change or removal,
    // after an insert or change). A name's rows change only when the name
    // comes or goes: a change never touches the key.
    if (const auto c = MarcaLivroCaixa::CadastroDaTabela(m_table)) {
        if (chaveEntraOuSai)
            MarcaLivroCaixa::Codigo(*c, m_currentKey);
    }
    else if (const auto t = MarcaLivroCaixa::TabelaContada(m_table))
        MarcaLivroCaixa::Linhas(*t, quoted(m_key) + QStringLiteral(" = ?"), {m_currentKey});
}

bool RegisterForm::btnSalvarClick()
{
    if (m_state == State::Browse)
        return false;
    if (!checkFields())
        return false;
    // beforeSave may end the edit itself; with the form back in Browse there is nothing left to
    // write.
    if (!beforeSave() || m_state == State::Browse)
        return false;

    const bool inserting = m_state == State::New;
    // Taken from the fields inside the transaction, after beforeWrite (which
    // may fill one, e.g. a code drawn under a lock); every run reads them again.
    const auto write = [&] {
        QStringList columns;
        QVariantList values;
        for (const auto &f : m_fields) {
            // The key is left out when the database draws it and in every update, where it serves
            // only to find the row.
            const bool isKey = f->column().compare(m_key, Qt::CaseInsensitive) == 0;
            if (isKey && (m_keyMode == KeyMode::AutoIncrement || !inserting))
                continue;
            bool overridden = false;
            // A column set through setColumnValue is skipped here and added below, otherwise it
            // would stand twice in the statement. With a field "valor" and setColumnValue("VALOR",
            // 10), only VALOR is listed, with 10.
            for (const auto &cv : std::as_const(m_columnValues))
                overridden = overridden || cv.first.compare(f->column(), Qt::CaseInsensitive) == 0;
            if (overridden)
                continue;
            columns << f->column();
            values << f->value();
        }
        for (const auto &cv : std::as_const(m_columnValues)) {
            columns << cv.first;
            values << cv.second;
        }
        if (inserting) {
            QStringList names;
            for (const QString &c : std::as_const(columns))
                names << quoted(c);
            Db::exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(quoted(m_table), names.join(QStringLiteral(", ")), Db::placeholders(columns.size())),
                     values);
            // LAST_INSERT_ID belongs to the connection and is read right after the insert, before
            // another statement can change it. The marking that follows needs this key.
            if (m_keyMode == KeyMode::AutoIncrement)
                m_currentKey = Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()"));
            else
                m_currentKey = field(m_key)->value();
            marcaLivroCaixa();
        } else if (!columns.isEmpty()) {
            // Marked before and after the update because the change may move the row to another
            // day: from the 3rd to the 5th, this call marks the 3rd and the one after the update
            // marks the 5th.
            marcaLivroCaixa(false);
            QStringList sets;
            for (const QString &c : std::as_const(columns))
                sets << quoted(c) + QStringLiteral(" = ?");
            // Goes last, as the WHERE placeholder does: with columns nome and uf the values are
            // nome, uf, key.
            values << m_currentKey;
            Db::exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                         .arg(quoted(m_table), sets.join(QStringLiteral(", ")), quoted(m_key)),
                     values);
            marcaLivroCaixa(false);
        }
    };

    // beforeWrite said no: what it did is undone, nothing is written.
    struct WriteRefused
    {
    };
    // An insert sets m_currentKey inside the transaction; after a rollback that key would point to
    // a row that does not exist.
    const QVariant previousKey = m_currentKey;
    // Told once the transaction has let the row go.
    QString mudouNaOutra;
    try {
        // A conflicting writer runs it all again, from the key as it was.
        Db::emTransacao([&] {
            m_currentKey = previousKey;
            // Runs again at each repetition of the transaction, so what it does outside the
            // database must bear being done twice.
            if (!beforeWrite())
                throw WriteRefused();
            // A new row has no stored version to compare with. In an edit the comparison comes
            // before the write, which would otherwise replace what another workstation saved.
            if (!inserting && m_lidoNaTela) {
                mudouNaOutra = confereComoLido(true);
                if (!mudouNaOutra.isEmpty())
                    throw WriteRefused();
            }
            write();
            // Still inside the transaction, with m_currentKey already set for a new row: an
            // exception thrown here undoes the write too.
            afterSave();
        });
    } catch (const WriteRefused &) {
        // m_state is not changed on any failure path, so the form stays in New or Edit with the
        // typed values, ready for another try.
        m_currentKey = previousKey;
        if (!mudouNaOutra.isEmpty())
            Dialogs::warning(mudouNaOutra);
        return false;
    } catch (const Db::Error &e) {
        m_currentKey = previousKey;
        // saveRefused gets the error first; when it returns true the general message is not shown.
        if (!saveRefused(e))
            Dialogs::error(e.message());
        return false;
    } catch (const std::exception &e) {
        m_currentKey = previousKey;
        Dialogs::error(QString::fromLocal8Bit(e.what()));
        return false;
    }

    // Assigned directly because locate works only in Browse. The row is then read back, so the
    // screen shows what was stored, and locate's own setState updates the buttons. The save counts
    // as done even if this reading fails.
    m_state = State::Browse;
    const QVariant saved = m_currentKey;
    locate(saved);
    refreshList();
    return true;
}

void RegisterForm::btnCancelarClick()
{
    if (m_state == State::Browse)
        return;
    // Values set for the abandoned edit must not reach the next save.
    m_columnValues.clear();
    m_state = State::Browse;
    // Read again as stored; a row only moved to in the list stays unchosen.
    const bool chosen = m_chosen;
    // After a Novo on an empty form there is no row to return to, and the row may also have gone
    // meanwhile; both cases leave an empty form.
    if (!hasCurrentRow() || !locate(m_currentKey)) {
        m_currentKey = QVariant();
        m_record = QSqlRecord();
        clearFields();
    }
    // locate marks the row as chosen, so the earlier mark is put back, and setState must run again
    // below for the buttons to follow it.
    m_chosen = chosen;
    PageControl1->setCurrentWidget(tabDetalhes);
    setState(State::Browse);
}

// Compares the stored row with m_record as it was read and returns the message to show, or an
// empty text when nothing changed. It dereferences m_lidoNaTela, so callers test that first. The
// key is left out of the compared columns because it is what finds the row.
QString RegisterForm::confereComoLido(bool edicao)
{
    QList<LidoNaTela::Coluna> colunas;
    for (const auto &f : m_fields)
        if (f->column().compare(m_key, Qt::CaseInsensitive) != 0)
            colunas.append({f->column(), f->caption()});
    // A delete removes only a row still open, at the amount and owner shown
    // (said first: what matters of a money row that goes), and as shown.
    LidoNaTela::Conferencia c;
    const QStringList conferidas = LidoNaTela::ColunasConferidas(*m_lidoNaTela);
    // The first two checked columns supply the amount, turned into cents, and the owner. This step
    // is skipped when the record lacks either column; the full comparison below runs only if
    // nothing was found here.
    if (!edicao && m_record.indexOf(conferidas.at(0)) >= 0 && m_record.indexOf(conferidas.at(1)) >= 0)
        c = LidoNaTela::Confere(*m_lidoNaTela,
                                {{m_currentKey.toLongLong(), Centavos(m_record.value(conferidas.at(0)).toDouble()),
                                  m_record.value(conferidas.at(1)).toLongLong()}});
    if (!c.mudou())
        c = LidoNaTela::Confere(*m_lidoNaTela, m_currentKey.toLongLong(), m_record, colunas);
    if (!c.mudou())
        return {};
    return edicao ? LidoNaTela::MensagemEdicao(c, m_nomeLidoNaTela) : LidoNaTela::Mensagem(c, m_nomeLidoNaTela);
}

bool RegisterForm::btnExcluirClick()
{
    // The button's state carries the rules of setState, so a direct call is held to the same
    // conditions as a click.
    if (!btnExcluir->isEnabled() || !hasCurrentRow())
        return false;
    if (!Dialogs::question(m_deleteQuestion, m_deleteCaption)) {
        if (!m_deleteDeclinedMessage.isEmpty())
            Dialogs::information(m_deleteDeclinedMessage);
        return false;
    }
    // Runs after the person confirmed but before the transaction, so a delete that fails later
    // does not undo what it did.
    if (!beforeDelete())
        return false;
    struct DeleteRefused
    {
    };
    QString mudouNaOutra;
    try {
        Db::emTransacao([&] {
            // Deleted only as shown: a row another workstation changed or
            // deleted meanwhile is left as it is.
            if (m_lidoNaTela) {
                mudouNaOutra = confereComoLido(false);
                if (!mudouNaOutra.isEmpty())
                    throw DeleteRefused();
            }
            // Has to come before the DELETE, while the row is still there to tell which days it
            // stood on.
            marcaLivroCaixa();
            Db::exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(m_table), quoted(m_key)), {m_currentKey});
            // m_currentKey still holds the deleted key here, and an exception takes the delete
            // back.
            afterDelete();
        });
    } catch (const DeleteRefused &) {
        // The list is read again so that it shows the row as it now stands, or no longer shows it.
        Dialogs::warning(mudouNaOutra);
        refreshList();
        return false;
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return false;
    }
    // Cleared only after the transaction has succeeded, and before refreshList, which would
    // otherwise try to keep the grid on the deleted key.
    m_currentKey = QVariant();
    m_record = QSqlRecord();
    m_chosen = false;
    m_columnValues.clear();
    clearFields();
    PageControl1->setCurrentWidget(tabDetalhes);
    setState(State::Browse);
    refreshList();
    if (!m_deletedMessage.isEmpty())
        Dialogs::information(m_deletedMessage);
    return true;
}

void RegisterForm::btnSairClick()
{
    reject();   // an edit not saved is dropped
}
