#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>

// Zip archives, through libzip.
namespace Zip {

// Creates `arquivoZip` (an existing one is replaced) holding `arquivo`,
// deflated, under its own file name. Empty on success, else the reason.
QString CompactaArquivo(const QString &arquivoZip, const QString &arquivo);

// Every file of an archive held in memory, by name; empty when the bytes
// are not a readable archive.
QMap<QString, QByteArray> LeArquivos(const QByteArray &zip);

} // namespace Zip
