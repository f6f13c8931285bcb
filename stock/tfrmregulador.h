#pragma once
#include "shell/gradelista.h"
#include "shell/tfrmmodelo.h"

class GraphicReport;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

// "Regulador de Estoque": the goods with both counters; the pop-up lets the
// person type a new fiscal stock (the regulator) for one product.
class TfrmReguladorEstoque : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmReguladorEstoque(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;   // "Somente Produto Final"
    QLabel *lblQuantidade = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *AlterarEstoque1 = nullptr;
    QFrame *pnlRegulador = nullptr;
    QLabel *lblProduto = nullptr;
    QLineEdit *edtRegulador = nullptr;
    QPushButton *Button1 = nullptr;   // "Fechar"
    QPushButton *btnSair = nullptr;

    void Edit1Change();
    void AlterarEstoque1Click();
    void Button1Click();

private:
    int m_codprod = 0;
};

// "Relação de Conferencia de Estoque": every product's two counters, their
// difference and its value at the accounting cost, with totals.
class TfrmRelacaoConferenciaEstoque : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmRelacaoConferenciaEstoque(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;
    QRadioButton *rbTodos = nullptr;
    QRadioButton *rbComDiferenca = nullptr;
    QRadioButton *rbSemDiferenca = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

    void Recarrega();
    GraphicReport Relatorio() const;
    double total() const { return m_total; }

private:
    QString tipo() const;
    int m_quantidade = 0;
    double m_total = 0;
};
