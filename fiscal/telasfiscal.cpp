#include "telasfiscal.h"

#include "copiaretornonegociado.h"
#include "procurasnf.h"
#include "tfrmdigitacaoblocoseried.h"
#include "tfrmgeradornfservico.h"
#include "tfrmgeranotafiscal.h"
#include "tfrmlayoutnf.h"
#include "tfrmnotafiscal.h"
#include "tfrmnotassaida.h"
#include "tfrmretornonotanegociar.h"

#include "shell/screenregistry.h"

template<typename T>
static void Registra(const char *nome)
{
    ScreenRegistry::add(QLatin1String(nome), [](QWidget *owner) -> QDialog * { return new T(owner); });
}

void RegistraTelasFiscal()
{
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
    Registra<TfrmRetornoNotaNegociar>("TfrmRetornoNotaNegociar");
    InstalaRetornoNegociado();
}
