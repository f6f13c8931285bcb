/*
 * Fits a window, frame and title bar included, into its screen's available area. Frame margins are
 * measured from the window's geometry or, failing that, assumed; taken off the area, they leave
 * the largest client size, which the fit and the title widening both work from. An event filter
 * owned by the window repeats the fit on show, move and resize, with a flag against answering the
 * events its own fit sends.
 */
#include "janela.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

QRect areaDisponivel(const QWidget *w)
{
    const QScreen *s = w->screen();
    // With no screen at all the result is an empty rectangle, on which MantemNaTela does nothing.
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

// Follows one window: every show, move and resize keeps it on its screen.
class GuardaNaTela : public QObject
{
public:
    explicit GuardaNaTela(QWidget *janela) : QObject(janela), m_janela(janela)
    {
        setObjectName(QStringLiteral("zGuardaNaTela"));
        janela->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            // Moving the window from here sends a move of its own.
            if (watched == m_janela && m_janela->isVisible() && !m_ajustando) {
                m_ajustando = true;
                MantemNaTela(m_janela);
                m_ajustando = false;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_janela;
    bool m_ajustando = false;
};

} // namespace

QMargins MolduraMedida(const QRect &geometria, const QRect &moldura)
{
    if (!geometria.isValid() || !moldura.contains(geometria) || moldura == geometria)
        return {};
    // A client of 800x600 at (104,134) in a frame of 808x638 at (100,100) gives left 4, top 34,
    // right 907 - 903 = 4, bottom 737 - 733 = 4.
    return QMargins(geometria.left() - moldura.left(), geometria.top() - moldura.top(),
                    moldura.right() - geometria.right(), moldura.bottom() - geometria.bottom());
}

QMargins MolduraTipica(const QWidget *window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    const int borda = 4;
    const int titulo = std::max(30, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    return QMargins(borda, titulo + borda, borda, borda);
}

int LarguraDoTitulo(const QWidget *window)
{
    // The icon with its margin on one side, three buttons of up to 46 px
    // (Windows draws them that wide) and a margin on the other.
    const int barra = 32 + 3 * 46 + 10;
    QFont fonte = window->font();
    fonte.setBold(true);
    return QFontMetrics(fonte).horizontalAdvance(window->windowTitle()) + barra;
}

void AlargaParaOTitulo(QWidget *window)
{
    int largura = LarguraDoTitulo(window);
    const QSize limite = AreaUtilDaJanela(window);
    if (limite.width() > 0)
        largura = std::min(largura, limite.width());
    // The maximum goes up first, so that in a window of fixed width the new minimum does not
    // exceed it.
    if (window->maximumWidth() < largura)
        window->setMaximumWidth(largura);
    if (window->minimumWidth() < largura)
        window->setMinimumWidth(largura);
}

QMargins MolduraDaJanela(const QWidget *window)
{
    const QMargins m = MolduraMedida(window->geometry(), window->frameGeometry());
    return m.isNull() ? MolduraTipica(window) : m;
}

QSize AreaUtilDaJanela(const QWidget *window)
{
    const QRect area = areaDisponivel(window);
    const QMargins m = MolduraDaJanela(window);
    return QSize(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
}

void MantemNaTela(QWidget *window)
{
    const QRect area = areaDisponivel(window);
    if (area.isEmpty())
        return;
    const QSize limite = AreaUtilDaJanela(window);
    const QSize tamanho = window->size().boundedTo(limite);
    // The minimum size wins over the screen: a window that cannot shrink enough stays larger than
    // the area.
    if (tamanho != window->size())
        window->resize(tamanho.expandedTo(window->minimumSize()));
    const QMargins m = MolduraDaJanela(window);
    const int largura = window->width() + m.left() + m.right();
    const int altura = window->height() + m.top() + m.bottom();
    const QPoint p = window->pos();   // the frame's top left corner
    // The outer max lets the left edge win. In an area from 0, 1366 wide, a frame 808 wide at 700
    // goes to 558; one 1400 wide would get -34 and goes to 0.
    const int x = std::max(area.left(), std::min(p.x(), area.left() + area.width() - largura));
    const int y = std::max(area.top(), std::min(p.y(), area.top() + area.height() - altura));
    if (x != p.x() || y != p.y())
        window->move(x, y);
}

void MantemNaTelaSempre(QWidget *window)
{
    // A repeated call finds the filter by name and adds none. Direct children only: a dialog owned
    // by this window may carry its own.
    if (!window->findChild<GuardaNaTela *>(QStringLiteral("zGuardaNaTela"), Qt::FindDirectChildrenOnly))
        new GuardaNaTela(window);
}
