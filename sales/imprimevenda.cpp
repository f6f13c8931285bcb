#include "sales/imprimevenda.h"

#include "platform/clock.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "sales/pedidovenda.h"
#include "shell/quebratexto.h"
#include "platform/textointeiro.h"

#include <QSqlRecord>

namespace ImpressaoVenda {

namespace {

const QString kMoeda = QStringLiteral("##,##0.00");
const QString kTres = QStringLiteral("##,##0.000");
const QString kTracejada = QString(94, QLatin1Char('-'));

constexpr double kSalaEsquerda = 67;   // columns 2 to 68
constexpr double kSalaDireita = 27;    // columns 70 to 96
// Rooms of the line grid's text cells: from where the text starts to the
// stroke of the next rule.
constexpr double kSalaReferencia = 5.2;   // 6 to the rule at 11, clear of its stroke
constexpr double kSalaDescricao = 33.2;   // 12 to the rule at 45
constexpr double kSalaUnidade = 2.2;      // 46 to the rule at 48

constexpr int kPrimeiraLinha = 15;
constexpr int kUltimaLinha = 48;

QString data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void separadores(TextPrinter &tp, int linha)
{
    for (int col : RegrasDaGrade())
        tp.imp(linha, col, QStringLiteral("|"));
}

// Lines 2 to 9 of every page: the page, the title, the customer and the
// order.
void identificacao(TextPrinter &tp, const Dados &d, int pagina, const Colunas &c)
{
    const QString &titulo = c.titulo;
    tp.impd(2, 88, QStringLiteral("Página: %1 de &page&").arg(pagina));
    tp.impc(2, 48, d.bruto ? titulo + QStringLiteral(" - BRUTO") : titulo, {.expanded = true});
    tp.imp(3, 1, QStringLiteral("= ").repeated(48));
    // Left fields in the 67 columns before the right ones at 70, these in
    // the 27 up to the page's edge: a longer one narrows.
    TextoNaSala(tp, 4, 2, QStringLiteral("Cliente....: ") + d.cliente, kSalaEsquerda);
    tp.imp(4, 70, QStringLiteral("Cod. Cli...: ") + QString::number(d.codcli));
    TextoNaSala(tp, 5, 2,
                QStringLiteral("Endereco...: ")
                    + (d.endereco.isEmpty() ? QString() : d.endereco + QStringLiteral(", ") + d.numero),
                kSalaEsquerda);
    tp.imp(5, 70, QStringLiteral("Pedido.....: ") + QString::number(d.numped));
    TextoNaSala(tp, 6, 2, QStringLiteral("Cidade.....: ") + d.cidade, kSalaEsquerda);
    tp.imp(6, 70, QStringLiteral("Data.......: ") + data(d.dtpedido));
    TextoNaSala(tp, 7, 2, QStringLiteral("Bairro.....: ") + d.bairro, kSalaEsquerda);
    TextoNaSala(tp, 7, 70, QStringLiteral("Fone.......: ") + d.tel1, kSalaDireita);
    tp.imp(8, 2, QStringLiteral("CNPJ/CPF...: "));
    TextoNaSala(tp, 8, 70, QStringLiteral("CEP........: ") + d.cep, kSalaDireita);
    tp.imp(9, 70, QStringLiteral("IE/RG......: "));
}

void cabecalho(TextPrinter &tp, const Dados &d, int pagina, double indiceLinha, const Colunas &c)
{
    identificacao(tp, d, pagina, c);
    tp.imp(10, 2, kTracejada);
    tp.imp(11, 2, QStringLiteral("INDICE: ") + FormatFloat(kMoeda, indiceLinha));
    tp.imp(12, 2, kTracejada);
    tp.imp(13, 2, QStringLiteral("SEQ"));
    tp.imp(13, c.ref, QStringLiteral("REF."));
    tp.impc(13, 29, QStringLiteral("DESCRICAO"));
    tp.imp(13, 46, QStringLiteral("UN"));
    tp.impc(13, 52, QStringLiteral("QTDE"));
    tp.impc(13, 60, QStringLiteral("IND./GR"));
    tp.imp(13, c.unit, QStringLiteral("UNIT."));
    CabecaDoDesconto(tp);
    tp.impc(13, c.liq, QStringLiteral("LIQ."));
    tp.impc(13, 92, QStringLiteral("TOTAL"));
    for (int col : RegrasDaGrade().mid(1, 9))
        tp.imp(13, col, QStringLiteral("|"));
    tp.imp(14, 2, kTracejada);
}

// The page break of the line grid: the dashed line, "Continua...." and the
// dashed line from `linha`, then a new page.
void continua(TextPrinter &tp, int linha, int colunaContinua)
{
    tp.imp(linha, 1, kTracejada);
    tp.imp(linha + 1, colunaContinua, QStringLiteral("Continua...."));
    tp.imp(linha + 2, 2, kTracejada);
    tp.novapagina();
}

int AlturaDoItem(const Item &it, bool bruto)
{
    const QString descricao = bruto ? QStringLiteral("BRUTO - ") + it.descricao : it.descricao;
    return int(std::max({NaCelula(it.obs.trimmed().isEmpty() ? CortaEmColunas(descricao, 46)
                                                           : CortaEmColunas(descricao, 36) + QStringLiteral(" | ") + it.obs,
                                  kSalaDescricao, 17)
                             .linhas.size(),
                         NaCelula(it.referencia, kSalaReferencia).linhas.size(),
                         NaCelula(it.und, kSalaUnidade).linhas.size()}));
}

// Prints one order line from `linha` and returns how many lines it took:
// one, unless its reference, description (with the line's note) or unit is
// longer than its cell holds at 20 cpi, when that text goes on over the
// next lines of its cell (the grid's rules run down beside it).
int linhaItem(TextPrinter &tp, int linha, int seq, const Item &it, bool bruto, const QString &mascaraQt)
{
    const QString descricao = bruto ? QStringLiteral("BRUTO - ") + it.descricao : it.descricao;
    const TextoEmCelula desc = NaCelula(
        it.obs.trimmed().isEmpty() ? CortaEmColunas(descricao, 46) : CortaEmColunas(descricao, 36) + QStringLiteral(" | ") + it.obs, kSalaDescricao,
        17);
    const TextoEmCelula ref = NaCelula(it.referencia, kSalaReferencia);
    const TextoEmCelula und = NaCelula(it.und, kSalaUnidade);
    const int altura = int(std::max({desc.linhas.size(), ref.linhas.size(), und.linhas.size()}));
    // The description goes first, the rules after it (the order the page's
    // text view shows them in; on paper they do not meet).
    ImprimeCelula(tp, linha, 12, desc);
    for (int l = linha; l < linha + altura; ++l)
        separadores(tp, l);
    NumeroDaLinha(tp, linha, seq);
    ImprimeCelula(tp, linha, 6, ref);
    ImprimeCelula(tp, linha, 46, und);
    const double liquidoUnit = (it.vldesc != 0 && it.qt != 0) ? it.vlliq / it.qt : it.punit;
    NumerosDaLinha(tp, linha,
                   {FormatarQuantidade(mascaraQt, it.qt), FormatFloat(kTres, bruto ? 0.0 : it.indouro), FormatFloat(kTres, it.punit),
                    FormatFloat(kTres, it.vldesc), FormatFloat(kTres, liquidoUnit), FormatFloat(kMoeda, it.vlliq)},
                   12);
    return altura;
}

void cabecasDoPlano(TextPrinter &tp, int linha)
{
    tp.imp(linha, 3, QStringLiteral("Parcela"));
    tp.imp(linha, 14, QStringLiteral("Valor"));
    tp.imp(linha, 23, QStringLiteral("Vencimento"));
    tp.imp(linha, 34, QStringLiteral("Prz"));
    tp.imp(linha, 38, QStringLiteral("Documento"));
}

// The plan's rows from row `de`, on lines `primeira` to `ultima`; when the
// rest does not fit there, the rows up to the line before `ultima` and
// "Continua...." on it. Returns the first row not printed. Each field in a
// box of its own, narrower when longer: the parcel (a number typed in the
// plan, "NN/0NN") before the value, the value (of 10.000.000,00 and more)
// before "Vencimento", the days (of a plan of years) before the document.
qsizetype parcelas(TextPrinter &tp, const Dados &d, qsizetype de, int primeira, int ultima)
{
    const QString ultimaParcela = d.parcelas.isEmpty() ? QString() : QString::number(d.parcelas.last().parcela);
    const qsizetype cabem = ultima - primeira + 1;
    const qsizetype ate = d.parcelas.size() - de <= cabem ? d.parcelas.size() : de + cabem - 1;
    int linha = primeira;
    for (qsizetype i = de; i < ate; ++i, ++linha) {
        const Parcela &p = d.parcelas.at(i);
        tp.impNaCaixa(linha, 3, 6, FormatFloat(QStringLiteral("00"), p.parcela) + QStringLiteral("/0") + ultimaParcela);
        // The value ends at 21, in the blank before "Vencimento": ending at
        // 18 (its mask from 10) one of 1.000.000,00 ran back over "01/01".
        tp.impdNaCaixa(linha, 21, 12, FormatFloat(kMoeda, p.valor));
        tp.imp(linha, 23, data(p.vencimento));
        tp.impNaCaixa(linha, 34, 3, QString::number(p.dias));
        // The document (a number of up to 14 digits) before the signature
        // box's rule at 48: narrower when longer than 9 columns hold.
        tp.impNaCaixa(linha, 38, 9.4, p.documento);
    }
    if (ate < d.parcelas.size())
        tp.imp(ultima, 3, QStringLiteral("Continua...."));
    return ate;
}

void rodape(TextPrinter &tp, const Dados &d)
{
    double liquido = 0, pecas = 0, corrente = 0, miudeza = 0;
    for (const Item &it : d.itens) {
        liquido += it.vlliq;
        pecas += it.qt;
        const QString cor = it.cormiudeza.trimmed().toUpper();
        if (cor == QLatin1String("C"))
            corrente += it.vlliq;
        else if (cor == QLatin1String("M"))
            miudeza += it.vlliq;
    }
    const double totalBruto = d.totalBruto;

    tp.imp(49, 2, kTracejada);
    tp.imp(50, 2, QStringLiteral("QTDE. ITENS: ") + QString::number(d.itens.size()));
    // The pieces in the 19 columns before "Vl Miudeza" at 22; the amount in
    // words in the line's 95 columns; the colour totals in the 25 columns
    // before "Vl Bruto" at 48: narrower when longer.
    TextoNaSala(tp, 51, 2, QStringLiteral("QTDE. PEÇAS: ") + FormatFloat(QString(), Arredonda(pecas, 3)), 19);
    // The words of an amount that one line does not hold take the next
    // ones: the rest of the foot moves down as many.
    const int m = ValorPorExtensoNaSala(tp, 52, 2, liquido, 95) - 1;
    TextoNaSala(tp, 50, 22, QStringLiteral("Vl Corrente: ") + FormatFloat(kMoeda, corrente), 25);
    TextoNaSala(tp, 51, 22, QStringLiteral("Vl Miudeza.: ") + FormatFloat(kMoeda, miudeza), 25);
    tp.imp(50, 48, QStringLiteral("Vl Bruto...: ") + FormatFloat(kMoeda, totalBruto));
    tp.imp(51, 48, QStringLiteral("Vl Desconto: ") + FormatFloat(kMoeda, totalBruto - liquido));
    tp.impf(50, 82, QStringLiteral("Valor Líquido:"), {.bold = true});
    TotalExpandido(tp, 51, 78, FormatFloat(kMoeda, liquido));
    tp.imp(53 + m, 2, kTracejada);

    cabecasDoPlano(tp, 54 + m);
    int somaDias = 0;
    for (const Parcela &p : d.parcelas)
        somaDias += p.dias;
    // The plan's rows from 55, up to the line before "Prazo Médio" (59) or
    // up to 59 without it; a longer plan goes on over pages of its own.
    const int ultima = (somaDias != 0 ? 58 : 59) + m;
    qsizetype proxima = parcelas(tp, d, 0, 55 + m, ultima);
    for (int l = 54 + m; l <= 59 + m; ++l)
        tp.imp(l, 48, QStringLiteral("|"));
    Assinatura(tp, d.cliente,
               QStringLiteral("Impresso por: ") + d.usuario + QStringLiteral("  em: ")
                   + d.impressoEm.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
               12, 12, m);
    if (somaDias != 0)
        tp.imp(59 + m, 3, QStringLiteral("Prazo Médio: %1 Dias").arg(somaDias / int(d.parcelas.size())));
    tp.imp(60 + m, 2, kTracejada);
    // The rest of the plan: under the page's header, its heads at 11, rows
    // from 12 to 59.
    if (proxima < d.parcelas.size())
        tp.setPageStart([&tp, &d](int pagina) {
            identificacao(tp, d, pagina, ColunasVenda());
            tp.imp(10, 2, kTracejada);
            cabecasDoPlano(tp, 11);
            tp.imp(60, 2, kTracejada);
        });
    while (proxima < d.parcelas.size()) {
        tp.novapagina();
        proxima = parcelas(tp, d, proxima, 12, 59);
    }
    tp.setPageStart({});
}

} // namespace

Dados LeDados(qint64 numped, const QString &usuario, QSqlDatabase db)
{
    Dados d;
    d.numped = numped;
    d.usuario = usuario;
    d.impressoEm = Clock::now();
    if (const auto r = Db::first(QStringLiteral("SELECT p.dtpedido, p.codcli, p.obs1, p.indice, p.VENDABRUTO,"
                                                " c.cliente, c.endereco, c.numero, c.bairro, c.cidade, c.cep, c.tel1"
                                                " FROM pedido p LEFT JOIN cadcliente c ON c.codcli = p.codcli"
                                                " WHERE p.numped = ?"),
                                 {numped}, db)) {
        d.dtpedido = r->value(QStringLiteral("dtpedido")).toDate();
        d.codcli = r->value(QStringLiteral("codcli")).toInt();
        d.obs1 = r->value(QStringLiteral("obs1")).toString();
        d.indice = r->value(QStringLiteral("indice")).toDouble();
        d.bruto = r->value(QStringLiteral("VENDABRUTO")).toString().trimmed().toUpper() == QLatin1String("S");
        d.cliente = r->value(QStringLiteral("cliente")).toString();
        d.endereco = r->value(QStringLiteral("endereco")).toString();
        d.numero = r->value(QStringLiteral("numero")).toString();
        d.bairro = r->value(QStringLiteral("bairro")).toString();
        d.cidade = r->value(QStringLiteral("cidade")).toString();
        d.cep = r->value(QStringLiteral("cep")).toString();
        d.tel1 = r->value(QStringLiteral("tel1")).toString();
    }
    const auto itens = Db::rows(QStringLiteral("SELECT pr.Referencia, pr.descricao, pr.und, pr.cormiudeza, i.obs,"
                                               " i.qt, i.indouro, i.punit, i.vldesc, i.vlliq, i.indice"
                                               " FROM pedidoitens i LEFT JOIN cadprod pr ON pr.codprod = i.codprod"
                                               " WHERE i.numped = ?"
                                               " ORDER BY pr.Referencia, pr.descricao, i.coditem"),
                                {numped}, db);
    for (const QSqlRecord &r : itens) {
        Item it;
        it.referencia = r.value(QStringLiteral("Referencia")).toString();
        it.descricao = r.value(QStringLiteral("descricao")).toString();
        it.und = r.value(QStringLiteral("und")).toString();
        it.cormiudeza = r.value(QStringLiteral("cormiudeza")).toString();
        it.obs = r.value(QStringLiteral("obs")).toString();
        it.qt = r.value(QStringLiteral("qt")).toDouble();
        it.indouro = r.value(QStringLiteral("indouro")).toDouble();
        it.punit = r.value(QStringLiteral("punit")).toDouble();
        it.vldesc = r.value(QStringLiteral("vldesc")).toDouble();
        it.vlliq = r.value(QStringLiteral("vlliq")).toDouble();
        it.indice = r.value(QStringLiteral("indice")).toDouble();
        d.itens << it;
    }
    const auto parcelas = Db::rows(QStringLiteral("SELECT parcela, ") + Db::somaExata(QStringLiteral("valor"))
                                       + QStringLiteral(" AS valor, MIN(dtvencimento) AS dtvencimento,"
                                                  " MIN(dtpartida) AS dtpartida, MIN(documento) AS documento"
                                                  " FROM cadformapag WHERE numped = ? AND tipo = 1"
                                                  " GROUP BY parcela ORDER BY MIN(dtvencimento), parcela"),
                                   {numped}, db);
    for (const QSqlRecord &r : parcelas) {
        Parcela p;
        p.parcela = r.value(QStringLiteral("parcela")).toInt();
        p.valor = double(CentavosDe(r.value(QStringLiteral("valor")))) / 100.0;
        p.vencimento = r.value(QStringLiteral("dtvencimento")).toDate();
        const QDate partida = r.value(QStringLiteral("dtpartida")).toDate();
        p.dias = (partida.isValid() && p.vencimento.isValid()) ? int(partida.daysTo(p.vencimento)) : 0;
        p.documento = r.value(QStringLiteral("documento")).toString();
        d.parcelas << p;
    }
    d.totalBruto = PedidoVenda(db).Totais(numped).totalBruto;
    return d;
}

const Colunas &ColunasVenda()
{
    static const Colunas c{QStringLiteral("VENDAS"), QStringLiteral("#,##0.00"), kUltimaLinha};
    return c;
}

const Colunas &ColunasOrcamento()
{
    static const Colunas c{QStringLiteral("ORÇAMENTO"), QStringLiteral("#,##0.000"), 49, 7, 66, 83, 1};
    return c;
}

void Imprime(TextPrinter &tp, const Dados &d)
{
    ImprimeCorpo(tp, d, ColunasVenda());
    rodape(tp, d);
}

void ImprimeCorpo(TextPrinter &tp, const Dados &d, const Colunas &colunas)
{
    // The page header shows the gold value of the line about to be printed.
    int atual = 0;
    const auto indiceAtual = [&d, &atual]() {
        return d.itens.isEmpty() ? d.indice : d.itens.at(std::min<int>(atual, int(d.itens.size()) - 1)).indice;
    };
    tp.setPageSize(66, 96);
    tp.setDefaultPitch(12);
    tp.setLinesPerInch(6);
    tp.setSemAcento(true);
    tp.setPageStart([&tp, &d, indiceAtual, &colunas](int pagina) { cabecalho(tp, d, pagina, indiceAtual(), colunas); });
    tp.abrir();
    TextoNaSala(tp, 11, 20, QStringLiteral("OBS.: ") + CortaEmColunas(d.obs1, 90), 77);

    int linha = kPrimeiraLinha;
    for (int i = 0; i < d.itens.size(); ++i) {
        // A line taller than one (a long text going on below) that would
        // pass the grid's last line starts the next page.
        const int altura = AlturaDoItem(d.itens.at(i), d.bruto);
        if (altura > 1 && linha > kPrimeiraLinha && linha + altura - 1 > kUltimaLinha) {
            continua(tp, linha, colunas.continua);
            linha = kPrimeiraLinha;
        }
        linha += linhaItem(tp, linha, i + 1, d.itens.at(i), d.bruto, colunas.mascaraQt) - 1;
        atual = i + 1;
        if (++linha > kUltimaLinha) {
            continua(tp, linha, colunas.continua);
            linha = kPrimeiraLinha;
        }
    }
    // The empty rows of the last page keep the grid.
    for (int l = linha; l <= colunas.fimGrade; ++l)
        separadores(tp, l);
    // The foot is printed on this last page: no further page header.
    tp.setPageStart({});
}

void ImprimeVenda(qint64 numped, const QString &usuario, QSqlDatabase db)
{
    const Dados d = LeDados(numped, usuario, db);
    TextPrinter tp;
    tp.setTitle(QStringLiteral("Vendas"));
    Imprime(tp, d);
    tp.setPreview(true);
    tp.fechar();
}

void TextoNaSala(TextPrinter &tp, int linha, int col, const QString &texto, double sala, TextStyle estilo)
{
    const int base = estilo.pitch > 0 ? estilo.pitch : tp.defaultPitch();
    estilo.pitch = PassoQueCabe(texto, int(sala), base);
    tp.impf(linha, col, texto, estilo);
}

int ValorPorExtensoNaSala(TextPrinter &tp, int linha, int col, double valor, double sala, TextStyle estilo)
{
    const TextoEmCelula extenso =
        NaCelula(QStringLiteral("VALOR POR EXTENSO: (") + ValorPorExtenso(valor).toUpper() + QStringLiteral(")"), sala,
                 estilo.pitch > 0 ? estilo.pitch : tp.defaultPitch());
    ImprimeCelula(tp, linha, col, extenso, estilo);
    return int(extenso.linhas.size());
}

void NumeroADireita(TextPrinter &tp, int linha, int fim, const QString &texto, int passo, double sala)
{
    tp.impdNaCaixa(linha, fim, sala, texto.trimmed(), {.pitch = passo});
}

void NumeroAEsquerda(TextPrinter &tp, int linha, int col, const QString &texto, int passo, double sala)
{
    tp.impNaCaixa(linha, col, sala, texto, {.pitch = passo});
}

const QList<int> &RegrasDaGrade()
{
    // UNIT. and LIQ. take one column each from DESC.%, which keeps its
    // centre at 76: a unit price of 9.999.999,990 needs 7.8 columns at
    // 20 cpi, one more than the 7.4 between rules 8 apart; a discount
    // percentage (100,000 at most) holds in 4.4. TOTAL takes one more (the
    // rules at 78 and 87, not 79 and 88): from 10.000.000,00 a line's total
    // ran over the rule at 88; in 8.2 columns clear of the rules a line of
    // 99.999.999,99 holds (PrecoItem::kMaiorTotal).
    static const QList<int> regras{1, 5, 11, 45, 48, 56, 64, 73, 78, 87, 96};
    return regras;
}

void NumeroDaLinha(TextPrinter &tp, int linha, int seq, int passo)
{
    // From column 2 to the stroke of the rule at 5, clear of it: "000" at
    // 12 cpi; from the thousandth line on narrower (99.999 lines at 20 cpi),
    // never over the rule.
    tp.impNaCaixa(linha, 2, 3.2, FormatFloat(QStringLiteral("000"), seq), {.pitch = passo});
}

void NumerosDaLinha(TextPrinter &tp, int linha, const QStringList &numeros, int passo)
{
    // Each number ends one column before its cell's right rule, in the room
    // from the left rule's stroke to the right one's, a fifth of a column
    // clear of each (a value filling the room touched the rule).
    const QList<int> &r = RegrasDaGrade();
    for (int i = 0; i < numeros.size() && i + 5 < r.size(); ++i)
        NumeroADireita(tp, linha, r.at(i + 5) - 1, numeros.at(i), passo, r.at(i + 5) - r.at(i + 4) - 0.8);
}

void CabecaDoDesconto(TextPrinter &tp)
{
    // Between the rules at 73 and 78 "DESC.%" holds at 20 cpi.
    tp.impc(13, 76, QStringLiteral("DESC.%"), {.pitch = 20});
}

void TotalExpandido(TextPrinter &tp, int linha, int col, const QString &texto)
{
    // From `col` to the page's edge: a value the expanded 12 cpi does not
    // hold there (1.000.000,00 takes 24 columns) prints expanded at 17 or
    // 20 cpi, never back over the line's texts on its left.
    tp.impNaCaixa(linha, col, tp.columns() - col + 1, texto, {.bold = true, .expanded = true});
}

void Assinatura(TextPrinter &tp, const QString &cliente, const QString &impressoPor, int passoImpresso,
                int passoCliente, int abaixo)
{
    // The signature line from 49: from 48 it ran over the box's rule there.
    tp.imp(56 + abaixo, 49, QString(47, QLatin1Char('_')));
    TextoNaSala(tp, 57 + abaixo, 49, cliente, tp.columns() - 48, {.pitch = passoCliente});
    TextoNaSala(tp, 59 + abaixo, 50, impressoPor, tp.columns() - 49, {.pitch = passoImpresso});
}

} // namespace ImpressaoVenda
