/*
 * Lists purchase notes and their items for a period and a kind of note, and prints them. One
 * search, btnPesquisarClick, fills both tabs and keeps their counts and totals in members; the
 * printed lists of notes and of items read those rows and members instead of querying again. A
 * single note can also be printed with its items, which are fetched by a query of their own. The
 * text reports share LinhaAtual, moved by proximaLinha, and a page-start handler that prints the
 * heading. That handler and the dashed line must be set before the printer is opened.
 */
#include "tfrmrelentradamercadorias.h"
#include "notaentrada.h"

#include "shell/grupoopcoes.h"
#include "shell/campos.h"
#include "shell/quebratexto.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/graphicreport.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/fieldbinding.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "platform/textointeiro.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Heads both text reports and the graphic list of notes; the graphic list of items has a title of
// its own.
const QString kTitulo = QStringLiteral("Relação de Notas Fiscais de Entrada");
// Kinds of the "Tipo:" radio; the last one lists every kind.
const QStringList kTiposNota = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB"), QString()};
constexpr int kPrimeiraLinha = 7;
// The last line that may be printed. proximaLinha opens a new page when it would go past it.
constexpr int kUltimaLinha = 64;
// A note item's description: columns 30 to 65, a blank before the quantity.
constexpr int kSalaDescricao = 36;

const TextStyle kCondensado{17};
const TextStyle kCondensadoNegrito{17, true};

// A null or invalid date gives an empty text, so the column is left blank.
QString dataTexto(const QVariant &v)
{
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Builds the filter bar and one tab each for notes and items, connects them, and only then sets
// the dates and does the first search. Nothing searches with half the controls missing.
TfrmRelEntradaMercadorias::TfrmRelEntradaMercadorias(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmRelEntradaMercadorias"));
    setWindowTitle(QStringLiteral("Relação de Entrada de Mercadorias"));
    resize(1100, 620);

    d1 = CampoData(Panel1, "d1");
    d2 = CampoData(Panel1, "d2");
    RadioGroup1 = new GrupoOpcoes("RadioGroup1", QStringLiteral("Tipo:"),
                                  {QStringLiteral("Simples Remessa"), QStringLiteral("Entrada Reguladora"),
                                   QStringLiteral("Compra de Mercadoria"), QStringLiteral("Todas")},
                                  4, Panel1);
    // Index 2 is Compra de Mercadoria, so the first search is limited to kind AB.
    RadioGroup1->setItemIndex(2);
    btnPesquisar = CriaBotao(Panel1, "btnPesquisar", QStringLiteral("Pesquisar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *barra = new QHBoxLayout(Panel1);
    barra->addWidget(new QLabel(QStringLiteral("Período:"), Panel1));
    barra->addWidget(d1);
    barra->addWidget(new QLabel(QStringLiteral("a"), Panel1));
    barra->addWidget(d2);
    barra->addWidget(RadioGroup1, 1);
    barra->addWidget(btnPesquisar);
    barra->addWidget(btnSair);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(PageControl1);

    auto *notas = new QWidget(PageControl1);
    notas->setObjectName(QStringLiteral("TabSheet1"));
    DBGrid1 = new GradeLista(notas);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("dtentrada"), QStringLiteral("Entrada")},
                         {QStringLiteral("dtemissao"), QStringLiteral("Emissão")},
                         {QStringLiteral("cfop"), QStringLiteral("CFOP")},
                         {QStringLiteral("serie"), QStringLiteral("Série")},
                         {QStringLiteral("numnota"), QStringLiteral("Nota")},
                         {QStringLiteral("vltotalnf"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("codfornec"), QStringLiteral("Cód. Fornec.")},
                         {QStringLiteral("fornecedor"), QStringLiteral("Fornecedor")},
                         {QStringLiteral("uf"), QStringLiteral("UF")}});
    auto *popup = new QMenu(DBGrid1);
    Imprimirestanota1 = popup->addAction(QStringLiteral("Imprimir esta nota "));
    Imprimirestanota1->setObjectName(QStringLiteral("Imprimirestanota1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, as is usual for Qt's scroll areas, so it is
    // mapped from the viewport.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &p) { popup->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    lblObs = Rotulo(notas, "lblObs");
    lblTotalNotas = Rotulo(notas, "lblTotalNotas");
    lblQtNotas = Rotulo(notas, "lblQtNotas");
    Edit2 = new QLineEdit(notas);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    ForcaMaiusculas(Edit2);
    btnImprimir = CriaBotao(notas, "btnImprimir", QStringLiteral("Imprimir"));
    auto *rodape1 = new QHBoxLayout;
    rodape1->addWidget(new QLabel(QStringLiteral("Digite o Nome do Fornecedor:"), notas));
    rodape1->addWidget(Edit2, 1);
    rodape1->addWidget(new QLabel(QStringLiteral("Total das Notas:"), notas));
    rodape1->addWidget(lblTotalNotas);
    rodape1->addWidget(new QLabel(QStringLiteral("Quantidade de Notas:"), notas));
    rodape1->addWidget(lblQtNotas);
    rodape1->addWidget(btnImprimir);
    auto *l1 = new QVBoxLayout(notas);
    l1->addWidget(DBGrid1, 1);
    auto *obs = new QHBoxLayout;
    obs->addWidget(new QLabel(QStringLiteral("Observação:"), notas));
    obs->addWidget(lblObs, 1);
    l1->addLayout(obs);
    l1->addLayout(rodape1);
    PageControl1->addTab(notas, QStringLiteral("Lista de Notas"));

    auto *itens = new QWidget(PageControl1);
    itens->setObjectName(QStringLiteral("TabSheet2"));
    DBGrid2 = new GradeLista(itens);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColunas({{QStringLiteral("dtentrada"), QStringLiteral("Entrada")},
                         {QStringLiteral("dtemissao"), QStringLiteral("Emissão")},
                         {QStringLiteral("numnota"), QStringLiteral("Nota")},
                         {QStringLiteral("referencia"), QStringLiteral("Referência")},
                         {QStringLiteral("codprod"), QStringLiteral("Código")},
                         {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                         {QStringLiteral("prcompra"), QStringLiteral("Preço"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("qtent"), QStringLiteral("Quantidade")},
                         {QStringLiteral("vltotalnf"), QStringLiteral("Total"), QStringLiteral("##,##0.00")}});
    lblTotalItens = Rotulo(itens, "lblTotalItens");
    lblQtItens = Rotulo(itens, "lblQtItens");
    Edit1 = new QLineEdit(itens);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    SpeedButton1 = CriaBotao(itens, "SpeedButton1", QStringLiteral("Imprimir"));
    auto *rodape2 = new QHBoxLayout;
    rodape2->addWidget(new QLabel(QStringLiteral("Digite a Descrição do Produto:"), itens));
    rodape2->addWidget(Edit1, 1);
    rodape2->addWidget(new QLabel(QStringLiteral("Total dos Itens:"), itens));
    rodape2->addWidget(lblTotalItens);
    rodape2->addWidget(new QLabel(QStringLiteral("Quantidade de Itens:"), itens));
    rodape2->addWidget(lblQtItens);
    rodape2->addWidget(SpeedButton1);
    auto *l2 = new QVBoxLayout(itens);
    l2->addWidget(DBGrid2, 1);
    l2->addLayout(rodape2);
    PageControl1->addTab(itens, QStringLiteral("Lista de Itens"));

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // A choice of kind or a change in either text searches at once. The dates are different:
    // leaving them only puts them in order, and they count from the next search.
    connect(RadioGroup1, &GrupoOpcoes::clicked, this, [this] { btnPesquisarClick(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { btnPesquisarClick(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { btnPesquisarClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(Imprimirestanota1, &QAction::triggered, this, [this] { Imprimirestanota1Click(); });
    // Shows the observation of the row the user moves to. The connection is to the selection model
    // the grid has at this moment; giving the grid another model later would leave the label
    // without updates.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { lblObs->setText(DBGrid1->registroAtual().value(QStringLiteral("obs")).toString()); });
    AoSairDoCampo(d1, [this](QWidget *) { d1Exit(); });
    AoSairDoCampo(d2, [this](QWidget *) { d2Exit(); });

    // Both dates must be set before the first search, which binds them as its period.
    const QDate hoje = Clock::today();
    d1->setDate(hoje);
    d2->setDate(hoje);
    btnPesquisarClick();
    PageControl1->setCurrentIndex(0);
}

// Keeps the period in order by moving the other date. Leaving d1 with 10/05 while d2 holds 03/05
// sets d2 to 10/05. An incomplete date is not compared.
void TfrmRelEntradaMercadorias::d1Exit()
{
    if (d1->date().isValid() && d2->date().isValid() && d2->date() < d1->date())
        d2->setDate(d1->date());
}

// The counterpart of d1Exit: the field just left keeps its date. Leaving d2 with 03/05 while d1
// holds 10/05 sets d1 to 03/05.
void TfrmRelEntradaMercadorias::d2Exit()
{
    if (d1->date().isValid() && d2->date().isValid() && d2->date() < d1->date())
        d1->setDate(d2->date());
}

// Turns the radio's index into the stored kind; kTiposNota follows the order of the options. Todas
// and no choice both give an empty text, which callers take as no condition on the kind.
QString TfrmRelEntradaMercadorias::clausulaTipo() const
{
    const int i = RadioGroup1->itemIndex();
    return i >= 0 && i < 3 ? kTiposNota.at(i) : QString();
}

QString TfrmRelEntradaMercadorias::tituloTipo() const
{
    // With no choice the index is negative; it is raised to 0 so that a button is asked for that
    // exists.
    const int i = std::max(0, RadioGroup1->itemIndex());
    return RadioGroup1->botao(i)->text();
}

// Reloads both tabs, whichever is in front, so that their lists, totals and printouts belong to
// the same period and kind. Edit2 filters only the notes, by supplier, and Edit1 only the items,
// by product.
void TfrmRelEntradaMercadorias::btnPesquisarClick()
{
    const QString tipo = clausulaTipo();
    const QString filtroTipo = tipo.isEmpty() ? QString() : QStringLiteral(" AND n.tipo = ?");
    // The kind is the first placeholder of both queries, so its value starts both lists. For a
    // purchase the notes get AB, the supplier pattern, then the two dates. The text from
    // NotaEntradaSalva gets no value here.
    QVariantList valores;
    if (!tipo.isEmpty())
        valores << tipo;
    QVariantList notas = valores;
    notas << PadraoPrefixo(Edit2->text()) << d1->date() << d2->date();
    // BETWEEN takes in both end dates, so a period of one day finds the notes entered on that day.
    // numtransent and obs have no column in the grid, but ImprimeNota and the observation label
    // read them from the rows.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT n.numtransent, n.dtentrada, n.dtemissao, n.cfop, n.serie,"
                                           " n.numnota, n.vltotalnf, n.codfornec, f.fornecedor, f.uf, n.obs"
                                           " FROM nfentradas n JOIN cadfornec f ON f.codfornec = n.codfornec"
                                           " WHERE ") + NotaEntradaSalva(QStringLiteral("n"))
                                + filtroTipo
                                + QStringLiteral(" AND f.fornecedor LIKE ?") + QLatin1String(kLikeEscape)
                                + QStringLiteral(" AND n.dtentrada BETWEEN ? AND ? ORDER BY n.dtentrada, n.numtransent"),
                            notas);
    QVariantList itens = valores;
    itens << PadraoPrefixo(Edit1->text()) << d1->date() << d2->date();
    // The period and the kind are tested on the note, while dtemissao, numnota and vltotalnf come
    // from the item. vltotalnf is therefore the item's total here and the note's total in the
    // query above.
    DBGrid2->carregaOuAvisa(QStringLiteral("SELECT i.codent, p.Referencia AS referencia, n.dtentrada, i.dtemissao,"
                                           " i.codprod, i.prcompra, i.qtent, i.vltotalnf, i.numnota, p.descricao"
                                           " FROM nfentradas n JOIN nfentradasitens i ON i.numtransent = n.numtransent"
                                           " JOIN cadprod p ON p.codprod = i.codprod WHERE ")
                                + NotaEntradaSalva(QStringLiteral("n"))
                                + filtroTipo
                                + QStringLiteral(" AND p.descricao LIKE ?") + QLatin1String(kLikeEscape)
                                + QStringLiteral(" AND n.dtentrada BETWEEN ? AND ?"
                                                 " ORDER BY i.numnota, p.descricao, i.codent"),
                            itens);
    m_qtNotas = DBGrid1->quantidade();
    // The sums restart at each search and run over the loaded rows only, so a text filter lowers
    // the totals as well as the lists.
    m_totalNotas = 0;
    for (const QSqlRecord &r : DBGrid1->modelo()->registros())
        m_totalNotas += r.value(QStringLiteral("vltotalnf")).toDouble();
    m_qtItens = DBGrid2->quantidade();
    m_totalItens = 0;
    for (const QSqlRecord &r : DBGrid2->modelo()->registros())
        m_totalItens += r.value(QStringLiteral("vltotalnf")).toDouble();
    lblTotalNotas->setText(FormatarValor(m_totalNotas));
    lblQtNotas->setText(FormatFloat(QStringLiteral("00"), m_qtNotas));
    lblTotalItens->setText(FormatarValor(m_totalItens));
    lblQtItens->setText(FormatFloat(QStringLiteral("00"), m_qtItens));
    // Set here as well as on a change of row, so that the label fits the new list without
    // depending on the reload emitting a signal. Without a current row it becomes empty.
    lblObs->setText(DBGrid1->registroAtual().value(QStringLiteral("obs")).toString());
}

void TfrmRelEntradaMercadorias::proximaLinha(TextPrinter &rd, int passos) const
{
    for (int i = 0; i < passos; ++i) {
        ++LinhaAtual;
        if (LinhaAtual > kUltimaLinha) {
            LinhaAtual = kPrimeiraLinha;
            rd.novapagina();
        }
    }
}

void TfrmRelEntradaMercadorias::cabecalho(TextPrinter &rd, int pagina) const
{
    rd.impc(1, 45, kTitulo, TextStyle{0, false, false, false, true});
    rd.impc(2, 45, QStringLiteral("Período: ") + d1->text() + QStringLiteral(" a ") + d2->text());
    rd.impc(3, 45, QStringLiteral("Tipo: ") + tituloTipo());
    // Only %1 is filled in here; the &page& mark goes on to the printer as it stands.
    rd.impd(3, 96, QStringLiteral("Página: %1 de &page&").arg(pagina));
    const QList<QPair<int, QString>> cabecas = {
        {1, QStringLiteral("Entrada")}, {10, QStringLiteral("Emissão")}, {20, QStringLiteral("Nº Nota")},
        {27, QStringLiteral("CFOP")},   {32, QStringLiteral("Série")},   {42, QStringLiteral("Código")},
        {50, QStringLiteral("Fornecedor")}, {85, QStringLiteral("UF")}, {89, QStringLiteral("Valor Nota")},
    };
    // "Valor Nota" from 89: 10 characters at 17 cpi from 90 end past 96.
    for (const auto &[coluna, texto] : cabecas)
        rd.impf(5, coluna, texto, kCondensadoNegrito);
    rd.imp(6, 1, LinhaTracejada);
}

// Prints one note on one line, followed by its observation, and leaves LinhaAtual on the next free
// line. Both text reports use it. impf places a text from its column on, impd lets it end at its
// column.
void TfrmRelEntradaMercadorias::linhaNota(TextPrinter &rd, const QSqlRecord &n) const
{
    rd.impf(LinhaAtual, 1, dataTexto(n.value(QStringLiteral("dtentrada"))), kCondensado);
    rd.impf(LinhaAtual, 10, dataTexto(n.value(QStringLiteral("dtemissao"))), kCondensado);
    rd.impd(LinhaAtual, 25, n.value(QStringLiteral("numnota")).toString(), kCondensado);
    rd.impd(LinhaAtual, 30, n.value(QStringLiteral("cfop")).toString(), kCondensado);
    rd.impd(LinhaAtual, 36, n.value(QStringLiteral("serie")).toString(), kCondensado);
    rd.impd(LinhaAtual, 46, n.value(QStringLiteral("codfornec")).toString(), kCondensado);
    // From column 50 to the UF at 85 there are 35 columns of 12 cpi, which hold 35 * 17 / 12 = 49
    // whole characters at 17 cpi. A longer name is cut there.
    rd.impf(LinhaAtual, 50, CortaEmColunas(n.value(QStringLiteral("fornecedor")).toString(), 49), kCondensado);
    rd.impf(LinhaAtual, 85, n.value(QStringLiteral("uf")).toString(), kCondensado);
    // The value in its mask from 90; a wider one ends at the mask's last
    // whole column, narrower when the 8,5 columns after the UF and a blank
    // do not hold it at 17 cpi (right-aligned in its mask, from
    // 1.000.000.000,00 it began on the UF): up to 999.999.999,99, the most
    // "Vl Total NF" takes.
    rd.impvalEmSala(LinhaAtual, 90, kMoeda, n.value(QStringLiteral("vltotalnf")).toDouble(), 8.5, kCondensado);
    proximaLinha(rd);
    // The note's observation (up to 255 characters) goes on under itself
    // when longer than the line holds at 17 cpi.
    for (const QString &parte :
         QuebraTexto(QStringLiteral("Obs.:") + n.value(QStringLiteral("obs")).toString(), 96 * 17 / 12)) {
        // A line holds 96 * 17 / 12 = 136 characters at 17 cpi, and the label takes 5 of the
        // first. An observation of 255 characters thus needs at least two lines, and a page may
        // end between them.
        rd.impf(LinhaAtual, 1, parte, kCondensado);
        proximaLinha(rd);
    }
}

// Prints the notes of the last search with their count and total, and runs no query.
// btnImprimirClick searches just before calling it and closes the printer afterwards.
void TfrmRelEntradaMercadorias::ImprimeNotas(TextPrinter &rd) const
{
    LinhaTracejada = QString(96, QLatin1Char('-'));
    rd.setTitle(kTitulo);
    rd.setSemAcento(true);
    // The handler must be in place before abrir, or the first page would lack its heading. It uses
    // the printer by reference, so the printer has to outlive the printing.
    rd.setPageStart([this, &rd](int pagina) { cabecalho(rd, pagina); });
    rd.abrir();
    LinhaAtual = kPrimeiraLinha;
    for (const QSqlRecord &n : DBGrid1->modelo()->registros())
        linhaNota(rd, n);
    // linhaNota has already moved to a free line, so three more steps leave three blank lines
    // before the totals, unless the page ends there.
    proximaLinha(rd, 3);
    rd.imp(LinhaAtual, 1, QStringLiteral("Quantidade:"));
    rd.impval(LinhaAtual, 25, QStringLiteral("00"), m_qtNotas, TextStyle{0, true});
    proximaLinha(rd);
    rd.imp(LinhaAtual, 1, QStringLiteral("Vl. Notas.:"));
    rd.impval(LinhaAtual, 25, QStringLiteral("##,##0.00"), m_totalNotas, TextStyle{0, true});
}

// Prints one note and then its items, with the item headings repeated on each page on which the
// items go on.
void TfrmRelEntradaMercadorias::ImprimeNota(TextPrinter &rd, const QSqlRecord &nota) const
{
    LinhaTracejada = QString(96, QLatin1Char('-'));
    rd.setTitle(kTitulo);
    rd.setSemAcento(true);
    // Prints at the current line, so that the same code serves below the note and at the top of a
    // following page.
    const auto cabecasItens = [&rd] {
        const QList<QPair<int, QString>> cabecas = {
            {1, QStringLiteral("Código")}, {10, QStringLiteral("Referencia")}, {30, QStringLiteral("Descrição")},
            {70, QStringLiteral("Qtde")},  {76, QStringLiteral("Vl. Unit.")},  {92, QStringLiteral("Total")},
        };
        for (const auto &[coluna, texto] : cabecas)
            rd.imp(LinhaAtual, coluna, texto);
    };
    // Stays false while the note itself is printed, so that a page change within a long
    // observation does not bring item headings. The handler holds it by reference and so sees it
    // become true later.
    bool itensAbertos = false;
    rd.setPageStart([this, &rd, &itensAbertos, cabecasItens](int pagina) {
        cabecalho(rd, pagina);
        if (itensAbertos) {
            LinhaAtual = kPrimeiraLinha;
            cabecasItens();
            // A plain step and not proximaLinha, because this runs inside the start of a page and
            // must not ask for another one.
            ++LinhaAtual;
        }
    });
    rd.abrir();
    LinhaAtual = kPrimeiraLinha;
    linhaNota(rd, nota);
    proximaLinha(rd, 2);
    cabecasItens();
    proximaLinha(rd);
    // Set only after the headings have been printed once by hand; from here on the handler repeats
    // them.
    itensAbertos = true;
    const QString tipo = clausulaTipo();
    // Here the kind is bound last, because its condition follows the dates in this query, the
    // reverse of btnPesquisarClick.
    QVariantList valores{nota.value(QStringLiteral("numtransent")), d1->date(), d2->date()};
    if (!tipo.isEmpty())
        valores << tipo;
    // The product text in Edit1 is not applied here, so the printout does not depend on what was
    // typed in the items tab.
    const QList<QSqlRecord> itens = Db::rows(
        QStringLiteral("SELECT i.codprod, p.Referencia AS referencia, p.descricao, i.qtent, i.prcompra, i.vltotalnf"
                       " FROM nfentradas n JOIN nfentradasitens i ON i.numtransent = n.numtransent"
                       " JOIN cadprod p ON p.codprod = i.codprod WHERE n.numtransent = ?"
                       " AND n.dtentrada BETWEEN ? AND ?")
            + (tipo.isEmpty() ? QString() : QStringLiteral(" AND n.tipo = ?"))
            + QStringLiteral(" ORDER BY i.numnota, p.descricao, i.codent"),
        valores);
    for (const QSqlRecord &i : itens) {
        // The unit value is worked out from the item's total: a total of 10.00 for a quantity of 4
        // gives 2.50, whatever prcompra holds. The graphic list of items shows prcompra instead.
        const double qt = i.value(QStringLiteral("qtent")).toDouble();
        const double total = i.value(QStringLiteral("vltotalnf")).toDouble();
        // With no quantity the total tells no unit value: the purchase price stands in.
        const double unitario = qt != 0 ? total / qt : i.value(QStringLiteral("prcompra")).toDouble();
        rd.imp(LinhaAtual, 1, i.value(QStringLiteral("codprod")).toString());
        rd.imp(LinhaAtual, 10, i.value(QStringLiteral("referencia")).toString());
        // The description at 17 cpi ends before the quantity (narrower when
        // longer than its 36 columns hold, and on over the next lines, broken
        // at its blanks, when not even 20 cpi holds it). The quantity, in the
        // quantity format, ends at 74, a blank before the unit value (from 70
        // with no format, 999,999 ran into it); narrower when its 8 columns
        // do not hold it at 12 cpi. The unit value in its mask's columns,
        // 76 to 84, narrower when wider; the total on the last column (from
        // 90 it ran past the paper) in the 11 columns from 86, narrower when
        // wider: a blank at 85 parts the two whatever their widths (from
        // 10.000.000,00 the total, right-aligned in its mask, began on the
        // unit value's last digit).
        const QString descricao = i.value(QStringLiteral("descricao")).toString();
        // The pitch returned may still be too wide, so the next line checks it: 36 columns hold 36
        // * 20 / 12 = 60 characters at 20 cpi. A description of 61 gives 732 against 720 and is
        // broken into lines of up to 51 characters, the width at 17 cpi.
        const int passo = PassoQueCabe(descricao, kSalaDescricao, 17);
        const QStringList partes = descricao.size() * 12 <= kSalaDescricao * passo
                                       ? QStringList{descricao}
                                       : QuebraTexto(descricao, kSalaDescricao * 17 / 12);
        // The three numbers are printed before the description because its further lines move
        // LinhaAtual; afterwards they would land beside the last line and not the first.
        rd.impdNaCaixa(LinhaAtual, 74, 8, FormatFloat(kQuantidade, qt));
        rd.impvalNaCaixa(LinhaAtual, 76, kMoeda, FormatarPreco(kMoeda, unitario));
        rd.impdNaCaixa(LinhaAtual, 96, 11, FormatFloat(kMoeda, total));
        for (int k = 0; k < partes.size(); ++k) {
            // The first part shares the line with the numbers. Each further part steps down before
            // printing, and the step after the loop leaves the last one.
            if (k > 0)
                proximaLinha(rd);
            // Broken parts were measured for 17 cpi and must be printed at that pitch; a
            // description in one piece uses the pitch found for it.
            rd.impf(LinhaAtual, 30, partes.at(k), {.pitch = partes.size() > 1 ? 17 : passo});
        }
        proximaLinha(rd);
    }
}

// Searches first so that the rows and totals match the fields as they stand now, including dates
// changed since the last search. The answer then chooses between the graphic preview and the text
// printer, both fed from the same rows.
void TfrmRelEntradaMercadorias::btnImprimirClick()
{
    btnPesquisarClick();
    if (Dialogs::question(QStringLiteral("Deseja imprimir no formato para Jato de Tinta e Laser?"))) {
        RelatorioNotas().showPreview(this);
        return;
    }
    TextPrinter rd;
    ImprimeNotas(rd);
    rd.fechar();
}

void TfrmRelEntradaMercadorias::Imprimirestanota1Click()
{
    // The row is taken before anything else and held in its own record, so the search at the end,
    // which reloads the grid, cannot change what is printed.
    const QSqlRecord nota = DBGrid1->registroAtual();
    if (nota.isEmpty())
        return;
    TextPrinter rd;
    ImprimeNota(rd, nota);
    rd.fechar();
    btnPesquisarClick();
}

void TfrmRelEntradaMercadorias::SpeedButton1Click()
{
    // RelatorioItens only copies the rows of the items grid, so the search has to come first.
    btnPesquisarClick();
    RelatorioItens().showPreview(this);
}

// Builds the graphic list from the rows in the grid, without the observations that the text report
// prints under each note.
GraphicReport TfrmRelEntradaMercadorias::RelatorioNotas() const
{
    GraphicReport r;
    r.setTitle(kTitulo);
    r.setSubtitles({QStringLiteral("Período: ") + d1->text() + QStringLiteral(" a ") + d2->text(),
                    QStringLiteral("Tipo: ") + tituloTipo(),
                    QStringLiteral("Impresso por: ") + Session::NomeUsuario});
    // The columns are matched by position with the eight values of addRow below. Only the last
    // value goes in as a number, for its mask; the others are already text, with the dates
    // formatted by dataTexto.
    r.setColumns({ReportColumn::fixedWidth(QStringLiteral("Entrada")),
                  ReportColumn::fixedWidth(QStringLiteral("Emissão")),
                  ReportColumn::fixedWidth(QStringLiteral("Nota"), Qt::AlignRight),
                  ReportColumn::fixedWidth(QStringLiteral("CFOP")),
                  ReportColumn::fixedWidth(QStringLiteral("Série")),
                  ReportColumn{QStringLiteral("Fornecedor"), 60},
                  ReportColumn::fixedWidth(QStringLiteral("UF")),
                  ReportColumn{QStringLiteral("Valor"), 0, Qt::AlignRight, QStringLiteral("##,##0.00"), true, true}});
    for (const QSqlRecord &n : DBGrid1->modelo()->registros())
        r.addRow({dataTexto(n.value(QStringLiteral("dtentrada"))), dataTexto(n.value(QStringLiteral("dtemissao"))),
                  n.value(QStringLiteral("numnota")).toString(), n.value(QStringLiteral("cfop")).toString(),
                  n.value(QStringLiteral("serie")).toString(), n.value(QStringLiteral("fornecedor")).toString(),
                  n.value(QStringLiteral("uf")).toString(), n.value(QStringLiteral("vltotalnf")).toDouble()});
    return r;
}

// Builds the items' report from the second grid's rows. Its subtitles read the period and the kind
// from the controls, so they describe the rows only right after a search.
GraphicReport TfrmRelEntradaMercadorias::RelatorioItens() const
{
    GraphicReport r;
    r.setTitle(QStringLiteral("Relação de Itens das Notas Fiscais de Entrada"));
    r.setSubtitles({QStringLiteral("Período: ") + d1->text() + QStringLiteral(" a ") + d2->text(),
                    QStringLiteral("Tipo: ") + tituloTipo(),
                    QStringLiteral("Impresso por: ") + Session::NomeUsuario});
    // Seven columns for the seven values of addRow, in the same order. The price has a mask of its
    // own, made from kMoeda with kCasasDoPreco decimals, while the total keeps two.
    r.setColumns({ReportColumn::fixedWidth(QStringLiteral("Entrada")),
                  ReportColumn::fixedWidth(QStringLiteral("Nota"), Qt::AlignRight),
                  ReportColumn::fixedWidth(QStringLiteral("Código"), Qt::AlignRight),
                  ReportColumn{QStringLiteral("Descrição"), 70},
                  ReportColumn{QStringLiteral("Preço"), 0, Qt::AlignRight, MascaraComCasas(kMoeda, kCasasDoPreco), false, true},
                  ReportColumn{QStringLiteral("Quantidade"), 0, Qt::AlignRight, QStringLiteral("##,##0.000"), true, true},
                  ReportColumn{QStringLiteral("Total"), 0, Qt::AlignRight, QStringLiteral("##,##0.00"), true, true}});
    for (const QSqlRecord &i : DBGrid2->modelo()->registros())
        r.addRow({dataTexto(i.value(QStringLiteral("dtentrada"))), i.value(QStringLiteral("numnota")).toString(),
                  i.value(QStringLiteral("codprod")).toString(), i.value(QStringLiteral("descricao")).toString(),
                  i.value(QStringLiteral("prcompra")).toDouble(), i.value(QStringLiteral("qtent")).toDouble(),
                  i.value(QStringLiteral("vltotalnf")).toDouble()});
    return r;
}
