#pragma once
#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// The window a person watches while a long read or print runs: the steps
// done on a bar and "Cancelar". It appears only when the work lasts
// (`atrasoMs`); until then nothing is painted. The work calls passo() between
// two of its steps and stops when it answers false.
class JanelaProgresso
{
public:
    JanelaProgresso(QWidget *parent, const QString &texto, int atrasoMs = 500);
    ~JanelaProgresso();

    // `feitos` of `total` steps done; false once "Cancelar" was pressed.
    bool passo(int feitos, int total);
    bool cancelada() const;

private:
    std::unique_ptr<QProgressDialog> m_dialogo;
    QElapsedTimer m_pintura;
};
