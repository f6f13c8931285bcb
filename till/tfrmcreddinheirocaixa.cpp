/*
 * Enters a cash credit for an employee as a receivable that is already settled on the day it is
 * made. The form is either closed or open, held in m_aberto: btnNovoClick() opens it, and saving
 * or cancelling closes it. While it is open, leaving a code field looks the code up and shows its
 * name, or opens a picker when none is found. btnSalvarClick() looks the codes up again, checks
 * history and value, then inserts the row and marks it for the cash book in one transaction.
 */
#include "tfrmcreddinheirocaixa.h"

#include "campovalor.h"
#include "parametroavulso.h"
#include "pickers_recebiveis.h"

#include "platform/leituranumeros.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textointeiro.h"
#include "shell/campos.h"
#include "shell/fieldbinding.h"
#include "shell/session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A code field: the code typed (0 when empty or not a number) and the name
// found for it in `sql`; none when there is no such row.
std::optional<QString> procura(QLineEdit *e, const QString &sql, qint64 &codigo)
{
    // An empty field is rewritten as "0" on the screen too, so it takes the same path as a typed
    // zero: the lookup runs with code 0.
    if (e->text().trimmed().isEmpty())
        e->setText(QStringLiteral("0"));
    bool ok = false;
    codigo = ParseInteiro(e->text(), &ok);
    if (!ok)
        return std::nullopt;
    // The result and codigo tell different things: codigo may hold a typed number while the result
    // is empty because no row has it. btnSalvarClick() uses both to choose its message.
    const auto r = Db::first(sql, {codigo});
    if (!r)
        return std::nullopt;
    return r->value(0).toString();
}

const QString kFunc = QStringLiteral("SELECT nome FROM cadfunc WHERE codfunc = ?");
const QString kConta = QStringLiteral("SELECT descricao FROM cadcontagerencial WHERE codconta = ?");
const QString kBanco = QStringLiteral("SELECT banco FROM cadbanco WHERE codbanco = ?");

QLineEdit *campoCodigo(QWidget *parent, const char *nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    InstalaFiltroNumero(e);
    return e;
}

} // namespace

TfrmCredDinheiroCaixa::TfrmCredDinheiroCaixa(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCredDinheiroCaixa"));
    setWindowTitle(QStringLiteral("Crédito em Dinheiro no Caixa"));
    resize(640, 320);
    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnNovo, btnSalvar, btnCancelar, btnSair})
        top->addWidget(b);
    top->addStretch(1);

    auto *form = new QFormLayout(Panel2);
    // Adds one form row; the label is null for fields that have no name to show beside them. The
    // reference captures are fine because the lambda is used only inside this constructor.
    auto linha = [&](const QString &texto, QLineEdit *e, QLabel *l) {
        NomeiaCaixaNumero(e, texto);
        auto *h = new QHBoxLayout;
        h->addWidget(e);
        if (l)
            h->addWidget(l, 1);
        form->addRow(texto, h);
    };
    edtCodFunc = campoCodigo(Panel2, "edtCodFunc");
    lblFuncionario = Rotulo(Panel2, "lblFuncionario");
    linha(QStringLiteral("Código:"), edtCodFunc, lblFuncionario);
    edtValor = new QLineEdit(Panel2);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    InstalaFiltroDecimal(edtValor);
    linha(QStringLiteral("Valor:"), edtValor, nullptr);
    edtHistorico = new QLineEdit(Panel2);
    edtHistorico->setObjectName(QStringLiteral("edtHistorico"));
    edtHistorico->setMaxLength(100);
    ForcaMaiusculas(edtHistorico);
    linha(QStringLiteral("Histórico:"), edtHistorico, nullptr);
    edtConta = campoCodigo(Panel2, "edtConta");
    lblConta = Rotulo(Panel2, "lblConta");
    linha(QStringLiteral("Código Conta:"), edtConta, lblConta);
    edtBanco = campoCodigo(Panel2, "edtBanco");
    lblBanco = Rotulo(Panel2, "lblBanco");
    linha(QStringLiteral("Cód. Caixa/Banco:"), edtBanco, lblBanco);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    AoSairDoCampo(edtCodFunc, [this](QWidget *) { edtCodFuncExit(); });
    AoSairDoCampo(edtConta, [this](QWidget *) { edtContaExit(); });
    AoSairDoCampo(edtBanco, [this](QWidget *) { edtBancoExit(); });
    AoSairDoCampo(edtValor, [this](QWidget *) { edtValorExit(); });
    // Comes last because it enables and disables the fields and buttons, which must exist by then.
    setAberto(false);
}

void TfrmCredDinheiroCaixa::setAberto(bool on)
{
    // Set before the widgets change. Disabling the field that has the focus makes it lose the
    // focus, and an exit handler run by that must already see the form closed, or it could open a
    // picker after a save or cancel.
    m_aberto = on;
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodFunc, edtValor, edtHistorico, edtConta, edtBanco})
        w->setEnabled(on);
    btnNovo->setEnabled(!on);
    btnSair->setEnabled(!on);
    btnSalvar->setEnabled(on);
    btnCancelar->setEnabled(on);
}

void TfrmCredDinheiroCaixa::btnNovoClick()
{
    for (QLineEdit *e : {edtCodFunc, edtValor, edtConta, edtBanco})
        e->setText(QStringLiteral("0"));
    edtHistorico->clear();
    for (QLabel *l : {lblFuncionario, lblConta, lblBanco})
        l->clear();
    // The fields must be enabled before setFocus(), because a disabled widget cannot take the
    // focus.
    setAberto(true);
    edtCodFunc->setFocus();
}

void TfrmCredDinheiroCaixa::edtCodFuncExit()
{
    if (!m_aberto)
        return;
    qint64 cod = 0;
    const auto nome = procura(edtCodFunc, kFunc, cod);
    lblFuncionario->setText(nome.value_or(QString()));
    // The picker's choice is written into the field and this handler runs again, so the name comes
    // from the same query as for a typed code. The account and bank handlers work the same way.
    if (!nome)
        AbrePicker<TfrmProcFuncCred>(this, [this](const QVariant &c) {
            edtCodFunc->setText(c.toString());
            edtCodFuncExit();
        });
}

void TfrmCredDinheiroCaixa::edtContaExit()
{
    if (!m_aberto)
        return;
    qint64 cod = 0;
    const auto nome = procura(edtConta, kConta, cod);
    lblConta->setText(nome.value_or(QString()));
    if (!nome)
        AbrePicker<TfrmProcContaCred>(this, [this](const QVariant &c) {
            edtConta->setText(c.toString());
            edtContaExit();
        });
}

void TfrmCredDinheiroCaixa::edtBancoExit()
{
    if (!m_aberto)
        return;
    qint64 cod = 0;
    const auto nome = procura(edtBanco, kBanco, cod);
    lblBanco->setText(nome.value_or(QString()));
    if (!nome)
        AbrePicker<TfrmProcBanco5>(this, [this](const QVariant &c) {
            edtBanco->setText(c.toString());
            edtBancoExit();
        });
}

void TfrmCredDinheiroCaixa::edtValorExit()
{
    if (edtValor->text().trimmed().isEmpty())
        edtValor->setText(QStringLiteral("0"));
}

// Returns the key of the new row, or 0 when the form is closed or a check refuses the entry. A
// refusal leaves the form open with the typed values in place.
qint64 TfrmCredDinheiroCaixa::btnSalvarClick()
{
    if (!m_aberto)
        return 0;
    // Warns, moves the focus to the field at fault and returns 0, so that each check can refuse in
    // a single return statement.
    auto recusa = [](QLineEdit *e, const QString &texto) {
        Dialogs::warning(texto);
        e->setFocus();
        return qint64(0);
    };
    // Blanks at either end do not count: nine characters are refused and ten are accepted.
    if (ContaCaracteres(edtHistorico->text().trimmed()) < 10)
        return recusa(edtHistorico, QStringLiteral("Por favor digite um histório com mais de 10 caracteres"));
    qint64 codfunc = 0, codconta = 0, codbanco = 0;
    // Looked up again here because the saved code has to be the one now in the field, whatever its
    // label shows.
    const auto func = procura(edtCodFunc, kFunc, codfunc);
    // Tested before the missing name, so that an empty or zero code gets the request to type one
    // and not the message that code 0 is not registered.
    if (codfunc == 0)
        return recusa(edtCodFunc, QStringLiteral("Por favor digite o código do funcionário"));
    if (!func)
        return recusa(edtCodFunc, QStringLiteral("O funcionário de código %1 não está cadastrado.").arg(edtCodFunc->text()));
    const auto banco = procura(edtBanco, kBanco, codbanco);
    if (codbanco == 0)
        return recusa(edtBanco, QStringLiteral("Por favor digite o código do caixa ou banco"));
    if (!banco)
        return recusa(edtBanco, QStringLiteral("O caixa ou banco de código %1 não está cadastrado.").arg(edtBanco->text()));
    // The management account may stay 0; another code must exist.
    const auto conta = procura(edtConta, kConta, codconta);
    if (codconta != 0 && !conta)
        return recusa(edtConta, QStringLiteral("A conta gerencial de código %1 não está cadastrada.").arg(edtConta->text()));
    double valor = 0;
    if (!LeValorCampo(edtValor, QStringLiteral("Valor"), valor)) {
        edtValor->setFocus();
        return 0;
    }
    if (valor == 0)
        return recusa(edtValor, QStringLiteral("Por favor digite o valor do lançamento"));

    // The configured cash kind goes into both moeda and moedaorig, the second one as text.
    const QVariant moeda = LeParametro(QStringLiteral("moedadinheiro"));
    const QDate hoje = Clock::today();
    const QString historico = edtHistorico->text().toUpper();
    // The insert and the cash book mark share one transaction, so that a row is not kept without
    // its mark.
    const qint64 codrec = Db::emTransacao([&] {
        // Billing, due and settlement dates are all today, so the entry is settled from the start,
        // and vltotal is 0 with the amount in vlliq. codbanco is bound twice, for codbanco and
        // codcaixa; the twelve values must stay in the order of the placeholders.
        const qint64 novo =
            Db::exec(QStringLiteral("INSERT INTO contasreceber (codfunc, vlliq, vltotal, dtfaturamento, dtvencimento,"
                                    " dtquitacao, avulso, moeda, moedaorig, codusur, historico, codconta, codbanco,"
                                    " codcaixa) VALUES (?, ?, 0, ?, ?, ?, 'S', ?, ?, ?, ?, ?, ?, ?)"),
                     {codfunc, valor, hoje, hoje, hoje, moeda, moeda.toString(), Session::CodUsuario.toInt(), historico,
                      codconta, codbanco, codbanco})
                .lastInsertId()
                .toLongLong();
        // Needs the new key, so it follows the insert and stays inside the transaction.
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, {novo});
        return novo;
    });
    // The saved values remain visible but disabled until btnNovoClick() resets them.
    setAberto(false);
    return codrec;
}

void TfrmCredDinheiroCaixa::btnCancelarClick()
{
    // Leaves the fields empty, where btnNovoClick() fills the numeric ones with "0". Nothing was
    // written while the form was open, so there is nothing to undo in the database.
    for (QLineEdit *e : {edtCodFunc, edtValor, edtHistorico, edtConta, edtBanco})
        e->clear();
    for (QLabel *l : {lblFuncionario, lblConta, lblBanco})
        l->clear();
    setAberto(false);
}
