#pragma once
#include "folhapgto.h"
#include "titulospagar.h"
#include "shell/tfrmmodelo.h"

#include <QList>
#include <optional>

class MaskedDateEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class SearchList;

// "Folha de Pagamento": payslips (payable titles marked as payslips) listed
// by due date, entered and changed while open, and printed on half a page.
// Only the net is worked out; FGTS and the two counts never enter it.
class TfrmFolhaPgto : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmFolhaPgto(QWidget *owner = nullptr);

    SearchList *lista() const { return m_lista; }
    // The amount box of a payslip column ("SalBase", "Premio", ...).
    QLineEdit *campo(const QString &coluna) const;

    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabOlerites = nullptr;
    QWidget *tabDetalhes = nullptr;
    QPushButton *btnPesquisa = nullptr;
    MaskedDateEdit *edtData1 = nullptr;
    MaskedDateEdit *edtData2 = nullptr;
    QCheckBox *chkAberto = nullptr;
    QLineEdit *edtObs = nullptr;
    QCheckBox *chkImprimirObs = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QLineEdit *edtCodFunc = nullptr;
    QLabel *lblNome = nullptr;
    QLabel *lblDtLancamento = nullptr;
    MaskedDateEdit *edtDtVenc = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QRadioButton *rbOlerite = nullptr;
    QRadioButton *rbExtra = nullptr;
    QRadioButton *rbAdiantamento = nullptr;
    QLabel *lblLiquido = nullptr;

    void btnPesquisaClick();
    void btnNovoClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void edtCodFuncExit();
    void DBGrid1DblClick();
    void ImprimirHolerite1Click();
    void ImprimirTodos1Click();
    // The net as the boxes hold it now (empty boxes count 0); none while a
    // box holds no amount.
    std::optional<Holerite> holerite() const;

private:
    struct Campo
    {
        QString coluna;
        QLineEdit *edit;
        double Holerite::*membro;
    };
    void editando(bool sim);
    void recalcula();
    void mostra(qint64 coddebito);

    SearchList *m_lista = nullptr;
    QList<Campo> m_campos;
    std::optional<qint64> m_coddebito;   // the payslip being changed
    std::optional<TituloNaTela> m_lido;  // and as it was read, for its save
};
