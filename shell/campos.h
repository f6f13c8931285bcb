#pragma once

#include <QString>
#include <QStringList>

class MaskedDateEdit;
class QLabel;
class QLineEdit;
class QScrollArea;
class QWidget;

// Small named widgets every screen builds the same way.

// Labels a screen fills by code take one of two kinds, and only one of them
// ever gives way: what the screen read (a stored name) or what the program
// writes itself (its prompts and captions, a figure after its caption, a
// date in words), which is always shown whole.
//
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
// A named label the program fills with its own words: a prompt, a caption
// that follows a filter or a date ("Saldo em 31/12/2026:"), a count or a
// figure after its caption ("Quantidade: 05", "R$ 1.234,56"), today's date
// in words. Never shortened: the window makes room for it. Where it takes
// turns among `textos` (a prompt for each filter) it is as wide as the
// widest of them, so that the window stays as it is when it changes; it
// shows the first.
QLabel *Legenda(QWidget *parent, const char *nome, const QString &texto = {});
QLabel *Legenda(QWidget *parent, const char *nome, const QStringList &textos);
inline constexpr auto kLegendaDoPrograma = "zLegendaDoPrograma";
// The texts a Legenda takes turns among (a QStringList), as it was made: a
// label the screen fills later with figures is made with the line of its
// widest figures among them, from the function that writes the line, and
// starts empty ({QString(), widest}).
inline constexpr auto kTextosDaLegenda = "zTextosDaLegenda";
// A Rotulo that shows, this time, the program's own words in the place of
// what it read (a message that the record is gone): whole, as a Legenda.
void MostraLegenda(QLabel *rotulo, const QString &texto);
// A named text box, holding texto to begin with.
QLineEdit *CampoTexto(QWidget *parent, const char *nome, const QString &texto = {});
// A named date edit.
MaskedDateEdit *CampoData(QWidget *parent, const char *nome);
// A scroll area around `conteudo` (a tab's long form) that scrolls down but
// never sideways: it asks for the width its content needs at the font it has,
// so the window grows to it, as far as the screen goes.
QScrollArea *RolagemVertical(QWidget *conteudo, QWidget *parent = nullptr);
