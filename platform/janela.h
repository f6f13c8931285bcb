#pragma once
#include <QSize>

class QWidget;

// Keeping windows inside the screen they open on (a 1366x768 laptop is the
// smallest the program is made for).

// The largest client size (inside the frame and title bar) that `window`
// may take on its screen's available area.
QSize AreaUtilDaJanela(const QWidget *window);

// Shrinks `window` to its screen's available area where it is larger, and
// moves it so that its frame lies inside that area.
void MantemNaTela(QWidget *window);
