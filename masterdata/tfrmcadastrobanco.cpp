/*
 * Describes the `cadbanco` table to RegisterForm: the constructor binds the edit boxes to columns,
 * then names the columns of the list and its one search. The base form does the rest, except that
 * deletion stays switched off here.
 */
#include "tfrmcadastrobanco.h"

#include <QPushButton>

TfrmCadastroBanco::TfrmCadastroBanco(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCadastroBanco"));
    setWindowTitle(QStringLiteral("Cadastro de Banco"));
    setTable(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));

    addEdit(QStringLiteral("edtCodBanco"), QStringLiteral("Código:"), QStringLiteral("codbanco"), FieldKind::Integer);
    addEdit(QStringLiteral("edtBanco"), QStringLiteral("Banco ou Caixa:"), QStringLiteral("banco"), FieldKind::Upper,
            50);
    addEdit(QStringLiteral("edtAgencia"), QStringLiteral("Agencia:"), QStringLiteral("agencia"), FieldKind::Text, 20);
    addEdit(QStringLiteral("edtContaCorrente"), QStringLiteral("Número da Conta:"), QStringLiteral("contacorrente"),
            FieldKind::Text, 25);
    addEdit(QStringLiteral("edtNumBanco"), QStringLiteral("Número do Banco"), QStringLiteral("numbanco"),
            FieldKind::Text, 10);
    // Tills and banks share the table; the letter in `caixa` tells them apart, "S" for a till and
    // "N" for a bank.
    addCombo(QStringLiteral("rgCaixa"), QStringLiteral("Tipo:"), QStringLiteral("caixa"),
             {{QStringLiteral("Caixa"), QStringLiteral("S")}, {QStringLiteral("Banco"), QStringLiteral("N")}});

    addListColumn(QStringLiteral("codbanco"), QStringLiteral("Código"));
    addListColumn(QStringLiteral("banco"), QStringLiteral("Banco / Caixa"));
    addListColumn(QStringLiteral("agencia"), QStringLiteral("Agencia"));
    addListColumn(QStringLiteral("contacorrente"), QStringLiteral("Num. Conta"));
    addListColumn(QStringLiteral("numbanco"), QStringLiteral("Num. Banco"));
    addSearchColumn(QStringLiteral("banco"), QStringLiteral("Banco / Caixa"),
                    QStringLiteral("Digite o nome do banco ou caixa:"));

    PageControl1->setCurrentWidget(tabDetalhes);
    // Set last, once the fields and the list are in place.
    setState(State::Browse);
}

void TfrmCadastroBanco::stateChanged()
{
    // Repeated on state changes, so the button does not come back on; btnExcluirClick refuses as
    // well.
    btnExcluir->setEnabled(false);
}
