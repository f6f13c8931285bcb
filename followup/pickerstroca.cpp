/*
 * Sets up five search dialogs purely by configuration: each constructor tells the SearchDialog
 * base which table or view to read, which field is the key, which columns to show and which ones
 * the typed text searches. There is no query or event code here; searching and choosing are left
 * to the base class. The dialogs differ in their search set-up: some go through list() to search a
 * second field as well, others use the dialog's own addSearchColumn.
 */
#include "pickerstroca.h"

TfrmProcCli6::TfrmProcCli6(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcCli6"));
    setWindowTitle(QStringLiteral("Procura Cliente"));
    resize(640, 420);
    setPrompt(QStringLiteral("Digite o nome do cliente desejado:"));
    setTable(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    addColumn(QStringLiteral("codcli"), QStringLiteral("Código"));
    addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    addColumn(QStringLiteral("cidade"), QStringLiteral("Cidade"));
    // The last argument adds codcli to the search on the name, so the same box also finds a
    // customer by code. The label and prompt stay empty because setPrompt has already given the
    // text.
    list()->addSearchColumn(QStringLiteral("cliente"), {}, {}, {}, {QStringLiteral("codcli")});
}

TfrmProcProd3::TfrmProcProd3(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcProd3"));
    setWindowTitle(QStringLiteral("Procura Itens"));
    resize(640, 420);
    setPrompt(QStringLiteral("Digitea referencia ou o nome do produto desejado:"));
    // The key is the text Referencia, not the numeric codprod, so a caller gets back a reference.
    setTable(QStringLiteral("cadprod"), QStringLiteral("Referencia"));
    addColumn(QStringLiteral("Referencia"), QStringLiteral("Código"));
    addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    list()->addSearchColumn(QStringLiteral("descricao"), {}, {}, {}, {QStringLiteral("Referencia")});
    // The two tests treat NULL differently: a product with revenda NULL stays in the list, because
    // IFNULL turns it into '', while one with materiaprima NULL drops out, since NULL = 'N' is not
    // true.
    setFilter(QStringLiteral("IFNULL(revenda, '') <> 'N' AND materiaprima = 'N'"));
}

TfrmProcPedido2::TfrmProcPedido2(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcPedido2"));
    setWindowTitle(QStringLiteral("Procura Pedido"));
    resize(640, 420);
    setPrompt(QStringLiteral("Digite o nome do cliente:"));
    // Reads a view and sets no filter, so which orders appear is decided by the view alone.
    setTable(QStringLiteral("vw_pedidofaturado"), QStringLiteral("numped"));
    addColumn(QStringLiteral("numped"), QStringLiteral("Pedido"));
    addColumn(QStringLiteral("dtpedido"), QStringLiteral("Data"));
    addColumn(QStringLiteral("codcli"), QStringLiteral("Cód.Cliente"));
    addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    addColumn(QStringLiteral("vlliquido"), QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    addSearchColumn(QStringLiteral("cliente"));
}

TfrmProcuraCleinteServico::TfrmProcuraCleinteServico(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcuraCleinteServico"));
    setWindowTitle(QStringLiteral("Procura Cliente"));
    resize(760, 420);
    setTable(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    addColumn(QStringLiteral("codcli"), QStringLiteral("Código"));
    addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    addColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"));
    addColumn(QStringLiteral("endereco"), QStringLiteral("Endereço"));
    addColumn(QStringLiteral("bairro"), QStringLiteral("Bairro"));
    addColumn(QStringLiteral("cidade"), QStringLiteral("Cidade"));
    addColumn(QStringLiteral("uf"), QStringLiteral("UF"));
    addColumn(QStringLiteral("cep"), QStringLiteral("Cep"));
    addColumn(QStringLiteral("tel1"), QStringLiteral("tel1"));
    addColumn(QStringLiteral("tel2"), QStringLiteral("tel2"));
    addColumn(QStringLiteral("tel3"), QStringLiteral("tel3"));
    addColumn(QStringLiteral("mae"), QStringLiteral("mae"));
    addColumn(QStringLiteral("pai"), QStringLiteral("pai"));
    // With two search columns, each brings its own label and prompt; that is why this dialog has
    // no setPrompt call.
    addSearchColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), QStringLiteral("Digite o nome do cliente:"));
    addSearchColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"), QStringLiteral("Digite o nome fantasia:"));
}

TfrmProcFuncAg::TfrmProcFuncAg(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcFuncAg"));
    setWindowTitle(QStringLiteral("Localiza Funcionário"));
    resize(560, 420);
    setPrompt(QStringLiteral("Digite o nome do funcionário:"));
    setTable(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    addColumn(QStringLiteral("codfunc"), QStringLiteral("Código"));
    addColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
    addColumn(QStringLiteral("Apelido"), QStringLiteral("Apelido"));
    // Only nome is searched; Apelido is shown but typing it finds nothing by itself.
    addSearchColumn(QStringLiteral("nome"));
}
