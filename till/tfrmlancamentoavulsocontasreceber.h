#pragma once
#include "shell/registerform.h"

#include <QPointer>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class TfrmProcClienteAvulso;
class TfrmProcContaGerencial;

// "Lancamento Avulso de Contas a Receber": receivable titles typed by hand
// (not born from an order). A title in the cash kind is born settled; the
// list shows the open ones, prints a simple receipt for a listed title, and
// a duplicata title prints its bank bill.
class TfrmLancamentoAvulsoContasReceber : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmLancamentoAvulsoContasReceber(QWidget *owner = nullptr);

    void edtCodCliExit();
    void edtCodContaExit();
    void edtComandaExit();
    void edtVencimentoExit();
    void btnImprimirBoletoClick();
    void EmitirRecibo1Click();

    QLineEdit *edtCodCli = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblEndereco = nullptr;
    QLabel *lblBairro = nullptr;
    QLabel *lblCidade = nullptr;
    QLabel *lblUF = nullptr;
    QLabel *lblCNPJ = nullptr;
    QLabel *lblCPF = nullptr;
    QLineEdit *edtVencimento = nullptr;
    QLineEdit *edtCodConta = nullptr;
    QLabel *lblConta = nullptr;
    QLineEdit *edtComanda = nullptr;
    QLineEdit *edtDocumento = nullptr;
    QCheckBox *chkContraApresentacao = nullptr;
    QLabel *lblEmpresa = nullptr;
    QPushButton *btnImprimirBoleto = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *EmitirRecibo1 = nullptr;

    // The pickers while they run.
    QPointer<TfrmProcClienteAvulso> frmProcClienteAvulso;
    QPointer<TfrmProcContaGerencial> frmProcContaGerencial;

protected:
    void newDefaults() override;
    bool beforeSave() override;
    bool beforeWrite() override;
    void afterSave() override;
    bool beforeDelete() override;
    void afterLocate() override;
    void stateChanged() override;

private:
    struct Parametros
    {
        QVariant contavendamerc;
        int moedadinheiro = 0;
    };
    Parametros parametros() const;
    void ofereceMoedas();
    QString tipoMoeda(const QVariant &codmoeda) const;
    bool mostraCliente();
    bool mostraConta();
    void mostraEmpresa();
    QSqlRecord empresa() const;
    void menuDetalhes(const QPoint &pos);

    QSqlRecord m_cliente;
    bool m_boletoLiberado = false;
};
