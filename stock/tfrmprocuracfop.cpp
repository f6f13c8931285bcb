/*
 * Sets up the shared search dialog over cadcfop, searched by description and limited to codes
 * below 5000, and hands the chosen code to the goods-entry screen.
 */
#include "tfrmprocuracfop.h"

#include "tfrmentmercadoria.h"

TfrmProcuraCFOP::TfrmProcuraCFOP(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcuraCFOP"));
    setWindowTitle(QStringLiteral("Procura CFOP"));
    resize(760, 440);
    setPrompt(QStringLiteral("Digite o CFOP Desejado:"));
    setTable(QStringLiteral("cadcfop"), QStringLiteral("cfop"));
    addColumn(QStringLiteral("cfop"), QStringLiteral("CFOP"));
    addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addSearchColumn(QStringLiteral("descricao"));
    // Entry operations are the codes of the 1000, 2000 and 3000 groups.
    setFilter(QStringLiteral("cfop < ?"), {5000});
    // With any other owner the cast gives null and no callback is set here. The code travels as
    // text.
    if (auto *entrada = qobject_cast<TfrmEntMercadoria *>(owner))
        setCallback([entrada](const QVariant &codigo) { entrada->CFOPEscolhido(codigo.toString()); });
}
