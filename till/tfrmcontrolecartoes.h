#pragma once
#include "shell/gradelista.h"

#include <QDate>

class QLineEdit;
class QPushButton;
class QTabWidget;

// The bar both card screens carry: "Período:" with two dates, "Pesquisar"
// and "Sair" (which closes the screen).
struct BarraPeriodo
{
    QLineEdit *de;
    QLineEdit *ate;
    QPushButton *pesquisa;
    QPushButton *sair;
};
BarraPeriodo CriaBarraPeriodo(QDialog *tela, QWidget *painel);
// Both dates of the period, or false after the error (focus on the first).
bool LePeriodo(QLineEdit *de, QLineEdit *ate, QDate &d1, QDate &d2);

// "Controle de Cartões": the open card titles due in a period, one line per
// card kind and fee rate, gross and net of the fee. A line opens its entries
// (TfrmRelLancCartao), where they are settled.
class TfrmControleCartoes : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmControleCartoes(QWidget *owner = nullptr);

    void btnPesquisaClick();
    void DBGrid1DblClick();

    QLineEdit *edtPeriodo1 = nullptr;
    QLineEdit *edtPeriodo2 = nullptr;
    QPushButton *btnPesquisa = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *DBGrid1 = nullptr;   // qryCartoes

    // The period of the last search (the entries screen starts from it).
    QDate periodo1() const;
    QDate periodo2() const;
};
