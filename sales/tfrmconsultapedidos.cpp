/*
 * Shows the orders, quotes and services that match a set of filters, and prints, deletes or
 * converts the selected one. The fields are gathered into a FiltroConsulta, from which the SQL for
 * the list and its totals is built; the last accepted filter stays in m_filtro for the later
 * pages. The grid holds only the pages read so far, and reaching the end of the scroll reads the
 * next. What a row offers follows its status: O for a quote, V for a sale, S for a service.
 * Converting a quote goes through the instalment plan dialog, which is handed this screen.
 */
#include "tfrmconsultapedidos.h"

#include "gruporadios.h"
#include "imprimeconsulta.h"
#include "imprimevenda.h"
#include "pedidovenda.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/larguracaixa.h"
#include "platform/numbers.h"
#include "shell/fieldbinding.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "till/tfrmparcelamentocaixa.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <limits>

namespace {

// Puts a titled box of radios in one cell of the grid layout. The box takes prefixo as its object
// name, marcado is the option checked at the start, and porLinha left at 0 leaves the arrangement
// to GrupoDeRadios.
QButtonGroup *grupo(QWidget *parent, QGridLayout *grade, int linha, int coluna, const QString &titulo,
                    const QStringList &itens, const QString &prefixo, int marcado, int porLinha = 0)
{
    auto *caixa = new QGroupBox(titulo, parent);
    caixa->setObjectName(prefixo);
    QButtonGroup *g = GrupoDeRadios(caixa, itens, prefixo, marcado, porLinha);
    grade->addWidget(caixa, linha, coluna);
    return g;
}

QLineEdit *legenda(QWidget *parent, const QColor &cor, const QString &texto)
{
    auto *e = new QLineEdit(texto, parent);
    e->setReadOnly(true);
    e->setFrame(false);
    e->setStyleSheet(QStringLiteral("background:%1; color:white;").arg(cor.name()));
    e->setMaximumWidth(90);
    // Its caption shown whole.
    e->setMaxLength(int(texto.size()));
    DimensionaCaixaTexto(e);
    return e;
}

} // namespace

TfrmConsultaPedidos::TfrmConsultaPedidos(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmConsultaPedidos"));
    setWindowTitle(QStringLiteral("Consulta de Pedidos"));
    resize(1100, 680);

    btnPesquisar = CriaBotao(Panel1, "btnPesquisar", QStringLiteral("Pesquisar"));
    SpeedButton2 = CriaBotao(Panel1, "SpeedButton2", QStringLiteral("Imprimir Pedido"));
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir Relatório"));
    SpeedButton1 = CriaBotao(Panel1, "SpeedButton1", QStringLiteral("Sair"));
    auto *barra = new QHBoxLayout(Panel1);
    barra->addWidget(btnPesquisar);
    barra->addWidget(SpeedButton2);
    barra->addWidget(btnImprimir);
    barra->addStretch(1);
    barra->addWidget(SpeedButton1);

    // Five filter groups of radios side by side are wider than a laptop
    // screen: three on the first row, two and the seller on the second; the
    // two of four options two a line (one line of four passed the width at
    // a large desktop font).
    auto *filtros = new QGridLayout;
    auto *periodo = new QHBoxLayout;
    d1 = new MaskedDateEdit(Panel2);
    d1->setObjectName(QStringLiteral("d1"));
    d2 = new MaskedDateEdit(Panel2);
    d2->setObjectName(QStringLiteral("d2"));
    periodo->addWidget(d1);
    periodo->addWidget(new QLabel(QStringLiteral("a"), Panel2));
    periodo->addWidget(d2);
    auto *texto = new QVBoxLayout;
    texto->addWidget(new QLabel(QStringLiteral("Digite o período dos pedidos:"), Panel2));
    texto->addLayout(periodo);
    Label4 = new QLabel(QStringLiteral("Nome do Cliente:"), Panel2);
    Label4->setObjectName(QStringLiteral("Label4"));
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    texto->addWidget(Label4);
    texto->addWidget(Edit1);
    filtros->addLayout(texto, 0, 0, 2, 1);
    // In all five groups the order of the titles is part of the logic: filtro() casts the checked
    // id to an enum of FiltroConsulta, so an option moved here needs its enum value moved too.
    RadioGroup1 = grupo(Panel2, filtros, 0, 1, QStringLiteral("Filtro:"),
                        {QStringLiteral("Cliente"), QStringLiteral("Pedido"), QStringLiteral("Fantasia")},
                        QStringLiteral("RadioGroup1"), 0);
    RadioGroup2 = grupo(Panel2, filtros, 0, 2, QStringLiteral("Filtro Faturamento:"),
                        {QStringLiteral("Faturados"), QStringLiteral("Não Faturados "), QStringLiteral("Todos")},
                        QStringLiteral("RadioGroup2"), 2);
    RadioGroup3 = grupo(Panel2, filtros, 0, 3, QStringLiteral("Tipo de Pedido:"),
                        {QStringLiteral("Interno"), QStringLiteral("Externo"), QStringLiteral("Pré-Venda"),
                         QStringLiteral("Todos")},
                        QStringLiteral("RadioGroup3"), 3, 2);
    RadioGroup4 = grupo(Panel2, filtros, 1, 1, QStringLiteral("Filto Por Operação"),
                        {QStringLiteral("   Orçamento"), QStringLiteral("   Venda"), QStringLiteral("   Serviço"),
                         QStringLiteral("   Todos")},
                        QStringLiteral("RadioGroup4"), 3, 2);
    RadioGroup5 = grupo(Panel2, filtros, 1, 2, QStringLiteral("Tipo de Venda:"),
                        {QStringLiteral("Bruto"), QStringLiteral("Não-Bruto"), QStringLiteral("Todas")},
                        QStringLiteral("RadioGroup5"), 2);
    auto *vendedor = new QVBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("Filtrar por Vendedor"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DBLookupComboBox1 = new QComboBox(Panel2);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    // Lists the staff marked as receiving commission, by nickname or, when that is null, by name.
    // The code goes in as item data, which is what filtro() reads back.
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codfunc, IFNULL(Apelido, nome) AS nome2 FROM cadfunc"
                                                       " WHERE recebecomissao = 'S' ORDER BY nome2")))
        DBLookupComboBox1->addItem(r.value(1).toString(), r.value(0));
    vendedor->addWidget(CheckBox1);
    vendedor->addWidget(DBLookupComboBox1);
    auto *cores = new QHBoxLayout;
    cores->addWidget(legenda(Panel2, kTextoOrcamento, QStringLiteral("Orçamento")));
    cores->addWidget(legenda(Panel2, kTextoVenda, QStringLiteral("Venda")));
    cores->addWidget(legenda(Panel2, kTextoServico, QStringLiteral("Serviço")));
    vendedor->addLayout(cores);
    filtros->addLayout(vendedor, 1, 3);

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("numped"), QStringLiteral("Pedido/OS")},
                         {QStringLiteral("dtpedido"), QStringLiteral("Dt.Pedido")},
                         {QStringLiteral("codcli"), QStringLiteral("Código")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("fantasia"), QStringLiteral("Fantasia")},
                         {QStringLiteral("vlliquido"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
    // Billed rows on blue; the text tells the operation. The blue of a
    // billed row is pale and the texts dark, so that a billed sale is not
    // blue on blue.
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        ModeloLista::Cores c;
        // The order of the two tests matters: billing sets the background and a black text, then
        // the status replaces the text colour. A billed row with an unknown status therefore stays
        // black on the billed background.
        if (!r.value(QStringLiteral("dtfatura")).isNull()) {
            c.fundo = kFundoFaturado;
            c.texto = QColor(Qt::black);
        }
        const QString status = r.value(QStringLiteral("status")).toString().trimmed();
        if (status == QLatin1String("O"))
            c.texto = kTextoOrcamento;
        else if (status == QLatin1String("V"))
            c.texto = kTextoVenda;
        else if (status == QLatin1String("S"))
            c.texto = kTextoServico;
        return c;
    });
    Label5 = new QLabel(Panel2);
    Label5->setObjectName(QStringLiteral("Label5"));
    lblQuantidade = new QLabel(Panel2);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    lblTotal = new QLabel(Panel2);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(Label5);
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Quantidade:"), Panel2));
    rodape->addWidget(lblQuantidade);
    rodape->addWidget(new QLabel(QStringLiteral("Total:"), Panel2));
    rodape->addWidget(lblTotal);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addLayout(filtros);
    corpo->addWidget(DBGrid1, 1);
    corpo->addLayout(rodape);

    // These actions are shared by the menus. The plain printing entries all lead to
    // ImprimirPedido, which picks the document by the row's status and not by the title clicked.
    const auto excluir = [this] { ExcluirClick(); };
    const auto pedido = [this] { ImprimirPedido(); };
    const auto foto = [this] { ImprimirComFoto(); };
    PopupMenu1 = criaMenu("PopupMenu1", {{QStringLiteral("Imprimir Orçamento"), pedido},
                                         {QStringLiteral("Imprimir Vendas"), pedido},
                                         {QStringLiteral("Imprimir Serviços"), pedido},
                                         {QStringLiteral("-"), {}},
                                         {QStringLiteral("Excluir"), excluir}});
    PopupMenu3 = criaMenu("PopupMenu3", {{QStringLiteral("Imprimir Orçamento"), pedido},
                                         {QStringLiteral("Imprimir Orçamento Com Foto"), foto},
                                         {QStringLiteral("Tornar Venda"), [this] { ornarVenda1Click(); }},
                                         {QStringLiteral("-"), {}},
                                         {QStringLiteral("Excluir"), excluir}});
    // Taken by position, counted from 0 with separators included, so an entry added above "Tornar
    // Venda" would shift it.
    ornarVenda1 = PopupMenu3->actions().at(2);
    ornarVenda1->setObjectName(QStringLiteral("ornarVenda1"));
    PopupMenu4 = criaMenu("PopupMenu4", {{QStringLiteral("Imprimir Vendas"), pedido},
                                         {QStringLiteral("Imprimir Vendas Com Foto"), foto},
                                         {QStringLiteral("-"), {}},
                                         {QStringLiteral("Excluir"), excluir}});
    PopupMenu2 = criaMenu("PopupMenu2", {{QStringLiteral("Imprimir Serviços"), pedido},
                                         {QStringLiteral("-"), {}},
                                         {QStringLiteral("Excluir"), excluir}});
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { menuDaLinha()->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { ImprimirPedido(); });
    // The end of the scroll asks for the next page; carregaMais ignores the call once all the rows
    // are read.
    connect(DBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v == DBGrid1->verticalScrollBar()->maximum())
            carregaMais();
    });

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { Pesquisa(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { ImprimirPedido(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Pesquisa(); });
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    for (QButtonGroup *g : {RadioGroup2, RadioGroup3, RadioGroup4, RadioGroup5})
        connect(g, &QButtonGroup::idClicked, this, [this] { Pesquisa(); });
    // Unlike toggled, clicked is not emitted by setChecked, so travaVendedor can check the box
    // without starting a search.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { Pesquisa(); });

    // Opened on the 20th, the period runs from the 10th to the 20th. Both dates must be set before
    // the first search, which refuses an invalid period.
    d1->setDate(Clock::today().addDays(-10));
    d2->setDate(Clock::today());
    // The seller is locked before the first search; the other way round, the opening list would
    // show other sellers' orders too.
    travaVendedor();
    Pesquisa();
}

// A screen deleted while shown (its owner closing) hides its children as
// the base classes are destroyed; the scroll that reads the next page must
// not call into this part of the screen, already gone by then.
TfrmConsultaPedidos::~TfrmConsultaPedidos()
{
    // The grid still exists here, since child widgets are deleted later, by the QWidget
    // destructor. Only the connections from the scroll bar to this screen are cut.
    DBGrid1->verticalScrollBar()->disconnect(this);
}

QMenu *TfrmConsultaPedidos::criaMenu(const char *nome, const QList<std::pair<QString, std::function<void()>>> &itens)
{
    auto *m = new QMenu(DBGrid1);
    m->setObjectName(QLatin1String(nome));
    for (const auto &[titulo, acao] : itens) {
        // A title of "-" stands for a separator, and its empty action is never connected; calling
        // an empty std::function would throw.
        if (titulo == QLatin1String("-")) {
            m->addSeparator();
            continue;
        }
        QAction *a = m->addAction(titulo);
        connect(a, &QAction::triggered, this, acao);
    }
    return m;
}

void TfrmConsultaPedidos::travaVendedor()
{
    // A seller sees his own orders only.
    if (Session::CodFuncionario.isEmpty())
        return;
    const auto vendedor = Db::first(QStringLiteral("SELECT codfunc, IFNULL(Apelido, nome) FROM cadfunc"
                                                   " WHERE codfunc = ? AND recebecomissao = 'S'"),
                                    {Session::CodFuncionario});
    // An employee who does not receive commission is not found by the query and is left unlocked
    // too.
    if (!vendedor)
        return;
    // The list is cut down to this one seller. Adding an item to an emptied combo box makes it
    // current, which filtro() needs before it applies the seller.
    DBLookupComboBox1->clear();
    DBLookupComboBox1->addItem(vendedor->value(1).toString(), vendedor->value(0));
    CheckBox1->setChecked(true);
    CheckBox1->setEnabled(false);
    DBLookupComboBox1->setEnabled(false);
    m_vendedorTravado = true;
}

void TfrmConsultaPedidos::CheckBox1Click()
{
    // With the seller locked the list stays disabled whatever the box says.
    DBLookupComboBox1->setEnabled(CheckBox1->isChecked() && !m_vendedorTravado);
    Pesquisa();
}

void TfrmConsultaPedidos::RadioGroup1Click()
{
    static const QStringList rotulos{QStringLiteral("Nome do Cliente:"), QStringLiteral("Número do Pedido:"),
                                     QStringLiteral("Nome Fatasia:")};
    Label4->setText(rotulos.value(RadioGroup1->checkedId()));
    // Gives one search per click: clearing a filled box emits textChanged, which already searches,
    // while clearing an empty one emits nothing and needs the direct call.
    if (Edit1->text().isEmpty())
        Pesquisa();
    else
        Edit1->clear();
}

FiltroConsulta TfrmConsultaPedidos::filtro() const
{
    FiltroConsulta f;
    f.de = d1->date();
    f.ate = d2->date();
    // checkedId is -1 when no radio is checked; qMax turns that into option 0 before the cast,
    // here and in the groups below.
    f.texto = FiltroConsulta::Texto(qMax(0, RadioGroup1->checkedId()));
    f.digitado = Edit1->text();
    f.faturamento = FiltroConsulta::Faturamento(qMax(0, RadioGroup2->checkedId()));
    f.tipo = FiltroConsulta::Tipo(qMax(0, RadioGroup3->checkedId()));
    f.operacao = FiltroConsulta::Operacao(qMax(0, RadioGroup4->checkedId()));
    f.bruto = FiltroConsulta::Bruto(qMax(0, RadioGroup5->checkedId()));
    if (CheckBox1->isChecked() && DBLookupComboBox1->currentIndex() >= 0)
        f.vendedor = DBLookupComboBox1->currentData().toInt();
    return f;
}

bool TfrmConsultaPedidos::Pesquisa()
{
    const FiltroConsulta f = filtro();
    // A refused period empties the grid and leaves m_filtro and the report labels as they were;
    // false tells btnImprimirClick not to print.
    if (!f.de.isValid() || !f.ate.isValid()) {
        Dialogs::warning(QStringLiteral("Digite um período válido (dd/mm/aaaa)."));
        DBGrid1->limpa();
        return false;
    }
    // The later pages use this copy, so they follow the search that was run and not what has been
    // changed in the fields since.
    m_filtro = f;
    // The leading :: reaches the free functions, which the members of the same name would
    // otherwise hide.
    RotuloOperacao = ::RotuloOperacao(f.operacao);
    RotuloFaturamento = ::RotuloFaturamento(f.faturamento);
    RotuloVendedor = f.vendedor ? DBLookupComboBox1->currentText() : QStringLiteral("TODOS");
    try {
        // Only the first page is read into the grid, so the count and the sum cannot come from the
        // rows shown and have a query of their own over the same filter.
        const SqlConsulta lista = SqlListaPedidos(f, kPagina, 0);
        DBGrid1->carrega(lista.sql, lista.valores);
        const SqlConsulta total = SqlTotalPedidos(f);
        const auto t = Db::first(total.sql, total.valores);
        m_total = t ? t->value(0).toInt() : 0;
        m_valor = t ? CentavosDe(t->value(1)) : 0;
    } catch (const Db::Error &e) {
        // After a database error the grid and both totals are cleared together, so the footer does
        // not keep the figures of the previous search. The method still returns true: false is
        // kept for a refused period.
        DBGrid1->limpa();
        m_total = 0;
        m_valor = 0;
        Dialogs::error(e.message());
    }
    lblQuantidade->setText(FormatFloat(QStringLiteral("00"), m_total));
    lblTotal->setText(m_total > 0 ? FormatarCentavos(m_valor) : QString());
    Label5->setText(QStringLiteral("A quantidade de pedidos é de: ") + QString::number(m_total));
    return true;
}

void TfrmConsultaPedidos::carregaMais()
{
    // The rows already read are the offset of the next page. With 250 orders found and 100 in the
    // grid, reading goes on from the 101st; at 250 it stops without a query.
    const int lidos = DBGrid1->quantidade();
    if (lidos >= m_total)
        return;
    const SqlConsulta lista = SqlListaPedidos(m_filtro, kPagina, lidos);
    // Added after the rows shown: the selection, the scroll and the columns'
    // widths stay as they were.
    DBGrid1->modelo()->acrescenta(Db::rows(lista.sql, lista.valores));
}

QMenu *TfrmConsultaPedidos::menuDaLinha() const
{
    // The menu follows the selected row's operation.
    const QString status = DBGrid1->registroAtual().value(QStringLiteral("status")).toString().trimmed();
    if (status == QLatin1String("O"))
        return PopupMenu3;
    if (status == QLatin1String("V"))
        return PopupMenu4;
    if (status == QLatin1String("S"))
        return PopupMenu2;
    // Reached with an unknown status and also with no current row, whose empty record gives an
    // empty text.
    return PopupMenu1;
}

void TfrmConsultaPedidos::ImprimirPedido()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    const qint64 numped = r.value(QStringLiteral("numped")).toLongLong();
    const QString status = r.value(QStringLiteral("status")).toString().trimmed();
    // A status other than V, O or S prints nothing.
    if (status == QLatin1String("V"))
        ImpressaoVenda::ImprimeVenda(numped, Session::NomeUsuario);
    else if (status == QLatin1String("O"))
        ImpressaoConsulta::ImprimeOrcamento(numped, Session::NomeUsuario);
    else if (status == QLatin1String("S"))
        ImpressaoConsulta::ImprimeServico(numped, Session::NomeUsuario);
}

void TfrmConsultaPedidos::ImprimirComFoto()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    ImpressaoConsulta::ImprimeComFoto(r.value(QStringLiteral("numped")).toLongLong(), this);
}

void TfrmConsultaPedidos::btnImprimirClick()
{
    // Searching again makes the report follow the fields as they are now, including the dates,
    // which start no search when edited. An invalid period stops here.
    if (!Pesquisa())
        return;
    ImpressaoConsulta::CabecalhoLista cab;
    cab.de = m_filtro.de;
    cab.ate = m_filtro.ate;
    cab.operacao = RotuloOperacao;
    cab.faturamento = RotuloFaturamento;
    cab.vendedor = RotuloVendedor;
    cab.usuario = Session::NomeUsuario;
    // The report needs every matching order, but the grid holds only the pages read, so the query
    // runs again with the largest int as its row limit.
    const SqlConsulta lista = SqlListaPedidos(m_filtro, std::numeric_limits<int>::max(), 0);
    ImpressaoConsulta::ImprimeLista(cab, Db::rows(lista.sql, lista.valores));
}

void TfrmConsultaPedidos::ExcluirClick()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    // The user's right and the financial check come before the question, so nobody is asked to
    // confirm a deletion that either of them rules out.
    if (Session::ExcluiPedido != QLatin1String("S")) {
        Dialogs::information(QStringLiteral("Usuário sem autorização para excluisão de pedido"));
        return;
    }
    const qint64 numped = r.value(QStringLiteral("numped")).toLongLong();
    AlteracaoConsulta alteracao;
    if (alteracao.JaGerouFinanceiro(numped)) {
        Dialogs::warning(QStringLiteral("Não posso mais excluir. Já foi gerado financeiro."));
        return;
    }
    if (!Dialogs::question(QStringLiteral("Tem certeza de que deseja excluir?"), QStringLiteral("Atenção")))
        return;
    try {
        alteracao.ExcluiPedido(numped);
    } catch (const RecusaPedido &e) {
        Dialogs::warning(e.mensagem());
    } catch (const Db::Error &e) {
        Dialogs::error(QStringLiteral("O pedido não foi excluído: ") + e.message());
    }
    // Runs after success, refusal and error alike, and takes the grid back to the first page.
    Pesquisa();
}

void TfrmConsultaPedidos::ornarVenda1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    // Tested on the row itself and not on the menu that was opened, so the rule holds however the
    // method is called.
    if (r.value(QStringLiteral("status")).toString().trimmed() != QLatin1String("O")) {
        Dialogs::warning(QStringLiteral("Somente um orçamento pode ser tornado venda."));
        return;
    }
    // The right first: nothing is written for a user who may not convert.
    if (!PodeAlterarOrcamento(Session::CodUsuario)) {
        Dialogs::warning(QStringLiteral("Você não tem previlégio suficiente para realizar esta operação."));
        return;
    }
    if (!Dialogs::question(QStringLiteral("Deseja tornar esse Orçamento em Venda?"), QStringLiteral("Atenção")))
        return;
    // Nothing is written until the plan is concluded: the plan stands for
    // the quote as this list shows it, and its conclusion compares it with
    // the quote's lines under lock. A conversion given up leaves nothing.
    TfrmParcelamentoCaixa plano(this, this);
    // exec() returns only when the dialog closes, so the plan can live on the stack. Its result is
    // not read, as nothing here depends on whether the sale was concluded.
    plano.exec();
}

PedidoEmMaos TfrmConsultaPedidos::PedidoAtual() const
{
    // Without a current row the record is empty, and the values read from it come out as 0 or an
    // empty text.
    const QSqlRecord r = DBGrid1->registroAtual();
    PedidoEmMaos p;
    p.numped = r.value(QStringLiteral("numped")).toLongLong();
    p.codcli = r.value(QStringLiteral("codcli")).toInt();
    p.cliente = r.value(QStringLiteral("cliente")).toString();
    p.vlliquido = r.value(QStringLiteral("vlliquido")).toDouble();
    p.codfunc = r.value(QStringLiteral("codfunc")).toInt();
    // A quote has no pending total: its conversion plans the quote itself.
    p.codrec = 0;
    p.codcliPendente = p.codcli;
    return p;
}

void TfrmConsultaPedidos::ConverteOrcamentoEmVenda(qint64 numped)
{
    // A refusal is passed on as RecusaCaixa with the same text, so the caller handles the till's
    // own exception type. A Db::Error is not caught here and goes through unchanged.
    try {
        AlteracaoConsulta().ConverteOrcamentoEmVenda(numped, Session::CodUsuario, Session::NomeUsuario);
    } catch (const RecusaPedido &e) {
        throw RecusaCaixa(e.mensagem());
    }
}

void TfrmConsultaPedidos::AtualizaPedidos()
{
    // A full search and not a change to one row: the status colours, the count and the sum are
    // read again from the database.
    Pesquisa();
}
