#pragma once
#include "shell/gradelista.h"

class GraphicReport;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class SearchList;

// "Relação de Produtos por Fornecedor": a supplier chosen from the list by
// name, then its products, out-of-line ones (yellow) only when asked.
// Not on TfrmRelatorioModelo: two tabs, a search list of suppliers and the
// chosen one's products, rather than one filtered list.
class TfrmRelProdFornecedor : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmRelProdFornecedor(QWidget *owner = nullptr);

    // Chooses a supplier: "Não" under "Incluir Fora de Linha:", its products
    // on "Relação de Produtos".
    void EscolheFornecedor(const QVariant &codigo);
    // Loads the products of the chosen supplier with the out-of-line choice.
    void CarregaProdutos();
    void btnImprimirClick();
    GraphicReport Relatorio() const;

    QVariant codFornecedor() const { return m_codFornec; }
    SearchList *listaFornecedores() const { return m_fornecedores; }

    QTabWidget *PageControl1 = nullptr;
    QWidget *tabFornecedores = nullptr;
    QWidget *tabProdutos = nullptr;
    QLineEdit *edtFornecedor = nullptr;
    QTableView *grdFornecedores = nullptr;
    QGroupBox *rgForaLinha = nullptr;
    QRadioButton *rbSim = nullptr;
    QRadioButton *rbNao = nullptr;
    GradeLista *grdProdutos = nullptr;
    QLabel *lblFornecedor = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

protected:
    bool FormKeyDown(QKeyEvent *event) override;

private:
    SearchList *m_fornecedores = nullptr;
    QVariant m_codFornec;
    QString m_nomeFornec;
};
