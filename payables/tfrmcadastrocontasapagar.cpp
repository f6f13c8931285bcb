/*
 * Runs the entry screen for payable titles: a person types a new title, changes or deletes an open
 * one, and may pay it in the same save. The state m_estado (Parado, Novo, Alterando) decides which
 * controls answer, while m_coddebito names the title shown and m_lido keeps the row as it was
 * read. Titles arrive through the list, whose current key leads to mostraTitulo; they leave
 * through btnSalvarClick or btnExcluirClick, which hand m_lido on with the request. Choosing a
 * payment kind in cbMoeda goes through a check, then possibly the cheque window, and a chosen leaf
 * starts the save by itself. Refusals come back as Recusa exceptions and are shown as messages.
 */
#include "tfrmcadastrocontasapagar.h"

#include "camposconta.h"
#include "pesquisaspagar.h"
#include "tfrmchdisponiveis.h"
#include "titulospagar.h"

#include "banking/recusa.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/larguracaixa.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/textointeiro.h"
#include "shell/fieldbinding.h"
#include "shell/maskeddateedit.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "till/campovalor.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A tamanho of 0 leaves Qt's own length limit in place. The object name is set so the box can be
// found by name, and the parent owns the box.
QLineEdit *edit(QWidget *pai, const char *nome, int tamanho = 0, bool somenteLeitura = false)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    e->setReadOnly(somenteLeitura);
    return e;
}

// Puts several widgets side by side as one form row. Adding them to the layout moves them from
// their first parent to the new row widget, which owns them from then on.
QWidget *linha(QWidget *pai, std::initializer_list<QWidget *> ws)
{
    auto *w = new QWidget(pai);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget *x : ws)
        l->addWidget(x);
    // The stretch takes the spare width, so the boxes stay together at the left.
    l->addStretch(1);
    return w;
}

// Runs a check each time the person opens a drop-down (click, or the keys
// that open it); a failed check keeps it closed.
class AoAbrirLista : public QObject
{
public:
    // The parent owns the filter; passing the watched combo as parent makes both end together, so
    // the check is not called for a combo that is gone.
    AoAbrirLista(QObject *parent, std::function<bool()> check) : QObject(parent), m_check(std::move(check)) {}

protected:
    // Returning true swallows the event before the combo sees it, which is what keeps the list
    // closed. With a failing check, Alt+Down sets abre and is swallowed; a plain Down leaves abre
    // false, so the check is not even called and the key goes on to the combo.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        bool abre = event->type() == QEvent::MouseButtonPress;
        if (event->type() == QEvent::KeyPress) {
            // The cast is valid only because the event type was tested just before.
            const auto *k = static_cast<QKeyEvent *>(event);
            abre = k->key() == Qt::Key_F4 || k->key() == Qt::Key_Space
                   || (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier));
        }
        if (abre && !m_check())
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> m_check;
};

const QString kSemPreencher = QStringLiteral("Por favor, verifique se algum campo ficou em sem ser preenchido.");

} // namespace

// Builds the widgets, lays them out, connects the signals and only then loads data. That order
// matters: the list's first refresh shows a title through the currentChanged connection, so the
// connection and the fields it fills must exist by then.
TfrmCadastroContasAPagar::TfrmCadastroContasAPagar(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCadastroContasAPagar"));
    setWindowTitle(QStringLiteral("Contas a Pagar"));
    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnAlterar = CriaBotao(Panel1, "btnAlterar", QStringLiteral("Alterar"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnExcluir = CriaBotao(Panel1, "btnExcluir", QStringLiteral("Excluir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnNovo, btnAlterar, btnSalvar, btnCancelar, btnExcluir, btnSair})
        top->addWidget(b);
    top->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tabDetalhes = new QWidget(PageControl1);
    tabDetalhes->setObjectName(QStringLiteral("tabDetalhes"));
    tabRelacao = new QWidget(PageControl1);
    tabRelacao->setObjectName(QStringLiteral("tabRelacao"));
    PageControl1->addTab(tabDetalhes, QStringLiteral("Detalhes"));
    PageControl1->addTab(tabRelacao, QStringLiteral("Relação"));
    (new QVBoxLayout(Panel2))->addWidget(PageControl1);

    QWidget *d = tabDetalhes;
    lblEmpresa = new QLabel(d);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    edtCodDebito = edit(d, "edtCodDebito", 0, true);
    DeclaraCampoNumero(edtCodDebito, RegraNumero::codigoDe(9), QStringLiteral("Código Lançamento:"));
    edtDtLancamento = edit(d, "edtDtLancamento", 0, true);
    edtUsuario = edit(d, "edtUsuario", 0, true);
    edtCodUsuario = edit(d, "edtCodUsuario", 0, true);
    DeclaraCampoNumero(edtCodUsuario, RegraNumero::inteiro(), QStringLiteral("Cód. Usuár.:"));
    edtCodFornec = edit(d, "edtCodFornec", 12);
    btnPesqFornec = CriaBotao(d, "btnPesqFornec", QStringLiteral("..."));
    lblFornecedor = new QLabel(d);
    lblFornecedor->setObjectName(QStringLiteral("lblFornecedor"));
    edtCodConta = edit(d, "edtCodConta", 9);
    // Codes, "0" when left empty: number boxes, named by their rows.
    DeclaraCampoNumero(edtCodFornec, RegraNumero::codigoDe(9), QStringLiteral("Cód. Fornecedor:"));
    DeclaraCampoNumero(edtCodConta, RegraNumero::codigoDe(9), QStringLiteral("Conta Gerencial:"));
    btnPesqConta = CriaBotao(d, "btnPesqConta", QStringLiteral("..."));
    lblConta = new QLabel(d);
    lblConta->setObjectName(QStringLiteral("lblConta"));
    edtHistorico = edit(d, "edtHistorico", 500);
    ForcaMaiusculas(edtHistorico);
    edtDtVencimento = new MaskedDateEdit(d);
    edtDtVencimento->setObjectName(QStringLiteral("edtDtVencimento"));
    lblDataMenor = new QLabel(QStringLiteral("Data Menor que Atual"), d);
    lblDataMenor->setObjectName(QStringLiteral("lblDataMenor"));
    lblDataMenor->setStyleSheet(QStringLiteral("color: red;"));
    lblDataMenor->hide();
    edtValor = edit(d, "edtValor", 20);
    DeclaraCampoNumero(edtValor, RegraNumero::dinheiro(), QStringLiteral("Valor:"));
    rbTipoA = new QRadioButton(QStringLiteral("A"), d);
    rbTipoA->setObjectName(QStringLiteral("rbTipoA"));
    rbTipoB = new QRadioButton(QStringLiteral("B"), d);
    rbTipoB->setObjectName(QStringLiteral("rbTipoB"));
    // Once in the group box the two radio buttons share a parent, so Qt lets only one of them be
    // checked at a time.
    auto *rgTipo = new QGroupBox(QStringLiteral("Tipo:"), d);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    auto *lt = new QHBoxLayout(rgTipo);
    lt->addWidget(rbTipoA);
    lt->addWidget(rbTipoB);
    edtNumNota = edit(d, "edtNumNota", 10);
    DimensionaCaixaTexto(edtNumNota);
    edtDtEmissao = new MaskedDateEdit(d);
    edtDtEmissao->setObjectName(QStringLiteral("edtDtEmissao"));
    edtDuplicata = edit(d, "edtDuplicata", 20);
    ForcaMaiusculas(edtDuplicata);
    DimensionaCaixaTexto(edtDuplicata);
    cbMoeda = new QComboBox(d);
    cbMoeda->setObjectName(QStringLiteral("cbMoeda"));
    lblMoeda = new QLabel(d);
    lblMoeda->setObjectName(QStringLiteral("lblMoeda"));
    auto *grpMoeda = new QGroupBox(QStringLiteral("Moeda a ser utilizada para pagamento:"), d);
    auto *lm = new QHBoxLayout(grpMoeda);
    lm->addWidget(cbMoeda);
    lm->addWidget(lblMoeda, 1);
    cbEmpresa = new QComboBox(d);
    cbEmpresa->setObjectName(QStringLiteral("cbEmpresa"));

    auto *f = new QFormLayout(d);
    f->addRow(lblEmpresa);
    f->addRow(QStringLiteral("Código Lançamento:"), linha(d, {edtCodDebito, new QLabel(QStringLiteral("Data Lançamento:"), d),
                                                               edtDtLancamento}));
    f->addRow(QStringLiteral("Usuário:"), linha(d, {edtUsuario, new QLabel(QStringLiteral("Cód. Usuár.:"), d), edtCodUsuario}));
    f->addRow(QStringLiteral("Cód. Fornecedor:"), linha(d, {edtCodFornec, btnPesqFornec, lblFornecedor}));
    f->addRow(QStringLiteral("Conta Gerencial:"), linha(d, {edtCodConta, btnPesqConta, lblConta}));
    f->addRow(QStringLiteral("Histórico:"), edtHistorico);
    f->addRow(QStringLiteral("Dt. Vencimento:"), linha(d, {edtDtVencimento, lblDataMenor}));
    f->addRow(QStringLiteral("Valor:"), edtValor);
    f->addRow(rgTipo);
    f->addRow(QStringLiteral("Nº Nota"), linha(d, {edtNumNota, new QLabel(QStringLiteral("Dt. Emissão"), d), edtDtEmissao,
                                                   new QLabel(QStringLiteral("Duplicata"), d), edtDuplicata}));
    f->addRow(grpMoeda);
    f->addRow(QStringLiteral("Empresa:"), cbEmpresa);

    // SearchList brings its own search box, grid and count label; this screen places them in the
    // tab's layout and keeps edtPesquisa and DBGrid1 as shortcuts to them.
    m_lista = new SearchList(tabRelacao);
    ListaAbertosPorFornecedor(m_lista);
    m_lista->addColumn(QStringLiteral("coddebito"), QStringLiteral("Débito"));
    m_lista->addColumn(QStringLiteral("dtlancamento"), QStringLiteral("Lançamento"));
    m_lista->addColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"));
    m_lista->addColumn(QStringLiteral("codfornec"), QStringLiteral("Código"));
    m_lista->addColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"));
    m_lista->addColumn(QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    m_lista->addSearchColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"),
                             QStringLiteral("Digite o nome do fornecedor desejado:"), QStringLiteral("dtvencimento"));
    edtPesquisa = m_lista->edtPesquisa;
    DBGrid1 = m_lista->DBGrid1;
    auto *lr = new QVBoxLayout(tabRelacao);
    auto *lp = new QHBoxLayout;
    lp->addWidget(m_lista->lblPesquisa);
    lp->addWidget(edtPesquisa, 1);
    lr->addLayout(lp);
    lr->addWidget(DBGrid1, 1);
    lr->addWidget(m_lista->lblQuantidade);
    // Just one search column is registered, so there is no choice to offer.
    m_lista->cbxPesquisa->hide();

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnPesqFornec, &QPushButton::clicked, this, [this] { pesquisaFornecedor(); });
    connect(btnPesqConta, &QPushButton::clicked, this, [this] { pesquisaConta(); });
    // The activated signal comes from a person's choice and not from code, so the clear() and
    // setCurrentIndex() calls elsewhere in this class do not open the cheque window or start a
    // save.
    connect(cbMoeda, &QComboBox::activated, this, [this](int i) { cbMoedaCloseUp(i); });
    // The check also fills the combo: it is empty until cbMoedaMouseActivate accepts the title and
    // loads the kinds.
    cbMoeda->installEventFilter(new AoAbrirLista(cbMoeda, [this] { return cbMoedaMouseActivate(); }));
    connect(cbEmpresa, &QComboBox::activated, this,
            [this] { lblEmpresa->setText(cbEmpresa->currentText()); });
    connect(m_lista, &SearchList::activated, this, [this] { DBGrid1DblClick(); });
    connect(m_lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    // The edit row is the list's current title: moving in the list (a click,
    // the arrow keys, the supplier filter) shows that title, and "Alterar"
    // and "Excluir" act on it. While a title is typed the list is out of
    // reach (aplicaEstado), so the edit never moves to another title.
    connect(m_lista, &SearchList::currentChanged, this, [this](const QVariant &chave) {
        // A key already shown is not read a second time. This matters after a save, when
        // refreshKeeping puts the list back on the title mostraTitulo has just displayed.
        if (m_estado == Estado::Parado && !(m_coddebito && *m_coddebito == chave.toLongLong()))
            posicionaNoTitulo(chave);
    });
    // Each tab is brought up to date as it is entered, but only at rest: during an edit, reading a
    // title here would overwrite what is being typed.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (m_estado != Estado::Parado)
            return;
        // An invalid QVariant stands for no title to keep when m_coddebito is empty.
        if (PageControl1->currentWidget() == tabRelacao)
            m_lista->refreshKeeping(m_coddebito ? QVariant(*m_coddebito) : QVariant());
        else if (const QVariant chave = m_lista->currentKey(); chave.isValid())
            posicionaNoTitulo(chave);   // read again: shown as stored now
    });
    AoSairDoCampo(edtCodFornec, [this](QWidget *) { edtCodFornecExit(); });
    AoSairDoCampo(edtCodConta, [this](QWidget *) { edtCodContaExit(); });
    AoSairDoCampo(edtDtVencimento, [this](QWidget *) { edtDtVencimentoExit(); });
    // The exit check reports failure and the focus is put back here, so the person stays in the
    // box until the amount is accepted.
    AoSairDoCampo(edtValor, [this](QWidget *) {
        if (!edtValorExit())
            edtValor->setFocus();
    });
    AoSairDoCampo(edtDtEmissao, [this](QWidget *) {
        if (!edtDtEmissaoExit())
            edtDtEmissao->setFocus();
    });

    // The companies must be loaded before the list: showing the first title looks up its CodFilial
    // among the entries of cbEmpresa.
    carregaEmpresas();
    aplicaEstado(Estado::Parado);
    m_lista->refresh();   // the first title becomes the current one and is shown
    btnAlterar->setEnabled(false);
    PageControl1->setCurrentWidget(tabDetalhes);
}

// The label is set by hand at the end because refilling the combo from code does not raise the
// activated signal that normally updates it.
void TfrmCadastroContasAPagar::carregaEmpresas()
{
    cbEmpresa->clear();
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT codempresa, fantasia FROM cadempresa ORDER BY codempresa LIMIT 200")))
        cbEmpresa->addItem(r.value(1).toString(), r.value(0));
    // Company 1 is the preset. If it is not in the list, findData gives -1 and qMax turns that
    // into 0, the first entry.
    cbEmpresa->setCurrentIndex(qMax(0, cbEmpresa->findData(1)));
    lblEmpresa->setText(cbEmpresa->currentText());
}

// The first entry is blank and carries no data; leaving it selected means the title is saved
// without payment. The others carry the pair {codmoeda, tipo}, read back by position in tipoMoeda
// and btnSalvarClick, so the order of the pair must not change.
void TfrmCadastroContasAPagar::carregaMoedas()
{
    cbMoeda->clear();
    cbMoeda->addItem(QString());
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codmoeda, moeda, tipo FROM cadmoeda"
                                                       " WHERE tipo IN ('CP', 'D') ORDER BY moeda")))
        cbMoeda->addItem(r.value(1).toString(), QVariantList{r.value(0), r.value(2)});
}

QString TfrmCadastroContasAPagar::tipoMoeda() const
{
    // The blank entry and an empty combo give an empty list here, hence the size test before
    // at(1). Trimming keeps blanks around a stored code from spoiling the comparisons with "D" and
    // "CP".
    const QVariantList d = cbMoeda->currentData().toList();
    return d.size() == 2 ? d.at(1).toString().trimmed() : QString();
}

// The single place where m_estado changes and the controls follow it. Since "Alterar" depends on
// m_coddebito, callers set or reset that key before calling.
void TfrmCadastroContasAPagar::aplicaEstado(Estado e)
{
    // Set before the tab is disabled below: if the list tab is the current one, Qt switches to the
    // other tab at once, and the currentChanged handler must already see the edit state to leave
    // the fields alone.
    m_estado = e;
    const bool editando = e != Estado::Parado;
    btnNovo->setEnabled(!editando);
    btnAlterar->setEnabled(!editando && m_coddebito.has_value());
    btnSair->setEnabled(!editando);
    btnSalvar->setEnabled(editando);
    btnCancelar->setEnabled(editando);
    // Deleting is reached through "Alterar": the button is off at rest and while a new title is
    // typed.
    btnExcluir->setEnabled(e == Estado::Alterando);
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodFornec, btnPesqFornec, edtCodConta, btnPesqConta, edtHistorico,
                                                       edtDtVencimento, edtValor, rbTipoA, rbTipoB, edtNumNota, edtDtEmissao,
                                                       edtDuplicata, cbMoeda, cbEmpresa})
        w->setEnabled(editando);
    // The list would move the edit row to another title: it waits for
    // Salvar or Cancelar.
    PageControl1->setTabEnabled(PageControl1->indexOf(tabRelacao), !editando);
    // The warning belongs to a date typed in the state being left.
    lblDataMenor->hide();
}

// Empties the typed and displayed values together with m_quitado. It leaves m_coddebito, m_lido,
// m_folha and the two combos as they are, so a caller that changes title must deal with those
// itself.
void TfrmCadastroContasAPagar::limpaCampos()
{
    for (QLineEdit *e : {edtCodDebito, edtDtLancamento, edtUsuario, edtCodUsuario, edtCodFornec, edtCodConta, edtHistorico,
                         static_cast<QLineEdit *>(edtDtVencimento), edtValor, edtNumNota,
                         static_cast<QLineEdit *>(edtDtEmissao), edtDuplicata})
        e->clear();
    lblFornecedor->clear();
    lblConta->clear();
    lblMoeda->clear();
    // One type is thus chosen from the start, and a new title is "A" unless the person picks "B".
    rbTipoA->setChecked(true);
    m_quitado.clear();
}

// Shows the list's title and copes with one that can no longer be read. An invalid key, as from an
// empty list, changes nothing.
void TfrmCadastroContasAPagar::posicionaNoTitulo(const QVariant &chave)
{
    if (!chave.isValid())
        return;
    if (mostraTitulo(chave.toLongLong()))
        return;
    // Gone meanwhile (paid or deleted at another workstation): no other
    // title stays behind the list's row for the buttons.
    m_coddebito.reset();
    // The key is dropped before aplicaEstado runs, so "Alterar" ends up disabled along with the
    // emptied fields.
    limpaCampos();
    aplicaEstado(Estado::Parado);
}

// Reads the row fresh and fills the fields without touching m_estado. The row is fetched before
// anything is cleared, so false means the screen still shows what it did. A tipo other than "B",
// including null, is shown as "A".
bool TfrmCadastroContasAPagar::mostraTitulo(qint64 coddebito)
{
    const auto r = Db::first(QStringLiteral("SELECT * FROM contaspagar WHERE coddebito = ?"), {coddebito});
    if (!r)
        return false;
    limpaCampos();
    m_coddebito = coddebito;
    // What "Salvar" of a change compares with the row, under lock.
    m_lido = TituloNaTela{coddebito, *r};
    // QSqlRecord finds fields by name without regard to case, so "Usuario" and "codfornec" may be
    // spelled differently from the table's columns.
    const auto v = [&r](const char *c) { return r->value(QLatin1String(c)); };
    edtCodDebito->setText(v("coddebito").toString());
    edtDtLancamento->setText(v("dtlancamento").toDate().toString(QStringLiteral("dd/MM/yyyy")));
    edtUsuario->setText(v("Usuario").toString());
    edtCodUsuario->setText(v("CodUsuario").toString());
    edtCodFornec->setText(v("codfornec").toString());
    lblFornecedor->setText(NomeFornecedor(edtCodFornec->text()));
    edtCodConta->setText(v("codconta").toString());
    lblConta->setText(DescricaoContaGerencial(edtCodConta->text()));
    edtHistorico->setText(v("historico").toString());
    edtDtVencimento->setDate(v("dtvencimento").toDate());
    edtValor->setText(FormatFloat(QStringLiteral("##,##0.00"), v("valor").toDouble()));
    (v("tipo").toString() == QLatin1String("B") ? rbTipoB : rbTipoA)->setChecked(true);
    edtNumNota->setText(v("numnota").toString());
    edtDtEmissao->setDate(v("dtemissaonf").toDate());
    edtDuplicata->setText(v("Duplicata").toString());
    const int empresa = cbEmpresa->findData(v("CodFilial").toInt());
    if (empresa >= 0)
        cbEmpresa->setCurrentIndex(empresa);
    // Kept apart from the fields because "Alterar" and "Excluir" test it for "S" before they act.
    m_quitado = v("quitado").toString();
    return true;
}

void TfrmCadastroContasAPagar::btnNovoClick()
{
    carregaEmpresas();
    limpaCampos();
    // With no key, btnSalvarClick passes no earlier row, which makes the save a new title. m_lido
    // may still hold the last title read, so it must not be used without testing m_coddebito.
    m_coddebito.reset();
    m_folha.reset();
    cbMoeda->clear();
    // The state changes before the tab does. At rest, moving to the details tab would read the
    // list's current title into the fields just emptied.
    aplicaEstado(Estado::Novo);
    PageControl1->setCurrentWidget(tabDetalhes);
    edtDtLancamento->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    edtUsuario->setText(Session::NomeUsuario);
    edtCodUsuario->setText(Session::CodUsuario);
    edtCodFornec->setFocus();
}

// The paid test uses m_quitado from the last read, so it can be out of date; the row kept in
// m_lido goes along with the save for that reason.
void TfrmCadastroContasAPagar::btnAlterarClick()
{
    if (!m_coddebito)
        return;
    if (m_quitado == QLatin1String("S")) {
        Dialogs::error(QStringLiteral("Não posso fazer essa alteração pelo fato desse lançamento já está baixado."),
                       QStringLiteral("Atenção!"));
        return;
    }
    // A change starts with no payment kind and no cheque leaf, so it pays nothing unless a kind is
    // chosen again.
    m_folha.reset();
    cbMoeda->clear();
    aplicaEstado(Estado::Alterando);
    PageControl1->setCurrentWidget(tabDetalhes);
}

void TfrmCadastroContasAPagar::pesquisaFornecedor()
{
    TfrmPesquisaFornecedores p(this);
    // The callback writes code and name together, so the label matches the box without waiting for
    // the box to be left. The window lives only within this method and exec() blocks, so capturing
    // this is sound.
    p.setCallback([this](const QVariant &c) {
        edtCodFornec->setText(c.toString());
        lblFornecedor->setText(NomeFornecedor(c.toString()));
    });
    p.exec();
}

void TfrmCadastroContasAPagar::pesquisaConta()
{
    TfrmPesquisaContaGerencial p(this);
    p.setCallback([this](const QVariant &c) {
        edtCodConta->setText(c.toString());
        lblConta->setText(DescricaoContaGerencial(c.toString()));
    });
    p.exec();
}

// An empty box becomes "0" and is looked up like a typed code; an empty name means not found and
// offers the search. Answering no keeps the code as typed.
void TfrmCadastroContasAPagar::edtCodFornecExit()
{
    if (m_estado == Estado::Parado)
        return;
    if (edtCodFornec->text().trimmed().isEmpty())
        edtCodFornec->setText(QStringLiteral("0"));
    lblFornecedor->setText(NomeFornecedor(edtCodFornec->text()));
    if (lblFornecedor->text().isEmpty()
        && Dialogs::question(QStringLiteral("Não foi encontrada esse fornecedor em nossos registros, deseja procurar em uma"
                                            " lista?"),
                             QStringLiteral("Atenção")))
        pesquisaFornecedor();
}

// Works as edtCodFornecExit does, for the management account: empty becomes "0", and an empty
// description offers the search.
void TfrmCadastroContasAPagar::edtCodContaExit()
{
    if (m_estado == Estado::Parado)
        return;
    if (edtCodConta->text().trimmed().isEmpty())
        edtCodConta->setText(QStringLiteral("0"));
    lblConta->setText(DescricaoContaGerencial(edtCodConta->text()));
    if (lblConta->text().isEmpty()
        && Dialogs::question(QStringLiteral("Não foi encontrada essa conta em nossos registros, deseja procurar em uma"
                                            " lista?"),
                             QStringLiteral("Atenção")))
        pesquisaConta();
}

// Today itself gives no warning: if today is 10/03, then 09/03 beeps and shows the label while
// 10/03 hides it. A blank or invalid date hides it too and is left to the save to judge.
void TfrmCadastroContasAPagar::edtDtVencimentoExit()
{
    const QDate d = edtDtVencimento->date();
    // A past due date is accepted; the label only warns.
    if (d.isValid() && d < Clock::today()) {
        QApplication::beep();
        lblDataMenor->show();
    } else {
        lblDataMenor->hide();
    }
}

// Text that cannot be read as money gets the reader's own message; a readable zero or negative
// amount gets the one below. At rest nothing is checked, so leaving a field of a displayed title
// raises no question.
bool TfrmCadastroContasAPagar::edtValorExit()
{
    if (m_estado == Estado::Parado)
        return true;
    const LeituraNumero v = LeDinheiro(edtValor->text(), QStringLiteral("Valor"));
    if (!v.ok) {
        Dialogs::warning(v.mensagem);
        return false;
    }
    if (v.valor > 0)
        return true;
    Dialogs::warning(QStringLiteral("Por favor, digite um valor real válido."));
    return false;
}

// The issue date is optional, so blank passes. Today is the latest date accepted; tomorrow is
// refused, with a message different from the one for an invalid date.
bool TfrmCadastroContasAPagar::edtDtEmissaoExit()
{
    if (m_estado == Estado::Parado || edtDtEmissao->isBlank())
        return true;
    const QDate d = edtDtEmissao->date();
    if (d.isValid() && d <= Clock::today())
        return true;
    Dialogs::warning(d.isValid() ? QStringLiteral("Foi digitada uma data maior que a atual, por favor, corrija")
                                 : QStringLiteral("O campo Dt. Emissão não tem uma data válida."));
    return false;
}

// Collects what the cheque window starts with. The due date goes in as the payment date, whereas
// the cheque's issue date is today.
UsoFolha TfrmCadastroContasAPagar::sugestaoFolha() const
{
    UsoFolha u;
    u.dtPagamento = edtDtVencimento->date();
    u.dtEmissaoCheque = Clock::today();
    u.historico = edtHistorico->text().trimmed();
    u.favorecido = CortaInteiro(lblFornecedor->text(), 80);
    // The ok flag is not looked at here because the amount was tested when the list of kinds was
    // opened.
    u.valor = LeDinheiro(edtValor->text(), QStringLiteral("Valor")).valor;
    u.usuarioPagamento = Session::NomeUsuario;
    u.codUsuarioPagamento = Session::CodUsuario.toInt();
    return u;
}

// The checks run in order and the first failure ends them, so one message appears at a time.
// Success loads the kinds and returns true, which lets the event filter pass the click or key on
// to the combo.
bool TfrmCadastroContasAPagar::cbMoedaMouseActivate()
{
    // Clearing the combo also drops a kind chosen earlier, so a later "Salvar" does not pay with
    // it. Returning false lets each check refuse in one statement.
    const auto recusa = [this](const QString &m) {
        Dialogs::warning(m);
        cbMoeda->clear();
        lblMoeda->clear();
        return false;
    };
    // The list offers a kind only once the title is complete enough to be paid.
    if (ContaCaracteres(edtDtVencimento->text().remove(QLatin1Char('/')).trimmed()) < 5)
        return recusa(QStringLiteral("Por favor, informe uma data para pagamento."));
    // Zero and negative amounts are refused along with unreadable ones, as on leaving the box.
    if (const LeituraNumero v = LeDinheiro(edtValor->text(), QStringLiteral("Valor")); !v.ok || v.valor <= 0)
        return recusa(QStringLiteral("Por favor, informe um valor para o pagamento."));
    if (NomeFornecedor(edtCodFornec->text()).isEmpty())
        return recusa(QStringLiteral("Por favor, informe um fornecedor para o pagamento."));
    if (DescricaoContaGerencial(edtCodConta->text()).isEmpty())
        return recusa(QStringLiteral("Por favor, informe uma conta para o pagamento."));
    if (ContaCaracteres(edtHistorico->text().trimmed()) < 5)
        return recusa(QStringLiteral("Por favor, informe um histórico para o pagamento."));
    // Reloading puts the combo back on its blank entry, so the kind has to be chosen anew each
    // time the list is opened.
    carregaMoedas();
    return true;
}

// Acts on the kind just chosen: "D" only waits for "Salvar", while "CP" opens the cheque window
// and saves as soon as a leaf is picked. The type comes from the current entry's data, so the
// index is not needed.
void TfrmCadastroContasAPagar::cbMoedaCloseUp(int index)
{
    Q_UNUSED(index);
    // A leaf belongs to one choice of kind; without this, choosing again could carry the former
    // leaf along.
    m_folha.reset();
    lblMoeda->setText(cbMoeda->currentText());
    const QString tipo = tipoMoeda();
    if (tipo == QLatin1String("D")) {
        edtDtVencimento->setEnabled(true);
    } else if (tipo == QLatin1String("CP")) {
        Dialogs::information(QStringLiteral("Foi selecionado a forma de pagamento de CHEQUE PRÓPRIO, por favor, selecione"
                                            " os cheques a serem utilizados e selecione os prazos."),
                             QStringLiteral("Atenção"));
        TfrmCHDisponiveis ch(sugestaoFolha(), this);
        ch.exec();
        // The leaf was offered for this due date, so the date is closed to typing; it opens again
        // below if no leaf was chosen.
        edtDtVencimento->setEnabled(false);
        if (!ch.folhaEscolhida()) {
            // Closing the list without a leaf pays nothing and saves nothing.
            cbMoeda->setCurrentIndex(0);
            lblMoeda->clear();
            edtDtVencimento->setEnabled(true);
            Dialogs::warning(QStringLiteral("Nenhum cheque foi escolhido: o título não foi salvo nem pago."));
            return;
        }
        // The leaf must be stored before the save, which reads it from m_folha. If the save is
        // refused, leaf and kind stay in place, and "Salvar" can be tried again without reopening
        // the cheque window.
        m_folha = ch.folhaEscolhida();
        btnSalvarClick();
    }
}

// All five required boxes are coloured together, whichever is empty; false restores the normal
// style.
void TfrmCadastroContasAPagar::marcaObrigatorios(bool faltando)
{
    for (QLineEdit *e : {edtCodFornec, static_cast<QLineEdit *>(edtDtVencimento), edtValor, edtHistorico, edtCodConta})
        e->setStyleSheet(faltando ? QStringLiteral("background-color: aqua;") : QString());
}

// Reads the fields into a TituloPagar, adds the payment if a kind is chosen, and stores both in
// one call. It returns false with the edit still open, so the person can correct and try again.
// Nothing is stored before every field has been read.
bool TfrmCadastroContasAPagar::btnSalvarClick()
{
    if (m_estado == Estado::Parado)
        return false;
    // This test looks only for empty boxes; the readers further down judge the content and stop at
    // the first one they refuse.
    if (edtCodFornec->text().trimmed().isEmpty() || edtDtVencimento->isBlank() || edtValor->text().trimmed().isEmpty()
        || edtHistorico->text().trimmed().isEmpty() || edtCodConta->text().trimmed().isEmpty()) {
        Dialogs::warning(kSemPreencher);
        marcaObrigatorios(true);
        return false;
    }
    TituloPagar t;
    qint64 n = 0;
    if (!LeInteiroCampo(edtCodFornec, QStringLiteral("Cód. Fornecedor"), n))
        return false;
    t.codfornec = n;
    if (!LeInteiroCampo(edtCodConta, QStringLiteral("Conta Gerencial"), n))
        return false;
    // The box takes at most 9 characters, so the largest code is 999999999, which fits an int.
    t.codconta = int(n);
    if (!LeDataCampo(edtDtVencimento, QStringLiteral("Dt. Vencimento"), t.dtvencimento))
        return false;
    if (!LeValorCampo(edtValor, QStringLiteral("Valor"), t.valor))
        return false;
    if (!LeInteiroCampo(edtNumNota, QStringLiteral("Nº Nota"), n))
        return false;
    t.numnota = int(n);
    // A blank issue date is allowed and leaves t.dtemissaonf as TituloPagar initialised it.
    if (!edtDtEmissao->isBlank() && !LeDataCampo(edtDtEmissao, QStringLiteral("Dt. Emissão"), t.dtemissaonf))
        return false;
    t.historico = edtHistorico->text();
    t.duplicata = edtDuplicata->text();
    t.tipo = rbTipoB->isChecked() ? QStringLiteral("B") : QStringLiteral("A");
    t.codfilial = cbEmpresa->currentData().toInt();
    // Stays empty when no kind is selected, and the title is then saved without payment.
    std::optional<PagamentoNaEntrada> pagamento;
    const QString tipo = tipoMoeda();
    if (tipo == QLatin1String("D") || tipo == QLatin1String("CP")) {
        PagamentoNaEntrada p;
        p.moeda = cbMoeda->currentData().toList().at(0).toInt();
        // Only "CP" carries a cheque leaf; for "D" the folha member keeps its initial value.
        if (tipo == QLatin1String("CP"))
            p.folha = m_folha;
        pagamento = p;
    }
    qint64 chave = 0;
    try {
        // The presence of m_coddebito, not of m_lido, separates a change from a new title: a new
        // one passes nullopt even when an earlier title's row is still in m_lido.
        chave = SalvaTituloPagar(m_coddebito ? m_lido : std::nullopt, t, pagamento);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem());
        return false;
    }
    marcaObrigatorios(false);
    // A kind chosen pays this save only: a later change of the title is not
    // paid again behind the person's back.
    m_folha.reset();
    cbMoeda->clear();
    // The key is stored before aplicaEstado so that "Alterar" is enabled, and before the list is
    // refreshed so that its currentChanged handler recognises the title as already shown.
    m_coddebito = chave;
    aplicaEstado(Estado::Parado);
    // Reading the title again replaces m_lido with the row as just stored; a second change would
    // otherwise be compared with the old one.
    mostraTitulo(chave);
    m_lista->refreshKeeping(chave);
    Dialogs::information(QStringLiteral("O registro foi salvo com sucesso."), QStringLiteral("Informação"));
    return true;
}

// m_coddebito tells the two cases apart: a change still has its key, and reading that title again
// drops what was typed, while btnNovoClick emptied the key, so a cancelled new title falls back to
// the list.
void TfrmCadastroContasAPagar::btnCancelarClick()
{
    m_folha.reset();
    cbMoeda->clear();
    marcaObrigatorios(false);
    aplicaEstado(Estado::Parado);
    // Back on the list's current title (a new one was never stored).
    if (m_coddebito)
        mostraTitulo(*m_coddebito);
    else if (const QVariant chave = m_lista->currentKey(); chave.isValid())
        posicionaNoTitulo(chave);
    else
        limpaCampos();
    Dialogs::information(QStringLiteral("Procedimento cancelado com sucesso."), QStringLiteral("Atenção!"));
}

void TfrmCadastroContasAPagar::btnExcluirClick()
{
    // The edit ends here whatever follows: after a refusal or a "no", the person must press
    // "Alterar" again to go on.
    aplicaEstado(Estado::Parado);
    if (!m_coddebito)
        return;
    if (m_quitado == QLatin1String("S")) {
        Dialogs::error(QStringLiteral("Este título já está pago, não posso excluir!"), QStringLiteral("Atenção"));
        return;
    }
    if (!Dialogs::question(QStringLiteral("Tem certeza de que deseja excluir o lançamento?"), QStringLiteral("Atenção"))) {
        // Fields may have been changed before "Excluir" was pressed; reading the title again shows
        // the stored values.
        mostraTitulo(*m_coddebito);
        Dialogs::information(QStringLiteral("A operação foi abortada com sucesso."), QStringLiteral("Atenção"));
        return;
    }
    // Copied because m_coddebito is reset before the list is refreshed with this key.
    const qint64 excluido = *m_coddebito;
    try {
        if (!m_lido)
            return;
        // The whole row as read is passed, not just the key, as in the save of a change.
        ExcluiTituloPagar(*m_lido);
    } catch (const Recusa &r) {
        Dialogs::error(r.mensagem(), QStringLiteral("Atenção"));
        return;
    }
    m_coddebito.reset();
    limpaCampos();
    aplicaEstado(Estado::Parado);
    // Nothing is current once the title is gone: the next one is chosen in
    // the list, never put in its place unseen.
    m_lista->refreshKeeping(excluido);
    Dialogs::information(QStringLiteral("Registro excluído com sucesso."), QStringLiteral("Atenção"));
}

// Opens the chosen title in the details tab. During an edit the double click is ignored, which
// protects the typed values.
void TfrmCadastroContasAPagar::DBGrid1DblClick()
{
    if (m_estado != Estado::Parado)
        return;
    const QVariant chave = m_lista->currentKey();
    if (!chave.isValid())
        return;
    // Runs before aplicaEstado because it sets m_coddebito, on which the enabling of "Alterar"
    // depends.
    mostraTitulo(chave.toLongLong());
    aplicaEstado(Estado::Parado);
    PageControl1->setCurrentWidget(tabDetalhes);
}
