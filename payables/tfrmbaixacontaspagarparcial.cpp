/*
 * Pays part of one open supplier title in cash and leaves the rest open. The constructor fills the
 * currency and bank lists and loads the title through leTitulo; if it is not open, the amount box
 * is disabled and the process button stays off. Leaving the amount box works out the remainder and
 * alone can enable that button. The click then sends the amount and supplier last read, with what
 * was typed, to QuitaParcialPagar, so a title changed meanwhile is noticed, shown again and its
 * amount asked for anew.
 */
#include "tfrmbaixacontaspagarparcial.h"

#include "titulospagar.h"

#include "banking/recusa.h"
#include "platform/leituranumeros.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "shell/campos.h"
#include "shell/fieldbinding.h"
#include "till/campovalor.h"
#include "till/planocaixa.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmBaixaContasPagarParcial::TfrmBaixaContasPagarParcial(qint64 coddebito, QWidget *owner)
    : TfrmModelo(owner), m_coddebito(coddebito)
{
    setObjectName(QStringLiteral("frmBaixaContasPagarParcial"));
    setWindowTitle(QStringLiteral("Pagamento Parcial de Títulos de Fornecedor"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch(1);
    top->addWidget(btnSair);

    lblFantasia = Rotulo(Panel2, "lblFantasia");
    lblRazaoSocial = Rotulo(Panel2, "lblRazaoSocial");
    lblVencimento = Rotulo(Panel2, "lblVencimento");
    lblValor = Rotulo(Panel2, "lblValor");
    lblConta = Rotulo(Panel2, "lblConta");
    lblTipo = Rotulo(Panel2, "lblTipo");
    lblHistorico = Rotulo(Panel2, "lblHistorico");
    lblDtVencimento = Rotulo(Panel2, "lblDtVencimento");
    auto *grpTitulo = new QGroupBox(QStringLiteral("Dados do Título a Ser Baixado:"), Panel2);
    auto *ft = new QFormLayout(grpTitulo);
    ft->addRow(QStringLiteral("Fornecedor..:"), lblFantasia);
    ft->addRow(QStringLiteral("Razão Social:"), lblRazaoSocial);
    ft->addRow(QStringLiteral("Vencimento.:"), lblVencimento);
    ft->addRow(QStringLiteral("Valor..........:"), lblValor);
    ft->addRow(QStringLiteral("Conta Gerencial:"), lblConta);
    ft->addRow(QStringLiteral("Tipo................:"), lblTipo);
    ft->addRow(QStringLiteral("Histórico:"), lblHistorico);

    edtValorPago = new QLineEdit(QStringLiteral("0"), Panel2);
    edtValorPago->setObjectName(QStringLiteral("edtValorPago"));
    cbMoeda = new QComboBox(Panel2);
    cbMoeda->setObjectName(QStringLiteral("cbMoeda"));
    cbBanco = new QComboBox(Panel2);
    cbBanco->setObjectName(QStringLiteral("cbBanco"));
    edtHistoricoParcela = new QLineEdit(Panel2);
    edtHistoricoParcela->setObjectName(QStringLiteral("edtHistoricoParcela"));
    edtHistoricoParcela->setMaxLength(500);
    ForcaMaiusculas(edtHistoricoParcela);
    auto *grpPago = new QGroupBox(QStringLiteral("Dados do Recebimento Parcial:"), Panel2);
    auto *fp = new QFormLayout(grpPago);
    fp->addRow(QStringLiteral("Valor Pago:"), edtValorPago);
    fp->addRow(QStringLiteral("Moeda:"), cbMoeda);
    fp->addRow(QStringLiteral("Banco:"), cbBanco);
    fp->addRow(QStringLiteral("Histórico da Parcela Paga:"), edtHistoricoParcela);

    edtSaldo = new QLineEdit(Panel2);
    edtSaldo->setObjectName(QStringLiteral("edtSaldo"));
    edtSaldo->setReadOnly(true);
    btnProcessar = CriaBotao(Panel2, "btnProcessar", QStringLiteral("Processar Pagamento"));
    auto *grpSaldo = new QGroupBox(QStringLiteral("Saldo do Recebimento Parcial:"), Panel2);
    auto *fs = new QFormLayout(grpSaldo);
    fs->addRow(QStringLiteral("Valor do Saldo em Aberto:"), edtSaldo);
    fs->addRow(QStringLiteral("Data de Vencimento:"), lblDtVencimento);
    fs->addRow(btnProcessar);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(grpTitulo);
    corpo->addWidget(grpPago);
    corpo->addWidget(grpSaldo);

    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codmoeda, moeda FROM cadmoeda WHERE tipo = 'D' ORDER BY moeda")))
        cbMoeda->addItem(r.value(1).toString(), r.value(0));
    // findText gives -1 when no currency has that name; qMax turns it into 0, so the first entry
    // is chosen instead of none.
    cbMoeda->setCurrentIndex(qMax(0, cbMoeda->findText(QStringLiteral("DINHEIRO"))));
    // The bank code travels as item data, which is what the payment reads. The first bank by name
    // starts selected, and names past the 500th are not offered.
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT codbanco, banco FROM cadbanco ORDER BY banco LIMIT 500")))
        cbBanco->addItem(r.value(1).toString(), r.value(0));

    // The process waits for a paid amount that leaves something open.
    btnProcessar->setEnabled(false);
    // True also copies the title's history into the instalment's history box, as a starting text
    // the person can edit.
    if (!leTitulo(true))
        edtValorPago->setEnabled(false);

    AoSairDoCampo(edtValorPago, [this](QWidget *) { edtValorPagoExit(); });
    connect(btnProcessar, &QPushButton::clicked, this, [this] { btnProcessarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs when the window opens and again after a changed title. On false only the history label is
// replaced by the reason: m_valor, m_fornecedor and the other labels keep what they had, so the
// caller has to block the payment.
bool TfrmBaixaContasPagarParcial::leTitulo(bool comHistorico)
{
    // The management account is optional, so its label may stay empty; the supplier has to exist
    // for the title to be found.
    const auto t = Db::first(QStringLiteral("SELECT c.*, f.fornecedor, f.fantasia, g.descricao AS conta FROM contaspagar c"
                                            " JOIN cadfornec f ON f.codfornec = c.codfornec"
                                            " LEFT JOIN cadcontagerencial g ON g.codconta = c.codconta"
                                            " WHERE c.coddebito = ?"),
                             {m_coddebito});
    if (!t || !t->value(QStringLiteral("dtpagamento")).isNull()) {
        // Named as it stands: a title deleted is not called settled.
        // The program's words in the place of the history: whole.
        MostraLegenda(lblHistorico, t ? MensagemTituloJaPago()
                                      : QStringLiteral("O título %1 não foi encontrado: foi excluído em outra estação.")
                                            .arg(m_coddebito));
        return false;
    }
    const auto v = [&t](const char *c) { return t->value(QLatin1String(c)); };
    // Kept at two decimals so that the value shown, the remainder and the cents sent with the
    // payment are one and the same amount.
    m_valor = EmReais(v("valor").toDouble());
    m_fornecedor = v("codfornec").toLongLong();
    lblFantasia->setText(v("fantasia").toString());
    lblRazaoSocial->setText(v("fornecedor").toString());
    const QString venc = v("dtvencimento").toDate().toString(QStringLiteral("dd/MM/yyyy"));
    lblVencimento->setText(venc);
    lblDtVencimento->setText(venc);
    lblValor->setText(FormatarValor(m_valor));
    lblConta->setText(v("conta").toString());
    lblTipo->setText(v("tipo").toString());
    lblHistorico->setText(v("historico").toString());
    // A second reading passes false, so the history the person already typed survives it.
    if (comHistorico)
        edtHistoricoParcela->setText(v("historico").toString());
    return true;
}

// Works on the amount only when the box is left, not at each key. m_pago is what btnProcessarClick
// pays, so the button must be on only after this has accepted the present text.
void TfrmBaixaContasPagarParcial::edtValorPagoExit()
{
    if (edtValorPago->text().trimmed().isEmpty())
        edtValorPago->setText(QStringLiteral("0"));
    // Turned off first, so that an unreadable amount, which returns early, cannot leave the button
    // on from an earlier good one.
    btnProcessar->setEnabled(false);
    double pago = 0;
    if (!LeValorCampo(edtValorPago, QStringLiteral("Valor Pago"), pago))
        return;
    m_pago = pago;
    // Worked out in whole cents, free of floating point residue: a title of 100 with 30 paid
    // leaves 7000 cents, shown as 70.
    const qint64 saldo = SaldoParcialPagar(m_valor, pago);
    edtSaldo->setText(FormatFloat(QStringLiteral("0.00"), double(saldo) / 100.0));
    // Both ends are refused: paying 0 settles nothing, and paying 100 of 100 leaves 0 open, which
    // is no partial payment. Only something between them enables the button.
    if (saldo > 0 && Centavos(pago) > 0)
        btnProcessar->setEnabled(true);
    else
        Dialogs::warning(QStringLiteral("Não posso receber um valor menor ou igual a zero. Por favor, corrija o valor"
                                        " recebido."));
}

void TfrmBaixaContasPagarParcial::btnProcessarClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja processar esse pagamento?"), QStringLiteral("Atenção")))
        return;
    // The cents and supplier read earlier go with the key, so the payment is tied to the title as
    // the person saw it. A changed title needs a new reading and so has its own handler, ahead of
    // the general refusal.
    try {
        m_novo = QuitaParcialPagar({m_coddebito, Centavos(m_valor), m_fornecedor}, m_pago, cbMoeda->currentData().toInt(),
                                   cbBanco->currentData().toInt(), edtHistoricoParcela->text());
    } catch (const TituloAlterado &e) {
        // Shown again as stored now; the remainder is worked out again from
        // what the person types next.
        btnProcessar->setEnabled(false);
        // The old remainder came from the old value; with the box cleared and the button off, the
        // amount box has to be left again before a payment can go through.
        edtSaldo->clear();
        if (!leTitulo(false))
            edtValorPago->setEnabled(false);
        Dialogs::warning(e.mensagem());
        return;
    } catch (const Recusa &r) {
        // Nothing is reset here: the window stays open with the typed data and the button on, so
        // the person can correct and try again.
        Dialogs::warning(r.mensagem());
        return;
    }
    Dialogs::information(QStringLiteral("Operação concluída com sucesso!!!"), QStringLiteral("Atenção"));
    // Reached only after the payment went through, so an accepted window means novoTitulo() holds
    // what QuitaParcialPagar returned.
    accept();
}
