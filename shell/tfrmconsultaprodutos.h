#pragma once
#include "tfrmmodelo.h"

#include <QVariant>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStandardItemModel;
class QTableView;

// Product lookup of the F7 key: lists the products of the price table that
// are neither deleted nor raw materials, filtered by the text typed and the
// chosen filter, optionally by stock and section; shows a product's photo.
// It only shows data.
class TfrmConsultaProdutos : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmConsultaProdutos(QWidget *owner = nullptr);
    ~TfrmConsultaProdutos() override;

    // Column order of the grid.
    enum Coluna {
        colCodProd, colReferencia, colEan13, colDescricao, colAplicacao, colQtEstoque, colPunit,
        colVlMenorPreco, colSecao, colFantasia, colFornecedor, colCount
    };
    // Filters of RadioGroup1, in the order of its items.
    enum Filtro { fDescricao, fCodInterno, fCodFabricante, fCodBarras, fReferencia, fAplicacao, fCount };

    // Rows read at once; further pages are read as the grid is scrolled to
    // its end. Label5 counts every matching product.
    static constexpr int kLinhasPorPagina = 200;

    QPushButton *btnSair = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;   // departments
    QComboBox *DBLookupComboBox2 = nullptr;   // sections
    QCheckBox *CheckBox1 = nullptr;           // only products with stock
    QCheckBox *CheckBox2 = nullptr;           // filter by the section above
    QCheckBox *CheckBox3 = nullptr;           // show the application column
    QGroupBox *RadioGroup1 = nullptr;
    QButtonGroup *RadioGroup1Items = nullptr;
    QLabel *Label5 = nullptr;                 // number of listed products
    QTableView *DBGrid1 = nullptr;
    QStandardItemModel *Produtos = nullptr;
    QMenu *PopupMenuGrid = nullptr;           // "Imagem do Produto"
    QMenu *PopupMenuBarra = nullptr;          // the cost worksheet
    QFrame *Panel3 = nullptr;                 // photo panel
    QLabel *lblTituloImagem = nullptr;
    QLabel *Image1 = nullptr;

    // Runs the listing with the current filter, text and switches.
    void ListaProdutos();
    // The "Imagem do Produto" entry of the grid's pop-up menu.
    void ImagemdoProduto1Click();
    // Click on a column title: ascending, or descending when already ascending
    // (the database sorts, so the order holds for the rows not read yet).
    void DBGrid1TitleClick(int coluna);
    // Products matching the listing, read or not yet.
    int totalProdutos() const { return m_total; }
    // Reads the next page (as scrolling to the end of the grid does).
    void CarregaMaisProdutos();

    // The code of the product in the selected row (invalid when none).
    QVariant ProdutoSelecionado() const;

protected:
    bool FormKeyDown(QKeyEvent *event) override;

private:
    void CarregaDepartamentos();
    void CarregaSecoes(const QVariant &codDepto);
    void DBLookupComboBox1CloseUp(int index);
    void DBLookupComboBox2CloseUp(int index);
    void RadioGroup1Click(int filtro);
    void Image1Click();
    void MostraPainelFoto(bool visivel);
    // The section of "Usar filtros a cima?": the chosen one, else the first of the list.
    QVariant SecaoAtual() const;

    // Reads one page of the listing from `m_lidas` on and appends it.
    void CarregaPagina();

    int m_colunaOrdem = -1;
    bool m_ordemAscendente = false;
    QString m_sqlListagem;   // the listing's statement without its order and page
    QVariantList m_valoresListagem;
    int m_total = 0;
    int m_lidas = 0;
};
