/*
 * Gathers the goods, unfinished products and raw materials of one order and prints them as text
 * lists 96 columns wide. LeDadosOS runs the queries once into a DadosOS, and the print functions
 * take their rows from it. Each print calls cabecalho first, which sets up the page and its head,
 * then corpo, which opens the printer, walks the rows and closes it. The row callbacks write at
 * LinhaAtual, the line counter shared with the report code, and corpo alone moves it on between
 * rows. ImprimeOS drives it all by asking the user which lists to print.
 */
#include "impressoesos.h"
#include "tabelasgeracao.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "production/comum.h"
#include "shell/empresaatual.h"
#include "shell/quebratexto.h"
#include "shell/relatoriotexto.h"
#include "platform/textointeiro.h"

#include <functional>

const QString kFaltaEndereco = QStringLiteral("Existem itens que não tem endereçamento cadastrado.");

namespace {

// A description stops short of the quantity column.
constexpr int kDescricao = 58;

// Reads the column by the name `qt`, so each query whose rows are printed here has to give its
// summed quantity that alias.
QString quantidadeDoItem(const QSqlRecord &r)
{
    return FormatFloat(kMascaraQt, r.value(QStringLiteral("qt")).toDouble());
}

// Load 12 named Norte gives "12 - Norte", the tail of the titles below.
QString carregamento(const DadosOS &d)
{
    return QString::number(d.codlote) + QStringLiteral(" - ") + d.lote;
}

// The page head shared by the order prints: the company block, the page
// number, the title and the column heads on line 10.
void cabecalho(TextPrinter &rd, const QSqlRecord &empresa, const QString &titulo,
               const std::function<void()> &cabecas)
{
    const QString igual(96, QLatin1Char('=')), traco(96, QLatin1Char('-'));
    rd.setPageSize(66, 96);
    rd.setTitle(titulo);
    rd.setSemAcento(true);
    rd.setPreview(true);
    // The callback runs for each page, after this function has returned, so the texts, the company
    // row and `cabecas` are captured by value. `rd` is held by reference and has to outlive the
    // printing.
    rd.setPageStart([&rd, empresa, titulo, cabecas, igual, traco](int pagina) {
        rd.imp(1, 1, igual);
        rd.impc(2, 50, TextoDoCampo(empresa, "fantasia"));
        rd.imp(3, 15, QStringLiteral("CNPJ: ") + TextoDoCampo(empresa, "cnpj") + QStringLiteral(" INSCRIÇÃO ESTADUAL: ")
                          + TextoDoCampo(empresa, "ie"));
        rd.imp(4, 30, QStringLiteral("TELEFONE: ") + TextoDoCampo(empresa, "telefone") + QStringLiteral("  FAX: ")
                          + TextoDoCampo(empresa, "fax"));
        // Starting at column 20, 70 characters end on column 89, inside the 96 of the page.
        rd.imp(5, 20, CortaEmColunas(TextoDoCampo(empresa, "mensagem"), 70));
        rd.imp(6, 25, QStringLiteral("Página: ") + FormatFloat(QStringLiteral("##"), pagina) + QStringLiteral(" de &page&"));
        rd.imp(7, 1, igual);
        // The title names the load (up to 50 characters): centred on 45 it
        // has columns 1 to 89, and narrows when longer.
        rd.impc(8, 45, titulo, {.pitch = PassoQueCabe(titulo, 88)});
        rd.imp(9, 1, traco);
        cabecas();
        rd.imp(11, 1, traco);
    });
}

// Rows from line 12; a row that would fall after line 63 starts a new page
// (a list that fills the page exactly leaves no blank page behind).
void corpo(TextPrinter &rd, const QList<QSqlRecord> &linhas, const std::function<void(const QSqlRecord &)> &linha)
{
    // Opened only now because the page size and page start have to be set beforehand. An empty
    // list still opens and closes the printer.
    rd.abrir();
    LinhasRelatorio l(rd, 12, 63);
    for (const QSqlRecord &r : linhas) {
        // Tested before the row is written, not after, so a new page starts only when there is a
        // row to put on it.
        l.testaPagina();
        linha(r);
        // `linha` must write a single line and leave the counter alone; a row taking two lines
        // would be overwritten by the next.
        ++LinhaAtual;
    }
    rd.fechar();
}

// The heading starts at `colunaQuantidade` while the figures are right-aligned on column 85: at 80
// the word covers columns 80 to 89.
void cabecasPadrao(TextPrinter &rd, int colunaQuantidade)
{
    rd.imp(10, 1, QStringLiteral("Codigo"));
    rd.imp(10, 15, QStringLiteral("Descricao"));
    rd.imp(10, colunaQuantidade, QStringLiteral("Quantidade"));
}

void linhaPadrao(TextPrinter &rd, const QSqlRecord &r, const QString &descricao)
{
    rd.imp(LinhaAtual, 1, TextoDoCampo(r, "codigo"));
    // From column 15, 58 characters end on column 72, which leaves columns 73 to 85 for the
    // right-aligned quantity.
    rd.imp(LinhaAtual, 15, CortaEmColunas(descricao, kDescricao));
    rd.impd(LinhaAtual, 85, quantidadeDoItem(r));
}

} // namespace

// Finds the order's load first, since the goods come from the sales orders of that load, while
// unfinished products and raw materials come from rows stored under the order itself.
DadosOS LeDadosOS(Geracao g, int codos)
{
    DadosOS d;
    d.codos = codos;
    // The LEFT JOIN keeps an order whose load has no row in cadlote; its name then reads as an
    // empty text.
    const auto os = Db::first(QStringLiteral("SELECT o.lote, l.lote FROM cados AS o LEFT JOIN cadlote AS l ON l.codlote = o.lote"
                                             " WHERE o.codos = ?"),
                              {codos});
    // An unknown order comes back with just `codos` filled in and no list queried.
    if (!os)
        return d;
    d.codlote = os->value(0).toInt();
    d.lote = os->value(1).toString();
    // Only products with revenda = 'S' are listed, summed over the load's orders: 3 in one order
    // and 5 in another give one row of 8. The LEFT JOIN on the section keeps products that have
    // none.
    d.itens = Db::rows(QStringLiteral("SELECT pi.codprod, c.descricao, s.secao, SUM(pi.qt) AS qt FROM pedidoitens AS pi"
                                      " JOIN pedido AS p ON p.numped = pi.numped"
                                      " JOIN cadprod AS c ON c.codprod = pi.codprod AND c.revenda = 'S'"
                                      " LEFT JOIN cadsecao AS s ON s.codsecao = c.codsecao"
                                      " WHERE p.lote = ? GROUP BY pi.codprod, c.descricao, s.secao ORDER BY c.descricao"),
                       {d.codlote});
    // The generation decides table and column names. Names cannot be bound as query parameters, so
    // they go in through arg(), while the order number stays a bound value.
    const TabelasGeracao t = TabelasDe(g);
    // An unfinished product may stand on several rows of one order (one per
    // bill line): shown and printed once, summed.
    d.inacabados = Db::rows(QStringLiteral("SELECT i.codprodi AS codigo, u.descricao, u.%1 AS und, SUM(i.qt) AS qt"
                                           " FROM itensosinacabado AS i LEFT JOIN %2 AS u ON u.%3 = i.codprodi"
                                           " WHERE i.codos = ? GROUP BY i.codprodi, u.descricao, u.%1 ORDER BY u.descricao")
                                .arg(QLatin1String(t.undInacabado), QLatin1String(t.inacabado),
                                     QLatin1String(t.chaveInacabado)),
                            {codos});
    // The LEFT JOIN keeps a raw material whose own row is missing, with a null description, so its
    // quantity still shows in the list.
    d.materias = Db::rows(QStringLiteral("SELECT i.codmateriaprima AS codigo, m.descricao, m.%1 AS und, SUM(i.qt) AS qt"
                                         " FROM itensos AS i LEFT JOIN %2 AS m ON m.%3 = i.codmateriaprima"
                                         " WHERE i.codos = ? GROUP BY i.codmateriaprima, m.descricao, m.%1"
                                         " ORDER BY m.descricao")
                              .arg(QLatin1String(t.undMateria), QLatin1String(t.materia), QLatin1String(t.chaveMateria)),
                          {codos});
    // Inner joins here, unlike the list above: a raw material without an address row matching both
    // its address code and its product drops out silently. That is why ImprimeOS checks
    // faltaEndereco() before printing this list. Rows are ordered by address first, then by
    // description.
    d.enderecos = Db::rows(QStringLiteral("SELECT i.codmateriaprima AS codigo, m.descricao, SUM(i.qt) AS qt, e.predio, e.rua,"
                                          " e.nivel, e.apto FROM itensos AS i JOIN %1 AS m ON m.%2 = i.codmateriaprima"
                                          " JOIN cadendereco AS e ON e.codendereco = m.codendereco AND e.codprod = m.codprod"
                                          " WHERE i.codos = ? GROUP BY i.codmateriaprima, m.descricao, e.predio, e.rua,"
                                          " e.nivel, e.apto ORDER BY e.predio, e.rua, e.nivel, e.apto, m.descricao")
                               .arg(QLatin1String(t.materia), QLatin1String(t.chaveMateria)),
                           {codos});
    return d;
}

void ImprimeItensOS(TextPrinter &rd, const DadosOS &d, TelaOS tela, const QSqlRecord &empresa)
{
    // The screen picks the layout: MateriaisUsados prints the bare description, the other case
    // adds the section after it.
    const bool usados = tela == TelaOS::MateriaisUsados;
    cabecalho(rd, empresa,
              (usados ? QStringLiteral("ITENS A SEREM FABRICADOS DO CARREGAMENTO: ")
                      : QStringLiteral("ITENS A SEREM FABRICADOS DO CARREGAMENTO:"))
                  + carregamento(d),
              [&rd, usados] { cabecasPadrao(rd, usados ? 80 : 85); });
    // This query names its code column `codprod`, not `codigo`, so linhaPadrao cannot serve these
    // rows.
    corpo(rd, d.itens, [&rd, usados](const QSqlRecord &r) {
        rd.imp(LinhaAtual, 1, TextoDoCampo(r, "codprod"));
        const QString descricao =
            usados ? TextoDoCampo(r, "descricao") : TextoDoCampo(r, "descricao") + QStringLiteral(" - ") + TextoDoCampo(r, "secao");
        // The cut comes after the section is appended, so a long description loses the section
        // first: with 58 characters or more nothing of it is printed.
        rd.imp(LinhaAtual, 15, CortaEmColunas(descricao, kDescricao));
        rd.impd(LinhaAtual, 85, quantidadeDoItem(r));
    });
}

void ImprimeInacabadosOS(TextPrinter &rd, const DadosOS &d, TelaOS tela, const QSqlRecord &empresa)
{
    cabecalho(rd, empresa,
              (tela == TelaOS::MateriaisUsados ? QStringLiteral("PRODUTOS INACABADOS A SEREM FABRICADOS DO CARREGAMENTO: ")
                                               : QStringLiteral("PRODUTOS INACABADOS A SEREM FABRICADOS NO CARREGAMENTO: "))
                  + carregamento(d),
              [&rd] { cabecasPadrao(rd, 80); });
    corpo(rd, d.inacabados, [&rd](const QSqlRecord &r) { linhaPadrao(rd, r, TextoDoCampo(r, "descricao")); });
}

namespace {

// Shared by the raw-material list with and without addresses, so both carry the same title for a
// given screen.
QString tituloMateria(const DadosOS &d, TelaOS tela)
{
    return (tela == TelaOS::MateriaisUsados ? QStringLiteral("MATERIA-PRIMA A SER UTILIZADA DO CARREGAMENTO: ")
                                            : QStringLiteral("MATERIA-PRIMA A SER UTILIZADA NO CARREGAMENTO: "))
        + carregamento(d);
}

} // namespace

void ImprimeMateriaOS(TextPrinter &rd, const DadosOS &d, TelaOS tela, const QSqlRecord &empresa)
{
    cabecalho(rd, empresa, tituloMateria(d, tela), [&rd] { cabecasPadrao(rd, 80); });
    corpo(rd, d.materias, [&rd](const QSqlRecord &r) { linhaPadrao(rd, r, TextoDoCampo(r, "descricao")); });
}

void ImprimeMateriaEnderecoOS(TextPrinter &rd, const DadosOS &d, TelaOS tela, const QSqlRecord &empresa)
{
    // The four address columns and the quantity in front of them have to fit
    // the 96 columns of the page: the quantity ends on column 71 and the
    // address columns step by 6 from 73.
    constexpr int kQt = 71, kPredio = 73, kRua = 79, kNivel = 85, kApto = 91;
    cabecalho(rd, empresa, tituloMateria(d, tela), [&rd] {
        rd.imp(10, 1, QStringLiteral("Codigo"));
        rd.imp(10, 15, QStringLiteral("Descricao"));
        rd.impd(10, kQt, QStringLiteral("Quantidade"));
        rd.imp(10, kPredio, QStringLiteral("Predio"));
        rd.imp(10, kRua, QStringLiteral("Rua"));
        rd.imp(10, kNivel, QStringLiteral("Nivel"));
        rd.imp(10, kApto, QStringLiteral("Apto"));
    });
    corpo(rd, d.enderecos, [&rd](const QSqlRecord &r) {
        rd.imp(LinhaAtual, 1, TextoDoCampo(r, "codigo"));
        // Cut at 45 rather than kDescricao because the quantity ends earlier here: the text stops
        // at column 59, leaving 60 to 71 for the figure.
        rd.imp(LinhaAtual, 15, CortaEmColunas(TextoDoCampo(r, "descricao"), 45));
        rd.impd(LinhaAtual, kQt, quantidadeDoItem(r));
        rd.imp(LinhaAtual, kPredio, TextoDoCampo(r, "predio"));
        rd.imp(LinhaAtual, kRua, TextoDoCampo(r, "rua"));
        rd.imp(LinhaAtual, kNivel, TextoDoCampo(r, "nivel"));
        rd.imp(LinhaAtual, kApto, TextoDoCampo(r, "apto"));
    });
}

void ImprimeOS(const DadosOS &d, TelaOS tela, QWidget *parent)
{
    // With no company for the session the head gets an empty record, and printing goes on.
    const QSqlRecord empresa = EmpresaDaSessao().value_or(QSqlRecord());
    ProgressoRelatorio progresso(parent, QStringLiteral("Imprimindo..."), 3);
    if (Dialogs::question(QStringLiteral("Deseja imprimir os itens a serem fabricados?"))) {
        // Each list has a printer of its own, gone before the next question, so page settings and
        // the page-start callback do not carry over.
        TextPrinter rd;
        ImprimeItensOS(rd, d, tela, empresa);
    }
    // The progress moves on whether the list was printed or declined.
    progresso.passo(1);
    if (Dialogs::question(QStringLiteral("Deseja imprimir a relação de Produtos Inacabados?"))) {
        TextPrinter rd;
        ImprimeInacabadosOS(rd, d, tela, empresa);
    }
    progresso.passo(2);
    if (Dialogs::question(QStringLiteral("Deseja imprimir a relação de matéria-prima?"))) {
        TextPrinter rd;
        // Declining the addresses prints the plain list. Accepting them while faltaEndereco()
        // holds gives just the warning and no raw-material list at all; the user has to start
        // again and decline the addresses to get one.
        if (!Dialogs::question(QStringLiteral("Deseja incluir endereço do produto?")))
            ImprimeMateriaOS(rd, d, tela, empresa);
        else if (d.faltaEndereco())
            Dialogs::warning(kFaltaEndereco, QStringLiteral("Atenção"));
        else
            ImprimeMateriaEnderecoOS(rd, d, tela, empresa);
    }
    progresso.passo(3);
}
