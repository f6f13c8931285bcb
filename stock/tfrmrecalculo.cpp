/*
 * Rebuilds stock figures in the background and lists and prints product movements for a period.
 * Both rebuild buttons follow the same path: confirm, offer a backup, block the controls, run the
 * work with a progress bar, then report. In the statement screen the product comes from a typed
 * code or the search dialog and is kept in m_produto; the search turns it and the dates into one
 * SQL query that fills the grid. Printing repeats the search and then reads its rows from the
 * grid, so paper and screen share the same data.
 */
#include "tfrmrecalculo.h"
#include "notaentrada.h"

#include "shell/campos.h"

#include "segundoplano.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/fieldbinding.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "stock/extrato.h"
#include "stock/recalculo.h"
#include "platform/textointeiro.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

bool OfereceBackup(QWidget *owner)
{
    // Answering no returns false and lets the caller go on. Answering yes ends the caller's run,
    // so the rebuild has to be started again once the backup is done.
    if (!Dialogs::question(QStringLiteral("É aconselhável se fazer um BACKUP antes de prosseguir. Deseja fazer um BACKUP antes? ")))
        return false;
    ScreenRegistry::open(QStringLiteral("TfrmBackup"), owner);
    return true;
}

// ---------------------------------------------------------------------------

TfrmRecalculaProd::TfrmRecalculaProd(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRecalculaProd"));
    setWindowTitle(QStringLiteral("Recalculo de Estoque"));
    resize(460, 200);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch(1);
    top->addWidget(btnSair);
    Button1 = new QPushButton(QStringLiteral("Recálculo de Produtos"), Panel2);
    Button1->setObjectName(QStringLiteral("Button1"));
    ProgressBar1 = new QProgressBar(Panel2);
    ProgressBar1->setVisible(false);
    auto *body = new QVBoxLayout(Panel2);
    body->addWidget(Button1);
    body->addWidget(ProgressBar1);
    body->addStretch(1);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmRecalculaProd::Button1Click()
{
    if (!Dialogs::question(QStringLiteral("Deseja Recalcular Estoque?")))
        return;
    // Asked after the confirmation, so nobody is offered a backup for a rebuild they have just
    // declined.
    if (OfereceBackup(this))
        return;
    // Both buttons are blocked while the work runs, so it can't be started twice or the screen
    // closed with Sair halfway. Every path below has to enable them again.
    Button1->setEnabled(false);
    btnSair->setEnabled(false);
    try {
        // The work uses the connection it is handed and not the screen's own, because a Qt SQL
        // connection may be used only in the thread that created it.
        ExecutaEmSegundoPlano(ProgressBar1, [](QSqlDatabase db, const Recalculo::Progresso &p) { Recalculo::Fisico(db, p); });
    } catch (const Db::Error &e) {
        // The controls come back before the message. The message promises that no product changed,
        // so Recalculo::Fisico must leave nothing half done when it throws.
        Button1->setEnabled(true);
        btnSair->setEnabled(true);
        Dialogs::error(QStringLiteral("O estoque não foi recalculado; nenhum produto mudou: ") + e.message());
        return;
    }
    Button1->setEnabled(true);
    btnSair->setEnabled(true);
    Dialogs::information(QStringLiteral("Estoque Recalculados com sucesso"), QStringLiteral("Informação"));
}

// ---------------------------------------------------------------------------

TfrmExtratoProd::TfrmExtratoProd(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmExtratoProd"));
    setWindowTitle(QStringLiteral("Extrato de Produtos"));
    resize(980, 600);
    btnPesquisar = CriaBotao(Panel1, "btnPesquisar", QStringLiteral("Pesquisar"));
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnRecalcular = CriaBotao(Panel1, "btnRecalcular", QStringLiteral("Recalcular Estoque"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(btnPesquisar);
    top->addWidget(btnImprimir);
    top->addWidget(btnRecalcular);
    top->addStretch(1);
    top->addWidget(btnSair);

    d1 = new MaskedDateEdit(Panel2);
    d1->setObjectName(QStringLiteral("d1"));
    d2 = new MaskedDateEdit(Panel2);
    d2->setObjectName(QStringLiteral("d2"));
    CheckBox1 = new QCheckBox(QStringLiteral("Filtar por Produto"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *filtros = new QGroupBox(QStringLiteral("Filtros:"), Panel2);
    rbInterno = new QRadioButton(QStringLiteral("Cód. Interno"), filtros);
    rbFabricante = new QRadioButton(QStringLiteral("Cód. Fabricante"), filtros);
    rbBarras = new QRadioButton(QStringLiteral("Cód. Barras"), filtros);
    auto *fl = new QHBoxLayout(filtros);
    fl->addWidget(rbInterno);
    fl->addWidget(rbFabricante);
    fl->addWidget(rbBarras);
    Edit1 = new QLineEdit(QStringLiteral("0"), Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    // The code of the kind chosen under "Filtros:": an EAN-13 shows whole.
    DeclaraCampoNumero(Edit1, RegraNumero::codigoDe(13), QStringLiteral("Filtar por Produto"));
    // The product's description: a long one gives way.
    lblDescricao = Rotulo(Panel2, "lblDescricao");
    CheckBox2 = new QCheckBox(QStringLiteral("Somente Simples Remessa"), Panel2);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("data"), QStringLiteral("Data")},
                         {QStringLiteral("nota"), QStringLiteral("Nota")},
                         {QStringLiteral("codprod"), QStringLiteral("Código")},
                         {QStringLiteral("codfabricante"), QStringLiteral("Cód. Fabricante")},
                         {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                         {QStringLiteral("qtde"), QStringLiteral("Qtde"), QStringLiteral("#,##0.###")},
                         {QStringLiteral("preco"), QStringLiteral("Pr. Unitário"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("origem_destino"), QStringLiteral("Origem / Destino")},
                         {QStringLiteral("cnpj"), QStringLiteral("CNPJ / CPF")}});
    // Exits in blue.
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        ModeloLista::Cores c;
        // The flag comes from the query, not from the sign of the quantity; production rows carry
        // it too.
        if (r.value(QStringLiteral("entrada")).toString() == QLatin1String("N"))
            c.texto = QColor(Qt::blue);
        return c;
    });
    ProgressBar1 = new QProgressBar(Panel2);
    ProgressBar1->setVisible(false);
    auto *body = new QVBoxLayout(Panel2);
    // The period on one line, the product filter on the next: on one line
    // they passed a laptop's width at a large desktop font.
    auto *h = new QHBoxLayout();
    h->addWidget(new QLabel(QStringLiteral("Período:"), Panel2));
    h->addWidget(d1);
    h->addWidget(new QLabel(QStringLiteral("a"), Panel2));
    h->addWidget(d2);
    h->addWidget(CheckBox2);
    h->addStretch(1);
    body->addLayout(h);
    auto *produto = new QHBoxLayout();
    produto->addWidget(CheckBox1);
    produto->addWidget(filtros);
    produto->addWidget(Edit1);
    produto->addWidget(lblDescricao, 1);
    body->addLayout(produto);
    body->addWidget(DBGrid1, 1);
    body->addWidget(ProgressBar1);

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnRecalcular, &QPushButton::clicked, this, [this] { btnRecalcularClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // Switching the filter on only opens the code field, since a product still has to be given.
    // Switching it off searches at once and goes back to all products.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        Edit1->setEnabled(on);
        if (!on)
            btnPesquisarClick();
    });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { btnPesquisarClick(); });
    AoSairDoCampo(Edit1, [this](QWidget *) { Edit1Exit(); });

    const QDate hoje = Clock::today();
    // The range includes both ends: on 31 March it starts on 1 March and covers 31 days.
    d1->setDate(hoje.addDays(-30));
    d2->setDate(hoje);
    // CheckBox1 starts unchecked and toggled fires only on a change, so the matching state of the
    // field is set by hand here.
    Edit1->setEnabled(false);
    // Only the exact value FABRICANTE selects the maker's code. Any other value, an empty one
    // included, falls back to the internal code; the bar code is never the initial choice.
    const QString tipoPesq = Db::scalar(QStringLiteral("SELECT TipoPesqPedido FROM cadparametos LIMIT 1")).toString();
    (tipoPesq == QLatin1String("FABRICANTE") ? rbFabricante : rbInterno)->setChecked(true);
    // Comes last because the search reads the dates set above. With the product filter off, the
    // screen opens listing every product's movements.
    btnPesquisarClick();
}

// Reads both dates and warns when either is invalid. The arguments are written before the test, so
// callers may use them only when the result is true.
bool TfrmExtratoProd::periodo(QDate &ini, QDate &fim)
{
    ini = d1->date();
    fim = d2->date();
    if (!ini.isValid() || !fim.isValid()) {
        Dialogs::warning(QStringLiteral("Informe um período válido."));
        return false;
    }
    return true;
}

void TfrmExtratoProd::carregaProduto(int codprod)
{
    // A code that isn't found leaves an empty record, which the rest of the screen reads as no
    // product chosen; the description is then cleared as well, because a missing field gives an
    // empty text.
    m_produto = Db::first(QStringLiteral("SELECT * FROM cadprod WHERE codprod = ?"), {codprod}).value_or(QSqlRecord());
    lblDescricao->setText(m_produto.value(QStringLiteral("descricao")).toString());
    if (!m_produto.isEmpty()) {
        // Puts into the field the kind of code that is selected, so that leaving the field later
        // looks the product up by the same column. For a product with codprod 12 and codfabricante
        // AB-9, the maker's option shows AB-9.
        const QString campo = rbFabricante->isChecked() ? QStringLiteral("codfabricante")
                              : rbBarras->isChecked()   ? QStringLiteral("ean13")
                                                        : QStringLiteral("codprod");
        Edit1->setText(m_produto.value(campo).toString());
    }
}

// Looks up the typed code in the column of the selected option. A match becomes the current
// product and is searched at once; without one the product search dialog opens, and its choice
// comes back through carregaProduto.
void TfrmExtratoProd::Edit1Exit()
{
    if (Edit1->text().trimmed().isEmpty())
        Edit1->setText(QStringLiteral("0"));
    const QString t = Edit1->text().trimmed();
    std::optional<QSqlRecord> p;
    if (rbFabricante->isChecked())
        p = Db::first(QStringLiteral("SELECT * FROM cadprod WHERE codfabricante = ?"), {t});
    else if (rbBarras->isChecked())
        p = Db::first(QStringLiteral("SELECT * FROM cadprod WHERE ean13 = ?"), {t});
    else {
        bool ok = false;
        // The field is declared for codes of up to 13 digits, and a number such as 7891234567895
        // doesn't fit in 32 bits. Text that isn't a number leaves p empty and so leads to the
        // search dialog.
        const qint64 cod = ParseInteiro(t, &ok);
        if (ok)
            p = Db::first(QStringLiteral("SELECT * FROM cadprod WHERE codprod = ?"), {cod});
    }
    if (p) {
        m_produto = *p;
        lblDescricao->setText(m_produto.value(QStringLiteral("descricao")).toString());
        btnPesquisarClick();
        return;
    }
    // The former product is dropped before the dialog opens. If the person cancels, m_produto
    // stays empty and a filtered search does nothing, instead of listing a product that no longer
    // matches the typed code.
    m_produto = QSqlRecord();
    lblDescricao->clear();
    TfrmProcProdExt proc(this);
    // The dialog returns codprod whatever option is selected. Capturing this is sound because
    // exec() blocks and the dialog ends within this method.
    proc.setCallback([this](const QVariant &c) {
        carregaProduto(c.toInt());
        btnPesquisarClick();
    });
    proc.exec();
}

namespace {

// Productions move the fiscal stock too: the ledger rows of the production
// orders and sheets that moved it, with the order or sheet as the document.
QString producao()
{
    // The direction is an SQL expression used twice: as a factor on the quantity and to set the
    // entry flag. With qt 5 and a direction of -1 the row gets qtde -5 and entrada 'N'. The text
    // ends inside the WHERE clause so that the caller can append the product and date conditions.
    const QString sentido = Extrato::SqlSentido(QStringLiteral("e"));
    return QStringLiteral(" SELECT IFNULL(e.codos, e.codproducao) AS nota, p.codprod, p.codfabricante, p.descricao,"
                          " e.dtmov AS data, e.qt * %1 AS qtde,"
                          " IF(e.codos IS NULL, 'FICHA DE PRODUÇÃO', 'ORDEM DE PRODUÇÃO') AS origem_destino, '' AS cnpj,"
                          " IF(%1 > 0, 'S', 'N') AS entrada, 0 AS preco"
                          " FROM extratoitens e JOIN cadprod p ON p.codprod = e.codprod"
                          " WHERE e.tipo IN (%2) AND e.contador IN ('Q', 'A')")
        .arg(sentido, Extrato::SqlTiposProducao());
}

} // namespace

// Fills the grid from four SELECTs joined by UNION ALL: entry notes, exit notes, notes in nfsaidas
// whose EntSai marks them as entries, and production movements. UNION matches columns by position,
// so a column added to one SELECT must be added at the same place in the others.
void TfrmExtratoProd::btnPesquisarClick()
{
    QDate ini, fim;
    if (!periodo(ini, fim))
        return;
    QString filtroProd;
    QVariantList valoresProd;
    if (CheckBox1->isChecked()) {
        // With the filter on but no product loaded the search stops here, leaving the grid and the
        // printed product name as they were.
        if (m_produto.isEmpty())
            return;
        // The condition uses the loaded product's own code, not the text in the field. By
        // codfabricante or ean13, every product that shares the code is listed; by codprod, just
        // the one.
        if (rbFabricante->isChecked()) {
            filtroProd = QStringLiteral(" AND p.codfabricante = ?");
            valoresProd << m_produto.value(QStringLiteral("codfabricante"));
        } else if (rbBarras->isChecked()) {
            filtroProd = QStringLiteral(" AND p.ean13 = ?");
            valoresProd << m_produto.value(QStringLiteral("ean13"));
        } else {
            filtroProd = QStringLiteral(" AND p.codprod = ?");
            valoresProd << m_produto.value(QStringLiteral("codprod"));
        }
        // Kept for the printed heading and set only when a search goes ahead, so the name belongs
        // to the rows in the grid.
        m_nomeProduto = m_produto.value(QStringLiteral("descricao")).toString();
    } else {
        m_nomeProduto = QStringLiteral("TODOS");
    }
    const QString tipoEntrada = CheckBox2->isChecked() ? QStringLiteral(" AND n.tipo = 'A'") : QString();
    // A template for both uses of nfsaidas: %1 is the quantity expression, %2 the entry flag and
    // %3 the EntSai value. The '%A%' pattern survives arg(), which replaces only place markers
    // with a number.
    const QString saidas = QStringLiteral(
        " SELECT n.numnota AS nota, p.codprod, p.codfabricante, p.descricao, n.dtemissao AS data, %1 AS qtde,"
        " c.cliente AS origem_destino, IFNULL(c.cpf, c.cnpj) AS cnpj, '%2' AS entrada, i.prvenda AS preco"
        " FROM nfsaidas n JOIN nfsaidasitens i ON i.numtranssaida = n.numtranssaida"
        " JOIN cadprod p ON p.codprod = i.codprod JOIN cadcliente c ON c.codcli = n.codcli"
        " WHERE n.tipo LIKE '%A%' AND n.dtcancel IS NULL AND n.EntSai = '%3' AND n.serie IS NOT NULL");
    // Exits get a negative quantity: qtsaida 3 is listed as -3 with flag 'N', while the same
    // quantity on an ENTRADA note stays 3 with flag 'S'. Each SELECT takes the product condition
    // first and the dates after it, and the final ORDER BY sorts the whole union, mixing the four
    // sources by date and note.
    const QString sql =
        QStringLiteral("SELECT n.numnota AS nota, p.codprod, p.codfabricante, p.descricao, n.dtentrada AS data,"
                       " i.qtent AS qtde, f.fornecedor AS origem_destino, f.cgc AS cnpj, 'S' AS entrada, i.prcompra AS preco"
                       " FROM nfentradas n JOIN nfentradasitens i ON i.numtransent = n.numtransent"
                       " JOIN cadprod p ON p.codprod = i.codprod JOIN cadfornec f ON f.codfornec = n.codfornec"
                       " WHERE n.tipo LIKE '%A%' AND ")
        + NotaEntradaSalva(QStringLiteral("n"))
        + filtroProd + tipoEntrada + QStringLiteral(" AND n.dtentrada BETWEEN ? AND ? UNION ALL")
        + saidas.arg(QStringLiteral("i.qtsaida * (-1)"), QStringLiteral("N"), QStringLiteral("SAIDA")) + filtroProd
        + QStringLiteral(" AND n.dtemissao BETWEEN ? AND ? UNION ALL")
        + saidas.arg(QStringLiteral("i.qtsaida"), QStringLiteral("S"), QStringLiteral("ENTRADA")) + filtroProd
        + QStringLiteral(" AND n.dtemissao BETWEEN ? AND ? UNION ALL") + producao() + filtroProd
        + QStringLiteral(" AND e.dtmov BETWEEN ? AND ? ORDER BY data, nota");
    // The values follow the order of the question marks, once for each SELECT: product code if
    // filtered, start, end. That makes 12 values with the product filter and 8 without it. A fifth
    // SELECT would need the loop raised too.
    QVariantList v;
    for (int i = 0; i < 4; ++i)
        v << valoresProd << ini << fim;
    DBGrid1->carregaOuAvisa(sql, v);
}

void TfrmExtratoProd::btnImprimirClick()
{
    // Searches again first, so that changes to the dates or the filter since the last search reach
    // the paper.
    btnPesquisarClick();
    QDate ini, fim;
    if (!periodo(ini, fim))
        return;
    TextPrinter tp;
    tp.setTitle(QStringLiteral("Relatório de Extrato de Produtos"));
    tp.setSemAcento(true);
    const TextStyle p17{17};
    const TextStyle p12{12};
    const QString tracejada(96, QLatin1Char('-'));
    const QString periodoTexto = QStringLiteral("Período: ") + ini.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ")
                                 + fim.toString(QStringLiteral("dd/MM/yyyy"));
    tp.setPageStart([&](int) {
        TextStyle expandido;
        expandido.expanded = true;
        tp.impc(2, 45, QStringLiteral("Relatório de Extrato de Produtos"), expandido);
        tp.impc(3, 45, periodoTexto, p12);
        tp.impc(4, 45, QStringLiteral("Produto: ") + m_nomeProduto, p12);
        tp.impf(5, 1, QStringLiteral("Data"), p17);
        tp.impf(5, 10, QStringLiteral("Nota"), p17);
        tp.impf(5, 20, QStringLiteral("Código"), p17);
        tp.impf(5, 30, QStringLiteral("Cód. Fabricante"), p17);
        tp.impf(5, 45, QStringLiteral("Descrição"), p17);
        tp.impf(5, 80, QStringLiteral("Pr. Unit"), p17);
        tp.impd(5, 95, QStringLiteral("Qtde"), p17);
        tp.impf(6, 1, tracejada, p17);
    });
    tp.abrir();
    int linha = 7;
    // The totals keep the sign of the rows: exits of -3 and -2 add up to -5, and are printed that
    // way.
    double entradas = 0, saidas = 0;
    const auto qtd = [](double v) { return FormatFloat(QString(), v); };
    for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
        if (linha > 63) {
            tp.novapagina();
            linha = 7;
        }
        // Anything but 'N' counts as an entry, the same test that colours the grid; here exits are
        // red instead of blue.
        const bool entrada = r.value(QStringLiteral("entrada")).toString() != QLatin1String("N");
        TextStyle s = p17;
        if (!entrada)
            s.color = QColor(Qt::red);
        const double q = r.value(QStringLiteral("qtde")).toDouble();
        (entrada ? entradas : saidas) += q;
        tp.impf(linha, 1, r.value(QStringLiteral("data")).toDate().toString(QStringLiteral("dd/MM/yyyy")), s);
        tp.impf(linha, 10, r.value(QStringLiteral("nota")).toString(), s);
        tp.impf(linha, 20, r.value(QStringLiteral("codprod")).toString(), s);
        tp.impf(linha, 30, r.value(QStringLiteral("codfabricante")).toString(), s);
        tp.impf(linha, 45, CortaEmColunas(r.value(QStringLiteral("descricao")).toString(), 40), s);
        // The note's unit price with the decimals it holds.
        tp.impval(linha, 80, QStringLiteral("##,##0.00"),
                  FormatarPreco(QStringLiteral("##,##0.00"), r.value(QStringLiteral("preco")).toDouble()), s);
        tp.impd(linha, 95, qtd(q), s);
        ++linha;
    }
    linha += 2;
    const auto novaSe = [&] {
        if (linha > 63) {
            tp.novapagina();
            linha = 7;
        }
    };
    novaSe();
    tp.impf(linha, 1, QStringLiteral("Qt. Saídas..:"), p12);
    tp.impf(linha, 20, qtd(saidas), p12);
    ++linha;
    tp.impf(linha, 1, QStringLiteral("Qt. Entradas:"), p12);
    tp.impf(linha, 20, qtd(entradas), p12);
    // The stock lines make sense for a single product, so they are left out when all products are
    // listed. The codprod of the loaded product is used even if the filter goes by another code.
    if (CheckBox1->isChecked() && !m_produto.isEmpty()) {
        const int cod = m_produto.value(QStringLiteral("codprod")).toInt();
        // Adds up the product's counts in last year's inventories with atualizado 'S'. The year is
        // that of the database's current date, not of the chosen period: a statement printed in
        // 2024 takes the inventories of 2023. With none, the sum is 0.
        const double inicial = Db::scalar(QStringLiteral("SELECT IFNULL(SUM(i.qt), 0) FROM inventarioitens i"
                                                         " JOIN inventario c ON c.codinvent = i.codinvent"
                                                         " WHERE i.codprod = ? AND YEAR(c.dtinvent) = YEAR(CURRENT_DATE) - 1"
                                                         " AND c.atualizado = 'S'"),
                                          {cod})
                                   .toDouble();
        ++linha;
        tp.impf(linha, 1, QStringLiteral("Est. Inicial:"), p12);
        tp.impf(linha, 20, qtd(inicial), p12);
        ++linha;
        novaSe();
        tp.impf(linha, 1, QStringLiteral("Est. Atual  :"), p12);
        // Read from cadprod at the moment of printing, not worked out from the rows listed above.
        tp.impf(linha, 20,
                qtd(Db::scalar(QStringLiteral("SELECT IFNULL(quota, 0) FROM cadprod WHERE codprod = ?"), {cod}).toDouble()), p12);
    }
    tp.fechar();
}

void TfrmExtratoProd::btnRecalcularClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja recalcular todos os estoques?")))
        return;
    if (OfereceBackup(this))
        return;
    // The whole screen is blocked, not just the buttons, because the check boxes and the code
    // field can also start a search while the rebuild runs.
    setEnabled(false);
    try {
        // Same path as the rebuild in TfrmRecalculaProd, but this one runs Recalculo::Fiscal where
        // that one runs Recalculo::Fisico.
        ExecutaEmSegundoPlano(ProgressBar1, [](QSqlDatabase db, const Recalculo::Progresso &p) { Recalculo::Fiscal(db, p); });
    } catch (const Db::Error &e) {
        // Enabled again before the message on failure, as it is below on success, so the screen is
        // never left blocked after a database error.
        setEnabled(true);
        Dialogs::error(QStringLiteral("O estoque não foi recalculado; nenhum produto mudou: ") + e.message());
        return;
    }
    setEnabled(true);
    Dialogs::information(QStringLiteral("Estoque recalculado com sucesso!!!"), QStringLiteral("Atenção"));
}

// ---------------------------------------------------------------------------

TfrmProcProdExt::TfrmProcProdExt(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcProdExt"));
    setWindowTitle(QStringLiteral("Procura Produtos"));
    setPrompt(QStringLiteral("Digite o nome do produto desejado:"));
    // The key given here is what the callback receives. The constructor sets no callback;
    // Edit1Exit, which opens the dialog, supplies it.
    setTable(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    addColumn(QStringLiteral("codprod"), QStringLiteral("Código"));
    addColumn(QStringLiteral("ean13"), QStringLiteral("Código"));
    addColumn(QStringLiteral("codfabricante"), QStringLiteral("Cód. Fabricante"));
    addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addSearchColumn(QStringLiteral("descricao"));
    // Limits what the dialog offers to products with revenda 'S'. The lookup of a typed code in
    // Edit1Exit has no such condition, so a product outside this list can still be reached by its
    // code.
    setFilter(QStringLiteral("revenda = 'S'"));
}
