#include "campos.h"

#include "shell/maskeddateedit.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

class AreaVertical : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize minimumSizeHint() const override { return comLargura(QScrollArea::minimumSizeHint()); }
    QSize sizeHint() const override { return comLargura(QScrollArea::sizeHint()); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The content's layout changed (a font, a box that grew): ask again.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    QSize comLargura(QSize s) const
    {
        if (const QWidget *w = widget())
            s.setWidth(std::max(s.width(), w->minimumSizeHint().width() + 2 * frameWidth()
                                               + verticalScrollBar()->sizeHint().width()));
        return s;
    }
};

} // namespace

QLabel *Rotulo(QWidget *parent, const char *nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

QLineEdit *CampoTexto(QWidget *parent, const char *nome, const QString &texto)
{
    auto *e = new QLineEdit(texto, parent);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

MaskedDateEdit *CampoData(QWidget *parent, const char *nome)
{
    auto *e = new MaskedDateEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

QScrollArea *RolagemVertical(QWidget *conteudo, QWidget *parent)
{
    auto *area = new AreaVertical(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(conteudo);
    return area;
}
