#include "telasestoque.h"

#include "tfrmatualizanfentrada.h"
#include "tfrmcancelanfentrada.h"
#include "tfrmentmercadoria.h"
#include "tfrmprocuracfop.h"
#include "tfrmprocurafornecedornota.h"
#include "tfrmproduraprodutosnf.h"
#include "tfrmrelentradamercadorias.h"

#include "shell/screenregistry.h"

void RegistraTelasEstoque()
{
    ScreenRegistry::add(QStringLiteral("TfrmEntMercadoria"),
                        [](QWidget *owner) -> QDialog * { return new TfrmEntMercadoria(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmProcuraFornecedorNota"),
                        [](QWidget *owner) -> QDialog * { return new TfrmProcuraFornecedorNota(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmProcuraCFOP"),
                        [](QWidget *owner) -> QDialog * { return new TfrmProcuraCFOP(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmProduraProdutosNF"),
                        [](QWidget *owner) -> QDialog * { return new TfrmProduraProdutosNF(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAtualizaNFEntrada"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAtualizaNFEntrada(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCancelaNFEntrada"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCancelaNFEntrada(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelEntradaMercadorias"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelEntradaMercadorias(owner); });
}
