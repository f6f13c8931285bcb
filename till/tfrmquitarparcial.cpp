/*
 * Takes a partial payment for one title and hands it to QuitaParcial(). Leaving the amount field
 * runs Edit1Exit(), which reads the value, shows the balance and enables the button if the amount
 * is accepted. btnProcessarClick() then works with the stored m_recebido rather than with the
 * field's text. Both a successful payment and "Sair" end in accept(), so novoTitulo(), still 0
 * when nothing was processed, tells them apart.
 */
#include "tfrmquitarparcial.h"

#include "baixatitulo.h"
#include "campovalor.h"
#include "planocaixa.h"
#include "quitacao.h"

#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/routines.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Works on its own copy of the row. Besides the fields shown, `titulo` has to carry codrec and
// codcli, which are read when the payment is processed.
TfrmQuitarParcial::TfrmQuitarParcial(const QSqlRecord &titulo, QWidget *owner) : TfrmModelo(owner), m_titulo(titulo)
{
    setObjectName(QStringLiteral("frmQuitarParcial"));
    setWindowTitle(QStringLiteral("Quitar Parcial"));
    // The title as the person sees it: two decimals (33,333 is 33,33).
    m_valorTitulo = Arredonda(titulo.value(QStringLiteral("vlliq")).toDouble(), 2);

    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch(1);
    top->addWidget(btnSair);

    const auto rotulo = [this](const char *nome, const QString &texto) {
        auto *l = new QLabel(texto, Panel2);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    const QString vencimento = titulo.value(QStringLiteral("dtvencimento")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    lblCliente = rotulo("lblCliente", titulo.value(QStringLiteral("cliente")).toString());
    lblVencimento = rotulo("lblVencimento", vencimento);
    lblValor = rotulo("lblValor", FormatFloat(QStringLiteral("##,##0.00"), m_valorTitulo));
    lblMoeda = rotulo("lblMoeda", titulo.value(QStringLiteral("moeda")).toString());
    auto *grpTitulo = new QGroupBox(QStringLiteral("Dados do Título a Ser Baixado:"), Panel2);
    auto *ft = new QFormLayout(grpTitulo);
    ft->addRow(QStringLiteral("Cliente:"), lblCliente);
    ft->addRow(QStringLiteral("Vencimento:"), lblVencimento);
    ft->addRow(QStringLiteral("Valor:"), lblValor);
    ft->addRow(QStringLiteral("Moeda:"), lblMoeda);

    Edit1 = new QLineEdit(QStringLiteral("0"), Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto *grpRec = new QGroupBox(QStringLiteral("Dados do Recebimento Parcial:"), Panel2);
    (new QFormLayout(grpRec))->addRow(QStringLiteral("Valor Recebido:"), Edit1);

    Edit2 = new QLineEdit(Panel2);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    // The balance is shown with the due date of the title itself, as a label, so it cannot be
    // changed here.
    lblDtVencimento = rotulo("lblDtVencimento", vencimento);
    btnProcessar = new QPushButton(QStringLiteral("Processar Recebimento"), Panel2);
    btnProcessar->setObjectName(QStringLiteral("btnProcessar"));
    // Keeps Enter in a field of this dialog from pressing the button.
    btnProcessar->setAutoDefault(false);
    // Disabled until Edit1Exit() has accepted an amount; the initial 0 has not been checked by
    // anything.
    btnProcessar->setEnabled(false);
    auto *grpSaldo = new QGroupBox(QStringLiteral("Saldo do Recebimento Parcial:"), Panel2);
    auto *fs = new QFormLayout(grpSaldo);
    fs->addRow(QStringLiteral("Valor do Saldo em Aberto:"), Edit2);
    fs->addRow(QStringLiteral("Data de Vencimento:"), lblDtVencimento);
    fs->addRow(btnProcessar);

    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(grpTitulo);
    corpo->addWidget(grpRec);
    corpo->addWidget(grpSaldo);

    AoSairDoCampo(Edit1, [this](QWidget *) { Edit1Exit(); });
    connect(btnProcessar, &QPushButton::clicked, this, [this] { btnProcessarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
}

// Runs each time the field is left. The button is disabled before the value is read, so text that
// cannot be read does not leave an earlier amount ready to be processed.
void TfrmQuitarParcial::Edit1Exit()
{
    if (Edit1->text().trimmed().isEmpty())
        Edit1->setText(QStringLiteral("0"));
    btnProcessar->setEnabled(false);
    double recebido = 0;
    if (!LeValorCampo(Edit1, QStringLiteral("Valor Recebido:"), recebido))
        return;
    m_recebido = recebido;
    // The balance comes in whole cents and is divided for display: 7000 becomes 70 with two
    // decimals. It is shown before the amount is judged, so a refused amount displays its balance
    // too.
    const qint64 saldo = SaldoParcial(m_valorTitulo, recebido);
    Edit2->setText(FormatFloat(QStringLiteral("0.00"), double(saldo) / 100.0));
    if (AceitaParcial(m_valorTitulo, recebido))
        btnProcessar->setEnabled(true);
    else
        Dialogs::warning(QStringLiteral("Não posso receber um valor menor ou igual a zero. Por favor, corrija o valor"
                                        " recebido."));
}

// The missing-employee check comes before the question, so nobody confirms a payment that would
// then be stopped.
void TfrmQuitarParcial::btnProcessarClick()
{
    if (FaltaFuncionario()) {
        Dialogs::warning(MensagemFaltaFuncionario());
        return;
    }
    if (!Dialogs::question(QStringLiteral("Deseja processar esse recebimento?"), QStringLiteral("Atenção")))
        return;
    // A RecusaCaixa leaves the dialog open with the amount in place and m_novo untouched. The
    // value passed is the rounded m_valorTitulo, the same one the balance was worked out from.
    try {
        m_novo = QuitaParcial(m_titulo.value(QStringLiteral("codrec")).toLongLong(), m_valorTitulo,
                              m_titulo.value(QStringLiteral("codcli")).toInt(), m_recebido);
    } catch (const RecusaCaixa &e) {
        Dialogs::warning(e.mensagem());
        return;
    }
    Dialogs::information(QStringLiteral("Operação concluída com sucesso!!!"), QStringLiteral("Atenção"));
    accept();
}
