/*
 * Lets the user build an order's instalment plan row by row, writing straight to cadformapag. The
 * constructor takes the hold on the plan, loads the customer, the payment kinds and the stored
 * rows, and proposes the first instalment. abreParcelas rereads the row count and the sum, which
 * the totals, the surplus question and the proposed values all work from, so it has to follow a
 * write. Both writes, adding and deleting, go through escreve, which checks the hold again.
 */
#include "sales/tfrmparcelaspedido.h"
#include "till/cartoes.h"

#include "shell/campos.h"
#include "shell/campos.h"
#include "shell/gradelista.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/emtransacao.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "shell/session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Used both to show dates and to read them back, so a change here must also suit the 00/00/0000
// input masks.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QString kMsgSupera = QStringLiteral(
    "O valor das parcelas supera ou já iguala ao valor do pedido. Deseja continuar para gerar crédito?");
const QString kMsgConsumidor =
    QStringLiteral("Não é possível receber esse tido de pagamento para o cliente CONSUMIDOR.");

// Kinds the consumer customer cannot be given: they need a known debtor.
bool exigeClienteIdentificado(const QString &tipo)
{
    // The kind is trimmed and upper-cased before the search, so " ch " matches "CH". An empty kind
    // is not in the list and passes.
    static const QStringList tipos{QStringLiteral("CH"), QStringLiteral("DS"), QStringLiteral("PR"),
                                   QStringLiteral("CN"), QStringLiteral("VB"), QStringLiteral("BD")};
    return tipos.contains(tipo.trimmed().toUpper());
}

// Gives an invalid QDate for an empty, half-typed or impossible date, such as 31 February. The
// callers must test isValid() before using it.
QDate dataDe(const QLineEdit *edit)
{
    return QDate::fromString(edit->text().trimmed(), kFormatoData);
}

} // namespace

// The total is rounded to cents at once, because the balance and every proposed value are worked
// out from it. A constructor cannot refuse to open, so without the hold the dialog is still built
// in full and exec() turns it away.
TfrmParcelasPedido::TfrmParcelasPedido(QWidget *owner, qint64 numped, double totalLiquido)
    : TfrmModelo(owner), m_numped(numped), m_total(Arredonda(totalLiquido, 2))
{
    setObjectName(QStringLiteral("frmParcelasPedido"));
    setWindowTitle(QStringLiteral("Paracelamento"));
    resize(820, 520);
    // The order's plan rows are this dialog's while it is open.
    m_posse = std::make_unique<PosseDialogo::Posse>(PosseDialogo::Objeto::PlanoDoPedido, m_numped);

    Label10 = Rotulo(Panel1, "Label10");
    Label4 = Rotulo(Panel1, "Label4");
    Label3 = Rotulo(Panel1, "Label3");
    sbSair = CriaBotao(Panel1, "sbSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(new QLabel(QStringLiteral("Pedido:"), Panel1));
    top->addWidget(Label10);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Cliente:"), Panel1));
    top->addWidget(Label4, 1);
    top->addWidget(new QLabel(QStringLiteral("Valor:"), Panel1));
    top->addWidget(Label3);
    top->addSpacing(12);
    top->addWidget(sbSair);

    edtParcela = CampoTexto(Panel2, "edtParcela");
    DBLookupComboBox1 = new QComboBox(Panel2);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(180);
    edtVencimento = CampoTexto(Panel2, "edtVencimento");
    // The mask admits digits only but does not oblige the user to fill them all; dataDe is what
    // catches an incomplete date.
    edtVencimento->setInputMask(QStringLiteral("00/00/0000;_"));
    edtValor = CampoTexto(Panel2, "edtValor");
    edtQtParcelas = CampoTexto(Panel2, "edtQtParcelas");
    edtQtDias = CampoTexto(Panel2, "edtQtDias");
    edtDtPartida = CampoTexto(Panel2, "edtDtPartida");
    edtDtPartida->setInputMask(QStringLiteral("00/00/0000;_"));
    Button1 = new QPushButton(QStringLiteral("&Adicionar"), Panel2);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Keeps Enter, pressed in one of the boxes, from adding a row through the dialog's
    // default-button handling.
    Button1->setAutoDefault(false);

    auto *entrada = new QGridLayout;
    entrada->addWidget(new QLabel(QStringLiteral("Parcela"), Panel2), 0, 0);
    entrada->addWidget(new QLabel(QStringLiteral("Moeda"), Panel2), 0, 1);
    entrada->addWidget(new QLabel(QStringLiteral("Vencimento"), Panel2), 0, 2);
    entrada->addWidget(new QLabel(QStringLiteral("Valor"), Panel2), 0, 3);
    entrada->addWidget(edtParcela, 1, 0);
    entrada->addWidget(DBLookupComboBox1, 1, 1);
    entrada->addWidget(edtVencimento, 1, 2);
    entrada->addWidget(edtValor, 1, 3);
    entrada->addWidget(Button1, 1, 4);

    auto *plano = new QHBoxLayout;
    plano->addWidget(new QLabel(QStringLiteral("Qt de Parcelas:"), Panel2));
    plano->addWidget(edtQtParcelas);
    plano->addWidget(new QLabel(QStringLiteral("Qt. Dias:"), Panel2));
    plano->addWidget(edtQtDias);
    plano->addWidget(new QLabel(QStringLiteral("Dt. de Partida:"), Panel2));
    plano->addWidget(edtDtPartida);
    plano->addStretch(1);

    DBGrid1 = CriaGradePlano(Panel2);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the coordinates of the grid's viewport, hence the mapping through
    // viewport() and not through the grid itself.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(DBGrid1);
        menu.addAction(QStringLiteral("Excluir Lançamento"), this, [this] { ExcluirLancamentoClick(); });
        menu.exec(DBGrid1->viewport()->mapToGlobal(pos));
    });

    // The three label members below point at the same labels m_totais holds, so MostraTotais in
    // abreParcelas updates them as well.
    m_totais = CriaRotulosTotais(Panel2, "lblQtParcelas", OrdemTotais::ValorPrimeiro);
    lblValorParcelas = m_totais.valor;
    lblQtParcelas = m_totais.quantidade;
    lblSaldo = m_totais.saldo;

    auto *body = new QVBoxLayout(Panel2);
    body->addLayout(entrada);
    body->addLayout(plano);
    body->addWidget(DBGrid1, 1);
    body->addLayout(m_totais.layout);

    AoSairDoCampo(edtQtParcelas, [this](QWidget *) { edtQtParcelasExit(); });
    AoSairDoCampo(edtQtDias, [this](QWidget *) { edtQtDiasExit(); });
    AoSairDoCampo(edtValor, [this](QWidget *) { edtValorExit(); });
    // activated fires only when the user picks an entry. Filling the list or clearing the choice
    // in code therefore does not run the consumer check.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { DBLookupComboBox1CloseUp(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(sbSair, &QPushButton::clicked, this, &QDialog::close);

    // Opening: the order, its customer and plan; next parcel; today's dates.
    const auto pedido = Db::first(QStringLiteral("SELECT p.codcli, c.cliente FROM pedido p"
                                                 " LEFT JOIN cadcliente c ON c.codcli = p.codcli WHERE p.numped = ?"),
                                  {m_numped});
    // The LEFT JOIN keeps the order even when its customer record is gone: the code is still read
    // and only the name stays blank.
    if (pedido) {
        m_codcli = pedido->value(0).toInt();
        Label4->setText(pedido->value(1).toString());
    }
    // The parameters of the company logged in (the first company before any login).
    m_codCliConsumidor =
        (Session::CodEmpresa.isEmpty()
             ? Db::scalar(QStringLiteral("SELECT CodCliConsumidor FROM cadparametos ORDER BY codempresa LIMIT 1"))
             : Db::scalar(QStringLiteral("SELECT CodCliConsumidor FROM cadparametos WHERE codempresa = ?"),
                          {Session::CodEmpresa}))
            .toInt();
    Label10->setText(QString::number(m_numped));
    Label3->setText(FormatarValor(m_total));
    // From here the order matters: abreParcelas sets m_linhas and m_soma, and the proposals below
    // read them. With two rows already stored, the instalment box starts at 3.
    carregaMoedas();
    abreParcelas();
    edtParcela->setText(QString::number(m_linhas + 1));
    edtVencimento->setText(hoje().toString(kFormatoData));
    edtDtPartida->setText(hoje().toString(kFormatoData));
    edtQtParcelas->setText(QStringLiteral("1"));
    edtQtDias->setText(QStringLiteral("0"));
    edtValor->setText(FormatarValor(ValorDaParcela(m_total, m_soma, 1, 1)));
}

// The dialog lives on the stack, so m_posse is destroyed as soon as exec() returns, also when
// exec() refused to open.
void TfrmParcelasPedido::executa(QWidget *owner, qint64 numped, double totalLiquido)
{
    TfrmParcelasPedido dlg(owner, numped, totalLiquido);
    dlg.exec();
}

// Checks the hold before showing anything. A caller that gets Rejected cannot tell a refusal from
// a normal close, but the user has already been told why.
int TfrmParcelasPedido::exec()
{
    if (!planoLivre()) {
        Dialogs::warning(MensagemPlanoEmOutraEstacao(m_numped));
        return QDialog::Rejected;
    }
    return TfrmModelo::exec();
}

// The refusal text is carried out of the transaction and shown afterwards, so no transaction stays
// open while the user reads the box. An empty text means the write ran. Errors thrown by the write
// are not caught here.
bool TfrmParcelasPedido::escreve(const std::function<void()> &escrita)
{
    // The hold is read in the write's own transaction: a hold lost meanwhile
    // (the connection dropped) writes nothing on the connection opened again.
    const QString recusa = Db::emTransacao([&] {
        const QString r = RecusaDaPosseDoPlano(m_posse.get(), m_numped, Db::main());
        if (r.isEmpty())
            escrita();
        return r;
    });
    if (recusa.isEmpty())
        return true;
    Dialogs::warning(recusa);
    return false;
}

QDate TfrmParcelasPedido::hoje() const
{
    return Clock::today();
}

// Each entry carries two values: the kind's code in the default role and its `tipo` in UserRole +
// 1, which the consumer check reads. IFNULL matters, as a NULL `tipo` would make NOT IN yield NULL
// and drop the row from the list.
void TfrmParcelasPedido::carregaMoedas()
{
    // The first entry added to an empty combo box becomes current by itself; blocking the signals
    // hides that and the final reset from listeners.
    QSignalBlocker bloqueio(DBLookupComboBox1);
    DBLookupComboBox1->clear();
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codmoeda, moeda, tipo FROM cadmoeda"
                                                       " WHERE IFNULL(tipo, '') NOT IN ('VB', 'CP') ORDER BY moeda"))) {
        DBLookupComboBox1->addItem(r.value(1).toString(), r.value(0));
        DBLookupComboBox1->setItemData(DBLookupComboBox1->count() - 1, r.value(2).toString(), Qt::UserRole + 1);
    }
    // Starts with nothing chosen, so Button1Click can insist on a deliberate choice.
    DBLookupComboBox1->setCurrentIndex(-1);
}

// Count and sum come from the table and are not kept up by hand, so they match what is stored
// after an insert or a delete. SUM over no rows is NULL, which IFNULL turns into 0. The final sort
// by codforma gives rows with equal date and number a fixed order.
void TfrmParcelasPedido::abreParcelas()
{
    m_linhas = DBGrid1->carrega(QStringLiteral("SELECT * FROM cadformapag WHERE numped = ? AND tipo = 1"
                                               " ORDER BY dtvencimento, parcela, codforma"),
                                {m_numped});
    m_soma = Db::scalar(QStringLiteral("SELECT IFNULL(SUM(valor), 0) FROM cadformapag WHERE numped = ? AND tipo = 1"),
                        {m_numped})
                 .toDouble();
    MostraTotais(m_totais, {m_linhas, m_soma, saldo()});
}

// Recomputes the proposed value for the count typed. Empty counts as 1; anything but a whole
// number above zero is refused, the box returns to 1 and the value stays as it was.
void TfrmParcelasPedido::edtQtParcelasExit()
{
    if (edtQtParcelas->text().trimmed().isEmpty())
        edtQtParcelas->setText(QStringLiteral("1"));
    bool ok = false;
    const int qt = edtQtParcelas->text().trimmed().toInt(&ok);
    if (!ok || qt < 1) {
        Dialogs::warning(QStringLiteral("Informe a quantidade de parcelas (um número inteiro maior que zero)."));
        edtQtParcelas->setText(QStringLiteral("1"));
        return;
    }
    // toInt gives 0 for an empty or unreadable number, so the instalment is raised to at least 1.
    const int parcela = std::max(1, edtParcela->text().trimmed().toInt());
    edtValor->setText(FormatarValor(ValorDaParcela(m_total, m_soma, qt, parcela)));
}

// Due date is the start date plus the days: 15 January and 30 days give 14 February. Bad days go
// back to 0, and a bad start date leaves the due date untouched.
void TfrmParcelasPedido::edtQtDiasExit()
{
    if (edtQtDias->text().trimmed().isEmpty())
        edtQtDias->setText(QStringLiteral("0"));
    bool ok = false;
    const int dias = edtQtDias->text().trimmed().toInt(&ok);
    const QDate partida = dataDe(edtDtPartida);
    if (!ok || dias < 0) {
        Dialogs::warning(QStringLiteral("Informe a quantidade de dias (um número inteiro, zero ou mais)."));
        edtQtDias->setText(QStringLiteral("0"));
        return;
    }
    if (!partida.isValid()) {
        Dialogs::warning(QStringLiteral("Data de partida inválida."));
        return;
    }
    edtVencimento->setText(partida.addDays(dias).toString(kFormatoData));
}

// Only tidies the format. A value that cannot be read stays as typed, without a message, until
// Button1Click refuses it with the reader's own text.
void TfrmParcelasPedido::edtValorExit()
{
    if (edtValor->text().trimmed().isEmpty())
        edtValor->setText(QStringLiteral("0,00"));
    const LeituraNumero v = LeDinheiro(edtValor->text(), QStringLiteral("Valor"));
    if (v.ok)
        edtValor->setText(FormatarValor(v.valor));
}

// Warns as soon as the kind is picked and turns the add button off until an acceptable one is
// chosen. Button1Click repeats the test before writing.
void TfrmParcelasPedido::DBLookupComboBox1CloseUp()
{
    const QString tipo = DBLookupComboBox1->currentData(Qt::UserRole + 1).toString();
    if (exigeClienteIdentificado(tipo) && m_codcli == m_codCliConsumidor) {
        Dialogs::warning(kMsgConsumidor);
        Button1->setEnabled(false);
        return;
    }
    Button1->setEnabled(true);
}

void TfrmParcelasPedido::Button1Click()
{
    // Everything typed is checked before anything is written.
    bool ok = false;
    const int parcela = edtParcela->text().trimmed().toInt(&ok);
    if (!ok || parcela < 1) {
        Dialogs::warning(QStringLiteral("Informe o número da parcela (um número inteiro maior que zero)."));
        return;
    }
    if (DBLookupComboBox1->currentIndex() < 0) {
        Dialogs::warning(QStringLiteral("Escolha a moeda da parcela."));
        return;
    }
    const QString tipo = DBLookupComboBox1->currentData(Qt::UserRole + 1).toString();
    if (exigeClienteIdentificado(tipo) && m_codcli == m_codCliConsumidor) {
        Dialogs::warning(kMsgConsumidor);
        return;
    }
    const QDate vencimento = dataDe(edtVencimento);
    if (!vencimento.isValid()) {
        Dialogs::warning(QStringLiteral("Data de vencimento inválida."));
        return;
    }
    const QDate partida = dataDe(edtDtPartida);
    if (!partida.isValid()) {
        Dialogs::warning(QStringLiteral("Data de partida inválida."));
        return;
    }
    const LeituraNumero lido = LeDinheiro(edtValor->text(), QStringLiteral("Valor"));
    if (!lido.ok) {
        Dialogs::warning(lido.mensagem);
        return;
    }
    const double valor = lido.valor;
    if (valor <= 0) {
        Dialogs::warning(QStringLiteral("Informe um valor maior que zero para a parcela."));
        return;
    }

    // Reads the stored sum again so that the surplus question weighs the plan as it is now.
    abreParcelas();
    // Going over the order total is allowed after the question: the surplus
    // becomes the customer's credit at the till.
    if (!AceitaLinhaPlano({m_linhas, m_soma, saldo()}, m_total, valor, Sobra::PerguntaUmaVez, kMsgSupera))
        return;

    const int codmoeda = DBLookupComboBox1->currentData().toInt();
    // The list was filled earlier, so the kind may have been deleted since. Its name and rate are
    // read now and copied into the instalment row.
    const auto moeda = Db::first(QStringLiteral("SELECT moeda, txadministrativa FROM cadmoeda WHERE codmoeda = ?"),
                                 {codmoeda});
    if (!moeda) {
        Dialogs::warning(QStringLiteral("A moeda escolhida não existe mais."));
        carregaMoedas();
        return;
    }
    // An empty text means the rate is accepted. A NULL rate is judged as 0 here and stored as 0
    // below.
    if (const QString taxa = Cartoes::RecusaTaxaAdministrativa(moeda->value(1).toDouble(), moeda->value(0).toString());
        !taxa.isEmpty()) {
        Dialogs::warning(taxa);
        return;
    }
    if (!escreve([&] {
            Db::exec(QStringLiteral("INSERT INTO cadformapag (parcela, dtvencimento, dtpartida, forma, numped, valor,"
                                    " tipo, codmoeda, txadministrativa, documento, autorizacao, NumCheque, NumBanco)"
                                    " VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, '0', '0', '0', 0)"),
                     {parcela, vencimento, partida, moeda->value(0).toString(), m_numped, valor, codmoeda,
                      moeda->value(1).isNull() ? QVariant(0.0) : moeda->value(1)});
        }))
        return;

    abreParcelas();
    const int qtParcelas = std::max(1, edtQtParcelas->text().trimmed().toInt());
    // Moves on only while the plan has instalments left. With 3 planned, adding number 1 proposes
    // number 2, valued against the new sum; after number 3 the number and value boxes stay as they
    // are.
    if (qtParcelas >= parcela + 1) {
        edtParcela->setText(QString::number(parcela + 1));
        edtValor->setText(FormatarValor(ValorDaParcela(m_total, m_soma, qtParcelas, parcela + 1)));
        edtParcela->setFocus();
    }
    edtVencimento->setText(hoje().addDays(std::max(0, edtQtDias->text().trimmed().toInt())).toString(kFormatoData));
}

void TfrmParcelasPedido::ExcluirLancamentoClick()
{
    if (DBGrid1->quantidade() == 0) {
        Dialogs::information(QStringLiteral("Não há registros a serem excluídos."));
        return;
    }
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    if (!Dialogs::question(QStringLiteral("Deseja excluir este lançamento?")))
        return;
    if (!escreve([&] {
            // Filtering by order and `tipo` as well as codforma limits the delete to a plan row of
            // this order, whatever the grid holds.
            Db::exec(QStringLiteral("DELETE FROM cadformapag WHERE codforma = ? AND numped = ? AND tipo = 1"),
                     {r.value(QStringLiteral("codforma")), m_numped});
        }))
        return;
    abreParcelas();
}
