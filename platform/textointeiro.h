#pragma once
#include "db.h"

#include <QString>
#include <QStringList>
#include <QValidator>

class QLineEdit;
class QWidget;

// Typed text is kept in whole characters. An emoji (like every character
// past the first 65,536) is two UTF-16 units in a QString: a length counted
// in units (a QLineEdit's maxLength, a left(n)) can cut it in half, and the
// lone half would be stored as a "?" nobody typed.

// The first `caracteres` characters of `texto`, counted as a CHAR or VARCHAR
// column counts them (an emoji is one): every cut the program makes itself
// to fit a column.
QString CortaInteiro(const QString &texto, qsizetype caracteres);
// The characters of `texto` from its `inicio`-th on (both counted as
// CortaInteiro counts them), at most `caracteres` of them, or all when
// negative: a long text printed in pieces of a fixed width.
QString TrechoInteiro(const QString &texto, qsizetype inicio, qsizetype caracteres = -1);
// The whole characters of `texto` that take at most `colunas` columns of a
// printed text page, which gives a character past the first 65,536 two
// columns (TextPrinter): every cut of a text to a print's cell.
QString CortaEmColunas(const QString &texto, qsizetype colunas);
// The columns `texto` takes on a printed text page: one a character, two
// for a character past the first 65,536. What a print measures a text by.
qsizetype ColunasDoTexto(const QString &texto);
// `texto` in consecutive pieces of at most `colunas` columns each, whole
// characters in each (none when `texto` is empty): a long text printed over
// lines of a fixed width.
QStringList PartesEmColunas(const QString &texto, qsizetype colunas);
// `texto` without the halves of characters that stand alone.
QString SemMetades(const QString &texto);
// Items named in a sentence: "a", "a e b", "a, b e c" (empty for none).
QString EmLista(const QStringList &itens);
// Text as a file in a one-byte code page (or a device) takes it: its
// letters composed (an "E" and an accent typed or pasted apart, "E" +
// U+0301, become the one letter "É" the code page has), and an accent left
// with no letter it composes with dropped, since no single character of
// such a page shows it. A file's field is counted, cut and converted from
// this form, so a letter is one character and one byte, never a "?".
QString TextoComposto(const QString &texto);
// Text as every field of every file the program writes carries it, before it
// is counted, cut, filled or converted: what a paste brings that no one
// sees is dropped (the invisible format characters, U+200B, U+200D, U+2060,
// U+FEFF...), what would move the text (the control characters, TAB, VT, FF,
// CR, LF, 0x1F, U+0085, and the line and paragraph separators U+2028 and
// U+2029) becomes a blank, every blank (the figure, thin, hair, narrow
// no-break, mathematical and ideographic spaces) the one space, and the letters are composed (TextoComposto). A
// name pasted as "JOSE" U+200B "SILVA", shown "JOSESILVA", is written so.
// A character the code page 1252 lacks, and whose base letter it lacks too,
// is its plain look-alike: its compatibility form ("Ａ" A, "ﬁ" fi, "№" No,
// "℃" °C, "㎡" m2), else a plain sign ("″" ", "′" ', "−" and the hyphens -);
// one with none (an emoji) stays, for the file to refuse.
QString TextoDeArquivo(const QString &texto);
// Text in the Windows code page 1252 the receiving programs read, in the
// form of TextoDeArquivo: a letter the code page lacks whose base letter it
// has is written as that letter ("ẽ" as "e"); any other character it lacks
// (one with no look-alike) becomes one "?".
QByteArray ParaWindows1252(const QString &texto);
// The same, telling in `falta` the first character written as "?" because
// the code page has neither it, nor its base letter, nor a look-alike (an
// emoji); empty when every character was carried. A file a
// person relies on refuses such a text rather than carry the "?".
QByteArray ParaWindows1252(const QString &texto, QString *falta);
// How a character is named to a person: itself in quotes and its code
// ("\"📦\" (U+1F4E6)").
QString NomeDoCaractere(const QString &caractere);
// The text the bytes of a code page 1252 file stand for.
QString DeWindows1252(const QByteArray &bytes);
// Why `texto`, typed into the box `campo` (as the person sees it, quoted),
// would not reach the fiscal files as typed: a character their code page
// lacks (an emoji, a letter written as another), one they drop or turn into
// a blank (TextoDeArquivo), an accent typed apart from its letter, or the
// '|' their fields are separated by. Two series that differ only in such
// characters would be one series in the files. Empty when it reaches them
// as typed.
QString RecusaTextoDosArquivos(const QString &texto, const QString &campo);
// How many characters `texto` holds, as a CHAR or VARCHAR column counts
// them: an emoji is one, an accented letter one. Every limit or minimum of a
// typed text counts these, never a QString's size().
qsizetype ContaCaracteres(const QString &texto);

// The length of `texto` as its column counts it (characters, or UTF-8 bytes).
qint64 TamanhoNaColuna(const QString &texto, const Db::LimiteTexto &limite);
// Why `texto` does not fit its column, naming the box `campo` as the person
// sees it (none where `campo` is empty); empty when it fits.
QString ConfereTextoNaColuna(const QString &texto, const Db::LimiteTexto &limite, const QString &campo);
// The same against the limit of `tabela`.`coluna` as the catalogue gives it
// (empty when the column is not found or the text fits).
QString ConfereTextoNaColuna(const QString &texto, const QString &tabela, const QString &coluna,
                             const QString &campo);

// Keeps a line edit's text in whole characters: whatever its maxLength cut
// of a paste, a key or a setText, the half left at the cut goes too, before
// anyone sees the text change. Every line edit of every screen gets it from
// the kit (InstalaConvencoesDasTelas); one that has a validator or an input
// mask of its own takes no emoji anyway and is left alone.
//
// A screen gives a box its column's length as its maxLength, which Qt counts
// in UTF-16 units: a box of 80 would keep 40 emoji. So the kit counts that
// length in characters: the box's maxLength becomes the units those
// characters may need (two each), and this validator keeps the box to the
// characters, dropping what came in past them (the end of a paste or a key at
// the limit), as maxLength did.
class CaracteresInteiros : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
void GuardaCaracteresInteiros(QLineEdit *edit);
// The most characters `edit` takes: the length its screen gave it (its
// maxLength before the kit counted it in characters).
int MaximoDeCaracteres(const QLineEdit *edit);

// Declares the table and column a text box writes, and the name it has on
// its screen: a text too long for the column is refused naming it. A
// FieldBinding declares its own; a box undeclared is found by its text.
void DeclaraColunaTexto(QWidget *caixa, const QString &tabela, const QString &coluna, const QString &campo = {});
// The box of the open windows that writes `coluna` of `tabela` (declared,
// or else the one holding `valor`), by the name the person sees; empty when
// there is none (or outside the program's main thread). Db's NomeDaColunaFn.
QString NomeDaCaixaDaColuna(const QString &tabela, const QString &coluna, const QString &valor);
