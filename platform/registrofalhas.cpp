#include "registrofalhas.h"
#include "settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace RegistroFalhas {

QString caminho()
{
    return QDir(Settings::instance().dataDir()).filePath(QStringLiteral("zentrivo.log"));
}

void escreve(const QString &entrada)
{
    static QMutex trava;
    const QByteArray texto = (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz "))
                              + entrada + QLatin1Char('\n'))
                                 .toUtf8();
    const QMutexLocker guarda(&trava);
    std::fwrite(texto.constData(), 1, size_t(texto.size()), stderr);
    std::fflush(stderr);
    const QString arquivo = caminho();
    QDir().mkpath(QFileInfo(arquivo).path());
    if (QFileInfo(arquivo).size() > kTamanhoMaximo) {
        QFile::remove(arquivo + QStringLiteral(".1"));
        QFile::rename(arquivo, arquivo + QStringLiteral(".1"));
    }
    QFile f(arquivo);
    const bool novo = !f.exists();
    // One write an entry: entries of the threads and of another copy of the
    // program on this account are not mixed.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // Statements carry the shop's data: the file is its owner's alone.
    if (novo)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(texto);
}

} // namespace RegistroFalhas
