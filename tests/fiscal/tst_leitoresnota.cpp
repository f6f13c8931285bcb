#include "fiscal/arquivonfe.h"
#include "fiscal/chavenfe.h"
#include "fiscal/darf.h"
#include "fiscal/devolucaofornecedor.h"
#include "fiscal/exportafortes.h"
#include "fiscal/imprimenota.h"
#include "fiscal/layoutnf.h"
#include "fiscal/notadigitada.h"
#include "fiscal/notanegociar.h"
#include "fiscal/notapedido.h"
#include "fiscal/pedidodigitacao.h"
#include "fiscal/regrasnf.h"
#include "fiscal/tfrmanaliseentradassaidas.h"
#include "fiscal/tfrmdigitacaoblocoseried.h"
#include "fiscal/tfrmgeradorarqnfe.h"
#include "fiscal/tfrmgeradornfservico.h"
#include "fiscal/tfrmnotafiscal.h"
#include "fiscal/tfrmnotassaida.h"
#include "fiscal/tfrmrelnfsaidas.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/documentos.h"
#include "platform/leituranumeros.h"
#include "platform/listachaves.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textpage.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/telateste.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>

#include <memory>
#include <optional>

namespace {

using namespace TelaTeste;

// The situations the NF-e layout has an ICMS record for, each sold by a
// product of its own (codprod 30 on, in this order).
const QStringList kCSTs = {QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
                           QStringLiteral("40"), QStringLiteral("41"), QStringLiteral("50"), QStringLiteral("51"),
                           QStringLiteral("60"), QStringLiteral("70"), QStringLiteral("90")};

const QString kSchema = QStringLiteral("tst_leitoresnota");

// The figures of a note a reader can give, by name.
const QStringList kFiguras = {QStringLiteral("produtos"), QStringLiteral("desconto"), QStringLiteral("baseICMS"),
                              QStringLiteral("icms"),     QStringLiteral("baseST"),   QStringLiteral("st"),
                              QStringLiteral("ipi"),      QStringLiteral("pis"),      QStringLiteral("cofins"),
                              QStringLiteral("valor")};

// A line of a note as a reader gives it: quantity, unit price (where the
// reader has it) and total in centavos.
struct ItemLido
{
    double qt = 0;
    std::optional<double> preco;
    qint64 total = 0;
};

// What one reader makes of a note.
struct Leitura
{
    bool fora = false;   // the reader leaves the note out, by its rule
    QString recusa;      // the reader refused it, saying why
    std::optional<int> numnota;
    std::optional<QString> serie;
    QMap<QString, qint64> figuras;
    QList<ItemLido> itens;
    // What the reader's items carry of a figure, added up, by its name.
    QMap<QString, qint64> somaDosItens;
    // The items' lines as printed: each must multiply out.
    bool impressa = false;
};

// What a road made and what every reader must give of it.
struct Esperado
{
    qint64 numtranssaida = 0;
    int numnota = 0;
    QString serie;
    QMap<QString, qint64> figuras;   // a figure left out is 0
    QList<ItemLido> itens;
    // Figures typed over what the items make: every reader gives them as
    // typed, and no reader's items add up to them.
    QStringList digitadas;
    // Readers that leave the note out by their rule, and those that must
    // refuse it (with a word of the refusal).
    QStringList fora;
    QMap<QString, QString> recusas;
    // What the road's own screen showed wrong, if anything.
    QString falha;
};

// A figure as a file or a print writes it ("1234.5", "1.234,50").
qint64 CentavosDoTexto(QString texto)
{
    texto = texto.trimmed();
    if (texto.contains(QLatin1Char(',')))
        texto.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return Centavos(texto.toDouble());
}

double NumeroDoTexto(QString texto)
{
    texto = texto.trimmed();
    if (texto.contains(QLatin1Char(',')))
        texto.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return texto.toDouble();
}

// A printed page's texts by line, each as (first column, text), in column order.
QMap<int, QList<QPair<int, QString>>> Escritos(const TextPrinter &p)
{
    QMap<int, QList<QPair<int, QString>>> linhas;
    for (const QStringList &pagina : p.writtenTexts())
        for (const QString &e : pagina) {
            const QStringList partes = e.split(QLatin1Char('|'));
            linhas[partes.value(0).toInt()] << qMakePair(partes.value(1).toInt(), partes.mid(3).join(QLatin1Char('|')));
        }
    for (auto &l : linhas)
        std::sort(l.begin(), l.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return linhas;
}

// What was printed at column `coluna` of a line; empty when nothing was.
QString NaColuna(const QList<QPair<int, QString>> &linha, int de, int ate)
{
    for (const auto &[coluna, texto] : linha)
        if (coluna >= de && coluna <= ate)
            return texto;
    return {};
}

// The sale layout the invoice print follows: the item columns on each item
// line, each total on a line of its own.
const int kLinhaItens = 10, kLinhaTotais = 40;
const char *const kTotaisImpressos[] = {"BaseICMS", "VlTotalICMS", "BaseST", "VlTotalST", "VlTotalProdutos",
                                        "VlTotalFrete", "VlTotalSeguro", "VlTotalOutrasDespesas", "VlTotalIPI",
                                        "VlTotalNF"};
const char *const kFigurasImpressas[] = {"baseICMS", "icms", "baseST", "st", "produtos", "frete", "seguro", "outras",
                                         "ipi", "valor"};

// What a change in "Edição de Notas de Saída" does to what every reader
// gives of its note (an order's note of 1 x 100,00, CST 00, and 2 x 25,00,
// CST 20, at 18 %): each of the figures the readers give, the readers that
// leave the note out or refuse it, its number and series.
struct EfeitoNoEditor
{
    QMap<QString, qint64> figuras = {};   // a figure changed, the others as before
    QStringList digitadas = {};           // head figures typed over the items'
    QStringList fora = {};
    QMap<QString, QString> recusas = {};
    std::optional<int> numnota = {};
    std::optional<QString> serie = {};
    std::optional<ItemLido> primeiroItem = {};
};

// A cell of the grid's first line ("grade") or a box of the head
// ("cabeça"), by its column, what is typed there and what that does.
struct MudancaNoEditor
{
    const char *onde;
    const char *coluna;
    const char *digitado;   // "ontem": the day before, as the box shows dates
    EfeitoNoEditor efeito;
};

QMap<QString, qint64> Fig(std::initializer_list<std::pair<const char *, qint64>> f)
{
    QMap<QString, qint64> m;
    for (const auto &[nome, valor] : f)
        m.insert(QLatin1String(nome), valor);
    return m;
}

const QStringList kLeitoresDoPeriodo = {QStringLiteral("Fortes"), QStringLiteral("Relação de Notas"),
                                        QStringLiteral("Análise")};
const QStringList kLeitoresDaNFe = {QStringLiteral("NF-e"), QStringLiteral("fila NF-e")};

// Every cell a person can type into and every box of the head but those
// the note's figures are worked out into (shown, never typed).
const QList<MudancaNoEditor> &MudancasNoEditor()
{
    static const QMap<QString, QString> kST = {{QStringLiteral("NF-e"), QStringLiteral("ICMS ST")}};
    static const QList<MudancaNoEditor> m = {
        // The first line's cells. Its copies of the head, its unit, its
        // rates and codes are no figure a reader adds up.
        {"grade", "numnota", "901", {}},
        {"grade", "serie", "9", {}},
        {"grade", "codcli", "2", {}},
        {"grade", "dtsaida", "01/01/2026", {}},
        {"grade", "dtemissao", "01/01/2026", {}},
        {"grade", "und", "CX", {}},
        {"grade", "codprod", "11", {}},
        {"grade", "qtsaida", "3", {.figuras = Fig({{"produtos", 35000}, {"valor", 35000}}), .primeiroItem = ItemLido{3, 100.0, 30000}}},
        {"grade", "qtsaiger", "3", {}},
        {"grade", "prvenda", "120", {.figuras = Fig({{"produtos", 17000}, {"valor", 17000}}), .primeiroItem = ItemLido{1, 120.0, 12000}}},
        {"grade", "aliqicms", "12", {}},
        {"grade", "bsicms", "90,00", {.figuras = Fig({{"baseICMS", 14000}})}},
        {"grade", "vlicms", "16,2", {.figuras = Fig({{"icms", 1620 + 900}})}},
        {"grade", "aliqipi", "5", {}},
        {"grade", "bsipi", "100", {}},
        {"grade", "vlipi", "10,00", {.figuras = Fig({{"ipi", 1000}, {"valor", 16000}})}},
        {"grade", "AliqPIS", "2", {}},
        {"grade", "VlBasePIS", "90", {}},
        {"grade", "VlPIS", "2,00", {.figuras = Fig({{"pis", 200 + 83}})}},
        {"grade", "AliqCofins", "5", {}},
        {"grade", "VlBaseCofins", "90", {}},
        {"grade", "VlCofins", "8,00", {.figuras = Fig({{"cofins", 800 + 380}})}},
        // ST on a line of CST 00: the NF-e file has no record to carry it.
        {"grade", "bs_st", "15,50", {.figuras = Fig({{"baseST", 1550}}), .recusas = kST}},
        {"grade", "vlst", "0,94", {.figuras = Fig({{"st", 94}, {"valor", 15094}}), .recusas = kST}},
        {"grade", "ReducST", "10", {}},
        {"grade", "AdicionalST", "40", {}},
        {"grade", "AliqICMSST", "18", {}},
        {"grade", "cfop", "5101", {}},
        {"grade", "CST", "41", {}},
        {"grade", "CustoContabil", "2,50", {}},
        {"grade", "aliqdesc", "5", {}},
        {"grade", "codconta", "3", {}},
        {"grade", "codusur", "2", {}},
        {"grade", "usuario", "MARIA", {}},
        // The head's boxes.
        {"cabeça", "codcli", "2", {}},
        {"cabeça", "numnota", "777", {.numnota = 777}},
        // The NF-e's lists take the parameters' series only.
        {"cabeça", "serie", "2", {.fora = kLeitoresDaNFe, .serie = QStringLiteral("2")}},
        // Another type of fiscal document: still an invoice for every reader.
        {"cabeça", "tipo", "AB", {}},
        {"cabeça", "dtemissao", "ontem", {.fora = kLeitoresDoPeriodo}},
        {"cabeça", "hremissao", "10:30:00", {}},
        {"cabeça", "cfop", "5101", {}},
        {"cabeça", "numnotacompra", "55", {}},
        {"cabeça", "SeloFiscal", "123", {}},
        // Cancelled: in no list nor file of notes in force.
        {"cabeça", "dtcancel", "hoje",
         {.fora = kLeitoresDaNFe + kLeitoresDoPeriodo + QStringList{QStringLiteral("DARF")}}},
        {"cabeça", "usurcancel", "MARIA", {}},
        {"cabeça", "codusurcancel", "2", {}},
        {"cabeça", "VlBaseST", "15,50", {.figuras = Fig({{"baseST", 1550}}), .digitadas = {QStringLiteral("baseST")}, .recusas = kST}},
        // Typed over the lines (which carry none): the lines keep theirs.
        {"cabeça", "vlsubstituicao", "0,94",
         {.figuras = Fig({{"st", 94}, {"valor", 15094}}), .digitadas = {QStringLiteral("st")}, .recusas = kST}},
        {"cabeça", "VlIPI", "10,00",
         {.figuras = Fig({{"ipi", 1000}, {"valor", 16000}}), .digitadas = {QStringLiteral("ipi")}}},
        {"cabeça", "VlII", "5,00", {.figuras = Fig({{"valor", 15500}})}},
        {"cabeça", "PerIpi", "10", {}},
        {"cabeça", "VlFrete", "7,00", {.figuras = Fig({{"frete", 700}, {"valor", 15700}})}},
        {"cabeça", "VlSeguro", "3,00", {.figuras = Fig({{"seguro", 300}, {"valor", 15300}})}},
        // Other expenses: no item of the NF-e file has a place for them.
        {"cabeça", "vldespacessoria", "2,00",
         {.figuras = Fig({{"outras", 200}, {"valor", 15200}}),
          .recusas = {{QStringLiteral("NF-e"), QStringLiteral("outras despesas")}}}},
        {"cabeça", "pericms", "12", {}},
        {"cabeça", "VlDesconto", "5,00", {.figuras = Fig({{"desconto", 500}, {"valor", 14500}})}},
        {"cabeça", "Transportador", "TRANSPORTES RAPIDO", {}},
        {"cabeça", "EnderecoTrasportador", "RUA DA PRAIA, 5", {}},
        {"cabeça", "CidadeTransportador", "OLINDA", {}},
        {"cabeça", "UFTransportador", "PE", {}},
        {"cabeça", "IETransportador", "0321456", {}},
        {"cabeça", "CNPJTransportador", "44.555.666/0001-11", {}},
        {"cabeça", "CPFTransportador", "111.444.777-35", {}},
        {"cabeça", "PlacaVeiculo", "KKK1234", {}},
        {"cabeça", "UFVeiculo", "PE", {}},
    };
    return m;
}

} // namespace

// One note made by each road that makes an exit note, through its own
// writer (the generators, the screens as a person drives them), read by
// every reader of exit notes: the stored note, the NF-e file (queued from
// the NF-e screen as a person does), the Fortes export, DARF, the invoice
// and service prints, "Relação de Notas", "Análise de Entradas e Saídas"
// and the NF-e queue tab. Each gives the note's number and series and the
// same products, discount, taxes and value; each total it lists items for
// is the sum of its items (but a figure a person typed over them); each
// printed line multiplies out; a reader whose rule leaves a note out leaves
// it out, and the NF-e file refuses, naming it, a head figure typed over
// what its items make.
class TstLeitoresNota : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    int m_layoutVenda = 0, m_layoutServico = 0;

    static QDate hoje() { return Clock::today(); }

    // A billed sale of customer 1 with its lines (product, quantity, price).
    qint64 pedido(const QList<std::tuple<int, double, double>> &linhas)
    {
        const qint64 numped = Db::exec(QStringLiteral("INSERT INTO pedido (codcli, dtpedido, dtfatura, Estatistica, status)"
                                                      " VALUES (1, ?, ?, 'S', 'V')"),
                                       {hoje(), hoje()})
                                  .lastInsertId()
                                  .toLongLong();
        for (const auto &[codprod, qt, punit] : linhas)
            Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq) VALUES (?, 1, ?, ?, ?, ?)"),
                     {numped, codprod, qt, punit, qt * punit});
        return numped;
    }

    // A staging order of the typing screens.
    qint64 estagio(int codcli, const QList<std::tuple<int, double, double>> &linhas, bool devolucao = false)
    {
        const qint64 numped = PedidoDigitacao::Cria(codcli, devolucao);
        for (const auto &[codprod, qt, punit] : linhas)
            PedidoDigitacao::InsereItem(*PedidoDigitacao::MontaItem(numped, codcli, codprod, qt, punit, true));
        return numped;
    }

    static QMap<QString, qint64> figuras(std::initializer_list<std::pair<const char *, qint64>> f)
    {
        QMap<QString, qint64> m;
        for (const auto &[nome, valor] : f)
            m.insert(QLatin1String(nome), valor);
        return m;
    }

    static QList<ItemLido> itens(std::initializer_list<std::tuple<double, double, qint64>> l)
    {
        QList<ItemLido> r;
        for (const auto &[qt, preco, total] : l)
            r << ItemLido{qt, preco, total};
        return r;
    }

    // The invoice screen on a note, as its generator opens it.
    static void abreNotaFiscal(const NotaGerada &n)
    {
        NotaFiscalAtual::numnota = n.numnota;
        NotaFiscalAtual::codcli = n.codcli;
        NotaFiscalAtual::numtranssaida = n.numtranssaida;
    }

    // A pad's head and one line of product 10, typed on "Digitação do Bloco
    // Série D" as a person does (the date and series only where given).
    struct Bloco
    {
        QString codcli = QStringLiteral("1");
        QString emissao, serie;
        int numnota = 0;
        QString vlprod, vlnota, preco;
    };
    static void digitaBloco(TfrmDigitacaoBlocoSerieD &f, const Bloco &b)
    {
        Digita(f.edtCodCli, b.codcli);
        if (!b.emissao.isEmpty())
            Digita(f.edtDtEmissao, b.emissao);
        Digita(f.edtNumNota, QString::number(b.numnota));
        if (!b.serie.isNull())
            Digita(f.edtSerie, b.serie);
        Digita(f.edtVlProd, b.vlprod);
        Digita(f.edtVlNota, b.vlnota);
        Digita(f.edtCodProd, QStringLiteral("10"));
        Digita(f.edtQtde, QStringLiteral("1"));
        Digita(f.edtPRVenda, b.preco);
        f.btnInserir->click();
    }

    // Makes the note of `estrada` and says what every reader must give.
    Esperado faz(const QString &estrada)
    {
        Esperado e;
        const auto gerada = [&e](const NotaGerada &n) {
            e.numtranssaida = n.numtranssaida;
            e.numnota = n.numnota;
            e.serie = n.serie;
        };
        if (estrada == QLatin1String("pedido")) {
            // Two lines of 10,03 whose ICMS (1,8054) rounds up on each, a
            // line of CST 20 (18,92: 3,4056), and goods taken back in
            // exchange (-1 x -30,00): the note sells what leaves.
            gerada(GeraNotaDoPedido(pedido({{10, 1, 10.03}, {10, 1, 10.03}, {11, 1, 18.92}, {10, -1, -30}}), 1, true));
            e.figuras = figuras({{"produtos", 3898}, {"baseICMS", 3898}, {"icms", 181 + 181 + 341},
                                 {"pis", 17 + 17 + 31}, {"cofins", 76 + 76 + 144}, {"valor", 3898}});
            e.itens = itens({{1, 10.03, 1003}, {1, 10.03, 1003}, {1, 18.92, 1892}});
        } else if (estrada == QLatin1String("digitada")) {
            // 18 % on every line: 0,335 x 3,00 = 1,005 (1,01) and 364,07;
            // products and base 365,08, ICMS 0,18 + 65,53 = 65,71.
            const qint64 numped = estagio(1, {{10, 0.335, 3}, {10, 1, 364.07}});
            gerada(GeraNotaDigitada({numped, 1, TipoNotaDigitada::Venda, 0, QStringLiteral("5102"), 18}));
            e.figuras = figuras({{"produtos", 36508}, {"baseICMS", 36508}, {"icms", 18 + 6553}, {"pis", 2 + 601},
                                 {"cofins", 8 + 2767}, {"valor", 36508}});
            e.itens = itens({{0.335, 3, 101}, {1, 364.07, 36407}});
        } else if (estrada == QStringLiteral("preço de referência")) {
            // "Cliente Especial" off: the reference price the cost worksheet
            // stores unrounded enters the note at the note's four decimals,
            // 1000 x 10,6324 = 10.632,40 and 1000 x 12,3457 = 12.345,70.
            gerada(GeraNotaDoPedido(pedido({{13, 1000, 11}, {14, 1000, 13}}), 1, false));
            e.figuras = figuras({{"produtos", 1063240 + 1234570}, {"baseICMS", 1063240 + 1234570},
                                 {"icms", 191383 + 222223}, {"valor", 1063240 + 1234570}});
            e.itens = itens({{1000, 10.6324, 1063240}, {1000, 12.3457, 1234570}});
        } else if (estrada == QStringLiteral("arquivo do parceiro")) {
            // The partner's file, read as typed lines, then the typed note
            // saved: 3 x 0,3333 = 1,00 and 1000 x 0,3333 = 333,30.
            QTemporaryDir dir;
            const QString arquivo = dir.filePath(QStringLiteral("pedido.txt"));
            QFile f(arquivo);
            if (f.open(QIODevice::WriteOnly)) {
                f.write("PV-1            3.000     0.3333       1.00\r\n");
                f.write("PV-1         1000.000     0.3333     333.30\r\n");
                f.close();
            }
            const qint64 numped = PedidoDigitacao::Cria(1);
            try {
                ImportaArquivoPelvok(arquivo, numped, 1);
            } catch (const RecusaNota &r) {
                e.falha = r.mensagem();
                return e;
            }
            gerada(GeraNotaDigitada({numped, 1, TipoNotaDigitada::Venda, 0, QStringLiteral("5102"), 18}));
            e.figuras = figuras({{"produtos", 100 + 33330}, {"baseICMS", 100 + 33330}, {"icms", 18 + 5999},
                                 {"valor", 100 + 33330}});
            e.itens = itens({{3, 0.3333, 100}, {1000, 0.3333, 33330}});
        } else if (estrada == QStringLiteral("nota fiscal, cabeça")) {
            // "Nota Fiscal": "Base ICMS" 110,00 and "Valor ICMS" 19,80 typed
            // over the item's 100,00 and 18,00; then "Edição de Alíquotas"
            // opened and closed with nothing typed writes nothing.
            const NotaGerada n = GeraNotaDoPedido(pedido({{10, 1, 100}}), 1, true);
            gerada(n);
            abreNotaFiscal(n);
            TfrmNotaFiscal f;
            UiTest::show(&f);
            f.btnAlterar->click();
            UiTest::clicaAba(f.PageControl1, f.edtBaseICMS->parentWidget());
            Digita(f.edtBaseICMS, QStringLiteral("110,00"));
            Digita(f.edtVlICMS, QStringLiteral("19,80"));
            f.btnSalvar->click();
            Escolhe(f.grdItens, 0);
            f.AlteraAliquotas1->trigger();
            f.btnFecharAliquotas->click();
            e.figuras = figuras({{"produtos", 10000}, {"baseICMS", 11000}, {"icms", 1980}, {"pis", 165}, {"cofins", 760},
                                 {"valor", 10000}});
            e.itens = itens({{1, 100, 10000}});
            e.digitadas = QStringList{QStringLiteral("baseICMS"), QStringLiteral("icms")};
            e.recusas.insert(QStringLiteral("NF-e"), QStringLiteral("\"Base ICMS\""));
        } else if (estrada == QLatin1String("nota fiscal, IPI da linha")) {
            // "Edição de Alíquotas": the first line's IPI, 10 % and 10,00.
            const NotaGerada n = GeraNotaDoPedido(pedido({{10, 1, 100}, {11, 2, 25}}), 1, true);
            gerada(n);
            abreNotaFiscal(n);
            TfrmNotaFiscal f;
            UiTest::show(&f);
            Escolhe(f.grdItens, 0);
            f.AlteraAliquotas1->trigger();
            UiTest::type(f.edtItemAliqIPI, QStringLiteral("10"));
            UiTest::type(f.edtItemVlIPI, QStringLiteral("10,00"));
            f.btnFecharAliquotas->click();
            e.figuras = figuras({{"produtos", 15000}, {"baseICMS", 15000}, {"icms", 1800 + 900}, {"ipi", 1000},
                                 {"pis", 165 + 83}, {"cofins", 760 + 380}, {"valor", 16000}});
            e.itens = itens({{1, 100, 10000}, {2, 25, 5000}});
        } else if (estrada == QStringLiteral("série D") || estrada == QLatin1String("NF1")) {
            // A pad note typed as its pad shows it: one line of 99,99 under
            // "Vl. Produtos" 99,99 and "Vl. Nota" 110,00 (Série D) or 100,00
            // and 100,00 (its "Nota Fiscal", NF1).
            const bool d = estrada == QStringLiteral("série D");
            TfrmDigitacaoBlocoSerieD f;
            UiTest::show(&f);
            f.tipos->button(d ? 1 : 0)->click();
            f.btnNovo->click();
            e.numtranssaida = f.numtranssaida();
            e.numnota = d ? 501 : 502;
            e.serie = d ? QStringLiteral("D") : QStringLiteral("NF1");
            Bloco b;
            b.numnota = e.numnota;
            b.vlprod = d ? QStringLiteral("99,99") : QStringLiteral("100,00");
            b.vlnota = d ? QStringLiteral("110,00") : QStringLiteral("100,00");
            b.preco = QStringLiteral("99,99");
            digitaBloco(f, b);
            // The screen's sum is its lines', whatever the pad shows.
            if (f.lblSoma->text() != QStringLiteral("Soma dos Itens: 99,99"))
                e.falha = f.lblSoma->text();
            f.btnSalvar->click();
            e.figuras = figuras({{"produtos", d ? 9999 : 10000}, {"valor", d ? 11000 : 10000}});
            e.itens = itens({{1, 99.99, 9999}});
            // Typed: the products and value, and a head without the ICMS
            // base its line shows (no rate was typed).
            e.digitadas = QStringList{QStringLiteral("produtos"), QStringLiteral("valor"), QStringLiteral("baseICMS")};
            // The NF-e screen lists neither series.
            e.fora = QStringList{QStringLiteral("NF-e"), QStringLiteral("fila NF-e")};
        } else if (estrada.startsWith(QLatin1String("bloco "))) {
            // A pad note ("Nota Fiscal" of the Série D screen) typed in
            // another series, or moved to the NF-e's series "1" in the
            // editor: still a pad note, its typed 99,99 and 110,00 what
            // every reader says, no NF-e made of it.
            const bool movida = estrada == QLatin1String("bloco movida para 1");
            const QString serie = movida ? QStringLiteral("NF1") : estrada.mid(6);
            TfrmDigitacaoBlocoSerieD f;
            UiTest::show(&f);
            f.tipos->button(0)->click();
            f.btnNovo->click();
            e.numtranssaida = f.numtranssaida();
            e.numnota = 503;
            // Stored in the one spelling of a series ("d" as "D").
            e.serie = movida ? QStringLiteral("1") : SerieDoDocumento(serie);
            Bloco b;
            b.numnota = e.numnota;
            b.serie = serie;
            b.vlprod = b.preco = QStringLiteral("99,99");
            b.vlnota = QStringLiteral("110,00");
            digitaBloco(f, b);
            f.btnSalvar->click();
            if (movida) {
                NotaSaidaEscolhida::numtranssaida = e.numtranssaida;
                NotaSaidaEscolhida::numnota = e.numnota;
                TfrmEdicaoNFSaida editor;
                UiTest::show(&editor);
                Digita(editor.campo(QStringLiteral("serie")), QStringLiteral("1"));
                editor.btnSair->click();
            }
            e.figuras = figuras({{"produtos", 9999}, {"valor", 11000}});
            e.itens = itens({{1, 99.99, 9999}});
            e.digitadas = QStringList{QStringLiteral("produtos"), QStringLiteral("valor"), QStringLiteral("baseICMS")};
            e.fora = QStringList{QStringLiteral("NF-e"), QStringLiteral("fila NF-e")};
        } else if (estrada == QStringLiteral("nota do número de um bloco")) {
            // A pad of customer 2 typed as nº N series "1" (two months ago),
            // then an order's invoice takes nº N series "1" from the counter
            // (a pad holds no number of the counter): every reader reads the
            // invoice by its key, and the NF-e file carries it alone.
            const int numero = Db::scalar(QStringLiteral("SELECT numnota FROM cadparametos WHERE codempresa = 1")).toInt();
            TfrmDigitacaoBlocoSerieD f;
            UiTest::show(&f);
            f.tipos->button(0)->click();
            f.btnNovo->click();
            const qint64 bloco = f.numtranssaida();
            Bloco b;
            b.codcli = QStringLiteral("2");
            b.emissao = hoje().addMonths(-2).toString(QStringLiteral("dd/MM/yyyy"));
            b.numnota = numero;
            b.serie = QStringLiteral("1");
            b.vlprod = b.vlnota = b.preco = QStringLiteral("25,00");
            digitaBloco(f, b);
            f.btnSalvar->click();
            gerada(GeraNotaDoPedido(pedido({{10, 1, 10.03}}), 1, true));
            if (e.numnota != numero || e.serie != QLatin1String("1") || e.numtranssaida == bloco
                || Db::scalar(QStringLiteral("SELECT numnota FROM nfsaidas WHERE numtranssaida = ?"), {bloco}).toInt() != numero)
                e.falha = QStringLiteral("a nota não tomou o número do bloco: %1/%2").arg(e.numnota).arg(e.serie);
            e.figuras = figuras({{"produtos", 1003}, {"baseICMS", 1003}, {"icms", 181}, {"pis", 17}, {"cofins", 76},
                                 {"valor", 1003}});
            e.itens = itens({{1, 10.03, 1003}});
        } else if (estrada == QStringLiteral("serviço")) {
            TfrmGeradorNFServico f;
            UiTest::show(&f);
            f.btnNovo->click();
            e.numtranssaida = f.numtranssaida();
            e.numnota = 601;
            Digita(f.edtCodCli, QStringLiteral("1"));
            Digita(f.edtnota, QStringLiteral("601"));
            for (const auto &[qt, valor] : {std::pair{"2", "37,50"}, std::pair{"3", "0,45"}}) {
                Digita(f.edtCodProd, QStringLiteral("20"));
                Digita(f.edtQt, QLatin1String(qt));
                Digita(f.edtValor, QString::fromUtf8(valor));
                f.btnInserir->click();
            }
            dialogs->answers = {true};
            f.btnSalvar->click();
            e.figuras = figuras({{"produtos", 7635}, {"valor", 7635}});
            e.itens = itens({{2, 37.5, 7500}, {3, 0.45, 135}});
            // Services are no goods for Fortes, nor a series of the NF-e.
            e.fora = QStringList{QStringLiteral("Fortes"), QStringLiteral("NF-e"), QStringLiteral("fila NF-e")};
        } else if (estrada == QLatin1String("editor, linha")) {
            // "Edição de Notas de Saída": the first line's price 12,345.
            const NotaGerada n = GeraNotaDoPedido(pedido({{10, 1, 10}, {11, 2, 5}}), 1, true);
            gerada(n);
            NotaSaidaEscolhida::numtranssaida = n.numtranssaida;
            NotaSaidaEscolhida::numnota = n.numnota;
            TfrmEdicaoNFSaida f;
            UiTest::show(&f);
            DigitaNaCelula(f.grdItens, f.grdItens->model()->index(0, ColunaDaCabeca(f.grdItens, QStringLiteral("prvenda"))),
                           QStringLiteral("12,345"));
            f.btnSair->click();
            e.figuras = figuras({{"produtos", 1235 + 1000}, {"baseICMS", 2000}, {"icms", 180 + 180}, {"pis", 17 + 17},
                                 {"cofins", 76 + 76}, {"valor", 2235}});
            e.itens = itens({{1, 12.345, 1235}, {2, 5, 1000}});
        } else if (estrada.startsWith(QLatin1String("editor: "))) {
            // One cell of the grid's first line, or one box of the head,
            // typed in "Edição de Notas de Saída" and saved.
            const QStringList partes = estrada.mid(8).split(QLatin1Char(' '));
            const MudancaNoEditor *m = nullptr;
            for (const MudancaNoEditor &k : MudancasNoEditor())
                if (QString::fromUtf8(k.onde) == partes.value(0) && QLatin1String(k.coluna) == partes.value(1))
                    m = &k;
            if (!m) {
                e.falha = QStringLiteral("sem mudança para ") + estrada;
                return e;
            }
            const NotaGerada n = GeraNotaDoPedido(pedido({{10, 1, 100}, {11, 2, 25}}), 1, true);
            gerada(n);
            e.figuras = figuras({{"produtos", 15000}, {"baseICMS", 15000}, {"icms", 1800 + 900}, {"pis", 165 + 83},
                                 {"cofins", 760 + 380}, {"valor", 15000}});
            e.itens = itens({{1, 100, 10000}, {2, 25, 5000}});
            QString digitado = QString::fromUtf8(m->digitado);
            if (digitado == QLatin1String("ontem"))
                digitado = hoje().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
            else if (digitado == QLatin1String("hoje"))
                digitado = hoje().toString(QStringLiteral("dd/MM/yyyy"));
            NotaSaidaEscolhida::numtranssaida = n.numtranssaida;
            NotaSaidaEscolhida::numnota = n.numnota;
            TfrmEdicaoNFSaida f;
            UiTest::show(&f);
            if (QLatin1String(m->onde) == QLatin1String("grade")) {
                const int coluna = ColunaDaCabeca(f.grdItens, QLatin1String(m->coluna));
                if (coluna < 0) {
                    e.falha = QStringLiteral("a grade não tem a coluna ") + QLatin1String(m->coluna);
                    return e;
                }
                DigitaNaCelula(f.grdItens, f.grdItens->model()->index(0, coluna), digitado);
            } else {
                QLineEdit *caixa = f.campo(QLatin1String(m->coluna));
                UiTest::clicaAba(f.PageControl1, caixa->parentWidget());
                UiTest::type(caixa, digitado);
            }
            dialogs->clear();
            f.btnSair->click();
            if (f.isVisible())
                e.falha = QStringLiteral("não gravou: ") + dialogs->last();
            const EfeitoNoEditor &ef = m->efeito;
            for (auto it = ef.figuras.cbegin(); it != ef.figuras.cend(); ++it)
                e.figuras.insert(it.key(), it.value());
            e.digitadas = ef.digitadas;
            e.fora = ef.fora;
            // Another month is another DARF.
            if (QLatin1String(m->digitado) == QLatin1String("ontem") && hoje().addDays(-1).month() != hoje().month())
                e.fora << QStringLiteral("DARF");
            e.recusas = ef.recusas;
            if (ef.numnota)
                e.numnota = *ef.numnota;
            if (ef.serie)
                e.serie = *ef.serie;
            if (ef.primeiroItem)
                e.itens[0] = *ef.primeiroItem;
        } else if (estrada == QLatin1String("editor, IPI da linha")) {
            // The first line's IPI, 10,00, typed in the editor's grid: the
            // head's IPI and value follow it.
            const NotaGerada n = GeraNotaDoPedido(pedido({{10, 1, 100}, {11, 2, 25}}), 1, true);
            gerada(n);
            NotaSaidaEscolhida::numtranssaida = n.numtranssaida;
            NotaSaidaEscolhida::numnota = n.numnota;
            TfrmEdicaoNFSaida f;
            UiTest::show(&f);
            DigitaNaCelula(f.grdItens, f.grdItens->model()->index(0, ColunaDaCabeca(f.grdItens, QStringLiteral("vlipi"))),
                           QStringLiteral("10,00"));
            f.btnSair->click();
            e.figuras = figuras({{"produtos", 15000}, {"baseICMS", 15000}, {"icms", 1800 + 900}, {"ipi", 1000},
                                 {"pis", 165 + 83}, {"cofins", 760 + 380}, {"valor", 16000}});
            e.itens = itens({{1, 100, 10000}, {2, 25, 5000}});
        } else if (estrada == QLatin1String("editor, Base ST")) {
            // Footwear with ST (base 15,50 and 0,94 a line of 10,00), then
            // "Base ST:" 40,00 typed in the editor.
            const qint64 numped = estagio(1, {{12, 1, 10}, {12, 1, 10}});
            const NotaGerada n = GeraNotaDigitada({numped, 1, TipoNotaDigitada::Venda, 0, QStringLiteral("5102"), 18});
            gerada(n);
            NotaSaidaEscolhida::numtranssaida = n.numtranssaida;
            NotaSaidaEscolhida::numnota = n.numnota;
            TfrmEdicaoNFSaida f;
            UiTest::show(&f);
            QLineEdit *base = f.campo(QStringLiteral("VlBaseST"));
            UiTest::clicaAba(f.PageControl1, base->parentWidget());
            UiTest::type(base, QStringLiteral("40,00"));
            f.btnSair->click();
            e.figuras = figuras({{"produtos", 2000}, {"baseICMS", 2000}, {"icms", 340}, {"baseST", 4000},
                                 {"st", 94 + 94}, {"valor", 2188}});
            e.itens = itens({{1, 10, 1000}, {1, 10, 1000}});
            e.digitadas = QStringList{QStringLiteral("baseST")};
            e.recusas.insert(QStringLiteral("NF-e"), QStringLiteral("\"Base ST\""));
        } else if (estrada == QLatin1String("negociada")) {
            const qint64 numped = estagio(5, {{10, 1, 10.03}, {10, 1, 10.03}});
            gerada(GeraNotaNegociar({numped, true, false}));
            e.figuras = figuras({{"produtos", 2006}, {"baseICMS", 2006}, {"icms", 362}, {"pis", 34}, {"cofins", 152},
                                 {"valor", 2006}});
            e.itens = itens({{1, 10.03, 1003}, {1, 10.03, 1003}});
        } else if (estrada == QStringLiteral("devolução")) {
            // The supplier's 12 % on a base reduced 10 %: 17,028 (17,03),
            // ICMS 2,0436 (2,04), CST 20.
            const qint64 numped = estagio(3, {{11, 1, 18.92}}, true);
            Db::exec(QStringLiteral("UPDATE pedido SET notacompra = 7788 WHERE numped = ?"), {numped});
            gerada(GeraNotaDevolucao(numped, false));
            e.figuras = figuras({{"produtos", 1892}, {"baseICMS", 1703}, {"icms", 204}, {"pis", 31}, {"cofins", 144},
                                 {"valor", 1892}});
            e.itens = itens({{1, 18.92, 1892}});
        } else if (estrada.startsWith(QLatin1String("CST "))) {
            // One line of 100,00 of a product of that CST at 18 %: the CST 60
            // (ICMS charged before, by substitution) owes none of its own.
            const int k = int(kCSTs.indexOf(estrada.mid(4)));
            gerada(GeraNotaDoPedido(pedido({{30 + k, 1, 100}}), 1, true));
            const bool proprio = estrada != QLatin1String("CST 60");
            e.figuras = figuras({{"produtos", 10000}, {"baseICMS", proprio ? 10000 : 0}, {"icms", proprio ? 1800 : 0},
                                 {"pis", 165}, {"cofins", 760}, {"valor", 10000}});
            e.itens = itens({{1, 100, 10000}});
        } else if (estrada == QLatin1String("regime 7, Cliente Especial")) {
            // A regime without ICMS, "Cliente Especial", a customer in
            // another state: the line keeps its base with no ICMS on it, and
            // the head's base is that base for every reader.
            Db::exec(QStringLiteral("UPDATE cadempresa SET regrecolhimento = '7'"));
            const qint64 numped = Db::exec(QStringLiteral("INSERT INTO pedido (codcli, dtpedido, dtfatura, Estatistica, status)"
                                                          " VALUES (2, ?, ?, 'S', 'V')"),
                                           {hoje(), hoje()})
                                      .lastInsertId()
                                      .toLongLong();
            Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq)"
                                    " VALUES (?, 2, 10, 2, 60.03, 120.06)"),
                     {numped});
            gerada(GeraNotaDoPedido(numped, 2, true));
            e.figuras = figuras({{"produtos", 12006}, {"baseICMS", 12006}, {"pis", 198}, {"cofins", 912},
                                 {"valor", 12006}});
            e.itens = itens({{2, 60.03, 12006}});
        } else if (estrada == QLatin1String("desconto global")) {
            // "Desconto Global" 5,00 on the NF-e screen.
            const NotaGerada n = GeraNotaDoPedido(pedido({{10, 1, 10.03}, {11, 1, 20}}), 1, true);
            gerada(n);
            TfrmGeradorArqNFe f;
            UiTest::show(&f);
            f.pedeTexto = [](const QString &, const QString &, const QString &) {
                return std::optional<QString>(QStringLiteral("5,00"));
            };
            Escolhe(f.DBGrid1, LinhaCom(f.DBGrid1, QStringLiteral("numtranssaida"), n.numtranssaida));
            f.DescontoGlobal1Click();
            e.figuras = figuras({{"produtos", 3003}, {"desconto", 500}, {"baseICMS", 3003}, {"icms", 181 + 360},
                                 {"pis", 17 + 33}, {"cofins", 76 + 152}, {"valor", 2503}});
            e.itens = itens({{1, 10.03, 1003}, {1, 20, 2000}});
        }
        return e;
    }

    // ------------------------------------------------------------ readers

    Leitura gravada(const Esperado &e)
    {
        Leitura l;
        const auto h = Db::first(QStringLiteral("SELECT numnota, serie, vlprod, VlDesconto, baseicms, vlicms,"
                                                " basesubstituicao, vlsubstituicao, VlIPI, vlpis, vlcofins, vlnota, VlBaseST"
                                                " FROM nfsaidas WHERE numtranssaida = ?"),
                                 {e.numtranssaida});
        if (!h) {
            l.fora = true;
            return l;
        }
        l.numnota = h->value(0).toInt();
        l.serie = h->value(1).toString();
        for (int k = 0; k < kFiguras.size(); ++k)
            l.figuras.insert(kFiguras.at(k), Centavos(h->value(2 + k).toDouble()));
        // The head holds its ST base twice: one figure.
        if (Centavos(h->value(12).toDouble()) != l.figuras.value(QStringLiteral("baseST")))
            l.recusa = QStringLiteral("VlBaseST %1, basesubstituicao %2")
                           .arg(h->value(12).toDouble())
                           .arg(h->value(6).toDouble());
        for (const QSqlRecord &i : Db::rows(QStringLiteral("SELECT qtsaida, prvenda, vltotalnf, bsicms, vlicms, bs_st, vlst,"
                                                           " vlipi, VlPIS, VlCofins FROM nfsaidasitens"
                                                           " WHERE numtranssaida = ? ORDER BY numsaidas"),
                                            {e.numtranssaida})) {
            l.itens << ItemLido{i.value(0).toDouble(), i.value(1).toDouble(), Centavos(i.value(2).toDouble())};
            const char *const nomes[] = {"produtos", "baseICMS", "icms", "baseST", "st", "ipi", "pis", "cofins"};
            for (int k = 0; k < 8; ++k)
                l.somaDosItens[QLatin1String(nomes[k])] += Centavos(i.value(2 + k).toDouble());
        }
        return l;
    }

    // The note queued from the NF-e screen's list, as a person does: a
    // double click on its row. Empty when queued; "fora" when the list does
    // not show it; else the screen's refusal.
    QString enfileira(const Esperado &e)
    {
        TfrmGeradorArqNFe f;
        UiTest::show(&f);
        const int linha = LinhaCom(f.DBGrid1, QStringLiteral("numtranssaida"), e.numtranssaida);
        if (linha < 0)
            return QStringLiteral("fora");
        Escolhe(f.DBGrid1, linha);
        dialogs->clear();
        f.DBGrid1DblClick();
        if (LinhaCom(f.DBGrid2, QStringLiteral("numtranssaida"), e.numtranssaida) < 0)
            return dialogs->last().isEmpty() ? QStringLiteral("não enfileirada") : dialogs->last();
        return {};
    }

    Leitura nfe(const Esperado &e)
    {
        Leitura l;
        const QString fila = enfileira(e);
        if (fila == QLatin1String("fora")) {
            l.fora = true;
            return l;
        }
        if (!fila.isEmpty()) {
            l.recusa = fila;
            return l;
        }
        const QString caminho = QStringLiteral("C:\\NOTAFISCAL.txt");
        QFile::remove(CaminhoLocal(caminho));
        try {
            if (GravaArquivoNFe(FilaNFe::Estacao(), QStringLiteral("1"), caminho) != 1)
                l.recusa = QStringLiteral("a nota não foi escrita");
        } catch (const std::runtime_error &erro) {
            l.recusa = QString::fromStdString(erro.what());
            return l;
        }
        for (const QStringList &r : Registros(caminho)) {
            const QString tipo = r.value(0);
            if (tipo == QLatin1String("B")) {
                l.serie = r.value(6);
                l.numnota = r.value(7).toInt();
            } else if (tipo == QLatin1String("I")) {
                l.itens << ItemLido{r.value(9).toDouble(), r.value(10).toDouble(), CentavosDoTexto(r.value(11))};
                l.somaDosItens[QStringLiteral("produtos")] += CentavosDoTexto(r.value(11));
                l.somaDosItens[QStringLiteral("desconto")] += CentavosDoTexto(r.value(18));
            } else if (tipo.size() == 3 && tipo.startsWith(QLatin1Char('N')) && tipo != QLatin1String("N08")) {
                l.somaDosItens[QStringLiteral("baseICMS")] += CentavosDoTexto(r.value(4));
                l.somaDosItens[QStringLiteral("icms")] += CentavosDoTexto(r.value(6));
                if (r.size() >= 13) {
                    l.somaDosItens[QStringLiteral("baseST")] += CentavosDoTexto(r.value(10));
                    l.somaDosItens[QStringLiteral("st")] += CentavosDoTexto(r.value(12));
                }
            } else if (tipo == QLatin1String("O07")) {
                l.somaDosItens[QStringLiteral("ipi")] += CentavosDoTexto(r.value(2));
            } else if (tipo == QLatin1String("Q02")) {
                l.somaDosItens[QStringLiteral("pis")] += CentavosDoTexto(r.value(4));
            } else if (tipo == QLatin1String("S02")) {
                l.somaDosItens[QStringLiteral("cofins")] += CentavosDoTexto(r.value(4));
            } else if (tipo == QLatin1String("W02")) {
                const QMap<QString, int> campos = {{QStringLiteral("baseICMS"), 1}, {QStringLiteral("icms"), 2},
                                                   {QStringLiteral("baseST"), 3},   {QStringLiteral("st"), 4},
                                                   {QStringLiteral("produtos"), 5}, {QStringLiteral("desconto"), 8},
                                                   {QStringLiteral("ipi"), 10},     {QStringLiteral("pis"), 11},
                                                   {QStringLiteral("cofins"), 12},  {QStringLiteral("valor"), 14}};
                for (auto it = campos.cbegin(); it != campos.cend(); ++it)
                    l.figuras.insert(it.key(), CentavosDoTexto(r.value(it.value())));
            }
        }
        return l;
    }

    Leitura fortes(const Esperado &)
    {
        Leitura l;
        const QString caminho = QStringLiteral("C:\\bkp\\SistemaForte.fs");
        try {
            GravaArquivoFortes({hoje(), hoje(), false, true}, caminho);
        } catch (const std::runtime_error &erro) {
            l.recusa = QString::fromStdString(erro.what());
            return l;
        }
        QStringList nfm;
        QList<QStringList> inm;
        for (const QStringList &r : Registros(caminho)) {
            if (r.value(0) == QLatin1String("NFM")) {
                nfm = r;
            } else if (r.value(0) == QLatin1String("PNM")) {
                l.itens << ItemLido{r.value(7).toDouble(), std::nullopt, CentavosDoTexto(r.value(8))};
                l.somaDosItens[QStringLiteral("produtos")] += CentavosDoTexto(r.value(8));
                l.somaDosItens[QStringLiteral("ipi")] += CentavosDoTexto(r.value(9));
                l.somaDosItens[QStringLiteral("baseST")] += CentavosDoTexto(r.value(13));
                l.somaDosItens[QStringLiteral("st")] += CentavosDoTexto(r.value(19));
            } else if (r.value(0) == QLatin1String("INM")) {
                inm << r;
            }
        }
        if (nfm.isEmpty()) {
            l.fora = true;
            return l;
        }
        l.serie = nfm.value(6);
        l.numnota = nfm.value(8).toInt();
        const QMap<QString, int> campos = {{QStringLiteral("produtos"), 25}, {QStringLiteral("ipi"), 31},
                                           {QStringLiteral("st"), 32},       {QStringLiteral("desconto"), 34},
                                           {QStringLiteral("valor"), 35}};
        for (auto it = campos.cbegin(); it != campos.cend(); ++it)
            l.figuras.insert(it.key(), CentavosDoTexto(nfm.value(it.value())));
        // The ST base has no place in the note's record: its items carry it.
        l.figuras.insert(QStringLiteral("baseST"), l.somaDosItens.value(QStringLiteral("baseST")));
        // The note's ICMS and value, repeated after each item, the same each time.
        for (const QStringList &r : std::as_const(inm)) {
            for (const auto &[nome, campo] : {std::pair{"valor", 1}, std::pair{"baseICMS", 5}, std::pair{"icms", 7}}) {
                const qint64 v = CentavosDoTexto(r.value(campo));
                if (l.figuras.contains(QLatin1String(nome)) && l.figuras.value(QLatin1String(nome)) != v)
                    l.recusa = QStringLiteral("INM com %1 %2 e %3").arg(QLatin1String(nome)).arg(v).arg(l.figuras.value(QLatin1String(nome)));
                l.figuras.insert(QLatin1String(nome), v);
            }
        }
        return l;
    }

    Leitura darf(const Esperado &)
    {
        Leitura l;
        const TabelaDARF t = CalculaDARF(hoje().year());
        const qint64 *mes = t.valor[hoje().month() - 1];
        const qint64 saidas = mes[TabelaDARF::Vendas] + mes[TabelaDARF::OutSaidas] + mes[TabelaDARF::Servicos];
        int colunas = 0;
        for (TabelaDARF::Coluna c : {TabelaDARF::Vendas, TabelaDARF::OutSaidas, TabelaDARF::Servicos})
            colunas += mes[c] != 0 ? 1 : 0;
        if (colunas == 0)
            l.fora = true;
        else if (colunas > 1)
            l.recusa = QStringLiteral("a nota contada em %1 colunas").arg(colunas);
        l.figuras.insert(QStringLiteral("valor"), saidas);
        return l;
    }

    Leitura impressao(const Esperado &e)
    {
        Leitura l;
        l.impressa = true;
        const bool servico = Db::scalar(QStringLiteral("SELECT tipo FROM nfsaidas WHERE numtranssaida = ?"),
                                        {e.numtranssaida})
                                 .toString()
                             == QLatin1String("S");
        std::optional<QMap<int, QList<QPair<int, QString>>>> escritos;
        const TextPrinter::Output anterior =
            TextPrinter::setOutput([&escritos](const TextPrinter &p) { escritos = Escritos(p); });
        {
            TextPrinter p;
            try {
                if (servico)
                    ImprimeNotaServico(p, LeLayoutNF(m_layoutServico), e.numtranssaida, {});
                else
                    ImprimeNotaFiscal(p, LeLayoutNF(m_layoutVenda), e.numtranssaida, true, false, {});
            } catch (const RecusaNota &erro) {
                l.recusa = erro.mensagem();
            }
        }
        TextPrinter::setOutput(anterior);
        if (!l.recusa.isEmpty())
            return l;
        if (!escritos) {
            l.recusa = QStringLiteral("nada foi impresso");
            return l;
        }
        for (int linha = kLinhaItens; linha < kLinhaTotais; ++linha) {
            const auto &t = escritos->value(linha);
            if (t.isEmpty())
                continue;
            const QString qt = NaColuna(t, 35, 47), preco = NaColuna(t, 50, 62), total = NaColuna(t, 64, 78);
            l.itens << ItemLido{NumeroDoTexto(qt), NumeroDoTexto(preco), CentavosDoTexto(total)};
            l.somaDosItens[QStringLiteral("produtos")] += CentavosDoTexto(total);
            if (!servico)
                l.somaDosItens[QStringLiteral("ipi")] += CentavosDoTexto(NaColuna(t, 92, 110));
        }
        if (servico) {
            l.figuras.insert(QStringLiteral("produtos"), CentavosDoTexto(NaColuna(escritos->value(kLinhaTotais + 4), 1, 20)));
            l.figuras.insert(QStringLiteral("valor"), l.figuras.value(QStringLiteral("produtos")));
            return l;
        }
        l.numnota = NaColuna(escritos->value(2), 90, 120).toInt();
        for (int k = 0; k < 10; ++k) {
            const QString nome = QLatin1String(kFigurasImpressas[k]);
            const qint64 v = CentavosDoTexto(NaColuna(escritos->value(kLinhaTotais + k), 1, 20));
            if (kFiguras.contains(nome))
                l.figuras.insert(nome, v);
            else if (v != e.figuras.value(nome))   // freight, insurance, other expenses
                l.recusa = QStringLiteral("%1 impresso: %2").arg(nome).arg(v);
        }
        return l;
    }

    // The note's row in a list of a period's notes: its number, series,
    // products and value (those of `vlprod` and `vlnota`); "fora" when the
    // list leaves it out.
    static Leitura NaLista(const GradeLista *g, const Esperado &e, bool impressa = false)
    {
        Leitura l;
        l.impressa = impressa;
        const int linha = LinhaCom(g, QStringLiteral("numtranssaida"), e.numtranssaida);
        if (linha < 0) {
            l.fora = true;
            return l;
        }
        const QSqlRecord r = g->modelo()->registros().at(linha);
        l.numnota = r.value(QStringLiteral("numnota")).toInt();
        l.serie = r.value(QStringLiteral("serie")).toString();
        l.figuras.insert(QStringLiteral("produtos"), Centavos(r.value(QStringLiteral("vlprod")).toDouble()));
        l.figuras.insert(QStringLiteral("valor"), Centavos(r.value(QStringLiteral("vlnota")).toDouble()));
        return l;
    }

    Leitura relacao(const Esperado &e)
    {
        TfrmRelNFSaidas f;
        f.d1->setDate(hoje());
        f.d2->setDate(hoje());
        f.RadioGroup1->setItemIndex(2);   // "Todas"
        f.btnPesquisarClick();
        return NaLista(f.DBGrid1, e);
    }

    Leitura analise(const Esperado &e)
    {
        TfrmAnaliseEntradasSaidas f;
        f.d1->setDate(hoje());
        f.d2->setDate(hoje());
        f.RadioGroup1->setItemIndex(2);   // "Todos"
        f.btnPesquisarClick();
        Leitura l = NaLista(f.DBGrid1, e, true);
        if (l.fora)
            return l;
        TextPrinter rd;
        if (!f.ImprimeSaidas(rd)) {
            l.recusa = QStringLiteral("a impressão não saiu");
            return l;
        }
        // The item lines: the product's code first, then its description,
        // unit, quantity, price and total.
        const auto escritos = Escritos(rd);
        for (const auto &t : escritos) {
            if (t.size() < 5 || t.first().first != 1)
                continue;
            bool codigo = false;
            t.first().second.toInt(&codigo);
            if (!codigo)
                continue;
            const qsizetype n = t.size();
            l.itens << ItemLido{NumeroDoTexto(t.at(n - 3).second), NumeroDoTexto(t.at(n - 2).second),
                                CentavosDoTexto(t.at(n - 1).second)};
            l.somaDosItens[QStringLiteral("produtos")] += CentavosDoTexto(t.at(n - 1).second);
        }
        return l;
    }

    Leitura fila(const Esperado &e)
    {
        Leitura l;
        const QString recusa = enfileira(e);
        if (recusa == QLatin1String("fora")) {
            l.fora = true;
            return l;
        }
        if (!recusa.isEmpty()) {
            l.recusa = recusa;
            return l;
        }
        TfrmGeradorArqNFe f;
        const int linha = LinhaCom(f.DBGrid2, QStringLiteral("numtranssaida"), e.numtranssaida);
        if (linha < 0) {
            l.recusa = QStringLiteral("a nota não está na aba da fila");
            return l;
        }
        const QSqlRecord r = f.DBGrid2->modelo()->registros().at(linha);
        l.numnota = r.value(QStringLiteral("numnota")).toInt();
        l.serie = r.value(QStringLiteral("serie")).toString();
        l.figuras.insert(QStringLiteral("valor"), Centavos(r.value(QStringLiteral("vlnota")).toDouble()));
        return l;
    }

    Leitura le(const QString &leitor, const Esperado &e)
    {
        if (leitor == QLatin1String("gravada"))
            return gravada(e);
        if (leitor == QLatin1String("NF-e"))
            return nfe(e);
        if (leitor == QLatin1String("Fortes"))
            return fortes(e);
        if (leitor == QLatin1String("DARF"))
            return darf(e);
        if (leitor == QStringLiteral("impressão"))
            return impressao(e);
        if (leitor == QStringLiteral("Relação de Notas"))
            return relacao(e);
        if (leitor == QStringLiteral("Análise"))
            return analise(e);
        return fila(e);
    }

    // ------------------------------------------------------------ the head's ICMS

    // The head's ICMS as a reader gives it: its base and value, and its rate
    // where the reader shows one.
    struct CabecaLida
    {
        bool fora = false;
        QString recusa;
        qint64 base = 0, icms = 0;
        std::optional<double> aliquota;
    };

    // The lines of the table of the head's rate: a CST 60 item (ICMS charged
    // before, by substitution) and a CST 00 one, 1 x 10,03 each.
    static QList<std::tuple<int, double, double>> linhasDaCabeca(const QString &linhas)
    {
        const int cst60 = 30 + int(kCSTs.indexOf(QStringLiteral("60"))), cst00 = 30;
        if (linhas == QLatin1String("00 e 60"))
            return {{cst00, 1, 10.03}, {cst60, 1, 10.03}};
        if (linhas == QStringLiteral("só 60"))
            return {{cst60, 1, 10.03}, {cst60, 1, 10.03}};
        return {{cst60, 1, 10.03}, {cst00, 1, 10.03}};   // "60 e 00", "regime 7"
    }

    static bool ehCST60(int codprod) { return codprod == 30 + int(kCSTs.indexOf(QStringLiteral("60"))); }

    // What every reader's head must give of the note `estrada` makes of
    // `linhas`: base, rate and ICMS (a base of 10,03 at 18 % is 1,81).
    static std::tuple<qint64, double, qint64> cabecaEsperada(const QString &estrada, const QString &linhas)
    {
        if (linhas == QStringLiteral("só 60"))
            return {0, 0, 0};
        // The supplier's 12 % on a base reduced 10 %: 9,03 and 1,08, whatever the regime.
        if (estrada == QStringLiteral("devolução"))
            return {903, 12, 108};
        if (estrada == QLatin1String("negociada"))
            return {1003, 18, 181};
        if (linhas == QLatin1String("regime 7"))
            return {0, 0, 0};
        // "Edição de Alíquotas": the CST 00 line at 12 %, 1,20.
        if (estrada == QLatin1String("nota fiscal"))
            return {1003, 12, 120};
        return {1003, 18, 181};
    }

    // Makes the note of `estrada` with `linhas` through its road, as a person does.
    Esperado fazCabeca(const QString &estrada, const QString &linhas)
    {
        if (linhas == QLatin1String("regime 7"))
            Db::exec(QStringLiteral("UPDATE cadempresa SET regrecolhimento = '7'"));
        const QList<std::tuple<int, double, double>> l = linhasDaCabeca(linhas);
        Esperado e;
        std::optional<NotaGerada> n;
        if (estrada == QLatin1String("pedido") || estrada == QLatin1String("nota fiscal")) {
            n = GeraNotaDoPedido(pedido(l), 1, true);
        } else if (estrada == QLatin1String("digitada")) {
            const EmpresaNF emp = LeEmpresaNF();
            n = GeraNotaDigitada({estagio(1, l), 1, TipoNotaDigitada::Venda, 0, QStringLiteral("5102"),
                                  AliquotaICMS(emp.uf, QStringLiteral("PE"), QString(), emp.regime, 18, 12)});
        } else if (estrada == QLatin1String("negociada")) {
            n = GeraNotaNegociar({estagio(5, l), true, false});
        } else if (estrada == QStringLiteral("devolução")) {
            const qint64 numped = estagio(3, l, true);
            Db::exec(QStringLiteral("UPDATE pedido SET notacompra = 7788 WHERE numped = ?"), {numped});
            n = GeraNotaDevolucao(numped, false);
        } else if (estrada == QLatin1String("editor")) {
            n = GeraNotaDoPedido(pedido({{30, 1, 10.03}, {30, 1, 10.03}}), 1, true);
        }
        if (n) {
            e.numtranssaida = n->numtranssaida;
            e.numnota = n->numnota;
            e.serie = n->serie;
        }
        if (estrada == QLatin1String("editor")) {
            // Two CST 00 lines; in the grid each line the table makes a CST 60
            // one takes "60" and its own ICMS cells 0.
            NotaSaidaEscolhida::numtranssaida = e.numtranssaida;
            NotaSaidaEscolhida::numnota = e.numnota;
            TfrmEdicaoNFSaida f;
            UiTest::show(&f);
            for (int k = 0; k < l.size(); ++k) {
                if (!ehCST60(std::get<0>(l.at(k))))
                    continue;
                for (const auto &[coluna, texto] : {std::pair{"CST", "60"}, std::pair{"aliqicms", "0"},
                                                    std::pair{"bsicms", "0"}, std::pair{"vlicms", "0"}})
                    DigitaNaCelula(f.grdItens,
                                   f.grdItens->model()->index(k, ColunaDaCabeca(f.grdItens, QLatin1String(coluna))),
                                   QLatin1String(texto));
            }
            f.btnSair->click();
            if (f.isVisible())
                e.falha = dialogs->last();
        } else if (estrada == QLatin1String("nota fiscal")) {
            // "Altera Alíquotas do Ítem": the CST 00 line at 12 %, 1,20; with
            // none (or no ICMS by regime), the first line's IPI only.
            abreNotaFiscal(*n);
            TfrmNotaFiscal f;
            UiTest::show(&f);
            int k00 = -1;
            for (int k = 0; k < l.size(); ++k)
                if (!ehCST60(std::get<0>(l.at(k))) && k00 < 0)
                    k00 = k;
            const bool icms = k00 >= 0 && linhas != QLatin1String("regime 7");
            Escolhe(f.grdItens, icms ? k00 : 0);
            f.AlteraAliquotas1->trigger();
            if (icms) {
                UiTest::type(f.edtItemAliqICMS, QStringLiteral("12"));
                UiTest::type(f.edtItemVlICMS, QStringLiteral("1,20"));
            } else {
                UiTest::type(f.edtItemAliqIPI, QStringLiteral("5"));
            }
            f.btnFecharAliquotas->click();
            if (!dialogs->shown.isEmpty())
                e.falha = dialogs->last();
        } else if (estrada == QLatin1String("bloco")) {
            // A pad's "Nota Fiscal": the CST 60 line with no ICMS typed, the
            // CST 00 one at 18 % (none by regime); the head typed as the pad
            // shows it.
            const bool proprio = linhas != QStringLiteral("só 60") && linhas != QLatin1String("regime 7");
            TfrmDigitacaoBlocoSerieD f;
            UiTest::show(&f);
            f.tipos->button(0)->click();
            f.btnNovo->click();
            e.numtranssaida = f.numtranssaida();
            e.numnota = 504;
            e.serie = QStringLiteral("NF1");
            Digita(f.edtCodCli, QStringLiteral("1"));
            Digita(f.edtNumNota, QString::number(e.numnota));
            Digita(f.edtVlProd, QStringLiteral("20,06"));
            Digita(f.edtVlNota, QStringLiteral("20,06"));
            Digita(f.edtPerICMSNota, proprio ? QStringLiteral("18") : QStringLiteral("0"));
            Digita(f.edtBaseICMSNota, proprio ? QStringLiteral("10,03") : QStringLiteral("0"));
            Digita(f.edtVlICMSNota, proprio ? QStringLiteral("1,81") : QStringLiteral("0"));
            for (const auto &[codprod, qt, preco] : l) {
                Digita(f.edtCodProd, QString::number(codprod));
                Digita(f.edtQtde, QStringLiteral("1"));
                Digita(f.edtPRVenda, QStringLiteral("10,03"));
                // The rate box keeps the line before's: a CST 60 line after a
                // taxed one has its rate typed 0.
                if (proprio)
                    Digita(f.edtPercICMS, ehCST60(codprod) ? QStringLiteral("0") : QStringLiteral("18"));
                f.btnInserir->click();
            }
            f.btnSalvar->click();
            if (!dialogs->shown.isEmpty())
                e.falha = dialogs->last();
            e.fora = QStringList{QStringLiteral("NF-e")};
        }
        return e;
    }

    CabecaLida cabecaLida(const QString &leitor, const Esperado &e)
    {
        CabecaLida c;
        const auto comTexto = [&c](const QString &base, const QString &aliquota, const QString &icms) {
            c.base = CentavosDoTexto(base);
            c.aliquota = NumeroDoTexto(aliquota);
            c.icms = CentavosDoTexto(icms);
        };
        if (leitor == QLatin1String("gravada")) {
            const auto h = Db::first(QStringLiteral("SELECT baseicms, pericms, vlicms FROM nfsaidas WHERE numtranssaida = ?"),
                                     {e.numtranssaida});
            if (!h) {
                c.fora = true;
                return c;
            }
            c.base = Centavos(h->value(0).toDouble());
            c.aliquota = h->value(1).toDouble();
            c.icms = Centavos(h->value(2).toDouble());
        } else if (leitor == QLatin1String("Nota Fiscal")) {
            // "Detalhes" and the boxes of "Transporte e Impostos" alike.
            abreNotaFiscal(NotaGerada{e.numnota, 0, e.serie,
                                      Db::scalar(QStringLiteral("SELECT codcli FROM nfsaidas WHERE numtranssaida = ?"),
                                                 {e.numtranssaida})
                                          .toInt(),
                                      e.numtranssaida});
            TfrmNotaFiscal f;
            UiTest::show(&f);
            const auto detalhe = [&f](const char *c) { return f.findChild<QLineEdit *>(QLatin1String("dbedt") + QLatin1String(c))->text(); };
            comTexto(detalhe("baseicms"), detalhe("pericms"), detalhe("vlicms"));
            const QStringList caixas = {f.edtBaseICMS->text(), f.edtPerICMS->text(), f.edtVlICMS->text()};
            if (caixas != QStringList{detalhe("baseicms"), detalhe("pericms"), detalhe("vlicms")})
                c.recusa = QStringLiteral("\"Detalhes\" %1, as caixas %2")
                               .arg(QStringList{detalhe("baseicms"), detalhe("pericms"), detalhe("vlicms")}.join(QLatin1Char('/')),
                                    caixas.join(QLatin1Char('/')));
        } else if (leitor == QLatin1String("editor")) {
            NotaSaidaEscolhida::numtranssaida = e.numtranssaida;
            NotaSaidaEscolhida::numnota = e.numnota;
            TfrmEdicaoNFSaida f;
            UiTest::show(&f);
            comTexto(f.campo(QStringLiteral("baseicms"))->text(), f.campo(QStringLiteral("pericms"))->text(),
                     f.campo(QStringLiteral("vlicms"))->text());
        } else if (leitor == QLatin1String("Fortes")) {
            // The note's ICMS after each item (INM); a CST 60 item's own base (PNM) is 0.
            const QString caminho = QStringLiteral("C:\\bkp\\SistemaForte.fs");
            try {
                GravaArquivoFortes({hoje(), hoje(), false, true}, caminho);
            } catch (const std::runtime_error &erro) {
                c.recusa = QString::fromStdString(erro.what());
                return c;
            }
            QStringList inm;
            for (const QStringList &r : Registros(caminho)) {
                if (r.value(0) == QLatin1String("PNM") && r.value(5) == QLatin1String("60") && CentavosDoTexto(r.value(11)) != 0)
                    c.recusa = QStringLiteral("PNM de CST 60 com base %1").arg(r.value(11));
                if (r.value(0) != QLatin1String("INM"))
                    continue;
                if (!inm.isEmpty() && r != inm)
                    c.recusa = QStringLiteral("INM %1 e %2").arg(inm.join(QLatin1Char('|')), r.join(QLatin1Char('|')));
                inm = r;
            }
            if (inm.isEmpty()) {
                c.fora = true;
                return c;
            }
            c.base = CentavosDoTexto(inm.value(5));
            c.aliquota = inm.value(6).toDouble();
            c.icms = CentavosDoTexto(inm.value(7));
        } else {
            const Leitura l = le(leitor, e);
            c.fora = l.fora;
            c.recusa = l.recusa;
            c.base = l.figuras.value(QStringLiteral("baseICMS"));
            c.icms = l.figuras.value(QStringLiteral("icms"));
        }
        return c;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate(), QTime(10, 0)));
        Session::CodUsuario = QStringLiteral("3");
        Session::NomeUsuario = QStringLiteral("JOAO");
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("UPDATE cadempresa SET uf = 'PE', regrecolhimento = '1', CRT = 3,"
                                " cnpj = '11.222.333/0001-81', codmuni_ibge_cont = 2611606"));
        Db::exec(QStringLiteral("DELETE FROM cadlayoutnf"));
        QStringList colunas = {QStringLiteral("Descricao"), QStringLiteral("QtLinhasDoc"), QStringLiteral("QtColunasDoc"),
                               QStringLiteral("QtdeItens"), QStringLiteral("PulaLinhas"),  QStringLiteral("ColNumNotaCab"),
                               QStringLiteral("LinNumNotaCab"), QStringLiteral("ColCodItens"), QStringLiteral("LinCodItens"),
                               QStringLiteral("ColDescricao"), QStringLiteral("LinDescricao"), QStringLiteral("TamDescricao"),
                               QStringLiteral("ColUnd"),     QStringLiteral("ColQtde"),     QStringLiteral("ColVlUnit"),
                               QStringLiteral("ColVlTotal"), QStringLiteral("ColAliqICMS"), QStringLiteral("ColAliqIPI"),
                               QStringLiteral("ColVlIPI")};
        QVariantList valores = {QStringLiteral("VENDA"), 60, 120, 20, 1, 100, 2, 1, kLinhaItens, 8, kLinhaItens, 15,
                                30, 44, 50, 64, 80, 86, 92};
        for (int k = 0; k < 10; ++k) {
            colunas << QStringLiteral("Col") + QLatin1String(kTotaisImpressos[k]) << ColunaLinha(QLatin1String(kTotaisImpressos[k]));
            valores << 1 << kLinhaTotais + k;
        }
        const QString insere = QStringLiteral("INSERT INTO cadlayoutnf (%1) VALUES (%2)")
                                   .arg(colunas.join(QStringLiteral(", ")), Db::placeholders(colunas.size()));
        m_layoutVenda = Db::exec(insere, valores).lastInsertId().toInt();
        valores[0] = QStringLiteral("SERVICO");
        valores[7] = 0;   // the service print places its lines by its description
        m_layoutServico = Db::exec(insere, valores).lastInsertId().toInt();
        Db::exec(QStringLiteral("UPDATE cadparametos SET numnota = 100, SeloFiscal = 1, serienf = '1', pericms_interno = 18,"
                                " pericms_externo = 12, cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102',"
                                " CodCliConsumidor = 9, ClienteEspecial = 'S', ImprimeNumNota = 'S', codLayoutVenda = ?,"
                                " codLayoutServico = ?, CodUFEmpresa = 26, ModelDocFiscal = '55', TipoPISCofins = '02',"
                                " OperacaoPISCofins = '01', versao_nfe = '4.00', UFSTCalcados = 'PE',"
                                " CFOPNotaNegociarDentro = 5949, codcli_empresa = 5, CFOPDevInterno = '5202',"
                                " CFOPDevExterno = '6202', ControlaEstoque = 'N'"),
                 {m_layoutVenda, m_layoutServico});
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, uf, cnpj, ie, endereco, numero, bairro, cep,"
                                " cidade, codmunicipio, codpais, HabilitadoNF, fornecedor, PercICMS, reducaoicms) VALUES"
                                " (1, 'ANA COMERCIO', 'PE', '22.333.444/0001-90', '0123', 'RUA DO SOL', '10', 'CENTRO',"
                                "  '50.050-000', 'RECIFE', 2611606, 1058, 'S', 'N', NULL, NULL),"
                                " (3, 'FORNECEDORA DE LAPIS', 'PE', '33.444.555/0001-00', '0456', 'RUA DA LUA', '20',"
                                "  'CENTRO', '50.050-000', 'RECIFE', 2611606, 1058, 'S', 'S', 12, 10),"
                                " (5, 'A PROPRIA LOJA', 'PE', '11.222.333/0001-81', '0789', 'RUA DO MAR', '30', 'CENTRO',"
                                "  '50.050-000', 'RECIFE', 2611606, 1058, 'S', 'N', NULL, NULL),"
                                " (9, 'CONSUMIDOR', 'PE', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'S', 'N',"
                                "  NULL, NULL)"));
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, und, cst, percdebicms, percdebpiscofins, percofins,"
                                " prconcorrente, punit, custocont, quota, qtestoque, revenda, Calcados, ProducPropria,"
                                " NomenclaturaMercosul, codgenero, CodFortes) VALUES"
                                " (10, 'CANETA AZUL', 'UN', '00', 18, 1.65, 7.6, 10.03, 10.03, 1, 1000, 1000, 'S', 'N', 'S',"
                                "  '9608.10.00', '96', 1010),"
                                " (11, 'LAPIS PRETO', 'UN', '20', 18, 1.65, 7.6, 18.92, 18.92, 1, 1000, 1000, 'S', 'N', 'S',"
                                "  '9609.10.00', '96', 1011),"
                                " (12, 'SAPATO SOCIAL', 'PR', '00', 18, 0, 0, 10, 10, 1, 1000, 1000, 'S', 'S', 'S',"
                                "  '6403.99.90', '64', 1012),"
                                " (20, 'MANUTENCAO DE MAQUINA', 'HR', NULL, 0, 0, 0, 0, 37.5, 0, 0, 0, 'N', 'N', 'S', NULL,"
                                "  NULL, 1020)"));
        for (int k = 0; k < kCSTs.size(); ++k)
            Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, und, cst, percdebicms, percdebpiscofins, percofins,"
                                    " prconcorrente, punit, custocont, quota, qtestoque, revenda, Calcados, ProducPropria,"
                                    " NomenclaturaMercosul, codgenero, CodFortes) VALUES"
                                    " (?, ?, 'UN', ?, 18, 1.65, 7.6, 100, 100, 1, 1000, 1000, 'S', 'N', 'S', '9608.10.00',"
                                    "  '96', ?)"),
                     {30 + k, QStringLiteral("PRODUTO CST ") + kCSTs.at(k), kCSTs.at(k), 1030 + k});
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, und, cst, percdebicms, percdebpiscofins, percofins,"
                                " prconcorrente, punit, custocont, quota, qtestoque, revenda, Calcados, ProducPropria)"
                                " VALUES (49, 'PRODUTO SEM CST', 'UN', NULL, 18, 0, 0, 10, 10, 1, 1000, 1000, 'S', 'N', 'S')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, uf, cnpj, ie, endereco, numero, bairro, cep, cidade,"
                                " codmunicipio, codpais, HabilitadoNF, fornecedor) VALUES (2, 'BETA DO CEARA', 'CE',"
                                " '44.555.666/0001-11', '0999', 'RUA DO CEARA', '40', 'CENTRO', '60.000-000', 'FORTALEZA',"
                                " 2304400, 1058, 'S', 'N')"));
        // Reference prices as the cost worksheet stores them, and a product
        // of the partner's file.
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, und, cst, percdebicms, percdebpiscofins, percofins,"
                                " prconcorrente, punit, custocont, quota, qtestoque, revenda, Calcados, ProducPropria,"
                                " NomenclaturaMercosul, codgenero, CodFortes, codfabricante) VALUES"
                                " (13, 'BORRACHA BRANCA', 'UN', '00', 18, 0, 0, 10.632424109106907, 11, 1, 100000, 100000,"
                                "  'S', 'N', 'S', '4016.92.00', '40', 1013, NULL),"
                                " (14, 'REGUA 30 CM', 'UN', '00', 18, 0, 0, 12.3456789, 13, 1, 100000, 100000, 'S', 'N',"
                                "  'S', '9017.20.00', '90', 1014, NULL),"
                                " (15, 'CLIPE 2/0', 'CX', '00', 18, 0, 0, 0.3333, 0.3333, 0, 100000, 100000, 'S', 'N', 'N',"
                                "  '7319.90.00', '73', 1015, 'PV-1')"));
    }

    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        // Each road's note alone in the day: the readers of a period read it only.
        for (const char *t : {"notas_nfe", "nfsaidas", "nfsaidasitens", "cadcomplementoitens", "pedido", "pedidoitens"})
            Db::exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        Db::exec(QStringLiteral("UPDATE cadempresa SET regrecolhimento = '1'"));
    }
    void cleanup() { dialogs.reset(); }

    void leitores_data()
    {
        QTest::addColumn<QString>("estrada");
        QTest::addColumn<QString>("leitor");
        QStringList estradas = {QStringLiteral("pedido"),        QStringLiteral("digitada"),
                                      QStringLiteral("preço de referência"), QStringLiteral("arquivo do parceiro"),
                                      QStringLiteral("nota fiscal, cabeça"), QStringLiteral("nota fiscal, IPI da linha"),
                                      QStringLiteral("série D"),       QStringLiteral("NF1"),
                                      QStringLiteral("serviço"),       QStringLiteral("editor, linha"),
                                      QStringLiteral("editor, IPI da linha"),
                                      QStringLiteral("editor, Base ST"), QStringLiteral("negociada"),
                                      QStringLiteral("devolução"),     QStringLiteral("desconto global"),
                                      QStringLiteral("regime 7, Cliente Especial"),
                                      QStringLiteral("bloco d"),       QStringLiteral("bloco nf1"),
                                      QStringLiteral("bloco U"),       QStringLiteral("bloco 2"),
                                      QStringLiteral("bloco 1"),       QStringLiteral("bloco movida para 1"),
                                      QStringLiteral("nota do número de um bloco")};
        for (const QString &cst : kCSTs)
            estradas << QStringLiteral("CST ") + cst;
        for (const MudancaNoEditor &m : MudancasNoEditor())
            estradas << QStringLiteral("editor: %1 %2").arg(QString::fromUtf8(m.onde), QLatin1String(m.coluna));
        const QStringList leitores = {QStringLiteral("gravada"), QStringLiteral("NF-e"),     QStringLiteral("Fortes"),
                                      QStringLiteral("DARF"),    QStringLiteral("impressão"), QStringLiteral("Relação de Notas"),
                                      QStringLiteral("Análise"), QStringLiteral("fila NF-e")};
        for (const QString &estrada : estradas)
            for (const QString &leitor : leitores)
                QTest::newRow(qPrintable(estrada + QStringLiteral(" / ") + leitor)) << estrada << leitor;
    }
    void leitores()
    {
        QFETCH(QString, estrada);
        QFETCH(QString, leitor);
        const Esperado e = faz(estrada);
        QVERIFY2(e.numtranssaida > 0, qPrintable(dialogs->last()));
        QVERIFY2(e.falha.isEmpty(), qPrintable(e.falha));
        const Leitura l = le(leitor, e);
        if (e.fora.contains(leitor)) {
            QVERIFY2(l.fora, qPrintable(QStringLiteral("a nota devia ficar fora (%1)").arg(l.recusa)));
            return;
        }
        QVERIFY2(!l.fora, "a nota ficou fora");
        if (e.recusas.contains(leitor)) {
            QVERIFY2(l.recusa.contains(e.recusas.value(leitor)), qPrintable(l.recusa));
            return;
        }
        QVERIFY2(l.recusa.isEmpty(), qPrintable(l.recusa));
        if (l.numnota)
            QCOMPARE(*l.numnota, e.numnota);
        if (l.serie)
            QCOMPARE(*l.serie, e.serie);
        for (auto it = l.figuras.cbegin(); it != l.figuras.cend(); ++it)
            QVERIFY2(it.value() == e.figuras.value(it.key()),
                     qPrintable(QStringLiteral("%1: %2, devia ser %3")
                                    .arg(it.key(), FormatarCentavos(it.value()), FormatarCentavos(e.figuras.value(it.key())))));
        // The reader's items: the note's, no line of negative quantity or price.
        if (!l.itens.isEmpty() || l.somaDosItens.contains(QStringLiteral("produtos"))) {
            QCOMPARE(l.itens.size(), e.itens.size());
            for (int k = 0; k < l.itens.size(); ++k) {
                const ItemLido &i = l.itens.at(k), &esperado = e.itens.at(k);
                QVERIFY2(i.qt > 0 && (!i.preco || *i.preco >= 0), qPrintable(QStringLiteral("item %1").arg(k + 1)));
                QCOMPARE(i.qt, esperado.qt);
                QCOMPARE(i.total, esperado.total);
                if (i.preco && !l.impressa)
                    QCOMPARE(*i.preco, *esperado.preco);
                // A printed line multiplies out to its total, to the centavo.
                if (l.impressa)
                    QVERIFY2(ProdutosDoItem(i.qt, *i.preco) == i.total,
                             qPrintable(QStringLiteral("item %1: %2 x %3 impresso com o total %4")
                                            .arg(k + 1)
                                            .arg(i.qt)
                                            .arg(*i.preco)
                                            .arg(FormatarCentavos(i.total))));
            }
        }
        // Each total it lists items for is the sum of its items, but a figure
        // a person typed over them.
        for (auto it = l.somaDosItens.cbegin(); it != l.somaDosItens.cend(); ++it) {
            if (e.digitadas.contains(it.key()) || !l.figuras.contains(it.key()))
                continue;
            QVERIFY2(it.value() == l.figuras.value(it.key()),
                     qPrintable(QStringLiteral("%1: a nota %2, os itens somam %3")
                                    .arg(it.key(), FormatarCentavos(l.figuras.value(it.key())), FormatarCentavos(it.value()))));
        }
    }

    // The editor's road changes every cell a person can type into and every
    // box of the head that is not worked out from the lines.
    void editorMudaCadaCaixa()
    {
        const NotaGerada n = GeraNotaDoPedido(pedido({{10, 1, 100}}), 1, true);
        NotaSaidaEscolhida::numtranssaida = n.numtranssaida;
        NotaSaidaEscolhida::numnota = n.numnota;
        TfrmEdicaoNFSaida f;
        UiTest::show(&f);
        QStringList mudadas, faltam;
        for (const MudancaNoEditor &m : MudancasNoEditor())
            mudadas << QString::fromUtf8(m.onde) + QLatin1Char(' ') + QLatin1String(m.coluna);
        const QAbstractItemModel *grade = f.grdItens->model();
        for (int c = 0; c < grade->columnCount(); ++c)
            if (grade->flags(grade->index(0, c)) & Qt::ItemIsEditable) {
                const QString k = QStringLiteral("grade ") + grade->headerData(c, Qt::Horizontal).toString();
                if (!mudadas.contains(k))
                    faltam << k;
            }
        int caixas = 0;
        for (const QLineEdit *e : f.PageControl1->findChildren<QLineEdit *>()) {
            QString coluna = e->objectName().mid(3);
            if (e == f.DBEdit1)
                coluna = QStringLiteral("codcli");
            else if (e == f.DBEdit15)
                coluna = QStringLiteral("cfop");
            if (f.campo(coluna) != e || e->isReadOnly())
                continue;
            ++caixas;
            if (!mudadas.contains(QStringLiteral("cabeça ") + coluna))
                faltam << QStringLiteral("cabeça ") + coluna;
        }
        QVERIFY(caixas > 30);
        QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(QStringLiteral(", "))));
    }

    // Notes stored by an earlier build: a head whose ICMS was its lines'
    // sum at three decimals (1,805 + 1,805 = 3,61) is what every reader
    // gives, 3,61, the NF-e file's items adding up to it (1,81 + 1,80); a
    // goods exchange stored as a line of -1 x -30,00 reaches no reader: each
    // refuses the note naming it, as the NF-e file does; so does an item
    // stored with no CST (nº 1001, 2 x 875,00) or one the editor took ("6"):
    // no record of the NF-e layout carries its ICMS.
    void notaGravadaAntes_data()
    {
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QString>("leitor");
        QTest::addColumn<qint64>("icms");
        QTest::addColumn<QString>("recusa");
        for (const char *leitor : {"NF-e", "Fortes", "impressão"})
            QTest::newRow(qPrintable(QStringLiteral("ICMS a três casas / ") + QString::fromUtf8(leitor)))
                << "tres casas" << QString::fromUtf8(leitor) << qint64(361) << QString();
        for (const char *leitor : {"NF-e", "Fortes", "impressão"})
            QTest::newRow(qPrintable(QStringLiteral("linha de troca / ") + QString::fromUtf8(leitor)))
                << "troca" << QString::fromUtf8(leitor) << qint64(0) << "negativo";
        for (const char *leitor : {"NF-e", "Fortes", "impressão"}) {
            QTest::newRow(qPrintable(QStringLiteral("item sem CST / ") + QString::fromUtf8(leitor)))
                << "sem CST" << QString::fromUtf8(leitor) << qint64(0) << "10 - CANETA AZUL sem CST";
            QTest::newRow(qPrintable(QStringLiteral("item de CST 6 / ") + QString::fromUtf8(leitor)))
                << "CST 6" << QString::fromUtf8(leitor) << qint64(0) << "10 - CANETA AZUL com o CST \"6\"";
        }
        // Read by what lists it, the note stays as stored.
        for (const char *leitor : {"gravada", "DARF", "Relação de Notas"})
            QTest::newRow(qPrintable(QStringLiteral("item sem CST / ") + QString::fromUtf8(leitor)))
                << "sem CST" << QString::fromUtf8(leitor) << qint64(31500) << QString();
    }
    void notaGravadaAntes()
    {
        QFETCH(QString, nota);
        QFETCH(QString, leitor);
        QFETCH(qint64, icms);
        QFETCH(QString, recusa);
        const bool troca = nota == QLatin1String("troca");
        const bool semCST = nota == QLatin1String("sem CST") || nota == QLatin1String("CST 6");
        const double valor = troca ? 130 : semCST ? 1750 : 20.06;
        Esperado e;
        e.numnota = 900;
        e.serie = QStringLiteral("1");
        e.numtranssaida = Db::exec(QStringLiteral("INSERT INTO nfsaidas (numnota, serie, codcli, dtemissao, cfop, tipo, Gerada,"
                                                  " vlprod, vlnota, baseicms, vlicms, pericms) VALUES"
                                                  " (900, '1', 1, ?, '5102', 'A', 'S', ?, ?, ?, ?, 18)"),
                                   {hoje(), valor, valor, valor, troca ? 23.4 : semCST ? 315 : 3.61})
                              .lastInsertId()
                              .toLongLong();
        const QString linha = QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, numnota, serie, codcli, codprod,"
                                             " cfop, und, qtsaida, prvenda, vltotalnf, CST, bsicms, aliqicms, vlicms)"
                                             " VALUES (?, 900, '1', 1, 10, '5102', 'UN', ?, ?, ?, ?, ?, 18, ?)");
        const QVariant cst = nota == QLatin1String("sem CST") ? QVariant(QMetaType(QMetaType::QString))
                             : nota == QLatin1String("CST 6") ? QVariant(QStringLiteral("6"))
                                                              : QVariant(QStringLiteral("00"));
        if (troca) {
            Db::exec(linha, {e.numtranssaida, 1, 100, 100, cst, 100, 18});
            Db::exec(linha, {e.numtranssaida, -1, -30, 30, cst, 30, 5.4});
        } else if (semCST) {
            Db::exec(linha, {e.numtranssaida, 2, 875, 1750, cst, 1750, 315});
        } else {
            for (int k = 0; k < 2; ++k)
                Db::exec(linha, {e.numtranssaida, 1, 10.03, 10.03, cst, 10.03, 1.805});
        }
        const Leitura l = le(leitor, e);
        QVERIFY(!l.fora);
        if (!recusa.isEmpty()) {
            QVERIFY2(l.recusa.contains(recusa) && l.recusa.contains(QStringLiteral("900")), qPrintable(l.recusa));
            return;
        }
        QVERIFY2(l.recusa.isEmpty(), qPrintable(l.recusa));
        if (l.figuras.contains(QStringLiteral("valor")))
            QCOMPARE(l.figuras.value(QStringLiteral("valor")), Centavos(valor));
        if (l.figuras.contains(QStringLiteral("icms")) || !semCST)
            QCOMPARE(l.figuras.value(QStringLiteral("icms")), icms);
        if (l.somaDosItens.contains(QStringLiteral("icms")))
            QCOMPARE(l.somaDosItens.value(QStringLiteral("icms")), icms);
    }

    // The same note of an earlier build on "Nota Fiscal": the screen shows
    // the head as stored (3,61), as every reader gives it; "Alterar" >
    // "Salvar" with nothing typed leaves it, and a value typed there is
    // stored and is what the reopened screen, the print and Fortes show (the
    // NF-e file refuses a figure its items do not make, naming the box).
    void notaGravadaAntesNaTela_data()
    {
        QTest::addColumn<QString>("digitado");   // empty: nothing typed
        QTest::addColumn<qint64>("icms");
        QTest::addColumn<QString>("recusaNFe");
        QTest::newRow("nada digitado") << QString() << qint64(361) << QString();
        QTest::newRow("3,61 digitado") << QStringLiteral("3,61") << qint64(361) << QString();
        QTest::newRow("3,62 digitado") << QStringLiteral("3,62") << qint64(362) << QString();
        QTest::newRow("3,70 digitado") << QStringLiteral("3,70") << qint64(370) << QStringLiteral("\"Valor ICMS\"");
    }
    void notaGravadaAntesNaTela()
    {
        QFETCH(QString, digitado);
        QFETCH(qint64, icms);
        QFETCH(QString, recusaNFe);
        const qint64 chave = Db::exec(QStringLiteral("INSERT INTO nfsaidas (numnota, serie, codcli, dtemissao, cfop, tipo, Gerada,"
                                                     " vlprod, vlnota, baseicms, vlicms, pericms) VALUES"
                                                     " (900, '1', 1, ?, '5102', 'A', 'S', 20.06, 20.06, 20.06, 3.61, 18)"),
                                      {hoje()})
                                 .lastInsertId()
                                 .toLongLong();
        for (int k = 0; k < 2; ++k)
            Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, numnota, serie, codcli, codprod, cfop, und,"
                                    " qtsaida, prvenda, vltotalnf, CST, bsicms, aliqicms, vlicms)"
                                    " VALUES (?, 900, '1', 1, 10, '5102', 'UN', 1, 10.03, 10.03, '00', 10.03, 18, 1.805)"),
                     {chave});
        abreNotaFiscal(NotaGerada{900, 0, QStringLiteral("1"), 1, chave});
        {
            TfrmNotaFiscal f;
            UiTest::show(&f);
            QCOMPARE(f.edtVlICMS->text(), QStringLiteral("3,61"));
            QCOMPARE(f.edtBaseICMS->text(), QStringLiteral("20,06"));
            f.btnAlterar->click();
            if (!digitado.isEmpty()) {
                UiTest::clicaAba(f.PageControl1, f.edtVlICMS->parentWidget());
                Digita(f.edtVlICMS, digitado);
            }
            f.btnSalvar->click();
            QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
        }
        QCOMPARE(Centavos(Db::scalar(QStringLiteral("SELECT vlicms FROM nfsaidas WHERE numtranssaida = ?"), {chave}).toDouble()),
                 icms);
        TfrmNotaFiscal reaberta;
        UiTest::show(&reaberta);
        QCOMPARE(reaberta.edtVlICMS->text(), FormatarCentavos(icms));
        QCOMPARE(reaberta.findChild<QLineEdit *>(QStringLiteral("dbedtvlicms"))->text(), FormatarCentavos(icms));
        Esperado e;
        e.numtranssaida = chave;
        e.numnota = 900;
        e.serie = QStringLiteral("1");
        for (const char *leitor : {"impressão", "Fortes"}) {
            const Leitura l = le(QString::fromUtf8(leitor), e);
            QVERIFY2(l.recusa.isEmpty(), qPrintable(l.recusa));
            QCOMPARE(l.figuras.value(QStringLiteral("icms")), icms);
        }
        const Leitura nf = le(QStringLiteral("NF-e"), e);
        if (!recusaNFe.isEmpty()) {
            QVERIFY2(nf.recusa.contains(recusaNFe), qPrintable(nf.recusa));
        } else {
            QVERIFY2(nf.recusa.isEmpty(), qPrintable(nf.recusa));
            QCOMPARE(nf.figuras.value(QStringLiteral("icms")), icms);
            QCOMPARE(nf.somaDosItens.value(QStringLiteral("icms")), icms);
        }
    }

    // A product whose CST the NF-e layout does not know (or with none) makes
    // no note on any road: refused naming it, nothing written, no number
    // taken.
    void cstDesconhecidoRecusado_data()
    {
        QTest::addColumn<QString>("estrada");
        QTest::addColumn<QVariant>("cst");
        for (const char *estrada : {"pedido", "negociada"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 / sem CST").arg(QLatin1String(estrada))))
                << QString::fromLatin1(estrada) << QVariant(QMetaType(QMetaType::QString));
            for (const char *cst : {"", "99", "6", "0"})
                QTest::newRow(qPrintable(QStringLiteral("%1 / \"%2\"").arg(QLatin1String(estrada), QLatin1String(cst))))
                    << QString::fromLatin1(estrada) << QVariant(QString::fromLatin1(cst));
        }
    }
    void cstDesconhecidoRecusado()
    {
        QFETCH(QString, estrada);
        QFETCH(QVariant, cst);
        Db::exec(QStringLiteral("UPDATE cadprod SET cst = ? WHERE codprod = 49"), {cst});
        const int numero = Db::scalar(QStringLiteral("SELECT numnota FROM cadparametos WHERE codempresa = 1")).toInt();
        QString recusa;
        try {
            if (estrada == QLatin1String("pedido"))
                GeraNotaDoPedido(pedido({{10, 1, 10.03}, {49, 1, 10}}), 1, true);
            else
                GeraNotaNegociar({estagio(5, {{10, 1, 10.03}, {49, 1, 10}}), true, false});
            QFAIL("a note was made with a CST the layout does not know");
        } catch (const RecusaNota &e) {
            recusa = e.mensagem();
        }
        QVERIFY2(recusa.contains(QStringLiteral("49 - PRODUTO SEM CST")), qPrintable(recusa));
        QVERIFY2(recusa.contains(QStringLiteral("Nada foi gravado")), qPrintable(recusa));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas")).toInt(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidasitens")).toInt(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT numnota FROM cadparametos WHERE codempresa = 1")).toInt(), numero);
    }

    // The head's ICMS rate on every road that makes or changes a note, with
    // a CST 60 line (no ICMS of its own) first or last, only CST 60 lines,
    // and a regime without ICMS: every reader's head gives the same base,
    // rate and ICMS, and base x rate makes the ICMS to the centavo.
    void cabecaDaNota_data()
    {
        QTest::addColumn<QString>("estrada");
        QTest::addColumn<QString>("linhas");
        QTest::addColumn<QString>("leitor");
        for (const char *estrada : {"pedido", "digitada", "negociada", "devolução", "bloco", "editor", "nota fiscal"})
            for (const char *linhas : {"60 e 00", "00 e 60", "só 60", "regime 7"})
                for (const char *leitor : {"gravada", "Nota Fiscal", "editor", "Fortes", "NF-e", "impressão"})
                    QTest::newRow(qPrintable(QStringLiteral("%1 / %2 / %3")
                                                 .arg(QString::fromUtf8(estrada), QString::fromUtf8(linhas),
                                                      QString::fromUtf8(leitor))))
                        << QString::fromUtf8(estrada) << QString::fromUtf8(linhas) << QString::fromUtf8(leitor);
    }
    void cabecaDaNota()
    {
        QFETCH(QString, estrada);
        QFETCH(QString, linhas);
        QFETCH(QString, leitor);
        const Esperado e = fazCabeca(estrada, linhas);
        QVERIFY2(e.numtranssaida > 0, qPrintable(dialogs->last()));
        QVERIFY2(e.falha.isEmpty(), qPrintable(e.falha));
        const CabecaLida c = cabecaLida(leitor, e);
        if (e.fora.contains(leitor)) {
            QVERIFY2(c.fora, "a nota devia ficar fora");
            return;
        }
        QVERIFY2(!c.fora, "a nota ficou fora");
        QVERIFY2(c.recusa.isEmpty(), qPrintable(c.recusa));
        const auto [base, aliquota, icms] = cabecaEsperada(estrada, linhas);
        QCOMPARE(c.base, base);
        QCOMPARE(c.icms, icms);
        if (c.aliquota) {
            QCOMPARE(*c.aliquota, aliquota);
            QVERIFY2(ImpostoEmCentavos(c.base, *c.aliquota) == c.icms,
                     qPrintable(QStringLiteral("%1 x %2 % não dá %3").arg(FormatarCentavos(c.base)).arg(*c.aliquota).arg(FormatarCentavos(c.icms))));
        }
    }

    // 0640 on notes as the build before stored them: a generated note whose
    // head holds its first line's rate where that line carries no ICMS of its
    // own takes the rate of the lines that do; a rate a person typed, a note
    // whose first line carries ICMS, a pad note and a note without ICMS keep
    // theirs. Every reader's head base and ICMS stay as they were; its rate
    // is the stored one before and after.
    void migracaoAliquota_data()
    {
        QTest::addColumn<QString>("nota");
        QTest::addColumn<double>("antes");
        QTest::addColumn<double>("depois");
        QTest::newRow("60 e 00, como gerada") << "60 e 00" << 0.0 << 18.0;
        QTest::newRow("00 sem ICMS e 00 a 18 %, como gerada") << "00 sem ICMS" << 0.0 << 18.0;
        QTest::newRow("00 e 60") << "00 e 60" << 18.0 << 18.0;
        QTest::newRow("só 60") << "só 60" << 0.0 << 0.0;
        QTest::newRow("regime 7") << "regime 7" << 0.0 << 0.0;
        QTest::newRow("60 e 00, 17 % digitado") << "digitada 17" << 17.0 << 17.0;
        QTest::newRow("60 e 00, nota de bloco") << "bloco" << 0.0 << 0.0;
    }
    void migracaoAliquota()
    {
        QFETCH(QString, nota);
        QFETCH(double, antes);
        QFETCH(double, depois);
        Esperado e;
        if (nota == QLatin1String("bloco")) {
            e = fazCabeca(QStringLiteral("bloco"), QStringLiteral("60 e 00"));
            Db::exec(QStringLiteral("UPDATE nfsaidas SET pericms = 0 WHERE numtranssaida = ?"), {e.numtranssaida});
        } else {
            const QString linhas = nota == QLatin1String("digitada 17") || nota == QLatin1String("00 sem ICMS")
                                       ? QStringLiteral("60 e 00")
                                       : nota;
            e = fazCabeca(QStringLiteral("pedido"), linhas);
            const qint64 primeira = Db::scalar(QStringLiteral("SELECT MIN(numsaidas) FROM nfsaidasitens WHERE numtranssaida = ?"),
                                               {e.numtranssaida})
                                        .toLongLong();
            // A first line sold without ICMS (a product without a rate of its
            // own, inside the state) was written with 0, 0, 0.
            if (nota == QLatin1String("00 sem ICMS"))
                Db::exec(QStringLiteral("UPDATE nfsaidasitens SET CST = '00', aliqicms = 0, bsicms = 0, vlicms = 0"
                                        " WHERE numsaidas = ?"),
                         {primeira});
            // The rate the generator wrote, its first line's; or one a person typed.
            Db::exec(QStringLiteral("UPDATE nfsaidas n JOIN nfsaidasitens i ON i.numsaidas = ?"
                                    " SET n.pericms = IF(?, 17, i.aliqicms) WHERE n.numtranssaida = ?"),
                     {primeira, nota == QLatin1String("digitada 17"), e.numtranssaida});
        }
        const QStringList leitores = {QStringLiteral("gravada"), QStringLiteral("Nota Fiscal"), QStringLiteral("editor"),
                                      QStringLiteral("Fortes")};
        QList<CabecaLida> lidas;
        for (const QString &leitor : leitores) {
            lidas << cabecaLida(leitor, e);
            QVERIFY2(lidas.constLast().recusa.isEmpty(), qPrintable(lidas.constLast().recusa));
            QCOMPARE(*lidas.constLast().aliquota, antes);
        }
        QCOMPARE(TestDb::aplicaArquivoDoEsquema(QStringLiteral("0640_aliquota_icms_da_nota.sql")), 1);
        for (int k = 0; k < leitores.size(); ++k) {
            const CabecaLida c = cabecaLida(leitores.at(k), e);
            QVERIFY2(c.recusa.isEmpty(), qPrintable(c.recusa));
            QCOMPARE(c.base, lidas.at(k).base);
            QCOMPARE(c.icms, lidas.at(k).icms);
            QCOMPARE(*c.aliquota, depois);
        }
        // What it mends is what the one rule of the head's rate says.
        if (!qFuzzyCompare(antes, depois))
            QCOMPARE(AliquotaDaNota(e.numtranssaida, false), depois);
    }
};

QTEST_MAIN(TstLeitoresNota)
#include "tst_leitoresnota.moc"
