/*
 * Ties the name of each fiscal screen to a function that builds it, so that a screen can be opened
 * from its name alone. RegistraTelasFiscal goes through the screen classes one by one with
 * Registra, then calls InstalaRetornoNegociado. Registering builds no screen: the constructor runs
 * when the stored function is called.
 */
#include "telasfiscal.h"

#include "procuranotadigitada.h"
#include "copiaretornonegociado.h"
#include "procurasnf.h"
#include "tfrmdarf.h"
#include "tfrmdevfornecedor.h"
#include "tfrmdigitacaonf.h"
#include "tfrmdigitacaonfnegociar.h"
#include "tfrmemissaonf.h"
#include "tfrmanaliseentradassaidas.h"
#include "tfrmdigitacaoblocoseried.h"
#include "tfrmgeradorarqnfe.h"
#include "tfrmgeradornfservico.h"
#include "tfrmgerardief.h"
#include "tfrmgeranotafiscal.h"
#include "tfrmintegracaofortes.h"
#include "tfrmintegracaolider.h"
#include "tfrmlayoutnf.h"
#include "tfrmmovitensfiscal.h"
#include "tfrmnotafiscal.h"
#include "tfrmnotassaida.h"
#include "tfrmrelnfsaidas.h"
#include "tfrmretornonotanegociar.h"

#include "shell/screenregistry.h"

// The lambda captures nothing, since T is fixed by the instantiation, and each call returns a new
// object built with the owner it is given. T must derive from QDialog and have a constructor that
// takes a QWidget pointer, or the line that registers it does not compile. QLatin1String only
// points at the characters of `nome`, so pass a string literal, which lasts as long as the
// program.
template<typename T>
static void Registra(const char *nome)
{
    ScreenRegistry::add(QLatin1String(nome), [](QWidget *owner) -> QDialog * { return new T(owner); });
}

void RegistraTelasFiscal()
{
    // The text is the key and is not derived from the class: renaming a class leaves its key as it
    // was, and the compiler does not compare the two.
    Registra<TfrmGeraNotaFiscal>("TfrmGeraNotaFiscal");
    Registra<TfrmNotaFiscal>("TfrmNotaFiscal");
    Registra<TfrmLayoutNF>("TfrmLayoutNF");
    Registra<TfrmDigitacaoBlocoSerieD>("TfrmDigitacaoBlocoSerieD");
    Registra<TfrmProcCliSerieD>("TfrmProcCliSerieD");
    Registra<TfrmProcuraProdutoSerieD>("TfrmProcuraProdutoSerieD");
    Registra<TfrmProcNF>("TfrmProcNF");
    Registra<TfrmGeradorNFServico>("TfrmGeradorNFServico");
    Registra<TfrmProcNota>("TfrmProcNota");
    Registra<TfrmProcServico>("TfrmProcServico");
    Registra<TfrmProcCli>("TfrmProcCli");
    Registra<TfrmVisualizaNotaSaida>("TfrmVisualizaNotaSaida");
    Registra<TfrmEdicaoNFSaida>("TfrmEdicaoNFSaida");
    Registra<TfrmCancelamentoNFSaida>("TfrmCancelamentoNFSaida");
    Registra<TfrmGeradorArqNFe>("TfrmGeradorArqNFe");
    Registra<TfrmMotorista>("TfrmMotorista");
    Registra<TfrmGerarDIEF>("TfrmGerarDIEF");
    Registra<TfrmIntegracaoFortes>("TfrmIntegracaoFortes");
    Registra<TfrmIntegracaoLider>("TfrmIntegracaoLider");
    Registra<TfrmDARF>("TfrmDARF");
    Registra<TfrmEmissaoNF>("TfrmEmissaoNF");
    Registra<TfrmDigitacaoNF>("TfrmDigitacaoNF");
    Registra<TfrmProcProdNF>("TfrmProcProdNF");
    Registra<TfrmProcPedido>("TfrmProcPedido");
    Registra<TfrmDigitacaoNFNegociar>("TfrmDigitacaoNFNegociar");
    Registra<TfrmProcProdNFNegociar>("TfrmProcProdNFNegociar");
    Registra<TfrmDevFornecedor>("TfrmDevFornecedor");
    Registra<TfrmProcFornecDev>("TfrmProcFornecDev");
    Registra<TfrmProcProdutoDev>("TfrmProcProdutoDev");
    Registra<TfrmProdProdEAN13Dev>("TfrmProdProdEAN13Dev");
    // Fiscal reports.
    Registra<TfrmAnaliseEntradasSaidas>("TfrmAnaliseEntradasSaidas");
    Registra<TfrmRelNFSaidas>("TfrmRelNFSaidas");
    Registra<TfrmMovItensFiscal>("TfrmMovItensFiscal");
    Registra<TfrmRetornoNotaNegociar>("TfrmRetornoNotaNegociar");
    InstalaRetornoNegociado();
}
