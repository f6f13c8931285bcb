/*
 * Sets up the shared delivery screen as a list of orders by delivery date. EstiloDataEntrega
 * judges each row against today's date, and its answer is used twice: the grid's colour function
 * turns late rows red, and DelegadoEntrega strikes out delivered ones. After a search
 * DepoisDaPesquisa refreshes the count and total from the loaded rows. The print methods put a
 * smaller set of the columns on paper, at column numbers they share.
 */
#include "tfrmreldtentrega.h"

#include "platform/clock.h"
#include "platform/estilos.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "shell/quebratexto.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "platform/textointeiro.h"

#include <QLabel>
#include <QStyledItemDelegate>

namespace {

// Delivered orders struck out.
class DelegadoEntrega : public QStyledItemDelegate
{
public:
    // The grid is also the parent, so it deletes the delegate and m_grade stays valid for the
    // delegate's whole life. setItemDelegate alone would not take ownership.
    DelegadoEntrega(GradeLista *grade) : QStyledItemDelegate(grade), m_grade(grade) {}

protected:
    // Runs for each cell, but looks at the record of the whole row, so a delivered order is struck
    // out across all its columns.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // Has to come first: it fills in the option, font included, and would overwrite a
        // strike-out set before it.
        QStyledItemDelegate::initStyleOption(option, index);
        if (EstiloDataEntrega(m_grade->modelo()->registro(index.row()), Clock::today()).entregue)
            option->font.setStrikeOut(true);
    }

private:
    GradeLista *m_grade;
};
} // namespace

TfrmRelDtEntrega::TfrmRelDtEntrega(QWidget *owner)
    : TfrmControleEntregaModelo(
          owner, {"Edit1", QStringLiteral("Digite o nome  do Cliente:"), QStringLiteral("Selecione o Vendedor:"),
                  QStringLiteral("numped"), QStringLiteral("vlliquido"),
                  {{QStringLiteral("dtprevisao"), QStringLiteral("Previsão")},
                   {QStringLiteral("dtpedido"), QStringLiteral("Data")},
                   {QStringLiteral("dtfatura"), QStringLiteral("Faturamento")},
                   {QStringLiteral("DtEntrega"), QStringLiteral("Entrega")},
                   {QStringLiteral("tipopedido"), QStringLiteral("TP")},
                   {QStringLiteral("numped"), QStringLiteral("Pedido")},
                   {QStringLiteral("comanda"), QStringLiteral("Comanda")},
                   {QStringLiteral("codcli"), QStringLiteral("CodCli")},
                   {QStringLiteral("nomecliente"), QStringLiteral("Cliente")},
                   {QStringLiteral("vlentrada"), QStringLiteral("Vl. Entrada"), QStringLiteral("##,##0.00")},
                   {QStringLiteral("vlliquido"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}}})
{
    setObjectName(QStringLiteral("frmRelDtEntrega"));
    setWindowTitle(QStringLiteral("Relatório de Data de Entrega"));
    Edit1 = edtNome;
    lblQtde = DeclaraTotal("lblQtde", QStringLiteral("Quantidade:"));
    lblValor = DeclaraTotal("lblValor", QStringLiteral("Total:"));
    DBGrid1->setToolTip(QStringLiteral("Clique com o botão direito e dê baixa na entrega do pedido."));
    // Today's date is read at each call instead of being captured, so a window left open past
    // midnight judges lateness by the new day. Rows that are not late get an invalid QColor, which
    // names no colour.
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        return ModeloLista::Cores{{}, EstiloDataEntrega(r, Clock::today()).atrasado ? QColor(Qt::red) : QColor()};
    });
    DBGrid1->setItemDelegate(new DelegadoEntrega(DBGrid1));

    AcaoDoMenu("ConfirmarEntrega1", QStringLiteral("Confirmar Entrega"), &TfrmControleEntregaModelo::InformaDtEntrega);
    AcaoDoMenu("LocalizaPedido1", QStringLiteral("Localiza Pedido"), &TfrmControleEntregaModelo::LocalizaPedido);
    AcaoDoMenu("InformarValordeEntrada1", QStringLiteral("Informar Valor de Entrada"),
               &TfrmControleEntregaModelo::InformaValorEntrada);
    // Last, since the search's follow-up in DepoisDaPesquisa writes to lblQtde and lblValor, which
    // must exist by then.
    btnPesquisarClick();
}

TrechoSql TfrmRelDtEntrega::Selecao(const FiltroEntregas &f) const
{
    return SqlDatasEntrega(f);
}

// The count is padded to two digits: 7 shows as 07, while 123 stays 123.
void TfrmRelDtEntrega::DepoisDaPesquisa()
{
    // Count and total of the very orders listed, so the footer always
    // agrees with the grid.
    lblQtde->setText(QStringLiteral("%1").arg(DBGrid1->quantidade(), 2, 10, QLatin1Char('0')));
    lblValor->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("vlliquido"))));
}

// Moves the period around the order found, 30 days to each side, so that the new search can list
// it: an order of 15 June gives 16 May to 15 July.
void TfrmRelDtEntrega::Localizado(qint64 numped, const QDate &dtpedido)
{
    D1->setDate(dtpedido.addDays(-30));
    D2->setDate(dtpedido.addDays(30));
    // Back to the first option, so a choice left from an earlier search does not go on filtering
    // this one.
    RadioGroup2->setItemIndex(0);
    // The row can be selected only after the grid has been reloaded, hence the test of the
    // search's result first.
    if (btnPesquisarClick())
        VaiParaPedido(numped);
}

void TfrmRelDtEntrega::ImprimeTitulos(TextPrinter &rd)
{
    rd.impf(4, 1, QStringLiteral("Previsão"), k17);
    rd.impf(4, 10, QStringLiteral("Dt. Pedido"), k17);
    rd.impf(4, 20, QStringLiteral("Entrega"), k17);
    rd.impf(4, 30, QStringLiteral("TP"), k17);
    rd.impf(4, 33, QStringLiteral("Pedido"), k17);
    rd.impf(4, 43, QStringLiteral("Cliente"), k17);
    rd.impf(4, 80, QStringLiteral("Vl. Entrada"), k17);
    rd.impf(4, 90, QStringLiteral("Valor"), k17);
}

// Prints the texts at the columns of ImprimeTitulos; vlentrada and vlliquido are left to
// FigurasDaLinha.
void TfrmRelDtEntrega::ImprimeLinha(TextPrinter &rd, const QSqlRecord &r, double salaCliente, LinhasRelatorio &linhas)
{
    rd.impf(LinhaAtual, 1, TextoData(r.value(QStringLiteral("dtprevisao"))), k17);
    rd.impf(LinhaAtual, 10, TextoData(r.value(QStringLiteral("dtpedido"))), k17);
    rd.impf(LinhaAtual, 20, TextoData(r.value(QStringLiteral("DtEntrega"))), k17);
    rd.impf(LinhaAtual, 30, r.value(QStringLiteral("tipopedido")).toString(), k17);
    rd.impf(LinhaAtual, 33, r.value(QStringLiteral("numped")).toString(), k17);
    ImprimeCliente(rd, CortaEmColunas(r.value(QStringLiteral("nomecliente")).toString(), 30), salaCliente, linhas);
}

// One entry for each text of FigurasDaLinha, in the same order, at the columns of the Vl. Entrada
// and Valor headings.
QList<ColunasDeValores::Coluna> TfrmRelDtEntrega::ColunasDasFiguras() const
{
    return {{80, 9}, {90, 9}};
}

QStringList TfrmRelDtEntrega::FigurasDaLinha(const QSqlRecord &r) const
{
    return {FormatarCentavos(Centavos(r.value(QStringLiteral("vlentrada")).toDouble())),
            FormatarCentavos(Centavos(r.value(QStringLiteral("vlliquido")).toDouble()))};
}
