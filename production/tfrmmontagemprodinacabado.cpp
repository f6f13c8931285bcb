/*
 * Configures TelaMontagem for unfinished products of the first generation: the helper fills in the
 * texts and header actions, and the constructor hands them to the base class.
 */
#include "tfrmmontagemprodinacabado.h"

namespace {
TelaMontagem::Textos textosProdInacabado()
{
    // Called before the base is constructed, so it cannot use screen members.
    TelaMontagem::Textos t;
    t.objeto = QStringLiteral("frmMontagemProdInacabado");
    t.titulo = QStringLiteral("Montagem do Produto Inacabado");
    t.promptPais = QStringLiteral("Digite a descrição do produto desejado:");
    t.promptComponentes = QStringLiteral("Digite a descrição da matéria prima a ser usada:");
    t.tituloLinhas = QStringLiteral("Matéria-Prima Usada");
    t.colunaDescricao = QStringLiteral("Descrição");
    t.unidadeNosPais = true;
    t.acoesCabecalho = {QStringLiteral("CadMateriaPrima"), QStringLiteral("CadProdInacabado")};
    return t;
}
} // namespace

TfrmMontagemProdInacabado::TfrmMontagemProdInacabado(QWidget *owner) : TelaMontagem(Geracao::Primeira, Nivel::ProdutoInacabado, textosProdInacabado(), owner) {}
