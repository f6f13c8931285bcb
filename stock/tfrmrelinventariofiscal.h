#pragma once
#include "shell/gradelista.h"
#include "shell/tfrmmodelo.h"

class GraphicReport;
class MaskedDateEdit;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;

// "Relação de Inventário": the fiscal inventory book. The fiscal stock of the
// goods on a day (the dated positions) or now, valued at the accounting cost;
// printed as text pages or as a report; a dated row may be corrected or
// deleted; "Recalcular Inventário" rebuilds the rows of the day.
class TfrmRelInventarioFiscal : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmRelInventarioFiscal(QWidget *owner = nullptr);

    MaskedDateEdit *dt = nullptr;
    QCheckBox *CheckBox1 = nullptr;   // "Atual"
    QRadioButton *rbPositivo = nullptr;
    QRadioButton *rbNegativo = nullptr;
    QRadioButton *rbZerado = nullptr;
    QRadioButton *rbTodos = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnRecalcular = nullptr;
    QPushButton *btnSair = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *EditarProduto1 = nullptr;
    QAction *ExcluirItem1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblValor = nullptr;
    QFrame *pnlEditar = nullptr;
    QLabel *lblEditar = nullptr;
    QLineEdit *edtEstoque = nullptr;
    QLineEdit *edtCusto = nullptr;
    QPushButton *Button1 = nullptr;   // "Fechar"
    QProgressBar *ProgressBar1 = nullptr;

    // False (with a message) when the date is not valid.
    bool btnPesquisarClick();
    void btnImprimirClick();
    void btnRecalcularClick();
    void EditarProduto1Click();
    void Button1Click();
    void ExcluirItem1Click();
    // The stored-report form of the book.
    GraphicReport Relatorio() const;
    // The text-page form (the matrix print).
    void ImprimeMatricial();

private:
    QString textoData() const;
    int m_editando = 0;
    int m_quantidade = 0;
    QString m_total;   // the value's exact decimal text (Db::somaExata)
    QString textoTotal() const;
};
