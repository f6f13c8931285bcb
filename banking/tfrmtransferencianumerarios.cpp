/*
 * Moves an amount from one money account to another. The form keeps everything as text: leaving an
 * account field hands its code and label to SaiDoCodigo, and btnProcessarClick passes the four
 * texts as typed to Movimentos::Transfere, which either returns a key or throws a Recusa. A
 * successful transfer disables the button, so one instance of the screen makes one transfer at
 * most.
 */
#include "banking/comum.h"
#include "banking/tfrmtransferencianumerarios.h"

#include "banking/movimentos.h"
#include "banking/pickers_movimentos.h"
#include "banking/recusa.h"

#include "platform/leituranumeros.h"
#include "platform/dialogs.h"
#include "platform/routines.h"
#include "shell/campos.h"
#include "shell/fieldbinding.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
} // namespace

TfrmTransferenciaNumerarios::TfrmTransferenciaNumerarios(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmTransferenciaNumerarios"));
    setWindowTitle(QStringLiteral("Transferencia de Numerários"));
    resize(560, 260);
    btnProcessar = CriaBotao(Panel1, "btnProcessar", QStringLiteral("Processar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(btnProcessar);
    top->addWidget(btnSair);
    top->addStretch(1);

    auto *form = new QFormLayout(Panel2);
    edtValor = new QLineEdit(QStringLiteral("0,00"), Panel2);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    InstalaFiltroDecimal(edtValor);
    NomeiaCampoNumero(edtValor, QStringLiteral("Valor:"));
    form->addRow(QStringLiteral("Valor:"), edtValor);
    // The field and label pointers come in by reference because the lambda creates the widgets and
    // stores them in the class members.
    auto conta = [&](const QString &texto, QLineEdit *&e, const char *nome, QLabel *&l, const char *nomeRotulo) {
        e = new QLineEdit(QStringLiteral("0"), Panel2);
        e->setObjectName(QLatin1String(nome));
        InstalaFiltroNumero(e);
        NomeiaCampoNumero(e, texto);
        l = Rotulo(Panel2, nomeRotulo);
        auto *h = new QHBoxLayout;
        h->addWidget(e);
        h->addWidget(l, 1);
        form->addRow(texto, h);
    };
    conta(QStringLiteral("Origem:"), edtOrigem, "edtOrigem", lblOrigem, "lblOrigem");
    conta(QStringLiteral("Destino:"), edtDestino, "edtDestino", lblDestino, "lblDestino");
    edtHistorico = new QLineEdit(Panel2);
    edtHistorico->setObjectName(QStringLiteral("edtHistorico"));
    edtHistorico->setMaxLength(200);
    ForcaMaiusculas(edtHistorico);
    form->addRow(QStringLiteral("Histórico:"), edtHistorico);

    connect(btnProcessar, &QPushButton::clicked, this, [this] { btnProcessarClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    AoSairDoCampo(edtOrigem, [this](QWidget *) { edtOrigemExit(); });
    AoSairDoCampo(edtDestino, [this](QWidget *) { edtDestinoExit(); });
}

void TfrmTransferenciaNumerarios::edtOrigemExit()
{
    SaiDoCodigo(this, edtOrigem, lblOrigem, kNomeConta, [](QWidget *o) { return new TfrmProcBanco6(o); });
}

void TfrmTransferenciaNumerarios::edtDestinoExit()
{
    SaiDoCodigo(this, edtDestino, lblDestino, kNomeConta, [](QWidget *o) { return new TfrmProcBanco7(o); });
}

qint64 TfrmTransferenciaNumerarios::btnProcessarClick()
{
    // The method is public and can be called without a click, so the disabled button is tested
    // here too; after a successful transfer a further call returns 0.
    if (!btnProcessar->isEnabled())
        return 0;
    if (!Dialogs::question(QStringLiteral("Deseja realizar esta transferência?"), QStringLiteral("Atenção")))
        return 0;
    try {
        // All four values are text and are matched by position: amount, source, destination,
        // history. Swapping the two accounts would still compile and would reverse the transfer.
        const qint64 codigo = Movimentos::Transfere(
            {edtValor->text(), edtOrigem->text(), edtDestino->text(), edtHistorico->text()});
        Dialogs::information(QStringLiteral("Transferência feita com sucesso!!!"), QStringLiteral("Atenção"));
        // Reached only when Transfere did not throw. After a Recusa the button stays enabled, so
        // the user can correct the fields and try again.
        btnProcessar->setEnabled(false);
        return codigo;
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        return 0;
    }
}
