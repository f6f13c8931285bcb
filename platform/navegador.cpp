/*
 * Holds the one factory that builds web views, giving nullptr while none is installed, and writes
 * page files in Latin-1.
 */
#include "navegador.h"

#include "paths.h"

#include <QFile>
#include <QStringConverter>
#include <QWidget>

namespace Navegador {

namespace {
Fabrica &fabricaAtual()
{
    // Built on first use, so a factory installed during static initialisation finds it ready.
    static Fabrica f;
    return f;
}
} // namespace

void defineFabrica(Fabrica fabrica) { fabricaAtual() = std::move(fabrica); }

bool desligado() { return qEnvironmentVariable("ZENTRIVO_SEM_NAVEGADOR") == QLatin1String("1"); }

QWidget *cria(QWidget *parent)
{
    // Calling an empty std::function would throw.
    if (desligado() || !fabricaAtual())
        return nullptr;
    return fabricaAtual()(parent);
}

QString ArquivoPagina()
{
    return PastaPrograma() + QStringLiteral("/Mapa.html");
}

bool GravaPagina(const QString &arquivo, const QString &pagina)
{
    if (QFile::exists(arquivo) && !QFile::remove(arquivo))
        return false;
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    auto encode = QStringEncoder(QStringConverter::Latin1);
    const QByteArray bytes = encode(pagina);
    // QFile buffers its writes: without the flush, a full disk could still return true here.
    return f.write(bytes) == bytes.size() && f.flush();
}

} // namespace Navegador
