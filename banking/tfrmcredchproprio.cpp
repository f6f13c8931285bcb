/*
 * Two dialogs that put one of the company's own cheques into the till. The first lists the rows of
 * vw_chequeproprio with no payment date and passes the key of the activated row to the second,
 * which is modal. There Alterar has to be pressed before Salvar can be used, and Salvar hands the
 * key and the typed value to CreditaChequeNoCaixa. A Recusa thrown by that call keeps the second
 * dialog open; once it closes, the list is read again whatever the outcome.
 */
#include "tfrmcredchproprio.h"

#include "chequeproprio.h"
#include "listasimples.h"
#include "recusa.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "shell/searchdialog.h"
#include "till/campovalor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmCredCHProprio::TfrmCredCHProprio(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCredCHProprio"));
    setWindowTitle(QStringLiteral("Crédito de Cheque Próprio no Caixa"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch(1);
    top->addWidget(btnSair);
    m_lista = new SearchList(Panel2);
    m_lista->setTable(QStringLiteral("vw_chequeproprio"), QStringLiteral("CodCheque"));
    m_lista->addColumn(QStringLiteral("CodBanco"), QStringLiteral("Num.Banco"), QStringLiteral("000"));
    m_lista->addColumn(QStringLiteral("banco"), QStringLiteral("Banco"));
    m_lista->addColumn(QStringLiteral("NumCheque"), QStringLiteral("Num.Cheque"));
    m_lista->addSearchColumn(QStringLiteral("banco"));
    // A cheque drops out of the list at the first refresh after its DtPagamento has been filled.
    m_lista->setFilter(QStringLiteral("DtPagamento IS NULL"));
    DBGrid1 = m_lista->DBGrid1;
    ColocaListaSemPesquisa(m_lista, Panel2, new QVBoxLayout(Panel2));
    connect(m_lista, &SearchList::activated, this, [this] { DBGrid1DblClick(); });
    connect(m_lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    // The first load comes after the connections, so a failure signalled during it still reaches
    // the error dialog.
    m_lista->refresh();
}

void TfrmCredCHProprio::DBGrid1DblClick()
{
    // Without a valid key there is no cheque to open, and the activation is ignored.
    const QVariant chave = m_lista->currentKey();
    if (!chave.isValid())
        return;
    TfrmAlteraCHProprio tela(chave.toInt(), this);
    tela.exec();
    m_lista->refresh();
}

TfrmAlteraCHProprio::TfrmAlteraCHProprio(int codcheque, QWidget *owner) : TfrmModelo(owner), m_codcheque(codcheque)
{
    setObjectName(QStringLiteral("frmAlteraCHProprio"));
    setWindowTitle(QStringLiteral("Altera dados do Cheque"));
    btnAlterar = CriaBotao(Panel1, "btnAlterar", QStringLiteral("Alterar"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnAlterar, btnSalvar, btnCancelar, btnSair})
        top->addWidget(b);
    top->addStretch(1);
    const auto edit = [this](const char *nome) {
        auto *e = new QLineEdit(Panel2);
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    edtValor = edit("edtValor");
    edtHistorico = edit("edtHistorico");
    edtFavorecido = edit("edtFavorecido");
    edtHistorico->setReadOnly(true);
    edtFavorecido->setReadOnly(true);
    auto *f = new QFormLayout(Panel2);
    f->addRow(QStringLiteral("Valor"), edtValor);
    f->addRow(QStringLiteral("Historico"), edtHistorico);
    f->addRow(QStringLiteral("Favorecido"), edtFavorecido);
    const auto r = Db::first(QStringLiteral("SELECT Valor, Historico, Favorecido FROM cadchequeproprio WHERE CodCheque = ?"),
                             {codcheque});
    // When the cheque is not found the three fields simply stay empty; the dialog still opens.
    if (r) {
        edtValor->setText(FormatarValor(r->value(0).toDouble()));
        edtHistorico->setText(r->value(1).toString());
        edtFavorecido->setText(r->value(2).toString());
    }
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    editando(false);
}

// Switches between viewing and editing. Salvar and Cancelar are enabled exactly when Alterar and
// Sair are not, so the Sair button cannot be used in the middle of an entry.
void TfrmAlteraCHProprio::editando(bool on)
{
    btnAlterar->setEnabled(!on);
    btnSair->setEnabled(!on);
    btnSalvar->setEnabled(on);
    btnCancelar->setEnabled(on);
    edtValor->setEnabled(on);
}

// Starts a new entry instead of editing the stored figures: the value goes back to "0" and the two
// read-only fields get their fixed texts. These changes are on the screen alone until Salvar.
void TfrmAlteraCHProprio::btnAlterarClick()
{
    editando(true);
    edtValor->setText(QStringLiteral("0"));
    edtFavorecido->setText(QStringLiteral("CAIXA EMPRESA"));
    edtHistorico->setText(HistoricoCreditoCaixa());
    edtValor->setFocus();
    // With the "0" selected, the first digit typed replaces it.
    edtValor->selectAll();
}

void TfrmAlteraCHProprio::btnSalvarClick()
{
    double valor = 0;
    // Catches the "0" left by btnAlterarClick, also with blanks around it, before the value is
    // parsed.
    if (edtValor->text().trimmed() == QLatin1String("0")) {
        Dialogs::warning(QStringLiteral("Por favor informe um valor válido para o cheque."), QStringLiteral("Atenção"));
        return;
    }
    if (!LeValorCampo(edtValor, QStringLiteral("Valor"), valor))
        return;
    try {
        // Only the key and the value are passed on; the payee and history shown are not. The
        // dialog is accepted only after this call returns without a Recusa, so a refused value
        // stays in its field to be corrected.
        CreditaChequeNoCaixa(m_codcheque, valor);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        return;
    }
    accept();
}

// The dialog stays open in its viewing state with the entry emptied; the next Alterar fills the
// fields again.
void TfrmAlteraCHProprio::btnCancelarClick()
{
    editando(false);
    edtValor->setText(QStringLiteral("0,00"));
    edtHistorico->clear();
    edtFavorecido->clear();
}
