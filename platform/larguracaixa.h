#pragma once
#include <QString>

#include <functional>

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
// The same for `caracteres` characters typed: a code or a short text (fewer
// than a search's characters) at the width of the font's digits where they
// are wider than its average character, so a code shows whole; a longer
// text at the font's average width.
int LarguraParaCaracteres(const QLineEdit *edit, int caracteres);

// Keeps `edit` at least `largura(edit)` wide whenever its font or style
// changes (the screen's font and style sheet come with the polish, after
// the box was made); a smaller maximum width the screen gave yields to it,
// a larger width stays. Each kind of `medida` ("numero", "texto") is kept
// once, the last given; the box is as wide as the widest of them.
void MantemLarguraMinima(QLineEdit *edit, const QString &medida, std::function<int(const QLineEdit *)> largura);

// A text box shows what is typed into it: `caracteres`, or when 0 the
// characters it takes up to a search's 20 (a code or a short text whole, a
// name or a search about 20).
void DimensionaCaixaTexto(QLineEdit *edit, int caracteres = 0);
