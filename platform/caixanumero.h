#pragma once

class QLineEdit;

// A box that holds a text even when all it shows is digits (a duplicate's
// number kept as typed, a code of a text column): not a number box, and so
// not one the screen tests look for among the undeclared number boxes.
void DeclaraCampoTexto(QLineEdit *edit);
