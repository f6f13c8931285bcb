/*
 * Sets up the shared assembly screen TelaMontagem for final products of the current generation, by
 * handing its texts and options to the base constructor.
 */
#include "tfrmnovamontprodutos.h"

namespace {
TelaMontagem::Textos textosNovaProdutos()
{
    TelaMontagem::Textos t;
    t.objeto = QStringLiteral("frmNovaMontProdutos");
    t.titulo = QStringLiteral("Montagem de Produtos - NOVO");
    t.promptPais = QStringLiteral("Digite a descrição do Produto Final desejado:");
    t.promptComponentes = QStringLiteral("Digite a descrição do produto inacabado a ser usado:");
    t.tituloLinhas = QStringLiteral("Produtos inacabados a serem usados");
    t.colunaDescricao = QStringLiteral("Descricao");
    t.unidadeNosPais = false;
    // One header action is enough here, where the first-generation screen also lists
    // CadProdInacabado for its separate register.
    t.acoesCabecalho = {QStringLiteral("CadProduto")};
    return t;
}
} // namespace

TfrmNovaMontProdutos::TfrmNovaMontProdutos(QWidget *owner) : TelaMontagem(Geracao::Atual, Nivel::ProdutoFinal, textosNovaProdutos(), owner) {}
