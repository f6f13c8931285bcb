#pragma once
#include "shell/gradelista.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TextPrinter;

// "Relação de Clientes por Ramo de Atividade": the customers that have a
// branch, all branches or the one chosen, optionally by the start of the
// name; printed on text pages.
// Not on TfrmRelatorioModelo: no Pesquisar; the branch check box and its
// combo stand before the name on one line and refresh the list themselves.
class TfrmRelacaoClientePorRamo : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmRelacaoClientePorRamo(QWidget *owner = nullptr);

    // Reruns the list with the branch and name as they are now.
    void AtualizaLista();
    // Reloads the branches offered, keeping the one chosen.
    void CarregaRamos();
    void btnImprimirClick();
    // The pages of the print (also what btnImprimirClick sends out).
    void Imprime(TextPrinter &tp);

    QCheckBox *chkFiltrarRamo = nullptr;
    QComboBox *cbxRamo = nullptr;
    QLabel *lblNome = nullptr;
    QLineEdit *edtNome = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;

private:
    bool filtraRamo() const;
};
