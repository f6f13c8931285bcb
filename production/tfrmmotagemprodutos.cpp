/*
 * Feeds the shared assembly screen TelaMontagem with the texts, the first generation and the
 * final-product level; the class adds no behaviour of its own beyond that.
 */
#include "tfrmmotagemprodutos.h"

namespace {
TelaMontagem::Textos textosProdutos()
{
    TelaMontagem::Textos t;
    t.objeto = QStringLiteral("frmMotagemProdutos");
    t.titulo = QStringLiteral("Montagem de Produtos");
    t.promptPais = QStringLiteral("Digite a descrição do produto desejado:");
    t.promptComponentes = QStringLiteral("Digite a descrição do produto inacabado a ser usado:");
    t.tituloLinhas = QStringLiteral("Produtos inacabados a serem usados");
    t.colunaDescricao = QStringLiteral("Descricao");
    t.unidadeNosPais = false;
    t.acoesCabecalho = {QStringLiteral("CadProdInacabado"), QStringLiteral("CadProduto")};
    return t;
}
} // namespace

// The texts come from a free function because the base constructor needs them before this object's
// own part exists.
TfrmMotagemProdutos::TfrmMotagemProdutos(QWidget *owner) : TelaMontagem(Geracao::Primeira, Nivel::ProdutoFinal, textosProdutos(), owner) {}
