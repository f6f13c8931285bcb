#pragma once
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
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

// Comments blanked (every line kept where it was); literals stay.
inline QString SemComentarios(const QString &fonte)
{
    QString r = fonte;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // R"x( ... )x"
            if (c == QLatin1Char('"') && i > 0 && r.at(i - 1) == QLatin1Char('R')) {
                const qsizetype abre = r.indexOf(QLatin1Char('('), i);
                const QString fim = QLatin1Char(')') + r.mid(i + 1, abre - i - 1) + QLatin1Char('"');
                const qsizetype f = r.indexOf(fim, abre);
                i = f < 0 ? r.size() : f + fim.size() - 1;
                continue;
            }
            qsizetype j = i + 1;
            while (j < r.size() && r.at(j) != c && r.at(j) != QLatin1Char('\n'))
                j += r.at(j) == QLatin1Char('\\') ? 2 : 1;
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < r.size() && r.at(i + 1) == QLatin1Char('/')) {
            while (i < r.size() && r.at(i) != QLatin1Char('\n'))
                r[i++] = QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < r.size() && r.at(i + 1) == QLatin1Char('*')) {
            while (i < r.size() && !(r.at(i) == QLatin1Char('*') && i + 1 < r.size() && r.at(i + 1) == QLatin1Char('/'))) {
                if (r.at(i) != QLatin1Char('\n'))
                    r[i] = QLatin1Char(' ');
                ++i;
            }
            if (i + 1 < r.size()) {
                r[i] = QLatin1Char(' ');
                r[i + 1] = QLatin1Char(' ');
                ++i;
            }
        }
    }
    return r;
}
