#include "tfrmrelacaocartaocredito.h"

#include "platform/clock.h"
#include "platform/like.h"
#include "shell/fieldbinding.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriotexto.h"
#include "shell/grupoopcoes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each caption selects its own date column.
const QStringList kDatas = {QStringLiteral("c.dtfaturamento"), QStringLiteral("c.dtvencimento")};
const QStringList kSituacoes = {QStringLiteral(" AND c.dtquitacao IS NOT NULL"), QStringLiteral(" AND c.dtquitacao IS NULL"),
                                QString()};
const QStringList kCampos = {QStringLiteral("cl.cliente"), QStringLiteral("c.numerodocumento"), QStringLiteral("c.autorizacao")};

} // namespace

TfrmRelacaoCartaoCredito::TfrmRelacaoCartaoCredito(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmRelacaoCartaoCredito"));
    setWindowTitle(QStringLiteral("Relação de Cartões de Crédito"));
    resize(1150, 660);

    auto *periodo = LinhaPeriodo(Panel1, QStringLiteral("Período:"), edtPeriodo1, "edtPeriodo1", edtPeriodo2, "edtPeriodo2");
    RadioGroup1 = new GrupoOpcoes("RadioGroup1", QStringLiteral("Filtro:"),
                                  {QStringLiteral("Dt. Faturamento"), QStringLiteral("Dt. Vencimento")}, 2, Panel1);
    RadioGroup2 = new GrupoOpcoes("RadioGroup2", QStringLiteral("Filtro2:"),
                                  {QStringLiteral("Quitados"), QStringLiteral("Em Aberto"), QStringLiteral("Todos")}, 3, Panel1);
    RadioGroup2->setItemIndex(2);
    RadioGroup3 = new GrupoOpcoes("RadioGroup3", QStringLiteral("Pesquisar por:"),
                                  {QStringLiteral("Cliente"), QStringLiteral("Documento"), QStringLiteral("Autorização")}, 3,
                                  Panel1);
    lblPesquisa = new QLabel(Panel1);
    lblPesquisa->setObjectName(QStringLiteral("lblPesquisa"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    btnPesquisar = CriaBotao(Panel1, "btnPesquisar", QStringLiteral("Pesquisar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *topo = new QVBoxLayout(Panel1);
    auto *l1 = new QHBoxLayout;
    l1->addLayout(periodo);
    l1->addWidget(RadioGroup1);
    l1->addWidget(RadioGroup2);
    l1->addWidget(RadioGroup3);
    l1->addWidget(btnPesquisar);
    l1->addWidget(btnSair);
    auto *l2 = new QHBoxLayout;
    l2->addWidget(lblPesquisa);
    l2->addWidget(Edit1, 1);
    topo->addLayout(l1);
    topo->addLayout(l2);

    DBGrid1 = CriaGradeLista(Panel2, "DBGrid1",
                             {{QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento")},
                              {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                              {QStringLiteral("moeda"), QStringLiteral("Moeda")},
                              {QStringLiteral("codcli"), QStringLiteral("Cod.Cliente")},
                              {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                              {QStringLiteral("numerodocumento"), QStringLiteral("Documento")},
                              {QStringLiteral("autorizacao"), QStringLiteral("Autorização")},
                              {QStringLiteral("txadministrativa"), QStringLiteral("Taxa"), QStringLiteral("##,##0.00")},
                              {QStringLiteral("vlliq"), QStringLiteral("Vl Liquido"), QStringLiteral("##,##0.00")},
                              {QStringLiteral("total"), QStringLiteral("Vl Receber"), QStringLiteral("##,##0.00")}});
    DBGrid2 = CriaGradeLista(Panel2, "DBGrid2",
                             {{QStringLiteral("moeda"), QStringLiteral("Moeda")},
                              {QStringLiteral("txadministrativa"), QStringLiteral("Taxa"), QStringLiteral("##,##0.00")},
                              {QStringLiteral("vlliq"), QStringLiteral("Vl Liquido"), QStringLiteral("##,##0.00")},
                              {QStringLiteral("total"), QStringLiteral("Vl Receber"), QStringLiteral("##,##0.00")}});
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(DBGrid1, 3);
    corpo->addWidget(new QLabel(QStringLiteral("Valores Sintéticos:"), Panel2));
    corpo->addWidget(DBGrid2, 1);

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    connect(RadioGroup1, &GrupoOpcoes::clicked, this, [this] { btnPesquisarClick(); });
    connect(RadioGroup2, &GrupoOpcoes::clicked, this, [this] { btnPesquisarClick(); });
    connect(RadioGroup3, &GrupoOpcoes::clicked, this, [this] { RadioGroup3Click(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { btnPesquisarClick(); });

    const QDate hoje = Clock::today();
    edtPeriodo1->setDate(hoje.addDays(-60));
    edtPeriodo2->setDate(hoje);
    RadioGroup3Click();
}

void TfrmRelacaoCartaoCredito::RadioGroup3Click()
{
    static const QStringList rotulos = {QStringLiteral("Digite o Nome do Cliente:"),
                                        QStringLiteral("Digite o Número do Documento:"),
                                        QStringLiteral("Digite o Número da Autorização:")};
    static const QStringList cores = {QStringLiteral("black"), QStringLiteral("red"), QStringLiteral("blue")};
    const int i = std::clamp(RadioGroup3->itemIndex(), 0, 2);
    lblPesquisa->setText(rotulos.at(i));
    lblPesquisa->setStyleSheet(QStringLiteral("color: %1").arg(cores.at(i)));
    btnPesquisarClick();
}

bool TfrmRelacaoCartaoCredito::btnPesquisarClick()
{
    const auto periodo = LePeriodo(edtPeriodo1, edtPeriodo2);
    if (!periodo)
        return false;
    const QString data = kDatas.at(std::clamp(RadioGroup1->itemIndex(), 0, 1));
    // Titles whose current kind is a card: one settled on the card screen
    // carries the cash kind afterwards and leaves the list.
    const QString filtro = QStringLiteral(" FROM contasreceber c JOIN cadmoeda m ON m.codmoeda = c.moeda"
                                          " JOIN cadcliente cl ON cl.codcli = c.codcli"
                                          " WHERE m.tipo = 'CC' AND ")
                           + data + QStringLiteral(" BETWEEN ? AND ?") + kSituacoes.value(RadioGroup2->itemIndex())
                           + QStringLiteral(" AND ") + kCampos.at(std::clamp(RadioGroup3->itemIndex(), 0, 2))
                           + QStringLiteral(" LIKE ?") + QLatin1String(kLikeEscape);
    const QVariantList valores{periodo->inicio, periodo->fim, PadraoPrefixo(Edit1->text())};
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT cl.cliente, c.codcli, m.codmoeda, c.codrec, m.moeda, c.dtfaturamento,"
                                           " c.dtvencimento, c.txadministrativa, c.vlliq, c.numerodocumento, c.autorizacao,"
                                           " TRUNCATE(c.vlliq * ((100 - c.txadministrativa) / 100), 2) AS total")
                                + filtro + QStringLiteral(" ORDER BY ") + data + QStringLiteral(", c.codrec"),
                            valores);
    // The synthetic values are summed from the lines above, as they show them.
    DBGrid2->carregaOuAvisa(QStringLiteral("SELECT m.moeda, MAX(c.txadministrativa) AS txadministrativa, SUM(c.vlliq) AS vlliq,"
                                           " SUM(TRUNCATE(c.vlliq * ((100 - c.txadministrativa) / 100), 2)) AS total")
                                + filtro + QStringLiteral(" GROUP BY m.codmoeda, m.moeda ORDER BY m.moeda"),
                            valores);
    return true;
}
