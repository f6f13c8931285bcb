#pragma once
#include "cheques.h"
#include "tfrmmanutencaocheques.h"

#include "shell/searchdialog.h"
#include "shell/tfrmmodelo.h"

class GrupoOpcoes;
class MaskedDateEdit;
class QLabel;
class QMenu;
class QTableWidget;

// "Controle de Cheques": the received cheques that have a holder, by a
// text, a state and a period; the bank's return, the receipt by hand and the
// withdrawals from custody or deposit are done from its list. Opening it
// writes nothing.
class TfrmControleCheques : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmControleCheques(QWidget *owner = nullptr);

    SearchList *lista = nullptr;
    QLabel *lblPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QPushButton *btnManutencao = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    GrupoOpcoes *rgDatas = nullptr;
    GrupoOpcoes *rgFiltros = nullptr;
    GrupoOpcoes *rgSituacao = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    // The moves of the context menu, on the chosen line.
    void Devolver2Click();
    void ReceberemMos2Click();
    void RetirardeCustodia1Click();
    void RetiradadeDeposito1Click();
    void AbreDetalhes(qint64 codrec);
    // "Relação de Cheques": the whole selection on text pages.
    void btnImprimirClick();

    CoresLinhaCheque coresDaLinha(int linha) const;
    // Runs the search with the three conditions; false when a date is no date.
    bool Pesquisa();

protected:
    bool FormKeyDown(QKeyEvent *event) override;

private:
    void move(MovimentoCheque m, const QString &pergunta, const QString &sucesso = {});
    void posicionaEm(qint64 codrec);
};

// "Detalhes do Cheque": the ledger of one cheque.
class TfrmDetalhesCheque : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmDetalhesCheque(qint64 codrec, QWidget *owner = nullptr);

    QLabel *lblCliente = nullptr;
    QLabel *lblCorrentista = nullptr;
    QTableWidget *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;
};
