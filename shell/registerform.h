#pragma once
#include "fieldbinding.h"
#include "platform/db.h"
#include "platform/lidonatela.h"
#include "searchdialog.h"
#include "tfrmmodelo.h"

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

// The register screen every master-data table uses: a tool bar (Novo,
// Alterar, Salvar, Cancelar, Excluir, Sair) whose buttons follow the states
// browse / new / edit, a "Detalhes" tab with the row's fields and a
// "Listagem" tab with the searchable list.
//
// A concrete register only declares, in its constructor: caption, table and
// key (setTable), its fields (addEdit/addCombo/addCheck/addDate/addMemo or
// bind for a widget it places itself), the list columns and search columns,
// and overrides the hooks for its own rules (newDefaults, beforeSave,
// afterSave, beforeDelete, afterLocate, stateChanged).
//
// Save writes every bound field (and the values given with setColumnValue)
// with bound values in one transaction; the key of an auto-increment table
// is read back. Errors of the database are shown in the error box and leave
// the screen in the state it was.
class RegisterForm : public TfrmModelo
{
    Q_OBJECT
public:
    enum class State { Browse, New, Edit };
    enum class KeyMode {
        AutoIncrement,   // the database gives the key on insert
        Typed,           // the key is a bound field filled by the person or by newDefaults
    };

    explicit RegisterForm(QWidget *owner = nullptr);
    ~RegisterForm() override;

    State state() const { return m_state; }
    bool hasCurrentRow() const { return m_currentKey.isValid(); }
    QVariant currentKey() const { return m_currentKey; }
    // The located row as last read from the database (every column).
    const QSqlRecord &currentRecord() const { return m_record; }
    FieldBinding *field(const QString &column) const;
    SearchList *list() const { return m_list; }

    // What the buttons do; a screen with a flow of its own overrides one.
    virtual void btnNovoClick();
    virtual void btnAlterarClick();
    virtual bool btnSalvarClick();   // true when stored
    virtual void btnCancelarClick();
    virtual bool btnExcluirClick();   // true when deleted
    virtual void btnSairClick();

    // Reads the row with this key into the fields, shows "Detalhes" and
    // enables "Alterar". False (and nothing changes) when there is no such row.
    bool locate(const QVariant &key);
    // Runs the list's search again; on a register whose list is its table
    // the record's row stays the current one.
    void refreshList();
    bool currentRowIsRecord() const { return m_currentRowIsRecord; }

    // Tool bar.
    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnSair = nullptr;
    // Tabs.
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabDetalhes = nullptr;
    QWidget *tabListagem = nullptr;
    // The list (owned by `list()`).
    QLabel *lblPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QComboBox *cbxPesquisa = nullptr;
    QTableView *DBGrid1 = nullptr;

protected:
    // Declaration.
    void setTable(const QString &table, const QString &keyColumn, KeyMode mode = KeyMode::AutoIncrement);
    // Binds a widget the screen placed itself (on any tab).
    FieldBinding &bind(const QString &column, QWidget *widget, FieldKind kind);
    // Labelled widgets added to the "Detalhes" tab's form, in order. The
    // label's text (without its colon) names the field in messages.
    FieldBinding &addEdit(const QString &objectName, const QString &label, const QString &column, FieldKind kind,
                          int maxLength = 0);
    FieldBinding &addCombo(const QString &objectName, const QString &label, const QString &column,
                           const QList<QPair<QString, QVariant>> &items, FieldKind kind = FieldKind::Text);
    FieldBinding &addCheck(const QString &objectName, const QString &text, const QString &column);
    FieldBinding &addDate(const QString &objectName, const QString &label, const QString &column);
    FieldBinding &addMemo(const QString &objectName, const QString &label, const QString &column,
                          FieldKind kind = FieldKind::Text);
    QFormLayout *detailsForm();

    void addListColumn(const QString &column, const QString &title, const QString &format = {});
    void addSearchColumn(const QString &column, const QString &caption = {}, const QString &prompt = {});

    // A column written on save without a widget (registration date, user).
    // Cleared by "Novo", "Alterar" and "Cancelar": set it in newDefaults or beforeSave.
    void setColumnValue(const QString &column, const QVariant &value);

    // Texts and options of the delete.
    void setDeleteQuestion(const QString &text, const QString &caption = QStringLiteral("Pergunta"))
    {
        m_deleteQuestion = text;
        m_deleteCaption = caption;
    }
    void setDeletedMessage(const QString &text) { m_deletedMessage = text; }
    // Shown when the delete question is answered No ("" nothing).
    void setDeleteDeclinedMessage(const QString &text) { m_deleteDeclinedMessage = text; }
    void setDeleteAllowed(bool on);   // false: "Excluir" hidden, never deletes
    // Excluir enabled in the edit state too (not only on a located row in browse).
    void setDeleteWhileEditing(bool on);
    void setEditAllowed(bool on);     // false: a saved row is never changed here
    // The list is the table: the grid's current row is the record the fields
    // show and the buttons act on. Moving it (a click, the arrow keys, a
    // search) reads that row without leaving "Listagem"; a refresh keeps the
    // record's row current. "Alterar" and "Excluir" still wait for a first
    // choice (a double click, Enter, a save, or locate() called by the
    // screen) and then follow the current row. While a row is typed the
    // list is out of reach, so the edit is never moved to another row.
    // Without it (the default) only a double click or Enter changes the
    // record, and moving in the grid changes nothing.
    void setCurrentRowIsRecord(bool on);
    // A change writes every field back: on a table of money rows the save
    // first reads the row again under lock and compares every field with
    // the row as it was read here (LidoNaTela); one that another workstation
    // changed, or the row deleted, refuses the save naming it as `nome`
    // ("título"), nothing written and what was typed kept. Checked after
    // beforeWrite. A deletion, after beforeDelete, reads the row again under
    // lock too and deletes it only while it is open, at the amount and of the
    // owner read here, else refuses naming what changed.
    void setConfereLidoNaTela(LidoNaTela::Tabela tabela, const QString &nome);

    // Hooks of the concrete screen.
    virtual void newDefaults() {}                // after the declared defaults went in
    virtual bool beforeSave() { return true; }   // false stops the save (the screen says why)
    // Inside the save transaction, before the row is written: checks that must
    // see what other workstations committed (a duplicate). False stops the
    // save and undoes it (the screen says why).
    virtual bool beforeWrite() { return true; }
    virtual void afterSave() {}                  // inside the save transaction; currentKey() is set
    // The database refused the save (nothing was written). True when the
    // screen told the person itself (a duplicate key in its own words);
    // false shows the database's message.
    virtual bool saveRefused(const Db::Error &) { return false; }
    virtual bool beforeDelete() { return true; } // a guard: false refuses (the screen says why)
    virtual void afterDelete() {}                // inside the delete transaction
    virtual void afterLocate() {}                // a row was read into the fields
    virtual void stateChanged() {}               // after the buttons and fields followed the state

    void setState(State state);
    // Opens the fields of the located row for typing while the screen stays
    // in browse: reading a row this way locks nothing (the list stays
    // reachable), and the first change the person types puts it in edit,
    // keeping what was typed. Any change of state closes them again.
    void openForTyping();
    bool isOpenForTyping() const { return m_openForTyping; }
    // Puts a row open for typing in edit (a button that changes the row does
    // this before changing it); true when the screen is in new or edit.
    bool editFromTyping();
    bool FormKeyDown(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void marcaLivroCaixa(bool chaveEntraOuSai = true);
    // Reads the row into the fields; `choose` also shows "Detalhes" and
    // counts as the person's choice (see setCurrentRowIsRecord).
    bool readRow(const QVariant &key, bool choose);
    // The list's current row moved to `key` (setCurrentRowIsRecord).
    void followCurrentRow(const QVariant &key);
    void readRecord(const QSqlRecord &record);
    void clearFields();
    void focusFirstField();
    QWidget *placeOnDetails(const QString &label, QWidget *widget);
    bool checkFields();

    QString m_table;
    QString m_key;
    KeyMode m_keyMode = KeyMode::AutoIncrement;
    std::vector<std::unique_ptr<FieldBinding>> m_fields;
    QList<QPair<QString, QVariant>> m_columnValues;
    State m_state = State::Browse;
    QVariant m_currentKey;
    QSqlRecord m_record;
    SearchList *m_list = nullptr;
    QFormLayout *m_detailsForm = nullptr;
    QString m_deleteQuestion = QStringLiteral("Deseja excluir este registro?");
    QString m_deleteCaption = QStringLiteral("Pergunta");
    QString m_deletedMessage;
    QString m_deleteDeclinedMessage;
    bool m_deleteAllowed = true;
    bool m_deleteWhileEditing = false;
    bool m_editAllowed = true;
    bool m_loaded = false;
    bool m_openForTyping = false;
    bool m_currentRowIsRecord = false;
    bool m_chosen = false;   // a row was chosen (not only moved to) since the last deletion
    std::optional<LidoNaTela::Tabela> m_lidoNaTela;
    // The row shown compared, under lock, with the row stored (the declared
    // table's columns of the fields): the refusal's words, or empty.
    QString confereComoLido(bool edicao);
    QString m_nomeLidoNaTela;
};
