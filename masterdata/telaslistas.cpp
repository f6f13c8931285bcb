/*
 * Registers five list dialogs under their class names. Each entry is a small factory that receives
 * the owner widget and returns a new dialog, so nothing is built at registration. The name must
 * match the one passed when the screen is opened, and a further list needs its header and one more
 * entry here.
 */
#include "telaslistas.h"

#include "tfrmrelacaoaniversariantes.h"
#include "tfrmrelacaoclienteporramo.h"
#include "tfrmrelatorioclientessemmovimentacao.h"
#include "tfrmrelfornecedor.h"
#include "tfrmrelprodfornecedor.h"

#include "shell/screenregistry.h"

void RegistraTelasListas()
{
    ScreenRegistry::add(QStringLiteral("TfrmRelacaoClientePorRamo"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelacaoClientePorRamo(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelatorioClientesSemMovimentacao"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelatorioClientesSemMovimentacao(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelacaoAniversariantes"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelacaoAniversariantes(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelFornecedor"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelFornecedor(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelProdFornecedor"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelProdFornecedor(owner); });
}
