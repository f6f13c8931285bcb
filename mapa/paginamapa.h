#pragma once
#include <QString>

// The route-map page: an HTML file that draws the route from the company to
// the customer with the Leaflet library installed on the machine, map tiles
// from a tile server, addresses found by a geocoding service and the route
// from an OSRM routing server. Kept apart from the screen so it can be built
// and checked without a browser.

// Where the page finds its library and services (INI section "mapa"):
// leaflet   folder of the installed Leaflet (leaflet.js, leaflet.css);
// tiles     tile address template with {z}, {x} and {y};
// atribuicao the tile server's credit line (HTML);
// rotas     base address of the OSRM server;
// geocodificador base address of the Nominatim-style address search.
struct MapaConfig
{
    QString leaflet;
    QString tiles;
    QString atribuicao;
    QString rotas;
    QString geocodificador;
};
MapaConfig ConfigMapa();

// The text as a JavaScript string literal in single quotes. Quotes,
// backslashes, line breaks, "<", ">", "&" and every character outside
// printable ASCII are written as escapes, so an address can neither end the
// string nor the script element, and the page stays plain ASCII whatever
// charset a browser reads it with.
QString LiteralJs(const QString &texto);

// The whole page for this origin and destination. The page declares
// iso-8859-1, the charset it is written in.
QString PaginaMapa(const QString &origem, const QString &destino, const MapaConfig &config);
