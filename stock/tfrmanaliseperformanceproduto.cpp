/*
 * Two screens used in sequence: the first filters cadprod as the user types, the second opens
 * modally on the picked product and lists its movements in a period. Besides the owner window, the
 * product code is what passes between them, and it stays fixed while the second screen lives. The
 * analysis searches once while it is being built and again when btnPesquisarClick runs. Its
 * printed report takes the movements from the rows already loaded in the grid, not from a new
 * query.
 */
#include "tfrmanaliseperformanceproduto.h"
#include "notaentrada.h"

#include "shell/grupoopcoes.h"

#include "platform/larguracaixa.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/like.h"
#include "shell/fieldbinding.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"
#include "shell/relatoriotexto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The column each "Filtros:" item searches, and whether it matches anywhere
// in the text (codes printed on the goods) or from its start.
struct Filtro
{
    // Pasted into the SQL as it stands, so it may be an expression such as the CAST, but must come
    // from this constant table and not from typed text.
    const char *coluna;
    bool contem;
};
// The order must match the options of RadioGroup1, because the item index picks the entry. For
// example "Cód. Barras" is index 3, so it searches ean13 anywhere in the text; moving an option
// without moving its entry would search the wrong column.
const Filtro kFiltros[] = {{"descricao", false}, {"CAST(codprod AS CHAR)", false}, {"codfabricante", false},
                           {"ean13", true},      {"Referencia", true},            {"aplicacao", true}};

} // namespace

TfrmAnalisePerformanceProduto::TfrmAnalisePerformanceProduto(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmAnalisePerformanceProduto"));
    setWindowTitle(QStringLiteral("Análise de Performance de Produtos"));
    resize(900, 600);

    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // A search shows about 20 characters of what is typed, at any font.
    DimensionaCaixaTexto(Edit1);
    ForcaMaiusculas(Edit1);
    RadioGroup1 = new GrupoOpcoes("RadioGroup1", QStringLiteral("Filtros:"),
                                  {QStringLiteral("Descrição"), QStringLiteral("Cód. Interno"), QStringLiteral("Cód. Fabricante"),
                                   QStringLiteral("Cód. Barras"), QStringLiteral("Referência"), QStringLiteral("Aplicação")},
                                  3, Panel1);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *topo = new QHBoxLayout(Panel1);
    topo->addWidget(new QLabel(QStringLiteral("Digite a Descrição do Produto:"), Panel1));
    topo->addWidget(Edit1, 1);
    topo->addWidget(RadioGroup1);
    topo->addWidget(btnSair);

    DBGrid1 = CriaGradeLista(Panel2, "DBGrid1",
                             {{QStringLiteral("codprod"), QStringLiteral("Cód. Prod.")},
                              {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                              {QStringLiteral("dtultcompra"), QStringLiteral("Últ. Compra")},
                              {QStringLiteral("dtultvenda"), QStringLiteral("Últ. Venda")}});
    DBGrid1->setToolTip(QStringLiteral("Dê um duplo clique sobre o produto desejado e veja o seu desempenho"));
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(DBGrid1, 1);

    // No search runs while this screen is built: the grid gets its first rows when the text
    // changes or a filter is clicked.
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(RadioGroup1, &GrupoOpcoes::clicked, this, [this] { Edit1Change(); });
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });
}

// Reruns the whole query for the current text and filter. The column name is concatenated from
// kFiltros while the typed text is bound as a parameter, its pattern built to suit the escape
// clause that kLikeEscape adds after the LIKE.
void TfrmAnalisePerformanceProduto::Edit1Change()
{
    // The clamp keeps the index inside the six entries: with no option marked, an index of -1
    // becomes 0 and searches descricao.
    const Filtro &f = kFiltros[std::clamp(RadioGroup1->itemIndex(), 0, 5)];
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT codprod, descricao, dtultcompra, dtultvenda FROM cadprod WHERE ")
                                + QLatin1String(f.coluna) + QStringLiteral(" LIKE ?") + QLatin1String(kLikeEscape)
                                + QStringLiteral(" ORDER BY descricao, codprod"),
                            {f.contem ? PadraoContem(Edit1->text()) : PadraoPrefixo(Edit1->text())});
}

void TfrmAnalisePerformanceProduto::DBGrid1DblClick()
{
    // An empty record means there is no current row, so no analysis is opened.
    const QSqlRecord p = DBGrid1->registroAtual();
    if (p.isEmpty())
        return;
    // The dialog has already run its first search when exec() shows it. It lives on the stack, so
    // it is gone once closed and a later double click starts again with the default period.
    TfrmAnalisePerformance f(p.value(QStringLiteral("codprod")).toInt(), this);
    f.exec();
}

TfrmAnalisePerformance::TfrmAnalisePerformance(int codprod, QWidget *owner)
    : TfrmRelatorioModelo(owner), m_codprod(codprod)
{
    setObjectName(QStringLiteral("frmAnalisePerformance"));
    setWindowTitle(QStringLiteral("Análise de Performance"));
    resize(900, 560);

    // This creates the two date boxes and stores them in D1 and D2, which are null until then; the
    // setDate calls below depend on it.
    DeclaraPeriodo(QStringLiteral("Período:"), D1, "D1", D2, "D2");
    DBGrid1 = DeclaraLista("DBGrid1",
                           {{QStringLiteral("data"), QStringLiteral("Data")},
                            {QStringLiteral("pednota"), QStringLiteral("Numero")},
                            {QStringLiteral("origem"), QStringLiteral("Origem/Destino")},
                            {QStringLiteral("entradas"), QStringLiteral("Emissão")},
                            {QStringLiteral("saida"), QStringLiteral("Saída")}});
    // Sales carry a negated quantity, so they show in red; entry notes have 0 in saida and keep
    // the default colours.
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        return r.value(QStringLiteral("saida")).toDouble() < 0 ? ModeloLista::Cores{{}, QColor(Qt::red)} : ModeloLista::Cores{};
    });

    // The dates must be set before the first search, which reads the period. Both ends count:
    // opened on 30 June, it covers 1 May to 30 June.
    const QDate hoje = Clock::today();
    D1->setDate(hoje.addDays(-60));
    D2->setDate(hoje);
    btnPesquisarClick();
}

void TfrmAnalisePerformance::btnImprimirClick()
{
    Relatorio().showPreview(this);
}

// Joins sales and entries in one list. The first SELECT names the columns for both halves, so the
// second must keep the same order: saida fourth, entradas fifth. An order with lines of 3 and 2
// gives saida -5 and entradas 0. Grouping entries by numtransent keeps apart two notes that share
// a number. The parameters are positional: product, start and end, once for each half.
bool TfrmAnalisePerformance::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    // A refused period leaves the rows of the previous search in the grid.
    if (!periodo)
        return false;
    // One row an order (its lines of the product summed) and one an entry
    // note of a kind that moves physical stock ('B', 'AB').
    DBGrid1->carregaOuAvisa(
        QStringLiteral("SELECT p.numped AS pednota, p.dtfatura AS data, cl.cliente AS origem,"
                       " (-1) * SUM(i.qt) AS saida, CAST(0 AS DECIMAL(15,3)) AS entradas"
                       " FROM pedidoitens i JOIN pedido p ON p.numped = i.numped JOIN cadcliente cl ON cl.codcli = p.codcli"
                       " WHERE i.codprod = ? AND p.dtfatura IS NOT NULL AND p.dtfatura BETWEEN ? AND ?"
                       " AND p.Estatistica = 'S' GROUP BY p.numped, p.dtfatura, cl.cliente"
                       " UNION ALL"
                       " SELECT n.numnota, n.dtentrada, f.fornecedor, CAST(0 AS DECIMAL(15,3)), SUM(i.qtent)"
                       " FROM nfentradasitens i JOIN nfentradas n ON n.numtransent = i.numtransent"
                       " JOIN cadfornec f ON f.codfornec = n.codfornec"
                       " WHERE i.codprod = ? AND n.tipo LIKE '%B' AND n.dtentrada BETWEEN ? AND ? AND ")
            + NotaEntradaSalva(QStringLiteral("n"))
            + QStringLiteral(" GROUP BY n.numtransent, n.numnota, n.dtentrada, f.fornecedor ORDER BY data, pednota"),
        {m_codprod, periodo->inicio, periodo->fim, m_codprod, periodo->inicio, periodo->fim});
    // True means the period was accepted; the result of the load itself is not looked at.
    return true;
}

// Totals entradas and saida separately; since sales are stored negated, the saida total is
// negative too.
GraphicReport TfrmAnalisePerformance::Relatorio() const
{
    // The description is read again by code, as this screen receives no more than that. A product
    // no longer in cadprod prints with an empty description.
    const auto produto = Db::first(QStringLiteral("SELECT descricao FROM cadprod WHERE codprod = ?"), {m_codprod});
    return RelatorioDaGrade(DBGrid1, windowTitle(),
                            {QStringLiteral("Produto: %1 - %2").arg(m_codprod).arg(produto ? produto->value(0).toString()
                                                                                            : QString()),
                             QStringLiteral("Período: ") + TextoPeriodo(),
                             TextoImpressoPor()},
                            {QStringLiteral("entradas"), QStringLiteral("saida")});
}
