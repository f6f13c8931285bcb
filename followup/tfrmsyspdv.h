#pragma once
#include "shell/tfrmmodelo.h"

#include "followup/syspdv.h"

#include <QList>

class QCheckBox;
class QProgressBar;
class QPushButton;

// "Integração com o SysPDV": writes the master-data files the outside
// point-of-sale program imports into C:\SYSPDV\.
class TfrmSysPDV : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmSysPDV(QWidget *owner = nullptr);

    QPushButton *btnGerar = nullptr;
    QPushButton *btnSair = nullptr;
    // The six boxes that write a file, in the order of SysPDV::Arquivos(),
    // and their progress bars.
    QList<QCheckBox *> chkArquivos;
    QList<QProgressBar *> pbArquivos;
    // Every box shown, the six above among them.
    QList<QCheckBox *> chkTodos;

    QCheckBox *caixa(SysPDV::Arquivo arquivo) const;
    QProgressBar *barra(SysPDV::Arquivo arquivo) const;

    void btnGerarClick();

    // The Windows folder written (tests point it elsewhere).
    QString pasta = SysPDV::PastaPadrao();
};
