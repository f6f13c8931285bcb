#pragma once
#include "arquivotexto.h"

#include "shell/tfrmmodelo.h"

#include <QDate>

class QGridLayout;
class QLineEdit;
class QPushButton;

// The base of the accounting exports: "Informe o Período:" (from the first
// day of the month to today), "Gerar Arquivo" and "Sair". The period is
// checked before any file is opened.
class TfrmExportaPeriodo : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmExportaPeriodo(QWidget *owner, const char *objectName, const QString &titulo);

    QLineEdit *d1 = nullptr, *d2 = nullptr;
    QPushButton *Button1 = nullptr, *btnSair = nullptr;

    void Button1Click();

protected:
    // The question asked before writing; the export itself (returns the
    // message shown when done), reporting its steps to `progresso`.
    virtual QString pergunta() const = 0;
    virtual QString gera(const QDate &inicio, const QDate &fim, const ProgressoArquivo &progresso) = 0;
    QGridLayout *grade = nullptr;
};
