/*
 * Lists the goods with their quantity, accounting cost and value, either as they stand now in
 * cadprod or as stored in estoque for a chosen date, and prints that list. btnPesquisarClick is
 * the centre: it fills DBGrid1 and sets m_quantidade and m_total, and both printed forms read the
 * grid and those two fields instead of querying the stock again, so a search has to come first.
 * Editing and deleting work on one estoque row through its codinventario and then search again.
 * The recalculation runs in the background for the date in dt and ends with a new search.
 */
#include "tfrmrelinventariofiscal.h"

#include "segundoplano.h"
#include "tfrmrecalculo.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/graphicreport.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "stock/extrato.h"
#include "stock/recalculo.h"
#include "platform/textointeiro.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds the window in code, then connects the signals, and sets the starting values last. That
// order matters: checking rbPositivo at the end fires its toggled signal, which runs the first
// search, and that search needs the grid, the labels and the date to be in place.
TfrmRelInventarioFiscal::TfrmRelInventarioFiscal(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRelInventarioFiscal"));
    setWindowTitle(QStringLiteral("Relação de Inventário"));
    resize(900, 600);
    btnPesquisar = CriaBotao(Panel1, "btnPesquisar", QStringLiteral("Pesquisar"));
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnRecalcular = CriaBotao(Panel1, "btnRecalcular", QStringLiteral("Recalcular Inventário"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnPesquisar, btnImprimir, btnRecalcular})
        top->addWidget(b);
    top->addStretch(1);
    top->addWidget(btnSair);

    dt = new MaskedDateEdit(Panel2);
    dt->setObjectName(QStringLiteral("dt"));
    CheckBox1 = new QCheckBox(QStringLiteral("Atual"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *filtros = new QGroupBox(QStringLiteral("Filtros:"), Panel2);
    // The four radio buttons share the group box as parent, so Qt keeps them mutually exclusive
    // and btnPesquisarClick can test them one after the other.
    rbPositivo = new QRadioButton(QStringLiteral("Com Estoque Positivo"), filtros);
    rbNegativo = new QRadioButton(QStringLiteral("Com Estoque Negativo"), filtros);
    rbZerado = new QRadioButton(QStringLiteral("Com Estoque Zerado"), filtros);
    rbTodos = new QRadioButton(QStringLiteral("Todos"), filtros);
    auto *fl = new QHBoxLayout(filtros);
    for (QRadioButton *b : {rbPositivo, rbNegativo, rbZerado, rbTodos})
        fl->addWidget(b);
    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The first name in each entry is the column name that both SELECTs of btnPesquisarClick must
    // return. Renaming an alias there, such as valor_custo, means changing it here and in the two
    // printed forms.
    DBGrid1->setColunas({{QStringLiteral("codprod"), QStringLiteral("Código")},
                         {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                         {QStringLiteral("estoque"), QStringLiteral("Estoque"), QStringLiteral("#,##0.###")},
                         {QStringLiteral("valor_custo"), QStringLiteral("Custo Contábil"), QStringLiteral("##,##0.000")},
                         {QStringLiteral("valor"), QStringLiteral("Valor Estoque"), QStringLiteral("##,##0.000")}});
    PopupMenu1 = new QMenu(DBGrid1);
    EditarProduto1 = PopupMenu1->addAction(QStringLiteral("Editar Produto"));
    EditarProduto1->setObjectName(QStringLiteral("EditarProduto1"));
    ExcluirItem1 = PopupMenu1->addAction(QStringLiteral("Excluir Item"));
    ExcluirItem1->setObjectName(QStringLiteral("ExcluirItem1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the click in the coordinates of its viewport, so the point is mapped
    // from the viewport; mapping it from the grid would shift the menu by the height of the
    // header.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    lblQuantidade = new QLabel(Panel2);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    lblValor = new QLabel(Panel2);
    lblValor->setObjectName(QStringLiteral("lblValor"));
    ProgressBar1 = new QProgressBar(Panel2);
    ProgressBar1->setVisible(false);

    pnlEditar = new QFrame(Panel2);
    pnlEditar->setObjectName(QStringLiteral("pnlEditar"));
    pnlEditar->setFrameShape(QFrame::StyledPanel);
    lblEditar = new QLabel(pnlEditar);
    edtEstoque = new QLineEdit(pnlEditar);
    edtEstoque->setObjectName(QStringLiteral("edtEstoque"));
    edtCusto = new QLineEdit(pnlEditar);
    edtCusto->setObjectName(QStringLiteral("edtCusto"));
    // Declares the kind of number each box takes: a quantity for the stock, a value with four
    // decimals for the cost. Button1Click reads both boxes back through LeCampo.
    DeclaraCampoNumero(edtEstoque, RegraNumero::quantidade(), QStringLiteral("Estoque"));
    InstalaFiltroDecimal(edtEstoque);
    DeclaraCampoNumero(edtCusto, RegraNumero::valor(4), QStringLiteral("Custo"));
    InstalaFiltroDecimal(edtCusto);
    Button1 = new QPushButton(QStringLiteral("Fechar"), pnlEditar);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto *pf = new QFormLayout(pnlEditar);
    pf->addRow(new QLabel(QStringLiteral("Editar Produto"), pnlEditar));
    pf->addRow(lblEditar);
    pf->addRow(QStringLiteral("Estoque:"), edtEstoque);
    pf->addRow(QStringLiteral("Custo:"), edtCusto);
    pf->addRow(Button1);
    // The panel stays hidden until EditarProduto1Click has loaded a row into it; Button1Click
    // hides it again after saving.
    pnlEditar->setVisible(false);

    auto *body = new QVBoxLayout(Panel2);
    auto *h = new QHBoxLayout();
    h->addWidget(new QLabel(QStringLiteral("Data do Inventário:"), Panel2));
    h->addWidget(dt);
    h->addWidget(CheckBox1);
    h->addWidget(filtros);
    h->addStretch(1);
    body->addLayout(h);
    auto *meio = new QHBoxLayout();
    meio->addWidget(DBGrid1, 1);
    meio->addWidget(pnlEditar);
    body->addLayout(meio, 1);
    auto *rodape = new QHBoxLayout();
    rodape->addWidget(lblQuantidade);
    rodape->addWidget(lblValor);
    rodape->addWidget(ProgressBar1, 1);
    body->addLayout(rodape);

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnRecalcular, &QPushButton::clicked, this, [this] { btnRecalcularClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    connect(EditarProduto1, &QAction::triggered, this, [this] { EditarProduto1Click(); });
    connect(ExcluirItem1, &QAction::triggered, this, [this] { ExcluirItem1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // The current position has no use for a date, so dt is disabled while the box is checked. The
    // search runs on both changes, because each one switches the table the list comes from.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        dt->setEnabled(!on);
        btnPesquisarClick();
    });
    for (QRadioButton *b : {rbPositivo, rbNegativo, rbZerado, rbTodos})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            // Changing the choice emits toggled twice, once for the button going off and once for
            // the one going on. Reacting to the second alone gives one search per change, made
            // when the new button is already checked.
            if (on)
                btnPesquisarClick();
        });
    // The date goes in before the radio button is checked, since that check starts a search that
    // reads dt.
    dt->setDate(Clock::today());
    rbPositivo->setChecked(true);
}

// The date as printed in the headings: today when the current position is shown, otherwise the
// text in dt. btnImprimirClick has had that text validated by the search before either form uses
// it.
QString TfrmRelInventarioFiscal::textoData() const
{
    return CheckBox1->isChecked() ? Clock::today().toString(QStringLiteral("dd/MM/yyyy")) : dt->text();
}

// Builds two queries over the same rows, one for the grid and one for the count and the total, and
// keeps the results of the second for the labels and the printed forms. An invalid date returns
// before anything is loaded, so the grid, the count and the total keep their earlier contents.
bool TfrmRelInventarioFiscal::btnPesquisarClick()
{
    const bool atual = CheckBox1->isChecked();
    // The filter needs the table name because both tables have a quota column and the dated query
    // joins them; an unqualified quota would be ambiguous there. With rbTodos the filter stays
    // empty.
    const QString t = atual ? QStringLiteral("cadprod") : QStringLiteral("estoque");
    QString filtro;
    if (rbPositivo->isChecked())
        filtro = QStringLiteral(" AND %1.quota > 0").arg(t);
    else if (rbNegativo->isChecked())
        filtro = QStringLiteral(" AND %1.quota < 0").arg(t);
    else if (rbZerado->isChecked())
        filtro = QStringLiteral(" AND %1.quota = 0").arg(t);
    QString lista, totais;
    QVariantList v;
    if (atual) {
        // cadprod has no dated row to identify, so codprod is returned under the name
        // codinventario just to keep the columns alike. It is not a key of estoque, which is why
        // editing and deleting refuse to run in this mode.
        lista = QStringLiteral("SELECT cadprod.codprod AS codinventario, cadprod.codprod, cadprod.descricao,"
                               " cadprod.quota AS estoque, cadprod.custocont AS valor_custo,"
                               " cadprod.quota * cadprod.custocont AS valor FROM cadprod WHERE cadprod.revenda <> 'N'")
                + filtro + QStringLiteral(" ORDER BY cadprod.descricao");
        // The WHERE clause and the filter must stay equal to those of the list, or the count and
        // the total would describe other rows than the ones shown.
        totais = QStringLiteral("SELECT COUNT(*), ") + Db::somaExata(QStringLiteral("cadprod.quota * cadprod.custocont"), 3)
                 + QStringLiteral(" FROM cadprod WHERE cadprod.revenda <> 'N'") + filtro;
    } else {
        const QDate data = dt->date();
        if (!data.isValid()) {
            Dialogs::warning(QStringLiteral("'%1' não é uma data válida.").arg(dt->text()));
            return false;
        }
        // The one bound value serves both dated queries, since each has a single placeholder, for
        // dtestoque. In the current mode the list of values stays empty.
        v << data;
        // The shared FROM and WHERE part is written once for the list and the totals, so the two
        // cannot drift apart. The inner join leaves out positions whose product is no longer in
        // cadprod.
        const QString de = QStringLiteral(" FROM cadprod JOIN estoque ON estoque.codprod = cadprod.codprod"
                                          " WHERE estoque.dtestoque = ? AND cadprod.revenda <> 'N'")
                           + filtro;
        lista = QStringLiteral("SELECT estoque.codinventario, cadprod.codprod, cadprod.descricao, estoque.quota AS estoque,"
                               " estoque.custocont AS valor_custo, estoque.quota * estoque.custocont AS valor")
                + de + QStringLiteral(" ORDER BY cadprod.descricao");
        totais = QStringLiteral("SELECT COUNT(*), ") + Db::somaExata(QStringLiteral("estoque.quota * estoque.custocont"), 3)
                 + de;
    }
    DBGrid1->carregaOuAvisa(lista, v);
    // When no row comes back, the empty record yields invalid values, so the count becomes 0 and
    // the total an empty text, for which textoTotal has a fallback.
    const QSqlRecord tot = Db::first(totais, v).value_or(QSqlRecord());
    m_quantidade = tot.value(0).toInt();
    // The inventory's value exact at its three decimals (Db::somaExata).
    m_total = tot.value(1).toString();
    lblQuantidade->setText(QStringLiteral("Quantidade de Itens: ") + QString::number(m_quantidade));
    lblValor->setText(QStringLiteral("Valor Inventário: ") + textoTotal());
    return true;
}

// Opens the side panel with the stored values of the selected dated row and remembers its key in
// m_editando, which Button1Click uses for the update.
void TfrmRelInventarioFiscal::EditarProduto1Click()
{
    // In the current mode codinventario carries a product code: product 15 would open the estoque
    // row numbered 15, which may belong to another product and another day.
    if (CheckBox1->isChecked())
        return;
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    m_editando = r.value(QStringLiteral("codinventario")).toInt();
    // The values are read again from the table, not taken from the grid, so the boxes start from
    // what is stored now. If the row has been deleted meanwhile, the panel is not opened.
    const auto e = Db::first(QStringLiteral("SELECT quota, custocont, dtestoque FROM estoque WHERE codinventario = ?"), {m_editando});
    if (!e)
        return;
    lblEditar->setText(r.value(QStringLiteral("codprod")).toString() + QStringLiteral(" - ")
                       + r.value(QStringLiteral("descricao")).toString() + QStringLiteral(" - ")
                       + e->value(2).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The mask drops decimals that are zero, so a quantity of 12 appears without a decimal part;
    // the cost below shows at least two.
    edtEstoque->setText(FormatFloat(QStringLiteral("0.###"), e->value(0).toDouble()));
    edtCusto->setText(FormatFloat(QStringLiteral("0.00####"), e->value(1).toDouble()));
    pnlEditar->setVisible(true);
    edtEstoque->setFocus();
}

// Closing the panel is what saves it: both numbers are read, written to the row held in
// m_editando, and the list is loaded again. If either number is unusable, nothing is written and
// the panel stays open.
void TfrmRelInventarioFiscal::Button1Click()
{
    const LeituraNumero lidoQ = LeCampo(edtEstoque, QStringLiteral("Estoque"));
    const LeituraNumero lidoC = LeCampo(edtCusto, QStringLiteral("Custo"));
    // An empty box is refused like an unreadable one, so a cleared field is not stored as zero. A
    // typed zero passes.
    if (!lidoQ.ok || !lidoC.ok || lidoQ.vazio || lidoC.vazio) {
        // The stock comes first when both are bad. The reference is bound to one of the two
        // readings, so comparing addresses further down tells which box gets the focus.
        const LeituraNumero &ruim = !lidoQ.ok || lidoQ.vazio ? lidoQ : lidoC;
        // A bad reading that is still ok can only be an empty box, which needs the general message
        // here; otherwise the reader's own message is shown.
        Dialogs::warning(ruim.ok ? QStringLiteral("Digite um número válido no estoque e no custo.") : ruim.mensagem);
        (&ruim == &lidoQ ? edtEstoque : edtCusto)->setFocus();
        return;
    }
    const double quota = lidoQ.valor;
    const double custo = lidoC.valor;
    // Only the quantity and the cost are stored. The value of the row is their product, worked out
    // by the query at the next search.
    Db::exec(QStringLiteral("UPDATE estoque SET quota = ?, custocont = ? WHERE codinventario = ?"), {quota, custo, m_editando});
    pnlEditar->setVisible(false);
    btnPesquisarClick();
    // Taken after the search, because the rows are those of the reloaded list and the edited one
    // may have moved.
    const auto &regs = DBGrid1->modelo()->registros();
    // Selects the edited row again. It may have left the list: with the positive filter on, a
    // quantity changed from 5 to 0 no longer matches, and the loop then selects nothing.
    for (int i = 0; i < regs.size(); ++i)
        if (regs.at(i).value(QStringLiteral("codinventario")).toInt() == m_editando)
            DBGrid1->setCurrentIndex(DBGrid1->model()->index(i, 0));
    // Cleared last, since the loop above still compares against it.
    m_editando = 0;
}

// Deletes one dated position by its key after confirmation; the product in cadprod is not touched.
// The current mode is refused for the same reason as in editing, as the key there would be a
// product code.
void TfrmRelInventarioFiscal::ExcluirItem1Click()
{
    if (CheckBox1->isChecked())
        return;
    const QSqlRecord r = DBGrid1->registroAtual();
    // The empty record is tested first, so no question appears when no row is selected.
    if (r.isEmpty() || !Dialogs::question(QStringLiteral("Deseja excluir este item?")))
        return;
    Db::exec(QStringLiteral("DELETE FROM estoque WHERE codinventario = ?"), {r.value(QStringLiteral("codinventario"))});
    btnPesquisarClick();
}

// Builds the graphic form from the rows in the grid and the totals of the last search, without a
// query of its own. Call it after a successful btnPesquisarClick, or the date in the subtitle may
// not match the rows.
GraphicReport TfrmRelInventarioFiscal::Relatorio() const
{
    GraphicReport r;
    r.setTitle(QStringLiteral("Inventário Contábil"));
    r.setSubtitles({QStringLiteral("Data: ") + textoData(),
                    QStringLiteral("Emitido em: ") + Clock::now().toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm:ss")),
                    QStringLiteral("Emitente: ") + Session::NomeUsuario});
    // The order of these columns must match the values passed to addRow below. The cost column has
    // its mask adjusted to kCasasDoPreco decimals, while the quantity and the value keep three.
    r.setColumns({ReportColumn::fixedWidth(QStringLiteral("Código"), Qt::AlignRight), ReportColumn{QStringLiteral("Descrição"), 90},
                  ReportColumn{QStringLiteral("Estoque"), 25, Qt::AlignRight, QStringLiteral("##,##0.000")},
                  ReportColumn{QStringLiteral("Custo Contábil"), 25, Qt::AlignRight,
                               MascaraComCasas(QStringLiteral("##,##0.000"), kCasasDoPreco)},
                  ReportColumn{QStringLiteral("Valor Estoque"), 30, Qt::AlignRight, QStringLiteral("##,##0.000")}});
    r.setClosingLines({QStringLiteral("Quantidade de Produtos: ") + QString::number(m_quantidade),
                       QStringLiteral("Valor Inventário: ") + textoTotal()});
    for (const QSqlRecord &l : DBGrid1->modelo()->registros())
        r.addRow({l.value(QStringLiteral("codprod")), l.value(QStringLiteral("descricao")), l.value(QStringLiteral("estoque")),
                  l.value(QStringLiteral("valor_custo")), l.value(QStringLiteral("valor"))});
    return r;
}

// Formats the decimal text in m_total directly, without passing it through a double, which could
// alter the last digits of a large total. When the text cannot be formatted, zero is shown in the
// same mask.
QString TfrmRelInventarioFiscal::textoTotal() const
{
    QString texto;
    if (!FormatarPelaMascara(QStringLiteral("##,##0.000"), m_total, texto))
        texto = FormatFloat(QStringLiteral("##,##0.000"), 0);
    return texto;
}

void TfrmRelInventarioFiscal::ImprimeMatricial()
{
    // The heading uses the company with the lowest code. With none registered, the empty record
    // gives blank texts and the report still prints.
    const auto emp = Db::first(QStringLiteral("SELECT razaosocial, fantasia, cnpj, ie, endereco, numero, cidade, uf FROM cadempresa"
                                              " ORDER BY codempresa LIMIT 1"))
                         .value_or(QSqlRecord());
    TextPrinter tp;
    tp.setTitle(QStringLiteral("Relação de Inventário"));
    tp.setSemAcento(true);
    const TextStyle p12{12};
    const TextStyle p17{17};
    const QString data = textoData();
    LinhaTracejada = QString(96, QLatin1Char('-'));
    // Registered before tp.abrir, so the heading is known when the pages start. The lambda
    // captures the locals by reference, so it must not run after this method returns.
    tp.setPageStart([&](int pagina) {
        TextStyle titulo;
        titulo.bold = true;
        titulo.expanded = true;
        tp.impc(1, 48, QStringLiteral("Relação de Inventário"), titulo);
        tp.impc(2, 48, QStringLiteral("Dt. Inventário: ") + data, TextStyle{12, true});
        tp.impd(2, 96, QStringLiteral("   Página: ") + QString::number(pagina) + QStringLiteral(" de &page&"), p12);
        tp.impc(4, 48, emp.value(0).toString(), p12);
        tp.impc(5, 48, emp.value(1).toString(), p12);
        tp.impc(6, 48, emp.value(2).toString(), p12);
        tp.impc(7, 48, emp.value(3).toString(), p12);
        tp.impc(8, 48, emp.value(4).toString() + QStringLiteral(", ") + emp.value(5).toString(), p12);
        tp.impc(9, 48, emp.value(6).toString() + QStringLiteral(" - ") + emp.value(7).toString(), p12);
        tp.impf(11, 1, QStringLiteral("Código"), p17);
        tp.impf(11, 15, QStringLiteral("Descrição"), p17);
        tp.impf(11, 45, QStringLiteral("Estoque"), p17);
        tp.impf(11, 65, QStringLiteral("Vl. Unit."), p17);
        tp.impf(11, 85, QStringLiteral("Total"), p17);
        tp.impf(12, 1, LinhaTracejada, p17);
    });
    tp.abrir();
    int linha = 13;
    for (const QSqlRecord &l : DBGrid1->modelo()->registros()) {
        if (linha > 63) {
            tp.novapagina();
            linha = 13;
        }
        tp.impf(linha, 1, l.value(QStringLiteral("codprod")).toString(), p17);
        // The description ends a column before the quantity under "Estoque".
        tp.impf(linha, 15, CortaEmColunas(l.value(QStringLiteral("descricao")).toString(), 29), p17);
        tp.impval(linha, 45, QStringLiteral("##,##0.000"), l.value(QStringLiteral("estoque")).toDouble(), p17);
        // The unit cost with the decimals it holds (the edit box takes four).
        tp.impval(linha, 65, QStringLiteral("##,##0.000"),
                  FormatarPreco(QStringLiteral("##,##0.000"), l.value(QStringLiteral("valor_custo")).toDouble()), p17);
        tp.impval(linha, 85, QStringLiteral("##,##0.000"), l.value(QStringLiteral("valor")).toDouble(), p17);
        ++linha;
    }
    if (linha > 61) {
        tp.novapagina();
        linha = 13;
    }
    ++linha;
    // The rule in the pitch of the lines it closes, as wide as the page.
    tp.impf(linha, 1, LinhaTracejada, p17);
    const TextStyle negrito{12, true};
    tp.impf(linha + 1, 1, QStringLiteral("Qtde. Itens........:"), negrito);
    // The mask pads the count to two digits, so 7 items print as 07.
    tp.impval(linha + 1, 30, QStringLiteral("00"), m_quantidade, negrito);
    tp.impf(linha + 2, 1, QStringLiteral("Total do Inventário:"), negrito);
    // A total wider than its mask grows right from just after its label (the
    // kit grows it left, over "Total do Inventário:"); one that fits prints as before.
    const QString mascaraTotal = QStringLiteral("##,##0.000");
    const QString total = textoTotal();
    // The mask has 10 characters. A total such as 12.345,678 fills them and prints in columns 30
    // to 39; 123.456,789 has 11 and starts at column 22, one blank after the label that ends in
    // column 20.
    if (total.size() <= mascaraTotal.size())
        tp.impf(linha + 2, 30, total.rightJustified(mascaraTotal.size()), negrito);
    else
        tp.impf(linha + 2, 22, total, negrito);
    tp.fechar();
}

// Searches again before printing, so the paper follows the date and the filter now on screen. When
// the search returns false it has already warned about the date, so nothing more is said here.
void TfrmRelInventarioFiscal::btnImprimirClick()
{
    if (!btnPesquisarClick())
        return;
    if (DBGrid1->quantidade() == 0) {
        Dialogs::warning(QStringLiteral("Não há registros a serem relacionados."));
        return;
    }
    if (Dialogs::question(QStringLiteral("Deseja imprimir em formato matricial?")))
        ImprimeMatricial();
    else
        Relatorio().showPreview(this);
}

// Rebuilds the stored positions of the date in dt. The date checks come first, then the
// confirmation and the backup offer, so a refused date never reaches the questions.
void TfrmRelInventarioFiscal::btnRecalcularClick()
{
    const QDate data = dt->date();
    if (!data.isValid()) {
        Dialogs::warning(QStringLiteral("'%1' não é uma data válida.").arg(dt->text()));
        return;
    }
    // Today is accepted; a later day is refused.
    if (data > Clock::today()) {
        Dialogs::warning(Recalculo::mensagemDataFutura());
        return;
    }
    if (!Dialogs::question(QStringLiteral("Deseja recalcular todos os estoques?")))
        return;
    // A true result ends the action here, before anything is recalculated.
    if (OfereceBackup(this))
        return;
    // The whole window is disabled during the run, so no search, edit or second recalculation can
    // be started from it. Every way out below has to enable it again.
    setEnabled(false);
    try {
        // The date is captured by value, so the task does not read the widget. The work uses the
        // connection passed to it, because a Qt database connection may be used only in the thread
        // that created it.
        ExecutaEmSegundoPlano(ProgressBar1,
                              [data](QSqlDatabase db, const Recalculo::Progresso &p) { Recalculo::Posicao(data, db, p); });
    } catch (const Extrato::Recusa &e) {
        // Enabled before the message, so the window is usable again as soon as the message is
        // closed.
        setEnabled(true);
        Dialogs::warning(e.mensagem());
        return;
    } catch (const Db::Error &e) {
        setEnabled(true);
        Dialogs::error(QStringLiteral("O inventário não foi recalculado; nada mudou: ") + e.message());
        return;
    }
    setEnabled(true);
    Dialogs::information(QStringLiteral("Estoque recalculado com sucesso!!!"), QStringLiteral("Atenção"));
    // Loads the grid again so that it shows the rebuilt rows and their new totals.
    btnPesquisarClick();
}
