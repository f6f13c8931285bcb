#pragma once
#include "linguagensetiqueta.h"

#include <QDialog>
#include <QSqlRecord>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

// "IMPRESSÃO DE ETIQUETAS": queues labels of the products typed (or of a
// quote) and prints them on a thermal label printer (PPLA, PPLB, ZPL II).
// A plain window: the base form's hot keys do not apply; Esc closes, F3 prints.
class TfrmEtiquetaPersona : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEtiquetaPersona(QWidget *owner = nullptr);

    void edtCodProdExit();
    void edtQtEtiquetasExit();
    void btnImprimirClick();
    void btnLimparListaClick();
    void btnImportarOrcamentoClick();
    // Reads the queue list of the label type chosen and fills the grid.
    void EscolheTipoEtiqueta();
    void AtualizaGrade();
    // A grid cell typed and confirmed (Enter or Down arrow).
    void GradeAlterada(int linha, int coluna, const QString &valor);
    // The labels the queue prints now (what "Imprimir" sends), for the preview.
    QList<Etiqueta> EtiquetasDaFila(bool *vazia = nullptr);
    ConfiguracaoEtiquetadora Configuracao() const;
    // The picture of the grid's current row as a label.
    QImage ImagemPrevia();
    bool joia() const { return m_joia; }

    QTabWidget *pgcEtiquetas = nullptr;
    QLineEdit *edtCodProd = nullptr, *edtReferencia = nullptr, *edtPreco = nullptr, *edtQtEtiquetas = nullptr;
    QLabel *lblDescricao = nullptr, *lblUnidade = nullptr, *lblEstoque = nullptr, *lblPreco = nullptr,
           *lblPrMinimo = nullptr, *imgEtiqueta = nullptr;
    QRadioButton *rbCodigoInterno = nullptr, *rbCodigoBarras = nullptr, *rbReferencia = nullptr;
    QRadioButton *rbBrincos = nullptr, *rbAneis = nullptr;
    QCheckBox *chkNaoSairAU = nullptr, *chkLimparMemoria = nullptr;
    QSpinBox *spnTemperatura = nullptr;
    QPushButton *btnImprimir = nullptr, *btnLimparLista = nullptr, *btnSair = nullptr, *btnImportarOrcamento = nullptr;
    QTableWidget *grdEtiquetas = nullptr;
    QComboBox *cbxModelo = nullptr, *cbxPorta = nullptr;
    QLineEdit *edtCopias = nullptr, *edtAvanco = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void LeEmpresa();
    void MostraPrevia();
    bool m_joia = false;
    QString m_fantasia;
    QSqlRecord m_produto;   // the product shown; empty when none
    QList<QSqlRecord> m_fila;
    bool m_preenchendo = false;
};
