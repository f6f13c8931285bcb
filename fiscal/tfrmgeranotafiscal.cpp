/*
 * Lists the sales orders of a period and turns the one double-clicked into an invoice, or reopens
 * the invoice it already has. The filter controls lead to Edit1Change, which rebuilds the whole
 * query from their current state. DBGrid1DblClick takes the current row through a series of
 * refusals, finds or generates the note and leaves its keys in NotaFiscalAtual before opening the
 * invoice screen. Generating a note and giving up an order both reload the list, so the grid does
 * not go on showing the earlier state.
 */
#include "tfrmgeranotafiscal.h"

#include "notapedido.h"
#include "tfrmdigitacaonotabase.h"
#include "tfrmnotafiscal.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/like.h"
#include "shell/fieldbinding.h"
#include "shell/screenregistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TfrmGeraNotaFiscal::TfrmGeraNotaFiscal(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmGeraNotaFiscal"));
    setWindowTitle(QStringLiteral("Gerar Nota Fiscal"));
    resize(900, 560);

    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    D1 = CriaEditData(Panel1, "D1");
    D2 = CriaEditData(Panel1, "D2");
    // The period starts 90 days back: on 31 March of a leap year it opens on 1 January. The texts
    // are set before the signals are connected below, so they start no query.
    D1->setText(Clock::today().addDays(-90).toString(QStringLiteral("dd/MM/yyyy")));
    D2->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    CheckBox1 = new QCheckBox(QStringLiteral("Somente Pedidos Pedentes"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox3 = new QCheckBox(QStringLiteral("Pedidos não Faturados no Caixa"), Panel1);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox4 = new QCheckBox(QStringLiteral("Somente pedido de vendas"), Panel1);
    CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
    CheckBox4->setChecked(true);
    CheckBox2 = new QCheckBox(QStringLiteral("Cliente Especial"), Panel1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    // Starts from the stored parameter but can be changed for each note: DBGrid1DblClick passes
    // its state at that moment to GeraNotaDoPedido. It filters nothing, so it is left out of the
    // loop that connects the other boxes.
    CheckBox2->setChecked(LeParametrosNF().clienteEspecial);
    btnPesquisar = CriaBotao(Panel1, "btnPesquisar", QStringLiteral("Pesquisar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    btnGeraArqNFe = BotaoDaJanelaPrincipal(Panel1, "btnGeraArqNFe", "OpGeraArqNFe", this);

    auto *top = new QGridLayout(Panel1);
    top->addWidget(new QLabel(QStringLiteral("Cliente:"), Panel1), 0, 0);
    top->addWidget(Edit1, 0, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Período:"), Panel1), 1, 0);
    top->addWidget(D1, 1, 1);
    top->addWidget(D2, 1, 2);
    top->addWidget(btnPesquisar, 1, 3);
    top->addWidget(CheckBox1, 0, 4);
    top->addWidget(CheckBox3, 1, 4);
    top->addWidget(CheckBox4, 0, 5);
    top->addWidget(CheckBox2, 1, 5);
    top->addWidget(btnGeraArqNFe, 0, 6, 2, 1);
    top->addWidget(btnSair, 0, 7, 2, 1);

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("Dê um duplo clique sobre o pedido desejado para que seja gerada a nota fiscal"));
    DBGrid1->setColunas({{QStringLiteral("dtpedido"), QStringLiteral("Dt. Pedido")},
                         {QStringLiteral("numped"), QStringLiteral("Pedido")},
                         {QStringLiteral("numnota"), QStringLiteral("Nº Nota")},
                         {QStringLiteral("codcli"), QStringLiteral("Cod. Cliente")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("uf"), QStringLiteral("UF")}});
    // Later rules win: invoiced, customer barred, not billed, not billed
    // but invoiced, not in the statistics.
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        // An invoiced but unbilled order goes yellow, then blue, then dark green, and ends gray if
        // Estatistica is 'N'. Blue and dark green need CheckBox3 checked, and gray needs CheckBox4
        // cleared, since otherwise the query leaves those rows out. A billed order that meets no
        // rule keeps the default colours.
        ModeloLista::Cores c;
        const bool emitida = !r.value(QStringLiteral("emissaonf")).isNull();
        const bool faturado = !r.value(QStringLiteral("dtfatura")).isNull();
        if (emitida)
            c = {QColor(Qt::yellow), QColor(Qt::black)};
        if (r.value(QStringLiteral("HabilitadoNF")).toString().trimmed() == QLatin1String("N"))
            c = {QColor(Qt::red), QColor(Qt::white)};
        if (!faturado)
            c = {QColor(Qt::blue), QColor(Qt::white)};
        if (!faturado && emitida)
            c = {QColor(Qt::darkGreen), QColor(Qt::white)};
        if (r.value(QStringLiteral("Estatistica")).toString().trimmed() == QLatin1String("N"))
            c = {QColor(Qt::gray), QColor(Qt::black)};
        return c;
    });
    PopupMenu1 = new QMenu(DBGrid1);
    NoFaturar1 = PopupMenu1->addAction(QStringLiteral("Desistiu da Compra"));
    NoFaturar1->setObjectName(QStringLiteral("NoFaturar1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal exists only under the CustomContextMenu policy, and a scroll area reports the
    // point in viewport coordinates, hence the mapping through viewport() and not through the grid
    // itself.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    auto *body = new QVBoxLayout(Panel2);
    body->addWidget(DBGrid1, 1);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { Edit1Change(); });
    for (QCheckBox *c : {CheckBox1, CheckBox3, CheckBox4})
        connect(c, &QCheckBox::clicked, this, [this] { Edit1Change(); });
    for (QLineEdit *d : {D1, D2})
        AoSairDoCampo(d, [this](QWidget *) { Edit1Change(); });
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });
    connect(NoFaturar1, &QAction::triggered, this, [this] { NoFaturar1Click(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    Edit1Change();
}

// Reloads the grid from the filters. With either date unreadable it warns and returns before the
// query, so the previous list stays on screen.
void TfrmGeraNotaFiscal::Edit1Change()
{
    const DataDigitada d1 = LeData(D1);
    const DataDigitada d2 = LeData(D2);
    if (!d1.data.isValid() || !d2.data.isValid()) {
        Dialogs::warning(QStringLiteral("Informe um período válido (dd/mm/aaaa)."));
        return;
    }
    QString sql = QStringLiteral("SELECT p.dtpedido, p.numped, p.numnota, p.codcli, c.cliente, c.uf, p.emissaonf,"
                                 " p.dtfatura, p.Estatistica, c.HabilitadoNF"
                                 " FROM pedido p JOIN cadcliente c ON c.codcli = p.codcli WHERE 1 = 1");
    if (CheckBox1->isChecked())
        sql += QStringLiteral(" AND p.emissaonf IS NULL");
    // Works the other way round from its neighbours: checking CheckBox3 widens the list to
    // unbilled orders, while clearing it adds a condition.
    if (!CheckBox3->isChecked())
        sql += QStringLiteral(" AND p.dtfatura IS NOT NULL");
    if (CheckBox4->isChecked())
        sql += QStringLiteral(" AND p.Estatistica = 'S'");
    // Orders given up and those of the generic consumer never reach the grid. The escape clause
    // belongs to the LIKE just before it, so nothing may be put between the two.
    sql += QStringLiteral(" AND p.dtpedido BETWEEN ? AND ? AND p.desistiu = 'N' AND p.codcli <> ?"
                          " AND c.cliente LIKE ?")
           + QLatin1String(kLikeEscape)
           + QStringLiteral(" ORDER BY p.numped DESC, p.numnota DESC, c.cliente");
    // The values follow the order of the question marks: start, end, consumer code, name pattern.
    // BETWEEN takes in both ends, so equal dates list one day and a start after the end lists
    // nothing.
    DBGrid1->carregaOuAvisa(sql, {d1.data, d2.data, LeParametrosNF().codCliConsumidor, PadraoPrefixo(Edit1->text())});
}

// Marks the current order as given up. The order stays in the table; it leaves the grid because
// the reload asks for desistiu = 'N'.
void TfrmGeraNotaFiscal::NoFaturar1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    Db::exec(QStringLiteral("UPDATE pedido SET desistiu = 'S' WHERE numped = ?"), {r.value(QStringLiteral("numped"))});
    Edit1Change();
}

// Opens the invoice of the current order, generating it first when there is none. The order and
// customer codes are copied out at the start, so the reload further down cannot change which order
// is being handled.
void TfrmGeraNotaFiscal::DBGrid1DblClick()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    const qint64 numped = r.value(QStringLiteral("numped")).toLongLong();
    const int codcli = r.value(QStringLiteral("codcli")).toInt();
    const ParametrosNF par = LeParametrosNF();
    // The list already leaves this customer out, but the parameter is read afresh here and may
    // have changed since the list was loaded.
    if (codcli == par.codCliConsumidor) {
        Dialogs::warning(QStringLiteral("Cliente cadastrado como consumidor no cadastro de parâmetros. Não posso emitir"
                                        " nota para esse código"));
        return;
    }
    const auto cli = Db::first(QStringLiteral("SELECT HabilitadoNF, MotivoNHabilitado, uf FROM cadcliente WHERE codcli = ?"),
                               {codcli});
    // A barred customer is refused only when the order has no valid note, so a note issued before
    // the bar can still be opened.
    if (cli && cli->value(0).toString().trimmed() == QLatin1String("N") && !NotaValidaDoPedido(numped)) {
        Dialogs::warning(QStringLiteral("Não posso emitir nota fiscal para este cliente por ele não estar habilitado.\n"
                                        "O motivo é: ")
                         + cli->value(1).toString());
        return;
    }
    std::optional<NotaGerada> nota = NotaValidaDoPedido(numped, codcli);
    if (nota) {
        if (!Dialogs::question(QStringLiteral("Este pedido já foi faturado. Deseja ver a nota agora?")))
            return;
    } else {
        if (!Dialogs::question(QStringLiteral("Este pedido não foi emitida nota fiscal para ele. Deseja emiti-la agora?")))
            return;
        const EmpresaNF emp = LeEmpresaNF();
        const QString ufCli = cli ? cli->value(2).toString().trimmed() : QString();
        // Applies only when the company and the customer are both in CE. The product lookup stands
        // last so that it runs only once the cheaper conditions hold.
        if (par.vendaCearaProibida && emp.uf == ufCli && ufCli == QLatin1String("CE") && PedidoTemCalcados(numped)) {
            Dialogs::error(QStringLiteral("Não é permitida emissão desta nota. Erro no sistema no cadastro de produtos."));
            return;
        }
        try {
            // A RecusaNota is the expected way for generation to say no: its message is shown, the
            // list is reloaded and no screen opens. Any other exception passes through to the
            // caller.
            nota = GeraNotaDoPedido(numped, codcli, CheckBox2->isChecked());
        } catch (const RecusaNota &e) {
            Dialogs::warning(e.mensagem());
            Edit1Change();
            return;
        }
        Edit1Change();
    }
    // By now nota holds a value on either path. The registry is given only a screen name and an
    // owner, so the note's keys travel through these shared values and must be set before the call
    // to open.
    NotaFiscalAtual::numnota = nota->numnota;
    NotaFiscalAtual::codcli = nota->codcli;
    NotaFiscalAtual::numtranssaida = nota->numtranssaida;
    ScreenRegistry::open(QStringLiteral("TfrmNotaFiscal"), this);
}
