/*
 * Lists and prints the unsettled titles, cards left out, that fall due in a period. There are two
 * ways to search, both ending in pesquisa(): the button goes by customer name and kind of title,
 * while picking a state goes by that state alone. pesquisa() loads the grid and stores the count
 * and the sum of its rows. Printing uses those stored figures and the rows already in the grid,
 * without a new query.
 */
#include "tfrmreltitulosabertos.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/estilos.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/campos.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Kind codes of the "Tipo de Moeda:" items; the last lists every kind.
const QStringList kTiposMoeda = {QStringLiteral("CH"), QStringLiteral("DS"), QStringLiteral("PR"), QString()};

} // namespace

TfrmRelTitulosAbertos::TfrmRelTitulosAbertos(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmRelTitulosAbertos"));
    setWindowTitle(QStringLiteral("Relação de Titulos em Aberto"));
    resize(1100, 620);

    DeclaraPeriodo(QStringLiteral("Período de vencimento:"), d1, "d1", d2, "d2");
    Edit1 = FiltroNome("Edit1", QStringLiteral("Nome do Cliente:"));
    RadioGroup1 = FiltroOpcoes("RadioGroup1", QStringLiteral("Tipo de Moeda:"),
                               {QStringLiteral("Cheque"), QStringLiteral("Duplicata"), QStringLiteral("Promissória"),
                                QStringLiteral("Todos")},
                               4);
    RadioGroup1->setItemIndex(3);
    DBLookupComboBox1 = FiltroCombo("DBLookupComboBox1", QStringLiteral("Selecione a UF se preferir:"));
    // activated fires only on a choice made by the user, so the setCurrentIndex(0) in
    // btnPesquisarClick does not come back here and search twice.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { DBLookupComboBox1CloseUp(); });

    DBGrid1 = DeclaraLista("DBGrid1",
                           {{QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                            {QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento")},
                            {QStringLiteral("Atr"), QStringLiteral("Dias")},
                            {QStringLiteral("codcli"), QStringLiteral("Código")},
                            {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                            {QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                            {QStringLiteral("moeda"), QStringLiteral("Moeda")},
                            {QStringLiteral("numped"), QStringLiteral("Pedido")},
                            {QStringLiteral("parcela"), QStringLiteral("Parcela")}});
    lblQtde = DeclaraTotal("lblQtde", QStringLiteral("Quantidade de Títulos:"));
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total Geral:"));

    const QDate hoje = Clock::today();
    // The period opens far in the past so that long overdue titles appear in the first list, not
    // just those of the current month.
    d1->setDate(QDate(2000, 1, 1));
    d2->setDate(hoje);
    // The states of the customers with open non-card titles already due.
    DBLookupComboBox1->addItem(QString());
    // Filled once, when the screen opens, and measured against today: changing the period later
    // does not change the states offered. The blank item added before the loop sits at index 0 and
    // stands for no state.
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT cl.uf FROM contasreceber c"
                                                       " JOIN cadcliente cl ON cl.codcli = c.codcli"
                                                       " JOIN cadmoeda m ON m.codmoeda = c.moeda"
                                                       " WHERE c.dtquitacao IS NULL AND m.tipo <> 'CC'"
                                                       " AND c.dtvencimento <= ? GROUP BY cl.uf ORDER BY cl.uf"),
                                        {hoje}))
        DBLookupComboBox1->addItem(r.value(0).toString());
    btnPesquisarClick();
}

// Clears the state before searching, so the combo never shows a state that the list is not
// filtered by. Index 0 is the blank item.
bool TfrmRelTitulosAbertos::btnPesquisarClick()
{
    DBLookupComboBox1->setCurrentIndex(0);
    return pesquisa(QString());
}

// Picking the blank item returns to the search by name and kind, the same as pressing the button.
void TfrmRelTitulosAbertos::DBLookupComboBox1CloseUp()
{
    const QString uf = DBLookupComboBox1->currentText();
    if (!uf.isEmpty())
        pesquisa(uf);
    else
        btnPesquisarClick();
}

// Returns false only when the period is refused, before anything is touched: the grid, the labels
// and the stored totals keep the previous search.
bool TfrmRelTitulosAbertos::pesquisa(const QString &uf)
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    QString filtro = QStringLiteral(" FROM contasreceber c JOIN cadcliente cl ON cl.codcli = c.codcli"
                                    " JOIN cadmoeda m ON m.codmoeda = c.moeda"
                                    " WHERE c.dtquitacao IS NULL AND m.tipo <> 'CC'"
                                    " AND c.dtvencimento BETWEEN ? AND ?");
    // Each condition added to the text below must append its value here in the same step, since
    // placeholders are matched by position. A search by name with "Cheque" ends with four values:
    // start, end, name pattern, CH.
    QVariantList valores{periodo->inicio, periodo->fim};
    if (!uf.isEmpty()) {
        // A state lists its customers whatever name or kind is chosen.
        filtro += QStringLiteral(" AND cl.uf = ?");
        valores << uf;
    } else {
        filtro += QStringLiteral(" AND cl.cliente LIKE ?") + QLatin1String(kLikeEscape);
        valores << PadraoPrefixo(Edit1->text());
        const QString tipo = kTiposMoeda.value(RadioGroup1->itemIndex());
        if (!tipo.isEmpty()) {
            // The title stores the codmoeda, not the kind, so the kind is turned into the set of
            // codes that have it.
            filtro += QStringLiteral(" AND c.moeda IN (SELECT codmoeda FROM cadmoeda WHERE tipo = ?)");
            valores << tipo;
        }
    }
    // Today goes first because the DATEDIFF placeholder stands in the SELECT part, ahead of those
    // in the filter. Atr counts the days from the due date to today: due on 01/03 and listed on
    // 11/03 it is 10, and for a title not yet due it is negative.
    QVariantList lista{Clock::today()};
    lista << valores;
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT c.codcli, cl.cliente, c.numped, c.parcela, c.dtfaturamento,"
                                           " c.dtvencimento, m.moeda, DATEDIFF(?, c.dtvencimento) AS Atr, c.vlliq")
                                + filtro + QStringLiteral(" ORDER BY c.dtvencimento, c.codrec"),
                            lista);
    // Summed from the rows listed, in centavos.
    const SomaDinheiro total = SomaDaColuna(DBGrid1, QStringLiteral("vlliq"));
    // Kept for the foot of the printout, which has to show the same figures as these labels.
    m_total = total.reais();
    m_qtde = DBGrid1->quantidade();
    MostraLegenda(lblTotal, QStringLiteral("R$ ") + total.texto());   // the program's words: whole
    lblQtde->setText(QString::number(m_qtde));
    return true;
}

void TfrmRelTitulosAbertos::cabecalho(TextPrinter &rd, int pagina) const
{
    rd.impc(1, 48, QStringLiteral("Relação de Títulos em Aberto"), TextStyle{0, false, false, false, true});
    rd.impc(2, 48, QStringLiteral("Período: ") + TextoPeriodo(), TextStyle{12, true});
    // The index is negative when no option is selected; the floor of 0 keeps botao() from being
    // asked for a button that does not exist.
    const int tipo = std::max(0, RadioGroup1->itemIndex());
    rd.impc(3, 48, QStringLiteral("Tipo Moeda: ") + RadioGroup1->botao(tipo)->text(), TextStyle{12});
    ImprimeADireita(rd, 1, 96, 20, {TextoPagina(QStringLiteral("Página "), pagina), TextoImpressoEm(), TextoImpressoPor()});
    const QList<QPair<int, QString>> cabecas = {{1, QStringLiteral("Vencimento")}, {10, QStringLiteral("Faturamento")},
                                               {20, QStringLiteral("Atr")},        {25, QStringLiteral("Cliente")},
                                               {75, QStringLiteral("Moeda")},      {90, QStringLiteral("Valor")}};
    for (const auto &[coluna, texto] : cabecas)
        rd.impf(4, coluna, texto, k17);
    rd.imp(5, 1, LinhaTracejada);
}

bool TfrmRelTitulosAbertos::Imprime(TextPrinter &rd)
{
    // Has to be filled before abrir(), because the page heading prints it as its last line. The
    // end of the list uses it again.
    LinhaTracejada = QString(96, QLatin1Char('-'));
    rd.setTitle(QStringLiteral("Relação de Títulos em Aberto"));
    rd.setSemAcento(true);
    // The callback holds references to this form and to the printer, so both must outlive the
    // printing.
    rd.setPageStart([this, &rd](int pagina) { cabecalho(rd, pagina); });
    rd.abrir();
    LinhasRelatorio linhas(rd, 6, 63);
    for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
        rd.impf(LinhaAtual, 1, TextoData(r.value(QStringLiteral("dtvencimento"))), k17);
        rd.impf(LinhaAtual, 10, TextoData(r.value(QStringLiteral("dtfaturamento"))), k17);
        rd.impf(LinhaAtual, 20, r.value(QStringLiteral("Atr")).toString(), k17);
        // The name (80 characters at the most) narrows to the 49 columns
        // before the kind at 75: at 17 cpi one of 71 or more ran under it.
        rd.impNaCaixa(LinhaAtual, 25, 49, r.value(QStringLiteral("cliente")).toString(), k17);
        rd.impf(LinhaAtual, 75, r.value(QStringLiteral("moeda")).toString(), k17);
        rd.impval(LinhaAtual, 90, QStringLiteral("##,##0.00"), r.value(QStringLiteral("vlliq")).toDouble(), k17);
        // One line a title, moved on after the whole row is written, since all of its columns
        // share the same LinhaAtual.
        linhas.proxima();
    }
    rd.imp(LinhaAtual, 1, LinhaTracejada);
    linhas.proxima();
    rd.impf(LinhaAtual, 1, QStringLiteral("Qtde: ") + QString::number(m_qtde), k17Negrito);
    rd.impf(LinhaAtual, 70, QStringLiteral("Total:"), k17Negrito);
    rd.impval(LinhaAtual, 90, QStringLiteral("##,##0.00"), m_total, k17Negrito);
    return true;
}
