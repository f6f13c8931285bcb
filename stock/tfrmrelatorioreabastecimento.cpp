/*
 * Lists the goods at or below their minimum stock and prints them in blocks by section. The
 * controls feed filtros, which builds the SQL conditions together with their values;
 * btnAtualizarClick adds the minimum and resale conditions and fills the grid. Printing refreshes
 * first, then prints either the grid's rows, when one section is chosen, or one query per section
 * of the combo. The department filter decides which sections that combo holds, so it limits the
 * printout too. LinhaAtual and LinhaTracejada are shared by the printing methods, and Imprime must
 * set the latter before the first page opens.
 */
#include "tfrmrelatorioreabastecimento.h"

#include "platform/estilos.h"
#include "shell/grupoopcoes.h"
#include "shell/campos.h"

#include "platform/db.h"
#include "platform/larguracaixa.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/fieldbinding.h"
#include "shell/quebratexto.h"
#include "shell/relatoriotexto.h"

#include <QCheckBox>
#include <cmath>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QStringList kTiposReabastecimento = {QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("N"), QString()};
// A product whose minimum is zero is left out whatever its stock. The limit itself counts: with a
// minimum of 10, a stock of 10 is listed and 11 is not.
const QString kAbaixoDoMinimo = QStringLiteral(" AND estoqueminimo > 0 AND qtestoque <= estoqueminimo");
// Shared by the grid and by the printing by section, since blocoSecao reads these columns by name
// from either source.
const QString kColunas = QStringLiteral("SELECT codprod, ean13, Referencia, descricao, estoqueminimo, qtestoque FROM cadprod");

// The query must give the key first and the text second: the text is shown and the key becomes the
// item's data. Filling an emptied combo makes its first row current, so a choice exists unless the
// query returns nothing.
void carregaCombo(QComboBox *combo, const QString &sql, const QVariantList &valores = {})
{
    // Keeps slots connected to the combo from running on a half-filled list; the signals come back
    // when the function returns.
    const QSignalBlocker sem(combo);
    combo->clear();
    for (const QSqlRecord &r : Db::rows(sql, valores))
        combo->addItem(r.value(1).toString(), r.value(0));
}

} // namespace

TfrmRelatorioReabastecimento::TfrmRelatorioReabastecimento(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmRelatorioReabastecimento"));
    setWindowTitle(QStringLiteral("Relatório de Reabastecimento"));
    resize(1000, 640);

    CheckBox2 = new QCheckBox(QStringLiteral("Filtrar pelo Departamento"), Panel1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    DBLookupComboBox2 = new QComboBox(Panel1);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox2->setEnabled(false);
    CheckBox1 = new QCheckBox(QStringLiteral("Filtrar pela seção"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DBLookupComboBox1 = new QComboBox(Panel1);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setEnabled(false);
    CheckBox3 = new QCheckBox(QStringLiteral("Somente com estoque"), Panel1);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    edtLocalizaProduto = new QLineEdit(Panel1);
    edtLocalizaProduto->setObjectName(QStringLiteral("edtLocalizaProduto"));
    ForcaMaiusculas(edtLocalizaProduto);
    DimensionaCaixaTexto(edtLocalizaProduto);
    RadioGroup1 = new GrupoOpcoes("RadioGroup1", QStringLiteral("Tipo de Produto:"),
                                  {QStringLiteral("Matéria-Prima"), QStringLiteral("Produto Inacabado"),
                                   QStringLiteral("Produto Final"), QStringLiteral("Todos")},
                                  4, Panel1);
    RadioGroup1->setItemIndex(3);
    btnAtualizar = CriaBotao(Panel1, "btnAtualizar", QStringLiteral("Atualizar"));
    SpeedButton2 = CriaBotao(Panel1, "SpeedButton2", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *topo = new QVBoxLayout(Panel1);
    auto *l1 = new QHBoxLayout;
    l1->addWidget(CheckBox2);
    l1->addWidget(new QLabel(QStringLiteral("Selecione o Departamento:"), Panel1));
    l1->addWidget(DBLookupComboBox2, 1);
    l1->addWidget(CheckBox1);
    l1->addWidget(new QLabel(QStringLiteral("Selecione a Seção:"), Panel1));
    l1->addWidget(DBLookupComboBox1, 1);
    l1->addWidget(CheckBox3);
    auto *l2 = new QHBoxLayout;
    l2->addWidget(new QLabel(QStringLiteral("Digite a descrição do produto: "), Panel1));
    l2->addWidget(edtLocalizaProduto, 1);
    l2->addWidget(RadioGroup1, 1);
    l2->addWidget(btnAtualizar);
    l2->addWidget(SpeedButton2);
    l2->addWidget(btnSair);
    topo->addLayout(l1);
    topo->addLayout(l2);

    DBGrid1 = CriaGradeLista(Panel2, "DBGrid1",
                             {{QStringLiteral("codprod"), QStringLiteral("Código")},
                              {QStringLiteral("ean13"), QStringLiteral("Ean13")},
                              {QStringLiteral("Referencia"), QStringLiteral("Referência")},
                              {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                              {QStringLiteral("estoqueminimo"), QStringLiteral("Est. Mínimo")},
                              {QStringLiteral("qtestoque"), QStringLiteral("Est. Atual")}});
    lblQtde = Rotulo(Panel2, "lblQtde");
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(DBGrid1, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Quantidade:"), Panel2));
    rodape->addWidget(lblQtde);
    corpo->addLayout(rodape);

    connect(btnAtualizar, &QPushButton::clicked, this, [this] { btnAtualizarClick(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // The combo follows its box, and the refresh reads the box, so a section counts only while the
    // filter is on.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] {
        DBLookupComboBox1->setEnabled(CheckBox1->isChecked());
        btnAtualizarClick();
    });
    // The sections are reloaded before the refresh because filtros reads the section that is
    // current in the other combo.
    connect(CheckBox2, &QCheckBox::clicked, this, [this] {
        DBLookupComboBox2->setEnabled(CheckBox2->isChecked());
        carregaSecoes();
        if (DBLookupComboBox1->count() > 0)
            btnAtualizarClick();
    });
    connect(CheckBox3, &QCheckBox::clicked, this, [this] { btnAtualizarClick(); });
    connect(edtLocalizaProduto, &QLineEdit::textChanged, this, [this] { btnAtualizarClick(); });
    // The activated signal comes only from a choice by the user, so filling the combos in code
    // does not start a refresh.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { btnAtualizarClick(); });
    connect(DBLookupComboBox2, &QComboBox::activated, this, [this] { DBLookupComboBox2CloseUp(); });

    // The departments come first, then the sections that may depend on them, and last the refresh
    // that reads both.
    carregaCombo(DBLookupComboBox2, QStringLiteral("SELECT coddepto, departamento FROM caddepartamento ORDER BY departamento"));
    carregaSecoes();
    btnAtualizarClick();
}

void TfrmRelatorioReabastecimento::carregaSecoes()
{
    // The chosen department's sections while the department filter is on, else all.
    if (CheckBox2->isChecked() && DBLookupComboBox2->currentIndex() >= 0)
        carregaCombo(DBLookupComboBox1,
                     QStringLiteral("SELECT codsecao, secao FROM cadsecao WHERE coddepto = ? ORDER BY secao"),
                     {DBLookupComboBox2->currentData()});
    else
        carregaCombo(DBLookupComboBox1, QStringLiteral("SELECT codsecao, secao FROM cadsecao ORDER BY secao"));
}

// Choosing a department replaces the sections by its own and makes the first of them current, so
// the refresh must follow the reload.
void TfrmRelatorioReabastecimento::DBLookupComboBox2CloseUp()
{
    carregaCombo(DBLookupComboBox1, QStringLiteral("SELECT codsecao, secao FROM cadsecao WHERE coddepto = ? ORDER BY secao"),
                 {DBLookupComboBox2->currentData()});
    btnAtualizarClick();
}

// Appends one value for each placeholder, in the order of the text, so a caller may add conditions
// after it and append their values. With comLocal false the section and department conditions are
// left out, for Imprime, which adds a section of its own.
QString TfrmRelatorioReabastecimento::filtros(QVariantList &valores, bool comLocal) const
{
    QString sql = QStringLiteral(" WHERE descricao LIKE ?") + QLatin1String(kLikeEscape);
    valores << PadraoPrefixo(edtLocalizaProduto->text());
    // The kind comes from m_tipo and not from the radio, so btnAtualizarClick must have run before
    // this method.
    if (!m_tipo.isEmpty()) {
        sql += QStringLiteral(" AND materiaprima = ?");
        valores << m_tipo;
    }
    if (CheckBox3->isChecked())
        sql += QStringLiteral(" AND qtestoque > 0");
    if (!comLocal)
        return sql;
    // An empty section list matches no section.
    if (CheckBox1->isChecked()) {
        sql += QStringLiteral(" AND codsecao = ?");
        valores << (DBLookupComboBox1->count() > 0 ? DBLookupComboBox1->currentData() : QVariant(0));
    } else if (CheckBox2->isChecked()) {
        // Goods carry a section and not a department, so the department is reached through its
        // sections.
        sql += QStringLiteral(" AND codsecao IN (SELECT codsecao FROM cadsecao WHERE coddepto = ?)");
        // The data of an empty combo is an invalid value, so 0 is bound instead, as for the
        // section.
        valores << (DBLookupComboBox2->count() > 0 ? DBLookupComboBox2->currentData() : QVariant(0));
    }
    return sql;
}

// Sets the kind first, since filtros reads it, then loads the grid and the count. Nearly every
// control ends here, and so does the start of a printout.
void TfrmRelatorioReabastecimento::btnAtualizarClick()
{
    // For an index outside the list, such as -1 for no choice, value() gives an empty string,
    // which means all kinds.
    m_tipo = kTiposReabastecimento.value(RadioGroup1->itemIndex());
    QVariantList valores;
    // filtros fills valores while the text is being put together, so the list is complete only
    // after this statement. The conditions added around it have no placeholders.
    const QString sql = kColunas + filtros(valores, true) + kAbaixoDoMinimo
                        + QStringLiteral(" AND revenda = 'S' ORDER BY descricao, codprod");
    DBGrid1->carregaOuAvisa(sql, valores);
    lblQtde->setText(FormatFloat(QStringLiteral("00"), DBGrid1->quantidade()));
}

void TfrmRelatorioReabastecimento::cabecalho(TextPrinter &rd, int pagina) const
{
    rd.impc(1, 48, QStringLiteral("Relatório de Reabastecimento"), TextStyle{0, false, false, false, true});
    // From column 1, not centred: a long department name centred ran into
    // "Impresso em" at the right.
    rd.impf(2, 1,
            QStringLiteral("Departamento: ")
                + (CheckBox2->isChecked() ? DBLookupComboBox2->currentText() : QStringLiteral("TODOS")),
            TextStyle{12, true});
    ImprimeADireita(rd, 1, 96, 20, {TextoPagina(QStringLiteral("Página "), pagina), TextoImpressoEm(), TextoImpressoPor()});
    const QList<QPair<int, QString>> cabecas = {{1, QStringLiteral("Código")},     {10, QStringLiteral("Ean13")},
                                               {25, QStringLiteral("Referência")}, {40, QStringLiteral("Descrição")},
                                               {80, QStringLiteral("Est. Mínimo")}, {89, QStringLiteral("Est. Atual")}};
    // "Est. Atual" from 89: 10 characters at 17 cpi from 90 end past 96.
    for (const auto &[coluna, texto] : cabecas)
        rd.impf(4, coluna, texto, k17);
    rd.imp(5, 1, LinhaTracejada);
}

// Prints one section from the current line on: title, column headings, dashed line, then the
// goods. The rows may come from the grid or from a query, as long as they have the columns of
// kColunas.
void TfrmRelatorioReabastecimento::blocoSecao(TextPrinter &rd, const QString &secao, const QList<QSqlRecord> &registros)
{
    // Past line 60 the block goes on below the heading of a new page.
    LinhasRelatorio linhas(rd, 6, 60, false);
    const auto passo = [&] { linhas.proxima(); };
    // Expanded while it fits the line (48 characters); a longer section
    // name prints bold at the page's pitch, whole.
    const QString titulo = QStringLiteral("Seção: ") + secao;
    // Expanded letters take two columns each. On 96 columns a title of 48 characters still fits,
    // and as "Seção: " takes 7 of them, that leaves 41 for the name.
    rd.impf(LinhaAtual, 1, titulo, TextStyle{0, true, false, false, titulo.size() * 2 <= rd.columns()});
    // Two steps leave a blank line between the title and the headings.
    passo();
    passo();
    const QList<QPair<int, QString>> cabecas = {{1, QStringLiteral("Código")},     {10, QStringLiteral("Ean13")},
                                               {25, QStringLiteral("Referência")}, {40, QStringLiteral("Descrição")},
                                               {80, QStringLiteral("Est. Mínimo")}, {89, QStringLiteral("Est. Atual")}};
    for (const auto &[coluna, texto] : cabecas)
        rd.impf(LinhaAtual, coluna, texto, k17);
    passo();
    rd.imp(LinhaAtual, 1, LinhaTracejada);
    passo();
    for (const QSqlRecord &r : registros) {
        rd.impf(LinhaAtual, 1, r.value(QStringLiteral("codprod")).toString(), k17);
        rd.impf(LinhaAtual, 10, r.value(QStringLiteral("ean13")).toString(), k17);
        rd.impf(LinhaAtual, 25, r.value(QStringLiteral("Referencia")).toString(), k17);
        // The description (up to 80 characters) runs from column 40 up to
        // where the minimum starts: a longer one goes on under itself at
        // column 40, never over the minimum.
        const QString minimo = r.value(QStringLiteral("estoqueminimo")).toString();
        // The minimum ends at column 83, and a character at 17 cpi takes 12/17 of a 12 cpi column.
        // A minimum of "1000" therefore starts near 80.18.
        const double inicioMinimo = 83.0 - double(minimo.size()) * 12.0 / 17.0;
        // 39 is the left edge of column 40. For "1000" the space is 41.18 columns, or 58 whole
        // characters at 17 cpi, less one for a blank: 57. The floor of 10 keeps a very long
        // minimum from leaving no width at all.
        const int cabem = std::max(10, int(std::floor((inicioMinimo - 39.0) * 17.0 / 12.0)) - 1);
        const QStringList descricao = QuebraTexto(r.value(QStringLiteral("descricao")).toString(), cabem);
        // value(0) gives an empty text if the wrapping returned no line, where at(0) would be out
        // of range.
        rd.impf(LinhaAtual, 40, descricao.value(0), k17);
        rd.impd(LinhaAtual, 83, minimo, k17);
        rd.impd(LinhaAtual, 93, FormatFloat(QString(), r.value(QStringLiteral("qtestoque")).toDouble()), k17);
        // The step comes only after all columns of the product are printed, since they share
        // LinhaAtual; the rest of a long description follows below.
        passo();
        for (qsizetype i = 1; i < descricao.size(); ++i) {
            rd.impf(LinhaAtual, 40, descricao.at(i), k17);
            passo();
        }
    }
}

// Prints into a printer owned by the caller, who must also close it. The refresh at the start
// brings m_tipo and the grid in line with the controls, and both are used below.
void TfrmRelatorioReabastecimento::Imprime(TextPrinter &rd)
{
    btnAtualizarClick();
    // cabecalho prints this line, so it must be set before abrir starts the first page.
    LinhaTracejada = QString(96, QLatin1Char('-'));
    rd.setTitle(QStringLiteral("Relatório de Reabastecimento"));
    rd.setSemAcento(true);
    // Set before abrir so that the first page gets its heading too.
    rd.setPageStart([this, &rd](int pagina) { cabecalho(rd, pagina); });
    rd.abrir();
    LinhasRelatorio linhas(rd, 6, 60);
    if (CheckBox1->isChecked()) {
        // With one section chosen, the grid already holds exactly its goods, so no further query
        // is needed.
        blocoSecao(rd, DBLookupComboBox1->currentText(), DBGrid1->modelo()->registros());
    } else {
        // Section by section; here goods not for resale below their minimum count too.
        ProgressoRelatorio progresso(this, QStringLiteral("Imprimindo as seções..."), DBLookupComboBox1->count());
        for (int i = 0; i < DBLookupComboBox1->count(); ++i) {
            QVariantList valores;
            // The section's placeholder comes after those of filtros, so its value is appended
            // last. The minimum condition that follows has none.
            const QString sql = kColunas + filtros(valores, false) + QStringLiteral(" AND codsecao = ?")
                                + kAbaixoDoMinimo + QStringLiteral(" ORDER BY descricao, codprod");
            valores << DBLookupComboBox1->itemData(i);
            const QList<QSqlRecord> registros = Db::rows(sql, valores);
            // A section with nothing to restock gets no title or headings.
            if (!registros.isEmpty())
                blocoSecao(rd, DBLookupComboBox1->itemText(i), registros);
            linhas.proxima();
            progresso.passo(i + 1);
        }
    }
    // The typed text has already limited the printout. Clearing it changes the text, if there was
    // any, and that reloads the grid without it.
    edtLocalizaProduto->clear();
}

// The printer lives only for this call: Imprime opens it, and it is closed here once the content
// is complete.
void TfrmRelatorioReabastecimento::SpeedButton2Click()
{
    TextPrinter rd;
    Imprime(rd);
    rd.fechar();
}
