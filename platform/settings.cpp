/*
 * Loads the workstation settings from an INI file into one shared object and serves them from
 * memory. The first call to instance() reads the file; later edits to it are seen only after
 * reload().
 */
#include "settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

Settings &Settings::instance()
{
    static Settings s;
    return s;
}

Settings::Settings() { reload(); }

QString Settings::filePath()
{
    const QString env = qEnvironmentVariable("ZENTRIVO_CONFIG");
    // An empty variable counts as unset.
    if (!env.isEmpty())
        return env;
    return QDir::homePath() + QStringLiteral("/.config/zentrivo/zentrivo.ini");
}

void Settings::reload()
{
    // Every field is assigned again, so a key deleted from the file returns to its default instead
    // of keeping the earlier value.
    QSettings ini(filePath(), QSettings::IniFormat);
    m_dbUser = ini.value("database/user", QStringLiteral("root")).toString();
    m_dbPassword = ini.value("database/password", QStringLiteral("4062718")).toString();
    m_dbPort = ini.value("database/port", 3306).toInt();
    m_dbCompress = ini.value("database/compress", true).toBool();
    m_dbSocket = ini.value("database/socket").toString();
    m_aesKey = ini.value("security/aes_key", QStringLiteral("3917")).toString();
    m_driveRoot = ini.value("paths/drive_root",
                            QDir::homePath() + QStringLiteral("/.local/share/zentrivo/C")).toString();
    // Left empty when absent; programDir() then asks Qt, which needs the application object to
    // exist.
    m_programDir = ini.value("paths/program_dir").toString();
    m_dataDir = ini.value("paths/data_dir", QDir::homePath() + QStringLiteral("/.local/share/zentrivo")).toString();
    m_syncClock = ini.value("clock/sync_from_server", false).toBool();
}

QString Settings::programDir() const
{
    if (!m_programDir.isEmpty())
        return m_programDir;
    return QCoreApplication::applicationDirPath();
}
