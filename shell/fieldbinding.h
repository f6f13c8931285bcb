#pragma once
#include <QString>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// How a column is typed, shown and stored.
enum class FieldKind {
    Text,       // as typed
    Upper,      // forced to capitals while typed
    Lower,      // forced to lower case while typed (e-mail addresses)
    Integer,    // digits, "1.234" grouping allowed; empty is NULL
    Float,      // decimal comma, shown with the field's mask; empty is NULL
    Date,       // "dd/mm/yyyy" (a MaskedDateEdit, or any QLineEdit: it gets the mask); empty is NULL
    Flag,       // "S"/"N" (a QCheckBox)
    Cpf,        // "000.000.000-00"   masked texts are stored WITH their
    Cnpj,       // "00.000.000/0000-00"   literal characters; an empty one
    Cep,        // "00.000-000"           is stored empty, never as bare
    Telefone,   // "(00)0000-0000" or "(00)00000-0000" (mobile)  punctuation
                // (a CNPJ's first twelve places take capital letters too)
};

// One column of a row bound to one widget of a screen: knows how to show a
// stored value in the widget, how to read the widget back into the value to
// store, and whether what was typed can be stored at all. Widgets:
// QLineEdit (any kind; MaskedDateEdit for dates), QComboBox (the item's data
// is stored, or its text when it has no data), QCheckBox (Flag),
// QPlainTextEdit (Text/Upper/Lower). A QDateEdit is refused: it cannot be
// empty and it changes what is typed into it.
//
// Numbers and dates are read once, from the text as it stands (typed or
// pasted): a text that is not one is refused with a message naming the
// field, never read as something else. A numeric field refuses negative
// values unless it declares allowNegative(), and amounts its column cannot
// keep (ValorCabe at the mask's decimals); a date field refuses dates
// outside 01/01/1900 - 31/12/2099. A text longer than maxLength() is
// refused too: a line edit cannot take it, a memo can; so is one longer than
// its table's column keeps (table()).
class FieldBinding
{
public:
    FieldBinding(const QString &column, QWidget *widget, FieldKind kind);

    // Declaration, chainable.
    FieldBinding &required(const QString &message = {});   // message shown when left empty
    FieldBinding &defaultValue(const QVariant &value);       // put in by "Novo"
    FieldBinding &maxLength(int length);                     // characters; 0: no limit
    FieldBinding &format(const QString &floatMask);          // e.g. "##,##0.00"
    FieldBinding &readOnly(bool on = true);                  // shown and stored, never typed into
    FieldBinding &caption(const QString &text);              // its label as shown: used in the messages
    // The table the column is in: a text longer than the column keeps
    // (characters, or bytes for the TEXT kinds) is refused naming the field.
    FieldBinding &table(const QString &name);
    FieldBinding &nullWhenEmpty(bool on = true);             // empty text stored as NULL
    FieldBinding &allowNegative(bool on = true);             // numbers: "-" accepted and stored
    // Float: the field holds a measure (a weight, a rate, an index), not
    // money: at three or more decimals a single point typed is its comma.
    FieldBinding &measure(bool on = true);
    // Float: the largest value taken, either sign (RegraNumero::ate): a box
    // whose value prints where no more fits. 0: what the column keeps.
    FieldBinding &atMost(double largest);
    // The field holds a percentage (RegraNumero::percentual): 0 to 100, or
    // to `largest` where its business lets it pass 100 (0: what the column
    // keeps); a whole-number field at most what its length writes.
    FieldBinding &percentage(double largest = 100);

    const QString &column() const { return m_column; }
    QWidget *widget() const { return m_widget; }
    FieldKind kind() const { return m_kind; }
    bool isRequired() const { return m_required; }
    bool isReadOnly() const { return m_readOnly; }
    bool allowsNegative() const { return m_negative; }
    bool isMeasure() const { return m_measure; }
    double largest() const { return m_atMost; }
    bool isPercentage() const { return m_percent; }
    double percentageLargest() const { return m_percentLargest; }
    QVariant defaultValue() const { return m_default; }
    // The caption given, else the label beside the widget, else the column.
    QString caption() const;
    bool hasCaption() const { return !m_caption.isEmpty(); }
    QString requiredMessage() const;

    QLineEdit *lineEdit() const;
    QComboBox *comboBox() const;
    QCheckBox *checkBox() const;
    QPlainTextEdit *plainTextEdit() const;

    // The value to store: masked texts with their literal characters, or ""
    // when nothing was typed; NULL for an empty number or date.
    QVariant value() const;
    void setValue(const QVariant &stored);
    void clear();
    // Nothing typed (blanks only, or a mask with no character filled in).
    bool isEmpty() const;
    // Why the typed text cannot be stored (a half-filled mask, a number or
    // date that is not one), or an empty text when it can.
    QString problem() const;
    // Enables the widget for typing (never for a read-only field).
    void setEditable(bool on);

    static QString inputMask(FieldKind kind);

private:
    QString typedText() const;
    // The typed number (qint64 or double), or an invalid QVariant when the
    // text is not one.
    QVariant number() const;

    QString m_column;
    QWidget *m_widget;
    FieldKind m_kind;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_nullWhenEmpty = false;
    bool m_negative = false;
    bool m_measure = false;
    double m_atMost = 0;
    bool m_percent = false;
    double m_percentLargest = 100;
    QString m_requiredMessage;
    QString m_caption;
    QString m_floatMask;
    QString m_table;
    QVariant m_default;
    int m_maxLength = 0;
};

// Typed text goes in as capitals (or lower case), the cursor staying put.
void ForcaMaiusculas(QLineEdit *edit);
void ForcaMinusculas(QLineEdit *edit);

// A line edit with an input mask that holds no typed character ("..-" for an
// untouched CPF field). Such a text is empty, not a document to check.
bool TextoMascaradoVazio(const QLineEdit *edit);
