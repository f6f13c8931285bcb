/*
 * Configures five search dialogs over the customer, employee, account and bank tables. Each
 * constructor only tells the SearchDialog base which table and key to use, which columns to show
 * and which ones can be searched; no class here adds behaviour of its own. The dialogs with
 * several search columns give each one its own label and prompt, while those with a single search
 * column set one prompt for the whole dialog.
 */
#include "pickers_recebiveis.h"

#include "shell/fieldbinding.h"

#include <QLineEdit>

TfrmProcCli2::TfrmProcCli2(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcCli2"));
    setWindowTitle(QStringLiteral("Procura Cliente"));
    resize(820, 460);
    // The second name is the key column. It is also added below as a visible column, so the user
    // sees the code of each customer.
    setTable(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    addColumn(QStringLiteral("codcli"), QStringLiteral("Código"));
    addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    addColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"));
    addColumn(QStringLiteral("cidade"), QStringLiteral("Cidade"));
    addColumn(QStringLiteral("bairro"), QStringLiteral("Bairro"));
    addColumn(QStringLiteral("uf"), QStringLiteral("UF"));
    addSearchColumn(QStringLiteral("cliente"), QStringLiteral("Razão Social"), QStringLiteral("Filtro:"));
    addSearchColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"), QStringLiteral("Filtro:"));
    addSearchColumn(QStringLiteral("cidade"), QStringLiteral("Cidade"), QStringLiteral("Filtro:"));
}

// Reads the same table as TfrmProcCli2 but also shows the address and both document numbers. The
// city is only displayed here, whereas in TfrmProcCli2 it can be searched.
TfrmProcCli3::TfrmProcCli3(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcCli3"));
    setWindowTitle(QStringLiteral("Procura Clientes"));
    resize(900, 460);
    setTable(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    addColumn(QStringLiteral("codcli"), QStringLiteral("Código"));
    addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    addColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"));
    addColumn(QStringLiteral("endereco"), QStringLiteral("Endereço"));
    addColumn(QStringLiteral("cidade"), QStringLiteral("Cidade"));
    addColumn(QStringLiteral("uf"), QStringLiteral("UF"));
    addColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"));
    addColumn(QStringLiteral("cpf"), QStringLiteral("CPF"));
    addSearchColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), QStringLiteral("Digite o nome do cliente desejado:"));
    addSearchColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"), QStringLiteral("Digite o nome fantasia desejado:"));
    // CPF and CNPJ are separate columns, so each needs its own search entry; a number looked for
    // under the wrong one is compared with the other column.
    addSearchColumn(QStringLiteral("cpf"), QStringLiteral("CPF"), QStringLiteral("Digite o CPF desejado:"));
    addSearchColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"), QStringLiteral("Digite o CNPJ desejado:"));
}

// No condition on ativo is set here, unlike the employee combos of the till dialogs, which ask for
// active employees only.
TfrmProcFuncCred::TfrmProcFuncCred(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcFuncCred"));
    setWindowTitle(QStringLiteral("Procura Funcionário"));
    resize(640, 420);
    setPrompt(QStringLiteral("Digite o nome do(a) funcionário(a) desejado(a):"));
    setTable(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    addColumn(QStringLiteral("codfunc"), QStringLiteral("Código"));
    addColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
    addColumn(QStringLiteral("Apelido"), QStringLiteral("Apelido"));
    // The only search column, so it takes no label or prompt of its own; the text comes from
    // setPrompt.
    addSearchColumn(QStringLiteral("nome"));
}

TfrmProcContaCred::TfrmProcContaCred(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcContaCred"));
    setWindowTitle(QStringLiteral("Procura Conta"));
    resize(640, 420);
    setPrompt(QStringLiteral("Digite a Descrição da Conta Gerencial:"));
    setTable(QStringLiteral("cadcontagerencial"), QStringLiteral("codconta"));
    addColumn(QStringLiteral("codconta"), QStringLiteral("Código"));
    addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addColumn(QStringLiteral("despesa"), QStringLiteral("Despesa"));
    addColumn(QStringLiteral("CodContaN4"), QStringLiteral("Conta Contábil"));
    // Accounts are found by description only; the code, the expense column and CodContaN4 are
    // there to be seen.
    addSearchColumn(QStringLiteral("descricao"));
}

// Lists cadbanco, which is not the bancos table that PlanoCaixa::BancoExiste consults for a
// cheque, so a code chosen here must not be used as a cheque's bank number.
TfrmProcBanco5::TfrmProcBanco5(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcBanco5"));
    setWindowTitle(QStringLiteral("Procura Banco"));
    resize(560, 420);
    setPrompt(QStringLiteral("Digite o nome do banco desejado:"));
    setTable(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
    addColumn(QStringLiteral("codbanco"), QStringLiteral("Código"));
    addColumn(QStringLiteral("banco"), QStringLiteral("Banco"));
    addSearchColumn(QStringLiteral("banco"));
}
