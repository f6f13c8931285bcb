#pragma once
#include "platform/leituranumeros.h"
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

    // A column of an item line: the running line `linha`, the field's column
    // (not printed when the layout leaves the column at 0).
    void impItem(TextPrinter &p, int linha, const QString &campo, const QString &texto) const;
    // A figure of an item line already written (a price or a rate with the
    // decimals it holds, FormatarPreco, FormatarTaxa; money from its
    // centavos), right-aligned in its mask's columns from the field's
    // column, at a smaller pitch when wider. `figuras` are the figures of
    // the line, each field with its mask (the quantity's "##0" among them):
    // where the box of the one before it on the line ends right before this
    // one's, or over it (the IPI rate's "##,##0" ends where the IPI value's
    // box begins), the figure keeps a whole blank of its own pitch before it
    // inside its box, so that the two never read as one number.
    struct FiguraItem
    {
        QString campo;
        QString mascara;
    };
    void impFiguraItem(TextPrinter &p, int linha, const QString &campo, const QString &texto,
                       const QList<FiguraItem> &figuras) const;
    // An item's quantity at Qtde with the decimals it holds (2,5; 999,999;
    // 10), never rounded to a whole unit: a line must multiply out to its
    // total. It ends where the layout's "##0" ends and reaches left, a blank
    // after the field printed before it on the line (the unit's five
    // columns, the fiscal class's two, the description's width, the code's
    // eleven), narrowing when that room does not hold it.
    // Given the line's unit as printed, the figure never meets it: where the
    // layout's columns reach back over the unit, it takes the room the unit
    // leaves, a blank after it, or grows right up to a blank before the
    // price's box.
    void impQuantidadeItem(TextPrinter &p, int linha, double quantidade, const QString &unidade = QString()) const;
    // The columns the quantity's box takes on its line (at least the
    // layout's three).
    int salaQuantidade() const;
    // The columns left to it after the unit's own `colunasDaUnidade` and a
    // blank (may be fewer than three, or none).
    int salaQuantidade(int colunasDaUnidade) const;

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
// The rule of every box that takes an item's IPI rate (nfsaidasitens.aliqipi:
// the invoice's "% IPI", the editor's grid): IPI's table passes 100, and
// the rate must print whole in its cell.
RegraNumero RegraTaxaIPIDoItem();

// The layout with that code (empty when there is none).
LayoutNF LeLayoutNF(int codLayout, QSqlDatabase db = Db::main());

// A note's quantity as the prints write it: the decimals it holds, none
// when it is whole.
extern const QString kMascaraQuantidadeNota;

// The message shown once when a note has more lines than its form holds.
extern const char kItensExcedidos[];
