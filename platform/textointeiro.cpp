#include "textointeiro.h"
#include "leituranumeros.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QThread>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {
// The unit where the character after the first `caracteres` of `texto`,
// from unit `de` on, begins.
qsizetype aposCaracteres(const QString &texto, qsizetype de, qsizetype caracteres)
{
    qsizetype i = de;
    for (qsizetype n = 0; i < texto.size() && n < caracteres; ++n)
        i += texto.at(i).isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate() ? 2 : 1;
    return i;
}
} // namespace

QString CortaInteiro(const QString &texto, qsizetype caracteres)
{
    if (caracteres <= 0)
        return {};
    return texto.left(aposCaracteres(texto, 0, caracteres));
}

QString TrechoInteiro(const QString &texto, qsizetype inicio, qsizetype caracteres)
{
    const qsizetype de = aposCaracteres(texto, 0, std::max<qsizetype>(0, inicio));
    if (caracteres < 0)
        return texto.mid(de);
    return texto.mid(de, aposCaracteres(texto, de, caracteres) - de);
}

QString CortaEmColunas(const QString &texto, qsizetype colunas)
{
    if (colunas <= 0)
        return {};
    if (texto.size() <= colunas)
        return texto;
    // A pair's first half at the last column would print half a character.
    qsizetype n = colunas;
    if (texto.at(n - 1).isHighSurrogate() && texto.at(n).isLowSurrogate())
        --n;
    return texto.left(n);
}

qsizetype ColunasDoTexto(const QString &texto)
{
    // The page gives each UTF-16 unit a cell, and draws a pair squeezed
    // into its two.
    return texto.size();
}

QStringList PartesEmColunas(const QString &texto, qsizetype colunas)
{
    QStringList partes;
    for (QString resto = texto; !resto.isEmpty();) {
        QString parte = CortaEmColunas(resto, colunas);
        if (parte.isEmpty())   // no room even for one character: it goes whole
            parte = CortaInteiro(resto, 1);
        resto.remove(0, parte.size());
        partes << std::move(parte);
    }
    return partes;
}

qsizetype ContaCaracteres(const QString &texto)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (!(texto.at(i).isLowSurrogate() && i > 0 && texto.at(i - 1).isHighSurrogate()))
            ++n;
    return n;
}

namespace {
// Whether the unit at `i` belongs to no pair.
bool sozinha(const QString &t, qsizetype i)
{
    const QChar c = t.at(i);
    if (c.isHighSurrogate())
        return i + 1 >= t.size() || !t.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !t.at(i - 1).isHighSurrogate();
    return false;
}

QString numero(qint64 n)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
}
} // namespace

QString SemMetades(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (!sozinha(texto, i))
            r.append(texto.at(i));
    return r;
}

qint64 TamanhoNaColuna(const QString &texto, const Db::LimiteTexto &limite)
{
    return limite.emBytes ? texto.toUtf8().size() : ContaCaracteres(texto);
}

QString ConfereTextoNaColuna(const QString &texto, const Db::LimiteTexto &limite, const QString &campo)
{
    if (limite.maximo <= 0)
        return {};
    // Cheap first: no text of n units takes more than 3n bytes or n characters.
    if (texto.size() <= (limite.emBytes ? limite.maximo / 3 : limite.maximo))
        return {};
    const qint64 tamanho = TamanhoNaColuna(texto, limite);
    if (tamanho <= limite.maximo)
        return {};
    // A text no box of the open windows writes is said without a name: a
    // column's name means nothing to the person.
    if (campo.isEmpty() && limite.emBytes)
        return QStringLiteral("Um dos textos ocupa %1 bytes, e o banco de dados guarda no máximo %2 (uma letra"
                              " acentuada ocupa 2 bytes, um emoji 4).")
            .arg(numero(tamanho), numero(limite.maximo));
    if (campo.isEmpty())
        return QStringLiteral("Um dos textos tem %1 caracteres, e o banco de dados guarda no máximo %2.")
            .arg(numero(tamanho), numero(limite.maximo));
    if (limite.emBytes)
        return QStringLiteral("O campo %1 aceita no máximo %2 bytes de texto, e o texto digitado ocupa %3 (uma letra"
                              " acentuada ocupa 2 bytes, um emoji 4).")
            .arg(campo, numero(limite.maximo), numero(tamanho));
    return QStringLiteral("O campo %1 aceita no máximo %2 caracteres (foram digitados %3).")
        .arg(campo, numero(limite.maximo), numero(tamanho));
}

QString ConfereTextoNaColuna(const QString &texto, const QString &tabela, const QString &coluna,
                             const QString &campo)
{
    const auto limite = Db::limiteTexto(tabela, coluna);
    return limite ? ConfereTextoNaColuna(texto, *limite, campo) : QString();
}

namespace {
// Qt's limit of a line edit, which a box without a length of its own has.
constexpr int kSemLimite = 32767;
// The characters the kit counts a box to, and the maxLength it gave the box
// for them: a maxLength the screen set since then counts again as before.
constexpr auto kCaracteres = "zCaracteres";
constexpr auto kUnidades = "zUnidades";
} // namespace

int MaximoDeCaracteres(const QLineEdit *edit)
{
    const QVariant unidades = edit->property(kUnidades);
    if (unidades.isValid() && unidades.toInt() == edit->maxLength())
        return edit->property(kCaracteres).toInt();
    return edit->maxLength();
}

QValidator::State CaracteresInteiros::validate(QString &input, int &pos) const
{
    qsizetype antes = 0;
    bool achou = false;
    for (qsizetype i = 0; i < input.size(); ++i)
        if (sozinha(input, i)) {
            achou = true;
            if (i < pos)
                ++antes;
        }
    if (achou) {
        input = SemMetades(input);
        pos = int(std::max<qsizetype>(0, pos - antes));
    }
    const auto *edit = qobject_cast<const QLineEdit *>(parent());
    if (!edit || !edit->property(kUnidades).isValid())
        return Acceptable;
    const qsizetype maximo = MaximoDeCaracteres(edit);
    qsizetype sobra = ContaCaracteres(input) - maximo;
    if (maximo >= kSemLimite || sobra <= 0)
        return Acceptable;
    // What came in last goes: the characters just before the cursor (the
    // end of a paste, a key), then the text's end (a setText).
    qsizetype p = std::clamp<qsizetype>(pos, 0, input.size());
    while (sobra > 0 && p > 0) {
        const qsizetype n = p >= 2 && input.at(p - 1).isLowSurrogate() && input.at(p - 2).isHighSurrogate() ? 2 : 1;
        input.remove(p - n, n);
        p -= n;
        --sobra;
    }
    if (sobra > 0)
        input = CortaInteiro(input, maximo);
    pos = int(std::min<qsizetype>(p, input.size()));
    return Acceptable;
}

void GuardaCaracteresInteiros(QLineEdit *edit)
{
    if (!edit || !edit->inputMask().isEmpty())
        return;
    if (edit->validator() && !qobject_cast<const CaracteresInteiros *>(edit->validator()))
        return;
    if (!edit->validator()) {
        auto *v = new CaracteresInteiros(edit);
        v->setObjectName(QStringLiteral("zCaracteresInteiros"));
        edit->setValidator(v);
    }
    // The box's length counted in characters, as its column counts them.
    const int caracteres = edit->maxLength();
    if (caracteres < kSemLimite && edit->property(kUnidades).toInt() != caracteres) {
        const int unidades = std::min(kSemLimite, 2 * caracteres);
        edit->setProperty(kCaracteres, caracteres);
        edit->setProperty(kUnidades, unidades);
        edit->setMaxLength(unidades);
    }
    // What the box already holds (a setText before the box was shown).
    if (const QString t = edit->text(); SemMetades(t) != t)
        edit->setText(SemMetades(t));
}

void DeclaraColunaTexto(QWidget *caixa, const QString &tabela, const QString &coluna, const QString &campo)
{
    caixa->setProperty("zTabela", tabela);
    caixa->setProperty("zColuna", coluna);
    if (!campo.isEmpty())
        caixa->setProperty("zCampo", campo);
}

namespace {
QString textoDa(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w))
        return p->toPlainText();
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return t->toPlainText();
    return {};
}

QString nomeDa(const QWidget *w)
{
    QString nome = w->property("zCampo").toString();
    if (nome.isEmpty())
        nome = RotuloDaCaixa(w);
    if (nome.isEmpty())
        nome = w->objectName();
    nome.remove(QLatin1Char('&'));
    if (nome.endsWith(QLatin1Char(':')))
        nome.chop(1);
    return nome.trimmed();
}
} // namespace

QString NomeDaCaixaDaColuna(const QString &tabela, const QString &coluna, const QString &valor)
{
    if (!qApp || QThread::currentThread() != qApp->thread() || !qobject_cast<QApplication *>(qApp))
        return {};
    // The window the person works in first: the save runs from it.
    QList<QWidget *> janelas;
    for (QWidget *w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (w && !janelas.contains(w))
            janelas << w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !janelas.contains(w))
            janelas << w;
    const auto mesmaColuna = [&](const QWidget *w) {
        if (w->property("zColuna").toString().compare(coluna, Qt::CaseInsensitive) != 0)
            return false;
        const QString t = w->property("zTabela").toString();
        return t.isEmpty() || tabela.isEmpty() || t.compare(tabela, Qt::CaseInsensitive) == 0;
    };
    const auto mesmoTexto = [&](const QWidget *w) {
        const QString t = textoDa(w);
        return !valor.isEmpty() && (t == valor || t.trimmed() == valor.trimmed());
    };
    for (QWidget *janela : std::as_const(janelas)) {
        QList<QWidget *> caixas = janela->findChildren<QWidget *>();
        QWidget *declarada = nullptr;
        for (QWidget *w : std::as_const(caixas))
            if (mesmaColuna(w) && (!declarada || mesmoTexto(w)))
                declarada = w;
        if (declarada)
            return nomeDa(declarada);
        if (valor.isEmpty())
            continue;
        for (QWidget *w : std::as_const(caixas))
            if ((qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w))
                && mesmoTexto(w))
                return nomeDa(w);
    }
    return {};
}

QString TextoComposto(const QString &texto)
{
    QString r = texto.normalized(QString::NormalizationForm_C);
    // What composition leaves of an accent sits alone.
    r.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return r;
}

namespace {

// The character of `texto` that begins at unit `i`, and how many units it takes.
char32_t caractereEm(const QString &texto, qsizetype i, qsizetype &unidades)
{
    const QChar c = texto.at(i);
    if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
        unidades = 2;
        return QChar::surrogateToUcs4(c, texto.at(i + 1));
    }
    unidades = 1;
    return c.unicode();
}

// The code points of 0x80..0x9F in code page 1252 (0 where it has none).
constexpr char16_t kAltos1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool naPagina1252(char16_t u, char &b)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        b = char(u);
        return true;
    }
    for (int k = 0; k < 32; ++k)
        if (kAltos1252[k] != 0 && kAltos1252[k] == u) {
            b = char(0x80 + k);
            return true;
        }
    return false;
}

// The code page carries the character as it is, or as its base letter
// when the rest are accents ("ẽ" as "e", ParaWindows1252).
bool levadoPelaPagina(char32_t u)
{
    char b;
    if (u <= 0xFFFF && naPagina1252(char16_t(u), b))
        return true;
    const QString partes = QString::fromUcs4(&u, 1).normalized(QString::NormalizationForm_D);
    return partes.size() > 1 && naPagina1252(partes.at(0).unicode(), b)
        && std::all_of(partes.cbegin() + 1, partes.cend(), [](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
}

// Typographic signs the code page lacks, written as the plain sign it has.
QString sinalSimples(char32_t u)
{
    switch (u) {
    case 0x2032: case 0x2035: case 0x201B: case 0x02B9: case 0x02BC: case 0xFF07:
        return QStringLiteral("'");
    case 0x2033: case 0x2036: case 0x201F: case 0x02BA: case 0x3003:
        return QStringLiteral("\"");
    case 0x2010: case 0x2011: case 0x2012: case 0x2015: case 0x2043: case 0x2212: case 0x2796: case 0x2E3A: case 0x2E3B:
        return QStringLiteral("-");
    case 0x2044: case 0x2215:
        return QStringLiteral("/");
    case 0x2216:
        return QStringLiteral("\\");
    case 0x2217: case 0x2731:
        return QStringLiteral("*");
    case 0x2219: case 0x22C5:
        return QStringLiteral("\u00B7");
    case 0x2236:
        return QStringLiteral(":");
    case 0x223C:
        return QStringLiteral("~");
    case 0x2264:
        return QStringLiteral("<=");
    case 0x2265:
        return QStringLiteral(">=");
    case 0x2260:
        return QStringLiteral("<>");
    default:
        return {};
    }
}

// A character the code page lacks written as its plain look-alike: the sign
// of the table above ("″" -> '"'), else its compatibility form ("Ａ" -> "A",
// "ﬁ" -> "fi", "№" -> "No", "℃" -> "°C", "㎡" -> "m2"), any sign of it the
// code page lacks as the table's ("⅓" -> "1/3"); empty when it has none.
QString parecido(char32_t u)
{
    if (const QString sinal = sinalSimples(u); !sinal.isEmpty())
        return sinal;
    const QString compat = QString::fromUcs4(&u, 1).normalized(QString::NormalizationForm_KC);
    QString r;
    for (qsizetype i = 0; i < compat.size();) {
        qsizetype unidades = 1;
        const char32_t c = caractereEm(compat, i, unidades);
        if (levadoPelaPagina(c))
            r.append(compat.constData() + i, unidades);
        else if (const QString sinal = sinalSimples(c); !sinal.isEmpty())
            r += sinal;
        else
            return {};
        i += unidades;
    }
    return r;
}

} // namespace

QString EmLista(const QStringList &itens)
{
    if (itens.size() < 2)
        return itens.value(0);
    return QStringList(itens.mid(0, itens.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" e ") + itens.last();
}

QString TextoDeArquivo(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size();) {
        qsizetype unidades = 1;
        const char32_t u = caractereEm(texto, i, unidades);
        switch (QChar::category(u)) {
        case QChar::Other_Format:
            break;
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        // Every blank is a blank: the figure, thin, hair, narrow no-break,
        // mathematical and ideographic spaces (U+2007, U+2009, U+200A,
        // U+202F, U+205F, U+3000) a paste brings look like the space the
        // code page has, and are written as it.
        case QChar::Separator_Space:
            r += QLatin1Char(' ');
            break;
        default:
            r.append(texto.constData() + i, unidades);
        }
        i += unidades;
    }
    // What the code page lacks goes as its plain look-alike where it has
    // one, so a field is counted and cut in the characters it is written
    // with; what has none stays, and the record writer refuses it.
    const QString composto = TextoComposto(r);
    QString escrito;
    escrito.reserve(composto.size());
    for (qsizetype i = 0; i < composto.size();) {
        qsizetype unidades = 1;
        const char32_t u = caractereEm(composto, i, unidades);
        const QString outro = levadoPelaPagina(u) ? QString() : parecido(u);
        if (outro.isEmpty())
            escrito.append(composto.constData() + i, unidades);
        else
            escrito += outro;
        i += unidades;
    }
    return escrito;
}

QByteArray ParaWindows1252(const QString &texto)
{
    return ParaWindows1252(texto, nullptr);
}

QByteArray ParaWindows1252(const QString &texto, QString *falta)
{
    if (falta)
        falta->clear();
    const QString composto = TextoDeArquivo(texto);
    QByteArray out;
    out.reserve(composto.size());
    for (qsizetype i = 0; i < composto.size(); ++i) {
        const char16_t u = composto.at(i).unicode();
        // A character past the first 65,536 (an emoji, two units) is one
        // "?": a field cut to its characters (CortaInteiro) fills its bytes.
        if (QChar::isHighSurrogate(u) && i + 1 < composto.size() && composto.at(i + 1).isLowSurrogate()) {
            if (falta && falta->isEmpty())
                *falta = composto.mid(i, 2);
            out += '?';
            ++i;
            continue;
        }
        char b = '?';
        if (!naPagina1252(u, b)) {
            // A letter the page lacks, written as its base letter when the
            // page has that and the rest are accents ("ẽ", "ș").
            const QString partes = QString(QChar(u)).normalized(QString::NormalizationForm_D);
            char base = '?';
            if (ContaCaracteres(partes) > 1 && naPagina1252(partes.at(0).unicode(), base)
                && std::all_of(partes.cbegin() + 1, partes.cend(),
                               [](QChar c) { return c.category() == QChar::Mark_NonSpacing; }))
                b = base;
            else if (falta && falta->isEmpty())
                *falta = QString(QChar(u));
        }
        out += b;
    }
    return out;
}

QString NomeDoCaractere(const QString &caractere)
{
    qsizetype unidades = 1;
    const char32_t u = caractere.isEmpty() ? 0 : caractereEm(caractere, 0, unidades);
    return QStringLiteral("\"%1\" (U+%2)").arg(CortaInteiro(caractere, 1), QString::number(uint(u), 16).toUpper().rightJustified(4, u'0'));
}

QString DeWindows1252(const QByteArray &bytes)
{
    QString r;
    r.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        r += QChar(b >= 0x80 && b <= 0x9F && kAltos1252[b - 0x80] != 0 ? kAltos1252[b - 0x80] : char16_t(b));
    }
    return r;
}

QString RecusaTextoDosArquivos(const QString &texto, const QString &campo)
{
    const auto levado = [](const QString &t) { return DeWindows1252(ParaWindows1252(t)); };
    if (levado(texto) == texto && !texto.contains(QLatin1Char('|')))
        return {};
    // The first character that does not reach the files as it is, by its
    // look, or by its code where it shows nothing.
    QString qual;
    for (qsizetype i = 0; i < texto.size() && qual.isEmpty();) {
        qsizetype unidades = 1;
        const char32_t u = caractereEm(texto, i, unidades);
        const QString c(texto.constData() + i, unidades);
        if (u == U'|' || levado(c) != c) {
            const QString codigo = QStringLiteral("U+") + QString::number(uint(u), 16).toUpper().rightJustified(4, u'0');
            switch (QChar::category(u)) {
            case QChar::Other_Format:
            case QChar::Other_Control:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
                qual = QStringLiteral("o caractere invisível ") + codigo;
                break;
            case QChar::Mark_NonSpacing:
            case QChar::Mark_Enclosing:
            case QChar::Mark_SpacingCombining:
                qual = QStringLiteral("um acento digitado à parte da letra (") + codigo + QLatin1Char(')');
                break;
            default:
                qual = QStringLiteral("\"%1\"").arg(c);
            }
        }
        i += unidades;
    }
    if (qual.isEmpty())
        qual = QStringLiteral("caracteres");
    return QStringLiteral("%1 tem %2, que os arquivos fiscais (NF-e, Fortes, Líder, DIEF) não levam como foi digitado:"
                          " no arquivo ficaria \"%3\", e outro documento pode ficar igual. Digite-o só com letras,"
                          " números e sinais do teclado.")
        .arg(campo, qual, QString(levado(texto)).replace(QLatin1Char('|'), QLatin1Char(' ')));
}
