#include "imprimeservico.h"

#include "imprimevenda.h"
#include "precoitem.h"

#include "platform/clock.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "platform/textointeiro.h"

#include <QSqlRecord>

#include <algorithm>

namespace ImpressaoServico {

namespace {

const QString kMoeda = QStringLiteral("##,##0.00");
const QString kPeso = QStringLiteral("#####0,000");   // grams shown as kilograms: 1500 -> 1.500
const QString kIndice = QStringLiteral("#,##0.0000");
const QString kTracejada = QString(94, QLatin1Char('-'));
constexpr int kPrimeiraLinha = 15;
constexpr int kUltimaLinha = 48;

void separadores(TextPrinter &tp, int linha)
{
    for (int col : RegrasDaGrade())
        tp.imp(linha, col, QStringLiteral("|"));
}

void cabecalho(TextPrinter &tp, const Dados &d, int pagina, double indice)
{
    const TextStyle p12{.pitch = 12};
    tp.impd(2, 88, QStringLiteral("Página: %1 de &page&").arg(pagina), {.pitch = 20});
    tp.impc(2, 48, QStringLiteral("SERVIÇOS"), {.expanded = true});
    tp.imp(3, 1, QStringLiteral("= ").repeated(48));
    // Left fields in the 67 columns before the right ones at 70, these in
    // the 27 up to the page's edge: a longer one narrows.
    ImpressaoVenda::TextoNaSala(tp, 4, 2, QStringLiteral("Cliente....: ") + d.cliente, 67, p12);
    tp.impf(4, 70, QStringLiteral("Cod. Cli...: ") + QString::number(d.codcli), p12);
    ImpressaoVenda::TextoNaSala(tp, 5, 2,
                                QStringLiteral("Endereço...: ")
                                    + (d.endereco.isEmpty() ? QString() : d.endereco + QStringLiteral(", ") + d.numero),
                                67, p12);
    tp.impf(5, 70, QStringLiteral("Pedido.....: ") + QString::number(d.numped), p12);
    ImpressaoVenda::TextoNaSala(tp, 6, 2, QStringLiteral("Cidade.....: ") + d.cidade, 67, p12);
    tp.impf(6, 70, QStringLiteral("Data.......: ") + d.dtpedido.toString(QStringLiteral("dd/MM/yyyy")), p12);
    ImpressaoVenda::TextoNaSala(tp, 7, 2, QStringLiteral("Bairro.....: ") + d.bairro, 67, p12);
    ImpressaoVenda::TextoNaSala(tp, 7, 70, QStringLiteral("Fone.......: ") + d.tel1, 27, p12);
    tp.impf(8, 2, QStringLiteral("CNPJ/CPF...: "), p12);
    ImpressaoVenda::TextoNaSala(tp, 8, 70, QStringLiteral("CEP........: ") + d.cep, 27, p12);
    tp.impf(9, 2, QStringLiteral("Observaçao.: "), p12);
    tp.impf(9, 70, QStringLiteral("IE/RG......: "), p12);
    tp.imp(10, 2, kTracejada);
    tp.impf(11, 2, QStringLiteral("INDICE: ") + FormatFloat(kMoeda, indice), p12);
    tp.imp(12, 2, kTracejada);
    tp.imp(13, 2, QStringLiteral("SEQ"));
    tp.imp(13, 6, QStringLiteral("REF."));
    CabecasDosNumeros(tp);
    tp.impc(13, 31, QStringLiteral("DESCRIÇAO"), p12);
    for (int col : RegrasDaGrade().mid(1, 8))
        tp.imp(13, col, QStringLiteral("|"));
    tp.imp(14, 2, kTracejada);
}

// A number right-aligned in cell `celula` of the grid (0: the one after
// the description), ending one column before the cell's right rule; at 17
// characters an inch its mask's width fits the cell on paper, a wider value
// narrows.
void numero(TextPrinter &tp, int linha, int celula, const QString &mascara, double valor)
{
    const QList<int> &r = RegrasDaGrade();
    ImpressaoVenda::NumeroADireita(tp, linha, r.at(celula + 4) - 1, FormatFloat(mascara, valor), 17,
                                   r.at(celula + 4) - r.at(celula + 3) - 0.8);
}

// The closing totals ("R$:" and "AU:") start at column 84 in the width of
// their mask. Nothing follows them on their line, so a wider value grows to
// the right, up to the paper's edge: grown to the left (as a money column
// does) it ran over its own label ("R1.785.000,00").
void totalFinal(TextPrinter &tp, int linha, double valor)
{
    // Right of "R$:" and "AU:" (80 to 82): a value wider than its mask grows
    // right to the page's edge, then left to 83; one wider still
    // (1.000.000.000,00) narrows from 83.
    const QString texto = FormatFloat(kMoeda, valor);
    if (ColunasDoTexto(texto) <= tp.columns() - 83 + 1)
        tp.impvalAposRotulo(linha, 84, kMoeda, valor, {.pitch = 12, .bold = true});
    else
        tp.impNaCaixa(linha, 83, tp.columns() - 83 + 1, texto, {.pitch = 12, .bold = true});
}

// The reference and the description (with the line's note) in their cells;
// a text longer than its cell holds at 20 cpi goes on over the next lines of
// it. 36 characters and the note, or 46, as the document always cut them.
ImpressaoVenda::TextoEmCelula descricaoDe(const Item &it)
{
    return ImpressaoVenda::NaCelula(it.obs.trimmed().isEmpty()
                                        ? CortaEmColunas(it.descricao, 46)
                                        : CortaEmColunas(CortaEmColunas(it.descricao, 36) + QStringLiteral(" | ") + it.obs.trimmed(), 46),
                                    36.2, 17);   // 12 to the rule at 48, clear of its stroke
}

ImpressaoVenda::TextoEmCelula referenciaDe(const Item &it)
{
    return ImpressaoVenda::NaCelula(it.referencia, 5.2, 17);   // 6 to the rule at 11
}

int alturaDe(const Item &it)
{
    return int(std::max(descricaoDe(it).linhas.size(), referenciaDe(it).linhas.size()));
}

int linhaItem(TextPrinter &tp, int linha, int seq, const Item &it)
{
    const int altura = alturaDe(it);
    // The description goes first, the rules after it (the order the page's
    // text view shows them in; on paper they do not meet).
    ImpressaoVenda::ImprimeCelula(tp, linha, 12, descricaoDe(it));
    for (int l = linha; l < linha + altura; ++l)
        separadores(tp, l);
    ImpressaoVenda::NumeroDaLinha(tp, linha, seq, 17);
    ImpressaoVenda::ImprimeCelula(tp, linha, 6, referenciaDe(it));
    numero(tp, linha, 0, kPeso, it.kgentrada);
    if (it.kgsaida != 0)
        numero(tp, linha, 1, kPeso, it.kgsaida);
    numero(tp, linha, 2, kIndice, it.indbanho);
    numero(tp, linha, 3, kIndice, it.mobra);
    const double g = it.kgsaida != 0 ? it.kgsaida : it.kgentrada;
    numero(tp, linha, 4, QStringLiteral("##,##0.000"), g != 0 ? PrecoItem::Trunca(it.vlliq / g, 4) : 0);
    numero(tp, linha, 5, kMoeda, it.vlliq);
    return altura;
}

void continua(TextPrinter &tp, int linha)
{
    tp.imp(linha, 2, kTracejada);
    tp.imp(linha + 1, 1, QStringLiteral("Continua...."));
    // From column 12 the dashed line ends where the others do (95):
    // whole, it ran ten columns past the paper.
    tp.imp(linha + 2, 12, CortaEmColunas(kTracejada, kTracejada.size() - 10));
    tp.novapagina();
}

} // namespace

const QList<int> &RegrasDaGrade()
{
    // The labour index, the price per gram and the line's value take a
    // column each from the plating index's cell (an index of seven
    // characters holds in 4.4 at 20 cpi, its head at 17): 9.999.999,990 a
    // gram needs 7.8 columns at 20 cpi and a line of 100.000.000,00 8.4,
    // more than the 7.4 between rules 8 apart.
    static const QList<int> regras{1, 5, 11, 48, 56, 64, 69, 78, 87, 96};
    return regras;
}

void CabecasDosNumeros(TextPrinter &tp)
{
    // Each head from its cell's first column; "BANHO" at 17 cpi in its
    // narrower cell.
    tp.imp(13, 49, QStringLiteral("Kg ENT."));
    tp.imp(13, 57, QStringLiteral("Kg SAI."));
    tp.impf(13, 65, QStringLiteral("BANHO"), {.pitch = 17});
    tp.imp(13, 70, QStringLiteral("M.OBRA"));
    tp.imp(13, 79, QStringLiteral("UNT.Gr"));
    tp.imp(13, 88, QStringLiteral("TOTAL"));
}

Dados LeDados(qint64 numped, const QString &usuario, QSqlDatabase db)
{
    Dados d;
    d.numped = numped;
    d.usuario = usuario;
    d.impressoEm = Clock::now();
    double vlliquido = 0, indicePedido = 0;
    if (const auto r = Db::first(QStringLiteral("SELECT p.dtpedido, p.codcli, p.vlliquido, p.indice, c.cliente,"
                                                " c.endereco, c.numero, c.bairro, c.cidade, c.cep, c.tel1"
                                                " FROM pedido p LEFT JOIN cadcliente c ON c.codcli = p.codcli"
                                                " WHERE p.numped = ?"),
                                 {numped}, db)) {
        d.dtpedido = r->value(0).toDate();
        d.codcli = r->value(1).toInt();
        vlliquido = r->value(2).toDouble();
        indicePedido = r->value(3).toDouble();
        d.cliente = r->value(4).toString();
        d.endereco = r->value(5).toString();
        d.numero = r->value(6).toString();
        d.bairro = r->value(7).toString();
        d.cidade = r->value(8).toString();
        d.cep = r->value(9).toString();
        d.tel1 = r->value(10).toString();
    }
    const auto itens = Db::rows(QStringLiteral("SELECT c.Referencia, c.descricao, i.obs, IFNULL(i.kgentrada, 0),"
                                               " IFNULL(i.kgsaida, 0), IFNULL(c.indbanho, 0), i.vlliq, i.indice,"
                                               " c.vendaemouro, i.vendaemouro, IFNULL(i.indbanho, 0),"
                                               " IFNULL(i.indmaodeobra, 0)"
                                               " FROM pedidoitens i LEFT JOIN cadprod c ON c.codprod = i.codprod"
                                               " WHERE i.numped = ? ORDER BY c.Referencia, c.descricao, i.coditem"),
                                {numped}, db);
    for (const QSqlRecord &r : itens) {
        Item it;
        it.referencia = r.value(0).toString();
        it.descricao = r.value(1).toString();
        it.obs = r.value(2).toString();
        it.kgentrada = r.value(3).toDouble();
        it.kgsaida = r.value(4).toDouble();
        it.indbanho = r.value(5).toDouble();
        it.vlliq = r.value(6).toDouble();
        it.indice = r.value(7).toDouble();
        const double g = it.kgsaida != 0 ? it.kgsaida : it.kgentrada;
        if (r.value(8).toString().trimmed() == QLatin1String("S") && g != 0 && it.indice != 0)
            it.mobra = it.vlliq / g / it.indice - it.indbanho;
        d.ttEntrada += it.kgentrada;
        d.ttSaida += it.kgsaida;
        d.totalLiquido += it.vlliq;
        if (r.value(9).toString().trimmed() == QLatin1String("S")) {
            d.totalBanho += r.value(10).toDouble() * g;
            d.totalMObra += r.value(11).toDouble() * g;
        }
        d.itens << it;
    }
    d.totalAU = indicePedido != 0 ? PrecoItem::Trunca(vlliquido / indicePedido, 2) : 0;
    return d;
}

void Imprime(TextPrinter &tp, const Dados &d)
{
    int atual = 0;
    const auto indiceAtual = [&d, &atual]() {
        return d.itens.isEmpty() ? 0.0 : d.itens.at(std::min<int>(atual, int(d.itens.size()) - 1)).indice;
    };
    tp.setPageSize(66, 96);
    tp.setDefaultPitch(12);
    tp.setLinesPerInch(6);
    tp.setSemAcento(true);
    tp.setPageStart([&tp, &d, &indiceAtual](int pagina) { cabecalho(tp, d, pagina, indiceAtual()); });
    tp.abrir();

    int linha = kPrimeiraLinha;
    for (int i = 0; i < d.itens.size(); ++i) {
        // A line taller than one that would pass the grid's last line
        // starts the next page.
        const int altura = alturaDe(d.itens.at(i));
        if (altura > 1 && linha > kPrimeiraLinha && linha + altura - 1 > kUltimaLinha) {
            continua(tp, linha);
            linha = kPrimeiraLinha;
        }
        linha += linhaItem(tp, linha, i + 1, d.itens.at(i)) - 1;
        atual = i + 1;
        if (++linha > kUltimaLinha) {
            continua(tp, linha);
            linha = kPrimeiraLinha;
        }
    }
    tp.setPageStart({});

    // The column rules run down to line 48 however few lines the page has.
    for (int l = linha; l <= kUltimaLinha; ++l)
        separadores(tp, l);
    const TextStyle p12{.pitch = 12};
    numero(tp, 48, 0, kPeso, d.ttEntrada);
    numero(tp, 48, 1, kPeso, d.ttSaida);
    tp.imp(49, 2, kTracejada);
    tp.linhaVertical(2, 50, 52, TextPrinter::LineEnd::BottomLeft);
    tp.linhaVertical(39, 50, 52, TextPrinter::LineEnd::BottomTee);
    tp.linhaVertical(78, 50, 52, TextPrinter::LineEnd::BottomRight);
    tp.linhaHorizontal(52, 3, 77);
    tp.imp(50, 4, QStringLiteral("Banho:"));
    // The band's values grow right of their labels.
    tp.impvalAposRotulo(50, 11, QStringLiteral("##,##0.000"), d.totalBanho, p12);
    tp.imp(50, 42, QStringLiteral("Mao de Obra:"));
    tp.impvalAposRotulo(50, 54, QStringLiteral("##,##0.000"), d.totalMObra, p12);
    tp.imp(50, 80, QStringLiteral("Valor Total:"));
    tp.imp(51, 80, QStringLiteral("R$:"));
    totalFinal(tp, 51, d.totalLiquido);
    tp.imp(52, 80, QStringLiteral("AU:"));
    totalFinal(tp, 52, d.totalAU);
    // Words that one line does not hold take the next ones; the rest of the
    // foot moves down as many.
    const int m =
        ImpressaoVenda::ValorPorExtensoNaSala(tp, 53, 2, d.totalLiquido, 95, {.pitch = 12, .italic = true}) - 1;
    tp.imp(54 + m, 2, kTracejada);
    tp.imp(56 + m, 49, QString(47, QLatin1Char('_')));
    ImpressaoVenda::TextoNaSala(tp, 57 + m, 49, d.cliente, tp.columns() - 48);
    ImpressaoVenda::TextoNaSala(tp, 59 + m, 50,
                                QStringLiteral("Impresso por: ") + d.usuario + QStringLiteral("  em: ")
                                    + d.impressoEm.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                tp.columns() - 49, {.pitch = 20});
    for (int l = 55 + m; l <= 59 + m; ++l)
        tp.imp(l, 48, QStringLiteral("|"));
    tp.imp(60 + m, 2, kTracejada);
}

void ImprimeServico(qint64 numped, const QString &usuario, QSqlDatabase db)
{
    const Dados d = LeDados(numped, usuario, db);
    TextPrinter tp;
    tp.setTitle(QStringLiteral("Servicos"));
    Imprime(tp, d);
    tp.setPreview(true);
    tp.fechar();
}

} // namespace ImpressaoServico
