/*
 * Sets up the shared search dialog over cadfornec with three alternative search columns and passes
 * the chosen codfornec to the goods-entry screen that owns it.
 */
#include "tfrmprocurafornecedornota.h"

#include "tfrmentmercadoria.h"

TfrmProcuraFornecedorNota::TfrmProcuraFornecedorNota(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcuraFornecedorNota"));
    setWindowTitle(QStringLiteral("Procura Fornecedor"));
    resize(860, 460);
    setTable(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    addColumn(QStringLiteral("cgc"), QStringLiteral("CNPJ"));
    addColumn(QStringLiteral("codfornec"), QStringLiteral("Código"));
    addColumn(QStringLiteral("fornecedor"), QStringLiteral("Razão Social"));
    addColumn(QStringLiteral("fantasia"), QStringLiteral("Nome Fantasia"));
    addSearchColumn(QStringLiteral("cgc"), QStringLiteral("CNPJ"), QStringLiteral("Digite um CNPJ para a pesquisa"));
    addSearchColumn(QStringLiteral("fornecedor"), QStringLiteral("Razão Social"),
                    QStringLiteral("Digite uma RAZÃO SOCIAL para a pesquisa"));
    addSearchColumn(QStringLiteral("fantasia"), QStringLiteral("Nome Fantasia"),
                    QStringLiteral("Digite um NOME FANTASIA para a pesquisa"));
    // Comes after the addSearchColumn calls, since it picks one of the columns they register; cgc
    // is registered first, but the search starts on fornecedor.
    list()->setSearchColumn(QStringLiteral("fornecedor"));
    // The callback receives the key named in setTable, codfornec, not the CNPJ shown in the first
    // column. An owner of another type gets no callback here.
    if (auto *entrada = qobject_cast<TfrmEntMercadoria *>(owner))
        setCallback([entrada](const QVariant &codigo) { entrada->FornecedorEscolhido(codigo.toInt()); });
}
