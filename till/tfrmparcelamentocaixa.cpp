/*
 * Lets the till split an order's value into payment rows, each with its form, due date and card or
 * cheque data, and then conclude the plan. The rows live in a PlanoCaixa owned by this window; the
 * grid, entry line and totals of the EditorPlano base show and change that plan. The origin
 * supplies the order at the start and is told to refresh its orders after the plan is concluded.
 * The chosen form of payment decides which entry fields are open, and a side panel edits a row
 * already entered.
 */
#include "tfrmparcelamentocaixa.h"

#include "campovalor.h"
#include "editorplano.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/campos.h"
#include "shell/maskeddateedit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// origem may be null: the plan then starts from an empty PedidoEmMaos. The pointer is only kept,
// not owned, and must stay valid until the window closes, because SpeedButton1Click uses it again.
TfrmParcelamentoCaixa::TfrmParcelamentoCaixa(OrigemParcelamento *origem, QWidget *owner)
    : EditorPlano(owner), m_origem(origem)
{
    setObjectName(QStringLiteral("frmParcelamentoCaixa"));
    setWindowTitle(QStringLiteral("Parcelamento"));
    resize(900, 620);
    // The plan has to exist before anything else is built: the header reads its order, and
    // montaEditor receives a raw pointer to it. p refers to the order inside the plan, so m_plano
    // must not be replaced while p is in use.
    m_plano = std::make_unique<PlanoCaixa>(origem ? origem->PedidoAtual() : PedidoEmMaos{});
    const PedidoEmMaos &p = m_plano->pedido();

    criaSair();

    // Header: the order in hand.
    auto *cab = new QGridLayout;
    // The customer's name gives way; the captions with their figures never.
    lblCliente = Rotulo(Panel2, "lblCliente");
    lblValor = Legenda(Panel2, "lblValor");
    lblPedido = Legenda(Panel2, "lblPedido");
    lblCodCli = Legenda(Panel2, "lblCodCli");
    lblCliente->setText(QStringLiteral("Cliente..: ") + p.cliente);
    lblValor->setText(QStringLiteral("Valor....: ") + FormatFloat(QStringLiteral("##,##0.00"), p.vlliquido));
    lblPedido->setText(QStringLiteral("Pedido...: ") + QString::number(p.numped));
    lblCodCli->setText(QStringLiteral("Cód. Cli.: ") + QString::number(p.codcli));
    cab->addWidget(lblCliente, 0, 0);
    cab->addWidget(lblPedido, 0, 1);
    cab->addWidget(lblValor, 1, 0);
    cab->addWidget(lblCodCli, 1, 1);

    // Entry line, the plan's rows and their totals.
    m_sobra = Sobra::PerguntaCada;
    m_perguntaSobra = QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido."
                                     " Deseja continuar para gerar crédito?");
    // The lines below rely on what the editor provides (PopupMenu1, DBGrid1, the entry layout and
    // the totals), so this call stays ahead of them.
    montaEditor(Panel2, m_plano.get(), m_plano->Moedas(),
                {QStringLiteral("Parcela"), QStringLiteral("Forma"), QStringLiteral("Vencimento"),
                 QStringLiteral("Valor"), QStringLiteral("Documento"), QStringLiteral("Autorização"),
                 QStringLiteral("Nº Cheque"), QStringLiteral("Nº Banco")},
                OrdemTotais::QuantidadePrimeiro);
    EditarLanamento1 = PopupMenu1->addAction(QStringLiteral("Editar Lançamento"));
    EditarLanamento1->setObjectName(QStringLiteral("EditarLanamento1"));
    // Choosing a row in the grid and the menu action connected further down lead to the same
    // method, so both open the panel in the same way.
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { EditarLanamento1Click(); });

    // Editing a row: the due date and the card and cheque data.
    Panel4 = new QFrame(Panel2);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::StyledPanel);
    auto *ed = new QFormLayout(Panel4);
    lblLinhaEdicao = new QLabel(Panel4);
    edtVencEdicao = new MaskedDateEdit(Panel4);
    edtVencEdicao->setObjectName(QStringLiteral("edtVencEdicao"));
    edtChequeEdicao = CampoNumeroParcela(Panel4, "edtChequeEdicao");
    edtBancoEdicao = CampoNumeroParcela(Panel4, "edtBancoEdicao");
    edtDocEdicao = CampoNumeroParcela(Panel4, "edtDocEdicao");
    edtAutEdicao = CampoNumeroParcela(Panel4, "edtAutEdicao");
    btnFechar = new QPushButton(QStringLiteral("Fechar"), Panel4);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // Without this, Enter typed in one of the panel's fields could press the button and close the
    // edit early, as Qt dialogs do with auto-default buttons.
    btnFechar->setAutoDefault(false);
    ed->addRow(lblLinhaEdicao);
    ed->addRow(QStringLiteral("Vencimento:"), edtVencEdicao);
    ed->addRow(QStringLiteral("Nº Cheque:"), edtChequeEdicao);
    ed->addRow(QStringLiteral("Nº Banco:"), edtBancoEdicao);
    ed->addRow(QStringLiteral("Documento:"), edtDocEdicao);
    ed->addRow(QStringLiteral("Autorização"), edtAutEdicao);
    NomeiaCampoNumero(edtChequeEdicao, QStringLiteral("Nº Cheque:"));
    NomeiaCampoNumero(edtBancoEdicao, QStringLiteral("Nº Banco:"));
    NomeiaCampoNumero(edtDocEdicao, QStringLiteral("Documento:"));
    NomeiaCampoNumero(edtAutEdicao, QStringLiteral("Autorização"));
    ed->addRow(btnFechar);
    // Hidden until EditarLanamento1Click fills it for a row; a hidden widget takes no room in the
    // layout, so the grid keeps the space.
    Panel4->hide();

    // The order's split as sold.
    auto *grpForma = new QGroupBox(QStringLiteral("Forma de Pagamento do Pedido"), Panel2);
    grdFormaPedido = new GradeLista(grpForma);
    grdFormaPedido->setObjectName(QStringLiteral("grdFormaPedido"));
    grdFormaPedido->setColunas({{QStringLiteral("FormaPag"), QStringLiteral("Forma")},
                                {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
    (new QVBoxLayout(grpForma))->addWidget(grdFormaPedido);
    // Grouping gives one line per form: two parts of 30.00 and 20.00 in the same form show as
    // 50.00. IFNULL turns a group holding only null values into 0.
    grdFormaPedido->carregaOuAvisa(QStringLiteral("SELECT FormaPag, IFNULL(SUM(valor), 0) AS valor FROM pedidoaux"
                                                  " WHERE numped = ? GROUP BY FormaPag ORDER BY FormaPag"),
                                   {p.numped});

    // The points panel is never shown; its limits apply all the same.
    pnlPontos = new QFrame(Panel2);
    pnlPontos->setObjectName(QStringLiteral("pnlPontos"));
    auto *pts = new QFormLayout(pnlPontos);
    lblSaldoPontos = Rotulo(pnlPontos, "lblSaldoPontos");
    lblLimiteTroca = Rotulo(pnlPontos, "lblLimiteTroca");
    lblSaldoPontos->setText(FormatFloat(QStringLiteral("##,##0.00000"), m_plano->SaldoPontosEmReais()));
    lblLimiteTroca->setText(FormatFloat(QStringLiteral("##,##0.00"), m_plano->LimiteTroca()));
    pts->addRow(QStringLiteral("Saldo Acumulado em Reais:"), lblSaldoPontos);
    pts->addRow(QStringLiteral("Limite Máx. Troca:"), lblLimiteTroca);
    pnlPontos->hide();

    auto *baixo = new QHBoxLayout;
    baixo->addLayout(m_totais.layout);
    baixo->addWidget(grpForma, 1);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addLayout(cab);
    corpo->addLayout(m_entrada);
    corpo->addWidget(DBGrid1, 1);
    corpo->addWidget(Panel4);
    corpo->addLayout(baixo);

    // activated fires only when the person picks an entry, not when code changes the index, so the
    // consumer warning answers a real choice.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { DBLookupComboBox1CloseUp(); });
    connect(EditarLanamento1, &QAction::triggered, this, [this] { EditarLanamento1Click(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });

    // The first entry is applied without a warning, as nobody has chosen anything yet; the button
    // and fields still take the right state.
    aplicaMoeda(false);
    atualiza();
    // Proposes the number after the rows already in the plan: 1 for an empty plan, 3 when it holds
    // two.
    edtParcela->setText(QString::number(m_plano->totais().quantidade + 1));
}

// Destroying m_plano needs the full PlanoCaixa type, which is known at this point.
TfrmParcelamentoCaixa::~TfrmParcelamentoCaixa() = default;

// Sets the entry line to suit the chosen form. CC opens document and authorization, CH opens
// cheque and bank number, and PO and D fix the due date at today. With no form chosen the type is
// empty: all four number fields stay closed and the date is free. avisa controls only the message;
// a refused form disables Button1 either way.
void TfrmParcelamentoCaixa::aplicaMoeda(bool avisa)
{
    const auto m = moedaEscolhida();
    const QString tipo = m ? m->tipo : QString();
    if (m_plano->consumidor() && PlanoCaixa::RecusadaAoConsumidor(tipo)) {
        if (avisa)
            Dialogs::warning(QStringLiteral("Não é possível receber esse tido de pagamento para o cliente CONSUMIDOR."));
        Button1->setEnabled(false);
    } else {
        // Needed to undo an earlier refusal: after a form barred to the consumer, picking an
        // accepted one must enable the button again.
        Button1->setEnabled(true);
    }
    const bool hoje = tipo == QLatin1String("PO") || tipo == QLatin1String("D");
    AbreCampoParcela(edtDocumento, tipo == QLatin1String("CC") && !hoje);
    AbreCampoParcela(edtAutorizacao, tipo == QLatin1String("CC") && !hoje);
    AbreCampoParcela(edtNumCheque, tipo == QLatin1String("CH"));
    AbreCampoParcela(edtNumBanco, tipo == QLatin1String("CH"));
    // The date is overwritten only for PO and D. Going from D to CH leaves today's date in place
    // and merely unlocks the field, so the person can change it.
    if (hoje)
        edtVencimento->setDate(Clock::today());
    edtVencimento->setEnabled(!hoje);
}

void TfrmParcelamentoCaixa::DBLookupComboBox1CloseUp()
{
    aplicaMoeda(true);
}

// Copies the current row into the panel; the plan is not touched until btnFecharClick. With no
// current row nothing opens.
void TfrmParcelamentoCaixa::EditarLanamento1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    // Remembers which row is being edited, so the changes go to it even if another row is selected
    // in the grid before the panel is closed.
    m_codformaEdicao = r.value(QStringLiteral("codforma")).toInt();
    lblLinhaEdicao->setText(r.value(QStringLiteral("forma")).toString() + QStringLiteral(" - ")
                            + FormatFloat(QStringLiteral("##,##0.00"), r.value(QStringLiteral("valor")).toDouble()));
    edtVencEdicao->setDate(r.value(QStringLiteral("dtvencimento")).toDate());
    edtChequeEdicao->setText(r.value(QStringLiteral("NumCheque")).toString());
    edtBancoEdicao->setText(r.value(QStringLiteral("NumBanco")).toString());
    edtDocEdicao->setText(r.value(QStringLiteral("documento")).toString());
    edtAutEdicao->setText(r.value(QStringLiteral("autorizacao")).toString());
    Panel4->show();
    edtVencEdicao->setFocus();
}

// Writes the panel's fields to the remembered row through the plan, then redraws the grid and
// totals from it. An invalid due date is stopped first and leaves the panel open for correction.
void TfrmParcelamentoCaixa::btnFecharClick()
{
    if (!edtVencEdicao->date().isValid()) {
        Dialogs::warning(QStringLiteral("A data de vencimento não é válida."));
        return;
    }
    // The bank number is converted inside the try as well, so a RecusaCaixa raised there or by
    // AlteraLinha ends as a message and not as an exception leaving the click.
    try {
        m_plano->AlteraLinha(m_codformaEdicao, edtVencEdicao->date(), edtChequeEdicao->text().trimmed(),
                             int(LeInteiro(edtBancoEdicao->text(), QStringLiteral("Banco")).unidades),
                             edtDocEdicao->text().trimmed(), edtAutEdicao->text().trimmed());
    } catch (const RecusaCaixa &e) {
        Dialogs::warning(e.mensagem());
    }
    Panel4->hide();
    atualiza();
    DBGrid1->setFocus();
}

// Concludes the plan through saiDoPlano, which is given the work as a callback and reports whether
// the window may close. Until it agrees, the window stays open and the origin is not refreshed.
void TfrmParcelamentoCaixa::SpeedButton1Click()
{
    const bool fecha = saiDoPlano(true, [this] {
        // A false result from Conclui only brings up the warning: the callback still returns true,
        // so it does not hold the window open.
        if (!m_plano->Conclui(m_origem))
            Dialogs::warning(QStringLiteral("Não existe moeda Borderô cadastrada no sistema"), QStringLiteral("Aviso"));
        if (m_origem && m_origem->ConverteAoConcluir())
            Dialogs::information(QStringLiteral("Conversão de Orçamentos para Vendas efetuado com sucesso!"));
        return true;
    });
    if (!fecha)
        return;
    // Refreshes the origin's orders after the conclusion, so they reflect it, and before accept
    // closes the window. A window opened without an origin skips this.
    if (m_origem)
        m_origem->AtualizaPedidos();
    accept();
}
