#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

class QLineEdit;
class QWidget;

// The one reader of what is typed into a number box, for every screen and
// every writer. There are four kinds of box, each with one refusal text that
// names the field:
//   Dinheiro    money, two decimals;
//   Decimal     money, or a measure (a weight, a rate, an index), kept at the
//               field's own decimals;
//   Quantidade  a quantity (three decimals by default); a product sold by the
//               unit takes whole quantities only;
//   Inteiro     a whole number within its column's range (INT by default).
//
// How a text is read, whatever the kind:
// - the decimal mark is the comma; points before it group thousands
//   ("5.000,00" is 5000, "1.234,5" is 1234,50, "1.234" is 1234);
// - with no comma, a single point followed by one or two digits is the
//   numeric keypad's decimal key ("2.5" is 2,50);
// - a box of three or more decimals reads a single point by what it holds:
//   in a measure (weights in grams, rates, indexes, quantities) it is always
//   the decimal mark ("0.250" and "1.250" are 0,250 and 1,250), as the key
//   that turns a point into a comma gives it, except in the quantity box of
//   a product sold by the unit, which takes no fraction ("1.234" = 1234); in
//   money it only groups thousands, as in every money box ("1.500" is 1500,
//   "1.500,5" 1500,5), and a single point that groups none ("2.5", "0.250")
//   is refused: there the keypad's point could not be read as a decimal mark
//   when three digits follow it, so it is never read as one;
// - a text that stays ambiguous ("1.23,4", "1234.567" in a money box), that
//   has more decimals than the box keeps ("10,005" in a money box: trailing
//   zeros are no decimals), that does not fit the column (15 digits in all,
//   "1000000000000000"), or that is no plain number ("1e15", "abc") is
//   refused: a value is never rounded or cut in silence;
// - a negative number is refused unless the box allows it; blanks around the
//   text are ignored, and "R$" in front of an amount too (a value shown with
//   a currency mask and saved untouched keeps its value);
// - an empty box reads as 0 with `vazio` set: the caller decides whether the
//   field had to be filled.
enum class TipoNumero { Dinheiro, Decimal, Quantidade, Inteiro };

struct RegraNumero
{
    TipoNumero tipo = TipoNumero::Dinheiro;
    int casas = 2;              // decimals kept (Dinheiro 2, Inteiro 0)
    bool negativo = false;      // a negative number is accepted
    bool porUnidade = false;    // Quantidade: the product is sold by the unit
    // A single point in a box of three or more decimals is the decimal mark
    // (a measure, a quantity), not the thousands point (money). Set by what
    // the box holds; a screen whose own key turns a typed point into a comma
    // may say so for a money box too.
    bool pontoDecimal = false;
    qint64 minimo = 0;          // Inteiro: range of the column
    qint64 maximo = 2147483647;
    // Dinheiro, Decimal, Quantidade: the largest value taken (either sign),
    // in units of the last decimal kept; 0 takes what the column keeps. For
    // a box whose value prints in a cell that holds no more.
    qint64 teto = 0;
    // Money that is a document's total (an invoice's, a note's, an order's,
    // their ICMS base and value): its box shows up to 9.999.999,99 where a
    // line's amount shows up to 999.999,99. Read as any money.
    bool total = false;
    // Inteiro: a code (a product's, a bank's, a bar code), whose box shows
    // its longest code whole (`maximo`) where a count shows five digits.
    bool codigo = false;
    // A percentage (a share of a whole: a discount, a fee, a tax rate, a
    // reduction of a base). Its range is the rule's own: 0 to 100 (`teto`,
    // or `maximo` for a whole number), unless declared wider where its
    // business lets it pass 100 (a markup on cost, IPI) with percentualAte.
    bool percentagem = false;

    static RegraNumero dinheiro(bool negativo = false);
    // Money kept at `casas` decimals (a price to the tenth of a centavo).
    static RegraNumero valor(int casas, bool negativo = false);
    // A weight, a rate or an index kept at `casas` decimals.
    static RegraNumero medida(int casas, bool negativo = false);
    static RegraNumero quantidade(bool porUnidade = false, int casas = 3);
    static RegraNumero inteiro(qint64 minimo = 0, qint64 maximo = 2147483647);
    // A code of up to `digitos` digits (an EAN-13 bar code: 13), read as a
    // whole number.
    static RegraNumero codigoDe(int digitos);
    // The same rule taking values up to `maior` (at the rule's decimals).
    RegraNumero ate(double maior) const;
    // A percentage (a discount, a fee, a tax rate, any share of a whole)
    // kept at `casas` decimals: 0 to 100. Every box whose label holds "%" is
    // declared one (the screen tests look for it).
    static RegraNumero percentual(int casas);
    // A percentage that its business lets pass 100 (a markup over cost, a
    // profit, IPI's table): 0 to `maior` (0: what the column keeps), and as
    // far below zero with `negativo` (a margin worked out at a loss). Said
    // by the declaration, never by default.
    static RegraNumero percentualAte(int casas, double maior, bool negativo = false);
    // A percentage kept whole (a two-digit ICMS rate): 0 to `maior`, at
    // most 100.
    static RegraNumero percentualInteiro(qint64 maior = 100);
};

struct LeituraNumero
{
    bool ok = false;
    bool vazio = false;     // nothing typed: ok, value 0
    double valor = 0;       // the value read (the nearest double to the text)
    qint64 unidades = 0;    // exact: the value in units of the last decimal kept (centavos for money)
    QString mensagem;       // why it was refused (naming the field), empty when ok
    explicit operator bool() const { return ok; }
};

// Reads `texto` as a box of rule `regra`; `campo` is the field's name as the
// screen shows it (a trailing ":" or run of dots is dropped in the message).
LeituraNumero LeNumero(const QString &texto, const QString &campo, const RegraNumero &regra);

LeituraNumero LeDinheiro(const QString &texto, const QString &campo, bool negativo = false);
LeituraNumero LeMedida(const QString &texto, const QString &campo, int casas, bool negativo = false);
LeituraNumero LeQuantidade(const QString &texto, const QString &campo, bool porUnidade = false, int casas = 3);
LeituraNumero LeInteiro(const QString &texto, const QString &campo, qint64 minimo = 0, qint64 maximo = 2147483647);

// The refusal text of a rule: what the field takes, with an example.
QString MensagemNumero(const QString &campo, const RegraNumero &regra);

// A number a writer is given (not typed): refused, with the same text as
// the box, when it is not a number, is negative where the rule takes none,
// has more decimals than the rule keeps or does not fit the column. For the
// writers' second line of defence behind the screens.
LeituraNumero ConfereNumero(double valor, const QString &campo, const RegraNumero &regra);

// A discount, deduction or abatement is taken off its base (a note's value,
// the lines of a receipt, a title's value, a payslip's gross): up to the
// base, the base itself included, it is taken; past it, or below zero, it is
// refused naming its box as the screen shows it, so that no stored total,
// payable or receivable turns negative. `daBase` names the base as the
// refusal reads it ("o valor do título"). Compared in centavos. For the
// writers, before they write anything.
LeituraNumero ConfereDesconto(double desconto, double base, const QString &campo, const QString &daBase);
// Several deductions off one base, each named by its box, in the order the
// screen shows them: the refusal names the box with which their sum first
// passes the base.
LeituraNumero ConfereDescontos(const QList<QPair<QString, double>> &descontos, double base, const QString &daBase);

// A sum a writer works out and stores from a stored amount and what boxes
// add to it or take from it (a settlement's paid value: the title's value
// plus "Valor Juros" less "Valor Desconto"; an order's total and its new
// line): in checked centavos, refused when the result passes what a money
// column keeps (kMaximoCentavosColuna, either sign), naming the box that,
// added in the order given, first takes the sum past it (the last box when
// no single step does). `daSoma` names the sum as the refusal reads it ("o
// valor pago"). `unidades` is the sum in centavos when it is taken. For the
// writers, before they write anything.
LeituraNumero ConfereSoma(qint64 base, const QList<QPair<QString, qint64>> &parcelas, const QString &daSoma);

// The screens' side: reads the box's text, and when it is refused shows the
// refusal (a warning naming the field) and returns false. An empty box gives
// 0. `valor` is left alone on a refusal. A box declared with a name is named
// by it whatever `campo` says (see NomeDoCampo).
bool LeCampoNumero(const QLineEdit *edit, const QString &campo, const RegraNumero &regra, double &valor);
bool LeCampoDinheiro(const QLineEdit *edit, const QString &campo, double &valor, bool negativo = false);
bool LeCampoQuantidade(const QLineEdit *edit, const QString &campo, double &valor, bool porUnidade = false,
                       int casas = 3);
bool LeCampoInteiro(const QLineEdit *edit, const QString &campo, qint64 &valor, qint64 minimo = 0,
                    qint64 maximo = 2147483647);

// What a box is, recorded on the box itself, so that tests walking every
// screen find its number boxes and read them with their own rule. From then
// on the box is never narrower than what shows its rule's widest value
// (AmostraDoCampo) whole, in the font it has at each moment: a screen laid
// out narrower, or a box capped at a smaller maximum width, grows to it. The key
// filters record their kind (InstalaFiltroDecimal a money box, at two
// decimals unless told otherwise); a screen states the rest, a measure first
// of all. `campo` is the text of the box's label as its screen shows it
// ("Valor ICMS", "Preço:"): every refusal of the box names it so.
void DeclaraCampoNumero(QLineEdit *edit, const RegraNumero &regra, const QString &campo = {});
// A number box never cuts what is typed or pasted ("100,01" kept as "10" by
// a box of two characters would be stored without a word): the whole text
// reaches the reader, which takes it or refuses it naming the box. A length
// the screen gave the box is lifted; in a whole-number box the digits it
// wrote stay the most the box takes. DeclaraCampoNumero does it, and the
// kit again when the box is polished (a length set after the declaration).
void NaoCortaNumero(QLineEdit *edit);
// The length a screen gave a number box (the one NaoCortaNumero lifted), or
// the box's length now: in characters.
int ComprimentoDado(const QLineEdit *edit);
// The table and column a screen's own number box writes or shows (a
// FieldBinding declares its own): the column says what the box holds where
// its label may not, a rate above all (ColunaDeTaxa), and a refusal of the
// server naming the column names the box.
void DeclaraColunaNumero(QLineEdit *edit, const QString &tabela, const QString &coluna);
// The column a box declares (DeclaraColunaNumero, DeclaraColunaTexto, a
// FieldBinding), and its table where given; empty when none.
QString ColunaDaCaixa(const QWidget *caixa, QString *tabela = nullptr);
// A column that holds a rate, by its name (aliq*, perc*, taxa*, reducao*, and
// the few the schema names otherwise: pericms, perlucro, iss, mglucro...): a
// box that holds one is a percentage whatever its label says, with the range
// of RegraNumero::percentual unless its business states a wider one.
bool ColunaDeTaxa(const QString &coluna);
// Names a box as its screen shows it, keeping the rule it was declared with
// (a box a key filter declared).
void NomeiaCampoNumero(QLineEdit *edit, const QString &campo);
// The same for a widget of a screen's list of captions and boxes: named when
// it is a declared number box, left alone otherwise.
void NomeiaCaixaNumero(QWidget *caixa, const QString &campo);
// Names the declared number boxes of such a list, each by its caption.
template<typename Caixa>
void NomeiaCaixasNumero(const QList<QPair<QString, Caixa *>> &rotulos)
{
    for (const QPair<QString, Caixa *> &r : rotulos)
        NomeiaCaixaNumero(r.second, r.first);
}
// Whether the box was declared, and its rule and field name.
bool CampoNumeroDeclarado(const QLineEdit *edit, RegraNumero *regra = nullptr, QString *campo = nullptr);
// Whether a reader of a box (LeCampo, LeCampoNumero and its kinds) read it
// while it was not declared, and the name the call gave it: a number box the
// kit cannot size or name, which the screen tests look for.
bool CampoNumeroLidoSemDeclaracao(const QLineEdit *edit, QString *campo = nullptr);
// Marks a box as a document's total (RegraNumero::total), keeping the rule
// and name it was declared with (money when none; `campo` names a box not
// named yet); a later declaration of the box keeps the mark.
void DeclaraTotalDeDocumento(QLineEdit *edit, const QString &campo = {});

// The widest value a shop keeps in a box of the rule, as a screen shows it:
// money up to 999.999,99 at its decimals (a document's total up to
// 9.999.999,99), a quantity up to 9.999,999 (whole for one sold by the
// unit), a measure (a weight, a rate, an index) up to 999 at its decimals,
// a whole number of five digits (a code its longest); the rule's own ceiling (`teto`, `maximo`)
// where that is lower; with the minus sign when the box takes negatives, as
// a negative amount is shown there whole too.
QString AmostraDoCampo(const RegraNumero &regra);
// The width `edit`, in its font and style, needs to show `texto` whole
// (no part of it scrolled out of view).
int LarguraQueMostra(const QLineEdit *edit, const QString &texto);

// The key filters of number boxes with the decimals the box keeps (the
// one-argument forms in platform/routines.h: money at 2, a quantity at 3).
// A decimal box keeps points and the comma as typed (FiltraTeclaQuantidade:
// a second comma and a point after the comma are dropped with a beep), so
// that this reader tells "5.000,00" from the keypad's "2.5"; turning every
// point into a comma, as FiltraTeclaDecimal does, would make "5.000,00" into
// "5,00000". A whole-number box (InstalaFiltroNumero) keeps the point and the
// comma too, so "2,5" is refused instead of becoming 25.
void InstalaFiltroDecimal(QLineEdit *edit, int casas);
void InstalaFiltroQuantidade(QLineEdit *edit, int casas);

// Money in whole centavos, rounded as the screens show it (half a centavo
// away from zero on the decimal digits, as Arredonda): the one money
// rounding of every library (platform/numbers.cpp), so a value shown "1,01"
// is 101 centavos everywhere, never the 100 a binary double times 100 gives.
// From ten trillion on, where fifteen significant digits stop before the
// centavo, the double is read in full (29.999.999.999.999,97 stays so).
// A value whose centavos no 64-bit count holds (past about 92 quadrillion
// reais) or no number at all gives kCentavosForaDoAlcance (platform/numbers.h).
qint64 Centavos(double valor);
// The same value back in reais, to the centavo (a value past that range is
// whole reais already and comes back as it was).
double EmReais(double valor);

// The name a refusal of the box gives it: the name it was declared with,
// else `campo`, else the label the person sees beside it (RotuloDaCaixa),
// else its object name. The declared name wins over a call's own: it is the
// label on the screen, where a call's text may be a column or a variable.
QString NomeDoCampo(const QLineEdit *edit, const QString &campo = {});
// The text that names a box on its screen: a label whose buddy it is, the
// label of its form row, the nearest label to its left in its grid line or
// just before it in its box line; else the title of the group box it sits
// in, else its placeholder text. Empty when there is none. '&' mnemonics are
// dropped, blanks simplified.
QString RotuloDaCaixa(const QWidget *caixa);

// Reads the box with the rule it was declared with (a money box when it was
// not), naming it as NomeDoCampo does.
LeituraNumero LeCampo(const QLineEdit *edit, const QString &campo = {});

// A stored number as a box or a grid cell of the rule shows it, as every
// screen shows one: money from its centavos with the thousands points
// ("117.283,20", FormatarValor), a quantity at its decimals ("1,500"), a
// measure or a price of more decimals at two at least and every further
// digit the rule keeps ("17,00", "0,1234"), a whole number (a code, a count)
// as its digits. The text reads back through the same rule as the value.
QString FormatarNumero(double valor, const RegraNumero &regra);
