/*
 * Queues product labels, shows them in an editable grid with a preview, and sends them as printer
 * commands to a port. m_fila is a snapshot of the queue in the etiquetas table: grid row i stands
 * for m_fila[i], and EscolheTipoEtiqueta must reload it after a change to the table. m_joia, set
 * by LeEmpresa, splits the work in two: the jewellery list keeps one row with a quantity, the
 * general list one row per label, grouped for display. A product is looked up by edtCodProdExit,
 * held in m_produto and queued by edtQtEtiquetasExit. Printing builds the labels first and then
 * sends them in one go.
 */
#include "tfrmetiquetapersona.h"

#include "banking/recusa.h"
#include "ean13.h"
#include "etiquetas.h"
#include "followup/comum.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "shell/fieldbinding.h"
#include "platform/dialogs.h"
#include "platform/emtransacao.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "production/tfrmprocprod.h"
#include "shell/screenregistry.h"
#include "shell/tfrmmodelo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Grid columns in the order of the headers and of the texts AtualizaGrade writes. GradeAlterada
// decides by these numbers what an edit means, so the three must change together.
enum Coluna { colCodigo, colBarras, colDescricao, colRef, colQt, colPreco };

QLabel *Valor(const char *nome)
{
    auto *l = new QLabel;
    l->setObjectName(QLatin1String(nome));
    return l;
}

QLineEdit *CampoEtiqueta(const char *nome, const QString &inicial)
{
    auto *e = new QLineEdit(inicial);
    e->setObjectName(QLatin1String(nome));
    return e;
}

// Tells which products of the general list print two to a label. The prefix is compared with case:
// "BRINCO" and "ARGOLA" match, "Brinco" does not.
bool ParDeEtiquetas(const QSqlRecord &r)
{
    const QString d = r.value(QStringLiteral("descricao")).toString();
    return d.startsWith(QLatin1String("BR")) || d.startsWith(QLatin1String("ARG"));
}

} // namespace

TfrmEtiquetaPersona::TfrmEtiquetaPersona(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmEtiquetaPersona"));
    // The dialog deletes itself when closed, so it must be created with new and a caller must not
    // use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("IMPRESSÃO DE ETIQUETAS"));
    resize(900, 640);

    auto *raiz = new QVBoxLayout(this);
    pgcEtiquetas = new QTabWidget;
    pgcEtiquetas->setObjectName(QStringLiteral("pgcEtiquetas"));
    raiz->addWidget(pgcEtiquetas);

    // "Seleção de Itens"
    auto *itens = new QWidget;
    itens->setObjectName(QStringLiteral("tabItens"));
    auto *vi = new QVBoxLayout(itens);
    auto *form = new QGridLayout;
    edtCodProd = CampoEtiqueta("edtCodProd", {});
    ForcaMaiusculas(edtCodProd);
    lblDescricao = Valor("lblDescricao");
    lblUnidade = Valor("lblUnidade");
    lblEstoque = Valor("lblEstoque");
    lblPreco = Valor("lblPreco");
    lblPrMinimo = Valor("lblPrMinimo");
    edtReferencia = CampoEtiqueta("edtReferencia", QStringLiteral("000000"));
    edtReferencia->setMaxLength(6);
    edtPreco = CampoEtiqueta("edtPreco", QStringLiteral("0,00"));
    edtQtEtiquetas = CampoEtiqueta("edtQtEtiquetas", QStringLiteral("0"));
    DeclaraCampoNumero(edtReferencia, RegraNumero::codigoDe(6), QStringLiteral("Referência:"));
    DeclaraCampoNumero(edtPreco, RegraNumero::dinheiro(), QStringLiteral("Preço:"));
    DeclaraCampoNumero(edtQtEtiquetas, RegraNumero::inteiro(), QStringLiteral("Qt. Etiquetas:"));
    form->addWidget(new QLabel(QStringLiteral("Produto:")), 0, 0);
    form->addWidget(edtCodProd, 0, 1);
    form->addWidget(lblDescricao, 0, 2, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Unidade:")), 1, 0);
    form->addWidget(lblUnidade, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Estoque:")), 1, 2);
    form->addWidget(lblEstoque, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Preço:")), 2, 0);
    form->addWidget(lblPreco, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("Pr. Mínimo:")), 2, 2);
    form->addWidget(lblPrMinimo, 2, 3);
    form->addWidget(new QLabel(QStringLiteral("Referência:")), 3, 0);
    form->addWidget(edtReferencia, 3, 1);
    form->addWidget(new QLabel(QStringLiteral("Preço:")), 3, 2);
    form->addWidget(edtPreco, 3, 3);
    form->addWidget(new QLabel(QStringLiteral("Qt. Etiquetas:")), 4, 0);
    form->addWidget(edtQtEtiquetas, 4, 1);
    vi->addLayout(form);

    auto *opcoes = new QHBoxLayout;
    auto *gbProcura = new QGroupBox(QStringLiteral("Tipo de Procura"));
    gbProcura->setObjectName(QStringLiteral("rgTipoProcura"));
    auto *lp = new QHBoxLayout(gbProcura);
    rbCodigoInterno = new QRadioButton(QStringLiteral("Código Interno"));
    rbCodigoInterno->setObjectName(QStringLiteral("rbCodigoInterno"));
    rbCodigoBarras = new QRadioButton(QStringLiteral("Código de Barras"));
    rbCodigoBarras->setObjectName(QStringLiteral("rbCodigoBarras"));
    rbReferencia = new QRadioButton(QStringLiteral("Referência"));
    rbReferencia->setObjectName(QStringLiteral("rbReferencia"));
    for (QRadioButton *r : {rbCodigoInterno, rbCodigoBarras, rbReferencia})
        lp->addWidget(r);
    opcoes->addWidget(gbProcura);
    chkNaoSairAU = new QCheckBox(QStringLiteral("Não Sair \"AU\""));
    chkNaoSairAU->setObjectName(QStringLiteral("chkNaoSairAU"));
    opcoes->addWidget(chkNaoSairAU);
    auto *gbTipo = new QGroupBox;
    gbTipo->setObjectName(QStringLiteral("rgTipoEtiqueta"));
    auto *lt = new QHBoxLayout(gbTipo);
    rbBrincos = new QRadioButton(QStringLiteral("Brincos"));
    rbBrincos->setObjectName(QStringLiteral("rbBrincos"));
    rbAneis = new QRadioButton(QStringLiteral("Aneis, Correntes, etc"));
    rbAneis->setObjectName(QStringLiteral("rbAneis"));
    lt->addWidget(rbBrincos);
    lt->addWidget(rbAneis);
    rbBrincos->setChecked(true);
    opcoes->addWidget(gbTipo);
    opcoes->addWidget(new QLabel(QStringLiteral("Definição Etiqueta ºC:")));
    spnTemperatura = new QSpinBox;
    spnTemperatura->setObjectName(QStringLiteral("spnTemperatura"));
    spnTemperatura->setRange(0, 30);
    opcoes->addWidget(spnTemperatura);
    opcoes->addStretch(1);
    vi->addLayout(opcoes);

    auto *botoes = new QHBoxLayout;
    btnImprimir = CriaBotao(itens, "btnImprimir", QStringLiteral("Imprimir [F3]"));
    btnLimparLista = CriaBotao(itens, "btnLimparLista", QStringLiteral("Limpar Lista"));
    btnImportarOrcamento = CriaBotao(itens, "btnImportarOrcamento", QStringLiteral("Importar Orçamento"));
    btnSair = CriaBotao(itens, "btnSair", QStringLiteral("Sair [ESC]"));
    for (QPushButton *b : {btnImprimir, btnLimparLista, btnImportarOrcamento})
        botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(btnSair);
    vi->addLayout(botoes);

    auto *grade = new QHBoxLayout;
    grdEtiquetas = new QTableWidget(0, 6);
    grdEtiquetas->setObjectName(QStringLiteral("grdEtiquetas"));
    grdEtiquetas->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Cód. Barras"),
                                             QStringLiteral("Descrição"), QStringLiteral("Ref."),
                                             QStringLiteral("Qt. Etiq."), QStringLiteral("Preço")});
    const int larguras[] = {40, 50, 230, 100, 100, 100};
    for (int i = 0; i < 6; ++i)
        grdEtiquetas->setColumnWidth(i, larguras[i] + 20);
    grdEtiquetas->verticalHeader()->hide();
    grade->addWidget(grdEtiquetas, 3);
    imgEtiqueta = Valor("imgEtiqueta");
    imgEtiqueta->setMinimumWidth(300);
    imgEtiqueta->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    grade->addWidget(imgEtiqueta, 2);
    vi->addLayout(grade, 1);
    pgcEtiquetas->addTab(itens, QStringLiteral("Seleção de Itens"));

    // "Configurações"
    auto *config = new QWidget;
    config->setObjectName(QStringLiteral("tabConfiguracoes"));
    auto *fc = new QFormLayout(config);
    cbxModelo = new QComboBox;
    cbxModelo->setObjectName(QStringLiteral("cbxModelo"));
    // Configuracao casts the chosen index to ModeloEtiqueta, so the items must stay in the order
    // of that enumeration.
    cbxModelo->addItems({QStringLiteral("etqNenhuma"), QStringLiteral("etqPpla"), QStringLiteral("etqPPlb"),
                         QStringLiteral("etqZPLII")});
    cbxPorta = new QComboBox;
    cbxPorta->setObjectName(QStringLiteral("cbxPorta"));
    cbxPorta->addItems({QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"), QStringLiteral("COM1"),
                        QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"), QStringLiteral("COM5"),
                        QStringLiteral("USB")});
    edtCopias = CampoEtiqueta("edtCopias", QStringLiteral("1"));
    edtAvanco = CampoEtiqueta("edtAvanco", QStringLiteral("600"));
    DeclaraCampoNumero(edtCopias, RegraNumero::inteiro(), QStringLiteral("Nº Copias"));
    DeclaraCampoNumero(edtAvanco, RegraNumero::inteiro(), QStringLiteral("Avanço Etq:"));
    chkLimparMemoria = new QCheckBox;
    chkLimparMemoria->setObjectName(QStringLiteral("chkLimparMemoria"));
    chkLimparMemoria->setChecked(true);
    // Hidden but checked: Configuracao still reads it, and so asks for the memory to be cleared
    // without the user seeing the option.
    chkLimparMemoria->hide();
    fc->addRow(QStringLiteral("Modelo:"), cbxModelo);
    fc->addRow(QStringLiteral("Porta:"), cbxPorta);
    fc->addRow(QStringLiteral("Nº Copias"), edtCopias);
    fc->addRow(QStringLiteral("Avanço Etq:"), edtAvanco);
    pgcEtiquetas->addTab(config, QStringLiteral("Configurações"));

    connect(btnImprimir, &QPushButton::clicked, this, &TfrmEtiquetaPersona::btnImprimirClick);
    connect(btnLimparLista, &QPushButton::clicked, this, &TfrmEtiquetaPersona::btnLimparListaClick);
    connect(btnImportarOrcamento, &QPushButton::clicked, this, &TfrmEtiquetaPersona::btnImportarOrcamentoClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(rbBrincos, &QRadioButton::clicked, this, &TfrmEtiquetaPersona::EscolheTipoEtiqueta);
    connect(rbAneis, &QRadioButton::clicked, this, &TfrmEtiquetaPersona::EscolheTipoEtiqueta);
    // itemChanged also fires when the program fills the cells. m_preenchendo tells the two apart;
    // without it, loading the grid would run as a series of user edits and write to the queue.
    connect(grdEtiquetas, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) {
        if (!m_preenchendo)
            GradeAlterada(it->row(), it->column(), it->text());
    });
    connect(grdEtiquetas, &QTableWidget::currentCellChanged, this, [this] { MostraPrevia(); });
    AoSairDoCampo(edtCodProd, [this](QWidget *) { edtCodProdExit(); });
    // Leaving the quantity field is what queues the labels: this screen has no insert button.
    AoSairDoCampo(edtQtEtiquetas, [this](QWidget *) { edtQtEtiquetasExit(); });
    // Covers the line edits that exist at this point, in both tabs. One created later would need
    // its own filter for Enter to move on from it.
    for (QWidget *w : findChildren<QLineEdit *>())
        w->installEventFilter(this);

    // Opening.
    spnTemperatura->setValue(10);
    cbxModelo->setCurrentIndex(1);
    pgcEtiquetas->setCurrentIndex(0);
    rbCodigoInterno->setChecked(true);
    // A port named by PortaDoArquivoSys replaces the whole list and becomes the one choice; the
    // standard ports stay when it returns nothing.
    const QString porta = PortaDoArquivoSys();
    if (!porta.isEmpty()) {
        cbxPorta->clear();
        cbxPorta->addItem(porta);
        cbxPorta->setCurrentIndex(0);
    }
    // Must come before the next steps: m_joia decides the initial search type and which of the two
    // queries EscolheTipoEtiqueta runs.
    LeEmpresa();
    if (m_joia)
        rbReferencia->setChecked(true);
    EscolheTipoEtiqueta();
}

// Reads the company data and the jewellery setting afresh. It runs on opening, before labels are
// queued and before printing, so a change made while the screen is open is taken up. Without a
// company row the name and the number are empty texts.
void TfrmEtiquetaPersona::LeEmpresa()
{
    const auto e = Db::first(QStringLiteral("SELECT fantasia, cnpj FROM cadempresa LIMIT 1"));
    m_fantasia = e ? e->value(0).toString() : QString();
    const QString cnpj = e ? e->value(1).toString() : QString();
    setWindowTitle(QStringLiteral("IMPRESSÃO DE ETIQUETAS - ") + cnpj);
    m_joia = ConfiguracaoJoia();
}

bool TfrmEtiquetaPersona::eventFilter(QObject *watched, QEvent *event)
{
    // A plain window: Enter moves to the next field as everywhere else.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            focusNextChild();
            // The key is used up here. Passed on, Enter would reach QDialog, which can press its
            // default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Receives the keys the focused field did not use. Escape goes through close(), the same way out
// as btnSair.
void TfrmEtiquetaPersona::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3) {
        btnImprimirClick();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Reloads m_fila and then the grid. In the jewellery list a queue row is a grid row, and the
// earring choice filters by the reference prefix. In the general list that choice has no effect,
// and rows equal in product, price and codfabricante are counted together: five such rows show as
// one with 5 labels. GradeAlterada finds the rows again by the same fields, so a change to the
// grouping must be made there too.
void TfrmEtiquetaPersona::EscolheTipoEtiqueta()
{
    const QString campos = QStringLiteral("c.ean13, c.codprod, c.descricao, c.Ouro, c.PesoAU, e.codfabricante, e.prunit");
    if (m_joia) {
        const QString filtro = rbBrincos->isChecked() ? QStringLiteral("e.referencia LIKE 'BR%'")
                                                      : QStringLiteral("e.referencia NOT LIKE 'BR%'");
        m_fila = Db::rows(QStringLiteral("SELECT e.codetiqueta, ") + campos
                              + QStringLiteral(", e.referencia, e.quantidade AS qt FROM cadprod AS c JOIN etiquetas AS e"
                                               " ON c.codprod = e.codprod WHERE e.CodUsur = ? AND ")
                              + filtro + QStringLiteral(" ORDER BY e.referencia, e.codetiqueta"),
                          {DonoDaFila()});
    } else {
        // One grid row per product and price: the number of labels queued.
        m_fila = Db::rows(QStringLiteral("SELECT MIN(e.codetiqueta) AS codetiqueta, ") + campos
                              + QStringLiteral(", MIN(e.referencia) AS referencia, COUNT(*) AS qt"
                                               " FROM cadprod AS c JOIN etiquetas AS e ON c.codprod = e.codprod"
                                               " WHERE e.CodUsur = ? GROUP BY c.codprod, c.descricao, c.ean13, c.Ouro,"
                                               " c.PesoAU, e.codfabricante, e.prunit ORDER BY c.descricao, e.prunit"),
                          {DonoDaFila()});
    }
    AtualizaGrade();
}

void TfrmEtiquetaPersona::AtualizaGrade()
{
    // Held during the whole fill, including the choice of the first cell, so that no cell written
    // here is taken for an edit.
    m_preenchendo = true;
    grdEtiquetas->setRowCount(int(m_fila.size()));
    for (int i = 0; i < m_fila.size(); ++i) {
        const QSqlRecord &r = m_fila.at(i);
        const QStringList textos{r.value(QStringLiteral("codetiqueta")).toString(), r.value(QStringLiteral("ean13")).toString(),
                                 r.value(QStringLiteral("descricao")).toString(), r.value(QStringLiteral("referencia")).toString(),
                                 r.value(QStringLiteral("qt")).toString(),
                                 FormatFloat(QStringLiteral("##,##0.00"), r.value(QStringLiteral("prunit")).toDouble())};
        for (int c = 0; c < textos.size(); ++c)
            grdEtiquetas->setItem(i, c, new QTableWidgetItem(textos.at(c)));
    }
    // Selects the first row when none is current, which gives the preview a label to show; an
    // existing selection is kept.
    if (grdEtiquetas->rowCount() > 0 && grdEtiquetas->currentRow() < 0)
        grdEtiquetas->setCurrentCell(0, 0);
    m_preenchendo = false;
    // Called directly because the current cell may be the same as before while the row under it
    // has new data, and then currentCellChanged does not fire.
    MostraPrevia();
}

// Finds the product by the chosen search type and keeps it in m_produto. When nothing matches, it
// opens the product search, whose callback writes the choice into the field and calls this method
// again, so both ways end in the same lookup.
void TfrmEtiquetaPersona::edtCodProdExit()
{
    QString texto = edtCodProd->text().trimmed();
    // A blank field is looked up as 0; if no product answers to that, the search opens, so leaving
    // the field blank is a way to browse.
    if (texto.isEmpty()) {
        texto = QStringLiteral("0");
        edtCodProd->setText(texto);
    }
    std::optional<QSqlRecord> p;
    bool ok = false;
    if (rbCodigoInterno->isChecked()) {
        // Text that is not a number, such as "AB12", skips the query and is treated like a product
        // not found.
        const qint64 cod = texto.toLongLong(&ok);
        if (ok)
            p = Db::first(QStringLiteral("SELECT * FROM cadprod WHERE codprod = ?"), {cod});
    } else if (rbCodigoBarras->isChecked()) {
        const qint64 ean = texto.toLongLong(&ok);
        if (ok)
            p = Db::first(QStringLiteral("SELECT * FROM cadprod WHERE ean13 = ? LIMIT 1"), {ean});
    } else {
        p = Db::first(QStringLiteral("SELECT * FROM cadprod WHERE Referencia = ? LIMIT 1"), {texto});
    }
    if (p) {
        m_produto = *p;
        lblDescricao->setText(p->value(QStringLiteral("descricao")).toString());
        lblUnidade->setText(p->value(QStringLiteral("und")).toString());
        lblEstoque->setText(p->value(QStringLiteral("qtestoque")).toString());
        lblPreco->setText(FormatFloat(QStringLiteral("0.00"), p->value(QStringLiteral("punit")).toDouble()));
        lblPrMinimo->setText(FormatFloat(QStringLiteral("##,##0.00"), p->value(QStringLiteral("vlmenorpreco")).toDouble()));
        edtReferencia->setText(p->value(QStringLiteral("Referencia")).toString());
        // The price typed for the previous product is dropped, so it cannot pass unnoticed to the
        // next one in the jewellery list.
        edtPreco->setText(QStringLiteral("0,00"));
        return;
    }
    // Forgotten before the search opens: if the user closes it without a choice, m_produto stays
    // empty and edtQtEtiquetasExit refuses to queue.
    m_produto = QSqlRecord();
    for (QLabel *l : {lblDescricao, lblUnidade, lblEstoque, lblPreco, lblPrMinimo})
        l->clear();
    // The search hands back what the chosen search type looks for, so the
    // product chosen is the product found.
    TfrmProcProd procura(this);
    procura.setCallback([this](const QVariant &codprod) {
        QString campo = QStringLiteral("codprod");
        if (rbCodigoBarras->isChecked())
            campo = QStringLiteral("ean13");
        else if (rbReferencia->isChecked())
            campo = QStringLiteral("Referencia");
        const QVariant v = Db::scalar(QStringLiteral("SELECT %1 FROM cadprod WHERE codprod = ?").arg(campo), {codprod});
        // Without a barcode or reference to search by, the search type is switched to the internal
        // code. Keeping the old type would look up an empty value, miss the product and open the
        // search again.
        if (v.toString().trimmed().isEmpty()) {
            // Nothing to look it up by under this search type: by its code.
            rbCodigoInterno->setChecked(true);
            edtCodProd->setText(codprod.toString());
        } else {
            edtCodProd->setText(v.toString());
        }
        edtCodProdExit();
    });
    // The search window lives on the stack, so it must not delete itself on closing.
    procura.setAttribute(Qt::WA_DeleteOnClose, false);
    procura.exec();
}

// Queues the labels of the product in m_produto. The general list demands a valid barcode and
// takes the price from the product; the jewellery list takes the price typed in edtPreco. A
// refusal leaves queue and fields as they are.
void TfrmEtiquetaPersona::edtQtEtiquetasExit()
{
    LeEmpresa();
    if (m_produto.isEmpty()) {
        Dialogs::warning(QStringLiteral("Não há produto selecionado"), kAtencao);
        return;
    }
    try {
        const qint64 n = LeQuantidadeEtiquetas(edtQtEtiquetas->text(), QStringLiteral("Qt. Etiquetas:"));
        const int codprod = m_produto.value(QStringLiteral("codprod")).toInt();
        if (!m_joia) {
            const QString ean = m_produto.value(QStringLiteral("ean13")).toString();
            // The barcode is checked before anything is queued, as a wrong one would otherwise
            // come to light at printing; a blank one gets its own message.
            if (ean.trimmed().isEmpty()) {
                Dialogs::warning(QStringLiteral("Código de Barras em Branco"), kAtencao);
                return;
            }
            if (!EAN13Valido(ean)) {
                Dialogs::warning(QStringLiteral("Código de Barras Inválido"), kAtencao);
                return;
            }
            LinhaFila l;
            l.codprod = codprod;
            l.referencia = edtReferencia->text();
            l.prunit = m_produto.value(QStringLiteral("punit")).toDouble();
            l.codfabricante = m_produto.value(QStringLiteral("codfabricante")).toString();
            // n equal rows, one per label: 4 typed adds four rows, and the regrouped list shows
            // them as a count.
            InsereNaFila(QList<LinhaFila>(n, l));
        } else {
            const LeituraNumero lido = LeDinheiro(edtPreco->text(), QStringLiteral("Preço:"));
            // Two cases share the throw: an empty field reads as ok and needs the message written
            // here, while a failed reading brings its own.
            if (!lido.ok || lido.vazio)
                throw Recusa(lido.ok ? QStringLiteral("\"Preço:\" deve ser um valor não negativo: \"%1\" não serve.")
                                           .arg(edtPreco->text())
                                     : lido.mensagem);
            const double preco = lido.valor;
            const QString ref = edtCodProd->text().trimmed();
            // Looks for the reference among the rows now listed. If it is there, the quantity is
            // added and the price replaced: 3 queued and 2 typed give 5 at the new price.
            // Otherwise a single row is added with the quantity in it.
            const auto ja = std::find_if(m_fila.cbegin(), m_fila.cend(), [&](const QSqlRecord &r) {
                return r.value(QStringLiteral("referencia")).toString() == ref;
            });
            if (ja != m_fila.cend())
                Db::exec(QStringLiteral("UPDATE etiquetas SET quantidade = quantidade + ?, prunit = ?"
                                        " WHERE codprod = ? AND CodUsur = ?"),
                         {n, preco, ja->value(QStringLiteral("codprod")), DonoDaFila()});
            else {
                LinhaFila l;
                l.codprod = codprod;
                l.referencia = edtReferencia->text();
                l.prunit = preco;
                l.quantidade = n;
                InsereNaFila({l});
            }
        }
    } catch (const Recusa &e) {
        Dialogs::warning(e.mensagem(), kAtencao);
        return;
    }
    EscolheTipoEtiqueta();
    edtCodProd->setFocus();
}

// Writes an edited cell through to the queue. Just price and quantity can be changed, and whatever
// the outcome the grid is filled again, so it ends up showing stored values and not the text
// typed.
void TfrmEtiquetaPersona::GradeAlterada(int linha, int coluna, const QString &valor)
{
    // A row without a record in m_fila has nothing in the queue to change.
    if (linha < 0 || linha >= m_fila.size())
        return;
    const QSqlRecord r = m_fila.at(linha);
    if (coluna != colPreco && coluna != colQt) {
        Dialogs::warning(QStringLiteral("As alterações nesse campo não será efetiva"), kAtencao);
        // Filling the grid again from m_fila puts the old text back in the cell.
        AtualizaGrade();
        return;
    }
    // The queue rows the grid row stands for: one row of the jewellery list,
    // every label of the product and price of the general list.
    QString onde = QStringLiteral(" WHERE CodUsur = ? AND codetiqueta = ?");
    // The values follow the order of the placeholders in onde. Statements with a value of their
    // own before the WHERE put it in front of this list.
    QVariantList chave{DonoDaFila(), r.value(QStringLiteral("codetiqueta"))};
    if (!m_joia) {
        // The same fields the general list is grouped by. <=> is the equality that also matches
        // NULL with NULL; with a plain =, labels without codfabricante would not be found.
        onde = QStringLiteral(" WHERE CodUsur = ? AND codprod = ? AND prunit = ? AND codfabricante <=> ?");
        chave = {DonoDaFila(), r.value(QStringLiteral("codprod")), r.value(QStringLiteral("prunit")),
                 r.value(QStringLiteral("codfabricante"))};
    }
    try {
        if (coluna == colPreco) {
            const LeituraNumero lido = LeDinheiro(valor, QStringLiteral("Preço"));
            if (!lido.ok || lido.vazio)
                throw Recusa(lido.ok ? QStringLiteral("\"Preço\" deve ser um valor não negativo: \"%1\" não serve.").arg(valor)
                                     : lido.mensagem);
            const double preco = lido.valor;
            // In the general list this reprices every label of the group. If the product already
            // has labels at the new price and with the same codfabricante, the two grid rows
            // become one on reload.
            Db::exec(QStringLiteral("UPDATE etiquetas SET prunit = ?") + onde, QVariantList{preco} + chave);
        } else if (valor.trimmed() == QLatin1String("0")) {
            // 0 takes the row off the queue.
            Db::exec(QStringLiteral("DELETE FROM etiquetas") + onde, chave);
        } else {
            const qint64 n = LeQuantidadeEtiquetas(valor, QStringLiteral("Qt. Etiq."));
            if (m_joia) {
                Db::exec(QStringLiteral("UPDATE etiquetas SET quantidade = ?") + onde, QVariantList{n} + chave);
            } else {
                // The general list counts labels: the count typed is the count queued.
                Db::emTransacao([&] {
                    const qint64 agora = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM etiquetas") + onde, chave).toLongLong();
                    // With 5 queued and 3 typed, the 2 labels with the highest codetiqueta go;
                    // with 8 typed, the branch below adds 3; with 5 typed, nothing is written.
                    if (n < agora)
                        Db::exec(QStringLiteral("DELETE FROM etiquetas") + onde + QStringLiteral(" ORDER BY codetiqueta DESC LIMIT ?"),
                                 chave + QVariantList{agora - n});
                    else if (n > agora) {
                        // The new labels copy the price and codfabricante of the group, which
                        // keeps them in the same grid row.
                        LinhaFila l;
                        l.codprod = r.value(QStringLiteral("codprod")).toInt();
                        l.referencia = r.value(QStringLiteral("referencia")).toString();
                        l.prunit = r.value(QStringLiteral("prunit")).toDouble();
                        l.codfabricante = r.value(QStringLiteral("codfabricante"));
                        InsereNaFila(QList<LinhaFila>(n - agora, l));
                    }
                });
            }
        }
    } catch (const Recusa &e) {
        Dialogs::warning(e.mensagem(), kAtencao);
    }
    // Runs after a refusal too, which is what restores the former value in the cell.
    EscolheTipoEtiqueta();
}

void TfrmEtiquetaPersona::btnLimparListaClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja limpar a lista de ETIQUETAS?"), kAtencao))
        return;
    LimpaFilaDoUsuario();
    EscolheTipoEtiqueta();
}

void TfrmEtiquetaPersona::btnImportarOrcamentoClick()
{
    ScreenRegistry::open(QStringLiteral("TfrmImportador"), this);
    // The queue is read again when open() returns, so that rows added up to then appear in the
    // grid.
    EscolheTipoEtiqueta();
}

// Gathers the printer settings from the screen. It throws Recusa for a bad feed value, so a caller
// needs a catch, as btnImprimirClick has.
ConfiguracaoEtiquetadora TfrmEtiquetaPersona::Configuracao() const
{
    ConfiguracaoEtiquetadora c;
    c.modelo = ModeloEtiqueta(cbxModelo->currentIndex());
    c.limparMemoria = chkLimparMemoria->isChecked();
    c.temperatura = spnTemperatura->value();
    bool ok = false;
    const qint64 avanco = ParseInteiro(edtAvanco->text(), &ok);
    // Both ends are allowed: 0 and 999 pass, 1000 and -1 are refused, and so is text that is not a
    // whole number.
    if (!ok || avanco < 0 || avanco > 999)
        throw Recusa(QStringLiteral("\"Avanço Etq:\" deve ser um número inteiro de 0 a 999: \"%1\" não serve.")
                         .arg(edtAvanco->text()));
    c.avanco = int(avanco);
    return c;
}

// Turns the queue into labels ready for printing. The jewellery list uses m_fila, so the rows
// printed are those of the type chosen on screen, with their quantity as copies. The general list
// reads the table again, because m_fila holds groups and one label per queue row is needed. The
// caller may pass a null vazia.
QList<Etiqueta> TfrmEtiquetaPersona::EtiquetasDaFila(bool *vazia)
{
    QList<Etiqueta> etiquetas;
    const int ano = Clock::today().year();
    if (m_joia) {
        for (const QSqlRecord &r : m_fila)
            etiquetas << EtiquetaJoia(rbBrincos->isChecked(), r.value(QStringLiteral("referencia")).toString(),
                                      r.value(QStringLiteral("prunit")).toDouble(), ano,
                                      r.value(QStringLiteral("qt")).toLongLong());
        if (vazia)
            *vazia = m_fila.isEmpty();
        return etiquetas;
    }
    // Copies per label, limited to 9999 before the narrowing to int: a count of 12000 accepted by
    // the reading is cut to 9999.
    const int copias = int(std::min<qint64>(LeQuantidadeEtiquetas(edtCopias->text(), QStringLiteral("Nº Copias")), 9999));
    const QList<QSqlRecord> rows = Db::rows(
        QStringLiteral("SELECT e.codetiqueta, e.referencia, e.prunit, c.codprod, c.descricao, c.ean13, c.Ouro, c.PesoAU"
                       " FROM cadprod AS c JOIN etiquetas AS e ON c.codprod = e.codprod WHERE e.CodUsur = ?"
                       " ORDER BY e.codetiqueta"),
        {DonoDaFila()});
    if (vazia)
        *vazia = rows.isEmpty();
    // Products printed two to a label are set aside and come after the single ones, so the output
    // does not follow the queue order strictly.
    QList<QSqlRecord> pares;
    for (const QSqlRecord &r : rows) {
        if (ParDeEtiquetas(r)) {
            pares << r;
            continue;
        }
        Etiqueta e = EtiquetaSimples(m_fantasia, r, r.value(QStringLiteral("referencia")).toString(), chkNaoSairAU->isChecked());
        e.copias = copias;
        etiquetas << e;
    }
    // Takes two records at a time. Five records make three labels, the last with an empty record
    // as its second half. The copies count whole labels, not halves.
    for (int i = 0; i < pares.size(); i += 2) {
        Etiqueta e = EtiquetaPar(pares.at(i), i + 1 < pares.size() ? pares.at(i + 1) : QSqlRecord(), chkNaoSairAU->isChecked());
        e.copias = copias;
        etiquetas << e;
    }
    return etiquetas;
}

// Settings and labels are built completely before the port is touched, so a refused value sends
// nothing to the printer. The queue is not emptied afterwards, and the same labels can be printed
// again.
void TfrmEtiquetaPersona::btnImprimirClick()
{
    try {
        LeEmpresa();
        const ConfiguracaoEtiquetadora cfg = Configuracao();
        bool vazia = false;
        const QList<Etiqueta> etiquetas = EtiquetasDaFila(&vazia);
        // Tested before the model: with an empty queue the user is told so first, even if no
        // printer model is chosen.
        if (vazia) {
            Dialogs::warning(QStringLiteral("Não há produtos a serem impressos nas etiquetas correspondentes."), kAtencao);
            return;
        }
        if (cfg.modelo == ModeloEtiqueta::Nenhuma) {
            Dialogs::warning(QStringLiteral("Escolha o modelo da impressora de etiquetas em \"Configurações\"."), kAtencao);
            return;
        }
        EnviaParaPorta(cbxPorta->currentText(), ComandosEtiqueta(cfg, etiquetas));
    } catch (const Recusa &e) {
        Dialogs::warning(e.mensagem(), kAtencao);
    }
}

// Draws the label of the current row with the same builders used for printing. No valid row gives
// a null image. A product of the paired kind is shown with its second half empty, since the
// neighbour is settled only at printing.
QImage TfrmEtiquetaPersona::ImagemPrevia()
{
    const int linha = grdEtiquetas->currentRow();
    if (linha < 0 || linha >= m_fila.size())
        return {};
    const QSqlRecord r = m_fila.at(linha);
    if (m_joia)
        return ImagemDaEtiqueta(EtiquetaJoia(rbBrincos->isChecked(), r.value(QStringLiteral("referencia")).toString(),
                                             r.value(QStringLiteral("prunit")).toDouble(), Clock::today().year(), 1));
    if (ParDeEtiquetas(r))
        return ImagemDaEtiqueta(EtiquetaPar(r, QSqlRecord(), chkNaoSairAU->isChecked()));
    return ImagemDaEtiqueta(EtiquetaSimples(m_fantasia, r, r.value(QStringLiteral("referencia")).toString(),
                                            chkNaoSairAU->isChecked()));
}

// A null image clears the old preview, so a label no longer in the list does not stay on view.
// Otherwise the picture follows the width of its label but is at least 300 pixels wide: a width of
// 280 still gives 300.
void TfrmEtiquetaPersona::MostraPrevia()
{
    const QImage img = ImagemPrevia();
    if (img.isNull())
        imgEtiqueta->clear();
    else
        imgEtiqueta->setPixmap(QPixmap::fromImage(img.scaledToWidth(std::max(300, imgEtiqueta->width()), Qt::SmoothTransformation)));
}
