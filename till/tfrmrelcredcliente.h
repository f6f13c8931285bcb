#pragma once
#include "platform/lidonatela.h"
#include "shell/gradelista.h"

class QLineEdit;
class QMenu;
class QPushButton;

// "Relação de Crédito de Cliente": the customers' credits of a period (open,
// used and reversed, of every origin), and their reversal.
// Not on TfrmRelatorioModelo: its period is two plain edits read as typed
// (no refusal by the report period's rule) and its list carries a pop-up that
// reverses a credit; Imprimir stays disabled.
class TfrmRelCredCliente : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmRelCredCliente(QWidget *owner = nullptr);

    QLineEdit *D1 = nullptr;
    QLineEdit *D2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *EstornarCredito1 = nullptr;

    void btnPesquisarClick();
    void EstornarCredito1Click();
};

// Reverses an open credit in one transaction: the credit is closed with the
// user and today, and its value, sign turned, is booked as a payable of the
// customer already paid in cash from the user's till. `lido`: the credit's
// key, value and customer as the list showed them, read again under lock;
// a credit used or reversed already, deleted, or changed in value or
// customer meanwhile is refused (RecusaCaixa, saying which), nothing written.
void EstornaCredito(const LidoNaTela::Valor &lido);

// The refusals of a reversal for a credit closed already and for one deleted.
QString MensagemCreditoEstornado();
QString MensagemCreditoExcluido();
