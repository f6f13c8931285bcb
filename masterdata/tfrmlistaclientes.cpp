/*
 * Builds the window shared by customer lists that search between two dates, and leaves the
 * statement and the report to derived classes. A click on the search button calls the derived
 * Pesquisa(), which can hand its SQL and values to Carrega() to fill the grid. Every change of the
 * grid's current row refreshes the detail panel, so the previous and next buttons only have to
 * move that row. The grid is thus the one shared state: list, details and count are all read from
 * it.
 */
#include "tfrmlistaclientes.h"

#include "platform/graphicreport.h"
#include "platform/numbers.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Only builds and connects; no statement runs here, so the grid starts without a search.
// textoBusca becomes the search button's caption, and primeiraCompra is passed on to
// CamposDetalheCliente(), which sets up the detail panel.
TfrmListaClientes::TfrmListaClientes(QWidget *owner, const QString &textoBusca, bool primeiraCompra)
    : TfrmListaModelo(owner)
{
    resize(980, 560);
    lblDatas = new QLabel(QStringLiteral("Digite um intervalo de datas:"), Panel1);
    lblDatas->setObjectName(QStringLiteral("lblDatas"));
    edtDataIni = CriaEditData(Panel1, "edtDataIni");
    edtDataFim = CriaEditData(Panel1, "edtDataFim");
    btnPesquisa = CriaBotao(Panel1, "btnPesquisa", textoBusca);
    btnAnterior = CriaBotao(Panel1, "btnAnterior", QStringLiteral("Anterior"));
    btnProximo = CriaBotao(Panel1, "btnProximo", QStringLiteral("Próximo"));
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(lblDatas);
    top->addWidget(edtDataIni);
    top->addWidget(new QLabel(QStringLiteral("a"), Panel1));
    top->addWidget(edtDataFim);
    top->addWidget(btnPesquisa);
    top->addStretch(1);
    top->addWidget(btnAnterior);
    top->addWidget(btnProximo);
    top->addWidget(btnImprimir);
    top->addWidget(btnSair);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tabListagem = new QWidget(PageControl1);
    tabListagem->setObjectName(QStringLiteral("tabListagem"));
    tabDetalhes = new QWidget(PageControl1);
    tabDetalhes->setObjectName(QStringLiteral("tabDetalhes"));
    PageControl1->addTab(tabListagem, QStringLiteral("Listagem"));
    PageControl1->addTab(tabDetalhes, QStringLiteral("Detalhes"));

    DBGrid1 = new GradeLista(tabListagem);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setZebra();
    lblQuantidade = new QLabel(tabListagem);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    auto *lista = new QVBoxLayout(tabListagem);
    lista->addWidget(DBGrid1, 1);
    lista->addWidget(lblQuantidade);

    pnlDetalhes = new PainelDetalhes(tabDetalhes);
    pnlDetalhes->setObjectName(QStringLiteral("pnlDetalhes"));
    CamposDetalheCliente(pnlDetalhes, primeiraCompra);
    auto *det = new QVBoxLayout(tabDetalhes);
    det->addWidget(pnlDetalhes);
    det->addStretch(1);

    auto *body = new QVBoxLayout(Panel2);
    body->addWidget(PageControl1);

    // The lambda delays the virtual call until the click, when the derived object is complete.
    // Calling Pesquisa() directly in this constructor would not reach the derived version.
    connect(btnPesquisa, &QPushButton::clicked, this, [this] { Pesquisa(); });
    connect(btnAnterior, &QPushButton::clicked, this, [this] { btnAnteriorClick(); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { btnProximoClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(DBGrid1, &GradeLista::escolhido, this, [this](const QSqlRecord &r) { MostraDetalhes(r); });
    // "Detalhes" always shows the current row, also after "Anterior" and "Próximo".
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) { pnlDetalhes->mostra(DBGrid1->modelo()->registro(atual.row())); });
}

void TfrmListaClientes::Carrega(const QString &sql, const QVariantList &valores)
{
    DBGrid1->carregaOuAvisa(sql, valores);
    // The count is taken after the load, so it belongs to the new rows. The mask asks for at least
    // two digits: 7 rows read "07", 120 rows read "120".
    lblQuantidade->setText(QStringLiteral("Quantidade: ") + FormatFloat(QStringLiteral("00"), DBGrid1->quantidade()));
    // A search can be started while the detail tab is in front, so the list is brought back to
    // show its result.
    PageControl1->setCurrentWidget(tabListagem);
}

void TfrmListaClientes::btnAnteriorClick()
{
    DBGrid1->anterior();
}

void TfrmListaClientes::btnProximoClick()
{
    DBGrid1->proximo();
}

// Fills the panel from the record it is given and then turns to the detail tab. The explicit fill
// matters because a row that is already current sends no row change when it is chosen again.
void TfrmListaClientes::MostraDetalhes(const QSqlRecord &registro)
{
    pnlDetalhes->mostra(registro);
    PageControl1->setCurrentWidget(tabDetalhes);
}

void TfrmListaClientes::btnImprimirClick()
{
    Relatorio().showPreview(this);
}
