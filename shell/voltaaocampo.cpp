#include "voltaaocampo.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class Volta : public QObject
{
public:
    Volta(QWidget *campo, QWidget *proximo, std::function<bool()> preparo)
        : m_campo(campo), m_proximo(proximo), m_preparo(std::move(preparo))
    {
    }

    void faz()
    {
        if (m_feito)
            return;
        m_feito = true;
        if (m_proximo)
            m_proximo->removeEventFilter(this);
        if (m_campo && (!m_preparo || m_preparo()))
            m_campo->setFocus();
        deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The control the focus was going to receives it: the change is
        // over. It never sees this focus: it is passed back at once.
        if (watched == m_proximo && event->type() == QEvent::FocusIn) {
            faz();
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_campo;
    QPointer<QWidget> m_proximo;
    std::function<bool()> m_preparo;
    bool m_feito = false;
};

} // namespace

void VoltaAoCampo(QWidget *campo, std::function<bool()> preparo)
{
    QWidget *proximo = QApplication::focusWidget();
    auto *v = new Volta(campo, proximo == campo ? nullptr : proximo, std::move(preparo));
    if (!proximo || proximo == campo) {
        // No focus change under way (a check run by "Salvar"), or the focus
        // left the window: nothing to wait for.
        if (proximo == campo) {
            v->faz();
            return;
        }
    } else {
        proximo->installEventFilter(v);
    }
    // A change that ends elsewhere than announced (the control disabled or
    // hidden meanwhile) still gets the field back once the loop runs.
    QTimer::singleShot(0, v, [v] { v->faz(); });
}
