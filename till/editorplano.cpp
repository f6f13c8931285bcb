/*
 * Builds the widgets of a payment plan and runs the dialog in which it is edited. A derived dialog
 * calls montaEditor with the plan it edits; after that each added or deleted row goes to the plan
 * object, and atualiza loads the grid again and hands its rows back to the plan as the ones shown.
 * Totals, surplus questions and the final conclusion all rest on those shown rows. Leaving goes
 * through saiDoPlano, which discards, concludes or keeps the dialog open, and m_podeFechar carries
 * its answer to reject.
 */
#include "editorplano.h"

#include "campovalor.h"
#include "tfrmlistabancos.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/campos.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "shell/tfrmmodelo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

// The first text of each column is the field it shows, so it must match a name in the result of
// SqlLeituraPlano. The key codforma, which Excluir1Click reads from the record, has no column.
GradeLista *CriaGradePlano(QWidget *parent)
{
    auto *g = new GradeLista(parent);
    g->setObjectName(QStringLiteral("DBGrid1"));
    g->setColunas({{QStringLiteral("parcela"), QStringLiteral("Parcela")},
                   {QStringLiteral("forma"), QStringLiteral("Forma")},
                   {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                   {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                   {QStringLiteral("autorizacao"), QStringLiteral("Autorização")},
                   {QStringLiteral("documento"), QStringLiteral("Documento")},
                   {QStringLiteral("NumCheque"), QStringLiteral("Nº Cheque")},
                   {QStringLiteral("NumBanco"), QStringLiteral("Nº Banco")}});
    return g;
}

RotulosTotais CriaRotulosTotais(QWidget *parent, const char *nomeQuantidade, OrdemTotais ordem)
{
    RotulosTotais r;
    r.quantidade = Rotulo(parent, nomeQuantidade);
    r.valor = Rotulo(parent, "lblValorParcelas");
    r.saldo = Rotulo(parent, "lblSaldo");
    // Created without a parent: whoever asked for the labels has to put this layout into a window.
    r.layout = new QFormLayout;
    if (ordem == OrdemTotais::QuantidadePrimeiro)
        r.layout->addRow(QStringLiteral("Qtde de Parcelas.:"), r.quantidade);
    r.layout->addRow(QStringLiteral("Valor das Parcelas:"), r.valor);
    if (ordem == OrdemTotais::ValorPrimeiro)
        r.layout->addRow(QStringLiteral("Qtde de Parcelas.:"), r.quantidade);
    r.layout->addRow(QStringLiteral("Saldo a Parcelar:"), r.saldo);
    return r;
}

void MostraTotais(const RotulosTotais &rotulos, const TotaisPlano &t)
{
    rotulos.quantidade->setText(FormatFloat(QStringLiteral("00"), t.quantidade));
    rotulos.valor->setText(FormatarValor(t.valor));
    rotulos.saldo->setText(FormatarValor(t.saldo));
}

// Each instalment but the last is the rounded share, and the last takes what is left, so the sum
// meets the total. 100.00 in 3 gives 33.33 and 33.33, then 100.00 - 66.66 = 33.34. If `soma` is
// already above the total, the last is 0 and not negative. A count below 1 is taken as 1, which
// also avoids a division by zero.
double ValorDaParcela(double total, double soma, int qtParcelas, int parcela)
{
    if (qtParcelas < 1)
        qtParcelas = 1;
    if (parcela >= qtParcelas)
        return std::max(0.0, Arredonda(total - soma, 2));
    return Arredonda(total / qtParcelas, 2);
}

bool AceitaLinhaPlano(const TotaisPlano &t, double total, double valor, Sobra sobra, const QString &mensagem)
{
    // Compared in centavos: a plan that reached its total to the centavo is
    // complete.
    const bool cheio = t.quantidade > 0 && Centavos(t.saldo) == 0;
    // True when the new row would exceed the total, or when the plan already does. With 70.00
    // planned of 100.00, a row of 40.00 makes 11000 centavos against 10000. A plan that is exactly
    // full is `cheio`, which needs at least one row, so an empty plan for a zero total is not
    // full.
    const bool passa = Centavos(valor + t.valor) > Centavos(total) || Centavos(t.saldo) < 0;
    switch (sobra) {
    case Sobra::Recusa:
        if (cheio || passa) {
            Dialogs::warning(mensagem);
            return false;
        }
        return true;
    case Sobra::PerguntaUmaVez:
        return !(cheio || passa) || Dialogs::question(mensagem);
    // Both tests can ask here: adding to a plan that is exactly full also passes the total, so the
    // user has to agree twice.
    case Sobra::PerguntaCada:
        if (cheio && !Dialogs::question(mensagem))
            return false;
        return !passa || Dialogs::question(mensagem);
    }
    return false;
}

QLineEdit *CampoNumeroParcela(QWidget *parent, const char *nome)
{
    auto *e = new QLineEdit(QStringLiteral("0"), parent);
    e->setObjectName(QLatin1String(nome));
    InstalaFiltroNumero(e);
    // An empty number field reads "0".
    AoSairDoCampo(e, [e](QWidget *) {
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0"));
    });
    return e;
}

CamposParcela CriaCamposParcela(QWidget *parent, const QList<MoedaCaixa> &moedas)
{
    CamposParcela c;
    c.edtParcela = CampoNumeroParcela(parent, "edtParcela");
    c.DBLookupComboBox1 = new QComboBox(parent);
    c.DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    for (const MoedaCaixa &m : moedas)
        c.DBLookupComboBox1->addItem(m.moeda, m.codmoeda);
    // Qt selects the first item added to an empty combo box. Clearing it makes the user choose a
    // kind, and moedaEscolhida reads -1 as no choice.
    c.DBLookupComboBox1->setCurrentIndex(-1);
    c.edtVencimento = new MaskedDateEdit(parent);
    c.edtVencimento->setObjectName(QStringLiteral("edtVencimento"));
    c.edtVencimento->setDate(Clock::today());
    // The leave handler below captures this pointer by value; a reference to `c` would dangle once
    // the function has returned.
    QLineEdit *valor = c.edtValor = new QLineEdit(QStringLiteral("0,00"), parent);
    valor->setObjectName(QStringLiteral("edtValor"));
    InstalaFiltroDecimal(valor);
    AoSairDoCampo(valor, [valor](QWidget *) {
        if (valor->text().trimmed().isEmpty())
            valor->setText(QStringLiteral("0,00"));
    });
    c.edtDocumento = CampoNumeroParcela(parent, "edtDocumento");
    c.edtAutorizacao = CampoNumeroParcela(parent, "edtAutorizacao");
    c.edtNumCheque = CampoNumeroParcela(parent, "edtNumCheque");
    c.edtNumBanco = CampoNumeroParcela(parent, "edtNumBanco");
    c.Button1 = new QPushButton(QStringLiteral("&Adicionar"), parent);
    c.Button1->setObjectName(QStringLiteral("Button1"));
    // Buttons in a QDialog are auto-default, so without this Enter pressed in a field could add a
    // row.
    c.Button1->setAutoDefault(false);
    return c;
}

// Closing a field also resets it, so that a number typed for one kind does not go into a row of
// another. Opening leaves the text alone.
void AbreCampoParcela(QLineEdit *campo, bool aberto)
{
    if (!aberto)
        campo->setText(QStringLiteral("0"));
    campo->setEnabled(aberto);
}

// ---------------------------------------------------------------------------

EditorPlano::EditorPlano(QWidget *owner) : TfrmModelo(owner)
{
}

void EditorPlano::criaSair()
{
    SpeedButton1 = CriaBotao(Panel1, "SpeedButton1", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch(1);
    top->addWidget(SpeedButton1);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
}

// Must run before any other method that uses the plan. The pointer is kept and not owned here, so
// the plan has to outlive the dialog's use of it.
void EditorPlano::montaEditor(QWidget *painel, PlanoParcelas *plano, const QList<MoedaCaixa> &moedas,
                              const QStringList &titulos, OrdemTotais ordem)
{
    m_planoEditado = plano;
    // The dialog itself derives from CamposParcela; assigning to that base fills its field
    // members, such as edtValor, in one go.
    static_cast<CamposParcela &>(*this) = CriaCamposParcela(painel, moedas);
    AoSairDoCampo(edtNumBanco, [this](QWidget *) { edtNumBancoExit(); });
    m_entrada = new QGridLayout;
    // The order is that of the columns and has to match `titulos`. A list of titles that is too
    // short gives empty labels, since value() returns an empty string past the end.
    const QList<QWidget *> campos{edtParcela,   DBLookupComboBox1, edtVencimento, edtValor,
                                  edtDocumento, edtAutorizacao,    edtNumCheque,  edtNumBanco};
    for (int i = 0; i < campos.size(); ++i) {
        m_entrada->addWidget(new QLabel(titulos.value(i), painel), 0, i);
        m_entrada->addWidget(campos.at(i), 1, i);
        NomeiaCaixaNumero(campos.at(i), titulos.value(i));
    }
    m_entrada->addWidget(Button1, 1, int(campos.size()));

    DBGrid1 = CriaGradePlano(painel);
    PopupMenu1 = new QMenu(DBGrid1);
    Excluir1 = PopupMenu1->addAction(QStringLiteral("Excluir Lançamento"));
    Excluir1->setObjectName(QStringLiteral("Excluir1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint &pt) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pt)); });

    m_totais = CriaRotulosTotais(painel, "lblQtdeParcelas", ordem);
    lblQtdeParcelas = m_totais.quantidade;
    lblValorParcelas = m_totais.valor;
    lblSaldo = m_totais.saldo;

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Excluir1, &QAction::triggered, this, [this] { Excluir1Click(); });
}

void EditorPlano::atualiza()
{
    // What the grid shows is what the plan turns into money, and the totals
    // are those of the grid's rows.
    DBGrid1->carregaOuAvisa(SqlLeituraPlano(), {m_planoEditado->numped()});
    // The order matters: the grid is loaded, its records become the plan's shown rows, and only
    // then are the totals taken from them.
    m_planoEditado->Mostra(LinhasDe(DBGrid1->modelo()->registros()));
    MostraTotais(m_totais, m_planoEditado->TotaisMostrados());
}

// Also false while montaEditor has not yet set a plan.
bool EditorPlano::planoLivre() const
{
    return m_planoEditado && m_planoEditado->seguro();
}

int EditorPlano::exec()
{
    // A plan held by another workstation is not opened at all: the caller gets Rejected without
    // the dialog being shown. A plan with order number 0 skips this test.
    if (m_planoEditado && m_planoEditado->numped() != 0 && !m_planoEditado->seguro()) {
        Dialogs::warning(MensagemPlanoEmOutraEstacao(m_planoEditado->numped()));
        return QDialog::Rejected;
    }
    return TfrmModelo::exec();
}

std::optional<MoedaCaixa> EditorPlano::moedaEscolhida() const
{
    if (DBLookupComboBox1->currentIndex() < 0)
        return std::nullopt;
    return m_planoEditado->Moeda(DBLookupComboBox1->currentData().toInt());
}

// True only when the number typed is a known bank. Otherwise the bank list opens and Add is
// disabled, and the answer is false even if a bank was picked there: the new code is checked at
// the next exit from the field, which enables Add again if m_bancoReligaAdicionar is set.
bool EditorPlano::edtNumBancoExit()
{
    const LeituraNumero numero = LeInteiro(edtNumBanco->text(), QStringLiteral("Banco"));
    if (numero.ok && !numero.vazio && m_planoEditado->BancoExiste(int(numero.unidades))) {
        if (m_bancoReligaAdicionar)
            Button1->setEnabled(true);
        return true;
    }
    Dialogs::warning(QStringLiteral("O banco informado não existe."));
    TfrmListaBancos lista(this);
    lista.setCallback([this](const QVariant &codigo) { edtNumBanco->setText(QString::number(codigo.toInt())); });
    lista.exec();
    Button1->setEnabled(false);
    return false;
}

// Reads and checks all the fields before the plan is touched, so an early return leaves the plan
// and the typed text as they were.
void EditorPlano::Button1Click()
{
    const auto m = moedaEscolhida();
    if (!m) {
        Dialogs::warning(QStringLiteral("Escolha a forma de pagamento."));
        return;
    }
    LinhaPlano l;
    if (!LeValorCampo(edtValor, QStringLiteral("Valor"), l.valor))
        return;
    const LeituraNumero parcela = LeInteiro(edtParcela->text(), QStringLiteral("Parcela"));
    // Two cases share this exit: text that is no number brings its own message, while an empty
    // field reads without error and needs the one given here.
    if (!parcela.ok || parcela.vazio) {
        Dialogs::warning(parcela.ok ? QStringLiteral("O número da parcela não é válido.") : parcela.mensagem);
        return;
    }
    l.parcela = int(parcela.unidades);
    l.vencimento = edtVencimento->date();
    if (!l.vencimento.isValid()) {
        Dialogs::warning(QStringLiteral("A data de vencimento não é válida."));
        return;
    }
    l.codmoeda = m->codmoeda;
    l.documento = edtDocumento->text().trimmed();
    l.autorizacao = edtAutorizacao->text().trimmed();
    l.numCheque = edtNumCheque->text().trimmed();
    // Beyond the column's range it is no bank: 0, refused below for a cheque.
    l.numBanco = int(LeInteiro(edtNumBanco->text(), QStringLiteral("Banco")).unidades);
    // Adiciona refuses an unknown bank as well, but testing here lets the user pick one from the
    // list. For other kinds the bank number is not checked.
    if (m->tipo == QLatin1String("CH") && !m_planoEditado->BancoExiste(l.numBanco)) {
        edtNumBancoExit();
        return;
    }
    // Asked before Adiciona, which writes without asking. The totals are those of the rows on
    // screen, so the question fits what the user sees.
    if (!AceitaLinhaPlano(m_planoEditado->TotaisMostrados(), m_planoEditado->total(), l.valor, m_sobra, m_perguntaSobra))
        return;
    try {
        m_planoEditado->Adiciona(l);
    } catch (const RecusaCaixa &e) {
        Dialogs::warning(e.mensagem());
        return;
    }
    atualiza();
    // Prepares the next row: after instalment 2 the field reads 3, and the due date, if its field
    // is enabled, moves on from the one just used.
    edtParcela->setText(QString::number(l.parcela + 1));
    edtParcela->setFocus();
    // A kind settled today keeps today's date.
    if (edtVencimento->isEnabled())
        edtVencimento->setDate(ProximoVencimento(l.vencimento));
}

void EditorPlano::Excluir1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty()) {
        Dialogs::warning(QStringLiteral("Não há registros a serem excluídos."));
        return;
    }
    if (!Dialogs::question(QStringLiteral("Deseja excluir este lançamento?")))
        return;
    try {
        m_planoEditado->ExcluiLinha(r.value(QStringLiteral("codforma")).toInt());
    } catch (const RecusaCaixa &e) {
        Dialogs::warning(e.mensagem());
    }
    // Runs after a refusal too, so the grid shows the rows as they now stand in the table.
    atualiza();
}

// Returns whether the dialog may close, and records a yes in m_podeFechar for reject. `conclui` is
// called only when the shown rows reach or exceed the total, and it reports false or throws to
// stop the closing.
bool EditorPlano::saiDoPlano(bool geraCredito, const std::function<bool()> &conclui)
{
    // Every question is about the rows the grid shows; rows changed
    // elsewhere meanwhile are shown first, named, and nothing is asked.
    const QString mudanca = MudancaNoPlano(m_planoEditado->numped(), m_planoEditado->mostradas(),
                                           LeLinhasDoPlano(m_planoEditado->numped(), Db::main()));
    if (!mudanca.isEmpty()) {
        Dialogs::warning(mudanca);
        atualiza();
        return false;
    }
    const TotaisPlano t = m_planoEditado->TotaisMostrados();
    // Asked only if the caller can turn a surplus into credit; otherwise the decision on a surplus
    // is left to `conclui`.
    if (Centavos(t.saldo) < 0 && geraCredito
        && !Dialogs::question(QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido."
                                             " Deseja continuar e gerar crédito?")))
        return false;
    // A plan short of its total is never concluded: the user either goes on editing or loses all
    // its rows. An empty plan for a total above zero comes here too and gets the same question.
    if (Centavos(t.saldo) > 0) {
        if (!Dialogs::question(QStringLiteral("Por favor informe o resto das parcelas, caso contrário excluirei todo o"
                                              " parcelamento. Deseja realmente fechar esta rotina?")))
            return false;
        try {
            m_planoEditado->Descarta();
        } catch (const PossePerdida &e) {
            // Nothing here is written any more: the dialog closes.
            Dialogs::warning(e.mensagem());
        } catch (const RecusaCaixa &e) {
            Dialogs::warning(e.mensagem());
            return false;
        }
        m_podeFechar = true;
        return true;
    }
    try {
        // A plan without rows whose balance is not positive closes without `conclui`, as there is
        // nothing to turn into money.
        m_podeFechar = t.quantidade == 0 || conclui();
        return m_podeFechar;
    } catch (const AlteradoEmOutraEstacao &e) {
        // What the dialog shows is no longer so: it closes (its rows stay as
        // typed, for the plan opened again from the list read again).
        Dialogs::warning(e.mensagem());
        m_podeFechar = true;
        return true;
    } catch (const PossePerdida &e) {
        // The plan is not this workstation's any more: it closes too.
        Dialogs::warning(e.mensagem());
        m_podeFechar = true;
        return true;
    } catch (const RecusaCaixa &e) {
        // After a refusal, or the database error below, the dialog stays open with its rows, so
        // the user can correct the plan or try again.
        Dialogs::warning(e.mensagem());
    } catch (const Db::Error &e) {
        Dialogs::error(QStringLiteral("O parcelamento não foi gravado: ") + e.message());
    }
    return false;
}

// Qt calls this for Esc and for the window's close button too. Until saiDoPlano has allowed the
// closing, both are sent the way of the Sair button, so the plan's questions cannot be skipped.
void EditorPlano::reject()
{
    if (m_podeFechar)
        TfrmModelo::reject();
    else
        SpeedButton1Click();
}
