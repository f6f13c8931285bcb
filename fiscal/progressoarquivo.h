#pragma once
#include "arquivotexto.h"

#include "platform/janelaprogresso.h"

#include <QString>

class QWidget;

// The window a person watches while a tax or accounting file is made: the
// steps done on a bar and "Cancelar". Shown only when the work lasts (half a
// second); cancelling stops the writer between two steps and no file is
// written. The screen passes progresso() to the writer and shows the
// writer's ArquivoCancelado as information, not as an error.
class JanelaProgressoArquivo
{
public:
    JanelaProgressoArquivo(QWidget *parent, const QString &texto);
    ~JanelaProgressoArquivo();
    ProgressoArquivo progresso();
    bool cancelada() const;

private:
    JanelaProgresso m_janela;
};

// Runs `gera` (a writer given the window's progress) and tells the person
// the outcome: the message `gera` returns when it ended, the cancel message
// when it was cancelled. Other errors propagate.
void GeraArquivoComProgresso(QWidget *parent, const QString &texto,
                             const std::function<QString(const ProgressoArquivo &)> &gera);
