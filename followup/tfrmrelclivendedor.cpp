/*
 * Holds three report screens. The first lists customers by seller, city, registration date and
 * kind, and prints them as cards with their last counted order, grouped by city unless one city is
 * filtered. The second counts orders, value and distinct customers per seller in a period, and a
 * row chosen there opens the third, which does the same per customer of that seller. In all three,
 * printing runs the search first and gives no report when it fails. The two coverage screens share
 * their order query, footer and print layout through the helpers at the top.
 */
#include "tfrmrelclivendedor.h"

#include "shell/campos.h"

#include "graficosanalise.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"
#include "shell/session.h"
#include "platform/textointeiro.h"

#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QPushButton>

namespace {


// Today is read once, so year and month come from the same day even around midnight: the 17th of
// March gives the 1st of March.
QDate PrimeiroDoMes()
{
    const QDate hoje = Clock::today();
    return QDate(hoje.year(), hoje.month(), 1);
}

// The counted orders of a period with their customer and seller; the
// conditions after it take the period's two values first.
const QString kPedidos = QStringLiteral(" FROM pedido d JOIN cadcliente c ON c.codcli = d.codcli"
                                        " JOIN cadfunc f ON f.codfunc = d.codfunc"
                                        " WHERE d.Estatistica = 'S' AND d.dtpedido BETWEEN ? AND ?");

// kPedidos ends inside its WHERE, so a further condition starts with AND. With porVendedor the
// text holds a third "?", and the caller's values must be start, end and seller; without it, start
// and end alone. The customers with the most orders come first.
QString SqlPorCliente(bool porVendedor)
{
    return QStringLiteral("SELECT c.codcli, c.cliente, COUNT(*) AS qtde, ") + Db::somaExata(QStringLiteral("d.vlliquido")) + QStringLiteral(" AS valor") + kPedidos
        + (porVendedor ? QStringLiteral(" AND d.codfunc = ?") : QString())
        + QStringLiteral(" GROUP BY c.codcli ORDER BY qtde DESC");
}

// The distinct customers who bought: a customer served by two sellers
// counts once.
std::optional<QVariant> Positivados(const QVariantList &valores, bool porVendedor)
{
    // Needs its own query because the sellers' counts can't be added up: with 3 customers for one
    // seller and 2 for another, one of them shared, the rows add to 5 while 4 customers bought.
    // The values follow the same order as for SqlPorCliente, and a failed read gives no value.
    return ValorAnalise(QStringLiteral("SELECT COUNT(DISTINCT c.codcli)") + kPedidos
                          + (porVendedor ? QStringLiteral(" AND d.codfunc = ?") : QString()),
                      valores);
}

// The footer of the coverage screens: counts and value summed from the rows
// listed, the distinct customers as read.
void PreencheTotais(const GradeLista *grade, qint64 positivados, QLabel *qtde, QLabel *positiva, QLabel *valor)
{
    // The "00" format pads to two digits, so 7 orders show as 07. The value is added up in cents
    // to keep rounding out of it.
    qtde->setText(FormatFloat(QStringLiteral("00"), double(SomaInteiros(grade, QStringLiteral("qtde")))));
    positiva->setText(FormatFloat(QStringLiteral("00"), double(positivados)));
    valor->setText(FormatarCentavos(SomaCentavos(grade, QStringLiteral("valor"))));
}

// The coverage prints: their head, and after the rows the totals on one line.
GraphicReport RelatorioPositivacao(const GradeLista *grade, const QList<ColunaLista> &colunas, const QString &periodo,
                                   const QString &vendedor, const QLabel *qtde, const QLabel *positiva,
                                   const QLabel *valor)
{
    // An empty seller name leaves its line out, which is how the report over all sellers is told
    // from the one for a single seller.
    QStringList s{QStringLiteral("Dt. Pedido: ") + periodo};
    if (!vendedor.isEmpty())
        s << QStringLiteral("Vendedor(a): ") + vendedor;
    s << TextoImpressoEm() << TextoImpressoPor();
    GraphicReport r = RelatorioDasLinhas(grade, colunas, QStringLiteral("Análise de Positivação de Clientes"), s);
    // The totals are taken from the label texts, so PreencheTotais must have run for the same
    // search before this is called.
    r.setClosingLines({QStringLiteral("Quantidade: ") + qtde->text() + QStringLiteral("    Total Geral: ")
                       + valor->text() + QStringLiteral("    Positivação: ") + positiva->text()});
    return r;
}

} // namespace

// --------------------------------------------------- customers per seller

TfrmRelCliVendedor::TfrmRelCliVendedor(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmRelCliVendedor"));
    setWindowTitle(QStringLiteral("Relação de Clientes por Vendedor"));
    resize(1000, 620);
    DeclaraPeriodo(QStringLiteral("Digite o período dos pedidos:"), d1, "d1", d2, "d2");
    CheckBox1 = new QCheckBox(QStringLiteral("Filtrar por data de Cadastro"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    AdicionaNaBarra(CheckBox1);

    CheckBox3 = new QCheckBox(QStringLiteral("Filtrar por Vendedor"), Panel1);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    DBLookupComboBox1 = new QComboBox(Panel1);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(180);
    DBText1 = Rotulo(Panel1, "DBText1");
    CheckBox2 = new QCheckBox(QStringLiteral("Filtrar por Cidade"), Panel1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    DBLookupComboBox2 = new QComboBox(Panel1);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox2->setMinimumWidth(180);
    DBText2 = new QLabel(QStringLiteral("TODAS"), Panel1);
    DBText2->setObjectName(QStringLiteral("DBText2"));
    // The casts give the list one element type, as its widgets are of different classes. Their
    // order here is their order on the second line.
    for (QWidget *w : {static_cast<QWidget *>(CheckBox3), static_cast<QWidget *>(DBLookupComboBox1),
                       static_cast<QWidget *>(DBText1), static_cast<QWidget *>(CheckBox2),
                       static_cast<QWidget *>(DBLookupComboBox2), static_cast<QWidget *>(DBText2)})
        segundaLinha()->addWidget(w);
    RadioGroup1 = FiltroOpcoes("RadioGroup1", QStringLiteral("Tipo de Clientes:"),
                               {QStringLiteral("Pessoa Física "), QStringLiteral("Pessoa Jurídica "),
                                QStringLiteral("Todos")},
                               3);
    // The columns are also the source of the printed cards, which read fields such as fantasia,
    // cnpj and cpf by name from these records. A field dropped from the query would come out blank
    // there.
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codcli"), QStringLiteral("Código")},
                                       {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                                       {QStringLiteral("endereco"), QStringLiteral("Endereço")},
                                       {QStringLiteral("numero"), QStringLiteral("Número")},
                                       {QStringLiteral("bairro"), QStringLiteral("Bairro")},
                                       {QStringLiteral("cidade"), QStringLiteral("Cidade")},
                                       {QStringLiteral("uf"), QStringLiteral("UF")},
                                       {QStringLiteral("tel1"), QStringLiteral("tel1")},
                                       {QStringLiteral("tel2"), QStringLiteral("tel2")},
                                       {QStringLiteral("tel3"), QStringLiteral("tel3")},
                                       {QStringLiteral("dtultvisita"), QStringLiteral("dtultvisita")},
                                       {QStringLiteral("cnpj"), QStringLiteral("cnpj")},
                                       {QStringLiteral("ie"), QStringLiteral("ie")},
                                       {QStringLiteral("fantasia"), QStringLiteral("fantasia")},
                                       {QStringLiteral("cpf"), QStringLiteral("cpf")}});

    // The sellers must be loaded before VendedorEscolhido runs at the end, since the city list and
    // the search both read the current seller.
    CarregaVendedores(DBLookupComboBox1);
    RadioGroup1->setItemIndex(2);
    d1->setDate(PrimeiroDoMes());
    d2->setDate(Clock::today());
    // The dates and the city box start disabled to match their unticked check boxes; the handlers
    // below keep them in step.
    d1->setEnabled(false);
    d2->setEnabled(false);
    DBLookupComboBox2->setEnabled(false);
    // Ticked before the signals are connected, so it doesn't start a search on a half-built form.
    // The call at the end of the constructor does that work once.
    CheckBox3->setChecked(true);

    connect(CheckBox3, &QCheckBox::toggled, this, [this] { VendedorEscolhido(); });
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { VendedorEscolhido(); });
    // Ticking or clearing the city filter searches at once, with the city the box shows.
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        DBLookupComboBox2->setEnabled(on);
        btnPesquisarClick();
    });
    connect(DBLookupComboBox2, &QComboBox::activated, this, [this] { btnPesquisarClick(); });
    // Switching the date filter just unlocks or locks the fields; the new condition takes effect
    // at the next search.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        d1->setEnabled(on);
        d2->setEnabled(on);
    });
    VendedorEscolhido();
}

// The order matters: the cities depend on the seller, and the search reads the current city. So
// the seller box and its label are set first, then the cities are reloaded, and the search comes
// last.
void TfrmRelCliVendedor::VendedorEscolhido()
{
    const bool on = CheckBox3->isChecked();
    DBLookupComboBox1->setEnabled(on);
    DBText1->setText(on ? DBLookupComboBox1->currentText() : QStringLiteral("TODOS"));
    CarregaCidades();
    btnPesquisarClick();
}

// Lists the cities found among the customers, those of the chosen seller alone when that filter is
// on. The printed report goes through this same list for its city headings.
void TfrmRelCliVendedor::CarregaCidades()
{
    DBLookupComboBox2->clear();
    const bool porVendedor = CheckBox3->isChecked();
    const auto cidades =
        LeAnalise(QStringLiteral("SELECT DISTINCT cidade FROM cadcliente WHERE cidade IS NOT NULL")
                     + (porVendedor ? QStringLiteral(" AND codfunc = ?") : QString())
                     + QStringLiteral(" ORDER BY cidade"),
                 porVendedor ? QVariantList{DBLookupComboBox1->currentData()} : QVariantList{});
    // A failed read is treated as an empty list, so the box ends up with no cities rather than
    // with those of the seller before.
    for (const QSqlRecord &r : cidades.value_or(QList<QSqlRecord>{}))
        DBLookupComboBox2->addItem(r.value(0).toString());
    // The first city becomes the current one, or none (-1) when the list is empty. Setting the
    // index from code doesn't emit activated, so no search starts here.
    DBLookupComboBox2->setCurrentIndex(DBLookupComboBox2->count() > 0 ? 0 : -1);
}

bool TfrmRelCliVendedor::btnPesquisarClick()
{
    // The text starts at FROM so that it serves twice: after the grid's column list here, and
    // after a SELECT of codcli alone in Relatorio. Table cadcliente must keep the name "c" for
    // both.
    QString de = QStringLiteral(" FROM cadcliente c");
    QVariantList valores;
    const bool porVendedor = CheckBox3->isChecked();
    if (porVendedor)
        de += QStringLiteral(" JOIN cadfunc f ON f.codfunc = c.CodFunc");
    de += QStringLiteral(" WHERE c.cliente IS NOT NULL");
    // Values must be appended in the order their "?" appear in the text: seller, city, first date,
    // last date. With seller 5 and city Santos but no date filter, the list is 5, Santos.
    if (porVendedor) {
        de += QStringLiteral(" AND c.CodFunc = ?");
        valores << DBLookupComboBox1->currentData();
    }
    if (CheckBox2->isChecked()) {
        de += QStringLiteral(" AND c.cidade = ?");
        valores << DBLookupComboBox2->currentText();
    }
    // The period is read just when its filter is on, so a bad date can't stop a search that
    // doesn't use it. When it can't be read, the grid and the stored conditions stay as they were.
    if (CheckBox1->isChecked()) {
        const auto periodo = LePeriodo();
        if (!periodo)
            return false;
        de += QStringLiteral(" AND c.dtcadastro BETWEEN ? AND ?");
        valores << periodo->inicio << periodo->fim;
    }
    if (RadioGroup1->itemIndex() == 0)
        de += QStringLiteral(" AND LENGTH(TRIM(c.cpf)) >= 14");
    else if (RadioGroup1->itemIndex() == 1)
        de += QStringLiteral(" AND LENGTH(TRIM(c.cnpj)) >= 18");
    DBText2->setText(CheckBox2->isChecked() ? DBLookupComboBox2->currentText() : QStringLiteral("TODAS"));
    if (!CarregaAnalise(DBGrid1,
                        QStringLiteral("SELECT c.codcli, c.cliente, c.endereco, c.numero, c.bairro, c.cidade, c.uf,"
                                       " c.tel1, c.tel2, c.tel3, c.dtultvisita, c.cnpj, c.ie, c.fantasia, c.cpf")
                            + de + QStringLiteral(" ORDER BY c.bairro, c.cliente"),
                        valores))
        return false;
    // Stored after the grid has loaded, so the two always describe a listing that succeeded, and
    // Relatorio can use them to find the same customers again.
    m_de = de;
    m_valores = valores;
    return true;
}

// After a fresh search, m_de and m_valores select the listed customers inside a subquery, so one
// read brings the orders of all of them. The last order is the one with the highest numped among
// those with Estatistica 'S', not the one with the latest date. No value comes back if the search
// or this read fails.
std::optional<GraphicReport> TfrmRelCliVendedor::Relatorio()
{
    if (!btnPesquisarClick())
        return std::nullopt;
    // The last counted order of each customer listed, read at once.
    const auto linhas = LeAnalise(QStringLiteral("SELECT d.codcli, d.numped, d.dtpedido, d.vlliquido FROM pedido d JOIN"
                                     " (SELECT codcli, MAX(numped) AS ultimo FROM pedido WHERE Estatistica = 'S'"
                                     " AND codcli IN (SELECT c.codcli")
                                      + m_de + QStringLiteral(") GROUP BY codcli) u ON u.ultimo = d.numped"),
                                  m_valores);
    if (!linhas)
        return std::nullopt;
    // Keyed by customer code, so a card finds its order without another query.
    QHash<qint64, QSqlRecord> ultimos;
    for (const QSqlRecord &r : *linhas)
        ultimos.insert(r.value(0).toLongLong(), r);
    // With one city filtered, the cards need no city headings and keep the grid's order.
    const bool porCidade = !CheckBox2->isChecked();
    const QList<QSqlRecord> clientes = DBGrid1->modelo()->registros();
    GraphicReport r;
    r.setTitle(QStringLiteral("Relação de Clientes por Vendedor"));
    const int tipo = RadioGroup1->itemIndex();
    r.setSubtitles({QStringLiteral("Cidade: ") + DBText2->text(), QStringLiteral("Vendedor(a): ") + DBText1->text(),
                    tipo == 2 ? QStringLiteral("Tipo de Cliente: Pessoa Física e Jurídica")
                              : QStringLiteral("Tipo de Cliente: ") + RadioGroup1->botao(tipo)->text().trimmed(),
                    CheckBox1->isChecked() ? QStringLiteral("Período do Cadastro: ") + TextoPeriodo()
                                           : QStringLiteral("Período do Cadastro: TODOS"),
                    TextoImpressoEm(), TextoImpressoPor()});
    if (porCidade)
        r.setGroupLabel(QStringLiteral("Cidade: "));
    // Cards and city headings only: no count or total under a city or at the end.
    r.setClosingLines({});
    // A null or absent field gives an empty string, so the cards need no test for null.
    const auto t = [](const QSqlRecord &c, const char *campo) { return c.value(QLatin1String(campo)).toString(); };
    const auto cartao = [&](const QSqlRecord &c, const QString &grupo) {
        // A customer with no counted order gets an empty record here. Its fields read as invalid
        // values, so the card has a blank order number and an order value of zero.
        const QSqlRecord u = ultimos.value(c.value(QStringLiteral("codcli")).toLongLong());
        const QString cidade = RemoveAcentos(t(c, "cidade")).toUpper();
        // The labels are padded to nine characters, with dots where needed, so the values begin at
        // the same offset. The city is printed in capitals without accents: São Paulo in SP
        // becomes SAO PAULO-SP.
        r.addRecord({{{QStringLiteral("Cliente.:"), CortaInteiro(t(c, "cliente"), 40)}, {QStringLiteral("Fantasia:"), t(c, "fantasia")}},
                     {{QStringLiteral("Endereço:"), t(c, "endereco") + QStringLiteral(", ") + t(c, "numero")},
                      {QStringLiteral("Cidade..:"), cidade + QStringLiteral("-") + t(c, "uf")}},
                     {{QStringLiteral("Bairro..:"), t(c, "bairro")},
                      {QStringLiteral("Telefone:"), t(c, "tel1") + QStringLiteral("/") + t(c, "tel2") + QStringLiteral("/") + t(c, "tel3")},
                      {QStringLiteral("Ult.Comp:"), TextoData(u.value(QStringLiteral("dtpedido")))}},
                     {{QStringLiteral("CNPJ....:"), t(c, "cnpj")}, {QStringLiteral("Insc.Est:"), t(c, "ie")},
                      {QStringLiteral("CPF.....:"), t(c, "cpf")}},
                     {{QStringLiteral("Ult.Ped.:"), t(u, "numped")},
                      {QStringLiteral("Vl.Pedid:"), QStringLiteral("R$ ") + FormatarValor(u.value(QStringLiteral("vlliquido")).toDouble())}}},
                    grupo);
    };
    if (!porCidade) {
        for (const QSqlRecord &c : clientes)
            cartao(c, QString());
        return r;
    }
    // City by city in the city list's order, a city without a customer of the
    // search with its heading alone; customers of a city not in the list
    // (none registered) are not printed. Cities match as the database
    // compares them: without regard to case, accents or trailing blanks.
    const auto chave = [](const QString &cidade) {
        // Brings different spellings of a city to one key: "São Paulo " and "SAO PAULO" both give
        // "SAO PAULO". The same key must be used to fill porChave and to look it up.
        QString k = RemoveAcentos(cidade).toUpper();
        while (k.endsWith(QLatin1Char(' ')))
            k.chop(1);
        return k;
    };
    // Sorting the customers into cities once spares a pass over all of them for each city. Within
    // a city they keep the order of the grid, by district and then name.
    QHash<QString, QList<QSqlRecord>> porChave;
    for (const QSqlRecord &c : clientes)
        if (!c.value(QStringLiteral("cidade")).isNull())
            porChave[chave(t(c, "cidade"))] << c;
    for (int i = 0; i < DBLookupComboBox2->count(); ++i) {
        const QString cidade = DBLookupComboBox2->itemText(i);
        const QString grupo = RemoveAcentos(cidade).toUpper();
        // Added before its cards and whether or not there are any, which is what gives a city
        // without customers its heading.
        r.addGroup(grupo);
        // take() removes the city's customers from the map, so if two entries of the list share a
        // key, the cards are printed under the first and not repeated under the second.
        for (const QSqlRecord &c : porChave.take(chave(cidade)))
            cartao(c, grupo);
    }
    return r;
}

// With no report there is nothing to preview, and the click ends here.
void TfrmRelCliVendedor::btnImprimirClick()
{
    if (auto r = Relatorio())
        r->showPreview(this);
}

// ------------------------------------------------------------- coverage

TfrmAnaliseDePositivacaoClientes::TfrmAnaliseDePositivacaoClientes(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmAnaliseDePositivacaoClientes"));
    setWindowTitle(QStringLiteral("Análise de Positivação de Clientes"));
    resize(900, 600);
    btnImprimir->setObjectName(QStringLiteral("SpeedButton1"));
    DeclaraPeriodo(QStringLiteral("Dt. Pedido:"), D1, "D1", D2, "D2");
    PageControl1 = PaginasAnalise(Panel2);
    DBGrid1 = CriaGradeLista(PageControl1, "DBGrid1",
                             {{QStringLiteral("codfunc"), QStringLiteral("Código")},
                              {QStringLiteral("nome"), QStringLiteral("Vendedor")},
                              {QStringLiteral("qtde"), QStringLiteral("Qt. Pedido"), QStringLiteral("00")},
                              {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda},
                              {QStringLiteral("positiva"), QStringLiteral("Positivados"), QStringLiteral("00")}});
    // The double click leads to AbrePositivacao through the escolhido signal connected below.
    DBGrid1->setToolTip(QStringLiteral("Dê um duplo clique e veja de forma analítica"));
    PaginaAnalise(PageControl1, QStringLiteral("Resultado por Vendedor"), DBGrid1);
    DBGrid2 = CriaGradeLista(PageControl1, "DBGrid2",
                             {{QStringLiteral("codcli"), QStringLiteral("Código")},
                              {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                              {QStringLiteral("qtde"), QStringLiteral("Qt. Pedido"), QStringLiteral("00")},
                              {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda}});
    PaginaAnalise(PageControl1, QStringLiteral("Resultado Geral por Cliente"), DBGrid2);
    AdicionaNoCorpo(PageControl1);
    // The footer labels must exist before the search at the end of the constructor, which writes
    // the totals into them.
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade:"));
    lblPositivados = DeclaraTotal("lblPositivados", QStringLiteral("Positivados:"));
    lblValor = DeclaraTotal("lblValor", QStringLiteral("Valor Total:"));
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { AbrePositivacao(); });
    D1->setDate(PrimeiroDoMes());
    D2->setDate(Clock::today());
    btnPesquisarClick();
}

// Loads both tabs and then the footer with the same two dates, and stops with false at the first
// read that fails. The seller's name is the Apelido, or nome where that is null.
bool TfrmAnaliseDePositivacaoClientes::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    const QVariantList valores{periodo->inicio, periodo->fim};
    if (!CarregaAnalise(DBGrid1,
                        QStringLiteral("SELECT f.codfunc, IFNULL(f.Apelido, f.nome) AS nome, COUNT(*) AS qtde,"
                                       " ") + Db::somaExata(QStringLiteral("d.vlliquido")) + QStringLiteral(" AS valor, COUNT(DISTINCT c.codcli) AS positiva")
                            + kPedidos + QStringLiteral(" GROUP BY d.codfunc ORDER BY positiva DESC"),
                        valores)
        || !CarregaAnalise(DBGrid2, SqlPorCliente(false), valores))
        return false;
    const auto positivados = Positivados(valores, false);
    if (!positivados)
        return false;
    // The footer is summed from the seller grid and stands for both tabs. Orders and value can be
    // added up from its rows, but the distinct customers come from Positivados.
    PreencheTotais(DBGrid1, positivados->toLongLong(), lblQuantidade, lblPositivados, lblValor);
    return true;
}

// Prints the seller grid whichever tab is in front. The empty seller name keeps the "Vendedor(a)"
// line out of the head.
std::optional<GraphicReport> TfrmAnaliseDePositivacaoClientes::Relatorio()
{
    if (!btnPesquisarClick())
        return std::nullopt;
    // Printed under the report's own heads.
    return RelatorioPositivacao(DBGrid1,
                                {{QStringLiteral("codfunc"), QStringLiteral("Código")},
                                 {QStringLiteral("nome"), QStringLiteral("Vendedor")},
                                 {QStringLiteral("qtde"), QStringLiteral("Qt. Pedido"), QStringLiteral("00")},
                                 {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda},
                                 {QStringLiteral("positiva"), QStringLiteral("Positivação"), QStringLiteral("00")}},
                                TextoPeriodo(), QString(), lblQuantidade, lblPositivados, lblValor);
}

void TfrmAnaliseDePositivacaoClientes::btnImprimirClick()
{
    if (auto r = Relatorio())
        r->showPreview(this);
}

// Opens with the period now in the date fields, which may have been edited since the grid was
// loaded. An empty grid has no current row to read a seller from, so nothing opens.
void TfrmAnaliseDePositivacaoClientes::AbrePositivacao()
{
    const auto periodo = LePeriodo();
    if (!periodo || DBGrid1->quantidade() == 0)
        return;
    const QSqlRecord r = DBGrid1->registroAtual();
    // The form lives on the stack: exec() keeps it open until the user closes it, and it is
    // destroyed on return. The name passed is the one shown in the grid, so it may be the Apelido.
    TfrmPositivacao f(this, r.value(QStringLiteral("codfunc")), r.value(QStringLiteral("nome")).toString(),
                      periodo->inicio, periodo->fim);
    f.exec();
}

// ---------------------------------------------------- one seller's customers

TfrmPositivacao::TfrmPositivacao(QWidget *owner, const QVariant &codfunc, const QString &nome, const QDate &inicio,
                                 const QDate &fim)
    : TfrmRelatorioModelo(owner), m_codfunc(codfunc), m_nome(nome)
{
    // The seller is fixed for the life of the form, held in m_codfunc for the queries and m_nome
    // for the print. The period is copied from the caller into this form's own date fields, where
    // it can be changed without touching the other screen.
    setObjectName(QStringLiteral("frmPositivacao"));
    setWindowTitle(QStringLiteral("Prositivação de Clientes"));
    resize(800, 560);
    btnImprimir->setObjectName(QStringLiteral("SpeedButton1"));
    DeclaraPeriodo(QStringLiteral("Dt. Pedido:"), D1, "D1", D2, "D2");
    Label5 = new QLabel(QStringLiteral("Vendedor(a): ") + nome, Panel1);
    Label5->setObjectName(QStringLiteral("Label5"));
    AdicionaNaBarra(Label5, 1);
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codcli"), QStringLiteral("Código")},
                                       {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                                       {QStringLiteral("qtde"), QStringLiteral("Qt. Pedido"), QStringLiteral("00")},
                                       {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda}});
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade:"));
    lblPositivados = DeclaraTotal("lblPositivados", QStringLiteral("Positivados:"));
    lblValor = DeclaraTotal("lblValor", QStringLiteral("Valor Total:"));
    // Dates go in before the search, which reads the period back from the fields.
    D1->setDate(inicio);
    D2->setDate(fim);
    btnPesquisarClick();
}

bool TfrmPositivacao::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // The seller comes third because SqlPorCliente(true) and Positivados(valores, true) put their
    // extra "?" after the two dates. The same list serves both queries.
    const QVariantList valores{periodo->inicio, periodo->fim, m_codfunc};
    if (!CarregaAnalise(DBGrid1, SqlPorCliente(true), valores))
        return false;
    const auto positivados = Positivados(valores, true);
    if (!positivados)
        return false;
    // Here a row is one customer, so the distinct customers match the number of rows: 12 orders
    // from 5 customers show as 12 and 05.
    PreencheTotais(DBGrid1, positivados->toLongLong(), lblQuantidade, lblPositivados, lblValor);
    return true;
}

// Searching first refills the footer labels, whose texts become the closing line of the report.
// The seller's name is passed on, so the head carries a "Vendedor(a)" line.
std::optional<GraphicReport> TfrmPositivacao::Relatorio()
{
    if (!btnPesquisarClick())
        return std::nullopt;
    return RelatorioPositivacao(DBGrid1,
                                {{QStringLiteral("codcli"), QStringLiteral("Código")},
                                 {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                                 {QStringLiteral("qtde"), QStringLiteral("Qtde"), QStringLiteral("00")},
                                 {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda}},
                                TextoPeriodo(), m_nome, lblQuantidade, lblPositivados, lblValor);
}

void TfrmPositivacao::btnImprimirClick()
{
    if (auto r = Relatorio())
        r->showPreview(this);
}
