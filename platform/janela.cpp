#include "janela.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

// The frame is only known once the window manager decorated the window; before
// that (at the first show) a title bar and thin borders are reserved.
QMargins molduraDe(const QWidget *w)
{
    const QRect f = w->frameGeometry(), g = w->geometry();
    const QMargins m(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    if (!m.isNull() || (w->windowFlags() & Qt::FramelessWindowHint))
        return m;
    const int borda = 4;
    return QMargins(borda, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w) + borda, borda, borda);
}

QRect areaDisponivel(const QWidget *w)
{
    const QScreen *s = w->screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

} // namespace

QSize AreaUtilDaJanela(const QWidget *window)
{
    const QRect area = areaDisponivel(window);
    const QMargins m = molduraDe(window);
    return QSize(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
}

void MantemNaTela(QWidget *window)
{
    const QRect area = areaDisponivel(window);
    if (area.isEmpty())
        return;
    const QSize limite = AreaUtilDaJanela(window);
    const QSize tamanho = window->size().boundedTo(limite);
    if (tamanho != window->size())
        window->resize(tamanho.expandedTo(window->minimumSize()));
    const QMargins m = molduraDe(window);
    const int largura = window->width() + m.left() + m.right();
    const int altura = window->height() + m.top() + m.bottom();
    const QPoint p = window->pos();   // the frame's top left corner
    const int x = std::max(area.left(), std::min(p.x(), area.left() + area.width() - largura));
    const int y = std::max(area.top(), std::min(p.y(), area.top() + area.height() - altura));
    if (x != p.x() || y != p.y())
        window->move(x, y);
}
