#pragma once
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
class TfrmParcelamentoCaixa : public TfrmModelo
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
    QLineEdit *edtParcela = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;
    MaskedDateEdit *edtVencimento = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtDocumento = nullptr;
    QLineEdit *edtAutorizacao = nullptr;
    QLineEdit *edtNumCheque = nullptr;
    QLineEdit *edtNumBanco = nullptr;
    QPushButton *Button1 = nullptr;         // "&Adicionar"
    GradeLista *DBGrid1 = nullptr;
    GradeLista *grdFormaPedido = nullptr;   // the order's split as sold
    QLabel *lblQtdeParcelas = nullptr;
    QLabel *lblValorParcelas = nullptr;
    QLabel *lblSaldo = nullptr;
    QLabel *lblSaldoPontos = nullptr;
    QLabel *lblLimiteTroca = nullptr;
    QFrame *pnlPontos = nullptr;            // "Potuação (CRM):", never shown
    QMenu *PopupMenu1 = nullptr;
    QAction *Excluir1 = nullptr;
    QAction *EditarLanamento1 = nullptr;
    QFrame *Panel4 = nullptr;               // editing a row
    MaskedDateEdit *edtVencEdicao = nullptr;
    QLineEdit *edtChequeEdicao = nullptr;
    QLineEdit *edtBancoEdicao = nullptr;
    QLineEdit *edtDocEdicao = nullptr;
    QLineEdit *edtAutEdicao = nullptr;
    QLabel *lblLinhaEdicao = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *SpeedButton1 = nullptr;    // "Sair"

    void DBLookupComboBox1CloseUp();
    bool edtNumBancoExit();
    void Button1Click();
    void Excluir1Click();
    void EditarLanamento1Click();
    void btnFecharClick();
    void SpeedButton1Click();

public Q_SLOTS:
    void reject() override;

private:
    void atualiza();
    void aplicaMoeda(bool avisa);
    std::optional<MoedaCaixa> moedaEscolhida() const;
    bool leLinha(LinhaPlano &linha);

    OrigemParcelamento *m_origem;
    std::unique_ptr<PlanoCaixa> m_plano;
    int m_codformaEdicao = 0;
    bool m_podeFechar = false;
};
