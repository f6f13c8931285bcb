/*
 * Lists the saved entry notes that have no posting date and posts the one the user picks. A double
 * click in the note list loads that note's items and stores its key in m_numtransent, which the
 * posting button then uses. abreListas reloads both grids and drops the choice, at start and after
 * a posting attempt that succeeds or is refused, so a note has to be picked again before the next
 * one.
 */
#include "tfrmatualizanfentrada.h"
#include "notaentrada.h"

#include "retornonegociado.h"

#include "paginanota.h"

#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The items of the saved notes still to post: a note another station is
// still typing is none of them.
QString Itens()
{
    // The text ends inside the WHERE clause, so callers can append either an ORDER BY or a further
    // AND condition. The alias n has to stay, because NotaEntradaSalva builds its condition on it.
    return QStringLiteral("SELECT i.codprod, p.descricao, i.prcompra, i.qtent, i.vltotalnf FROM nfentradasitens i"
                          " JOIN nfentradas n ON n.numtransent = i.numtransent"
                          " JOIN cadprod p ON p.codprod = i.codprod"
                          " WHERE n.dtatualizacao IS NULL AND ")
        + NotaEntradaSalva(QStringLiteral("n"));
}

} // namespace

TfrmAtualizaNFEntrada::TfrmAtualizaNFEntrada(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmAtualizaNFEntrada"));
    setWindowTitle(QStringLiteral("Atualização de Estoque - Nota de Entrada"));
    resize(900, 560);

    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *barra = new QHBoxLayout(Panel1);
    barra->addStretch(1);
    barra->addWidget(btnSair);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(PageControl1);

    auto *lista = new QWidget(PageControl1);
    lista->setObjectName(QStringLiteral("TabSheet1"));
    DBGrid1 = new GradeLista(lista);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas(ColunasNotas());
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on the note list matters just when the list is empty: it then warns and stays
    // on the first tab.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this] {
        if (DBGrid1->quantidade() == 0) {
            Dialogs::warning(QStringLiteral("Selecione antes uma das notas para que o sistema lhe mostre os itens."));
            PageControl1->setCurrentIndex(0);
        }
    });
    auto *l1 = new QVBoxLayout(lista);
    l1->addWidget(DBGrid1);
    PageControl1->addTab(lista, QStringLiteral("Notas a Atualizar"));

    // The page comes back with its own button and item grid; the two members below are shortcuts
    // to them, so the signals can be connected here.
    m_pagina = CriaPaginaNota(PageControl1, QStringLiteral("Atualiza Estoque"), "btnAtualizaEstoque",
                              {{QStringLiteral("codprod"), QStringLiteral("Código")},
                               {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                               {QStringLiteral("prcompra"), QStringLiteral("Pr. Compra"), QStringLiteral("##,##0.00")},
                               {QStringLiteral("qtent"), QStringLiteral("Qtde"), QStringLiteral("##,##0.000")},
                               {QStringLiteral("vltotalnf"), QStringLiteral("Total"), QStringLiteral("##,##0.00")}});
    btnAtualizaEstoque = m_pagina.botao;
    DBGrid2 = m_pagina.itens;

    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });
    connect(btnAtualizaEstoque, &QPushButton::clicked, this, [this] { btnAtualizaEstoqueClick(); });

    // Has to come after both grids and the page exist, since it fills the first two and clears the
    // third.
    abreListas();
    // Opens on the item page, which at this point shows the items of all pending notes together.
    PageControl1->setCurrentIndex(1);
}

void TfrmAtualizaNFEntrada::abreListas()
{
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT n.numtransent, n.dtentrada, n.dtemissao, n.numnota, n.vltotalnf,"
                                           " n.codfornec, f.fornecedor FROM nfentradas n"
                                           " JOIN cadfornec f ON f.codfornec = n.codfornec"
                                           " WHERE n.dtatualizacao IS NULL AND ")
                            + NotaEntradaSalva(QStringLiteral("n")) + QStringLiteral(" ORDER BY n.dtentrada, n.numtransent"));
    // Until a note is chosen, the items of every note still to post.
    DBGrid2->carregaOuAvisa(Itens() + QStringLiteral(" ORDER BY p.descricao"));
    // The item grid now mixes several notes, so no key may remain: with 0, AtualizaEstoque asks
    // for a note instead of posting the earlier one.
    m_numtransent = 0;
    m_pagina.limpa();
}

// Turns the current row into the chosen note. The key is held in a local until the items have
// loaded, and becomes the choice only if there are some.
void TfrmAtualizaNFEntrada::DBGrid1DblClick()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty()) {
        Dialogs::warning(QStringLiteral("Por favor, selecione uma nota que não esteja atualizada."));
        return;
    }
    const int k = r.value(QStringLiteral("numtransent")).toInt();
    const int n = DBGrid2->carregaOuAvisa(Itens()
                                              + QStringLiteral(" AND i.numtransent = ? ORDER BY p.descricao"),
                                          {k});
    // A note without items cannot be chosen. Clearing the key also drops an earlier choice, whose
    // items are no longer in the grid.
    if (n == 0) {
        Dialogs::warning(QStringLiteral("Esta nota não contém itens a serem atualizados."));
        m_numtransent = 0;
        return;
    }
    m_numtransent = k;
    m_pagina.mostra(r);
    PageControl1->setCurrentIndex(1);
}

void TfrmAtualizaNFEntrada::btnAtualizaEstoqueClick()
{
    // With no pending notes there is nothing to choose, so the click is ignored without a message.
    if (DBGrid1->quantidade() == 0)
        return;
    AtualizaEstoque();
}

void TfrmAtualizaNFEntrada::AtualizaEstoque()
{
    // The button posts exactly the note chosen in the list, with its items.
    if (m_numtransent <= 0) {
        Dialogs::warning(QStringLiteral("Por favor, selecione uma nota que não esteja atualizada."));
        PageControl1->setCurrentIndex(0);
        return;
    }
    // A second guard just before posting; a chosen note had items when it was picked.
    if (DBGrid2->quantidade() == 0) {
        Dialogs::warning(QStringLiteral("Não existem itens a serem atualizados."));
        return;
    }
    if (!Dialogs::question(QStringLiteral("Tem certeza de que quer atualizar o estoque?"), QStringLiteral("Perguta.")))
        return;
    // Only a refusal is handled here; an exception of another type passes on to the caller. The
    // refusal's own text is shown, then the lists are read again and the choice is dropped, so a
    // retry starts from current data.
    try {
        RetornoNegociado::PostaDepois(m_numtransent);
    } catch (const Extrato::Recusa &e) {
        Dialogs::warning(e.mensagem());
        abreListas();
        return;
    }
    // Reloads before the message, so the lists behind it are already up to date.
    abreListas();
    Dialogs::information(QStringLiteral("Estoque atualizado com sucesso. Não esqueça de conferir os custos do produto"
                                        " antes de iniciar qualquer venda."));
}
