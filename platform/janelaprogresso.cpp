#include "platform/janelaprogresso.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

QList<CaixaEspera *> &caixas()
{
    static QList<CaixaEspera *> lista;
    return lista;
}

// Watches the windows that open while a wait box exists: a modal one (a
// question, a preview, a file or print dialog, a screen) holds the boxes
// aside until it is hidden. Installed with the first box, removed with the
// last, so the program pays nothing for it the rest of the time.
class Vigia : public QObject
{
public:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        const QEvent::Type tipo = evento->type();
        if ((tipo != QEvent::Show && tipo != QEvent::Hide) || !objeto->isWidgetType())
            return false;
        auto *janela = static_cast<QWidget *>(objeto);
        if (!janela->isWindow() || dynamic_cast<CaixaEspera *>(janela))
            return false;
        auto mesma = [janela](const Aberta &a) { return a.janela == janela || a.janela.isNull(); };
        if (tipo == QEvent::Hide) {
            m_abertas.erase(std::remove_if(m_abertas.begin(), m_abertas.end(), mesma), m_abertas.end());
        } else if (janela->isModal()
                   && std::none_of(m_abertas.begin(), m_abertas.end(),
                                   [janela](const Aberta &a) { return a.janela == janela; })) {
            m_abertas.push_back(Aberta{janela, std::make_unique<AfastaEsperas>()});
        }
        return false;
    }

private:
    struct Aberta
    {
        QPointer<QWidget> janela;
        std::unique_ptr<AfastaEsperas> afasta;
    };
    std::vector<Aberta> m_abertas;
};

Vigia *g_vigia = nullptr;

} // namespace

CaixaEspera::CaixaEspera(const QString &texto, const QString &cancelar, int maximo, QWidget *parent)
    : QProgressDialog(texto, cancelar, 0, std::max(1, maximo), parent)
{
    setObjectName(QStringLiteral("dlgProgresso"));
    setWindowTitle(QStringLiteral("Aguarde"));
    setWindowModality(Qt::WindowModal);
    if (caixas().isEmpty() && QCoreApplication::instance()) {
        g_vigia = new Vigia;
        QCoreApplication::instance()->installEventFilter(g_vigia);
    }
    caixas().append(this);
}

CaixaEspera::~CaixaEspera()
{
    caixas().removeAll(this);
    if (caixas().isEmpty() && g_vigia) {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(g_vigia);
        delete g_vigia;
        g_vigia = nullptr;
    }
}

void CaixaEspera::setVisible(bool visible)
{
    if (visible && m_afastada > 0) {
        // Its time to appear came while a question is up: later.
        m_volta = true;
        return;
    }
    if (!visible)
        m_volta = false;   // hidden by its work (finished, reset): it stays hidden
    QProgressDialog::setVisible(visible);
}

void CaixaEspera::avanca(int valor)
{
    if (m_volta && m_afastada == 0 && !wasCanceled() && valor < maximum()) {
        m_volta = false;
        QProgressDialog::setVisible(true);
    }
    setValue(valor);
}

AfastaEsperas::AfastaEsperas()
{
    for (CaixaEspera *c : std::as_const(caixas())) {
        ++c->m_afastada;
        if (c->isVisible()) {
            c->QProgressDialog::setVisible(false);
            c->m_volta = true;
        }
        m_caixas.append(c);
    }
}

AfastaEsperas::~AfastaEsperas()
{
    for (const QPointer<CaixaEspera> &c : std::as_const(m_caixas))
        if (c)
            --c->m_afastada;
}

JanelaProgresso::JanelaProgresso(QWidget *parent, const QString &texto, int atrasoMs)
    : m_dialogo(std::make_unique<CaixaEspera>(texto, QStringLiteral("Cancelar"), 1, parent))
{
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

void JanelaProgresso::texto(const QString &texto)
{
    m_dialogo->setLabelText(texto);
}

bool JanelaProgresso::passo(int feitos, int total)
{
    // Repainting at every step would cost more than the step; a few times a
    // second keeps the bar moving and "Cancelar" answering.
    if (feitos >= total || m_pintura.elapsed() >= 100) {
        m_pintura.restart();
        m_dialogo->setMaximum(std::max(1, total));
        m_dialogo->avanca(std::min(feitos, total));
        QCoreApplication::processEvents();
    }
    return !m_dialogo->wasCanceled();
}
