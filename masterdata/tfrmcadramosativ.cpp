/*
 * Registers branches of activity as a code and a description, leaving the list, the search and the
 * saving to RegisterForm. The constructor binds the two boxes and enters Browse last, once they
 * exist. beforeSave and beforeDelete then act as gates: each returns false after telling the
 * person why, or true to let the operation go on.
 */
#include "tfrmcadramosativ.h"

#include "platform/db.h"
#include "platform/dialogs.h"

#include <QLineEdit>
#include <QTabWidget>

TfrmCadRamosAtiv::TfrmCadRamosAtiv(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCadRamosAtiv"));
    setWindowTitle(QStringLiteral("Cadastro de Ramos de Atividade"));
    setTable(QStringLiteral("cadramosativ"), QStringLiteral("CodRamo"));

    addEdit(QStringLiteral("edtCodRamo"), QStringLiteral("Código:"), QStringLiteral("CodRamo"), FieldKind::Integer);
    addEdit(QStringLiteral("edtRamo"), QStringLiteral("Descrição:"), QStringLiteral("Ramo"), FieldKind::Upper, 30);
    edtCodRamo = field(QStringLiteral("CodRamo"))->lineEdit();
    edtRamo = field(QStringLiteral("Ramo"))->lineEdit();

    addListColumn(QStringLiteral("CodRamo"), QStringLiteral("Código"));
    addListColumn(QStringLiteral("Ramo"), QStringLiteral("Descrição"));
    addSearchColumn(QStringLiteral("Ramo"), QStringLiteral("Descrição"),
                    QStringLiteral("Digite o a Descrição do Ramo:"));

    setDeleteQuestion(QStringLiteral("Deseja excluir este registro?"));
    setDeleteWhileEditing(true);

    PageControl1->setCurrentWidget(tabListagem);
    setState(State::Browse);
}

bool TfrmCadRamosAtiv::beforeSave()
{
    if (field(QStringLiteral("Ramo"))->isEmpty()) {
        Dialogs::warning(QStringLiteral("É necessário preencher o campo de DESCRIÇÃO."), QStringLiteral("Atenção"));
        // The focus goes to the empty description so that it can be typed at once.
        edtRamo->setFocus();
        return false;
    }
    return true;
}

bool TfrmCadRamosAtiv::beforeDelete()
{
    // One customer is enough to refuse, so the query stops at the first match instead of counting
    // them. The key is that of the row on screen.
    const bool temClientes =
        Db::first(QStringLiteral("SELECT 1 FROM cadcliente WHERE CodRamo = ? LIMIT 1"), {currentKey()}).has_value();
    if (temClientes) {
        Dialogs::warning(
            QStringLiteral("Existem clientes cadastrados com esse código de ramos de atividade. Não posso excluir."),
            QStringLiteral("Atenção"));
        return false;
    }
    return true;
}
