#include "app/telas.h"
#include "fiscal/layoutnf.h"
#include "payables/contapedidocompra.h"
#include "payables/folhapgto.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/printcheck.h"
#include "platform/system.h"
#include "platform/textpage.h"
#include "platform/textpreview.h"
#include "sales/editoritem.h"
#include "sales/precoitem.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "stock/notaentrada.h"
#include "till/recibo.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTimer>
#include <QTest>

#include <cmath>
#include <limits>

// Every print the program has, over one set of rows made to be as wide as
// the program lets them be: names and descriptions at their column's full
// length, 14-character account codes, line amounts of 9.999.999,99 and
// -999.999,99 (-9.999.999,99 where a screen takes it, kNegativasLargas),
// and enough rows that every list turns its page and its
// totals pass 100.000.000,00. Every screen the main window opens is opened,
// searched and printed from each of its print buttons; the printer's checker
// names any text that runs past the page or over another text, and any
// value a graphic report cuts.
//
// The rows are written table by table from the schema itself, so a table
// added later is filled too: kLinhas rows of every empty table, keys 1 to
// kLinhas (so that the joins meet), dated today (the second row yesterday);
// the company's seeded row takes its texts at full length.
namespace {

const QString kConta = QStringLiteral("1.01.01.01.001");   // 14 characters

bool temNome(const QString &coluna, std::initializer_list<const char *> partes)
{
    for (const char *p : partes)
        if (coluna.contains(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    return false;
}

// Rows of every table: more than a page of any list holds.
constexpr int kLinhas = 60;

// A text as wide as the column allows: a register takes what its column
// holds. A memo or history longer than kTextoLongo characters gets that
// many (the prints that show one give it a room of its own or cut it as
// their layout says; what such a room holds is what the check is about).
constexpr int kTextoLongo = 100;

QString texto(const QString &coluna, qint64 largura, int linha)
{
    if (temNome(coluna, {"conta", "codcont", "classific"}) && largura >= kConta.size())
        return kConta;
    const int n = int(std::min<qint64>(largura, kTextoLongo));
    if (n <= 3)
        return QString(int(n), QLatin1Char('N')).left(1);
    QString t = coluna.toUpper() + QString::number(linha) + QLatin1Char(' ');
    static const QString enchimento = QStringLiteral("COMERCIAL DE ALIMENTOS BOA ESPERANCA LTDA ME FILIAL NORTE ");
    while (t.size() < n)
        t += enchimento;
    return t.left(n);
}

// The amount sets: the plain fixture above, or (ZIMP_MONTANTES=<name>, one
// test of ctest each) every amount of every row at one value: of a shop
// (narrower than any mask: a figure right-aligned in its mask meets its
// neighbour), past the masks (10.000.000,00, 100.000.000,00,
// 999.999.999,99) and at the most the box that feeds the column takes
// (kTetos). In a set every quantity is one unit, so that a line's amount is
// its unit price and every amount a print works out of them is the set's
// too; the rates stay (two digits, "13"). A set prints only from the
// screens that have a print (kImpressoes) and the variants.
struct Conjunto
{
    const char *nome;
    double montante;   // 0: each column's ceiling (kTetos)
};

const Conjunto kConjuntos[] = {
    {"loja", 300.00},
    {"10milhoes", 10000000.00},
    {"100milhoes", 100000000.00},
    {"999milhoes", 999999999.99},
    {"teto", 0},
};

// The most any money box takes: 15 digits ("1000000000000000" is refused).
constexpr double kMaiorDinheiro = 9999999999999.99;

// Columns whose boxes (and writers) take less than any money box: what the
// print they feed holds. The rest take kMaiorDinheiro.
struct Teto
{
    const char *tabela;
    const char *coluna;
    double maior;
};
const Teto kTetos[] = {
    {"pedidoitens", "punit", PrecoItem::kMaiorUnitario},
    // A line's total is its quantity (one unit in a set) times its net unit.
    {"pedidoitens", "vlliq", PrecoItem::kMaiorUnitario},
    // The list price a line was sold from, and its commission (a share of
    // its total).
    {"pedidoitens", "ptabela", PrecoItem::kMaiorUnitario},
    {"pedidoitens", "vlcomissao", PrecoItem::kMaiorUnitario},
    {"pedidocompraitens", "vlunit", kMaiorValorCompra},
    {"pedidocompraitens", "vlliq", kMaiorValorCompra},
    {"pedidocompraitens", "vltotal", kMaiorValorCompra},
    {"pedidocompra", "valor", kMaiorBrutoPedidoCompra},
    {"pedidocompra", "vlbruto", kMaiorBrutoPedidoCompra},
    {"nfentradas", "vltotalnf", kMaiorValorNota},
    {"nfentradasitens", "prcompra", kMaiorUnitarioItem},
    // An item's total over its quantity (one unit in a set) is its unit
    // value, which takes no more than kMaiorUnitarioItem.
    {"nfentradasitens", "vltotalnf", kMaiorUnitarioItem},
    {"reciboitens", "punit", Recibo::kMaiorTotalItem},
    {"reciboitens", "total", Recibo::kMaiorTotalItem},
    {"contaspagar", "salbase", kMaiorValorHolerite},
    {"contaspagar", "salfamilia", kMaiorValorHolerite},
    {"contaspagar", "premio", kMaiorValorHolerite},
    {"contaspagar", "vlhrextra", kMaiorValorHolerite},
    {"contaspagar", "vlcomissao", kMaiorValorHolerite},
    {"contaspagar", "fgts", kMaiorValorHolerite},
    {"contaspagar", "vlfaltas", kMaiorValorHolerite},
    {"contaspagar", "inss", kMaiorValorHolerite},
    {"contaspagar", "confederativa", kMaiorValorHolerite},
    {"contaspagar", "vales", kMaiorValorHolerite},
    {"contaspagar", "sindicato", kMaiorValorHolerite},
    {"contaspagar", "adiantsalario", kMaiorValorHolerite},
    {"contaspagar", "gas", kMaiorValorHolerite},
    {"contaspagar", "odontosystem", kMaiorValorHolerite},
    {"contaspagar", "valesandalia", kMaiorValorHolerite},
};

// The set of this run; none for the plain fixture.
const Conjunto *conjunto()
{
    static const Conjunto *c = [] {
        const QByteArray nome = qgetenv("ZIMP_MONTANTES");
        for (const Conjunto &k : kConjuntos)
            if (nome == k.nome)
                return &k;
        if (!nome.isEmpty())
            qFatal("ZIMP_MONTANTES=%s: conjunto desconhecido", nome.constData());
        return static_cast<const Conjunto *>(nullptr);
    }();
    return c;
}

// The amount of a column in this run's set.
double montante(const QString &tabela, const QString &coluna)
{
    double maior = kMaiorDinheiro;
    for (const Teto &t : kTetos)
        if (tabela.compare(QLatin1String(t.tabela), Qt::CaseInsensitive) == 0
            && coluna.compare(QLatin1String(t.coluna), Qt::CaseInsensitive) == 0)
            maior = t.maior;
    return conjunto()->montante > 0 ? std::min(conjunto()->montante, maior) : maior;
}

// Amounts a screen takes negative as wide as positive: the second row's
// -9.999.999,99 there instead of -999.999,99 (the payables' edit screen
// takes a payable's value and the amount paid below zero: a reversed
// credit). One entry a column, whichever prints show it.
struct ColunaNegativa
{
    const char *tabela;
    const char *coluna;
};
const ColunaNegativa kNegativasLargas[] = {
    {"contaspagar", "valor"},
    {"contaspagar", "vlpago"},
};

// Columns whose text is not free text: what the screens can write there.
// The label queue keeps the pieces of a label in codfabricante, a count the
// screen writes as digits: six of them, the widest a small label holds; its
// quantidade is how many labels print, not a quantity of goods.
QVariant valorDeDominio(const QString &tabela, const QString &coluna, int linha)
{
    if (linha == 2)
        for (const ColunaNegativa &n : kNegativasLargas)
            if (tabela.compare(QLatin1String(n.tabela), Qt::CaseInsensitive) == 0
                && coluna.compare(QLatin1String(n.coluna), Qt::CaseInsensitive) == 0)
                return conjunto() ? -montante(tabela, coluna) : -9999999.99;
    // A payment plan's document is typed in a number box: 14 digits at
    // the most.
    if (tabela.compare(QLatin1String("cadformapag"), Qt::CaseInsensitive) == 0
        && coluna.compare(QLatin1String("documento"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("99999999999999");
    // A receivable's instalment is its number (the text column holds "1"
    // or "0", never a name).
    if (tabela.compare(QLatin1String("contasreceber"), Qt::CaseInsensitive) == 0
        && coluna.compare(QLatin1String("parcela"), Qt::CaseInsensitive) == 0)
        return QString::number(linha);
    // An order line's grams of gold: the most the "Indice/Gr" box takes.
    if (tabela.compare(QLatin1String("pedidoitens"), Qt::CaseInsensitive) == 0
        && coluna.compare(QLatin1String("indouro"), Qt::CaseInsensitive) == 0)
        return EditorItem::kMaiorIndiceGr;
    // An order line's discount is a percentage ("Desconto %" on the sale
    // screens), not an amount.
    if (tabela.compare(QLatin1String("pedidoitens"), Qt::CaseInsensitive) == 0
        && coluna.compare(QLatin1String("vldesc"), Qt::CaseInsensitive) == 0)
        return 12.5;
    if (tabela.compare(QLatin1String("etiquetas"), Qt::CaseInsensitive) == 0) {
        if (coluna.compare(QLatin1String("codfabricante"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("999999");
        if (coluna.compare(QLatin1String("quantidade"), Qt::CaseInsensitive) == 0)
            return 2;
    }
    return {};
}

// Quantities: counts, weights and stock levels of goods. A whole-number
// column named so is a quantity too, except these, which are counts the
// program keeps small (returns of a cheque: 1 or 2), days, instalments and
// the layout of a printed form.
bool quantidade(const QString &coluna)
{
    return temNome(coluna, {"qt", "quant", "volume", "peso", "estoque", "kgentrada", "kgsaida"})
           || coluna.compare(QLatin1String("quota"), Qt::CaseInsensitive) == 0;   // the fiscal stock
}

bool contagemPequena(const QString &coluna)
{
    static const QStringList nomes = {QStringLiteral("qtdevolucao"), QStringLiteral("qtcolunasdoc"),
                                      QStringLiteral("qtlinhasdoc"), QStringLiteral("qtdediasentregaservico"),
                                      QStringLiteral("qtmensalidade"), QStringLiteral("qtsalario"),
                                      QStringLiteral("qtdeitens")};
    return nomes.contains(coluna, Qt::CaseInsensitive) || coluna.startsWith(QLatin1String("col"), Qt::CaseInsensitive)
           || coluna.startsWith(QLatin1String("lin"), Qt::CaseInsensitive);
}

// The price of one unit of a product (sale, cost, purchase, list price).
bool precoUnitario(const QString &coluna)
{
    static const QRegularExpression preco(QStringLiteral("^(p|pr|vl)?(venda|compra|custo|custocont|custobruto|unit|unitario"
                                                         "|tabela|varejo|liberado|bruto|concorrente)$|preco|prvarejo"),
                                          QRegularExpression::CaseInsensitiveOption);
    return preco.match(coluna).hasMatch();
}

QVariant valor(const QString &tabela, const QSqlRecord &c, int linha, const QDate &hoje)
{
    const QString nome = c.value(QStringLiteral("COLUMN_NAME")).toString();
    const QString tipo = c.value(QStringLiteral("DATA_TYPE")).toString().toLower();
    const QString completo = c.value(QStringLiteral("COLUMN_TYPE")).toString().toLower();
    const bool semSinal = completo.contains(QLatin1String("unsigned"));
    const QDate dia = linha == 2 ? hoje.addDays(-1) : hoje;
    // Quantities are wide on the first row and one unit on the others, the
    // first row's just as much under the widest a shop meets (99.999 whole,
    // 99.999,999 by the quantity box) that the list's sum reaches it
    // exactly: each row is as wide as a row gets, and so is their total.
    // Any other whole number is a key or a code: the row's number, so that
    // the joins meet.
    const double primeiraQt = 99999.999 - (kLinhas - 1);
    if (tipo.contains(QLatin1String("int")))
        return quantidade(nome) && !contagemPequena(nome) ? QVariant(linha == 1 && !conjunto() ? 99999 - (kLinhas - 1) : 1)
                                                          : QVariant(linha);
    if (tipo == QLatin1String("decimal") || tipo == QLatin1String("double") || tipo == QLatin1String("float")) {
        const int precisao = c.value(QStringLiteral("NUMERIC_PRECISION")).toInt();
        const int escala = c.value(QStringLiteral("NUMERIC_SCALE")).toInt();
        // What the column can hold, below `maximo`, at its own decimals.
        const auto cabe = [&](double maximo, int casas) {
            if (tipo != QLatin1String("decimal") || precisao <= 0)
                return maximo;
            casas = std::min(casas, escala);
            const double limite = std::pow(10.0, precisao - escala) - std::pow(10.0, -casas);
            const double f = std::pow(10.0, casas);
            return std::min(std::floor(maximo * f + 1e-6) / f, limite);
        };
        if (quantidade(nome) && !contagemPequena(nome))
            return linha == 1 && !conjunto() ? cabe(primeiraQt, 3) : 1.0;
        // The first row's unit price makes its wide quantity a line of just
        // under 10.000.000,00; the other rows sell one unit at the widest
        // amount.
        if (precoUnitario(nome) && linha == 1 && !conjunto())
            return 99.99;
        // Rates, and the gold work's per-gram indexes of gold, bath and
        // labour (an index, not an amount: the service print gives it four
        // decimals).
        if (temNome(nome, {"perc", "aliq", "indice", "taxa", "juro", "fator", "indbanho", "indmaodeobra", "indouro"}))
            return 12.5;
        // Amounts: 9.999.999,99; the second row's -999.999,99 where the
        // column takes a sign (the sign shown, in no more room than the
        // widest amount takes).
        if (linha == 2 && !semSinal)
            return -cabe(999999.99, 2);
        return conjunto() ? cabe(montante(tabela, nome), 2) : cabe(9999999.99, 2);
    }
    if (tipo == QLatin1String("date"))
        return dia;
    if (tipo == QLatin1String("datetime") || tipo == QLatin1String("timestamp"))
        return QDateTime(dia, QTime(10, 30));
    if (tipo == QLatin1String("time"))
        return QTime(10, 30);
    if (tipo == QLatin1String("year"))
        return dia.year();
    if (tipo == QLatin1String("enum") || tipo == QLatin1String("set")) {
        const qsizetype a = completo.indexOf(QLatin1Char('\''));
        return completo.mid(a + 1, completo.indexOf(QLatin1Char('\''), a + 1) - a - 1);
    }
    if (tipo.contains(QLatin1String("char")) || tipo.contains(QLatin1String("text"))) {
        const qint64 largura = c.value(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).toLongLong();
        return texto(nome, largura, linha);
    }
    return {};   // blobs, bits: left empty
}

// Registers the schema seeds with a row (the company) take the texts their
// screen lets a person type, at full length, as every other register.
const char *const kRegistrosSemeados[] = {"cadempresa"};

void preencheSemeados(const QString &schema)
{
    for (const char *tabela : kRegistrosSemeados) {
        const QList<QSqlRecord> colunas = Db::rows(
            QStringLiteral("SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS"
                           " WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? AND DATA_TYPE IN ('char', 'varchar')"),
            {schema, QLatin1String(tabela)});
        for (const QSqlRecord &c : colunas) {
            const QString coluna = c.value(0).toString();
            Db::exec(QStringLiteral("UPDATE `%1` SET `%2` = ?").arg(QLatin1String(tabela), coluna),
                     {texto(coluna, c.value(1).toLongLong(), 1)});
        }
    }
}

void preencheTabelas()
{
    const QDate hoje = QDate::currentDate();
    const QString schema = Db::scalar(QStringLiteral("SELECT DATABASE()")).toString();
    const QList<QSqlRecord> tabelas = Db::rows(
        QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_TYPE = 'BASE TABLE'"
                       " ORDER BY TABLE_NAME"),
        {schema});
    for (const QSqlRecord &t : tabelas) {
        const QString tabela = t.value(0).toString();
        // Rows the schema seeds (parameters, users, lists) stay as they are.
        if (Db::scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(tabela)).toInt() > 0)
            continue;
        const QList<QSqlRecord> colunas = Db::rows(
            QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION,"
                           " NUMERIC_SCALE, EXTRA, IS_GENERATED FROM information_schema.COLUMNS"
                           " WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"),
            {schema, tabela});
        QStringList nomes;
        // Blobs and bits are left empty, as are the columns the server fills.
        for (const QSqlRecord &c : colunas)
            if (!c.value(QStringLiteral("EXTRA")).toString().contains(QLatin1String("auto_increment"))
                && c.value(QStringLiteral("IS_GENERATED")).toString() == QLatin1String("NEVER")
                && (valorDeDominio(tabela, c.value(0).toString(), 1).isValid() || valor(tabela, c, 1, hoje).isValid()))
                nomes << c.value(0).toString();
        QList<QVariantList> linhas;
        for (int linha = 1; linha <= kLinhas; ++linha) {
            QVariantList valores;
            for (const QSqlRecord &c : colunas) {
                if (!nomes.contains(c.value(0).toString()))
                    continue;
                const QVariant dominio = valorDeDominio(tabela, c.value(0).toString(), linha);
                valores << (dominio.isValid() ? dominio : valor(tabela, c, linha, hoje));
            }
            linhas << valores;
        }
        QStringList campos;
        for (const QString &n : std::as_const(nomes))
            campos << QLatin1Char('`') + n + QLatin1Char('`');
        const QString marcas = QLatin1Char('(') + QStringList(nomes.size(), QStringLiteral("?")).join(QLatin1Char(','))
                               + QLatin1Char(')');
        const QString insere = QStringLiteral("INSERT INTO `%1` (%2) VALUES ").arg(tabela, campos.join(QLatin1Char(',')));
        // Every row in one statement; a table whose keys refuse some rows
        // (a short unique text, a key of its own) takes them one by one, the
        // rows it refuses left out and named once.
        QVariantList todos;
        for (const QVariantList &v : std::as_const(linhas))
            todos += v;
        try {
            Db::exec(insere + QStringList(kLinhas, marcas).join(QLatin1Char(',')), todos);
            continue;
        } catch (const Db::Error &) {
        }
        int recusadas = 0;
        QString motivo;
        for (const QVariantList &v : std::as_const(linhas)) {
            try {
                Db::exec(insere + marcas, v);
            } catch (const Db::Error &e) {
                if (recusadas++ == 0)
                    motivo = e.message();
            }
        }
        if (recusadas > 0)
            qInfo("%s: %d de %d linhas recusadas: %s", qPrintable(tabela), recusadas, kLinhas, qPrintable(motivo));
    }
    preencheSemeados(schema);
}

// Every print the program has, by the screen the sweep opens to reach it
// and the document's title. A print that cannot be reached from the main
// window carries the reason.
// `inalcancavel`: why the print cannot be reached from the main window;
// `pendente`: a print the sweep does not reach yet, and why (work to do).
// The list was made from the titles the program's prints set (every
// TextPrinter and GraphicReport title) and the sweep's own record.
struct Impressao
{
    const char *classe;
    const char *titulo;
    const char *inalcancavel = nullptr;
    const char *pendente = nullptr;
    // Why the sweep reaches the print without an amount (other than zero)
    // on it: a print of no amounts, or what the fixture does not reach yet.
    // A print without it must show one, so that its figures are checked.
    const char *semValores = nullptr;
};

const Impressao kImpressoes[] = {
    {"TfrmABCClientes", "Relatório de ABC de Clientes"},
    {"TfrmABCProdutos", "Relatório de ABC de Produtos"},
    {"TfrmAgendamento", "Relação dos Agendamentos", nullptr, nullptr, "lista de horários, sem valores"},
    {"TfrmAnFinanciamentoPRICE", "Orçamento"},
    {"TfrmAnaliseContasReceberVendedor", "Relação de Contas a Receber por Vendedor"},
    {"TfrmAnaliseDePositivacaoClientes", "Análise de Positivação de Clientes", nullptr, nullptr, "contagens de clientes, sem valores"},
    {"TfrmAnaliseDespesas", "Análise de Despesas"},
    {"TfrmAnaliseEntradasSaidas", "Relação de Notas Fiscais de Entradas"},
    {"TfrmAnaliseEntradasSaidas", "Relação de Notas Fiscais de Saídas"},
    {"TfrmAnaliseEstoque", "Análise de Nível de Estoque"},
    {"TfrmAnaliseGiro", "Análise de Giro", nullptr, nullptr, "pendente: a varredura não escolhe um produto com movimento no período"},
    {"TfrmAnaliseLiberacaoPreco", "Análise de Liberação de Preço"},
    {"TfrmAnaliseLiqContPagar", "Gráfico de Resultado", nullptr, nullptr, "gráfico, sem valores em texto"},
    {"TfrmAnalisePerformanceProduto", "Análise de Performance"},
    {"TfrmAnalisePrazo", "Relação de Vendas por Prazo"},
    {"TfrmBaixaComissaoQuitacao", "Relação de Comissão por Quitação"},
    {"TfrmCadContaContabil", "Plano de Contas", nullptr, nullptr, "cadastro, sem valores"},
    {"TfrmCadastroContaGerencial", "Relação de Contas Gerenciais", nullptr, nullptr, "cadastro, sem valores"},
    {"TfrmCadastroDeFuncionarios", "Relação de Funcionários", nullptr, nullptr, "cadastro, sem valores"},
    {"TfrmCaixaSimples", "Caixa Simples"},
    {"TfrmCartaCobranca", "Carta de Cobrança", nullptr, nullptr, "pendente: a carta sai sem títulos vencidos do cliente escolhido"},
    {"TfrmConsultaPedidos", "Orçamento"},
    {"TfrmConsultaPedidos", "Relação de Pedidos"},
    {"TfrmConsultaPedidos", "Serviços"},
    {"TfrmConsultaPedidos", "Vendas"},
    {"TfrmConsultaPedidos", "Relatórios com Fotos", nullptr, nullptr, "fotos e quantidades, sem valores"},
    {"TfrmConsumoClienteProduto", "Relatório de Consumo de Cliente X Produtos"},
    {"TfrmControleCheques", "Relação de Cheques"},
    {"TfrmDARF", "DARF"},
    {"TfrmDevolucaoCheques", "Relação de Cheques Devolvidos"},
    {"TfrmDevolucaoMercGarantia", "Relação de Troca"},
    {"TfrmEspeciePagamento", "Relação de C. Receber por Espécie de Pagamento"},
    {"TfrmEtiquetaGra", "Gerar Etiqueta Grande", nullptr, nullptr, "etiquetas, sem valores"},
    {"TfrmEtiquetaPeq", "Gerar Etiqueta Pequena"},
    {"TfrmExtratoContasGerenciais", "Extrato de Conta"},
    {"TfrmExtratoContasGerenciais", "Extrato de Contas Gerenciais"},
    {"TfrmExtratoProd", "Relatório de Extrato de Produtos", nullptr, nullptr, "quantidades, sem valores"},
    {"TfrmFaturamento", "Relatório para Conferência do Caixa"},
    {"TfrmFichaDeCliente", "Ficha de Cliente", nullptr, nullptr, "pendente: a ficha sai sem os títulos do cliente"},
    {"TfrmFluxoCaixaReal", "Fluxo de Caixa"},
    {"TfrmFormularioComissao", "Relação de Comissão a Pagar"},
    {"TfrmImpPedidosPorLote", "Relação de Itens por Carregamento", nullptr, nullptr, "pendente: por esta tela, a carga sai sem preços (com eles, por TfrmLancProdCarregamento)"},
    {"TfrmImpPedidosPorLote", "Relação de Obsevações dos  Pedidos por Carregamento"},
    {"TfrmImpPedidosPorLote", "Relação de Pedidos por Carregamento"},
    {"TfrmLancExtratoBancario", "Extrato Bancário", nullptr, nullptr, "pendente: a varredura não lança movimento na conta (com eles, por TfrmExtratoBancario)"},
    {"TfrmExtratoBancario", "Extrato Bancário"},
    {"TfrmLancProdCarregamento", "Relação de Itens por Carregamento"},
    {"TfrmListaInventario", "Relação de Digitação do Inventário"},
    {"TfrmLivroCaixa", "Livro Caixa", nullptr, nullptr, "pendente: o livro sai sem lançamentos no período"},
    {"TfrmMovCaixa", "Movimento do Caixa"},
    {"TfrmMovPeriodo", "Movimentação do Período"},
    {"TfrmRecebimentoCaixa", "Relatório de Títulos em Aberto"},
    {"TfrmRecibo", "Recibo"},
    {"TfrmRelCaixa", "Relatório do Caixa"},
    {"TfrmRelChequesProprioUtilizados", "Relação de Cheques Próprios Utilizados"},
    {"TfrmRelCliVendedor", "Relação de Clientes por Vendedor", nullptr, nullptr, "cadastro, sem valores"},
    {"TfrmRelControlePedido", "Relatório de Entrega Diária"},
    {"TfrmRelCustodia", "Relação de Custódia"},
    {"TfrmRelDepositoCH", "Relação de Cheques Depositados"},
    {"TfrmRelDevGrarantia", "Relação de Troca"},
    {"TfrmRelDevolucao", "Relação de Devolução por Carregamento"},
    {"TfrmRelDtEntrega", "Relatório de Entrega Diária"},
    {"TfrmRelEntradaMercadorias", "Relação de Itens das Notas Fiscais de Entrada"},
    {"TfrmRelEntradaMercadorias", "Relação de Notas Fiscais de Entrada"},
    {"TfrmRelEstoque", "Relação de Estoque"},
    {"TfrmRelFabricacao", "Relatório de Fabricações", nullptr, nullptr, "quantidades, sem valores"},
    {"TfrmRelFornecedor", "Relação de Fornecedores", nullptr, nullptr, "cadastro, sem valores"},
    {"TfrmRelInventario", "Relação de Inventário", nullptr, nullptr, "pendente: a varredura não abre um inventário não atualizado"},
    {"TfrmRelNFSaidas", "Relação de Notas Fiscais de Saídas"},
    {"TfrmRelPedFunc", "Pedido de Funcionário"},
    {"TfrmRelPedFunc", "Relação de Pedidos"},
    {"TfrmRelReciboAvulsoQuitado", "Relação de Recibos Avulso"},
    {"TfrmRelRetAvarias", "Relação de Retirada Avulsa de Avarias", nullptr, nullptr, "quantidades, sem valores"},
    {"TfrmRelTitulosAbertos", "Relação de Títulos em Aberto"},
    {"TfrmRelacaoAniversariantes", "Relação de Aniversariantes", nullptr, nullptr, "cadastro, sem valores"},
    {"TfrmRelacaoClientePorRamo", "Relação de Clientes por Ramo de Atividade", nullptr, nullptr, "cadastro, sem valores"},
    {"TfrmRelacaoComissao", "Relação de Comissão"},
    {"TfrmRelacaoConferenciaEstoque", "Relação de Conferência de Estoque"},
    {"TfrmRelacaoContasAPagar", "Relação de Contas a Pagar"},
    {"TfrmRelacaoContasPagas", "Relação Sintética de Contas Pagas"},
    {"TfrmRelacaoContasPagas", "Relação de Contas Pagas"},
    {"TfrmRelacaoContasPagas", "Relação de Contas Pagas por Fornecedor"},
    {"TfrmRelacaoPrecos", "Tabela de Preços", nullptr, nullptr, "pendente: a tabela sai sem produtos do filtro"},
    {"TfrmRelacaoRecebimentoCaixa", "Relatório de Recebimento do Caixa - Analítico"},
    {"TfrmRelacaoRecebimentoCaixa", "Relatório de Recebimento do Caixa - Sintético"},
    {"TfrmRelacaoVendas", "Relatório de Vendas por Clientes"},
    {"TfrmRelacaoVendas", "Relatório de Vendas por Vendedor"},
    {"TfrmRelacaoVendas", "Relação de Vendas por Produtos"},
    {"TfrmRelatorioClientesSemMovimentacao", "Relatório de Clientes Sem Movimentações", nullptr, nullptr, "cadastro, sem valores"},
    {"TfrmRelatorioReabastecimento", "Relatório de Reabastecimento", nullptr, nullptr, "pendente: nenhum produto abaixo do mínimo"},
    {"TfrmRelatorioVendasTipoPagamento", "Relatório de vendas por tipo de pagamento"},
    {"TfrmResultadoEmpresa", "Gráfico de Resultado", nullptr, nullptr, "gráfico, sem valores em texto"},
    {"TfrmResultadoEmpresa", "Despesas"},
    {"TfrmResultadoEmpresa", "Receitas"},
    {"TfrmRelacaoContagemInventario", "Relação de Contagem do Inventário", nullptr, nullptr, "quantidades, sem valores"},
    {"TfrmVendaPorFornecedor", "Relatório de Vendas por Fornecedores"},
    {"TfrmVendasPorDepartamento", "Relatório de Vendas por Departamento"},
    {"TfrmVendasPorDepartamento", "Relatório de Vendas por Seção"},
    {"TfrmRetornoNotaNegociar", "Impressao de Notas Fiscais"},
    {"TfrmTitulosLiquidadosPeriodo", "Relação de Títulos Recebidos"},
    {"TfrmVendasSecao", "Relatório de Vendas por Seção"},
    {"TfrmVendasVendedor", "Relação de Vendas por Vendedor"},
    {"TfrmVendasQX", "Vendas"},
    {"TfrmOrcamentoQX", "Orçamento"},
    {"TfrmServicosQX", "Servicos"},
    {"TfrmPedidoCompra", "Pedido de Compra"},
    {"TfrmInclusaoVale", "Recibo de Vale"},
    {"TfrmLancamentoAvulsoContasReceber", "Boleto"},
    {"TfrmLancamentoAvulsoContasReceber", "Recibo"},
    {"TfrmFolhaPgto", "Holerite"},
    {"TfrmEmissaoPromissoria", "Carnê de mensalidade"},
    {"TfrmAnaliseVendaPorCidade", "Relação de Vendas por Cidade"},
    {"TfrmProdutosSemVenda", "Relatório Produtos Sem Vendas"},
    {"TfrmRelInventarioFiscal", "Inventário Contábil"},
    {"TfrmRelInventarioFiscal", "Relação de Inventário"},
    {"TfrmRelacaoInadimplencia", "Relatório de Inadimplencia"},
    {"TfrmRelProdFornecedor", "Relação de Produtos por Fornecedor"},
    {"TfrmRelRenovacaoGarantia", "Relação de Renovação Garantia"},
    {"TfrmAcertoComissao", "Recibo de Comissão"},
    {"TfrmBaixaComissaoQuitacao", "Recibo de Comissão"},
    {"TfrmFormularioComissao", "Relação de Conferência Comissão"},
    {"TfrmBaixaComissaoQuitacao", "Detalhamento de Comissão"},
    {"TfrmCadastroClientes", "Análise de Crédito"},
    {"TfrmConsultaPortador", "Extrato de Portadores"},
    {"TfrmRelChequesPagFornece", "Relação de Cheques de Pagamento de Fornecedor"},
    {"TfrmNotaFiscal", "Impressao de Notas Fiscais"},
    {"TfrmGeradorNFServico", "Impressao de Notas Fiscais"},
    // The production order's prints name their load after the colon (cut off here).
    {"TfrmGeradorOS", "ITENS A SEREM FABRICADOS DO CARREGAMENTO: …"},
    {"TfrmGeradorOS", "PRODUTOS INACABADOS A SEREM FABRICADOS NO CARREGAMENTO: …"},
    {"TfrmGeradorOS", "MATERIA-PRIMA A SER UTILIZADA NO CARREGAMENTO: …"},
    {"TfrmFichaProducao", "Relação de Matérias-Prima"},
    {"TfrmFichaProducao", "Relação de Produtos Inacabados"},
    {"TfrmFichaProducao", "Relação de Produtos"},
    {"TfrmNovaFichaProducao", "Relação de Matérias-Prima"},
    {"TfrmNovaFichaProducao", "Relação de Produtos Inacabados"},
    {"TfrmNovaFichaProducao", "Relação de Produtos"},
};

// Screens opened once more over rows set for a print the plain rows do not
// reach (a row's kind chooses the print). They run after every screen's own
// case, each setting what it needs, so no other case sees their rows.
struct Variante
{
    const char *nome;   // "<screen class>/<case>"
    const char *sql;    // statements separated by ';'
    bool resposta = true;   // the answer to every question (a print format chosen by a question)
    // Menu entries and buttons, by their text, pressed as well as the print
    // ones (a row's menu entry that opens a window with its own print),
    // separated by ';'. A variant with entries also gets one more pass after
    // Enter on its lists' rows (a row chosen that enables the print).
    const char *acoes = "";
    // The first row of every list double-clicked too, then every choice and
    // tab again (a row opened by a double click loads what another tab
    // prints).
    bool duploClique = false;
};

// The sale layout of the invoice, as a shop sets it on its own form: every
// field where the fixture's widest value fits before the next one.
#define ZT_LAYOUT_NOTA                                                                                                 \
    "DELETE FROM cadlayoutnf;"                                                                                         \
    " INSERT INTO cadlayoutnf (CodLayout, Descricao, QtLinhasDoc, QtColunasDoc, QtdeItens, PulaLinhas,"                \
    " ColIndicSaida, LinIndicSaida, ColNumNotaCab, LinNumNotaCab, ColDescNatOper, LinDescNatOper, TamDescNatOper,"     \
    " ColCFOP, LinCFOP, ColNome, LinNome, TamNome, ColCNPJ, LinCNPJ, ColDtEmissao, LinDtEmissao,"                      \
    " ColEndereco, LinEndereco, TamEndereco, ColNumero, LinNumero, ColBairro, LinBairro, TamBairro, ColCEP, LinCEP,"   \
    " ColDtSaida, LinDtSaida, ColMunicipio, LinMunicipio, ColFone, LinFone, ColUF, LinUF, ColIECliente, LinIECliente," \
    " ColCodItens, LinCodItens, ColDescricao, TamDescricao, ColCLFiscal, ColUnd, ColQtde, ColVlUnit, ColVlTotal,"      \
    " ColAliqICMS, ColAliqIPI, ColVlIPI, ColBaseICMS, LinColBaseICMS, ColVlTotalICMS, LinVlTotalICMS,"                 \
    " ColVlTotalProdutos, LinVlTotalProdutos, ColVlTotalNF, LinVlTotalNF, ColTransportador, LinTransportador,"         \
    " TamTransportador, ColContaFrete, LinContaFrete, ColTransportadorCNPJ, LinTransportadorCNPJ,"                     \
    " ColQtdeVolumes, LinQtdeVolumes, ColPesoBruto, LinPesoBruto, ColPesoLiquido, LinPesoLiquido,"                     \
    " ColObsAleatoria, LinObsAleatoria, TamObsAleatoria, ColObsAleatoria2, LinObsAleatoria2, TamObsAleatoria2,"        \
    " ColDtEmissaoRod, LinDtEmissaoRod, ColSelo, LinSelo, ColNumNotaRod, LinNumNotaRod, DeslocLinhas, DeslocColunas)"  \
    " VALUES (1, 'VENDA', 66, 136, 10, 1,"                                                                             \
    " 100, 2, 120, 2, 2, 5, 40, 60, 5, 2, 8, 50, 60, 8, 110, 8,"                                                       \
    " 2, 9, 50, 56, 9, 80, 9, 30, 114, 9,"                                                                             \
    " 110, 10, 2, 10, 40, 10, 64, 10, 70, 10,"                                                                         \
    " 2, 13, 10, 40, 52, 56, 70, 80, 95,"                                                                              \
    " 110, 118, 124, 2, 40, 20, 40, 60, 40, 100, 40, 2, 44,"                                                           \
    " 50, 60, 44, 80, 44,"                                                                                             \
    " 2, 46, 60, 46, 30, 46,"                                                                                          \
    " 2, 48, 60, 2, 54, 60,"                                                                                           \
    " 100, 60, 2, 62, 120, 62, 0, 0);"

// The orders the consultation lists first (the newest number, and the
// first customer of today) with every line of the fixture each: more lines
// than a page of the order documents holds, totals past 100.000.000,00,
// half of them of the chain colour and half small items. The newest takes
// every line three times: a net total of 1.766.999.998,26 (its header's
// too), whose amount in words (160 characters) one line does not hold.
#define ZT_LINHAS_NOS_PEDIDOS                                                                                          \
    "DELETE FROM pedidoitens WHERE coditem > 1000; UPDATE pedidoitens SET numped = 1;"                                 \
    " CREATE TEMPORARY TABLE zt_itens SELECT * FROM pedidoitens;"                                                      \
    " UPDATE zt_itens SET coditem = coditem + 1000, numped = (SELECT MAX(numped) FROM pedido);"                        \
    " INSERT INTO pedidoitens SELECT * FROM zt_itens;"                                                                 \
    " UPDATE zt_itens SET coditem = coditem + 1000; INSERT INTO pedidoitens SELECT * FROM zt_itens;"                   \
    " UPDATE zt_itens SET coditem = coditem + 1000; INSERT INTO pedidoitens SELECT * FROM zt_itens;"                   \
    " DROP TEMPORARY TABLE zt_itens;"                                                                                  \
    " UPDATE pedido SET vlliquido = (SELECT SUM(vlliq) FROM pedidoitens WHERE pedidoitens.numped = pedido.numped)"     \
    "  ORDER BY numped DESC LIMIT 1;"                                                                                  \
    " UPDATE cadprod SET cormiudeza = IF(codprod % 2 = 0, 'C', 'M');"

// The same orders with a plan of 120 instalments (the plan dialog takes
// as many as are typed): parcel numbers of three digits, one a month, the
// last due ten years after the departure.
#define ZT_PLANO_NOS_PEDIDOS                                                                                           \
    "DELETE FROM cadformapag WHERE codforma > 60;"                                                                     \
    " UPDATE cadformapag SET numped = 1, tipo = 1, dtpartida = CURDATE();"                                             \
    " CREATE TEMPORARY TABLE zt_plano SELECT * FROM cadformapag;"                                                      \
    " UPDATE zt_plano SET codforma = codforma + 60, parcela = parcela + 60;"                                           \
    " INSERT INTO cadformapag SELECT * FROM zt_plano; DELETE FROM zt_plano;"                                           \
    " INSERT INTO zt_plano SELECT * FROM cadformapag;"                                                                 \
    " UPDATE zt_plano SET codforma = codforma + 1000, numped = (SELECT MAX(numped) FROM pedido);"                      \
    " INSERT INTO cadformapag SELECT * FROM zt_plano; DROP TEMPORARY TABLE zt_plano;"                                  \
    " UPDATE cadformapag SET dtvencimento = DATE_ADD(dtpartida, INTERVAL 30 * parcela DAY);"

const Variante kVariantes[] = {
    {"TfrmConsultaPedidos/venda",
     ZT_LINHAS_NOS_PEDIDOS ZT_PLANO_NOS_PEDIDOS
     "UPDATE pedido SET status = 'V', Estatistica = 'S', tipopedido = 'I', VENDABRUTO = 'S'"},
    {"TfrmConsultaPedidos/orcamento",
     ZT_LINHAS_NOS_PEDIDOS "UPDATE pedido SET status = 'O', Estatistica = 'S', tipopedido = 'I', VENDABRUTO = 'S'"},
    // Lines sold by gold weight: the foot sums their plating and labour.
    {"TfrmConsultaPedidos/servico",
     ZT_LINHAS_NOS_PEDIDOS "UPDATE pedidoitens SET vendaemouro = 'S';"
                           " UPDATE cadprod SET vendaemouro = 'S' WHERE codprod <> 1;"
                           " UPDATE pedido SET status = 'S', Estatistica = 'S', tipopedido = 'I', VENDABRUTO = 'S'"},
    // Every line at the most the order documents hold: 10 units at
    // 9.999.999,999, a total of 99.999.999,99, on orders of many pages.
    {"TfrmConsultaPedidos/teto",
     ZT_LINHAS_NOS_PEDIDOS "UPDATE pedidoitens SET qt = 10, punit = 9999999.999, vldesc = 0, vlliq = 99999999.99;"
                           " UPDATE pedido SET status = 'V', Estatistica = 'S', tipopedido = 'I', VENDABRUTO = 'N'"},
    // The same with net prices (no gross sale).
    {"TfrmConsultaPedidos/liquido", "UPDATE pedido SET status = 'V', Estatistica = 'S', tipopedido = 'I', VENDABRUTO = 'N'"},
    {"TfrmAnaliseVendaPorCidade/vendas", "UPDATE pedido SET status = 'V', Estatistica = 'S', tipopedido = 'I', VENDABRUTO = 'S'"},
    {"TfrmProdutosSemVenda/vendas", "UPDATE pedido SET status = 'V', Estatistica = 'S', tipopedido = 'I', VENDABRUTO = 'S';"
                                    " UPDATE cadprod SET dtultvenda = DATE_SUB(CURDATE(), INTERVAL 400 DAY)"},
    {"TfrmRelInventarioFiscal/revenda", "UPDATE cadprod SET revenda = 'S'"},
    {"TfrmRelInventarioFiscal/grafico", "UPDATE cadprod SET revenda = 'S'", false},
    {"TfrmRelRenovacaoGarantia/vencendo", "UPDATE pedidoitens SET dttroca = NULL, dtprevtroca = CURDATE()"},
    // Commission still to pay: invoiced items (Enter on a seller's row opens
    // the conference), settled instalments (detail and receipt from the row's
    // menu), closed orders (the settlement's receipt).
    // Fractional quantities (12,500; 999,999) in the conference.
    {"TfrmFormularioComissao/faturado", "UPDATE pedido SET dtfatura = CURDATE();"
                                        " UPDATE pedidoitens SET dtpagcomissao = NULL;"
                                        " UPDATE pedidoitens SET qt = IF(coditem % 2 = 0, 12.5, 999.999) WHERE coditem > 1"},
    {"TfrmBaixaComissaoQuitacao/quitado",
     "UPDATE contasreceber SET parcela = 1, dtquitacao = CURDATE(), DTPAGCOMISSAO = NULL", true,
     "Detalhamento;Recibo de Comissão"},
    {"TfrmAcertoComissao/fechado", "UPDATE pedido SET situacao = 'C', DtPagComissInicialVendedor = NULL"},
    // Cheques (the kind of the titles' original currency); a row's statement from its menu.
    {"TfrmConsultaPortador/extrato",
     "UPDATE cadmoeda SET tipo = 'CH'; UPDATE contasreceber SET moedaorig = (SELECT MIN(codmoeda) FROM cadmoeda)", true,
     "Ver extrato"},
    // Open booklet instalments (a booklet's currency kind).
    {"TfrmEmissaoPromissoria/carne", "UPDATE cadmoeda SET tipo = 'CN';"
                                     " UPDATE contasreceber SET dtquitacao = NULL, moeda = (SELECT MIN(codmoeda) FROM cadmoeda)"},
    // Products in line of the supplier chosen with Enter on its row.
    {"TfrmRelProdFornecedor/emlinha", "UPDATE cadprod SET foradelinha = 'N'", true, "Imprimir"},
    // A payslip (a title marked as one) of this month, printed from the list's menu.
    {"TfrmFolhaPgto/holerite", "UPDATE contaspagar SET olerite = 'S', tipo = 'O'"},
    // A customer's credit analysis: loaded by a double click on the list,
    // printed from its own tab.
    {"TfrmCadastroClientes/credito", "", true, "", true},
    // The settled titles printed too (a settled one with an amount; earlier
    // variants left every title open).
    {"TfrmCadastroClientes/creditoquitados", "UPDATE contasreceber SET dtquitacao = CURDATE() WHERE vlliq > 0", false, "",
     true},
    // Titles open and due before this month (the delinquency list).
    {"TfrmRelacaoInadimplencia/vencidos",
     "UPDATE contasreceber SET dtquitacao = NULL, dtvencimento = DATE_SUB(CURDATE(), INTERVAL 40 DAY)"},
    // Sales billed today and counted in the statistics, by department and
    // by supplier.
    {"TfrmVendasPorDepartamento/vendas", "UPDATE pedido SET dtfatura = CURDATE(), Estatistica = 'S'"},
    {"TfrmVendaPorFornecedor/vendas", "UPDATE pedido SET dtfatura = CURDATE(), Estatistica = 'S'"},
    // The cash report over received titles in cash and paid payables: lines
    // of 9.999.999,99 in and out.
    {"TfrmRelCaixa/movimento",
     "UPDATE contaspagar SET quitado = 'S', dtpagamento = CURDATE();"
     " UPDATE contasreceber SET dtquitacao = CURDATE(), moeda = (SELECT moedadinheiro FROM cadparametos LIMIT 1)"},
    // A bank account's statement (opened from the bank list's menu) with
    // credits and debits of 9.999.999,99: balances past 10.000.000,00.
    {"TfrmExtratoBancario/movimento",
     "UPDATE extratobancario SET Tipo = IF(CodExtrato % 3 = 0, 'D', 'C'), CodBanco = 1, DtMov = CURDATE();"
     " UPDATE cadbanco SET caixa = 'N'",
     true, "Lançamento de Extrato Bancário"},
    // The load in progress with every product of the fixture and none of
    // it sold (all comes back): the return list turns its page, its total
    // passes 100.000.000,00.
    {"TfrmRelDevolucao/carga", "UPDATE loteitens SET CodLote = 1; UPDATE pedido SET lote = 0 WHERE lote = 1"},
    // The same load with its widest quantity at 999.999.999,99 a unit: a
    // return value of 99.940.998.999.000,01 beside its price.
    {"TfrmRelDevolucao/bilhoes",
     "UPDATE loteitens SET CodLote = 1, Preco = 999999999.99; UPDATE pedido SET lote = 0 WHERE lote = 1"},
    // Exit notes not cancelled (the notes lists leave cancelled ones out)
    // and entry notes of the kinds the analysis lists, with their items.
    {"TfrmAnaliseEntradasSaidas/notas",
     "UPDATE nfsaidas SET dtcancel = NULL, EntSai = 'SAIDA', tipo = 'N', cfop = '5102'; UPDATE nfentradas SET tipo = 'A', cfop = (SELECT MIN(cfop) FROM cadcfop)"},
    {"TfrmRelNFSaidas/notas", "UPDATE nfsaidas SET dtcancel = NULL, EntSai = 'SAIDA', tipo = 'N', cfop = '5102'"},
    // A count chosen with a double click on its row, then printed.
    {"TfrmRelacaoContagemInventario/contagem", "", true, "Imprimir", true},
    // The company result's expenses and receipts as text lists (No to the
    // chart question).
    {"TfrmResultadoEmpresa/texto", "", false},
    // The entry notes as text (No to the inkjet question); one note's print
    // with 999,999 units at 10.000,01.
    {"TfrmRelEntradaMercadorias/texto", "UPDATE nfentradasitens SET qtent = 999.999, vltotalnf = 9999999.99", false},
    // The open titles: every title of the fixture, customers' names of 80
    // characters.
    {"TfrmRelTitulosAbertos/abertos", "UPDATE contasreceber SET dtquitacao = NULL"},
    // A till day's open withdrawals and supplies in the conference.
    {"TfrmFaturamento/sangrias",
     "UPDATE cadsangria SET DtEncerramentoCaixa = NULL; UPDATE cadabastecimento SET DtEncerramentoCaixa = NULL"},
    // The collection letter of the list's first customer.
    {"TfrmCartaCobranca/carta", "", true, "Emitir Carta de Cobrança"},
    // Supplier titles paid by cheque (a cheque currency kind); Enter on one
    // opens its payment.
    {"TfrmRelChequesPagFornece/cheques",
     "UPDATE cadmoeda SET tipo = 'CH'; UPDATE contaspagar SET moeda = (SELECT MIN(codmoeda) FROM cadmoeda)"},
    // A service note of the list (a note of kind 'S' chosen by "Localizar")
    // printed by the layout the parameters name for services: the sale's,
    // its lines from 13, the optant's note centred on the form's middle.
    // Every line of the fixture on the first note: the form's ten, of
    // 9.999.999,99 each.
    {"TfrmGeradorNFServico/nota",
     ZT_LAYOUT_NOTA " UPDATE cadlayoutnf SET Descricao = 'SERVICO', LinDescricao = 13, ColObsAleatoria = 68;"
                    " UPDATE cadparametos SET codLayoutServico = 1; UPDATE nfsaidas SET tipo = 'S', dtcancel = NULL;"
                    " UPDATE nfsaidasitens SET numtranssaida = 1"},
    // Sales billed today and counted in the statistics, payables open,
    // titles and payables settled today, cheques: the rankings, analyses,
    // lists and cash prints that filter on them, with their amounts.
    {"TfrmABCClientes/vendas", "UPDATE pedido SET status = 'V', Estatistica = 'S', dtfatura = CURDATE(), tipopedido = 'I', VENDABRUTO = 'N'"},
    {"TfrmABCProdutos/vendas", "UPDATE pedido SET status = 'V', Estatistica = 'S', dtfatura = CURDATE(), tipopedido = 'I', VENDABRUTO = 'N'"},
    {"TfrmAnalisePerformanceProduto/vendas", "UPDATE pedido SET status = 'V', Estatistica = 'S', dtfatura = CURDATE(), tipopedido = 'I', VENDABRUTO = 'N'"},
    {"TfrmRelacaoVendas/vendas", "UPDATE pedido SET status = 'V', Estatistica = 'S', dtfatura = CURDATE(), tipopedido = 'I', VENDABRUTO = 'N'"},
    {"TfrmRelatorioVendasTipoPagamento/vendas", "UPDATE pedido SET status = 'V', Estatistica = 'S', dtfatura = CURDATE(), tipopedido = 'I', VENDABRUTO = 'N'"},
    {"TfrmVendasVendedor/vendas", "UPDATE pedido SET status = 'V', Estatistica = 'S', dtfatura = CURDATE(), tipopedido = 'I', VENDABRUTO = 'N'"},
    {"TfrmEspeciePagamento/vendas", "UPDATE pedido SET status = 'V', Estatistica = 'S', dtfatura = CURDATE(), tipopedido = 'I', VENDABRUTO = 'N'"},
    {"TfrmRelacaoContasAPagar/abertos", "UPDATE contaspagar SET quitado = 'N', dtpagamento = NULL; UPDATE contasreceber SET dtquitacao = NULL"},
    {"TfrmFluxoCaixaReal/abertos", "UPDATE contaspagar SET quitado = 'N', dtpagamento = NULL; UPDATE contasreceber SET dtquitacao = NULL"},
    {"TfrmTitulosLiquidadosPeriodo/quitados", "UPDATE contasreceber SET dtquitacao = CURDATE(), acertado = 'S'; UPDATE contaspagar SET quitado = 'S', dtpagamento = CURDATE()"},
    {"TfrmCaixaSimples/quitados", "UPDATE contasreceber SET dtquitacao = CURDATE(), acertado = 'S'; UPDATE contaspagar SET quitado = 'S', dtpagamento = CURDATE()"},
    {"TfrmEspeciePagamento/quitados", "UPDATE contasreceber SET dtquitacao = CURDATE(), acertado = 'S'; UPDATE contaspagar SET quitado = 'S', dtpagamento = CURDATE()"},
    {"TfrmControleCheques/cheques", "UPDATE cadmoeda SET tipo = 'CH'; UPDATE contasreceber SET moeda = (SELECT MIN(codmoeda) FROM cadmoeda), moedaorig = (SELECT MIN(codmoeda) FROM cadmoeda)"},
    {"TfrmRelEstoque/revenda", "UPDATE cadprod SET revenda = 'S', materiaprima = 'N', foradelinha = 'N'"},
    // Cheques returned, deposited and in custody today.
    {"TfrmDevolucaoCheques/devolvidos", "UPDATE contasreceber SET StatusCH = 'CD1', DtDevolucao = CURDATE()"},
    {"TfrmRelDepositoCH/depositados", "UPDATE contasreceber SET StatusCH = 'CDP'"},
    {"TfrmRelCustodia/custodia", "UPDATE contasreceber SET StatusCH = 'CC'"},
    // Withdrawals of damaged goods today.
    {"TfrmRelRetAvarias/avarias", "UPDATE extratomp SET tipomov = 'MA', dtmov = CURDATE()"},
    // The till's open titles of a customer (its print lists them).
    {"TfrmRecebimentoCaixa/abertos", "UPDATE contasreceber SET dtquitacao = NULL"},
    // Orders counted in the statistics, billed today, with their open
    // instalments: the delivery controls and a customer's consumption.
    {"TfrmRelControlePedido/estatistica",
     "UPDATE pedido SET Estatistica = 'S', dtfatura = CURDATE(); UPDATE contasreceber SET dtquitacao = NULL"},
    {"TfrmRelDtEntrega/estatistica",
     "UPDATE pedido SET Estatistica = 'S', dtfatura = CURDATE(); UPDATE contasreceber SET dtquitacao = NULL"},
    {"TfrmConsumoClienteProduto/faturados", "UPDATE pedido SET Estatistica = 'S', dtfatura = CURDATE()"},
    // The variants below set the widest amounts some prints take; they run
    // last, so that no variant above sees their rows.
    // One note's print with 1.000 units at 10.000,01: a total of
    // 10.000.010,00, wider than its mask, beside a unit value as wide as its.
    {"TfrmRelEntradaMercadorias/milhoes", "UPDATE nfentradasitens SET qtent = 1000, vltotalnf = 10000010", false},
    // A day of 150 payments near 9.999.999,99 (all before the day's
    // receipts): a running balance past -1.000.000.000,00. Each copy of the
    // fixture's payments has a history of its own, or the list (a union)
    // would take it for its original.
    {"TfrmRelCaixa/saldodevedor",
     "UPDATE contaspagar SET quitado = 'S', dtpagamento = CURDATE(), vlpago = 9999999.99;"
     " UPDATE contasreceber SET dtquitacao = CURDATE(), moeda = (SELECT moedadinheiro FROM cadparametos LIMIT 1);"
     " CREATE TEMPORARY TABLE zt_pagar SELECT * FROM contaspagar;"
     " UPDATE zt_pagar SET coddebito = coddebito + 1000,"
     "  historico = LEFT(CONCAT(coddebito + 1000, ' ', historico), CHAR_LENGTH(historico));"
     " INSERT INTO contaspagar SELECT * FROM zt_pagar;"
     " UPDATE zt_pagar SET coddebito = coddebito + 1000,"
     "  historico = LEFT(CONCAT(coddebito + 1000, ' ', historico), CHAR_LENGTH(historico));"
     " INSERT INTO contaspagar SELECT * FROM zt_pagar WHERE coddebito <= 2030;"
     " DROP TEMPORARY TABLE zt_pagar"},
    // The cash report over single receipts and payments of 1.000.000.000,00
    // and of the most a money box takes (9.999.999.999.999,99), after the
    // day of 150 payments above (the stand-alone titles' variants below
    // set the receivables anew): the three amount cells hold them, and the
    // running balance its sum past -10.000.000.000.000,00 and back.
    {"TfrmRelCaixa/bilhoes",
     "UPDATE contaspagar SET quitado = 'S', dtpagamento = CURDATE(),"
     "  vlpago = IF(coddebito % 2 = 0, 1000000000, 9999999999999.99) WHERE coddebito <= 4;"
     " UPDATE contasreceber SET dtquitacao = CURDATE(), moeda = (SELECT moedadinheiro FROM cadparametos LIMIT 1),"
     "  vlliq = IF(codrec % 2 = 0, 1000000000, 9999999999999.99)"},
    // Vouchers at the most the voucher's "Valor:" box takes
    // (9.999.999.999.999,99), at 1.777.777.777,77 and at the longest amount
    // in words it takes (211 characters), each printed from the list.
    {"TfrmInclusaoVale/maximo", "UPDATE vale SET valor = 9999999999999.99, dtpagamento = NULL"},
    {"TfrmInclusaoVale/bilhao", "UPDATE vale SET valor = 1777777777.77, dtpagamento = NULL"},
    {"TfrmInclusaoVale/extenso", "UPDATE vale SET valor = 4454454454454.54, dtpagamento = NULL"},
    // Stand-alone titles of a duplicata's kind, open, at the most their
    // "Valor:" box takes (the bank bill's box) and at the longest amount in
    // words under it: the receipt from the list's menu, the bill from the
    // title opened by a double click on its row.
    {"TfrmLancamentoAvulsoContasReceber/teto",
     "UPDATE cadmoeda SET tipo = 'DS' WHERE codmoeda = 1;"
     " UPDATE contasreceber SET avulso = 'S', dtquitacao = NULL, moeda = 1, vlliq = 999999999.99",
     true, "Emitir Recibo", true},
    {"TfrmLancamentoAvulsoContasReceber/extenso",
     "UPDATE cadmoeda SET tipo = 'DS' WHERE codmoeda = 1;"
     " UPDATE contasreceber SET avulso = 'S', dtquitacao = NULL, moeda = 1, vlliq = 454454454.54",
     true, "Emitir Recibo", true},
    // Every line of the service receipts on the receipt the finder opens
    // first, at the most its print holds: 1.000 x 999.999,99 (the total's
    // 999.999.990,00 beside a price wider than its mask), 99.999.999 x 9,99
    // (the widest quantity), one of 999.999.999,99 and none at the most the
    // price box takes.
    {"TfrmRecibo/milhoes",
     "UPDATE reciboitens SET codrecibo = (SELECT r.codrecibo FROM recibo r JOIN cadcliente c ON c.codcli = r.codcliente"
     "  ORDER BY c.cliente, r.codrecibo LIMIT 1);"
     " UPDATE reciboitens SET qt = ELT(coditem % 4 + 1, 1000, 99999999, 1, 0),"
     "  punit = ELT(coditem % 4 + 1, 999999.99, 9.99, 999999999.99, 9999999999999.99), total = ROUND(qt * punit, 2)"},
    // Entry notes at the most "Vl Total NF" takes (999.999.999,99), in the
    // list and on a note's head beside a supplier's UF of two letters, and
    // their items at the most the note printed alone holds: a total of
    // 999.999.999.999,99 over 1.001 units (a unit value of 999.000.999,00)
    // and over 9.999.999,999 units.
    {"TfrmRelEntradaMercadorias/bilhoes",
     "UPDATE nfentradas SET vltotalnf = 999999999.99; UPDATE cadfornec SET uf = 'SP';"
     " UPDATE nfentradasitens SET qtent = IF(codent % 2 = 0, 9999999.999, 1001), vltotalnf = 999999999999.99",
     false},
    // The exit notes' list over notes numbered as a shop's are (three and
    // four digits beside each whole date, one of the nine the "Nota" box
    // takes), series and CFOPs of the five characters the pad notes' boxes
    // take, and the first notes at the most their "Vl. Produtos" and
    // "Vl. Nota" boxes take (9.999.999.999.999,99).
    {"TfrmRelNFSaidas/largas",
     "UPDATE nfsaidas SET dtcancel = NULL, EntSai = 'SAIDA', tipo = 'N', serie = 'SERIE',"
     "  cfop = IF(numtranssaida % 7 = 0, '5.102', '5102'),"
     "  numnota = IF(numtranssaida = 3, 999999999, numtranssaida + 950);"
     " UPDATE nfsaidas SET vlprod = 9999999999999.99, vlnota = 9999999999999.99 WHERE numtranssaida <= 4"},
    // A bank account's statement at the most its "Valor" box takes
    // (9.999.999.999.999,99), two debits to each credit: balances below
    // zero, past -100.000.000.000.000,00, each beside its line's credit.
    {"TfrmExtratoBancario/teto",
     "UPDATE extratobancario SET Tipo = IF(CodExtrato % 3 = 0, 'C', 'D'), CodBanco = 1, DtMov = CURDATE(),"
     "  Valor = 9999999999999.99;"
     " UPDATE cadbanco SET caixa = 'N'",
     true, "Lançamento de Extrato Bancário"},
    // The analysis of exit and entry notes over the same exit notes as the
    // list above (numbers of three and four digits beside whole dates, one
    // of the ten digits their column keeps; series and CFOPs of five
    // characters; values at the most their boxes take) with their items at
    // the most theirs take (999.999.999.999,999 units at 9.999.999.999.999,99,
    // the total as much), and entry notes at the most theirs take (notes of
    // 999.999.999,99; 9.999.999,999 units at 999.999.999,99, a total of
    // 999.999.999.999,99); CFOPs whose description runs past its line.
    {"TfrmAnaliseEntradasSaidas/largas",
     "UPDATE nfsaidas SET dtcancel = NULL, EntSai = 'SAIDA', tipo = 'A', TipoSaida = 'NF', serie = 'SERIE',"
     "  cfop = IF(numtranssaida % 7 = 0, '5.102', '5102'),"
     "  numnota = IF(numtranssaida = 3, 2147483647, numtranssaida + 950);"
     " UPDATE nfsaidas SET vlprod = 9999999999999.99, vlnota = 9999999999999.99 WHERE numtranssaida <= 4;"
     " UPDATE nfsaidasitens i JOIN nfsaidas n ON n.numtranssaida = i.numtranssaida SET i.numnota = n.numnota,"
     "  i.qtsaida = 999999999999.999, i.prvenda = 9999999999999.99, i.vltotalnf = 9999999999999.99;"
     " UPDATE cadcfop SET descricao = LEFT(REPEAT('REMESSA DE MERCADORIA PARA DEMONSTRACAO ', 20), 500);"
     " UPDATE nfentradas SET tipo = 'A', cfop = (SELECT MIN(cfop) FROM cadcfop),"
     "  numnota = IF(numtransent = 3, 2147483647, numtransent + 950), vlitens = 999999999.99, vltotalnf = 999999999.99;"
     " UPDATE nfentradasitens SET qtent = 9999999.999, prcompra = 999999999.99, vltotalnf = 999999999999.99"},
    // Payslips at the most their boxes take (999.999.999,99 each earning and
    // the FGTS; a gross of 4.999.999.999,95), every other one (advances
    // among them) with its nine deductions taking the whole gross, the
    // others with none: the widest sums and the widest net.
    {"TfrmFolhaPgto/teto",
     "UPDATE contaspagar SET olerite = 'S', tipo = IF(coddebito % 3 = 0, 'D', 'O'), SalBase = 999999999.99,"
     "  SalFamilia = 999999999.99, Premio = 999999999.99, VlHrExtra = 999999999.99, VlComissao = 999999999.99,"
     "  FGTS = 999999999.99;"
     " UPDATE contaspagar SET VlFaltas = 0, INSS = 0, Confederativa = 0, Vales = 0, Sindicato = 0, adiantsalario = 0,"
     "  gas = 0, odontosystem = 0, valesandalia = 0, vlpago = 4999999999.95;"
     " UPDATE contaspagar SET VlFaltas = 555555555.55, INSS = 555555555.55, Confederativa = 555555555.55,"
     "  Vales = 555555555.55, Sindicato = 555555555.55, adiantsalario = 555555555.55, gas = 555555555.55,"
     "  odontosystem = 555555555.55, valesandalia = 555555555.55, vlpago = 0 WHERE coddebito % 2 = 0"},
    // The year's notes in every DARF column: purchases, other entries and
    // consumption; sales, other exits and services (a month's sums of the
    // widest notes take the table's two blocks).
    {"TfrmDARF/notas",
     "UPDATE nfentradas SET tipo = ELT(1 + numtransent % 3, 'A', 'AB', 'EC'), cfop = IF(numtransent % 3 = 0, 1102, 1949);"
     " UPDATE nfsaidas SET tipo = IF(numtranssaida % 3 = 2, 'S', 'A'), cfop = IF(numtranssaida % 3 = 0, '5102', '5405'),"
     "  EntSai = 'SAIDA', dtcancel = NULL"},
};

// The extra entries of the running variant (see Variante::acoes).
QStringList g_acoesExtras;
// Whether the running variant double-clicks its lists' rows (Variante::duploClique).
bool g_duploClique = false;

// A title that names the record printed (the load of a production order)
// is kept with the name cut off, so that the catalogue names the print.
QString tituloNoCatalogo(const QString &titulo)
{
    static const QRegularExpression carregamento(QStringLiteral("(CARREGAMENTO:).*$"));
    QString t = titulo;
    return t.replace(carregamento, QStringLiteral("\\1 …"));
}

QStringList nomesNoCatalogo(const QStringList &titulos)
{
    QStringList out;
    for (const QString &t : titulos)
        out << tituloNoCatalogo(t);
    return out;
}

// Prints the sweep reaches whose faults are known and not mended yet: the
// case (screen class, variant, or "<screen>/gravação" for a print made on
// saving, see kGravacoes) that reaches the print, its
// title, and why. The print's faults are an expected failure of that case
// while they last (the case's other prints must still be sound); once they
// are mended the check passes unexpectedly and the entry must go, as it
// must when the case no longer reaches the print. This is the one list of
// them, empty while every print fits.
struct FaltaConhecida
{
    const char *caso;
    const char *titulo;
    const char *motivo;
};

const QList<FaltaConhecida> kFaltasConhecidas = {
};

// A print finished between cases (a window a case left that printed on
// closing) belongs to no case: its faults fail the next one, never dropped.
void semFaltasForaDosCasos()
{
    const QList<PrintFault> faltas = PrintCheck::take();
    QStringList texto;
    for (const PrintFault &f : faltas)
        texto << f.describe();
    QVERIFY2(faltas.isEmpty(), qPrintable(QStringLiteral("impressão terminada fora de um caso:\n  ")
                                          + texto.join(QStringLiteral("\n  "))));
}

// The faults found, each once, also logged a line each: QVERIFY2 cuts a
// long message.
QStringList listaFaltas(const QList<PrintFault> &faltas)
{
    QStringList texto;
    for (const PrintFault &f : faltas)
        texto << f.describe();
    texto.removeDuplicates();
    for (const QString &t : std::as_const(texto))
        qInfo("%s", qPrintable(t));
    return texto;
}

// A page as lines to read figures from. A text page comes as its writes
// ("line|first column|last column|text", TextPrinter::writtenTexts): the
// writes of each printed line, left to right, joined by " ¦ " (a figure
// printed narrower than its columns stays whole, where the page's
// character grid would run it into its neighbour). A graphic report's page
// comes as its bands, as they are.
QStringList linhasDaPagina(const QStringList &pagina)
{
    static const QRegularExpression escrita(QStringLiteral("^(\\d+)\\|(\\d+)\\|(\\d+)\\|(.*)$"));
    QMap<int, QMap<int, QStringList>> porLinha;
    for (const QString &e : pagina) {
        const auto m = escrita.match(e);
        if (!m.hasMatch())
            return pagina;
        porLinha[m.captured(1).toInt()][m.captured(2).toInt()] << m.captured(4);
    }
    QStringList linhas;
    for (const QMap<int, QStringList> &colunas : std::as_const(porLinha)) {
        QStringList textos;
        for (const QStringList &t : colunas)
            textos += t;
        linhas << textos.join(QStringLiteral(" ¦ "));
    }
    return linhas;
}

// ZIMP_PAGINAS=<expression>: the pages of the prints whose title it finds,
// logged line by line (to see what a print shows; with -maxwarnings 0, as
// the test log stops after 2000 lines).
void mostraPaginas(const QStringList &titulos, const QList<QList<QStringList>> &paginas)
{
    const QRegularExpression filtro(qEnvironmentVariable("ZIMP_PAGINAS"));
    if (!qEnvironmentVariableIsSet("ZIMP_PAGINAS") || !filtro.isValid())
        return;
    for (int d = 0; d < titulos.size() && d < paginas.size(); ++d) {
        if (!filtro.match(titulos.at(d)).hasMatch())
            continue;
        for (int p = 0; p < paginas.at(d).size(); ++p) {
            qInfo("=== %s, página %d", qPrintable(titulos.at(d)), p + 1);
            for (const QString &l : linhasDaPagina(paginas.at(d).at(p)))
                qInfo("|%s", qPrintable(l));
        }
    }
}

// Totals that a print's layout defines as the sum of the amounts it lists:
// the screen that prints it, its title, and where its lines (as
// linhasDaPagina gives them) show each listed amount and the total (regular
// expressions; the first capture is the amount). Every document of that
// title the screen prints is read: the amounts of all its pages, summed in
// centavos, must be the last total it shows (a print of the title without
// the total, one note's page, is left alone).
struct Soma
{
    const char *classe;
    const char *titulo;
    const char *linha;
    const char *total;
};

// An amount as the prints write it.
#define ZT_VALOR "(-?[0-9]{1,3}(?:\\.[0-9]{3})*,[0-9]{2})"
#define ZT_DATA "[0-9]{2}/[0-9]{2}/[0-9]{4}"

const Soma kSomas[] = {
    // The order list: one line an order, "Total:" after them.
    {"TfrmConsultaPedidos", "Relação de Pedidos", "^" ZT_DATA " ¦ .* ¦ " ZT_VALOR "$",
     "^Quantidade: ¦ [0-9]+ ¦ Total: ¦ " ZT_VALOR "$"},
    // The exit notes (alone and in the analysis): each note's value is its
    // line's last; the summary's "Vl. Notas" sums them.
    {"TfrmRelNFSaidas", "Relação de Notas Fiscais de Saídas", "^" ZT_DATA " ¦ .* ¦ " ZT_VALOR "$",
     "^Vl\\. Notas\\.\\.\\.: ¦ " ZT_VALOR "$"},
    {"TfrmAnaliseEntradasSaidas", "Relação de Notas Fiscais de Saídas", "^" ZT_DATA " ¦ .* ¦ " ZT_VALOR "$",
     "^Vl\\. Notas\\.\\.\\.: ¦ " ZT_VALOR "$"},
    {"TfrmAnaliseEntradasSaidas", "Relação de Notas Fiscais de Entradas", "^" ZT_DATA " ¦ .* ¦ " ZT_VALOR "$",
     "^Vl\\. Notas\\.\\.\\.: ¦ " ZT_VALOR "$"},
    // The entry notes as text: "Vl. Notas.:" sums the notes listed.
    {"TfrmRelEntradaMercadorias", "Relação de Notas Fiscais de Entrada",
     "^" ZT_DATA " ¦ " ZT_DATA " ¦ .* ¦ " ZT_VALOR "$", "^Vl\\. Notas\\.: ¦ " ZT_VALOR "$"},
    // The paid stand-alone receipts: one line a receipt, "Total:" after.
    {"TfrmRelReciboAvulsoQuitado", "Relação de Recibos Avulso", "^[0-9]+ ¦ " ZT_DATA " ¦ .* ¦ " ZT_VALOR "$",
     "^Quantidade: ¦ [0-9]+ ¦ Total: ¦ " ZT_VALOR "$"},
};

// Quantities a print lists, which read in the program's quantity format
// ("12,500", "999,999"), never as the database's raw text ("12.5", and
// "999.999", which a reader takes for nine hundred and ninety-nine
// thousand): the screen that prints it, its title, the first line of its
// rows and the columns of the quantity's cell. Every write wholly inside
// the cell that is a number is read; the sweep must read at least one of
// each entry. A print whose mask writes fewer decimals (`casas`, the sale's
// "#,##0.00") writes a quantity's third where it has one, never rounding it
// away: the fixture's fractional quantity (99.940,999) must be read there
// with its three decimals.
struct QuantidadeImpressa
{
    const char *classe;
    const char *titulo;
    int primeiraLinha;
    int colIni;
    int colFim;
    int casas = 3;
};

const QuantidadeImpressa kQuantidades[] = {
    {"TfrmFormularioComissao", "Relação de Conferência Comissão", 6, 95, 103},
    // The sale document's "QTDE", between the rules at 48 and 56 (a figure
    // narrowed to 17 cpi there starts inside the rule's column).
    {"TfrmConsultaPedidos", "Vendas", 15, 48, 55, 2},
};

// The entries of kQuantidades whose quantities the sweep has read, and
// those read with three decimals.
QSet<int> g_quantidadesLidas;
QSet<int> g_quantidadesTresCasas;

void confereQuantidades(const QString &caso, const QString &titulo, const QList<QStringList> &paginas)
{
    static const QRegularExpression escrita(QStringLiteral("^(\\d+)\\|(\\d+)\\|(\\d+)\\|(.*)$"));
    static const QRegularExpression numero(QStringLiteral("^-?[0-9][0-9.,]*$"));
    static const QRegularExpression tresCasas(QStringLiteral(",[0-9]{3}$"));
    const QString classe = caso.section(QLatin1Char('/'), 0, 0);
    for (int k = 0; k < int(std::size(kQuantidades)); ++k) {
        const QuantidadeImpressa &q = kQuantidades[k];
        if (classe != QLatin1String(q.classe) || titulo != QString::fromUtf8(q.titulo))
            continue;
        for (const QStringList &pagina : paginas)
            for (const QString &e : pagina) {
                const auto m = escrita.match(e);
                if (!m.hasMatch() || m.captured(1).toInt() < q.primeiraLinha || m.captured(2).toInt() < q.colIni
                    || m.captured(3).toInt() > q.colFim || !numero.match(m.captured(4)).hasMatch())
                    continue;
                const QRegularExpression formato(
                    QStringLiteral("^-?[0-9]{1,3}(\\.[0-9]{3})*,[0-9]{%1,3}$").arg(q.casas));
                QVERIFY2(formato.match(m.captured(4)).hasMatch(),
                         qPrintable(QStringLiteral("%1: \"%2\": a quantidade \"%3\" não está no formato do programa")
                                        .arg(caso, titulo, m.captured(4))));
                g_quantidadesLidas.insert(k);
                if (tresCasas.match(m.captured(4)).hasMatch())
                    g_quantidadesTresCasas.insert(k);
            }
    }
}

// An amount as printed ("-9.999.999,99") in centavos; false when it is none.
bool centavosImpressos(const QString &texto, qint64 &centavos)
{
    static const QRegularExpression valor(QStringLiteral("^(-?)([0-9]{1,3}(?:\\.[0-9]{3})*),([0-9]{2})$"));
    const auto m = valor.match(texto.trimmed());
    if (!m.hasMatch())
        return false;
    const qint64 v = m.captured(2).remove(QLatin1Char('.')).toLongLong() * 100 + m.captured(3).toLongLong();
    centavos = m.captured(1).isEmpty() ? v : -v;
    return true;
}

QString dinheiro(qint64 centavos)
{
    return FormatFloat(QStringLiteral("#,##0.00"), centavos / 100.0);
}

// The totals of one document by one rule.
void confereSoma(const QString &caso, const QString &titulo, const QList<QStringList> &paginas,
                 const QRegularExpression &linha, const QRegularExpression &total)
{
    qint64 soma = 0, impresso = 0;
    int linhas = 0;
    bool temTotal = false;
    for (const QStringList &pagina : paginas)
        for (const QString &l : linhasDaPagina(pagina)) {
            qint64 v = 0;
            if (const auto t = total.match(l); t.hasMatch()) {
                QVERIFY2(centavosImpressos(t.captured(1), v), qPrintable(caso + QStringLiteral(": total ilegível: ") + l));
                impresso = v;
                temTotal = true;
            } else if (const auto m = linha.match(l); m.hasMatch()) {
                QVERIFY2(centavosImpressos(m.captured(1), v), qPrintable(caso + QStringLiteral(": valor ilegível: ") + l));
                soma += v;
                ++linhas;
            }
        }
    if (qEnvironmentVariableIsSet("ZIMP_DIAG"))
        qInfo("soma de \"%s\": %d linhas, %s; total %s", qPrintable(titulo), linhas, qPrintable(dinheiro(soma)),
              temTotal ? qPrintable(dinheiro(impresso)) : "nenhum");
    // A print of the title that shows no total (one note's page) has
    // nothing to compare.
    if (!temTotal)
        return;
    QVERIFY2(soma == impresso, qPrintable(QStringLiteral("%1: \"%2\": o total impresso %3 não é a soma das %4 linhas, %5")
                                              .arg(caso, titulo, dinheiro(impresso))
                                              .arg(linhas)
                                              .arg(dinheiro(soma))));
}

// A graphic report's grand total ("Total geral: n registros; <column> =
// <sum>; ...") against the cells of that column on its rows (the lines with
// as many cells as the column heads): a report printed a page at a time
// takes its total from the whole list, and it must still be the sum of
// what its pages show.
void confereTotalGeral(const QString &caso, const QString &titulo, const QList<QStringList> &paginas)
{
    if (paginas.isEmpty() || paginas.first().isEmpty())
        return;
    static const QRegularExpression totalGeral(QStringLiteral("^Total geral: ([0-9]+) registros?((?:; .+ = -?[0-9.,]+)*)$"));
    QString totais;
    int registros = -1;
    for (const QStringList &p : paginas)
        for (const QString &l : p)
            if (const auto m = totalGeral.match(l); m.hasMatch()) {
                registros = m.captured(1).toInt();
                totais = m.captured(2);
            }
    if (registros < 0 || totais.isEmpty())
        return;
    // The column heads: the first line of a page with " | " (the title and
    // subtitles have none).
    QStringList cabecas;
    for (const QString &l : paginas.first())
        if (l.contains(QStringLiteral(" | "))) {
            cabecas = l.split(QStringLiteral(" | "));
            break;
        }
    if (cabecas.isEmpty())
        return;
    QList<QStringList> linhas;
    for (const QStringList &p : paginas)
        for (const QString &l : p) {
            const QStringList celulas = l.split(QStringLiteral(" | "));
            if (celulas.size() == cabecas.size() && celulas != cabecas)
                linhas << celulas;
        }
    if (qEnvironmentVariableIsSet("ZIMP_DIAG"))
        qInfo("total geral de \"%s\": %d linhas,%s", qPrintable(titulo), int(linhas.size()), qPrintable(totais));
    QCOMPARE(int(linhas.size()), registros);
    for (const QString &parte : totais.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        const QString coluna = parte.section(QStringLiteral(" = "), 0, 0);
        qint64 impresso = 0;
        const int c = int(cabecas.indexOf(coluna));
        if (c < 0 || !centavosImpressos(parte.section(QStringLiteral(" = "), 1), impresso))
            continue;   // a quantity (three decimals) or a column the heads name twice
        qint64 soma = 0;
        for (const QStringList &celulas : std::as_const(linhas)) {
            qint64 v = 0;
            if (centavosImpressos(celulas.at(c), v))
                soma += v;
        }
        // Past 2^53 centavos (stock values of 10^15) a double holds no
        // exact centavo: there the figures may differ by what the doubles
        // cannot tell apart; any sane total is compared to the centavo.
        const double folga = std::abs(double(impresso)) * 4 * std::numeric_limits<double>::epsilon() * (linhas.size() + 1);
        QVERIFY2(std::abs(double(soma - impresso)) <= folga, qPrintable(QStringLiteral("%1: \"%2\": \"%3\" total %4, soma das linhas %5")
                                                  .arg(caso, titulo, coluna, dinheiro(impresso), dinheiro(soma))));
    }
}

void confereSomas(const QString &caso, const QStringList &titulos, const QList<QList<QStringList>> &paginas)
{
    const QString classe = caso.section(QLatin1Char('/'), 0, 0);
    for (int d = 0; d < titulos.size() && d < paginas.size(); ++d) {
        const QString titulo = tituloNoCatalogo(titulos.at(d));
        for (const Soma &s : kSomas) {
            if (classe != QLatin1String(s.classe) || titulo != QString::fromUtf8(s.titulo))
                continue;
            const QRegularExpression linha(QString::fromUtf8(s.linha)), total(QString::fromUtf8(s.total));
            QVERIFY2(linha.isValid() && total.isValid(), s.titulo);
            confereSoma(caso, titulo, paginas.at(d), linha, total);
        }
        confereTotalGeral(caso, titulo, paginas.at(d));
        confereQuantidades(caso, titulo, paginas.at(d));
    }
}

// What a case printed, checked: every print's faults (those of a print
// listed in kFaltasConhecidas for this case as an expected failure) and the
// totals of kSomas. Call it once the case's prints are done; it takes what
// the checker collected.
void conferePaginas(const QString &caso)
{
    const QStringList titulos = PrintCheck::titles();
    const QList<QList<QStringList>> paginas = PrintCheck::pages();
    const QList<PrintFault> faltas = PrintCheck::take();
    mostraPaginas(titulos, paginas);
    QList<PrintFault> novas;
    QMap<QString, QList<PrintFault>> conhecidas;
    for (const FaltaConhecida &k : kFaltasConhecidas)
        if (caso == QString::fromUtf8(k.caso))
            conhecidas.insert(QString::fromUtf8(k.titulo), {});
    for (const PrintFault &f : faltas) {
        const QString t = tituloNoCatalogo(f.print);
        if (conhecidas.contains(t))
            conhecidas[t] << f;
        else
            novas << f;
    }
    const QStringList texto = listaFaltas(novas);
    QVERIFY2(novas.isEmpty(), qPrintable(caso + QStringLiteral(":\n  ") + texto.join(QStringLiteral("\n  "))));
    confereSomas(caso, titulos, paginas);
    for (const FaltaConhecida &k : kFaltasConhecidas) {
        if (caso != QString::fromUtf8(k.caso))
            continue;
        const QList<PrintFault> destas = conhecidas.value(QString::fromUtf8(k.titulo));
        const QStringList linhas = listaFaltas(destas);
        QEXPECT_FAIL("", qPrintable(QStringLiteral("\"%1\": %2").arg(QString::fromUtf8(k.titulo), QString::fromUtf8(k.motivo))),
                     Continue);
        QVERIFY2(destas.isEmpty(), qPrintable(caso + QStringLiteral(": \"") + QString::fromUtf8(k.titulo)
                                              + QStringLiteral("\":\n  ") + linhas.join(QStringLiteral("\n  "))));
    }
}

// Texts of the buttons and menu entries that print.
bool imprime(const QString &texto)
{
    return texto.contains(QLatin1String("Imprim"), Qt::CaseInsensitive)
           || texto.contains(QLatin1String("Relatório"), Qt::CaseInsensitive)
           || texto.startsWith(QLatin1String("Rel. "));
}

// Buttons that open a search for a record to load ("Pesquisa", "Localizar").
bool localiza(const QAbstractButton *b)
{
    const QString t = b->text().remove(QLatin1Char('&'));
    return b->objectName() != QLatin1String("btnPesquisar")
           && (t.startsWith(QLatin1String("Pesquisa")) || t.startsWith(QLatin1String("Localiza")));
}

bool viva(const QPointer<QWidget> &janela)
{
    return janela && janela->isVisible();
}

void clica(const QPointer<QWidget> &janela, QAbstractButton *b)
{
    if (viva(janela) && b && b->isVisible() && b->isEnabled())
        b->click();
}

// One pass over a window as a person prints from it: search, pick the first
// row of every list, press every print button and print menu entry.
void rodada(const QPointer<QWidget> &janela)
{
    if (!viva(janela))
        return;
    clica(janela, janela->findChild<QAbstractButton *>(QStringLiteral("btnPesquisar")));
    if (viva(janela))
        for (QAbstractItemView *v : janela->findChildren<QAbstractItemView *>())
            if (v->model() && v->model()->rowCount() > 0 && !v->currentIndex().isValid())
                v->setCurrentIndex(v->model()->index(0, 0));
    QList<QPointer<QAbstractButton>> botoes;
    if (viva(janela))
        for (QAbstractButton *b : janela->findChildren<QAbstractButton *>())
            if (imprime(b->text()) || b->objectName().startsWith(QLatin1String("btnImprimir")))
                botoes << b;
    for (const QPointer<QAbstractButton> &b : botoes)
        clica(janela, b.data());
    QList<QPointer<QAction>> acoes;
    if (viva(janela))
        for (QAction *a : janela->findChildren<QAction *>())
            if (imprime(a->text()))
                acoes << a;
    for (const QPointer<QAction> &a : acoes)
        if (a && a->isEnabled() && viva(janela))
            a->trigger();
    if (g_acoesExtras.isEmpty() || !viva(janela))
        return;
    QList<QPointer<QAction>> extras;
    for (QAction *a : janela->findChildren<QAction *>())
        if (g_acoesExtras.contains(a->text().remove(QLatin1Char('&'))))
            extras << a;
    QList<QPointer<QAbstractButton>> extrasB;
    for (QAbstractButton *b : janela->findChildren<QAbstractButton *>())
        if (g_acoesExtras.contains(b->text().remove(QLatin1Char('&'))))
            extrasB << b;
    for (const QPointer<QAction> &a : extras)
        if (a && a->isEnabled() && viva(janela))
            a->trigger();
    for (const QPointer<QAbstractButton> &b : extrasB)
        clica(janela, b.data());
}

// The boxes where a record's code is typed: the fixture's rows have keys 1
// and 2, so typing "1" and Enter loads one (a screen that searches instead
// opens its search dialog, where the closer picks the first row).
bool caixaDeCodigo(const QLineEdit *e)
{
    static const QRegularExpression nome(QStringLiteral("^(edt|txt|ed)(Cod|Numero|Num|Pedido|Nota|Lote|Orcamento)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return e->isVisible() && e->isEnabled() && !e->isReadOnly() && e->text().trimmed().isEmpty()
           && nome.match(e->objectName()).hasMatch();
}

void carregaRegistro(const QPointer<QWidget> &janela)
{
    if (!viva(janela))
        return;
    QList<QPointer<QLineEdit>> caixas;
    for (QLineEdit *e : janela->findChildren<QLineEdit *>())
        if (caixaDeCodigo(e))
            caixas << e;
    for (const QPointer<QLineEdit> &e : caixas) {
        if (!viva(janela) || !e || !caixaDeCodigo(e))
            continue;
        e->setFocus();
        e->setText(QStringLiteral("1"));
        QTest::keyClick(e.data(), Qt::Key_Return);
        if (viva(janela) && e && e->hasFocus())
            QTest::keyClick(e.data(), Qt::Key_Tab);
    }
}

// Every choice that changes what is printed: each option of every radio
// group, each check box turned over (and back), each entry of a short fixed list, each tab; one pass after each.
void escolhas(const QPointer<QWidget> &janela)
{
    if (!viva(janela))
        return;
    QList<QPointer<QRadioButton>> opcoes;
    for (QRadioButton *r : janela->findChildren<QRadioButton *>())
        opcoes << r;
    for (const QPointer<QRadioButton> &r : opcoes)
        if (viva(janela) && r && r->isVisible() && r->isEnabled() && !r->isChecked()) {
            r->click();
            rodada(janela);
        }
    QList<QPointer<QCheckBox>> marcas;
    if (viva(janela))
        for (QCheckBox *c : janela->findChildren<QCheckBox *>())
            marcas << c;
    for (const QPointer<QCheckBox> &c : marcas)
        if (viva(janela) && c && c->isVisible() && c->isEnabled()) {
            c->click();
            rodada(janela);
            if (viva(janela) && c && c->isVisible() && c->isEnabled())
                c->click();
        }
    QList<QPointer<QComboBox>> listas;
    if (viva(janela))
        for (QComboBox *c : janela->findChildren<QComboBox *>())
            if (!c->isEditable() && c->count() >= 2 && c->count() <= 8)
                listas << c;
    for (const QPointer<QComboBox> &c : listas) {
        if (!c)
            continue;
        const int antes = c->currentIndex();
        for (int i = 0; viva(janela) && c && c->isVisible() && c->isEnabled() && i < c->count(); ++i)
            if (i != antes) {
                c->setCurrentIndex(i);
                Q_EMIT c->activated(i);
                rodada(janela);
            }
        if (viva(janela) && c && c->isEnabled()) {
            c->setCurrentIndex(antes);
            Q_EMIT c->activated(antes);
        }
    }
    QList<QPointer<QTabWidget>> abas;
    if (viva(janela))
        for (QTabWidget *t : janela->findChildren<QTabWidget *>())
            abas << t;
    for (const QPointer<QTabWidget> &t : abas) {
        if (!t)
            continue;
        const int antes = t->currentIndex();
        for (int i = 0; viva(janela) && t && t->isVisible() && i < t->count(); ++i)
            if (i != antes && t->isTabEnabled(i)) {
                t->setCurrentIndex(i);
                rodada(janela);
            }
        if (viva(janela) && t)
            t->setCurrentIndex(antes);
    }
}

// Presses the buttons that search for a record; the closer picks the first
// row of the search dialog they open, and the window prints it.
void localizaRegistro(const QPointer<QWidget> &janela)
{
    QList<QPointer<QAbstractButton>> botoes;
    if (viva(janela))
        for (QAbstractButton *b : janela->findChildren<QAbstractButton *>())
            if (localiza(b))
                botoes << b;
    for (const QPointer<QAbstractButton> &b : botoes) {
        clica(janela, b.data());
        rodada(janela);
    }
}

// Enter on the first row of every list, as a person opens a row (a nested
// screen or the row's own print); the closer works what opens.
void abreLinhas(const QPointer<QWidget> &janela)
{
    QList<QPointer<QAbstractItemView>> grades;
    if (viva(janela))
        for (QAbstractItemView *v : janela->findChildren<QAbstractItemView *>())
            grades << v;
    for (const QPointer<QAbstractItemView> &v : grades)
        if (viva(janela) && v && v->isVisible() && v->isEnabled() && v->model() && v->model()->rowCount() > 0) {
            v->setFocus();
            v->setCurrentIndex(v->model()->index(0, 0));
            QTest::keyClick(v.data(), Qt::Key_Return);
        }
}

// A click and a double click on the first row of every list, its tab made
// current first, as a person opens a row whose details another tab shows.
void duploCliqueNasLinhas(const QPointer<QWidget> &janela)
{
    QList<QPointer<QAbstractItemView>> grades;
    if (viva(janela))
        for (QAbstractItemView *v : janela->findChildren<QAbstractItemView *>())
            if (!qobject_cast<QHeaderView *>(v))
                grades << v;
    for (const QPointer<QAbstractItemView> &v : grades) {
        if (!viva(janela) || !v || !v->isEnabled() || !v->model() || v->model()->rowCount() == 0)
            continue;
        for (QTabWidget *t : janela->findChildren<QTabWidget *>())
            for (int i = 0; i < t->count(); ++i)
                if (t->widget(i)->isAncestorOf(v) && t->isTabEnabled(i))
                    t->setCurrentIndex(i);
        if (!v->isVisible())
            continue;
        const QPoint centro = v->visualRect(v->model()->index(0, 0)).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, centro);
        if (viva(janela) && v && v->isVisible())
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, centro);
    }
}

// All a window offers to print: as it opens, with every choice, with a
// record loaded, and from its rows. The steps that may close the window
// come last.
void percorre(const QPointer<QWidget> &janela)
{
    if (!viva(janela))
        return;
    if (qEnvironmentVariableIsSet("ZIMP_DIAG")) {
        qInfo("janela %s %s", janela->metaObject()->className(), qPrintable(janela->windowTitle()));
        for (QWidget *w : janela->findChildren<QWidget *>())
            if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
                qInfo("  %s %s [%s] vis=%d en=%d", w->metaObject()->className(), qPrintable(w->objectName()),
                      qPrintable(qobject_cast<QAbstractButton *>(w) ? qobject_cast<QAbstractButton *>(w)->text()
                                 : qobject_cast<QLineEdit *>(w) ? qobject_cast<QLineEdit *>(w)->text() : QString()),
                      w->isVisible(), w->isEnabled());
    }
    for (MaskedDateEdit *d : janela->findChildren<MaskedDateEdit *>())
        if (d->isBlank())
            d->setDate(QDate::currentDate());
    rodada(janela);
    escolhas(janela);
    localizaRegistro(janela);
    carregaRegistro(janela);
    rodada(janela);
    abreLinhas(janela);
    if (!g_acoesExtras.isEmpty())
        rodada(janela);
    if (g_duploClique) {
        duploCliqueNasLinhas(janela);
        escolhas(janela);
    }
}

// A search dialog: the first row is chosen as a person does, with Enter on it.
bool escolheNaPesquisa(QWidget *janela)
{
    auto *pesquisa = qobject_cast<SearchDialog *>(janela);
    if (!pesquisa)
        return false;
    auto *grade = pesquisa->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
    if (!grade || !grade->model() || grade->model()->rowCount() == 0)
        return false;
    grade->setFocus();
    grade->setCurrentIndex(grade->model()->index(0, 0));
    QTest::keyClick(grade, Qt::Key_Return);
    return true;
}

// Prints made when a record is saved: the screen is opened from the
// registry as the sweep does, Novo pressed, the few fields a save needs
// typed into their widgets, the record saved and, where the print comes
// from a button or the list's menu after the save, that pressed too. A
// form that prints what is typed into it (the PRICE calculator) is worked
// the same way. The
// line typed is as wide as the fixture's amounts: 99.998,999 units at 9,99
// (998.989,99), of the fixture's first product and first customer.
QString referenciaGravada()
{
    return Db::scalar(QStringLiteral("SELECT Referencia FROM cadprod WHERE codprod = 1")).toString();
}

// Types a field's text and leaves it with Tab, as a clerk does. A step after
// one that failed does nothing (the case has failed already).
void digitaCampo(QWidget *tela, const char *nome, const QString &texto)
{
    if (QTest::currentTestFailed())
        return;
    auto *e = tela->findChild<QLineEdit *>(QLatin1String(nome));
    QVERIFY2(e, nome);
    QVERIFY2(e->isEnabled(), nome);
    QApplication::setActiveWindow(e->window());
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

void pressiona(QWidget *tela, const char *nome)
{
    if (QTest::currentTestFailed())
        return;
    auto *b = tela->findChild<QAbstractButton *>(QLatin1String(nome));
    QVERIFY2(b, nome);
    QVERIFY2(b->isEnabled(), nome);
    b->click();
}

// The entry of the list's menu with this text, on the list's first row.
void menuDaLista(QWidget *tela, const QString &texto)
{
    if (QTest::currentTestFailed())
        return;
    for (QTabWidget *t : tela->findChildren<QTabWidget *>())
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i).remove(QLatin1Char('&')).startsWith(QLatin1String("Listagem")))
                t->setCurrentIndex(i);
    for (QAbstractItemView *v : tela->findChildren<QAbstractItemView *>())
        if (v->isVisible() && v->model() && v->model()->rowCount() > 0)
            v->setCurrentIndex(v->model()->index(0, 0));
    for (QAction *a : tela->findChildren<QAction *>())
        if (a->text().remove(QLatin1Char('&')) == texto) {
            QVERIFY2(a->isEnabled(), qPrintable(texto));
            a->trigger();
            return;
        }
    QFAIL(qPrintable(texto + QStringLiteral(": entrada de menu não encontrada")));
}

// The product the lines take, under a reference of the six characters the
// sale screens hold.
const char kReferencia[] =
    "UPDATE cadprod SET Referencia = 'ZT0001', materiaprima = 'N', revenda = 'S' WHERE codprod = 1";

// The sale's customer is in good standing: its titles paid (the variants of
// the sweep leave them open, and a sale to a customer in arrears is refused).
const char kVenda[] = "UPDATE cadprod SET Referencia = 'ZT0001', materiaprima = 'N', revenda = 'S' WHERE codprod = 1;"
                      " UPDATE contasreceber SET dtquitacao = CURDATE() WHERE codcli = 1";

// One step of a screen's work: a field typed (then left with Tab) or, with
// no text, a button pressed. "@ref" types the reference of the lines' product.
struct Passo
{
    const char *nome;
    const char *texto = nullptr;
};

void segue(QWidget *tela, std::initializer_list<Passo> passos)
{
    for (const Passo &p : passos) {
        if (!p.texto)
            pressiona(tela, p.nome);
        else if (QLatin1String(p.texto) == QLatin1String("@ref"))
            digitaCampo(tela, p.nome, referenciaGravada());
        else
            digitaCampo(tela, p.nome, QString::fromUtf8(p.texto));
    }
}

// Sale and quote: customer, one line, save.
void gravaPedidoQX(QWidget *tela)
{
    segue(tela, {{"sbNovo"}, {"dbedtCodCli", "1"}, {"edtCodProd", "@ref"}, {"edtQt", "99998,999"}, {"edtDesc", "0"},
                 {"sbInserir"}, {"sbSalvar"}});
}

// Service order: customer, one line by weight in and out, save.
void gravaServico(QWidget *tela)
{
    segue(tela, {{"sbNovo"}, {"dbedtCodCli", "1"}, {"edtCodProd", "@ref"}, {"edtKgEntrada", "99,998"},
                 {"edtKgSaida", "99,998"}, {"edtMObra", "0,5"}, {"sbInserir"}, {"sbSalvar"}});
}

// Purchase order at its boxes' ceilings: a line of the widest quantity
// (99.999,999 x 9.999,99, a total of 999.998.990,00), then lines of one unit
// at the widest price (999.999.999,99, the widest line total) until the
// order's gross is just under the most its footer holds; saved and printed.
void gravaPedidoCompra(QWidget *tela)
{
    segue(tela, {{"btnNovo"}, {"edtCodFornec", "1"}, {"edtCodProd", "@ref"}, {"edtQtde", "99999,999"},
                 {"edtUnit", "9999,99"}, {"edtDesc", "0"}, {"btnInserir"}});
    for (int i = 0; i < 9; ++i)
        segue(tela, {{"edtCodProd", "@ref"}, {"edtQtde", "1"}, {"edtUnit", "999999999,99"}, {"edtDesc", "0"},
                     {"btnInserir"}});
    const qint64 numped = Db::scalar(QStringLiteral("SELECT MAX(NumPed) FROM pedidocompra")).toLongLong();
    // Every line taken: the footer shows the widest sums the boxes reach.
    QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidocompraitens WHERE NumPed = ?"), {numped}).toInt(), 10);
    segue(tela, {{"btnSalvar"}});
    QCOMPARE(Db::scalar(QStringLiteral("SELECT Valor FROM pedidocompra WHERE NumPed = ?"), {numped}).toDouble(),
             9999998989.91);
}

// Voucher: employee, due date, 9.999.999,99 and a 60-character history;
// saved; the receipt is printed from the list's menu (its first row).
void gravaVale(QWidget *tela)
{
    pressiona(tela, "btnNovo");
    digitaCampo(tela, "edtCodFunc", QStringLiteral("1"));
    digitaCampo(tela, "edtDtVenc", QDate::currentDate().addDays(30).toString(QStringLiteral("ddMMyyyy")));
    digitaCampo(tela, "edtValor", QStringLiteral("9999999,99"));
    auto *historico = tela->findChild<QPlainTextEdit *>(QStringLiteral("memHistorico"));
    QVERIFY(historico);
    historico->setFocus();
    QTest::keyClicks(historico, texto(QStringLiteral("historico"), 60, 1));
    pressiona(tela, "btnSalvar");
    menuDaLista(tela, QStringLiteral("Imprimir Vale"));
}

// A receivable of a duplicata's kind: customer, 9.999.999,99, due date, kind;
// saved, its bill from the button, a receipt from the list's menu (first row).
void gravaTituloAvulso(QWidget *tela)
{
    pressiona(tela, "btnNovo");
    digitaCampo(tela, "edtCodCli", QStringLiteral("1"));
    digitaCampo(tela, "edtValor", QStringLiteral("9999999,99"));
    digitaCampo(tela, "edtVencimento", QDate::currentDate().addDays(30).toString(QStringLiteral("ddMMyyyy")));
    auto *moedas = tela->findChild<QComboBox *>(QStringLiteral("cbxMoeda"));
    QVERIFY(moedas);
    const int ds = moedas->findData(Db::scalar(QStringLiteral("SELECT MIN(codmoeda) FROM cadmoeda WHERE tipo = 'DS'")));
    QVERIFY2(ds >= 0, "sem espécie de duplicata na lista");
    moedas->setFocus();
    moedas->setCurrentIndex(ds);
    pressiona(tela, "btnSalvar");
    digitaCampo(tela, "edtDocumento", texto(QStringLiteral("documento"), 50, 1));
    pressiona(tela, "btnImprimirBoleto");
    menuDaLista(tela, QStringLiteral("Emitir Recibo"));
}

// The answers the running case gives (set by the case, read by the steps).
RecordingDialogs *g_respostas = nullptr;
// The entry a pop-up menu opened by the running step is to choose.
QString g_entradaDoMenu;

// Opens the list's pop-up menu as a right click does and chooses `texto`
// (the case's timer chooses it once the menu is up).
void menuDeContexto(QAbstractItemView *grade, const QString &texto)
{
    QVERIFY2(grade->model() && grade->model()->rowCount() > 0, qPrintable(grade->objectName() + QStringLiteral(" vazia")));
    grade->setFocus();
    grade->setCurrentIndex(grade->model()->index(0, 0));
    g_entradaDoMenu = texto;
    const QRect r = grade->visualRect(grade->currentIndex());
    QContextMenuEvent e(QContextMenuEvent::Mouse, r.center(), grade->viewport()->mapToGlobal(r.center()));
    QApplication::sendEvent(grade->viewport(), &e);
    QVERIFY2(g_entradaDoMenu.isEmpty(), qPrintable(texto + QStringLiteral(": entrada não escolhida")));
}

// A double click on the list's first row, as a person opens it (Enter on a
// focused list moves to the next field in these screens).
void abrePrimeiraLinha(QWidget *tela, const char *grade)
{
    auto *v = tela->findChild<QAbstractItemView *>(QLatin1String(grade));
    QVERIFY2(v, grade);
    QVERIFY2(v->model() && v->model()->rowCount() > 0, qPrintable(QLatin1String(grade) + QStringLiteral(" vazia")));
    const QPoint ponto = v->visualRect(v->model()->index(0, 0)).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, ponto);
}

// Production orders: the first load without an order gets one from its
// menu ("Gerar"), the order is opened (double click) and started and printed
// from its button; printed once more from "Imprimir" with the raw-material
// list without the products' addresses.
void geraOS(QWidget *tela)
{
    auto *abas = tela->findChild<QTabWidget *>();
    QVERIFY(abas);
    menuDeContexto(tela->findChild<QAbstractItemView *>(QStringLiteral("grdLotes")), QStringLiteral("Gerar\"OS\""));
    abas->setCurrentIndex(1);
    abrePrimeiraLinha(tela, "grdOS");
}

void imprimeOSGerada(QWidget *tela)
{
    pressiona(tela, "btnIniciar");
    // items, unfinished, raw material: yes; the products' addresses: no.
    g_respostas->answers = {true, true, true, false};
    pressiona(tela, "btnImprimir");
}

// Production sheet: one finished product and its quantity; the production
// report's window prints its three lists.
void fichaDeProducao(QWidget *tela)
{
    // One unit of the first product (a finished one): its raw materials show
    // the structure's own widest quantities (99.998,999 a unit), not their
    // product by another.
    segue(tela, {{"btnNovo"}, {"edtCodProd", "1"}, {"edtQtde", "1"}, {"btnInserir"}, {"btnRelProducao"}});
}

// The newer production sheet: 99.998,999 units of the final product; its
// structure (below) takes one unfinished product a unit and one raw material
// an unfinished one, so that every list shows the widest quantity.
void novaFichaDeProducao(QWidget *tela)
{
    segue(tela, {{"btnNovo"}, {"edtCodProd", "1"}, {"edtQtde", "99998,999"}, {"btnInserir"}, {"btnRelProducao"}});
}

void imprimeControleMateriais(QWidget *tela)
{
    segue(tela, {{"btnMateria"}, {"btnInacabado"}, {"btnFinal"}});
}

// Invoice: the first order of the list gets its note (opened, "emit
// now?" yes); the note's window prints it by the sale layout.
void geraNota(QWidget *tela)
{
    abrePrimeiraLinha(tela, "DBGrid1");
}

// The note's lines at a price of four decimals (the note's products worked
// out from it), at 12,5 % of ICMS and at the most the item's "% IPI" and
// "Valor IPI" take: the rates with their decimals, the IPI value a whole
// blank from its rate.
void imprimeNota(QWidget *tela)
{
    Db::exec(QStringLiteral("UPDATE nfsaidasitens SET prvenda = 1.0005, aliqicms = 12.5, aliqipi = ?, vlipi = ?"
                            " WHERE numtranssaida = (SELECT MAX(numtranssaida) FROM nfsaidas)"),
             {kMaiorTaxaIPIImpressa, kMaiorIPIImpresso});
    pressiona(tela, "btnImprimir");
}

// The newer assembly in use, with a structure of three products of the
// fixture's widest texts: product 1 final, 2 unfinished, 1001 (a copy of 1,
// past the fixture's keys) raw material; one of each part a unit.
const char kEstruturaNova[] =
    "UPDATE cadprod SET materiaprima = 'N', revenda = 'S' WHERE codprod = 1;"
    " CREATE TEMPORARY TABLE zt_materia SELECT * FROM cadprod WHERE codprod = 1;"
    " UPDATE zt_materia SET codprod = 1001, materiaprima = 'S';"
    " INSERT INTO cadprod SELECT * FROM zt_materia;"
    " DROP TEMPORARY TABLE zt_materia;"
    " UPDATE cadprod SET materiaprima = 'I' WHERE codprod = 2;"
    " DELETE FROM cadmaterial WHERE codprod = 1 OR codprodi = 2;"
    " INSERT INTO cadmaterial (codprod, codprodi, qt) VALUES (1, 2, 1);"
    " DELETE FROM cadmaterialprodi WHERE codprodi = 2;"
    " INSERT INTO cadmaterialprodi (codprodi, codmateriaprima, qt) VALUES (2, 1001, 1);"
    " UPDATE cadparametos SET UsaMontagemNova = 'S'";

// The PRICE form over results wider than their mask: 9.999.999,99 at 2 %
// in 12 instalments (a final value of 11.347.151,58), 5.000.000,00 at 1 % in
// 360 and 9.999.999,99 at 2 % in 360 (interest past 60.000.000,00), each
// calculated and printed.
void calculaPrice(QWidget *tela)
{
    const struct
    {
        const char *valor, *taxa, *parcelas;
    } casos[] = {{"9999999,99", "2,00", "12"}, {"5000000,00", "1,00", "360"}, {"9999999,99", "2,00", "360"}};
    for (const auto &c : casos)
        segue(tela, {{"ValorP", c.valor}, {"TaxaP", c.taxa}, {"Prestacao", c.parcelas}, {"btnImprimir"}});
}

struct Gravacao
{
    const char *classe;    // the screen opened from the main window
    const char *titulos;   // the prints reached, separated by ';'
    const char *sql;       // what the fixture needs first, statements separated by ';'
    void (*grava)(QWidget *tela);
    // A window the steps open where the print is (its class name), and its steps.
    const char *aninhada = nullptr;
    void (*naAninhada)(QWidget *tela) = nullptr;
    // The screen the catalogue names for these prints, when not `classe`.
    const char *chave = nullptr;
};

const char kLayoutNota[] =
    ZT_LAYOUT_NOTA
    " UPDATE cadparametos SET codLayoutVenda = 1;"
    // Orders invoiced at the till, of customers enabled for invoices.
    " UPDATE pedido SET dtfatura = CURDATE(), Estatistica = 'S', desistiu = 'N', emissaonf = NULL, numnota = NULL;"
    " UPDATE cadcliente SET HabilitadoNF = 'S';"
    // A situation the NF-e layout knows: a note is made with no other.
    " UPDATE cadprod SET cst = '00';"
    // A note carries no line it would show as a quantity of 0.
    " UPDATE pedidoitens SET qt = 999.999 WHERE qt IS NULL OR ABS(qt) < 0.0005";

const Gravacao kGravacoes[] = {
    {"TfrmVendasQX", "Vendas", kVenda, gravaPedidoQX},
    {"TfrmOrcamentoQX", "Orçamento", kReferencia, gravaPedidoQX},
    {"TfrmServicosQX", "Servicos", kReferencia, gravaServico},
    // The purchase order takes the reference of up to 20 characters its
    // screen holds, of a product sold by the "CAIXA" (a unit of 5).
    {"TfrmPedidoCompra", "Pedido de Compra",
     "UPDATE cadprod SET Referencia = 'REFERENCIA1 COMERCIA', und = 'CAIXA' WHERE codprod = 1", gravaPedidoCompra},
    {"TfrmInclusaoVale", "Recibo de Vale", "", gravaVale},
    {"TfrmLancamentoAvulsoContasReceber", "Boleto;Recibo", "INSERT IGNORE INTO cadmoeda (codmoeda, moeda, tipo) VALUES (3, 'DUPLICATA', 'DS')",
     gravaTituloAvulso},
    {"TfrmGeradorOS",
     "ITENS A SEREM FABRICADOS DO CARREGAMENTO: …;PRODUTOS INACABADOS A SEREM FABRICADOS NO CARREGAMENTO: …;"
     "MATERIA-PRIMA A SER UTILIZADA NO CARREGAMENTO: …",
     "UPDATE cadlote SET codos = NULL, dtconclusao = NULL; UPDATE cados SET status = 'F';"
     " UPDATE cadprod SET revenda = 'S';"
     // One of each part a unit: the lists show the orders' own widest
     // quantities (99.998,999), not their product by the structure's.
     " UPDATE cadmaterial SET qt = 1; UPDATE cadmaterialprodi SET qt = 1;"
     " UPDATE cadparametos SET UsaMontagemNova = 'N'", geraOS, "TfrmRelItensMateria", imprimeOSGerada},
    {"TfrmFichaProducao", "Relação de Matérias-Prima;Relação de Produtos Inacabados;Relação de Produtos",
     kReferencia, fichaDeProducao, "TfrmControleMaterias",
     imprimeControleMateriais},
    {"TfrmGeraNotaFiscal", "Impressao de Notas Fiscais", kLayoutNota, geraNota, "TfrmNotaFiscal", imprimeNota,
     "TfrmNotaFiscal"},
    {"TfrmNovaFichaProducao", "Relação de Matérias-Prima;Relação de Produtos Inacabados;Relação de Produtos",
     kEstruturaNova, novaFichaDeProducao, "TfrmControleMateriaisNovo", imprimeControleMateriais},
    {"TfrmAnFinanciamentoPRICE", "Orçamento", "", calculaPrice},
};


} // namespace

class TstImpressoes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(conjunto() ? QStringLiteral("tst_impressoes_") + QLatin1String(conjunto()->nome)
                                       : QStringLiteral("tst_impressoes"));
        if (conjunto())
            qInfo("conjunto de valores \"%s\"", conjunto()->nome);
        ConfiguraLocalidade();
        Session::CodEmpresa = QStringLiteral("1");

        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMINISTRADOR GERAL DO SISTEMA");
        RegistraTodasAsTelas();
        preencheTabelas();
        // ZIMP_PDF=<folder>: every text document also saved there as PDF,
        // to look at the paper.
        TextPrinter::setOutput([](const TextPrinter &tp) {
            static int n = 0;
            if (qEnvironmentVariableIsSet("ZIMP_PDF"))
                tp.savePdf(QStringLiteral("%1/%2 %3.pdf").arg(qEnvironmentVariable("ZIMP_PDF")).arg(++n, 4, 10, QLatin1Char('0')).arg(tp.title()));
        });
        PrintCheck::setEnabled(true);
    }

    void cleanupTestCase()
    {
        semFaltasForaDosCasos();
        PrintCheck::setEnabled(false);
        TextPrinter::setOutput({});
    }

    void cadaImpressaoCabe_data()
    {
        QTest::addColumn<QString>("classe");
        QSet<QString> comImpressao;
        for (const Impressao &i : kImpressoes)
            if (!i.inalcancavel)
                comImpressao.insert(QString::fromUtf8(i.classe));
        for (const QString &c : ScreenRegistry::registered())
            if (!conjunto() || comImpressao.contains(c))
                QTest::newRow(qPrintable(c)) << c;
        for (const Variante &v : kVariantes)
            QTest::newRow(v.nome) << QString::fromUtf8(v.nome);
    }

    void cadaImpressaoCabe()
    {
        QFETCH(QString, classe);
        const QString caso = classe;
        const Variante *variante = nullptr;
        for (const Variante &v : kVariantes)
            if (classe == QString::fromUtf8(v.nome))
                variante = &v;
        classe = classe.section(QLatin1Char('/'), 0, 0);
        if (variante)
            for (const QString &sql : QString::fromUtf8(variante->sql).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (!sql.trimmed().isEmpty())
                    Db::exec(sql.trimmed());
        g_acoesExtras = variante ? QString::fromUtf8(variante->acoes).split(QLatin1Char(';'), Qt::SkipEmptyParts)
                                 : QStringList();
        g_duploClique = variante && variante->duploClique;
        // A load in progress, as the loading and return lists need (a screen
        // that ends a load leaves none).
        Session::CodCarregamento = QStringLiteral("1");
        RecordingDialogs dialogs;
        dialogs.defaultAnswer = !variante || variante->resposta;
        semFaltasForaDosCasos();

        // Two separate jobs, so that neither waits on the other:
        // - the closer runs on its own repeating timer and never blocks: it
        //   closes every popup and every modal window above the screen, at
        //   any depth (a preview opened from a print button inside the
        //   screen's own loop, a message box, a printer or file dialog, a
        //   window opened from another). A search dialog gets its first row
        //   chosen; any other window a print or a button opens gets the same
        //   work as the screen (its own prints and choices) and then its
        //   print/OK button pressed, from a job of its own; the second time it
        //   is seen on top it is closed. A preview is closed at once: the
        //   checker read the report before the preview opened.
        // - the screen's work (search, pick the first row, press every print
        //   button; load a record; every choice) runs once the screen is on
        //   top, as a job of its own; it may wait inside any number of
        //   windows, the closer ends them.
        QPointer<QDialog> tela;
        bool iniciado = false;
        bool terminado = false;
        int aninhados = 0;
        const auto trabalho = [&] {
            percorre(tela.data());
            if (viva(tela.data()))
                tela->reject();
            terminado = true;
        };
        QTimer fechador;
        fechador.setInterval(5);
        connect(&fechador, &QTimer::timeout, this, [&] {
            if (QWidget *menu = QApplication::activePopupWidget()) {
                menu->close();
                return;
            }
            QWidget *ativo = QApplication::activeModalWidget();
            if (!tela)
                tela = ScreenRegistry::current(classe);
            if (!ativo || !tela)
                return;
            if (ativo == tela) {
                if (!iniciado && tela->isVisible()) {
                    iniciado = true;
                    QTimer::singleShot(0, this, trabalho);
                } else if (terminado && tela->isVisible()) {
                    tela->reject();
                }
                return;
            }
            auto fecha = [](QWidget *w) {
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->reject();
                else
                    w->close();
            };
            if (qobject_cast<TextPreviewDialog *>(ativo) || ++aninhados > 1000
                || ativo->property("zImpressoesVisto").toBool()) {
                fecha(ativo);
                return;
            }
            ativo->setProperty("zImpressoesVisto", true);
            QTimer::singleShot(0, ativo, [janela = QPointer<QWidget>(ativo)] {
                if (!viva(janela) || escolheNaPesquisa(janela))
                    return;
                percorre(janela);
                if (viva(janela))
                    for (QAbstractButton *b : janela->findChildren<QAbstractButton *>())
                        if (b->isVisible() && b->isEnabled()
                            && (b->text().remove(QLatin1Char('&')) == QLatin1String("OK")
                                || b->text().startsWith(QLatin1String("Confirma")))) {
                            b->click();
                            return;
                        }
            });
        });
        fechador.start();
        ScreenRegistry::open(classe, nullptr);
        fechador.stop();
        // A window a print left open without waiting on it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QVERIFY2(iniciado, qPrintable(classe + QStringLiteral(": a tela não chegou a abrir")));

        if (qEnvironmentVariableIsSet("ZIMP_DIAG"))
            for (const RecordingDialogs::Shown &m : dialogs.shown)
                qInfo("mensagem: %s: %s", qPrintable(m.caption), qPrintable(m.text));
        const QStringList titulos = PrintCheck::titles();
        if (qEnvironmentVariableIsSet("ZIMP_DIAG"))
            qInfo("impressões: %s", qPrintable(titulos.join(QStringLiteral(" / "))));
        if (!variante)
            ++m_telas;
        for (const QString &t : nomesNoCatalogo(titulos))
            m_alcancadas.insert(classe + QStringLiteral(": ") + t);
        anotaValores(classe);
        conferePaginas(caso);
    }

    // The prints made when a record is saved (see kGravacoes).
    void impressaoAoGravar_data()
    {
        QTest::addColumn<int>("indice");
        for (int i = 0; i < int(std::size(kGravacoes)); ++i)
            QTest::newRow(kGravacoes[i].classe) << i;
    }

    void impressaoAoGravar()
    {
        // What is typed there is the case's own, whatever the fixture holds.
        if (conjunto())
            QSKIP("só com os valores da varredura");
        QFETCH(int, indice);
        const Gravacao &g = kGravacoes[indice];
        const QString classe = QString::fromUtf8(g.classe);
        for (const QString &sql : QString::fromUtf8(g.sql).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            Db::exec(sql.trimmed());
        RecordingDialogs dialogs;
        dialogs.defaultAnswer = true;   // "gravar?", "imprimir?": yes
        g_respostas = &dialogs;
        g_entradaDoMenu.clear();
        semFaltasForaDosCasos();

        // The screen's work runs once it is on top; a timer of its own closes
        // what the work opens above it (a preview, a payment plan) and picks
        // the first row of a search.
        QPointer<QDialog> tela;
        bool iniciado = false;
        bool terminado = false;
        QTimer fechador;
        fechador.setInterval(5);
        bool aninhadaVista = false;
        connect(&fechador, &QTimer::timeout, this, [&] {
            if (QWidget *menu = QApplication::activePopupWidget()) {
                if (auto *m = qobject_cast<QMenu *>(menu); m && !g_entradaDoMenu.isEmpty())
                    for (QAction *a : m->actions())
                        if (a->text().remove(QLatin1Char('&')) == g_entradaDoMenu) {
                            g_entradaDoMenu.clear();
                            m->setActiveAction(a);
                            QTest::keyClick(m, Qt::Key_Return);
                            return;
                        }
                menu->close();
                return;
            }
            if (!tela)
                tela = ScreenRegistry::current(classe);
            QWidget *ativo = QApplication::activeModalWidget();
            if (!ativo || !tela)
                return;
            if (ativo == tela) {
                if (!iniciado && tela->isVisible()) {
                    iniciado = true;
                    QTimer::singleShot(0, this, [&] {
                        g.grava(tela.data());
                        terminado = true;
                    });
                } else if (terminado && tela->isVisible()) {
                    // A record left open (a step that failed) is cancelled
                    // first: an open record holds the screen.
                    for (const char *nome : {"sbCancelar", "btnCancelar", "btnCanc"})
                        if (auto *b = tela->findChild<QAbstractButton *>(QLatin1String(nome)); b && b->isEnabled())
                            b->click();
                    tela->QDialog::done(QDialog::Rejected);
                }
                return;
            }
            const bool visto = ativo->property("zImpressoesVisto").toBool();
            if (!visto && qEnvironmentVariableIsSet("ZIMP_DIAG"))
                qInfo("no topo: %s %s", ativo->metaObject()->className(), qPrintable(ativo->windowTitle()));
            if (!visto && qobject_cast<SearchDialog *>(ativo)) {
                ativo->setProperty("zImpressoesVisto", true);
                if (qEnvironmentVariableIsSet("ZIMP_DIAG"))
                    qInfo("pesquisa: %s %s", ativo->metaObject()->className(), qPrintable(ativo->windowTitle()));
                if (escolheNaPesquisa(ativo))
                    return;
            }
            if (g.aninhada && QLatin1String(ativo->metaObject()->className()) == QLatin1String(g.aninhada)) {
                if (!visto) {
                    ativo->setProperty("zImpressoesVisto", true);
                    aninhadaVista = true;
                    QTimer::singleShot(0, ativo, [&g, janela = QPointer<QWidget>(ativo)] {
                        if (janela)
                            g.naAninhada(janela.data());
                        if (auto *d = qobject_cast<QDialog *>(janela.data()))
                            d->reject();
                    });
                }
                return;
            }
            if (qEnvironmentVariableIsSet("ZIMP_DIAG"))
                qInfo("fechada: %s %s", ativo->metaObject()->className(), qPrintable(ativo->windowTitle()));
            if (auto *d = qobject_cast<QDialog *>(ativo))
                d->reject();
            else
                ativo->close();
        });
        fechador.start();
        ScreenRegistry::open(classe, nullptr);
        fechador.stop();
        g_respostas = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QVERIFY2(iniciado, qPrintable(classe + QStringLiteral(": a tela não chegou a abrir")));

        const QStringList titulos = PrintCheck::titles();
        QStringList mensagens;
        for (const RecordingDialogs::Shown &m : dialogs.shown)
            mensagens << m.text;
        if (qEnvironmentVariableIsSet("ZIMP_DIAG"))
            qInfo("mensagens: %s", qPrintable(mensagens.join(QStringLiteral(" | "))));
        const QString chave = g.chave ? QString::fromUtf8(g.chave) : classe;
        const QStringList alcancados = nomesNoCatalogo(titulos);
        for (const QString &t : alcancados)
            m_alcancadas.insert(chave + QStringLiteral(": ") + t);
        anotaValores(chave);
        if (g.aninhada)
            QVERIFY2(aninhadaVista, qPrintable(classe + QStringLiteral(": não abriu ") + QLatin1String(g.aninhada)
                                               + QStringLiteral("; mensagens: ") + mensagens.join(QStringLiteral(" | "))));
        for (const QString &esperado : QString::fromUtf8(g.titulos).split(QLatin1Char(';')))
            QVERIFY2(alcancados.contains(esperado),
                     qPrintable(classe + QStringLiteral(": \"") + esperado + QStringLiteral("\" não saiu; mensagens: ")
                                + mensagens.join(QStringLiteral(" | "))));
        conferePaginas(chave + QStringLiteral("/gravação"));
    }

    // Every print of the program is reached by the sweep above, or listed
    // as one that cannot be reached from the main window, with the reason.
    void todaImpressaoAlcancada()
    {
        if (conjunto() || m_telas < ScreenRegistry::registered().size())
            QSKIP("só com a varredura de todas as telas");
        QStringList alcancadas = m_alcancadas.values();
        alcancadas.sort();
        qInfo("%d impressões alcançadas:\n  %s", int(alcancadas.size()),
              qPrintable(alcancadas.join(QStringLiteral("\n  "))));
        QStringList faltam, foraDaLista;
        QSet<QString> listadas;
        for (const Impressao &i : kImpressoes) {
            const QString chave = QString::fromUtf8(i.classe) + QStringLiteral(": ") + QString::fromUtf8(i.titulo);
            listadas.insert(chave);
            if (i.inalcancavel || i.pendente) {
                qInfo("%s: %s (%s)", i.inalcancavel ? "inalcançável" : "ainda não alcançada", qPrintable(chave),
                      i.inalcancavel ? i.inalcancavel : i.pendente);
                if (m_alcancadas.contains(chave))
                    faltam << chave + QStringLiteral(" (listada como não alcançada, mas alcançada: tire-a da lista)");
            } else if (!m_alcancadas.contains(chave)) {
                faltam << chave;
            }
        }
        for (const QString &a : alcancadas)
            if (!listadas.contains(a))
                foraDaLista << a;
        // Every print reached shows an amount other than zero in some case,
        // or the catalogue says why not (semValores): a print reached only
        // without amounts has its figures checked by no case.
        QStringList semValores, comValores;
        for (const Impressao &i : kImpressoes) {
            const QString chave = QString::fromUtf8(i.classe) + QStringLiteral(": ") + QString::fromUtf8(i.titulo);
            if (!m_alcancadas.contains(chave))
                continue;
            if (!i.semValores && !m_comValores.contains(chave))
                semValores << chave;
            else if (i.semValores) {
                qInfo("sem valores: %s (%s)", qPrintable(chave), i.semValores);
                if (m_comValores.contains(chave))
                    comValores << chave;
            }
        }
        QVERIFY2(semValores.isEmpty(),
                 qPrintable(QStringLiteral("alcançadas sem nenhum valor:\n  ") + semValores.join(QStringLiteral("\n  "))));
        QVERIFY2(comValores.isEmpty(), qPrintable(QStringLiteral("listadas como sem valores, mas com eles (tire-as da lista):\n  ")
                                                  + comValores.join(QStringLiteral("\n  "))));
        QVERIFY2(faltam.isEmpty(), qPrintable(QStringLiteral("fora do que a lista diz:\n  ") + faltam.join(QStringLiteral("\n  "))));
        QVERIFY2(foraDaLista.isEmpty(),
                 qPrintable(QStringLiteral("fora da lista de impressões:\n  ") + foraDaLista.join(QStringLiteral("\n  "))));
        for (int k = 0; k < int(std::size(kQuantidades)); ++k) {
            QVERIFY2(g_quantidadesLidas.contains(k),
                     qPrintable(QStringLiteral("nenhuma quantidade lida em \"%1\"").arg(QString::fromUtf8(kQuantidades[k].titulo))));
            QVERIFY2(g_quantidadesTresCasas.contains(k),
                     qPrintable(QStringLiteral("nenhuma quantidade com suas três casas em \"%1\"")
                                    .arg(QString::fromUtf8(kQuantidades[k].titulo))));
        }
    }

private:
    // The prints of this case (not taken yet) that showed an amount other
    // than zero, by "<screen>: <title>".
    void anotaValores(const QString &classe)
    {
        static const QRegularExpression valor(QStringLiteral("(^|[^0-9.,])-?[0-9]{1,3}(\\.[0-9]{3})*,[0-9]{2,3}($|[^0-9])"));
        static const QRegularExpression zero(QStringLiteral("(^|[^0-9.,])-?0,000?($|[^0-9])"));
        const QStringList titulos = PrintCheck::titles();
        const QList<QList<QStringList>> paginas = PrintCheck::pages();
        for (int d = 0; d < titulos.size() && d < paginas.size(); ++d)
            for (const QStringList &p : paginas.at(d))
                for (const QString &l : linhasDaPagina(p)) {
                    QString resto = l;
                    resto.remove(zero);
                    if (valor.match(resto).hasMatch())
                        m_comValores.insert(classe + QStringLiteral(": ") + tituloNoCatalogo(titulos.at(d)));
                }
    }

    QSet<QString> m_comValores;
    qsizetype m_telas = 0;
    QSet<QString> m_alcancadas;
};

int main(int argc, char *argv[])
{
    qputenv("ZENTRIVO_SEM_NAVEGADOR", "1");
    QApplication app(argc, argv);
    TstImpressoes t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_impressoes.moc"
