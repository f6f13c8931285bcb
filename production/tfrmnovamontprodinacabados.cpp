/*
 * Sets up the shared assembly screen TelaMontagem for unfinished products of the current
 * generation, passing it only texts, options and the level to work on.
 */
#include "tfrmnovamontprodinacabados.h"

namespace {
TelaMontagem::Textos textosNovaProdInacabados()
{
    TelaMontagem::Textos t;
    t.objeto = QStringLiteral("frmNovaMontProdInacabados");
    t.titulo = QStringLiteral("Montagem do Produto Inacabados - NOVO");
    t.promptPais = QStringLiteral("Digite a descrição do produto desejado:");
    t.promptComponentes = QStringLiteral("Digite a descrição da matéria prima a ser usada:");
    t.tituloLinhas = QStringLiteral("Matéria-Prima Usada");
    t.colunaDescricao = QStringLiteral("Descrição");
    // The final-product screens pass false here; this level is the one that asks for the unit
    // among the parents.
    t.unidadeNosPais = true;
    t.acoesCabecalho = {QStringLiteral("CadProduto")};
    return t;
}
} // namespace

TfrmNovaMontProdInacabados::TfrmNovaMontProdInacabados(QWidget *owner) : TelaMontagem(Geracao::Atual, Nivel::ProdutoInacabado, textosNovaProdInacabados(), owner) {}
