/*
 * Maintains the departments in caddepartamento through RegisterForm, insisting on a name and
 * keeping departments that products use. The constructor describes the fields, list and search to
 * the base class. The name is tested when its field is left and again in beforeSave. For a delete,
 * btnExcluirClick and beforeDelete share m_guardaConsultada, which tells an answer of No from a
 * later refusal.
 */
#include "tfrmcadastrodepartamento.h"

#include "telasdepartamento.h"

#include "platform/db.h"
#include "platform/dialogs.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kAtencao = QStringLiteral("Atenção");
const QString kDigiteNome = QStringLiteral("Por favor, digite o nome do departamento.");
} // namespace

TfrmCadastroDepartamento::TfrmCadastroDepartamento(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCadastroDepartamento"));
    setWindowTitle(QStringLiteral("Cadastro de Departamentos"));
    setTable(QStringLiteral("caddepartamento"), QStringLiteral("coddepto"));

    addEdit(QStringLiteral("edtCodDepto"), QStringLiteral("Código:"), QStringLiteral("coddepto"), FieldKind::Integer);
    addEdit(QStringLiteral("edtDepartamento"), QStringLiteral("Departamento:"), QStringLiteral("departamento"),
            FieldKind::Upper, 50);
    // field() looks up by column name, so both addEdit calls must come first.
    edtCodDepto = field(QStringLiteral("coddepto"))->lineEdit();
    edtDepartamento = field(QStringLiteral("departamento"))->lineEdit();
    AoSairDoCampo(edtDepartamento, [this](QWidget *proximo) { edtDepartamentoExit(proximo); });

    addListColumn(QStringLiteral("coddepto"), QStringLiteral("Código"));
    addListColumn(QStringLiteral("departamento"), QStringLiteral("Departamento"));
    addSearchColumn(QStringLiteral("departamento"), QStringLiteral("Departamento"),
                    QStringLiteral("Digite o nome do departamento:"));

    setDeleteQuestion(QStringLiteral("Tem certeza que quer excluir esse departamento?"));
    // Excluir belongs to "Alterar", as Novo/Alterar/Salvar/Cancelar do.
    setDeleteWhileEditing(true);

    PageControl1->setCurrentWidget(tabListagem);
    setState(State::Browse);
}

bool TfrmCadastroDepartamento::nomeVazio()
{
    return field(QStringLiteral("departamento"))->isEmpty();
}

void TfrmCadastroDepartamento::edtDepartamentoExit(QWidget *proximo)
{
    if (state() == State::Browse || !nomeVazio())
        return;
    // Leaving to give up the row is not a reason to insist on a name.
    if (proximo == btnCancelar || proximo == btnSair)
        return;
    Dialogs::information(kDigiteNome, kAtencao);
    edtDepartamento->setFocus();
}

bool TfrmCadastroDepartamento::beforeSave()
{
    if (nomeVazio()) {
        Dialogs::information(kDigiteNome, kAtencao);
        // The details page comes forward before the focus is set, because a field on a hidden page
        // cannot show the cursor.
        PageControl1->setCurrentWidget(tabDetalhes);
        edtDepartamento->setFocus();
        return false;
    }
    return true;
}

bool TfrmCadastroDepartamento::beforeDelete()
{
    // Set before the query, so that a refusal here is not taken by btnExcluirClick for an answer
    // of No.
    m_guardaConsultada = true;
    // One matching product is enough to refuse, hence the constant column and LIMIT 1.
    const bool temProdutos =
        Db::first(QStringLiteral("SELECT 1 FROM cadprod WHERE coddepto = ? LIMIT 1"), {currentKey()}).has_value();
    if (temProdutos) {
        Dialogs::warning(QStringLiteral("Existem produtos cadastrados neste departamento. Não posso excluir."),
                         kAtencao);
        return false;
    }
    return true;
}

bool TfrmCadastroDepartamento::btnExcluirClick()
{
    if (!btnExcluir->isEnabled() || !hasCurrentRow())
        return false;
    m_guardaConsultada = false;
    // The base returns false for more than one reason. When beforeDelete refused, the flag is true
    // and its warning was already shown, so the edit stays open and no second message appears.
    if (RegisterForm::btnExcluirClick()) {
        Dialogs::information(QStringLiteral("Departamento excluído com sucesso."), kAtencao);
        return true;
    }
    if (!m_guardaConsultada) {
        // The question was answered No.
        btnCancelarClick();
        Dialogs::information(QStringLiteral("Processo abortado com sucesso."), kAtencao);
    }
    return false;
}
