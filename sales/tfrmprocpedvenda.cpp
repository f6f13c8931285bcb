/*
 * Lists the orders of one status within a period and hands the chosen one back for reopening. The
 * constructor builds the panel, ties every filter to Pesquisa and runs it once, so the list is
 * loaded before the dialog is shown. Pesquisa turns the filters into one query, then counts and
 * totals the rows the grid holds. A row chosen there goes to Escolhe, which asks the database
 * about the order again before it calls aoEscolher and closes the dialog.
 */
#include "tfrmprocpedvenda.h"

#include "gruporadios.h"
#include "parametrosvenda.h"
#include "tfrmpedidoqx.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "shell/fieldbinding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The public form searches status 'V'; a derived dialog passes its own status to the other
// constructor. The status must be set in the initialiser list, because that constructor's body
// already runs Pesquisa, which binds it.
TfrmProcPedVenda::TfrmProcPedVenda(QWidget *owner) : TfrmProcPedVenda(owner, QStringLiteral("V"))
{
}

TfrmProcPedVenda::TfrmProcPedVenda(QWidget *owner, const QString &status) : TfrmListaModelo(owner), m_status(status)
{
    setObjectName(QStringLiteral("frmProcPedVenda"));
    setWindowTitle(QStringLiteral("Localiza Venda"));
    resize(900, 540);

    edtDataIni = CriaEditData(Panel1, "edtDataIni");
    edtDataFim = CriaEditData(Panel1, "edtDataFim");
    // The period starts sixty days back and includes both ends: opened on 31 March of a common
    // year, it runs from 30 January.
    edtDataIni->setText(Clock::today().addDays(-60).toString(QStringLiteral("dd/MM/yyyy")));
    edtDataFim->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    rgFiltro = new QGroupBox(QStringLiteral("Filtro:"), Panel1);
    rgFiltro->setObjectName(QStringLiteral("rgFiltro"));
    filtros = GrupoDeRadios(rgFiltro, {QStringLiteral("Cliente"), QStringLiteral("Pedido"), QStringLiteral("Fantasia")},
                            QStringLiteral("rbFiltro"));
    lblPesquisa = new QLabel(QStringLiteral("Digite o nome do cliente:"), Panel1);
    edtPesquisa = new QLineEdit(Panel1);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    ForcaMaiusculas(edtPesquisa);
    chkFaturados = new QCheckBox(QStringLiteral("Somente os Faturados"), Panel1);
    chkFaturados->setObjectName(QStringLiteral("chkFaturados"));
    rgTipoVenda = new QGroupBox(QStringLiteral("Tipo de Venda:"), Panel1);
    rgTipoVenda->setObjectName(QStringLiteral("rgTipoVenda"));
    tiposVenda = GrupoDeRadios(rgTipoVenda, {QStringLiteral("Bruto"), QStringLiteral("Não-Bruto"), QStringLiteral("Todas")},
                               QStringLiteral("rbTipoVenda"), 2);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));

    auto *top = new QGridLayout(Panel1);
    top->addWidget(new QLabel(QStringLiteral("Digite o período dos pedidos:"), Panel1), 0, 0);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(edtDataIni);
    periodo->addWidget(new QLabel(QStringLiteral("a"), Panel1));
    periodo->addWidget(edtDataFim);
    periodo->addStretch(1);
    top->addLayout(periodo, 1, 0);
    top->addWidget(rgFiltro, 0, 1, 2, 1);
    top->addWidget(rgTipoVenda, 0, 2, 2, 1);
    top->addWidget(chkFaturados, 0, 3);
    top->addWidget(btnSair, 1, 3);
    top->addWidget(lblPesquisa, 2, 0);
    top->addWidget(edtPesquisa, 2, 1, 1, 3);

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("numped"), QStringLiteral("Pedido/OS")},
                         {QStringLiteral("dtpedido"), QStringLiteral("Dt.Pedido")},
                         {QStringLiteral("codcli"), QStringLiteral("Código")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("fantasia"), QStringLiteral("Fantasia")},
                         {QStringLiteral("vlliquido"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
    lblQuantidade = new QLabel(Panel2);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    lblTotal = new QLabel(Panel2);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    auto *body = new QVBoxLayout(Panel2);
    body->addWidget(DBGrid1, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(lblQuantidade);
    rodape->addStretch(1);
    rodape->addWidget(lblTotal);
    body->addLayout(rodape);

    // One prompt for each radio, in the radios' order. kColunas in Pesquisa follows the same
    // order, so a new filter needs its entry in all three lists.
    static const char *const kPrompts[] = {"Digite o nome do cliente:", "Digite o número do pedido:",
                                           "Digite o nome fantasia:"};
    connect(filtros, &QButtonGroup::idClicked, this, [this](int i) {
        lblPesquisa->setText(QString::fromUtf8(kPrompts[i]));
        Pesquisa();
    });
    connect(tiposVenda, &QButtonGroup::idClicked, this, [this] { Pesquisa(); });
    connect(chkFaturados, &QCheckBox::clicked, this, [this] { Pesquisa(); });
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { Pesquisa(); });
    // The dates count when their box is left, not at each keystroke as the search text does: a
    // half-typed date would empty the list.
    for (QLineEdit *e : {edtDataIni, edtDataFim})
        AoSairDoCampo(e, [this](QWidget *) { Pesquisa(); });
    connect(DBGrid1, &GradeLista::escolhido, this, [this](const QSqlRecord &r) { Escolhe(r); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);

    // Without a sales screen as owner aoEscolher stays empty, and Escolhe then just closes the
    // dialog unless the caller has set it.
    if (auto *vendas = qobject_cast<TfrmPedidoQX *>(owner))
        aoEscolher = [vendas](qint64 numped) { vendas->ReabrePedido(numped); };
    // Comes last, since it reads the filters and fills the grid and labels built above.
    Pesquisa();
}

void TfrmProcPedVenda::Pesquisa()
{
    const DataDigitada ini = LeData(edtDataIni);
    const DataDigitada fim = LeData(edtDataFim);
    // With either date unreadable there is no period to search, so the rows and sums of the
    // previous search are cleared instead of left standing.
    if (!ini.data.isValid() || !fim.data.isValid()) {
        DBGrid1->limpa();
        lblQuantidade->setText(QStringLiteral("Quantidade: 0"));
        lblTotal->setText(QStringLiteral("Total: 0,00"));
        return;
    }
    // Indexed by the id of the checked radio. The order number is cast to text so that LIKE
    // compares it as it does the names.
    static const char *const kColunas[] = {"c.cliente", "CAST(p.numped AS CHAR)", "c.fantasia"};
    // The inner join leaves out an order whose codcli has no row in cadcliente. The check box
    // picks one of two separate sets, never both: unticked lists orders without a dtfatura, ticked
    // those with one.
    QString sql = QStringLiteral("SELECT p.numped, p.dtpedido, p.codcli, c.cliente, c.fantasia, IFNULL(p.vlliquido, 0)"
                                 " AS vlliquido FROM pedido p JOIN cadcliente c ON c.codcli = p.codcli"
                                 " WHERE p.status = ? AND p.Estatistica = 'S' AND p.dtpedido BETWEEN ? AND ?"
                                 " AND p.dtfatura IS ")
                  + (chkFaturados->isChecked() ? QStringLiteral("NOT NULL") : QStringLiteral("NULL"));
    // Values must follow the order of the question marks: status, the two dates, then S or N and
    // the search pattern when their clauses are added.
    QVariantList valores{m_status, ini.data, fim.data};
    // Id 0 keeps VENDABRUTO 'S' and id 1 keeps 'N'. Id 2 adds no condition, so an order with a
    // null there shows up only under it.
    const int tipo = tiposVenda->checkedId();
    if (tipo != 2) {
        sql += QStringLiteral(" AND p.VENDABRUTO = ?");
        valores << (tipo == 0 ? QStringLiteral("S") : QStringLiteral("N"));
    }
    if (!edtPesquisa->text().isEmpty()) {
        sql += QStringLiteral(" AND ") + QString::fromLatin1(kColunas[filtros->checkedId()]) + QStringLiteral(" LIKE ?")
               + QString::fromLatin1(kLikeEscape);
        valores << PadraoPrefixo(edtPesquisa->text());
    }
    sql += QStringLiteral(" ORDER BY p.numped DESC, c.cliente");
    DBGrid1->carregaOuAvisa(sql, valores);
    double total = 0;
    for (const QSqlRecord &r : DBGrid1->modelo()->registros())
        total += r.value(QStringLiteral("vlliquido")).toDouble();
    lblQuantidade->setText(QStringLiteral("Quantidade: %1").arg(DBGrid1->quantidade()));
    lblTotal->setText(QStringLiteral("Total: ") + FormatarValor(total));
}

void TfrmProcPedVenda::Escolhe(const QSqlRecord &registro)
{
    const qint64 numped = registro.value(QStringLiteral("numped")).toLongLong();
    // Read afresh by number, as the order may have been billed or removed since the list was
    // loaded; one that is gone ends the method without a word.
    const auto p = Db::first(QStringLiteral("SELECT dtfatura, EXISTS (SELECT 1 FROM contasreceber WHERE NumPed = ?"
                                            " AND parcela = '0' AND (TRIM(moeda) IS NULL OR moeda = 0))"
                                            " FROM pedido WHERE numped = ?"),
                             {numped, numped});
    if (!p)
        return;
    // An unbilled order passes whatever the second value says. A billed one passes only while it
    // has a receivable of parcela '0' with moeda null or 0; otherwise the dialog stays open for
    // another choice.
    if (!p->value(0).isNull() && !p->value(1).toBool()) {
        Dialogs::warning(QStringLiteral("Não posso alterar esse pedido"));
        return;
    }
    if (aoEscolher)
        aoEscolher(numped);
    accept();
}
