/*
 * Registers the goods-entry screens and the stock reports in the ScreenRegistry, each under a text
 * key with a factory that creates it. Code that opens a screen by key then needs no header of that
 * screen. The full headers are included here because a factory constructs the class and converts
 * it to QDialog *.
 */
#include "telasestoque.h"

#include "tfrmanaliseestoque.h"
#include "tfrmanalisegiro.h"
#include "tfrmanaliseperformanceproduto.h"
#include "tfrmatualizanfentrada.h"
#include "tfrmcancelanfentrada.h"
#include "tfrmentmercadoria.h"
#include "tfrmprocuracfop.h"
#include "tfrmprocurafornecedornota.h"
#include "tfrmproduraprodutosnf.h"
#include "tfrmrelatorioreabastecimento.h"
#include "tfrmrelentradamercadorias.h"
#include "tfrmrelestoque.h"
#include "tfrmrelfabricacao.h"
#include "tfrmrelretavarias.h"

#include "shell/screenregistry.h"

// The keys repeat the class names letter for letter, but as plain text: renaming a class does not
// change its key, and the compiler reports no mismatch.
void RegistraTelasEstoque()
{
    // The declared QDialog * return type gives the factories one signature although they create
    // different classes.
    ScreenRegistry::add(QStringLiteral("TfrmEntMercadoria"),
                        [](QWidget *owner) -> QDialog * { return new TfrmEntMercadoria(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmProcuraFornecedorNota"),
                        [](QWidget *owner) -> QDialog * { return new TfrmProcuraFornecedorNota(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmProcuraCFOP"),
                        [](QWidget *owner) -> QDialog * { return new TfrmProcuraCFOP(owner); });
    // Key and class share this spelling, so a caller has to use it exactly as written.
    ScreenRegistry::add(QStringLiteral("TfrmProduraProdutosNF"),
                        [](QWidget *owner) -> QDialog * { return new TfrmProduraProdutosNF(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAtualizaNFEntrada"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAtualizaNFEntrada(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCancelaNFEntrada"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCancelaNFEntrada(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelEntradaMercadorias"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelEntradaMercadorias(owner); });
    // Stock reports and analyses.
    ScreenRegistry::add(QStringLiteral("TfrmRelatorioReabastecimento"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelatorioReabastecimento(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelEstoque"), [](QWidget *owner) -> QDialog * { return new TfrmRelEstoque(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelRetAvarias"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelRetAvarias(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelFabricacao"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelFabricacao(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAnaliseEstoque"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAnaliseEstoque(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAnaliseGiro"), [](QWidget *owner) -> QDialog * { return new TfrmAnaliseGiro(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAnalisePerformanceProduto"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAnalisePerformanceProduto(owner); });
}
