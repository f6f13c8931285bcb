#pragma once
#include "precoitem.h"

#include <QSqlRecord>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItem;
class QWidget;

// The jewellery item editor of the sales and quote screens: the product by
// its reference, quantity, grams, unit price, discount, net unit and line
// total, priced by PrecoItem, with the "Inserir" and "Alterar" buttons. The
// screen owns the handlers (what a line does to its document); the editor
// owns its edits, the product row last looked up and the pricing glue.
class EditorItem
{
public:
    // The largest gold index per piece the "Indice/Gr" box takes.
    static constexpr double kMaiorIndiceGr = 999999.999;

    // Creates the edits in a frame under `parent`.
    void monta(QWidget *parent);

    QGroupBox *caixa = nullptr;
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

    // The product of the reference typed (`achado` false: none), or the one
    // picked from the search list: that one is read by its key, whatever its
    // reference (blank included), until the reference is typed over.
    bool achado = false;
    QSqlRecord produto;
    bool leProduto();
    // No product any more, nor one picked from the list (the quantity box
    // back to three decimals).
    void esqueceProduto();
    QString referencia() const;
    void escolhe(qint64 codprod);
    qint64 codprodEscolhido() const { return m_escolhido; }
    // The product's description, with "BRUTO - " in front in a gross document.
    void mostraProduto(bool bruto);

    PrecoItem::Produto produtoPreco() const;
    // What the edits show, as numbers (a text that is no number counts 0).
    PrecoItem::Linha linha() const;
    void mostra(const PrecoItem::Linha &linha, bool comQuantidade);
    // Leaving the reference with the product found: the proposal for it.
    void propoe(const PrecoItem::Pedido &pedido);
    // Leaving the quantity: the class rule again on what is typed.
    void saiQuantidade(const PrecoItem::Pedido &pedido);
    // Net unit and total from the edits (discount or grams left).
    void calculaTotal();
    // A payment term chosen (`forma` < 0: none): its discount, and the
    // totals again for a product found.
    void aplicaForma(int forma);
    // Leaving the discount or the grams: an empty discount is 0.
    void saiDesconto();
    // A stored line taken to be changed: its numbers shown (an exchange
    // line's as typed, without the sign), the reference fixed, "Alterar"
    // in place of "Inserir" and the quantity focused.
    void iniciaAlteracao(double qt, double gramas, double unit, double desconto, double total);
    // Leaving a line being changed: "Inserir" again, the edits cleared.
    void encerraAlteracao();
    // What pricing needs of the document: the gold value, gross or not, the
    // customer's discounts and the payment term's.
    static PrecoItem::Pedido pedido(double indice, bool bruto, const QSqlRecord &cliente, int forma);

    // Whether the line shown has a price (PrecoItem::FaltaPreco): a product
    // sold by gold weight while the document's gold value is 0, or a line
    // at unit price 0,000 and total 0,00 (a class C chain outside a gross
    // document), is refused with a warning that says why and what to change
    // (false).
    bool precoDisponivel(const PrecoItem::Pedido &pedido) const;

    // Editable fields on or off; prices and totals are computed, never typed.
    void habilita(bool on);
    // Reference "0", numbers zero, no product.
    void limpa();

    // The numbers of a line about to be stored; a text that is no number,
    // a quantity not above 0 or a discount outside 0..100 is refused with a
    // message naming its field (false).
    struct Valores
    {
        double qt = 0, punit = 0, vldesc = 0, vlliq = 0, indouro = 0;
    };
    bool le(Valores &v) const;

    static double valor(const QLineEdit *e, bool *ok = nullptr);

    // The grid rows of a document's lines (key, then "Referência",
    // "Descrição", "Und.", "Quantidade", "Indice/Gr.", "Unit.", "Desc %",
    // "Unit. Liq.", "Total"). In a gross document the descriptions read
    // "BRUTO - ..." and the grams 0. `liquidoPorGrama`: the net unit of a
    // line that is not a small piece ('M') and has grams is its total per
    // gram; any other line's is its total per unit.
    static QList<QPair<qint64, QList<QStandardItem *>>> LinhasGrade(qint64 numped, bool bruto, bool liquidoPorGrama);

private:
    qint64 m_escolhido = 0;
    void declaraQuantidade();
};
