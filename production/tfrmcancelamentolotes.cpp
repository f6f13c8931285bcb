/*
 * Lists the loads that are neither closed nor tied to a production order and cancels the one
 * picked through the grid's context menu. The constructor builds the grid and fills it with
 * Atualiza; CancelarLote takes the current row, asks for confirmation and leaves the cancelling
 * itself to CancelaLote.
 */
#include "tfrmcancelamentolotes.h"

#include "production/carga.h"
#include "production/estrutura.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCancelamentoLotes::TfrmCancelamentoLotes(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCancelamentoLotes"));
    setWindowTitle(QStringLiteral("Cancelamento de Lotes"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch(1);
    top->addWidget(btnSair);
    grdLotes = new GradeLista(Panel2);
    grdLotes->setObjectName(QStringLiteral("grdLotes"));
    grdLotes->setColunas({{QStringLiteral("codlote"), QStringLiteral("Cód. Lote")}, {QStringLiteral("lote"), QStringLiteral("Lote")}});
    grdLotes->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(grdLotes);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(grdLotes, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu m;
        m.addAction(QStringLiteral("Cancelar Lote"), this, [this] { CancelarLote(); });
        // The point arrives in viewport coordinates, so it is mapped from the viewport. The menu
        // lives on the stack, which works because exec returns only when it has closed.
        m.exec(grdLotes->viewport()->mapToGlobal(p));
    });
    Atualiza();
}

void TfrmCancelamentoLotes::Atualiza()
{
    // IFNULL makes a null codos count as 0, so both mean that no order was generated.
    grdLotes->carrega(QStringLiteral("SELECT codlote, lote FROM cadlote WHERE dtconclusao IS NULL AND IFNULL(codos, 0) = 0"
                                     " ORDER BY lote, codlote"));
}

void TfrmCancelamentoLotes::CancelarLote()
{
    const QSqlRecord r = grdLotes->registroAtual();
    if (r.isEmpty()) {
        Dialogs::warning(QStringLiteral("Não há lotes a serem cancelados."), QStringLiteral("Atenção"));
        return;
    }
    if (!Dialogs::question(QStringLiteral("Deseja cancelar esse lote?"), QStringLiteral("Atenção")))
        return;
    try {
        CancelaLote(r.value(QStringLiteral("codlote")).toInt());
    } catch (const RecusaProducao &e) {
        Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
    }
    // Runs after a refusal too, as the row may have changed since the grid was read.
    Atualiza();
}
