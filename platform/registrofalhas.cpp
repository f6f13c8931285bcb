#include "registrofalhas.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace RegistroFalhas {

namespace {

constexpr QFileDevice::Permissions kSoDoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A file of the log left readable by others (made by an older version, or
// copied in) becomes its owner's alone.
void soDoDono(const QString &arquivo)
{
    const QFileDevice::Permissions outros = QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
                                            | QFileDevice::ExeOther;
    if (QFile::exists(arquivo) && (QFile::permissions(arquivo) & outros))
        QFile::setPermissions(arquivo, kSoDoDono);
}

// A piece of a statement: a word (a name or a keyword, also one between
// backquotes), a literal between quotes, a number, a comment, or anything
// else (a sign, a parenthesis, the bounds of an executable comment).
struct Peca
{
    enum Tipo { Palavra, Literal, Numero, Comentario, Outro } tipo;
    qsizetype inicio;
    qsizetype fim;   // one past the last character
};

bool letraDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The pieces of `sql` in order; blanks between them belong to none. The
// statement inside an executable comment (/*! ... */, /*M! ... */), which the
// server runs, is read as any other.
QList<Peca> pecas(const QString &sql)
{
    QList<Peca> r;
    const qsizetype n = sql.size();
    bool executavel = false;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        const auto em = [&](qsizetype k, const char *s) { return sql.mid(k, qsizetype(qstrlen(s))) == QLatin1String(s); };
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            qsizetype j = i + 1;
            while (j < n) {
                const QChar d = sql.at(j);
                if (d == QLatin1Char('\\') && c != QLatin1Char('`') && j + 1 < n) {
                    j += 2;
                    continue;
                }
                if (d == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const qsizetype fim = std::min(j + 1, n);
            r.append({c == QLatin1Char('`') ? Peca::Palavra : Peca::Literal, i, fim});
            i = fim;
        } else if (c == QLatin1Char('#')
                   || (em(i, "--") && (i + 2 >= n || sql.at(i + 2).isSpace() || sql.at(i + 2).unicode() < 32))) {
            qsizetype j = i;
            while (j < n && sql.at(j) != QLatin1Char('\n'))
                ++j;
            r.append({Peca::Comentario, i, j});
            i = j;
        } else if (em(i, "/*!") || em(i, "/*M!")) {
            qsizetype j = i + (sql.at(i + 2) == QLatin1Char('M') ? 4 : 3);
            while (j < n && sql.at(j).isDigit())
                ++j;
            r.append({Peca::Outro, i, j});
            executavel = true;
            i = j;
        } else if (executavel && em(i, "*/")) {
            r.append({Peca::Outro, i, i + 2});
            executavel = false;
            i += 2;
        } else if (em(i, "/*")) {
            const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype j = fim < 0 ? n : fim + 2;
            r.append({Peca::Comentario, i, j});
            i = j;
        } else if (letraDeNome(c)) {
            qsizetype j = i;
            while (j < n && letraDeNome(sql.at(j)))
                ++j;
            // A run that begins with a digit is a number (12, 1e5, 0x1F,
            // 0b101): a name seldom does.
            r.append({c.isDigit() ? Peca::Numero : Peca::Palavra, i, j});
            i = j;
        } else {
            r.append({Peca::Outro, i, i + 1});
            ++i;
        }
    }
    return r;
}

// A word as the server reads it, in capitals, without its backquotes.
QString palavra(const QString &sql, const Peca &p)
{
    QString w = sql.mid(p.inicio, p.fim - p.inicio);
    if (w.startsWith(QLatin1Char('`')))
        w = w.mid(1, w.size() - (w.endsWith(QLatin1Char('`')) && w.size() > 1 ? 2 : 1));
    return w.toUpper();
}

// The text between a literal's quotes as written, and as the server reads it
// (an escape or a doubled quote undone).
QStringList conteudos(const QString &sql, const Peca &p)
{
    const QChar aspa = sql.at(p.inicio);
    const qsizetype fim = p.fim - p.inicio >= 2 && sql.at(p.fim - 1) == aspa ? p.fim - 1 : p.fim;
    const QString escrito = sql.mid(p.inicio + 1, fim - p.inicio - 1);
    QString lido;
    for (qsizetype i = 0; i < escrito.size(); ++i) {
        const QChar c = escrito.at(i);
        if ((c == QLatin1Char('\\') || (c == aspa && i + 1 < escrito.size() && escrito.at(i + 1) == aspa))
            && i + 1 < escrito.size()) {
            lido += escrito.at(++i);
            continue;
        }
        lido += c;
    }
    return {escrito, lido};
}

// Whatever a text (a server's words) holds between quotes, left out. An
// apostrophe inside a word ("doesn't") opens nothing.
QString semAspas(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        r += c;
        if (c != QLatin1Char('\'') && c != QLatin1Char('"'))
            continue;
        if (i > 0 && texto.at(i - 1).isLetterOrNumber())
            continue;
        qsizetype j = i + 1;
        while (j < texto.size() && texto.at(j) != c)
            j += texto.at(j) == QLatin1Char('\\') ? 2 : 1;
        r += QStringLiteral("...");
        if (j < texto.size())
            r += c;
        i = j;
    }
    return r;
}

} // namespace

QString caminho()
{
    return QDir(Settings::instance().dataDir()).filePath(QStringLiteral("zentrivo.log"));
}

void escreve(const QString &entrada, const QDateTime &quando)
{
    static QMutex trava;
    const QDateTime momento = quando.isValid() ? quando : QDateTime::currentDateTime();
    const QByteArray texto =
        (momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")) + entrada + QLatin1Char('\n')).toUtf8();
    const QMutexLocker guarda(&trava);
    std::fwrite(texto.constData(), 1, size_t(texto.size()), stderr);
    std::fflush(stderr);
    const QString arquivo = caminho();
    const QString anterior = arquivo + QStringLiteral(".1");
    QDir().mkpath(QFileInfo(arquivo).path());
    if (QFileInfo(arquivo).size() > kTamanhoMaximo) {
        QFile::remove(anterior);
        QFile::rename(arquivo, anterior);
    }
    // Statements carry the shop's data: both files are their owner's alone,
    // a new one from its creation, one found readable by others when opened.
    soDoDono(anterior);
    QFile f(arquivo);
    // One write an entry: entries of the threads and of another copy of the
    // program on this account are not mixed.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append, kSoDoDono))
        return;
    soDoDono(arquivo);
    f.write(texto);
}

bool podeLevarSegredo(const QString &sql)
{
    // Words that name or take a secret wherever they stand.
    static const QStringList kPalavras = {
        QStringLiteral("IDENTIFIED"),  QStringLiteral("GRANT"),       QStringLiteral("CONNECTION"),
        QStringLiteral("AES_ENCRYPT"), QStringLiteral("AES_DECRYPT"), QStringLiteral("DES_ENCRYPT"),
        QStringLiteral("DES_DECRYPT"), QStringLiteral("ENCRYPT"),     QStringLiteral("ENCODE"),
        QStringLiteral("DECODE"),      QStringLiteral("KDF")};
    QString primeira;
    bool definicao = false;   // CREATE or ALTER
    for (const Peca &p : pecas(sql)) {
        if (p.tipo != Peca::Palavra)
            continue;
        const QString w = palavra(sql, p);
        if (w.contains(QLatin1String("SENHA")) || w.contains(QLatin1String("PASSWORD"))
            || w.contains(QLatin1String("PASSWD")) || kPalavras.contains(w))
            return true;
        if (primeira.isEmpty()) {
            primeira = w;
            definicao = w == QLatin1String("CREATE") || w == QLatin1String("ALTER");
            if (w == QLatin1String("CHANGE"))   // CHANGE MASTER / REPLICATION: a replica's login
                return true;
        } else if (definicao && (w == QLatin1String("USER") || w == QLatin1String("SERVER"))) {
            return true;
        }
    }
    return false;
}

QString semLiterais(const QString &sql)
{
    QString r;
    r.reserve(sql.size());
    qsizetype copiado = 0;
    for (const Peca &p : pecas(sql)) {
        if (p.tipo != Peca::Literal && p.tipo != Peca::Numero && p.tipo != Peca::Comentario)
            continue;
        r += QStringView(sql).mid(copiado, p.inicio - copiado);
        if (p.tipo == Peca::Literal) {
            const QChar aspa = sql.at(p.inicio);
            r += aspa + QStringLiteral("...") + aspa;
        } else if (p.tipo == Peca::Numero) {
            r += QStringLiteral("...");
        }
        copiado = p.fim;
    }
    r += QStringView(sql).mid(copiado);
    return r;
}

QString semEcoDoComando(const QString &texto, const QString &sql, const QVariantList &valores)
{
    // A syntax error quotes the statement from where the server stopped
    // reading it, quotes and all, with nothing escaped.
    static const QRegularExpression perto(QStringLiteral("near '.*' at line (\\d+)"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString r = texto;
    r.replace(perto, QStringLiteral("near '...' at line \\1"));
    QStringList ecos;
    for (const Peca &p : pecas(sql))
        if (p.tipo == Peca::Literal)
            ecos << conteudos(sql, p);
    for (const QVariant &v : valores)
        if (!v.isNull())
            ecos << v.toString();
    // The longest first: a shorter one inside it would leave the rest.
    std::sort(ecos.begin(), ecos.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &e : std::as_const(ecos))
        if (!e.isEmpty())
            r.replace(e, QStringLiteral("..."));
    return semAspas(r);
}

} // namespace RegistroFalhas
