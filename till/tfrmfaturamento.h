#pragma once
#include "conciliacao.h"
#include "faturamento.h"
#include "fechamentocaixa.h"

#include "shell/gradelista.h"
#include "shell/tfrmmodelo.h"

#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;

// "Faturamento", the till: sold orders billed into pending totals or
// running-account debits ("Listagem"), the pending totals planned,
// conciliated or reversed ("Faturados Pendentes"), and what the till took
// since its last closing, its print and the closing ("Valores Recebidos").
class TfrmFaturamento : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmFaturamento(QWidget *owner = nullptr);

    QPushButton *btnEncerrarCaixa = nullptr;
    QPushButton *btnRecebimentos = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *lblHora = nullptr;
    QTabWidget *PageControl1 = nullptr;
    // "Listagem"
    QButtonGroup *rgFiltroPedidos = nullptr;
    QLabel *lblFiltroPedidos = nullptr;
    QLineEdit *edtCliente = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Gerar1 = nullptr;
    QAction *AlterarCliente1 = nullptr;
    // "Faturados Pendentes"
    QButtonGroup *rgFiltroPendentes = nullptr;
    QLabel *lblFiltroPendentes = nullptr;
    QLineEdit *edtNome = nullptr;
    GradeLista *DBGrid2 = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblQuantidade = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *ParcelarPedido1 = nullptr;
    QAction *ConciliarCliente1 = nullptr;
    QAction *ConciliarSelecionados1 = nullptr;
    QAction *EstornarLanamento1 = nullptr;
    // "Valores Recebidos"
    GradeLista *DBGrid4 = nullptr;   // analytic
    GradeLista *DBGrid3 = nullptr;   // by kind
    QLabel *lblTotalFaturamento = nullptr;
    QPushButton *btnAtualizar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *LancarAbastecimento1 = nullptr;
    QAction *LancarSangria1 = nullptr;

    void btnGeraFaturamentoClick();
    void EstornarLanamento1Click();
    void ParcelarPedido1Click();
    void ConciliarCliente1Click();
    void ConciliarSelecionados1Click();
    void AlterarCliente1Click();
    void btnAtualizarClick();
    void btnImprimirClick();
    void btnEncerrarCaixaClick();

    void filtraPedidos();
    void filtraPendentes();
    // The pending row of an order becomes the current one.
    void vaiParaPendente(qint64 numped);
    // The order's row in the list of orders to bill becomes the current one.
    void vaiParaPedido(qint64 numped);

private:
    static void vaiPara(GradeLista *grade, qint64 numped);
    LinhaPendente linhaPendente() const;
    QList<qint64> selecionados(GradeLista *grade, const QString &campo) const;

    Faturamento m_faturamento;
    // The "Valores Recebidos" figures as last shown: what "Encerrar Caixa" closes.
    std::optional<FechamentoCaixa::Totais> m_totaisMostrados;
    int m_bordero = 0;
    QTimer *m_relogio = nullptr;
};
