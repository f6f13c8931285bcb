/*
 * Prints a quote, a service order, a list of orders and a sheet of an order's item photos. The
 * first three write at fixed lines and columns of a TextPrinter: abre sets the page, a page-start
 * callback draws the heading, a loop advances the line counter and turns full pages, and the foot
 * follows. Their overloads that take a printer leave it open; the others create one, fill it and
 * show the preview. The callbacks hold references to local variables, so they are set before abrir
 * and removed before the function returns. The photo sheet is painted page by page, from the same
 * text boxes that its layout check measures.
 */
#include "imprimeconsulta.h"

#include "imprimeservico.h"
#include "imprimevenda.h"
#include "parametrosvenda.h"

#include "masterdata/produtoregras.h"
#include "platform/caixastexto.h"
#include "platform/clock.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/printcheck.h"
#include "platform/textpage.h"
#include "platform/textointeiro.h"
#include "shell/quebratexto.h"

#include <QFileInfo>
#include <algorithm>
#include <QPainter>
#include <QPageSize>

namespace ImpressaoConsulta {

namespace {

const QString kMoeda = QStringLiteral("##,##0.00");
const QString kTres = QStringLiteral("##,##0.000");
// From column 2, 94 dashes end at column 95 of the page's 96.
const QString kTracejada = QString(94, QLatin1Char('-'));
constexpr double kSalaEsquerda = 67;   // columns 2 to 68
constexpr double kSalaDireita = 27;    // columns 70 to 96
// Rooms of the line grid's text cells: from where the text starts to the
// stroke of the next rule.
constexpr double kSalaReferencia = 5.2;   // 6 to the rule at 11, clear of its stroke
constexpr double kSalaUnidade = 2.2;      // 46 to the rule at 48

// A null or invalid date prints as blank.
QString data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The header every page of the order documents shares; the quote fills the
// tax numbers, the service print writes its own spelling.
struct Cabecalho
{
    QString titulo;
    qint64 numped = 0;
    int codcli = 0;
    QString cliente, endereco, numero, cidade, bairro, tel1, cep;
    QDate dtpedido;
    // cabecalhoDe leaves these two empty. ImprimeOrcamento fills them from cadcliente; the service
    // print does not, so its header shows the labels alone.
    QString cnpjCpf, ieRg;
    bool servico = false;
};

// The order's header fields as read for the print; a gross order's title
// gets " - BRUTO".
Cabecalho cabecalhoDe(const ImpressaoVenda::Dados &d, qint64 numped, const QString &titulo)
{
    Cabecalho c;
    c.titulo = d.bruto ? titulo + QStringLiteral(" - BRUTO") : titulo;
    c.numped = numped;
    c.codcli = d.codcli;
    c.cliente = d.cliente;
    c.endereco = d.endereco;
    c.numero = d.numero;
    c.cidade = d.cidade;
    c.bairro = d.bairro;
    c.tel1 = d.tel1;
    c.cep = d.cep;
    c.dtpedido = d.dtpedido;
    return c;
}

void cabecalho(TextPrinter &tp, const Cabecalho &c, int pagina, double indice)
{
    tp.impc(2, 48, c.titulo, {.expanded = true});
    tp.impd(2, 88, QStringLiteral("Página: %1 de &page&").arg(pagina), {.pitch = 20});
    tp.imp(3, 1, QStringLiteral("= ").repeated(48));
    // Left fields in the 67 columns before the right ones at 70, these in
    // the 27 up to the page's edge: a longer one narrows.
    ImpressaoVenda::TextoNaSala(tp, 4, 2, QStringLiteral("Cliente....: ") + c.cliente, kSalaEsquerda);
    tp.imp(4, 70, QStringLiteral("Cod. Cli...: ") + QString::number(c.codcli));
    // The comma and the number are printed just when there is an address, so a customer without
    // one shows the bare label.
    ImpressaoVenda::TextoNaSala(tp, 5, 2,
                                (c.servico ? QStringLiteral("Endereço...: ") : QStringLiteral("Endereco...: "))
                                    + (c.endereco.isEmpty() ? QString() : c.endereco + QStringLiteral(", ") + c.numero),
                                kSalaEsquerda);
    tp.imp(5, 70, QStringLiteral("Pedido.....: ") + QString::number(c.numped));
    ImpressaoVenda::TextoNaSala(tp, 6, 2, QStringLiteral("Cidade.....: ") + c.cidade, kSalaEsquerda);
    tp.imp(6, 70, QStringLiteral("Data.......: ") + data(c.dtpedido));
    ImpressaoVenda::TextoNaSala(tp, 7, 2, QStringLiteral("Bairro.....: ") + c.bairro, kSalaEsquerda);
    ImpressaoVenda::TextoNaSala(tp, 7, 70, QStringLiteral("Fone.......: ") + c.tel1, kSalaDireita);
    ImpressaoVenda::TextoNaSala(tp, 8, 2, QStringLiteral("CNPJ/CPF...: ") + c.cnpjCpf, kSalaEsquerda);
    ImpressaoVenda::TextoNaSala(tp, 8, 70, QStringLiteral("CEP........: ") + c.cep, kSalaDireita);
    tp.imp(9, 2, c.servico ? QStringLiteral("Observaçao.: ") : QStringLiteral("Observacao.: "));
    ImpressaoVenda::TextoNaSala(tp, 9, 70, QStringLiteral("IE/RG......: ") + c.ieRg, kSalaDireita);
    tp.imp(10, 2, kTracejada);
    tp.imp(11, 2, QStringLiteral("INDICE: ") + FormatFloat(kMoeda, indice));
    tp.imp(12, 2, kTracejada);
    tp.imp(14, 2, kTracejada);
}

// The page is 66 lines at 6 to the inch (11 inches) by 96 columns at 12 to the inch (8 inches).
// The fixed columns and line limits of the prints below count on these values, so this is called
// before abrir.
void abre(TextPrinter &tp)
{
    tp.setPageSize(66, 96);
    tp.setDefaultPitch(12);
    tp.setLinesPerInch(6);
    tp.setSemAcento(true);
}

// Draws the vertical rules on one text line. Callers repeat it for the lines of a tall cell and
// for the empty lines down to the foot, so the grid has no gaps.
void separadores(TextPrinter &tp, int linha, const QList<int> &colunas)
{
    for (int col : colunas)
        tp.imp(linha, col, QStringLiteral("|"));
}

// The description cell: 36 characters and the line's note, or 46, in the
// room before the next rule (33.4 columns in the quote, 36.4 in the
// service); narrower or over more lines when longer.
ImpressaoVenda::TextoEmCelula descricao(const QString &texto, const QString &obs, double sala)
{
    // The cut falls on the description and not on the note: 50 characters with the note "azul"
    // give 36 + 3 + 4 = 43, and without a note 46. A note of spaces counts as none.
    return ImpressaoVenda::NaCelula(obs.trimmed().isEmpty() ? CortaEmColunas(texto, 46) : CortaEmColunas(texto, 36) + QStringLiteral(" | ") + obs,
                                    sala, 17);
}

// A page break of the line grid: dashes, "Continua...." and dashes from
// `linha` (`recuo`: where the last dashes start), then a new page.
void continua(TextPrinter &tp, int linha, int colunaTracejada, int recuo)
{
    // Takes three lines from linha on, so a quote page that is full at 48 gets them on 49 to 51.
    // The new page's heading is drawn by the page-start callback; the caller must then set its own
    // line counter back to 15.
    tp.imp(linha, colunaTracejada, kTracejada);
    tp.imp(linha + 1, 1, QStringLiteral("Continua...."));
    // Starting at column 12 the dashes lose 10 of their 94, and the 84 left end at column 95,
    // where a full row started at column 2 ends. At column 1 or 2 the full row is used.
    tp.imp(linha + 2, recuo, recuo > 2 ? CortaEmColunas(kTracejada, kTracejada.size() - (recuo - 2)) : kTracejada);
    tp.novapagina();
}

// Title and preview are set before fechar ends the print. The overloads that receive a printer do
// not come here, so their caller decides how the document is finished.
void mostra(TextPrinter &tp, const QString &titulo)
{
    tp.setTitle(titulo);
    tp.setPreview(true);
    tp.fechar();
}

} // namespace

void ImprimeOrcamento(TextPrinter &tp, qint64 numped, const QString &usuario, QSqlDatabase db)
{
    const ImpressaoVenda::Dados d = ImpressaoVenda::LeDados(numped, usuario, db);
    Cabecalho c = cabecalhoDe(d, numped, QStringLiteral("ORÇAMENTO"));
    if (const auto doc = Db::first(QStringLiteral("SELECT cpf, cnpj, rg, ie FROM cadcliente WHERE codcli = ?"), {d.codcli},
                                   db)) {
        const QString cpf = doc->value(0).toString().trimmed();
        const QString rg = doc->value(2).toString().trimmed();
        // More than 6 characters counts as a filled number: an 11-digit cpf is printed, while an
        // empty one, or a remnant of 6 characters or fewer, gives way to the cnpj. The rg and ie
        // below follow the same rule. A customer not found leaves both fields empty.
        c.cnpjCpf = ContaCaracteres(cpf) > 6 ? cpf : doc->value(1).toString().trimmed();
        c.ieRg = ContaCaracteres(rg) > 6 ? rg : doc->value(3).toString().trimmed();
    }
    const QList<int> &colunas = ImpressaoVenda::RegrasDaGrade();
    // Index of the item the next page would start with. The page heading reads it through the
    // callback, so it has to be up to date before any page turn.
    int atual = 0;
    abre(tp);
    tp.setPageStart([&](int pagina) {
        // When the foot goes alone to a new page, atual is already one past the end: with 3 items
        // it is 3, and qMin brings it back to 2, the last item. A quote without items uses the
        // order's own index.
        const double indice = d.itens.isEmpty() ? d.indice : d.itens.at(qMin(atual, int(d.itens.size()) - 1)).indice;
        cabecalho(tp, c, pagina, indice);
        tp.imp(13, 2, QStringLiteral("SEQ"));
        tp.imp(13, 7, QStringLiteral("REF."));
        tp.impc(13, 29, QStringLiteral("DESCRICAO"));
        tp.imp(13, 46, QStringLiteral("UN"));
        tp.impc(13, 52, QStringLiteral("QTDE"));
        tp.impc(13, 60, QStringLiteral("IND./GR"));
        tp.imp(13, 66, QStringLiteral("UNIT."));
        ImpressaoVenda::CabecaDoDesconto(tp);
        tp.impc(13, 83, QStringLiteral("LIQ."));
        tp.impc(13, 92, QStringLiteral("TOTAL"));
        // mid(1, 9) skips the first rule, so the line of titles has no stroke at the grid's left
        // edge, unlike the item lines.
        separadores(tp, 13, colunas.mid(1, 9));
    });
    tp.abrir();
    // Written after abrir and not in the callback, so the note appears on the first page alone.
    // Its 90 characters and the label make 96, which at 17 to the inch take about 68 columns, from
    // 20 to about 87.
    tp.impf(11, 20, QStringLiteral("OBS.: ") + CortaEmColunas(d.obs1, 90), {.pitch = 17});
    int linha = 15;
    double liquido = 0, pecas = 0, corrente = 0, miudeza = 0;
    for (int i = 0; i < d.itens.size(); ++i) {
        const ImpressaoVenda::Item &it = d.itens.at(i);
        const QString texto = d.bruto ? QStringLiteral("BRUTO - ") + it.descricao : it.descricao;
        // A text longer than its cell goes on over the next lines of it; a
        // line so taller that would pass the grid's last line starts the
        // next page.
        const ImpressaoVenda::TextoEmCelula desc = descricao(texto, it.obs, 33.2);
        const ImpressaoVenda::TextoEmCelula ref = ImpressaoVenda::NaCelula(it.referencia, kSalaReferencia, 17);
        const ImpressaoVenda::TextoEmCelula und = ImpressaoVenda::NaCelula(it.und, kSalaUnidade, 17);
        // The item is as tall as its tallest cell, and the next item starts below all three.
        const int altura = int(std::max({desc.linhas.size(), ref.linhas.size(), und.linhas.size()}));
        if (altura > 1 && linha > 15 && linha + altura - 1 > 48) {
            continua(tp, linha, 1, 1);
            linha = 15;
        }
        ImpressaoVenda::ImprimeCelula(tp, linha, 12, desc);
        for (int l = linha; l < linha + altura; ++l)
            separadores(tp, l, colunas);
        ImpressaoVenda::NumeroDaLinha(tp, linha, i + 1);
        ImpressaoVenda::ImprimeCelula(tp, linha, 6, ref);
        ImpressaoVenda::ImprimeCelula(tp, linha, 46, und);
        // Net price of one unit: 10 pieces at 5,00 with a 10 % discount have a net of 45,00 and
        // show 4,500. Without a discount the unit price is shown as stored, and a quantity of 0
        // falls back to it instead of dividing by zero.
        const double unit = (it.vldesc != 0 && it.qt != 0) ? it.vlliq / it.qt : it.punit;
        // The unit and net columns carry the stored price and the price after discount. A gross
        // order prints 0 for the grams, as LinhasGrade does in the screen's grid.
        ImpressaoVenda::NumerosDaLinha(tp, linha,
                                       {FormatFloat(QStringLiteral("#,##0.000"), it.qt),
                                        FormatFloat(kTres, d.bruto ? 0.0 : it.indouro), FormatFloat(kTres, it.punit),
                                        FormatFloat(kTres, it.vldesc), FormatFloat(kTres, unit), FormatFloat(kMoeda, it.vlliq)},
                                       17);
        // Moves to the item's last line; the increment at the end of the loop then steps past it.
        // An item of 3 lines at 20 goes to 22, and the next one starts at 23.
        linha += altura - 1;
        liquido += it.vlliq;
        pecas += it.qt;
        // A product of neither class C nor M still counts in the net value, so the two class
        // totals may add up to less than it.
        if (it.cormiudeza.trimmed().toUpper() == QLatin1String("C"))
            corrente += it.vlliq;
        else if (it.cormiudeza.trimmed().toUpper() == QLatin1String("M"))
            miudeza += it.vlliq;
        // Set before the page turn below, because continua runs the heading callback, which must
        // find the next item and not the one just printed.
        atual = i + 1;
        // A full page turns also after the last line: the foot goes to the next page.
        if (++linha > 48) {
            continua(tp, linha, 1, 1);
            linha = 15;
        }
    }
    for (int l = linha; l <= 49; ++l)
        separadores(tp, l, colunas);
    const double totalBruto = d.totalBruto;
    tp.imp(50, 2, kTracejada);
    tp.impf(51, 2, QStringLiteral("QTDE. ITENS: ") + QString::number(d.itens.size()), {.pitch = 17});
    // Rounding to 3 decimals removes the residue of adding doubles, and the thousands points are
    // taken out. The room of 19 columns ends at 20, clear of the class totals that start at 22.
    ImpressaoVenda::TextoNaSala(tp, 52, 2,
                                QStringLiteral("QTDE. PEÇAS: ")
                                    + FormatFloat(QString(), Arredonda(pecas, 3)).remove(QLatin1Char('.')),
                                19, {.pitch = 17});
    tp.impf(51, 22, QStringLiteral("Vl Corrente: ") + FormatFloat(kMoeda, corrente), {.pitch = 17});
    tp.impf(52, 22, QStringLiteral("Vl Miudeza.: ") + FormatFloat(kMoeda, miudeza), {.pitch = 17});
    tp.impf(51, 48, QStringLiteral("Vl Bruto...: ") + FormatFloat(kMoeda, totalBruto), {.pitch = 17});
    // The discount is the difference between the order's gross total and the sum of the net lines,
    // not a sum of the lines' discount fields: 100,00 gross and 90,00 net give 10,00.
    tp.impf(52, 48, QStringLiteral("Vl Desconto: ") + FormatFloat(kMoeda, totalBruto - liquido), {.pitch = 17});
    tp.impf(51, 82, QStringLiteral("Valor Líquido:"), {.bold = true});
    ImpressaoVenda::TotalExpandido(tp, 52, 78, FormatFloat(kMoeda, liquido));
    // Words that one line does not hold take the next ones; the rest of the
    // foot moves down as many.
    const int m = ImpressaoVenda::ValorPorExtensoNaSala(tp, 53, 2, liquido, 95, {.pitch = 17, .italic = true}) - 1;
    // Words that fit on one line give m = 0 and a foot from 54 to 60; with two lines m is 1 and
    // the last dashes move to 61, still within the 66 lines.
    tp.imp(54 + m, 2, kTracejada);
    for (int l = 55 + m; l <= 59 + m; ++l)
        tp.imp(l, 48, QStringLiteral("|"));
    ImpressaoVenda::Assinatura(tp, d.cliente,
                               QStringLiteral("Impresso por: ") + usuario + QStringLiteral("  em: ")
                                   + Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                               20, 12, m);
    tp.imp(60 + m, 2, kTracejada);
    // The callback refers to d, c, atual and colunas of this call. The printer outlives them, so a
    // page started later by the caller would read variables that no longer exist.
    tp.setPageStart({});
}

void ImprimeOrcamento(qint64 numped, const QString &usuario)
{
    TextPrinter tp;
    ImprimeOrcamento(tp, numped, usuario);
    mostra(tp, QStringLiteral("Orçamento"));
}

// Writes the service order on the given printer without closing it. Unlike the quote it also
// changes the database: the index of the first printed line is stored in the order before the data
// are read.
void ImprimeServico(TextPrinter &tp, qint64 numped, const QString &usuario, QSqlDatabase db)
{
    // The printed order takes the gold index of its first line.
    const QVariant indice = Db::scalar(QStringLiteral("SELECT i.indice FROM pedidoitens i"
                                                      " LEFT JOIN cadprod p ON p.codprod = i.codprod WHERE i.numped = ?"
                                                      " ORDER BY p.Referencia, p.descricao, i.coditem LIMIT 1"),
                                       {numped}, db);
    // Runs before LeDados, so what that reads comes after the change. An order without lines
    // yields no index and keeps the one it has. The lookup sorts as the item query below does,
    // which makes its row the first one printed; change both orders together.
    if (indice.isValid())
        Db::exec(QStringLiteral("UPDATE pedido SET indice = ? WHERE numped = ?"), {indice.toDouble(), numped}, db);
    const ImpressaoVenda::Dados d = ImpressaoVenda::LeDados(numped, usuario, db);
    // mobra is the net value per weight and per index, less the product's indbanho: 600 over 10
    // out and index 200 gives 0,3, and less 0,1 leaves 0,2. With no weight out, IFNULL falls back
    // to the weight in; with neither weight, or index 0, the result is null and reads as 0. banho
    // and maodeobra multiply the line's own indices by the weight out, or by the weight in when
    // that is 0.
    const auto itens = Db::rows(
        QStringLiteral("SELECT p.Referencia, IF(ped.VENDABRUTO = 'S', CONCAT('BRUTO - ', p.descricao), p.descricao)"
                       " AS descricao, i.obs, IFNULL(i.kgentrada, 0) AS kgentrada, IFNULL(i.kgsaida, 0) AS kgsaida,"
                       " IFNULL(p.indbanho, 0) AS indbanho, IFNULL(i.vlliq, 0) AS vlliq,"
                       " IF(p.vendaemouro = 'S', IFNULL(i.vlliq / NULLIF(i.kgsaida, 0) / NULLIF(i.indice, 0)"
                       "   - p.indbanho, i.vlliq / NULLIF(i.kgentrada, 0) / NULLIF(i.indice, 0) - p.indbanho), 0)"
                       "   AS mobra, IFNULL(i.indbanho, 0) * IF(IFNULL(i.kgsaida, 0) = 0, i.kgentrada, i.kgsaida)"
                       "   AS banho, IFNULL(i.indmaodeobra, 0) * IF(IFNULL(i.kgsaida, 0) = 0, i.kgentrada, i.kgsaida)"
                       "   AS maodeobra, i.vendaemouro"
                       " FROM pedidoitens i JOIN pedido ped ON ped.numped = i.numped"
                       " LEFT JOIN cadprod p ON p.codprod = i.codprod WHERE i.numped = ?"
                       " ORDER BY p.Referencia, p.descricao, i.coditem"),
        {numped}, db);
    Cabecalho c = cabecalhoDe(d, numped, QStringLiteral("SERVIÇOS"));
    c.servico = true;
    const QList<int> &colunas = ImpressaoServico::RegrasDaGrade();
    // One index heads every page here, whereas the quote's heading follows the item its page
    // begins with.
    const double indicePedido = indice.isValid() ? indice.toDouble() : d.indice;
    abre(tp);
    tp.setPageStart([&](int pagina) {
        cabecalho(tp, c, pagina, indicePedido);
        tp.imp(13, 2, QStringLiteral("SEQ"));
        tp.imp(13, 6, QStringLiteral("REF."));
        tp.impc(13, 31, QStringLiteral("DESCRIÇAO"));
        tp.imp(13, 49, QStringLiteral("Kg ENT."));
        tp.imp(13, 57, QStringLiteral("Kg SAI."));
        ImpressaoServico::CabecasDosNumeros(tp);
        separadores(tp, 13, colunas.mid(1, 8));
    });
    tp.abrir();
    tp.impf(11, 20, QStringLiteral("OBS.: ") + CortaEmColunas(d.obs1, 90), {.pitch = 17});
    const QString kg = QStringLiteral("#####0,000");
    int linha = 15;
    double entrada = 0, saida = 0, banho = 0, mobra = 0, total = 0;
    for (int i = 0; i < itens.size(); ++i) {
        const QSqlRecord &r = itens.at(i);
        const double kgEnt = r.value(QStringLiteral("kgentrada")).toDouble();
        const double kgSai = r.value(QStringLiteral("kgsaida")).toDouble();
        const double vlliq = r.value(QStringLiteral("vlliq")).toDouble();
        const ImpressaoVenda::TextoEmCelula desc =
            descricao(r.value(QStringLiteral("descricao")).toString(), r.value(QStringLiteral("obs")).toString(), 36.2);
        const ImpressaoVenda::TextoEmCelula ref =
            ImpressaoVenda::NaCelula(r.value(QStringLiteral("Referencia")).toString(), kSalaReferencia, 17);
        const int altura = int(std::max(desc.linhas.size(), ref.linhas.size()));
        if (altura > 1 && linha > 15 && linha + altura - 1 > 47) {
            continua(tp, linha, 2, 12);
            linha = 15;
        }
        ImpressaoVenda::ImprimeCelula(tp, linha, 12, desc);
        for (int l = linha; l < linha + altura; ++l)
            separadores(tp, l, colunas);
        ImpressaoVenda::NumeroDaLinha(tp, linha, i + 1, 17);
        ImpressaoVenda::ImprimeCelula(tp, linha, 6, ref);
        // Each number from its cell's first column, in the room before the
        // next rule.
        const auto numero = [&](int celula, const QString &texto) {
            // The text starts one column after its rule and may run 0.4 of a column past the start
            // of the next rule's column: for rules at 40 and 50 it would start at 41 with a room
            // of 9.4.
            const int col = colunas.at(celula) + 1;
            ImpressaoVenda::NumeroAEsquerda(tp, linha, col, texto, 17, colunas.at(celula + 1) - col + 0.4);
        };
        numero(3, FormatFloat(kg, kgEnt));
        // A line with no weight out leaves this cell blank, while a weight in of 0 is printed.
        if (kgSai != 0)
            numero(4, FormatFloat(kg, kgSai));
        // This column shows the product's indbanho, while the banho total at the foot comes from
        // the one stored in the order line, so the two need not agree.
        numero(5, FormatFloat(QStringLiteral("#,##0.0000"), r.value(QStringLiteral("indbanho")).toDouble()));
        numero(6, FormatFloat(QStringLiteral("#,##0.0000"), r.value(QStringLiteral("mobra")).toDouble()));
        // Net value per weight, over the weight out when there is one and the weight in otherwise:
        // 250,00 with nothing out and 100 in gives 2,500. With both at 0 the cell shows 0.
        const double gramas = kgSai != 0 ? kgSai : kgEnt;
        numero(7, FormatFloat(kTres, gramas != 0 ? Arredonda(vlliq / gramas, 4) : 0.0));
        numero(8, FormatFloat(kMoeda, vlliq));
        linha += altura - 1;
        entrada += kgEnt;
        saida += kgSai;
        total += vlliq;
        // This is the order line's vendaemouro, while the mobra column tests the product's. Lines
        // without 'S' add to the weights but not to these two sums.
        if (r.value(QStringLiteral("vendaemouro")).toString().trimmed() == QLatin1String("S")) {
            banho += r.value(QStringLiteral("banho")).toDouble();
            mobra += r.value(QStringLiteral("maodeobra")).toDouble();
        }
        if (++linha > 47) {
            continua(tp, linha, 2, 12);
            linha = 15;
        }
    }
    for (int l = linha; l <= 48; ++l)
        separadores(tp, l, colunas);
    // The foot prints the net value stored in the order, not a sum of the rows above; the amount
    // in words and the AU figure start from the same value.
    const double liquido = Db::scalar(QStringLiteral("SELECT IFNULL(vlliquido, 0) FROM pedido WHERE numped = ?"), {numped}, db)
                               .toDouble();
    ImpressaoVenda::NumeroAEsquerda(tp, 48, colunas.at(3) + 1, FormatFloat(kg, entrada));
    ImpressaoVenda::NumeroAEsquerda(tp, 48, colunas.at(4) + 1, FormatFloat(kg, saida));
    tp.imp(49, 2, kTracejada);
    for (int col : {2, 39, 78})
        tp.linhaVertical(col, 50, 52);
    tp.linhaHorizontal(52, 3, 77);
    tp.imp(50, 4, QStringLiteral("Banho:"));
    tp.imp(50, 11, FormatFloat(kTres, banho));
    tp.imp(50, 42, QStringLiteral("Mao de Obra:"));
    tp.imp(50, 54, FormatFloat(kTres, mobra));
    tp.imp(50, 80, QStringLiteral("Valor Total:"));
    // From 84 to the page's edge; one of 100.000.000,00 starts as far left
    // as it needs, down to 83 (clear of "R$:" and "AU:"); one wider still
    // (1.000.000.000,00) narrows there.
    const auto totalFinal = [&tp](int linha, double valor) {
        const QString texto = FormatFloat(kMoeda, valor);
        const int col = std::max(83, std::min(84, tp.columns() - int(texto.size()) + 1));
        tp.impNaCaixa(linha, col, tp.columns() - col + 1, texto, {.bold = true});
    };
    tp.imp(51, 80, QStringLiteral("R$:"));
    totalFinal(51, liquido);
    tp.imp(52, 80, QStringLiteral("AU:"));
    // Cut to two decimals, not rounded: 2000,00 at index 300 is 6,666... and prints 6,66. An index
    // of 0 prints 0 instead of dividing.
    totalFinal(52, indicePedido != 0 ? std::trunc(liquido / indicePedido * 100.0) / 100.0 : 0.0);
    const int m = ImpressaoVenda::ValorPorExtensoNaSala(tp, 53, 2, liquido, 95, {.italic = true}) - 1;
    tp.imp(54 + m, 2, kTracejada);
    for (int l = 55 + m; l <= 59 + m; ++l)
        tp.imp(l, 48, QStringLiteral("|"));
    tp.imp(56 + m, 49, QString(46, QLatin1Char('_')));
    ImpressaoVenda::TextoNaSala(tp, 57 + m, 49, d.cliente, tp.columns() - 48);
    ImpressaoVenda::TextoNaSala(tp, 59 + m, 50,
                                QStringLiteral("Impresso por: ") + usuario + QStringLiteral("  em: ")
                                    + Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                tp.columns() - 49, {.pitch = 20});
    tp.imp(60 + m, 2, kTracejada);
    Q_UNUSED(total);
    tp.setPageStart({});
}

void ImprimeServico(qint64 numped, const QString &usuario)
{
    TextPrinter tp;
    ImprimeServico(tp, numped, usuario);
    mostra(tp, QStringLiteral("Serviços"));
}

// Prints the rows it is given, in their order, without reading the database; they must carry
// dtpedido, numped, codcli, cliente and vlliquido. The values are gone through twice, first to
// measure the column and then to print. Amounts are handled as whole cents, so the total is the
// exact sum of the printed values.
void ImprimeLista(TextPrinter &tp, const CabecalhoLista &cab, const QList<QSqlRecord> &pedidos)
{
    const QString tracejada(96, QLatin1Char('-'));
    abre(tp);
    tp.setPageStart([&](int pagina) {
        tp.impc(1, 48, QStringLiteral("Relação de Pedidos"), {.expanded = true});
        tp.impd(1, 96, QStringLiteral("   Página: %1 de &page&").arg(pagina), {.pitch = 20});   // at 100 " de n" fell off the paper
        tp.impc(2, 48, QStringLiteral("Período: ") + data(cab.de) + QStringLiteral(" a ") + data(cab.ate));
        tp.impd(2, 96, QStringLiteral("   Impresso por: ") + cab.usuario, {.pitch = 20});
        tp.impc(3, 48, QStringLiteral("Tipo de Pedido: ") + cab.operacao);
        tp.impd(3, 96, QStringLiteral("   Impresso em: ") + Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                {.pitch = 20});
        tp.impc(4, 48, QStringLiteral("Tipo de Fatura: ") + cab.faturamento);
        tp.impf(5, 1, QStringLiteral("Vendedor: ") + cab.vendedor, {.bold = true});
        tp.imp(7, 1, QStringLiteral("Dt.Pedido"));
        tp.imp(7, 15, QStringLiteral("Pedido"));
        tp.imp(7, 25, QStringLiteral("Cód.Cli."));
        tp.imp(7, 35, QStringLiteral("Cliente"));
        tp.imp(7, 90, QStringLiteral("Valor"));
        tp.imp(8, 1, tracejada);
    });
    // The value in its mask from 88, or, wider (an order's total up to
    // 9.999.999.999.999,99 ran over the customer), a column further left or
    // narrower, the customer's name (45 characters from 35) narrowing
    // before it.
    const auto valorDe = [](const QSqlRecord &r) { return Centavos(r.value(QStringLiteral("vlliquido")).toDouble()); };
    // The usual value column is 9 wide from 88, ending at 96. The last argument, 63, leaves the
    // name 27 columns from 35, which is what 45 characters take at 20 to the inch (45 x 12 / 20).
    ColunasDeValores valores(tp, {{88, 9}}, {}, 35 + 27 + 1);
    // The values are measured before the first page opens, so the column keeps one place through
    // the whole list.
    for (const QSqlRecord &r : pedidos)
        valores.mede(0, FormatarCentavos(valorDe(r)));
    tp.abrir();
    int linha = 9;
    qint64 total = 0;
    for (const QSqlRecord &r : pedidos) {
        if (linha > 63) {
            tp.novapagina();
            linha = 9;
        }
        tp.imp(linha, 1, data(r.value(QStringLiteral("dtpedido")).toDate()));
        tp.impd(linha, 21, r.value(QStringLiteral("numped")).toString());
        tp.impd(linha, 32, r.value(QStringLiteral("codcli")).toString());
        const QString cliente = CortaEmColunas(r.value(QStringLiteral("cliente")).toString(), 45);
        tp.impf(linha, 35, cliente, {.pitch = PassoQueCabe(cliente, int(valores.sala(35)))});
        valores.imprime(tp, linha, 0, FormatarCentavos(valorDe(r)));
        // Adds the same rounded cents that the row shows: three values of 0,10 make exactly 30
        // cents, which a sum of doubles would not guarantee.
        total = SomaCentavosChecada(total, valorDe(r));
        ++linha;
    }
    // The foot takes two lines, linha and the next, and must end by 63: from 62 it still fits,
    // from 63 it goes to a new page.
    if (linha > 62) {
        tp.novapagina();
        linha = 9;
    }
    tp.imp(linha, 1, tracejada);
    tp.impf(linha + 1, 1, QStringLiteral("Quantidade: "), {.bold = true});
    // The mask keeps at least two digits, so 5 orders print as "05".
    tp.impf(linha + 1, 30, FormatFloat(QStringLiteral("00"), pedidos.size()), {.bold = true});
    // The label and its space fill columns 70 to 76. If the values end at 96, the sum has the 20
    // columns from 77 on.
    tp.impf(linha + 1, 70, QStringLiteral("Total: "), {.bold = true});
    // The sum ends where the values do, narrowing after "Total:".
    tp.impdNaCaixa(linha + 1, valores.fim(0), valores.fim(0) - 76, FormatarCentavos(total), {.bold = true});
    tp.setPageStart({});
}

void ImprimeLista(const CabecalhoLista &cab, const QList<QSqlRecord> &pedidos)
{
    TextPrinter tp;
    ImprimeLista(tp, cab, pedidos);
    mostra(tp, QStringLiteral("Relação de Pedidos"));
}

// Reads the order's items and loads their pictures at once, so painting and checking the sheet
// later need neither the database nor the picture folder.
FolhaFotos FolhaFotos::DoPedido(qint64 numped, QSqlDatabase db)
{
    FolhaFotos f;
    QString pasta = LeParametrosVenda().fotos;
    // File names are joined straight to the folder, so it must end in a separator; either slash is
    // accepted. An empty setting stays empty and means no pictures.
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('\\')) && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('\\');
    const auto itens = Db::rows(QStringLiteral("SELECT p.Referencia, i.qt, i.numped, ped.codcli FROM pedidoitens i"
                                               " JOIN pedido ped ON ped.numped = i.numped"
                                               " LEFT JOIN cadprod p ON p.codprod = i.codprod WHERE i.numped = ?"
                                               " ORDER BY p.descricao, p.Referencia, i.coditem"),
                                {numped}, db);
    // Loaded once and used for the items without a picture file. If it cannot be read it is a null
    // image, and paintPage draws an empty frame.
    const QImage logo = pasta.isEmpty() ? QImage() : QImage(CaminhoLocal(pasta + QStringLiteral("logo.bmp")));
    for (const QSqlRecord &r : itens) {
        Item it;
        it.referencia = r.value(0).toString().trimmed();
        it.qt = r.value(1).toDouble();
        it.numped = r.value(2).toLongLong();
        it.codcli = r.value(3).toInt();
        // A reference that NomeDeArquivoValido rejects does not become a path, and its item takes
        // the logo. The logo also stands in for a missing file, but a .jpg that exists and cannot
        // be decoded gives a null image and so an empty frame.
        const QString arquivo = pasta.isEmpty() || !NomeDeArquivoValido(it.referencia)
            ? QString()
            : CaminhoLocal(pasta + it.referencia + QStringLiteral(".jpg"));
        it.foto = !arquivo.isEmpty() && QFileInfo(arquivo).isFile() ? QImage(arquivo) : logo;
        f.itens << it;
    }
    return f;
}

// Rounds up: at 16 items a page, 17 items give (17 + 15) / 16 = 2 pages. An order without items
// still gets one page, with the title alone.
int FolhaFotos::pageCount() const
{
    return qMax(1, int((itens.size() + kPorPagina - 1) / kPorPagina));
}

QPageLayout FolhaFotos::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

namespace {
constexpr double kMm = PrintablePages::UnitsPerInch / 25.4;
// The 10 mm margin and the 210 by 297 mm paper repeat what pageLayout declares; change them
// together, or the items drift off the printable area.
constexpr double kMargem = 10 * kMm;
constexpr double kLarguraItem = (210 - 20) * kMm / 2;
// Eight rows share what the margins and the 8 mm title strip leave: 297 - 20 - 8 = 269 mm, about
// 33,6 mm a row.
constexpr double kAlturaItem = (297 - 20 - 8) * kMm / 8;

// The top left corner of item `i` of a page (two a row).
QPointF cantoDoItem(int i)
{
    // Item 3 is in the second column and second row: 10 + 95 = 105 mm across and 10 + 8 + 33,6 =
    // 51,6 mm down.
    return {kMargem + (i % 2) * kLarguraItem, kMargem + 8 * kMm + (i / 2) * kAlturaItem};
}
} // namespace

// The texts of one page with their places, counting pages from 0. paintPage draws these boxes and
// faltas measures them, so a text added here is both printed and checked.
QList<CaixaDeTexto> FolhaFotos::caixas(int index) const
{
    // Each item: the picture at the left, then two columns of data, "REF.:"
    // over "QT.:" and "FAT.:" over "CLI.:", and the date line under them.
    // The first column ends where the second begins; a reference longer
    // than its box narrows there instead of running under "FAT.:".
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPixelSize(int(3.2 * kMm));
    QList<CaixaDeTexto> out;
    out << CaixaDeTexto{QRectF(kMargem, kMargem, 190 * kMm, 6 * kMm), documentTitle(), fonte,
                        Qt::AlignLeft | Qt::AlignBottom};
    const double linha = 5 * kMm;
    for (int i = 0; i < kPorPagina; ++i) {
        const int n = index * kPorPagina + i;
        if (n >= itens.size())
            break;
        const Item &it = itens.at(n);
        const double x = cantoDoItem(i).x();
        const double y = cantoDoItem(i).y();
        // From the item's left edge the texts start at 22 mm, clear of the 19 mm picture; the
        // second column starts at 62 and ends at 94, and 1 mm is kept free before each column's
        // end.
        const double tx = x + 22 * kMm;
        const double segunda = tx + 40 * kMm;
        const double fim = x + kLarguraItem - 1 * kMm;
        const auto caixa = [&](double esquerda, double direita, int n) {
            return QRectF(esquerda, y + (n - 1) * linha + 1 * kMm, direita - esquerda, linha);
        };
        out << CaixaDeTexto{caixa(tx, segunda - 1 * kMm, 1), QStringLiteral("REF.: ") + it.referencia, fonte};
        out << CaixaDeTexto{caixa(segunda, fim, 1), QStringLiteral("FAT.: ") + QString::number(it.numped), fonte};
        out << CaixaDeTexto{caixa(tx, segunda - 1 * kMm, 2),
                            QStringLiteral("QT.: ") + FormatFloat(QStringLiteral("#,##0.###"), it.qt), fonte};
        out << CaixaDeTexto{caixa(segunda, fim, 2), QStringLiteral("CLI.: ") + QString::number(it.codcli), fonte};
        out << CaixaDeTexto{caixa(tx, fim, 3), QStringLiteral("DATA: ______/______/______"), fonte};
    }
    return out;
}

// Measures the boxes of the pages against the paper and the minimum margin, without painting. The
// report counts pages from 1, caixas from 0.
QList<PrintFault> FolhaFotos::faltas() const
{
    QList<PrintFault> out;
    for (int p = 0; p < pageCount(); ++p)
        out += CaixasDeTexto::Faltas(documentTitle(), p + 1, caixas(p), PageOutput::paperSize(*this),
                                     MinimumMarginMm * kMm);
    return out;
}

void FolhaFotos::paintPage(QPainter &painter, int index) const
{
    for (int i = 0; i < kPorPagina; ++i) {
        const int n = index * kPorPagina + i;
        if (n >= itens.size())
            break;
        const Item &it = itens.at(n);
        // The image is stretched to this 19 by 17 mm frame whatever its proportions.
        const QRectF foto(cantoDoItem(i) + QPointF(0, 2 * kMm), QSizeF(19 * kMm, 17 * kMm));
        if (!it.foto.isNull())
            painter.drawImage(foto, it.foto);
        else
            painter.drawRect(foto);
    }
    for (const CaixaDeTexto &c : caixas(index))
        CaixasDeTexto::Pinta(painter, c);
}

// Builds the sheet once for both uses. When print checking is on, its layout faults are recorded
// before the preview opens, so they do not depend on what the user does there.
void ImprimeComFoto(qint64 numped, QWidget *parent)
{
    const FolhaFotos folha = FolhaFotos::DoPedido(numped);
    if (PrintCheck::enabled())
        PrintCheck::record(folha.documentTitle(), folha.faltas());
    TextPreviewDialog preview(folha, parent);
    preview.exec();
}

} // namespace ImpressaoConsulta
