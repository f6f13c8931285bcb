#pragma once
#include "shell/tfrmmodelo.h"

#include <functional>

class GrupoOpcoes;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class SearchList;

// "Pedido de Compra": an order to one supplier, stored from "Novo" on and
// line by line as the lines are inserted; "Salvar" stores the observation
// and prints the order. The picture box shows the current product's photo
// (or the company logo) from the photo folder; without a logo it is removed.
class TfrmPedidoCompra : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmPedidoCompra(QWidget *owner = nullptr);

    qint64 numPed() const { return m_numped; }
    bool editando() const { return m_editando; }
    // The picture shown in the picture box (empty: none).
    QString fotoAtual() const { return m_foto; }

    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCanc = nullptr;
    QPushButton *btnPesquisa = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *lblNumPed = nullptr;
    QLabel *lblData = nullptr;
    QLineEdit *edtCodFornec = nullptr;
    QLabel *lblFornecedor = nullptr;
    QPlainTextEdit *memObs = nullptr;
    QLabel *imgFoto = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtQtde = nullptr;
    QLineEdit *edtUnd = nullptr;
    QLineEdit *edtUnit = nullptr;
    QLineEdit *edtDesc = nullptr;
    QLineEdit *edtVlLiq = nullptr;
    QLineEdit *edtTotal = nullptr;
    QPushButton *btnInserir = nullptr;
    QPushButton *btnAlterar = nullptr;
    QTableView *DBGrid1 = nullptr;
    QStandardItemModel *modelo = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QLabel *lblQtdeKg = nullptr;
    QLabel *lblQtdeGr = nullptr;
    QLabel *lblQtdePc = nullptr;
    QLabel *lblBruto = nullptr;
    QLabel *lblDesconto = nullptr;
    QLabel *lblTotal = nullptr;

    void btnNovoClick();
    void btnSalvarClick();
    void btnCancClick();
    void btnPesquisaClick();
    void edtCodFornecExit();
    void edtCodProdEnter();
    void edtCodProdExit();
    // The line's "Vl Liq." and "Total" from what its boxes hold now (blank
    // while one of them is not a number the line takes).
    void calculaItem();
    // Leaving "Quantidade", "Unit." or "Desc.": a value the line would
    // refuse is refused there, naming the box, and the box keeps the focus.
    bool confereCaixaDaLinha(QLineEdit *caixa);
    bool m_voltandoFoco = false;
    void btnInserirClick();
    void btnAlterarClick();
    void DBGrid1DblClick();
    void Excluir1Click();
    // Opens a stored order for changes (what choosing it in the search does).
    void carregaPedido(qint64 numped);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void editaPedido(bool editando);
    void limpaItem();
    void recarrega();
    void mostraFoto(const QString &referencia);
    bool leItem(struct ItemCompra &item);
    bool produtoAchado(const QVariant &valor, const char *coluna);

    qint64 m_numped = 0;
    bool m_editando = false;
    bool m_nuncaSalvo = false;   // made by "Novo" and never saved
    int m_codfornec = 0;
    qint64 m_codprod = 0;
    qint64 m_coditem = 0;        // the line being changed
    QString m_pastaFotos;
    bool m_temFoto = true;
    QString m_foto;
};

// "Conferência de Pedidos de Compra": the orders with lines, by supplier or
// by number, pending, received or all; a double click stamps the date the
// goods arrived on a pending order.
class TfrmConfPedidoCompra : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmConfPedidoCompra(QWidget *owner = nullptr);

    SearchList *lista() const { return m_lista; }

    GrupoOpcoes *rgTipo = nullptr;
    GrupoOpcoes *rgPesquisa = nullptr;
    QLabel *lblPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    QTableView *DBGrid1 = nullptr;

    // Asks for the arrival date (cancel: empty).
    std::function<QString()> pedeData;

    void pesquisa();
    void DBGrid1DblClick();

private:
    SearchList *m_lista = nullptr;
};
