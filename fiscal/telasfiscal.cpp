#include "telasfiscal.h"

#include "procurasnf.h"
#include "tfrmanaliseentradassaidas.h"
#include "tfrmdigitacaoblocoseried.h"
#include "tfrmgeradornfservico.h"
#include "tfrmgeranotafiscal.h"
#include "tfrmlayoutnf.h"
#include "tfrmmovitensfiscal.h"
#include "tfrmnotafiscal.h"
#include "tfrmnotassaida.h"
#include "tfrmrelnfsaidas.h"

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
    // Fiscal reports.
    Registra<TfrmAnaliseEntradasSaidas>("TfrmAnaliseEntradasSaidas");
    Registra<TfrmRelNFSaidas>("TfrmRelNFSaidas");
    Registra<TfrmMovItensFiscal>("TfrmMovItensFiscal");
}
