#pragma once
#include "shell/gradelista.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;

// "Consulta de Clientes": the customers a note can be typed for, searched
// by name, CPF, CNPJ, IE or trade name (never the consumer customer).
// Customers barred from invoices show white on red and cannot be opened.
class TfrmEmissaoNF : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmEmissaoNF(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QGroupBox *RadioGroup1 = nullptr;   // "Filtros"
    QButtonGroup *filtros = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *MovimentaesdoCliente1 = nullptr;
    QMenu *PopupMenu2 = nullptr;   // the tool bar's
    QAction *CadCliente1 = nullptr;

    // The customer of the current row (0 when none).
    int codigoAtual() const;

    void RadioGroup1Click();
    void Edit1Change();
    void DBGrid1DblClick();
    void MovimentaesdoCliente1Click();

private:
    void abreMovCliente(int codcli);
    QString m_coluna;
};
