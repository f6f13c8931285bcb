#pragma once

class QLineEdit;

// A box that holds a text even when all it shows is digits (a duplicate's
// number kept as typed, a code of a text column): not a number box, and so
// not one the screen tests look for among the undeclared number boxes.
void DeclaraCampoTexto(QLineEdit *edit);

// A box that takes an NF-e access key, typed or pasted as the DANFE prints
// it ("3526 1244 ... 7890"): it keeps the key's characters of what comes in
// (CaracteresDaChave), whatever their number, never cutting them; it holds
// text. `campo` is its label as the screen shows it.
void DeclaraCaixaChaveAcesso(QLineEdit *edit, const QString &campo);
// The key the box holds (empty when it holds none), or false after a warning
// naming the box when what it holds is no key (RecusaChaveAcesso), the
// cursor back in it.
bool LeChaveAcesso(QLineEdit *edit, QString &chave);
