#pragma once
#include "shell/gradelista.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

// "Manutenção de Títulos": corrects receivable and payable titles: deletes
// an unsettled one, reverses a settlement, edits a payable.
class TfrmManutencaoTitulos : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmManutencaoTitulos(QWidget *owner = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QLineEdit *Edit1 = nullptr;   // customer name
    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ExcluirReceber1 = nullptr;
    QAction *EstornarReceber1 = nullptr;
    QAction *EditarReceber1 = nullptr;
    QLineEdit *Edit2 = nullptr;   // supplier name
    GradeLista *DBGrid2 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *ExcluirPagar1 = nullptr;
    QAction *EstornarPagar1 = nullptr;
    QAction *EditarPagar1 = nullptr;
    QPushButton *btnSair = nullptr;

    void pesquisaReceber();
    void pesquisaPagar();
    void ExcluirReceber1Click();
    void EstornarReceber1Click();
    void ExcluirPagar1Click();
    void EstornarPagar1Click();
    void EditarPagar1Click();
};

enum class ResultadoTitulo { Feito, JaBaixado, NaoBaixado, NaoExiste };

// Each runs in one transaction and acts only on a title still in the state
// it needs, as read under lock, whatever another workstation did meanwhile.
// A receivable goes with its supplier-payment rows; only an open one goes.
ResultadoTitulo ExcluiTituloReceber(qint64 codrec);
// Clears the settlement date of a settled receivable and writes its bearer
// row; kind, accounts and settling user stay.
ResultadoTitulo EstornaBaixaReceber(qint64 codrec);
ResultadoTitulo ExcluiTituloPagar(qint64 coddebito);
// The payable is open again (no payment date, quitado 'N'); vlpago stays.
ResultadoTitulo EstornaBaixaPagar(qint64 coddebito);
