/*
 * Gathers the cheques and cash that will pay one or more titles and then settles them. LePagamento
 * gives m_pag, and what the user adds is staged as rows of pagtitulo marked not processed;
 * recarrega reads them back and redraws the grid and the totals after each change. Everything is
 * decided in btnSairClick: an amount still owed blocks the payment, and an excess needs the user's
 * consent to a credit. A single title is handed over by the chequesEscolhidos signal, while a
 * selection is processed here. If the payment can't be read, m_pag stays empty and the handlers do
 * nothing.
 */
#include "tfrmpagamentotitulos.h"

#include "banking/recusa.h"
#include "till/baixatitulo.h"

#include "platform/dialogs.h"
#include "shell/campos.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "till/planocaixa.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

// Takes whole cents, the unit in which the totals and the balance are kept; values held as double
// go through FormatarValor instead.
QString reais(qint64 centavos)
{
    return FormatarCentavos(centavos);
}

} // namespace

// A selection of titles brings no interest or discount typed elsewhere, so it passes none.
TfrmPagamentoTitulos::TfrmPagamentoTitulos(const QList<qint64> &titulos, QWidget *owner)
    : TfrmPagamentoTitulos(titulos, std::nullopt, owner)
{
}

// The presence of umTitulo sets the mode for the life of the screen: it leaves out the choice of
// cheque type, supplies the interest and discount to LePagamento and makes Sair hand over the
// cheques instead of processing them.
TfrmPagamentoTitulos::TfrmPagamentoTitulos(const QList<qint64> &titulos, std::optional<UmTitulo> umTitulo,
                                           QWidget *owner)
    : TfrmModelo(owner), m_umTitulo(umTitulo.has_value())
{
    setObjectName(QStringLiteral("frmPagamentoTitulos"));
    setWindowTitle(QStringLiteral("Pagamento de Títulos"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch(1);
    top->addWidget(btnSair);

    lblFornecedor = Rotulo(Panel2, "lblFornecedor");
    lblValor = Rotulo(Panel2, "lblValor");
    edtCodigo = new QLineEdit(QStringLiteral("0"), Panel2);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    DeclaraCampoNumero(edtCodigo, RegraNumero::codigoDe(9), QStringLiteral("Lançamento:"));
    lblNumCheque = Rotulo(Panel2, "lblNumCheque");
    lblNumBanco = Rotulo(Panel2, "lblNumBanco");
    lblValorCheque = Rotulo(Panel2, "lblValorCheque");
    lblCliente = Rotulo(Panel2, "lblCliente");
    btnInserir = CriaBotao(Panel2, "btnInserir", QStringLiteral("&Inserir"));
    btnSaldarDinheiro = CriaBotao(Panel2, "btnSaldarDinheiro", QStringLiteral("Saldar com Dinheiro"));
    btnSaldarDinheiro->setToolTip(QStringLiteral("Paga saldo, mostrado no rodapé, com Dinheiro do Caixa"));
    chkDesconto = new QCheckBox(QStringLiteral("Conceder Desconto"), Panel2);
    chkDesconto->setObjectName(QStringLiteral("chkDesconto"));
    edtDesconto = new QLineEdit(QStringLiteral("0,00"), Panel2);
    edtDesconto->setObjectName(QStringLiteral("edtDesconto"));
    DeclaraCampoNumero(edtDesconto, RegraNumero::dinheiro(), QStringLiteral("Conceder Desconto"));
    edtDesconto->setEnabled(false);
    auto *g = new QGridLayout;
    // Kept so that TfrmChequePagamento can add its own columns beside these.
    m_cabecalho = g;
    int l = 0;
    // The row number goes up after the second widget is placed, so a label and its value share a
    // row: supplier on row 0, customer on row 6. The buttons placed in column 2 below count on
    // these rows.
    for (const auto &[texto, w] : std::initializer_list<std::pair<QString, QWidget *>>{
             {QStringLiteral("Fornecedor:"), lblFornecedor}, {QStringLiteral("Valor:"), lblValor},
             {QStringLiteral("Lançamento:"), edtCodigo},     {QStringLiteral("Nº Cheque:"), lblNumCheque},
             {QStringLiteral("Nº Banco:"), lblNumBanco},     {QStringLiteral("Valor:"), lblValorCheque},
             {QStringLiteral("Cliente:"), lblCliente}}) {
        g->addWidget(new QLabel(texto, Panel2), l, 0);
        g->addWidget(w, l++, 1);
    }
    g->addWidget(btnInserir, 2, 2);
    g->addWidget(btnSaldarDinheiro, 3, 2);
    g->addWidget(chkDesconto, 4, 2);
    g->addWidget(edtDesconto, 5, 2);
    // With a single title these buttons stay null, so code that uses them must test the pointer
    // first, as edtCodigoExit does.
    if (!m_umTitulo) {
        rgTipoCheque = new QGroupBox(QStringLiteral("Tipo de Cheque:"), Panel2);
        rgTipoCheque->setObjectName(QStringLiteral("rgTipoCheque"));
        rbTerceiros = new QRadioButton(QStringLiteral("Terceiros"), rgTipoCheque);
        rbTerceiros->setObjectName(QStringLiteral("rbTerceiros"));
        rbProprio = new QRadioButton(QStringLiteral("Próprio"), rgTipoCheque);
        rbProprio->setObjectName(QStringLiteral("rbProprio"));
        rbTerceiros->setChecked(true);
        auto *tipos = new QVBoxLayout(rgTipoCheque);
        tipos->addWidget(rbTerceiros);
        tipos->addWidget(rbProprio);
        g->addWidget(rgTipoCheque, 0, 2, 2, 1);
    }

    // The eight headings follow the order of the values built in recarrega; the two must be
    // changed together.
    DBGrid1 = new QTableWidget(0, 8, Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Lançamento"), QStringLiteral("Valor"), QStringLiteral("Nº Cheque"),
                                        QStringLiteral("Nº Banco"), QStringLiteral("Cód. Usuário"), QStringLiteral("Usuário"),
                                        QStringLiteral("Data"), QStringLiteral("Hora")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row at a time, so the current row is the one Excluir removes.
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(DBGrid1);
    connect(PopupMenu1->addAction(QStringLiteral("Excluir")), &QAction::triggered, this, [this] { Excluir1Click(); });
    // The position arrives in the coordinates of the viewport, not of the table with its headers,
    // so it is mapped from there.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    lblTotal = Rotulo(Panel2, "lblTotal");
    lblQuantidade = Rotulo(Panel2, "lblQuantidade");
    lblSaldo = Rotulo(Panel2, "lblSaldo");
    auto *rodape = new QHBoxLayout;
    for (const auto &[texto, w] : std::initializer_list<std::pair<QString, QLabel *>>{
             {QStringLiteral("Total:"), lblTotal}, {QStringLiteral("Quantidade:"), lblQuantidade},
             {QStringLiteral("Saldo:"), lblSaldo}}) {
        rodape->addWidget(new QLabel(texto, Panel2));
        rodape->addWidget(w);
        rodape->addSpacing(20);
    }
    rodape->addStretch(1);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addLayout(g);
    corpo->addWidget(DBGrid1, 1);
    corpo->addLayout(rodape);

    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });
    connect(btnInserir, &QPushButton::clicked, this, [this] { btnInserirClick(); });
    connect(btnSaldarDinheiro, &QPushButton::clicked, this, [this] { btnSaldarDinheiroClick(); });
    connect(edtCodigo, &QLineEdit::editingFinished, this, [this] { edtCodigoExit(); });
    connect(chkDesconto, &QCheckBox::clicked, this, [this] { chkDescontoClick(); });
    connect(edtDesconto, &QLineEdit::editingFinished, this, [this] { edtDescontoExit(); });
    // Stays off until mostraCheque finds a cheque.
    btnInserir->setEnabled(false);
    // On a refusal the window still opens, but with its entry controls disabled and m_pag empty,
    // and Sair then closes it without a question.
    try {
        m_pag = umTitulo ? LePagamento(titulos, umTitulo->vljuros, umTitulo->vldesconto) : LePagamento(titulos);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        for (QWidget *w : std::initializer_list<QWidget *>{edtCodigo, btnSaldarDinheiro, chkDesconto})
            w->setEnabled(false);
        return;
    }
    // While the screen is open its staged cheques are no other payment's to take.
    m_estagio.emplace(*m_pag);
    lblFornecedor->setText(m_pag->fornecedor);
    lblValor->setText(reais(m_pag->devido));
    // Also brings up rows staged earlier under the same key and not yet processed.
    recarrega();
}

// Redraws the grid, the totals and the balance from the database, so what is shown is what is
// staged and not what the screen remembers.
void TfrmPagamentoTitulos::recarrega()
{
    if (!m_pag)
        return;
    // Rows already processed are left out; codpagtitulo keeps the order in which they are listed
    // the same between reloads.
    const QList<QSqlRecord> linhas = Db::rows(
        QStringLiteral("SELECT codpagtitulo, codrec, valor, numcheque, numbanco, codusuario, usuario, dtlancamento,"
                       " hrlancamento FROM pagtitulo WHERE coddebito = ? AND processado = 'N' ORDER BY codpagtitulo"),
        {m_pag->chave});
    DBGrid1->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const QSqlRecord &r = linhas[i];
        // Starts at field 1 because field 0, the row's key, is not shown.
        const QStringList v{r.value(1).toString(), FormatarValor(r.value(2).toDouble()), r.value(3).toString(),
                            r.value(4).toString(), r.value(5).toString(), r.value(6).toString(),
                            r.value(7).toDate().toString(QStringLiteral("dd/MM/yyyy")), r.value(8).toString()};
        for (int c = 0; c < v.size(); ++c) {
            auto *item = new QTableWidgetItem(v[c]);
            // The key is stored in the cells so that Excluir1Click can find the row to remove.
            item->setData(Qt::UserRole, r.value(0));
            DBGrid1->setItem(i, c, item);
        }
    }
    // The total is taken in cents from EstagiadoCentavos and not added up from the double values
    // in the grid, which avoids rounding differences.
    lblTotal->setText(reais(EstagiadoCentavos(*m_pag)));
    lblQuantidade->setText(QString::number(linhas.size()));
    mostraSaldo();
}

// Apart from recarrega because a discount changes the balance without touching the staged rows.
// Positive is still owed, negative is paid in excess: 1000,00 owed with 1200,00 staged gives
// -200,00.
void TfrmPagamentoTitulos::mostraSaldo()
{
    if (m_pag)
        lblSaldo->setText(reais(SaldoCentavos(*m_pag)));
}

void TfrmPagamentoTitulos::chkDescontoClick()
{
    if (!m_pag)
        return;
    // A discount needs an account to be posted to; without that parameter the discount goes back
    // to zero on the screen and in m_pag alike.
    if (ContaDescontosConcedidos() <= 0) {
        Dialogs::warning(QStringLiteral("O parâmetro de Descontos Concedidos não está preenchido."),
                         QStringLiteral("Atenção"));
        edtDesconto->setText(QStringLiteral("0,00"));
        edtDesconto->setEnabled(false);
        m_pag->descontoConcedido = 0;
        mostraSaldo();
        return;
    }
    edtDesconto->setEnabled(chkDesconto->isChecked());
    if (!chkDesconto->isChecked()) {
        // Unticking withdraws a discount already granted at once, and the balance goes back up.
        edtDesconto->setText(QStringLiteral("0,00"));
        m_pag->descontoConcedido = 0;
        mostraSaldo();
    } else {
        edtDesconto->setFocus();
    }
}

// Grants the typed discount when the box is left. An empty box counts as zero.
void TfrmPagamentoTitulos::edtDescontoExit()
{
    if (!m_pag)
        return;
    if (edtDesconto->text().trimmed().isEmpty())
        edtDesconto->setText(QStringLiteral("0,00"));
    const LeituraNumero lido = LeDinheiro(edtDesconto->text(), QStringLiteral("Desconto"));
    const double valor = lido.valor;
    try {
        // A value that can't be read is thrown as a Recusa too, so it ends in the same message and
        // the same restored box as a discount that is refused.
        if (!lido.ok)
            throw Recusa(lido.mensagem);
        ConcedeDesconto(*m_pag, Centavos(valor));
        edtDesconto->setText(FormatarValor(valor));
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        // Puts back the discount m_pag holds: if 50,00 was granted and the next value is refused,
        // the box shows 50,00 again.
        edtDesconto->setText(reais(m_pag->descontoConcedido));
    }
    mostraSaldo();
}

// Looks up the typed cheque, shows its data or blanks the labels, and tells whether it was found.
// m_cheque, the labels and Inserir change together, so the button acts on the cheque being shown.
bool TfrmPagamentoTitulos::mostraCheque()
{
    bool ok = false;
    const qint64 codrec = edtCodigo->text().trimmed().toLongLong(&ok);
    // Text that is no number, zero and negative codes give no cheque, without a search.
    m_cheque = ok && codrec > 0 ? ProcuraChequePagamento(codrec) : std::nullopt;
    lblNumCheque->setText(m_cheque ? m_cheque->numcheque : QString());
    lblNumBanco->setText(m_cheque ? m_cheque->numbanco : QString());
    lblValorCheque->setText(m_cheque ? FormatarValor(m_cheque->valor) : QString());
    lblCliente->setText(m_cheque ? m_cheque->cliente : QString());
    btnInserir->setEnabled(m_cheque.has_value());
    return m_cheque.has_value();
}

void TfrmPagamentoTitulos::edtCodigoExit()
{
    // The question and the list take the focus from the box, which can fire editingFinished again;
    // m_procurando keeps that second call from asking twice.
    if (!m_pag || m_procurando)
        return;
    // Goes back to its former value on whichever return is taken, so the flag can't stay set.
    QScopedValueRollback<bool> guarda(m_procurando, true);
    if (edtCodigo->text().trimmed().isEmpty())
        edtCodigo->setText(QStringLiteral("0"));
    // Only customers' cheques are looked up here.
    if (rbTerceiros && !rbTerceiros->isChecked())
        return;
    // Each screen asks in its own words and opens its own list.
    const QString pergunta = m_umTitulo
        ? QStringLiteral("Não foi encotrado este cheque. Deseja procurar em uma lista?")
        : QStringLiteral("Não foi encontrado este cheque. Deseja procurar em uma lista?");
    // Code 0 counts as not found, so leaving the box at 0 also offers the list.
    if (mostraCheque() || !Dialogs::question(pergunta, QStringLiteral("Atenção")))
        return;
    // Held by the common base so that the rest of the method is the same for both lists.
    std::unique_ptr<TfrmBuscaCheque4> busca;
    if (m_umTitulo)
        busca = std::make_unique<TfrmBuscaCheque>(this);
    else
        busca = std::make_unique<TfrmBuscaCheque2>(this);
    std::optional<QString> escolhido;
    // The callback just keeps the choice; the cheque is looked up after the list has closed.
    // Closing it without choosing leaves the typed code as it was.
    busca->setCallback([&escolhido](const QVariant &c) { escolhido = c.toString(); });
    busca->exec();
    if (escolhido) {
        edtCodigo->setText(*escolhido);
        mostraCheque();
    }
}

// Stages the cheque found last; it is not handed over until the payment is settled.
void TfrmPagamentoTitulos::btnInserirClick()
{
    if (!m_pag || !m_cheque)
        return;
    // With 500,00 still to pay, a cheque of 700,00 brings up this question. Agreeing stages the
    // cheque, and Sair asks again before a credit is generated. Refusing turns Inserir off until a
    // cheque is looked up again.
    if (ChequeExcede(*m_pag, m_cheque->valor)
        && !Dialogs::question(QStringLiteral("O valor deste título não suporta este cheque. Deseja gerar crédito?"),
                              QStringLiteral("Atenção"))) {
        btnInserir->setEnabled(false);
        return;
    }
    try {
        EstagiaCheque(*m_pag, m_cheque->codrec);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
    }
    // Done after a refusal as well: the next cheque has to be looked up afresh, and a second press
    // can't stage this one again.
    m_cheque.reset();
    btnInserir->setEnabled(false);
    edtCodigo->setText(QStringLiteral("0"));
    recarrega();
}

// Stages the balance as cash. Like a cheque, it stays a staged row that can be removed until the
// payment is settled.
void TfrmPagamentoTitulos::btnSaldarDinheiroClick()
{
    if (!m_pag || !Dialogs::question(QStringLiteral("Deseja pagar o saldo deste título com dinheiro?"), QStringLiteral("Pergunta")))
        return;
    try {
        EstagiaDinheiro(*m_pag);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
    }
    btnInserir->setEnabled(false);
    edtCodigo->setText(QStringLiteral("0"));
    recarrega();
}

void TfrmPagamentoTitulos::Excluir1Click()
{
    const int linha = DBGrid1->currentRow();
    if (!m_pag || linha < 0 || !DBGrid1->item(linha, 0))
        return;
    if (!Dialogs::question(QStringLiteral("Deseja excluir este lançamento?"), QStringLiteral("Atenção")))
        return;
    // Removed by its own key and not by the cheque's code, so a row without a cheque can be told
    // apart as well.
    ExcluiEstagio(*m_pag, DBGrid1->item(linha, 0)->data(Qt::UserRole).toLongLong());
    recarrega();
}

// Settles or gives up the payment. The steps go from the question, through the employee check, to
// the balance; a return without accept or reject keeps the screen open with its staged rows.
void TfrmPagamentoTitulos::btnSairClick()
{
    if (!m_pag) {
        reject();
        return;
    }
    if (!Dialogs::question(QStringLiteral("Deseja processar a baixa deste título?"), QStringLiteral("Pergunta"))) {
        // One title's staging waits for the next time it is paid; a
        // selection of titles is gone with the selection.
        if (!m_umTitulo)
            DescartaEstagio(*m_pag);
        Dialogs::information(NadaGravado(m_pag->titulos.size()) + QStringLiteral(" Nenhum cheque foi repassado."),
                             QStringLiteral("Atenção"));
        reject();
        return;
    }
    // Checked before the balance questions, so nobody agrees to a credit or to an undo for a
    // payment that can't go ahead yet.
    if (FaltaFuncionario()) {
        Dialogs::warning(MensagemFaltaFuncionario(), QStringLiteral("Atenção"));
        return;
    }
    const qint64 saldo = SaldoCentavos(*m_pag);
    lblSaldo->setText(reais(saldo));
    // Any amount still owed rules out the settlement. Answering yes here means discarding all the
    // staged rows and closing; answering no returns to the screen to complete the payment.
    if (saldo > 0) {
        if (!Dialogs::question(QStringLiteral("Não é possível continuar a operação. Não posso permitir ter saldo neste"
                                              " título. Se desejar continuar será desfeito todo o trabalho realizado."
                                              " Deseja continuar"),
                               QStringLiteral("Atenção")))
            return;
        DescartaEstagio(*m_pag);
        reject();
        return;
    }
    // The question is put just for a negative balance: 1000,00 owed and 1200,00 staged gives
    // -20000 cents, and yes makes credito true. A balance of exactly zero goes on without a
    // question.
    const bool credito =
        saldo < 0
        && Dialogs::question(QStringLiteral("A soma dos cheques já ultrapassou o valor débito. Deseja gerar crédito para esse"
                                            " fornecedor?"),
                             QStringLiteral("Atenção"));
    // Without consent to the credit nothing is settled; the user can remove a row and try again.
    if (saldo < 0 && !credito)
        return;
    // One title is settled by the settlement screen's own "Salvar", with what
    // was typed there and after its question: the cheques are handed over
    // then, with the settlement, or not at all.
    if (m_umTitulo) {
        // Sent before accept, so a directly connected receiver has the payment before exec
        // returns.
        Q_EMIT chequesEscolhidos(*m_pag, credito);
        accept();
        return;
    }
    try {
        // If it is refused, the rows are read again and the screen stays open for another try.
        ProcessaPagamento(*m_pag, credito, false);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        recarrega();
        return;
    }
    // Set after ProcessaPagamento returns without a refusal; the single title path leaves it unset
    // because nothing has been settled there.
    m_processado = true;
    accept();
}

// Searches with the same cheque filter as TfrmBuscaCheque2; the two differ in window title and
// object name.
TfrmBuscaCheque::TfrmBuscaCheque(QWidget *owner)
    : TfrmBuscaCheque4(FiltroChequesPagamento(), owner, QStringLiteral("Busca de Cheques"))
{
    setObjectName(QStringLiteral("frmBuscaCheque"));
}

TfrmBuscaCheque2::TfrmBuscaCheque2(QWidget *owner)
    : TfrmBuscaCheque4(FiltroChequesPagamento(), owner, QStringLiteral("Busca Cheques"))
{
    setObjectName(QStringLiteral("frmBuscaCheque2"));
}

// Adds the due date, interest, discount and amount to pay to the screen for a single title. The
// base constructor has already read the payment by then, so its result can be used here.
TfrmChequePagamento::TfrmChequePagamento(qint64 coddebito, double vljuros, double vldesconto, QWidget *owner)
    : TfrmPagamentoTitulos({coddebito}, UmTitulo{vljuros, vldesconto}, owner)
{
    setObjectName(QStringLiteral("frmChequePagamento"));
    setWindowTitle(QStringLiteral("Cheques para Pagamento"));
    lblVencimento = Rotulo(Panel2, "lblVencimento");
    lblVlJuros = Rotulo(Panel2, "lblVlJuros");
    lblVlDesconto = Rotulo(Panel2, "lblVlDesconto");
    lblVlPagamento = Rotulo(Panel2, "lblVlPagamento");
    int l = 0;
    for (const auto &[texto, w] : std::initializer_list<std::pair<QString, QLabel *>>{
             {QStringLiteral("Vencimento:"), lblVencimento}, {QStringLiteral("Valor do Juro:"), lblVlJuros},
             {QStringLiteral("Valor do Desconto:"), lblVlDesconto},
             {QStringLiteral("Valor do Pagamento:"), lblVlPagamento}}) {
        // Columns 3 and 4 are free: the base fills 0 to 2.
        m_cabecalho->addWidget(new QLabel(texto, Panel2), l, 3);
        m_cabecalho->addWidget(w, l++, 4);
    }
    const auto r = Db::first(QStringLiteral("SELECT dtvencimento, valor FROM contaspagar WHERE coddebito = ?"), {coddebito});
    // When the base could not read the payment its message has been shown already, so the labels
    // just stay blank.
    if (!r || !pagamento())
        return;
    // Replaces the figure the base put here with the title's own value; the amount owed moves to
    // lblVlPagamento.
    lblValor->setText(FormatarValor(r->value(1).toDouble()));
    lblVencimento->setText(r->value(0).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    lblVlJuros->setText(FormatarValor(vljuros));
    lblVlDesconto->setText(FormatarValor(vldesconto));
    lblVlPagamento->setText(reais(pagamento()->devido));
}
