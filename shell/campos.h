#pragma once

#include <QString>

class MaskedDateEdit;
class QLabel;
class QLineEdit;
class QWidget;

// Small named widgets every screen builds the same way.

// A named label (filled by code).
QLabel *Rotulo(QWidget *parent, const char *nome);
// A named text box, holding texto to begin with.
QLineEdit *CampoTexto(QWidget *parent, const char *nome, const QString &texto = {});
// A named date edit.
MaskedDateEdit *CampoData(QWidget *parent, const char *nome);
