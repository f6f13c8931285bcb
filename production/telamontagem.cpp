/*
 * Edits the component lines of a structure on two tabs: the first picks the parent, the second
 * picks a component, takes a quantity and lists the lines. Generation and level decide, through
 * origem(), which tables the two lists read. escolhePai() sets m_pai and drops any captured
 * component; the quantity box captures m_componente and m_qt; btnInserirClick() writes those
 * captured values, not what the list shows by then. Choosing a parent, inserting and deleting each
 * end by reading the lines again.
 */
#include "telamontagem.h"

#include "linhasgrade.h"

#include "masterdata/telasdepartamento.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "shell/gradelista.h"
#include "shell/searchdialog.h"

#include <QAction>
#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QTimer>

namespace {
// The table, key and unit column where the items of one role live, and the
// kind that `cadprod` marks them with (empty: a register of its own).
struct Origem
{
    QString tabela, chave, unidade, tipo;
};

// Maps generation, level and role to a table. At ProdutoFinal the parents are `cadprod` rows
// marked 'N' and the components rows marked 'I'; at the other level the parents are 'I' and the
// components 'S'. The first generation keeps those two kinds in tables of their own,
// `cadprodinacabado` and `cadmateriaprima`.
Origem origem(Geracao g, Nivel n, bool componente)
{
    const bool inacabado = (n == Nivel::ProdutoFinal) == componente;   // final's component or inacabado's parent
    // Must return before `inacabado` is used: for a final product as parent it is false, the same
    // value as for a raw material.
    if (n == Nivel::ProdutoFinal && !componente)
        return {QStringLiteral("cadprod"), QStringLiteral("codprod"), QStringLiteral("und"), QStringLiteral("N")};
    if (g == Geracao::Atual)
        return {QStringLiteral("cadprod"), QStringLiteral("codprod"), QStringLiteral("und"),
                inacabado ? QStringLiteral("I") : QStringLiteral("S")};
    // The empty `tipo` makes declaraLista() set no `materiaprima` filter on these tables.
    return inacabado ? Origem{QStringLiteral("cadprodinacabado"), QStringLiteral("codprodi"), QStringLiteral("unidade"), {}}
                     : Origem{QStringLiteral("cadmateriaprima"), QStringLiteral("codmateria"), QStringLiteral("unidade"), {}};
}

void declaraLista(SearchList *l, const Origem &o, bool unidade, const QString &prompt)
{
    l->setTable(o.tabela, o.chave);
    l->addColumn(o.chave, QStringLiteral("Código"));
    l->addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    if (unidade)
        l->addColumn(o.unidade, QStringLiteral("Unidade"));
    l->addSearchColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), prompt);
    if (!o.tipo.isEmpty())
        l->setFilter(QStringLiteral("materiaprima = ?"), {o.tipo});
}
} // namespace

TelaMontagem::TelaMontagem(Geracao geracao, Nivel nivel, const Textos &textos, QWidget *owner)
    : TfrmModelo(owner), m_geracao(geracao), m_nivel(nivel)
{
    setObjectName(textos.objeto);
    setWindowTitle(textos.titulo);
    resize(900, 640);

    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    lblHora = new QLabel(Panel1);
    lblHora->setObjectName(QStringLiteral("lblHora"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(btnSair);
    top->addStretch(1);
    top->addWidget(lblHora);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // Only the first generation shows a clock; the direct call fills the label at once instead of
    // after the first second.
    if (geracao == Geracao::Primeira) {
        m_relogio = new QTimer(this);
        m_relogio->setInterval(1000);
        auto mostraHora = [this] { lblHora->setText(QLocale().toString(QTime::currentTime(), QLocale::LongFormat)); };
        connect(m_relogio, &QTimer::timeout, this, mostraHora);
        mostraHora();
        m_relogio->start();
    }

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(PageControl1);

    // "Lista de Produtos"
    tabLista = new QWidget;
    tabLista->setObjectName(QStringLiteral("tabLista"));
    PageControl1->addTab(tabLista, QStringLiteral("Lista de Produtos"));
    listaPais = new SearchList(tabLista);
    declaraLista(listaPais, origem(geracao, nivel, false), textos.unidadeNosPais, textos.promptPais);
    edtPesquisa = listaPais->edtPesquisa;
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    listaPais->DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto *l1 = new QVBoxLayout(tabLista);
    l1->addWidget(listaPais->lblPesquisa);
    l1->addWidget(edtPesquisa);
    l1->addWidget(listaPais->DBGrid1, 1);
    l1->addWidget(listaPais->lblQuantidade);
    connect(listaPais, &SearchList::activated, this, [this](const QVariant &c) { escolhePai(c); });
    connect(listaPais, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });

    // "Montagem"
    tabMontagem = new QWidget;
    tabMontagem->setObjectName(QStringLiteral("tabMontagem"));
    PageControl1->addTab(tabMontagem, QStringLiteral("Montagem"));
    auto *l2 = new QVBoxLayout(tabMontagem);
    lblProduto = new QLabel(QStringLiteral("Montagem do Produto:"), tabMontagem);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    QFont negrito = lblProduto->font();
    negrito.setBold(true);
    lblProduto->setFont(negrito);
    lblProduto->setContextMenuPolicy(Qt::CustomContextMenu);
    // Copied because the menu handler runs after the constructor has returned, when the object
    // behind the `textos` reference may be gone.
    const QStringList acoes = textos.acoesCabecalho;
    connect(lblProduto, &QWidget::customContextMenuRequested, this,
            [this, acoes](const QPoint &p) { MenuAcoesPrincipal(this, lblProduto, p, acoes); });
    l2->addWidget(lblProduto);

    listaComponentes = new SearchList(tabMontagem);
    declaraLista(listaComponentes, origem(geracao, nivel, true), true, textos.promptComponentes);
    edtPesqComponente = listaComponentes->edtPesquisa;
    edtPesqComponente->setObjectName(QStringLiteral("edtPesqComponente"));
    listaComponentes->DBGrid1->setObjectName(QStringLiteral("DBGrid2"));
    l2->addWidget(listaComponentes->lblPesquisa);
    l2->addWidget(edtPesqComponente);
    l2->addWidget(listaComponentes->DBGrid1, 1);
    l2->addWidget(listaComponentes->lblQuantidade);

    auto *painel = new QWidget(tabMontagem);
    auto *form = new QHBoxLayout(painel);
    form->setContentsMargins(0, 0, 0, 0);
    lblCodigo = new QLabel(painel);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    lblDescricao = new QLabel(painel);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    edtQt = new QLineEdit(painel);
    edtQt->setObjectName(QStringLiteral("edtQt"));
    edtQt->setMaximumWidth(120);
    DeclaraCampoNumero(edtQt, RegraNumero::quantidade(), QStringLiteral("Quantidade de Matéria-Prima:"));
    btnInserir = CriaBotao(painel, "btnInserir", QStringLiteral("Inserir"));
    // Stays off until a quantity above 0, a parent and a component are all there; edtQtChange()
    // and edtQtExit() are the two places that turn it on.
    btnInserir->setEnabled(false);
    form->addWidget(new QLabel(QStringLiteral("Código:"), painel));
    form->addWidget(lblCodigo);
    form->addWidget(new QLabel(QStringLiteral("Descrição:"), painel));
    form->addWidget(lblDescricao, 1);
    form->addWidget(new QLabel(QStringLiteral("Quantidade de Matéria-Prima:"), painel));
    form->addWidget(edtQt);
    form->addWidget(btnInserir);
    l2->addWidget(painel);

    auto *titulo = new QLabel(textos.tituloLinhas, tabMontagem);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setFont(negrito);
    l2->addWidget(titulo);
    grdLinhas = new GradeLista(tabMontagem);
    grdLinhas->setObjectName(QStringLiteral("grdLinhas"));
    grdLinhas->setColunas({{QStringLiteral("codigo"), QStringLiteral("Código")},
                           {QStringLiteral("descricao"), textos.colunaDescricao},
                           {QStringLiteral("qt"), QStringLiteral("Qtde"), QStringLiteral("##,##0.0000")},
                           {QStringLiteral("unidade"), QStringLiteral("Unidade")}});
    l2->addWidget(grdLinhas, 1);
    PopupMenu1 = new QMenu(grdLinhas);
    ExcluirItem1 = PopupMenu1->addAction(QStringLiteral("Excluir Item"));
    ExcluirItem1->setObjectName(QStringLiteral("ExcluirItem1"));
    grdLinhas->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdLinhas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(grdLinhas->viewport()->mapToGlobal(p)); });
    connect(ExcluirItem1, &QAction::triggered, this, [this] { ExcluirItemClick(); });

    connect(listaComponentes->DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { mostraCandidato(); });
    AoSairDoCampo(edtQt, [this](QWidget *) { edtQtExit(); });
    // textEdited fires for typing but not for setText(), so the "1" that edtQtExit() fills in does
    // not run edtQtChange().
    connect(edtQt, &QLineEdit::textEdited, this, [this] { edtQtChange(); });
    connect(btnInserir, &QPushButton::clicked, this, [this] { btnInserirClick(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        // The first generation re-reads the lines of the list's current
        // parent each time "Montagem" is shown, so switching tabs by hand
        // also chooses it.
        if (PageControl1->widget(i) == tabMontagem && m_geracao == Geracao::Primeira) {
            // escolhePai() sets m_pai before it switches to this tab, so the handler fired by that
            // switch finds the same key and does not choose again. The lines are read here only
            // when the list's current key differs from m_pai.
            const QVariant atual = listaPais->currentKey();
            if (atual.isValid() && atual != m_pai)
                escolhePai(atual);
        }
    });

    listaPais->refresh();
    listaComponentes->refresh();
    PageControl1->setCurrentWidget(tabLista);
}

void TelaMontagem::DBGrid1DblClick() { listaPais->activateCurrent(); }

// Makes `codigo` the parent whose structure is edited. A code that ItemDoNivel() does not find
// changes nothing: the former parent and its lines stay.
void TelaMontagem::escolhePai(const QVariant &codigo)
{
    ItemEstrutura item;
    if (!ItemDoNivel(m_geracao, m_nivel, false, codigo.toInt(), &item))
        return;
    m_pai = item.codigo;
    // A component captured for the former parent must not be inserted under the new one; the
    // quantity box has to be edited or left again to capture one.
    m_componente = QVariant();
    btnInserir->setEnabled(false);
    lblProduto->setText(QStringLiteral("Montagem do Produto: ") + item.descricao);
    leLinhas();
    PageControl1->setCurrentWidget(tabMontagem);
}

void TelaMontagem::leLinhas()
{
    grdLinhas->limpa();
    if (!m_pai.isValid())
        return;
    QList<QVariantList> linhas;
    // The values must stand in the order of the field names below. `chave` is not a shown column,
    // but ExcluirItemClick() deletes by it.
    for (const LinhaEstrutura &l : LinhasDaEstrutura(m_geracao, m_nivel, m_pai.toInt()))
        linhas << QVariantList{l.chave, l.componente.codigo, l.componente.descricao, l.qt, l.componente.unidade};
    const QList<QSqlRecord> registros = RegistrosDaGrade(
        {QStringLiteral("chave"), QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("qt"),
         QStringLiteral("unidade")},
        linhas);
    grdLinhas->modelo()->setRegistros(registros);
    // A current row from the start gives "Excluir Item" something to act on.
    if (!registros.isEmpty())
        grdLinhas->setCurrentIndex(grdLinhas->model()->index(0, 0));
}

// Only shows the row current in the component list; the component captured in m_componente does
// not follow it.
void TelaMontagem::mostraCandidato()
{
    const QModelIndex i = listaComponentes->DBGrid1->currentIndex();
    lblCodigo->setText(i.isValid() ? listaComponentes->keyAt(i.row()).toString() : QString());
    lblDescricao->setText(i.isValid() ? listaComponentes->valueAt(i.row(), QStringLiteral("descricao")).toString()
                                      : QString());
}

// Turns every point into a comma for the first generation, so there "1.500" is read as "1,500",
// one and a half, and not as a grouped 1500. The current generation passes the trimmed text on as
// typed.
LeituraNumero TelaMontagem::quantidadeLida() const
{
    QString texto = edtQt->text().trimmed();
    // The first generation takes a point as the decimal separator too.
    if (m_geracao == Geracao::Primeira)
        texto.replace(QLatin1Char('.'), QLatin1Char(','));
    return LeQuantidade(texto, QStringLiteral("Quantidade de Matéria-Prima"));
}

// Narrows `ok`: a blank box reads without error but counts as no quantity, so the returned value
// is meaningful only when `ok` is true.
double TelaMontagem::qtDigitada(bool *ok) const
{
    const LeituraNumero lido = quantidadeLida();
    *ok = lido.ok && !lido.vazio;
    return lido.valor;
}

// Runs at each edit and drops the earlier capture first, so the button follows the text now in the
// box. It gives no messages: typing "0" leaves "Inserir" off, going on to "0,5" turns it on, and
// complaints wait for edtQtExit().
void TelaMontagem::edtQtChange()
{
    // A valid quantity typed is enough for "Inserir", with the component
    // current now; leaving the box takes them again.
    btnInserir->setEnabled(false);
    m_componente = QVariant();
    bool ok = false;
    const double qt = qtDigitada(&ok);
    const QVariant componente = listaComponentes->currentKey();
    if (!ok || qt <= 0 || !m_pai.isValid() || !componente.isValid())
        return;
    m_componente = componente;
    m_qt = qt;
    btnInserir->setEnabled(true);
}

void TelaMontagem::edtQtExit()
{
    // A blank box means 1, so merely passing through it with a parent and a component current
    // enables "Inserir" for a quantity of 1.
    if (edtQt->text().trimmed().isEmpty())
        edtQt->setText(QStringLiteral("1"));
    // Disarmed before the checks: each warning below returns with nothing left for
    // btnInserirClick() to add.
    btnInserir->setEnabled(false);
    m_componente = QVariant();
    const LeituraNumero lido = quantidadeLida();
    if (!lido.ok || lido.vazio) {
        Dialogs::warning(lido.ok ? QStringLiteral("Quantidade de Matéria-Prima: \"%1\" não é uma quantidade válida.")
                                       .arg(edtQt->text().trimmed())
                                 : lido.mensagem,
                         QStringLiteral("Atenção"));
        return;
    }
    const double qt = lido.valor;
    if (qt <= 0) {
        Dialogs::warning(QStringLiteral("Quantidade de Matéria-Prima: informe uma quantidade maior que zero."),
                         QStringLiteral("Atenção"));
        return;
    }
    if (!m_pai.isValid()) {
        Dialogs::warning(QStringLiteral("Escolha primeiro o produto na Lista de Produtos."), QStringLiteral("Atenção"));
        return;
    }
    const QVariant componente = listaComponentes->currentKey();
    if (!componente.isValid()) {
        Dialogs::warning(QStringLiteral("Escolha na lista o item a ser usado."), QStringLiteral("Atenção"));
        return;
    }
    // The component and quantity of this moment are the ones "Inserir" adds,
    // whatever row of the list is current by then.
    m_componente = componente;
    m_qt = qt;
    btnInserir->setEnabled(true);
}

void TelaMontagem::btnInserirClick()
{
    if (!m_pai.isValid() || !m_componente.isValid())
        return;
    try {
        InsereComponente(m_geracao, m_nivel, m_pai.toInt(), m_componente.toInt(), m_qt);
    } catch (const RecusaProducao &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        // A refusal leaves the capture and the button as they were, so the same insertion can be
        // tried again.
        return;
    }
    // Disarmed after a success, so a second click does not add the component twice; editing or
    // leaving the quantity box arms it again.
    btnInserir->setEnabled(false);
    m_componente = QVariant();
    leLinhas();
}

void TelaMontagem::ExcluirItemClick()
{
    const QSqlRecord linha = grdLinhas->registroAtual();
    if (linha.isEmpty())
        return;
    if (!Dialogs::question(QStringLiteral("Deseja excluir esse item?"), QStringLiteral("Atenção")))
        return;
    // Deletes by the line's own key, not by the component code in the grid's first column.
    ExcluiComponente(m_nivel, linha.value(QStringLiteral("chave")).toInt());
    leLinhas();
}
