/*
 * Two report windows that work as a pair: the first lists customers by the start of their name,
 * the second lists the order lines billed to the customer picked in the first. The picker hands
 * the customer's code and name to the second window's constructor and runs it modally, so that
 * window serves one customer for its whole life. There the search fills the grid, and the count,
 * the total and the printed report are all taken from the grid's records. Orders count only with
 * Estatistica = 'S', in the listing and in the product choices alike, so both conditions have to
 * change together.
 */
#include "tfrmconsumoclienteproduto.h"

#include "shell/quebratexto.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/leituranumeros.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/relatoriotexto.h"
#include "shell/maskeddateedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <cmath>
#include <QLineEdit>
#include <QHBoxLayout>

namespace {
} // namespace

// ------------------------------------------------------------ picker

TfrmConsumoClienteProduto::TfrmConsumoClienteProduto(QWidget *owner) : TfrmRelatorioModelo(owner, Sair)
{
    setObjectName(QStringLiteral("frmConsumoClienteProduto"));
    setWindowTitle(QStringLiteral("Consumo de Clientes X Produtos"));
    resize(900, 600);
    Edit1 = FiltroNome("Edit1", QStringLiteral("Digite o nome do cliente desejado:"));
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codcli"), QStringLiteral("Código")},
                                       {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                                       {QStringLiteral("endereco"), QStringLiteral("Endereço")},
                                       {QStringLiteral("cidade"), QStringLiteral("Cidade")},
                                       {QStringLiteral("uf"), QStringLiteral("UF")},
                                       {QStringLiteral("cnpj"), QStringLiteral("CNPJ")},
                                       {QStringLiteral("cpf"), QStringLiteral("CPF")}});
    DBGrid1->setToolTip(QStringLiteral("Dê um duplo click ou pressione enter sobre o cliente desejado."));
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { AbreConsumo(); });
    // Key presses reach the grid itself while mouse double clicks reach its viewport, so both
    // objects need the filter. eventFilter tells them apart by the watched pointer.
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    btnPesquisarClick();
}

// The typed text goes in as a bound value, and the escape clause stands directly after the LIKE
// placeholder because it belongs to that operator. Ordering by codcli after the name gives
// customers with the same name a fixed order.
bool TfrmConsumoClienteProduto::btnPesquisarClick()
{
    // A page of customers at a time would hide who was looked for; the name
    // start narrows the list as it is typed.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT codcli, cliente, endereco, cidade, uf, cnpj, cpf FROM cadcliente"
                                           " WHERE cliente LIKE ?")
                                + QLatin1String(kLikeEscape) + QStringLiteral(" ORDER BY cliente, codcli"),
                            {PadraoPrefixo(Edit1->text())});
    return true;
}

bool TfrmConsumoClienteProduto::eventFilter(QObject *watched, QEvent *event)
{
    // The grid hands on only a row it has; with none, the person is told.
    if (DBGrid1 && DBGrid1->quantidade() == 0) {
        // The event type is tested before the cast, since only a KeyPress event is a QKeyEvent.
        // Qt::Key_Return is the main key and Qt::Key_Enter the one on the keypad.
        const bool enter = watched == DBGrid1 && event->type() == QEvent::KeyPress
            && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
                || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
        const bool duplo = watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick;
        if (enter || duplo) {
            AbreConsumo();
            // Returning true consumes the event, so the grid does not handle it as well. With rows
            // in the list this branch is skipped and the grid's escolhido signal opens the window,
            // which keeps AbreConsumo from running twice for one gesture.
            return true;
        }
    }
    return TfrmRelatorioModelo::eventFilter(watched, event);
}

void TfrmConsumoClienteProduto::AbreConsumo()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty()) {
        Dialogs::warning(QStringLiteral("Não há cliente selecionado."));
        return;
    }
    // The window lives on the stack: exec() blocks until it is closed and it is destroyed on
    // return. The code is passed on as the QVariant that was read, ready to be bound in the
    // queries there.
    TfrmRelProdutosConsumidos tela(r.value(QStringLiteral("codcli")), r.value(QStringLiteral("cliente")).toString(), this);
    tela.exec();
}

// ------------------------------------------------------- consumption

TfrmRelProdutosConsumidos::TfrmRelProdutosConsumidos(const QVariant &codcli, const QString &cliente, QWidget *owner)
    : TfrmRelatorioModelo(owner, Imprimir | Sair), m_codcli(codcli), m_cliente(cliente)
{
    setObjectName(QStringLiteral("frmRelProdutosConsumidos"));
    setWindowTitle(QStringLiteral("Relação de Produtos Consumidos"));
    resize(900, 600);
    AdicionaNaBarra(new QLabel(QStringLiteral("Cliente:"), this));
    lblCliente = new QLabel(cliente, this);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    AdicionaNaBarra(lblCliente, 1);
    DeclaraPeriodo(QStringLiteral("Período:"), d1, "d1", d2, "d2", Busca::Automatica);
    CheckBox1 = new QCheckBox(QStringLiteral("Filtrar por Produtos"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    segundaLinha()->addWidget(CheckBox1);
    segundaLinha()->addWidget(new QLabel(QStringLiteral("Selecione o Item que deseja analisar:"), this));
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(250);
    // Starts disabled to match the unticked box; from then on the toggled handler keeps the two in
    // step.
    DBLookupComboBox1->setEnabled(false);
    segundaLinha()->addWidget(DBLookupComboBox1, 1);
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("dtfatura"), QStringLiteral("Dt. Faturamento")},
                                       {QStringLiteral("dtpedido"), QStringLiteral("Dt. Pedido")},
                                       {QStringLiteral("codprod"), QStringLiteral("Código")},
                                       {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                       {QStringLiteral("numped"), QStringLiteral("Pedido"), QStringLiteral("00000")},
                                       {QStringLiteral("qt"), QStringLiteral("Qtde")},
                                       {QStringLiteral("punit"), QStringLiteral("Pr.Unit."), kMoeda},
                                       {QStringLiteral("vlliq"), QStringLiteral("Total"), kMoeda}});
    lblQtde = DeclaraTotal("lblQtde", QStringLiteral("Qtde:"));
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));

    // Switching the filter on only offers the products; switching it off
    // lists every product again.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        DBLookupComboBox1->setEnabled(on);
        if (on)
            CarregaProdutos();
        else
            btnPesquisarClick();
    });
    // activated comes only from a choice made by the user, not from clear() or setCurrentIndex(),
    // so refilling the list in CarregaProdutos does not start a search.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { btnPesquisarClick(); });
    DBLookupComboBox1->installEventFilter(this);

    // The period opens at 1 January 1900 and runs to today, so the first search shows the
    // purchases of all those years until the user narrows it.
    d1->setDate(QDate(1900, 1, 1));
    d2->setDate(Clock::today());
    btnPesquisarClick();
}

bool TfrmRelProdutosConsumidos::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the combo box handles the press, so the products are those of the
    // period now typed by the time the list drops down. The event is still passed on below;
    // consuming it would keep the list from opening.
    if (watched == DBLookupComboBox1 && event->type() == QEvent::MouseButtonPress && DBLookupComboBox1->isEnabled())
        CarregaProdutos();
    return TfrmRelatorioModelo::eventFilter(watched, event);
}

void TfrmRelProdutosConsumidos::CarregaProdutos()
{
    // The product chosen stays chosen when it is still among them.
    const QVariant escolhido = DBLookupComboBox1->currentData();
    // Clearing comes before the period is read, so an unreadable period leaves the box empty with
    // index -1, which the search treats as no product chosen.
    DBLookupComboBox1->clear();
    const auto periodo = LePeriodo();
    if (!periodo)
        return;
    try {
        // DISTINCT gives one entry for a product bought on several orders. The description becomes
        // the visible text and the code the item data, which is what the search binds. BETWEEN
        // includes both end dates and leaves out orders whose dtfatura is null.
        for (const QSqlRecord &r :
             Db::rows(QStringLiteral("SELECT DISTINCT p.codprod, p.descricao FROM pedido d"
                                     " JOIN pedidoitens i ON i.numped = d.numped JOIN cadprod p ON p.codprod = i.codprod"
                                     " WHERE d.Estatistica = 'S' AND d.codcli = ? AND d.dtfatura BETWEEN ? AND ?"
                                     " ORDER BY p.descricao, p.codprod"),
                      {m_codcli, periodo->inicio, periodo->fim}))
            DBLookupComboBox1->addItem(r.value(1).toString(), r.value(0));
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    }
    // Qt selects the first item by itself when items are added to an empty box, so -1 has to be
    // set explicitly when nothing was chosen before. findData also gives -1 when the earlier
    // product is not among those of the new period.
    DBLookupComboBox1->setCurrentIndex(escolhido.isValid() ? DBLookupComboBox1->findData(escolhido) : -1);
}

// Returns false only when the period cannot be read, and Imprime relies on that to stop before
// printing.
bool TfrmRelProdutosConsumidos::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // Both tests are needed: unticking the box disables the combo but leaves its current item, and
    // ticking it may leave the combo with no item selected. cabecalho repeats this condition and
    // must change with it.
    const bool porProduto = CheckBox1->isChecked() && DBLookupComboBox1->currentIndex() >= 0;
    // The values follow the order of the placeholders: start, end, customer and, last, the
    // product, whose condition is appended after the others.
    QVariantList valores{periodo->inicio, periodo->fim, m_codcli};
    if (porProduto)
        valores << DBLookupComboBox1->currentData();
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT d.dtfatura, d.dtpedido, i.codprod, p.descricao, i.numped, i.qt,"
                                           " i.punit, i.vlliq FROM pedido d JOIN pedidoitens i ON i.numped = d.numped"
                                           " JOIN cadprod p ON p.codprod = i.codprod WHERE d.Estatistica = 'S'"
                                           " AND d.dtfatura BETWEEN ? AND ? AND d.codcli = ?")
                                + (porProduto ? QStringLiteral(" AND p.codprod = ?") : QString())
                                + QStringLiteral(" ORDER BY d.dtfatura, p.descricao, i.numped"),
                            valores);
    // This is the number of lines listed, not the sum of the qt column: three lines of 10 units
    // each show as 03.
    lblQtde->setText(FormatFloat(QStringLiteral("00"), DBGrid1->quantidade()));
    // Adding whole centavos keeps binary rounding errors from building up over many lines.
    lblTotal->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("vlliq"))));
    return true;
}

void TfrmRelProdutosConsumidos::cabecalho(TextPrinter &rd) const
{
    const bool porProduto = CheckBox1->isChecked() && DBLookupComboBox1->currentIndex() >= 0;
    rd.impc(1, 45, QStringLiteral("Relatório de Consumo de Cliente X Produtos"), TextStyle{0, false, false, false, true});
    rd.impc(2, 45, QStringLiteral("Cliente: ") + m_cliente, TextStyle{12, true});
    rd.impc(3, 45,
            QStringLiteral("Produto: ") + (porProduto ? DBLookupComboBox1->currentText() : QStringLiteral("Todos os Produtos")),
            TextStyle{12});
    const TextStyle cabeca{17, true};
    rd.impf(4, 1, QStringLiteral("Dt.Fatura"), cabeca);
    rd.impf(4, 10, QStringLiteral("Código"), cabeca);
    rd.impf(4, 20, QStringLiteral("Descrição"), cabeca);
    rd.impf(4, 72, QStringLiteral("Qtde."), cabeca);
    rd.impf(4, 81, QStringLiteral("Pr.Unit."), cabeca);
    rd.impf(4, 90, QStringLiteral("Sub-Total"), cabeca);
    rd.imp(5, 1, LinhaTracejada);
}

bool TfrmRelProdutosConsumidos::Imprime(TextPrinter &rd)
{
    // Searching again makes the grid agree with the filters as they stand now, even if they were
    // edited after the last search.
    if (!btnPesquisarClick())
        return false;
    // Set before printing starts because cabecalho draws it under the column titles.
    LinhaTracejada = QString(96, QLatin1Char('-'));
    rd.setTitle(QStringLiteral("Relatório de Consumo de Cliente X Produtos"));
    rd.setSemAcento(true);
    rd.setPageStart([this, &rd](int) { cabecalho(rd); });
    const auto &linhas = DBGrid1->modelo()->registros();
    // The quantity ending at 75, the price and the line's value in their
    // masks from 80 and 90; wider figures (from 100.000.000,00 the price ran
    // into the value) move their columns left, a blank apart, or narrow, the
    // description (up to 80 characters from 20) narrowing before them.
    const auto quantidade = [](const QSqlRecord &r) { return FormatFloat(QString(), r.value(QStringLiteral("qt")).toDouble()); };
    // The line's price as sold, with the decimals it holds (the order's
    // box takes three).
    const auto preco = [](const QSqlRecord &r) { return FormatarPreco(kMoeda, r.value(QStringLiteral("punit")).toDouble()); };
    ColunasDeValores figuras(rd, {{75, 0}, {80, 9}, {90, 9}}, k17, 20 + 30);
    // A first pass measures the figures of every row before anything is printed, so the columns
    // are settled once and stay aligned from the first line to the last. The texts measured must
    // be the same ones printed below, hence the shared quantidade and preco functions. The 20 + 30
    // above keeps the figures from moving left into the first 30 columns of the description.
    for (const QSqlRecord &r : linhas) {
        figuras.mede(0, quantidade(r));
        figuras.mede(1, preco(r));
        figuras.mede(2, DinheiroDe(r, "vlliq"));
    }
    rd.abrir();
    ProgressoRelatorio progresso(this, QStringLiteral("Imprimindo..."), int(linhas.size()));
    LinhasRelatorio linha(rd, 6, 63);
    int feitos = 0;
    for (const QSqlRecord &r : linhas) {
        rd.impf(LinhaAtual, 1, TextoData(r.value(QStringLiteral("dtfatura"))), k17);
        rd.impf(LinhaAtual, 15, FormatFloat(QStringLiteral("00"), r.value(QStringLiteral("codprod")).toDouble()), k17);
        // The figures go on the record's first line, before the description, because wrapping the
        // description moves LinhaAtual on.
        figuras.imprime(rd, LinhaAtual, 0, quantidade(r));
        figuras.imprime(rd, LinhaAtual, 1, preco(r));
        figuras.imprime(rd, LinhaAtual, 2, DinheiroDe(r, "vlliq"));
        // The description gets the room the figures leave from column 20 and is split when it does
        // not fit. A text of three pieces advances twice inside the loop and once after it, so the
        // next record starts on a fresh line.
        const TextoEmCelula descricao = NaCelula(r.value(QStringLiteral("descricao")).toString(), figuras.sala(20), 17);
        for (int k = 0; k < descricao.linhas.size(); ++k) {
            if (k > 0)
                linha.proxima();
            rd.impf(LinhaAtual, 20, descricao.linhas.at(k), TextStyle{descricao.passo});
        }
        linha.proxima();
        // Progress counts records, not printed lines, to match the total of linhas.size() given at
        // the start.
        progresso.passo(++feitos);
    }
    return true;
}
