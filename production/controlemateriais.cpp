/*
 * Shows and prints what one production sheet takes and makes: raw materials, unfinished products
 * and final products. LeListasControle builds the three lists, the final products straight from
 * the sheet's lines and the other two by exploding its goods through the product structures. The
 * window keeps the result in `m_listas`, fills its three grids from it and hands the same lists to
 * the printing functions. These share one layout routine, which moves down the page through the
 * global LinhaAtual. Two small subclasses choose the generation of structures.
 */
#include "controlemateriais.h"
#include "fichaproducao.h"
#include "tabelasgeracao.h"

#include <QSqlField>
#include <algorithm>

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "production/comum.h"
#include "shell/relatoriotexto.h"
#include "platform/textointeiro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

const QString kSemMateriaControle = QStringLiteral("Não Matéria-Prima para este produto");
const QString kSemInacabadoControle = QStringLiteral("Não Produto Inacabado para este produto");
const QString kSemProdutosControle = QStringLiteral("Não há Produtos listados");

namespace {

// The columns 1, 10, 70 and 90 are the ones `linhas` prints its values at; change them together.
void cabecas(TextPrinter &rd, int linha)
{
    rd.imp(linha, 1, QStringLiteral("Código"));
    rd.imp(linha, 10, QStringLiteral("Descrição"));
    rd.imp(linha, 70, QStringLiteral("UND"));
    rd.impd(linha, 90, QStringLiteral("QTDE"));
}

// Built once and as wide as the 96 columns set in `imprime`.
const QString &traco()
{
    static const QString t(96, QLatin1Char('-'));
    return t;
}

// Rows from line 5; past line 65 the next page starts, once there is more
// to print.
void linhas(TextPrinter &rd, LinhasRelatorio &l, const QList<QSqlRecord> &registros)
{
    for (const QSqlRecord &r : registros) {
        // Tested before a row and not after it, so a list that ends exactly on the last line does
        // not open an empty page.
        l.testaPagina();
        rd.imp(LinhaAtual, 1, TextoDoCampo(r, "codigo"));
        // At most 58 columns from column 10 reach column 67, leaving two blanks before the unit at
        // 70.
        rd.imp(LinhaAtual, 10, CortaEmColunas(TextoDoCampo(r, "descricao"), 58));
        rd.imp(LinhaAtual, 70, TextoDoCampo(r, "und"));
        rd.impd(LinhaAtual, 90, FormatFloat(kMascaraQt, r.value(QStringLiteral("qt")).toDouble()));
        // On return LinhaAtual is one past the last row printed; `imprime` counts on this to place
        // the second list.
        ++LinhaAtual;
    }
}

void imprime(TextPrinter &rd, const QString &titulo, const QList<QSqlRecord> &registros,
             const QList<QSqlRecord> *finais = nullptr)
{
    rd.setPageSize(66, 96);
    rd.setTitle(titulo);
    rd.setSemAcento(true);
    rd.setPreview(true);
    rd.setPageStart([&rd, titulo](int) {
        rd.impc(1, 45, titulo);
        cabecas(rd, 3);
        rd.imp(4, 1, traco());
    });
    rd.abrir();
    LinhasRelatorio l(rd, 5, 65);
    linhas(rd, l, registros);
    // The pointer decides, not the content: a report that passes no second list ends after its
    // first.
    if (finais) {
        // The final products made from these raw materials follow, three
        // lines below the last one.
        LinhaAtual += 2;
        l.testaPagina();
        rd.impc(LinhaAtual, 45, QStringLiteral("Relação de Produtos"));
        l.proxima();
        cabecas(rd, LinhaAtual);
        l.proxima();
        rd.imp(LinhaAtual, 1, traco());
        ++LinhaAtual;
        linhas(rd, l, *finais);
    }
    rd.fechar();
}

} // namespace

namespace {

// Builds a record with the same four fields, in the same order, as the query for the final
// products. The grids and `linhas` find them by name, while `ordena` relies on code and
// description being at positions 0 and 1.
QSqlRecord linhaControle(int codigo, const QString &descricao, const QString &und, double qt)
{
    QSqlRecord r;
    const QList<QPair<QString, QVariant>> campos{{QStringLiteral("codigo"), codigo},
                                                 {QStringLiteral("descricao"), descricao},
                                                 {QStringLiteral("und"), und},
                                                 {QStringLiteral("qt"), qt}};
    for (const auto &[nome, valor] : campos) {
        // The field takes its type from the value, so the code stays an integer and the quantity a
        // double.
        QSqlField f(nome, valor.metaType());
        f.setValue(valor);
        r.append(f);
    }
    return r;
}

// By description as the lists are ordered, then by code.
void ordena(QList<QSqlRecord> &linhas)
{
    // Case is ignored, so "Cola" and "COLA" tie and the lower code goes first. Without that second
    // key the order of ties would be open, since std::sort does not keep it.
    std::sort(linhas.begin(), linhas.end(), [](const QSqlRecord &a, const QSqlRecord &b) {
        const int c = QString::compare(a.value(1).toString(), b.value(1).toString(), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.value(0).toInt() < b.value(0).toInt();
    });
}

} // namespace

ListasControle LeListasControle(Geracao g, int codproducao)
{
    // The current generation leaves out the products a posted sheet consumed.
    const QLatin1String filtroFinais(g == Geracao::Atual ? " HAVING SUM(i.qt) > 0" : "");
    ListasControle l;
    // Only products marked `revenda = 'S'` are listed, one row each: lines of 4 and 6 of the same
    // product give 10. The %1 receives the HAVING clause or nothing, so the first generation also
    // keeps sums of zero.
    l.finais = Db::rows(QStringLiteral("SELECT i.codprod AS codigo, c.descricao, c.und, SUM(i.qt) AS qt FROM producaoitens AS i"
                                       " JOIN cadprod AS c ON c.codprod = i.codprod AND c.revenda = 'S'"
                                       " WHERE i.codproducao = ? GROUP BY i.codprod, c.descricao, c.und%1"
                                       " ORDER BY c.descricao, i.codprod")
                            .arg(filtroFinais),
                        {codproducao});
    // What the sheet's goods take, by the same walk its posting makes.
    const QList<LinhaVendida> feitos = ItensDaFicha(codproducao);
    QList<int> produtos;
    for (const LinhaVendida &f : feitos)
        produtos << f.codprod;
    // The structures are read for the sheet's products in the generation asked for; the same
    // object later supplies descriptions and units.
    const Estruturas e = LeEstruturas(g, produtos);
    const Explosao x = Explode(feitos, e);
    // The explosion gives unfinished products as a list of needs, so they are added up by code
    // here: needs of 2.5 and 1.5 become one row of 4. Raw materials already come keyed by code.
    QMap<int, double> inacabados;
    for (const NecessidadeInacabado &n : x.inacabados)
        inacabados[n.codprodi] += n.qt;
    // A code for which the structures return no line is left out, as there is no description or
    // unit to show.
    for (auto it = inacabados.constBegin(); it != inacabados.constEnd(); ++it)
        if (const LinhaFinal *f = e.inacabado(it.key()))
            l.inacabados << linhaControle(it.key(), f->descricao, f->unidade, it.value());
    for (auto it = x.materias.constBegin(); it != x.materias.constEnd(); ++it)
        if (const LinhaInacabado *m = e.materia(it.key()))
            l.materias << linhaControle(it.key(), m->descricao, m->unidade, it.value());
    // The maps run in code order, so both lists are sorted here; the final products were ordered
    // by their query.
    ordena(l.inacabados);
    ordena(l.materias);
    return l;
}

// The one report with a second part: the final products follow the raw materials.
void ImprimeControleMateria(TextPrinter &rd, const ListasControle &l)
{
    imprime(rd, QStringLiteral("Relação de Matérias-Prima"), l.materias, &l.finais);
}

void ImprimeControleInacabados(TextPrinter &rd, const ListasControle &l)
{
    imprime(rd, QStringLiteral("Relação de Produtos Inacabados"), l.inacabados);
}

void ImprimeControleFinais(TextPrinter &rd, const ListasControle &l)
{
    imprime(rd, QStringLiteral("Relação de Produtos"), l.finais);
}

TelaControleMateriais::TelaControleMateriais(Geracao g, int codproducao, QWidget *owner)
    : TfrmModelo(owner), m_geracao(g), m_codproducao(codproducao)
{
    // Closing only hides the window, so whoever created it can still use the object and remains
    // responsible for it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    btnMateria = CriaBotao(Panel1, "btnMateria", QStringLiteral("Matéria-Prima"));
    btnInacabado = CriaBotao(Panel1, "btnInacabado", QStringLiteral("Prod. Inacabado"));
    btnFinal = CriaBotao(Panel1, "btnFinal", QStringLiteral("Prod. Final"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnMateria, btnInacabado, btnFinal})
        top->addWidget(b);
    top->addStretch(1);
    top->addWidget(btnSair);

    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(new QLabel(QStringLiteral("Relação de Matéria Prima / Produtos Inacabados")));
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const QList<ColunaLista> colunas{{QStringLiteral("codigo"), QStringLiteral("Código")},
                                     {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                     {QStringLiteral("und"), QStringLiteral("UND")},
                                     {QStringLiteral("qt"), QStringLiteral("Quantidade"), kMascaraQt}};
    // The grids are created without a parent; addTab below gives them one, and with it their
    // ownership.
    grdMateria = CriaGradeLista(nullptr, "grdMateria", colunas);
    grdInacabados = CriaGradeLista(nullptr, "grdInacabados", colunas);
    // No unit column here, although the records carry `und` and the printed report shows it.
    grdFinais = CriaGradeLista(nullptr, "grdFinais",
                               {{QStringLiteral("codigo"), QStringLiteral("Código")},
                                {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                {QStringLiteral("qt"), QStringLiteral("Quantidade"), kMascaraQt}});
    PageControl1->addTab(grdMateria, QStringLiteral("Matéria-Prima"));
    PageControl1->addTab(grdInacabados, QStringLiteral("Produtos Inacabados"));
    PageControl1->addTab(grdFinais, QStringLiteral("Produto Final"));
    PageControl1->setCurrentWidget(grdMateria);
    corpo->addWidget(PageControl1, 1);

    connect(btnMateria, &QPushButton::clicked, this, &TelaControleMateriais::btnMateriaClick);
    connect(btnInacabado, &QPushButton::clicked, this, &TelaControleMateriais::btnInacabadoClick);
    connect(btnFinal, &QPushButton::clicked, this, &TelaControleMateriais::btnFinalClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    // Must come last, since it fills the grids created above.
    Atualiza();
}

void TelaControleMateriais::Atualiza()
{
    // Kept in the window so that the buttons print the lists as shown, without reading the
    // database again.
    m_listas = LeListasControle(m_geracao, m_codproducao);
    grdMateria->modelo()->setRegistros(m_listas.materias);
    grdInacabados->modelo()->setRegistros(m_listas.inacabados);
    grdFinais->modelo()->setRegistros(m_listas.finais);
}

namespace {

// An empty list is said and nothing prints.
void imprimeSeHouver(const QList<QSqlRecord> &lista, const QString &aviso,
                     void (*imprime)(TextPrinter &, const ListasControle &), const ListasControle &listas)
{
    // Only the list named by the button counts: with no raw materials nothing prints, even if
    // there are final products to follow them.
    if (lista.isEmpty()) {
        Dialogs::warning(aviso, QStringLiteral("Atenção"));
        return;
    }
    TextPrinter rd;
    // This calls the function passed in, whose parameter name hides the `imprime` defined above.
    imprime(rd, listas);
}

} // namespace

void TelaControleMateriais::btnMateriaClick()
{
    imprimeSeHouver(m_listas.materias, kSemMateriaControle, &ImprimeControleMateria, m_listas);
}

void TelaControleMateriais::btnInacabadoClick()
{
    imprimeSeHouver(m_listas.inacabados, kSemInacabadoControle, &ImprimeControleInacabados, m_listas);
}

void TelaControleMateriais::btnFinalClick()
{
    imprimeSeHouver(m_listas.finais, kSemProdutosControle, &ImprimeControleFinais, m_listas);
}

// Uses the current generation's structures, and its final products leave out those whose
// quantities sum to zero or less.
TfrmControleMateriaisNovo::TfrmControleMateriaisNovo(int codproducao, QWidget *owner)
    : TelaControleMateriais(Geracao::Atual, codproducao, owner)
{
    setObjectName(QStringLiteral("frmControleMateriaisNovo"));
    setWindowTitle(QStringLiteral("Controle de Materiais - NOVO"));
}

// Same window over the first generation's structures, with the final products listed whatever
// their sum.
TfrmControleMaterias::TfrmControleMaterias(int codproducao, QWidget *owner)
    : TelaControleMateriais(Geracao::Primeira, codproducao, owner)
{
    setObjectName(QStringLiteral("frmControleMaterias"));
    setWindowTitle(QStringLiteral("Controle de Materiais"));
}
