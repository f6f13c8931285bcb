#include "campos.h"

#include "shell/maskeddateedit.h"
#include "platform/textointeiro.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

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

// A label a screen fills by code, of one of two kinds. Filled with what it
// reads (Rotulo), its room is what its text needs where the window has it,
// but a long stored text (a customer's name of 80 letters) never widens the
// window past the screen: it takes no less than its first
// kCaracteresSempreInteiros characters, and past its room it shows its
// beginning and "…", the whole text in its tool tip. A figure or a date (no
// letter in it), and a text that short, are always shown whole. Filled with
// the program's own words (Legenda, or a Rotulo given them through
// MostraLegenda), it is shown whole, as wide as the widest of the texts it
// takes turns among.
class RotuloDeDados : public QLabel
{
public:
    RotuloDeDados(const QString &texto, QWidget *parent, bool doPrograma, const QStringList &legendas = {})
        : QLabel(texto, parent), m_doPrograma(doPrograma), m_legendas(legendas)
    {
    }

    // The program's own words, shown whole this time.
    void mostraLegenda(const QString &texto)
    {
        m_legendaMostrada = texto;
        setText(texto);
        updateGeometry();
    }

    QSize minimumSizeHint() const override
    {
        QSize s = comAsLegendas(QLabel::minimumSizeHint());
        if (!cede())
            return s;
        const int texto = fontMetrics().horizontalAdvance(text());
        const int parte = fontMetrics().horizontalAdvance(CortaInteiro(text(), kCaracteresSempreInteiros) + QChar(0x2026));
        if (parte < texto)
            s.setWidth(s.width() - texto + parte);
        return s;
    }
    QSize sizeHint() const override { return comAsLegendas(QLabel::sizeHint()); }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        if (!cede() || !cortado()) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter p(this);
        drawFrame(&p);
        const QRect r = areaDoTexto();
        style()->drawItemText(&p, r, QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideRight, r.width()), foregroundRole());
    }

    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::ToolTip && toolTip().isEmpty() && cede() && cortado()) {
            QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), text(), this);
            return true;
        }
        return QLabel::event(e);
    }

private:
    // A line of plain text: what may be shortened (a rich or wrapped text, a
    // picture, keep Qt's own way).
    bool simples() const
    {
        return !wordWrap() && !text().isEmpty() && !text().contains(QLatin1Char('\n'))
            && (textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text())));
    }
    // The one rule: only a stored text with a letter in it gives way; the
    // program's own words never do.
    bool cede() const
    {
        return !m_doPrograma && text() != m_legendaMostrada && simples()
            && std::any_of(text().cbegin(), text().cend(), [](QChar c) { return c.isLetter(); });
    }
    QSize comAsLegendas(QSize s) const
    {
        const bool vazio = text().isEmpty() && !wordWrap() && pixmap().isNull();
        if (m_legendas.isEmpty() || (!vazio && !simples()))
            return s;
        const int agora = vazio ? 0 : fontMetrics().horizontalAdvance(text());
        int maior = agora;
        for (const QString &t : m_legendas)
            maior = std::max(maior, fontMetrics().horizontalAdvance(t));
        if (vazio && maior > 0) {
            // Empty until the screen fills it: its line's room kept, so the
            // window neither grows nor moves its boxes when it is filled.
            const QMargins m = contentsMargins();
            s.setWidth(std::max(s.width(), maior + m.left() + m.right() + 2 * margin() + std::max(indent(), 0)));
            s.setHeight(std::max(s.height(), fontMetrics().height() + m.top() + m.bottom() + 2 * margin()));
            return s;
        }
        s.setWidth(s.width() + maior - agora);
        return s;
    }
    QRect areaDoTexto() const
    {
        const int m = margin();
        QRect r = contentsRect().adjusted(m, m, -m, -m);
        if (indent() > 0)
            r.adjust(indent(), 0, 0, 0);
        return r;
    }
    bool cortado() const { return fontMetrics().horizontalAdvance(text()) > areaDoTexto().width(); }

    const bool m_doPrograma;
    const QStringList m_legendas;
    QString m_legendaMostrada;
};

} // namespace

QLabel *Rotulo(QWidget *parent, const char *nome, const QString &texto)
{
    auto *l = new RotuloDeDados(texto, parent, false);
    l->setObjectName(QString::fromLatin1(nome));
    l->setProperty(kRotuloDeDados, true);
    return l;
}

QLabel *Legenda(QWidget *parent, const char *nome, const QString &texto)
{
    return Legenda(parent, nome, QStringList{texto});
}

QLabel *Legenda(QWidget *parent, const char *nome, const QStringList &textos)
{
    auto *l = new RotuloDeDados(textos.value(0), parent, true, textos);
    l->setObjectName(QString::fromLatin1(nome));
    l->setProperty(kLegendaDoPrograma, true);
    l->setProperty(kTextosDaLegenda, textos);
    return l;
}

void MostraLegenda(QLabel *rotulo, const QString &texto)
{
    if (auto *r = dynamic_cast<RotuloDeDados *>(rotulo))
        r->mostraLegenda(texto);
    else
        rotulo->setText(texto);
}

bool RotuloDeDadosMostraTudo(const QLabel *l, QString *mostrado)
{
    const bool elidido = l->property(kRotuloDeDados).toBool() && !l->wordWrap()
                      && l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width() - 2 * l->margin();
    if (mostrado)
        *mostrado = elidido ? l->fontMetrics().elidedText(l->text(), Qt::ElideRight, l->contentsRect().width())
                            : l->text();
    return !elidido;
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
