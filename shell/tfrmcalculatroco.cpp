/*
 * Turns two typed amounts, the debt and the payment, into the change and a list of the notes and
 * coins that make it up. The work follows the focus: eventFilter notices that a field was left and
 * runs its exit handler, which reads the text through LeValor into m_vlDivida or m_vlPago. The
 * change is worked out only when the payment field is left, against the debt last accepted. A
 * timer refreshes the clock label each second.
 */
#include "tfrmcalculatroco.h"
#include "troco.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmCalculaTroco::TfrmCalculaTroco(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCalculaTroco"));
    setWindowTitle(QStringLiteral("Quelvar - Cálculo de Troco"));
    resize(360, 400);

    auto *barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(6, 4, 6, 4);
    btnSair = new QPushButton(QStringLiteral("Sair"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    // In a dialog an auto-default button answers Enter typed in an edit; left on, Enter in an
    // amount could close the screen.
    btnSair->setAutoDefault(false);
    lblRelogio = new QLabel(Panel1);
    lblRelogio->setObjectName(QStringLiteral("lblRelogio"));
    lblRelogio->setAlignment(Qt::AlignCenter);
    barra->addWidget(btnSair);
    barra->addWidget(lblRelogio, 1);

    auto *trabalho = new QVBoxLayout(Panel2);
    auto *campos = new QFormLayout;
    edtVlDivida = new QLineEdit(QStringLiteral("0,00"), Panel2);
    edtVlDivida->setObjectName(QStringLiteral("edtVlDivida"));
    edtVlPago = new QLineEdit(QStringLiteral("0,00"), Panel2);
    edtVlPago->setObjectName(QStringLiteral("edtVlPago"));
    DeclaraCampoNumero(edtVlDivida, RegraNumero::dinheiro(), QStringLiteral("Valor da Dívida:"));
    DeclaraCampoNumero(edtVlPago, RegraNumero::dinheiro(), QStringLiteral("Valor Pago:"));
    lblTroco = new QLabel(QStringLiteral("0,00"), Panel2);
    lblTroco->setObjectName(QStringLiteral("lblTroco"));
    QFont grande = lblTroco->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 6);
    for (QWidget *w : {static_cast<QWidget *>(edtVlDivida), static_cast<QWidget *>(edtVlPago),
                       static_cast<QWidget *>(lblTroco)})
        w->setFont(grande);
    edtVlDivida->setAlignment(Qt::AlignRight);
    edtVlPago->setAlignment(Qt::AlignRight);
    lblTroco->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    campos->addRow(QStringLiteral("Valor da Dívida:"), edtVlDivida);
    campos->addRow(QStringLiteral("Valor Pago:"), edtVlPago);
    campos->addRow(QStringLiteral("Troco:"), lblTroco);
    trabalho->addLayout(campos);
    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Without a focus policy the memo stays out of the Tab order, and a click on it does not count
    // as leaving an amount field.
    Memo1->setFocusPolicy(Qt::NoFocus);
    trabalho->addWidget(Memo1, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmCalculaTroco::Timer1Timer);
    Timer1->start();
    // Run once by hand so the clock is not blank during the first second.
    Timer1Timer();

    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // The debt comes before the payment because the payment's exit handler needs m_vlDivida
    // already read.
    setTabOrder(edtVlDivida, edtVlPago);
    setTabOrder(edtVlPago, btnSair);
    edtVlDivida->setFocus();
}

// The base filter runs first and its answer is what is returned; the exit handlers are an addition
// that never consumes the event.
bool TfrmCalculaTroco::eventFilter(QObject *watched, QEvent *event)
{
    const bool handled = TfrmModelo::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut && (watched == edtVlDivida || watched == edtVlPago)) {
        // Only a focus moving to another control of the screen leaves the
        // field; a message box or another window taking over does not.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        // Qt has already moved the focus when FocusOut arrives, so this is the control that
        // receives it. Tab from the debt to the payment passes the test below; switching to
        // another program does not, and the field is read later, when it is really left.
        const QWidget *destino = QApplication::focusWidget();
        if (!m_devolvendoFoco && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && destino
            && destino != watched && destino->window() == this) {
            if (watched == edtVlDivida)
                edtVlDividaExit();
            else
                edtVlPagoExit();
        }
    }
    return handled;
}

// On failure `valor` is not touched, so the member behind it keeps the last accepted amount. An
// empty field is not an error: it becomes 0.
bool TfrmCalculaTroco::LeValor(QLineEdit *edt, double &valor)
{
    if (edt->text().isEmpty())
        edt->setText(QStringLiteral("0"));
    // The kit's money reader: "1.250,50" is 1250,50 and "2.5" 2,50 (removing
    // every point would make it 25); more than two decimals is refused, not
    // rounded.
    const QString texto = edt->text();
    const LeituraNumero lido = LeDinheiro(texto, edt == edtVlDivida ? QStringLiteral("Valor da Dívida")
                                                                   : QStringLiteral("Valor Pago"));
    const double v = lido.valor;
    if (!lido.ok) {
        Dialogs::error(ErroConversao(texto).mensagem());
        // The focus stays in the field; the control it was going to is
        // left without having been used, so its exit does not run.
        m_devolvendoFoco = true;
        edt->setFocus();
        // setFocus sends the focus events before it returns, so the flag is needed only around
        // that call; left on, it would silence later exits.
        m_devolvendoFoco = false;
        return false;
    }
    valor = v;
    edt->setText(FormatFloat(QStringLiteral("##,##0.00"), valor));
    return true;
}

void TfrmCalculaTroco::edtVlDividaExit()
{
    // Only the debt is stored here; the change label and the memo wait for the payment's exit.
    LeValor(edtVlDivida, m_vlDivida);
}

void TfrmCalculaTroco::edtVlPagoExit()
{
    if (!LeValor(edtVlPago, m_vlPago))
        return;
    // Both amounts become whole cents before the subtraction, which keeps binary fractions out of
    // the result. A debt of 37,40 and a payment of 50,00 give 5000 - 3740 = 1260, that is 12,60. A
    // payment below the debt gives a negative number.
    const qint64 centavos = ParaCentavos(m_vlPago) - ParaCentavos(m_vlDivida);
    lblTroco->setText(FormatarCentavos(centavos));
    const std::optional<QList<ItemTroco>> itens = DecompoeTroco(centavos);
    // With no breakdown the warning appears and the memo ends up empty, while the label still
    // shows the difference.
    if (!itens)
        Dialogs::warning(QStringLiteral("Valor invalido"));
    Memo1->clear();
    if (itens) {
        QStringList linhas;
        for (const ItemTroco &item : *itens)
            linhas << DescricaoItemTroco(item);
        Memo1->setPlainText(linhas.join(u'\n'));
    }
}

void TfrmCalculaTroco::Timer1Timer()
{
    lblRelogio->setText(Clock::time().toString(QStringLiteral("hh:mm:ss")));
}
