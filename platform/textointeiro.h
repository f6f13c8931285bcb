#pragma once
#include "db.h"

#include <QString>
#include <QValidator>

class QLineEdit;
class QWidget;

// Typed text is kept in whole characters. An emoji (like every character
// past the first 65,536) is two UTF-16 units in a QString: a length counted
// in units (a QLineEdit's maxLength, a left(n)) can cut it in half, and the
// lone half would be stored as a "?" nobody typed.

// The first `unidades` units of `texto`, one fewer where the last would be
// the first half of a character: the start of the text, in whole characters.
QString CortaInteiro(const QString &texto, qsizetype unidades);
// `texto` without the halves of characters that stand alone.
QString SemMetades(const QString &texto);

// The length of `texto` as its column counts it (characters, or UTF-8 bytes).
qint64 TamanhoNaColuna(const QString &texto, const Db::LimiteTexto &limite);
// Why `texto` does not fit its column, naming the box `campo` as the person
// sees it; empty when it fits.
QString ConfereTextoNaColuna(const QString &texto, const Db::LimiteTexto &limite, const QString &campo);

// Keeps a line edit's text in whole characters: whatever its maxLength cut
// of a paste, a key or a setText, the half left at the cut goes too, before
// anyone sees the text change. Every line edit of every screen gets it from
// the kit (InstalaConvencoesDasTelas); one that has a validator or an input
// mask of its own takes no emoji anyway and is left alone.
class CaracteresInteiros : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
void GuardaCaracteresInteiros(QLineEdit *edit);

// Declares the table and column a text box writes, and the name it has on
// its screen: a text too long for the column is refused naming it. A
// FieldBinding declares its own; a box undeclared is found by its text.
void DeclaraColunaTexto(QWidget *caixa, const QString &tabela, const QString &coluna, const QString &campo = {});
// The box of the open windows that writes `coluna` of `tabela` (declared,
// or else the one holding `valor`), by the name the person sees; empty when
// there is none (or outside the program's main thread). Db's NomeDaColunaFn.
QString NomeDaCaixaDaColuna(const QString &tabela, const QString &coluna, const QString &valor);
