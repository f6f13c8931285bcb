/*
 * Wraps the services the screens need from the desktop and the C library: memory, printer, volume
 * serial, calculator, browser and locale. The functions are independent of each other, and
 * failures come back as a return value instead of an exception. Only ConfiguraLocalidade() keeps
 * state between calls that changes its result, the installed translator.
 */
#include "system.h"
#include "dialogs.h"
#include "paths.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTranslator>
#include <QUrl>

#include <malloc.h>
#include <sys/statvfs.h>

void LiberaMemoria()
{
    malloc_trim(0);
    // Pending events run inside this call, so slots of the calling screen may be entered before it
    // returns.
    QCoreApplication::processEvents();
}

QString PegaImpressoraPadrao()
{
    const QPrinterInfo p = QPrinterInfo::defaultPrinter();
    QString port = p.location();
    if (port.isEmpty())
        port = p.makeAndModel();
    return p.printerName() + QStringLiteral(" na porta ") + port;
}

QString PegaSerialVolume(const QString &rootPath)
{
    // Screens ask for the Windows drive (C:\ and the like): that is the drive root.
    static const QRegularExpression windowsPath(QStringLiteral("^[A-Za-z]:|\\\\"));
    // A drive letter at the start or a backslash anywhere marks a Windows path; "/mnt/dados" is
    // used as it is.
    const QString local = windowsPath.match(rootPath).hasMatch() ? CaminhoLocal(rootPath) : rootPath;
    struct statvfs st;
    if (local.isEmpty() || statvfs(QFile::encodeName(local).constData(), &st) != 0)
        return QStringLiteral(" ");
    // Folds the 64-bit file system id into 32 bits by XOR of its halves: 0x0000000100000002 gives
    // 3, returned as "00000003".
    const quint32 serial = static_cast<quint32>(st.f_fsid ^ (static_cast<quint64>(st.f_fsid) >> 32));
    return QStringLiteral("%1").arg(serial, 8, 16, QLatin1Char('0')).toUpper();
}

bool AbreCalculadora()
{
    static const char *candidates[] = {"gnome-calculator", "kcalc", "galculator", "mate-calc",
                                       "qalculate-gtk", "xcalc"};
    // The first program found decides the result: if it fails to start, no other is tried and no
    // warning appears.
    for (const char *c : candidates) {
        const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(c));
        if (!exe.isEmpty())
            return QProcess::startDetached(exe, {});
    }
    Dialogs::warning(QStringLiteral("Nenhuma calculadora foi encontrada neste computador. Instale uma (por exemplo, "
                                    "o galculator, que scripts/install-deps instala) e tente de novo."),
                     QStringLiteral("Atenção"));
    return false;
}

bool AbreNoNavegador(const QString &url)
{
    return QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

bool ConfiguraLocalidade()
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Set before the checks below, so number and date formats apply even when no translation can
    // be loaded.
    QLocale::setDefault(br);
    // Qt's own dialogs (Yes/No buttons, file and print dialogs) in Portuguese,
    // from the translations Debian ships with Qt.
    static QTranslator *qt = nullptr;
    // Once installed, the translator is not added again. Without an application object the answer
    // is false, and a later call can still load it.
    if (qt || !QCoreApplication::instance())
        return qt != nullptr;
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(br, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qt = t;
    return true;
}
