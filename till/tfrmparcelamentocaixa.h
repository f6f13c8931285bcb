#pragma once
#include "editorplano.h"
#include "planocaixa.h"

#include "shell/gradelista.h"
#include "shell/tfrmmodelo.h"

#include <memory>

class MaskedDateEdit;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// "Parcelamento": one order's pending total split into instalments over
// payment kinds. The order comes from the screen that opened it (its
// OrigemParcelamento); "Sair" is the only way the plan is concluded.
class TfrmParcelamentoCaixa : public EditorPlano
{
    Q_OBJECT
public:
    explicit TfrmParcelamentoCaixa(OrigemParcelamento *origem, QWidget *owner = nullptr);
    ~TfrmParcelamentoCaixa() override;

    PlanoCaixa *plano() const { return m_plano.get(); }

    QLabel *lblCliente = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblPedido = nullptr;
    QLabel *lblCodCli = nullptr;
    GradeLista *grdFormaPedido = nullptr;   // the order's split as sold
    QLabel *lblSaldoPontos = nullptr;
    QLabel *lblLimiteTroca = nullptr;
    QFrame *pnlPontos = nullptr;            // "Potuação (CRM):", never shown
    QAction *EditarLanamento1 = nullptr;
    QFrame *Panel4 = nullptr;               // editing a row
    MaskedDateEdit *edtVencEdicao = nullptr;
    QLineEdit *edtChequeEdicao = nullptr;
    QLineEdit *edtBancoEdicao = nullptr;
    QLineEdit *edtDocEdicao = nullptr;
    QLineEdit *edtAutEdicao = nullptr;
    QLabel *lblLinhaEdicao = nullptr;
    QPushButton *btnFechar = nullptr;

    void DBLookupComboBox1CloseUp();
    void EditarLanamento1Click();
    void btnFecharClick();
    void SpeedButton1Click() override;

private:
    void aplicaMoeda(bool avisa);

    OrigemParcelamento *m_origem;
    std::unique_ptr<PlanoCaixa> m_plano;
    int m_codformaEdicao = 0;
};
