#pragma once
#include <QString>
#include <functional>

class QWidget;

// The web-browser control of the screens that show a page. The web engine is
// heavy, so only the program (and the tests that need it) link it: the
// library that has it installs a factory at start. A created view takes the
// page to show through its "url" property.
namespace Navegador {

using Fabrica = std::function<QWidget *(QWidget *parent)>;

void defineFabrica(Fabrica fabrica);

// True when the environment variable ZENTRIVO_SEM_NAVEGADOR is "1" (machines
// and test runs without a working web engine).
bool desligado();

// A new web view, or nullptr when none is installed or the browser is off.
QWidget *cria(QWidget *parent);

// "Mapa.html" in the program folder: the page the dollar screen and the
// route map write before showing it.
QString ArquivoPagina();

// Deletes `arquivo` when it exists and writes `pagina` into it in
// ISO-8859-1 (the pages declare that charset). False when the old file
// cannot be removed or the new one cannot be written completely.
bool GravaPagina(const QString &arquivo, const QString &pagina);

} // namespace Navegador
