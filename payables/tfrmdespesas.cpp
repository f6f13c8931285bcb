/*
 * Enters expenses that are written as already paid titles: the costs and vouchers of a trip, and
 * expenses of an employee. On each screen "Novo" unlocks the fields, "Salvar" checks them, asks
 * for confirmation and fills a TituloPago, and lanca() hands it to the payables writer; the fields
 * lock again only after a successful write. The two travel screens share TelaDespesaViagem, which
 * runs the save and leaves the account, its missing-account message and the writing to
 * contaParametro(), semConta() and grava(). They take the load and its seller from Session, so
 * these must be set before a travel screen is opened. Code boxes are resolved on exit by
 * procuraCodigo().
 */
#include "tfrmdespesas.h"

#include "banking/recusa.h"
#include "pesquisasfuncionarios.h"
#include "telasfuncionarios.h"
#include "titulospagar.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/campos.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "till/campovalor.h"
#include "platform/textointeiro.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>

namespace {

// The code box's lookup: blank becomes "0"; the row found fills `mostra`,
// none opens the search of type T, whose choice fills the box and looks
// again. The statement is fixed in code, the code bound.
template<typename T>
void procuraCodigo(QWidget *dono, QLineEdit *box, const QString &sql, std::function<void(const QSqlRecord *)> mostra,
                   std::function<void()> deNovo)
{
    // A blank box is looked up as code 0, so unless a row has that code the search opens.
    if (box->text().trimmed().isEmpty())
        box->setText(QStringLiteral("0"));
    bool ok = false;
    const qint64 cod = ParseInteiro(box->text().trimmed(), &ok);
    // Text that is not an integer skips the query and counts as not found, which also leads to the
    // search.
    const auto r = ok ? Db::first(sql, {cod}) : std::nullopt;
    if (r) {
        mostra(&*r);
        return;
    }
    // Clears the old description first, so that closing the search without a choice does not leave
    // the name of another code beside the box.
    mostra(nullptr);
    T p(dono);
    // The choice is written to the box and deNovo repeats the whole exit handler, so the
    // description comes from the same query as for a typed code. The callback runs while exec()
    // still holds this function, so box and dono are still in use by the open screen.
    p.setCallback([box, deNovo](const QVariant &codigo) {
        box->setText(QString::number(codigo.toLongLong()));
        deNovo();
    });
    p.exec();
}

// Reads one column of the parameter row as an integer; NULL or text that is no number gives 0. The
// column name is joined into the statement because an identifier cannot be bound, so pass only
// literals from the code, as the callers here do.
int parametro(const char *coluna)
{
    return Db::scalar(QStringLiteral("SELECT ") + QLatin1String(coluna) + QStringLiteral(" FROM cadparametos LIMIT 1"))
        .toInt();
}

// A paid expense written through the payables writer; a refusal is shown.
bool lanca(const TituloPago &t)
{
    // Only Recusa is turned into a message; other exceptions go on to the caller. The false result
    // makes the screens keep their fields open, so the user can correct the entry and save again.
    try {
        LancaTituloPago(t);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        return false;
    }
    return true;
}

} // namespace

// Account search used by the travel expense screen; the constructor only gives it an object name
// of its own.
TfrmProcConta2::TfrmProcConta2(QWidget *owner) : TfrmProcConta(owner)
{
    setObjectName(QStringLiteral("frmProcConta2"));
}

// The same search for the employee expense screen, again told apart by its object name.
TfrmProcConta1::TfrmProcConta1(QWidget *owner) : TfrmProcConta(owner)
{
    setObjectName(QStringLiteral("frmProcConta1"));
}

// --- Travel screens --------------------------------------------------------

TelaDespesaViagem::TelaDespesaViagem(QWidget *owner, const char *nome, const QString &titulo,
                                     const QString &rotuloLote)
    : TfrmModelo(owner)
{
    setObjectName(QLatin1String(nome));
    setWindowTitle(titulo);
    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnAlterar = CriaBotao(Panel1, "btnAlterar", QStringLiteral("Alterar"));
    btnAlterar->hide();
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    BarraDeBotoes(Panel1, {btnNovo, btnAlterar, btnSalvar, btnCancelar, btnSair});
    // DuasAbas() builds two pages and this screen needs one. removeTab() takes the page out of the
    // tab widget without destroying it, hence the separate delete.
    QWidget *vazia = nullptr;
    PageControl1 = DuasAbas(Panel2, QStringLiteral("Lançamento"), tabLancamento, QString(), vazia);
    PageControl1->removeTab(1);
    delete vazia;
    // Derived constructors add their own widgets to this page.
    m_pagina = tabLancamento;
    lblLote = Rotulo(m_pagina, "lblLote");
    // The load is read when the screen is built; a later change in Session does not alter this
    // label.
    lblLote->setText(Session::CodCarregamento + QStringLiteral(" - ") + Session::NomeCarregamento);
    edtValor = CampoTexto(m_pagina, "edtValor", 20, QStringLiteral("0,00"));
    DeclaraCampoNumero(edtValor, RegraNumero::dinheiro(), QStringLiteral("Informe um valor:"));
    edtHistorico = CampoTexto(m_pagina, "edtHistorico", 200, QStringLiteral("LANÇAMENTO DE DESPESAS DE VIAGEM"));
    Maiusculas(edtHistorico);
    edtDtLancamento = CampoData(m_pagina, "edtDtLancamento");
    // Must remain a QFormLayout: TfrmLancContaPagarLote casts the page's layout to that type to
    // insert its account row.
    auto *f = new QFormLayout(m_pagina);
    f->addRow(rotuloLote, lblLote);
    f->addRow(QStringLiteral("Informe um valor:"), edtValor);
    f->addRow(QStringLiteral("Histórico:"), edtHistorico);
    f->addRow(QStringLiteral("Dt. Lançamento:"), edtDtLancamento);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });
}

// The fields that trava() locks and unlocks. A derived screen with more inputs extends this list,
// as TfrmLancContaPagarLote does with its account box.
QList<QWidget *> TelaDespesaViagem::campos() const
{
    return {edtValor, edtHistorico, edtDtLancamento};
}

// Switches between idle (true: "Novo" and "Sair" available) and editing (false: "Salvar",
// "Cancelar" and the fields). "Sair" is off while editing, so its button cannot reset the load
// that grava() still needs.
void TelaDespesaViagem::trava(bool travado)
{
    btnNovo->setEnabled(travado);
    btnSair->setEnabled(travado);
    btnSalvar->setEnabled(!travado);
    btnCancelar->setEnabled(!travado);
    for (QWidget *w : campos())
        w->setEnabled(!travado);
}

void TelaDespesaViagem::btnNovoClick()
{
    trava(false);
    edtValor->setFocus();
}

// Locks the fields without asking and without clearing them; the typed values are still there at
// the next "Novo".
void TelaDespesaViagem::btnCancelarClick()
{
    trava(true);
}

void TelaDespesaViagem::btnSairClick()
{
    // The trip's screens are done: no current load any more.
    Session::CodCarregamento = QStringLiteral("0");
    // Both codes go back to "0" as text, since Session holds them as strings and the screens
    // convert them with toInt().
    Session::CodVendedorCarregamento = QStringLiteral("0");
    accept();
}

// Checks the configured account, the value and the date in that order, then asks, then lets the
// derived screen write through grava().
void TelaDespesaViagem::btnSalvarClick()
{
    // Without a positive account in the parameters nothing can be entered, so this is refused
    // before any field is read.
    if (contaParametro() <= 0) {
        Dialogs::warning(semConta(), QStringLiteral("Atenção"));
        return;
    }
    double valor = 0;
    if (!LeValorCampo(edtValor, QStringLiteral("Informe um valor"), valor))
        return;
    // Written as a negated comparison so that a NaN is refused along with zero and negatives. The
    // initial "0,00" is therefore stopped here.
    if (!(valor > 0)) {
        Dialogs::warning(QStringLiteral("Por favor, informe um valor válido para o campo de valor."),
                         QStringLiteral("Atenção"));
        return;
    }
    const QDate data = edtDtLancamento->date();
    if (!data.isValid()) {
        Dialogs::warning(QStringLiteral("O campo Dt. Lançamento não tem uma data válida."), QStringLiteral("Atenção"));
        return;
    }
    if (!Dialogs::question(QStringLiteral("Deseja salvar este lançamento?"), QStringLiteral("Atenção")))
        return;
    // A false result, from a check in grava() or a refusal by the writer, leaves the fields open
    // with what was typed.
    if (grava(valor, data))
        trava(true);
}

TfrmLancContaPagarLote::TfrmLancContaPagarLote(QWidget *owner)
    : TelaDespesaViagem(owner, "frmLancContaPagarLote", QStringLiteral("Lançamento  de Despesas de Viagem"),
                        QStringLiteral("Lote / Carregamento:"))
{
    // The box starts with the account from the parameters, but the user may change it; grava()
    // writes the code in the box.
    edtCodConta = CampoTexto(m_pagina, "edtCodConta", 9, QString::number(parametro("ContaDespesaViagem")));
    DeclaraCampoNumero(edtCodConta, RegraNumero::inteiro(), QStringLiteral("Conta Gerencial:"));
    lblConta = Rotulo(m_pagina, "lblConta");
    auto *lc = new QHBoxLayout;
    lc->addWidget(edtCodConta);
    lc->addWidget(lblConta, 1);
    // Row 1 places the account between the load (row 0) and the value, which the base constructor
    // has already added.
    static_cast<QFormLayout *>(m_pagina->layout())->insertRow(1, QStringLiteral("Conta Gerencial:"), lc);
    edtDtLancamento->setDate(Clock::today());
    AoSairDoCampo(edtCodConta, [this](QWidget *) { edtCodContaExit(); });
    // Looked up directly rather than through edtCodContaExit(), which would open the account
    // search from inside the constructor if the account did not exist.
    const auto r = Db::first(QStringLiteral("SELECT descricao FROM cadcontagerencial WHERE codconta = ?"),
                             {edtCodConta->text().toInt()});
    lblConta->setText(r ? r->value(0).toString() : QString());
    // Called here and not in the base constructor: while the base is being built, campos() still
    // resolves to the base version, and edtCodConta would be left unlocked.
    trava(true);
}

QList<QWidget *> TfrmLancContaPagarLote::campos() const
{
    return TelaDespesaViagem::campos() << edtCodConta;
}

void TfrmLancContaPagarLote::edtCodContaExit()
{
    // A locked box is left alone; otherwise leaving it could put "0" in it or open the search. The
    // other exit handlers of this kind have the same guard.
    if (!edtCodConta->isEnabled())
        return;
    procuraCodigo<TfrmProcConta2>(
        this, edtCodConta, QStringLiteral("SELECT descricao FROM cadcontagerencial WHERE codconta = ?"),
        [this](const QSqlRecord *r) { lblConta->setText(r ? r->value(0).toString() : QString()); },
        [this] { edtCodContaExit(); });
}

int TfrmLancContaPagarLote::contaParametro() const
{
    return parametro("ContaDespesaViagem");
}

QString TfrmLancContaPagarLote::semConta() const
{
    return QStringLiteral("Não é possível continuar com o processo de lançamento pelo fato de não ter conta informada"
                          " no campo de CONTA DE DESPESAS DE VIAGEM no cadastro de parâmetros.");
}

// Writes the expense for the seller of the load, with the load as the lot. The payment kind comes
// from the moedadinheiro parameter and the bank is fixed.
bool TfrmLancContaPagarLote::grava(double valor, const QDate &data)
{
    bool ok = false;
    const int conta = int(ParseInteiro(edtCodConta->text().trimmed(), &ok));
    // This box is parsed again because its exit handler may leave a text that is no number when
    // the search is closed without a choice.
    if (!ok) {
        Dialogs::warning(QStringLiteral("O campo Conta Gerencial não tem um código válido."), QStringLiteral("Atenção"));
        return false;
    }
    TituloPago t;
    t.codfunc = Session::CodVendedorCarregamento.toInt();
    t.dtvencimento = data;
    t.valor = valor;
    t.moeda = QString::number(parametro("moedadinheiro"));
    t.historico = edtHistorico->text().trimmed();
    t.codconta = conta;
    t.codbanco = 1;
    t.codlote = Session::CodCarregamento.toInt();
    return lanca(t);
}

TfrmLancValesViagem::TfrmLancValesViagem(QWidget *owner)
    : TelaDespesaViagem(owner, "frmLancValesViagem", QStringLiteral("Lançamento de Vales de Viagens"),
                        QStringLiteral("Selecione a Viagem:"))
{
    // The seller of the load is read once, on opening; the code identifies who is charged and the
    // nickname goes into the history.
    const auto r = Db::first(QStringLiteral("SELECT codfunc, apelido FROM cadfunc WHERE codfunc = ?"),
                             {Session::CodVendedorCarregamento.toInt()});
    if (r) {
        m_codfunc = r->value(0).toInt();
        m_apelido = r->value(1).toString();
    }
    trava(true);
}

int TfrmLancValesViagem::contaParametro() const
{
    return parametro("ContaDespesaValeViagem");
}

QString TfrmLancValesViagem::semConta() const
{
    return QStringLiteral("Não é possível continuar com o processo de lançamento pelo fato de não ter conta informada"
                          " no campo de CONTA DE DESPESAS DE VALES DE VIAGEM no cadastro de parâmetros.");
}

// Differs from the travel expense in three ways: the account comes straight from the parameters,
// as this screen has no account box, codbanco is taken from Session::CodCaixa, and the payment
// kind is fixed.
bool TfrmLancValesViagem::grava(double valor, const QDate &data)
{
    // Stops when the constructor found no employee with the seller's code, so no voucher is
    // written without a person.
    if (m_codfunc <= 0) {
        Dialogs::warning(QStringLiteral("Não foi encontrado o vendedor deste carregamento no cadastro de funcionários."),
                         QStringLiteral("Atenção"));
        return false;
    }
    TituloPago t;
    t.codfunc = m_codfunc;
    t.dtvencimento = data;
    t.valor = valor;
    t.moeda = QStringLiteral("1");
    // The nickname is appended at saving and not shown in the field: "VALE" for the nickname ZECA
    // is stored as "VALE - ZECA". Saving again does not append it twice, since the field itself is
    // not changed.
    t.historico = edtHistorico->text().trimmed() + QStringLiteral(" - ") + m_apelido;
    t.codconta = contaParametro();
    t.codbanco = Session::CodCaixa.toInt();
    t.codlote = Session::CodCarregamento.toInt();
    return lanca(t);
}

// --- Employee expense ------------------------------------------------------

TfrmDespesasFuncionarios::TfrmDespesasFuncionarios(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmDespesasFuncionarios"));
    setWindowTitle(QStringLiteral("Despesa de Funcionários"));
    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    BarraDeBotoes(Panel1, {btnNovo, btnSalvar, btnCancelar, btnSair});
    QWidget *d = Panel2;
    edtCodFunc = CampoTexto(d, "edtCodFunc", 9, QStringLiteral("0"));
    DeclaraCampoNumero(edtCodFunc, RegraNumero::inteiro(), QStringLiteral("Código Funcionário:"));
    lblNome = Rotulo(d, "lblNome");
    lblApelido = Rotulo(d, "lblApelido");
    edtCodConta = CampoTexto(d, "edtCodConta", 9, QStringLiteral("0"));
    DeclaraCampoNumero(edtCodConta, RegraNumero::inteiro(), QStringLiteral("Conta Gerencial:"));
    lblConta = Rotulo(d, "lblConta");
    edtCodBanco = CampoTexto(d, "edtCodBanco", 9, QStringLiteral("0"));
    DeclaraCampoNumero(edtCodBanco, RegraNumero::inteiro(), QStringLiteral("Caixa/Banco:"));
    lblBanco = Rotulo(d, "lblBanco");
    edtHistorico = CampoTexto(d, "edtHistorico", 200);
    Maiusculas(edtHistorico);
    edtValor = CampoTexto(d, "edtValor", 20, QStringLiteral("0,00"));
    DeclaraCampoNumero(edtValor, RegraNumero::dinheiro(), QStringLiteral("Valor:"));
    auto *f = new QFormLayout(d);
    // Puts a code box and its description labels on one form row. The third widget is optional and
    // only the employee row uses it, for the nickname beside the name.
    const auto linha = [&](const QString &rotulo, QWidget *a, QWidget *b, QWidget *c = nullptr) {
        auto *h = new QHBoxLayout;
        h->addWidget(a);
        h->addWidget(b, 1);
        if (c)
            h->addWidget(c, 1);
        f->addRow(rotulo, h);
    };
    linha(QStringLiteral("Código Funcionário:"), edtCodFunc, lblNome, lblApelido);
    linha(QStringLiteral("Conta Gerencial:"), edtCodConta, lblConta);
    linha(QStringLiteral("Caixa/Banco:"), edtCodBanco, lblBanco);
    f->addRow(QStringLiteral("Histórico:"), edtHistorico);
    f->addRow(QStringLiteral("Valor:"), edtValor);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    // Closes directly; unlike the travel screens, this one has no load in Session to reset.
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    AoSairDoCampo(edtCodFunc, [this](QWidget *) { edtCodFuncExit(); });
    AoSairDoCampo(edtCodConta, [this](QWidget *) { edtCodContaExit(); });
    AoSairDoCampo(edtCodBanco, [this](QWidget *) { edtCodBancoExit(); });
    trava(true);
}

void TfrmDespesasFuncionarios::trava(bool travado)
{
    btnNovo->setEnabled(travado);
    btnSair->setEnabled(travado);
    btnSalvar->setEnabled(!travado);
    btnCancelar->setEnabled(!travado);
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodFunc, edtCodConta, edtCodBanco, edtHistorico})
        w->setEnabled(!travado);
}

void TfrmDespesasFuncionarios::btnNovoClick()
{
    trava(false);
    edtCodFunc->setFocus();
}

// Fills both the name and the nickname from one row, or clears both when the code is not found;
// the search then calls this handler again with the chosen code.
void TfrmDespesasFuncionarios::edtCodFuncExit()
{
    if (!edtCodFunc->isEnabled())
        return;
    procuraCodigo<TfrmProcFunc1>(
        this, edtCodFunc, QStringLiteral("SELECT nome, apelido FROM cadfunc WHERE codfunc = ?"),
        [this](const QSqlRecord *r) {
            lblNome->setText(r ? r->value(0).toString() : QString());
            lblApelido->setText(r ? r->value(1).toString() : QString());
        },
        [this] { edtCodFuncExit(); });
}

void TfrmDespesasFuncionarios::edtCodContaExit()
{
    if (!edtCodConta->isEnabled())
        return;
    procuraCodigo<TfrmProcConta1>(
        this, edtCodConta, QStringLiteral("SELECT descricao FROM cadcontagerencial WHERE codconta = ?"),
        [this](const QSqlRecord *r) { lblConta->setText(r ? r->value(0).toString() : QString()); },
        [this] { edtCodContaExit(); });
}

void TfrmDespesasFuncionarios::edtCodBancoExit()
{
    if (!edtCodBanco->isEnabled())
        return;
    procuraCodigo<TfrmProcBanco10>(
        this, edtCodBanco, QStringLiteral("SELECT banco FROM cadbanco WHERE codbanco = ?"),
        [this](const QSqlRecord *r) { lblBanco->setText(r ? r->value(0).toString() : QString()); },
        [this] { edtCodBancoExit(); });
}

// Runs the checks one at a time and stops at the first failure, showing only that message. The
// question comes last, so the user confirms only an entry that has passed them all.
void TfrmDespesasFuncionarios::btnSalvarClick()
{
    const auto aviso = [](const QString &m) { Dialogs::warning(m, QStringLiteral("Atenção")); };
    const LeituraNumero lido = LeDinheiro(edtValor->text(), QStringLiteral("Valor"));
    if (!lido.ok) {
        aviso(lido.mensagem);
        return;
    }
    const double valor = lido.valor;
    bool ok = false;
    // Reading succeeded but the amount may still be zero, as with the initial "0,00", which is
    // refused here.
    if (!(valor > 0)) {
        aviso(QStringLiteral("Por favor, informe um valor válido para o campo de valor."));
        return;
    }
    const qint64 banco = ParseInteiro(edtCodBanco->text().trimmed(), &ok);
    // ok is shared by the three code checks and set again by each ParseInteiro() call, so it must
    // be tested before the next parse.
    if (!ok || banco <= 0) {
        aviso(QStringLiteral("Por favor, informe um valor válido para o campo Destino."));
        return;
    }
    // Counted after trimming, so spaces at the ends do not help reach the minimum: "LUZ" with
    // three characters is refused, "LANCHE" with six passes.
    if (ContaCaracteres(edtHistorico->text().trimmed()) < 5) {
        aviso(QStringLiteral("Por favor, informe um histórico válido."));
        return;
    }
    // The expense is paid to someone who exists.
    const qint64 func = ParseInteiro(edtCodFunc->text().trimmed(), &ok);
    // The order matters: the query runs only for a code that was parsed and is positive. An
    // invalid result means that no row matched.
    if (!ok || func <= 0
        || !Db::scalar(QStringLiteral("SELECT 1 FROM cadfunc WHERE codfunc = ?"), {func}).isValid()) {
        aviso(QStringLiteral("Não foi encontrado o funcionário informado no campo Código Funcionário."));
        return;
    }
    const qint64 conta = ParseInteiro(edtCodConta->text().trimmed(), &ok);
    if (!ok) {
        aviso(QStringLiteral("O campo Conta Gerencial não tem um código válido."));
        return;
    }
    if (!Dialogs::question(QStringLiteral("Deseja confirmar esta despesa?"), QStringLiteral(" Atenção")))
        return;
    TituloPago t;
    t.codfunc = int(func);
    // The screen has no date field, so the expense falls due on the current day given by Clock.
    t.dtvencimento = Clock::today();
    t.valor = valor;
    t.moeda = QString::number(parametro("moedadinheiro"));
    t.historico = RemoveAcentos(edtHistorico->text().trimmed());
    t.codconta = int(conta);
    t.codbanco = int(banco);
    // As on the travel screens, a refused write keeps the fields open for another attempt.
    if (lanca(t))
        trava(true);
}

// Asks before giving up the entry, which the travel screens do not; answering no goes back to the
// unlocked fields, and yes locks them without clearing their text.
void TfrmDespesasFuncionarios::btnCancelarClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja cancelar esta despesa?"), QStringLiteral(" Atenção")))
        return;
    trava(true);
}
