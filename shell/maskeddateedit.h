#pragma once
#include <QDate>
#include <QLineEdit>

// The smallest width at which the text box `caixa` shows a whole date
// ("dd/mm/yyyy" of its widest digits) in its font, with its frame, margins,
// cursor and any button inside it.
int LarguraDeUmaData(const QLineEdit *caixa);

// The date field of every screen: "dd/mm/yyyy" typed into a mask, as the
// program's date edits always were, plus a calendar to pick from (the button
// at its right, or F4 / Alt+Down). Unlike a QDateEdit it can be empty, and
// what is typed stays as typed: an impossible date is not moved to a valid
// one behind the person's back, it is refused when the screen reads it.
class MaskedDateEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit MaskedDateEdit(QWidget *parent = nullptr);

    // The typed date; invalid when the field is empty, half typed, not a
    // date, or a date outside 01/01/1900 - 31/12/2099 (DataNoIntervalo).
    QDate date() const;
    // A whole date was typed, but outside that range.
    bool isOutOfRange() const;
    // An invalid date empties the field.
    void setDate(const QDate &date);
    // Nothing typed.
    bool isBlank() const;

    static const QString &format();   // "dd/MM/yyyy"
    static const QString &mask();     // "99/99/9999"

    void showCalendar();

    // Never narrower than a whole date in the box's font beside the
    // calendar button: a layout short of room squeezes something else.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
