#pragma once
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The program's sources as the checks that read them (texts cut by hand,
// sums of money outside the kit, writes to money tables) see them: every
// .cpp and .h of its folders, not the tests nor the benchmarks, and the
// reviewed places each check leaves alone.

// A reviewed place: the file (relative to the source root), a piece of the
// line as written (empty: the whole file) and why it is left alone.
struct LugarRevisado
{
    const char *arquivo;
    const char *trecho;
    const char *porque;
};

inline const char *const kPastasDoPrograma[] = {"app",     "banking", "fiscal", "followup", "mapa", "masterdata", "payables",
                                                "platform", "production", "sales", "schema", "shell", "stock", "till"};

// Every source of the program below `raiz`: its path relative to `raiz`
// and its text; `ilegiveis`, when given, gets the files that could not be
// opened (a check that skipped one would pass without reading it).
inline QHash<QString, QString> FontesDoPrograma(const QString &raiz, QStringList *ilegiveis = nullptr)
{
    QHash<QString, QString> fontes;
    for (const char *pasta : kPastasDoPrograma) {
        QDirIterator it(raiz + QLatin1Char('/') + QLatin1String(pasta), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            QFile f(caminho);
            if (!f.open(QIODevice::ReadOnly)) {
                if (ilegiveis)
                    *ilegiveis << caminho;
                continue;
            }
            fontes.insert(QDir(raiz).relativeFilePath(caminho), QString::fromUtf8(f.readAll()));
        }
    }
    return fontes;
}

// A source's text without its comments: a comment naming a table or a
// function is no use of it.
inline QString SemComentarios(QString s)
{
    static const QRegularExpression bloco(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression linha(QStringLiteral("//[^\\n]*"));
    s.remove(bloco);
    s.remove(linha);
    return s;
}
