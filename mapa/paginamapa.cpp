/*
 * Turns an origin and a destination into the HTML text of a route page; writing it to disk and
 * showing it are left to the caller. ConfigMapa() supplies the library folder and service
 * addresses, and PaginaMapa() joins them with the fixed script and styles. The script runs later,
 * in the browser: onload creates the map, and a Rota object geocodes both addresses, asks for the
 * route and draws it with its directions. Values enter the script through LiteralJs(), while the
 * Leaflet paths stand in HTML attributes and go through ArquivoLeaflet().
 */
#include "paginamapa.h"

#include "platform/settings.h"

#include <QSettings>
#include <QStringList>
#include <QUrl>

// Builds the settings anew on each call and keeps nothing between calls. Each field ends up
// non-empty unless a service address consists of slashes alone, as those are cut at the end.
MapaConfig ConfigMapa()
{
    QSettings ini(Settings::filePath(), QSettings::IniFormat);
    // A missing key and one holding only blanks both give the default, so a setting cannot be
    // switched off by leaving it empty in the INI.
    const auto valor = [&ini](const char *chave, const QString &padrao) {
        const QString v = ini.value(QStringLiteral("mapa/") + QLatin1String(chave)).toString().trimmed();
        return v.isEmpty() ? padrao : v;
    };
    MapaConfig c;
    // A folder on this machine, not a web address: ArquivoLeaflet() adds the file name and makes
    // the file URL from it.
    c.leaflet = valor("leaflet", QStringLiteral("/usr/share/javascript/leaflet"));
    // The {z}, {x} and {y} marks must reach the page as they are, because Leaflet's tile layer
    // replaces them for each tile it loads.
    c.tiles = valor("tiles", QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"));
    // This one is meant as HTML: Leaflet shows the attribution as markup. LiteralJs() writes its
    // "<", ">" and "&" as escapes, and JavaScript turns them back into the same characters, so the
    // link still works.
    c.atribuicao = valor("atribuicao", QStringLiteral("&copy; <a href=\"https://www.openstreetmap.org/copyright\">"
                                                      "OpenStreetMap</a>"));
    c.rotas = valor("rotas", QStringLiteral("https://router.project-osrm.org"));
    c.geocodificador = valor("geocodificador", QStringLiteral("https://nominatim.openstreetmap.org"));
    // The script appends paths that begin with a slash ("/route/v1/...", "/search?..."), so a base
    // typed with one or more trailing slashes would otherwise give a doubled slash in the request.
    // The loop removes all of them, not just one.
    while (c.rotas.endsWith(QLatin1Char('/')))
        c.rotas.chop(1);
    while (c.geocodificador.endsWith(QLatin1Char('/')))
        c.geocodificador.chop(1);
    return c;
}

QString LiteralJs(const QString &texto)
{
    QString r = QStringLiteral("'");
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        switch (u) {
        // The backslash needs its own case: left alone, one typed in an address would join the
        // next character into an escape, or swallow the closing quote at the end of the text.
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

namespace {

// Gives the file's address ready for a double-quoted HTML attribute, in two steps. The URL
// encoding takes care of blanks, accents and quotes in the folder name; a blank becomes %20. An
// "&" is legal in a URL path and passes that step, so toHtmlEscaped() then writes it as an entity.
QString ArquivoLeaflet(const QString &pasta, const char *nome)
{
    return QUrl::fromLocalFile(pasta + QLatin1Char('/') + QLatin1String(nome)).toString(QUrl::FullyEncoded).toHtmlEscaped();
}

// The route object of the page: finds both addresses, asks the routing
// server for the route, draws it with a marker at each end and writes the
// directions, in Portuguese, into the panel. Texts from the services are
// placed as text, never as HTML.
const char *const kScriptRota = R"JS(function Rota(mapa, painel) {
  this.mapa = mapa;
  this.painel = painel;
  this.estado = "vazio";
  this.pontos = 0;
  this.passos = 0;
  this.camadas = [];
}
Rota.prototype.mensagem = function(texto) {
  this.painel.innerHTML = "";
  var p = document.createElement("p");
  p.className = "aviso";
  p.textContent = texto;
  this.painel.appendChild(p);
};
Rota.prototype.falha = function(texto) {
  this.estado = "erro";
  this.mensagem(texto);
};
function buscaJson(url) {
  return fetch(url, {headers: {"Accept": "application/json"}}).then(function(r) {
    if (!r.ok) throw new Error("HTTP " + r.status);
    return r.json();
  });
}
Rota.prototype.geocodifica = function(endereco) {
  return buscaJson(servicos.geocodificador + "/search?format=json&limit=1&q=" + encodeURIComponent(endereco))
    .then(function(lista) {
      if (!lista || !lista.length) {
        var e = new Error(endereco);
        e.naoEncontrado = true;
        throw e;
      }
      return L.latLng(parseFloat(lista[0].lat), parseFloat(lista[0].lon));
    });
};
function numero(v, casas) {
  return v.toLocaleString("pt-BR", {minimumFractionDigits: casas, maximumFractionDigits: casas});
}
function distancia(m) {
  return m >= 1000 ? numero(m / 1000, 1) + " km" : numero(Math.round(m), 0) + " m";
}
function duracao(s) {
  var min = Math.max(1, Math.round(s / 60));
  return min >= 60 ? Math.floor(min / 60) + " h " + (min % 60) + " min" : min + " min";
}
var lados = {"left": "à esquerda", "right": "à direita", "slight left": "levemente à esquerda",
             "slight right": "levemente à direita", "sharp left": "acentuadamente à esquerda",
             "sharp right": "acentuadamente à direita", "straight": "em frente"};
function instrucao(passo) {
  var m = passo.maneuver || {};
  var rua = passo.name ? " em " + passo.name : "";
  var lado = lados[m.modifier] ? " " + lados[m.modifier] : "";
  switch (m.type) {
  case "depart": return "Saia" + rua;
  case "arrive": return "Chegada ao destino";
  case "roundabout": case "rotary":
    return "Na rotatória, pegue a " + (m.exit || 1) + "ª saída" + (passo.name ? " para " + passo.name : "");
  case "continue": case "new name": return "Continue" + (m.modifier === "uturn" ? ", faça o retorno" : lado) + rua;
  default:
    if (m.modifier === "uturn") return "Faça o retorno" + rua;
    if (m.modifier === "straight") return "Siga em frente" + rua;
    return (lado ? "Vire" + lado : "Siga") + rua;
  }
}
Rota.prototype.load = function(origem, destino) {
  var self = this;
  this.estado = "carregando";
  this.camadas.forEach(function(c) { self.mapa.removeLayer(c); });
  this.camadas = [];
  this.mensagem("Calculando a rota...");
  Promise.all([this.geocodifica(origem), this.geocodifica(destino)]).then(function(p) {
    self.inicio = p[0];
    self.fim = p[1];
    return buscaJson(servicos.rotas + "/route/v1/driving/" + p[0].lng + "," + p[0].lat + ";" + p[1].lng + "," +
                     p[1].lat + "?overview=full&geometries=geojson&steps=true");
  }).then(function(r) {
    if (!r || r.code !== "Ok" || !r.routes || !r.routes.length) {
      self.falha("Não foi possível traçar uma rota entre a origem e o destino.");
      return;
    }
    self.desenha(r.routes[0], origem, destino);
  }).catch(function(e) {
    if (e && e.naoEncontrado)
      self.falha("Endereço não encontrado: " + e.message);
    else
      self.falha("O serviço de mapas não pode ser acessado. Verifique a conexão com a internet.");
  });
};
Rota.prototype.marca = function(ponto, titulo, texto) {
  var balao = document.createElement("div");
  balao.textContent = titulo + ": " + texto;
  var m = L.marker(ponto, {title: titulo}).bindPopup(balao).addTo(this.mapa);
  this.camadas.push(m);
};
Rota.prototype.desenha = function(rota, origem, destino) {
  var linha = rota.geometry.coordinates.map(function(c) { return [c[1], c[0]]; });
  var traco = L.polyline(linha, {color: "#1a56db", weight: 5, opacity: 0.8}).addTo(this.mapa);
  this.camadas.push(traco);
  this.marca(this.inicio, "Origem", origem);
  this.marca(this.fim, "Destino", destino);
  this.mapa.fitBounds(traco.getBounds(), {padding: [20, 20]});
  this.painel.innerHTML = "";
  var resumo = document.createElement("p");
  resumo.className = "resumo";
  resumo.textContent = "Distância: " + distancia(rota.distance) + " - Tempo estimado: " + duracao(rota.duration);
  this.painel.appendChild(resumo);
  var lista = document.createElement("ol");
  var passos = 0;
  (rota.legs || []).forEach(function(perna) {
    (perna.steps || []).forEach(function(passo) {
      var item = document.createElement("li");
      var texto = instrucao(passo);
      if (passo.distance > 0) texto += " (" + distancia(passo.distance) + ")";
      item.textContent = texto;
      lista.appendChild(item);
      passos++;
    });
  });
  this.painel.appendChild(lista);
  this.pontos = linha.length;
  this.passos = passos;
  this.estado = "pronto";
};)JS";

} // namespace

// Collects the page as a list of lines and joins them with line breaks. The order in the head
// matters: leaflet.js comes before the inline script, and the work on the document waits for
// window.onload, because the map and route elements stand further down in the body. When L is
// undefined, onload writes a notice into the panel and stops, so no service is asked. The two
// addresses are not checked here; an empty one goes to the geocoder as it is.
QString PaginaMapa(const QString &origem, const QString &destino, const MapaConfig &config)
{
    // In the script, load() sets estado to "carregando", removes the layers of the previous route
    // and geocodes both addresses in parallel; the route is requested only once both are found.
    // estado then ends as "pronto" in desenha() or as "erro" in falha(). The routing address takes
    // longitude before latitude and the GeoJSON points come in that order too, so desenha() swaps
    // each pair for Leaflet. A maneuver type without its own case falls to the default branch of
    // instrucao().
    QStringList l;
    // The fixed Portuguese texts, here and in the script, are plain characters, so they read
    // correctly only when the file is saved in the charset declared below; texts passed through
    // LiteralJs() do not depend on it. As for the figures the script shows, 1500 m appears as "1,5
    // km" and 950 m as "950 m"; 5400 s gives "1 h 30 min", and 20 s, which rounds to 0, is raised
    // to "1 min".
    l << QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">")
      << QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">")
      << QStringLiteral("<head>")
      << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" />")
      << QStringLiteral("<title>Mapa - Traçar rota</title>")
      << QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"") + ArquivoLeaflet(config.leaflet, "leaflet.css")
             + QStringLiteral("\" />")
      << QStringLiteral("<script src=\"") + ArquivoLeaflet(config.leaflet, "leaflet.js")
             + QStringLiteral("\" type=\"text/javascript\"></script>")
      << QStringLiteral("<script type=\"text/javascript\">")
      << QStringLiteral("var map;")
      << QStringLiteral("var directionsPanel;")
      << QStringLiteral("var directions;")
      << QStringLiteral("var origem;")
      << QStringLiteral("var destino;")
      << QStringLiteral("var servicos = {tiles: ") + LiteralJs(config.tiles) + QStringLiteral(", atribuicao: ")
             + LiteralJs(config.atribuicao) + QStringLiteral(", rotas: ") + LiteralJs(config.rotas)
             + QStringLiteral(", geocodificador: ") + LiteralJs(config.geocodificador) + QStringLiteral("};")
      << QString::fromUtf8(kScriptRota)
      << QStringLiteral("window.onload = function() {")
      << QStringLiteral("  directionsPanel = document.getElementById(\"route\");")
      << QStringLiteral("  if (typeof L === \"undefined\") {")
      << QStringLiteral("    directionsPanel.textContent = \"A biblioteca de mapas (Leaflet) não está instalada nesta "
                        "estação.\";")
      << QStringLiteral("    return;")
      << QStringLiteral("  }")
      << QStringLiteral("  map = L.map(\"map\").setView([-23.547779, -46.639366], 12);")
      << QStringLiteral("  L.tileLayer(servicos.tiles, {maxZoom: 19, attribution: servicos.atribuicao}).addTo(map);")
      << QStringLiteral("  origem = ") + LiteralJs(origem) + QLatin1Char(';')
      << QStringLiteral("  destino = ") + LiteralJs(destino) + QLatin1Char(';')
      << QStringLiteral("  directions = new Rota(map, directionsPanel);")
      << QStringLiteral("  directions.load(origem, destino);")
      << QStringLiteral("};")
      << QStringLiteral("</script>")
      << QStringLiteral("<style type=\"text/css\">")
      << QStringLiteral("* { margin: 0; padding: 0; border: 0; font-family: Verdana, Arial, Helvetica, sans-serif; "
                        "font-size: 12px; }")
      << QStringLiteral("body { width: 780px; position: absolute; left: 50%; margin-left: -390px; margin-top: 20px; }")
      << QStringLiteral("input { border: 1px solid #666666; width: 300px; }")
      << QStringLiteral("form { margin-top: 20px; }")
      << QStringLiteral("form fieldset { padding: 10px; }")
      << QStringLiteral("#map { width: 710px; height: 480px; }")
      << QStringLiteral("#route ol { margin: 8px 0 0 24px; }")
      << QStringLiteral("#route li { padding: 2px 0; }")
      << QStringLiteral("#route .resumo, #route .aviso { font-weight: bold; }")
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
