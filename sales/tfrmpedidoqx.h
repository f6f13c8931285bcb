#pragma once
#include "shell/tfrmmodelo.h"

#include <QString>
#include <initializer_list>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;

// What the three order screens share (sales, quotes, gold-plating service
// orders): the tool bar and its keys, the line grid with its pop-up menu,
// the product picture, and the rule that a header given up before its first
// line leaves nothing behind.
//
// Keys (the base form's tool keys do not work here): F1 clicks "Novo"; F3
// clicks "Salvar" and then, on the quote and service screens, "Pesquisar"
// (the sales screen searches only when no order is open); F6 "Cancelar";
// Esc "Sair"; each only while its button is enabled. An open document is
// left through Save or Cancel: the window does not close while "Sair" is
// disabled.
class TfrmPedidoQX : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmPedidoQX(QWidget *owner = nullptr);

    QPushButton *sbNovo = nullptr;
    QPushButton *sbSalvar = nullptr;
    QPushButton *sbCancelar = nullptr;
    QPushButton *sbPesquisar = nullptr;
    QPushButton *sbExcluirIten = nullptr;
    QPushButton *sbSair = nullptr;

    QTableView *DBGrid1 = nullptr;
    QStandardItemModel *qryItensPedido = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ExcluirItem1 = nullptr;
    QAction *LanarcomoTroca1 = nullptr;

    QLabel *Image1 = nullptr;
    QLabel *lbOrigemFt = nullptr;

    // The current line's key (0: none).
    qint64 itemAtual() const;
    // The picture file shown (empty: none).
    QString fotoMostrada() const { return m_foto; }

    // What the search dialogs hand back: the customer chosen, the product
    // reference chosen, a stored document to reopen.
    virtual void ClienteEscolhido(int codcli) = 0;
    virtual void ProdutoEscolhido(const QString &referencia) = 0;
    virtual void ReabrePedido(qint64 numped) = 0;

    // The customer's overdue total: unpaid titles with a payment kind due
    // before today.
    static double TotalAtraso(int codcli);

protected:
    // The tool bar on Panel1 with the screen's title at its left.
    void montaBarra(const QString &titulo, const QString &captionSalvar);
    // The line grid (first column "Seq.", holding the line's key) and its
    // pop-up menu "Excluir Item", "Lançar como Troca".
    void montaGrade(const QStringList &titulos, int colunaLarga);
    // The picture frame and its path label.
    void montaFoto();
    // Shows the product's picture from `pasta` (the logo when it has none).
    void mostraFoto(const QString &pasta, const QString &referencia);
    // Rebuilds the grid; `linha` returns a row's cells after the "Seq." cell.
    void preencheGrade(const QList<QPair<qint64, QList<QStandardItem *>>> &linhas);
    static QStandardItem *celula(const QString &texto, bool numero);
    static void habilita(std::initializer_list<QWidget *> widgets, bool on);

    // The open document's number (0: none) and whether it was reopened from
    // a search (a stored document is never discarded).
    virtual qint64 numeroAberto() const = 0;
    virtual bool reaberto() const = 0;
    // Deletes the open header when it still has no line and is not billed.
    void descartaPedidoVazio();

    // Button handlers the keys and buttons call.
    virtual void sbNovoClick() = 0;
    virtual void sbSalvarClick() = 0;
    virtual void sbCancelarClick() = 0;
    virtual void sbPesquisarClick() = 0;
    virtual void ExcluirItem1Click() = 0;
    virtual void LanarcomoTroca1Click() = 0;
    virtual void DBGrid1DblClick() = 0;

    // False on the sales screen: F3 saves, and searches only when no order is open.
    bool m_f3PesquisaAposSalvar = true;

    bool FormKeyDown(QKeyEvent *event) override;
    void reject() override;
    void done(int r) override;

private:
    QString m_foto;
};
