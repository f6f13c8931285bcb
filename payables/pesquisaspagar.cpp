/*
 * Configures the supplier and management account searches, and the list of open payables searched
 * by supplier name. The dialogs only declare their table and columns to the inherited search code.
 * The list also gets a rule, run at search time, that counts the suppliers matching the typed text
 * and picks which of two views is read.
 */
#include "pesquisaspagar.h"

#include "platform/db.h"
#include "platform/like.h"

TfrmPesquisaFornecedores::TfrmPesquisaFornecedores(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmPesquisaFornecedores"));
    setWindowTitle(QStringLiteral("Pesquisa de Fornecedor"));
    setPrompt(QStringLiteral("Digite o nome do fornecedor:"));
    setTable(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    addColumn(QStringLiteral("codfornec"), QStringLiteral("Código"));
    addColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"));
    addColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"));
    addSearchColumn(QStringLiteral("fornecedor"));
}

TfrmPesquisaContaGerencial::TfrmPesquisaContaGerencial(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmPesquisaContaGerencial"));
    setWindowTitle(QStringLiteral("Pesquisa Conta Gerencial"));
    setPrompt(QStringLiteral("Digite o nome da conta gerencial:"));
    setTable(QStringLiteral("cadcontagerencial"), QStringLiteral("codconta"));
    addColumn(QStringLiteral("codconta"), QStringLiteral("Código:"));
    addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição:"));
    addSearchColumn(QStringLiteral("descricao"));
}

TfrmProcFornecedor::TfrmProcFornecedor(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcFornecedor"));
    setWindowTitle(QStringLiteral("Procura Fornecedor"));
    setTable(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    addColumn(QStringLiteral("cgc"), QStringLiteral("CNPJ"));
    addColumn(QStringLiteral("codfornec"), QStringLiteral("Código"));
    addColumn(QStringLiteral("fornecedor"), QStringLiteral("Razão Social"));
    addColumn(QStringLiteral("fantasia"), QStringLiteral("Nome Fantasia"));
    // No setPrompt here: each of the three search columns brings its own prompt, so the text
    // changes with the column searched. The trade name is added first because it is the one chosen
    // at opening.
    addSearchColumn(QStringLiteral("fantasia"), QStringLiteral("Nome Fantasia"),
                    QStringLiteral("Digite um NOME FANTASIA para a pesquisa"));
    addSearchColumn(QStringLiteral("fornecedor"), QStringLiteral("Razão Social"),
                    QStringLiteral("Digite uma RAZÃO SOCIAL para a pesquisa"));
    addSearchColumn(QStringLiteral("cgc"), QStringLiteral("CNPJ"), QStringLiteral("Digite um CNPJ para a pesquisa"));
}

TfrmProcConta::TfrmProcConta(QWidget *owner) : TfrmProcContaGerencial(owner)
{
    setObjectName(QStringLiteral("frmProcConta"));
    setWindowTitle(QStringLiteral("Procura Conta Gerencial"));
}

void ListaAbertosPorFornecedor(SearchList *lista)
{
    lista->setTable(QStringLiteral("vw_contaspagar_aberto"), QStringLiteral("coddebito"));
    // The function answers with an index into this list of alternatives, or -1 to stay with the
    // table given to setTable. Both views have to offer the same columns, since the rest of the
    // list is declared once.
    lista->setTableChoice({QStringLiteral("vw_contaspagar_aberto_venc")}, [](const QString &texto) {
        // An empty text would match every supplier, so the due-date view is taken without spending
        // a count.
        if (texto.isEmpty())
            return 0;
        // Counted from the name index and stopped past the limit: at most
        // that many index entries are read.
        const int n = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM cadfornec WHERE fornecedor LIKE ?"
                                                " ESCAPE '!' LIMIT %1) t")
                                     .arg(kFornecedoresParaLerPorVencimento + 1),
                                 {PadraoPrefixo(texto)})
                          .toInt();
        // With the limit at 100 the count stops at 101. A name start shared by 5000 suppliers
        // counts 101 and gives 0, the due-date view; one shared by exactly 100 gives -1, the main
        // view.
        return n > kFornecedoresParaLerPorVencimento ? 0 : -1;
    });
}
