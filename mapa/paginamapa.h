#pragma once
#include <QString>

// The route-map page: an HTML file drawing the route from the company to the
// customer on the public web map. Kept apart from the screen so it can be
// built and checked without a browser.

// Web-map host and API key of this installation (INI section "mapa": host,
// chave). The host defaults to the map's public server, the key to empty.
struct MapaConfig
{
    QString host;
    QString chave;
};
MapaConfig ConfigMapa();

// The text as a JavaScript string literal in single quotes. Quotes,
// backslashes, line breaks, "<", ">", "&" and every character outside
// printable ASCII are written as escapes, so an address can neither end the
// string nor the script element, and the page stays plain ASCII whatever
// charset a browser reads it with.
QString LiteralJs(const QString &texto);

// The whole page for this origin and destination. The page declares
// iso-8859-1; only its title holds a non-ASCII letter ("ç"), which that
// charset has. A host that is not a plain host name falls back to the
// default one; the key is percent-encoded.
QString PaginaMapa(const QString &origem, const QString &destino, const QString &host, const QString &chave);

// Deletes `arquivo` when it exists and writes `pagina` into it in
// ISO-8859-1. False when the old file cannot be removed or the new one
// cannot be written completely.
bool GravaPaginaMapa(const QString &arquivo, const QString &pagina);

// "Mapa.html" in the program folder.
QString ArquivoMapa();
