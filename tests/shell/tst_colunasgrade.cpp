#include "shell/convencoes.h"
#include "shell/gradelista.h"
#include "shell/tfrmmodelo.h"
#include "tests/common/uitest.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QScrollBar>
#include <QSqlField>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QMap>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A window of a given width holding one grid.
struct Janela : QWidget
{
    Janela(QTableView *grade, int largura)
    {
        auto *lay = new QVBoxLayout(this);
        grade->setParent(this);
        lay->addWidget(grade);
        resize(largura, 300);
    }
};

QSqlRecord registro(const QVariantList &valores, const QStringList &campos)
{
    QSqlRecord r;
    for (int i = 0; i < campos.size(); ++i) {
        QSqlField f(campos[i]);
        f.setValue(valores.value(i));
        r.append(f);
    }
    return r;
}

const QStringList kCampos = {QStringLiteral("data"),     QStringLiteral("codigo"),  QStringLiteral("origem"),
                             QStringLiteral("historico"), QStringLiteral("entrada"), QStringLiteral("saida")};

// The cash book's list: a date, a code, two texts and two amounts.
GradeLista *livroCaixa()
{
    auto *g = new GradeLista;
    g->setColunas({{QStringLiteral("data"), QStringLiteral("Data")},
                   {QStringLiteral("codigo"), QStringLiteral("Código")},
                   {QStringLiteral("origem"), QStringLiteral("Origem/Destino")},
                   {QStringLiteral("historico"), QStringLiteral("Histórico")},
                   {QStringLiteral("entrada"), QStringLiteral("Entradas"), QStringLiteral("##,##0.00")},
                   {QStringLiteral("saida"), QStringLiteral("Saídas"), QStringLiteral("##,##0.00")}});
    return g;
}

int somaDasColunas(const QTableView *g)
{
    int soma = 0;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        soma += g->columnWidth(c);
    return soma;
}

// Every cell of the columns `colunas` drawn whole.
QString cortadas(const QTableView *g, const QList<int> &colunas)
{
    QStringList r;
    for (int c : colunas)
        for (int l = 0; l < g->model()->rowCount(); ++l) {
            const QModelIndex i = g->model()->index(l, c);
            const UiTest::Celula cel = UiTest::celula(g, i);
            if (cel.precisa > cel.cabe)
                r << QStringLiteral("%1 (%2 > %3)").arg(i.data().toString()).arg(cel.precisa).arg(cel.cabe);
        }
    return r.join(QStringLiteral("; "));
}

// Widths follow the rows once the event loop runs, as on screen.
void assenta()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A list of any length (a code, a text, an amount, a date) that counts how
// often a cell's text is asked for. Every row holds a short amount but
// `longa`, whose amount is long.
class ModeloContado : public QAbstractTableModel
{
public:
    int leituras = 0;
    int longa = -1;
    static QString valorLongo() { return QStringLiteral("9.876.543.210,99"); }

    void poeLinhas(int linhas)
    {
        beginResetModel();
        m_linhas = linhas;
        endResetModel();
    }
    int rowCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : m_linhas; }
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (papel != Qt::DisplayRole)
            return {};
        ++const_cast<ModeloContado *>(this)->leituras;
        switch (i.column()) {
        case 0: return QString::number(i.row() + 1);
        case 1: return QStringLiteral("PRODUTO %1").arg(i.row() + 1);
        case 2: return i.row() == longa ? valorLongo() : QStringLiteral("12,34");
        default: return QStringLiteral("31/12/2026");
        }
    }

private:
    int m_linhas = 0;
};

} // namespace

class TstColunasGrade : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Amounts, codes and dates are drawn whole; the texts take the rest of
    // the grid's width: whole where there is room, shared where there is
    // not, never beside an empty part of the grid, whole again where the
    // grid scrolls sideways.
    void colunasDoLivroCaixa_data()
    {
        QTest::addColumn<int>("largura");
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("historico");
        QTest::addColumn<bool>("textosInteiros");
        const QString origem = QStringLiteral("FORNECEDOR DE MATERIAIS LTDA");
        const QString historico = QStringLiteral("PAGAMENTO DA NOTA 1234");
        QTest::newRow("textos que cabem") << 1000 << origem << historico << true;
        QTest::newRow("textos longos") << 1000 << origem.repeated(4) << historico.repeated(5) << false;
        QTest::newRow("janela estreita") << 520 << origem << historico << false;
        // Too narrow for the figures alone: the grid scrolls sideways, and
        // there a text cut would save nothing.
        QTest::newRow("grade que rola para o lado") << 300 << origem << historico << true;
    }

    void colunasDoLivroCaixa()
    {
        QFETCH(int, largura);
        QFETCH(QString, origem);
        QFETCH(QString, historico);
        QFETCH(bool, textosInteiros);
        GradeLista *g = livroCaixa();
        Janela j(g, largura);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        g->modelo()->setRegistros(
            {registro({QDate(2026, 12, 31), 123456, origem, historico, 1234567.89, 0.0}, kCampos),
             registro({QDate(2026, 1, 2), 7, QStringLiteral("CAIXA"), QStringLiteral("VENDA"), 0.0, 98765.43}, kCampos)});
        assenta();
        QCOMPARE(cortadas(g, {0, 1, 4, 5}), QString());
        if (textosInteiros)
            QCOMPARE(cortadas(g, {2, 3}), QString());
        // Rows are one line: a text that does not fit is cut, not wrapped.
        QVERIFY(!g->wordWrap());
        if (g->horizontalScrollBar()->maximum() == 0)
            QCOMPARE(somaDasColunas(g), g->viewport()->width());
        // Squeezed texts keep at least their titles.
        for (int c : {2, 3})
            QVERIFY2(g->columnWidth(c) >= g->horizontalHeader()->sectionSizeHint(c),
                     qPrintable(QString::number(g->columnWidth(c))));
    }

    // A page read later, or a longer amount, widens its column; the grid
    // follows the screen's width when the window grows.
    void acompanhaAsLinhas()
    {
        GradeLista *g = livroCaixa();
        Janela j(g, 700);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        g->modelo()->setRegistros({registro({QDate(2026, 1, 2), 7, QStringLiteral("A"), QStringLiteral("B"), 1.0, 2.0}, kCampos)});
        assenta();
        const int antes = g->columnWidth(4);
        g->modelo()->acrescenta(
            {registro({QDate(2026, 1, 3), 8, QStringLiteral("A"), QStringLiteral("B"), 987654321.5, 2.0}, kCampos)});
        assenta();
        QVERIFY(g->columnWidth(4) > antes);
        QCOMPARE(cortadas(g, {0, 1, 4, 5}), QString());
        QCOMPARE(somaDasColunas(g), g->viewport()->width());
        j.resize(1100, 300);
        assenta();
        QCOMPARE(somaDasColunas(g), g->viewport()->width());
    }

    // A grid of a screen's own (items put in one by one): the column the
    // screen made to stretch takes what is left, the numbers what they need,
    // whatever the screen asked of them before.
    void gradeDaTela()
    {
        auto *modelo = new QStandardItemModel(0, 5);
        modelo->setHorizontalHeaderLabels({QStringLiteral("Seq."), QStringLiteral("Descrição"), QStringLiteral("Unit."),
                                           QStringLiteral("Qtde"), QStringLiteral("Total")});
        QTableView *g = CriaGrade(nullptr, "grade", modelo);
        modelo->setParent(g);
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        AjustaColunasAoConteudo(g);
        Janela j(g, 900);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        for (const QStringList &linha : {QStringList{"1", "ANEL OURO 18K", "2,500", "12,000", "30,00"},
                                         QStringList{"2", "BRINCO", "1.250,000", "1,000", "1.250,00"}}) {
            QList<QStandardItem *> itens;
            for (const QString &t : linha)
                itens << new QStandardItem(t);
            modelo->appendRow(itens);
        }
        assenta();
        QCOMPARE(cortadas(g, {0, 1, 2, 3, 4}), QString());
        QCOMPARE(somaDasColunas(g), g->viewport()->width());
        for (int c : {0, 2, 3, 4})
            QVERIFY(g->columnWidth(1) > g->columnWidth(c));
    }

    // A column the person narrowed by hand keeps its width when rows come;
    // amounts and dates still widen theirs to be read.
    void larguraDaPessoa()
    {
        auto *g = new QTableWidget(0, 3);
        g->setHorizontalHeaderLabels({QStringLiteral("Histórico"), QStringLiteral("Data"), QStringLiteral("Valor")});
        AjustaColunasAoConteudo(g);
        Janela j(g, 600);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        auto poe = [g](const QString &a, const QString &b, const QString &c) {
            const int l = g->rowCount();
            g->insertRow(l);
            g->setItem(l, 0, new QTableWidgetItem(a));
            g->setItem(l, 1, new QTableWidgetItem(b));
            g->setItem(l, 2, new QTableWidgetItem(c));
        };
        poe(QStringLiteral("DEPOSITADO"), QStringLiteral("01/02/2026"), QStringLiteral("10,00"));
        assenta();
        // The person drags the border of "Histórico" to the left.
        QHeaderView *h = g->horizontalHeader();
        const int borda = h->sectionViewportPosition(0) + h->sectionSize(0) - 1;
        const int y = h->height() / 2;
        QTest::mousePress(h->viewport(), Qt::LeftButton, {}, QPoint(borda, y));
        QTest::mouseMove(h->viewport(), QPoint(borda - 100, y));
        QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, QPoint(borda - 100, y));
        const int escolhida = h->sectionSize(0);
        QVERIFY(escolhida < borda);
        poe(QStringLiteral("DEVOLVIDO PELA SEGUNDA VEZ AO CLIENTE"), QStringLiteral("28/02/2026"),
            QStringLiteral("1.234.567,89"));
        assenta();
        QCOMPARE(h->sectionSize(0), escolhida);
        QCOMPARE(cortadas(g, {1, 2}), QString());
    }

    // New rows cost the same however many they are: the rule measures the
    // rows in view and a sample, not every row (a ranking of 20,000 rows was
    // measured whole on every key typed into its filter).
    void leiturasNaoCrescemComAsLinhas()
    {
        auto *g = new QTableView;
        ModeloContado modelo;
        g->setModel(&modelo);
        AjustaColunasAoConteudo(g);
        Janela j(g, 700);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QMap<int, int> leituras;
        for (const int linhas : {200, 20000}) {
            modelo.poeLinhas(0);
            assenta();
            modelo.leituras = 0;
            modelo.poeLinhas(linhas);
            assenta();
            leituras[linhas] = modelo.leituras;
        }
        QVERIFY(leituras[200] > 0);
        QVERIFY2(leituras[200] < 200 * modelo.columnCount(), qPrintable(QString::number(leituras[200])));
        QVERIFY2(leituras[20000] < 2 * leituras[200],
                 qPrintable(QStringLiteral("%1 leituras com 200 linhas, %2 com 20.000").arg(leituras[200]).arg(leituras[20000])));
        g->setModel(nullptr);
    }

    // A long amount far down a long list, out of view and out of the sample,
    // widens its column when it comes into view, before it is drawn; the
    // column keeps that width when the list scrolls back.
    void valorDistanteMedidoAoAparecer()
    {
        auto *g = new QTableView;
        g->verticalHeader()->hide();   // as on every list grid
        ModeloContado modelo;
        modelo.longa = 15001;
        g->setModel(&modelo);
        AjustaColunasAoConteudo(g);
        Janela j(g, 700);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        modelo.poeLinhas(20000);
        assenta();
        const QModelIndex longo = modelo.index(modelo.longa, 2);
        const int antes = g->columnWidth(2);
        QVERIFY(QFontMetrics(g->font()).horizontalAdvance(ModeloContado::valorLongo()) > antes);
        g->scrollTo(longo);
        assenta();
        const UiTest::Celula cel = UiTest::celula(g, longo);
        QVERIFY2(cel.precisa <= cel.cabe, qPrintable(QStringLiteral("%1 > %2").arg(cel.precisa).arg(cel.cabe)));
        g->scrollToTop();
        assenta();
        QVERIFY(g->columnWidth(2) > antes);
        g->setModel(nullptr);
    }

    // A table widget's own model is deleted with the widget's children,
    // after the grid's part of the widget is gone, and clears its rows then:
    // the rule must not measure a grid that is no longer one (the sanitizer
    // tree stops on the member call it made through the dead grid).
    void apagadaComLinhas()
    {
        auto *g = new QTableWidget(3, 2);
        AjustaColunasAoConteudo(g);
        for (int l = 0; l < 3; ++l)
            for (int c = 0; c < 2; ++c)
                g->setItem(l, c, new QTableWidgetItem(QStringLiteral("1.234.567,89")));
        Janela j(g, 300);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        assenta();
        QPointer<QObject> regra = g->findChild<QObject *>(QStringLiteral("zAjusteColunas"));
        QVERIFY(regra);
        delete g;
        QVERIFY(regra.isNull());
        assenta();
    }

    // A click on a column's title sorts the rows by it, a second click the
    // other way: empty values first, a server's exact sum of money (its
    // decimal text) by its value and not its text, numbers by value, equal
    // values in the order they came.
    void ordenaPeloTitulo_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("cliques");
        QTest::addColumn<QList<int>>("codigos");   // the rows' codes in the order shown
        QTest::newRow("soma exata, crescente") << "valor" << 1 << QList<int>{3, 5, 2, 1, 4};
        QTest::newRow("soma exata, decrescente") << "valor" << 2 << QList<int>{4, 1, 2, 5, 3};
        QTest::newRow("texto") << "nome" << 1 << QList<int>{2, 1, 3, 4, 5};
        QTest::newRow("número com empates") << "pedidos" << 1 << QList<int>{5, 1, 3, 2, 4};
        QTest::newRow("número com empates, decrescente") << "pedidos" << 2 << QList<int>{2, 4, 1, 3, 5};
    }
    void ordenaPeloTitulo()
    {
        QFETCH(QString, campo);
        QFETCH(int, cliques);
        QFETCH(QList<int>, codigos);
        const QStringList campos{QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("pedidos"),
                                 QStringLiteral("valor")};
        auto *g = new GradeLista;
        g->setColunas({{QStringLiteral("codigo"), QStringLiteral("Código")},
                       {QStringLiteral("nome"), QStringLiteral("Cliente")},
                       {QStringLiteral("pedidos"), QStringLiteral("Pedidos")},
                       {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
        // As the server sends a sum: "10.00" sorts after "9.50" by value.
        g->modelo()->setRegistros({registro({1, QStringLiteral("BRUNO"), 2, QStringLiteral("10.00")}, campos),
                                   registro({2, QStringLiteral("ANA"), 7, QStringLiteral("9.50")}, campos),
                                   registro({3, QStringLiteral("CARLA"), 2, QVariant()}, campos),
                                   registro({4, QStringLiteral("DAVI"), 7, QStringLiteral("100.00")}, campos),
                                   registro({5, QStringLiteral("ELISA"), 1, QStringLiteral("-1.00")}, campos)});
        Janela j(g, 600);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        const int coluna = int(campos.indexOf(campo));
        QHeaderView *titulos = g->horizontalHeader();
        for (int i = 0; i < cliques; ++i)
            QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                              QPoint(titulos->sectionViewportPosition(coluna) + titulos->sectionSize(coluna) / 2,
                                     titulos->height() / 2));
        QList<int> vistos;
        for (int l = 0; l < g->quantidade(); ++l)
            vistos << g->model()->index(l, 0).data().toInt();
        QCOMPARE(vistos, codigos);
    }

    // A calendar's grid of days is Qt's own: left as the calendar lays it.
    void calendarioIntocado()
    {
        InstalaConvencoesDasTelas();
        QCalendarWidget c;
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        auto *dias = c.findChild<QTableView *>();
        QVERIFY(dias);
        QVERIFY(!dias->findChild<QObject *>(QStringLiteral("zAjusteColunas")));
        // Every grid of the program, on the other hand, follows its rows.
        auto *g = new QTableWidget(1, 1);
        Janela j(g, 300);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QVERIFY(g->findChild<QObject *>(QStringLiteral("zAjusteColunas")));
    }
};

QTEST_MAIN(TstColunasGrade)
#include "tst_colunasgrade.moc"
