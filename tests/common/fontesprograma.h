#pragma once
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QString>

// The program's sources as text, for the tests that look through them: every
// subsystem folder and platform/, not the tests nor the benchmarks.
namespace FontesPrograma {

inline const char *const kPastas[] = {"app",     "banking", "fiscal", "followup", "mapa", "masterdata", "payables",
                                      "platform", "production", "sales", "schema", "shell", "stock", "till"};

// Each .cpp and .h under `raiz`'s folders, by its path relative to `raiz`;
// `ilegiveis` gets the files that could not be opened.
inline QHash<QString, QString> Le(const QString &raiz, QStringList *ilegiveis)
{
    QHash<QString, QString> fontes;
    for (const char *pasta : kPastas) {
        QDirIterator it(raiz + QLatin1Char('/') + QLatin1String(pasta), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            QFile f(caminho);
            if (!f.open(QIODevice::ReadOnly)) {
                *ilegiveis << caminho;
                continue;
            }
            fontes.insert(QDir(raiz).relativeFilePath(caminho), QString::fromUtf8(f.readAll()));
        }
    }
    return fontes;
}

} // namespace FontesPrograma
