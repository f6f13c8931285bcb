/*
 * Shows one order in a window without edit fields: header labels on top, item grid below. The
 * constructor builds the widgets and then calls carrega() once, which runs one query for the items
 * and one for the header, both by order number. Values are turned into text on the way in, so the
 * grid and the labels hold display strings and not numbers.
 */
#include "tfrmpedidoconsulta.h"

#include "masterdata/comum.h"
#include "platform/db.h"
#include "platform/numbers.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QDate>

namespace {

// Makes an empty label owned by its parent, to be filled by carrega(). The text can be selected
// with the mouse, so a user can copy an order number or a name.
QLabel *valor(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A null date converts to an invalid QDate, whose text is empty, so an order without a billing
// date shows a blank. Day 5 of month 3 starts with "05/03".
QString dataBr(const QVariant &v)
{
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TfrmPedidoConsulta::TfrmPedidoConsulta(qint64 numped, QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmPedidoConsulta"));
    setWindowTitle(QStringLiteral("Pedido"));
    resize(640, 420);

    auto *barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(6, 4, 6, 4);
    auto *cabecalho = new QFormLayout;
    lblPedido = valor(Panel1, "lblPedido");
    lblDtPedido = valor(Panel1, "lblDtPedido");
    lblDtFaturamento = valor(Panel1, "lblDtFaturamento");
    lblCliente = valor(Panel1, "lblCliente");
    lblValor = valor(Panel1, "lblValor");
    cabecalho->addRow(QStringLiteral("Pedido:"), lblPedido);
    cabecalho->addRow(QStringLiteral("Dt. Pedido:"), lblDtPedido);
    cabecalho->addRow(QStringLiteral("Dt. Faturamento:"), lblDtFaturamento);
    cabecalho->addRow(QStringLiteral("Cliente:"), lblCliente);
    cabecalho->addRow(QStringLiteral("Valor:"), lblValor);
    barra->addLayout(cabecalho, 1);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    barra->addWidget(btnSair, 0, Qt::AlignTop);

    auto *trabalho = new QVBoxLayout(Panel2);
    trabalho->setContentsMargins(2, 2, 2, 2);
    qryItens = new QStandardItemModel(0, 5, this);
    const QStringList titulos{QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Preço"),
                              QStringLiteral("Qtde"), QStringLiteral("Total")};
    qryItens->setHorizontalHeaderLabels(titulos);
    DBGrid1 = CriaGrade(Panel2, "DBGrid1", qryItens);
    DBGrid1->setColumnWidth(1, 260);
    trabalho->addWidget(DBGrid1);

    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // Must come last, since carrega() writes to the model and the labels created above.
    carrega(numped);
}

// Reads the items first and the header second. The two are independent: items can be listed even
// when the header query finds nothing.
void TfrmPedidoConsulta::carrega(qint64 numped)
{
    // The inner join leaves out an item whose product code is not in cadprod. The column order
    // matters, because the cells below are read by position.
    const QList<QSqlRecord> itens =
        Db::rows(QStringLiteral("select pedidoitens.codprod, cadprod.descricao, pedidoitens.punit, pedidoitens.qt,"
                                " pedidoitens.vlliq from pedidoitens join cadprod"
                                " on pedidoitens.codprod = cadprod.codprod"
                                " where pedidoitens.numped = ? order by pedidoitens.coditem"),
                 {numped});
    // Removes the rows but keeps the column titles, which clear() would drop as well.
    qryItens->setRowCount(0);
    for (const QSqlRecord &r : itens) {
        // Cells follow the order of the titles set in the constructor: code, description, price,
        // quantity, total. Quantities get three decimals through their own mask, while price and
        // total use FormatarValor().
        qryItens->appendRow({celula(r.value(0).toString(), true), celula(r.value(1).toString(), false),
                             celula(FormatarValor(r.value(2).toDouble()), true),
                             celula(FormatFloat(QStringLiteral("##,##0.000"), r.value(3).toDouble()), true),
                             celula(FormatarValor(r.value(4).toDouble()), true)});
    }

    const auto p = Db::first(QStringLiteral("select pedido.numped, pedido.dtpedido, pedido.dtfatura,"
                                            " cadcliente.cliente, pedido.vlliquido from cadcliente join pedido"
                                            " on cadcliente.codcli = pedido.codcli where pedido.numped = ?"),
                             {numped});
    // No row means that the order, or its customer in cadcliente, was not found; the header labels
    // then stay empty.
    if (!p)
        return;
    lblPedido->setText(p->value(0).toString());
    lblDtPedido->setText(dataBr(p->value(1)));
    lblDtFaturamento->setText(dataBr(p->value(2)));
    lblCliente->setText(p->value(3).toString());
    lblValor->setText(FormatarValor(p->value(4).toDouble()));
}

// The base constructor has already built and loaded the window, so only the object name is
// replaced here.
TfrmPedidoConsulta2::TfrmPedidoConsulta2(qint64 numped, QWidget *owner) : TfrmPedidoConsulta(numped, owner)
{
    setObjectName(QStringLiteral("frmPedidoConsulta2"));
}
