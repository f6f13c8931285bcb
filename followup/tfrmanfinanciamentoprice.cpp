/*
 * Calculates the instalment of a loan from three typed fields and prints the result as a form with
 * lines for signatures. The calculation reads and checks the fields, hands the numbers to
 * CalculaPrice and, only on success, stores the result in members and shows it in the labels.
 * Printing always calculates first and then lays out the form from the stored result and the
 * fields' text, so paper and screen agree. The code that creates the printer closes it, and only
 * when the layout succeeded.
 */
#include "tfrmanfinanciamentoprice.h"

#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/textpage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a right-aligned field with its starting text. The parent owns it, so the pointer kept in
// the class is not to be deleted.
QLineEdit *campo(QWidget *parent, const char *nome, const QString &texto)
{
    auto *e = new QLineEdit(texto, parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Makes an empty result label; the minimum width keeps room for a figure before the first
// calculation.
QLabel *resultado(QWidget *parent, const char *nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(120);
    return l;
}

} // namespace

TfrmAnFinanciamentoPRICE::TfrmAnFinanciamentoPRICE(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmAnFinanciamentoPRICE"));
    setWindowTitle(QStringLiteral("Análise de Financiamento PRICE"));

    auto *valores = new QGroupBox(QStringLiteral("Valores para Cálculo"), Panel2);
    // The starting texts use the decimal comma, and the rate is typed as a percentage: 1,00 is one
    // per cent a month.
    ValorP = campo(valores, "ValorP", QStringLiteral("0,00"));
    TaxaP = campo(valores, "TaxaP", QStringLiteral("1,00"));
    Prestacao = campo(valores, "Prestacao", QStringLiteral("1"));
    // The rules the screen reads them with.
    DeclaraCampoNumero(ValorP, RegraNumero::dinheiro(), QStringLiteral("Valor Financiado:"));
    // The field and its rule are given again in btnCalcularClick, so a change of rule or of
    // decimal places has to be made in both places.
    DeclaraCampoNumero(TaxaP, RegraNumero::medida(4), QStringLiteral("Taxa Mensal:"));
    DeclaraCampoNumero(Prestacao, RegraNumero::medida(4), QStringLiteral("Qt. Prestações"));
    auto *fv = new QFormLayout(valores);
    fv->addRow(QStringLiteral("Valor Financiado:"), ValorP);
    // Created without a parent, since addRow hands the layout over to the form layout.
    auto *taxa = new QHBoxLayout;
    taxa->addWidget(TaxaP);
    taxa->addWidget(new QLabel(QStringLiteral("( % )"), valores));
    fv->addRow(QStringLiteral("Taxa Mensal:"), taxa);
    fv->addRow(QStringLiteral("Qt. Prestações"), Prestacao);

    auto *resultados = new QGroupBox(QStringLiteral("Resultados"), Panel2);
    LPrestacaoC = resultado(resultados, "LPrestacaoC");
    LJurosC = resultado(resultados, "LJurosC");
    LValorC = resultado(resultados, "LValorC");
    Label2 = resultado(resultados, "Label2");
    auto *fr = new QFormLayout(resultados);
    fr->addRow(new QLabel(QStringLiteral("Prestações com Juros Composto"), resultados));
    fr->addRow(QStringLiteral("Prestação:"), LPrestacaoC);
    fr->addRow(QStringLiteral("Juros a Pagar:"), LJurosC);
    fr->addRow(QStringLiteral("Valor Final:"), LValorC);
    fr->addRow(QStringLiteral("Coeficiente:"), Label2);

    btnCalcular = CriaBotao(Panel1, "btnCalcular", QStringLiteral("Calcular"));
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *botoes = new QHBoxLayout(Panel1);
    botoes->addWidget(btnCalcular);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnSair);
    botoes->addStretch(1);
    auto *l = new QVBoxLayout(Panel2);
    l->addWidget(valores);
    l->addWidget(resultados);
    l->addStretch(1);

    connect(btnCalcular, &QPushButton::clicked, this, [this] { btnCalcularClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    // Closes the dialog through reject, without calculating or storing anything.
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

// Works in three stages, each of which can stop it: reading the fields, calculating, and
// publishing. Members and labels are written only in the last one, so they change together or not
// at all.
bool TfrmAnFinanciamentoPRICE::btnCalcularClick()
{
    // Reads one field into `valor`. On failure it warns, puts the focus on that field and leaves
    // `valor` as it was.
    const auto le = [](QLineEdit *e, const QString &nome, double &valor, const RegraNumero &regra) {
        const LeituraNumero l = LeNumero(e->text(), nome, regra);
        // An empty field can be read as ok, but it is refused here all the same. It then has no
        // message of its own, so one is built: an empty rate gives Taxa Mensal inválido: "".
        if (!l.ok || l.vazio) {
            Dialogs::warning(l.ok ? QStringLiteral("%1 inválido: \"%2\".").arg(nome, e->text().trimmed()) : l.mensagem);
            e->setFocus();
            return false;
        }
        valor = l.valor;
        return true;
    };
    // The || chain stops at the first field that fails, so the user gets one message at a time, in
    // the order of the screen.
    double valor = 0, taxa = 0, parcelas = 0;
    if (!le(ValorP, QStringLiteral("Valor Financiado"), valor, RegraNumero::dinheiro())
        || !le(TaxaP, QStringLiteral("Taxa Mensal"), taxa, RegraNumero::medida(4))
        || !le(Prestacao, QStringLiteral("Qt. Prestações"), parcelas, RegraNumero::medida(4)))
        return false;
    QString erro;
    const auto r = CalculaPrice(valor, taxa, parcelas, &erro);
    // Numbers that read well can still be refused by the calculation, which then supplies the text
    // of the warning.
    if (!r) {
        Dialogs::warning(erro);
        return false;
    }
    // Kept for Imprime, which prints the financed value and the results from these members.
    m_valor = valor;
    m_resultado = *r;
    Label2->setText(FormatFloat(QString(), r->coeficiente));
    LPrestacaoC->setText(FormatFloat(QStringLiteral("##,##0.00"), r->prestacao));
    LJurosC->setText(FormatFloat(QStringLiteral("###,##0.00"), r->juros));
    LValorC->setText(FormatFloat(QStringLiteral("###,##0.00"), r->valorFinal));
    return true;
}

// Returns false before touching `rd` when the calculation fails. On true, `rd` has been opened and
// is left for the caller to close.
bool TfrmAnFinanciamentoPRICE::Imprime(TextPrinter &rd)
{
    if (!btnCalcularClick())
        return false;
    rd.setPageSize(66, 60);
    rd.setDefaultPitch(12);
    rd.setTitle(QStringLiteral("Orçamento"));
    rd.setSemAcento(true);
    rd.abrir();
    TextPrinter::Style negrito;
    negrito.bold = true;
    rd.impf(1, 1, QStringLiteral("                    CÁLCULO DE PRESTAÇÕES"), negrito);
    rd.imp(3, 1, QStringLiteral("  Dados para Cálculo"));
    rd.imp(4, 1, QStringLiteral("  Valor Original:     ") + FormatFloat(QStringLiteral("R$ ###,##0.00"), m_valor));
    // The rate and the number of instalments are printed as typed; the calculation above has just
    // accepted this same text.
    rd.imp(6, 1, QStringLiteral("  Taxa:               ") + TaxaP->text().trimmed() + QStringLiteral(" %"));
    rd.imp(7, 1, QStringLiteral("  Qtde de Prestações: ") + Prestacao->text().trimmed());
    rd.imp(9, 1, QStringLiteral("  Resultados"));
    // A result wider than its mask (from 10.000.000,00) goes on to the
    // right of column 20, never back over its label.
    rd.imp(11, 1, QStringLiteral("  Prestação    :      "));
    rd.impvalAposRotulo(11, 20, QStringLiteral("##,##0.00"), m_resultado.prestacao, negrito);
    rd.imp(12, 1, QStringLiteral("  Juros a Pagar:      "));
    rd.impvalAposRotulo(12, 20, QStringLiteral("##,##0.00"), m_resultado.juros, negrito);
    rd.imp(13, 1, QStringLiteral("  Valor Final  :      "));
    rd.impvalAposRotulo(13, 20, QStringLiteral("##,##0.00"), m_resultado.valorFinal, negrito);
    // Reuses the label's text, so the form shows the coefficient with the same digits as the
    // screen.
    rd.imp(14, 1, QStringLiteral("  Coeficiente  :      ") + Label2->text());
    rd.imp(18, 1, QStringLiteral("  Departamento    :   __________________________________"));
    rd.imp(20, 1, QStringLiteral("  Ass. Funcionário:   __________________________________"));
    rd.imp(22, 1, QStringLiteral("  Ass. Gerente    :   __________________________________"));
    return true;
}

void TfrmAnFinanciamentoPRICE::btnImprimirClick()
{
    TextPrinter rd;
    rd.setPreview(true);
    // A false return means that `rd` was never opened, so there is nothing to close.
    if (Imprime(rd))
        rd.fechar();
}
