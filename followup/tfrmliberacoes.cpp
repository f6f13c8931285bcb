/*
 * Records a credit release: one order, one customer and a written reason. Leaving the order or
 * customer box looks its code up in the database, and the result switches OK on or off; the
 * customer lookup also fills the address and credit labels and the grid of overdue titles. OK or
 * F2 then collects the boxes into a Liberacao and hands it to GravaLiberacao. A refusal keeps the
 * window open with everything typed, success closes it as accepted, and Esc closes it as rejected.
 */
#include "tfrmliberacoes.h"

#include "followup/liberacoes.h"

#include "banking/recusa.h"
#include "platform/routines.h"
#include "platform/leituranumeros.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "shell/campos.h"
#include "shell/gradelista.h"
#include "shell/session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Eighteen characters at most: a run of that many digits still fits the qint64 that edtPedido is
// read into, whose maximum has nineteen.
QLineEdit *campoNumero(QWidget *parent, const char *nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    // The kit's whole-number keys: a comma or a point stays, so "2,5" is
    // refused naming the box instead of becoming 25.
    e->setMaxLength(18);
    InstalaFiltroNumero(e);
    return e;
}

} // namespace

// m_aberta is set here, before anything is typed, and goes into the record on OK, so the release
// carries the moment the window opened and not the moment it was saved.
TfrmLiberacoes::TfrmLiberacoes(QWidget *owner) : TfrmModelo(owner), m_aberta(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("frmLiberacoes"));
    setWindowTitle(QStringLiteral("Liberação de Crédito"));
    resize(760, 560);

    lblUsuario = Rotulo(Panel1, "lblUsuario");
    lblUsuario->setText(Session::NomeUsuario);
    btnOK = CriaBotao(Panel1, "btnOK", QStringLiteral("OK <F2>"));
    // Stays off until one of the two lookups finds its row.
    btnOK->setEnabled(false);
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar <ESC>"));
    auto *barra = new QHBoxLayout(Panel1);
    barra->addWidget(lblUsuario, 1);
    barra->addWidget(btnOK);
    barra->addWidget(btnCancelar);

    edtPedido = campoNumero(Panel2, "edtPedido");
    edtCodCli = campoNumero(Panel2, "edtCodCli");
    DeclaraCampoNumero(edtPedido, RegraNumero::codigoDe(9), QStringLiteral("Pedido..........:"));
    DeclaraCampoNumero(edtCodCli, RegraNumero::inteiro(), QStringLiteral("Codigo Cliente..:"));
    memJustificativa = new QPlainTextEdit(Panel2);
    memJustificativa->setObjectName(QStringLiteral("memJustificativa"));
    // Tab moves on to the next control instead of being typed into the reason.
    memJustificativa->setTabChangesFocus(true);
    memJustificativa->setMaximumHeight(80);
    lblCliente = Rotulo(Panel2, "lblCliente");
    lblEndereco = Rotulo(Panel2, "lblEndereco");
    lblCidade = Rotulo(Panel2, "lblCidade");
    lblTelefones = Rotulo(Panel2, "lblTelefones");
    lblLimite = Rotulo(Panel2, "lblLimite");
    lblDisponivel = Rotulo(Panel2, "lblDisponivel");
    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                         {QStringLiteral("moeda"), QStringLiteral("Moeda")},
                         {QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("atraso"), QStringLiteral("Atraso"), QStringLiteral("00")}});

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Pedido..........:"), edtPedido);
    form->addRow(QStringLiteral("Codigo Cliente..:"), edtCodCli);
    form->addRow(QStringLiteral("Cliente:"), lblCliente);
    form->addRow(QStringLiteral("Endereço:"), lblEndereco);
    form->addRow(QStringLiteral("Cidade:"), lblCidade);
    form->addRow(QStringLiteral("Telefones:"), lblTelefones);
    form->addRow(QStringLiteral("Limite Crédito..:"), lblLimite);
    form->addRow(QStringLiteral("Disponível......:"), lblDisponivel);
    form->addRow(QStringLiteral("Justificativa...:"), memJustificativa);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addLayout(form);
    corpo->addWidget(new QLabel(QStringLiteral("Títulos em Atraso:"), Panel2));
    corpo->addWidget(DBGrid1, 1);

    AoSairDoCampo(edtPedido, [this](QWidget *) { edtPedidoExit(); });
    AoSairDoCampo(edtCodCli, [this](QWidget *) { edtCodCliExit(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

// SELECT 1 yields a valid value only when the order exists. An empty box converts to 0, so leaving
// it blank also runs the query, with order number 0.
void TfrmLiberacoes::edtPedidoExit()
{
    const qint64 numped = edtPedido->text().trimmed().toLongLong();
    const bool achou = Db::scalar(QStringLiteral("SELECT 1 FROM pedido WHERE numped = ?"), {numped}).isValid();
    if (!achou)
        Dialogs::warning(QStringLiteral("Não foi encontrado o pedido."));
    btnOK->setEnabled(achou);
}

// Refreshes all the customer's data in one pass. The grid is reloaded before the customer is
// looked up, so a code that is not found also replaces the previous customer's titles.
void TfrmLiberacoes::edtCodCliExit()
{
    const int codcli = edtCodCli->text().trimmed().toInt();
    DBGrid1->carregaOuAvisa(SqlTitulosEmAtraso(), {codcli});
    const auto c = Db::first(QStringLiteral("SELECT cliente, endereco, cidade, uf, tel1, tel2, limcred FROM cadcliente"
                                            " WHERE codcli = ?"),
                             {codcli});
    // Without a row each label is emptied, so the data of the customer looked up before does not
    // stay beside the new code.
    lblCliente->setText(c ? c->value(0).toString() : QString());
    lblEndereco->setText(c ? c->value(1).toString() : QString());
    lblCidade->setText(c ? c->value(2).toString() + QStringLiteral(" - ") + c->value(3).toString() : QString());
    lblTelefones->setText(c ? c->value(4).toString() + QStringLiteral("  ") + c->value(5).toString() : QString());
    lblLimite->setText(c ? FormatarValor(c->value(6).toDouble()) : QString());
    // The limit comes from the row as a decimal amount, while the available credit is worked out
    // separately in whole centavos, hence the two formatters.
    lblDisponivel->setText(c ? FormatarCentavos(DisponivelCentavos(codcli)) : QString());
    if (!c)
        Dialogs::warning(QStringLiteral("Cliente não encontrado."));
    btnOK->setEnabled(bool(c));
}

void TfrmLiberacoes::btnOKClick()
{
    // F2 calls this method directly and so bypasses the disabled button; the test gives the key
    // the same condition as the mouse.
    if (!btnOK->isEnabled())
        return;
    Liberacao l;
    l.pedido = edtPedido->text().trimmed().toLongLong();
    l.codcli = edtCodCli->text().trimmed().toInt();
    l.justificativa = memJustificativa->toPlainText();
    l.aberta = m_aberta;
    try {
        GravaLiberacao(l);
    } catch (const Recusa &r) {
        // Only a Recusa is handled here. Returning before accept() leaves the dialog open, so the
        // user can correct the boxes and press OK again.
        Dialogs::warning(r.mensagem());
        return;
    }
    Dialogs::information(QStringLiteral("Liberação feita com sucesso!!!"), QStringLiteral("Atenção"));
    accept();
}

void TfrmLiberacoes::btnCancelarClick()
{
    reject();
}

// True marks the key as handled. F2 and Esc run the same methods as their buttons; F3, F7 and F9
// are reported as handled without doing anything.
bool TfrmLiberacoes::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        btnOKClick();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        btnCancelarClick();
        return true;
    }
    // The other hot keys do not apply here.
    return event->key() == Qt::Key_F3 || event->key() == Qt::Key_F7 || event->key() == Qt::Key_F9;
}
