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
