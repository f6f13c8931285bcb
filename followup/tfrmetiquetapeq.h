#pragma once
#include "telaetiquetatexto.h"

#include <QSqlRecord>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class TextPrinter;

// "Gerar Etiqueta Pequena": small text labels, each standing for a standard
// number of pieces, showing the reference, the index (or its value in reais)
// and the pieces.
class TfrmEtiquetaPeq : public TelaEtiquetaTexto
{
    Q_OBJECT
public:
    explicit TfrmEtiquetaPeq(QWidget *owner = nullptr);

    void edtRefProdutoExit();
    void btnInserirClick();
    void btnImprimirEtiquetaClick();
    void btnImprimirTesteClick();
    void AtualizaLista() override;

    struct Layout
    {
        bool reais = false;     // "Reais": the value is the gold price index x the label's index
        bool termica = false;   // "FORMATO DA TÉRMICA"
        double indiceOuro = 0;  // cadparametos.indice
        int ano = 0;            // the year printed on thermal labels
    };
    // The labels of the rows (referencia, prunit = the label's index,
    // codfabricante = pieces), rows of labels across the page, new pages as
    // needed; every label starts inside the page.
    static void ImprimeEtiquetas(TextPrinter &tp, const QList<QSqlRecord> &linhas, const Layout &layout);
    // Columns where the labels of a row start.
    static QList<int> Colunas(bool reais);

    QLineEdit *edtRefProduto = nullptr, *edtQuantidade = nullptr, *edtQntPorEtiqueta = nullptr;
    QButtonGroup *rgPadronizacao = nullptr;
    QRadioButton *rbIndice = nullptr, *rbReais = nullptr;
    QCheckBox *chkFormatoTermica = nullptr;
    QPushButton *btnInserir = nullptr, *btnImprimirEtiqueta = nullptr, *btnImprimirTeste = nullptr;
    double indiceOuro() const { return m_indice; }

protected:
    void AoNovo() override;

private:
    int padronizacao() const;
    double m_indice = 0;
    QSqlRecord m_produto;
};
