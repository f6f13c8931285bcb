/*
 * Edits the groups of management accounts on top of RegisterForm and lets one save, cancel or
 * deletion end the work of an opened screen. The three button methods do their part through the
 * base class and then set m_encerrado, directly or through encerra. stateChanged reads that flag
 * whenever it sets the buttons for browsing. Nothing sets the flag back, so only a new instance
 * starts with the buttons available.
 */
#include "tfrmcadastogrupocontas.h"

#include "platform/db.h"
#include "platform/dialogs.h"

#include <QPushButton>
#include <QTabWidget>

TfrmCadastoGrupoContas::TfrmCadastoGrupoContas(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCadastoGrupoContas"));
    setWindowTitle(QStringLiteral("Cadasto de Grupo de Contas Gerencial"));
    setTable(QStringLiteral("cadgrupoconta"), QStringLiteral("codgrupoconta"));
    addEdit(QStringLiteral("edtCodGrupoConta"), QStringLiteral("Código:"), QStringLiteral("codgrupoconta"),
            FieldKind::Integer)
        .readOnly();
    addEdit(QStringLiteral("edtDescricao"), QStringLiteral("Descrição:"), QStringLiteral("descricao"), FieldKind::Upper, 50)
        .required(QStringLiteral("Por favor, informe a descrição do grupo."));
    edtCodGrupoConta = field(QStringLiteral("codgrupoconta"))->lineEdit();
    edtDescricao = field(QStringLiteral("descricao"))->lineEdit();
    addListColumn(QStringLiteral("codgrupoconta"), QStringLiteral("Código"));
    addListColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addSearchColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), QStringLiteral("Digite a descrição do grupo:"));
    setDeleteQuestion(QStringLiteral("Tem certeza de que quer excluir esse registro?"));
    setDeletedMessage(QStringLiteral("Registro excluído com sucesso."));
    setDeleteDeclinedMessage(QStringLiteral("Operação abortada com sucesso."));
    setDeleteWhileEditing(true);
    // The grid and the boxes show one table: the grid's current row is the
    // group the buttons act on.
    setCurrentRowIsRecord(true);
    PageControl1->setCurrentWidget(tabDetalhes);
    setState(State::Browse);
    // The buttons act on the first group from the start.
    const QVariant primeiro =
        Db::scalar(QStringLiteral("SELECT codgrupoconta FROM cadgrupoconta ORDER BY codgrupoconta LIMIT 1"));
    // An empty table gives no key, and then no group is located.
    if (primeiro.isValid() && !primeiro.isNull())
        locate(primeiro);
}

void TfrmCadastoGrupoContas::stateChanged()
{
    switch (state()) {
    case State::Browse:
        btnSalvar->setEnabled(!m_encerrado);
        btnCancelar->setEnabled(!m_encerrado);
        btnAlterar->setEnabled(!m_encerrado && hasCurrentRow());
        btnExcluir->setEnabled(!m_encerrado && hasCurrentRow());
        break;
    case State::New:
        btnExcluir->setEnabled(false);
        break;
    // Deletion stays available during a change, in step with setDeleteWhileEditing in the
    // constructor.
    case State::Edit:
        btnExcluir->setEnabled(hasCurrentRow());
        break;
    }
}

void TfrmCadastoGrupoContas::encerra()
{
    // Called on the base class by name: the override in this class would call encerra again.
    if (state() != State::Browse)
        RegisterForm::btnCancelarClick();
    // Set before setState, because stateChanged reads it to disable the buttons.
    m_encerrado = true;
    setState(State::Browse);
}

bool TfrmCadastoGrupoContas::btnSalvarClick()
{
    if (!btnSalvar->isEnabled())
        return false;
    // At opening nothing is being typed: the group shown stays as stored.
    const bool grava = state() != State::Browse;
    // A refused save leaves the state and the flag alone, so the person can correct the text and
    // try again.
    if (grava && !RegisterForm::btnSalvarClick())
        return false;
    m_encerrado = true;
    setState(State::Browse);
    Dialogs::information(QStringLiteral("Registro salvo com sucesso."), QStringLiteral("Atenção"));
    // True only when a row was written; pressed while browsing, the message appears but the result
    // is false.
    return grava;
}

void TfrmCadastoGrupoContas::btnCancelarClick()
{
    if (!btnCancelar->isEnabled())
        return;
    encerra();
    Dialogs::information(QStringLiteral("Operação cancelada com sucesso."), QStringLiteral("Atenção"));
}

bool TfrmCadastoGrupoContas::btnExcluirClick()
{
    if (!btnExcluir->isEnabled() || !hasCurrentRow())
        return false;
    const bool excluiu = RegisterForm::btnExcluirClick();
    // Runs for a declined deletion too, and drops any change still being typed.
    encerra();
    return excluiu;
}
