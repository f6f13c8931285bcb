#include "tfrmcadastogrupocontas.h"

#include "platform/dialogs.h"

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
    PageControl1->setCurrentWidget(tabDetalhes);
    setState(State::Browse);
}

bool TfrmCadastoGrupoContas::btnSalvarClick()
{
    if (!RegisterForm::btnSalvarClick())
        return false;
    Dialogs::information(QStringLiteral("Registro salvo com sucesso."), QStringLiteral("Atenção"));
    return true;
}

void TfrmCadastoGrupoContas::btnCancelarClick()
{
    if (state() == State::Browse)
        return;
    RegisterForm::btnCancelarClick();
    Dialogs::information(QStringLiteral("Operação cancelada com sucesso."), QStringLiteral("Atenção"));
}
