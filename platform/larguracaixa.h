#pragma once
#include <QString>

#include <functional>

class QFontMetrics;
class QLineEdit;

// How wide a line edit must be to show what it is for, in the font and
// style it has at each moment. The number boxes (platform/leituranumeros.h)
// and the text boxes stand on the same measures.

// The characters a search or a name box shows at least of what is typed.
constexpr int kCaracteresDeBusca = 20;

// The width `edit` needs for a text `largura` pixels wide to show whole, as
// QLineEdit lays out its text: the style's frame around the contents, the
// text margins, two pixels each side of the text, one for the cursor and
// whatever the font's glyphs reach past their advance.
int LarguraParaTexto(const QLineEdit *edit, int largura);
// How wide `caracteres` characters typed in capitals can be in `fm`'s font:
// that many of its widest capital letter ("W" or "M"), or of its digits
// where they are wider.
int LarguraMaiusculas(const QFontMetrics &fm, int caracteres);
// An input mask's text at its widest: a digit in each place for a digit,
// a "W" in each place for a letter, its own separators.
QString AmostraDaMascara(const QString &mascara);
// Marks `edit` as a box whose text is capitals (what it is typed is turned
// into them: ForcaMaiusculas), and tells such a box.
void MarcaCaixaEmMaiusculas(QLineEdit *edit);
bool CaixaEmMaiusculas(const QLineEdit *edit);
// How wide the text `edit` holds can be when it takes `caracteres`: what its
// input mask shows at its widest; a code or a reference (a search's 20 or
// fewer) whole: in a box of capitals those capitals at their widest
// (LarguraMaiusculas: a reference of 20 shows its 20 "W"), elsewhere at the
// width of the font's digits or its average character, the wider; a longer
// text (a name, a search) about 20 of the font's average characters. What a
// text box is sized by, and what the screen walk checks it shows.
int LarguraDoConteudo(const QLineEdit *edit, int caracteres);
// The width `edit` needs for `caracteres` characters typed
// (LarguraDoConteudo), with its frame and margins.
int LarguraParaCaracteres(const QLineEdit *edit, int caracteres);

// Keeps `edit` at least `largura(edit)` wide whenever its font or style
// changes (the screen's font and style sheet come with the polish, after
// the box was made); a smaller maximum width the screen gave yields to it,
// a larger width stays. Each kind of `medida` ("numero", "texto") is kept
// once, the last given; the box is as wide as the widest of them.
void MantemLarguraMinima(QLineEdit *edit, const QString &medida, std::function<int(const QLineEdit *)> largura);

// A text box shows what is typed into it: `caracteres`, or when 0 the
// characters it takes (a code or a reference whole in capitals, a name or a
// search about 20; LarguraDoConteudo).
void DimensionaCaixaTexto(QLineEdit *edit, int caracteres = 0);
