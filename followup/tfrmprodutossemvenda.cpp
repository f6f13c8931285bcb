/*
 * Lists products with stock whose last sale lies at least the typed number of days back, with
 * their count, average idle days and stock cost. Leaving the days box runs the search, which fills
 * the grid and then derives the three totals from its rows. Printing searches again first and
 * builds the report from the grid, the days box and the total labels, so the paper follows the
 * same search as the screen.
 */
#include "tfrmprodutossemvenda.h"

#include "graficosanalise.h"

#include "platform/leituranumeros.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "shell/relatoriografico.h"
#include "shell/tfrmmodelo.h"

#include <QLabel>
#include <QLineEdit>

// The box gets its 30 days before the first search, so the window opens with a filled list.
TfrmProdutosSemVenda::TfrmProdutosSemVenda(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmProdutosSemVenda"));
    setWindowTitle(QStringLiteral("Relação de Produtos Sem Vendas"));
    resize(900, 600);
    Edit1 = FiltroNome("Edit1", QStringLiteral("Pesquisar Produtos sem vendas a mais de:"), Busca::Manual);
    Edit1->setMaximumWidth(60);
    DeclaraCampoNumero(Edit1, RegraNumero::inteiro(0, 9999), QStringLiteral("Pesquisar Produtos sem vendas a mais de:"));
    AdicionaNaBarra(new QLabel(QStringLiteral("dias."), this));
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade de Itens:"));
    lblMediaDias = DeclaraTotal("lblMediaDias", QStringLiteral("Média de Dias Sem Venda:"));
    lblValorCusto = DeclaraTotal("lblValorCusto", QStringLiteral("Valor de Custo do Estoque:"));
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codprod"), QStringLiteral("Código")},
                                       {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                       {QStringLiteral("dias_ult_vendas"), QStringLiteral("Dias Ultima Venda")},
                                       {QStringLiteral("dtultvenda"), QStringLiteral("Última Venda")},
                                       {QStringLiteral("vlcusto"), QStringLiteral("Vl. Custo"), QStringLiteral("##,##0.00")},
                                       {QStringLiteral("qtestoque"), QStringLiteral("Estoque")}});
    // Connected before the starting text is set; the explicit call at the end runs the first
    // search, without waiting for the user to leave the box.
    AoSairDoCampo(Edit1, [this](QWidget *) { btnPesquisarClick(); });
    Edit1->setText(QStringLiteral("30"));
    btnPesquisarClick();
}

// Returns false only when the days are not a whole number of zero or more; the grid and totals
// then keep the previous search, and btnImprimirClick relies on this to stop.
bool TfrmProdutosSemVenda::btnPesquisarClick()
{
    // An empty box falls back to 30 and shows it, so the report, which quotes this box, names the
    // limit really used.
    if (Edit1->text().trimmed().isEmpty())
        Edit1->setText(QStringLiteral("30"));
    bool ok = false;
    const qint64 dias = ParseInteiro(Edit1->text().trimmed(), &ok);
    if (!ok || dias < 0) {
        Dialogs::warning(QStringLiteral("'%1' não é um número de dias válido.").arg(Edit1->text()));
        return false;
    }
    // Days counted to the workstation's today, as every other date of the
    // screens; a product is listed once however many lines sold it.
    DBGrid1->carregaOuAvisa(
        QStringLiteral("SELECT p.codprod, p.descricao, DATEDIFF(?, p.dtultvenda) AS dias_ult_vendas, p.dtultvenda,"
                       " p.qtestoque, ROUND(p.qtestoque * p.pcusto, 2) AS vlcusto FROM cadprod p"
                       " WHERE p.qtestoque <> 0 AND DATEDIFF(?, p.dtultvenda) >= ? AND EXISTS (SELECT 1 FROM pedidoitens i"
                       " JOIN pedido d ON d.numped = i.numped WHERE i.codprod = p.codprod AND d.Estatistica = 'S'"
                       " AND d.dtfatura IS NOT NULL) ORDER BY dias_ult_vendas DESC, p.descricao"),
        {Clock::today(), Clock::today(), dias});
    const auto &linhas = DBGrid1->modelo()->registros();
    // A double keeps the fraction of the average: 45 and 46 days give 45.50, where whole-number
    // division would give 45.
    double somaDias = 0;
    for (const QSqlRecord &r : linhas)
        somaDias += r.value(QStringLiteral("dias_ult_vendas")).toDouble();
    lblQuantidade->setText(QString::number(linhas.size()));
    // An empty list shows 0.00 instead of dividing by zero.
    lblMediaDias->setText(FormatFloat(QStringLiteral("##,##0.00"), linhas.isEmpty() ? 0.0 : somaDias / linhas.size()));
    // Each row's cost was already rounded to two places in the query, so the total agrees with the
    // amounts shown: three rows of 0.33 make 0.99.
    lblValorCusto->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("vlcusto"))));
    return true;
}

GraphicReport TfrmProdutosSemVenda::Relatorio() const
{
    // The report's own heads, in its own order, and its summary after the rows.
    GraphicReport r = RelatorioDasLinhas(DBGrid1,
                                         {{QStringLiteral("codprod"), QStringLiteral("Código")},
                                          {QStringLiteral("descricao"), QStringLiteral("Produto")},
                                          {QStringLiteral("qtestoque"), QStringLiteral("Estoque")},
                                          {QStringLiteral("dtultvenda"), QStringLiteral("Dt. Ult. Venda")},
                                          {QStringLiteral("dias_ult_vendas"), QStringLiteral("Qt. Dias")},
                                          {QStringLiteral("vlcusto"), QStringLiteral("Vl. Custo"), QStringLiteral("##,##0.00")}},
                                         QStringLiteral("Relatório Produtos Sem Vendas"),
                                         {QStringLiteral("Produtos sem vendas a mais de: ") + Edit1->text()
                                          + QStringLiteral(" dias.")});
    // The closing lines copy the labels' text instead of recalculating, so a search must have run
    // before Relatorio is called.
    r.setClosingLines({QStringLiteral("Quantidade de Itens: ") + lblQuantidade->text(),
                       QStringLiteral("Média de Dias Sem Venda: ") + lblMediaDias->text(),
                       QStringLiteral("Valor de Custo do Estoque: ") + lblValorCusto->text()});
    return r;
}

// Searching again picks up days typed since the last search. Invalid days have already been
// reported by then, and an empty list gets its own warning instead of a blank preview.
void TfrmProdutosSemVenda::btnImprimirClick()
{
    if (!btnPesquisarClick())
        return;
    if (DBGrid1->quantidade() == 0) {
        Dialogs::warning(QStringLiteral("Não há vendas nesse período."));
        return;
    }
    Relatorio().showPreview(this);
}
