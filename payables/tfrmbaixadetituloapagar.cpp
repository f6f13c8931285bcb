/*
 * Settles supplier titles in full from a detail tab, fed by a list tab of titles. Moving in the
 * list loads the row into m_titulo and the boxes; "Quitar" reads it again and unlocks the editable
 * ones, and "Salvar" checks, asks and writes. m_quitando tells whether a settlement is open, and
 * most handlers test it before they act. trava opens and ends a settlement, dropping any cheques
 * chosen for it. Partial payments and cheque batches start from the grid's menu in windows of
 * their own, after which the list is read again.
 */
#include "tfrmbaixadetituloapagar.h"

#include "camposconta.h"
#include "pagamentocheques.h"
#include "pesquisaspagar.h"
#include "tfrmbaixacontaspagarparcial.h"
#include "titulospagar.h"

#include "banking/recusa.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "shell/campos.h"
#include "shell/fieldbinding.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "till/campovalor.h"
#include "till/planocaixa.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Builds a named box owned by its parent. Read-only here is for good; the boxes made editable are
// the ones trava later enables and disables.
QLineEdit *editBaixa(QWidget *pai, const char *nome, bool somenteLeitura)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(somenteLeitura);
    if (somenteLeitura) {
        // A box nobody types in looks so: never focused (no yellow, no
        // selected text inviting to type) and grey.
        e->setFocusPolicy(Qt::NoFocus);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, QColor(0xee, 0xee, 0xee));
        e->setPalette(pal);
    }
    return e;
}

// Ignores whether the reading succeeded, because it serves the running total while a number may be
// half typed. The reading that can stop a settlement is done with LeValorCampo in btnSalvarClick.
double valorOuZero(const QLineEdit *e)
{
    return LeDinheiro(e->text(), QString()).valor;
}

} // namespace

// Builds both tabs before connecting the list, so that its signals find every box in place, and
// ends locked with no title loaded.
TfrmBaixaDeTituloAPagar::TfrmBaixaDeTituloAPagar(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmBaixaDeTituloAPagar"));
    setWindowTitle(QStringLiteral("Baixa de Título a Pagar"));
    btnQuitar = CriaBotao(Panel1, "btnQuitar", QStringLiteral("Quitar"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnQuitar, btnSalvar, btnCancelar, btnSair})
        top->addWidget(b);
    top->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tabDetalhes = new QWidget(PageControl1);
    tabListagem = new QWidget(PageControl1);
    PageControl1->addTab(tabDetalhes, QStringLiteral("Detalhes"));
    PageControl1->addTab(tabListagem, QStringLiteral("Listagem"));
    (new QVBoxLayout(Panel2))->addWidget(PageControl1);

    QWidget *d = tabDetalhes;
    edtCodDebito = editBaixa(d, "edtCodDebito", true);
    edtCodFornec = editBaixa(d, "edtCodFornec", true);
    lblFornecedor = Rotulo(d, "lblFornecedor");
    lblCNPJ = Rotulo(d, "lblCNPJ");
    lblIE = Rotulo(d, "lblIE");
    lblEndereco = Rotulo(d, "lblEndereco");
    edtDtLancamento = editBaixa(d, "edtDtLancamento", true);
    edtDtVencimento = editBaixa(d, "edtDtVencimento", true);
    edtValor = editBaixa(d, "edtValor", true);
    edtVlDesconto = editBaixa(d, "edtVlDesconto", false);
    edtVlJuros = editBaixa(d, "edtVlJuros", false);
    edtVlPago = editBaixa(d, "edtVlPago", true);
    edtHistorico = editBaixa(d, "edtHistorico", false);
    edtHistorico->setMaxLength(500);
    ForcaMaiusculas(edtHistorico);
    edtCodConta = editBaixa(d, "edtCodConta", true);
    lblConta = Rotulo(d, "lblConta");
    cbMoeda = new QComboBox(d);
    cbMoeda->setObjectName(QStringLiteral("cbMoeda"));
    lblMoeda = Rotulo(d, "lblMoeda");
    edtBanco = editBaixa(d, "edtBanco", false);
    edtBanco->setMaxLength(9);
    lblBanco = Rotulo(d, "lblBanco");
    // What each box holds, named as its caption reads.
    DeclaraCampoNumero(edtCodDebito, RegraNumero::codigoDe(9), QStringLiteral("Código:"));
    DeclaraCampoNumero(edtCodFornec, RegraNumero::codigoDe(9), QStringLiteral("Cód. Fornecedor:"));
    DeclaraCampoNumero(edtValor, RegraNumero::dinheiro(), QStringLiteral("Valor:"));
    DeclaraCampoNumero(edtVlDesconto, RegraNumero::dinheiro(), QStringLiteral("Valor Desconto:"));
    DeclaraCampoNumero(edtVlJuros, RegraNumero::dinheiro(), QStringLiteral("Valor Juros:"));
    DeclaraCampoNumero(edtVlPago, RegraNumero::dinheiro(), QStringLiteral("Valor Pago:"));
    DeclaraCampoNumero(edtCodConta, RegraNumero::codigoDe(9), QStringLiteral("Cód. Conta:"));
    DeclaraCampoNumero(edtBanco, RegraNumero::codigoDe(9), QStringLiteral("Banco da Baixa:"));
    auto *f = new QFormLayout(d);
    f->addRow(QStringLiteral("Código:"), edtCodDebito);
    f->addRow(QStringLiteral("Cód. Fornecedor:"), edtCodFornec);
    f->addRow(QStringLiteral("Fornecedor:"), lblFornecedor);
    f->addRow(QStringLiteral("CNPJ:"), lblCNPJ);
    f->addRow(QStringLiteral("IE:"), lblIE);
    f->addRow(QStringLiteral("Endereço:"), lblEndereco);
    f->addRow(QStringLiteral("Dt. Lançamento:"), edtDtLancamento);
    f->addRow(QStringLiteral("Dt. Vencimento:"), edtDtVencimento);
    f->addRow(QStringLiteral("Valor:"), edtValor);
    f->addRow(QStringLiteral("Valor Desconto:"), edtVlDesconto);
    f->addRow(QStringLiteral("Valor Juros:"), edtVlJuros);
    f->addRow(QStringLiteral("Valor Pago:"), edtVlPago);
    f->addRow(QStringLiteral("Histórico"), edtHistorico);
    auto *lc = new QHBoxLayout;
    lc->addWidget(edtCodConta);
    lc->addWidget(new QLabel(QStringLiteral("Descrição:"), d));
    lc->addWidget(lblConta, 1);
    f->addRow(QStringLiteral("Cód. Conta:"), lc);
    auto *lm = new QHBoxLayout;
    lm->addWidget(cbMoeda);
    lm->addWidget(lblMoeda, 1);
    f->addRow(QStringLiteral("Selecione a Moeda:"), lm);
    auto *lb = new QHBoxLayout;
    lb->addWidget(edtBanco);
    lb->addWidget(lblBanco, 1);
    f->addRow(QStringLiteral("Banco da Baixa:"), lb);

    QWidget *l = tabListagem;
    edtData1 = new MaskedDateEdit(l);
    edtData1->setObjectName(QStringLiteral("edtData1"));
    edtData1->setDate(Clock::today().addDays(-365));
    edtData2 = new MaskedDateEdit(l);
    edtData2->setObjectName(QStringLiteral("edtData2"));
    edtData2->setDate(Clock::today());
    btnPesquisar = CriaBotao(l, "btnPesquisar", QStringLiteral("Pesquisar"));
    btnMostrarTodos = CriaBotao(l, "btnMostrarTodos", QStringLiteral("Mostrar Todos"));
    m_lista = new SearchList(l);
    ListaAbertosPorFornecedor(m_lista);
    m_lista->addColumn(QStringLiteral("coddebito"), QStringLiteral("Débito"));
    m_lista->addColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"));
    m_lista->addColumn(QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    m_lista->addColumn(QStringLiteral("codfornec"), QStringLiteral("Cód. Fornecedor"));
    m_lista->addColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"));
    m_lista->addColumn(QStringLiteral("dtlancamento"), QStringLiteral("Lançado"));
    m_lista->addColumn(QStringLiteral("dtpagamento"), QStringLiteral("Dt.Pagamento"));
    m_lista->addColumn(QStringLiteral("vldesconto"), QStringLiteral("Desconto"), QStringLiteral("##,##0.00"));
    m_lista->addColumn(QStringLiteral("vljuros"), QStringLiteral("Juros"), QStringLiteral("##,##0.00"));
    m_lista->addColumn(QStringLiteral("vlpago"), QStringLiteral("Vl.Pago"), QStringLiteral("##,##0.00"));
    m_lista->addColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"));
    m_lista->addColumn(QStringLiteral("historico"), QStringLiteral("Histórico"));
    m_lista->addColumn(QStringLiteral("codconta"), QStringLiteral("Cód.Conta"));
    m_lista->addColumn(QStringLiteral("quitado"), QStringLiteral("Quitado"));
    m_lista->addSearchColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"),
                             QStringLiteral("Digite o nome do fornecedor:"), QStringLiteral("dtvencimento"));
    // Nothing is listed until a search.
    m_lista->setFilter(QStringLiteral("1 = 0"));
    // A title past due stands out in red.
    m_lista->setRowColour([](const SearchList &lista, int row) {
        // A title due today is not late yet: with today the 10th, the 9th is red and the 10th is
        // not. A missing due date gives an invalid colour, which leaves the row as it is.
        const QDate venc = lista.valueAt(row, QStringLiteral("dtvencimento")).toDate();
        return venc.isValid() && venc < Clock::today() ? QColor(Qt::red) : QColor();
    });
    // The search list's own box, grid and labels are laid out in this tab instead of being made
    // again, so typing in the box still searches the list.
    edtFornecedor = m_lista->edtPesquisa;
    edtFornecedor->setObjectName(QStringLiteral("edtFornecedor"));
    DBGrid1 = m_lista->DBGrid1;
    // Several rows can be marked for the cheque batch; the total and partial settlements use only
    // the current row.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // There is one search column, so there is nothing to choose.
    m_lista->cbxPesquisa->hide();
    auto *ll = new QVBoxLayout(l);
    auto *lp = new QHBoxLayout;
    lp->addWidget(new QLabel(QStringLiteral("Selecione um período para as datas de vencimentos:"), l));
    lp->addWidget(edtData1);
    lp->addWidget(edtData2);
    lp->addWidget(btnPesquisar);
    lp->addWidget(btnMostrarTodos);
    lp->addStretch(1);
    ll->addLayout(lp);
    auto *lf = new QHBoxLayout;
    lf->addWidget(m_lista->lblPesquisa);
    lf->addWidget(edtFornecedor, 1);
    ll->addLayout(lf);
    ll->addWidget(DBGrid1, 1);
    ll->addWidget(m_lista->lblQuantidade);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Baixa Total"), this, [this] { DBGrid1DblClick(); })
        ->setObjectName(QStringLiteral("BaixaTotal1"));
    PopupMenu1->addAction(QStringLiteral("Baixa Parcial"), this, [this] { BaixaParcial1Click(); })
        ->setObjectName(QStringLiteral("BaixaParcial1"));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("Baixar Títulos Selecionados com Cheque"), this,
                          [this] { BaixarSelecionados1Click(); })
        ->setObjectName(QStringLiteral("BaixarSelecionados1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in the coordinates of the grid's viewport, not of the grid, and is mapped
    // from there; otherwise the menu would open shifted by the headers.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    connect(btnQuitar, &QPushButton::clicked, this, [this] { btnQuitarClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(btnMostrarTodos, &QPushButton::clicked, this, [this] { btnMostrarTodosClick(); });
    connect(m_lista, &SearchList::activated, this, [this] { DBGrid1DblClick(); });
    connect(m_lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    // The edit row is the list's current title: moving in the list (a click,
    // the arrow keys, a search) shows that title and "Quitar" settles it.
    // While one is settled the list is out of reach (trava).
    connect(m_lista, &SearchList::currentChanged, this, [this](const QVariant &chave) {
        // A title already loaded is not read again when a refresh makes its row current. During a
        // settlement a reading would also overwrite what the person has typed.
        if (!m_quitando && !(m_titulo && m_titulo->value(QStringLiteral("coddebito")) == chave))
            posicionaNoTitulo(chave);
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!m_quitando && PageControl1->currentWidget() == tabDetalhes)
            posicionaNoTitulo(m_lista->currentKey());   // read again: shown as stored now
    });
    // activated comes only from the person's choice. Filling or clearing the combo in code does
    // not raise it, so starting a settlement cannot bring up the cheque question by itself.
    connect(cbMoeda, &QComboBox::activated, this, [this](int i) { cbMoedaCloseUp(i); });
    // leTitulo sets these boxes too and raises the same signal; recalculaPago ignores it outside a
    // settlement, so the stored paid value is not replaced by a computed one.
    for (QLineEdit *e : {edtVlDesconto, edtVlJuros, edtHistorico})
        connect(e, &QLineEdit::textChanged, this, [this] { recalculaPago(); });
    AoSairDoCampo(edtBanco, [this](QWidget *proximo) { edtBancoExit(proximo); });

    trava(true);
    btnQuitar->setEnabled(false);
    PageControl1->setCurrentWidget(tabDetalhes);
}

// False opens a settlement, true ends it or keeps it closed. While one is open, "Sair" and the
// list tab are off, leaving "Salvar" and "Cancelar" as the buttons to end it. Callers that reload
// the title afterwards must lock first, because leTitulo writes into boxes that recalculate while
// m_quitando is true.
void TfrmBaixaDeTituloAPagar::trava(bool travado)
{
    // Settling ends before the boxes lock: the bank box losing the focus as it
    // locks asks nothing of a settlement already done or declined.
    m_quitando = !travado;
    for (QWidget *w : std::initializer_list<QWidget *>{edtVlDesconto, edtVlJuros, edtHistorico, cbMoeda, edtBanco})
        w->setEnabled(!travado);
    btnSalvar->setEnabled(!travado);
    btnCancelar->setEnabled(!travado);
    btnQuitar->setEnabled(travado && m_titulo.has_value());
    btnSair->setEnabled(travado);
    PageControl1->setTabEnabled(1, travado);
    // Comes after m_quitando is set, since it enables the discount and interest boxes by that
    // flag.
    descartaCheques();
}

// Forgets the chosen cheques and lets go of their staging. The two amounts were frozen because the
// cheques pay them; without cheques they can be edited again, provided a settlement is open.
void TfrmBaixaDeTituloAPagar::descartaCheques()
{
    m_cheques.reset();
    m_estagio.reset();
    edtVlDesconto->setEnabled(m_quitando);
    edtVlJuros->setEnabled(m_quitando);
}

// Takes only a payment for exactly the title being settled. One for another title, or for two
// titles of which this is one, is ignored; m_cheques then stays empty and cbMoedaCloseUp treats
// the window as closed without cheques.
void TfrmBaixaDeTituloAPagar::chequesEscolhidos(const PagamentoFornecedor &pagamento, bool geraCredito)
{
    if (m_quitando && m_titulo && pagamento.titulos == QList<qint64>{m_titulo->value(QStringLiteral("coddebito")).toLongLong()})
        m_cheques = ChequesEscolhidos{pagamento, geraCredito};
}

void TfrmBaixaDeTituloAPagar::btnPesquisarClick()
{
    QDate d1, d2;
    if (!LeDataCampo(edtData1, QStringLiteral("período inicial"), d1) || !LeDataCampo(edtData2, QStringLiteral("período final"), d2))
        return;
    // BETWEEN takes in both ends, so a title due on either of the two dates is listed. A date that
    // cannot be read returns before this, leaving the list as it was.
    m_lista->setFilter(QStringLiteral("dtvencimento BETWEEN ? AND ?"), {d1, d2});
    m_lista->refresh();
}

void TfrmBaixaDeTituloAPagar::btnMostrarTodosClick()
{
    m_lista->setFilter(QString());
    m_lista->refresh();
}

// Loads one title into m_titulo and the boxes. On false neither is touched, so the previous title
// is still shown and the caller has to deal with it. m_titulo is also the record of what the
// person saw: btnSalvarClick sends its value, currency and supplier along with the settlement.
bool TfrmBaixaDeTituloAPagar::leTitulo(qint64 coddebito)
{
    // Left joins, so a title whose supplier or account row is missing still loads, with those
    // labels empty.
    const auto r = Db::first(QStringLiteral("SELECT c.*, f.fornecedor, f.cgc, f.ie, f.endereco, g.descricao AS conta"
                                            " FROM contaspagar c LEFT JOIN cadfornec f ON f.codfornec = c.codfornec"
                                            " LEFT JOIN cadcontagerencial g ON g.codconta = c.codconta"
                                            " WHERE c.coddebito = ?"),
                             {coddebito});
    if (!r)
        return false;
    m_titulo = *r;
    const auto v = [&r](const char *c) { return r->value(QLatin1String(c)); };
    edtCodDebito->setText(v("coddebito").toString());
    edtCodFornec->setText(v("codfornec").toString());
    lblFornecedor->setText(v("fornecedor").toString());
    lblCNPJ->setText(v("cgc").toString());
    lblIE->setText(v("ie").toString());
    lblEndereco->setText(v("endereco").toString());
    edtDtLancamento->setText(v("dtlancamento").toDate().toString(QStringLiteral("dd/MM/yyyy")));
    edtDtVencimento->setText(v("dtvencimento").toDate().toString(QStringLiteral("dd/MM/yyyy")));
    edtValor->setText(FormatarValor(v("valor").toDouble()));
    edtVlDesconto->setText(FormatarValor(v("vldesconto").toDouble()));
    edtVlJuros->setText(FormatarValor(v("vljuros").toDouble()));
    edtVlPago->setText(FormatarValor(v("vlpago").toDouble()));
    edtHistorico->setText(v("historico").toString());
    edtCodConta->setText(v("codconta").toString());
    lblConta->setText(v("conta").toString());
    edtBanco->setText(v("codbanco").toString());
    lblMoeda->clear();
    // The choices exist only during a settlement, and btnQuitarClick fills them after its own
    // reading. The title's stored currency is still in m_titulo.
    cbMoeda->clear();
    return true;
}

// Follows the list's current row. An invalid key, as when there is no current row, changes
// nothing; a key whose title is gone empties the form.
void TfrmBaixaDeTituloAPagar::posicionaNoTitulo(const QVariant &chave)
{
    if (!chave.isValid() || leTitulo(chave.toLongLong()))
        return;
    // Gone meanwhile: no other title stays behind the list's row for "Quitar".
    m_titulo.reset();
    for (QLineEdit *e : {edtCodDebito, edtCodFornec, edtDtLancamento, edtDtVencimento, edtValor, edtVlDesconto, edtVlJuros,
                         edtVlPago, edtHistorico, edtCodConta, edtBanco})
        e->clear();
    for (QLabel *l : {lblFornecedor, lblCNPJ, lblIE, lblEndereco, lblConta, lblMoeda, lblBanco})
        l->clear();
    cbMoeda->clear();
    btnQuitar->setEnabled(false);
}

// Asks the list to stay on the loaded title after reading again. With none loaded it passes an
// invalid key, so there is no row to keep.
void TfrmBaixaDeTituloAPagar::releLista()
{
    m_lista->refreshKeeping(m_titulo ? m_titulo->value(QStringLiteral("coddebito")) : QVariant());
}

// Serves the double click, Enter and the menu's "Baixa Total". In spite of that caption nothing is
// settled here: the title is loaded and shown on the detail tab, and "Quitar" starts the
// settlement.
void TfrmBaixaDeTituloAPagar::DBGrid1DblClick()
{
    if (m_quitando)
        return;
    const QVariant chave = m_lista->currentKey();
    if (!chave.isValid() || !leTitulo(chave.toLongLong()))
        return;
    PageControl1->setCurrentWidget(tabDetalhes);
    btnQuitar->setEnabled(true);
}

// Keeps the paid value in step with the discount and interest typed. Outside a settlement it does
// nothing, so the box shows what is stored.
void TfrmBaixaDeTituloAPagar::recalculaPago()
{
    if (!m_quitando || !m_titulo)
        return;
    // Counted in cents: a value of 100 with 5 of interest and 10 of discount gives 9500, shown as
    // 95 in the paid box.
    const qint64 pago = ValorPagoCentavos(valorOuZero(edtValor), valorOuZero(edtVlJuros), valorOuZero(edtVlDesconto));
    edtVlPago->setText(FormatarCentavos(pago));
}

// Opens the settlement of the loaded title. It is read once more before anything unlocks, since
// another station may have settled or deleted it after it was shown.
void TfrmBaixaDeTituloAPagar::btnQuitarClick()
{
    if (!m_titulo)
        return;
    // Copied out because posicionaNoTitulo empties m_titulo when the title is gone, and the
    // warning still has to name it.
    const qint64 chave = m_titulo->value(QStringLiteral("coddebito")).toLongLong();
    if (!leTitulo(chave)) {
        // Gone meanwhile: said so, never called settled.
        posicionaNoTitulo(chave);
        releLista();
        Dialogs::warning(QStringLiteral("O título %1 não foi encontrado: foi excluído em outra estação.").arg(chave),
                         QStringLiteral("Atenção"));
        return;
    }
    // Either mark is enough to turn the title back; the message is tied to the payment date.
    // Locking and refreshing bring the buttons and the list in line with what was just read.
    if (m_titulo->value(QStringLiteral("quitado")).toString() == QLatin1String("S")
        || !m_titulo->value(QStringLiteral("dtpagamento")).isNull()) {
        if (!m_titulo->value(QStringLiteral("dtpagamento")).isNull())
            Dialogs::information(QStringLiteral("Esse título já está quitado"), QStringLiteral("Atenção"));
        trava(true);
        releLista();
        return;
    }
    // Unlocked before the list is read again: with m_quitando true, a change of row caused by the
    // refresh cannot load another title over this one.
    trava(false);
    releLista();
    cbMoeda->clear();
    // The blank entry carries no data, so until a real currency is picked btnSalvarClick finds no
    // pair and asks for one.
    cbMoeda->addItem(QString());
    // Each entry carries its code and its type: the code goes into the settlement, the type
    // decides in cbMoedaCloseUp whether cheques are needed.
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codmoeda, moeda, tipo FROM cadmoeda WHERE tipo NOT IN"
                                                       " ('CC','CN','BD','VB','PR','DS') ORDER BY moeda")))
        cbMoeda->addItem(r.value(1).toString(), QVariantList{r.value(0), r.value(2)});
    // The bank starts as the session's CodCaixa in place of the one stored in the title; the
    // person can type another, which edtBancoExit looks up.
    edtBanco->setText(Session::CodCaixa);
    lblBanco->setText(Db::scalar(QStringLiteral("SELECT banco FROM cadbanco WHERE codbanco = ?"),
                                 {Session::CodCaixa.toInt()})
                          .toString());
    // The title was loaded while still locked, so the box shows the stored paid value. From here
    // on it has to show what this settlement would pay.
    recalculaPago();
    edtVlDesconto->setFocus();
}

// Decides by the currency's type whether saving needs cheques first. Types CH and CP ask, check
// the amounts, open the cheque window and go on to save; the others just enable "Salvar".
void TfrmBaixaDeTituloAPagar::cbMoedaCloseUp(int index)
{
    // Another choice of kind drops the cheques chosen before it.
    descartaCheques();
    const QVariantList d = cbMoeda->itemData(index).toList();
    lblMoeda->setText(cbMoeda->itemText(index));
    // The blank entry has no pair and gives an empty type, so it takes the plain path;
    // btnSalvarClick is what refuses it.
    const QString tipo = d.size() == 2 ? d.at(1).toString().trimmed() : QString();
    if (tipo == QLatin1String("CH") || tipo == QLatin1String("CP")) {
        if (Dialogs::question(QStringLiteral("Você selecionou a forma de pagamento CHEQUE ou CHEQUE PRÓPRIO, deseja"
                                             " continuar?"),
                              QStringLiteral("Atenção"))) {
            if (!confereAntesDosCheques()) {
                // A cheque type without cheques must not be saved, as btnSalvarClick would settle
                // it the ordinary way. "Salvar" stays off until another choice is made, and
                // "Cancelar" still ends the settlement.
                btnSalvar->setEnabled(false);
                btnCancelar->setEnabled(true);
                return;
            }
            // Chosen there, the cheques are handed over by this screen's own
            // "Salvar" with the settlement: its checks, its question and the
            // bank, history and kind typed here. Until its "Sim" nothing of
            // the payment is written.
            if (ScreenRegistry::open(QStringLiteral("TfrmChequePagamento"), this) == QDialog::Accepted && m_cheques) {
                // The window's hold on the staging ended as it closed.
                m_estagio.emplace(m_cheques->pagamento);
                // The cheques pay these amounts: they stay as chosen.
                edtVlDesconto->setEnabled(false);
                edtVlJuros->setEnabled(false);
                btnSalvar->setEnabled(true);
                btnCancelar->setEnabled(true);
                // Saving follows at once. If it stops at a missing bank, the settlement stays open
                // and m_cheques is kept, so "Salvar" can be pressed again without choosing the
                // cheques anew.
                btnSalvarClick();
                return;
            }
            // The window was cancelled, or accepted without handing over cheques for this title.
            descartaCheques();
            btnSalvar->setEnabled(false);
            btnCancelar->setEnabled(true);
            return;
        }
        btnSalvar->setEnabled(false);
        btnCancelar->setEnabled(true);
        return;
    }
    btnSalvar->setEnabled(true);
    btnCancelar->setEnabled(true);
}

bool TfrmBaixaDeTituloAPagar::confereAntesDosCheques()
{
    // The discount and interest the cheques will pay are checked against the
    // title before its cheque window opens: no cheque is handed over, and no
    // credit made, for a settlement that would then be refused.
    double juros = 0, desconto = 0;
    if (!LeValorCampo(edtVlDesconto, QStringLiteral("Valor Desconto"), desconto)
        || !LeValorCampo(edtVlJuros, QStringLiteral("Valor Juros"), juros))
        return false;
    try {
        // Called only for its refusals; what it returns is not used.
        LePagamento({m_titulo->value(QStringLiteral("coddebito")).toLongLong()}, juros, desconto);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        edtVlDesconto->setFocus();
        return false;
    }
    return true;
}

// Looks up the bank typed and shows its name. proximo is the widget taking the focus, which tells
// leaving the settlement from moving on to another box.
void TfrmBaixaDeTituloAPagar::edtBancoExit(QWidget *proximo)
{
    // A settlement being left asks for no bank: the focus going to "Cancelar"
    // (after "Salvar" stopped at the bank box, say) is no exit to check.
    if (!m_quitando || (proximo && (proximo == btnCancelar || proximo == btnSair)))
        return;
    // An empty box is looked up as code 0, like any other number.
    if (edtBanco->text().trimmed().isEmpty())
        edtBanco->setText(QStringLiteral("0"));
    bool ok = false;
    // Text that is not a number leaves ok false and skips the query, ending up like an unknown
    // code: the name is cleared and the question comes.
    const int cod = edtBanco->text().trimmed().toInt(&ok);
    const QVariant nome =
        ok ? Db::scalar(QStringLiteral("SELECT banco FROM cadbanco WHERE codbanco = ?"), {cod}) : QVariant();
    lblBanco->setText(nome.toString());
    if (nome.isValid()) {
        // A bank that exists takes away the highlight set by a refused "Salvar".
        edtBanco->setStyleSheet(QString());
        return;
    }
    // Answering no lets the focus go where it was heading, so the person is not held in the box.
    if (Dialogs::question(QStringLiteral("Você tem que digitar um código válido para o banco em que vai baixar. Deseja"
                                         " informar agora?"),
                          QStringLiteral("Atenção")))
        edtBanco->setFocus();
}

// True only when the settlement was written. Currency, bank, amounts and limits are checked before
// the question, and a refusal among them leaves the settlement open with everything typed.
// Answering no to the question ends it.
bool TfrmBaixaDeTituloAPagar::btnSalvarClick()
{
    if (!m_quitando || !m_titulo)
        return false;
    const QVariantList d = cbMoeda->currentData().toList();
    // A real currency carries two values, code and type; anything else means none was chosen.
    if (d.size() != 2) {
        Dialogs::error(QStringLiteral("Por favor, selecione uma moeda para ser possível executar a baixa do título."),
                       QStringLiteral("Atenção"));
        cbMoeda->setFocus();
        cbMoeda->setStyleSheet(QStringLiteral("background-color: aqua;"));
        return false;
    }
    // Zero counts as no bank, since edtBancoExit puts a 0 in a box left empty.
    const QString banco = edtBanco->text().trimmed();
    if (banco.isEmpty() || banco == QLatin1String("0")) {
        Dialogs::error(QStringLiteral("Por favor, selecione um banco para ser possível executar a baixa do título."),
                       QStringLiteral("Atenção"));
        edtBanco->setFocus();
        edtBanco->setStyleSheet(QStringLiteral("background-color: aqua;"));
        return false;
    }
    // The amounts are read straight into the settlement, this time with a reading that can refuse;
    // the other fields wait until the person has confirmed.
    BaixaPagar b;
    if (!LeValorCampo(edtVlDesconto, QStringLiteral("Valor Desconto"), b.vldesconto)
        || !LeValorCampo(edtVlJuros, QStringLiteral("Valor Juros"), b.vljuros))
        return false;
    // The amount shown is the one settled: shown again from the boxes first.
    recalculaPago();
    // Refused before the question: a discount past the title, or interest
    // that takes the paid value past what its column keeps.
    try {
        // Checks against the value kept in m_titulo, not the text of the value box, so no
        // formatting comes in between.
        ConfereJurosDesconto(m_titulo->value(QStringLiteral("valor")).toDouble(), b.vljuros, b.vldesconto);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem());
        return false;
    }
    if (!Dialogs::question(QStringLiteral("Tem certeza de que quer quitar o título?"), QStringLiteral("Atenção"))) {
        // Locked first, so that the boxes leTitulo refills do not recalculate and the stored paid
        // value is what shows. Locking also drops the cheques, which have not been written at this
        // point.
        trava(true);
        leTitulo(m_titulo->value(QStringLiteral("coddebito")).toLongLong());
        Dialogs::information(QStringLiteral("O Processo foi abortado com sucesso. ") + NadaGravado(),
                             QStringLiteral("Atenção"));
        return false;
    }
    b.coddebito = m_titulo->value(QStringLiteral("coddebito")).toLongLong();
    b.historico = edtHistorico->text();
    b.moeda = d.at(0).toInt();
    b.codbanco = banco.toInt();
    // What was read when the settlement began goes along with what was typed, so that a title
    // altered since then can be told apart and answered with TituloAlterado.
    b.valorLido = m_titulo->value(QStringLiteral("valor")).toDouble();
    b.moedaLida = m_titulo->value(QStringLiteral("moeda")).toString();
    b.fornecedorLido = m_titulo->value(QStringLiteral("codfornec")).toLongLong();
    try {
        // Cheques are present only if they belong to the currency now chosen, because every new
        // choice drops the earlier ones. They and the title then go in one call.
        if (m_cheques)
            QuitaTituloComCheques(m_cheques->pagamento, m_cheques->geraCredito, b);
        else
            QuitaTituloPagar(b);
    } catch (const TituloAlterado &e) {
        // Shown again as it is now; the person confirms on what is stored.
        trava(true);
        leTitulo(b.coddebito);
        Dialogs::warning(MensagemTituloAlterado(e));
        return false;
    } catch (const Recusa &r) {
        // Any other refusal leaves the settlement open, with the typed values and any cheques
        // kept, so the cause can be corrected and "Salvar" pressed again.
        Dialogs::warning(r.mensagem());
        return false;
    }
    // Highlights left by earlier refused attempts go away only now that the settlement is done.
    cbMoeda->setStyleSheet(QString());
    edtBanco->setStyleSheet(QString());
    trava(true);
    // Read after the lock, so the boxes show the payment as stored. m_titulo now holds the settled
    // record, and "Quitar" would turn it back.
    leTitulo(b.coddebito);
    releLista();
    Dialogs::information(QStringLiteral("Baixa concluída com sucesso."), QStringLiteral("Atenção"));
    return true;
}

// Gives up the open settlement: the lock drops the cheques and stops the recalculation, then the
// reading puts the stored values back over what was typed.
void TfrmBaixaDeTituloAPagar::btnCancelarClick()
{
    trava(true);
    if (m_titulo)
        leTitulo(m_titulo->value(QStringLiteral("coddebito")).toLongLong());
    Dialogs::information(QStringLiteral("Operação cancelada com sucesso. ") + NadaGravado(), QStringLiteral("Atenção"));
}

// Acts on the list's current row, even when several are marked. The partial payment window does
// its own reading of the title and its own checks.
void TfrmBaixaDeTituloAPagar::BaixaParcial1Click()
{
    const QVariant chave = m_lista->currentKey();
    if (m_quitando || !chave.isValid())
        return;
    if (!Dialogs::question(QStringLiteral("Deseja quitar este título parcialmente?"), QStringLiteral("Atenção")))
        return;
    TfrmBaixaContasPagarParcial parcial(chave.toLongLong(), this);
    parcial.exec();
    // Read again however the window was closed, since the title may also have been changed at
    // another station meanwhile.
    releLista();
}

// Starts one cheque payment for all marked rows. The batch is checked as a whole, and one reason
// for refusal stops it before the payment screen opens.
void TfrmBaixaDeTituloAPagar::BaixarSelecionados1Click()
{
    QList<qint64> chaves;
    QStringList textos;
    // Each marked row is turned into its title key by the list; keys and texts are gathered in the
    // same order.
    for (const QModelIndex &i : DBGrid1->selectionModel()->selectedRows()) {
        chaves << m_lista->keyAt(i.row()).toLongLong();
        textos << QString::number(chaves.last());
    }
    // Keys 12 and 15 give "(12,15)", the form an SQL IN takes; no marked row gives "()". Both
    // members are set before the check, so after a refusal they still hold this selection.
    TitulosSelecionados = QLatin1Char('(') + textos.join(QLatin1Char(',')) + QLatin1Char(')');
    ChavesSelecionadas = chaves;
    const QString motivo = MotivoRecusaLote(chaves);
    if (!motivo.isEmpty()) {
        Dialogs::warning(motivo, QStringLiteral("Atenção"));
        return;
    }
    // The screen is opened by name with only this window as owner, so the titles are not passed in
    // the call; the two public members above hold them.
    ScreenRegistry::open(QStringLiteral("TfrmPagamentoTitulos"), this);
    releLista();
}
