#include "platform/janelaprogresso.h"

#include <QCoreApplication>
#include <QProgressDialog>

JanelaProgresso::JanelaProgresso(QWidget *parent, const QString &texto, int atrasoMs)
    : m_dialogo(std::make_unique<QProgressDialog>(texto, QStringLiteral("Cancelar"), 0, 1, parent))
{
    m_dialogo->setObjectName(QStringLiteral("dlgProgresso"));
    m_dialogo->setWindowTitle(QStringLiteral("Aguarde"));
    m_dialogo->setWindowModality(Qt::WindowModal);
    m_dialogo->setMinimumDuration(atrasoMs);
    m_dialogo->setAutoReset(false);
    m_dialogo->setAutoClose(false);
    m_dialogo->setValue(0);
    m_pintura.start();
}

JanelaProgresso::~JanelaProgresso() = default;

bool JanelaProgresso::cancelada() const
{
    return m_dialogo->wasCanceled();
}

bool JanelaProgresso::passo(int feitos, int total)
{
    // Repainting at every step would cost more than the step; a few times a
    // second keeps the bar moving and "Cancelar" answering.
    if (feitos >= total || m_pintura.elapsed() >= 100) {
        m_pintura.restart();
        m_dialogo->setMaximum(std::max(1, total));
        m_dialogo->setValue(std::min(feitos, total));
        QCoreApplication::processEvents();
    }
    return !m_dialogo->wasCanceled();
}
