/*
 * Checks how Windows-style paths, and the small text files they lead to, are resolved on the local
 * disk. A test that needs a disk creates a Workstation, which builds a temporary tree, describes
 * it in a settings file, names that file in ZENTRIVO_CONFIG and reloads the Settings singleton.
 * After that the path functions and LeArquivosConfiguracao are compared with what the test put in
 * the tree, often under another letter case. The variable and the singleton belong to the whole
 * process, so each test keeps one Workstation alive at a time, and cleanup() drops the variable
 * afterwards.
 */
#include "platform/configfiles.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <QTemporaryDir>
#include <QTest>
#include <QSettings>

// A workstation laid out under a temporary folder: the drive root "C" and the
// program folder "prog", named by a settings file of its own.
class Workstation
{
public:
    Workstation()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("C"));
        QDir(m_dir.path()).mkpath(QStringLiteral("prog"));
        const QString ini = m_dir.filePath(QStringLiteral("zentrivo.ini"));
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("paths/drive_root", drive());
        s.setValue("paths/program_dir", program());
        // Puts the values on disk before reload() looks for them; left to the destructor of `s`,
        // the write could come only after the reload.
        s.sync();
        // Has to come before reload(), which finds this workstation's file through the variable.
        qputenv("ZENTRIVO_CONFIG", ini.toLocal8Bit());
        Settings::instance().reload();
    }
    QString drive() const { return m_dir.filePath(QStringLiteral("C")); }
    QString program() const { return m_dir.filePath(QStringLiteral("prog")); }

    // Writes `content` to `relPath` under `base`, creating folders.
    static QString write(const QString &base, const QString &relPath, const QByteArray &content)
    {
        const QString path = base + QLatin1Char('/') + relPath;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // Stops the whole run: with a file of the scene missing, a later comparison would fail for
        // a misleading reason.
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(content);
        // `f` is closed as it goes out of scope, so the content is on disk by the time the caller
        // has the path.
        return path;
    }

private:
    // Removes the tree with the object, so the paths handed out hold only while the Workstation
    // lives.
    QTemporaryDir m_dir;
};

class TstPaths : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each data row too, when the row's Workstation and its settings file are already
    // gone.
    void cleanup() { qunsetenv("ZENTRIVO_CONFIG"); }

    void drive() { QCOMPARE(PegaDriveWindows(), QStringLiteral("C:\\")); }

    void programFolderFromSettings()
    {
        Workstation ws;
        QCOMPARE(PastaPrograma(), ws.program());
    }

    // A row fills at most one of the two expected columns; with both empty the drive root itself
    // is expected.
    void caminhoLocal_data()
    {
        QTest::addColumn<QString>("windowsPath");
        QTest::addColumn<QString>("underDrive");     // expected, relative to the drive root
        QTest::addColumn<QString>("underProgram");   // or to the program folder
        QTest::newRow("exact case") << "C:\\Bkp\\Sys.TXT" << "Bkp/Sys.TXT" << "";
        QTest::newRow("other case") << "c:\\BKP\\sys.txt" << "Bkp/Sys.TXT" << "";
        QTest::newRow("forward slashes") << "C:/bkp/SYS.txt" << "Bkp/Sys.TXT" << "";
        QTest::newRow("doubled separator") << "C:\\\\bkp\\sys.txt" << "Bkp/Sys.TXT" << "";
        QTest::newRow("leading separator, no drive") << "\\bkp\\sys.txt" << "Bkp/Sys.TXT" << "";
        QTest::newRow("folder with blanks") << "C:\\arquivos de programas\\quelvar"
                                            << "Arquivos de Programas/Quelvar" << "";
        // The existing folder takes its spelling from the disk (bkp becomes Bkp), while the
        // missing last part stays as typed.
        QTest::newRow("missing file keeps its spelling") << "C:\\bkp\\Novo.TXT" << "Bkp/Novo.TXT" << "";
        // Once "Dados" is not found, the parts after it stay as typed too, although the root has a
        // Bkp/Sys.TXT.
        QTest::newRow("missing folder keeps its spelling") << "C:\\Dados\\Bkp\\sys.txt" << "Dados/Bkp/sys.txt"
                                                           << "";
        QTest::newRow("surrounding blanks") << "  C:\\bkp\\sys.txt " << "Bkp/Sys.TXT" << "";
        QTest::newRow("dot parts") << "C:\\bkp\\.\\sys.txt" << "Bkp/Sys.TXT" << "";
        QTest::newRow("parent part") << "C:\\bkp\\..\\bkp\\sys.txt" << "Bkp/Sys.TXT" << "";
        // Climbing stops at the root: both ".." parts are absorbed and the rest is resolved from
        // there.
        QTest::newRow("parent of the root is the root") << "C:\\..\\..\\bkp\\sys.txt" << "Bkp/Sys.TXT" << "";
        QTest::newRow("drive root") << "C:\\" << "" << "";
        QTest::newRow("relative file") << "banco.txt" << "" << "Banco.Txt";
        QTest::newRow("relative folder") << "relatorios\\x.txt" << "" << "Relatorios/x.txt";
        QTest::newRow("relative parent stays in the program folder") << "..\\..\\banco.txt" << "" << "Banco.Txt";
        // The first ".." undoes "relatorios", the second would leave the program folder and is
        // absorbed.
        QTest::newRow("relative parent after a folder") << "relatorios\\..\\..\\banco.txt" << ""
                                                         << "Banco.Txt";
    }
    void caminhoLocal()
    {
        QFETCH(QString, windowsPath);
        QFETCH(QString, underDrive);
        QFETCH(QString, underProgram);
        Workstation ws;
        Workstation::write(ws.drive(), QStringLiteral("Bkp/Sys.TXT"), "h\n");
        QDir(ws.drive()).mkpath(QStringLiteral("Arquivos de Programas/Quelvar"));
        Workstation::write(ws.program(), QStringLiteral("Banco.Txt"), "b\n");
        QDir(ws.program()).mkpath(QStringLiteral("Relatorios"));

        // The program column has priority, then the drive column. The root is compared without a
        // closing slash, so "C:\" must give exactly ws.drive().
        const QString expected = underProgram.isEmpty()
                                     ? (underDrive.isEmpty() ? ws.drive() : ws.drive() + '/' + underDrive)
                                     : ws.program() + '/' + underProgram;
        QCOMPARE(CaminhoLocal(windowsPath), expected);
    }

    // On a case-sensitive disk two names may differ only in case: the exact
    // spelling wins.
    void exactSpellingWins()
    {
        Workstation ws;
        Workstation::write(ws.drive(), QStringLiteral("bkp/SYS.TXT"), "1");
        Workstation::write(ws.drive(), QStringLiteral("bkp/sys.txt"), "2");
        // Asked both ways, so that a lookup which returns whichever entry it meets first fails one
        // of the two.
        QCOMPARE(CaminhoLocal(QStringLiteral("C:\\bkp\\sys.txt")), ws.drive() + QStringLiteral("/bkp/sys.txt"));
        QCOMPARE(CaminhoLocal(QStringLiteral("C:\\bkp\\SYS.TXT")), ws.drive() + QStringLiteral("/bkp/SYS.TXT"));
    }

    void primeiraLinha_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("line");
        QTest::newRow("unix line end") << QByteArray("servidor\nsegunda\n") << "servidor";
        QTest::newRow("windows line end") << QByteArray("servidor\r\nsegunda\r\n") << "servidor";
        QTest::newRow("no line end") << QByteArray("192.168.0.10") << "192.168.0.10";
        QTest::newRow("blanks kept") << QByteArray(" srv \r\n") << " srv ";
        // An empty first line is a value, not an absence, and the second line does not take its
        // place.
        QTest::newRow("empty first line") << QByteArray("\r\nsrv\r\n") << "";
        QTest::newRow("empty file") << QByteArray() << "";
    }
    void primeiraLinha()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, line);
        QTemporaryDir dir;
        const QString path = Workstation::write(dir.path(), QStringLiteral("sys.txt"), content);
        const auto got = PrimeiraLinha(path);
        QVERIFY(got.has_value());
        QCOMPARE(*got, line);
    }

    void primeiraLinhaOfMissingOrFolder()
    {
        QTemporaryDir dir;
        QVERIFY(!PrimeiraLinha(dir.filePath(QStringLiteral("nada.txt"))).has_value());
        // A folder does exist, so checking for existence alone would not be enough to give no
        // value here.
        QVERIFY(!PrimeiraLinha(dir.path()).has_value());
    }

    void configurationFiles_data()
    {
        QTest::addColumn<bool>("installHost");   // C:\Arquivos de programas\Quelvar\sys.txt
        QTest::addColumn<bool>("bkpHost");       // C:\bkp\sys.txt
        QTest::addColumn<bool>("programSchema"); // <program folder>\banco.txt
        QTest::addColumn<bool>("bkpSchema");     // C:\bkp\banco.txt
        QTest::addColumn<QString>("arquivoHost");
        QTest::addColumn<QString>("host");       // empty: no host
        QTest::addColumn<QString>("schema");

        const QString install = QStringLiteral("C:\\Arquivos de programas\\Quelvar\\sys.txt");
        // The doubled separator is deliberate: arquivoHost is compared as text, not as a resolved
        // path.
        const QString bkp = QStringLiteral("C:\\\\bkp\\sys.txt");
        QTest::newRow("install host wins over bkp") << true << true << false << false << install << "srv-install" << "lumora";
        QTest::newRow("bkp host") << false << true << false << false << bkp << "srv-bkp" << "lumora";
        QTest::newRow("program schema wins over bkp") << true << false << true << true << install << "srv-install" << "loja_prog";
        QTest::newRow("bkp schema") << false << true << false << true << bkp << "srv-bkp" << "loja_bkp";
        // With no host file found, arquivoHost still names the bkp path and the schema is
        // "lumora", as in the other rows where no schema file is read.
        QTest::newRow("no host file") << false << false << false << false << bkp << "" << "lumora";
        // Both schema files exist here, yet the schema stays "lumora": without a host they have no
        // effect.
        QTest::newRow("no host file, schema not read") << false << false << true << true << bkp << "" << "lumora";
    }
    void configurationFiles()
    {
        QFETCH(bool, installHost);
        QFETCH(bool, bkpHost);
        QFETCH(bool, programSchema);
        QFETCH(bool, bkpSchema);
        QFETCH(QString, arquivoHost);
        QFETCH(QString, host);
        QFETCH(QString, schema);

        Workstation ws;
        // Spelled as a Windows installation leaves them, not as the program asks.
        if (installHost)
            Workstation::write(ws.drive(), QStringLiteral("Arquivos de Programas/QUELVAR/SYS.TXT"), "srv-install\r\n");
        // The second line shows that just the first one becomes the host.
        if (bkpHost)
            Workstation::write(ws.drive(), QStringLiteral("BKP/Sys.txt"), "srv-bkp\r\nignored\r\n");
        if (programSchema)
            Workstation::write(ws.program(), QStringLiteral("BANCO.TXT"), "loja_prog\r\n");
        if (bkpSchema)
            Workstation::write(ws.drive(), QStringLiteral("BKP/banco.txt"), "loja_bkp\n");

        const ArquivosConfiguracao c = LeArquivosConfiguracao();
        QCOMPARE(c.arquivoHost, arquivoHost);
        // An empty column stands for an absent optional, which is not the same as a host with
        // empty text.
        if (host.isEmpty()) {
            QVERIFY(!c.host.has_value());
        } else {
            QVERIFY(c.host.has_value());
            QCOMPARE(*c.host, host);
        }
        QCOMPARE(c.schema, schema);
    }
};

// No test here opens a window, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TstPaths)
#include "tst_paths.moc"
