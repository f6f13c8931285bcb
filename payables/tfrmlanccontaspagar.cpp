/*
 * Fills in the use of one cheque leaf and keeps the result in memory for the caller. The
 * constructor joins the leaf's code to the proposed use in m_uso; Alterar copies that proposal
 * into the boxes and unlocks them. Salvar reads the boxes into a copy, validates it, stores it in
 * m_preenchida and closes the dialog as accepted.
 */
#include "tfrmlanccontaspagar.h"

#include "banking/recusa.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "shell/campos.h"
#include "till/campovalor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmLancContasPagar::TfrmLancContasPagar(const QSqlRecord &folha, const UsoFolha &sugestao, QWidget *owner)
    : TfrmModelo(owner), m_uso(sugestao)
{
    setObjectName(QStringLiteral("frmLancContasPagar"));
    setWindowTitle(QStringLiteral("Lançamentos de Cheques"));
    // Replaces any code the proposal carried, so the use belongs to the leaf whose number is
    // shown.
    m_uso.codcheque = folha.value(QStringLiteral("CodCheque")).toInt();
    btnAlterar = CriaBotao(Panel1, "btnAlterar", QStringLiteral("Alterar"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnAlterar, btnSalvar, btnCancelar, btnSair})
        top->addWidget(b);
    top->addStretch(1);

    lblNumCheque = Rotulo(Panel2, "lblNumCheque");
    lblNumCheque->setText(folha.value(QStringLiteral("NumCheque")).toString());
    lblDtPagamento = Rotulo(Panel2, "lblDtPagamento");
    lblUsuario = Rotulo(Panel2, "lblUsuario");
    const auto edit = [this](const char *nome, int tamanho) {
        auto *e = new QLineEdit(Panel2);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(tamanho);
        return e;
    };
    edtValor = edit("edtValor", 20);
    edtHistorico = edit("edtHistorico", 200);
    edtFavorecido = edit("edtFavorecido", 80);
    auto *f = new QFormLayout(Panel2);
    f->addRow(QStringLiteral("Nº Cheque:"), lblNumCheque);
    f->addRow(QStringLiteral("Dt. Pagamento:"), lblDtPagamento);
    f->addRow(QStringLiteral("Usuário:"), lblUsuario);
    f->addRow(QStringLiteral("Valor:"), edtValor);
    f->addRow(QStringLiteral("Historico:"), edtHistorico);
    f->addRow(QStringLiteral("Favorecido:"), edtFavorecido);

    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog opens locked with empty boxes; the proposal appears once Alterar is pressed.
    trava(true);
}

// Alterar and Sair work while locked, Salvar and Cancelar while unlocked.
void TfrmLancContasPagar::trava(bool travado)
{
    for (QLineEdit *e : {edtValor, edtHistorico, edtFavorecido})
        e->setEnabled(!travado);
    btnAlterar->setEnabled(travado);
    btnSair->setEnabled(travado);
    btnSalvar->setEnabled(!travado);
    btnCancelar->setEnabled(!travado);
}

// Starts again from m_uso each time, so after Cancelar the original proposal comes back and not
// the text that was dropped.
void TfrmLancContasPagar::btnAlterarClick()
{
    lblDtPagamento->setText(m_uso.dtPagamento.toString(QStringLiteral("dd/MM/yyyy")));
    lblUsuario->setText(m_uso.usuarioPagamento);
    edtValor->setText(FormatFloat(QStringLiteral("0.00"), m_uso.valor));
    edtHistorico->setText(m_uso.historico);
    edtFavorecido->setText(m_uso.favorecido);
    trava(false);
    edtValor->setFocus();
}

void TfrmLancContasPagar::btnSalvarClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja mesmo salvar esta alteração?"), QStringLiteral("Atenção")))
        return;
    // Works on a copy, so a refused value leaves the proposal intact. Date and user have no box
    // and keep their proposed values.
    UsoFolha u = m_uso;
    if (!LeValorCampo(edtValor, QStringLiteral("Valor"), u.valor))
        return;
    // Trimmed and put in capitals before the validation, so " Silva " is checked and kept as
    // "SILVA".
    u.historico = edtHistorico->text().trimmed().toUpper();
    u.favorecido = edtFavorecido->text().trimmed().toUpper();
    try {
        ValidaUsoFolha(u);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem());
        return;
    }
    // Reached after the validation passes; a refusal returns earlier with the boxes still open for
    // correction.
    m_preenchida = u;
    trava(true);
    accept();
}

// Empties the boxes but leaves m_uso alone, and the dialog stays open.
void TfrmLancContasPagar::btnCancelarClick()
{
    edtValor->clear();
    edtHistorico->clear();
    edtFavorecido->clear();
    trava(true);
}
