#pragma once
#include "shell/tfrmmodelo.h"

#include <QMap>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Cadastro de Layout NF": the line and column (and width) of every field
// printed on a pre-printed invoice form, one layout a row.
class TfrmLayoutNF : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmLayoutNF(QWidget *owner = nullptr);

    QLineEdit *edtCodLayout = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QComboBox *cbxLayouts = nullptr;
    QPushButton *SpeedButton1 = nullptr;   // "Novo"
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;

    // The edit of a layout column ("ColNome", "QtdeItens").
    QLineEdit *campo(const QString &coluna) const { return m_edits.value(coluna); }
    int codLayout() const { return m_codLayout; }

    void SpeedButton1Click();
    void btnSairClick();
    // Stores the row being edited; false when a value is no number.
    bool Grava();
    void Mostra(int codLayout);

private:
    void CarregaLista();
    QMap<QString, QLineEdit *> m_edits;
    QStringList m_colunas;
    int m_codLayout = 0;
};
