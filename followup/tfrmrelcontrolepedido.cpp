/*
 * Sets up the shared delivery screen as a list of orders with value, down payment and balance. The
 * constructor passes the base its field names and grid columns, adds the cheque and card filter,
 * the colour legend and the menu actions, and ends with a first search. The overrides supply what
 * is particular to this report: CompletaFiltro adds the check box to the filter, Selecao turns the
 * filter into SQL, and the print methods place headings, texts and figures. Those print methods
 * share fixed column numbers, so a column has to be moved in all of them.
 */
#include "tfrmrelcontrolepedido.h"

#include "platform/estilos.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "shell/quebratexto.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "platform/textointeiro.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// The colour goes into the style sheet through cor.name(), so Qt::blue becomes "background:
// #0000ff". The text is white for any colour, so a new legend needs a dark one.
QLabel *Legenda(const QString &texto, const QColor &cor, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; padding: 2px; }").arg(cor.name()));
    return l;
}
} // namespace

TfrmRelControlePedido::TfrmRelControlePedido(QWidget *owner)
    : TfrmControleEntregaModelo(
          owner, {"edtPendetes", QStringLiteral("Digite o nome do cliente:"), QString(), QStringLiteral("NumPed"),
                  QStringLiteral("saldo"),
                  {{QStringLiteral("NumPed"), QStringLiteral("Pedido")},
                   {QStringLiteral("dtpedido"), QStringLiteral("Data")},
                   {QStringLiteral("entrega"), QStringLiteral("Entrega")},
                   {QStringLiteral("dtfatura"), QStringLiteral("Fatura")},
                   {QStringLiteral("Entrada"), QStringLiteral("Entrada"), QStringLiteral("##,##0.00")},
                   {QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                   {QStringLiteral("saldo"), QStringLiteral("Saldo"), QStringLiteral("##,##0.00")},
                   {QStringLiteral("Cliente"), QStringLiteral("Cliente")},
                   {QStringLiteral("Fantasia"), QStringLiteral("Fantasia")},
                   {QStringLiteral("vendedor"), QStringLiteral("Vendedor")}}})
{
    setObjectName(QStringLiteral("frmRelControlePedido"));
    setWindowTitle(QStringLiteral("Relação de Controle de Pedido"));
    // Another pointer to the base's edit box, not a second widget.
    edtPendetes = edtNome;
    CheckBox2 = new QCheckBox(QStringLiteral("Não incluir CH e Cartão"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    // Ticked before the connect below, so setting the default does not already start a search.
    CheckBox2->setChecked(true);
    segundaLinha()->addWidget(CheckBox2);
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { btnPesquisarClick(); });

    auto *legendas = new QWidget(this);
    auto *h = new QHBoxLayout(legendas);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Legenda(QStringLiteral("Ñ Passou pelo caixa e nao foi entregue"), Qt::blue, legendas));
    h->addWidget(Legenda(QStringLiteral("Passou pelo caixa e não foi entregue"), Qt::red, legendas));
    h->addWidget(Legenda(QStringLiteral("Foi dado valor por conta"), Qt::darkGreen, legendas));
    h->addStretch(1);
    AdicionaNoCorpo(legendas, 0);

    // The legend labels above have their own fixed colours and do not ask CorControlePedido, so a
    // colour changed there must be changed in the legend too.
    DBGrid1->setCores([](const QSqlRecord &r, int) { return ModeloLista::Cores{{}, CorControlePedido(r)}; });

    AcaoDoMenu("InformarDtEntrega1", QStringLiteral("Informar Dt. Entrega"),
               &TfrmControleEntregaModelo::InformaDtEntrega);
    AcaoDoMenu("InformarValordaEntrada1", QStringLiteral("Informar Valor da Entrada"),
               &TfrmControleEntregaModelo::InformaValorEntrada);
    AcaoDoMenu("LocalizarpeloNumerodoPedido1", QStringLiteral("Localizar pelo Número do Pedido"),
               &TfrmControleEntregaModelo::LocalizaPedido);
    // Comes last because the filter reads CheckBox2, and because virtual calls reach this class's
    // overrides only once its own constructor is running.
    btnPesquisarClick();
}

// Sets the one field this screen adds and leaves the rest of f as it was received.
void TfrmRelControlePedido::CompletaFiltro(FiltroEntregas &f) const
{
    f.semChequeCartao = CheckBox2->isChecked();
}

TrechoSql TfrmRelControlePedido::Selecao(const FiltroEntregas &f) const
{
    return SqlControlePedidos(f);
}

void TfrmRelControlePedido::ImprimeTitulos(TextPrinter &rd)
{
    rd.impf(4, 1, QStringLiteral("Dt.Pedido"), k17);
    rd.impf(4, 10, QStringLiteral("Dt.Entrega"), k17);
    rd.impf(4, 20, QStringLiteral("Dt.Fatura"), k17);
    rd.impf(4, 33, QStringLiteral("Pedido"), k17);
    rd.impf(4, 43, QStringLiteral("Cliente"), k17);
    rd.impf(4, 70, QStringLiteral("Valor"), k17);
    rd.impf(4, 80, QStringLiteral("Entrada"), k17);
    rd.impf(4, 90, QStringLiteral("Saldo"), k17);
}

// Prints the texts only; the money columns come from FigurasDaLinha. LinhaAtual is read but not
// advanced here.
void TfrmRelControlePedido::ImprimeLinha(TextPrinter &rd, const QSqlRecord &r, double salaCliente, LinhasRelatorio &linhas)
{
    rd.impf(LinhaAtual, 1, TextoData(r.value(QStringLiteral("dtpedido"))), k17);
    rd.impf(LinhaAtual, 10, TextoData(r.value(QStringLiteral("entrega"))), k17);
    rd.impf(LinhaAtual, 20, TextoData(r.value(QStringLiteral("dtfatura"))), k17);
    rd.impf(LinhaAtual, 33, r.value(QStringLiteral("NumPed")).toString(), k17);
    ImprimeCliente(rd, CortaEmColunas(r.value(QStringLiteral("Cliente")).toString(), 30), salaCliente, linhas);
}

// The starts 70, 80 and 90 are those of the Valor, Entrada and Saldo headings in ImprimeTitulos.
QList<ColunasDeValores::Coluna> TfrmRelControlePedido::ColunasDasFiguras() const
{
    return {{70, 9}, {80, 9}, {90, 9}};
}

// The order of the fields must stay that of ColunasDasFiguras, since the figures carry no name of
// their own.
QStringList TfrmRelControlePedido::FigurasDaLinha(const QSqlRecord &r) const
{
    QStringList f;
    for (const char *campo : {"Valor", "Entrada", "saldo"})
        f << DinheiroDe(r, campo);
    return f;
}
