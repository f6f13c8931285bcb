/*
 * Fills the screen registry with one factory per payable screen, keyed by the screen's class name,
 * so a screen can be opened by name without its caller including its header. Most factories just
 * construct the dialog with the owner they receive. The two payment screens also look at that
 * owner: when it is the settlement screen, they take their starting data from it, and the cheque
 * screen reports back to it through a signal.
 */
#include "telaspayables.h"

#include "tfrmbaixadetituloapagar.h"
#include "tfrmcadastrocontasapagar.h"
#include "tfrmpagamentotitulos.h"
#include "tfrmdespesas.h"
#include "tfrmparcelamentocpagar.h"
#include "tfrmfolhapgto.h"
#include "tfrmpedidocompra.h"
#include "tfrmrelpedfunc.h"
#include "tfrmvales.h"
#include "tfrmanalisedespesas.h"
#include "tfrmanaliseliqcontpagar.h"
#include "tfrmrelacaocontasapagar.h"
#include "tfrmrelacaocontaspagas.h"
#include "tfrmrelcredfornec.h"

#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "shell/screenregistry.h"
#include <QLineEdit>

// Has to run before any of these screens is asked for by name. The key is plain text that the
// compiler cannot check against the class, so renaming a class means changing its key and the
// places that open it.
void RegistraTelasPayables()
{
    ScreenRegistry::add(QStringLiteral("TfrmCadastroContasAPagar"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCadastroContasAPagar(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmParcelamentoCPagar"),
                        [](QWidget *owner) -> QDialog * { return new TfrmParcelamentoCPagar(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmBaixaDeTituloAPagar"),
                        [](QWidget *owner) -> QDialog * { return new TfrmBaixaDeTituloAPagar(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmInclusaoVale"),
                        [](QWidget *owner) -> QDialog * { return new TfrmInclusaoVale(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmBaixaVales"),
                        [](QWidget *owner) -> QDialog * { return new TfrmBaixaVales(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelPedFunc"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelPedFunc(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmFolhaPgto"),
                        [](QWidget *owner) -> QDialog * { return new TfrmFolhaPgto(owner); });
    // Opened by the settlement screen with the titles chosen there.
    ScreenRegistry::add(QStringLiteral("TfrmPagamentoTitulos"), [](QWidget *owner) -> QDialog * {
        // The cast gives null when the owner is missing or is another kind of window; the screen
        // then opens with an empty list of titles. The selection is read at the moment the factory
        // runs.
        const auto *baixa = qobject_cast<TfrmBaixaDeTituloAPagar *>(owner);
        return new TfrmPagamentoTitulos(baixa ? baixa->ChavesSelecionadas : QList<qint64>{}, owner);
    });
    // Opened by the settlement screen for the title it is settling, with the
    // interest and discount typed there; what it chooses goes back to that
    // screen, which writes it with the settlement.
    ScreenRegistry::add(QStringLiteral("TfrmChequePagamento"), [](QWidget *owner) -> QDialog * {
        auto *baixa = qobject_cast<TfrmBaixaDeTituloAPagar *>(owner);
        // Without a settlement screen there is no title to take and nobody to report to, so the
        // screen opens with title 0 and no interest or discount, and no signal is connected.
        if (!baixa)
            return new TfrmChequePagamento(0, 0, 0, owner);
        // The values are read from the boxes as they stand now, so the settlement screen must have
        // them filled in before it opens this one. A code box that does not hold a whole number
        // gives 0, the same title number used when there is no settlement screen.
        auto *tela = new TfrmChequePagamento(baixa->edtCodDebito->text().toLongLong(),
                                             LeDinheiro(baixa->edtVlJuros->text(), QString()).valor,
                                             LeDinheiro(baixa->edtVlDesconto->text(), QString()).valor, owner);
        // Connected before the dialog is returned, so no choice can be made before the settlement
        // screen is listening. The signal is declared by the base class TfrmPagamentoTitulos. Qt
        // drops the connection when either screen is destroyed.
        QObject::connect(tela, &TfrmPagamentoTitulos::chequesEscolhidos, baixa,
                         &TfrmBaixaDeTituloAPagar::chequesEscolhidos);
        return tela;
    });
    ScreenRegistry::add(QStringLiteral("TfrmPedidoCompra"),
                        [](QWidget *owner) -> QDialog * { return new TfrmPedidoCompra(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmConfPedidoCompra"),
                        [](QWidget *owner) -> QDialog * { return new TfrmConfPedidoCompra(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmLancContaPagarLote"),
                        [](QWidget *owner) -> QDialog * { return new TfrmLancContaPagarLote(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmLancValesViagem"),
                        [](QWidget *owner) -> QDialog * { return new TfrmLancValesViagem(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmDespesasFuncionarios"),
                        [](QWidget *owner) -> QDialog * { return new TfrmDespesasFuncionarios(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelacaoContasAPagar"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelacaoContasAPagar(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelacaoContasPagas"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelacaoContasPagas(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAnaliseDespesas"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAnaliseDespesas(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAnaliseLiqContPagar"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAnaliseLiqContPagar(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelCredFornec"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelCredFornec(owner); });
}
