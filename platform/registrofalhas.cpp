#include "registrofalhas.h"
#include "pecassql.h"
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

using PecasSql::Peca;

// A word as the server reads it, in capitals, without its backquotes.
QString palavra(const QString &sql, const Peca &p)
{
    return PecasSql::nome(sql, p).toUpper();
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
    for (const Peca &p : PecasSql::pecas(sql)) {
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
    for (const Peca &p : PecasSql::pecas(sql)) {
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
    for (const Peca &p : PecasSql::pecas(sql))
        if (p.tipo == Peca::Literal)
            ecos << PecasSql::escrito(sql, p) << PecasSql::lido(sql, p);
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
