/*
 * Lists customers by name and produces a collection letter for the current one from a pop-up menu.
 * SearchList supplies the search box, grid and labels, which are laid out here in the dialog's own
 * panel. A right click opens the menu, its action takes the customer's name from the current row,
 * CartaCobranca::Para() builds the letter with today's date, and mostraCarta presents it.
 */
#include "tfrmcartacobranca.h"

#include "platform/clock.h"
#include "platform/printcheck.h"
#include "shell/searchdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmCartaCobranca::TfrmCartaCobranca(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCartaCobranca"));
    setWindowTitle(QStringLiteral("Carta de Cobrança"));
    resize(640, 480);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch(1);
    top->addWidget(btnSair);

    lista = new SearchList(Panel2);
    lista->setTable(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    lista->addColumn(QStringLiteral("codcli"), QStringLiteral("Código"));
    lista->addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    lista->addSearchColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"),
                           QStringLiteral("Digite o nome do cliente desejado:"));
    // Edit1 and DBGrid1 are second names for widgets that SearchList made, not new ones; a change
    // through either name reaches the same widget.
    Edit1 = lista->edtPesquisa;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    DBGrid1 = lista->DBGrid1;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(lista->lblPesquisa);
    corpo->addWidget(Edit1);
    corpo->addWidget(DBGrid1, 1);
    corpo->addWidget(lista->lblQuantidade);
    corpo->addWidget(new QLabel(
        QStringLiteral("Para imprimir a carta de cobrança clique com o botão direito sobre o cliente desejado"), Panel2));

    PopupMenu1 = new QMenu(DBGrid1);
    EmitirCartadeCobrana1 = PopupMenu1->addAction(QStringLiteral("Emitir Carta de Cobrança"));
    EmitirCartadeCobrana1->setObjectName(QStringLiteral("EmitirCartadeCobrana1"));
    // Without this policy Qt does not emit customContextMenuRequested, and the menu would not
    // open.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area such as a table view reports the position relative to its viewport, so the
    // viewport has to do the conversion to screen coordinates.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(EmitirCartadeCobrana1, &QAction::triggered, this, [this] { EmitirCartadeCobrana1Click(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);

    // Held in a std::function so that the preview, which blocks in exec(), can be replaced by
    // another receiver of the letter.
    mostraCarta = [this](const CartaCobranca &c) {
        if (PrintCheck::enabled())
            PrintCheck::record(c.documentTitle(), c.faltas(), {c.textos()});
        TextPreviewDialog preview(c, this);
        preview.exec();
    };
    lista->refresh();
}

void TfrmCartaCobranca::EmitirCartadeCobrana1Click()
{
    const QModelIndex atual = DBGrid1->currentIndex();
    // With no current row the name is empty and the letter is still built and shown.
    const QString cliente =
        atual.isValid() ? lista->valueAt(atual.row(), QStringLiteral("cliente")).toString() : QString();
    mostraCarta(CartaCobranca::Para(cliente, Clock::today()));
}
