/*
 * Builds a batch of cheques for deposit or custody, one screen serving both according to m_tipo. A
 * new batch gets its number at once, and cheques are then looked up by their entry code and
 * inserted one at a time, each insertion going straight to the batch. Saving writes the header
 * with date, bank, branch and account; cancelling undoes the batch through CancelaLote. m_lote,
 * m_banco and m_cheque hold the current batch, the bank found and the cheque ready to insert, and
 * the handlers check them before acting. Two search dialogs at the end help when a typed bank or
 * cheque is not found.
 */
#include "tfrmlotecheques.h"

#include "ajudaslista.h"
#include "cheques.h"
#include "recusa.h"

#include "platform/leituranumeros.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "shell/campos.h"
#include "platform/numbers.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QVBoxLayout>


TfrmLoteCheques::TfrmLoteCheques(TipoLote tipo, QWidget *owner) : TfrmModelo(owner), m_tipo(tipo)
{
    // The kind of batch is fixed for the life of the screen; it decides the object name, the
    // captions and which signals are connected below.
    const bool dep = tipo == TipoLote::Deposito;
    setObjectName(dep ? QStringLiteral("frmDepositoCheque") : QStringLiteral("frmCustodia"));
    setWindowTitle(dep ? QStringLiteral("Depósito de Cheques") : QStringLiteral("Custódia de Cheques"));
    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnAlterar = CriaBotao(Panel1, "btnAlterar", QStringLiteral("Alterar"));
    btnExcluir = CriaBotao(Panel1, "btnExcluir", QStringLiteral("Excluir"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnNovo, btnAlterar, btnExcluir, btnSalvar, btnCancelar, btnSair})
        top->addWidget(b);
    top->addStretch(1);

    lblCodigo = Rotulo(Panel2, "lblCodigo");
    edtData = CampoData(Panel2, "edtData");
    lblCodUsuario = Rotulo(Panel2, "lblCodUsuario");
    lblUsuario = Rotulo(Panel2, "lblUsuario");
    edtNumBanco = CaixaTexto(Panel2, "edtNumBanco", 5);
    lblBanco = Rotulo(Panel2, "lblBanco");
    edtAgencia = CaixaTexto(Panel2, "edtAgencia", 8);
    edtContaCorrente = CaixaTexto(Panel2, "edtContaCorrente", 10);
    edtCodigo = CaixaTexto(Panel2, "edtCodigo", 18);
    // Zero stands for no cheque chosen: mostraCheque looks up only codes above it.
    edtCodigo->setText(QStringLiteral("0"));
    DeclaraCampoNumero(edtCodigo, RegraNumero::codigoDe(9), QStringLiteral("Lançamento:"));
    lblCliente = Rotulo(Panel2, "lblCliente");
    lblNumBanco = Rotulo(Panel2, "lblNumBanco");
    lblNumCheque = Rotulo(Panel2, "lblNumCheque");
    lblValor = Rotulo(Panel2, "lblValor");
    btnInserir = CriaBotao(Panel2, "btnInserir", QStringLiteral("Inserir"));
    auto *cab = new QFormLayout;
    cab->addRow(QStringLiteral("Código:"), lblCodigo);
    cab->addRow(dep ? QStringLiteral("Dt. Deposito:") : QStringLiteral("Dt. Custódia:"), edtData);
    cab->addRow(QStringLiteral("Cód. Usuário:"), lblCodUsuario);
    cab->addRow(QStringLiteral("Usuário......:"), lblUsuario);
    cab->addRow(QStringLiteral("Num. Banco:"), edtNumBanco);
    cab->addRow(QString(), lblBanco);
    cab->addRow(QStringLiteral("Agência:"), edtAgencia);
    cab->addRow(QStringLiteral("Conta Corrente:"), edtContaCorrente);
    auto *ch = new QGridLayout;
    ch->addWidget(new QLabel(QStringLiteral("Lançamento:"), Panel2), 0, 0);
    ch->addWidget(edtCodigo, 1, 0);
    ch->addWidget(new QLabel(QStringLiteral("Cliente:"), Panel2), 0, 1);
    ch->addWidget(lblCliente, 1, 1);
    ch->addWidget(new QLabel(QStringLiteral("Nº Banco"), Panel2), 0, 2);
    ch->addWidget(lblNumBanco, 1, 2);
    ch->addWidget(new QLabel(QStringLiteral("Nº Cheque"), Panel2), 0, 3);
    ch->addWidget(lblNumCheque, 1, 3);
    ch->addWidget(new QLabel(QStringLiteral("Valor"), Panel2), 0, 4);
    ch->addWidget(lblValor, 1, 4);
    ch->addWidget(btnInserir, 1, 5);

    // The five columns follow the order of the values that recarrega writes, which right-aligns
    // the fifth, the amount, by its index.
    DBGrid1 = new QTableWidget(0, 5, Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Lançamento"), QStringLiteral("Cliente"), QStringLiteral("Nº Banco"),
                                        QStringLiteral("Nº Cheque"), QStringLiteral("Valor")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(DBGrid1);
    QAction *excluir = PopupMenu1->addAction(QStringLiteral("Excluir Item"));
    // The position arrives in viewport coordinates, as for other Qt scroll areas, so it is mapped
    // from the viewport; mapping from the grid itself would shift the menu by the header.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    // A deposit line leaves only by cancelling or by the withdrawal on the
    // cheque control screen.
    if (!dep)
        connect(excluir, &QAction::triggered, this, [this] { ExcluirItem1Click(); });

    lblQuantidade = Rotulo(Panel2, "lblQuantidade");
    lblTotal = Rotulo(Panel2, "lblTotal");
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Quantidade:"), Panel2));
    rodape->addWidget(lblQuantidade);
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Total:"), Panel2));
    rodape->addWidget(lblTotal);

    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addLayout(cab);
    corpo->addLayout(ch);
    corpo->addWidget(DBGrid1, 1);
    corpo->addLayout(rodape);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnInserir, &QPushButton::clicked, this, [this] { btnInserirClick(); });
    connect(edtNumBanco, &QLineEdit::editingFinished, this, [this] { edtNumBancoExit(); });
    connect(edtCodigo, &QLineEdit::editingFinished, this, [this] { edtCodigoExit(); });
    // For custody, leaving the date box also runs the bank check, with the same question if the
    // bank is not found.
    if (!dep)
        connect(edtData, &QLineEdit::editingFinished, this, [this] { edtNumBancoExit(); });
    // Typed text is turned to upper case as it is entered. setText moves the cursor to the end, so
    // its position is saved and put back, which lets the user correct a letter in the middle.
    // setText does not emit textEdited, so the handler does not call itself.
    for (QLineEdit *e : {edtNumBanco, edtAgencia, edtContaCorrente})
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            if (t != t.toUpper()) {
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            }
        });
    editando(false);
}

// Switches between building a batch and resting. Novo and Sair are enabled only at rest, Salvar,
// Cancelar and the input boxes only while building. closeEvent relies on this, taking the state of
// btnSair as the sign of an open batch.
void TfrmLoteCheques::editando(bool on)
{
    btnNovo->setEnabled(!on);
    btnSair->setEnabled(!on);
    btnAlterar->setEnabled(false);
    btnExcluir->setEnabled(false);
    btnSalvar->setEnabled(on);
    btnCancelar->setEnabled(on);
    for (QWidget *w : std::initializer_list<QWidget *>{edtData, edtNumBanco, edtAgencia, edtContaCorrente, edtCodigo})
        w->setEnabled(on);
    // Insertion needs an open batch and a cheque already found, so m_cheque must be up to date
    // before this method is called.
    btnInserir->setEnabled(on && m_cheque.has_value());
}

// Starts a batch and clears what the previous one left on the screen. The number comes from
// IniciaLote before anything is typed, because inserted cheques are tied to it right away.
void TfrmLoteCheques::btnNovoClick()
{
    m_lote = IniciaLote(m_tipo);
    // Both are dropped before editando(true); a cheque left from the previous batch would
    // otherwise enable btnInserir for the new one.
    m_banco.reset();
    m_cheque.reset();
    lblCodigo->setText(QString::number(*m_lote));
    // The date proposed is the database's current date, not the one of this computer's clock.
    edtData->setDate(Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate());
    lblCodUsuario->setText(Session::CodUsuario);
    lblUsuario->setText(Session::NomeUsuario);
    edtNumBanco->clear();
    lblBanco->clear();
    edtAgencia->clear();
    edtContaCorrente->clear();
    edtCodigo->setText(QStringLiteral("0"));
    editando(true);
    recarrega();
    edtData->setFocus();
}

// Reads the batch's items again and rebuilds the grid, the count and the total from them, so the
// screen shows what is stored and not a running tally. With no batch, the list is empty, the rows
// are removed and the count goes to zero.
void TfrmLoteCheques::recarrega()
{
    const QList<ItemLote> itens = m_lote ? ItensLote(m_tipo, *m_lote) : QList<ItemLote>{};
    DBGrid1->setRowCount(int(itens.size()));
    // The total is added up in whole cents, which avoids the rounding drift of summing fractions:
    // 10,10 and 20,20 add as 1010 + 2020 = 3030.
    qint64 centavos = 0;
    for (int i = 0; i < itens.size(); ++i) {
        const ChequeLote &c = itens[i].cheque;
        const QStringList valores{QString::number(c.codrec), c.cliente, c.numbanco, c.numcheque, FormatarValor(c.valor)};
        for (int col = 0; col < valores.size(); ++col) {
            auto *item = new QTableWidgetItem(valores[col]);
            // The item's own key travels with the cells, since the visible code is the cheque's
            // codrec and ExcluirItem1Click needs coditem to remove the line.
            item->setData(Qt::UserRole, itens[i].coditem);
            if (col == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so refilling
            // existing rows leaks nothing.
            DBGrid1->setItem(i, col, item);
        }
        centavos += Centavos(c.valor);
    }
    lblQuantidade->setText(QString::number(itens.size()));
    lblTotal->setText(FormatarCentavos(centavos));
}

// Checks the typed bank code and shows its name, or offers the search list. An empty box counts as
// 0, and text that is not a whole number counts as not found without a lookup. m_banco ends empty
// unless a bank was found, and btnInserirClick then refuses to add cheques.
void TfrmLoteCheques::edtNumBancoExit()
{
    // Leaving the box for the question's own window is no second exit.
    if (!m_lote || m_procurando)
        return;
    // QLineEdit emits editingFinished again when a dialog takes its focus. The flag blocks that
    // second run and returns to its former value on leaving the method, whichever way it ends.
    // edtCodigoExit shares it, so neither box asks while the other's question is open.
    QScopedValueRollback<bool> guarda(m_procurando, true);
    if (edtNumBanco->text().trimmed().isEmpty())
        edtNumBanco->setText(QStringLiteral("0"));
    bool ok = false;
    const int codigo = edtNumBanco->text().trimmed().toInt(&ok);
    m_banco = ok ? NomeBanco(codigo) : std::nullopt;
    lblBanco->setText(m_banco.value_or(QString()));
    if (!m_banco && Dialogs::question(QStringLiteral("Não foi encontrado este banco. Deseja procurar em uma lista?"),
                                      QStringLiteral("Atenção")))
        procuraBanco();
}

// Lets the user pick the bank from a list. Closing the dialog without a choice leaves the box and
// m_banco as they were.
void TfrmLoteCheques::procuraBanco()
{
    TfrmProcBanco2 p(this, m_tipo == TipoLote::Deposito ? QStringLiteral("Procurar Banco") : QStringLiteral("Procura Banco"));
    p.setCallback([this](const QVariant &c) {
        // Setting the text by code does not emit editingFinished, so the callback has to refresh
        // m_banco and the label itself.
        edtNumBanco->setText(QString::number(c.toString().toInt()));
        m_banco = NomeBanco(c.toString().toInt());
        lblBanco->setText(m_banco.value_or(QString()));
    });
    p.exec();
}

// Looks up the cheque whose code was typed and offers the search list if none is found. An empty
// box becomes 0, which mostraCheque reports as not found, so it leads to the same question.
void TfrmLoteCheques::edtCodigoExit()
{
    if (!m_lote || m_procurando)
        return;
    QScopedValueRollback<bool> guarda(m_procurando, true);
    if (edtCodigo->text().trimmed().isEmpty())
        edtCodigo->setText(QStringLiteral("0"));
    if (!mostraCheque() && Dialogs::question(QStringLiteral("Não foi encontrado esse cheque. Deseja procurar em uma lista?"),
                                       QStringLiteral("Atenção")))
        procuraCheque();
}

// The list is limited by FiltroChequesLote to the cheques meant for this kind of batch. The choice
// is only noted in the callback and used once the dialog has closed; without one, the typed code
// stays.
void TfrmLoteCheques::procuraCheque()
{
    TfrmBuscaCheque4 p(FiltroChequesLote(m_tipo), this);
    std::optional<QString> escolhido;
    p.setCallback([&escolhido](const QVariant &c) { escolhido = c.toString(); });
    p.exec();
    if (!escolhido)
        return;
    edtCodigo->setText(*escolhido);
    // The chosen code goes through the same lookup as a typed one, so m_cheque, the labels and
    // btnInserir are set in one place.
    mostraCheque();
}

// Makes the labels, m_cheque and btnInserir agree with the code in the box, and tells whether a
// cheque was found. A failed search clears the previous cheque too, so btnInserir cannot add one
// that is no longer on display.
bool TfrmLoteCheques::mostraCheque()
{
    bool ok = false;
    const qint64 codrec = edtCodigo->text().trimmed().toLongLong(&ok);
    // Text that is not a number, zero and negative codes are turned away before the lookup.
    m_cheque = ok && codrec > 0 ? ProcuraChequeLote(m_tipo, codrec) : std::nullopt;
    lblCliente->setText(m_cheque ? m_cheque->cliente : QString());
    lblNumBanco->setText(m_cheque ? m_cheque->numbanco : QString());
    lblNumCheque->setText(m_cheque ? m_cheque->numcheque : QString());
    lblValor->setText(m_cheque ? FormatarValor(m_cheque->valor) : QString());
    btnInserir->setEnabled(m_cheque.has_value());
    return m_cheque.has_value();
}

// Adds the cheque found to the open batch. A known bank is required first, although the insertion
// does not use it: the bank is stored with the header, when the batch is saved.
void TfrmLoteCheques::btnInserirClick()
{
    if (!m_lote)
        return;
    if (!m_banco) {
        Dialogs::warning(QStringLiteral("Não foi encontrado banco. Por favor, informe o banco "), QStringLiteral("Atenção"));
        return;
    }
    // With no cheque ready, the code is examined once more to give a better reason:
    // MotivoChequeTomado may explain that the cheque is already taken by a movement. An empty
    // answer, or a code that is not a positive number, gives the general message.
    if (!m_cheque) {
        bool ok = false;
        const qint64 codrec = edtCodigo->text().trimmed().toLongLong(&ok);
        const QString tomado = ok && codrec > 0 ? MotivoChequeTomado(codrec, m_tipo == TipoLote::Deposito
                                                                                 ? MovimentoCheque::Deposito
                                                                                 : MovimentoCheque::Custodia)
                                                : QString();
        Dialogs::warning(tomado.isEmpty() ? QStringLiteral("Por favor digite um cheque válido.") : tomado,
                         QStringLiteral("Atenção"));
        return;
    }
    try {
        InsereChequeLote(m_tipo, *m_lote, *m_cheque);
    } catch (const Recusa &r) {
        // After a refusal m_cheque and the typed code stay, so the user can try again without
        // another search.
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        return;
    }
    // The cheque is forgotten once inserted, so a second click cannot send it again; the next one
    // needs a new code.
    m_cheque.reset();
    btnInserir->setEnabled(false);
    edtCodigo->setText(QStringLiteral("0"));
    recarrega();
}

// Writes the header for the batch after a confirmation. The cheques are not sent here, as each was
// stored when inserted. If GravaLote refuses, the screen stays in editing and the user can correct
// the header or cancel.
void TfrmLoteCheques::btnSalvarClick()
{
    if (!m_lote)
        return;
    const bool dep = m_tipo == TipoLote::Deposito;
    if (!Dialogs::question(dep ? QStringLiteral("Deseja salvar este depósito?") : QStringLiteral("Deseja salvar esta custódia?"),
                           QStringLiteral("Atenção")))
        return;
    CabecalhoLote c;
    c.data = edtData->date();
    c.numbanco = edtNumBanco->text().trimmed().toInt();
    c.agencia = edtAgencia->text();
    c.contaCorrente = edtContaCorrente->text();
    try {
        GravaLote(m_tipo, *m_lote, c);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        return;
    }
    // Only the editing state ends: the saved batch's number, header and list stay on view until
    // Novo replaces them.
    editando(false);
}

// Gives up the batch after a confirmation. CancelaLote runs before anything is cleared, so a
// refusal leaves the batch open on the screen with its number and cheques.
void TfrmLoteCheques::btnCancelarClick()
{
    if (!m_lote || !Dialogs::question(QStringLiteral("Deseja realmente cancelar esta operação?"), QStringLiteral("Atenção")))
        return;
    try {
        CancelaLote(m_tipo, *m_lote);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        return;
    }
    // The number is dropped before recarrega, which then finds no batch and empties the grid and
    // totals.
    m_lote.reset();
    m_cheque.reset();
    lblCodigo->clear();
    editando(false);
    recarrega();
}

// Removes the selected line from a custody batch. With no batch, no current row or no cell to read
// the key from, it does nothing and asks nothing.
void TfrmLoteCheques::ExcluirItem1Click()
{
    const int linha = DBGrid1->currentRow();
    if (!m_lote || linha < 0 || !DBGrid1->item(linha, 0))
        return;
    if (!Dialogs::question(QStringLiteral("Deseja realmente excluir este cheque?"), QStringLiteral("Atenção")))
        return;
    try {
        // The key was stored in each cell by recarrega; the first column is read here, but any
        // would give the same value.
        ExcluiItemLote(m_tipo, *m_lote, DBGrid1->item(linha, 0)->data(Qt::UserRole).toLongLong());
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        return;
    }
    recarrega();
}

void TfrmLoteCheques::closeEvent(QCloseEvent *event)
{
    // "Sair" is off while a batch is built: it is saved or cancelled first.
    if (!btnSair->isEnabled()) {
        event->ignore();
        return;
    }
    TfrmModelo::closeEvent(event);
}

// Search by name over the table bancos. procuraBanco reads the value handed back as the bank's
// code, so the key column must remain codbanco.
TfrmProcBanco2::TfrmProcBanco2(QWidget *owner, const QString &titulo) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcBanco2"));
    setWindowTitle(titulo);
    setPrompt(QStringLiteral("Digite o nome do banco desejado:"));
    setTable(QStringLiteral("bancos"), QStringLiteral("codbanco"));
    addColumn(QStringLiteral("codbanco"), QStringLiteral("Código"));
    addColumn(QStringLiteral("banco"), QStringLiteral("Banco"));
    addSearchColumn(QStringLiteral("banco"));
}

// Search over vw_cheques, by cheque number or by client, each with its own prompt. The caller's
// filter decides which cheques are listed, and the key codrec is the code that procuraCheque puts
// in the entry box.
TfrmBuscaCheque4::TfrmBuscaCheque4(const QString &filtro, QWidget *owner, const QString &titulo) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmBuscaCheque4"));
    setWindowTitle(titulo);
    setTable(QStringLiteral("vw_cheques"), QStringLiteral("codrec"));
    addColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"));
    addColumn(QStringLiteral("codcli"), QStringLiteral("Cód. Cliente"));
    addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    addColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    addColumn(QStringLiteral("numcheque"), QStringLiteral("Nº Cheque"));
    addColumn(QStringLiteral("numbanco"), QStringLiteral("Nº Banco"));
    addSearchColumn(QStringLiteral("numcheque"), QStringLiteral("Nº Cheque"),
                    QStringLiteral("Digite o Número do Cheque desejado:"));
    addSearchColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), QStringLiteral("Digite o Nome do Cliente desejado:"));
    setFilter(filtro);
}
