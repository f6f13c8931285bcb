#pragma once
#include "shell/gradelista.h"
#include "shell/searchdialog.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;

class TfrmDigitacaoBlocoSerieD;
class TfrmGeradorNFServico;

// "Procura Cliente" of the Série D screen.
class TfrmProcCliSerieD : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcCliSerieD(QWidget *owner = nullptr);
};

// "Procura de Produto" of the Série D screen.
class TfrmProcuraProdutoSerieD : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcuraProdutoSerieD(QWidget *owner = nullptr);
};

// "Procura de Clientes" of the service-invoice screen.
class TfrmProcCli : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcCli(QWidget *owner = nullptr);
};

// "Procura Serviços": products that are services (revenda 'N').
class TfrmProcServico : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcServico(QWidget *owner = nullptr);
};

// "Procura de Nota Fiscal": the typed Série D coupons or notes by the start
// of the customer's name and, optionally, the number.
class TfrmProcNF : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmProcNF(QWidget *owner = nullptr);

    QGroupBox *RadioGroup1 = nullptr;   // "Tipo:" Cupom Fiscal / Nota Fiscal
    QButtonGroup *tipos = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    GradeLista *DBGrid1 = nullptr;

    void Pesquisa();
    void DBGrid1DblClick();
};

// "Localiza Nota": the service invoices by the start of the customer's name.
class TfrmProcNota : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmProcNota(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;

    void Pesquisa();
    void DBGrid1DblClick();
};
