/*
 * Lists open titles by a chosen filter, a page at a time, and starts their settlement, exchange,
 * history edit and printing. edtChange() builds the query and loads the first page, scrolling to
 * the end appends further pages, and a delayed count fills in the total. m_sql, m_valores, m_total
 * and the flags m_paginado, m_ultimaCheia and m_contagemPendente describe that list and have to
 * change together. F10 replaces the search with the titles of typed orders, read whole. The
 * actions that change a title call edtChange() afterwards, which returns to the first page of the
 * search.
 */
#include "tfrmrecebimentocaixa.h"

#include "baixatitulo.h"
#include "faturamento.h"
#include "imprimecaixa.h"
#include "tfrmquitarparcial.h"
#include "tfrmtrocanumerarios.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "platform/textointeiro.h"
#include "shell/session.h"

#include <QButtonGroup>
#include <algorithm>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One search filter: the radio button's caption, the prompt in Label1 and the input mask of `edt`,
// empty for free text. The texts are UTF-8 and are converted where they are used.
struct ModoFiltro
{
    const char *titulo;
    const char *rotulo;
    const char *mascara;
};

// The position is the key: it becomes the radio button's id and, through filtro(), the
// FiltroTitulos value. A new or moved entry has to match that enumeration.
const ModoFiltro kModos[] = {
    {"Nome", "Digite o nome do(a) cliente desejado(a):", ""},
    {"CPF", "Digite o CPF do(a) cliente desejado(a):", "999.999.999-99;1;_"},
    {"CNPJ", "Digite o CNPJ do(a) cliente desejado(a):", "99.999.999/9999-99;1;_"},
    {"Pedido", "Digite o número do pedido desejado:", ""},
    {"Histórico", "Digite o Histórico desejado:", ""},
    {"Nosso Número", "Digite o Nosso Número:", ""},
};

} // namespace

TfrmRecebimentoCaixa::TfrmRecebimentoCaixa(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRecebimentoCaixa"));
    setWindowTitle(QStringLiteral("Recebimento de Títulos em Aberto"));
    resize(1100, 640);

    btnBaixar = CriaBotao(Panel1, "btnBaixar", QStringLiteral("Quitar"));
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(btnBaixar);
    top->addWidget(btnImprimir);
    top->addStretch(1);
    top->addWidget(btnSair);

    RadioGroup1 = new QGroupBox(QStringLiteral("Filtros para pesquisa:"), Panel2);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    grpFiltro = new QButtonGroup(RadioGroup1);
    auto *radios = new QHBoxLayout(RadioGroup1);
    int i = 0;
    for (const ModoFiltro &m : kModos) {
        auto *r = new QRadioButton(QString::fromUtf8(m.titulo), RadioGroup1);
        r->setObjectName(QStringLiteral("rbFiltro%1").arg(i));
        // The ids are given from 0 upwards, so checkedId() indexes kModos directly.
        grpFiltro->addButton(r, i++);
        radios->addWidget(r);
    }
    Label1 = new QLabel(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    edt = new QLineEdit(Panel2);
    edt->setObjectName(QStringLiteral("edt"));

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Several rows can be marked for "Troca de Numerários"; the other menu actions use the current
    // row alone.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setToolTip(QStringLiteral("Dê um clique com botão direito do mouse e selecione o tipo de baixa desejada"));
    DBGrid1->setColunas({{QStringLiteral("codrec"), QStringLiteral("Lançamento")},
                         {QStringLiteral("numped"), QStringLiteral("Pedido")},
                         {QStringLiteral("codcli"), QStringLiteral("Código:")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente:")},
                         {QStringLiteral("moeda"), QStringLiteral("Moeda")},
                         {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                         {QStringLiteral("atraso"), QStringLiteral("Dias")},
                         {QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("NossoNumero"), QStringLiteral("Nosso Número")},
                         {QStringLiteral("historico"), QStringLiteral("Histórico")}});
    // The list is read a page at a time: a click on a title reads it again
    // from its first page in that order. The titles of a few orders (F10),
    // read whole, are sorted where they are.
    DBGrid1->setOrdenaNoServidor([this](const QString &campo, Qt::SortOrder ordem) {
        // Remembered in both modes, so the next edtChange() uses the order last clicked even if it
        // was clicked on a list of F10.
        m_campoOrdem = campo;
        m_descendente = ordem == Qt::DescendingOrder;
        if (m_paginado) {
            edtChange();
            return;
        }
        const QList<ColunaLista> &colunas = DBGrid1->modelo()->colunas();
        for (int i = 0; i < colunas.size(); ++i)
            if (colunas.at(i).campo == campo)
                DBGrid1->modelo()->sort(i, ordem);
    });
    // Due today or earlier: red.
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        ModeloLista::Cores c;
        if (r.value(QStringLiteral("atraso")).toInt() >= 0)
            c.texto = Qt::red;
        return c;
    });
    PopupMenu1 = new QMenu(DBGrid1);
    QuitarTotal1 = PopupMenu1->addAction(QStringLiteral("Quitar Total"));
    QuitarTotal1->setObjectName(QStringLiteral("QuitarTotal1"));
    QuitarParcial1 = PopupMenu1->addAction(QStringLiteral("Quitar Parcial"));
    QuitarParcial1->setObjectName(QStringLiteral("QuitarParcial1"));
    TrocaNumerarios1 = PopupMenu1->addAction(QStringLiteral("Troca de Numerários"));
    TrocaNumerarios1->setObjectName(QStringLiteral("TrocaNumerarios1"));
    EditarHistorico1 = PopupMenu1->addAction(QStringLiteral("Editar Histórico"));
    EditarHistorico1->setObjectName(QStringLiteral("EditarHistorico1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pt) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pt)); });

    // The history editor sits in the same window and stays hidden until EditarHistorico1Click()
    // shows it.
    pnlHistorico = new QFrame(Panel2);
    pnlHistorico->setObjectName(QStringLiteral("pnlHistorico"));
    pnlHistorico->setFrameShape(QFrame::StyledPanel);
    memHistorico = new QPlainTextEdit(pnlHistorico);
    memHistorico->setObjectName(QStringLiteral("memHistorico"));
    btnFecharHistorico = new QPushButton(QStringLiteral("&X Fechar"), pnlHistorico);
    btnFecharHistorico->setObjectName(QStringLiteral("btnFecharHistorico"));
    btnFecharHistorico->setAutoDefault(false);
    auto *ph = new QVBoxLayout(pnlHistorico);
    ph->addWidget(new QLabel(QStringLiteral("Digite o histórico"), pnlHistorico));
    ph->addWidget(memHistorico);
    ph->addWidget(btnFecharHistorico);
    pnlHistorico->hide();

    const auto rotulo = [this](const char *nome) {
        auto *l = new QLabel(Panel2);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    lblCliente = rotulo("lblCliente");
    lblHistorico = rotulo("lblHistorico");
    lblValor = rotulo("lblValor");
    lblAtraso = rotulo("lblAtraso");
    lblVencimento = rotulo("lblVencimento");
    lblQuantidade = rotulo("lblQuantidade");
    auto *baixo = new QFormLayout;
    baixo->addRow(QStringLiteral("Cliente:"), lblCliente);
    baixo->addRow(QStringLiteral("Histórico:"), lblHistorico);
    auto *valores = new QHBoxLayout;
    valores->addWidget(new QLabel(QStringLiteral("Valor Título:"), Panel2));
    valores->addWidget(lblValor);
    valores->addWidget(new QLabel(QStringLiteral("Dias de Atraso:"), Panel2));
    valores->addWidget(lblAtraso);
    valores->addWidget(new QLabel(QStringLiteral("Vencimento:"), Panel2));
    valores->addWidget(lblVencimento);
    valores->addStretch(1);

    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(RadioGroup1);
    corpo->addWidget(Label1);
    corpo->addWidget(edt);
    corpo->addWidget(DBGrid1, 1);
    corpo->addWidget(lblQuantidade);
    corpo->addWidget(pnlHistorico);
    corpo->addLayout(baixo);
    corpo->addLayout(valores);

    // Single shot, and start() restarts a running timer: while keys keep coming within
    // kPausaContagemMs the count is put off, and it runs once after the last one.
    m_contagem = new QTimer(this);
    m_contagem->setSingleShot(true);
    m_contagem->setInterval(kPausaContagemMs);
    connect(m_contagem, &QTimer::timeout, this, [this] { contaTitulos(); });
    // Reaching the bottom of the list is what asks for the next page; temMaisTitulos() stops this
    // once no more are expected.
    connect(DBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v == DBGrid1->verticalScrollBar()->maximum() && temMaisTitulos())
            leProximaPagina();
    });

    connect(grpFiltro, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    connect(edt, &QLineEdit::textChanged, this, [this] { edtChange(); });
    // Tied to the selection model the grid has now. Giving the grid another model would create a
    // new selection model, and the labels would stop following the current row.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { mostraAtual(); });
    connect(btnBaixar, &QPushButton::clicked, this, [this] { btnBaixarClick(); });
    connect(QuitarTotal1, &QAction::triggered, this, [this] { btnBaixarClick(); });
    connect(QuitarParcial1, &QAction::triggered, this, [this] { QuitarParcial1Click(); });
    connect(TrocaNumerarios1, &QAction::triggered, this, [this] { TrocaNumerarios1Click(); });
    connect(EditarHistorico1, &QAction::triggered, this, [this] { EditarHistorico1Click(); });
    connect(btnFecharHistorico, &QPushButton::clicked, this, [this] { btnFecharHistoricoClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);

    // A till code missing from cadbanco is reported on opening, but the screen opens all the same.
    if (!Db::first(QStringLiteral("SELECT codbanco FROM cadbanco WHERE codbanco = ?"), {Session::CodCaixa.toInt()}))
        Dialogs::error(QStringLiteral("Você tem que digitar um código válido para o banco em que vai baixar"),
                       QStringLiteral("Atenção"));
    // Checking a button from code does not emit idClicked, so the handler is called by hand; it
    // sets the prompt and runs the first search.
    grpFiltro->button(0)->setChecked(true);
    RadioGroup1Click();
}

// A screen deleted while shown (its owner closing) hides its children as
// the base classes are destroyed; the scroll that reads the next page must
// not call into this part of the screen, already gone by then.
TfrmRecebimentoCaixa::~TfrmRecebimentoCaixa()
{
    DBGrid1->verticalScrollBar()->disconnect(this);
}

// checkedId() is -1 when no button is checked; qMax turns that into 0, the filter by name, and
// keeps the index into kModos valid.
FiltroTitulos TfrmRecebimentoCaixa::filtro() const
{
    return FiltroTitulos(qMax(0, grpFiltro->checkedId()));
}

// True when the till uses cheque control. The search, its count and the F10 list all take this
// value, so they agree on which titles belong.
bool TfrmRecebimentoCaixa::semCheques() const
{
    return LeParametrosTill().usaControlCheques;
}

// Changing the filter starts over with an empty field. clear() reaches edtChange() through
// textChanged, but a field that is already empty would emit nothing, so the search is then run
// directly. The constructor's first call takes that second path.
void TfrmRecebimentoCaixa::RadioGroup1Click()
{
    const ModoFiltro &m = kModos[int(filtro())];
    Label1->setText(QString::fromUtf8(m.rotulo));
    edt->setInputMask(QString::fromUtf8(m.mascara));
    edt->setMaximumWidth(*m.mascara ? 200 : QWIDGETSIZE_MAX);
    if (edt->text().isEmpty())
        edtChange();
    else
        edt->clear();
}

// Starts the search again from its first page, on typing, on a new order and after an action. It
// also leaves the list of SelecionaPedidos(), as m_paginado becomes true again. The pending count
// is stopped because it belonged to the previous text.
void TfrmRecebimentoCaixa::edtChange()
{
    // What was typed so far: a mask's blanks and what follows them are not.
    QString texto = edt->text();
    if (!edt->inputMask().isEmpty())
        texto = edt->displayText().section(QLatin1Char('_'), 0, 0);
    const QString padrao = PadraoPrefixo(texto.toUpper());
    bool pelaOrdem = false;
    // TitulosPelaOrdem() only influences how the query is built, so its failure is not shown and
    // `pelaOrdem` stays false.
    try {
        pelaOrdem = TitulosPelaOrdem(filtro(), padrao);
    } catch (const Db::Error &) {
        // The plain search below reports the failure.
    }
    m_sql = SqlTitulosAberto(filtro(), semCheques(), pelaOrdem, OrdemTitulos(m_campoOrdem, m_descendente));
    // The same search without an order, which a count does not need. It must keep the same filter
    // and placeholders as m_sql, because both run with m_valores.
    m_sqlContagem = SqlTitulosAberto(filtro(), semCheques());
    m_valores = {padrao};
    m_paginado = true;
    m_contagem->stop();
    if (DBGrid1->quantidade() == 0) {
        // The first rows shown size the columns.
        DBGrid1->carregaOuAvisa(m_sql + QStringLiteral(" LIMIT ? OFFSET 0"), m_valores + QVariantList{kPagina});
    } else {
        // While typing the columns keep their widths: measuring every cell
        // of the page again on each key would cost more than reading it.
        QList<QSqlRecord> pagina;
        // On failure `pagina` stays empty, so the steps below still leave a consistent state: no
        // rows, a total of 0 and no count pending.
        try {
            pagina = Db::rows(m_sql + QStringLiteral(" LIMIT ? OFFSET 0"), m_valores + QVariantList{kPagina});
        } catch (const Db::Error &e) {
            DBGrid1->limpa();
            Dialogs::error(e.message());
        }
        DBGrid1->modelo()->setRegistros(pagina);
        if (!pagina.isEmpty()) {
            DBGrid1->setCurrentIndex(DBGrid1->modelo()->index(0, 0));
            DBGrid1->scrollToTop();
        }
    }
    // A page shorter than kPagina already holds every match, so its size is the total. A page of
    // exactly kPagina rows may have more behind it, so m_total is provisional until the count or
    // the last page.
    m_total = DBGrid1->quantidade();
    m_ultimaCheia = m_total >= kPagina;
    // A full page: the rest is counted after the pause, not on every key.
    m_contagemPendente = m_ultimaCheia;
    if (m_contagemPendente)
        m_contagem->start();
    mostraQuantidade();
    // Reloading can replace the current row without a currentRowChanged, so the labels are
    // refreshed here as well.
    mostraAtual();
}

// Until the count has run, a full last page is the one sign that more may follow. Afterwards the
// numbers decide: with 50 rows shown and a total of 120 there are more. The F10 list is complete,
// so the answer there is false.
bool TfrmRecebimentoCaixa::temMaisTitulos() const
{
    return m_paginado && (m_contagemPendente ? m_ultimaCheia : DBGrid1->quantidade() < m_total);
}

// Appends to the rows on screen, so the current row and the selection are not reset as they are in
// edtChange(). The number of rows shown serves as the offset, which means that nothing else may
// add or remove rows in between.
void TfrmRecebimentoCaixa::leProximaPagina()
{
    if (!temMaisTitulos())
        return;
    const int antes = DBGrid1->quantidade();
    QList<QSqlRecord> pagina;
    try {
        // The same search from where the rows shown end; the order has the
        // key last, so pages never overlap.
        pagina = Db::rows(m_sql + QStringLiteral(" LIMIT ? OFFSET ?"), m_valores + QVariantList{kPagina, antes});
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    }
    DBGrid1->modelo()->acrescenta(pagina);
    m_ultimaCheia = pagina.size() >= kPagina;
    if (!m_ultimaCheia) {
        // The end was reached (before the count, or the titles changed
        // meanwhile): what is shown is every title.
        m_contagemPendente = false;
        m_contagem->stop();
        m_total = DBGrid1->quantidade();
    } else {
        // Rows can outgrow a total counted earlier: if 100 were counted and 150 are now shown, the
        // total becomes 150.
        m_total = std::max(m_total, DBGrid1->quantidade());
    }
    mostraQuantidade();
}

// Runs from the timer or through totalTitulos(). Without a pending count it does nothing, so a
// total that is already known is not queried again. The flag is cleared before the query, so a
// failure is reported once and not tried again by the next caller.
void TfrmRecebimentoCaixa::contaTitulos()
{
    if (!m_contagemPendente)
        return;
    m_contagem->stop();
    m_contagemPendente = false;
    try {
        // The whole search becomes a subquery, which needs the alias t. The total is kept from
        // falling below the rows already shown, in case titles were settled since they were read.
        m_total = std::max(DBGrid1->quantidade(),
                           Db::scalar(QStringLiteral("SELECT COUNT(*) FROM (") + m_sqlContagem + QStringLiteral(") t"),
                                      m_valores)
                               .toInt());
    } catch (const Db::Error &e) {
        m_total = DBGrid1->quantidade();
        Dialogs::error(e.message());
    }
    mostraQuantidade();
}

// For callers that cannot wait for the timer: runs the pending count at once, so the number is not
// the provisional one.
int TfrmRecebimentoCaixa::totalTitulos()
{
    contaTitulos();
    return m_total;
}

// At least two digits, so 7 reads 07. The plus sign marks a provisional total: 50+ means 50 rows
// are shown and the count has not run yet.
void TfrmRecebimentoCaixa::mostraQuantidade()
{
    lblQuantidade->setText(QStringLiteral("Quantidade: ") + FormatFloat(QStringLiteral("00"), m_total) +
                           (m_contagemPendente ? QStringLiteral("+") : QString()));
}

// Text that cannot be read as order numbers leaves the current list untouched. Otherwise the rows
// are replaced while m_sql and m_valores still hold the last search; m_paginado being false keeps
// paging and printing from using them.
void TfrmRecebimentoCaixa::SelecionaPedidos(const QString &texto)
{
    bool ok = false;
    const QList<qint64> pedidos = NumerosDePedidos(texto, &ok);
    if (!ok) {
        Dialogs::warning(QStringLiteral("Digite os Números de Pedidos separados por vírgulas"));
        return;
    }
    // One value for each order, in step with the count given to SqlTitulosDosPedidos().
    QVariantList valores;
    for (qint64 n : pedidos)
        valores << n;
    // A few orders' titles: read at once.
    m_contagem->stop();
    m_paginado = false;
    m_contagemPendente = false;
    m_total = DBGrid1->carregaOuAvisa(SqlTitulosDosPedidos(int(pedidos.size()), semCheques()), valores);
    mostraQuantidade();
    mostraAtual();
}

bool TfrmRecebimentoCaixa::FormKeyDown(QKeyEvent *event)
{
    // F10 counts as handled even when the prompt is cancelled; other keys go on to the base class.
    if (event->key() == Qt::Key_F10) {
        bool ok = false;
        const QString texto = QInputDialog::getText(this, QStringLiteral("Seleção de Pedidos"),
                                                    QStringLiteral("Digite os Números de Pedidos separados por vírgulas"),
                                                    QLineEdit::Normal, QString(), &ok);
        if (ok)
            SelecionaPedidos(texto);
        return true;
    }
    return TfrmModelo::FormKeyDown(event);
}

// Without a current row the record is empty and its values turn into empty texts. The amount needs
// its own test, because an empty value would be formatted as zero.
void TfrmRecebimentoCaixa::mostraAtual()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    lblCliente->setText(r.value(QStringLiteral("cliente")).toString());
    lblHistorico->setText(r.value(QStringLiteral("historico")).toString());
    lblValor->setText(r.isEmpty() ? QString() : FormatFloat(QStringLiteral("##,##0.00"), r.value(QStringLiteral("vlliq")).toDouble()));
    lblAtraso->setText(r.value(QStringLiteral("atraso")).toString());
    lblVencimento->setText(r.value(QStringLiteral("dtvencimento")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// Looks through the loaded rows alone. Right after edtChange() that is the first page, so a title
// further down is not found and the current row stays where it is.
void TfrmRecebimentoCaixa::vaiPara(qint64 codrec)
{
    const QList<QSqlRecord> &linhas = DBGrid1->modelo()->registros();
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas.at(i).value(QStringLiteral("codrec")).toLongLong() == codrec) {
            DBGrid1->selectRow(i);
            return;
        }
    }
}

// selectedRows() promises no order, so the row numbers are sorted and the keys come out as the
// list shows them.
QList<qint64> TfrmRecebimentoCaixa::selecionados() const
{
    QList<int> linhas;
    for (const QModelIndex &i : DBGrid1->selectionModel()->selectedRows())
        linhas << i.row();
    std::sort(linhas.begin(), linhas.end());
    QList<qint64> chaves;
    for (int l : linhas)
        chaves << DBGrid1->modelo()->registro(l).value(QStringLiteral("codrec")).toLongLong();
    return chaves;
}

// Settles the whole current title, from the button or the menu. The checks that can refuse come
// before the question: a title of type DS needs a bank set for bank-slip settlements, and an
// employee must be present.
void TfrmRecebimentoCaixa::btnBaixarClick()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    const ParametrosTill p = LeParametrosTill();
    if (r.value(QStringLiteral("tipo")).toString().trimmed() == QLatin1String("DS") && p.bancoRecebimentoDuplicata == 0) {
        Dialogs::warning(QStringLiteral("Este título é uma duplicata bancária. Não está informado o banco da baixa de"
                                        " duplicata"));
        return;
    }
    if (FaltaFuncionario()) {
        Dialogs::warning(MensagemFaltaFuncionario());
        return;
    }
    if (!Dialogs::question(QStringLiteral("Tem certeza de que quer baixar esse título e escolheu código do banco"
                                          " correto?"),
                           QStringLiteral("Atenção")))
        return;
    // The amount and the customer come from the row as it was loaded. After a refusal the list is
    // read again too, so the screen does not keep a row that may be out of date.
    try {
        QuitaTotal(r.value(QStringLiteral("codrec")).toLongLong(), r.value(QStringLiteral("vlliq")).toDouble(),
                   r.value(QStringLiteral("codcli")).toInt());
    } catch (const RecusaCaixa &e) {
        Dialogs::warning(e.mensagem());
        edtChange();
        return;
    }
    edtChange();
    Dialogs::information(QStringLiteral("Título baixado com sucesso."));
}

// Types DS and CH are refused here, each with its own message; they can still go through the total
// settlement. The type is trimmed before it is compared.
void TfrmRecebimentoCaixa::QuitarParcial1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    const QString tipo = r.value(QStringLiteral("tipo")).toString().trimmed();
    if (tipo == QLatin1String("DS")) {
        Dialogs::warning(QStringLiteral("Este título é uma duplicata bancária. Não posso permitir baixa parcial"));
        return;
    }
    if (tipo == QLatin1String("CH")) {
        Dialogs::warning(QStringLiteral("Este título é um cheque. Não posso permitir baixa parcial"));
        return;
    }
    if (!Dialogs::question(QStringLiteral("Deseja quitar parcialmente esse título?")))
        return;
    // The result of exec() is not needed: the list is read again whether or not a payment was
    // made.
    TfrmQuitarParcial dlg(r, this);
    dlg.exec();
    edtChange();
}

// The keys come from every selected row, while the order, customer, seller and history come from
// the current row alone. Both have to be present, as a current row can exist without being
// selected.
void TfrmRecebimentoCaixa::TrocaNumerarios1Click()
{
    const QList<qint64> chaves = selecionados();
    const QSqlRecord r = DBGrid1->registroAtual();
    if (chaves.isEmpty() || r.isEmpty()) {
        Dialogs::warning(QStringLiteral("Você tem que selecionar pelo menos um lançamento para que possamos prosseguir."));
        return;
    }
    LinhaPendente linha;
    linha.numped = r.value(QStringLiteral("numped")).toLongLong();
    linha.codcli = r.value(QStringLiteral("codcli")).toInt();
    linha.cliente = r.value(QStringLiteral("cliente")).toString();
    linha.codvendedor = r.value(QStringLiteral("CodVendedor")).toInt();
    TfrmTrocaNumerarios dlg(linha, r.value(QStringLiteral("historico")).toString(), chaves, this);
    dlg.exec();
    edtChange();
}

void TfrmRecebimentoCaixa::EditarHistorico1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    memHistorico->setPlainText(r.value(QStringLiteral("historico")).toString());
    // The title's key travels with the editor, so the save does not depend on which row is current
    // by then.
    memHistorico->setProperty("codrec", r.value(QStringLiteral("codrec")));
    pnlHistorico->show();
    // The list, its search field and "Sair" stay blocked while the panel is open;
    // btnFecharHistoricoClick() is what opens them again.
    DBGrid1->setEnabled(false);
    btnSair->setEnabled(false);
    edt->setEnabled(false);
    memHistorico->setFocus();
}

// Closing the panel is also what saves, as there is no separate cancel. A refused text returns
// before the update, with the grid still blocked and the title's key still in place.
void TfrmRecebimentoCaixa::btnFecharHistoricoClick()
{
    const qint64 codrec = memHistorico->property("codrec").toLongLong();
    // Past what its column keeps the history is refused with the panel still
    // open, never cut in silence.
    const QString historico = memHistorico->toPlainText();
    if (const QString recusa = ConfereTextoNaColuna(historico, QStringLiteral("contasreceber"),
                                                    QStringLiteral("historico"), QStringLiteral("\"Digite o histórico\""));
        !recusa.isEmpty()) {
        Dialogs::warning(recusa);
        memHistorico->setFocus();
        return;
    }
    Db::exec(QStringLiteral("UPDATE contasreceber SET historico = ? WHERE codrec = ?"), {historico, codrec});
    pnlHistorico->hide();
    // The reload goes back to the first page and its first row; vaiPara() then returns to the
    // edited title if that page holds it.
    edtChange();
    vaiPara(codrec);
    DBGrid1->setEnabled(true);
    btnSair->setEnabled(true);
    edt->setEnabled(true);
}

// When all rows are loaded, or the list came from F10, the grid's own records are printed.
// Otherwise the search runs again without LIMIT, in the same order as on screen, and a failure
// there prints nothing.
void TfrmRecebimentoCaixa::btnImprimirClick()
{
    // Every title of the search, also those not scrolled to yet.
    QList<QSqlRecord> titulos = DBGrid1->modelo()->registros();
    if (temMaisTitulos()) {
        try {
            titulos = Db::rows(m_sql, m_valores);
        } catch (const Db::Error &e) {
            Dialogs::error(e.message());
            return;
        }
    }
    TextPrinter tp;
    ImprimeTitulosAberto(tp, titulos);
}
