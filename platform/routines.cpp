#include "routines.h"
#include "leituranumeros.h"

#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>

#include <cmath>
#include <cstdio>

ErroConversao::ErroConversao(const QString &texto)
    : std::runtime_error(QStringLiteral("'%1' não é um valor numérico válido").arg(texto).toStdString())
    , m_texto(texto)
    , m_mensagem(QStringLiteral("'%1' não é um valor numérico válido").arg(texto))
{
}

bool DataNoIntervalo(const QDate &data)
{
    return data.isValid() && data.year() >= 1900 && data.year() <= 2099;
}

QString MensagemIntervaloDatas(const QString &campo)
{
    if (campo.isEmpty())
        return QStringLiteral("A data deve estar entre 01/01/1900 e 31/12/2099.");
    return QStringLiteral("O campo %1 aceita datas de 01/01/1900 a 31/12/2099.").arg(campo);
}

QString TrocaVirgulaPorPonto(const QString &texto)
{
    QString r = texto;
    r.replace(QLatin1Char(','), QLatin1Char('.'));
    return r;
}

QString RemovePontos(const QString &texto)
{
    QString r = texto;
    r.remove(QLatin1Char('.'));
    return r;
}

static char16_t semAcento(char16_t c)
{
    switch (c) {
    case u'\'': return u' ';
    case u'À': case u'Á': case u'Â': case u'Ã': case u'Ä': return u'A';
    case u'Ç': return u'C';
    case u'È': case u'É': case u'Ê': case u'Ë': return u'E';
    case u'Ì': case u'Í': case u'Î': case u'Ï': return u'I';
    case u'Ñ': return u'N';
    case u'Ò': case u'Ó': case u'Ô': case u'Õ': case u'Ö': return u'O';
    case u'Ù': case u'Ú': case u'Û': case u'Ü': return u'U';
    case u'à': case u'á': case u'â': case u'ã': case u'ä': return u'a';
    case u'ç': return u'c';
    case u'è': case u'é': case u'ê': case u'ë': return u'e';
    case u'ì': case u'í': case u'î': case u'ï': return u'i';
    case u'ñ': return u'n';
    case u'ò': case u'ó': case u'ô': case u'õ': case u'ö': return u'o';
    case u'ù': case u'ú': case u'û': case u'ü': return u'u';
    default: return c;
    }
}

QString RemoveAcentos(const QString &texto)
{
    QString r = texto;
    for (QChar &c : r)
        c = QChar(semAcento(c.unicode()));
    return r;
}

static bool ehDigito(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

QString SomenteNumeros(const QString &texto)
{
    QString r;
    for (QChar c : texto)
        if (ehDigito(c))
            r += c;
    return r.isEmpty() ? QStringLiteral("00000000000") : r;
}

QString LimpaDocumento(const QString &texto)
{
    static const QString removidos = QStringLiteral(" '()-./");
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (!removidos.contains(c))
            r += c;
    return r;
}

void FiltraTeclaNumero(QChar &key)
{
    if (key.unicode() != 8 && !ehDigito(key))
        key = QChar(0);
}

void FiltraTeclaDecimal(QChar &key, const QString &text)
{
    if (key == QLatin1Char(',') || key == QLatin1Char('.')) {
        key = QLatin1Char(',');
        if (text.contains(QLatin1Char(','))) {
            Bipe();
            key = QChar(0);
        }
    }
    const char16_t k = key.unicode();
    if (k != 7 && k != 8 && k != u',' && !ehDigito(key)) {
        Bipe();
        key = QChar(0);
    }
}

void FiltraTeclaQuantidade(QChar &key, const QString &text)
{
    const char16_t k = key.unicode();
    const bool aceita = k == 7 || k == 8 || ehDigito(key)
        || (key == QLatin1Char(',') && !text.contains(QLatin1Char(',')))
        || (key == QLatin1Char('.') && !text.contains(QLatin1Char(',')));
    if (!aceita) {
        Bipe();
        key = QChar(0);
    }
}

// Up to 15 significant digits, decimal comma, no thousands separator; plain
// digits from 0,00001 up to 15 integer digits, else mantissa and exponent
// ("1E20", "1,5E-7").
static QString formatoGeral(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    const QString s = QString::fromLatin1(buf);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    const int expoente = s.mid(e + 1).toInt();
    QString digitos = s.left(e);
    const bool negativo = digitos.startsWith(QLatin1Char('-'));
    digitos.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    while (digitos.size() > 1 && digitos.endsWith(QLatin1Char('0')))
        digitos.chop(1);

    QString r;
    if (expoente >= 15 || expoente < -5) {
        r = digitos.left(1);
        if (digitos.size() > 1)
            r += QLatin1Char(',') + digitos.mid(1);
        r += QLatin1Char('E') + QString::number(expoente);
    } else if (expoente >= 0) {
        const int inteiros = expoente + 1;
        if (digitos.size() <= inteiros)
            r = digitos + QString(inteiros - digitos.size(), QLatin1Char('0'));
        else
            r = digitos.left(inteiros) + QLatin1Char(',') + digitos.mid(inteiros);
    } else {
        r = QStringLiteral("0,") + QString(-expoente - 1, QLatin1Char('0')) + digitos;
    }
    return negativo ? QLatin1Char('-') + r : r;
}

QString ArredondaMeiaUnidade(const QString &texto)
{
    QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    brasil.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = brasil.toDouble(texto.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        throw ErroConversao(texto);

    double inteira = 0;
    const double f = std::modf(v, &inteira);
    const double w = v - f;
    double r = v;
    if (f > 0.5)
        r = w + 1;
    else if (f < 0.5)
        r = w;
    return formatoGeral(r);
}

static FuncaoBipe &bipeAtual()
{
    static FuncaoBipe bipe;
    return bipe;
}

FuncaoBipe DefineBipe(FuncaoBipe bipe)
{
    FuncaoBipe anterior = std::move(bipeAtual());
    bipeAtual() = std::move(bipe);
    return anterior;
}

void Bipe()
{
    if (bipeAtual())
        bipeAtual()();
    else if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

namespace {

// Applies a key routine to the characters typed into a line edit, the way a
// key-press handler of the original screens changed or dropped the key.
class FiltroTecla : public QObject
{
public:
    using Rotina = std::function<void(QChar &, const QString &)>;
    FiltroTecla(QLineEdit *edit, Rotina rotina)
        : QObject(edit)
        , m_edit(edit)
        , m_rotina(std::move(rotina))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit || event->type() != QEvent::KeyPress || m_edit->isReadOnly())
            return false;
        auto *ke = static_cast<QKeyEvent *>(event);
        // Tab and keys without a character (arrows, Delete, F-keys) never
        // reached a key-press handler.
        if (ke->text().isEmpty() || ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
            return false;
        // Selecting and copying type nothing: the box does them itself.
        if (ke->matches(QKeySequence::SelectAll) || ke->matches(QKeySequence::Copy))
            return false;
        const QString typed = ke->text();
        // What stays of the text: a selected part is replaced by the key.
        QString seen = m_edit->text();
        if (m_edit->hasSelectedText())
            seen.remove(m_edit->selectionStart(), m_edit->selectedText().size());
        QString accepted;
        for (QChar c : typed) {
            m_rotina(c, seen);
            if (!c.isNull()) {
                accepted += c;
                seen += c;
            }
        }
        if (accepted == typed)
            return false;
        if (!accepted.isEmpty()) {
            m_edit->insert(accepted);
            return true;
        }
        // Dropped. Enter and Escape still move on or close the dialog; they
        // insert nothing anyway.
        switch (ke->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return false;
        default:
            return true;
        }
    }

private:
    QLineEdit *m_edit;
    Rotina m_rotina;
};

// The press that focuses a line edit places the cursor where it landed; the
// release then selects everything, leaving a dragged selection alone.
class SelecaoAoClicar : public QObject
{
public:
    explicit SelecaoAoClicar(QLineEdit *edit) : QObject(edit), m_edit(edit) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
            m_pendente = motivo == Qt::MouseFocusReason;
            // Reached from the keyboard (Tab, Enter, a handler moving on):
            // what is typed replaces "0" instead of going in front of it. A
            // window or pop-up given back leaves the cursor where it was.
            if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason
                || motivo == Qt::ShortcutFocusReason || motivo == Qt::OtherFocusReason)
                m_edit->selectAll();
            break;
        }
        case QEvent::FocusOut:
            m_pendente = false;
            break;
        case QEvent::MouseButtonRelease:
            if (m_pendente && !m_edit->hasSelectedText())
                m_edit->selectAll();
            m_pendente = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLineEdit *m_edit;
    bool m_pendente = false;
};

} // namespace

void SelecionaAoClicar(QLineEdit *edit)
{
    edit->installEventFilter(new SelecaoAoClicar(edit));
}

// Records the kind of box the filter serves, unless the screen said more.
static void declara(QLineEdit *edit, const RegraNumero &regra)
{
    if (!CampoNumeroDeclarado(edit))
        DeclaraCampoNumero(edit, regra);
}

void InstalaFiltroNumero(QLineEdit *edit)
{
    // The point and the comma go in as typed: dropping them would make "2,5"
    // or the keypad's "2.5" into 25. The number reader reads "1.234" as 1234
    // and refuses a fraction naming the field.
    edit->installEventFilter(new FiltroTecla(edit, [](QChar &k, const QString &) {
        if (k != QLatin1Char(',') && k != QLatin1Char('.'))
            FiltraTeclaNumero(k);
    }));
    SelecionaAoClicar(edit);
    declara(edit, RegraNumero::inteiro());
}

void InstalaFiltroQuantidade(QLineEdit *edit, int casas)
{
    edit->installEventFilter(new FiltroTecla(edit, [](QChar &k, const QString &t) { FiltraTeclaQuantidade(k, t); }));
    SelecionaAoClicar(edit);
    declara(edit, RegraNumero::quantidade(false, casas));
}

void InstalaFiltroQuantidade(QLineEdit *edit)
{
    InstalaFiltroQuantidade(edit, 3);
}

void InstalaFiltroDecimal(QLineEdit *edit, int casas)
{
    // The points stay as typed: the number reader tells a thousands point
    // from the keypad's decimal key, which turning every point into a comma
    // cannot ("5.000,00" would become "5,00000"). What stays of the key rule
    // is that a second comma, a point after the comma and any key that is
    // no digit are dropped with a beep.
    edit->installEventFilter(new FiltroTecla(edit, [](QChar &k, const QString &t) { FiltraTeclaQuantidade(k, t); }));
    SelecionaAoClicar(edit);
    declara(edit, casas == 2 ? RegraNumero::dinheiro() : RegraNumero::valor(casas));
}

void InstalaFiltroDecimal(QLineEdit *edit)
{
    InstalaFiltroDecimal(edit, 2);
}
