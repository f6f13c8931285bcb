#pragma once
#include "pagamentocheques.h"

#include "banking/tfrmlotecheques.h"
#include "shell/tfrmmodelo.h"

#include <optional>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QRadioButton;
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
    // The batch was processed on "Sair".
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
    QCheckBox *chkDesconto = nullptr;
    // Batch screen only: "Tipo de Cheque:" ("Terceiros" chosen at opening,
    // "Próprio"); a typed code is looked up only for "Terceiros".
    QGroupBox *rgTipoCheque = nullptr;
    QRadioButton *rbTerceiros = nullptr;
    QRadioButton *rbProprio = nullptr;
    QLineEdit *edtDesconto = nullptr;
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
    void chkDescontoClick();
    void edtDescontoExit();

Q_SIGNALS:
    // One title: "Sair" answered to process it. Nothing is written here; the
    // settlement screen hands the cheques over and settles the title together
    // after its own last question.
    void chequesEscolhidos(const PagamentoFornecedor &pagamento, bool geraCredito);

protected:
    // One title, with the interest and discount typed on the settlement screen.
    struct UmTitulo
    {
        double vljuros = 0;
        double vldesconto = 0;
    };
    TfrmPagamentoTitulos(const QList<qint64> &titulos, std::optional<UmTitulo> umTitulo, QWidget *owner);

    QGridLayout *m_cabecalho = nullptr;

private:
    void recarrega();
    bool mostraCheque();
    void mostraSaldo();

    std::optional<PagamentoFornecedor> m_pag;
    std::optional<EstagioSeguro> m_estagio;
    std::optional<ChequeLote> m_cheque;
    bool m_procurando = false;
    bool m_processado = false;
    bool m_umTitulo = false;
};

// "Cheques para Pagamento": the one title open on the settlement screen paid
// with customers' cheques and cash; "Sair" hands the choice to the
// settlement screen (chequesEscolhidos), whose "Salvar" writes it all.
class TfrmChequePagamento : public TfrmPagamentoTitulos
{
    Q_OBJECT
public:
    TfrmChequePagamento(qint64 coddebito, double vljuros, double vldesconto, QWidget *owner = nullptr);

    QLabel *lblVencimento = nullptr;
    QLabel *lblVlJuros = nullptr;
    QLabel *lblVlDesconto = nullptr;
    QLabel *lblVlPagamento = nullptr;
};

// The cheques a supplier may take, by cheque number or customer: "Busca de
// Cheques" for the one-title screen, "Busca Cheques" for the batch screen.
class TfrmBuscaCheque : public TfrmBuscaCheque4
{
    Q_OBJECT
public:
    explicit TfrmBuscaCheque(QWidget *owner = nullptr);
};

class TfrmBuscaCheque2 : public TfrmBuscaCheque4
{
    Q_OBJECT
public:
    explicit TfrmBuscaCheque2(QWidget *owner = nullptr);
};
