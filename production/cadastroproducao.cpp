/*
 * Builds what the production registers share: the edits, the list columns, the values a new row
 * starts with and the rule for opening the details tab. A derived class hands its table and key
 * column to the protected constructor, and the key serves both as the code edit and as the first
 * list column. UnidadesDeMedida stands apart and only supplies caption and code pairs.
 */
#include "cadastroproducao.h"

#include "platform/clock.h"
#include "platform/textointeiro.h"
#include "shell/session.h"

#include <QLineEdit>
#include <QTabWidget>

// Six units come in both cases, kilos among them; with `comPeso` grams and milligrams are appended
// after them, making eight.
QList<QPair<QString, QVariant>> UnidadesDeMedida(bool comPeso)
{
    QList<QPair<QString, QVariant>> u = {
        {QStringLiteral("Centímetros"), QStringLiteral("CM")},   {QStringLiteral("Litros"), QStringLiteral("L")},
        {QStringLiteral("Metros"), QStringLiteral("M")},         {QStringLiteral("Metros Quadrados"), QStringLiteral("M2")},
        {QStringLiteral("Quilos"), QStringLiteral("KG")},        {QStringLiteral("Unidades"), QStringLiteral("UN")},
    };
    if (comPeso)
        u << qMakePair(QStringLiteral("Gramas"), QVariant(QStringLiteral("GR")))
          << qMakePair(QStringLiteral("Miligramas"), QVariant(QStringLiteral("MG")));
    return u;
}

CadastroProducao::CadastroProducao(QWidget *owner, const QString &tabela, const QString &chave) : RegisterForm(owner)
{
    setTable(tabela, chave);
    edtCodigo = addEdit(QStringLiteral("edtCodigo"), QStringLiteral("Código:"), chave, FieldKind::Integer)
                    .readOnly()
                    .lineEdit();
    addEdit(QStringLiteral("edtDtCadastro"), QStringLiteral("Dt. Cadastro:"), QStringLiteral("dtcadastro"),
            FieldKind::Date)
        .readOnly();
    addEdit(QStringLiteral("edtCodUsuario"), QStringLiteral("Cód. Usuário:"), QStringLiteral("codusuario"),
            FieldKind::Integer)
        .readOnly();
    addEdit(QStringLiteral("edtUsuario"), QStringLiteral("Usuário:"), QStringLiteral("usuario"), FieldKind::Text, 30)
        .readOnly();
    edtDescricao = addEdit(QStringLiteral("edtDescricao"), QStringLiteral("Descrição:"), QStringLiteral("descricao"),
                           FieldKind::Upper, 50)
                       .lineEdit();
    addListColumn(chave, QStringLiteral("Código"));
    addListColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    setDeleteAllowed(false);
}

void CadastroProducao::newDefaults()
{
    field(QStringLiteral("dtcadastro"))->setValue(Clock::today());
    // With no user code in the session the field is set to null; an empty string passed through
    // toInt would have stored user 0.
    field(QStringLiteral("codusuario"))
        ->setValue(Session::CodUsuario.isEmpty() ? QVariant() : QVariant(Session::CodUsuario.toInt()));
    // Cut with the same limit of 30 that the edtUsuario edit is given.
    field(QStringLiteral("usuario"))->setValue(CortaInteiro(Session::NomeUsuario, 30));
    // The constructor above adds no edit for this field, so a derived register must provide
    // `unidade`.
    field(QStringLiteral("unidade"))->setValue(QStringLiteral("UN"));
}

void CadastroProducao::stateChanged()
{
    // "Detalhes" opens with Novo, Alterar or a row chosen on the list.
    PageControl1->setTabEnabled(PageControl1->indexOf(tabDetalhes), state() != State::Browse || hasCurrentRow());
}
