/*
 * Two windows for maintaining sales commissions, the list of orders and the lines of one order.
 * The list is rebuilt from the filters by btnPesquisarClick, and the grid's popup menu acts on the
 * current row: it confirms the order, returns it to pending, changes its percentage or opens its
 * lines. Each action reads the row's key first, calls a routine that does the change and then
 * searches again, because the grid shows query results and not live data. The lines window takes
 * its order from the list's current row and asks its questions through the list's pede function,
 * so the list must outlive it.
 */
#include "tfrmmanutcomissao.h"

#include "followup/comissoes.h"
#include "followup/menugrade.h"

#include "banking/recusa.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

// What "Pesquisa:" matches the typed text against, by its item.
const char *const kPesquisa[] = {"c.cliente", "c.fantasia", "CAST(p.numped AS CHAR)"};

} // namespace

// Keeps three outcomes apart: no text means the box was cancelled and gives nothing, blank text
// such as "  " throws a Recusa, and other text goes to LePercentualComissao. Callers must call it
// inside their try block, so that a refusal ends as a warning.
std::optional<double> PercentualDigitado(const std::optional<QString> &texto)
{
    if (!texto)
        return std::nullopt;
    if (texto->trimmed().isEmpty())
        throw Recusa(QStringLiteral("Valor informado inválido"));
    return LePercentualComissao(*texto);
}

// Builds the filters, grid, totals and menu, then sets the starting filters and runs the first
// search. The signals are connected before that search, and pede is assigned here so that the menu
// actions find it ready.
TfrmManutComissao::TfrmManutComissao(QWidget *owner) : TfrmRelatorioModelo(owner, Pesquisar | Sair)
{
    setObjectName(QStringLiteral("frmManutComissao"));
    setWindowTitle(QStringLiteral("Manutenção de Comissões - TORVELA"));
    resize(900, 560);
    DeclaraPeriodo(QStringLiteral("Data do Pedido:"), D1, "D1", D2, "D2");
    edtCliente = FiltroNome("edtCliente", QStringLiteral("Digite o nome do Cliente:"));
    RadioGroup1 = FiltroOpcoes("RadioGroup1", QStringLiteral("Pesquisa:"),
                               {QStringLiteral("Cliente"), QStringLiteral("Nome Fantasia"), QStringLiteral("Pedido")}, 3);
    RadioGroup2 = FiltroOpcoes("RadioGroup2", QStringLiteral("Filtro:"),
                               {QStringLiteral("Confirmados"), QStringLiteral("Pendentes")}, 2);
    CheckBox1 = new QCheckBox(QStringLiteral("Filtrar por Vendedor"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    segundaLinha()->addWidget(CheckBox1);
    DBLookupComboBox1 = FiltroCombo("DBLookupComboBox1", QStringLiteral("Selecione o Vendedor:"));
    DBLookupComboBox1->setEnabled(false);
    const QString dinheiro = QStringLiteral("##,##0.00");
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("dtpedido"), QStringLiteral("Data")},
                                       {QStringLiteral("numped"), QStringLiteral("Pedido")},
                                       {QStringLiteral("vlliquido"), QStringLiteral("Valor"), dinheiro},
                                       {QStringLiteral("PercComiss"), QStringLiteral("% Comissão"), dinheiro},
                                       {QStringLiteral("vlcomissao"), QStringLiteral("Comissão"), dinheiro},
                                       {QStringLiteral("codcli"), QStringLiteral("Código")},
                                       {QStringLiteral("cliente"), QStringLiteral("Cliente")}});
    lblQtde = DeclaraTotal("lblQtde", QStringLiteral("Quantidade:"));
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));

    // Ticking the box reads the sellers again, so the combo reflects the table at that moment.
    // Both ticking and unticking search again, since either one changes the WHERE clause.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool marcado) {
        DBLookupComboBox1->setEnabled(marcado);
        if (marcado) {
            DBLookupComboBox1->clear();
            QSqlQuery q = Db::exec(QStringLiteral("SELECT codfunc, IFNULL(apelido, nome) AS nome FROM cadfunc"
                                                  " WHERE recebecomissao = 'S' ORDER BY nome"));
            // The name is what the user sees; the codfunc kept as item data is what the search
            // filters on.
            while (q.next())
                DBLookupComboBox1->addItem(q.value(1).toString(), q.value(0));
        }
        btnPesquisarClick();
    });
    // The activated signal comes from a choice by the user and not from filling the combo, so
    // loading the sellers does not start a search for each one added.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { btnPesquisarClick(); });

    PopupMenu1 = MenuDaGrade(DBGrid1);
    AcaoDoMenu(PopupMenu1, "PedidoConfirmado1", QStringLiteral("Pedido Confirmado"), [this] { PedidoConfirmado1Click(); });
    AcaoDoMenu(PopupMenu1, "PedidoPendente1", QStringLiteral("Pedido Pendente"), [this] { PedidoPendente1Click(); });
    AcaoDoMenu(PopupMenu1, "AlterarComissao1", QStringLiteral("Alterar Comissão"), [this] { AlterarComissao1Click(); });
    AcaoDoMenu(PopupMenu1, "ExibirItens1", QStringLiteral("Exibir Itens"), [this] { ExibirItens1Click(); });

    // Cancelling gives nullopt, while OK on an empty box gives an empty string. The actions rely
    // on that difference to tell giving up from a wrong answer.
    pede = [this](const QString &titulo, const QString &pergunta) -> std::optional<QString> {
        bool ok = false;
        const QString t = QInputDialog::getText(this, titulo, pergunta, QLineEdit::Normal, {}, &ok);
        return ok ? std::optional<QString>(t) : std::nullopt;
    };

    const QDate hoje = Clock::today();
    // BETWEEN includes both ends, so the starting period spans 31 dates: on 31 March it runs from
    // 1 March to 31 March.
    D1->setDate(hoje.addDays(-30));
    D2->setDate(hoje);
    // Index 1 starts the search on "Nome Fantasia" and the filter on "Pendentes".
    RadioGroup1->setItemIndex(1);
    RadioGroup2->setItemIndex(1);
    btnPesquisarClick();
}

// Returns false without touching the grid when LePeriodo gives no period. Otherwise it builds the
// query from the filters, reloads the grid and recomputes both totals from the loaded rows.
bool TfrmManutComissao::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // The index picks an entry of kPesquisa, which has three, so it is held to 0..2; with nothing
    // selected, -1 becomes 0 and the search goes by customer name.
    const int pesquisa = qBound(0, RadioGroup1->itemIndex(), 2);
    // Only the column name, taken from the fixed table, is put into the SQL text; what the user
    // typed travels as a bound value. The situacao field has no grid column but must stay in the
    // SELECT, because the confirm and pending actions read it from the row.
    QString sql = QStringLiteral("SELECT p.dtpedido, p.numped, p.vlliquido, p.PercComiss, p.vlcomissao, p.codcli,"
                                 " c.cliente, p.situacao FROM cadcliente c JOIN pedido p ON p.codcli = c.codcli"
                                 " WHERE %1 LIKE ? AND p.dtpedido BETWEEN ? AND ? AND p.situacao = ?")
                      .arg(QLatin1String(kPesquisa[pesquisa]));
    // The percent sign is added only at the end, so the text must match from the start: "12" finds
    // orders 12, 120 and 1234 but not 312. An empty box becomes "%" and does not narrow the names.
    // The values must follow the order of the question marks.
    QVariantList valores{edtCliente->text() + QLatin1Char('%'), periodo->inicio.toString(QStringLiteral("yyyyMMdd")),
                         periodo->fim.toString(QStringLiteral("yyyyMMdd")),
                         RadioGroup2->itemIndex() == 0 ? QStringLiteral("C") : QStringLiteral("P")};
    if (CheckBox1->isChecked()) {
        sql += QStringLiteral(" AND p.codfunc = ?");
        // With no seller selected the code -1 is bound, so the condition stays in the query
        // instead of quietly listing every seller's orders.
        valores << (DBLookupComboBox1->currentIndex() >= 0 ? DBLookupComboBox1->currentData().toInt() : -1);
    }
    // Orders with a payment date for the seller's initial commission are left out, so the menu
    // cannot reach them.
    sql += QStringLiteral(" AND p.DtPagComissInicialVendedor IS NULL ORDER BY p.dtpedido, p.numped");
    DBGrid1->carregaOuAvisa(sql, valores);
    // Padded with zeros to two digits: 7 rows show "07", 120 rows show "120".
    lblQtde->setText(QStringLiteral("%1").arg(DBGrid1->quantidade(), 2, 10, QLatin1Char('0')));
    lblTotal->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("vlliquido"))));
    return true;
}

// Puts the selection back on an order after a reload, looking it up by number because its row may
// have moved. Returns false and leaves the selection alone when the order is no longer listed.
bool TfrmManutComissao::VaiParaPedido(qint64 numped)
{
    for (int i = 0; i < DBGrid1->quantidade(); ++i)
        if (DBGrid1->modelo()->registro(i).value(QStringLiteral("numped")).toLongLong() == numped) {
            DBGrid1->selectRow(i);
            return true;
        }
    return false;
}

// The row is copied before the question is asked, so the order confirmed is the one that was
// current when the menu was used.
void TfrmManutComissao::PedidoConfirmado1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    const auto texto = pede(QStringLiteral("Data do Caixa"), QStringLiteral("Data que passou pelo caixa DD/MM/YYYY"));
    if (!texto)
        return;
    const QString t = texto->trimmed();
    // The length test demands two-digit days and months and a four-digit year: "1/2/2024" has 8
    // characters and stops here, while "31/02/2024" has 10 and is refused by the calendar check
    // below.
    if (t.size() != 10) {
        Dialogs::warning(QStringLiteral("Data informada inválida"), QStringLiteral("Atenção"));
        return;
    }
    const QDate data = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        Dialogs::warning(QStringLiteral("'%1' não é uma data válida.").arg(t));
        return;
    }
    // Only a pending order is confirmed; for one already confirmed the date is dropped and the
    // list is merely reloaded.
    if (r.value(QStringLiteral("situacao")).toString() == QLatin1String("P"))
        ConfirmaPedido(r.value(QStringLiteral("numped")).toLongLong(), data);
    btnPesquisarClick();
}

// The reverse step, for confirmed orders only; a row in another situation just gets the list
// reloaded.
void TfrmManutComissao::PedidoPendente1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    if (r.value(QStringLiteral("situacao")).toString() == QLatin1String("C"))
        VoltaPedidoPendente(r.value(QStringLiteral("numped")).toLongLong());
    btnPesquisarClick();
}

// The order number is saved first, since the reload replaces the rows and the selection must be
// found again by it. One try covers both the reading of the percentage and the change, so a
// refusal from either ends in the same warning, without a reload.
void TfrmManutComissao::AlterarComissao1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    const qint64 numped = r.value(QStringLiteral("numped")).toLongLong();
    try {
        const auto p = PercentualDigitado(pede(QStringLiteral("Comissão"), QStringLiteral("Informe o percentual de comissão")));
        if (!p)
            return;
        AlteraComissaoPedido(numped, *p);
    } catch (const Recusa &e) {
        Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
        return;
    }
    btnPesquisarClick();
    VaiParaPedido(numped);
}

void TfrmManutComissao::ExibirItens1Click()
{
    // Without a current row the field reads as 0, which serves here as "no order".
    const qint64 numped = DBGrid1->registroAtual().value(QStringLiteral("numped")).toLongLong();
    if (!numped)
        return;
    {
        // The window reads the current row of this grid in its constructor, so nothing may reload
        // the grid before it is built. The block destroys it before the list is searched again.
        TfrmDetalhesComissao tela(this);
        tela.exec();
    }
    // Back from the lines: the order's commission may have changed.
    btnPesquisarClick();
    VaiParaPedido(numped);
}

// Copies the order number, customer and value from the owner's current row, so the owner must not
// be null. m_numped has to be set before the search at the end, which binds it.
TfrmDetalhesComissao::TfrmDetalhesComissao(TfrmManutComissao *owner) : TfrmRelatorioModelo(owner, Sair), m_manut(owner)
{
    setObjectName(QStringLiteral("frmDetalhesComissao"));
    resize(900, 480);
    const QSqlRecord atual = owner->DBGrid1->registroAtual();
    m_numped = atual.value(QStringLiteral("numped")).toLongLong();
    setWindowTitle(QStringLiteral("Detalhes do Pedido: %1 - %2").arg(m_numped).arg(atual.value(QStringLiteral("cliente")).toString()));
    lblValor = new QLabel(this);
    lblValor->setObjectName(QStringLiteral("lblValor"));
    lblValor->setText(FormatarValor(atual.value(QStringLiteral("vlliquido")).toDouble()));
    AdicionaNaBarra(new QLabel(QStringLiteral("Valor:"), this));
    AdicionaNaBarra(lblValor, 1);
    const QString dinheiro = QStringLiteral("##,##0.00");
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codprod"), QStringLiteral("Código")},
                                       {QStringLiteral("referencia"), QStringLiteral("Referência")},
                                       {QStringLiteral("descricao"), QStringLiteral("Descricao")},
                                       {QStringLiteral("und"), QStringLiteral("UND")},
                                       {QStringLiteral("qt"), QStringLiteral("Qtde")},
                                       {QStringLiteral("punit"), QStringLiteral("Pr. Unit"), QStringLiteral("##,##0.000")},
                                       {QStringLiteral("vlliq"), QStringLiteral("Vl Total"), dinheiro},
                                       {QStringLiteral("perc_comiss"), QStringLiteral("% Comissão"), dinheiro},
                                       {QStringLiteral("vlcomissao"), QStringLiteral("Vl. Comissão"), dinheiro}});
    PopupMenu1 = MenuDaGrade(DBGrid1);
    AcaoDoMenu(PopupMenu1, "AlterarComissao1", QStringLiteral("Alterar Comissão"), [this] { AlterarComissao1Click(); });
    btnPesquisarClick();
}

bool TfrmDetalhesComissao::btnPesquisarClick()
{
    DBGrid1->carregaOuAvisa(
        QStringLiteral("SELECT i.numped, i.codprod, d.descricao, i.qt, d.referencia, i.punit, d.und, i.vldesc, i.coditem,"
                       " i.vlliq, i.ptabela, i.vlcomissao, (i.vlcomissao * 100) / i.vlliq AS perc_comiss"
                       " FROM pedidoitens i JOIN cadprod d ON d.codprod = i.codprod JOIN pedido p ON p.numped = i.numped"
                       " WHERE i.numped = ? ORDER BY i.coditem"),
        {m_numped});
    return true;
}

// Works on one line, identified by coditem, and uses the list's pede, so both windows ask through
// the same function. Cancelling or a refusal leaves the grid as it was.
void TfrmDetalhesComissao::AlterarComissao1Click()
{
    const qint64 coditem = DBGrid1->registroAtual().value(QStringLiteral("coditem")).toLongLong();
    if (!coditem)
        return;
    try {
        const auto p = PercentualDigitado(
            m_manut->pede(QStringLiteral("Comissão"), QStringLiteral("Informe o percentual de comissão")));
        if (!p)
            return;
        AlteraComissaoItemEPedido(coditem, *p);
    } catch (const Recusa &e) {
        Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
        return;
    }
    btnPesquisarClick();
    // The reload rebuilt the rows, so the changed line is found again by its key and selected.
    for (int i = 0; i < DBGrid1->quantidade(); ++i)
        if (DBGrid1->modelo()->registro(i).value(QStringLiteral("coditem")).toLongLong() == coditem)
            DBGrid1->selectRow(i);
}
