#pragma once
#include "tfrmexportaperiodo.h"

class QCheckBox;

// "Integração com o Sistema Fortes": the period's entries and exits for the
// Fortes accounting system.
class TfrmIntegracaoFortes : public TfrmExportaPeriodo
{
    Q_OBJECT
public:
    explicit TfrmIntegracaoFortes(QWidget *owner = nullptr);
    QCheckBox *chkEntradas = nullptr, *chkSaidas = nullptr;

protected:
    QString pergunta() const override;
    QString gera(const QDate &inicio, const QDate &fim, const ProgressoArquivo &progresso) override;
};
