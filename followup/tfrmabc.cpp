/*
 * Ranks products and customers by what they sold or bought in a period, and shows each row's share
 * of the total on screen and in print. The product ranking is read in monthly stretches by
 * LeVendasPorProduto and kept in memory, where Filtra narrows it as the user types without another
 * query. The customer ranking is a single statement from SqlRankingClientes, run again at each
 * search, with the shares filled in on the grid afterwards. Both screens search once at the end of
 * their constructors, and their reports print the rows and totals then on display, so a search
 * must come before printing.
 */
#include "tfrmabc.h"

#include "analises.h"
#include "graficosanalise.h"

#include "platform/leituranumeros.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/like.h"
#include "platform/listachaves.h"
#include "platform/numbers.h"
#include "shell/fieldbinding.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"
#include "platform/janelaprogresso.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"
#include "shell/relatoriotexto.h"
#include "shell/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlField>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <QPushButton>

namespace {

// Shared by the grids and the printed reports of both rankings, so that a share shows the same
// decimals in either place.
const QString kMascaraPerc = QStringLiteral("##,##0.000 %");

} // namespace

namespace {

// The stretches of a period read one at a time: about a month each, so that
// a year shows a dozen steps of progress.
QList<Periodo> Trechos(const Periodo &p)
{
    // From 15 January to 20 March this gives 15 January to 14 February, 15 February to 14 March,
    // and 15 to 20 March, the last one cut by std::min. Each stretch starts the day after the one
    // before ends, so no day is missed or counted twice, which the sums depend on. A period whose
    // start is after its end gives an empty list.
    QList<Periodo> out;
    for (QDate inicio = p.inicio; inicio <= p.fim;) {
        const QDate fim = std::min(p.fim, inicio.addMonths(1).addDays(-1));
        out << Periodo{inicio, fim};
        inicio = fim.addDays(1);
    }
    return out;
}

} // namespace

std::optional<QList<QSqlRecord>> LeVendasPorProduto(const Periodo &periodo, bool porValor,
                                                    const std::function<bool(int, int)> &passo)
{
    // Each stretch is summed per product by the server; the sums of the
    // stretches are added here, and the descriptions read once at the end
    // for the products found.
    const QList<Periodo> trechos = Trechos(periodo);
    // The extra step is the reading of the descriptions. Three stretches make four steps,
    // announced as 0, 1, 2 and 3 of 4: passo is told of a step before it runs, so it never
    // receives the full count.
    const int passos = int(trechos.size()) + 1;
    QList<qint64> codigos;
    // Maps a product code to its position in codigos, qts and valores. The three lists grow
    // together, so one position serves them all.
    QHash<qint64, int> indice;
    QList<double> qts;
    QList<qint64> valores;   // centavos, summed checked
    for (int t = 0; t < trechos.size(); ++t) {
        if (passo && !passo(t, passos))
            return std::nullopt;
        // BETWEEN takes in both ends, which fits stretches that do not overlap. The grouping
        // returns a product at most once per stretch, but it may come back in several stretches.
        QSqlQuery q = Db::exec(QStringLiteral("SELECT i.codprod, SUM(i.qt), ") + Db::somaExata(QStringLiteral("i.vlliq"))
                                   + QStringLiteral(" FROM pedido d JOIN pedidoitens i ON i.numped = d.numped"
                                              " WHERE d.dtfatura BETWEEN ? AND ? AND d.Estatistica = 'S'"
                                              " AND i.codprod IS NOT NULL GROUP BY i.codprod"),
                               {trechos[t].inicio, trechos[t].fim});
        while (q.next()) {
            const qint64 codigo = q.value(0).toLongLong();
            auto it = indice.constFind(codigo);
            // A first sighting opens a zeroed slot, and later stretches add to it: 3 units in one
            // month and 2 in the next end as a single entry of 5.
            if (it == indice.constEnd()) {
                it = indice.insert(codigo, int(codigos.size()));
                codigos << codigo;
                qts << 0.0;
                valores << 0;
            }
            qts[*it] += q.value(1).toDouble();
            valores[*it] = SomaCentavosChecada(valores[*it], CentavosDe(q.value(2)));
        }
    }
    // Last chance to stop, before the descriptions are read. A cancelled read returns nothing at
    // all, never a ranking over part of the period.
    if (passo && !passo(passos - 1, passos))
        return std::nullopt;

    QSqlRecord modelo;
    // The order of these names is a contract: the code below and TfrmABCProdutos reach the fields
    // by position, with 2 for the quantity, 3 for the value and 4 for the share.
    for (const char *campo : {"codprod", "descricao", "qt", "valor", "perc"})
        modelo.append(QSqlField(QString::fromLatin1(campo)));
    QList<QSqlRecord> out;
    out.reserve(codigos.size());
    // A product no longer registered is left out, as the join leaves it.
    constexpr qsizetype porComando = 1000;
    // The codes go in batches to bound the length of the IN list: 2500 codes make commands of
    // 1000, 1000 and 500. With no sales the loop does not run, so an empty IN list is never sent.
    for (qsizetype i = 0; i < codigos.size(); i += porComando) {
        const QList<qint64> parte = codigos.mid(i, porComando);
        QSqlQuery q = Db::exec(QStringLiteral("SELECT codprod, descricao FROM cadprod WHERE codprod IN (%1)")
                                   .arg(Db::placeholders(parte.size())),
                               Db::values(parte));
        while (q.next()) {
            // The code was taken from codigos, so it is in the index. The fallback of value(),
            // which would be position 0 and another product's sums, does not come into play.
            const int k = indice.value(q.value(0).toLongLong());
            QSqlRecord r = modelo;
            r.setValue(0, q.value(0));
            r.setValue(1, q.value(1));
            r.setValue(2, qts[k]);
            r.setValue(3, DecimalDosCentavos(valores[k]));
            // Only a placeholder: the share depends on which rows are listed, so filtradas works
            // it out for each filter.
            r.setValue(4, 0.0);
            out << r;
        }
    }
    // Largest first; equal sums by code, so the same period lists alike.
    const int base = porValor ? 3 : 2;
    // Rows arrive in whatever order the server answers each batch, so the ranking exists only
    // after this sort.
    std::sort(out.begin(), out.end(), [base](const QSqlRecord &a, const QSqlRecord &b) {
        const double va = a.value(base).toDouble(), vb = b.value(base).toDouble();
        return va != vb ? va > vb : a.value(0).toLongLong() < b.value(0).toLongLong();
    });
    return out;
}

// The period tests the order date, while billing only has to have happened: an order placed in
// March and billed in April counts for March here, but for April in the product ranking. The
// placeholders must be bound in the order they appear, with the seller's last and present only
// when porVendedor is true.
QString SqlRankingClientes(bool porValor, bool porVendedor)
{
    // The consumer customer may be unset: "<=>" keeps every customer then,
    // where "<>" with a null would leave out all of them.
    return QStringLiteral("SELECT c.codcli, c.cliente, COUNT(*) AS pedidos, ") + Db::somaExata(QStringLiteral("d.vlliquido")) + QStringLiteral(" AS valor, 0.0 AS perc"
                          " FROM pedido d JOIN cadcliente c ON c.codcli = d.codcli"
                          " WHERE d.dtfatura IS NOT NULL AND d.dtpedido BETWEEN ? AND ? AND d.Estatistica = 'S'"
                          " AND NOT (d.codcli <=> ?)")
        + (porVendedor ? QStringLiteral(" AND d.codfunc = ?") : QString())
        + QStringLiteral(" GROUP BY c.codcli, c.cliente ORDER BY ")
        // By the sum's value, not its text.
        + (porValor ? Db::centavosDaSoma(QStringLiteral("d.vlliquido")) + QStringLiteral(" DESC")
                    : QStringLiteral("pedidos DESC"));
}

// ---------------------------------------------------------------- products

TfrmABCProdutos::TfrmABCProdutos(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmABCProdutos"));
    setWindowTitle(QStringLiteral("ABC de Produtos"));
    resize(900, 600);
    btnPesquisar->setText(QStringLiteral("Pesquisa"));
    // The search at the end of the constructor uses these dates, the options, the text box, the
    // grid and both totals, so all of them have to be created before it.
    DeclaraPeriodo(QStringLiteral("Digite o período"), dt1, "dt1", dt2, "dt2");
    // A key narrows the rows already read; only the period and the option
    // read the ranking again.
    Edit1 = FiltroNome("Edit1", QStringLiteral("Digite a descrição do Produto desejado:"), Busca::Manual);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Filtra(); });
    RadioGroup1 = FiltroOpcoes("RadioGroup1", QStringLiteral("Tipo do Relatório"),
                               {QStringLiteral("Por Quantidade"), QStringLiteral("Por Valor")}, 2);
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codprod"), QStringLiteral("Código")},
                                       {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                       {QStringLiteral("qt"), QStringLiteral("Qt Vendida"), MascaraDeQuantidade(QStringLiteral("##,#0.0"))},
                                       {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                                       {QStringLiteral("perc"), QStringLiteral("Percentual"), kMascaraPerc}});
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade:"));
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));
    RadioGroup1->setItemIndex(0);
    const QDate hoje = Clock::today();
    // Both ends count, so the opening period covers 91 days: on 1 April 2025 it starts on 1
    // January.
    dt1->setDate(hoje.addDays(-90));
    dt2->setDate(hoje);
    btnPesquisarClick();
}

bool TfrmABCProdutos::btnPesquisarClick()
{
    // Without a usable period the search ends here, with the grid and the stored rows untouched.
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    const bool porValor = RadioGroup1->itemIndex() == 1;
    std::optional<QList<QSqlRecord>> lidas;
    try {
        // The progress window lives only inside the try block. It is destroyed when the reading
        // ends or throws, so it is gone before the error message appears.
        JanelaProgresso janela(this, QStringLiteral("Lendo as vendas do período..."), 1000);
        lidas = LeVendasPorProduto(*periodo, porValor,
                                   [&janela](int feitos, int total) { return janela.passo(feitos, total); });
    } catch (const Db::Error &e) {
        // Said, as every refusal of the analyses; the grid keeps its rows.
        Dialogs::error(e.message());
    }
    if (!lidas)
        return false;   // cancelled: the grid keeps the rows it had
    // The members are replaced only once the whole read has succeeded. A failed or cancelled
    // search therefore leaves rows, keys and totals that still belong together.
    m_lidas = std::move(*lidas);
    // Remembers the option this ranking was read with. Filtering later uses it instead of the
    // radio buttons, so the shares keep the same basis as the order of the rows.
    m_porValor = porValor;
    m_chaves.clear();
    m_semDescricao.clear();
    m_quantidades.clear();
    m_valores.clear();
    m_centavos.clear();
    // The cached unfiltered list belongs to the previous read. If it stayed, an empty text box
    // would go on showing the old period.
    m_semFiltro.reset();
    m_chaves.reserve(m_lidas.size());
    m_semDescricao.reserve(m_lidas.size());
    m_quantidades.reserve(m_lidas.size());
    m_valores.reserve(m_lidas.size());
    m_centavos.reserve(m_lidas.size());
    // These lists run parallel to m_lidas, one entry per row at the same position. Converting once
    // here spares each keystroke from doing it again for all rows.
    for (const QSqlRecord &r : std::as_const(m_lidas)) {
        const QVariant d = r.value(1);
        m_chaves << ChaveDeComparacao(d.toString());
        // A null description turns into an empty string in the key, so the difference is recorded
        // apart for the comparison.
        m_semDescricao << d.isNull();
        m_quantidades << r.value(2).toDouble();
        m_valores << r.value(3).toDouble();
        m_centavos << CentavosDe(r.value(3));
    }
    Filtra();
    return true;
}

// Walks the stored rows in ranking order, so the result needs no new sort. With bases of 60, 30
// and 10 and a start that leaves the last two, the divisor is 40 and the shares become 75 and 25.
TfrmABCProdutos::Filtradas TfrmABCProdutos::filtradas(const QString &prefixo) const
{
    // The divisor is the total of the rows the typed start leaves, so the
    // shares shown add up to 100.
    Filtradas f;
    QList<double> bases;
    for (qsizetype i = 0; i < m_lidas.size(); ++i)
        if (ComecaComoNoBanco(m_chaves[i], m_semDescricao[i], prefixo)) {
            f.linhas << m_lidas[i];
            bases << (m_porValor ? m_valores[i] : m_quantidades[i]);
            f.quantidade += m_quantidades[i];
            // The total is the sum of the values listed, in centavos.
            f.centavos = SomaCentavosChecada(f.centavos, m_centavos[i]);
        }
    const QList<double> percs = Participacoes(bases);
    // The records in f.linhas are copies, so writing the share here leaves the rows in m_lidas as
    // they were read.
    for (qsizetype i = 0; i < f.linhas.size(); ++i)
        f.linhas[i].setValue(4, percs[i]);
    return f;
}

void TfrmABCProdutos::Filtra()
{
    const QString prefixo = ChaveDeComparacao(Edit1->text());
    Filtradas f;
    if (prefixo.isEmpty()) {
        // Built on the first empty filter after a search and reused until the next one. A typed
        // start is worked out anew each time, because it changes with every key.
        if (!m_semFiltro)
            m_semFiltro = filtradas(prefixo);
        f = *m_semFiltro;
    } else {
        f = filtradas(prefixo);
    }
    DBGrid1->modelo()->setRegistros(f.linhas);
    lblQuantidade->setText(FormatFloat(MascaraDeQuantidade(QStringLiteral("##,#0.0")), f.quantidade));
    lblTotal->setText(FormatarCentavos(f.centavos));
}

GraphicReport TfrmABCProdutos::Relatorio() const
{
    // Takes the rows from the grid, so a typed start narrows the printout too, and the totals
    // below come from the labels that Filtra set. An option has to be selected, since its button
    // is used without a check; the constructor selects the first one.
    GraphicReport r = RelatorioDasLinhas(DBGrid1,
                                         {{QStringLiteral("codprod"), QStringLiteral("Código")},
                                          {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                          {QStringLiteral("qt"), QStringLiteral("Qtde"), MascaraDeQuantidade(QStringLiteral("##,#0.0"))},
                                          {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                                          {QStringLiteral("perc"), QStringLiteral("Perc."), kMascaraPerc}},
                                         QStringLiteral("Relatório de ABC de Produtos"),
                                         {QStringLiteral("Período: ") + TextoPeriodo(), TextoImpressoEm(),
                                          TextoImpressoPor(), QStringLiteral("Tipo: ") + RadioGroup1->botao(RadioGroup1->itemIndex())->text()});
    r.setClosingLines({QStringLiteral("Quantidade: ") + lblQuantidade->text(), QStringLiteral("Total: ") + lblTotal->text(),
                       QStringLiteral("Qt. Itens: ") + FormatFloat(QStringLiteral("00"), DBGrid1->quantidade())});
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
    // Stays disabled until the check box is ticked, as a seller has no effect on the search before
    // that.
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

    // The list of sellers is loaded when the box is ticked and before the search, which reads the
    // current seller from it. Unticking searches again as well, to bring back the customers of all
    // sellers.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        DBLookupComboBox1->setEnabled(on);
        if (on)
            CarregaVendedores(DBLookupComboBox1);
        btnPesquisarClick();
    });
    // Unlike currentIndexChanged, activated fires only on a choice by the user, so filling the
    // list from code starts no search through this connection.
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
    // Value is the first option on this screen, whereas it is the second on the product screen.
    const bool porValor = RadioGroup1->itemIndex() == 0;
    const bool porVendedor = CheckBox1->isChecked() && DBLookupComboBox1->currentIndex() >= 0;
    // Read again at every search: the parameters may have changed meanwhile.
    const QVariant consumidor = Db::scalar(QStringLiteral("SELECT CodCliConsumidor FROM cadparametos LIMIT 1"));
    // Same order as the placeholders of SqlRankingClientes. The seller is appended under the same
    // flag that adds its condition to the statement, so the number of values always matches.
    QVariantList valores{periodo->inicio, periodo->fim, consumidor.isValid() ? consumidor : QVariant()};
    if (porVendedor)
        valores << DBLookupComboBox1->currentData();
    lblVendedor->setText(porVendedor ? DBLookupComboBox1->currentText() : QStringLiteral("TODOS"));
    if (!CarregaAnalise(DBGrid1, SqlRankingClientes(porValor, porVendedor), valores))
        return false;
    // The statement returns zero as the share, and the real one is filled in here over the loaded
    // rows. Its basis is the column the ranking is ordered by.
    PreencheParticipacao(DBGrid1, porValor ? QStringLiteral("valor") : QStringLiteral("pedidos"), QStringLiteral("perc"));
    const qint64 pedidos = SomaInteiros(DBGrid1, QStringLiteral("pedidos"));
    lblTotal->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("valor"))));
    lblQuantidade->setText(FormatFloat(QStringLiteral("00"), double(pedidos)));
    return true;
}

GraphicReport TfrmABCClientes::Relatorio() const
{
    // The seller's line takes the label written by the last search and not the combo box, so it
    // names the filter that search applied.
    GraphicReport r = RelatorioDasLinhas(DBGrid1,
                                         {{QStringLiteral("codcli"), QStringLiteral("Código")},
                                          {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                                          {QStringLiteral("pedidos"), QStringLiteral("Qt.Ped.")},
                                          {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                                          {QStringLiteral("perc"), QStringLiteral("Perc."), kMascaraPerc}},
                                         QStringLiteral("Relatório de ABC de Clientes"),
                                         {QStringLiteral("Período: ") + TextoPeriodo(),
                                          QStringLiteral("Vendedor(a): ") + lblVendedor->text(), TextoImpressoEm(),
                                          QStringLiteral("Usuário: ") + Session::NomeUsuario,
                                          QStringLiteral("Tipo ") + RadioGroup1->botao(RadioGroup1->itemIndex())->text()});
    r.setClosingLines({QStringLiteral("Quantidade: ") + lblQuantidade->text(), QStringLiteral("Total: ") + lblTotal->text()});
    return r;
}

void TfrmABCClientes::btnImprimirClick()
{
    Relatorio().showPreview(this);
}
