/*
 * Runs the service order screen: an order is created or reopened, lines are typed, priced and
 * stored one at a time, and the whole is then saved and printed, or cancelled. The typed text
 * passes through leNumero and lePeso into recalcula, which prices the line from m_produto, the
 * product row last read by leProduto; the results wait in m_precoGrama and m_total until Inserir
 * or Alterar stores them. NumPedidoServico holds the order and m_itemEditado the stored line under
 * edit, 0 meaning a new line. Database writes go through m_servicos, and a failed one leaves what
 * was typed in place.
 */
#include "tfrmservicosqx.h"

#include "buscasservico.h"
#include "imprimeservico.h"
#include "pedidovenda.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/caixanumero.h"
#include "platform/larguracaixa.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/fieldbinding.h"
#include "shell/session.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Four decimals, as many as the labour box accepts: edtMObraExit writes the text back in this
// format, so a shorter one would drop digits just typed. kKg does the same for the three decimals
// of a weight.
const QString kQuatro = QStringLiteral("##,##0.0000");
const QString kKg = QStringLiteral("#####0.000");

} // namespace

TfrmServicosQX::TfrmServicosQX(QWidget *owner) : TfrmPedidoQX(owner)
{
    setObjectName(QStringLiteral("frmServicosQX"));
    setWindowTitle(QStringLiteral("Serviços"));
    // The widgets must exist before estadoOcioso switches them on and off, and the parameters must
    // be read before mostraFoto is given the picture folder.
    montaTela();
    m_par = LeParametrosVenda();
    mostraFoto(m_par.fotos, QString());
    estadoOcioso();
    // Enabled although no order is open yet; sbInserirClick itself returns while NumPedidoServico
    // is not above 0.
    sbInserir->setEnabled(true);
}

TfrmServicosQX::~TfrmServicosQX()
{
    // Done here and not left to the base destructor, because by then the members of this class,
    // m_servicos among them, are already destroyed.
    descartaPedidoVazio();
}

void TfrmServicosQX::montaTela()
{
    resize(1100, 680);
    montaBarra(QStringLiteral("SERVIÇOS:"), QStringLiteral("&Salvar [F5]"));

    auto *cab = new QGroupBox(Panel2);
    auto *gc = new QGridLayout(cab);
    edtSrvN = criaNumero(cab, "edtSrvN");
    criaCliente(cab);
    edtIndice = campo(cab, "edtIndice");
    DeclaraCampoNumero(edtIndice, RegraNumero::dinheiro(), QStringLiteral("Valor Ouro R$"));
    InstalaFiltroDecimal(edtIndice);
    dispoeCabecalho(gc, QStringLiteral("Srv n°:"), edtSrvN, QStringLiteral("Valor Ouro R$:"));

    auto *ed = new QGroupBox(Panel2);
    auto *ge = new QGridLayout(ed);
    edtCodProd = campo(ed, "edtCodProd");
    edtCodProd->setMaxLength(6);
    ForcaMaiusculas(edtCodProd);
    // A product's reference, text even when it shows "0"; its 6 capitals whole.
    DeclaraCampoTexto(edtCodProd);
    DimensionaCaixaTexto(edtCodProd);
    dbtNomeProd = rotulo(ed, "dbtNomeProd");
    QFont grande = dbtNomeProd->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 4);
    dbtNomeProd->setFont(grande);
    edtObs = campo(ed, "edtObs", 260);
    ForcaMaiusculas(edtObs);
    DimensionaCaixaTexto(edtObs);
    edtKgEntrada = campo(ed, "edtKgEntrada");
    edtKgSaida = campo(ed, "edtKgSaida");
    edtBanho = campo(ed, "edtBanho");
    edtMObra = campo(ed, "edtMObra");
    edtUnGr = campo(ed, "edtUnGr");
    edtTotal = campo(ed, "edtTotal", 110);
    DeclaraCampoNumero(edtKgEntrada, RegraNumero::medida(3), QStringLiteral("Kg Entrada"));
    DeclaraCampoNumero(edtKgSaida, RegraNumero::medida(3), QStringLiteral("Kg Saída"));
    DeclaraCampoNumero(edtMObra, RegraNumero::medida(4), QStringLiteral("Mao de Obra"));
    // Worked out from the product and shown only.
    DeclaraCampoNumero(edtBanho, RegraNumero::medida(4), QStringLiteral("Banho"));
    DeclaraCampoNumero(edtUnGr, RegraNumero::valor(4), QStringLiteral("Un./Gr"));
    DeclaraCampoNumero(edtTotal, RegraNumero::dinheiro(), QStringLiteral("Total"));
    // Only the boxes that are typed into get the filter; the three computed ones are kept disabled
    // by habilitaEdicao.
    for (QLineEdit *e : {edtKgEntrada, edtKgSaida, edtMObra})
        InstalaFiltroDecimal(e);
    sbInserir = CriaBotao(ed, "sbInserir", QStringLiteral("Inserir"));
    sbAlterar = CriaBotao(ed, "sbAlterar", QStringLiteral("Alterar"));
    const QStringList titulos{QStringLiteral("Cod. Prod."), QStringLiteral("Obs.:"),      QStringLiteral("Kg Entrada"),
                              QStringLiteral("Kg Saída"),   QStringLiteral("Banho"),      QStringLiteral("Mao de Obra"),
                              QStringLiteral("Un./Gr"),     QStringLiteral("Total")};
    // Same order and length as titulos, since index i puts each title above its box.
    const QList<QLineEdit *> campos{edtCodProd, edtObs, edtKgEntrada, edtKgSaida, edtBanho, edtMObra, edtUnGr, edtTotal};
    // The buttons over the last two boxes, beside the product's name: the
    // line of boxes keeps to a laptop's width at 12 pt.
    const int ultima = int(campos.size()) - 1;
    ge->addWidget(dbtNomeProd, 0, 0, 1, ultima - 1);
    ge->addWidget(sbInserir, 0, ultima - 1);
    ge->addWidget(sbAlterar, 0, ultima);
    for (int i = 0; i < campos.size(); ++i) {
        ge->addWidget(new QLabel(titulos.at(i), ed), 1, i);
        ge->addWidget(campos.at(i), 2, i);
    }
    montaFoto();

    montaGrade({QStringLiteral("Seq."), QStringLiteral("Ref."), QStringLiteral("Descrição"), QStringLiteral("Obs"),
                QStringLiteral("Unid."), QStringLiteral("Kg Entrada"), QStringLiteral("Kg Saída"),
                QStringLiteral("Banho"), QStringLiteral("M. Obra"), QStringLiteral("Unit./Gr"), QStringLiteral("Total")},
               2);

    // Each entry carries the address of a label pointer, to be set as the label is made;
    // atualizaTotais writes through these pointers later.
    QGroupBox *tot = montaTotais({{QStringLiteral("Kg Entrada:"), "lblKgEntrada", QStringLiteral("0,000"), &lblKgEntrada},
                                  {QStringLiteral("Kg Saída:"), "lblKgSaida", QStringLiteral("0,000"), &lblKgSaida},
                                  {QStringLiteral("Banho:"), "lblBanho", QStringLiteral("0,00"), &lblBanho},
                                  {QStringLiteral("M. Obra:"), "lblMObra", QStringLiteral("0,00"), &lblMObra},
                                  {QStringLiteral("Tt. AU:"), "lblTtAU", QStringLiteral("0,00"), &lblTtAU}},
                                 5, false);
    montaCorpo(cab, ed, tot);

    connect(sbInserir, &QPushButton::clicked, this, [this] { sbInserirClick(); });
    connect(sbAlterar, &QPushButton::clicked, this, [this] { Button1Click(); });
    // textEdited fires for typing only, not for setText. With textChanged, filling the box from
    // code would run edtCodProdChange too and wipe the weights.
    connect(edtCodProd, &QLineEdit::textEdited, this, [this] { edtCodProdChange(); });
    aoSair(dbedtCodCli, [this](QWidget *) { dbedtCodCliExit(); });
    // Leaving the box looks the product up unless saiSemBusca, given the text and the widget that
    // takes the focus next, says to skip it.
    aoSair(edtCodProd, [this](QWidget *proximo) {
        if (!saiSemBusca(edtCodProd->text(), proximo))
            edtCodProdExit();
    });
    aoSair(edtKgEntrada, [this](QWidget *) { edtKgEntradaExit(); });
    aoSair(edtKgSaida, [this](QWidget *) { edtKgSaidaExit(); });
    aoSair(edtMObra, [this](QWidget *) { edtMObraExit(); });
}

// ---------------------------------------------------------------- states

void TfrmServicosQX::habilitaEdicao(bool on)
{
    // Covers the line boxes only; the header boxes are switched separately, because they are
    // locked once lines go in while these stay open.
    habilita({edtCodProd, edtObs, edtKgEntrada, edtKgSaida, edtMObra}, on);
    // Plating, price per gram and total are computed, never typed.
    habilita({edtBanho, edtUnGr, edtTotal}, false);
}

void TfrmServicosQX::estadoOcioso()
{
    habilita({edtData, edtIndice, dbedtCodCli, edtSrvN}, false);
    habilitaEdicao(false);
    barraOciosa();
}

bool TfrmServicosQX::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the labour box refreshes price and total from the weights typed so far, silently,
    // as the line may be incomplete. The event still goes on to the base class, so focus behaves
    // as usual.
    if (watched == edtMObra && event->type() == QEvent::FocusIn && edtMObra->isEnabled() && m_achado)
        recalcula(false);
    return TfrmPedidoQX::eventFilter(watched, event);
}

void TfrmServicosQX::limpaLinha(const QString &referencia)
{
    edtCodProd->setText(referencia);
    // Forgets the product picked from the list, so that the next lookup goes by the text in the
    // box.
    m_codprodEscolhido = 0;
    for (QLineEdit *e : {edtKgEntrada, edtKgSaida, edtBanho, edtMObra, edtUnGr, edtTotal})
        e->setText(QStringLiteral("0,000"));
    edtObs->clear();
    m_precoGrama = m_total = 0;
}

// ---------------------------------------------------------------- new order

void TfrmServicosQX::sbNovoClick()
{
    // An order record exists from the moment Novo is pressed, even before its first line. One left
    // empty is therefore dealt with before the next is created.
    descartaPedidoVazio();
    m_par = LeParametrosVenda();
    CodClienteServico = 0;
    // The record is created first because each line is stored under its number. If that fails, the
    // method stops before any button or box changes state.
    if (!grava([&] {
                   NumPedidoServico = m_servicos.Cria(Clock::today(), m_par.indice, Session::CodCarregamento.toInt());
               },
               QStringLiteral("O serviço não foi aberto: ")))
        return;
    m_reaberto = false;
    // Back to a new line: with an item still set here, edtCodProdExit would not fill in the
    // product's labour rate.
    m_itemEditado = 0;
    habilita({edtData, edtIndice, dbedtCodCli, edtSrvN}, true);
    habilitaEdicao(true);
    habilita({sbNovo, sbSair, sbPesquisar}, false);
    habilita({sbSalvar, sbCancelar}, true);
    sbInserir->show();
    sbAlterar->hide();
    mostraNovo(edtSrvN, NumPedidoServico);
    dbtNomeCliente->show();
    m_clienteLido = false;
    atualizaDocumento();
    mostraFoto(m_par.fotos, QString());
    dbedtCodCli->setFocus();
}

// ---------------------------------------------------------------- customer

void TfrmServicosQX::dbedtCodCliExit()
{
    m_par = LeParametrosVenda();
    if (dbedtCodCli->text().trimmed().isEmpty())
        dbedtCodCli->setText(QStringLiteral("0"));
    bool ok = false;
    const int codcli = dbedtCodCli->text().trimmed().toInt(&ok);
    // Text that is no number is looked up as -1, since toInt gives 0 on failure and 0 is what an
    // empty box stands for.
    const auto c = Db::first(QStringLiteral("SELECT cliente FROM cadcliente WHERE codcli = ?"), {ok ? codcli : -1});
    dbtNomeCliente->setText(c ? c->value(0).toString() : QString());
    if (c) {
        // The code is kept together with its overdue total; sbInserirClick compares against it to
        // tell whether m_atraso still belongs to the customer in the box.
        CodClienteServico = codcli;
        m_atraso = TotalAtraso(codcli);
        m_clienteLido = true;
        avisaAtraso();
        return;
    }
    // Marks m_atraso as not belonging to the code now in the box, then offers the customer list.
    m_clienteLido = false;
    abreLista<TfrmProcClienteServico>(kSemCliente);
}

void TfrmServicosQX::ClienteEscolhido(int codcli)
{
    dbedtCodCli->setText(QString::number(codcli));
    // A customer picked from the list takes the same path as one typed, so the name, the overdue
    // total and its notice are handled in one place.
    dbedtCodCliExit();
}

// ---------------------------------------------------------------- line editor

bool TfrmServicosQX::leProduto()
{
    // A product picked from the list or loaded with a stored line is read by its codprod, which
    // names one row; a typed reference takes the first row that matches.
    const auto r =
        m_codprodEscolhido > 0
            ? Db::first(QStringLiteral("SELECT * FROM cadprod WHERE codprod = ?"), {m_codprodEscolhido})
            : Db::first(QStringLiteral("SELECT * FROM cadprod WHERE Referencia = ?"), {edtCodProd->text().trimmed()});
    m_achado = r.has_value();
    // When nothing is found this becomes an empty record, whose fields read as empty text or 0, so
    // the values of the previous product cannot linger.
    m_produto = r.value_or(QSqlRecord());
    dbtNomeProd->setText(m_produto.value(QStringLiteral("descricao")).toString());
    return m_achado;
}

bool TfrmServicosQX::leNumero(QLineEdit *e, const QString &campo, double &valor, bool avisa) const
{
    // An empty box counts as 0 and is accepted. On text that cannot be read, valor keeps what it
    // had and false is returned; avisa decides whether the user is told why.
    if (e->text().trimmed().isEmpty()) {
        valor = 0;
        return true;
    }
    // The box's own rule (weights keep 3 decimals, the labour rate 4).
    const LeituraNumero l = LeCampo(e, campo);
    if (l.ok) {
        valor = l.valor;
        return true;
    }
    if (avisa)
        Dialogs::warning(l.mensagem);
    return false;
}

bool TfrmServicosQX::lePeso(QLineEdit *e, const QString &campo, double &gramas, bool avisa) const
{
    double kg = 0;
    if (!leNumero(e, campo, kg, avisa))
        return false;
    // Boxes show kilograms while the order works in grams, so each value written back to a box is
    // divided by 1000: 1250 is shown as 1,250.
    gramas = OrdemServico::Gramas(kg);
    return true;
}

bool TfrmServicosQX::recalcula(bool avisa)
{
    double entrada = 0, saida = 0, mobra = 0, indice = 0;
    // All four boxes are read before anything is written, so a bad number leaves m_precoGrama,
    // m_total and the computed boxes as they were. The first bad box ends the reading, which
    // limits the user to one warning.
    if (!lePeso(edtKgEntrada, QStringLiteral("Kg Entrada"), entrada, avisa)
        || !lePeso(edtKgSaida, QStringLiteral("Kg Saída"), saida, avisa)
        || !leNumero(edtMObra, QStringLiteral("Mao de Obra"), mobra, avisa)
        || !leNumero(edtIndice, QStringLiteral("Valor Ouro R$"), indice, avisa))
        return false;
    const double banho = m_produto.value(QStringLiteral("indbanho")).toDouble();
    const bool emOuro = m_produto.value(QStringLiteral("vendaemouro")).toString().trimmed() == QLatin1String("S");
    edtBanho->setText(FormatFloat(kQuatro, banho));
    // These two members, not the text of the boxes, are what gets stored, so the rounding done for
    // display does not reach the line.
    m_precoGrama = OrdemServico::PrecoGrama(emOuro, mobra, banho, indice, m_produto.value(QStringLiteral("punit")).toDouble());
    m_total = OrdemServico::TotalLinha(OrdemServico::PesoCobrado(entrada, saida), m_precoGrama);
    edtUnGr->setText(FormatFloat(kQuatro, m_precoGrama));
    edtTotal->setText(FormatFloat(kDinheiro, m_total));
    return true;
}

void TfrmServicosQX::edtCodProdChange()
{
    // While a stored line is under edit, typing here clears neither its weights nor the product
    // loaded with it.
    if (m_itemEditado)
        return;
    m_codprodEscolhido = 0;   // a reference typed names the product again
    for (QLineEdit *e : {edtKgEntrada, edtKgSaida, edtTotal})
        e->setText(QStringLiteral("0,000"));
    m_total = 0;
}

void TfrmServicosQX::edtCodProdExit()
{
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(QStringLiteral("0"));
    if (leProduto()) {
        // A new line starts with the product's own labour rate; a stored line keeps the rate it
        // was saved with.
        if (!m_itemEditado)
            edtMObra->setText(FormatFloat(kQuatro, m_produto.value(QStringLiteral("indmaodeobra")).toDouble()));
        recalcula(false);
        sbInserir->setEnabled(true);
    } else if (Dialogs::question(kSemProduto)) {
        sbInserir->setEnabled(false);
        // A product chosen in the dialog comes back through ProdutoEscolhido, which runs this
        // method again for the new reference. The return skips the picture of the reference that
        // was not found.
        TfrmPesquisaProdutoServicoQX procura(this);
        procura.exec();
        return;
    }
    mostraFoto(m_par.fotos, edtCodProd->text().trimmed());
}

void TfrmServicosQX::ProdutoEscolhido(qint64 codprod, const QString &referencia)
{
    edtCodProd->setText(referencia);
    // Must be set before edtCodProdExit, whose leProduto then reads exactly this product and not
    // the first one sharing the reference.
    m_codprodEscolhido = codprod;
    edtCodProdExit();
}

void TfrmServicosQX::edtKgEntradaExit()
{
    double g = 0;
    if (edtKgEntrada->text().trimmed().isEmpty())
        edtKgEntrada->setText(QStringLiteral("0,000"));
    if (!lePeso(edtKgEntrada, QStringLiteral("Kg Entrada"), g, true))
        return;
    // Writes the weight back as it was understood, with three decimals, so the user sees the
    // figure the total is worked out from.
    edtKgEntrada->setText(FormatFloat(kKg, g / 1000));
    if (m_achado)
        recalcula(true);
}

void TfrmServicosQX::edtKgSaidaExit()
{
    double entrada = 0, saida = 0;
    if (edtKgSaida->text().trimmed().isEmpty())
        edtKgSaida->setText(QStringLiteral("0,000"));
    // Both weights are checked because the charge depends on the two together; if either is bad,
    // neither box is rewritten.
    if (!lePeso(edtKgEntrada, QStringLiteral("Kg Entrada"), entrada, true)
        || !lePeso(edtKgSaida, QStringLiteral("Kg Saída"), saida, true))
        return;
    edtKgEntrada->setText(FormatFloat(kKg, entrada / 1000));
    edtKgSaida->setText(FormatFloat(kKg, saida / 1000));
    // The product is read again here, not just tested through m_achado, so the line also works
    // when the reference box was left without a lookup.
    if (leProduto()) {
        recalcula(true);
        if (!m_itemEditado)
            sbInserir->setEnabled(true);
    }
}

void TfrmServicosQX::edtMObraExit()
{
    double mobra = 0;
    if (!leNumero(edtMObra, QStringLiteral("Mao de Obra"), mobra, true))
        return;
    edtMObra->setText(FormatFloat(kQuatro, mobra));
    if (m_achado)
        recalcula(true);
}

// ---------------------------------------------------------------- lines

void TfrmServicosQX::atualizaLinhas()
{
    // Stays empty while no order is open; passing it on all the same clears the grid of the
    // previous order.
    QList<QPair<qint64, QList<QStandardItem *>>> grade;
    if (NumPedidoServico > 0) {
        // The left join keeps a line in the list even when its product is gone from cadprod. The
        // note is cut to 50 characters for the grid only; DBGrid1DblClick reads it whole.
        const QList<QSqlRecord> linhas = Db::rows(
            QStringLiteral("SELECT i.coditem, c.referencia, c.descricao, LEFT(i.obs, 50) AS obs, c.und, i.kgentrada,"
                           " i.kgsaida, c.indbanho, i.indmaodeobra, i.punit, i.vlliq"
                           " FROM pedidoitens i LEFT JOIN cadprod c ON c.codprod = i.codprod"
                           " WHERE i.numped = ? ORDER BY i.coditem"),
            {NumPedidoServico});
        for (const QSqlRecord &r : linhas) {
            const auto n = [&r](const char *c) { return r.value(QLatin1String(c)).toDouble(); };
            // Each row carries its coditem beside ten cells, while the grid has eleven titles: the
            // value for Seq. is not supplied here.
            grade.append({r.value(0).toLongLong(),
                          {celula(r.value(1).toString(), false), celula(r.value(2).toString(), false),
                           celula(r.value(3).toString(), false), celula(r.value(4).toString(), false),
                           celula(FormatFloat(kTres, n("kgentrada")), true), celula(FormatFloat(kTres, n("kgsaida")), true),
                           celula(FormatFloat(kTres, n("indbanho")), true),
                           celula(FormatFloat(QString(), n("indmaodeobra")), true),
                           celula(FormatFloat(kTres, n("punit")), true), celula(FormatFloat(kDinheiro, n("vlliq")), true)}});
        }
    }
    preencheGrade(grade);
}

void TfrmServicosQX::atualizaTotais()
{
    // With no order there is nothing to query, and an empty Totais puts the labels back to zero.
    const OrdemServico::Totais t = NumPedidoServico > 0 ? m_servicos.LeTotais(NumPedidoServico) : OrdemServico::Totais{};
    lblKgEntrada->setText(FormatFloat(kTres, t.kgEntrada));
    lblKgSaida->setText(FormatFloat(kTres, t.kgSaida));
    lblBanho->setText(FormatFloat(kDinheiro, t.somIndBanho));
    lblMObra->setText(FormatFloat(kDinheiro, t.somIndMObra));
    lblTtAU->setText(FormatFloat(kDinheiro, t.totalAU));
    lblTotal->setText(FormatFloat(kDinheiro, t.totalLiquido));
}

// ---------------------------------------------------------------- insert, change, exchange, delete

void TfrmServicosQX::sbInserirClick()
{
    // NumPedidoServico keeps its value after a save, so the number alone does not prove that an
    // order is open. sbNovo does: sbNovoClick and ReabrePedido both disable it while one is.
    if (NumPedidoServico <= 0 || sbNovo->isEnabled())
        return;
    habilita({edtData, dbedtCodCli, edtIndice, edtSrvN}, false);
    m_par = LeParametrosVenda();
    const int codcli = dbedtCodCli->text().trimmed().toInt();
    if (!clienteExiste(codcli))
        return;
    // ReabrePedido clears m_clienteLido without reading the overdue total, so the first line added
    // to a reopened order fetches it here, before recusaAtraso is asked.
    if (!m_clienteLido || CodClienteServico != codcli) {
        CodClienteServico = codcli;
        m_atraso = TotalAtraso(codcli);
        m_clienteLido = true;
    }
    if (recusaAtraso())
        return;
    if (m_atraso > 0)
        sbSalvar->setEnabled(true);
    if (!leProduto()) {
        Dialogs::warning(QStringLiteral("Este produto não foi encontrado."));
        return;
    }
    // The line goes in with the value shown, worked out from what is typed now.
    if (!recalcula(true))
        return;
    OrdemServico::Linha l;
    double indice = 0;
    // No warnings are needed, as recalcula has just accepted these same boxes; they are read again
    // only because it keeps its numbers to itself.
    leNumero(edtIndice, QString(), indice, false);
    lePeso(edtKgEntrada, QString(), l.kgentrada, false);
    lePeso(edtKgSaida, QString(), l.kgsaida, false);
    leNumero(edtMObra, QString(), l.indMaoDeObra, false);
    l.codprod = m_produto.value(QStringLiteral("codprod")).toInt();
    l.indBanho = m_produto.value(QStringLiteral("indbanho")).toDouble();
    l.vendaemouro = m_produto.value(QStringLiteral("vendaemouro")).toString();
    l.obs = edtObs->text();
    l.punit = m_precoGrama;
    l.vlliq = m_total;
    dbedtCodCli->setEnabled(false);
    // On failure the method ends before the editor is cleared, so the typed line can be sent
    // again.
    if (!grava([&] { m_servicos.InsereItem(NumPedidoServico, codcli, indice, l); },
               QStringLiteral("O item não foi gravado: ")))
        return;
    atualizaDocumento();
    // Stays off until edtCodProdExit or edtKgSaidaExit finds a product, which stops a second click
    // from storing a cleared line.
    sbInserir->setEnabled(false);
    limpaLinha(QStringLiteral("0"));
    sbExcluirIten->setEnabled(true);
    mostraFoto(m_par.fotos, QString());
    edtCodProd->setFocus();
}

void TfrmServicosQX::DBGrid1DblClick()
{
    const qint64 coditem = itemAtual();
    if (!coditem || sbNovo->isEnabled())
        return;
    // Banho comes from the product as it is now, while weights, labour, price and total are the
    // ones stored with the line.
    const auto r = Db::first(QStringLiteral("SELECT c.Referencia, i.kgentrada, i.kgsaida, c.indbanho, i.indmaodeobra,"
                                            " i.punit, i.vlliq, i.obs, i.codprod FROM pedidoitens i"
                                            " LEFT JOIN cadprod c ON c.codprod = i.codprod WHERE i.coditem = ?"),
                             {coditem});
    if (!r)
        return;
    m_par = LeParametrosVenda();
    m_itemEditado = coditem;
    edtCodProd->setText(r->value(0).toString());
    // Taken from the line itself and set before leProduto, so the product is found even if its
    // reference has been changed or is shared.
    m_codprodEscolhido = r->value(8).toLongLong();
    leProduto();
    edtKgEntrada->setText(FormatFloat(kKg, r->value(1).toDouble() / 1000));
    edtKgSaida->setText(FormatFloat(kKg, r->value(2).toDouble() / 1000));
    edtBanho->setText(FormatFloat(kQuatro, r->value(3).toDouble()));
    edtMObra->setText(FormatFloat(kQuatro, r->value(4).toDouble()));
    // The stored price and total are shown first. They are worked out again when edtKgSaida, which
    // gets the focus below, is left and the product is found.
    m_precoGrama = r->value(5).toDouble();
    m_total = r->value(6).toDouble();
    edtUnGr->setText(FormatFloat(kTres, m_precoGrama));
    edtTotal->setText(FormatFloat(kDinheiro, m_total));
    edtObs->setText(r->value(7).toString());
    edtCodProd->setEnabled(true);
    sbAlterar->show();
    sbAlterar->setEnabled(true);
    sbInserir->hide();
    edtKgSaida->setFocus();
}

void TfrmServicosQX::Button1Click()
{
    if (!m_itemEditado)
        return;
    // If the product is no longer in cadprod the price is not recalculated: an empty m_produto
    // would count as zero plating and zero list price. The price and total loaded with the line
    // are kept instead.
    if (m_achado && !recalcula(true))
        return;
    OrdemServico::Linha l;
    if (!lePeso(edtKgEntrada, QStringLiteral("Kg Entrada"), l.kgentrada, true)
        || !lePeso(edtKgSaida, QStringLiteral("Kg Saída"), l.kgsaida, true)
        || !leNumero(edtMObra, QStringLiteral("Mao de Obra"), l.indMaoDeObra, true))
        return;
    // Only weights, labour, price, total and note are filled in; the product fields of the line
    // are not set for a change.
    l.punit = m_precoGrama;
    l.vlliq = m_total;
    l.obs = edtObs->text();
    if (!grava([&] { m_servicos.AlteraItem(m_itemEditado, l); }, QStringLiteral("O item não foi alterado: ")))
        return;
    // Reset only after the write succeeded, so a failed change leaves the line under edit and
    // Alterar can be pressed again.
    m_itemEditado = 0;
    atualizaDocumento();
    sbInserir->show();
    sbAlterar->hide();
    limpaLinha(QString());
    // limpaLinha puts three decimals in every number box; the total is money and shows two.
    edtTotal->setText(QStringLiteral("0,00"));
}

void TfrmServicosQX::excluiItem(qint64 coditem)
{
    m_servicos.ExcluiItem(NumPedidoServico, coditem);
}

void TfrmServicosQX::trocaItem(qint64 coditem)
{
    m_servicos.TrocaItem(coditem);
}

void TfrmServicosQX::limpaEditor()
{
    limpaLinha(QStringLiteral("0"));
}

// ---------------------------------------------------------------- save, cancel, search

void TfrmServicosQX::sbSalvarClick()
{
    if (NumPedidoServico <= 0)
        return;
    const int codcli = dbedtCodCli->text().trimmed().toInt();
    double total = 0;
    if (!grava([&] { total = m_servicos.Grava(NumPedidoServico, codcli); },
               QStringLiteral("O serviço não foi gravado e ficou como estava antes de Salvar.\n")))
        return;
    (void)total;
    limpaLinha(QStringLiteral("SE0006"));
    m_par = LeParametrosVenda();
    const qint64 numped = NumPedidoServico;
    // The stored count is asked for only when the grid is empty, and both must be zero before the
    // order is treated as having no items.
    const bool semItens = qryItensPedido->rowCount() == 0
                          && m_servicos.LeTotais(numped).linhas == 0;
    estadoOcioso();
    m_reaberto = true;   // stored: never discarded from now on
    if (semItens) {
        // Answering no keeps the saved order and skips printing. After a yes the screen lets go of
        // the order even if the deletion failed, in which case it stays stored.
        if (Dialogs::question(QStringLiteral("Este pedido não contém itens digitados. Deseja excluí-lo?"))) {
            try {
                m_servicos.ExcluiVazio(numped);
            } catch (const Db::Error &e) {
                Dialogs::error(QStringLiteral("O serviço não foi excluído: ") + e.message());
            }
            NumPedidoServico = 0;
            atualizaTotais();
        }
        return;
    }
    ImpressaoServico::ImprimeServico(numped, Session::NomeUsuario);
    qryItensPedido->setRowCount(0);
    // Set by hand because NumPedidoServico still holds the saved order: atualizaTotais would bring
    // its sums straight back.
    for (QLabel *l : {lblBanho, lblMObra, lblTtAU, lblTotal})
        l->setText(QStringLiteral("0,00"));
    lblKgEntrada->setText(QStringLiteral("0,000"));
    lblKgSaida->setText(QStringLiteral("0,000"));
}

void TfrmServicosQX::sbCancelarClick()
{
    if (!confirmaCancelamento())
        return;
    // The screen is cleared only once the cancellation is stored; after a failure the order
    // remains open with its lines.
    if (!grava([&] { m_servicos.Cancela(NumPedidoServico); }, QStringLiteral("O serviço não foi cancelado: ")))
        return;
    limpaLinha(QStringLiteral("SE0001"));
    estadoOcioso();
    // The gold sums stay hidden until the screen is opened again.
    for (QLabel *l : {lblBanho, lblMObra, lblTtAU})
        l->hide();
    // Has to be 0 before the refresh, since atualizaLinhas and atualizaTotais would otherwise load
    // the cancelled order again.
    NumPedidoServico = 0;
    atualizaDocumento();
    for (QLineEdit *e : {edtMObra, edtTotal, edtBanho, edtKgEntrada, edtKgSaida})
        e->setText(QStringLiteral("0,00"));
}

void TfrmServicosQX::abreBusca()
{
    abreLista<TfrmProcPedServico>();
}

void TfrmServicosQX::ReabrePedido(qint64 numped)
{
    // Status 'S' keeps any other kind of document out, even if its number is passed in. The
    // subquery takes the gold value of the line with the lowest coditem.
    const auto p = Db::first(QStringLiteral("SELECT codcli, dtpedido, (SELECT indice FROM pedidoitens"
                                            " WHERE numped = p.numped ORDER BY coditem LIMIT 1) AS indicelinha, indice"
                                            " FROM pedido p WHERE numped = ? AND status = 'S'"),
                             {numped});
    // Tested before descartaPedidoVazio, so a number that is not found leaves the order on the
    // screen untouched.
    if (!p)
        return;
    // Comes before NumPedidoServico is replaced, while the number still names the order being
    // left.
    descartaPedidoVazio();
    NumPedidoServico = numped;
    mostraReaberto(edtSrvN, numped, p->value(1).toDate());
    // The gold value of the first line wins over the order's own: with 310 on the line and 300 on
    // the order, the box shows 310. An order without lines falls back to its own.
    const QVariant indice = p->value(2).isNull() ? p->value(3) : p->value(2);
    edtIndice->setText(FormatFloat(kDinheiro, indice.toDouble()));
    dbedtCodCli->setText(QString::number(p->value(0).toInt()));
    CodClienteServico = p->value(0).toInt();
    const auto c = Db::first(QStringLiteral("SELECT cliente FROM cadcliente WHERE codcli = ?"), {CodClienteServico});
    dbtNomeCliente->setText(c ? c->value(0).toString() : QString());
    dbtNomeCliente->show();
    m_clienteLido = false;
    atualizaDocumento();
    limpaLinha(QStringLiteral("0"));
    habilitaEdicao(true);
    habilita({sbSalvar, sbPesquisar}, true);
    // Unlike a new order, a reopened one has Cancelar off and its header locked, with customer and
    // gold value fixed; only its lines can change.
    habilita({sbNovo, sbSair, sbCancelar, edtData, edtIndice, dbedtCodCli, edtSrvN}, false);
    sbInserir->show();
    sbAlterar->hide();
    edtCodProd->setFocus();
}
