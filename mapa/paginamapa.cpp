#include "paginamapa.h"

#include "platform/paths.h"
#include "platform/settings.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringConverter>
#include <QStringList>
#include <QUrl>

namespace {

const QString kHostPadrao = QStringLiteral("maps.google.com");

// A host name with an optional port; anything else (a path, a quote, a
// scheme) would change what the page loads.
bool HostValido(const QString &host)
{
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*(?::[0-9]{1,5})?$"));
    return re.match(host).hasMatch();
}

} // namespace

MapaConfig ConfigMapa()
{
    QSettings ini(Settings::filePath(), QSettings::IniFormat);
    MapaConfig c;
    c.host = ini.value(QStringLiteral("mapa/host"), kHostPadrao).toString().trimmed();
    c.chave = ini.value(QStringLiteral("mapa/chave"), QString()).toString().trimmed();
    return c;
}

QString LiteralJs(const QString &texto)
{
    QString r = QStringLiteral("'");
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\': r += QStringLiteral("\\\\"); break;
        case u'\'': r += QStringLiteral("\\'"); break;
        case u'"': r += QStringLiteral("\\\""); break;
        case u'\n': r += QStringLiteral("\\n"); break;
        case u'\r': r += QStringLiteral("\\r"); break;
        default:
            // "<", ">" and "&" keep "</script>" and entities out of the
            // script; U+2028/2029 end a line in older JavaScript.
            if (u < 0x20 || u >= 0x7F || u == u'<' || u == u'>' || u == u'&')
                r += QStringLiteral("\\u") + QString::number(uint(u), 16).rightJustified(4, QLatin1Char('0')).toUpper();
            else
                r += c;
        }
    }
    r += QLatin1Char('\'');
    return r;
}

QString PaginaMapa(const QString &origem, const QString &destino, const QString &host, const QString &chave)
{
    const QString h = HostValido(host) ? host : kHostPadrao;
    const QString k = QString::fromLatin1(QUrl::toPercentEncoding(chave));
    const QString api = QStringLiteral("http://") + h + QStringLiteral("/maps?file=api&amp;v=2");
    QStringList l;
    l << QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">")
      << QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">")
      << QStringLiteral("<head>")
      << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" />")
      << QStringLiteral("<title>Mapa - Traçar rota</title>")
      << QStringLiteral("<script src=\"") + api + QStringLiteral("&amp;key='") + k
             + QStringLiteral("'\" type=\"text/javascript\"></script>")
      << QStringLiteral("<script src=\"") + api + QStringLiteral("\" type=\"text/javascript\"></script>")
      << QStringLiteral("<script type=\"text/javascript\">")
      << QStringLiteral("var map;")
      << QStringLiteral("var directionsPanel;")
      << QStringLiteral("var directions;")
      << QStringLiteral("var origem;")
      << QStringLiteral("var destino;")
      << QStringLiteral("window.onload = function() {")
      << QStringLiteral("  map = new GMap2(document.getElementById(\"map\"), {size: new GSize(710, 480)});")
      << QStringLiteral("  map.addControl(new GLargeMapControl());")
      << QStringLiteral("  map.setCenter(new GLatLng(-23.547779, -46.639366), 12);")
      << QStringLiteral("  directionsPanel = document.getElementById(\"route\");")
      << QStringLiteral("  origem = ") + LiteralJs(origem) + QLatin1Char(';')
      << QStringLiteral("  destino = ") + LiteralJs(destino) + QLatin1Char(';')
      << QStringLiteral("  directions = new GDirections(map, directionsPanel);")
      << QStringLiteral("  directions.load(origem + \" to \" + destino, {locale: \"pt_BR\"});")
      << QStringLiteral("};")
      << QStringLiteral("</script>")
      << QStringLiteral("<style type=\"text/css\">")
      << QStringLiteral("* { margin: 0; padding: 0; border: 0; font-family: Verdana, Arial, Helvetica, sans-serif; "
                        "font-size: 12px; }")
      << QStringLiteral("body { width: 780px; position: absolute; left: 50%; margin-left: -390px; margin-top: 20px; }")
      << QStringLiteral("input { border: 1px solid #666666; width: 300px; }")
      << QStringLiteral("form { margin-top: 20px; }")
      << QStringLiteral("form fieldset { padding: 10px; }")
      << QStringLiteral("</style>")
      << QStringLiteral("</head>")
      << QStringLiteral("<body>")
      << QStringLiteral("<div id=\"map\"></div>")
      << QStringLiteral("<form action=\"#\" method=\"POST\"></form>")
      << QStringLiteral("<div id=\"route\"></div>")
      << QStringLiteral("</body>")
      << QStringLiteral("</html>");
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool GravaPaginaMapa(const QString &arquivo, const QString &pagina)
{
    if (QFile::exists(arquivo) && !QFile::remove(arquivo))
        return false;
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    auto encode = QStringEncoder(QStringConverter::Latin1);
    const QByteArray bytes = encode(pagina);
    return f.write(bytes) == bytes.size() && f.flush();
}

QString ArquivoMapa()
{
    return PastaPrograma() + QStringLiteral("/Mapa.html");
}
