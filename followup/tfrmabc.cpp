#include "tfrmabc.h"

#include "analises.h"
#include "graficosanalise.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "shell/fieldbinding.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"
#include "shell/relatoriotexto.h"
#include "shell/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const QString kMascaraPerc = QStringLiteral("##,##0.000 %");

} // namespace

QString SqlRankingProdutos(bool porValor)
{
    // The lines are summed per product first and the products joined to
    // the sums: the grouping works on the product code alone, and a typed
    // description start can still be pushed into the sums by the server.
    return QStringLiteral("SELECT p.codprod, p.descricao, s.qt, s.valor, 0.0 AS perc FROM"
                          " (SELECT i.codprod, SUM(i.qt) AS qt, SUM(i.vlliq) AS valor"
                          " FROM pedido d JOIN pedidoitens i ON i.numped = d.numped"
                          " WHERE d.dtfatura BETWEEN ? AND ? AND d.Estatistica = 'S' GROUP BY i.codprod) s"
                          " JOIN cadprod p ON p.codprod = s.codprod WHERE p.descricao LIKE ?")
        + QLatin1String(kLikeEscape) + QStringLiteral(" ORDER BY ")
        + (porValor ? QStringLiteral("s.valor DESC") : QStringLiteral("s.qt DESC"));
}

QString SqlRankingClientes(bool porValor, bool porVendedor)
{
    // The consumer customer may be unset: "<=>" keeps every customer then,
    // where "<>" with a null would leave out all of them.
    return QStringLiteral("SELECT c.codcli, c.cliente, COUNT(*) AS pedidos, SUM(d.vlliquido) AS valor, 0.0 AS perc"
                          " FROM pedido d JOIN cadcliente c ON c.codcli = d.codcli"
                          " WHERE d.dtfatura IS NOT NULL AND d.dtpedido BETWEEN ? AND ? AND d.Estatistica = 'S'"
                          " AND NOT (d.codcli <=> ?)")
        + (porVendedor ? QStringLiteral(" AND d.codfunc = ?") : QString())
        + QStringLiteral(" GROUP BY c.codcli, c.cliente ORDER BY ")
        + (porValor ? QStringLiteral("valor DESC") : QStringLiteral("pedidos DESC"));
}

// ---------------------------------------------------------------- products

TfrmABCProdutos::TfrmABCProdutos(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmABCProdutos"));
    setWindowTitle(QStringLiteral("ABC de Produtos"));
    resize(900, 600);
    btnPesquisar->setText(QStringLiteral("Pesquisa"));
    DeclaraPeriodo(QStringLiteral("Digite o período"), dt1, "dt1", dt2, "dt2");
    Edit1 = FiltroNome("Edit1", QStringLiteral("Digite a descrição do Produto desejado:"));
    RadioGroup1 = FiltroOpcoes("RadioGroup1", QStringLiteral("Tipo do Relatório"),
                               {QStringLiteral("Por Quantidade"), QStringLiteral("Por Valor")}, 2);
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codprod"), QStringLiteral("Código")},
                                       {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                       {QStringLiteral("qt"), QStringLiteral("Qt Vendida"), QStringLiteral("##,#0.0")},
                                       {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                                       {QStringLiteral("perc"), QStringLiteral("Percentual"), kMascaraPerc}});
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade:"));
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));
    RadioGroup1->setItemIndex(0);
    const QDate hoje = Clock::today();
    dt1->setDate(hoje.addDays(-90));
    dt2->setDate(hoje);
    btnPesquisarClick();
}

bool TfrmABCProdutos::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    const bool porValor = RadioGroup1->itemIndex() == 1;
    if (!CarregaAnalise(DBGrid1, SqlRankingProdutos(porValor),
                        {periodo->inicio, periodo->fim, PadraoPrefixo(Edit1->text())}))
        return false;
    PreencheParticipacao(DBGrid1, porValor ? QStringLiteral("valor") : QStringLiteral("qt"), QStringLiteral("perc"));
    double qt = 0;
    for (const QSqlRecord &r : DBGrid1->modelo()->registros())
        qt += r.value(QStringLiteral("qt")).toDouble();
    lblQuantidade->setText(FormatFloat(QStringLiteral("##,#0.0"), qt));
    lblTotal->setText(FormatarValor(SomaColuna(DBGrid1, QStringLiteral("valor"))));
    return true;
}

GraphicReport TfrmABCProdutos::Relatorio() const
{
    GraphicReport r = RelatorioDasLinhas(DBGrid1,
                                         {{QStringLiteral("codprod"), QStringLiteral("Código")},
                                          {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                          {QStringLiteral("qt"), QStringLiteral("Qtde"), QStringLiteral("##,#0.0")},
                                          {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                                          {QStringLiteral("perc"), QStringLiteral("Perc."), kMascaraPerc}},
                                         QStringLiteral("Relatório de ABC de Produtos"),
                                         {QStringLiteral("Período: ") + TextoPeriodo(), TextoImpressoEm(),
                                          TextoImpressoPor(), QStringLiteral("Tipo: ") + RadioGroup1->botao(RadioGroup1->itemIndex())->text(),
                                          QStringLiteral("Qt. Itens: ") + FormatFloat(QStringLiteral("00"), DBGrid1->quantidade())},
                                         {QStringLiteral("qt"), QStringLiteral("valor")});
    return r;
}

void TfrmABCProdutos::btnImprimirClick()
{
    Relatorio().showPreview(this);
}

// --------------------------------------------------------------- customers

TfrmABCClientes::TfrmABCClientes(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmABCClientes"));
    setWindowTitle(QStringLiteral("ABC de Clientes"));
    resize(900, 600);
    DeclaraPeriodo(QStringLiteral("Data do Pedido:"), dt1, "dt1", dt2, "dt2");
    RadioGroup1 = FiltroOpcoes("RadioGroup1", QStringLiteral("Tipo do Relatório"),
                               {QStringLiteral("Por Valor"), QStringLiteral("Por Quantidade de Pedidos")}, 2);
    CheckBox1 = new QCheckBox(QStringLiteral("Filtrar por Vendedor"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DBLookupComboBox1 = new QComboBox(Panel1);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(200);
    DBLookupComboBox1->setEnabled(false);
    segundaLinha()->addWidget(CheckBox1);
    segundaLinha()->addWidget(DBLookupComboBox1);
    lblVendedor = new QLabel(QStringLiteral("TODOS"), Panel2);
    lblVendedor->setObjectName(QStringLiteral("lblVendedor"));
    AdicionaNoCorpo(lblVendedor, 0);
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codcli"), QStringLiteral("Código")},
                                       {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                                       {QStringLiteral("pedidos"), QStringLiteral("Pedidos")},
                                       {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                                       {QStringLiteral("perc"), QStringLiteral("Percentual"), kMascaraPerc}});
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade:"));
    RadioGroup1->setItemIndex(0);

    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        DBLookupComboBox1->setEnabled(on);
        if (on)
            CarregaVendedores(DBLookupComboBox1);
        btnPesquisarClick();
    });
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { btnPesquisarClick(); });

    const QDate hoje = Clock::today();
    dt1->setDate(hoje.addDays(-90));
    dt2->setDate(hoje);
    btnPesquisarClick();
}

bool TfrmABCClientes::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    const bool porValor = RadioGroup1->itemIndex() == 0;
    const bool porVendedor = CheckBox1->isChecked() && DBLookupComboBox1->currentIndex() >= 0;
    // Read again at every search: the parameters may have changed meanwhile.
    const QVariant consumidor = Db::scalar(QStringLiteral("SELECT CodCliConsumidor FROM cadparametos LIMIT 1"));
    QVariantList valores{periodo->inicio, periodo->fim, consumidor.isValid() ? consumidor : QVariant()};
    if (porVendedor)
        valores << DBLookupComboBox1->currentData();
    lblVendedor->setText(porVendedor ? DBLookupComboBox1->currentText() : QStringLiteral("TODOS"));
    if (!CarregaAnalise(DBGrid1, SqlRankingClientes(porValor, porVendedor), valores))
        return false;
    PreencheParticipacao(DBGrid1, porValor ? QStringLiteral("valor") : QStringLiteral("pedidos"), QStringLiteral("perc"));
    const qint64 pedidos = SomaInteiros(DBGrid1, QStringLiteral("pedidos"));
    lblTotal->setText(FormatarValor(SomaColuna(DBGrid1, QStringLiteral("valor"))));
    lblQuantidade->setText(FormatFloat(QStringLiteral("00"), double(pedidos)));
    return true;
}

GraphicReport TfrmABCClientes::Relatorio() const
{
    return RelatorioDasLinhas(DBGrid1,
                              {{QStringLiteral("codcli"), QStringLiteral("Código")},
                               {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                               {QStringLiteral("pedidos"), QStringLiteral("Qt.Ped.")},
                               {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                               {QStringLiteral("perc"), QStringLiteral("Perc."), kMascaraPerc}},
                              QStringLiteral("Relatório de ABC de Clientes"),
                              {QStringLiteral("Período: ") + TextoPeriodo(),
                               QStringLiteral("Vendedor(a): ") + lblVendedor->text(), TextoImpressoEm(),
                               QStringLiteral("Usuário: ") + Session::NomeUsuario,
                               QStringLiteral("Tipo ") + RadioGroup1->botao(RadioGroup1->itemIndex())->text()},
                              {QStringLiteral("pedidos"), QStringLiteral("valor")});
}

void TfrmABCClientes::btnImprimirClick()
{
    Relatorio().showPreview(this);
}
