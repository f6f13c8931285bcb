/*
 * Runs two stock windows over cadprod. The first lists goods for resale by description and lets
 * the user change the quota of one product: the context menu opens a side panel, and closing that
 * panel checks the number, writes it, reloads the list and goes back to the product's row.
 * m_codprod carries the product from opening to saving, and the list is locked in between. The
 * second window compares quota with qtestoque, values the difference at custocont and totals it.
 * Its report is built from the rows and footer labels already on screen, so a reload has to come
 * first.
 */
#include "tfrmregulador.h"

#include "platform/larguracaixa.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/graphicreport.h"
#include "platform/like.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/tfrmrelatoriomodelo.h"
#include "shell/fieldbinding.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Panel1 gets the search bar, Panel2 the list with the edit panel beside it. The signals are
// connected once the widgets are filled in, and the first load is an explicit call at the end.
TfrmReguladorEstoque::TfrmReguladorEstoque(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmReguladorEstoque"));
    setWindowTitle(QStringLiteral("Regulador de Estoque"));
    resize(900, 560);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    CheckBox1 = new QCheckBox(QStringLiteral("Somente Produto Final"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Ticked from the start, so the first load takes only rows with materiaprima 'N'. Blue and red
    // rows can appear only after it is cleared and the list is loaded again.
    CheckBox1->setChecked(true);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(new QLabel(QStringLiteral("Digite o nome do produto desejado:"), Panel1));
    top->addWidget(Edit1, 1);
    top->addWidget(CheckBox1);
    top->addWidget(btnSair);

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("codprod"), QStringLiteral("Código")},
                         {QStringLiteral("Referencia"), QStringLiteral("Referencia")},
                         {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                         {QStringLiteral("quota"), QStringLiteral("Regulador"), QStringLiteral("#,##0.###")},
                         {QStringLiteral("qtestoque"), QStringLiteral("Estoque"), QStringLiteral("#,##0.###")},
                         {QStringLiteral("aplicacao"), QStringLiteral("Aplicação")}});
    // Raw materials blue, unfinished products red, final products black.
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        ModeloLista::Cores c;
        const QString m = r.value(QStringLiteral("materiaprima")).toString();
        if (m == QLatin1String("S"))
            c.texto = QColor(Qt::blue);
        else if (m == QLatin1String("I"))
            c.texto = QColor(Qt::red);
        return c;
    });
    PopupMenu1 = new QMenu(DBGrid1);
    AlterarEstoque1 = PopupMenu1->addAction(QStringLiteral("Alterar Estoque"));
    AlterarEstoque1->setObjectName(QStringLiteral("AlterarEstoque1"));
    // Without this policy Qt does not emit customContextMenuRequested, and the menu would not
    // open.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as this grid, Qt gives the position in viewport coordinates. Mapping
    // it from the grid itself would shift the menu by the size of the headers.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    lblQuantidade = new QLabel(Panel2);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    auto *legenda = new QLabel(QStringLiteral("<span style='color:blue'>Matéria-Prima:</span> &nbsp; "
                                              "<span style='color:red'>Produto Inacabado:</span> &nbsp; Produto Final:"),
                               Panel2);

    pnlRegulador = new QFrame(Panel2);
    pnlRegulador->setObjectName(QStringLiteral("pnlRegulador"));
    pnlRegulador->setFrameShape(QFrame::StyledPanel);
    lblProduto = new QLabel(pnlRegulador);
    edtRegulador = new QLineEdit(pnlRegulador);
    edtRegulador->setObjectName(QStringLiteral("edtRegulador"));
    DeclaraCampoNumero(edtRegulador, RegraNumero::quantidade(), QStringLiteral("Regulador"));
    InstalaFiltroDecimal(edtRegulador);
    Button1 = new QPushButton(QStringLiteral("Fechar"), pnlRegulador);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto *pf = new QFormLayout(pnlRegulador);
    pf->addRow(new QLabel(QStringLiteral("Regulador de Estoque"), pnlRegulador));
    pf->addRow(lblProduto);
    pf->addRow(QStringLiteral("Regulador:"), edtRegulador);
    pf->addRow(Button1);
    // AlterarEstoque1Click shows the panel; Button1Click hides it again, but only after an
    // accepted number.
    pnlRegulador->setVisible(false);

    auto *body = new QVBoxLayout(Panel2);
    auto *meio = new QHBoxLayout();
    meio->addWidget(DBGrid1, 1);
    meio->addWidget(pnlRegulador);
    body->addLayout(meio, 1);
    auto *rodape = new QHBoxLayout();
    rodape->addWidget(lblQuantidade);
    rodape->addStretch(1);
    rodape->addWidget(legenda);
    body->addLayout(rodape);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(AlterarEstoque1, &QAction::triggered, this, [this] { AlterarEstoque1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // The first load comes last because it needs the grid, the box and the count label to exist.
    Edit1Change();
}

// Reloads the list with the typed text bound as a pattern, then the count. Button1Click calls it
// too, to bring in the saved quota. The condition revenda = 'S' applies whether the box is ticked
// or not.
void TfrmReguladorEstoque::Edit1Change()
{
    // The box takes effect at the next change of the text.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT * FROM cadprod WHERE descricao LIKE ? ESCAPE '!'")
                                + (CheckBox1->isChecked() ? QStringLiteral(" AND materiaprima = 'N'") : QString())
                                + QStringLiteral(" AND revenda = 'S' ORDER BY descricao"),
                            {PadraoPrefixo(Edit1->text())});
    // The mask gives at least two digits: 7 products show as 07, 123 as 123.
    lblQuantidade->setText(FormatFloat(QStringLiteral("00"), DBGrid1->quantidade()));
}

// Opens the edit panel for the current row and locks the list until Button1Click has saved.
void TfrmReguladorEstoque::AlterarEstoque1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    // With no current row, as in an empty list, there is nothing to edit and the panel stays
    // closed.
    if (r.isEmpty())
        return;
    // Button1Click saves to this code and not to the grid's current row, so it must be set before
    // the panel is shown.
    m_codprod = r.value(QStringLiteral("codprod")).toInt();
    lblProduto->setText(QString::number(m_codprod) + QStringLiteral(" - ") + r.value(QStringLiteral("descricao")).toString());
    // This mask has no thousands separator, unlike the grid's, and keeps at most three decimals.
    // Closing the panel without typing writes back the number as shown here.
    edtRegulador->setText(FormatFloat(QStringLiteral("0.###"), r.value(QStringLiteral("quota")).toDouble()));
    pnlRegulador->setVisible(true);
    // While the panel is open, neither another row nor a new search can be chosen, so the panel's
    // caption, m_codprod and the list stay on the same product.
    DBGrid1->setEnabled(false);
    Edit1->setEnabled(false);
    edtRegulador->setFocus();
    edtRegulador->selectAll();
}

// Checks the typed number, saves it and goes back to the list. A refused number leaves the panel
// open and the list locked, with nothing written.
void TfrmReguladorEstoque::Button1Click()
{
    const LeituraNumero lido = LeQuantidade(edtRegulador->text(), QStringLiteral("Regulador"));
    // An empty box can come back with ok set and vazio set as well, so it is tested separately.
    // Otherwise a cleared field would be saved as a number nobody typed.
    if (!lido.ok || lido.vazio) {
        // When ok is set the reason can only be the empty box, which gets its message here; in the
        // other case the reader's own message is shown.
        Dialogs::warning(lido.ok ? QStringLiteral("'%1' não é um número válido.").arg(edtRegulador->text())
                                 : lido.mensagem);
        edtRegulador->setFocus();
        return;
    }
    const double quota = lido.valor;
    Db::exec(QStringLiteral("UPDATE cadprod SET quota = ? WHERE codprod = ?"), {quota, m_codprod});
    pnlRegulador->setVisible(false);
    DBGrid1->setEnabled(true);
    Edit1->setEnabled(true);
    // The reload has to come before the search for the row below, since it replaces the rows and
    // brings the new quota into the grid.
    Edit1Change();
    const auto &regs = DBGrid1->modelo()->registros();
    // Row i of the records is taken as row i of the model. If the product no longer meets the
    // filter, for example because the box was ticked meanwhile, no row matches and this loop
    // selects nothing.
    for (int i = 0; i < regs.size(); ++i)
        if (regs.at(i).value(QStringLiteral("codprod")).toInt() == m_codprod)
            DBGrid1->setCurrentIndex(DBGrid1->model()->index(i, 0));
}

// ---------------------------------------------------------------------------

TfrmRelacaoConferenciaEstoque::TfrmRelacaoConferenciaEstoque(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRelacaoConferenciaEstoque"));
    setWindowTitle(QStringLiteral("Relação de Conferencia de Estoque"));
    resize(900, 560);
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // A search shows about 20 characters of what is typed, at any font.
    DimensionaCaixaTexto(Edit1);
    ForcaMaiusculas(Edit1);
    auto *filtro = new QGroupBox(QStringLiteral("Filtro"), Panel1);
    rbTodos = new QRadioButton(QStringLiteral("Todos"), filtro);
    rbComDiferenca = new QRadioButton(QStringLiteral("Com Diferença"), filtro);
    rbSemDiferenca = new QRadioButton(QStringLiteral("Sem Diferença"), filtro);
    auto *fl = new QHBoxLayout(filtro);
    // The three buttons share the group box as parent, which makes them exclude one another.
    for (QRadioButton *b : {rbTodos, rbComDiferenca, rbSemDiferenca})
        fl->addWidget(b);
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(new QLabel(QStringLiteral("Digite a desrição do produto:"), Panel1));
    top->addWidget(Edit1, 1);
    top->addWidget(filtro);
    top->addWidget(btnImprimir);
    top->addWidget(btnSair);

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("codprod"), QStringLiteral("Código")},
                         {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                         {QStringLiteral("quota"), QStringLiteral("Qt Reservado"), QStringLiteral("#,##0.###")},
                         {QStringLiteral("qtestoque"), QStringLiteral("Qtde"), QStringLiteral("#,##0.###")},
                         {QStringLiteral("regulador"), QStringLiteral("Qt Regulador"), QStringLiteral("#,##0.###")},
                         {QStringLiteral("custocont"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("vl_regulador"), QStringLiteral("Total"), QStringLiteral("##,##0.00")}});
    lblQuantidade = new QLabel(Panel2);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    lblTotal = new QLabel(Panel2);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    auto *body = new QVBoxLayout(Panel2);
    body->addWidget(DBGrid1, 1);
    auto *rodape = new QHBoxLayout();
    rodape->addWidget(lblQuantidade);
    rodape->addStretch(1);
    rodape->addWidget(lblTotal);
    body->addLayout(rodape);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Recarrega(); });
    // Moving from one button to another emits toggled twice, once for the button going off and
    // once for the one going on. Reacting only to the latter gives one reload per choice.
    for (QRadioButton *b : {rbTodos, rbComDiferenca, rbSemDiferenca})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Recarrega();
        });
    // The reload makes the preview show the data as it is now, because Relatorio only copies what
    // the grid and the labels hold.
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        Recarrega();
        Relatorio().showPreview(this);
    });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // This also does the first load: the button goes from off to on and its toggled signal calls
    // Recarrega. It must therefore stay after the connections and after the grid and labels are
    // created.
    rbTodos->setChecked(true);
}

// Names the chosen filter for the report's subtitle. Its cases follow the same buttons as the
// conditions in Recarrega, so a new filter needs a change in both.
QString TfrmRelacaoConferenciaEstoque::tipo() const
{
    if (rbComDiferenca->isChecked())
        return QStringLiteral("Todos com diferença");
    if (rbSemDiferenca->isChecked())
        return QStringLiteral("Todos sem diferença");
    return QStringLiteral("Todos");
}

// Loads the list for the typed text and the chosen button, then takes the count and the total from
// the loaded rows, so the footer agrees with the list.
void TfrmRelacaoConferenciaEstoque::Recarrega()
{
    QString filtro = QStringLiteral(" WHERE descricao LIKE ? ESCAPE '!'");
    if (rbComDiferenca->isChecked())
        filtro += QStringLiteral(" AND quota <> qtestoque");
    else if (rbSemDiferenca->isChecked())
        filtro += QStringLiteral(" AND quota = qtestoque");
    const QVariantList v{PadraoPrefixo(Edit1->text())};
    // With quota 10, qtestoque 7 and custocont 2.50, regulador is 3 and vl_regulador 7.50. With
    // more in stock than in quota both turn negative and lower the total.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT codprod, descricao, quota, qtestoque, quota - qtestoque AS regulador, custocont,"
                                           " (quota - qtestoque) * custocont AS vl_regulador FROM cadprod")
                                + filtro + QStringLiteral(" ORDER BY descricao"),
                            v);
    // The total of the products listed, in centavos.
    const SomaDinheiro total = SomaDaColuna(DBGrid1, QStringLiteral("vl_regulador"));
    m_quantidade = DBGrid1->quantidade();
    // total() returns this number; the label below takes its text from the sum itself and not from
    // the double.
    m_total = total.reais();
    lblQuantidade->setText(QStringLiteral("Quantidade: ") + FormatFloat(QStringLiteral("00"), m_quantidade));
    lblTotal->setText(QStringLiteral("Total: ") + total.texto());
}

// Runs no query: it copies the rows, the count and the total left by the last Recarrega.
GraphicReport TfrmRelacaoConferenciaEstoque::Relatorio() const
{
    GraphicReport r;
    r.setTitle(QStringLiteral("Relação de Conferência de Estoque"));
    // The quotes inside the date format keep "às" as plain text; without them the s would be read
    // as seconds.
    r.setSubtitles({tipo(), QStringLiteral("Emitido em: ") + Clock::now().toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm:ss"))});
    // The seven columns are matched by position with the seven values of addRow below, so both
    // lists must change together.
    r.setColumns({ReportColumn::fixedWidth(QStringLiteral("Código"), Qt::AlignRight), ReportColumn{QStringLiteral("Descrição"), 80},
                  ReportColumn{QStringLiteral("Qt.Reservado"), 22, Qt::AlignRight, QStringLiteral("#,##0.###")},
                  ReportColumn{QStringLiteral("Qt. Estoque"), 22, Qt::AlignRight, QStringLiteral("#,##0.###")},
                  ReportColumn{QStringLiteral("Qt. Regulador"), 22, Qt::AlignRight, QStringLiteral("#,##0.###")},
                  ReportColumn{QStringLiteral("Valor"), 22, Qt::AlignRight, QStringLiteral("##,##0.00")},
                  ReportColumn{QStringLiteral("Total"), 25, Qt::AlignRight, QStringLiteral("##,##0.00")}});
    // The count and the total value, as the screen's footer shows them.
    r.setClosingLines({lblQuantidade->text(), lblTotal->text()});
    for (const QSqlRecord &l : DBGrid1->modelo()->registros())
        r.addRow({l.value(QStringLiteral("codprod")), l.value(QStringLiteral("descricao")), l.value(QStringLiteral("quota")),
                  l.value(QStringLiteral("qtestoque")), l.value(QStringLiteral("regulador")), l.value(QStringLiteral("custocont")),
                  l.value(QStringLiteral("vl_regulador"))});
    return r;
}
