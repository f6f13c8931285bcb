#pragma once
#include "shell/gradelista.h"

class GrupoOpcoes;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TextPrinter;

// "Relatório de Reabastecimento": goods at or below their minimum stock, by
// kind of product, section or department; printed section by section.
// Not on TfrmRelatorioModelo: its tool bar is check boxes that switch their
// combos on and off, and its refresh and print buttons keep their own names
// (btnAtualizar, SpeedButton2).
class TfrmRelatorioReabastecimento : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmRelatorioReabastecimento(QWidget *owner = nullptr);

    QCheckBox *CheckBox2 = nullptr;   // "Filtrar pelo Departamento"
    QComboBox *DBLookupComboBox2 = nullptr;   // departments
    QCheckBox *CheckBox1 = nullptr;   // "Filtrar pela seção"
    QComboBox *DBLookupComboBox1 = nullptr;   // sections
    QCheckBox *CheckBox3 = nullptr;   // "Somente com estoque"
    QLineEdit *edtLocalizaProduto = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Tipo de Produto:"
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQtde = nullptr;
    QPushButton *btnAtualizar = nullptr;
    QPushButton *SpeedButton2 = nullptr;   // "Imprimir"
    QPushButton *btnSair = nullptr;

    void btnAtualizarClick();
    void DBLookupComboBox2CloseUp();
    void SpeedButton2Click();
    void Imprime(TextPrinter &rd);

private:
    // The list's conditions but the goods-for-resale one, with their values.
    QString filtros(QVariantList &valores, bool comLocal) const;
    void carregaSecoes();
    void cabecalho(TextPrinter &rd, int pagina) const;
    void blocoSecao(TextPrinter &rd, const QString &secao, const QList<QSqlRecord> &registros);

    QString m_tipo;   // kind of product of the last refresh
};
