#pragma once
#include "shell/gradelista.h"
#include "shell/searchdialog.h"
#include "shell/tfrmmodelo.h"

#include <QSqlRecord>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class MaskedDateEdit;
class TextPrinter;

// Before a rebuild that rewrites the stock of every product: offers the
// backup. True when the person chose it: the backup screen was shown and the
// rebuild must not run.
bool OfereceBackup(QWidget *owner);

// "Recalculo de Estoque": the physical stock of every product rebuilt from
// the documents.
class TfrmRecalculaProd : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmRecalculaProd(QWidget *owner = nullptr);

    QPushButton *Button1 = nullptr;   // "Recálculo de Produtos"
    QPushButton *btnSair = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    void Button1Click();
};

// "Extrato de Produtos": the fiscal entries and exits of a period, of one
// product or all; "Recalcular Estoque" rebuilds the fiscal stock.
class TfrmExtratoProd : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmExtratoProd(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnRecalcular = nullptr;
    QPushButton *btnSair = nullptr;
    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;   // "Filtar por Produto"
    QRadioButton *rbInterno = nullptr;
    QRadioButton *rbFabricante = nullptr;
    QRadioButton *rbBarras = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *lblDescricao = nullptr;
    QCheckBox *CheckBox2 = nullptr;   // "Somente Simples Remessa"
    GradeLista *DBGrid1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    void btnRecalcularClick();
    void Edit1Exit();
    // Loads a product chosen in the search screen and searches.
    void carregaProduto(int codprod);
    const QSqlRecord &produto() const { return m_produto; }

private:
    bool periodo(QDate &ini, QDate &fim);
    QSqlRecord m_produto;
    QString m_nomeProduto = QStringLiteral("TODOS");
};

// "Procura Produtos" of the statement.
class TfrmProcProdExt : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcProdExt(QWidget *owner = nullptr);
};
