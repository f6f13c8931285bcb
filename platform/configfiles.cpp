/*
 * Reads the database host and schema from the first lines of two small text files, each with a
 * fallback place.
 */
#include "configfiles.h"
#include "paths.h"

#include <QFile>
#include <QFileInfo>

std::optional<QString> PrimeiraLinha(const QString &localPath)
{
    QFile f(localPath);
    // A folder or a file that cannot be opened also gives nullopt; an empty file gives an empty
    // string.
    if (!QFileInfo(localPath).isFile() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString line = QString::fromUtf8(f.readLine());
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

ArquivosConfiguracao LeArquivosConfiguracao()
{
    ArquivosConfiguracao c;
    const QString drive = PegaDriveWindows();
    c.arquivoHost = drive + QStringLiteral("Arquivos de programas\\Quelvar\\sys.txt");
    if (!QFileInfo::exists(CaminhoLocal(c.arquivoHost)))
        c.arquivoHost = drive + QStringLiteral("\\bkp\\sys.txt");
    c.host = PrimeiraLinha(CaminhoLocal(c.arquivoHost));
    // With no host, banco.txt is not read and the schema keeps its default, as it does when
    // neither banco.txt can be read.
    if (!c.host)
        return c;
    if (auto s = PrimeiraLinha(CaminhoLocal(QStringLiteral("banco.txt"))))
        c.schema = *s;
    else if (auto s2 = PrimeiraLinha(CaminhoLocal(QStringLiteral("C:\\bkp\\banco.txt"))))
        c.schema = *s2;
    return c;
}
