#pragma once

#include <QString>

class MaskedDateEdit;
class QLabel;
class QLineEdit;
class QScrollArea;
class QWidget;

// Small named widgets every screen builds the same way.

// A named label filled by code with what the screen reads (a name, a
// description, a figure). It takes the room its text needs where the window
// has it, but a long stored text never widens the window past the screen:
// past its first kCaracteresSempreInteiros characters it gives way, showing
// its beginning and "…" with the whole text in its tool tip. A figure or a
// date (no letter in it) and a shorter text are always shown whole.
QLabel *Rotulo(QWidget *parent, const char *nome, const QString &texto = {});
inline constexpr int kCaracteresSempreInteiros = 12;
inline constexpr auto kRotuloDeDados = "zRotuloDeDados";
// Whether such a label shows its whole text now, and what it shows.
bool RotuloDeDadosMostraTudo(const QLabel *l, QString *mostrado = nullptr);
// A named text box, holding texto to begin with.
QLineEdit *CampoTexto(QWidget *parent, const char *nome, const QString &texto = {});
// A named date edit.
MaskedDateEdit *CampoData(QWidget *parent, const char *nome);
// A scroll area around `conteudo` (a tab's long form) that scrolls down but
// never sideways: it asks for the width its content needs at the font it has,
// so the window grows to it, as far as the screen goes.
QScrollArea *RolagemVertical(QWidget *conteudo, QWidget *parent = nullptr);
