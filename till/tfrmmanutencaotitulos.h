#pragma once
#include "shell/gradelista.h"

#include <QSqlRecord>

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
// A receivable goes with its supplier-payment rows; only an open one goes,
// and only as the list showed it (`lido`: changed or deleted meanwhile at
// another workstation, RecusaCaixa names it and nothing goes).
ResultadoTitulo ExcluiTituloReceber(qint64 codrec, const QSqlRecord &lido);
// Clears the settlement date of a settled receivable and writes its bearer
// row; kind, accounts and settling user stay. `lido` is the title's row as
// the list showed it: when another workstation reversed, settled again,
// changed or deleted it since, nothing is written and RecusaCaixa names it
// (a reversal undoes only the settlement the person saw).
ResultadoTitulo EstornaBaixaReceber(qint64 codrec, const QSqlRecord &lido);
// Only an open payable goes, as the list showed it (`lido`, as above).
ResultadoTitulo ExcluiTituloPagar(qint64 coddebito, const QSqlRecord &lido);
// The payable is open again (no payment date, quitado 'N'); vlpago stays.
// `lido` as for the receivable.
ResultadoTitulo EstornaBaixaPagar(qint64 coddebito, const QSqlRecord &lido);
