/*
 * Enters and changes customer credits typed by hand, one row of credcli at a time. The form is
 * either at rest or open, for a new credit or for a change, and setEstado turns that state into
 * which fields and buttons answer. Novo and Alterar open it, Salvar checks the fields and inserts
 * or updates, and Cancelar gives up the typing. A credit chosen in the finder becomes current
 * through MostraCredito. m_codcred tells which credit is current and m_lido keeps it as read, so
 * that a change is compared with the table before it is written.
 */
#include "tfrmlanccredcliavulso.h"

#include "campovalor.h"
#include "pickers_recebiveis.h"
#include "tfrmproccredito.h"

#include "platform/leituranumeros.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/emtransacao.h"
#include "platform/lidonatela.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textointeiro.h"
#include "shell/fieldbinding.h"
#include "shell/session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The form starts at rest, so nothing can be typed before Novo or Alterar. The customer is looked
// up when edtCodCli is left, not at each key.
TfrmLancCredCliAvulso::TfrmLancCredCliAvulso(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmLancCredCliAvulso"));
    setWindowTitle(QStringLiteral("Lançamento de Crédito de Cliente Avulso"));
    resize(640, 320);
    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnAlterar = CriaBotao(Panel1, "btnAlterar", QStringLiteral("Alterar"));
    btnLocalizar = CriaBotao(Panel1, "btnLocalizar", QStringLiteral("Localizar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnNovo, btnSalvar, btnCancelar, btnAlterar, btnLocalizar, btnSair})
        top->addWidget(b);
    top->addStretch(1);

    auto *form = new QFormLayout(Panel2);
    lblCodCred = new QLabel(Panel2);
    lblCodCred->setObjectName(QStringLiteral("lblCodCred"));
    lblUsuario = new QLabel(Panel2);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    lblDtLancamento = new QLabel(Panel2);
    lblDtLancamento->setObjectName(QStringLiteral("lblDtLancamento"));
    form->addRow(QStringLiteral("Cód. Crédito:"), lblCodCred);
    form->addRow(QStringLiteral("Usuário:"), lblUsuario);
    form->addRow(QStringLiteral("Dt. Lançamento:"), lblDtLancamento);
    edtValor = new QLineEdit(Panel2);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    InstalaFiltroDecimal(edtValor);
    NomeiaCampoNumero(edtValor, QStringLiteral("Valor:"));
    form->addRow(QStringLiteral("Valor:"), edtValor);
    edtCodCli = new QLineEdit(Panel2);
    edtCodCli->setObjectName(QStringLiteral("edtCodCli"));
    InstalaFiltroNumero(edtCodCli);
    NomeiaCampoNumero(edtCodCli, QStringLiteral("Cód. Cliente:"));
    lblCliente = new QLabel(Panel2);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    auto *linhaCli = new QHBoxLayout;
    linhaCli->addWidget(edtCodCli);
    linhaCli->addWidget(lblCliente, 1);
    form->addRow(QStringLiteral("Cód. Cliente:"), linhaCli);
    edtHistorico = new QLineEdit(Panel2);
    edtHistorico->setObjectName(QStringLiteral("edtHistorico"));
    // The limit also cuts text set by code: a longer stored text would show only its first 200
    // characters.
    edtHistorico->setMaxLength(200);
    form->addRow(QStringLiteral("Histórico:"), edtHistorico);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnLocalizar, &QPushButton::clicked, this, [this] { btnLocalizarClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    AoSairDoCampo(edtCodCli, [this](QWidget *) { edtCodCliExit(); });
    setEstado(Estado::Repouso);
    btnAlterar->setEnabled(false);
}

// The one place that matches the widgets to the state. Open, only Salvar and Cancelar answer, so
// the user has to finish or give up the entry before starting, finding or leaving; at rest it is
// the reverse.
void TfrmLancCredCliAvulso::setEstado(Estado e)
{
    m_estado = e;
    const bool aberto = e != Estado::Repouso;
    for (QWidget *w : std::initializer_list<QWidget *>{edtValor, edtCodCli, edtHistorico})
        w->setEnabled(aberto);
    btnNovo->setEnabled(!aberto);
    btnSair->setEnabled(!aberto);
    btnLocalizar->setEnabled(!aberto);
    btnSalvar->setEnabled(aberto);
    btnCancelar->setEnabled(aberto);
    // Reads m_codcred, so callers set it before the state: at rest with credit 57 current the
    // button is on, with 0 it is off.
    btnAlterar->setEnabled(!aberto && m_codcred > 0);
}

void TfrmLancCredCliAvulso::btnNovoClick()
{
    // Zero means no current credit; the number exists only once the insert has given one.
    m_codcred = 0;
    m_clienteAchado = false;
    for (QLineEdit *e : {edtValor, edtCodCli, edtHistorico})
        e->clear();
    lblCliente->clear();
    lblCodCred->clear();
    lblUsuario->setText(Session::NomeUsuario);
    lblDtLancamento->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    setEstado(Estado::Novo);
    // After setEstado, because a disabled field does not take the focus.
    edtValor->setFocus();
}

// Shows the name for the typed code. An empty field becomes 0 and goes through the same lookup,
// and text that is not a whole number counts as not found without a query.
void TfrmLancCredCliAvulso::edtCodCliExit()
{
    if (edtCodCli->text().trimmed().isEmpty())
        edtCodCli->setText(QStringLiteral("0"));
    bool ok = false;
    const qint64 cod = ParseInteiro(edtCodCli->text(), &ok);
    const auto r = ok ? Db::first(QStringLiteral("SELECT cliente FROM cadcliente WHERE codcli = ?"), {cod}) : std::nullopt;
    m_clienteAchado = r.has_value();
    lblCliente->setText(r ? r->value(0).toString() : QString());
    // The picker opens only while the form is open for typing; at rest a missing customer just
    // leaves the name blank.
    if (!r && m_estado != Estado::Repouso)
        AbrePicker<TfrmProcCli3>(this, [this](const QVariant &c) { ClienteEscolhido(c.toInt()); });
}

void TfrmLancCredCliAvulso::ClienteEscolhido(int codcli)
{
    edtCodCli->setText(QString::number(codcli));
    // Runs the same lookup as a typed code, so the name comes from the table and not from the
    // picker.
    edtCodCliExit();
}

// Returns true only once the credit is written. A refused check or a "no" to the question leaves
// the form open with what was typed, ready to be corrected.
bool TfrmLancCredCliAvulso::btnSalvarClick()
{
    if (m_estado == Estado::Repouso)
        return false;
    // Spaces around the text do not count: nine letters and three trailing blanks are still
    // refused.
    if (ContaCaracteres(edtHistorico->text().trimmed()) < 10) {
        Dialogs::warning(QStringLiteral("Por favor, informe o histórico deste lançamento."));
        edtHistorico->setFocus();
        return false;
    }
    double valor = 0;
    if (edtValor->text().trimmed().isEmpty() || edtValor->text().trimmed() == QLatin1String("0")) {
        Dialogs::warning(QStringLiteral("Por favor, informe um valor para este lançamento."));
        edtValor->setFocus();
        return false;
    }
    if (!LeValorCampo(edtValor, QStringLiteral("Valor"), valor))
        return false;
    // Catches a zero written another way: "0,00" is not the text "0", so it gets past the first
    // test and is stopped here by its number.
    if (valor == 0) {
        Dialogs::warning(QStringLiteral("Por favor, informe um valor para este lançamento."));
        return false;
    }
    bool ok = false;
    const qint64 codcli = ParseInteiro(edtCodCli->text(), &ok);
    // The customer is checked again here: a code typed and never left, or
    // deleted meanwhile, is no customer.
    if (!ok || codcli <= 0
        || !Db::first(QStringLiteral("SELECT codcli FROM cadcliente WHERE codcli = ?"), {codcli})) {
        Dialogs::warning(QStringLiteral("Por favor, informe um cliente para este lançamento."));
        edtCodCli->setFocus();
        return false;
    }
    if (!Dialogs::question(QStringLiteral("Deseja salvar este crédito agora?")))
        return false;
    if (m_estado == Estado::Novo) {
        // Date, time and user are those of the moment of saving. The new number becomes the
        // current credit.
        m_codcred = Db::exec(QStringLiteral("INSERT INTO credcli (valor, codcli, Historico, dtlancamento, hrlancamento,"
                                            " usuario, codusuario, Avulso) VALUES (?, ?, ?, ?, ?, ?, ?, 'S')"),
                             {valor, codcli, edtHistorico->text(), Clock::today(), Clock::time(),
                              Session::NomeUsuario, Session::CodUsuario.toInt()})
                        .lastInsertId()
                        .toLongLong();
    } else {
        // A credit billing used or that was reversed is history: it stays as
        // it was; one changed at another workstation since it was read here
        // is not written over.
        static const QList<LidoNaTela::Coluna> colunas{{QStringLiteral("valor"), QStringLiteral("Valor")},
                                                       {QStringLiteral("codcli"), QStringLiteral("Cód. Cliente")},
                                                       {QStringLiteral("Historico"), QStringLiteral("Histórico")}};
        // The lambda returns the reason for refusing, or an empty text when the update was done.
        // Every refusal comes before the UPDATE, so nothing has been written by then.
        const QString recusa = Db::emTransacao([&] {
            // The row lock keeps another workstation from using or changing the credit between
            // these checks and the UPDATE.
            const auto r = Db::first(QStringLiteral("SELECT DtBaixaCredito FROM credcli WHERE CodCred = ? FOR UPDATE"),
                                     {m_codcred});
            if (r && !r->value(0).isNull())
                return QStringLiteral("Este crédito já foi utilizado ou estornado e não pode ser alterado.");
            const LidoNaTela::Conferencia c =
                LidoNaTela::Confere(LidoNaTela::Tabela::CreditoCliente, m_codcred, m_lido, colunas);
            if (c.mudou())
                return LidoNaTela::MensagemEdicao(c, QStringLiteral("crédito"));
            // Only the three typed fields change; the user and date of the original entry stay.
            Db::exec(QStringLiteral("UPDATE credcli SET valor = ?, codcli = ?, Historico = ? WHERE CodCred = ?"),
                     {valor, codcli, edtHistorico->text(), m_codcred});
            return QString();
        });
        // Told after the transaction is over, so the row is not kept locked while the message
        // waits for an answer.
        if (!recusa.isEmpty()) {
            Dialogs::warning(recusa);
            return false;
        }
    }
    lblCodCred->setText(QString::number(m_codcred));
    // As stored now: a later change is checked against it.
    m_lido = leCredito(m_codcred).value_or(QSqlRecord());
    setEstado(Estado::Repouso);
    // setEstado has just enabled it, since m_codcred is set. A saved credit is offered for change
    // again only after MostraCredito shows it.
    btnAlterar->setEnabled(false);
    return true;
}

void TfrmLancCredCliAvulso::btnCancelarClick()
{
    if (m_estado == Estado::Repouso)
        return;
    if (!Dialogs::question(QStringLiteral("Deseja cancelar este lançamento?")))
        return;
    // Giving up a change reads the credit from the table again, which drops the typing and renews
    // m_lido. Giving up a new one leaves the form blank.
    if (m_estado == Estado::Edicao && m_codcred > 0) {
        MostraCredito(m_codcred);
        return;
    }
    m_codcred = 0;
    for (QLineEdit *e : {edtValor, edtCodCli, edtHistorico})
        e->clear();
    for (QLabel *l : {lblCliente, lblCodCred, lblUsuario, lblDtLancamento})
        l->clear();
    setEstado(Estado::Repouso);
}

void TfrmLancCredCliAvulso::btnAlterarClick()
{
    if (m_codcred <= 0)
        return;
    // Nothing is locked or read here: whether the credit can still be changed is decided when it
    // is saved.
    setEstado(Estado::Edicao);
    edtValor->setFocus();
}

void TfrmLancCredCliAvulso::btnLocalizarClick()
{
    TfrmProcCredito f(this);
    f.exec();
}

std::optional<QSqlRecord> TfrmLancCredCliAvulso::leCredito(qint64 codcred)
{
    // MostraCredito reads these columns by position, 1 for valor to 5 for dtlancamento, so a new
    // column belongs at the end. valor, codcli and Historico must stay, as the save compares them
    // by name.
    return Db::first(QStringLiteral("SELECT CodCred, valor, codcli, Historico, usuario, dtlancamento FROM credcli"
                                    " WHERE CodCred = ?"),
                     {codcred});
}

// Makes a credit current and shows it at rest. If the row is not found, the screen and the current
// credit stay as they were.
void TfrmLancCredCliAvulso::MostraCredito(qint64 codcred)
{
    const auto r = leCredito(codcred);
    if (!r)
        return;
    m_codcred = codcred;
    m_lido = *r;
    lblCodCred->setText(QString::number(codcred));
    edtValor->setText(FormatarValor(r->value(1).toDouble()));
    edtCodCli->setText(QString::number(r->value(2).toInt()));
    edtHistorico->setText(r->value(3).toString());
    lblUsuario->setText(r->value(4).toString());
    lblDtLancamento->setText(r->value(5).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Set before the customer lookup: were the form still open, as when a change is cancelled, a
    // customer no longer registered would open the picker.
    m_estado = Estado::Repouso;
    edtCodCliExit();
    setEstado(Estado::Repouso);
}
