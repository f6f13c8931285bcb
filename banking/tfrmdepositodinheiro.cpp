/*
 * Entry form for a cash deposit, closed until Novo opens it and closed again by Salvar or a
 * confirmed Cancelar. The flag m_aberto is the state its handlers share: while it is false,
 * leaving a field, saving and cancelling do nothing. While it is true, leaving a code field looks
 * up the matching name through SaiDoCodigo. Salvar hands the contents of the fields to
 * Movimentos::Deposita, which returns the number of the deposit or throws a Recusa that leaves the
 * form open.
 */
#include "banking/comum.h"
#include "banking/tfrmdepositodinheiro.h"

#include "banking/movimentos.h"
#include "banking/pickers_movimentos.h"
#include "banking/recusa.h"

#include "platform/larguracaixa.h"
#include "platform/caixanumero.h"
#include "platform/leituranumeros.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/routines.h"
#include "shell/campos.h"
#include "shell/fieldbinding.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Used for the bank number alone; the origin and destination codes are looked up with kNomeConta.
const QString kNomeBanco = QStringLiteral("SELECT banco FROM bancos WHERE codbanco = ?");
} // namespace

TfrmDepositoDinheiro::TfrmDepositoDinheiro(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmDepositoDinheiro"));
    setWindowTitle(QStringLiteral("Depósito em Dinheiro"));
    resize(620, 420);
    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnNovo, btnSalvar, btnCancelar, btnSair})
        top->addWidget(b);
    top->addStretch(1);

    auto *form = new QFormLayout(Panel2);
    auto texto = [&](const char *nome, int tamanho) {
        auto *e = new QLineEdit(Panel2);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(tamanho);
        return e;
    };
    // Puts a code and the name found for it on one row; the stretch gives the label the width left
    // over.
    auto comNome = [&](const QString &rotulo, QLineEdit *e, QLabel *l) {
        auto *h = new QHBoxLayout;
        h->addWidget(e);
        h->addWidget(l, 1);
        form->addRow(rotulo, h);
    };
    edtCodigo = texto("edtCodigo", 20);
    edtCodigo->setReadOnly(true);
    form->addRow(QStringLiteral("Código:"), edtCodigo);
    edtNumBanco = texto("edtNumBanco", 5);
    // A bank's code is text ("001"): its leading zeros are kept as typed.
    DeclaraCampoTexto(edtNumBanco);
    DimensionaCaixaTexto(edtNumBanco);
    lblBanco = Rotulo(Panel2, "lblBanco");
    comNome(QStringLiteral("Num. Banco:"), edtNumBanco, lblBanco);
    edtAgencia = texto("edtAgencia", 8);
    ForcaMaiusculas(edtAgencia);
    form->addRow(QStringLiteral("Agência:"), edtAgencia);
    edtContaCorrente = texto("edtContaCorrente", 10);
    ForcaMaiusculas(edtContaCorrente);
    form->addRow(QStringLiteral("Conta Corrente:"), edtContaCorrente);
    edtDtDeposito = CampoData(Panel2, "edtDtDeposito");
    form->addRow(QStringLiteral("Dt. Deposito:"), edtDtDeposito);
    edtValor = texto("edtValor", 20);
    InstalaFiltroDecimal(edtValor);
    NomeiaCampoNumero(edtValor, QStringLiteral("Valor"));
    form->addRow(QStringLiteral("Valor"), edtValor);
    edtOrigem = texto("edtOrigem", 9);
    InstalaFiltroNumero(edtOrigem);
    NomeiaCampoNumero(edtOrigem, QStringLiteral("Banco/Caixa Origem:"));
    lblOrigem = Rotulo(Panel2, "lblOrigem");
    comNome(QStringLiteral("Banco/Caixa Origem:"), edtOrigem, lblOrigem);
    edtDestino = texto("edtDestino", 9);
    InstalaFiltroNumero(edtDestino);
    NomeiaCampoNumero(edtDestino, QStringLiteral("Banco/Caixa Destino:"));
    lblDestino = Rotulo(Panel2, "lblDestino");
    comNome(QStringLiteral("Banco/Caixa Destino:"), edtDestino, lblDestino);
    edtHistorico = texto("edtHistorico", 150);
    ForcaMaiusculas(edtHistorico);
    form->addRow(QStringLiteral("Historico"), edtHistorico);
    lblCodUsuario = Rotulo(Panel2, "lblCodUsuario");
    form->addRow(QStringLiteral("Cód. Usuário:"), lblCodUsuario);
    lblUsuario = Rotulo(Panel2, "lblUsuario");
    form->addRow(QStringLiteral("Usuário......:"), lblUsuario);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    AoSairDoCampo(edtNumBanco, [this](QWidget *) { edtNumBancoExit(); });
    AoSairDoCampo(edtOrigem, [this](QWidget *) { edtOrigemExit(); });
    AoSairDoCampo(edtDestino, [this](QWidget *) { edtDestinoExit(); });
    // The form starts closed, with Novo and Sair as the only buttons enabled.
    setAberto(false);
}

// The one place where the form opens or closes, so the flag, the fields and the buttons cannot
// disagree. edtCodigo is not in the list because it is read-only in both states.
void TfrmDepositoDinheiro::setAberto(bool on)
{
    // The flag changes before the fields do: disabling the field that has the focus makes Qt move
    // the focus away, and an exit handler started by that must already find the form closed.
    m_aberto = on;
    // The element type is written out because the list mixes QLineEdit and MaskedDateEdit
    // pointers, from which the compiler could not deduce a common type.
    for (QWidget *w : std::initializer_list<QWidget *>{edtNumBanco, edtAgencia, edtContaCorrente, edtDtDeposito,
                                                       edtValor, edtOrigem, edtDestino, edtHistorico})
        w->setEnabled(on);
    btnNovo->setEnabled(!on);
    btnSair->setEnabled(!on);
    btnSalvar->setEnabled(on);
    btnCancelar->setEnabled(on);
}

void TfrmDepositoDinheiro::btnNovoClick()
{
    // The number stays blank during the entry; btnSalvarClick fills it in once the deposit is
    // stored.
    edtCodigo->clear();
    edtNumBanco->setText(QStringLiteral("0"));
    for (QLineEdit *e : {edtAgencia, edtContaCorrente, edtHistorico})
        e->clear();
    edtValor->setText(QStringLiteral("0,00"));
    edtOrigem->setText(QStringLiteral("0"));
    edtDestino->setText(QStringLiteral("0"));
    for (QLabel *l : {lblBanco, lblOrigem, lblDestino})
        l->clear();
    edtDtDeposito->setDate(Clock::today());
    // The user is shown for information; these labels are not among the values btnSalvarClick
    // passes on.
    lblCodUsuario->setText(Session::CodUsuario);
    lblUsuario->setText(Session::NomeUsuario);
    setAberto(true);
    // The focus is set after setAberto because a disabled field cannot take it.
    edtNumBanco->setFocus();
}

void TfrmDepositoDinheiro::edtNumBancoExit()
{
    if (!m_aberto)
        return;
    // The picker is passed as a function that builds it, so no picker window is created just by
    // leaving the field. This call supplies its own question for an unknown bank; the two account
    // lookups below leave that argument at its default.
    SaiDoCodigo(this, edtNumBanco, lblBanco, kNomeBanco, [](QWidget *o) { return new TfrmProcBanco3(o); },
                QStringLiteral("Não foi encontrado este banco. Deseja procurar em uma lista?"));
}

// Works like edtDestinoExit, with the same name query but a different field, label and picker.
void TfrmDepositoDinheiro::edtOrigemExit()
{
    if (m_aberto)
        SaiDoCodigo(this, edtOrigem, lblOrigem, kNomeConta, [](QWidget *o) { return new TfrmProcBanco8(o); });
}

void TfrmDepositoDinheiro::edtDestinoExit()
{
    if (m_aberto)
        SaiDoCodigo(this, edtDestino, lblDestino, kNomeConta, [](QWidget *o) { return new TfrmProcBanco9(o); });
}

qint64 TfrmDepositoDinheiro::btnSalvarClick()
{
    if (!m_aberto)
        return 0;
    // The question comes before anything is checked; a refusal of the contents can only follow a
    // yes.
    if (!Dialogs::question(QStringLiteral("Deseja salvar este depósito?"), QStringLiteral("Atenção")))
        return 0;
    try {
        // The braces fill the argument by position: bank, branch, account, date, value, origin,
        // destination, history. Most of these are plain text, so two of them swapped would still
        // compile. The value and the codes go as typed, not converted here.
        const qint64 codigo = Movimentos::Deposita({edtNumBanco->text(), edtAgencia->text(), edtContaCorrente->text(),
                                                    edtDtDeposito->date(), edtValor->text(), edtOrigem->text(),
                                                    edtDestino->text(), edtHistorico->text()});
        // After a successful save the form closes but keeps showing what was stored, now with its
        // number, until the next Novo clears it.
        edtCodigo->setText(QString::number(codigo));
        setAberto(false);
        return codigo;
    } catch (const Recusa &r) {
        // The form stays open with everything typed, so the user can correct it and save again.
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        return 0;
    }
}

// Closing the form is all a cancel needs, since nothing is stored before Salvar. The typed texts
// stay visible, disabled, until the next Novo.
void TfrmDepositoDinheiro::btnCancelarClick()
{
    if (!m_aberto)
        return;
    if (!Dialogs::question(QStringLiteral("Deseja realmente cancelar esta operação?"), QStringLiteral("Atenção")))
        return;
    setAberto(false);
}
