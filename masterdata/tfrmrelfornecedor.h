#pragma once
#include "shell/gradelista.h"

class GraphicReport;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// "Relação de Fornecedores": the active, inactive or all suppliers by name,
// printed one labelled block a supplier.
// Not on TfrmRelatorioModelo: its filter is a group of separately named
// radio buttons (rbAtivos, rbInativos, rbTodos), not an option group.
class TfrmRelFornecedor : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmRelFornecedor(QWidget *owner = nullptr);

    // Reloads the list for the filter chosen.
    void rgFiltrosClick();
    void btnImprimirClick();
    GraphicReport Relatorio() const;

    QGroupBox *rgFiltros = nullptr;
    QRadioButton *rbAtivos = nullptr;
    QRadioButton *rbInativos = nullptr;
    QRadioButton *rbTodos = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
};
