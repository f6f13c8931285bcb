/*
 * Searches receipts and sends the chosen one to the receipt screen, or cancels it on the spot.
 * Typing and changing the filter both end in pesquisa(), which reloads the grid with the dates and
 * flags that the row colours, the strike-out and aberto() depend on. The double click and the two
 * menu actions work on the grid's current row. Opening a receipt closes this window, while
 * cancelling reloads the list and keeps it open.
 */
#include "tfrmprocrecibo.h"

#include "recibo.h"
#include "tfrmrecibo.h"

#include "platform/dialogs.h"
#include "platform/like.h"
#include "platform/routines.h"
#include "shell/fieldbinding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Anything but S counts as not cancelled, a NULL included, since it reads as an empty text.
bool cancelado(const QSqlRecord &r)
{
    return r.value(QStringLiteral("cancelado")).toString() == QLatin1String("S");
}

// Open means neither settled nor cancelled; both menu actions rely on this test of the loaded row.
bool aberto(const QSqlRecord &r)
{
    return r.value(QStringLiteral("dtquitacao")).isNull() && !cancelado(r);
}

// Cancelled receipts are struck out.
class RiscaCancelados : public QStyledItemDelegate
{
public:
    RiscaCancelados(GradeLista *grade) : QStyledItemDelegate(grade), m_grade(grade) {}

protected:
    // The base call fills the option first, so the strike-out is added to the final font instead
    // of being overwritten. The record is looked up by the index's row, which holds while the grid
    // shows modelo() directly, without a proxy that reorders rows.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (cancelado(m_grade->modelo()->registro(index.row())))
            option->font.setStrikeOut(true);
    }

private:
    GradeLista *m_grade;
};

} // namespace

TfrmProcRecibo::TfrmProcRecibo(TfrmRecibo *recibo) : TfrmListaModelo(recibo), m_recibo(recibo)
{
    setObjectName(QStringLiteral("frmProcRecibo"));
    setWindowTitle(QStringLiteral("Localiza Recibo"));
    resize(760, 480);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    cbxFiltro = new QComboBox(Panel1);
    cbxFiltro->setObjectName(QStringLiteral("cbxFiltro"));
    // pesquisa() tests for index 1 to search by number, so the order of these two items matters.
    cbxFiltro->addItems({QStringLiteral("Cliente"), QStringLiteral("Nº Recibo")});
    edtPesquisa = new QLineEdit(Panel1);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    ForcaMaiusculas(edtPesquisa);
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(new QLabel(QStringLiteral("Filtro:"), Panel1));
    top->addWidget(cbxFiltro);
    top->addWidget(edtPesquisa, 1);
    top->addWidget(btnSair);

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("Clique com o botão direito do mouse e quite o recibo"));
    DBGrid1->setColunas({{QStringLiteral("codcli"), QStringLiteral("Código")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("codrecibo"), QStringLiteral("Recibo")},
                         {QStringLiteral("dtrecibo"), QStringLiteral("Data")}});
    // Rows with a dtquitacao get blue; the others pass an invalid QColor, which sets no colour.
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        return ModeloLista::Cores{{}, r.value(QStringLiteral("dtquitacao")).isNull() ? QColor() : QColor(Qt::blue)};
    });
    // A view does not take ownership of its delegate; the grid passed as parent is what deletes
    // it.
    DBGrid1->setItemDelegate(new RiscaCancelados(DBGrid1));
    (new QVBoxLayout(Panel2))->addWidget(DBGrid1);
    PopupMenu1 = new QMenu(DBGrid1);
    QuitarRecibo1 = PopupMenu1->addAction(QStringLiteral("Quitar Recibo"));
    QuitarRecibo1->setObjectName(QStringLiteral("QuitarRecibo1"));
    Cancelar1 = PopupMenu1->addAction(QStringLiteral("Cancelar"));
    Cancelar1->setObjectName(QStringLiteral("Cancelar1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { pesquisa(); });
    // clear() emits nothing when the field is already empty, so the explicit pesquisa() is what
    // reloads the list for the new filter in that case.
    connect(cbxFiltro, &QComboBox::currentIndexChanged, this, [this] {
        edtPesquisa->clear();
        pesquisa();
    });
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });
    connect(QuitarRecibo1, &QAction::triggered, this, [this] { QuitarRecibo1Click(); });
    connect(Cancelar1, &QAction::triggered, this, [this] { Cancelar1Click(); });
    // Nothing above has fired a search yet, so the first list is loaded here.
    pesquisa();
}

// Both filters share one statement with a single placeholder; just the condition and the order
// change. dtquitacao and cancelado have no column in the grid but must stay in the SELECT, because
// the colours, the delegate and aberto() read them from the record.
void TfrmProcRecibo::pesquisa()
{
    // By number: a prefix of the number's text, so 1 finds 1, 10, 11, 100...
    const bool porNumero = cbxFiltro->currentIndex() == 1;
    const QString sql =
        QStringLiteral("SELECT c.codcli, c.cliente, r.codrecibo, r.dtrecibo, r.dtquitacao, r.cancelado"
                       " FROM recibo r JOIN cadcliente c ON c.codcli = r.codcliente WHERE ")
        + (porNumero ? QStringLiteral("CAST(r.codrecibo AS CHAR) LIKE ?") : QStringLiteral("c.cliente LIKE ?"))
        + QLatin1String(kLikeEscape)
        + (porNumero ? QStringLiteral(" ORDER BY r.codrecibo") : QStringLiteral(" ORDER BY c.cliente, r.codrecibo"));
    DBGrid1->carregaOuAvisa(sql, {PadraoPrefixo(edtPesquisa->text())});
}

// Opens the receipt for editing whatever its state; aberto() is not consulted here.
void TfrmProcRecibo::DBGrid1DblClick()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    m_recibo->AbreRecibo(r.value(QStringLiteral("codrecibo")).toInt(), TfrmRecibo::Abertura::Edicao);
    close();
}

void TfrmProcRecibo::QuitarRecibo1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    // Settling needs an open receipt. The refusal leaves the search on screen, so another row can
    // be picked.
    if (!aberto(r)) {
        Bipe();
        Dialogs::warning(QStringLiteral("Este recibo já está quitado ou cancelado."));
        return;
    }
    m_recibo->AbreRecibo(r.value(QStringLiteral("codrecibo")).toInt(), TfrmRecibo::Abertura::Quitacao);
    close();
}

// A declined question ends quietly. A receipt that is not open, and a Cancela() that returns
// anything but Feito, both fall through to the beep and the warning at the end.
void TfrmProcRecibo::Cancelar1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    const int codrecibo = r.value(QStringLiteral("codrecibo")).toInt();
    if (aberto(r)) {
        if (!Dialogs::question(QStringLiteral("Deseja cancelar este recibo?")))
            return;
        if (Recibo::Cancela(codrecibo) == Recibo::Resultado::Feito) {
            // The reload would lose the current row, so its number is kept first. Cancelled
            // receipts still match the query, which puts the cursor back on the same place in the
            // list.
            const int linha = DBGrid1->linhaAtual();
            pesquisa();
            DBGrid1->setCurrentIndex(DBGrid1->model()->index(linha, 0));
            return;
        }
    }
    Bipe();
    Dialogs::warning(QStringLiteral("Este recibo já está quitado ou cancelado."));
}
