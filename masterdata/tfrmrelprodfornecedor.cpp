/*
 * Shows the products of one supplier in two steps: a tab to find the supplier and a tab with its
 * products. Activating a supplier leads to EscolheFornecedor, which stores the code and name,
 * resets the discontinued option and calls CarregaProdutos. That method works from m_codFornec and
 * the option, so it also serves when only the option changes. The print combines the product grid
 * with m_nomeFornec, which must therefore belong to the same supplier.
 */
#include "tfrmrelprodfornecedor.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/graphicreport.h"
#include "shell/searchdialog.h"
#include "shell/session.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

TfrmRelProdFornecedor::TfrmRelProdFornecedor(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmRelProdFornecedor"));
    setWindowTitle(QStringLiteral("Relação de Produtos por Fornecedor"));
    resize(900, 540);

    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch(1);
    top->addWidget(btnImprimir);
    top->addWidget(btnSair);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tabFornecedores = new QWidget(PageControl1);
    tabFornecedores->setObjectName(QStringLiteral("tabFornecedores"));
    tabProdutos = new QWidget(PageControl1);
    tabProdutos->setObjectName(QStringLiteral("tabProdutos"));
    PageControl1->addTab(tabFornecedores, QStringLiteral("Relação de Fornecedores"));
    PageControl1->addTab(tabProdutos, QStringLiteral("Relação de Produtos"));
    auto *body = new QVBoxLayout(Panel2);
    body->addWidget(PageControl1);

    m_fornecedores = new SearchList(tabFornecedores);
    // codfornec is the key: EscolheFornecedor gets it back as the code of the row activated.
    m_fornecedores->setTable(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    m_fornecedores->addColumn(QStringLiteral("codfornec"), QStringLiteral("Código"));
    m_fornecedores->addColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"));
    m_fornecedores->addSearchColumn(QStringLiteral("fornecedor"));
    m_fornecedores->lblPesquisa->setText(QStringLiteral("Digite o nome do Forneedor desejado:"));
    // edtFornecedor and grdFornecedores are the search list's own widgets under a second name. The
    // form places them in its tab, and FormKeyDown compares the focus with them.
    edtFornecedor = m_fornecedores->edtPesquisa;
    edtFornecedor->setObjectName(QStringLiteral("edtFornecedor"));
    grdFornecedores = m_fornecedores->DBGrid1;
    grdFornecedores->setObjectName(QStringLiteral("grdFornecedores"));
    auto *forn = new QVBoxLayout(tabFornecedores);
    forn->addWidget(m_fornecedores->lblPesquisa);
    forn->addWidget(edtFornecedor);
    forn->addWidget(grdFornecedores, 1);
    forn->addWidget(m_fornecedores->lblQuantidade);

    rgForaLinha = new QGroupBox(QStringLiteral("Incluir Fora de Linha:"), tabProdutos);
    rgForaLinha->setObjectName(QStringLiteral("rgForaLinha"));
    rbSim = new QRadioButton(QStringLiteral("Sim"), rgForaLinha);
    rbSim->setObjectName(QStringLiteral("rbSim"));
    rbNao = new QRadioButton(QStringLiteral("Não"), rgForaLinha);
    rbNao->setObjectName(QStringLiteral("rbNao"));
    auto *grupo = new QButtonGroup(rgForaLinha);
    grupo->addButton(rbSim);
    grupo->addButton(rbNao);
    // Set before rbSim is connected, so nothing is loaded at this point.
    rbNao->setChecked(true);
    auto *opcoes = new QHBoxLayout(rgForaLinha);
    opcoes->addWidget(rbSim);
    opcoes->addWidget(rbNao);
    lblFornecedor = new QLabel(tabProdutos);
    lblFornecedor->setObjectName(QStringLiteral("lblFornecedor"));
    grdProdutos = new GradeLista(tabProdutos);
    grdProdutos->setObjectName(QStringLiteral("grdProdutos"));
    grdProdutos->setColunas({{QStringLiteral("codprod"), QStringLiteral("Código")},
                             {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                             {QStringLiteral("foradelinha"), QStringLiteral("F. de Linha")},
                             {QStringLiteral("fornecedor"), QStringLiteral("Fornecedor")},
                             {QStringLiteral("qtestoque"), QStringLiteral("Estoque"), QStringLiteral("##,##0.000")},
                             {QStringLiteral("peso"), QStringLiteral("Peso"), QStringLiteral("##,##0.000")},
                             {QStringLiteral("ean13"), QStringLiteral("EAN-13")},
                             {QStringLiteral("dun"), QStringLiteral("DUN")}});
    // Yellow rows can show only with Sim, as the query for Não keeps just the products marked N.
    grdProdutos->setCores([](const QSqlRecord &r, int) {
        if (r.value(QStringLiteral("foradelinha")).toString() == QLatin1String("S"))
            return ModeloLista::Cores{QColor(Qt::yellow), QColor(Qt::black)};
        return ModeloLista::Cores{};
    });
    auto *prod = new QVBoxLayout(tabProdutos);
    auto *linha = new QHBoxLayout;
    linha->addWidget(rgForaLinha);
    linha->addWidget(lblFornecedor, 1);
    prod->addLayout(linha);
    prod->addWidget(grdProdutos, 1);

    // Stays off until CarregaProdutos finds something to print.
    btnImprimir->setEnabled(false);
    connect(m_fornecedores, &SearchList::activated, this, [this](const QVariant &c) { EscolheFornecedor(c); });
    // Connected before the refresh at the end of the constructor, so that a failure signalled by
    // that first load reaches the user.
    connect(m_fornecedores, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    // One button is enough: with two exclusive buttons rbSim toggles on a change in either
    // direction, and connecting both would load the products twice.
    connect(rbSim, &QRadioButton::toggled, this, [this] { CarregaProdutos(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);

    m_fornecedores->refresh();
}

void TfrmRelProdFornecedor::EscolheFornecedor(const QVariant &codigo)
{
    if (!codigo.isValid())
        return;
    // If the query throws, m_nomeFornec has not been assigned yet and the method leaves before the
    // code changes. Code, name and product list still belong to the supplier chosen before.
    try {
        m_nomeFornec = Db::scalar(QStringLiteral("SELECT fornecedor FROM cadfornec WHERE codfornec = ?"), {codigo})
                           .toString();
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return;
    }
    m_codFornec = codigo;
    lblFornecedor->setText(m_nomeFornec);
    {
        // Going back to Não would fire toggled on rbSim and load the products once more than
        // needed. The explicit call after this block can't be dropped, since nothing toggles when
        // Não was already chosen. The block's end lets the signals through again.
        QSignalBlocker bloqueio(rbSim);
        rbNao->setChecked(true);
    }
    CarregaProdutos();
    PageControl1->setCurrentWidget(tabProdutos);
}

void TfrmRelProdFornecedor::CarregaProdutos()
{
    // The products tab can be opened, and its option changed, before a supplier is chosen.
    if (!m_codFornec.isValid())
        return;
    QString sql = QStringLiteral("SELECT cadprod.*, cadfornec.fornecedor FROM cadprod, cadfornec "
                                 "WHERE cadfornec.codfornec = ?");
    // Values go in the order of the question marks: supplier 12 gives 12 and N with Não, but only
    // 12 with Sim. Sim leaves the flag untested, so products with NULL there are listed too.
    QVariantList valores{m_codFornec};
    if (rbNao->isChecked()) {
        sql += QStringLiteral(" AND cadprod.foradelinha = ?");
        valores << QStringLiteral("N");
    }
    sql += QStringLiteral(" AND cadfornec.codfornec = cadprod.codfornec ORDER BY cadprod.descricao");
    grdProdutos->carregaOuAvisa(sql, valores);
    // A supplier with only discontinued products leaves the button off under Não; choosing Sim
    // loads them and turns it on.
    btnImprimir->setEnabled(grdProdutos->quantidade() > 0);
}

GraphicReport TfrmRelProdFornecedor::Relatorio() const
{
    // Read once, so the date and the time printed belong to the same moment, even around midnight.
    const QDateTime agora = Clock::now();
    GraphicReport r;
    r.setTitle(QStringLiteral("Relação de Produtos por Fornecedor"));
    r.setSubtitles({QStringLiteral("Fornecedor: ") + m_nomeFornec,
                    QStringLiteral("Impresso em: ") + agora.toString(QStringLiteral("dd/MM/yyyy"))
                        + QStringLiteral(" às ") + agora.toString(QStringLiteral("hh:mm:ss")),
                    QStringLiteral("Impresso por: ") + Session::NomeUsuario});
    r.setShowGrandTotal(false);
    r.setColumns({ReportColumn::fixedWidth(QStringLiteral("Código"), Qt::AlignRight),
                  {QStringLiteral("Descrição"), 80},
                  {QStringLiteral("Estoque"), 22, Qt::AlignRight, QStringLiteral("##,##0.000")},
                  ReportColumn::fixedWidth(QStringLiteral("Código de Barras")),
                  {QStringLiteral("Código do Fabricante"), 35}});
    // codfabricante has no grid column; it is available because the query selects cadprod.* and
    // the records keep the fields not shown. Narrowing that SELECT to the grid's columns would
    // leave the last column of the print without values.
    for (const QSqlRecord &p : grdProdutos->modelo()->registros())
        r.addRow({p.value(QStringLiteral("codprod")), p.value(QStringLiteral("descricao")),
                  p.value(QStringLiteral("qtestoque")), p.value(QStringLiteral("ean13")),
                  p.value(QStringLiteral("codfabricante"))});
    return r;
}

void TfrmRelProdFornecedor::btnImprimirClick()
{
    // The button is already off for an empty list; this test covers a call that doesn't come from
    // the button.
    if (grdProdutos->quantidade() == 0) {
        Dialogs::warning(QStringLiteral("Não há itens nesse fornecedor."));
        return;
    }
    Relatorio().showPreview(this);
}

bool TfrmRelProdFornecedor::FormKeyDown(QKeyEvent *event)
{
    // The base class sees the key first, and a key it has used goes no further.
    if (TfrmListaModelo::FormKeyDown(event))
        return true;
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget *f = focusWidget();
    // Enter takes two steps: from the name typed to the grid, then from the grid to activating the
    // current supplier. With the focus elsewhere the method returns false and leaves the key to
    // its caller.
    if (f == edtFornecedor) {
        grdFornecedores->setFocus();
        return true;
    }
    if (f == grdFornecedores) {
        m_fornecedores->activateCurrent();
        return true;
    }
    return false;
}
