/*
 * Builds the common frame of the text-label screens and handles the user's label queue, the rows
 * of etiquetas whose CodUsur is DonoDaFila(). A derived screen puts its widgets in m_corpo, lists
 * its input fields in m_campos and supplies AtualizaLista, which is called after the queue may
 * have changed. habilita switches between typing and waiting for a new batch.
 */
#include "telaetiquetatexto.h"

#include "etiquetas.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/textpage.h"
#include "shell/gradelista.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TelaEtiquetaTexto::TelaEtiquetaTexto(const QString &titulo, const QString &linhaTitulo, QWidget *owner)
    : TfrmModelo(owner)
{
    setWindowTitle(titulo);
    resize(760, 560);
    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnCancela = CriaBotao(Panel1, "btnCancela", QStringLiteral("Cancela"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(btnNovo);
    top->addWidget(btnCancela);
    top->addStretch(1);
    top->addWidget(btnSair);

    auto *raiz = new QVBoxLayout(Panel2);
    auto *cab = new QLabel(linhaTitulo);
    cab->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = cab->font();
    f.setBold(true);
    cab->setFont(f);
    raiz->addWidget(cab);
    // Left empty here; it keeps a place between the title and the grid for the derived screen's
    // widgets.
    m_corpo = new QVBoxLayout;
    raiz->addLayout(m_corpo);
    grdEtiquetas = new GradeLista;
    grdEtiquetas->setObjectName(QStringLiteral("grdEtiquetas"));
    grdEtiquetas->setContextMenuPolicy(Qt::CustomContextMenu);
    raiz->addWidget(grdEtiquetas, 1);

    connect(btnNovo, &QPushButton::clicked, this, &TelaEtiquetaTexto::btnNovoClick);
    connect(btnCancela, &QPushButton::clicked, this, &TelaEtiquetaTexto::btnCancelaClick);
    connect(btnSair, &QPushButton::clicked, this, &TelaEtiquetaTexto::btnSairClick);
    connect(grdEtiquetas, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The menu lives only for this click: exec waits for the choice, so the deletion has run
        // before it is destroyed.
        QMenu m;
        m.addAction(QStringLiteral("Excluir"), this, [this] { ExcluirClick(); });
        m.exec(grdEtiquetas->viewport()->mapToGlobal(p));
    });
}

void TelaEtiquetaTexto::habilita(bool digitando)
{
    // The fields and Cancela go the opposite way to Novo. The constructor does not call this, so
    // the derived screen sets the starting state once m_campos is filled.
    for (QWidget *w : std::as_const(m_campos))
        w->setEnabled(digitando);
    btnNovo->setEnabled(!digitando);
    btnCancela->setEnabled(digitando);
}

void TelaEtiquetaTexto::btnNovoClick()
{
    // A new batch starts from an empty queue; the labels still queued are
    // only thrown away when the person says so.
    const bool tem = Db::first(QStringLiteral("SELECT 1 FROM etiquetas WHERE CodUsur = ? LIMIT 1"), {DonoDaFila()}).has_value();
    // Answering no keeps the old labels, and the new batch is added to them.
    if (tem && Dialogs::question(QStringLiteral("Deseja excluir as etiquetas"), QStringLiteral("Atenção")))
        LimpaFilaDoUsuario();
    // The fields are enabled before AoNovo, since a disabled widget cannot take the focus.
    habilita(true);
    AoNovo();
    AtualizaLista();
}

void TelaEtiquetaTexto::btnCancelaClick()
{
    // Only the typing ends; labels already queued stay.
    habilita(false);
}

void TelaEtiquetaTexto::btnSairClick()
{
    const bool tem = Db::first(QStringLiteral("SELECT 1 FROM etiquetas WHERE CodUsur = ? LIMIT 1"), {DonoDaFila()}).has_value();
    if (tem && Dialogs::question(QStringLiteral("Deseja excluir as etiquetas"), QStringLiteral("Atenção")))
        LimpaFilaDoUsuario();
    // The screen closes whichever answer was given.
    close();
}

void TelaEtiquetaTexto::ExcluirClick()
{
    const QSqlRecord r = grdEtiquetas->registroAtual();
    // An empty record means no current row, so nothing is deleted.
    if (r.isEmpty())
        return;
    // By the product's code: a reference may belong to more than one product.
    Db::exec(QStringLiteral("DELETE FROM etiquetas WHERE CodUsur = ? AND codprod = ?"),
             {DonoDaFila(), r.value(QStringLiteral("codprod"))});
    AtualizaLista();
}

void TelaEtiquetaTexto::AbreRelatorio(TextPrinter &tp, const QString &titulo)
{
    // Page size, accents and title are set before abrir starts the report.
    tp.setPageSize(66, 96);
    tp.setSemAcento(true);
    tp.setTitle(titulo);
    tp.abrir();
}
