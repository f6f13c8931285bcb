#pragma once
#include "shell/gradelista.h"

class QPushButton;

// "Retorno de Nota a Negociar": the goods-entry notes with their supplier,
// the highest number first; a double click (or Enter) opens the note's print
// on the company's invoice form.
class TfrmRetornoNotaNegociar : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmRetornoNotaNegociar(QWidget *owner = nullptr);

    GradeLista *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;

    void DBGrid1DblClick();
};
