/*
 * Searches the cash book for a period, for all accounts or one, and lists the movements page by
 * page under four totals. A search reads the figures and the first page, then replaces the filter,
 * the last line read and the end flag together. Scrolling to the bottom continues from that state,
 * so later pages belong to the search on display even if the date boxes have changed since. The
 * printed report runs the stored filter again and reads all its lines at once, independent of how
 * far the list was scrolled.
 */
#include "banking/comum.h"
#include "banking/tfrmlivrocaixa.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "shell/empresaatual.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>

namespace {

// The first page and the appended ones both pass through here, so the rows added by scrolling have
// the same fields as those already in the list.
QList<QSqlRecord> registros(const QList<LivroCaixa::Linha> &linhas)
{
    return LivroCaixa::Registros(linhas, QStringLiteral("codigo"), [](const auto &l) { return QVariant(l.codigo); });
}

} // namespace

TfrmLivroCaixa::TfrmLivroCaixa(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmLivroCaixa"));
    setWindowTitle(QStringLiteral("Livro Caixa"));
    resize(1000, 640);
    DeclaraPeriodo(QStringLiteral("Data pesquisada:"), dt1, "dt1", dt2, "dt2");
    CheckBox2 = new QCheckBox(QStringLiteral("Filtrar por Banco/Caixa"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    AdicionaNaBarra(CheckBox2);
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(200);
    DBLookupComboBox1->setEnabled(false);
    AdicionaNaBarra(DBLookupComboBox1, 1);
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("data"), QStringLiteral("Data")},
                                       {QStringLiteral("codigo"), QStringLiteral("Código")},
                                       {QStringLiteral("origem_destino"), QStringLiteral("Origem/Destino")},
                                       {QStringLiteral("historico"), QStringLiteral("Histórico")},
                                       {QStringLiteral("entrada"), QStringLiteral("Entradas"), QStringLiteral("##,##0.00")},
                                       {QStringLiteral("saida"), QStringLiteral("Saídas"), QStringLiteral("##,##0.00")}});
    // Rows with money going out get red as the second colour of the pair. An invalid QColor stands
    // for no colour of its own, so entries keep the list's normal look.
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        return ModeloLista::Cores{QColor(), r.value(QStringLiteral("saida")).toDouble() > 0 ? QColor(Qt::red) : QColor()};
    });
    lblEntradas = DeclaraTotal("lblEntradas", QStringLiteral("Total das Entradas:"));
    lblSaidas = DeclaraTotal("lblSaidas", QStringLiteral("Total das Saídas:"));
    lblSaldoAtual = DeclaraTotal("lblSaldoAtual", QStringLiteral("Saldo Atual:"));
    lblSaldoAnterior = DeclaraTotal("lblSaldoAnterior", QStringLiteral("Saldo Anterior:"));

    carregaContas();
    // Ticking the box reloads the accounts, so one registered while the screen was open can be
    // chosen. Neither ticking nor unticking searches: the list keeps its old contents until an
    // account is picked or a new search is made.
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            carregaContas();
        DBLookupComboBox1->setEnabled(on);
    });
    // QComboBox emits activated only for a choice made by the user, so the index changes inside
    // carregaContas do not start a search.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { btnPesquisarClick(); });
    // A year of movements is read a page at a time, as it is scrolled to.
    connect(DBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v == DBGrid1->verticalScrollBar()->maximum())
            leProximaPagina();
    });

    // The first search comes last in the constructor because it reads the date boxes and writes to
    // the grid and the total labels, which must exist by then.
    const QDate hoje = Clock::today();
    dt1->setDate(hoje);
    dt2->setDate(hoje);
    btnPesquisarClick();
}

// A screen deleted while shown (its owner closing) hides its children as
// the base classes are destroyed; the scroll that reads the next page must
// not call into this part of the screen, already gone by then.
TfrmLivroCaixa::~TfrmLivroCaixa()
{
    DBGrid1->verticalScrollBar()->disconnect(this);
}

// Rebuilds the account list while keeping the selection by its codbanco, not by its position,
// since a new name can shift the alphabetical order. If the selected account is gone, or none was
// selected, the index becomes -1, which btnPesquisarClick refuses while the filter is ticked.
void TfrmLivroCaixa::carregaContas()
{
    // Must be read before clear(), which discards the item data.
    const QVariant atual = DBLookupComboBox1->currentData();
    DBLookupComboBox1->clear();
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT codbanco, banco FROM cadbanco ORDER BY banco LIMIT 1000")))
        DBLookupComboBox1->addItem(r.value(1).toString(), r.value(0));
    const int i = DBLookupComboBox1->findData(atual);
    DBLookupComboBox1->setCurrentIndex(i >= 0 ? i : -1);
}

// Returns false, leaving the previous search and its list untouched, when the period does not
// hold, no account is selected for the filter, or a read fails.
bool TfrmLivroCaixa::btnPesquisarClick()
{
    const auto p = LePeriodo();
    if (!p)
        return false;
    // An empty third member means all accounts; it is filled only when the box is ticked.
    LivroCaixa::Filtro f{p->inicio, p->fim, std::nullopt};
    if (CheckBox2->isChecked()) {
        if (DBLookupComboBox1->currentIndex() < 0) {
            Dialogs::warning(QStringLiteral("Selecione o Banco/Caixa a filtrar."), QStringLiteral("Atenção"));
            return false;
        }
        f.banco = DBLookupComboBox1->currentData().toInt();
    }
    // Both reads go into locals first, so an error in the second cannot leave new totals above old
    // lines.
    Saldos::Periodo figuras;
    QList<LivroCaixa::Linha> pagina;
    try {
        figuras = LivroCaixa::Figuras(f);
        pagina = LivroCaixa::Pagina(f, std::nullopt, kLinhasPorPagina);
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return false;
    }
    m_filtro = f;
    // A page shorter than kLinhasPorPagina is the last one. With 450 lines the pages hold 200, 200
    // and 50, and the third sets the flag; with exactly 400, a third, empty page does.
    m_fim = pagina.size() < kLinhasPorPagina;
    m_ultima = pagina.isEmpty() ? std::nullopt : std::optional(pagina.last());
    DBGrid1->modelo()->setRegistros(registros(pagina));
    m_saldos = figuras;
    // Period and account are kept as text for the report's heading, so it names what was searched
    // and not what the boxes show later.
    m_periodo = TextoPeriodo();
    m_banco = f.banco ? DBLookupComboBox1->currentText() : QStringLiteral("TODOS");
    lblEntradas->setText(valor(m_saldos.creditos));
    lblSaidas->setText(valor(m_saldos.debitos));
    lblSaldoAtual->setText(valor(m_saldos.atual()));
    lblSaldoAnterior->setText(valor(m_saldos.anterior));
    return true;
}

// Reads the lines after m_ultima with the stored filter. On a database error nothing advances, so
// reaching the bottom again asks for the same page.
void TfrmLivroCaixa::leProximaPagina()
{
    if (m_fim || !m_filtro)
        return;
    QList<LivroCaixa::Linha> pagina;
    try {
        pagina = LivroCaixa::Pagina(*m_filtro, m_ultima, kLinhasPorPagina);
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return;
    }
    m_fim = pagina.size() < kLinhasPorPagina;
    if (!pagina.isEmpty())
        m_ultima = pagina.last();
    DBGrid1->modelo()->acrescenta(registros(pagina));
}

GraphicReport TfrmLivroCaixa::Relatorio() const
{
    // The print lists every line of the search, also those not scrolled to,
    // read with one statement; its totals are summed from them.
    LivroCaixa::Resultado r;
    if (m_filtro) {
        try {
            r = LivroCaixa::Pesquisa(*m_filtro);
        } catch (const Db::Error &e) {
            Dialogs::error(e.message());
        }
    }
    const Saldos::Periodo &s = r.saldos;
    GraphicReport g;
    g.setTitle(QStringLiteral("Livro Caixa"));
    QStringList sub;
    // Without a company in the session, the heading starts directly at the period line.
    if (const auto e = EmpresaDaSessao()) {
        auto v = [&](const char *c) { return e->value(QLatin1String(c)).toString(); };
        sub << v("fantasia") << v("endereco") + QStringLiteral(" - ") + v("bairro")
            << v("cidade") + QStringLiteral(" - ") + v("uf");
    }
    sub << QStringLiteral("Período: ") + m_periodo << QStringLiteral("Banco/Caixa: ") + m_banco;
    g.setSubtitles(sub);
    g.setColumns({ReportColumn::fixedWidth(QStringLiteral("Data")), {QStringLiteral("Origem / Destino"), 50},
                  {QStringLiteral("Histórico"), 70},
                  {QStringLiteral("Entradas"), 0, Qt::AlignRight, QStringLiteral("##,##0.00"), false, true},
                  {QStringLiteral("Saídas"), 0, Qt::AlignRight, QStringLiteral("##,##0.00"), false, true}});
    // The totals are written by the record added below, which also carries the balances, so the
    // report's own grand total is off.
    g.setShowGrandTotal(false);
    // Amounts are held in whole cents and divided only for display: 12345 is printed as 123,45.
    for (const LivroCaixa::Linha &l : r.linhas)
        g.addRow({l.data.toString(QStringLiteral("dd/MM/yyyy")), l.origemDestino, l.historico,
                  double(l.entrada) / 100.0, double(l.saida) / 100.0});
    // These totals come from the same result as the printed lines, not from m_saldos, so a
    // movement entered since the search appears in both.
    g.addRecord({{{QStringLiteral("Total de Entradas:"), valor(s.creditos)},
                  {QStringLiteral("Total de Saídas:"), valor(s.debitos)}},
                 {{QStringLiteral("Total do Saldo:"), valor(s.atual())},
                  {QStringLiteral("Saldo Anterior:"), valor(s.anterior)}}});
    return g;
}

void TfrmLivroCaixa::btnImprimirClick()
{
    Relatorio().showPreview(this);
}
