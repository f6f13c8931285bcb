/*
 * Lists customer credits by name and period, and reverses the chosen one. EstornarCredito1Click
 * hands the key, value and customer of the row shown to EstornaCredito, which reads the credit
 * again under lock and compares the two. If nothing changed, it marks the credit as closed and
 * books a negative, already paid entry in contaspagar, both in one transaction. A refusal comes
 * back as a RecusaCaixa exception, shown as a warning, and the list is then read again.
 */
#include "tfrmrelcredcliente.h"

#include "parametroavulso.h"
#include "planocaixa.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/like.h"
#include "platform/marcalivrocaixa.h"
#include "shell/fieldbinding.h"
#include "shell/session.h"
#include "platform/emtransacao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRelCredCliente::TfrmRelCredCliente(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmRelCredCliente"));
    setWindowTitle(QStringLiteral("Relação de Crédito de Cliente"));
    resize(1100, 560);
    D1 = CriaEditData(Panel1, "D1");
    D2 = CriaEditData(Panel1, "D2");
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    btnPesquisar = CriaBotao(Panel1, "btnPesquisar", QStringLiteral("Pesquisar"));
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    // Nothing is printed from this list yet.
    btnImprimir->setEnabled(false);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(new QLabel(QStringLiteral("Período:"), Panel1));
    top->addWidget(D1);
    top->addWidget(new QLabel(QStringLiteral("a"), Panel1));
    top->addWidget(D2);
    top->addWidget(new QLabel(QStringLiteral("Digite o nome do cliente desejado:"), Panel1));
    top->addWidget(Edit1, 1);
    for (QPushButton *b : {btnPesquisar, btnImprimir, btnSair})
        top->addWidget(b);

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The names are those of the credcli fields, plus cliente from the join. CodCred has no column
    // here but is still in each record through k.*, and the reversal needs it as the key.
    DBGrid1->setColunas({{QStringLiteral("dtlancamento"), QStringLiteral("Data")},
                         {QStringLiteral("hrlancamento"), QStringLiteral("Hora")},
                         {QStringLiteral("NumPedOrig"), QStringLiteral("Pedido")},
                         {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("codcli"), QStringLiteral("Cód.Cliente")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("Historico"), QStringLiteral("Histórico")},
                         {QStringLiteral("codusuario"), QStringLiteral("Cód.Usuario")},
                         {QStringLiteral("usuario"), QStringLiteral("Usuário")},
                         {QStringLiteral("DtBaixaCredito"), QStringLiteral("Dt. Baixa Crédito")},
                         {QStringLiteral("UsuarioBaixaCredito"), QStringLiteral("Usuario Baixa Crédito")},
                         {QStringLiteral("CodUsuarioBaixaCredito"), QStringLiteral("CodUsuarioBaixaCredito")},
                         {QStringLiteral("CodRecBaixaCredito"), QStringLiteral("CodRecBaixaCredito")},
                         {QStringLiteral("CodDebitoBaixaCredito"), QStringLiteral("CodDebitoBaixaCredito")}});
    (new QVBoxLayout(Panel2))->addWidget(DBGrid1);
    PopupMenu1 = new QMenu(DBGrid1);
    EstornarCredito1 = PopupMenu1->addAction(QStringLiteral("Estornar Crédito"));
    EstornarCredito1->setObjectName(QStringLiteral("EstornarCredito1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view this signal gives the position relative to the viewport, so it is the
    // viewport that must convert it; the grid's own origin would shift the menu.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    // Searches at each change typed by the person; textEdited is not emitted when code sets the
    // text.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { btnPesquisarClick(); });
    connect(EstornarCredito1, &QAction::triggered, this, [this] { EstornarCredito1Click(); });

    // Both dates must be in place before the first search, which would otherwise open the screen
    // with the invalid period warning.
    D1->setText(Clock::today().addDays(-60).toString(QStringLiteral("dd/MM/yyyy")));
    D2->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    btnPesquisarClick();
}

void TfrmRelCredCliente::btnPesquisarClick()
{
    const DataDigitada d1 = LeData(D1);
    const DataDigitada d2 = LeData(D2);
    if (!d1.data.isValid() || !d2.data.isValid()) {
        Dialogs::warning(QStringLiteral("Por favor, informe um período válido."));
        return;
    }
    // The values follow the placeholders: name pattern, then start and end, both days included.
    // CodCred settles the order among credits of one customer, so a row tends to keep its place
    // when the list is read again after a reversal.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT k.*, c.cliente FROM credcli k JOIN cadcliente c ON c.codcli = k.codcli"
                                           " WHERE c.cliente LIKE ?")
                                + QLatin1String(kLikeEscape)
                                + QStringLiteral(" AND k.dtlancamento BETWEEN ? AND ? ORDER BY c.cliente, k.CodCred"),
                            {PadraoPrefixo(Edit1->text()), d1.data, d2.data});
}

void TfrmRelCredCliente::EstornarCredito1Click()
{
    // Empty when no row is current, for instance in an empty list.
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    // Spares the question when the list already shows the credit as closed. The list may be old,
    // so the check that decides is the one made under lock in EstornaCredito.
    if (!r.value(QStringLiteral("DtBaixaCredito")).isNull()) {
        Dialogs::warning(MensagemCreditoEstornado());
        return;
    }
    if (!Dialogs::question(QStringLiteral("Deseja estornar este crédito.")))
        return;
    try {
        // What the person saw: the key, the value in centavos (12.34 is 1234) and the customer. It
        // must come from the row shown and not from a new read, or the comparison would have
        // nothing to detect.
        EstornaCredito({r.value(QStringLiteral("CodCred")).toLongLong(), Centavos(r.value(QStringLiteral("valor")).toDouble()),
                        r.value(QStringLiteral("codcli")).toLongLong()});
    } catch (const RecusaCaixa &e) {
        // There is no return after the warning: the list is read again below, so that it shows
        // what another workstation changed.
        Dialogs::warning(e.mensagem());
    }
    // Taken before the search replaces the rows. The place is restored by row number and not by
    // credit, so if the credit is gone, the one that moved into its row becomes current.
    const int linha = DBGrid1->linhaAtual();
    btnPesquisarClick();
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(linha, 0));
}

// Used for both checks, on the list and under lock, so the person reads the same words whichever
// one refuses.
QString MensagemCreditoEstornado()
{
    return QStringLiteral("Este crédito já está estornado.");
}

QString MensagemCreditoExcluido()
{
    return QStringLiteral("Este crédito foi excluído em outra estação. Nada foi gravado.");
}

// Throws RecusaCaixa when the credit no longer matches what was shown. The refusals all come
// before the first write. The update and the insert share one transaction, since a failure between
// them would leave a credit closed with no entry booked for it.
void EstornaCredito(const LidoNaTela::Valor &lido)
{
    Db::emTransacao([&] {
        // The credit as the list showed it, read again under lock: what is
        // booked is the value the person saw, for the customer they saw.
        const auto c = Db::first(QStringLiteral("SELECT valor, codcli, DtBaixaCredito, NumPedOrig FROM credcli"
                                                " WHERE CodCred = ? FOR UPDATE"),
                                 {lido.chave});
        const LidoNaTela::Conferencia conferencia = LidoNaTela::ConfereLinha(LidoNaTela::Tabela::CreditoCliente, lido, c);
        // Only Nenhuma goes on to the writes. The code after the switch reads c without testing
        // it, so it relies on a missing row having ended in the Excluido case.
        switch (conferencia.mudanca) {
        case LidoNaTela::Mudanca::Nenhuma:
            break;
        case LidoNaTela::Mudanca::Excluido:
            throw RecusaCaixa(MensagemCreditoExcluido());
        case LidoNaTela::Mudanca::Quitado:
            // Used by billing or reversed at another workstation.
            throw RecusaCaixa(MensagemCreditoEstornado());
        case LidoNaTela::Mudanca::Valor:
        case LidoNaTela::Mudanca::Dono:
        case LidoNaTela::Mudanca::Campo:
            throw RecusaCaixa(LidoNaTela::Mensagem(conferencia, QStringLiteral("crédito")));
        }
        // Read once, so the credit and its entry carry the same date even when the work crosses
        // midnight.
        const QDate hoje = Clock::today();
        // A filled DtBaixaCredito is what makes a credit count as closed in EstornarCredito1Click,
        // and so blocks a second reversal.
        Db::exec(QStringLiteral("UPDATE credcli SET DtBaixaCredito = ?, UsuarioBaixaCredito = ?, CodUsuarioBaixaCredito = ?"
                                " WHERE CodCred = ?"),
                 {hoje, Session::NomeUsuario, Session::CodUsuario.toInt(), lido.chave});
        // Indexes follow the SELECT above: 0 is valor, 1 codcli, 3 NumPedOrig. Changing its column
        // order means changing them too.
        const double valor = c->value(0).toDouble();
        const QString pedido = c->value(3).isNull() ? QString() : c->value(3).toString();
        // A credit of 150.00 from order 812 is booked as -150.00 in valor and vlpago, with the
        // history ending in "PEDIDO 812"; without an order the text stops after "PEDIDO". Posting,
        // due and payment dates are all today. There are 14 columns but 13 bound values, because
        // quitado is the literal 'S'.
        const qint64 estorno =
            Db::exec(QStringLiteral("INSERT INTO contaspagar (codcli, dtlancamento, dtvencimento, dtpagamento, valor,"
                                    " vlpago, moeda, historico, codconta, quitado, codusur, nomeusur, codbanco,"
                                    " codusurbaixa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'S', ?, ?, ?, ?)"),
                     {c->value(1), hoje, hoje, hoje, -valor, -valor,
                      LeParametro(QStringLiteral("moedadinheiro")).toString(),
                      QStringLiteral("ESTORNO DE CRÉDITO REFERENTE AO PEDIDO ") + pedido,
                      LeParametro(QStringLiteral("ContaEstornoCredito")), Session::CodUsuario.toInt(),
                      Session::NomeUsuario, Session::CodCaixa.toInt(), Session::CodUsuario.toInt()})
                .lastInsertId()
                .toLongLong();
        // Needs the key generated by the insert, and runs before the transaction ends.
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {estorno});
    });
}
