/*
 * Builds a screen listing the unpaid commission lines of one seller over a period, lets the user
 * change the commission percentage of a line, and prints the list as a ruled landscape report. The
 * seller and the starting period come from the owner form, and the seller then stays fixed while
 * the dates can be edited. The search fills the grid, and both other paths rely on it: a changed
 * percentage triggers a new search, and printing searches again before it reads the grid's
 * records. A refused period therefore stops the report before anything is drawn.
 */
#include "tfrmrelconfcomissao.h"

#include "followup/comissoes.h"
#include "platform/db.h"
#include "followup/menugrade.h"
#include "followup/tfrmformulariocomissao.h"

#include "banking/recusa.h"
#include "platform/leituranumeros.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"
#include "platform/textointeiro.h"

#include <QInputDialog>
#include <QLabel>
#include <QMenu>

namespace {
// Columns of the vertical rules, bounding the eleven printed cells. They must agree with the
// heading columns and cell ends in Imprime: the rules at 74 and 84 enclose a cell whose heading
// starts at 75 and whose value ends at 83.
const int kVerticais[] = {1, 14, 29, 59, 74, 84, 94, 104, 114, 124, 134, 144};
} // namespace

// The owner must not be null, and its grid supplies the seller. With no current record there, the
// code becomes 0 and the name stays empty.
TfrmRelConfComissao::TfrmRelConfComissao(TfrmFormularioComissao *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmRelConfComissao"));
    setWindowTitle(QStringLiteral("Relação de Conferência de Comissão"));
    resize(1000, 560);
    DeclaraPeriodo(QStringLiteral("Digite um período:"), D1, "D1", D2, "D2");
    // Read once, so moving to another row in the owner later does not change the seller of this
    // screen.
    const QSqlRecord atual = owner->DBGrid1->registroAtual();
    m_codfunc = atual.value(QStringLiteral("codfunc")).toInt();
    lblVendedor = new QLabel(QStringLiteral("Vendedor(a): ") + atual.value(QStringLiteral("nomecompleto")).toString(), this);
    lblVendedor->setObjectName(QStringLiteral("lblVendedor"));
    AdicionaNaBarra(lblVendedor, 1);
    const QString dinheiro = QStringLiteral("##,##0.00");
    const QString preco = QStringLiteral("##,##0.000");
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("numped"), QStringLiteral("Pedido")},
                                       {QStringLiteral("codcli"), QStringLiteral("Cod.Cli.")},
                                       {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                                       {QStringLiteral("fantasia"), QStringLiteral("Fantasia")},
                                       {QStringLiteral("codprod"), QStringLiteral("Cod.Prod.")},
                                       {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                       {QStringLiteral("Referencia"), QStringLiteral("Referência")},
                                       {QStringLiteral("ptabela"), QStringLiteral("Pr. Tabela"), preco},
                                       {QStringLiteral("punit"), QStringLiteral("Pr. Venda"), preco},
                                       {QStringLiteral("desconto"), QStringLiteral("% Desc."), dinheiro},
                                       {QStringLiteral("qt"), QStringLiteral("Qtde")},
                                       {QStringLiteral("vlliq"), QStringLiteral("Total"), dinheiro},
                                       {QStringLiteral("per_comiss"), QStringLiteral("% Comissão"), dinheiro},
                                       {QStringLiteral("vlcomissao"), QStringLiteral("Comissão"), dinheiro}});
    PopupMenu1 = MenuDaGrade(DBGrid1);
    AcaoDoMenu(PopupMenu1, "AlterarPercentual1", QStringLiteral("Alterar Percentual de Comissão"),
               [this] { AlterarPercentual1Click(); });
    // Held as a callable so that the menu action depends only on its answer. Cancelling gives
    // nullopt, while OK on an empty field gives an empty string, which still goes on to be parsed.
    pede = [this]() -> std::optional<QString> {
        bool ok = false;
        const QString t = QInputDialog::getText(this, QStringLiteral("Alteração de Comissão"),
                                                QStringLiteral("Digite o Novo Percentual de Comissão"), QLineEdit::Normal,
                                                {}, &ok);
        return ok ? std::optional<QString>(t) : std::nullopt;
    };
    // The dates must be in place before the search at the end of the constructor, which reads the
    // period.
    D1->setText(owner->D1->text());
    D2->setText(owner->D2->text());
    btnPesquisarClick();
}

// Loads one row per order, product and item seller, so repeated lines of a product are summed and
// represented by their lowest coditem. The discount is measured against the sale price: a table
// price of 110 sold at 100 gives 10. The commission percentage is worked back from the sums: 5,00
// on 200,00 gives 2,5. The result says only whether the period was accepted; an empty list still
// returns true.
bool TfrmRelConfComissao::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // The orders whose order seller is the chosen one; the unpaid lines of
    // other schemes' paid orders are left out as in the payment.
    DBGrid1->carregaOuAvisa(
        SqlComissoesNaoPagas(
            Esquema::ItensFaturados,
            QStringLiteral("MIN(i.coditem) AS coditem, p.numped, c.codcli, c.cliente, c.fantasia, i.codfunc, f.nome,"
                           " d.codprod, d.descricao, d.Referencia, i.ptabela, i.punit,"
                           " ((i.ptabela - i.punit) * 100) / i.punit AS desconto, SUM(i.qt) AS qt,"
                           " ") + Db::somaExata(QStringLiteral("i.vlliq")) + QStringLiteral(" AS vlliq, (SUM(i.vlcomissao) * 100) / SUM(i.vlliq) AS per_comiss,"
                           " ") + Db::somaExata(QStringLiteral("i.vlcomissao")) + QStringLiteral(" AS vlcomissao"),
            QStringLiteral(" JOIN cadprod d ON d.codprod = i.codprod JOIN cadcliente c ON c.codcli = p.codcli"),
            QStringLiteral(" AND p.Estatistica = 'S' AND p.codfunc = ?"
                           " GROUP BY i.codfunc, f.nome, d.codprod, d.descricao, p.numped ORDER BY p.numped, d.descricao, i.codfunc")),
        {periodo->inicio, periodo->fim, m_codfunc});
    return true;
}

void TfrmRelConfComissao::AlterarPercentual1Click()
{
    const qint64 coditem = DBGrid1->registroAtual().value(QStringLiteral("coditem")).toLongLong();
    // A missing record or field converts to 0, so without a current row nothing is asked.
    if (!coditem)
        return;
    const auto texto = pede();
    if (!texto)
        return;
    // Reading the percentage and applying it can both refuse. Either way the user sees the message
    // and the list is not reloaded.
    try {
        AlteraComissaoItem(coditem, LePercentualComissao(*texto));
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        return;
    }
    btnPesquisarClick();
    // The reload replaces the records, so the row is found again by its coditem and not by its old
    // position. If it is no longer listed, nothing is selected here.
    for (int i = 0; i < DBGrid1->quantidade(); ++i)
        if (DBGrid1->modelo()->registro(i).value(QStringLiteral("coditem")).toLongLong() == coditem)
            DBGrid1->selectRow(i);
}

bool TfrmRelConfComissao::Imprime(TextPrinter &rd)
{
    if (!btnPesquisarClick())
        return false;
    rd.setPageSize(50, 150);
    // 150 columns of 12 cpi: on a portrait sheet the page shrank to about
    // two thirds; landscape holds it nearly at full size.
    rd.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    rd.setTitle(QStringLiteral("Relação de Conferência Comissão"));
    rd.setSemAcento(true);
    // The heading is registered before the printer is opened. It captures the printer by
    // reference, so it must not be called after that printer is gone.
    rd.setPageStart([this, &rd](int pagina) {
        rd.impc(1, 75, QStringLiteral("Relação de Conferência das Comissões"), TextStyle{0, false, false, false, true});
        rd.impc(2, 75, QStringLiteral("Período: ") + TextoPeriodo(), TextStyle{12});
        rd.impc(3, 75, lblVendedor->text(), TextStyle{12, true});
        ImprimeADireita(rd, 1, 150, 20, {TextoPagina(QStringLiteral("Página "), pagina), TextoImpressoEm(),
                                         TextoImpressoPor()});
        const QStringList titulos = {"Pedido", "Cliente", "Produto", "Referência", "Pr. Tabela", "Pr. Unit.",
                                     "Qtde", "% Desc.", "Total", "% Comiss.", "Comissão"};
        // One column per title, in the same order, each just right of a vertical rule. Adding a
        // title without a column would read past the end of this array.
        const int colunas[] = {2, 15, 30, 60, 75, 85, 95, 105, 115, 125, 135};
        for (int i = 0; i < titulos.size(); ++i)
            rd.impf(4, colunas[i], titulos.at(i), TextStyle{17, true});
        rd.linhaHorizontal(5, 1, 150);
    });
    rd.abrir();
    LinhasRelatorio linhas(rd, 6, 50);
    // A reference to the grid's own records, so no new search may run while the rows are being
    // printed.
    const QList<QSqlRecord> &registros = DBGrid1->modelo()->registros();
    // Totals are added in whole centavos, which keeps them free of binary rounding: 0,10 and 0,20
    // add up to exactly 30 centavos.
    SomaDinheiro venda;
    SomaDinheiro comissao;
    const QString m = QStringLiteral("##,##0.00");
    for (int k = 0; k < registros.size(); ++k) {
        const QSqlRecord &r = registros.at(k);
        rd.impf(LinhaAtual, 2, r.value(QStringLiteral("numped")).toString(), k17);
        rd.impf(LinhaAtual, 15, CortaEmColunas(r.value(QStringLiteral("cliente")).toString(), 20), k17);
        // Text is cut to fit its cell: 30 characters at 17 cpi take about 21 of the page's 12 cpi
        // columns, so a description starting at 30 ends well before the rule at 59.
        rd.impf(LinhaAtual, 30, CortaEmColunas(r.value(QStringLiteral("descricao")).toString(), 30), k17);
        rd.impf(LinhaAtual, 60, CortaEmColunas(r.value(QStringLiteral("Referencia")).toString(), 15), k17);
        // Money right-aligned in its cell, ending on the column before the
        // next rule; a value the cell cannot hold at 17 cpi (from
        // 1.000.000,00 on it ran back through the rule before it) prints
        // narrower there.
        const auto dinheiro = [&](int fimDaCelula, const char *campo) {
            const QVariant v = r.value(QLatin1String(campo));
            QString texto;
            if (!FormatarPelaMascara(m, v, texto))
                texto = FormatFloat(m, v.toDouble());
            rd.impdNaCaixa(LinhaAtual, fimDaCelula, 9, texto, k17);
        };
        dinheiro(83, "ptabela");
        dinheiro(93, "punit");
        // The quantity in the program's quantity format ("12,500", never the
        // database's "12.5", which reads as twelve thousand five hundred),
        // ending at 103, before the rule at 104, narrower when its cell
        // cannot hold it.
        rd.impdNaCaixa(LinhaAtual, 103, 9, FormatFloat(kQuantidade, r.value(QStringLiteral("qt")).toDouble()), k17);
        dinheiro(113, "desconto");
        dinheiro(123, "vlliq");
        dinheiro(133, "per_comiss");
        dinheiro(143, "vlcomissao");
        venda.somaCentavos(CentavosDe(r.value(QStringLiteral("vlliq"))));
        comissao.somaCentavos(CentavosDe(r.value(QStringLiteral("vlcomissao"))));
        linhas.proxima();
        // Comparing neighbours is enough because the search sorts by order number. For orders 10,
        // 10, 11 a rule follows the second row only; the last row has no successor, and its rule
        // is drawn after the loop.
        const bool outroPedido = k + 1 < registros.size()
            && registros.at(k + 1).value(QStringLiteral("numped")) != r.value(QStringLiteral("numped"));
        if (outroPedido) {
            rd.linhaHorizontal(LinhaAtual, 1, 150);
            linhas.proxima();
        }
    }
    for (int col : kVerticais)
        rd.linhaVertical(col, 6, qMax(6, LinhaAtual - 1));
    rd.linhaHorizontal(LinhaAtual, 1, 150);
    linhas.proxima();
    rd.impf(LinhaAtual, 1, QStringLiteral("Total da Venda: ") + venda.texto(), TextStyle{12, true});
    rd.impf(LinhaAtual, 50, QStringLiteral("Total da Comissão: ") + comissao.texto(),
            TextStyle{12, true});
    return true;
}
