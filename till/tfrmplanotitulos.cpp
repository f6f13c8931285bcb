/*
 * Builds the plan-entry screen that two conciliation dialogs share and ends it through their
 * conclui(). Each dialog first loads its pending totals into m_conjunto, then calls monta() from
 * its constructor body, which creates the PlanoTitulos and the widgets around it. As kinds are
 * picked, aplicaMoeda() decides which fields are open and whether a row can be added.
 * SpeedButton1Click() hands conclui() to saiDoPlano() and accepts the dialog when that returns
 * true.
 */
#include "tfrmplanotitulos.h"

#include "editorplano.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/campos.h"
#include "shell/maskeddateedit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shown alone where a surplus is refused; the dialog that offers a credit appends its question to
// it.
const QString kSupera = QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido.");

} // namespace

// Leaves the panel empty and m_plano null: a derived constructor has to call monta() before
// anything uses plano().
TfrmPlanoTitulos::TfrmPlanoTitulos(const char *objeto, const QString &titulo, QWidget *owner) : EditorPlano(owner)
{
    setObjectName(QLatin1String(objeto));
    setWindowTitle(titulo);
    resize(900, 560);
}

// Meant for one call per dialog, as it installs the layout of Panel2. The order matters: m_plano
// must exist before montaEditor() takes its raw pointer, and the entry row, grid and totals placed
// further down are used after that call.
void TfrmPlanoTitulos::monta(const LinhaPendente &linha, double total, Sobra sobra, const QString &perguntaSobra,
                             bool comHistorico)
{
    m_linha = linha;
    m_sobra = sobra;
    m_perguntaSobra = perguntaSobra;
    m_bancoReligaAdicionar = true;
    m_plano = std::make_unique<PlanoTitulos>(linha.numped, linha.codcli, total);

    criaSair();

    auto *cab = new QHBoxLayout;
    // The customer's name gives way; the captions with their figures never.
    lblCliente = Rotulo(Panel2, "lblCliente");
    lblValor = Legenda(Panel2, "lblValor");
    lblPedido = Legenda(Panel2, "lblPedido");
    lblCliente->setText(QStringLiteral("Cliente: ") + linha.cliente);
    lblValor->setText(QStringLiteral("Valor: ") + FormatFloat(QStringLiteral("##,##0.00"), total));
    lblPedido->setText(QStringLiteral("Pedido: ") + QString::number(linha.numped));
    cab->addWidget(lblCliente, 1);
    cab->addWidget(lblValor);
    cab->addWidget(lblPedido);

    montaEditor(Panel2, m_plano.get(), m_plano->Moedas(),
                {QStringLiteral("Parcela"), QStringLiteral("Moeda"), QStringLiteral("Vencimento"),
                 QStringLiteral("Valor"), QStringLiteral("Documento"), QStringLiteral("Autorização"),
                 QStringLiteral("Nº Cheque:"), QStringLiteral("Nº Banco:")},
                OrdemTotais::ValorPrimeiro);
    // Created even without comHistorico, so the pointer and the setTabOrder() calls below have a
    // widget; it is then hidden and stays out of the layout.
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    auto *hist = new QHBoxLayout;
    hist->addWidget(new QLabel(QStringLiteral("Histórico Global:"), Panel2));
    hist->addWidget(Edit1, 1);

    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addLayout(cab);
    corpo->addLayout(m_entrada);
    if (comHistorico)
        corpo->addLayout(hist);
    else
        Edit1->hide();
    // The history is typed before the rows, as the line above them.
    QWidget::setTabOrder(Button1, Edit1);
    QWidget::setTabOrder(Edit1, DBGrid1);
    corpo->addWidget(DBGrid1, 1);
    corpo->addLayout(m_totais.layout);

    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { DBLookupComboBox1CloseUp(); });

    // Sets the fields for whatever kind is selected at the start, without a message before the
    // screen is even shown.
    aplicaMoeda(false);
    atualiza();
    // Suggests the next instalment number: 1 when quantidade is 0, 4 when it is 3.
    edtParcela->setText(QString::number(m_plano->TotaisMostrados().quantidade + 1));
}

// With no kind chosen, `tipo` is empty, so the four extra fields close and Button1 is disabled.
// Type CC opens document and authorisation, CH opens cheque and bank number. A kind refused to the
// consumer disables Button1 whether or not `avisa` lets the message appear.
void TfrmPlanoTitulos::aplicaMoeda(bool avisa)
{
    const auto m = moedaEscolhida();
    const QString tipo = m ? m->tipo : QString();
    const bool recusada = m_plano->consumidor() && PlanoTitulos::RecusadaAoConsumidor(tipo);
    if (recusada && avisa)
        Dialogs::warning(QStringLiteral("Não é possível receber esse tido de pagamento para o cliente CONSUMIDOR."));
    // A row needs a kind.
    Button1->setEnabled(m.has_value() && !recusada);
    AbreCampoParcela(edtDocumento, tipo == QLatin1String("CC"));
    AbreCampoParcela(edtAutorizacao, tipo == QLatin1String("CC"));
    AbreCampoParcela(edtNumCheque, tipo == QLatin1String("CH"));
    AbreCampoParcela(edtNumBanco, tipo == QLatin1String("CH"));
}

void TfrmPlanoTitulos::DBLookupComboBox1CloseUp()
{
    aplicaMoeda(true);
}

void TfrmPlanoTitulos::SpeedButton1Click()
{
    // geraCredito() is read before leaving; conclui() goes in as a callback, so saiDoPlano()
    // decides if it runs.
    if (saiDoPlano(geraCredito(), [this] { return conclui(); }))
        accept();
}

// ---------------------------------------------------------------------------

TfrmParcelamentoConciliacao::TfrmParcelamentoConciliacao(const LinhaPendente &linha, QWidget *owner)
    : TfrmPlanoTitulos("frmParcelamentoConciliacao", QStringLiteral("Parcelamento da Conciliação"), owner),
      m_conjunto(PendentesDoCliente(linha.codcli))
{
    // Members are initialised before this body, so the total is already loaded. PerguntaCada makes
    // geraCredito() true, in step with the true that conclui() passes on.
    monta(linha, m_conjunto.total, Sobra::PerguntaCada,
          kSupera + QStringLiteral(" Deseja continuar para gerar crédito?"), false);
}

bool TfrmParcelamentoConciliacao::conclui()
{
    // Returns true after the warning as well, so a missing Borderô kind is reported but not handed
    // back as a refusal.
    if (!ConcluiConciliacao(m_linha, m_conjunto, *plano(), true))
        Dialogs::warning(QStringLiteral("Não existe moeda Borderô cadastrada no sistema"), QStringLiteral("Aviso"));
    return true;
}

TfrmParcelamentoConciliacaoSelecionado::TfrmParcelamentoConciliacaoSelecionado(const LinhaPendente &linha,
                                                                               const QList<qint64> &codrecs,
                                                                               QWidget *owner)
    : TfrmPlanoTitulos("frmParcelamentoConciliacaoSelecionado", QStringLiteral("Conciliação dos Pedidos Selecionados"),
                       owner),
      m_conjunto(PendentesSelecionados(codrecs))
{
    // The total comes from the chosen `codrecs`, while `linha` supplies the order and customer of
    // the plan. Recusa makes geraCredito() false; the false in conclui() has to agree with it.
    monta(linha, m_conjunto.total, Sobra::Recusa, kSupera, false);
}

bool TfrmParcelamentoConciliacaoSelecionado::conclui()
{
    if (!ConcluiConciliacao(m_linha, m_conjunto, *plano(), false))
        Dialogs::warning(QStringLiteral("Não existe moeda Borderô cadastrada no sistema"), QStringLiteral("Aviso"));
    return true;
}
