/*
 * Finds an order by number, copies its lines into the label queue (table etiquetas) and lets the
 * user change the price and quantity of the queued rows or delete them. Leaving the number field
 * sets m_numped, on which both the list and the insertion depend; 0 means no order found. Choosing
 * a row sets m_editando to its codetiqueta and opens the edit panel, and saving, cancelling or
 * deleting brings it back to 0. The statements here that list, update or delete queue rows also
 * filter by DonoDaFila(), so they stay within one owner's queue.
 */
#include "tfrmimportador.h"

#include "banking/recusa.h"
#include "etiquetas.h"
#include "followup/comum.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/gradelista.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
}

TfrmImportador::TfrmImportador(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmImportador"));
    setWindowTitle(QStringLiteral("IMPORTAR ORÇAMENTO"));
    resize(760, 520);
    btnInserir = CriaBotao(Panel1, "btnInserir", QStringLiteral("Inserir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair [ESC]"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(btnInserir);
    top->addStretch(1);
    top->addWidget(btnSair);

    auto *corpo = new QVBoxLayout(Panel2);
    auto *cab = new QGridLayout;
    edtOrcamento = new QLineEdit(QStringLiteral("0"));
    edtOrcamento->setObjectName(QStringLiteral("edtOrcamento"));
    DeclaraCampoNumero(edtOrcamento, RegraNumero::codigoDe(9), QStringLiteral("ORÇAMENTO:"));
    auto rotulo = [](const char *nome) {
        auto *l = new QLabel;
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    lblCliente = rotulo("lblCliente");
    lblData = rotulo("lblData");
    lblValor = rotulo("lblValor");
    cab->addWidget(new QLabel(QStringLiteral("ORÇAMENTO:")), 0, 0);
    cab->addWidget(edtOrcamento, 0, 1);
    cab->addWidget(new QLabel(QStringLiteral("Cliente:")), 1, 0);
    cab->addWidget(lblCliente, 1, 1, 1, 3);
    cab->addWidget(new QLabel(QStringLiteral("Data:")), 2, 0);
    cab->addWidget(lblData, 2, 1);
    cab->addWidget(new QLabel(QStringLiteral("Valor:")), 2, 2);
    cab->addWidget(lblValor, 2, 3);
    corpo->addLayout(cab);
    grdItens = new GradeLista;
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->setColunas({{QStringLiteral("referencia"), QStringLiteral("Referência")},
                          {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                          {QStringLiteral("prunit"), QStringLiteral("Preço"), QStringLiteral("##,##0.00")},
                          {QStringLiteral("quantidade"), QStringLiteral("Quantidade")}});
    corpo->addWidget(grdItens, 1);

    pnlEdicao = new QFrame;
    pnlEdicao->setObjectName(QStringLiteral("pnlEdicao"));
    auto *ed = new QGridLayout(pnlEdicao);
    ed->addWidget(new QLabel(QStringLiteral("EDIÇÃO DE PREÇOS E QUANTIDADES")), 0, 0, 1, 4);
    edtPreco = new QLineEdit;
    edtPreco->setObjectName(QStringLiteral("edtPreco"));
    edtQuantidade = new QLineEdit;
    edtQuantidade->setObjectName(QStringLiteral("edtQuantidade"));
    ed->addWidget(new QLabel(QStringLiteral("Preço:")), 1, 0);
    ed->addWidget(edtPreco, 1, 1);
    ed->addWidget(new QLabel(QStringLiteral("Quantidade:")), 1, 2);
    ed->addWidget(edtQuantidade, 1, 3);
    btnSalvar = CriaBotao(pnlEdicao, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(pnlEdicao, "btnCancelar", QStringLiteral("Cancelar"));
    btnExcluir = CriaBotao(pnlEdicao, "btnExcluir", QStringLiteral("Excluir"));
    ed->addWidget(btnSalvar, 2, 1);
    ed->addWidget(btnCancelar, 2, 2);
    ed->addWidget(btnExcluir, 2, 3);
    corpo->addWidget(pnlEdicao);
    pnlEdicao->hide();

    AoSairDoCampo(edtOrcamento, [this](QWidget *) { edtOrcamentoExit(); });
    // Leaving the quantity saves the row, except on the way to Cancelar or Excluir: the focus
    // moves before the click is handled, so without this test the row would be saved before it
    // could be cancelled or deleted. When the focus goes to Salvar, this exit already saves, and a
    // click that follows finds m_editando at 0 and does nothing.
    AoSairDoCampo(edtQuantidade, [this](QWidget *proximo) {
        if (proximo != btnCancelar && proximo != btnExcluir && pnlEdicao->isVisible())
            btnSalvarClick();
    });
    connect(grdItens, &GradeLista::escolhido, this, [this] { EditaLinha(); });
    connect(btnInserir, &QPushButton::clicked, this, &TfrmImportador::btnInserirClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmImportador::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmImportador::btnCancelarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmImportador::btnExcluirClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
}

// Text without a usable number becomes 0. The inner joins mean that an order lacking items or a
// customer record counts as not found, just like one whose Estatistica is not 'S'. In those cases
// m_numped becomes 0 and the labels are cleared, so nothing of the previous order stays on screen.
void TfrmImportador::edtOrcamentoExit()
{
    const qint64 numped = SomenteNumeros(edtOrcamento->text()).toLongLong();
    const auto q = Db::first(
        QStringLiteral("SELECT p.numped, p.dtpedido, c.cliente, ") + Db::somaExata(QStringLiteral("i.vlliq")) + QStringLiteral(" AS TotalLiquido"
                       " FROM pedido AS p JOIN cadcliente AS c ON p.codcli = c.codcli"
                       " JOIN pedidoitens AS i ON i.numped = p.numped"
                       " WHERE p.Estatistica = 'S' AND p.numped = ? GROUP BY p.numped, p.dtpedido, c.cliente"),
        {numped});
    m_numped = q ? int(numped) : 0;
    lblCliente->setText(q ? q->value(QStringLiteral("cliente")).toString() : QString());
    lblData->setText(q ? q->value(QStringLiteral("dtpedido")).toDate().toString(QStringLiteral("dd/MM/yyyy")) : QString());
    lblValor->setText(q ? FormatFloat(QStringLiteral("##,##0.00"), q->value(QStringLiteral("TotalLiquido")).toDouble())
                        : QString());
    AtualizaLista();
}

// Ordering by codetiqueta keeps rows in place when their price or quantity changes; btnSalvarClick
// relies on this to select the same row again by its position.
void TfrmImportador::AtualizaLista()
{
    grdItens->carrega(QStringLiteral("SELECT e.codetiqueta, e.referencia, c.descricao, e.prunit, e.quantidade"
                                     " FROM etiquetas AS e JOIN cadprod AS c ON c.codprod = e.codprod"
                                     " WHERE e.numped = ? AND e.CodUsur = ? ORDER BY e.codetiqueta"),
                      {m_numped, DonoDaFila()});
}

// Works on the last order found, not on the text now in the field. An order line of 2.5 pieces
// asks for 3 labels, and a product on two order lines gives two entries.
void TfrmImportador::btnInserirClick()
{
    if (m_numped == 0) {
        Dialogs::warning(QStringLiteral("Orçamento não encontrado."), kAtencao);
        edtOrcamento->setFocus();
        return;
    }
    // Lines with no quantity to label (returned goods) are left out; a
    // fraction of a piece takes one label.
    const QList<QSqlRecord> linhas =
        Db::rows(QStringLiteral("SELECT i.codprod, c.Referencia, CEILING(i.qt) AS qt FROM pedidoitens AS i"
                                " JOIN cadprod AS c ON c.codprod = i.codprod WHERE i.numped = ? AND i.qt > 0"
                                " ORDER BY i.codprod"),
                 {m_numped});
    QList<LinhaFila> fila;
    for (const QSqlRecord &r : linhas) {
        LinhaFila l;
        l.codprod = r.value(0).toInt();
        l.referencia = r.value(1).toString();
        // The order's price is not used; the entry is handed over with 0 and a price can be typed
        // in the edit panel.
        l.prunit = 0;
        l.quantidade = r.value(2).toLongLong();
        l.numped = m_numped;
        fila << l;
    }
    InsereNaFila(fila);
    AtualizaLista();
}

// The row's key is kept in m_editando and the grid is disabled, so the current row cannot be
// changed there while the panel is open.
void TfrmImportador::EditaLinha()
{
    const QSqlRecord r = grdItens->registroAtual();
    if (r.isEmpty())
        return;
    m_editando = r.value(QStringLiteral("codetiqueta")).toInt();
    edtPreco->setText(FormatFloat(QStringLiteral("##,##0.00"), r.value(QStringLiteral("prunit")).toDouble()));
    edtQuantidade->setText(r.value(QStringLiteral("quantidade")).toString());
    grdItens->setEnabled(false);
    pnlEdicao->show();
    edtPreco->setFocus();
}

// m_editando is cleared before the panel is hidden: hiding a focused field moves the focus, and an
// exit from the quantity at that moment must find nothing to save.
void TfrmImportador::FechaEdicao()
{
    m_editando = 0;
    grdItens->setEnabled(true);
    pnlEdicao->hide();
}

// Price and quantity are both read before the UPDATE, so a refusal of either leaves the row
// unchanged and the panel open with what was typed.
void TfrmImportador::btnSalvarClick()
{
    if (m_editando == 0)
        return;
    try {
        const LeituraNumero lido = LeDinheiro(edtPreco->text(), QStringLiteral("Preço:"));
        // A blank price reads as ok but vazio and gets the message built here; text that cannot be
        // read brings the reader's own message.
        if (!lido.ok || lido.vazio)
            throw Recusa(lido.ok ? QStringLiteral("\"Preço:\" deve ser um valor não negativo: \"%1\" não serve.")
                                       .arg(edtPreco->text())
                                 : lido.mensagem);
        const double preco = lido.valor;
        const qint64 qt = LeQuantidadeEtiquetas(edtQuantidade->text(), QStringLiteral("Quantidade:"));
        Db::exec(QStringLiteral("UPDATE etiquetas SET prunit = ?, quantidade = ? WHERE codetiqueta = ? AND CodUsur = ?"),
                 {preco, qt, m_editando, DonoDaFila()});
    } catch (const Recusa &e) {
        Dialogs::warning(e.mensagem(), kAtencao);
        return;
    }
    // The position is taken before the reload replaces the rows. If the list came back shorter,
    // say 2 rows with position 2 remembered, the test below skips the selection.
    const int linha = grdItens->linhaAtual();
    FechaEdicao();
    AtualizaLista();
    if (linha >= 0 && linha < grdItens->quantidade())
        grdItens->selectRow(linha);
}

void TfrmImportador::btnCancelarClick()
{
    FechaEdicao();
}

// With no row being edited the question is not even asked. Answering no leaves the panel open on
// the same row.
void TfrmImportador::btnExcluirClick()
{
    if (m_editando == 0 || !Dialogs::question(QStringLiteral("Deseja excluir este item?"), kAtencao))
        return;
    Db::exec(QStringLiteral("DELETE FROM etiquetas WHERE codetiqueta = ? AND CodUsur = ?"), {m_editando, DonoDaFila()});
    FechaEdicao();
    AtualizaLista();
}
