#include "dialogs.h"
#include "db.h"
#include "janelaprogresso.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>

namespace Dialogs {

namespace {
Handler *g_handler = nullptr;

// A closed box hands the keyboard back to the window it was shown over at
// once. Left to the window system, that window is made active again only
// some time later (on some displays never): the field a screen focuses
// right after the answer ("Novo" asking for the kind of customer, an exit
// asking to correct a document) would not have the focus yet, and what the
// person types at once would go nowhere.
class DevolveJanela
{
public:
    explicit DevolveJanela(QWidget *janela) : m_janela(janela) {}
    ~DevolveJanela()
    {
        if (!m_janela || !m_janela->isVisible() || QApplication::activeWindow() == m_janela)
            return;
        // Another modal window opened meanwhile keeps the keyboard.
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != m_janela)
            return;
        m_janela->activateWindow();
        QApplication::setActiveWindow(m_janela);
    }

private:
    QPointer<QWidget> m_janela;
};

// One failed action, one box. While the server does not answer, every read
// a click runs fails alike (a screen that reads its list and its choice
// boxes as it opens, a grid and its total): the connection's box is shown
// once, and the same box again only for what the person does next. The
// action ends at the person's next key, click or wheel outside a box of
// ours; a filter on the application waits for it only while such a box was
// the last one shown.
int g_caixasAbertas = 0;   // boxes of ours being shown (their own clicks are not a new action)
QString g_quedaMostrada;   // the connection's box shown in the action still going on

class FimDaAcao : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            if (g_caixasAbertas == 0) {
                g_quedaMostrada.clear();
                qApp->removeEventFilter(this);
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// True when the box is the connection's, already shown in this action.
bool jaDitaNestaAcao(Kind kind, const QString &text)
{
    if (kind != Kind::Error || !Db::eMensagemDeQueda(text))
        return false;
    if (g_quedaMostrada == text)
        return true;
    g_quedaMostrada = text;
    static FimDaAcao *fim = nullptr;
    if (qApp) {
        if (!fim)
            fim = new FimDaAcao(qApp);
        qApp->removeEventFilter(fim);
        qApp->installEventFilter(fim);
    }
    return false;
}

struct CaixaAberta
{
    CaixaAberta() { ++g_caixasAbertas; }
    ~CaixaAberta() { --g_caixasAbertas; }
};

bool showBox(Kind kind, const QString &caption, const QString &text)
{
    if (jaDitaNestaAcao(kind, text))
        return true;
    const CaixaAberta aberta;
    // A wait box never covers the question: out of sight before the box
    // chooses its parent, back at its work's next step.
    const AfastaEsperas afasta;
    if (g_handler)
        return g_handler->show(kind, caption, text);
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    const DevolveJanela devolve(parent ? parent->window() : nullptr);
    switch (kind) {
    case Kind::Warning:
        QMessageBox::warning(parent, caption, text);
        return true;
    case Kind::Information:
        QMessageBox::information(parent, caption, text);
        return true;
    case Kind::Error:
        QMessageBox::critical(parent, caption, text);
        return true;
    case Kind::Question:
        return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    }
    return false;
}
} // namespace

void setHandler(Handler *handler) { g_handler = handler; }
Handler *handler() { return g_handler; }
void warning(const QString &text, const QString &caption) { showBox(Kind::Warning, caption, text); }
void information(const QString &text, const QString &caption) { showBox(Kind::Information, caption, text); }
void error(const QString &text, const QString &caption) { showBox(Kind::Error, caption, text); }
bool question(const QString &text, const QString &caption) { return showBox(Kind::Question, caption, text); }

} // namespace Dialogs
