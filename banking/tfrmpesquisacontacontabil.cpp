/*
 * Sets up the search window over cadcontacontabilnv4: the code and the description are shown,
 * typed text is looked up in the description alone, and codcontan4 is given as the key field.
 */
#include "tfrmpesquisacontacontabil.h"

TfrmPesquisaContaContabil::TfrmPesquisaContaContabil(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmPesquisaContaContabil"));
    setWindowTitle(QStringLiteral("Pesquisa Conta Contábil"));
    setPrompt(QStringLiteral("Digite o nome da Conta Desejada:"));
    setTable(QStringLiteral("cadcontacontabilnv4"), QStringLiteral("codcontan4"));
    addColumn(QStringLiteral("codcontan4"), QStringLiteral("Conta"));
    addColumn(QStringLiteral("Descricao"), QStringLiteral("Descrição"));
    addSearchColumn(QStringLiteral("Descricao"));
}
