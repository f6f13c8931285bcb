#pragma once
#include "ordemservico.h"
#include "parametrosvenda.h"
#include "tfrmpedidoqx.h"

#include <QSqlRecord>

class QLabel;
class QLineEdit;

// "Serviços": gold-plating service orders. A customer hands in pieces; each
// line names a plating service (a product found by its reference), the
// piece's weight in and out, and is priced per gram from the service's
// plating and labour indexes times the order's gold value. New stores the
// header at once (kind and status 'S'); lines are stored as inserted; Save
// writes the totals and the customer and prints the order. No stock, no
// receivable, no profit or commission.
//
// Weights are typed in kilograms ("1,500") and stored in grams (1500). The
// numbers the screen computes are kept beside their texts, so a price or
// total of 1.000 or more is stored as computed, not read back from its
// formatted text.
class TfrmServicosQX : public TfrmPedidoQX
{
    Q_OBJECT
public:
    explicit TfrmServicosQX(QWidget *owner = nullptr);
    ~TfrmServicosQX() override;

    // Header
    QLineEdit *edtSrvN = nullptr;

    // Line editor
    QLineEdit *edtObs = nullptr;
    QLineEdit *edtKgEntrada = nullptr;
    QLineEdit *edtKgSaida = nullptr;
    QLineEdit *edtBanho = nullptr;
    QLineEdit *edtMObra = nullptr;
    QLineEdit *edtUnGr = nullptr;

    // Totals
    QLabel *lblKgEntrada = nullptr;
    QLabel *lblKgSaida = nullptr;
    QLabel *lblBanho = nullptr;
    QLabel *lblMObra = nullptr;
    QLabel *lblTtAU = nullptr;

    qint64 NumPedidoServico = 0;
    int CodClienteServico = 0;

    void sbNovoClick() override;
    void dbedtCodCliExit();
    void edtCodProdChange();
    void edtCodProdExit();
    void edtKgEntradaExit();
    void edtKgSaidaExit();
    void edtMObraExit();
    void sbInserirClick();
    void DBGrid1DblClick() override;
    void Button1Click();
    void sbSalvarClick() override;
    void sbCancelarClick() override;

    void ClienteEscolhido(int codcli) override;
    void ProdutoEscolhido(qint64 codprod, const QString &referencia) override;
    void ReabrePedido(qint64 numped) override;

    // What the editor holds as numbers (tests read them).
    double precoGrama() const { return m_precoGrama; }
    double totalLinha() const { return m_total; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    qint64 numeroAberto() const override { return NumPedidoServico; }
    void abreBusca() override;

    void excluiItem(qint64 coditem) override;
    void trocaItem(qint64 coditem) override;
    void limpaEditor() override;
    void atualizaLinhas() override;
    void atualizaTotais() override;

private:
    void montaTela();
    void estadoOcioso() override;
    void habilitaEdicao(bool on);
    void limpaLinha(const QString &referencia);
    bool leProduto();
    // Plating, price per gram and total from the product, the labour index,
    // the gold value and the weights; false (with a message) when a typed
    // number is not valid.
    bool recalcula(bool avisa);
    bool leNumero(QLineEdit *e, const QString &campo, double &valor, bool avisa) const;
    bool lePeso(QLineEdit *e, const QString &campo, double &gramas, bool avisa) const;

    OrdemServico::Servicos m_servicos;
    QSqlRecord m_produto;
    bool m_achado = false;
    qint64 m_codprodEscolhido = 0;   // picked from the list: read by key
    bool m_clienteLido = false;
    double m_precoGrama = 0;
    double m_total = 0;
};
