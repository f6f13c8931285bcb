#pragma once

class MaskedDateEdit;
class QLabel;
class QWidget;

// Small named widgets every screen builds the same way.

// A named label (filled by code).
QLabel *Rotulo(QWidget *parent, const char *nome);
// A named date edit.
MaskedDateEdit *CampoData(QWidget *parent, const char *nome);
