#pragma once
#include "shell/registerform.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class TfrmProcBanco4;
class TfrmProcFornecedor2;

// One payment-kind code (cadmoeda.tipo) and its caption.
struct TipoMoeda
{
    const char *codigo;
    const char *legenda;   // empty: not offered by the register
};

// Every kind code of the system: the eight the register offers, in its
// order, then the ones loaded with the data (carnet, allowance, points).
const QList<TipoMoeda> &TiposMoeda();

// The payment kinds with their fees, terms, paying supplier and settling
// account. Rows are never deleted here.
class TfrmCadastroMoeda : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadastroMoeda(QWidget *owner = nullptr);

    void edtCodFornecExit();
    void edtCodBancoExit();

    QLineEdit *edtCodFornec = nullptr;
    QLabel *lblFantasia = nullptr;
    QLabel *lblRazaoSocial = nullptr;
    QLineEdit *edtCodBanco = nullptr;
    QLabel *lblBanco = nullptr;

    // The pickers while they run (their "global variables").
    QPointer<TfrmProcFornecedor2> frmProcFornecedor2;
    QPointer<TfrmProcBanco4> frmProcBanco4;

protected:
    void newDefaults() override;
    void afterLocate() override;
    void stateChanged() override;

private:
    void ofereceTipos(const QString &extra);
    bool mostraFornecedor();
    bool mostraBanco();
    void menuDetalhes(const QPoint &pos);
};
