#include "tfrmparcelamentocaixa.h"

#include "campovalor.h"
#include "camposparcela.h"
#include "tfrmlistabancos.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/routines.h"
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

namespace {

QLabel *rotuloValor(QWidget *parent, const char *nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(nome));
    return l;
}

} // namespace

TfrmParcelamentoCaixa::TfrmParcelamentoCaixa(OrigemParcelamento *origem, QWidget *owner)
    : TfrmModelo(owner), m_origem(origem)
{
    setObjectName(QStringLiteral("frmParcelamentoCaixa"));
    setWindowTitle(QStringLiteral("Parcelamento"));
    resize(900, 620);
    m_plano = std::make_unique<PlanoCaixa>(origem ? origem->PedidoAtual() : PedidoEmMaos{});
    const PedidoEmMaos &p = m_plano->pedido();

    SpeedButton1 = CriaBotao(Panel1, "SpeedButton1", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch(1);
    top->addWidget(SpeedButton1);

    // Header: the order in hand.
    auto *cab = new QGridLayout;
    lblCliente = rotuloValor(Panel2, "lblCliente");
    lblValor = rotuloValor(Panel2, "lblValor");
    lblPedido = rotuloValor(Panel2, "lblPedido");
    lblCodCli = rotuloValor(Panel2, "lblCodCli");
    lblCliente->setText(QStringLiteral("Cliente..: ") + p.cliente);
    lblValor->setText(QStringLiteral("Valor....: ") + FormatFloat(QStringLiteral("##,##0.00"), p.vlliquido));
    lblPedido->setText(QStringLiteral("Pedido...: ") + QString::number(p.numped));
    lblCodCli->setText(QStringLiteral("Cód. Cli.: ") + QString::number(p.codcli));
    cab->addWidget(lblCliente, 0, 0);
    cab->addWidget(lblPedido, 0, 1);
    cab->addWidget(lblValor, 1, 0);
    cab->addWidget(lblCodCli, 1, 1);

    // Entry line.
    auto *entrada = new QGridLayout;
    {
        const CamposParcela c = CriaCamposParcela(Panel2, m_plano->Moedas());
        edtParcela = c.edtParcela;
        DBLookupComboBox1 = c.DBLookupComboBox1;
        edtVencimento = c.edtVencimento;
        edtValor = c.edtValor;
        edtDocumento = c.edtDocumento;
        edtAutorizacao = c.edtAutorizacao;
        edtNumCheque = c.edtNumCheque;
        edtNumBanco = c.edtNumBanco;
        Button1 = c.Button1;
    }
    AoSairDoCampo(edtNumBanco, [this](QWidget *) { edtNumBancoExit(); });
    const QStringList titulos{QStringLiteral("Parcela"),     QStringLiteral("Forma"),     QStringLiteral("Vencimento"),
                              QStringLiteral("Valor"),       QStringLiteral("Documento"), QStringLiteral("Autorização"),
                              QStringLiteral("Nº Cheque"),   QStringLiteral("Nº Banco")};
    QList<QWidget *> campos{edtParcela, DBLookupComboBox1, edtVencimento, edtValor, edtDocumento, edtAutorizacao,
                            edtNumCheque, edtNumBanco};
    for (int i = 0; i < campos.size(); ++i) {
        entrada->addWidget(new QLabel(titulos.at(i), Panel2), 0, i);
        entrada->addWidget(campos.at(i), 1, i);
    }
    entrada->addWidget(Button1, 1, campos.size());

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("parcela"), QStringLiteral("Parcela")},
                         {QStringLiteral("forma"), QStringLiteral("Forma")},
                         {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                         {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("autorizacao"), QStringLiteral("Autorização")},
                         {QStringLiteral("documento"), QStringLiteral("Documento")},
                         {QStringLiteral("NumCheque"), QStringLiteral("Nº Cheque")},
                         {QStringLiteral("NumBanco"), QStringLiteral("Nº Banco")}});
    PopupMenu1 = new QMenu(DBGrid1);
    Excluir1 = PopupMenu1->addAction(QStringLiteral("Excluir Lançamento"));
    Excluir1->setObjectName(QStringLiteral("Excluir1"));
    EditarLanamento1 = PopupMenu1->addAction(QStringLiteral("Editar Lançamento"));
    EditarLanamento1->setObjectName(QStringLiteral("EditarLanamento1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pt) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pt)); });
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
    btnFechar->setAutoDefault(false);
    ed->addRow(lblLinhaEdicao);
    ed->addRow(QStringLiteral("Vencimento:"), edtVencEdicao);
    ed->addRow(QStringLiteral("Nº Cheque:"), edtChequeEdicao);
    ed->addRow(QStringLiteral("Nº Banco:"), edtBancoEdicao);
    ed->addRow(QStringLiteral("Documento:"), edtDocEdicao);
    ed->addRow(QStringLiteral("Autorização"), edtAutEdicao);
    ed->addRow(btnFechar);
    Panel4->hide();

    // Totals and the order's split as sold.
    lblQtdeParcelas = rotuloValor(Panel2, "lblQtdeParcelas");
    lblValorParcelas = rotuloValor(Panel2, "lblValorParcelas");
    lblSaldo = rotuloValor(Panel2, "lblSaldo");
    auto *totais = new QFormLayout;
    totais->addRow(QStringLiteral("Qtde de Parcelas.:"), lblQtdeParcelas);
    totais->addRow(QStringLiteral("Valor das Parcelas:"), lblValorParcelas);
    totais->addRow(QStringLiteral("Saldo a Parcelar:"), lblSaldo);
    auto *grpForma = new QGroupBox(QStringLiteral("Forma de Pagamento do Pedido"), Panel2);
    grdFormaPedido = new GradeLista(grpForma);
    grdFormaPedido->setObjectName(QStringLiteral("grdFormaPedido"));
    grdFormaPedido->setColunas({{QStringLiteral("FormaPag"), QStringLiteral("Forma")},
                                {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
    (new QVBoxLayout(grpForma))->addWidget(grdFormaPedido);
    grdFormaPedido->carregaOuAvisa(QStringLiteral("SELECT FormaPag, IFNULL(SUM(valor), 0) AS valor FROM pedidoaux"
                                                  " WHERE numped = ? GROUP BY FormaPag ORDER BY FormaPag"),
                                   {p.numped});

    // The points panel is never shown; its limits apply all the same.
    pnlPontos = new QFrame(Panel2);
    pnlPontos->setObjectName(QStringLiteral("pnlPontos"));
    auto *pts = new QFormLayout(pnlPontos);
    lblSaldoPontos = rotuloValor(pnlPontos, "lblSaldoPontos");
    lblLimiteTroca = rotuloValor(pnlPontos, "lblLimiteTroca");
    lblSaldoPontos->setText(FormatFloat(QStringLiteral("##,##0.00000"), m_plano->SaldoPontosEmReais()));
    lblLimiteTroca->setText(FormatFloat(QStringLiteral("##,##0.00"), m_plano->LimiteTroca()));
    pts->addRow(QStringLiteral("Saldo Acumulado em Reais:"), lblSaldoPontos);
    pts->addRow(QStringLiteral("Limite Máx. Troca:"), lblLimiteTroca);
    pnlPontos->hide();

    auto *baixo = new QHBoxLayout;
    baixo->addLayout(totais);
    baixo->addWidget(grpForma, 1);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addLayout(cab);
    corpo->addLayout(entrada);
    corpo->addWidget(DBGrid1, 1);
    corpo->addWidget(Panel4);
    corpo->addLayout(baixo);

    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { DBLookupComboBox1CloseUp(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Excluir1, &QAction::triggered, this, [this] { Excluir1Click(); });
    connect(EditarLanamento1, &QAction::triggered, this, [this] { EditarLanamento1Click(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });

    aplicaMoeda(false);
    atualiza();
    edtParcela->setText(QString::number(m_plano->totais().quantidade + 1));
}

TfrmParcelamentoCaixa::~TfrmParcelamentoCaixa() = default;

void TfrmParcelamentoCaixa::atualiza()
{
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT codforma, parcela, forma, dtvencimento, valor, autorizacao,"
                                           " documento, NumCheque, NumBanco, codmoeda FROM cadformapag"
                                           " WHERE numped = ? AND tipo = 1 ORDER BY dtvencimento, codforma"),
                            {m_plano->pedido().numped});
    const PlanoCaixa::Totais t = m_plano->totais();
    lblQtdeParcelas->setText(FormatFloat(QStringLiteral("00"), t.quantidade));
    lblValorParcelas->setText(FormatFloat(QStringLiteral("##,##0.00"), t.valor));
    lblSaldo->setText(FormatFloat(QStringLiteral("##,##0.00"), t.saldo));
}

std::optional<MoedaCaixa> TfrmParcelamentoCaixa::moedaEscolhida() const
{
    if (DBLookupComboBox1->currentIndex() < 0)
        return std::nullopt;
    return m_plano->Moeda(DBLookupComboBox1->currentData().toInt());
}

void TfrmParcelamentoCaixa::aplicaMoeda(bool avisa)
{
    const auto m = moedaEscolhida();
    const QString tipo = m ? m->tipo : QString();
    if (m_plano->consumidor() && PlanoCaixa::RecusadaAoConsumidor(tipo)) {
        if (avisa)
            Dialogs::warning(QStringLiteral("Não é possível receber esse tido de pagamento para o cliente CONSUMIDOR."));
        Button1->setEnabled(false);
    } else {
        Button1->setEnabled(true);
    }
    const auto abre = [](QLineEdit *e, bool aberto) {
        if (!aberto)
            e->setText(QStringLiteral("0"));
        e->setEnabled(aberto);
    };
    const bool hoje = tipo == QLatin1String("PO") || tipo == QLatin1String("D");
    abre(edtDocumento, tipo == QLatin1String("CC") && !hoje);
    abre(edtAutorizacao, tipo == QLatin1String("CC") && !hoje);
    abre(edtNumCheque, tipo == QLatin1String("CH"));
    abre(edtNumBanco, tipo == QLatin1String("CH"));
    if (hoje)
        edtVencimento->setDate(Clock::today());
    edtVencimento->setEnabled(!hoje);
}

void TfrmParcelamentoCaixa::DBLookupComboBox1CloseUp()
{
    aplicaMoeda(true);
}

bool TfrmParcelamentoCaixa::edtNumBancoExit()
{
    bool ok = false;
    const qint64 numero = ParseInteiro(edtNumBanco->text(), &ok);
    if (ok && m_plano->BancoExiste(int(numero)))
        return true;
    Dialogs::warning(QStringLiteral("O banco informado não existe."));
    TfrmListaBancos lista(this);
    lista.setCallback([this](const QVariant &codigo) { edtNumBanco->setText(QString::number(codigo.toInt())); });
    lista.exec();
    Button1->setEnabled(false);
    return false;
}

bool TfrmParcelamentoCaixa::leLinha(LinhaPlano &l)
{
    const auto m = moedaEscolhida();
    if (!m) {
        Dialogs::warning(QStringLiteral("Escolha a forma de pagamento."));
        return false;
    }
    if (!LeValorCampo(edtValor, QStringLiteral("Valor"), l.valor))
        return false;
    bool ok = false;
    l.parcela = int(ParseInteiro(edtParcela->text(), &ok));
    if (!ok) {
        Dialogs::warning(QStringLiteral("O número da parcela não é válido."));
        return false;
    }
    l.vencimento = edtVencimento->date();
    if (!l.vencimento.isValid()) {
        Dialogs::warning(QStringLiteral("A data de vencimento não é válida."));
        return false;
    }
    l.codmoeda = m->codmoeda;
    l.documento = edtDocumento->text().trimmed();
    l.autorizacao = edtAutorizacao->text().trimmed();
    l.numCheque = edtNumCheque->text().trimmed();
    l.numBanco = int(ParseInteiro(edtNumBanco->text()));
    return true;
}

void TfrmParcelamentoCaixa::Button1Click()
{
    LinhaPlano l;
    if (!leLinha(l))
        return;
    const auto m = moedaEscolhida();
    if (m->tipo == QLatin1String("CH") && !m_plano->BancoExiste(l.numBanco)) {
        edtNumBancoExit();
        return;
    }
    // A row beyond the order's value makes a credit: asked first.
    const PlanoCaixa::Totais t = m_plano->totais();
    const QString pergunta = QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido."
                                            " Deseja continuar para gerar crédito?");
    if (t.quantidade > 0 && Centavos(t.saldo) == 0 && !Dialogs::question(pergunta))
        return;
    if ((Centavos(l.valor + t.valor) > Centavos(m_plano->pedido().vlliquido) || Centavos(t.saldo) < 0)
        && !Dialogs::question(pergunta))
        return;
    try {
        m_plano->Adiciona(l);
    } catch (const RecusaCaixa &e) {
        Dialogs::warning(e.mensagem());
        return;
    }
    atualiza();
    edtParcela->setText(QString::number(l.parcela + 1));
    edtParcela->setFocus();
    if (edtVencimento->isEnabled())
        edtVencimento->setDate(ProximoVencimento(l.vencimento));
}

void TfrmParcelamentoCaixa::Excluir1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty()) {
        Dialogs::warning(QStringLiteral("Não há registros a serem excluídos."));
        return;
    }
    if (!Dialogs::question(QStringLiteral("Deseja excluir este lançamento?")))
        return;
    m_plano->ExcluiLinha(r.value(QStringLiteral("codforma")).toInt());
    atualiza();
}

void TfrmParcelamentoCaixa::EditarLanamento1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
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

void TfrmParcelamentoCaixa::btnFecharClick()
{
    if (!edtVencEdicao->date().isValid()) {
        Dialogs::warning(QStringLiteral("A data de vencimento não é válida."));
        return;
    }
    m_plano->AlteraLinha(m_codformaEdicao, edtVencEdicao->date(), edtChequeEdicao->text().trimmed(),
                         int(ParseInteiro(edtBancoEdicao->text())), edtDocEdicao->text().trimmed(),
                         edtAutEdicao->text().trimmed());
    Panel4->hide();
    atualiza();
    DBGrid1->setFocus();
}

void TfrmParcelamentoCaixa::SpeedButton1Click()
{
    const PlanoCaixa::Totais t = m_plano->totais();
    if (Centavos(t.saldo) < 0
        && !Dialogs::question(QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido."
                                             " Deseja continuar e gerar crédito?")))
        return;
    if (Centavos(t.saldo) > 0) {
        if (!Dialogs::question(QStringLiteral("Por favor informe o resto das parcelas, caso contrário excluirei todo o"
                                              " parcelamento. Deseja realmente fechar esta rotina?")))
            return;
        m_plano->Descarta();
    } else if (t.quantidade > 0) {
        bool temBordero = true;
        try {
            temBordero = m_plano->Conclui(m_origem);
        } catch (const RecusaCaixa &e) {
            Dialogs::warning(e.mensagem());
            return;
        } catch (const Db::Error &e) {
            Dialogs::error(QStringLiteral("O parcelamento não foi gravado: ") + e.message());
            return;
        }
        if (!temBordero)
            Dialogs::warning(QStringLiteral("Não existe moeda Borderô cadastrada no sistema"), QStringLiteral("Aviso"));
        if (m_origem && m_origem->ConverteAoConcluir())
            Dialogs::information(QStringLiteral("Conversão de Orçamentos para Vendas efetuado com sucesso!"));
    }
    if (m_origem)
        m_origem->AtualizaPedidos();
    m_podeFechar = true;
    accept();
}

void TfrmParcelamentoCaixa::reject()
{
    // Closing the window is "Sair": the plan is concluded or given up there.
    if (m_podeFechar)
        TfrmModelo::reject();
    else
        SpeedButton1Click();
}
