#pragma once
#include "parametrosvenda.h"
#include "pedidovenda.h"
#include "precoitem.h"

#include "shell/tfrmmodelo.h"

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
class TfrmVendasQX : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmVendasQX(QWidget *owner = nullptr);
    ~TfrmVendasQX() override;

    // Header
    QLineEdit *edtVdN = nullptr;
    QLineEdit *edtData = nullptr;
    QLineEdit *edtIndice = nullptr;   // "Valor Ouro R$"
    QGroupBox *rgBruto = nullptr;     // "Venda em Bruto:" SIM / NÃO
    QButtonGroup *brutos = nullptr;
    QLineEdit *dbedtCodCli = nullptr;
    QLabel *dbtNomeCliente = nullptr;
    QLineEdit *dbedtCodFun = nullptr;
    QLabel *lbnomefunc = nullptr;
    QGroupBox *RGComissao = nullptr;   // "Comissão" Sim / Não
    QButtonGroup *comissoes = nullptr;
    QGroupBox *RadioGroup1 = nullptr;  // "Forma de Pagamento:" 00% 10% 15% 20%
    QButtonGroup *formas = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

    // Customer panel
    QLabel *lblLimite = nullptr;
    QLabel *lblSaldo = nullptr;
    QLabel *lblAberto = nullptr;
    QLabel *lblAtraso = nullptr;
    QLabel *lblCompras = nullptr;

    // Item editor
    QLineEdit *edtCodProd = nullptr;
    QLabel *dbtNomeProd = nullptr;
    QLineEdit *edtQt = nullptr;
    QLineEdit *edtUn = nullptr;
    QLineEdit *edtIndiceGr = nullptr;
    QLineEdit *edtUnit = nullptr;
    QLineEdit *edtDesc = nullptr;
    QLineEdit *edtLiquido = nullptr;
    QLineEdit *edtTotal = nullptr;
    QPushButton *sbInserir = nullptr;
    QPushButton *sbAlterar = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *lbOrigemFt = nullptr;

    // Lines
    QTableView *DBGrid1 = nullptr;
    QStandardItemModel *qryItensPedido = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ExcluirItem1 = nullptr;
    QAction *LanarcomoTroca1 = nullptr;

    // Totals
    QLabel *lblQtItens = nullptr;
    QLabel *lblQtPecas = nullptr;
    QLabel *lblBruto = nullptr;
    QLabel *lblDesconto = nullptr;
    QLabel *lblMiudeza = nullptr;
    QLabel *lblCorrente = nullptr;
    QLabel *lblTotal = nullptr;

    // Tool bar and status bar
    QPushButton *sbNovo = nullptr;
    QPushButton *sbSalvar = nullptr;
    QPushButton *sbCancelar = nullptr;
    QPushButton *sbPesquisar = nullptr;
    QPushButton *sbExcluirIten = nullptr;
    QPushButton *sbSair = nullptr;
    QLabel *lblHoje = nullptr;
    QLabel *lblUsuario = nullptr;

    // Screen state
    qint64 NumPedidoVenda = 0;
    int CodClienteVenda = 0;
    QString CodVendedorVenda = QStringLiteral("0");
    bool ComissaoVenda = false;

    // Handlers, in the order of a sale.
    void sbNovoClick();
    void dbedtCodCliExit();
    void RGComissaoClick();
    void dbedtCodFunExit();
    void edtCodProdChange();
    void edtCodProdExit();
    void edtQtEnter();
    void edtQtExit();
    void edtDescExit();
    void RadioGroup1Click();
    void sbInserirClick();
    void DBGrid1DblClick();
    void sbAlterarClick();
    void ExcluirItem1Click();
    void LanarcomoTroca1Click();
    void sbSalvarClick();
    void sbCancelarClick();
    void sbPesquisarClick();
    void sbSairClick();

    // What the search dialogs hand back.
    void ClienteEscolhido(int codcli);
    void ProdutoEscolhido(const QString &referencia);
    void ReabrePedido(qint64 numped);

    // The seller code asked for when "Sim" is chosen for the commission
    // (tests replace the input box).
    std::function<QString()> perguntaVendedor;

    // The picture file shown (empty: none).
    QString fotoMostrada() const { return m_foto; }
    // The current line's key (0: none).
    qint64 itemAtual() const;

protected:
    bool FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;
    void done(int r) override;

private:
    struct Produto
    {
        bool achado = false;
        QSqlRecord registro;
    };

    void montaTela();
    void estadoOcioso();
    void estadoPedidoAberto();
    void editorHabilitado(bool on);
    void limpaEditor();
    void leCliente(int codcli);
    void leVendedor();
    bool leProduto();
    void atualizaLinhas();
    void atualizaTotais();
    void mostraFoto(const QString &referencia);
    void descartaPedidoVazio();
    bool pedidoAberto() const;
    CabecalhoPedido cabecalho() const;
    double valorDe(QLineEdit *e, bool *ok = nullptr) const;
    PrecoItem::Produto produtoPreco() const;
    PrecoItem::Pedido pedidoPreco() const;
    PrecoItem::Linha linhaEditor() const;
    void mostraLinha(const PrecoItem::Linha &linha, bool comQuantidade);
    bool bruto() const;
    void precificaItem(bool saidaQuantidade);
    void calculaTotalLinha();
    bool creditoLiberado(double totalLinha);
    void calculaLucro(ItemPedido &item);
    void imprimeVenda();
    // The editor's numbers, each refused with a message naming its field.
    bool leEditor(double &qt, double &punit, double &vldesc, double &vlliq, double &indouro);

    ParametrosVenda m_par;
    PedidoVenda m_pedido;
    Produto m_produto;
    QSqlRecord m_cliente;
    std::optional<QSqlRecord> m_vendedor;
    double m_atraso = 0;
    double m_aberto = 0;
    double m_totalLiquido = 0;
    qint64 m_itemEditado = 0;
    bool m_reaberto = false;
    QString m_foto;
};
