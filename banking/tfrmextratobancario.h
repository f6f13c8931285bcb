#pragma once
#include "shell/tfrmmodelo.h"

#include <QSqlRecord>

class GradeLista;
class QLabel;
class QMenu;
class QPushButton;

// "Extrato Bancário": the company's bank accounts; the pop-up menu of the
// list opens the bank register and the statement entry of the chosen bank.
class TfrmExtratoBancario : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmExtratoBancario(QWidget *owner = nullptr);
    ~TfrmExtratoBancario() override;

    // The bank list open now (the statement entry reads its chosen bank).
    static TfrmExtratoBancario *aberta();

    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QPushButton *btnSair = nullptr;

    void carrega();
    QSqlRecord bancoAtual() const;

protected:
    bool event(QEvent *e) override;
};
