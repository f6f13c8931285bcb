/*
 * Wraps a progress window as the callback a file writer reports to, and runs a writer under it,
 * ending in one message.
 */
#include "progressoarquivo.h"

#include "platform/dialogs.h"


JanelaProgressoArquivo::JanelaProgressoArquivo(QWidget *parent, const QString &texto) : m_janela(parent, texto)
{
}

JanelaProgressoArquivo::~JanelaProgressoArquivo() = default;

ProgressoArquivo JanelaProgressoArquivo::progresso()
{
    // The callback holds this object's address, so it must not be used after the window is gone.
    return [this](int feitos, int total) { return m_janela.passo(feitos, total); };
}

bool JanelaProgressoArquivo::cancelada() const
{
    return m_janela.cancelada();
}

void GeraArquivoComProgresso(QWidget *parent, const QString &texto,
                             const std::function<QString(const ProgressoArquivo &)> &gera)
{
    // Declared outside the block so that it outlives the window, which closes before the message
    // appears.
    QString mensagem;
    {
        JanelaProgressoArquivo janela(parent, texto);
        try {
            mensagem = gera(janela.progresso());
        } catch (const ArquivoCancelado &e) {
            mensagem = e.mensagem();
        }
    }
    Dialogs::information(mensagem, QStringLiteral("Inforamção"));
}
