#pragma once
#include "planilhacusto.h"

#include "shell/tfrmmodelo.h"

#include <QHash>

class QLabel;
class QLineEdit;
class QPushButton;

// The purchase cost of one first-generation raw material: purchase price,
// IPI, ICMS in advance, freight and margin, and the cost they give.
class TfrmCustoDaMateriaPrima : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmCustoDaMateriaPrima(QWidget *owner, int codmateria);

    // Recalculates from the typed values; false (with a message naming the
    // field) when one does not read.
    bool CalculaCustoMateriaPrimaDasEdits();
    bool btnSairClick();

    QPushButton *btnSair = nullptr;
    QLabel *lblDescricao = nullptr;
    QLineEdit *edit(const QString &coluna) const { return m_edits.value(coluna); }

private:
    int m_codmateria;
    CustoMateriaPrima m_custo;
    QHash<QString, QLineEdit *> m_edits;
    QHash<const QLineEdit *, QString> m_mostrados;   // the text that stands for each box's value
};
