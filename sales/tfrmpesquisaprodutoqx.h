#pragma once
#include "shell/searchdialog.h"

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

    // The picture file shown for the current row (empty: none).
    QString fotoMostrada() const { return m_foto; }

private:
    void aplicaFiltro();
    void mostraFoto();
    QString m_pastaFotos;
    QString m_foto;
    bool m_inicial = true;   // nothing typed or ticked yet
};
