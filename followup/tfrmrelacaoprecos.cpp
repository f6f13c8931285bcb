/*
 * Lists the products marked for the price table, filtered by kind, stock and department, and
 * prints them in one of two ways. The search turns the option groups into an SQL condition with
 * its values and keeps both in members. The plain print takes the rows already in the grid, while
 * the sectioned print reads the products again with the kept condition, joined to their section
 * and department, and writes them line by line to a text printer. The department box is refilled
 * when its filter is switched and when it is pressed with the mouse.
 */
#include "tfrmrelacaoprecos.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/grupoopcoes.h"
#include "shell/relatoriografico.h"
#include "platform/textointeiro.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// Shared by the grid's query and the sectioned print. Both must call cadprod "p", and the column
// names are the keys by which the grid and Imprime find their values.
const QString kCampos = QStringLiteral("p.codprod, p.referencia, p.descricao, p.und, p.qtestoque, p.punit");
} // namespace

TfrmRelacaoPrecos::TfrmRelacaoPrecos(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmRelacaoPrecos"));
    setWindowTitle(QStringLiteral("Tabela de Preços"));
    resize(900, 600);
    btnPesquisar->setText(QStringLiteral("Listar"));
    btnPesquisar->setToolTip(QStringLiteral("Essa rotina mostra a relação de itens e seus preços."));
    // Index 0 is "Sim" and 1 is "Não" in the four groups built from this list; the tests on
    // itemIndex() rely on that order.
    const QStringList simNao{QStringLiteral("Sim"), QStringLiteral("Não")};
    rgTipo = FiltroOpcoes("rgTipo", QStringLiteral("Selecione o tipo de tabela de preços:"),
                          {QStringLiteral("Serviços"), QStringLiteral("Produtos"), QStringLiteral("Todos")}, 3);
    rgEstoque = FiltroOpcoes("rgEstoque", QStringLiteral("Somente Itens com Estoque:"), simNao, 2);
    rgDepto = FiltroOpcoes("rgDepto", QStringLiteral("Filtrar por Depatamento:"), simNao, 2, Busca::Manual);
    // The department choice stands on the first line: the five option
    // groups fill the second.
    DBLookupComboBox1 = new QComboBox(Panel1);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(180);
    lblDepartamento = new QLabel(QStringLiteral("TODOS"), Panel1);
    lblDepartamento->setObjectName(QStringLiteral("lblDepartamento"));
    AdicionaNaBarra(new QLabel(QStringLiteral("Selecione um departamento se preferir:"), Panel1));
    AdicionaNaBarra(DBLookupComboBox1);
    AdicionaNaBarra(lblDepartamento, 1);
    rgImpDepto = FiltroOpcoes("rgImpDepto", QStringLiteral("Impressão por Seção:"), simNao, 2, Busca::Manual);
    rgImpEstoque = FiltroOpcoes("rgImpEstoque", QStringLiteral("Colocar Estoque:"), simNao, 2, Busca::Manual);
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codprod"), QStringLiteral("Código")},
                                       {QStringLiteral("referencia"), QStringLiteral("Referência")},
                                       {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                       {QStringLiteral("und"), QStringLiteral("UND")},
                                       {QStringLiteral("qtestoque"), QStringLiteral("Estoque")},
                                       {QStringLiteral("punit"), QStringLiteral("Preço"), kMoeda}});
    // The starting choice is products in stock from every department, printed by section and
    // without the stock column.
    rgTipo->setItemIndex(1);
    rgEstoque->setItemIndex(0);
    rgDepto->setItemIndex(1);
    rgImpDepto->setItemIndex(0);
    rgImpEstoque->setItemIndex(1);
    DBLookupComboBox1->setEnabled(false);
    DBLookupComboBox1->installEventFilter(this);
    // MudaDepartamento has to fill or empty the combo box before the search reads it, so this
    // group gets a handler of its own.
    connect(rgDepto, &GrupoOpcoes::clicked, this, [this] { MudaDepartamento(); });
    // QComboBox emits activated for a choice made by the user, not when code refills the list or
    // sets the index, so a reload starts no search by itself.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] {
        lblDepartamento->setText(DBLookupComboBox1->currentText());
        btnPesquisarClick();
    });
}

// With nothing chosen before, the combo box makes the first department added its current one. A
// failed read shows the error and leaves the list empty.
void TfrmRelacaoPrecos::CarregaDepartamentos()
{
    // The department chosen stays chosen when it is still there.
    const QVariant escolhido = DBLookupComboBox1->currentData();
    DBLookupComboBox1->clear();
    try {
        for (const QSqlRecord &r : Db::rows(
                 QStringLiteral("SELECT coddepto, departamento FROM caddepartamento ORDER BY departamento, coddepto")))
            DBLookupComboBox1->addItem(r.value(1).toString(), r.value(0));
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    }
    // findData gives -1 for a department that is gone, and index -1 leaves the box with no choice.
    if (escolhido.isValid())
        DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findData(escolhido));
}

// The list is read before the press goes on to the base class, so the popup can open on fresh
// names. A disabled box is left alone, as it stays empty while the filter is off.
bool TfrmRelacaoPrecos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBLookupComboBox1 && event->type() == QEvent::MouseButtonPress && DBLookupComboBox1->isEnabled())
        CarregaDepartamentos();
    return TfrmRelatorioModelo::eventFilter(watched, event);
}

// Clearing the box first leaves no earlier choice to restore, so switching the filter on selects
// the first department. Its name goes to the label, which the printed heading uses too, and the
// search must come last because it reads the box.
void TfrmRelacaoPrecos::MudaDepartamento()
{
    const bool filtra = rgDepto->itemIndex() == 0;
    DBLookupComboBox1->setEnabled(filtra);
    DBLookupComboBox1->clear();
    if (filtra)
        CarregaDepartamentos();
    lblDepartamento->setText(filtra ? DBLookupComboBox1->currentText() : QStringLiteral("TODOS"));
    btnPesquisarClick();
}

bool TfrmRelacaoPrecos::btnPesquisarClick()
{
    // Every condition is a fixed piece; only the department is a value.
    QString condicoes = QStringLiteral(" p.tabpreco = 'S' AND p.materiaprima = 'N'");
    QVariantList valores;
    if (rgEstoque->itemIndex() == 0)
        condicoes += QStringLiteral(" AND p.qtestoque > 0");
    if (rgTipo->itemIndex() == 0)
        condicoes += QStringLiteral(" AND p.revenda = 'N'");
    else if (rgTipo->itemIndex() == 1)
        condicoes += QStringLiteral(" AND p.revenda = 'S'");
    m_coddepto = QVariant();
    if (rgDepto->itemIndex() == 0) {
        // No department chosen lists nothing rather than everything.
        m_coddepto = DBLookupComboBox1->currentIndex() >= 0 ? DBLookupComboBox1->currentData() : QVariant();
        condicoes += QStringLiteral(" AND p.codsecao IN (SELECT s.codsecao FROM cadsecao s WHERE s.coddepto = ?)");
        valores << m_coddepto;
    }
    // Kept as a pair for Imprime, so the sectioned print follows the last listing even if an
    // option was changed since without a new search.
    m_condicoes = condicoes;
    m_valores = valores;
    m_listado = true;
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT ") + kCampos + QStringLiteral(" FROM cadprod p WHERE") + condicoes
                                + QStringLiteral(" ORDER BY p.descricao, p.codprod"),
                            valores);
    return true;
}

GraphicReport TfrmRelacaoPrecos::Relatorio() const
{
    // The plain list prints code, description and price of what is listed.
    GradeLista grade;
    // A temporary grid with three columns carries the records, so the six columns on screen stay
    // as they are.
    grade.setColunas({{QStringLiteral("codprod"), QStringLiteral("Código")},
                      {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                      {QStringLiteral("punit"), QStringLiteral("Preço"), kMoeda}});
    grade.modelo()->setRegistros(DBGrid1->modelo()->registros());
    return RelatorioDaGrade(&grade, QStringLiteral("Tabela de Preços"), {TextoImpressoEm()});
}

// Index 1 prints the rows as they stand in the grid, without a new search. The sectioned print
// goes through the base class, and the grid is then listed anew with the options as they are at
// that moment.
void TfrmRelacaoPrecos::btnImprimirClick()
{
    if (rgImpDepto->itemIndex() == 1) {
        Relatorio().showPreview(this);
        return;
    }
    TfrmRelatorioModelo::btnImprimirClick();
    btnPesquisarClick();
}

namespace {
// A reference as long as the register takes (20 letters at 17 cpi) ends
// past column 28: the description starts after it, and its 35 letters still
// end before the unit at column 60.
constexpr int kColunaDescricao = 30;
} // namespace

void TfrmRelacaoPrecos::ImprimeSecao(TextPrinter &rd, int linha, const QString &secao, const QString &departamento)
{
    const QString textoSecao = QStringLiteral("Seção: ") + secao;
    const QString textoDepto = QStringLiteral("Departamento: ") + departamento;
    // Widths in columns of the page's pitch, as the paper takes them.
    const auto largura = [&rd](const QString &texto, int pitch, bool expandido) {
        // A narrower pitch takes fewer columns: with a default pitch of 10, 24 letters at pitch 12
        // take 24 * 10 / 12 = 20 columns, and 40 when expanded.
        return texto.size() * double(rd.defaultPitch()) / pitch * (expandido ? 2.0 : 1.0);
    };
    TextStyle grande{rd.defaultPitch(), true, true, false, true};
    const TextStyle estiloDepto{12, true, true};
    constexpr int kColunaDepto = 60;
    const bool deptoCabe = kColunaDepto - 1 + largura(textoDepto, 12, false) <= rd.columns();
    // Both texts must fit for the one-line form. The section is at the page's own pitch and double
    // width, two columns a letter: 29 letters, "Seção: " included, make 58 and fit in the 59
    // columns before the department, while 30 make 60 and don't.
    if (deptoCabe && largura(textoSecao, grande.pitch, true) <= kColunaDepto - 1) {
        rd.impf(linha, 1, textoSecao, grande);
        rd.impf(linha, kColunaDepto, textoDepto, estiloDepto);
        return;
    }
    // A longer name takes the whole line, in narrower large letters when it
    // needs them, and its department goes to the line below, which the
    // heading leaves blank otherwise.
    for (int pitch : {17, 20})
        if (largura(textoSecao, grande.pitch, true) > rd.columns())
            grande.pitch = pitch;
    // The pitch is now the default, 17 or 20, narrowed one step at a time while the text was wider
    // than the page. The department starts at column 1 if it would run past the right edge from
    // column 60.
    rd.impf(linha, 1, textoSecao, grande);
    rd.impf(linha + 1, deptoCabe ? kColunaDepto : 1, textoDepto, estiloDepto);
}

void TfrmRelacaoPrecos::cabecalho(TextPrinter &rd, int pagina) const
{
    rd.impc(1, 48, QStringLiteral("TABELA DE PREÇOS"), TextStyle{0, false, false, false, true});
    rd.impd(1, 96, TextoPagina(QStringLiteral("Página: "), pagina), TextStyle{20});
    // Centred on the page, in the room "Impresso em" leaves on its right:
    // a department named as long as the register takes narrows there.
    const QString impresso = TextoImpressoEm();
    const TextStyle k20{20};
    rd.impd(2, 96, impresso, k20);
    // The column where the right-hand text starts, from its width at pitch 20. With 96 columns, a
    // default pitch of 10 and 30 letters: 96 - 30 * 10 / 20 = 81.
    const double inicioImpresso = rd.columns() - impresso.size() * double(rd.defaultPitch()) / k20.pitch;
    constexpr int kCentro = 48;
    // The box is centred on column 48 and stops one column short of that text, so its width is
    // twice its right half: a start at 81 gives 2 * (81 - 48 - 1) = 64 columns.
    rd.impcNaCaixa(2, kCentro, 2 * (inicioImpresso - kCentro - 1),
                   QStringLiteral("Departamento: ") + lblDepartamento->text(), TextStyle{12, true});
    rd.impd(3, 96, TextoImpressoPor(), TextStyle{20});
    rd.imp(4, 1, LinhaTracejada);
}

bool TfrmRelacaoPrecos::Imprime(TextPrinter &rd)
{
    // Before the first listing m_condicoes is empty, and the WHERE of the product query would be
    // followed directly by ORDER BY.
    if (!m_listado)
        btnPesquisarClick();
    const QString deDepartamento = m_coddepto.isValid() ? QStringLiteral(" WHERE s.coddepto = ?") : QString();
    const QVariantList valoresDepto = m_coddepto.isValid() ? QVariantList{m_coddepto} : QVariantList{};
    QList<QSqlRecord> linhas;
    try {
        // Sections are counted apart from the products: a department without sections gets a
        // message, while one whose products are all filtered out does not. Returning here, or on a
        // failed read, happens before the printer is opened.
        const qint64 secoes = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadsecao s"
                                                        " JOIN caddepartamento d ON d.coddepto = s.coddepto")
                                             + deDepartamento,
                                         valoresDepto)
                                  .toLongLong();
        if (secoes == 0) {
            Dialogs::warning(QStringLiteral("Não existe seções cadastradas para esse departamento."));
            return false;
        }
        // The listed products of every section in one read, by section and
        // description: a section without products has no row and prints
        // nothing, a product without a section is never printed.
        linhas = Db::rows(QStringLiteral("SELECT s.codsecao, s.secao, d.departamento, ") + kCampos
                              + QStringLiteral(" FROM cadprod p JOIN cadsecao s ON s.codsecao = p.codsecao"
                                               " JOIN caddepartamento d ON d.coddepto = s.coddepto WHERE")
                              + m_condicoes + QStringLiteral(" ORDER BY s.secao, s.codsecao, p.descricao, p.codprod"),
                          m_valores);
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return false;
    }
    const bool comEstoque = rgImpEstoque->itemIndex() == 0;
    rd.setTitle(QStringLiteral("Tabela de Preços"));
    rd.setSemAcento(true);
    // Set before abrir() so the heading is in place for the first page. The callback refers to
    // this form and to rd, so both must outlive the printing.
    rd.setPageStart([this, &rd](int pagina) { cabecalho(rd, pagina); });
    rd.abrir();
    ProgressoRelatorio progresso(this, QStringLiteral("Imprimindo..."), int(linhas.size()));
    LinhasRelatorio linha(rd, 5, 60);
    // Starts invalid, so the first row counts as a new section. Rows come ordered by section name
    // and then code, which keeps a section's products together and gives two sections of the same
    // name a heading each.
    QVariant secaoAtual;
    int feitos = 0;
    for (const QSqlRecord &r : linhas) {
        if (r.value(QStringLiteral("codsecao")) != secaoAtual) {
            secaoAtual = r.value(QStringLiteral("codsecao"));
            ImprimeSecao(rd, LinhaAtual, r.value(QStringLiteral("secao")).toString(),
                         r.value(QStringLiteral("departamento")).toString());
            // Moves two lines on, because ImprimeSecao may have put the department on the line
            // below its heading.
            linha.proxima(2);
            const TextStyle cabeca{17, true};
            rd.impf(LinhaAtual, 1, QStringLiteral("CÓDIGO"), cabeca);
            rd.impf(LinhaAtual, 15, QStringLiteral("REFERÊNCIA"), cabeca);
            rd.impf(LinhaAtual, kColunaDescricao, QStringLiteral("DESCRIÇÃO"), cabeca);
            rd.impf(LinhaAtual, 60, QStringLiteral("UND"), cabeca);
            rd.impf(LinhaAtual, 73, QStringLiteral("PREÇO"), cabeca);
            if (comEstoque)
                rd.impd(LinhaAtual, 90, QStringLiteral("ESTOQUE"), cabeca);
            linha.proxima();
            rd.imp(LinhaAtual, 1, LinhaTracejada);
            linha.proxima();
        }
        rd.impf(LinhaAtual, 1, r.value(QStringLiteral("codprod")).toString(), k17);
        rd.impf(LinhaAtual, 15, r.value(QStringLiteral("referencia")).toString(), k17);
        rd.impf(LinhaAtual, kColunaDescricao, CortaEmColunas(r.value(QStringLiteral("descricao")).toString(), 35), k17);
        rd.impf(LinhaAtual, 60, r.value(QStringLiteral("und")).toString(), k17);
        rd.impval(LinhaAtual, 70, kMoeda, r.value(QStringLiteral("punit")).toDouble(), k17);
        if (comEstoque)
            rd.impd(LinhaAtual, 90, FormatFloat(QString(), r.value(QStringLiteral("qtestoque")).toDouble()), k17);
        linha.proxima();
        progresso.passo(++feitos);
    }
    return true;
}
