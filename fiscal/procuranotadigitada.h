#pragma once
#include "shell/gradelista.h"
#include "shell/searchdialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// The pickers of the note-typing screens. Each writes the chosen code into
// its typing screen and runs that screen's exit handler.

// The products of a typing screen by the start of the description, with the
// stock free for notes; a product without stock is refused.
class ProcuraProdutoNota : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit ProcuraProdutoNota(QWidget *owner);

    QLineEdit *Edit1 = nullptr;
    QLabel *Label3 = nullptr;   // the number of rows
    GradeLista *DBGrid1 = nullptr;

    void Edit1Change();
    void DBGrid1DblClick();

protected:
    // The statement and its values for the typed prefix (already escaped).
    virtual QString Sql(QVariantList &valores, const QString &prefixo) const = 0;
};

// "Procura Produto" of the typed invoice.
class TfrmProcProdNF : public ProcuraProdutoNota
{
    Q_OBJECT
public:
    explicit TfrmProcProdNF(QWidget *owner = nullptr);

    QCheckBox *CheckBox1 = nullptr;   // "Somente Itens com Estoque"
    QCheckBox *CheckBox2 = nullptr;   // "Somente Produto Final"

protected:
    QString Sql(QVariantList &valores, const QString &prefixo) const override;
};

// "Procura de Produtos" of the note to negotiate: fiscal stock beyond the
// physical one.
class TfrmProcProdNFNegociar : public ProcuraProdutoNota
{
    Q_OBJECT
public:
    explicit TfrmProcProdNFNegociar(QWidget *owner = nullptr);

protected:
    QString Sql(QVariantList &valores, const QString &prefixo) const override;
};

// "Procura Pedido": orders kept out of the statistics that have no note,
// by the start of the customer's name; the chosen one becomes the typed
// invoice's staging order.
class TfrmProcPedido : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmProcPedido(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;

    void Edit1Change();
    void DBGrid1DblClick();
};

// "Procura de Fornecedor" of the return to a supplier: customers marked as
// suppliers.
class TfrmProcFornecDev : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcFornecDev(QWidget *owner = nullptr);
};

// "Procura Produtos" of the return to a supplier, by internal code.
class TfrmProcProdutoDev : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcProdutoDev(QWidget *owner = nullptr);
};

// "Procura de Produtos" of the return to a supplier, by EAN-13 code.
class TfrmProdProdEAN13Dev : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProdProdEAN13Dev(QWidget *owner = nullptr);
};
