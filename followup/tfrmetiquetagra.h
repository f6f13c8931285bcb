#pragma once
#include "telaetiquetatexto.h"

#include <QSqlRecord>

class QLineEdit;
class TextPrinter;

// "Gerar Etiqueta Grande": large text labels, two across, with the
// reference, the price in digits, the unit and the description.
class TfrmEtiquetaGra : public TelaEtiquetaTexto
{
    Q_OBJECT
public:
    explicit TfrmEtiquetaGra(QWidget *owner = nullptr);

    void btnInserirClick();
    void btnImprimirEtiquetaClick();
    void btnImpTesteClick();
    void AtualizaLista() override;

    // The labels of the rows (descricao, und, punit, referencia), 22 a page.
    static void ImprimeEtiquetas(TextPrinter &tp, const QList<QSqlRecord> &linhas);
    // "1250" for a price of 12,50: the price's digits without separators.
    static QString DigitosDoPreco(double punit);

    QLineEdit *edtCodProd = nullptr, *edtQuantidade = nullptr;
    QPushButton *btnInserir = nullptr, *btnImprimirEtiqueta = nullptr, *btnImpTeste = nullptr;

protected:
    void AoNovo() override;
};
