/*
 * Checks that the shared Settings object takes its values from the right INI file and falls back
 * to defaults, and that the drive helpers follow the configured drive root. A test writes an INI
 * file under the temporary home, names it in ZENTRIVO_CONFIG, calls reload() and compares the
 * getters. The order matters: the instance outlives each test, so values loaded by one test stay
 * until another reload.
 */
#include "platform/routines.h"
#include "platform/settings.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QSettings>

// Runs each test with HOME in a temporary folder, so the settings file of
// whoever runs the tests is never read.
class TstSettings : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_home;
    // Held from initTestCase to cleanupTestCase, because HOME belongs to the whole process.
    QByteArray m_oldHome;

    // Writes each key in QSettings' group/name form, so "database/port" becomes port under
    // [database], and returns the path for use in ZENTRIVO_CONFIG.
    QString writeIni(const QString &path, const QMap<QString, QVariant> &values)
    {
        // The new home starts empty, so nested folders such as .config/zentrivo must exist before
        // the file can be written.
        QDir().mkpath(QFileInfo(path).path());
        QSettings s(path, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            s.setValue(it.key(), it.value());
        // Puts the values on disk before a caller reloads Settings from this path.
        s.sync();
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", m_home.path().toLocal8Bit());
    }
    void cleanupTestCase()
    {
        qputenv("HOME", m_oldHome);
        // Runs after HOME is restored, so the shared instance drops what the last test loaded.
        Settings::instance().reload();
    }
    // Runs after each test. It clears both places a file can be picked up from, but leaves the
    // loaded values alone, which is why the tests reload for themselves.
    void cleanup()
    {
        qunsetenv("ZENTRIVO_CONFIG");
        QFile::remove(m_home.filePath(QStringLiteral(".config/zentrivo/zentrivo.ini")));
    }

    void defaultsWhenTheFileIsMissing()
    {
        qputenv("ZENTRIVO_CONFIG", m_home.filePath(QStringLiteral("nao-existe.ini")).toLocal8Bit());
        Settings &s = Settings::instance();
        s.reload();
        QCOMPARE(s.dbUser(), QStringLiteral("root"));
        QCOMPARE(s.dbPassword(), QStringLiteral("4062718"));
        QCOMPARE(s.dbPort(), 3306);
        QCOMPARE(s.dbCompress(), true);
        QCOMPARE(s.aesKey(), QStringLiteral("3917"));
        QCOMPARE(s.driveRoot(), m_home.path() + QStringLiteral("/.local/share/zentrivo/C"));
        QCOMPARE(s.programDir(), QCoreApplication::applicationDirPath());
        QCOMPARE(s.dataDir(), m_home.path() + QStringLiteral("/.local/share/zentrivo"));
        QCOMPARE(s.syncClockFromServer(), false);
        // Loading defaults must not create the file it looked for.
        QVERIFY(!QFile::exists(m_home.filePath(QStringLiteral("nao-existe.ini"))));
    }

    void valuesFromTheFile()
    {
        // The values differ from the defaults, booleans included, so an ignored key fails its
        // comparison. The password carries ; and #, which can start a comment in INI files, to
        // prove they survive the round trip.
        const QString ini = writeIni(m_home.filePath(QStringLiteral("loja.ini")),
                                     {{"database/user", "caixa1"},
                                      {"database/password", "s3nh@;#x"},
                                      {"database/port", 3307},
                                      {"database/compress", false},
                                      {"security/aes_key", "chave"},
                                      {"paths/drive_root", "/srv/zentrivo/C"},
                                      {"paths/program_dir", "/opt/zentrivo"},
                                      {"paths/data_dir", "/srv/zentrivo/dados"},
                                      {"clock/sync_from_server", true}});
        qputenv("ZENTRIVO_CONFIG", ini.toLocal8Bit());
        Settings &s = Settings::instance();
        s.reload();
        QCOMPARE(s.dbUser(), QStringLiteral("caixa1"));
        QCOMPARE(s.dbPassword(), QStringLiteral("s3nh@;#x"));
        QCOMPARE(s.dbPort(), 3307);
        QCOMPARE(s.dbCompress(), false);
        QCOMPARE(s.aesKey(), QStringLiteral("chave"));
        QCOMPARE(s.driveRoot(), QStringLiteral("/srv/zentrivo/C"));
        QCOMPARE(s.programDir(), QStringLiteral("/opt/zentrivo"));
        QCOMPARE(s.dataDir(), QStringLiteral("/srv/zentrivo/dados"));
        QCOMPARE(s.syncClockFromServer(), true);
    }

    // Keys absent from an existing file keep their defaults.
    void partialFile()
    {
        const QString ini = writeIni(m_home.filePath(QStringLiteral("parcial.ini")), {{"database/port", 3310}});
        qputenv("ZENTRIVO_CONFIG", ini.toLocal8Bit());
        Settings &s = Settings::instance();
        s.reload();
        QCOMPARE(s.dbPort(), 3310);
        QCOMPARE(s.dbUser(), QStringLiteral("root"));
        QCOMPARE(s.dbCompress(), true);
        QCOMPARE(s.programDir(), QCoreApplication::applicationDirPath());
    }

    // Both files exist with different users, so dbUser() tells which one was read: da_home without
    // the variable, do_env with it.
    void fileLocation()
    {
        const QString home = m_home.filePath(QStringLiteral(".config/zentrivo/zentrivo.ini"));
        writeIni(home, {{"database/user", "da_home"}});
        const QString other = writeIni(m_home.filePath(QStringLiteral("outro.ini")), {{"database/user", "do_env"}});
        Settings &s = Settings::instance();

        QCOMPARE(Settings::filePath(), home);
        s.reload();
        QCOMPARE(s.dbUser(), QStringLiteral("da_home"));

        qputenv("ZENTRIVO_CONFIG", other.toLocal8Bit());
        // filePath() follows the variable at once, before reload(); the loaded values change only
        // with the reload.
        QCOMPARE(Settings::filePath(), other);
        s.reload();
        QCOMPARE(s.dbUser(), QStringLiteral("do_env"));

        // An empty variable counts as unset.
        qputenv("ZENTRIVO_CONFIG", QByteArray());
        QCOMPARE(Settings::filePath(), home);
        s.reload();
        QCOMPARE(s.dbUser(), QStringLiteral("da_home"));
    }

    void serialVolume()
    {
        const QString serial = PegaSerialVolume(QStringLiteral("/"));
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{8}$")).match(serial).hasMatch(), qPrintable(serial));
        QCOMPARE(PegaSerialVolume(QStringLiteral("/")), serial);
        // A path that does not exist gives a single space, not an empty string.
        QCOMPARE(PegaSerialVolume(m_home.filePath(QStringLiteral("nao/existe"))), QStringLiteral(" "));
    }

    // The utility screen asks for the serial of the Windows drive.
    void serialVolumeOfTheWindowsDrive()
    {
        const QString root = m_home.filePath(QStringLiteral("unidade/C"));
        const QString ini = writeIni(m_home.filePath(QStringLiteral("drive.ini")), {{"paths/drive_root", root}});
        qputenv("ZENTRIVO_CONFIG", ini.toLocal8Bit());
        Settings::instance().reload();

        QCOMPARE(PegaSerialVolume(PegaDriveWindows()), QStringLiteral(" "));   // no drive root yet

        // Creates the drive root and Bkp together, so the same call that gave a space now finds a
        // folder.
        QVERIFY(QDir().mkpath(root + QStringLiteral("/Bkp")));
        const QString serial = PegaSerialVolume(PegaDriveWindows());
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{8}$")).match(serial).hasMatch(), qPrintable(serial));
        QCOMPARE(serial, PegaSerialVolume(root));
        // Drive letter and folder are in lower case while the disk has Bkp; the serial must still
        // match.
        QCOMPARE(PegaSerialVolume(QStringLiteral("c:\\bkp")), serial);
    }

    void windowsDrive() { QCOMPARE(PegaDriveWindows(), QStringLiteral("C:\\")); }
};

// The core application object this creates is what applicationDirPath() needs in the default
// checks.
QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
