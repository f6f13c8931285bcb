#pragma once
#include "parametrosvenda.h"
#include "pedidovenda.h"
#include "editoritem.h"
#include "precoitem.h"
#include "tfrmpedidoqx.h"

#include <QSqlRecord>
#include <optional>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// "Vendas": a sale is typed here. New opens an order; the customer, the
// seller when a commission is due, and the items are given one by one, each
// item priced, checked against the customer's credit and stored at once
// (taking its stock when the parameters check stock); Save writes the
// header's totals, may ask for the payment plan and prints the order. A
// stored order can be reopened through "Pesquisar" and changed.
class TfrmVendasQX : public TfrmPedidoQX
{
    Q_OBJECT
public:
    explicit TfrmVendasQX(QWidget *owner = nullptr);
    ~TfrmVendasQX() override;

    // Header
    QLineEdit *edtVdN = nullptr;
    QLabel *lbnomefunc = nullptr;
    QGroupBox *RGComissao = nullptr;   // "Comissão" Sim / Não
    QButtonGroup *comissoes = nullptr;

    // Customer panel
    QLabel *lblLimite = nullptr;
    QLabel *lblSaldo = nullptr;
    QLabel *lblAberto = nullptr;
    QLabel *lblAtraso = nullptr;
    QLabel *lblCompras = nullptr;

    // Status bar
    QLabel *lblHoje = nullptr;
    QLabel *lblUsuario = nullptr;

    // Screen state
    qint64 NumPedidoVenda = 0;
    int CodClienteVenda = 0;
    QString CodVendedorVenda = QStringLiteral("0");
    bool ComissaoVenda = false;

    // Handlers, in the order of a sale.
    void sbNovoClick() override;
    void dbedtCodCliExit();
    void RGComissaoClick();
    void dbedtCodFunExit();
    void edtCodProdChange();
    void edtCodProdExit();
    void edtQtEnter() override;
    void edtQtExit();
    void sbInserirClick();
    void DBGrid1DblClick() override;
    void sbAlterarClick();
    void sbSalvarClick() override;
    void sbCancelarClick() override;
    void sbSairClick();

    // What the search dialogs hand back.
    void ClienteEscolhido(int codcli) override;
    void ProdutoEscolhido(qint64 codprod, const QString &referencia) override;
    void ReabrePedido(qint64 numped) override;

    // The seller code asked for when "Sim" is chosen for the commission
    // (tests replace the input box).
    std::function<QString()> perguntaVendedor;

protected:
    qint64 numeroAberto() const override { return NumPedidoVenda; }
    void abreBusca() override;

    void atualizaLinhas() override;
    void atualizaTotais() override;

private:
    void montaTela();
    void estadoOcioso() override;
    void estadoPedidoAberto();
    void leCliente(int codcli);
    void leVendedor();
    bool pedidoAberto() const;
    CabecalhoPedido cabecalho() const;
    double valorDe(QLineEdit *e, bool *ok = nullptr) const;
    void precificaItem(bool saidaQuantidade);
    bool creditoLiberado(double totalLinha);
    void calculaLucro(ItemPedido &item);
    void imprimeVenda();

    EditorItem m_editor;
    PedidoVenda m_pedido;
    std::optional<QSqlRecord> m_vendedor;
    double m_aberto = 0;
    double m_totalLiquido = 0;
};
