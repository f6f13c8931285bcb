/*
 * Takes back items of a billed order: an exchange is opened, an order is looked up, its items are
 * copied one by one to the returned list, and the whole is then processed or cancelled. Two
 * numbers carry the state, m_codTroca for the open exchange and m_numped for the order found, with
 * 0 meaning none. The order of use is btnNovoClick(), edtPedidoExit(), DevolverItemClick() as
 * often as needed, then btnSalvarClick() or btnCancelarClick(). The rules and the writing are in
 * Trocas; this form asks, shows the refusals it catches and reloads the lists.
 */
#include "tfrmtrocamercadoria.h"

#include "followup/pickerstroca.h"
#include "followup/trocas.h"

#include "platform/leituranumeros.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "shell/gradelista.h"
#include "shell/relatoriotexto.h"
#include "stock/extrato.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmTrocaMercadoria::TfrmTrocaMercadoria(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmTrocaMercadoria"));
    setWindowTitle(QStringLiteral("Troca de Mercadoria"));
    resize(900, 640);

    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *barra = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnNovo, btnSalvar, btnCancelar, btnSair})
        barra->addWidget(b);
    barra->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *detalhes = new QWidget(PageControl1);
    detalhes->setObjectName(QStringLiteral("tabDetalhes"));
    PageControl1->addTab(detalhes, QStringLiteral("Detalhes"));

    edtPedido = new QLineEdit(detalhes);
    edtPedido->setObjectName(QStringLiteral("edtPedido"));
    // Eighteen digits always fit a qint64, whose largest value has nineteen, so a typed number
    // cannot overflow in edtPedidoExit().
    edtPedido->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,18}")), edtPedido));
    edtPedido->setEnabled(false);
    DeclaraCampoNumero(edtPedido, RegraNumero::codigoDe(9), QStringLiteral("Pedido:"));
    lblValor = new QLabel(detalhes);
    lblValor->setObjectName(QStringLiteral("lblValor"));
    lblCliente = new QLabel(detalhes);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    lblEndereco = new QLabel(detalhes);
    lblEndereco->setObjectName(QStringLiteral("lblEndereco"));
    lblCidade = new QLabel(detalhes);
    lblCidade->setObjectName(QStringLiteral("lblCidade"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Pedido:"), edtPedido);
    form->addRow(QStringLiteral("Valor:"), lblValor);
    form->addRow(QStringLiteral("Cliente:"), lblCliente);
    form->addRow(QString(), lblEndereco);
    form->addRow(QString(), lblCidade);

    // The first name of each column must match a field of the query in edtPedidoExit(). That query
    // also brings coditem, which has no column here but is what DevolverItemClick() reads from the
    // current row.
    dbgItensPedido = CriaGradeLista(detalhes, "dbgItensPedido",
                                    {{QStringLiteral("codprod"), QStringLiteral("Código")},
                                     {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                     {QStringLiteral("und"), QStringLiteral("UND")},
                                     {QStringLiteral("qt"), QStringLiteral("Qtde"), QStringLiteral("#,##0.###")},
                                     {QStringLiteral("punit"), QStringLiteral("Preço"), QStringLiteral("##,##0.000")},
                                     {QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
    auto *devolver = new QAction(QStringLiteral("Devolver este item"), dbgItensPedido);
    devolver->setObjectName(QStringLiteral("DevolverItem"));
    // With this policy Qt builds the right-click menu from the actions added to the widget, so no
    // menu object is needed.
    dbgItensPedido->setContextMenuPolicy(Qt::ActionsContextMenu);
    dbgItensPedido->addAction(devolver);

    dbgDevolvidos = CriaGradeLista(detalhes, "dbgDevolvidos",
                                   {{QStringLiteral("CodProd"), QStringLiteral("Código")},
                                    {QStringLiteral("descricao"), QStringLiteral("Desecrição")},
                                    {QStringLiteral("UND"), QStringLiteral("UND")},
                                    {QStringLiteral("Qtde"), QStringLiteral("Qtde"), QStringLiteral("#,##0.###")},
                                    {QStringLiteral("PrVenda"), QStringLiteral("Preço"), QStringLiteral("##,##0.00")},
                                    {QStringLiteral("total"), QStringLiteral("Total"), QStringLiteral("##,##0.00")}});
    auto *excluir = new QAction(QStringLiteral("Excluir Item"), dbgDevolvidos);
    excluir->setObjectName(QStringLiteral("ExcluirItem"));
    dbgDevolvidos->setContextMenuPolicy(Qt::ActionsContextMenu);
    dbgDevolvidos->addAction(excluir);
    lblTotal = new QLabel(detalhes);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));

    auto *corpoTab = new QVBoxLayout(detalhes);
    corpoTab->addLayout(form);
    corpoTab->addWidget(dbgItensPedido, 1);
    corpoTab->addWidget(new QLabel(QStringLiteral("Itens Devolvidos"), detalhes));
    corpoTab->addWidget(dbgDevolvidos, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Total Devolução:"), detalhes));
    rodape->addWidget(lblTotal);
    corpoTab->addLayout(rodape);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(PageControl1);

    // QInputDialog returns a null string when the operator cancels, so a cancelled question
    // reaches DevolverItemClick() as empty text.
    pede = [this](const QString &titulo, const QString &pergunta) {
        return QInputDialog::getText(this, titulo, pergunta);
    };
    botoesAbertos(false);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(devolver, &QAction::triggered, this, [this] { DevolverItemClick(); });
    connect(excluir, &QAction::triggered, this, [this] { ExcluirItemClick(); });
    // Leaving the order for "Cancelar" gives up the exchange: no search opens.
    AoSairDoCampo(edtPedido, [this](QWidget *proximo) {
        if (proximo != btnCancelar)
            edtPedidoExit();
    });
}

// Switches the form between its two states: with an exchange open, the order field, Salvar and
// Cancelar work; otherwise Novo and Sair do. The click handlers read the state back from the
// enabled buttons, so it must be changed here and not button by button.
void TfrmTrocaMercadoria::botoesAbertos(bool aberta)
{
    btnNovo->setEnabled(!aberta);
    btnSair->setEnabled(!aberta);
    btnSalvar->setEnabled(aberta);
    btnCancelar->setEnabled(aberta);
    edtPedido->setEnabled(aberta);
}

// Forgets the order found but leaves the typed number and the returned items alone;
// edtPedidoExit() relies on this when a search fails, and the callers that start afresh clear the
// field themselves.
void TfrmTrocaMercadoria::limpaPedido()
{
    m_numped = 0;
    lblValor->clear();
    lblCliente->clear();
    lblEndereco->clear();
    lblCidade->clear();
    dbgItensPedido->limpa();
}

void TfrmTrocaMercadoria::btnNovoClick()
{
    if (!btnNovo->isEnabled())
        return;
    limpaPedido();
    edtPedido->clear();
    // The exchange gets its code before an order is known, since returned items are stored under
    // that code as they are added.
    m_codTroca = Trocas::AbreTroca();
    botoesAbertos(true);
    // Reloading under the new code removes the rows and total of the previous exchange, which stay
    // on screen after it was processed.
    atualizaDevolvidos();
    // Must come after botoesAbertos(true), because a disabled field cannot take the focus.
    edtPedido->setFocus();
}

// Looks up the typed order and fills the form, or opens the order search if none fits. A choice
// made in the search is put in the field and sent through this same method, so a picked order
// passes the same conditions as a typed one.
void TfrmTrocaMercadoria::edtPedidoExit()
{
    // An empty field is looked up as order 0, so leaving it blank takes the same path as an
    // unknown number.
    if (edtPedido->text().trimmed().isEmpty())
        edtPedido->setText(QStringLiteral("0"));
    const qint64 numped = edtPedido->text().toLongLong();
    // Only an order with a billing date, Estatistica 'S' and an existing customer is found; the
    // join drops an order whose customer is not registered.
    const auto p = Db::first(QStringLiteral("SELECT pedido.vlliquido, cadcliente.cliente, cadcliente.endereco,"
                                            " cadcliente.bairro, cadcliente.cidade, cadcliente.uf FROM pedido, cadcliente"
                                            " WHERE pedido.codcli = cadcliente.codcli AND pedido.dtfatura IS NOT NULL"
                                            " AND pedido.numped = ? AND pedido.Estatistica = 'S'"),
                             {numped});
    if (!p) {
        // Clearing first sets m_numped to 0, so if the search is closed without a choice, no item
        // can be returned and nothing can be processed against the order shown before.
        limpaPedido();
        Dialogs::warning(QStringLiteral("Não foi encontrado este pedido."));
        auto *procura = new TfrmProcPedido2(this);
        procura->setCallback([this](const QVariant &codigo) {
            edtPedido->setText(codigo.toString());
            edtPedidoExit();
        });
        procura->exec();
        // Nothing may be reset after the search closes, since its callback may already have loaded
        // an order into the form.
        return;
    }
    m_numped = numped;
    lblValor->setText(FormatarValor(p->value(0).toDouble()));
    lblCliente->setText(p->value(1).toString());
    lblEndereco->setText(p->value(2).toString() + QStringLiteral(" - ") + p->value(3).toString());
    lblCidade->setText(p->value(4).toString() + QStringLiteral(" - ") + p->value(5).toString());
    // Shows at most the first 1000 items by coditem; items whose product is not registered are
    // left out by the join.
    dbgItensPedido->carrega(QStringLiteral("SELECT i.coditem, i.codprod, c.descricao, c.und, i.qt, i.punit, i.vlliq"
                                           " FROM pedidoitens i JOIN cadprod c ON c.codprod = i.codprod"
                                           " WHERE i.numped = ? ORDER BY i.coditem LIMIT 1000"),
                            {numped});
}

// Reads the returned items again from the database after each change, so the list shows what is
// stored. A line total is rounded to cents: 0.125 at 9.90 is 1.2375 and shows as 1.24. The left
// join keeps an item whose product is no longer registered, with an empty description.
void TfrmTrocaMercadoria::atualizaDevolvidos()
{
    dbgDevolvidos->carrega(QStringLiteral("SELECT t.CodItemTr, t.CodProd, c.descricao, t.UND, t.Qtde, t.PrVenda,"
                                          " ROUND(t.Qtde * t.PrVenda, 2) total FROM trocaitens t"
                                          " LEFT JOIN cadprod c ON c.codprod = t.CodProd WHERE t.CodTroca = ?"
                                          " ORDER BY t.CodItemTr"),
                           {m_codTroca});
    lblTotal->setText(FormatarCentavos(Trocas::TotalCentavos(m_codTroca)));
}

void TfrmTrocaMercadoria::DevolverItemClick()
{
    const QSqlRecord r = dbgItensPedido->registroAtual();
    // Needs a selected row, an open exchange and an order that was found; otherwise the click does
    // nothing.
    if (r.isEmpty() || m_codTroca == 0 || m_numped == 0)
        return;
    const qint64 coditem = r.value(QStringLiteral("coditem")).toLongLong();
    try {
        // The search covers the items of all exchanges, not just this one, so an order item
        // returned in part cannot be returned a second time while that record exists. Throwing
        // here sends the message through the same handler as the refusals from Trocas.
        if (Db::scalar(QStringLiteral("SELECT 1 FROM trocaitens WHERE CodItem = ? LIMIT 1"), {coditem}).isValid())
            throw Recusa(QStringLiteral("Este item já foi devolvido."));
        QString digitado;
        // The quantity is asked for only if the quantity sold is above zero once converted by
        // Milesimos; otherwise LeQuantidade gets empty text, as after a cancelled question.
        if (Extrato::Milesimos(r.value(QStringLiteral("qt")).toDouble()) > 0)
            digitado = pede(QStringLiteral("Informe a quantidade de Troca"), QStringLiteral("Quantidade"));
        const double q = Trocas::LeQuantidade(digitado);
        Trocas::DevolveItemTroca(m_codTroca, m_numped, coditem, q);
    } catch (const Recusa &e) {
        Dialogs::warning(e.mensagem());
        return;
    }
    atualizaDevolvidos();
}

void TfrmTrocaMercadoria::ExcluirItemClick()
{
    const QSqlRecord r = dbgDevolvidos->registroAtual();
    // An enabled Salvar stands for an open exchange: after processing, the items are still listed
    // but can no longer be removed here.
    if (r.isEmpty() || !btnSalvar->isEnabled())
        return;
    if (!Dialogs::question(QStringLiteral("Deseja excluir este item?"), QStringLiteral("Atenção")))
        return;
    Trocas::ExcluiItem(r.value(QStringLiteral("CodItemTr")).toLongLong());
    atualizaDevolvidos();
}

void TfrmTrocaMercadoria::btnSalvarClick()
{
    if (!btnSalvar->isEnabled())
        return;
    if (!Dialogs::question(QStringLiteral("Deseja processar a devolução agora?"), QStringLiteral("Atenção")))
        return;
    // Without an order found there is nothing to process against; the exchange stays open so that
    // an order can still be entered.
    if (m_numped == 0) {
        Dialogs::warning(QStringLiteral("Não foi encontrado este pedido."));
        return;
    }
    // Recusa and Extrato::Recusa are caught separately, as the stock refusal gets an extra line
    // saying that nothing was written. After either one the form stays open, and the operator can
    // correct the items or cancel.
    try {
        Trocas::ProcessaTroca(m_codTroca, m_numped);
    } catch (const Recusa &e) {
        Dialogs::warning(e.mensagem());
        return;
    } catch (const Extrato::Recusa &e) {
        Dialogs::warning(e.mensagem() + QStringLiteral("\nNada foi gravado."));
        return;
    }
    // Reached only on success. The lists, labels and m_codTroca are kept, so the processed
    // exchange can still be read until the next Novo.
    botoesAbertos(false);
}

void TfrmTrocaMercadoria::btnCancelarClick()
{
    if (!btnCancelar->isEnabled())
        return;
    if (!Dialogs::question(QStringLiteral("Deseja cancelar esta operação?"), QStringLiteral("Atenção")))
        return;
    // The exchange is cancelled while its code is still known; only then is m_codTroca set to 0,
    // which makes DevolverItemClick() refuse until a new exchange is opened.
    Trocas::Cancela(m_codTroca);
    m_codTroca = 0;
    botoesAbertos(false);
    limpaPedido();
    edtPedido->clear();
    dbgDevolvidos->limpa();
    lblTotal->clear();
}
