#include "tfrmplanotitulos.h"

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
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *rotulo(QWidget *parent, const char *nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(nome));
    return l;
}

const QString kSupera = QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido.");

} // namespace

TfrmPlanoTitulos::TfrmPlanoTitulos(const char *objeto, const QString &titulo, QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QLatin1String(objeto));
    setWindowTitle(titulo);
    resize(900, 560);
}

void TfrmPlanoTitulos::monta(const LinhaPendente &linha, double total, Sobra sobra, const QString &perguntaSobra,
                             bool comHistorico)
{
    m_linha = linha;
    m_sobra = sobra;
    m_perguntaSobra = perguntaSobra;
    m_plano = std::make_unique<PlanoTitulos>(linha.numped, linha.codcli, total);

    SpeedButton1 = CriaBotao(Panel1, "SpeedButton1", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch(1);
    top->addWidget(SpeedButton1);

    auto *cab = new QHBoxLayout;
    lblCliente = rotulo(Panel2, "lblCliente");
    lblValor = rotulo(Panel2, "lblValor");
    lblPedido = rotulo(Panel2, "lblPedido");
    lblCliente->setText(QStringLiteral("Cliente: ") + linha.cliente);
    lblValor->setText(QStringLiteral("Valor: ") + FormatFloat(QStringLiteral("##,##0.00"), total));
    lblPedido->setText(QStringLiteral("Pedido: ") + QString::number(linha.numped));
    cab->addWidget(lblCliente, 1);
    cab->addWidget(lblValor);
    cab->addWidget(lblPedido);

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
    const QStringList titulos{QStringLiteral("Parcela"),   QStringLiteral("Moeda"),       QStringLiteral("Vencimento"),
                              QStringLiteral("Valor"),     QStringLiteral("Documento"),   QStringLiteral("Autorização"),
                              QStringLiteral("Nº Cheque:"), QStringLiteral("Nº Banco:")};
    const QList<QWidget *> campos{edtParcela,   DBLookupComboBox1, edtVencimento, edtValor,
                                  edtDocumento, edtAutorizacao,    edtNumCheque,  edtNumBanco};
    for (int i = 0; i < campos.size(); ++i) {
        entrada->addWidget(new QLabel(titulos.at(i), Panel2), 0, i);
        entrada->addWidget(campos.at(i), 1, i);
    }
    entrada->addWidget(Button1, 1, int(campos.size()));
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    auto *hist = new QHBoxLayout;
    hist->addWidget(new QLabel(QStringLiteral("Histórico Global:"), Panel2));
    hist->addWidget(Edit1, 1);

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
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pt) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pt)); });

    lblValorParcelas = rotulo(Panel2, "lblValorParcelas");
    lblQtdeParcelas = rotulo(Panel2, "lblQtdeParcelas");
    lblSaldo = rotulo(Panel2, "lblSaldo");
    auto *totais = new QFormLayout;
    totais->addRow(QStringLiteral("Valor das Parcelas:"), lblValorParcelas);
    totais->addRow(QStringLiteral("Qtde de Parcelas.:"), lblQtdeParcelas);
    totais->addRow(QStringLiteral("Saldo a Parcelar:"), lblSaldo);

    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addLayout(cab);
    corpo->addLayout(entrada);
    if (comHistorico)
        corpo->addLayout(hist);
    else
        Edit1->hide();
    corpo->addWidget(DBGrid1, 1);
    corpo->addLayout(totais);

    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { DBLookupComboBox1CloseUp(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Excluir1, &QAction::triggered, this, [this] { Excluir1Click(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });

    aplicaMoeda(false);
    atualiza();
    edtParcela->setText(QString::number(m_plano->totais().quantidade + 1));
}

void TfrmPlanoTitulos::atualiza()
{
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT codforma, parcela, forma, dtvencimento, valor, autorizacao,"
                                           " documento, NumCheque, NumBanco, codmoeda FROM cadformapag"
                                           " WHERE numped = ? AND tipo = 1 ORDER BY dtvencimento, codforma"),
                            {m_linha.numped});
    const PlanoTitulos::Totais t = m_plano->totais();
    lblQtdeParcelas->setText(FormatFloat(QStringLiteral("00"), t.quantidade));
    lblValorParcelas->setText(FormatFloat(QStringLiteral("##,##0.00"), t.valor));
    lblSaldo->setText(FormatFloat(QStringLiteral("##,##0.00"), t.saldo));
}

std::optional<MoedaCaixa> TfrmPlanoTitulos::moedaEscolhida() const
{
    if (DBLookupComboBox1->currentIndex() < 0)
        return std::nullopt;
    return m_plano->Moeda(DBLookupComboBox1->currentData().toInt());
}

void TfrmPlanoTitulos::aplicaMoeda(bool avisa)
{
    const auto m = moedaEscolhida();
    const QString tipo = m ? m->tipo : QString();
    const bool recusada = m_plano->consumidor() && PlanoTitulos::RecusadaAoConsumidor(tipo);
    if (recusada && avisa)
        Dialogs::warning(QStringLiteral("Não é possível receber esse tido de pagamento para o cliente CONSUMIDOR."));
    // A row needs a kind.
    Button1->setEnabled(m.has_value() && !recusada);
    const auto abre = [](QLineEdit *e, bool aberto) {
        if (!aberto)
            e->setText(QStringLiteral("0"));
        e->setEnabled(aberto);
    };
    abre(edtDocumento, tipo == QLatin1String("CC"));
    abre(edtAutorizacao, tipo == QLatin1String("CC"));
    abre(edtNumCheque, tipo == QLatin1String("CH"));
    abre(edtNumBanco, tipo == QLatin1String("CH"));
}

void TfrmPlanoTitulos::DBLookupComboBox1CloseUp()
{
    aplicaMoeda(true);
}

bool TfrmPlanoTitulos::edtNumBancoExit()
{
    bool ok = false;
    const qint64 numero = ParseInteiro(edtNumBanco->text(), &ok);
    if (ok && m_plano->BancoExiste(int(numero))) {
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

void TfrmPlanoTitulos::Button1Click()
{
    const auto m = moedaEscolhida();
    if (!m) {
        Dialogs::warning(QStringLiteral("Escolha a forma de pagamento."));
        return;
    }
    LinhaPlano l;
    if (!LeValorCampo(edtValor, QStringLiteral("Valor"), l.valor))
        return;
    bool ok = false;
    l.parcela = int(ParseInteiro(edtParcela->text(), &ok));
    l.vencimento = edtVencimento->date();
    if (!ok || !l.vencimento.isValid()) {
        Dialogs::warning(ok ? QStringLiteral("A data de vencimento não é válida.")
                            : QStringLiteral("O número da parcela não é válido."));
        return;
    }
    l.codmoeda = m->codmoeda;
    l.documento = edtDocumento->text().trimmed();
    l.autorizacao = edtAutorizacao->text().trimmed();
    l.numCheque = edtNumCheque->text().trimmed();
    l.numBanco = int(ParseInteiro(edtNumBanco->text()));
    if (m->tipo == QLatin1String("CH") && !m_plano->BancoExiste(l.numBanco)) {
        edtNumBancoExit();
        return;
    }
    const PlanoTitulos::Totais t = m_plano->totais();
    const bool cheio = t.quantidade > 0 && Centavos(t.saldo) == 0;
    const bool passa = Centavos(l.valor + t.valor) > Centavos(m_plano->total()) || Centavos(t.saldo) < 0;
    if (m_sobra == Sobra::Recusa) {
        if (cheio || passa) {
            Dialogs::warning(kSupera);
            return;
        }
    } else {
        if (cheio && !Dialogs::question(m_perguntaSobra))
            return;
        if (passa && !Dialogs::question(m_perguntaSobra))
            return;
    }
    try {
        m_plano->Adiciona(l);
    } catch (const RecusaCaixa &e) {
        Dialogs::warning(e.mensagem());
        return;
    }
    atualiza();
    edtParcela->setText(QString::number(l.parcela + 1));
    edtParcela->setFocus();
    edtVencimento->setDate(ProximoVencimento(l.vencimento));
}

void TfrmPlanoTitulos::Excluir1Click()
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

void TfrmPlanoTitulos::SpeedButton1Click()
{
    const PlanoTitulos::Totais t = m_plano->totais();
    if (Centavos(t.saldo) < 0 && geraCredito()
        && !Dialogs::question(kSupera + QStringLiteral(" Deseja continuar e gerar crédito?")))
        return;
    if (Centavos(t.saldo) > 0) {
        if (!Dialogs::question(QStringLiteral("Por favor informe o resto das parcelas, caso contrário excluirei todo o"
                                              " parcelamento. Deseja realmente fechar esta rotina?")))
            return;
        m_plano->Descarta();
    } else if (t.quantidade > 0) {
        try {
            if (!conclui())
                return;
        } catch (const RecusaCaixa &e) {
            Dialogs::warning(e.mensagem());
            return;
        } catch (const Db::Error &e) {
            Dialogs::error(QStringLiteral("O parcelamento não foi gravado: ") + e.message());
            return;
        }
    }
    m_podeFechar = true;
    accept();
}

void TfrmPlanoTitulos::reject()
{
    if (m_podeFechar)
        TfrmModelo::reject();
    else
        SpeedButton1Click();
}

// ---------------------------------------------------------------------------

TfrmParcelamentoConciliacao::TfrmParcelamentoConciliacao(const LinhaPendente &linha, QWidget *owner)
    : TfrmPlanoTitulos("frmParcelamentoConciliacao", QStringLiteral("Parcelamento da Conciliação"), owner),
      m_conjunto(PendentesDoCliente(linha.codcli))
{
    monta(linha, m_conjunto.total, Sobra::Pergunta,
          kSupera + QStringLiteral(" Deseja continuar para gerar crédito?"), false);
}

bool TfrmParcelamentoConciliacao::conclui()
{
    if (!ConcluiConciliacao(m_linha, m_conjunto.codrecs, true))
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
    monta(linha, m_conjunto.total, Sobra::Recusa, kSupera, false);
}

bool TfrmParcelamentoConciliacaoSelecionado::conclui()
{
    if (!ConcluiConciliacao(m_linha, m_conjunto.codrecs, false))
        Dialogs::warning(QStringLiteral("Não existe moeda Borderô cadastrada no sistema"), QStringLiteral("Aviso"));
    return true;
}
