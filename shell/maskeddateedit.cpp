/*
 * Gives a line edit a date mask, a calendar popup and a minimum width that holds a whole date. The
 * typed text is the only store of the value: date, isOutOfRange and isBlank work it out from the
 * text at each call, and setDate writes it back in the same format. The trailing button and the
 * keys caught in keyPressEvent both lead to showCalendar, whose choice returns through setDate.
 */
#include "maskeddateedit.h"

#include "platform/clock.h"
#include "platform/routines.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A small calendar page: the standard styles have no calendar icon.
QIcon iconeCalendario()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(60, 60, 60));
    g.setBrush(Qt::white);
    g.drawRect(1, 2, 13, 12);
    g.fillRect(2, 3, 12, 3, QColor(190, 40, 40));
    g.setPen(QColor(90, 90, 90));
    // Three rows of four dots (y 8, 10, 12; x 3, 6, 9, 12) under the red band.
    for (int y = 8; y <= 12; y += 2)
        for (int x = 3; x <= 12; x += 3)
            g.drawPoint(x, y);
    return QIcon(p);
}

} // namespace

const QString &MaskedDateEdit::format()
{
    static const QString f = QStringLiteral("dd/MM/yyyy");
    return f;
}

const QString &MaskedDateEdit::mask()
{
    static const QString m = QStringLiteral("99/99/9999");
    return m;
}

MaskedDateEdit::MaskedDateEdit(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(mask());
    SelecionaAoClicar(this);
    QAction *calendario = addAction(iconeCalendario(), QLineEdit::TrailingPosition);
    calendario->setObjectName(QStringLiteral("actCalendario"));
    calendario->setToolTip(QStringLiteral("Calendário (F4)"));
    connect(calendario, &QAction::triggered, this, &MaskedDateEdit::showCalendar);
}

int LarguraDeUmaData(const QLineEdit *caixa)
{
    // QLineEdit's own smallest size holds its widest character besides its
    // frame, margins and buttons: a date of the widest digits instead, with
    // the line's side margins (2 px each) and the cursor.
    const int minimo = caixa->QLineEdit::minimumSizeHint().width();
    const QFontMetrics fm(caixa->font());
    int digito = 0;
    for (char c = '0'; c <= '9'; ++c)
        digito = std::max(digito, fm.horizontalAdvance(QLatin1Char(c)));
    // The widest character is taken off because `minimo` already has room for one. With digits of
    // 7 px, a slash of 4 and a widest character of 12, the date takes 64, plus 6 for margins and
    // cursor, so 58 px are added. The max with 0 keeps the result from falling below `minimo`.
    const int data = 8 * digito + 2 * fm.horizontalAdvance(QLatin1Char('/'));
    return minimo + std::max(0, data + 2 * 2 + 2 - fm.maxWidth());
}

QSize MaskedDateEdit::minimumSizeHint() const
{
    // LarguraDeUmaData names QLineEdit's version explicitly; a plain virtual call there would come
    // back here without end.
    return QSize(LarguraDeUmaData(this), QLineEdit::minimumSizeHint().height());
}

QSize MaskedDateEdit::sizeHint() const
{
    return QLineEdit::sizeHint().expandedTo(minimumSizeHint());
}

QDate MaskedDateEdit::date() const
{
    const QDate d = QDate::fromString(text(), format());
    return DataNoIntervalo(d) ? d : QDate();
}

bool MaskedDateEdit::isOutOfRange() const
{
    // 01/01/1850 is a real date outside the range, so this is true while date() is invalid;
    // 31/02/2024 does not parse and gives false here.
    const QDate d = QDate::fromString(text(), format());
    return d.isValid() && !DataNoIntervalo(d);
}

void MaskedDateEdit::setDate(const QDate &date)
{
    if (date.isValid())
        setText(date.toString(format()));
    else
        clear();
}

bool MaskedDateEdit::isBlank() const
{
    // The mask leaves its slashes in the text of an empty field, so only a digit shows that
    // something was typed.
    for (const QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

void MaskedDateEdit::showCalendar()
{
    if (!isEnabled() || isReadOnly())
        return;
    // A new popup is built at each opening and deletes itself on closing.
    auto *popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QStringLiteral("calendarioPopup"));
    auto *cal = new QCalendarWidget(popup);
    cal->setObjectName(QStringLiteral("calendario"));
    cal->setGridVisible(true);
    cal->setSelectedDate(date().isValid() ? date() : Clock::today());
    auto *lay = new QVBoxLayout(popup);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(cal);
    const auto escolhe = [this, popup](QDate d) {
        setDate(d);
        popup->close();
        setFocus();
    };
    connect(cal, &QCalendarWidget::activated, this, escolhe);
    connect(cal, &QCalendarWidget::clicked, this, escolhe);
    popup->adjustSize();
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    cal->setFocus();
}

void MaskedDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4
        || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
