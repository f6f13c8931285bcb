#pragma once
#include "platform/leituranumeros.h"
#include "platform/db.h"
#include "platform/textpage.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

// The fields of a pre-printed form whose positions a layout row holds, in
// the order of the layout screen's pages.
struct CampoLayout
{
    const char *nome;      // ColNome / LinNome / TamNome
    const char *rotulo;    // caption on the layout screen
    int pagina;            // 0 header, 1 body, 2 totals, 3 carrier and footer
    bool temTamanho;       // a text cut to a width (Tam...)
};
const QList<CampoLayout> &CamposLayout();
// The line column of a field (the ICMS base's is named LinColBaseICMS).
QString ColunaLinha(const QString &campo);

// A field of a printed line (an invoice's item) at its place on the form:
// a text from its column, or a figure right-aligned in its mask's columns.
struct CampoNaLinha
{
    QString campo = {};     // its name in the layout ("Und", "Qtde")
    int coluna = 0;    // its column on the page (0: not printed)
    QString texto = {};     // what it prints
    QString mascara = {};   // a figure's mask; empty for a text
    // A figure whose mask holds fewer columns than its values (the
    // quantity's "##0"): it reaches left, up to its neighbour, before it
    // narrows in its mask's columns.
    bool salaAEsquerda = false;
};
// Where each field of a line prints, in the order the fields were given.
struct LugarNaLinha
{
    bool impresso = false;   // false: nothing to print, or no room
    bool direita = false;    // a figure: `coluna` is its last column
    int coluna = 0;
    int passo = 0;           // characters an inch
};
struct LinhaDisposta
{
    QList<LugarNaLinha> lugares;
    int falta = -1;    // the field with no room (-1: every field fits)
    int antes = -1;    // the field printed before it (-1: the paper's edge)
    int depois = -1;   // the field after it (-1: the paper's edge)
    bool cabe() const { return falta < 0; }
};
// Lays a line out so that every field keeps a whole blank (a column of the
// page's pitch `passoPadrao`) from the one before it and stays on the
// paper (up to `ultimaColuna`). A text prints from its column. A figure ends
// where its mask ends, at the first pitch of the page's, 17 and 20 cpi that
// holds it in its mask's columns, else in the room up to a blank after the
// field before it; else it moves right, the fewest columns, never closer
// than a blank to the next field's column. A field that nothing holds is
// `falta`: the line does not print.
LinhaDisposta DispoeLinha(const QList<CampoNaLinha> &campos, int ultimaColuna, int passoPadrao);
// Prints the fields where DispoeLinha laid them.
void ImprimeLinha(TextPrinter &p, int linha, const QList<CampoNaLinha> &campos, const LinhaDisposta &disposta);

// The figures of a note's item line as the note holds them.
struct ItemImpresso
{
    QString codigo, descricao, unidade;
    double quantidade = 0, preco = 0;
    qint64 total = 0;   // centavos
    double aliqICMS = 0, aliqIPI = 0, vlIPI = 0;
};

// One layout row: positions already moved by the layout's offset.
class LayoutNF
{
public:
    LayoutNF() = default;
    explicit LayoutNF(const QSqlRecord &linha) : m_r(linha) {}
    bool vazio() const { return m_r.isEmpty(); }
    int valor(const QString &coluna) const { return m_r.value(coluna).toInt(); }
    int col(const QString &campo) const;
    int lin(const QString &campo) const;
    int tam(const QString &campo) const { return valor(QStringLiteral("Tam") + campo); }
    // The layout places the field (line and column above 0); a field it
    // leaves at 0 is not printed, wherever the offset would move it.
    bool posicionado(const QString &campo) const;

    // Sets the page of the form up (lines and columns of the document,
    // 8 lines an inch, 12 characters an inch, accents removed, preview).
    void preparaPagina(TextPrinter &p) const;
    // Prints text at the field's line and column (cut to its width when
    // `corta` and the layout gives one).
    void imp(TextPrinter &p, const QString &campo, const QString &texto, bool corta = false,
             const TextStyle &estilo = {}) const;
    // A number with its mask at the field's position.
    void impval(TextPrinter &p, const QString &campo, const QString &mascara, double valor,
                const TextStyle &estilo = {}) const;

    // The last column of the page (the layout's, else 96).
    int ultimaColuna() const;

    // An item line of a note on this layout, each field at the layout's
    // column: the sale note's, or the service note's (description, unit,
    // quantity, price and total).
    enum class Linha { Venda, Servico };
    QList<CampoNaLinha> camposDoItem(Linha tipo, const ItemImpresso &item) const;
    LinhaDisposta dispoeItem(Linha tipo, const ItemImpresso &item) const;
    // Prints a line laid out by dispoeItem at `linha` (the running line).
    void imprimeItem(TextPrinter &p, int linha, Linha tipo, const ItemImpresso &item) const;
    // Why the item does not print on this layout, naming the columns its
    // figure has no room between and what it holds; empty when it prints.
    QString recusaDoItem(Linha tipo, const ItemImpresso &item) const;
    // Why this layout cannot hold every line a note may carry (the widest
    // quantity, unit, price, total, rates and IPI value the program takes,
    // the description at its width, a code of `maiorCodigo`), naming the
    // columns and what they must hold; empty when every line prints.
    QString recusaDoLayout(qint64 maiorCodigo) const;
    // The line of a note at its widest.
    static ItemImpresso ItemMaisLargo(qint64 maiorCodigo, int tamDescricao);

private:
    QSqlRecord m_r;
};

// The most an item's IPI rate and value take where the sale invoice prints
// them, a blank before each ("##,##0" and "##,##0.00" at 20 cpi).
inline constexpr double kMaiorTaxaIPIImpressa = 999.99;
inline constexpr double kMaiorIPIImpresso = 999999999.99;
// The rule of every box that takes an item's IPI rate (nfsaidasitens.aliqipi:
// the invoice's "% IPI", the editor's grid): IPI's table passes 100, and
// the rate must print whole in its cell.
RegraNumero RegraTaxaIPIDoItem();

// Whether `depois` lays a note's item line out otherwise than `antes`: a
// column of the line's fields, the description's width, the page's columns
// or the offset of the columns.
bool MudaALinhaDoItem(const LayoutNF &antes, const LayoutNF &depois);

// The pitch of the invoice's page, and the most characters an item's unit
// holds (nfsaidasitens.und).
inline constexpr int kPassoDaNota = 12;
inline constexpr int kTamanhoUnidadeNota = 5;

// The layout with that code (empty when there is none).
LayoutNF LeLayoutNF(int codLayout, QSqlDatabase db = Db::main());

// A note's quantity as the prints write it: the decimals it holds, none
// when it is whole.
extern const QString kMascaraQuantidadeNota;

// The message shown once when a note has more lines than its form holds.
extern const char kItensExcedidos[];
