#pragma once
#include "platform/documentos.h"
#include "platform/paths.h"
#include "platform/textointeiro.h"
#include "tests/common/casefolder.h"

#include <QString>
#include <QStringList>

// What the tests of documents and their files share: an access key of a
// given document, and a file's records as the program wrote them.
namespace TestDb {

// An access key of 44 digits: issuer `cnpj`, model, series and number,
// emitted in `anoMes` ("yyMM") in São Paulo, its numeric code fixed.
inline QString ChaveDoDocumento(const QString &cnpj, const QString &modelo, int serie, int numero,
                                const QString &anoMes = QStringLiteral("2603"))
{
    const QString k = QStringLiteral("35") + anoMes + DocumentoChaveNFe(cnpj) + modelo
        + QString::number(serie).rightJustified(3, u'0') + QString::number(numero).rightJustified(9, u'0')
        + QStringLiteral("1") + QStringLiteral("00004321");
    return k + DigitoChaveAcesso(k);
}

// A file's records in its code page, apart by CR LF.
inline QStringList RegistrosDoArquivo(const QString &caminhoWindows)
{
    QStringList r = DeWindows1252(CaseFolder::read(CaminhoLocal(caminhoWindows))).split(QStringLiteral("\r\n"));
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    return r;
}

} // namespace TestDb
