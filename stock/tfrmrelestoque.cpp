/*
 * Lists the resale goods with quantity, price and price times quantity, then shows and prints
 * their total. RadioGroup1Click does the loading for both the constructor and the search button:
 * it queries, fills the grid, sums the value column and keeps the sum in m_total. Relatorio runs
 * no query; it takes its rows from the grid and its total from m_total, so paper and screen agree.
 */
#include "tfrmrelestoque.h"

#include "shell/grupoopcoes.h"

#include "platform/db.h"
#include "platform/graphicreport.h"
#include "platform/numbers.h"

#include <QLabel>
#include <QRadioButton>

namespace {
// The stock conditions of the "Filtros" items.
const QStringList kFiltrosEstoque = {QString(), QStringLiteral(" AND qtestoque > 0"), QStringLiteral(" AND qtestoque <= 0")};
} // namespace

TfrmRelEstoque::TfrmRelEstoque(QWidget *owner) : TfrmRelatorioModelo(owner, Imprimir | Sair)
{
    setObjectName(QStringLiteral("frmRelEstoque"));
    setWindowTitle(QStringLiteral("Relação de Estoque"));
    resize(900, 600);

    RadioGroup1 = FiltroOpcoes("RadioGroup1", QStringLiteral("Filtros"),
                               {QStringLiteral("Todos"), QStringLiteral("Com Estoque"), QStringLiteral("Sem Estoque")}, 3);
    RadioGroup1->setToolTip(QStringLiteral("Estes valores são baseados no preço de venda"));
    DBGrid1 = DeclaraLista("DBGrid1",
                           {{QStringLiteral("codprod"), QStringLiteral("Código")},
                            {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                            {QStringLiteral("qtestoque"), QStringLiteral("Qtde")},
                            {QStringLiteral("pcusto"), QStringLiteral("P. Venda"), QStringLiteral("##,##0.00")},
                            {QStringLiteral("vlestoque"), QStringLiteral("Vl. Estoque"), QStringLiteral("##,##0.00")}});
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));
    // Comes last because it reads RadioGroup1 and fills DBGrid1 and lblTotal, which must exist by
    // then.
    RadioGroup1Click();
}

bool TfrmRelEstoque::btnPesquisarClick()
{
    RadioGroup1Click();
    return true;
}

void TfrmRelEstoque::btnImprimirClick()
{
    Relatorio().showPreview(this);
}

void TfrmRelEstoque::RadioGroup1Click()
{
    const QString filtro = QStringLiteral(" FROM cadprod WHERE revenda = 'S'") + kFiltrosEstoque.value(RadioGroup1->itemIndex());
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT codprod, descricao, qtestoque, pcusto, pcusto * qtestoque AS vlestoque")
                                + filtro + QStringLiteral(" ORDER BY descricao, codprod"));
    // The total is that of the goods listed.
    const SomaDinheiro total = SomaDaColuna(DBGrid1, QStringLiteral("vlestoque"));
    m_total = total.reais();
    lblTotal->setText(total.texto());
}

GraphicReport TfrmRelEstoque::Relatorio() const
{
    GraphicReport r;
    r.setTitle(QStringLiteral("Relação de Estoque"));
    r.setSubtitles({QStringLiteral("Filtro: ") + RadioGroup1->botao(std::max(0, RadioGroup1->itemIndex()))->text(),
                    TextoImpressoPor()});
    r.setColumns({ReportColumn::fixedWidth(QStringLiteral("Código"), Qt::AlignRight),
                  ReportColumn{QStringLiteral("Descrição"), 80},
                  ReportColumn{QStringLiteral("Qtde"), 0, Qt::AlignRight, QStringLiteral("##,##0.###"), false, true},
                  ReportColumn{QStringLiteral("Pr. Unitário"), 0, Qt::AlignRight, QStringLiteral("##,##0.00"), false, true},
                  ReportColumn{QStringLiteral("Vl Estoque"), 0, Qt::AlignRight, QStringLiteral("##,##0.00"), false, true}});
    // The report closes with the screen's total, not a sum of its own.
    r.setClosingLines({QStringLiteral("Total: ") + FormatarValor(m_total)});
    // Values go in the order of the columns set above. Quantity and prices stay doubles, leaving
    // the rounding to each column's format.
    for (const QSqlRecord &p : DBGrid1->modelo()->registros())
        r.addRow({p.value(QStringLiteral("codprod")).toString(), p.value(QStringLiteral("descricao")).toString(),
                  p.value(QStringLiteral("qtestoque")).toDouble(), p.value(QStringLiteral("pcusto")).toDouble(),
                  p.value(QStringLiteral("vlestoque")).toDouble()});
    return r;
}
