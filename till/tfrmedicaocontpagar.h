#pragma once
#include "shell/tfrmmodelo.h"

#include <QSqlRecord>

#include <memory>
#include <vector>

class FieldBinding;
class QLineEdit;
class QPushButton;

// "Edição de Contas a Pagar": a payable edited field by field; "Sair" saves
// it (and stays open, saying why, while a field cannot be stored, or while
// another workstation has changed or deleted the row since it was read here:
// nothing is written over and what was typed stays).
class TfrmEdicaoContPagar : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmEdicaoContPagar(qint64 coddebito, QWidget *owner = nullptr);
    ~TfrmEdicaoContPagar() override;

    QLineEdit *edtCodFornec = nullptr;
    QLineEdit *edtDtLancamento = nullptr;
    QLineEdit *edtDtVencimento = nullptr;
    QLineEdit *edtDtPagamento = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtVlPago = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLineEdit *edtCodConta = nullptr;
    QPushButton *btnSair = nullptr;

    // True when the row was stored (the dialog then closes).
    bool btnSairClick();

private:
    qint64 m_coddebito;
    QSqlRecord m_lido;   // the row as the fields were filled from it (empty: not found)
    std::vector<std::unique_ptr<FieldBinding>> m_campos;
};
