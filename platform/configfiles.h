#pragma once
#include <QString>
#include <optional>

// The two configuration files of a workstation: the first line of sys.txt
// names the database host, the first line of banco.txt the schema.
struct ArquivosConfiguracao
{
    QString arquivoHost;            // the host file looked for last
    std::optional<QString> host;    // none when neither host file exists
    QString schema = QStringLiteral("lumora");
};

// sys.txt: C:\Arquivos de programas\Quelvar\sys.txt, else C:\\bkp\sys.txt.
// banco.txt: the program folder, else C:\bkp\banco.txt.
ArquivosConfiguracao LeArquivosConfiguracao();

// First line of a text file, without the line end; nullopt when it does not exist.
std::optional<QString> PrimeiraLinha(const QString &localPath);
