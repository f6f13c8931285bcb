#pragma once
#include <QString>

// The workstation settings: one INI file, $ZENTRIVO_CONFIG or else
// ~/.config/zentrivo/zentrivo.ini. Values absent from the file take the
// built-in defaults of the system. Secrets read here are never printed.
class Settings
{
public:
    static Settings &instance();
    static QString filePath();
    void reload();

    QString dbUser() const { return m_dbUser; }
    QString dbPassword() const { return m_dbPassword; }
    int dbPort() const { return m_dbPort; }
    bool dbCompress() const { return m_dbCompress; }
    // The server's socket on this machine: with it the host "localhost" is
    // reached through the socket, as the server's own machine sees itself.
    QString dbSocket() const { return m_dbSocket; }
    QString aesKey() const { return m_aesKey; }
    QString driveRoot() const { return m_driveRoot; }
    // The program's own data folder on this workstation (the log of the
    // database server's refusals is kept there).
    QString dataDir() const { return m_dataDir; }
    QString programDir() const;   // setting, else the executable's folder
    bool syncClockFromServer() const { return m_syncClock; }

private:
    Settings();
    QString m_dbUser, m_dbPassword, m_dbSocket, m_aesKey, m_driveRoot, m_programDir, m_dataDir;
    int m_dbPort = 3306;
    bool m_dbCompress = true;
    bool m_syncClock = false;
};
