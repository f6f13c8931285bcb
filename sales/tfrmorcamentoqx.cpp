/*
 * Builds the quote entry screen and runs a quote from New to Save or Cancel. New creates the quote
 * in the database straight away and keeps its number in NumOrcamento; each inserted line is then
 * written at once, so Save only stores the header and prints. The item editor, m_editor, holds the
 * product last looked up, and m_itemEditado decides its mode: 0 for a new line, otherwise the key
 * of the stored line being changed. Writes go through grava, and the screen moves to its next
 * state only after grava returns true. A quote can also be reopened from the search by
 * ReabrePedido, which loads it into the same fields and state.
 */
#include "tfrmorcamentoqx.h"

#include "buscasorcamento.h"
#include "gruporadios.h"
#include "imprimeorcamento.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/session.h"
#include "stock/extrato.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

// montaTela has to come first because the lines after it use the widgets it creates, and the
// parameters are read before mostraFoto because it takes m_par.fotos. No quote exists yet: the
// form starts idle and waits for New or the search.
TfrmOrcamentoQX::TfrmOrcamentoQX(QWidget *owner) : TfrmPedidoQX(owner)
{
    setObjectName(QStringLiteral("frmOrcamentoQX"));
    setWindowTitle(QStringLiteral("Orçamento"));
    montaTela();
    Memo1->clear();
    dbedtCodFun->setText(QStringLiteral("0"));
    dbtNomeCliente->hide();   // shown from the first New on
    m_par = LeParametrosVenda();
    mostraFoto(m_par.fotos, QString());
    estadoOcioso();
}

// The quote on screen is handed to descartaPedidoVazio here too, as it is before New and before a
// reopen, so closing the form is treated like moving on to another quote.
TfrmOrcamentoQX::~TfrmOrcamentoQX()
{
    descartaPedidoVazio();
}

void TfrmOrcamentoQX::montaTela()
{
    resize(1100, 680);
    montaBarra(QStringLiteral("ORÇAMENTO:"), QStringLiteral("&Salvar [F5]"));

    auto *cab = new QGroupBox(Panel2);
    auto *gc = new QGridLayout(cab);
    edtOrc = criaNumero(cab, "edtOrc");
    criaCliente(cab);
    dbedtCodFun = campo(cab, "dbedtCodFun");
    DeclaraCampoNumero(dbedtCodFun, RegraNumero::inteiro(), QStringLiteral("Cod. Funcionário:"));
    lbnomeFunc = rotulo(cab, "lbnomeFunc");
    edtIndice = campo(cab, "edtIndice");
    DeclaraCampoNumero(edtIndice, RegraNumero::dinheiro(), QStringLiteral("Valor Ouro R$"));
    InstalaFiltroDecimal(edtIndice);
    criaBruto(cab);
    criaFormas(cab, 0);
    criaObs(cab);
    dispoeCabecalho(gc, QStringLiteral("Orç n°:"), edtOrc, QStringLiteral("Valor Ouro R$"));
    gc->addWidget(rgBruto, 0, 6);
    gc->addWidget(RadioGroup1, 1, 6);
    gc->addWidget(new QLabel(QStringLiteral("Cod. Funcionário:"), cab), 2, 0);
    gc->addWidget(dbedtCodFun, 2, 1);
    gc->addWidget(lbnomeFunc, 2, 2, 1, 4);
    gc->addWidget(new QLabel(QStringLiteral("OBS.:"), cab), 3, 0);
    gc->addWidget(Memo1, 3, 1, 1, 6);

    montaEditorItem(m_editor, m_pedido);
    QGroupBox *tot = montaTotaisItens(false);
    montaCorpo(cab, m_editor.caixa, tot);

    connect(sbInserir, &QPushButton::clicked, this, [this] { sbInserirClick(); });
    connect(sbAlterar, &QPushButton::clicked, this, [this] { sbAlterarClick(); });
    // idClicked answers clicks, not setChecked. Code that changes the product or the quantity
    // therefore calls RadioGroup1Click itself.
    connect(formas, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    // textEdited fires for typing only. The setText calls in ProdutoEscolhido and DBGrid1DblClick
    // do not reach edtCodProdChange, which would zero the values.
    connect(edtCodProd, &QLineEdit::textEdited, this, [this] { edtCodProdChange(); });
    aoSair(dbedtCodCli, [this](QWidget *) { LocalizaCliente(); });
    aoSair(dbedtCodFun, [this](QWidget *) { LocalizaVendedor(); });
    // The widget receiving the focus is passed on, so that saiSemBusca can let the user leave the
    // field without a product lookup.
    aoSair(edtCodProd, [this](QWidget *proximo) {
        if (saiSemBusca(m_editor.referencia(), proximo))
            return;
        edtCodProdExit();
    });
    aoSair(edtQt, [this](QWidget *) { edtQtExit(); });
    aoSair(edtDesc, [this](QWidget *) { edtDescExit(); });
    aoSair(edtIndiceGr, [this](QWidget *) { edtDescExit(); });
}

// ---------------------------------------------------------------- states

void TfrmOrcamentoQX::habilitaCabecalho(bool on)
{
    // The payment terms are not in this list, so locking the header at the first line leaves them
    // to be set by other code.
    habilita({edtData, edtIndice, dbedtCodCli, dbedtCodFun, Memo1, edtOrc, rgBruto}, on);
}

// The state with no quote being edited, entered at construction, after Save and after Cancel. The
// insert button has its own line because it comes back only once a product is found.
void TfrmOrcamentoQX::estadoOcioso()
{
    habilitaCabecalho(false);
    m_editor.habilita(false);
    barraOciosa();
    sbInserir->setEnabled(false);
}

// Collects the header from the screen for both the line insert and Save. A blank or non-numeric
// customer or seller code becomes 0 through toInt. The gold value is read without a check here,
// which is why sbInserirClick validates edtIndice before calling this.
CabecalhoPedido TfrmOrcamentoQX::cabecalho() const
{
    CabecalhoPedido c;
    c.codcli = dbedtCodCli->text().trimmed().toInt();
    c.codfunc = dbedtCodFun->text().trimmed().toInt();
    c.indice = EditorItem::valor(edtIndice);
    c.bruto = bruto();
    c.obs1 = RemoveAcentos(Memo1->toPlainText());
    return c;
}

// ---------------------------------------------------------------- new quote

void TfrmOrcamentoQX::sbNovoClick()
{
    // Runs while NumOrcamento still names the previous quote; Cria replaces the number below.
    descartaPedidoVazio();
    // Read again for each quote, so that Cria receives the current gold value and not the one from
    // when the form was opened.
    m_par = LeParametrosVenda();
    const int vendedor = Session::CodVendedorCarregamento != QLatin1String("0")
                             ? Session::CodVendedorCarregamento.toInt()
                             : 0;
    // On failure the return leaves buttons and fields as they were, since all the screen changes
    // come after this point.
    if (!grava([&] {
                   NumOrcamento = m_pedido.Cria(Clock::today(), m_par.indice, Session::CodCarregamento.toInt(), vendedor);
               },
               QStringLiteral("O orçamento não foi aberto: ")))
        return;
    m_reaberto = false;
    m_itemEditado = 0;
    habilitaCabecalho(true);
    m_editor.habilita(true);
    habilita({sbNovo, sbSair}, false);
    habilita({sbSalvar, sbCancelar}, true);
    brutos->button(1)->setChecked(true);
    mostraNovo(edtOrc, NumOrcamento);
    dbedtCodFun->setText(QString::number(vendedor));
    lbnomeFunc->clear();
    if (vendedor > 0)
        LocalizaVendedor();
    // Forgets the previous quote's customer. With m_clienteLido false, sbInserirClick looks the
    // customer up itself if the code field was never left.
    m_cliente = {};
    m_clienteLido = false;
    dbtNomeCliente->show();
    Memo1->clear();
    m_editor.limpa();
    atualizaDocumento();
    dbedtCodCli->setFocus();
}

// ---------------------------------------------------------------- customer and seller

void TfrmOrcamentoQX::LocalizaCliente()
{
    if (dbedtCodCli->text().trimmed().isEmpty())
        dbedtCodCli->setText(QStringLiteral("0"));
    // Text that is not a number searches for -1, not 0, so a mistyped code is not taken for
    // customer 0. A blank field has already become "0" and does search for 0.
    bool ok = false;
    const int codcli = dbedtCodCli->text().trimmed().toInt(&ok);
    // When no row is found the record is empty: the name is blanked and m_clienteLido stays false,
    // which leads to the search list below.
    m_cliente = Db::first(QStringLiteral("SELECT * FROM cadcliente WHERE codcli = ?"), {ok ? codcli : -1})
                    .value_or(QSqlRecord());
    dbtNomeCliente->setText(m_cliente.value(QStringLiteral("cliente")).toString());
    m_clienteLido = !m_cliente.isEmpty();
    if (m_clienteLido) {
        m_atraso = TotalAtraso(codcli);
        avisaAtraso();
        return;
    }
    m_atraso = 0;
    abreLista<TfrmProcClienteOrcamento>(kSemCliente);
}

void TfrmOrcamentoQX::ClienteEscolhido(int codcli)
{
    // Goes through the same lookup as leaving the field, so the name, the cached record and the
    // overdue total all change together.
    dbedtCodCli->setText(QString::number(codcli));
    LocalizaCliente();
}

void TfrmOrcamentoQX::LocalizaVendedor()
{
    if (dbedtCodFun->text().trimmed().isEmpty())
        dbedtCodFun->setText(QStringLiteral("0"));
    // An unknown seller only blanks the name; unlike the customer lookup, it opens no list.
    const auto f = Db::first(QStringLiteral("SELECT nome FROM cadfunc WHERE codfunc = ?"),
                             {dbedtCodFun->text().trimmed().toInt()});
    lbnomeFunc->setText(f ? f->value(0).toString() : QString());
}

// ---------------------------------------------------------------- item editor

void TfrmOrcamentoQX::edtCodProdChange()
{
    // A line being changed keeps its values even if the code is typed over, because sbAlterarClick
    // sends no product.
    if (m_itemEditado)
        return;
    // The figures belonged to the previous product, so they are zeroed before another code is
    // looked up.
    for (QLineEdit *e : {edtQt, edtIndiceGr, edtUnit, edtLiquido, edtTotal})
        e->setText(QStringLiteral("0,000"));
    RadioGroup1Click();
}

void TfrmOrcamentoQX::edtCodProdExit()
{
    if (m_itemEditado)
        return;
    if (m_editor.referencia().isEmpty())
        edtCodProd->setText(QStringLiteral("0"));
    edtTotal->setText(QStringLiteral("0,00"));
    edtLiquido->setText(QStringLiteral("0,00"));
    // leProduto fills m_editor.produto and m_editor.achado, so it must run before the lines below
    // that read them.
    m_editor.leProduto();
    edtIndiceGr->setText(FormatFloat(QStringLiteral("#0.000"), m_editor.produto.value(QStringLiteral("indouro")).toDouble()));
    m_editor.mostraProduto(bruto());
    mostraFoto(m_par.fotos, m_editor.referencia());
    if (m_editor.achado) {
        RadioGroup1Click();
        m_editor.propoe(pedidoPreco());
        sbInserir->setEnabled(true);
        return;
    }
    // If the user declines the search, the insert button is left as it was, but sbInserirClick
    // still refuses while m_editor.achado is false.
    if (Dialogs::question(kSemProduto)) {
        sbInserir->setEnabled(false);
        TfrmPesquisaProdutoOrcamentoQX procura(this);
        procura.exec();
    }
}

void TfrmOrcamentoQX::ProdutoEscolhido(qint64 codprod, const QString &referencia)
{
    // The product's key is given to the editor before edtCodProdExit reads the product. Running
    // edtQtExit afterwards works the prices out as if the user had left the quantity field.
    edtCodProd->setText(referencia);
    m_editor.escolhe(codprod);
    edtCodProdExit();
    edtQtExit();
}

void TfrmOrcamentoQX::edtQtEnter()
{
    if (m_itemEditado || !m_editor.achado)
        return;
    // Reads the product again on entering the quantity, so a gold index changed in the meantime is
    // picked up. A gross sale leaves the index field alone.
    if (m_editor.leProduto() && !bruto())
        edtIndiceGr->setText(FormatFloat(QStringLiteral("#0.000"), m_editor.produto.value(QStringLiteral("indouro")).toDouble()));
}

void TfrmOrcamentoQX::edtQtExit()
{
    // A blank quantity goes on to the calculation; text such as "abc" stops here.
    bool ok = false;
    EditorItem::valor(edtQt, &ok);
    if (!ok && !edtQt->text().trimmed().isEmpty())
        return;   // not a number: the insert refuses it with its message
    if (!m_editor.achado)
        return;
    m_editor.saiQuantidade(pedidoPreco());
    // The payment term's discount is the one proposed, whatever the class.
    RadioGroup1Click();
    // A line being changed is saved through sbAlterarClick, so the insert button must not come on
    // for it.
    if (!m_itemEditado)
        sbInserir->setEnabled(true);
}

void TfrmOrcamentoQX::fimDoEditor()
{
    m_editor.limpa();
    mostraFoto(m_par.fotos, QString());
    sbExcluirIten->setEnabled(true);
    // Ready for the next product: with the text selected, typing replaces whatever code is left in
    // the field.
    edtCodProd->setFocus();
    edtCodProd->selectAll();
}

// ---------------------------------------------------------------- lines

void TfrmOrcamentoQX::atualizaLinhas()
{
    mostraLinhasItens(NumOrcamento, bruto());
}

void TfrmOrcamentoQX::atualizaTotais()
{
    // With no quote, as after a cancel, default totals are shown without a query.
    mostraTotaisItens(NumOrcamento > 0 ? m_pedido.Totais(NumOrcamento) : TotaisPedido{});
}

void TfrmOrcamentoQX::sbInserirClick()
{
    if (NumOrcamento <= 0)
        return;
    EditorItem::Valores v;
    if (!m_editor.le(v))
        return;
    if (!m_editor.achado) {
        Dialogs::warning(QStringLiteral("Este produto não foi encontrado."));
        return;
    }
    if (!m_editor.precoDisponivel(pedidoPreco()))
        return;
    // A gross sale carries no gold value. v was read before the fields were zeroed, so v.indouro
    // must be cleared as well; zeroing edtIndice makes cabecalho() send 0 for the header.
    if (bruto()) {
        edtIndiceGr->setText(QStringLiteral("0,000"));
        edtIndice->setText(QStringLiteral("0,000"));
        v.indouro = 0;
    }
    // Zero is accepted, as a gross sale has just set it; only a negative or unreadable value is
    // refused.
    bool ok = false;
    const double indice = EditorItem::valor(edtIndice, &ok);
    if (!ok || indice < 0) {
        Dialogs::warning(QStringLiteral("O valor do ouro não é um número válido."));
        return;
    }
    // The header is fixed from the first line on.
    habilitaCabecalho(false);

    const int codcli = dbedtCodCli->text().trimmed().toInt();
    if (!clienteExiste(codcli))
        return;
    const QSqlRecord &p = m_editor.produto;
    // Stock matters only when the parameter is on and the product's revenda is "S". The quantity
    // is read afresh because m_editor.produto may date from when the code was entered. Answering
    // yes lets the line through despite the shortage.
    if (m_par.verEstoque && p.value(QStringLiteral("revenda")).toString().trimmed() == QLatin1String("S")) {
        const double estoque = Db::scalar(QStringLiteral("SELECT IFNULL(qtestoque, 0) FROM cadprod WHERE codprod = ?"),
                                          {p.value(QStringLiteral("codprod"))})
                                   .toDouble();
        if (Extrato::Falta(estoque, v.qt)
            && !Dialogs::question(QStringLiteral("Não há estoque suficiente. Deseja continuar?"))) {
            // The button comes back when the product or quantity field is left again with a
            // product found.
            sbInserir->setEnabled(false);
            return;
        }
    }
    // The overdue test needs the customer's lookup: run it when it has not
    // run for this customer.
    if (!m_clienteLido || m_cliente.value(QStringLiteral("codcli")).toInt() != codcli) {
        m_cliente = Db::first(QStringLiteral("SELECT * FROM cadcliente WHERE codcli = ?"), {codcli}).value_or(QSqlRecord());
        m_atraso = TotalAtraso(codcli);
        m_clienteLido = true;
    }
    if (recusaAtraso())
        return;
    sbSalvar->setEnabled(true);

    // Both prices are kept: punit is the one in the editor, ptabela the product's own at this
    // moment. Cost and vendaemouro are likewise copied from the product record.
    ItemPedido item;
    item.codprod = p.value(QStringLiteral("codprod")).toInt();
    item.qt = v.qt;
    item.punit = v.punit;
    item.ptabela = p.value(QStringLiteral("punit")).toDouble();
    item.vldesc = v.vldesc;
    item.vlliq = v.vlliq;
    item.pcusto = p.value(QStringLiteral("pcusto")).toDouble();
    item.indouro = v.indouro;
    item.codfunc = dbedtCodFun->text().trimmed().toInt();
    item.vendaemouro = p.value(QStringLiteral("vendaemouro")).toString();
    // The header on screen goes along with each line. On failure the editor keeps its values, so
    // the insert can be tried again.
    if (!grava([&] { m_pedido.InsereItem(NumOrcamento, cabecalho(), item, false); },
               QStringLiteral("O item não foi gravado: ")))
        return;
    atualizaDocumento();
    sbInserir->setEnabled(false);
    fimDoEditor();
}

// ---------------------------------------------------------------- change, exchange, delete

void TfrmOrcamentoQX::DBGrid1DblClick()
{
    // An enabled sbNovo means no quote is being edited. NumOrcamento cannot tell by itself,
    // because Save leaves the number set.
    const qint64 coditem = itemAtual();
    if (!coditem || NumOrcamento <= 0 || sbNovo->isEnabled())
        return;
    // The left join still finds the line when its product is gone from cadprod; the reference is
    // then empty and the gold index 0. The values below are read by position, so the column order
    // matters.
    const auto r = Db::first(QStringLiteral("SELECT c.Referencia, i.qt, c.indouro, i.punit, i.vldesc, i.vlliq, i.codprod"
                                            " FROM pedidoitens i LEFT JOIN cadprod c ON c.codprod = i.codprod"
                                            " WHERE i.coditem = ?"),
                             {coditem});
    if (!r)
        return;
    // Set before the fields are filled, so that the product field's handlers return early and
    // leave the stored figures alone.
    m_itemEditado = coditem;
    edtCodProd->setText(r->value(0).toString());
    m_editor.escolhe(r->value(6).toLongLong());
    m_editor.leProduto();
    m_editor.mostraProduto(bruto());
    m_editor.iniciaAlteracao(r->value(1).toDouble(), bruto() ? 0.0 : r->value(2).toDouble(), r->value(3).toDouble(),
                             r->value(4).toDouble(), r->value(5).toDouble());
}

void TfrmOrcamentoQX::sbAlterarClick()
{
    if (!m_itemEditado)
        return;
    EditorItem::Valores v;
    // Only the fields and the price are checked here; the stock question and the overdue test
    // belong to the insert.
    if (!m_editor.le(v) || !m_editor.precoDisponivel(pedidoPreco()))
        return;
    AlteracaoItem a;
    a.qt = v.qt;
    a.punit = v.punit;
    a.vldesc = v.vldesc;
    a.vlliq = v.vlliq;
    a.indouro = bruto() ? 0 : v.indouro;
    if (!grava([&] { m_pedido.AlteraItem(m_itemEditado, a); }, QStringLiteral("O item não foi alterado: ")))
        return;
    // Cleared only after a successful write. After a failure the line stays under change and the
    // button can be pressed again.
    m_itemEditado = 0;
    atualizaDocumento();
    m_editor.encerraAlteracao();
    edtCodProd->clear();
}

// ---------------------------------------------------------------- save, cancel, search

void TfrmOrcamentoQX::sbSalvarClick()
{
    // The grid's row count stands for the number of lines, so the grid must be refreshed after
    // each write, as atualizaDocumento is called to do.
    if (NumOrcamento <= 0 || qryItensPedido->rowCount() == 0) {
        Dialogs::warning(QStringLiteral("Não existem itens neste orçamento"));
        return;
    }
    edtCodProd->clear();
    // Only the header is passed, since the lines were stored as they were inserted or changed.
    if (!grava([&] { m_pedido.Grava(NumOrcamento, cabecalho()); },
               QStringLiteral("O orçamento não foi gravado e ficou como estava antes de Salvar.\n")))
        return;
    estadoOcioso();
    m_editor.limpa();
    edtQt->setText(QStringLiteral("0,0"));
    const qint64 salvo = NumOrcamento;
    m_reaberto = true;   // stored: never discarded
    ImpressaoOrcamento::ImprimeOrcamento(salvo, Session::NomeUsuario);
    // The grid and the totals are emptied after the print.
    qryItensPedido->setRowCount(0);
    mostraTotaisItens(TotaisPedido{});
}

void TfrmOrcamentoQX::sbCancelarClick()
{
    if (!confirmaCancelamento())
        return;
    edtCodProd->clear();
    if (!grava([&] { m_pedido.Cancela(NumOrcamento, QString()); }, QStringLiteral("O orçamento não foi cancelado: ")))
        return;
    estadoOcioso();
    // Zeroed before the refresh, so that atualizaTotais does not ask for the cancelled quote.
    NumOrcamento = 0;
    atualizaDocumento();
    for (QLineEdit *e : {edtQt, edtDesc, edtTotal})
        e->setText(QStringLiteral("0,00"));
}

void TfrmOrcamentoQX::abreBusca()
{
    abreLista<TfrmProcPedOrcamento>();
}

void TfrmOrcamentoQX::ReabrePedido(qint64 numped)
{
    // Only an order with status 'O' is loaded. For any other number the method returns before
    // touching the screen or the current quote.
    const auto p = Db::first(QStringLiteral("SELECT codcli, codfunc, indice, VENDABRUTO, obs1, dtpedido FROM pedido"
                                            " WHERE numped = ? AND status = 'O'"),
                             {numped});
    if (!p)
        return;
    // Comes after the lookup has succeeded and before NumOrcamento changes, so a failed reopen
    // does not disturb the quote on screen.
    descartaPedidoVazio();
    NumOrcamento = numped;
    mostraReaberto(edtOrc, numped, p->value(5).toDate());
    mostraCabecalhoItens(*p);
    // Gross or not stays fixed on a reopened quote, in line with sbInserirClick, which locks the
    // header from the first line.
    rgBruto->setEnabled(false);
    const int codfunc = p->value(1).toInt();
    dbedtCodFun->setText(QString::number(codfunc));
    // A stored seller cannot be replaced: code 7 disables the field, while 0, no seller yet,
    // leaves it open.
    dbedtCodFun->setEnabled(codfunc == 0);
    LocalizaVendedor();
    m_cliente = Db::first(QStringLiteral("SELECT * FROM cadcliente WHERE codcli = ?"), {p->value(0).toInt()})
                    .value_or(QSqlRecord());
    // The record is loaded for the name only. Left false, the flag makes the first insert compute
    // the overdue total, so reopening a quote just to look at it gives no overdue warning.
    m_clienteLido = false;
    dbtNomeCliente->setText(m_cliente.value(QStringLiteral("cliente")).toString());
    dbtNomeCliente->show();
    atualizaDocumento();
    m_editor.limpa();
    edtCodProd->clear();
    habilita({edtCodProd, edtQt, edtDesc, sbSalvar, sbPesquisar}, true);
    // New, Exit and Cancel are off, so a reopened quote is left through Save or by picking another
    // one in the search. Insert waits for a product to be found.
    habilita({edtUnit, sbNovo, sbSair, sbCancelar, sbInserir}, false);
    edtCodProd->setFocus();
}
