#include "fieldbinding.h"
#include "maskeddateedit.h"

#include "platform/caixanumero.h"
#include "platform/documentos.h"
#include "platform/larguracaixa.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textointeiro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The key filters of number fields drop "-". A minus typed in front of the
// number goes in (the save then refuses it where the field takes no negative
// value, as it refuses a pasted one), so a typed "-10" never becomes 10.
class FiltroSinal : public QObject
{
public:
    explicit FiltroSinal(QLineEdit *edit) : QObject(edit), m_edit(edit) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit || event->type() != QEvent::KeyPress || m_edit->isReadOnly())
            return false;
        if (static_cast<QKeyEvent *>(event)->text() != QLatin1String("-"))
            return false;
        const int inicio = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
        QString resto = m_edit->text();
        if (m_edit->hasSelectedText())
            resto.remove(m_edit->selectionStart(), m_edit->selectedText().size());
        if (inicio == 0 && !resto.contains(QLatin1Char('-')))
            m_edit->insert(QStringLiteral("-"));
        else
            Bipe();
        return true;
    }

private:
    QLineEdit *m_edit;
};

bool isMasked(FieldKind k)
{
    return k == FieldKind::Cpf || k == FieldKind::Cnpj || k == FieldKind::Cep || k == FieldKind::Telefone;
}

bool hasTypedCharacter(const QString &text)
{
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

} // namespace

namespace {

// A typed key goes in already in the forced case: the key is sent again with
// its text changed, so the text changes once (a search on every change runs
// once per key, with the text as it will stay).
class FiltroCaixa : public QObject
{
public:
    FiltroCaixa(QLineEdit *edit, bool upper) : QObject(edit), m_edit(edit), m_upper(upper) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit || event->type() != QEvent::KeyPress || m_edit->isReadOnly())
            return false;
        auto *ke = static_cast<QKeyEvent *>(event);
        const QString t = ke->text();
        const QString forced = m_upper ? t.toUpper() : t.toLower();
        if (t.isEmpty() || forced == t)
            return false;
        QKeyEvent outra(QEvent::KeyPress, ke->key(), ke->modifiers(), forced, ke->isAutoRepeat(), ke->count());
        QCoreApplication::sendEvent(m_edit, &outra);
        return true;
    }

private:
    QLineEdit *m_edit;
    bool m_upper;
};

} // namespace

// Keeps the cursor where it was while the case is forced, so typing in the
// middle of a text goes on where the person is. Pasted text is forced once
// it is in.
static void forceCase(QLineEdit *edit, bool upper)
{
    // Sized as its capitals need (platform/larguracaixa.h).
    if (upper)
        MarcaCaixaEmMaiusculas(edit);
    edit->installEventFilter(new FiltroCaixa(edit, upper));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, upper](const QString &text) {
        const QString forced = upper ? text.toUpper() : text.toLower();
        if (forced == text)
            return;
        const int pos = edit->cursorPosition();
        edit->setText(forced);
        edit->setCursorPosition(pos);
    });
}

void ForcaMaiusculas(QLineEdit *edit) { forceCase(edit, true); }
void ForcaMinusculas(QLineEdit *edit) { forceCase(edit, false); }

bool TextoMascaradoVazio(const QLineEdit *edit)
{
    return !hasTypedCharacter(edit->text());
}

// The kit's number rule of an Integer or Float field: its kind, the mask's
// decimals (kept on the widget by format()), money or a measure, the sign. A
// computed field shows what the program worked out: only typing is held to
// the sign.
static RegraNumero regraDe(const FieldBinding &b)
{
    const bool negative = b.allowsNegative() || b.isReadOnly();
    if (b.kind() == FieldKind::Integer) {
        // A box that takes fewer characters than the column's digits holds
        // no more than they write ("% ICMS" of two: up to 99).
        qint64 maior = 2147483647, menor = -2147483648LL;
        const int tamanho = b.lineEdit() ? ComprimentoDado(b.lineEdit()) : 32767;
        if (tamanho < 10) {
            maior = 1;
            for (int i = 0; i < tamanho; ++i)
                maior *= 10;
            menor = -(maior / 10 - 1);
            --maior;
        }
        if (b.isPercentage()) {
            // 0 to 100 (or what the length writes, when less); a wider
            // range only where the field says so.
            const double l = b.percentageLargest();
            if (l == 100 && !b.allowsNegative())
                return RegraNumero::percentualInteiro(maior);
            RegraNumero r = RegraNumero::inteiro(negative ? menor : 0, l > 0 ? std::min<qint64>(maior, std::llround(l)) : maior);
            r.percentagem = true;
            return r;
        }
        return RegraNumero::inteiro(negative ? menor : 0, maior);
    }
    const int casas = CasasDaMascara(b.widget()->property("zMascara").toString());
    if (b.isPercentage())
        return b.percentageLargest() == 100 && !b.allowsNegative()
            ? RegraNumero::percentual(casas)
            : RegraNumero::percentualAte(casas, b.percentageLargest(), negative);
    const RegraNumero regra = b.isMeasure() ? RegraNumero::medida(casas, negative)
                              : casas == 2  ? RegraNumero::dinheiro(negative)
                                            : RegraNumero::valor(casas, negative);
    return b.largest() > 0 ? regra.ate(b.largest()) : regra;
}

// Records the rule on the box, for the reader and for tests that walk the
// screens.
static void declaraNumero(const FieldBinding &b)
{
    if (auto *e = b.lineEdit(); e && (b.kind() == FieldKind::Integer || b.kind() == FieldKind::Float))
        DeclaraCampoNumero(e, regraDe(b), b.hasCaption() ? b.caption() : QString());
}

FieldBinding::FieldBinding(const QString &column, QWidget *widget, FieldKind kind)
    : m_column(column), m_widget(widget), m_kind(kind)
{
    Q_ASSERT(widget);
    if (auto *e = lineEdit()) {
        // A text column's box (a CFOP or a series kept as text) holds text
        // even when what it shows is all digits.
        if (kind == FieldKind::Text || kind == FieldKind::Upper || kind == FieldKind::Lower)
            DeclaraCampoTexto(e);
        switch (kind) {
        case FieldKind::Upper:
            forceCase(e, true);
            break;
        case FieldKind::Lower:
            forceCase(e, false);
            break;
        case FieldKind::Integer:
            InstalaFiltroNumero(e);
            e->installEventFilter(new FiltroSinal(e));
            break;
        case FieldKind::Float:
            InstalaFiltroDecimal(e, CasasDaMascara(m_floatMask));
            e->installEventFilter(new FiltroSinal(e));
            break;
        case FieldKind::Date:
            if (!qobject_cast<MaskedDateEdit *>(e)) {
                e->setInputMask(inputMask(kind));
                SelecionaAoClicar(e);
            }
            break;
        case FieldKind::Cpf:
        case FieldKind::Cnpj:
        case FieldKind::Cep:
            e->setInputMask(inputMask(kind));
            break;
        case FieldKind::Telefone: {
            // Landlines have eight digits after the area code and mobiles
            // nine: no fixed mask fits both. Digits and the mask's own
            // characters go in (at most eleven digits); leaving the field
            // puts the number in its mask.
            static const QRegularExpression telefone(QStringLiteral("[()\\- ]*(\\d[()\\- ]*){0,11}"));
            e->setValidator(new QRegularExpressionValidator(telefone, e));
            e->setMaxLength(16);
            QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
                const QString mascarado = MascaraTelefone(e->text());
                if (mascarado != e->text())
                    e->setText(mascarado);
            });
            break;
        }
        case FieldKind::Text:
        case FieldKind::Flag:
            break;
        }
    } else if (qobject_cast<QDateEdit *>(widget)) {
        throw std::invalid_argument(
            ("bind a MaskedDateEdit, not a QDateEdit, to the date column " + column).toStdString());
    }
    declaraNumero(*this);
    // The box that writes this column, for a refusal that names it.
    DeclaraColunaTexto(widget, QString(), column);
}

QString FieldBinding::inputMask(FieldKind kind)
{
    // "9" asks for a digit in every place: a half-typed document is caught
    // before it is stored.
    switch (kind) {
    case FieldKind::Cpf:
        return QStringLiteral("999.999.999-99");
    case FieldKind::Cnpj:
        // The first twelve places of a CNPJ may be letters ("N", forced to
        // capitals by ">"); the two check digits are always digits.
        return QStringLiteral(">NN.NNN.NNN/NNNN-99");
    case FieldKind::Cep:
        return QStringLiteral("99.999-999");
    case FieldKind::Date:
        return MaskedDateEdit::mask();
    default:
        return {};
    }
}

FieldBinding &FieldBinding::required(const QString &message)
{
    m_required = true;
    m_requiredMessage = message;
    return *this;
}

FieldBinding &FieldBinding::defaultValue(const QVariant &value)
{
    m_default = value;
    return *this;
}

FieldBinding &FieldBinding::maxLength(int length)
{
    m_maxLength = length;
    if (auto *e = lineEdit(); e && e->inputMask().isEmpty())
        e->setMaxLength(length);
    declaraNumero(*this);
    return *this;
}

FieldBinding &FieldBinding::format(const QString &floatMask)
{
    m_floatMask = floatMask;
    m_widget->setProperty("zMascara", floatMask);
    declaraNumero(*this);
    return *this;
}

FieldBinding &FieldBinding::measure(bool on)
{
    m_measure = on;
    declaraNumero(*this);
    return *this;
}

FieldBinding &FieldBinding::atMost(double largest)
{
    m_atMost = largest;
    declaraNumero(*this);
    return *this;
}

FieldBinding &FieldBinding::percentage(double largest)
{
    m_percent = true;
    m_percentLargest = largest;
    declaraNumero(*this);
    return *this;
}

FieldBinding &FieldBinding::readOnly(bool on)
{
    m_readOnly = on;
    if (on)
        m_widget->setEnabled(false);
    declaraNumero(*this);
    return *this;
}

FieldBinding &FieldBinding::caption(const QString &text)
{
    m_caption = text;
    declaraNumero(*this);
    DeclaraColunaTexto(m_widget, m_table, m_column, text);
    return *this;
}

FieldBinding &FieldBinding::table(const QString &name)
{
    m_table = name;
    DeclaraColunaTexto(m_widget, name, m_column, m_caption);
    return *this;
}

FieldBinding &FieldBinding::nullWhenEmpty(bool on)
{
    m_nullWhenEmpty = on;
    return *this;
}

FieldBinding &FieldBinding::allowNegative(bool on)
{
    m_negative = on;
    declaraNumero(*this);
    return *this;
}

QString FieldBinding::caption() const
{
    if (!m_caption.isEmpty())
        return m_caption;
    // A message names the field as the person sees it: its label, and only
    // when it has none its column.
    const QString rotulo = RotuloDaCaixa(m_widget);
    return rotulo.isEmpty() ? m_column : rotulo;
}

QString FieldBinding::requiredMessage() const
{
    if (!m_requiredMessage.isEmpty())
        return m_requiredMessage;
    return QStringLiteral("O campo %1 deve ser preenchido.").arg(caption());
}

QLineEdit *FieldBinding::lineEdit() const { return qobject_cast<QLineEdit *>(m_widget); }
QComboBox *FieldBinding::comboBox() const { return qobject_cast<QComboBox *>(m_widget); }
QCheckBox *FieldBinding::checkBox() const { return qobject_cast<QCheckBox *>(m_widget); }
QPlainTextEdit *FieldBinding::plainTextEdit() const { return qobject_cast<QPlainTextEdit *>(m_widget); }

QString FieldBinding::typedText() const
{
    if (auto *e = lineEdit())
        return e->text();
    if (auto *p = plainTextEdit())
        return p->toPlainText();
    if (auto *c = comboBox())
        return c->currentText();
    return {};
}

bool FieldBinding::isEmpty() const
{
    if (checkBox())
        return false;
    if (auto *c = comboBox())
        return c->currentIndex() < 0 && c->currentText().trimmed().isEmpty();
    const QString text = typedText();
    if (auto *e = lineEdit(); e && (!e->inputMask().isEmpty() || m_kind == FieldKind::Telefone))
        return !hasTypedCharacter(text);
    return text.trimmed().isEmpty();
}

QString FieldBinding::problem() const
{
    if (isEmpty())
        return {};
    // A memo takes any length (a line edit stops at its limit): what the
    // column cannot hold is refused here rather than by the server.
    // Counted in characters, as the column counts them (an emoji is one).
    const bool texto = m_kind == FieldKind::Text || m_kind == FieldKind::Upper || m_kind == FieldKind::Lower;
    if (texto && m_maxLength > 0)
        if (const QString longo = ConfereTextoNaColuna(typedText(), {m_maxLength, false}, caption()); !longo.isEmpty())
            return longo;
    if (texto)
        if (const auto limite = Db::limiteTexto(m_table, m_column))
            if (const QString longo = ConfereTextoNaColuna(value().toString(), *limite, caption()); !longo.isEmpty())
                return longo;
    auto *e = lineEdit();
    if (!e)
        return {};
    if (m_kind == FieldKind::Telefone) {
        const int digitos = int(SomenteNumeros(e->text()).size());
        if (digitos != 10 && digitos != 11)
            return QStringLiteral("O campo %1 deve ter o DDD e o número de 8 ou 9 dígitos, ou ficar vazio.")
                .arg(caption());
    } else if (isMasked(m_kind) && !e->hasAcceptableInput()) {
        return QStringLiteral("O campo %1 está incompleto: preencha-o por inteiro ou deixe-o vazio.").arg(caption());
    }
    switch (m_kind) {
    case FieldKind::Integer:
    case FieldKind::Float: {
        const QVariant n = number();
        if (!n.isValid())
            return LeNumero(typedText(), caption(), regraDe(*this)).mensagem;
        break;
    }
    case FieldKind::Date: {
        const QDate d = QDate::fromString(e->text(), MaskedDateEdit::format());
        if (!d.isValid())
            return QStringLiteral("O campo %1 não contém uma data válida.").arg(caption());
        if (!DataNoIntervalo(d))
            return MensagemIntervaloDatas(caption());
        break;
    }
    default:
        break;
    }
    return {};
}

QVariant FieldBinding::number() const
{
    const QString text = typedText();
    // A value shown by setValue and left as it was keeps its stored value
    // (a 2-decimal mask may show 1,2345 as "1,23").
    const QVariant shown = m_widget->property("zMostrado");
    if (shown.isValid() && text == m_widget->property("zMostradoTexto").toString())
        return shown;
    const LeituraNumero l = LeNumero(text, caption(), regraDe(*this));
    if (!l.ok || l.vazio)
        return QVariant();
    return m_kind == FieldKind::Integer ? QVariant(l.unidades) : QVariant(l.valor);
}

QVariant FieldBinding::value() const
{
    if (auto *c = checkBox())
        return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    if (auto *c = comboBox()) {
        if (c->currentIndex() < 0)
            return c->isEditable() && !c->currentText().isEmpty() ? QVariant(c->currentText()) : QVariant();
        const QVariant data = c->currentData();
        return data.isValid() ? data : QVariant(c->currentText());
    }
    QString text = typedText();
    if (text.isNull())
        text = QLatin1String("");   // a null text would be bound as NULL
    const bool empty = isEmpty();
    switch (m_kind) {
    case FieldKind::Integer:
    case FieldKind::Float:
        // Not a number (refused by problem() before any save): NULL.
        return empty ? QVariant() : number();
    case FieldKind::Date: {
        const QDate d = QDate::fromString(text, MaskedDateEdit::format());
        return empty || !d.isValid() ? QVariant() : QVariant(d);
    }
    case FieldKind::Flag:
        return text.trimmed().toUpper() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
    case FieldKind::Upper:
        return empty && m_nullWhenEmpty ? QVariant() : QVariant(text.toUpper());
    case FieldKind::Lower:
        return empty && m_nullWhenEmpty ? QVariant() : QVariant(text.toLower());
    case FieldKind::Cpf:
    case FieldKind::Cnpj:
    case FieldKind::Cep:
    case FieldKind::Telefone:
        // An untouched mask reads "..-": store nothing rather than punctuation.
        if (empty)
            return m_nullWhenEmpty ? QVariant() : QVariant(QLatin1String(""));
        // A number saved without leaving its field is stored masked too.
        return m_kind == FieldKind::Telefone ? MascaraTelefone(text) : text;
    case FieldKind::Text:
        break;
    }
    return empty && m_nullWhenEmpty ? QVariant() : QVariant(text);
}

void FieldBinding::setValue(const QVariant &stored)
{
    if (stored.isNull() || !stored.isValid()) {
        clear();
        return;
    }
    if (auto *c = checkBox()) {
        c->setChecked(stored.toString().trimmed().toUpper() == QLatin1String("S"));
        return;
    }
    if (auto *c = comboBox()) {
        const QString key = stored.toString();
        int index = -1;
        for (int i = 0; i < c->count() && index < 0; ++i) {
            const QVariant data = c->itemData(i);
            if (data.isValid() && data.toString() == key)
                index = i;
        }
        if (index < 0)
            index = c->findText(key);
        c->setCurrentIndex(index);
        if (index < 0 && c->isEditable())
            c->setEditText(key);
        return;
    }
    QString text;
    m_widget->setProperty("zMostrado", QVariant());
    switch (m_kind) {
    case FieldKind::Float:
        text = FormatFloat(m_floatMask, stored.toDouble());
        m_widget->setProperty("zMostrado", stored.toDouble());
        m_widget->setProperty("zMostradoTexto", text);
        break;
    case FieldKind::Date:
        text = stored.toDate().toString(MaskedDateEdit::format());
        break;
    default:
        text = stored.toString();
        break;
    }
    if (auto *e = lineEdit())
        e->setText(text);
    else if (auto *p = plainTextEdit())
        p->setPlainText(text);
}

void FieldBinding::clear()
{
    m_widget->setProperty("zMostrado", QVariant());
    if (auto *c = checkBox())
        c->setChecked(false);
    else if (auto *c = comboBox())
        c->setCurrentIndex(-1);
    else if (auto *e = lineEdit())
        e->clear();
    else if (auto *p = plainTextEdit())
        p->clear();
}

void FieldBinding::setEditable(bool on)
{
    m_widget->setEnabled(on && !m_readOnly);
}
