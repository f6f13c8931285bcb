/*
 * Runs the dialog that turns one set of typed values into a series of payable instalments. Inputs
 * stay locked until "Novo" opens them, and a successful "Processar" or "Cancelar" locks them
 * again. Leaving the supplier or account field looks its code up, shows the name and, when nothing
 * is found, offers a search list whose pick goes through the same lookup. These lookups only
 * inform: processing reads every field again into a TituloPagar, asks for confirmation and hands
 * it to LancaParcelas, whose refusal is shown while the inputs stay open.
 */
#include "tfrmparcelamentocpagar.h"

#include "camposconta.h"
#include "pesquisaspagar.h"
#include "titulospagar.h"

#include "banking/recusa.h"
#include "platform/caixanumero.h"
#include "platform/leituranumeros.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "shell/campos.h"
#include "shell/fieldbinding.h"
#include "shell/maskeddateedit.h"
#include "till/campovalor.h"
#include "till/planocaixa.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The parent `pai` owns the returned edit. `tamanho` limits the typed characters, which several
// fields rely on to keep their numbers within range.
QLineEdit *editParcela(QWidget *pai, const char *nome, const QString &inicial, int tamanho, bool maiusculas = false)
{
    auto *e = new QLineEdit(inicial, pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    if (maiusculas)
        ForcaMaiusculas(e);
    return e;
}

} // namespace

// Builds the widgets first, then the layout, the company list and the connections, and locks the
// inputs last, because habilita() touches nearly all of them.
TfrmParcelamentoCPagar::TfrmParcelamentoCPagar(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmParcelamentoCPagar"));
    setWindowTitle(QStringLiteral("Parcelamento de Contas a Pagar"));
    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnNovo, btnCancelar, btnSair})
        top->addWidget(b);
    top->addStretch(1);

    QWidget *p = Panel2;
    edtCodFornec = editParcela(p, "edtCodFornec", QStringLiteral("0"), 12, true);
    lblFornecedor = Rotulo(p, "lblFornecedor");
    lblFantasia = Rotulo(p, "lblFantasia");
    edtCodConta = editParcela(p, "edtCodConta", QStringLiteral("0"), 9, true);
    lblConta = Rotulo(p, "lblConta");
    edtValor = editParcela(p, "edtValor", QStringLiteral("0,00"), 20);
    // Four characters match the 0 to 9999 rule declared for this field below, as the three of
    // edtParcelas match 0 to 999.
    edtDias = editParcela(p, "edtDias", QStringLiteral("30"), 4);
    edtHistorico = editParcela(p, "edtHistorico", QString(), 500, true);
    edtNota = editParcela(p, "edtNota", QStringLiteral("0"), 10);
    edtDuplicata = editParcela(p, "edtDuplicata", QStringLiteral("0"), 20, true);
    edtParcelas = editParcela(p, "edtParcelas", QStringLiteral("1"), 3);
    DeclaraCampoNumero(edtCodFornec, RegraNumero::inteiro(), QStringLiteral("Código Fornecedor:"));
    DeclaraCampoNumero(edtCodConta, RegraNumero::inteiro(), QStringLiteral("Conta Gerencial:"));
    DeclaraCampoNumero(edtValor, RegraNumero::dinheiro(), QStringLiteral("Valor:"));
    DeclaraCampoNumero(edtDias, RegraNumero::inteiro(0, 9999), QStringLiteral("Dias:"));
    DeclaraCampoNumero(edtNota, RegraNumero::codigoDe(9), QStringLiteral("Nota:"));
    DeclaraCampoNumero(edtParcelas, RegraNumero::inteiro(0, 999), QStringLiteral("Parcelas:"));
    // The duplicate's number is kept as typed (it may carry letters).
    DeclaraCampoTexto(edtDuplicata);
    edtEmissao = new MaskedDateEdit(p);
    edtEmissao->setObjectName(QStringLiteral("edtEmissao"));
    edtEmissao->setDate(Clock::today());
    // Unlike the issue date, the first due date gets no initial value here; btnProcessarClick
    // reads it through LeDataCampo and stops if that fails.
    edtVencimento = new MaskedDateEdit(p);
    edtVencimento->setObjectName(QStringLiteral("edtVencimento"));
    rbTipoA = new QRadioButton(QStringLiteral("A"), p);
    rbTipoA->setObjectName(QStringLiteral("rbTipoA"));
    rbTipoA->setChecked(true);
    rbTipoB = new QRadioButton(QStringLiteral("B"), p);
    rbTipoB->setObjectName(QStringLiteral("rbTipoB"));
    auto *grpTipo = new QGroupBox(QStringLiteral("Tipo"), p);
    auto *lt = new QHBoxLayout(grpTipo);
    // Radio buttons exclude each other among siblings of one parent. Adding these to the group's
    // layout moves them from the panel into the group box, so A/B becomes a pair of its own. It
    // has to happen before rbIncluirMes is checked below: while all four still shared the panel,
    // that check would clear rbTipoA.
    lt->addWidget(rbTipoA);
    lt->addWidget(rbTipoB);
    rbIncluirDias = new QRadioButton(QStringLiteral("Incluir Dias"), p);
    rbIncluirDias->setObjectName(QStringLiteral("rbIncluirDias"));
    rbIncluirMes = new QRadioButton(QStringLiteral("Incluir Mês"), p);
    rbIncluirMes->setObjectName(QStringLiteral("rbIncluirMes"));
    rbIncluirMes->setChecked(true);
    auto *grpPasso = new QGroupBox(QStringLiteral("Tipo:"), p);
    auto *lp = new QHBoxLayout(grpPasso);
    lp->addWidget(rbIncluirDias);
    lp->addWidget(rbIncluirMes);
    cbEmpresa = new QComboBox(p);
    cbEmpresa->setObjectName(QStringLiteral("cbEmpresa"));
    lblEmpresa = Rotulo(p, "lblEmpresa");
    btnProcessar = CriaBotao(p, "btnProcessar", QStringLiteral("Processar"));

    auto *f = new QFormLayout;
    f->addRow(lblEmpresa);
    auto *lf = new QHBoxLayout;
    lf->addWidget(edtCodFornec);
    lf->addWidget(lblFornecedor, 1);
    lf->addWidget(lblFantasia, 1);
    f->addRow(QStringLiteral("Código Fornecedor:"), lf);
    auto *lc = new QHBoxLayout;
    lc->addWidget(edtCodConta);
    lc->addWidget(lblConta, 1);
    f->addRow(QStringLiteral("Conta Gerencial:"), lc);
    f->addRow(QStringLiteral("Valor:"), edtValor);
    f->addRow(QStringLiteral("Dias:"), edtDias);
    f->addRow(QStringLiteral("Histórico:"), edtHistorico);
    f->addRow(QStringLiteral("Nota:"), edtNota);
    f->addRow(QStringLiteral("Duplicata:"), edtDuplicata);
    f->addRow(QStringLiteral("Parcelas:"), edtParcelas);
    f->addRow(QStringLiteral("Emissão:"), edtEmissao);
    f->addRow(QStringLiteral("1º Vencimento:"), edtVencimento);
    f->addRow(grpTipo);
    f->addRow(grpPasso);
    f->addRow(QStringLiteral("Empresa:"), cbEmpresa);
    f->addRow(btnProcessar);
    // The form layout was created without a parent; adding it to this one attaches it to Panel2
    // and passes on its ownership.
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addLayout(f);

    // Each entry shows the trade name and carries the company code as its data, which is what
    // btnProcessarClick stores. The list stops at the 200 lowest codes.
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT codempresa, fantasia FROM cadempresa ORDER BY codempresa LIMIT 200")))
        cbEmpresa->addItem(r.value(1).toString(), r.value(0));
    // Company 1 is preselected. If it is not listed, findData gives -1 and qMax turns that into 0,
    // the first entry; an empty list simply stays without a selection.
    cbEmpresa->setCurrentIndex(qMax(0, cbEmpresa->findData(1)));
    lblEmpresa->setText(cbEmpresa->currentText());

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnProcessar, &QPushButton::clicked, this, [this] { btnProcessarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    // `activated` fires only on the user's own choice, which is why the label is filled by hand
    // above for the initial company.
    connect(cbEmpresa, &QComboBox::activated, this, [this] { lblEmpresa->setText(cbEmpresa->currentText()); });
    AoSairDoCampo(edtCodFornec, [this](QWidget *) { edtCodFornecExit(); });
    AoSairDoCampo(edtCodConta, [this](QWidget *) { edtCodContaExit(); });
    for (QLineEdit *e : {edtNota, edtDuplicata})
        AoSairDoCampo(e, [e](QWidget *) {
            // A blank note or duplicate number becomes "0", the same value the field opens with,
            // so the note still reads as a number.
            if (e->text().trimmed().isEmpty())
                e->setText(QStringLiteral("0"));
        });
    // A series has at least one instalment, so a blank or "0" is replaced by "1" on leaving the
    // field.
    AoSairDoCampo(edtParcelas, [this](QWidget *) {
        const QString t = edtParcelas->text().trimmed();
        if (t.isEmpty() || t == QLatin1String("0"))
            edtParcelas->setText(QStringLiteral("1"));
    });
    // The dialog opens locked, with "Novo" and "Sair" as the usable buttons.
    habilita(false);
}

// Switches between the two states of the screen: inputs, "Cancelar" and "Processar" go together,
// and "Novo" is their opposite. "Sair" is left out, so the dialog can be closed in either state.
void TfrmParcelamentoCPagar::habilita(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodFornec, edtCodConta, edtValor, edtDias, edtHistorico, edtNota,
                                                       edtDuplicata, edtParcelas, edtEmissao, edtVencimento, rbTipoA,
                                                       rbTipoB, rbIncluirDias, rbIncluirMes, cbEmpresa})
        w->setEnabled(on);
    btnNovo->setEnabled(!on);
    btnCancelar->setEnabled(on);
    btnProcessar->setEnabled(on);
}

// Neither clears the inputs: a new series starts from the previous one.
void TfrmParcelamentoCPagar::btnNovoClick()
{
    // Enabling comes first because a disabled field cannot take the focus.
    habilita(true);
    edtCodFornec->setFocus();
}

void TfrmParcelamentoCPagar::btnCancelarClick()
{
    habilita(false);
}

// An empty name means the supplier was not found: both labels are cleared and the user is offered
// the list. Declining leaves the typed code in place.
void TfrmParcelamentoCPagar::edtCodFornecExit()
{
    if (edtCodFornec->text().trimmed().isEmpty())
        edtCodFornec->setText(QStringLiteral("0"));
    const QString nome = NomeFornecedor(edtCodFornec->text());
    lblFornecedor->setText(nome);
    lblFantasia->setText(nome.isEmpty() ? QString()
                                        : Db::scalar(QStringLiteral("SELECT fantasia FROM cadfornec WHERE codfornec = ?"),
                                                     {edtCodFornec->text().trimmed().toLongLong()})
                                              .toString());
    if (!nome.isEmpty()
        || !Dialogs::question(QStringLiteral("Não foi encontrada esse fornecedor em nossos registros, deseja procurar em uma"
                                             " lista?"),
                              QStringLiteral("Atenção")))
        return;
    TfrmProcFornecedor p(this);
    // Setting the text does not refresh the labels, so the handler calls itself for the chosen
    // code; if that one is not found either, the question comes up again.
    p.setCallback([this](const QVariant &c) {
        edtCodFornec->setText(c.toString());
        edtCodFornecExit();
    });
    p.exec();
}

// Works like edtCodFornecExit, with the label's own text serving as the found/not found test.
void TfrmParcelamentoCPagar::edtCodContaExit()
{
    if (edtCodConta->text().trimmed().isEmpty())
        edtCodConta->setText(QStringLiteral("0"));
    lblConta->setText(DescricaoContaGerencial(edtCodConta->text()));
    if (!lblConta->text().isEmpty()
        || !Dialogs::question(QStringLiteral("Não foi encontrada essa conta em nossos registros, deseja procurar em uma"
                                             " lista?"),
                              QStringLiteral("Atenção")))
        return;
    TfrmProcConta p(this);
    p.setCallback([this](const QVariant &c) {
        edtCodConta->setText(c.toString());
        edtCodContaExit();
    });
    p.exec();
}

// Reads and checks field by field, leaving at the first one that fails. Nothing is handed over
// before the user confirms, so every earlier return leaves the inputs open for correction.
void TfrmParcelamentoCPagar::btnProcessarClick()
{
    TituloPagar t;
    t.tipo = rbTipoA->isChecked() ? QStringLiteral("A") : QStringLiteral("B");
    if (!LeValorCampo(edtValor, QStringLiteral("Valor"), t.valor))
        return;
    // The test is made in whole cents rather than on the double; zero and negative amounts are
    // both refused.
    if (Centavos(t.valor) <= 0) {
        Dialogs::error(QStringLiteral("Não existe um valor válido para o(s) lançamento(s)."), QStringLiteral("Atenção"));
        return;
    }
    // `n` is reused for three fields, so each result must be copied into the title before the next
    // read.
    qint64 n = 0;
    if (!LeInteiroCampo(edtCodFornec, QStringLiteral("Código Fornecedor"), n))
        return;
    t.codfornec = n;
    if (!LeInteiroCampo(edtCodConta, QStringLiteral("Conta Gerencial"), n))
        return;
    // The field takes nine characters, at most 999999999, which fits an int.
    t.codconta = int(n);
    if (!LeInteiroCampo(edtNota, QStringLiteral("Nota"), n))
        return;
    t.numnota = int(n);
    qint64 parcelas = 0, dias = 0;
    if (!LeInteiroCampo(edtParcelas, QStringLiteral("Parcelas"), parcelas)
        || !LeInteiroCampo(edtDias, QStringLiteral("Dias"), dias))
        return;
    if (!LeDataCampo(edtVencimento, QStringLiteral("1º Vencimento"), t.dtvencimento)
        || !LeDataCampo(edtEmissao, QStringLiteral("Emissão"), t.dtemissaonf))
        return;
    t.historico = edtHistorico->text();
    t.duplicata = edtDuplicata->text();
    // The code comes from the entry's data, not its text; with no company selected it becomes 0.
    t.codfilial = cbEmpresa->currentData().toInt();
    // Each instalment owes the whole typed value: the question says what
    // the series adds up to.
    const qint64 total = Centavos(t.valor) * qMax<qint64>(parcelas, 1);
    // For 3 instalments of 100,00 the sum is 10000 cents times 3, or 30000, shown as a total of
    // 300,00.
    if (!Dialogs::question(QStringLiteral("Deseja processar as parcelas agora?\n%1 parcela(s) de %2, total de %3.")
                               .arg(parcelas)
                               .arg(FormatarValor(t.valor), FormatarCentavos(total)),
                           QStringLiteral("Atenção")))
        return;
    try {
        // qMin caps both numbers while they are still 64-bit, so the narrowing to int cannot
        // overflow. The days are passed even when "Incluir Mês" is chosen; the flag before them
        // tells which step was picked.
        LancaParcelas(t, int(qMin<qint64>(parcelas, 100000)), rbIncluirMes->isChecked(), int(qMin<qint64>(dias, 100000)));
    } catch (const Recusa &r) {
        // After a refusal the inputs keep their values and stay enabled, so the user can correct
        // them and process again.
        Dialogs::warning(r.mensagem());
        return;
    }
    Dialogs::information(QStringLiteral("Lançamentos feitos com sucesso."), QStringLiteral("Informação"));
    // Locking after success means a second click cannot post the same series again; another one
    // has to start with "Novo".
    habilita(false);
}
