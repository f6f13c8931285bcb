#pragma once
#include "pagamentocheques.h"

#include "banking/tfrmlotecheques.h"
#include "shell/tfrmmodelo.h"

#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

// "Pagamento de Títulos": several open titles of one supplier (chosen on the
// settlement screen) paid together with customers' cheques and cash. "Sair"
// processes the payment.
class TfrmPagamentoTitulos : public TfrmModelo
{
    Q_OBJECT
public:
    // `titulos`: the keys chosen on the settlement screen.
    TfrmPagamentoTitulos(const QList<qint64> &titulos, QWidget *owner = nullptr);

    const std::optional<PagamentoFornecedor> &pagamento() const { return m_pag; }
    bool processado() const { return m_processado; }

    QLabel *lblFornecedor = nullptr;
    QLabel *lblValor = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLabel *lblNumCheque = nullptr;
    QLabel *lblNumBanco = nullptr;
    QLabel *lblValorCheque = nullptr;
    QLabel *lblCliente = nullptr;
    QPushButton *btnInserir = nullptr;
    QPushButton *btnSaldarDinheiro = nullptr;
    QTableWidget *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblSaldo = nullptr;
    QPushButton *btnSair = nullptr;

    void edtCodigoExit();
    void btnInserirClick();
    void btnSaldarDinheiroClick();
    void Excluir1Click();
    void btnSairClick();

private:
    void recarrega();
    bool mostraCheque();

    std::optional<PagamentoFornecedor> m_pag;
    std::optional<ChequeLote> m_cheque;
    bool m_procurando = false;
    bool m_processado = false;
};

// "Busca Cheques": the cheques a supplier may take, by cheque number or customer.
class TfrmBuscaCheque2 : public TfrmBuscaCheque4
{
    Q_OBJECT
public:
    explicit TfrmBuscaCheque2(QWidget *owner = nullptr);
};
