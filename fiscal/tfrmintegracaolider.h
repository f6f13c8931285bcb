#pragma once
#include "tfrmexportaperiodo.h"

// "Integração com a Líder": the period's purchase entries for Líder.
class TfrmIntegracaoLider : public TfrmExportaPeriodo
{
    Q_OBJECT
public:
    explicit TfrmIntegracaoLider(QWidget *owner = nullptr);

protected:
    QString pergunta() const override;
    QString gera(const QDate &inicio, const QDate &fim, const ProgressoArquivo &progresso) override;
};
