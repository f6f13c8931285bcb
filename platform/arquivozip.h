#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>

// Zip archives, through libzip.
namespace Zip {

// Creates `arquivoZip` (an existing one is replaced) holding `arquivo`,
// deflated, under its own file name. Empty on success, else the reason in
// Portuguese (the library's own words go to the log).
QString CompactaArquivo(const QString &arquivoZip, const QString &arquivo);

// What a person reads for the library's error `codigo` (ZIP_ER_...) while
// `arquivo` was put into `arquivoZip`: in Portuguese, for every code.
QString MensagemDaCompactacao(int codigo, const QString &arquivoZip, const QString &arquivo);

// Every file of an archive held in memory, by name; empty when the bytes
// are not a readable archive.
QMap<QString, QByteArray> LeArquivos(const QByteArray &zip);

} // namespace Zip
