#pragma once
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Keeping windows inside the screen they open on (a 1366x768 laptop is the
// smallest the program is made for), frame and title bar included.

// The frame a window manager draws around a window as frameGeometry
// measures it, or null margins when the reading tells nothing usable: no
// frame yet (the window not decorated yet, or a platform that draws none),
// or a frame that does not hold the window (X11 may report the
// decoration's frame before the window manager sized it: 1x1 px).
QMargins MolduraMedida(const QRect &geometria, const QRect &moldura);

// The frame a common desktop draws: a title bar of about 30 px (the style's,
// where larger) and thin borders. Assumed where none can be measured.
QMargins MolduraTipica(const QWidget *window);

// The width a window needs for its title bar to show its title whole: the
// title in bold (as title bars draw it) in the window's font, beside the
// icon and the three buttons of a common desktop's title bar.
int LarguraDoTitulo(const QWidget *window);

// Makes `window` at least as wide as its title needs (LarguraDoTitulo),
// within its screen's available area: a small dialog's title is otherwise
// cut in the middle by the window manager ("Código...dedor").
void AlargaParaOTitulo(QWidget *window);

// The window's frame: measured where possible, else the typical one.
QMargins MolduraDaJanela(const QWidget *window);

// The largest client size (inside the frame and title bar) that `window`
// may take on its screen's available area.
QSize AreaUtilDaJanela(const QWidget *window);

// Shrinks `window` to its screen's available area where it is larger, and
// moves it so that its frame lies inside that area.
void MantemNaTela(QWidget *window);

// Keeps `window` inside its screen's available area from now on: at each
// show, and each time it moves or grows (the window manager placing or
// decorating it, a block shown, a list filled). Installed once per window.
void MantemNaTelaSempre(QWidget *window);
