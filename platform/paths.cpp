/*
 * Maps Windows-style paths to local ones. CaminhoLocal strips a drive letter, picks the drive root
 * or the program folder as base and cuts the rest at its separators. resolveUnder then walks the
 * parts from that base, looking on disk for the real spelling of each.
 */
#include "paths.h"
#include "settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString PegaDriveWindows()
{
    return QStringLiteral("C:\\");
}

QString PastaPrograma()
{
    return Settings::instance().programDir();
}

// ".." stops at the base, as it stops at the drive root on Windows.
static QString resolveUnder(const QString &base, const QStringList &parts)
{
    // Cleaned of a trailing slash, so that the comparison with root still recognises the base
    // after path() has climbed back to it.
    const QString root = QDir::cleanPath(base);
    QString current = root;
    for (const QString &part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // With base /d, "a\..\..\b" gives /d/b: the second ".." is dropped.
            if (current != root)
                current = QFileInfo(current).path();
            continue;
        }
        QString chosen = part;
        const QDir dir(current);
        // An exact match wins; the folder is listed only when there is none. Below a missing
        // folder nothing can be listed, so the parts keep their spelling.
        if (dir.exists() && !QFileInfo::exists(dir.filePath(part))) {
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                      | QDir::NoDotAndDotDot);
            for (const QString &e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    chosen = e;
                    break;
                }
            }
        }
        current = current + QLatin1Char('/') + chosen;
    }
    return current;
}

QString CaminhoLocal(const QString &windowsPath)
{
    QString p = windowsPath.trimmed();
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    bool underDrive = false;
    if (drive.match(p).hasMatch()) {
        // The letter itself is not kept: "C:x.txt" and "D:\x.txt" both land under the one drive
        // root.
        p = p.mid(2);
        underDrive = true;
    } else if (p.startsWith(QLatin1Char('\\')) || p.startsWith(QLatin1Char('/'))) {
        underDrive = true;
    }
    const QStringList parts = p.split(QRegularExpression(QStringLiteral("[\\\\/]+")), Qt::SkipEmptyParts);
    const QString base = underDrive ? Settings::instance().driveRoot() : PastaPrograma();
    // ".." stops at the base for both: a relative path never leaves the program folder.
    return resolveUnder(base, parts);
}
