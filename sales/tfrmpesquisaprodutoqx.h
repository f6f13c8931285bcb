#pragma once
#include "precoitem.h"
#include "shell/searchdialog.h"

#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;

// "Pesquisa de Produtos" of the sales screen: by name or reference, with
// the product's picture; the chosen reference goes into the item editor.
class TfrmPesquisaProdutoQX : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmPesquisaProdutoQX(QWidget *owner = nullptr);

    QGroupBox *rgTipoPesquisa = nullptr;   // "Tipo de Pesquisa:" Nome, Referência
    QButtonGroup *tipos = nullptr;
    QCheckBox *chkProdutoFinal = nullptr;   // "Somente Produto Final"
    QCheckBox *chkComEstoque = nullptr;     // "Somente c/ Estoque"
    QCheckBox *chkExcluidos = nullptr;      // "Não Mostrar Excluídos"
    QLabel *Image1 = nullptr;

    // The unit price a line of row `linha` is given on a document priced by
    // `pedido` (what the price column shows on a jewellery document).
    static double PrecoDaVenda(const SearchList &lista, int linha, const PrecoItem::Pedido &pedido);

    // The price column's text of row `linha`: on a jewellery document the
    // price the line will be given, elsewhere the list price.
    QString precoMostrado(int linha) const;

    // The picture file shown for the current row (empty: none).
    QString fotoMostrada() const { return m_foto; }

private:
    void aplicaFiltro();
    void mostraFoto();
    QString m_pastaFotos;
    QString m_foto;
    bool m_inicial = true;   // nothing typed or ticked yet
    std::optional<PrecoItem::Pedido> m_pedido;   // the document the rows are priced for
};
