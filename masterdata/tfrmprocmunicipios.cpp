/*
 * Sets up the shared search dialog for u_nfe_municipios, searched by nome, and passes the chosen
 * id to the customer register that opened it.
 */
#include "tfrmprocmunicipios.h"

#include "tfrmcadastroclientes.h"

TfrmProcMunicipios::TfrmProcMunicipios(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcMunicipios"));
    setWindowTitle(QStringLiteral("Procura de Municípios"));
    resize(560, 420);
    setPrompt(QStringLiteral("Digite o nome do Município do Cliente:"));
    setTable(QStringLiteral("u_nfe_municipios"), QStringLiteral("id"));
    addColumn(QStringLiteral("id"), QStringLiteral("Código"));
    addColumn(QStringLiteral("iduf"), QStringLiteral("Cód. UF"));
    addColumn(QStringLiteral("nome"), QStringLiteral("Município"));
    addColumn(QStringLiteral("uf"), QStringLiteral("UF"));
    addSearchColumn(QStringLiteral("nome"));
    list()->setPageSize(6000);   // all of them at first

    // With a null owner or another kind of window the cast gives null, and no callback is set
    // here.
    if (auto *cadastro = qobject_cast<TfrmCadastroClientes *>(owner))
        setCallback([cadastro](const QVariant &id) { cadastro->MunicipioEscolhido(id); });
}
