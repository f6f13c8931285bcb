#include "progressoarquivo.h"

#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QProgressDialog>

JanelaProgressoArquivo::JanelaProgressoArquivo(QWidget *parent, const QString &texto)
    : m_dialogo(std::make_unique<QProgressDialog>(texto, QStringLiteral("Cancelar"), 0, 1, parent))
{
    m_dialogo->setObjectName(QStringLiteral("dlgProgressoArquivo"));
    m_dialogo->setWindowTitle(QStringLiteral("Aguarde"));
    m_dialogo->setWindowModality(Qt::WindowModal);
    m_dialogo->setMinimumDuration(500);
    m_dialogo->setAutoReset(false);
    m_dialogo->setAutoClose(false);
    m_dialogo->setValue(0);
    m_pintura.start();
}

JanelaProgressoArquivo::~JanelaProgressoArquivo() = default;

ProgressoArquivo JanelaProgressoArquivo::progresso()
{
    return [this](int feitos, int total) { return passo(feitos, total); };
}

bool JanelaProgressoArquivo::cancelada() const
{
    return m_dialogo->wasCanceled();
}

bool JanelaProgressoArquivo::passo(int feitos, int total)
{
    // Repainting at every note would cost more than the note; a few times a
    // second keeps the bar moving and "Cancelar" answering.
    if (feitos >= total || m_pintura.elapsed() >= 100) {
        m_pintura.restart();
        m_dialogo->setMaximum(std::max(1, total));
        m_dialogo->setValue(std::min(feitos, total));
        QCoreApplication::processEvents();
    }
    return !m_dialogo->wasCanceled();
}

void GeraArquivoComProgresso(QWidget *parent, const QString &texto,
                             const std::function<QString(const ProgressoArquivo &)> &gera)
{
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
