#pragma once

#include <QString>

class MaskedDateEdit;
class QLabel;
class QLineEdit;
class QScrollArea;
class QWidget;

// Small named widgets every screen builds the same way.

// A named label (filled by code).
QLabel *Rotulo(QWidget *parent, const char *nome);
// A named text box, holding texto to begin with.
QLineEdit *CampoTexto(QWidget *parent, const char *nome, const QString &texto = {});
// A named date edit.
MaskedDateEdit *CampoData(QWidget *parent, const char *nome);
// A scroll area around `conteudo` (a tab's long form) that scrolls down but
// never sideways: it asks for the width its content needs at the font it has,
// so the window grows to it, as far as the screen goes.
QScrollArea *RolagemVertical(QWidget *conteudo, QWidget *parent = nullptr);
