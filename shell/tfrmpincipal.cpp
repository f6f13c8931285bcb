/*
 * Runs the program's main window from start-up to close. The constructor builds the screen, reads
 * the configuration, opens and checks the database and puts right stock counters and receivables;
 * if there is no server or the checks fail, it ends there through Encerra. The first show paints
 * the birthday list and queues the login, whose row reaches the window through DefineLogin and
 * decides which catalog actions are enabled. Logoff clears that row and asks for a login again,
 * while close writes the day's stock before the connection goes. The flags m_conectado, m_ativado,
 * m_fechando and m_encerrado keep these phases from running twice or without a database.
 */
#include "tfrmpincipal.h"

#include "actioncatalog.h"
#include "estoquediario.h"
#include "gradelista.h"
#include "convencoes.h"
#include "session.h"
#include "tfrmmodelo.h"
#include "tlogin.h"

#include "platform/clock.h"
#include "platform/configfiles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"
#include "platform/paths.h"
#include "schema/migrator.h"
#include "platform/textointeiro.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QSysInfo>
#include <QPushButton>
#include <QScreen>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

#ifndef ZENTRIVO_VERSAO
#error "ZENTRIVO_VERSAO comes from the project version (shell/CMakeLists.txt)"
#endif

namespace {

const QString kSlogan = QStringLiteral("Quelvar Sistemas - a gestão da sua loja, do balcão ao caixa.");

QString horaLonga() { return Clock::time().toString(QStringLiteral("HH:mm:ss")); }

// The address this workstation reaches the server from, as the server sees
// it ("localhost" over the server's own socket).
QString EnderecoDaEstacao()
{
    const QString host =
        Db::scalar(QStringLiteral("select host from information_schema.processlist where id = connection_id()"))
            .toString();
    // "address:port"; an IPv6 address has colons of its own.
    const qsizetype porta = host.lastIndexOf(QLatin1Char(':'));
    // Exactly one colon past the first position means a port to cut: "pc07:51234" gives "pc07".
    // "localhost" has no colon, and a host with several colons or a leading bracket is returned
    // whole.
    return porta > 0 && !host.startsWith(QLatin1Char('[')) && host.count(QLatin1Char(':')) == 1 ? host.left(porta)
                                                                                                  : host;
}

// Receivables without a money account, till or management account take the
// first one. The account and the management account are what the cash book
// sums a receivable under: the rows that change are read (and locked) first,
// so their days are marked before and after, in the same transaction.
void CompletaContasReceber()
{
    Db::emTransacao([] {
        for (const char *coluna : {"codbanco", "codconta"}) {
            // A placeholder cannot stand for a column name, so the name goes into the text itself,
            // through checkedName. The same condition serves the select and the update, so both
            // speak of the same rows.
            const QString semConta = Db::checkedName(QLatin1String(coluna)) + QStringLiteral(" is null");
            QList<qint64> chaves;
            for (const QSqlRecord &r :
                 Db::rows(QStringLiteral("select codrec from contasreceber where ") + semConta + QStringLiteral(" for update")))
                chaves << r.value(0).toLongLong();
            // With nothing to complete, neither the marks nor the update run for this column. A
            // row lacking both columns is met in both passes, as the first fills codbanco only.
            if (chaves.isEmpty())
                continue;
            MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, chaves);
            Db::exec(QStringLiteral("update contasreceber set %1=1 where ").arg(Db::checkedName(QLatin1String(coluna)))
                     + semConta);
            // The saved keys are needed here: after the update the rows no longer match the "is
            // null" condition, and this second call must see them under their new account.
            MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, chaves);
        }
        // The till is not among the columns the cash book sums by, so this update needs no marks.
        Db::exec(QStringLiteral("update contasreceber set codcaixa=1 where codcaixa is null"));
    });
}

} // namespace

// Returns "code - description" for each fixed account with no payable due in the month of hoje.
// The subquery leaves out null accounts because a single null inside "not in" would make the test
// true for no account, and the list would come back empty.
QStringList ContasFixasSemTitulo(const QDate &hoje)
{
    const QDate inicio(hoje.year(), hoje.month(), 1);
    // One month on and one day back gives the last day whatever the month's length: for 10/02/2024
    // the range is 01/02 to 29/02, and December passes through 1 January.
    const QDate fim = inicio.addMonths(1).addDays(-1);
    // The month's payables are read by due date (an index), not every
    // payable of each fixed account.
    const QList<QSqlRecord> rows = Db::rows(
        QStringLiteral("select codconta, descricao from cadcontagerencial where Fixa = 'S' and codconta not in "
                       "(select codconta from contaspagar where dtvencimento between ? and ? and codconta is not null) "
                       "order by descricao, codconta"),
        {inicio, fim});
    QStringList out;
    for (const QSqlRecord &r : rows)
        out << r.value(0).toString() + QStringLiteral(" - ") + r.value(1).toString();
    return out;
}

QString VersaoDoExecutavel()
{
    QStringList partes = QString::fromLatin1(ZENTRIVO_VERSAO).split(QLatin1Char('.'));
    while (partes.size() < 4)
        partes << QStringLiteral("0");
    QStringList out;
    for (int i = 0; i < 4; ++i)
        out << QStringLiteral("%1").arg(partes[i].toInt(), 2, 10, QLatin1Char('0'));
    return out.join(QLatin1Char('.'));
}

QList<Aniversariante> ListaAniversariantes(const QDate &hoje)
{
    // The window is three days, both ends included: for 10/03 the bounds are "0309" and "0311".
    // The first bound exceeds the second only when the window crosses the year end, as "1230" and
    // "0101" do on 31/12.
    const QDate ontem = hoje.addDays(-1), amanha = hoje.addDays(1);
    const QString m1 = ontem.toString(QStringLiteral("MMdd"));
    const QString m2 = amanha.toString(QStringLiteral("MMdd"));
    // Day and month of birth compared as "mmdd": a window that straddles
    // the year end (30/12 .. 01/01) is the two ends of the year.
    const QString janela = m1 <= m2
        ? QStringLiteral("date_format(dtnascimento,'%m%d') between ? and ?")
        : QStringLiteral("(date_format(dtnascimento,'%m%d') >= ? or date_format(dtnascimento,'%m%d') <= ?)");
    const QList<QSqlRecord> rows = Db::rows(
        QStringLiteral("select cliente, tel1, tel2, tel3, month(dtnascimento) mes, day(dtnascimento) dia "
                       "from cadcliente where dtnascimento is not null and ")
            + janela + QStringLiteral(" order by cliente"),
        {m1, m2});
    QList<Aniversariante> out;
    for (const QSqlRecord &r : rows) {
        Aniversariante a;
        a.cliente = r.value(QStringLiteral("cliente")).toString();
        a.tel1 = r.value(QStringLiteral("tel1")).toString();
        a.tel2 = r.value(QStringLiteral("tel2")).toString();
        a.tel3 = r.value(QStringLiteral("tel3")).toString();
        const int mes = r.value(QStringLiteral("mes")).toInt(), dia = r.value(QStringLiteral("dia")).toInt();
        // Gives the birthday its real date by matching day and month with the three days of the
        // window. On 28/02/2025 the window "0227" to "0301" also takes in clients born on 29/02;
        // none of the three days matches, so dia stays invalid and only the text "29/02/2025" is
        // built.
        for (const QDate &d : {ontem, hoje, amanha})
            if (d.month() == mes && d.day() == dia)
                a.dia = d;
        // The year is the one of this birthday (01/01 seen on 31/12 is next
        // year's); 29/02 in a year without it has no date.
        a.data = a.dia.isValid() ? a.dia.toString(QStringLiteral("dd/MM/yyyy"))
                                 : QStringLiteral("%1/%2/%3")
                                       .arg(dia, 2, 10, QLatin1Char('0'))
                                       .arg(mes, 2, 10, QLatin1Char('0'))
                                       .arg(hoje.year());
        out.append(a);
    }
    // The sort is stable, so clients with the same date keep the name order of the query.
    std::stable_sort(out.begin(), out.end(),
                     [](const Aniversariante &a, const Aniversariante &b) { return a.data < b.data; });
    return out;
}

// --- the window ------------------------------------------------------------

TfrmPincipal::TfrmPincipal(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPincipal"));
    // The way to end the program can be replaced: a function set before the window is built is
    // kept, and quitting the application is only the default. It must be in place before
    // FormCreate, which may already call Encerra.
    if (!EncerraAplicacao)
        EncerraAplicacao = [] { QCoreApplication::quit(); };
    InstalaConvencoesDasTelas();
    FormCreate();
}

TfrmPincipal::~TfrmPincipal()
{
    // The filter sits on the application object, which outlives this window. It comes off before
    // the members are destroyed, because eventFilter reads them.
    qApp->removeEventFilter(this);
}

// Builds the widgets without touching the database. Qt parents own them, so the member pointers
// are for access only. The panels that depend on data or on the user start hidden, and other
// methods show them.
void TfrmPincipal::montaTela()
{
    setWindowTitle(QStringLiteral("Zentrivo"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);

    m_catalogo = new ActionCatalog(this);
    // The catalog gets a function and not a record, so each call reads the parameters from the
    // database again, for the company in force at that moment.
    m_catalogo->setParametrosProvider([this] { return qryParametros(); });
    Logoff1 = m_catalogo->buildMenu(
        menuBar(), [this] { Logoff1Click(); }, [this] { Sair1Click(); });

    auto *central = new QWidget(this);
    auto *lay = new QVBoxLayout(central);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    Panel6 = new QFrame(central);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFixedHeight(102);
    auto *barra = new QHBoxLayout(Panel6);
    m_catalogo->buildToolBar(Panel6, barra);
    barra->addStretch(1);
    btnLogoff = new QPushButton(QStringLiteral("Logoff"), Panel6);
    btnLogoff->setObjectName(QStringLiteral("btnLogoff"));
    btnSair = new QPushButton(QStringLiteral("Sair"), Panel6);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    for (QPushButton *b : {btnLogoff, btnSair}) {
        b->setMinimumSize(102, 89);
        // The buttons leave the keyboard focus where it was when clicked.
        b->setFocusPolicy(Qt::NoFocus);
        barra->addWidget(b);
    }
    // The button goes through the menu action when there is one, so both ways of logging off
    // follow the same path.
    connect(btnLogoff, &QPushButton::clicked, this, [this] {
        if (Logoff1)
            Logoff1->trigger();
        else
            Logoff1Click();
    });
    connect(btnSair, &QPushButton::clicked, this, &TfrmPincipal::btnSairClick);
    lay->addWidget(Panel6);

    Panel1 = new QFrame(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    auto *trabalho = new QVBoxLayout(Panel1);
    trabalho->setContentsMargins(1, 1, 1, 1);
    trabalho->setSpacing(0);
    lay->addWidget(Panel1, 1);

    Image1 = new QFrame(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setStyleSheet(QStringLiteral(
        "#Image1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #16325c, stop:1 #5b86b8); }"));
    trabalho->addWidget(Image1, 1);

    Label3 = new QLabel(Image1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: white;"));
    Label3->setGeometry(5, 5, 600, 24);
    Label3->hide();

    Panel4 = new QFrame(Image1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::Panel);
    Panel4->setAutoFillBackground(true);
    // The children of Image1 have fixed positions and no layout, so their sizes depend on each
    // other: this panel ends at x 513 and y 260, Label4 starts at y 270 and the chart at x 530.
    // Widening the panel means moving the chart.
    Panel4->setGeometry(5, 40, 508, 220);
    auto *aniv = new QVBoxLayout(Panel4);
    aniv->setContentsMargins(1, 1, 1, 1);
    aniv->setSpacing(0);
    Panel5 = new QLabel(QStringLiteral("Relação de Aniversariantes"), Panel4);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setAlignment(Qt::AlignCenter);
    QFont tf(QStringLiteral("Tahoma"));
    tf.setPointSize(10);
    tf.setBold(true);
    Panel5->setFont(tf);
    aniv->addWidget(Panel5);
    DBGrid1 = new QTableWidget(0, 4, Panel4);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Data"), QStringLiteral("Cliente"), QStringLiteral("Tel1"), QStringLiteral("Tel2")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    // The client name takes the width left over; pintaAniversariantes fits the date column after
    // filling it.
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    aniv->addWidget(DBGrid1);
    Panel4->hide();

    Label4 = new QLabel(Image1);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: yellow; font-weight: bold;"));
    Label4->setGeometry(5, 270, 600, 22);
    Label4->hide();

    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Vendas X Meta"));
    // Each set is given one value at once, because MostraMeta replaces the value at index 0 and
    // needs it to exist.
    Meta = new QBarSet(QStringLiteral("Meta"));
    Venda = new QBarSet(QStringLiteral("Venda"));
    *Meta << 0;
    *Venda << 0;
    auto *series = new QBarSeries;
    series->append(Meta);
    series->append(Venda);
    // The series and the axes must belong to the chart before attachAxis can join them. The chart
    // then owns them, and the chart view owns the chart.
    chart->addSeries(series);
    auto *eixoX = new QBarCategoryAxis;
    eixoX->append(QString());
    chart->addAxis(eixoX, Qt::AlignBottom);
    series->attachAxis(eixoX);
    auto *eixoY = new QValueAxis;
    chart->addAxis(eixoY, Qt::AlignLeft);
    series->attachAxis(eixoY);
    chtMeta = new QChartView(chart, Image1);
    chtMeta->setObjectName(QStringLiteral("chtMeta"));
    chtMeta->setGeometry(530, 40, 420, 300);
    chtMeta->hide();

    auto *barraStatus = new QFrame(Panel1);
    barraStatus->setObjectName(QStringLiteral("pstatus"));
    barraStatus->setFrameShape(QFrame::StyledPanel);
    auto *ps = new QHBoxLayout(barraStatus);
    ps->setContentsMargins(2, 1, 2, 1);
    // Positions matter, since other code writes to these labels by index: FormCreate fills 5, 7,
    // 12 and 13, and LimpaUsuarioDaTela puts 2 and 3 back to the texts given here. A new text in
    // the middle would shift them all.
    const QStringList textos = {QStringLiteral("Quelvar"), QString(), QStringLiteral("000000"),
                                QStringLiteral("USUÁRIO"), QString(), QStringLiteral("nome_computador"),
                                QString(), QStringLiteral("0.0.0.0"), QString(), QStringLiteral("---"),
                                QStringLiteral("Ult.Backup:"), QString(), QStringLiteral("Data do Sistema :"),
                                QStringLiteral("Servidor :")};
    for (int i = 0; i < textos.size(); ++i) {
        auto *l = new QLabel(textos[i], barraStatus);
        l->setObjectName(QStringLiteral("pstatus%1").arg(i));
        if (i == 8)
            l->setToolTip(QStringLiteral("ECF"));
        ps->addWidget(l);
        pstatus << l;
    }
    ps->addStretch(1);
    trabalho->addWidget(barraStatus);

    setCentralWidget(central);

    // One width for each label, so the array and the loop limit change together. Label 0 is the
    // clock, 1 the date in words and 4 the server.
    const int larguras[] = {80, 250, 400, 50, 50, 50};
    for (int i = 0; i < 6; ++i) {
        auto *l = new QLabel(statusBar());
        l->setObjectName(QStringLiteral("StatusBar1_%1").arg(i));
        l->setMinimumWidth(larguras[i]);
        if (i == 0)
            l->setAlignment(Qt::AlignCenter);
        statusBar()->addWidget(l);
        StatusBar1 << l;
    }

    // Panel4 40 pixels below the picture's top, 5 from its left; the window
    // takes the whole screen.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        resize(s->availableGeometry().size());
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The order matters: the screen comes first so that later steps have labels to write to, then the
// configuration, then the connection. The early returns leave m_conectado false, which keeps
// showEvent and closeEvent away from the database.
void TfrmPincipal::FormCreate()
{
    ArquivoConfiguracao = PegaDriveWindows();
    Session::CodCarregamento = QStringLiteral("0");
    Session::CodVendedorCarregamento = QStringLiteral("0");

    montaTela();
    // Timer1Timer turns this title round like a ring, so the trailing spaces separate the end of
    // the slogan from the program name that follows it.
    setWindowTitle(windowTitle() + QStringLiteral(" - Versão: ") + VersaoDoExecutavel() + QString(19, QLatin1Char(' '))
                   + kSlogan + QString(22, QLatin1Char(' ')));
    StatusBar1[0]->setText(horaLonga());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Two ticks a second keep the clock current and also set the pace of the moving title.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TfrmPincipal::Timer1Timer);
    Timer1->start();

    // Installed on the application, not on the window, so that keys sent to any child widget pass
    // through eventFilter. It comes after montaTela, which creates the catalog used there.
    qApp->installEventFilter(this);

    const ArquivosConfiguracao cfg = LeArquivosConfiguracao();
    ArquivoConfiguracao = cfg.arquivoHost;
    if (!cfg.host) {
        // Not a single statement runs: no configuration names a server.
        Dialogs::error(QStringLiteral("Está faltando o arquivo de configuração do sistema procure o responsável pelo "
                                      "sistema."),
                       QStringLiteral("Atenção!"));
        Encerra();
        return;
    }
    // The connection counts only when all the steps pass: open, table name check and schema check.
    // A Db::Error from any of them ends the program before a data correction can run.
    try {
        QSqlDatabase db = Db::open(Db::paramsFromSettings(*cfg.host, cfg.schema));
        Db::checkCaseInsensitiveTableNames(db);
        Schema::checkApplied(db);
    } catch (const Db::Error &e) {
        // Without its database the program can do nothing.
        Dialogs::error(e.message());
        Encerra();
        return;
    }
    m_conectado = true;
    const QString servidor = QStringLiteral("Servidor: ") + *cfg.host;
    StatusBar1[4]->setText(servidor);
    // Allows about 7 pixels a character: "Servidor: loja" has 14 characters and gets at least 98.
    StatusBar1[4]->setMinimumWidth(7 * int(servidor.size()));
    // The office bar names this workstation, the server and the server's
    // date (the date every record is stamped with), not placeholders.
    pstatus[5]->setText(QSysInfo::machineHostName());
    pstatus[13]->setText(QStringLiteral("Servidor : ") + *cfg.host);
    // These texts are informative, so an error is shown and start-up goes on. If the address
    // fails, the date is not read either and both labels keep their first texts.
    try {
        pstatus[7]->setText(EnderecoDaEstacao());
        const QDate dataServidor =
            Db::first(QStringLiteral("select current_date")).value_or(QSqlRecord()).value(0).toDate();
        pstatus[12]->setText(QStringLiteral("Data do Sistema : ") + dataServidor.toString(QStringLiteral("dd/MM/yyyy")));
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    }

    // Runs at each start, and repeating it is harmless because it touches only rows that still
    // need it or sets the same 0 again. An error skips the remaining steps but leaves the window
    // usable. The company read here is the one with the lowest code, until RestringeEmpresa picks
    // another.
    try {
        m_empresa = Db::first(QStringLiteral("select * from cadempresa order by codempresa")).value_or(QSqlRecord());
        Db::exec(QStringLiteral("update cadprod set qtestoque=0 where qtestoque is null "));
        // Services and assets carry no stock: a set-based correction of the
        // counter, not a movement (the ledger never books rows for them, so
        // the rebuilds give 0 too). Receivables without an account, till or
        // management account go to the first one.
        Db::exec(QStringLiteral("update cadprod set qtestoque=0 where revenda='N'"));
        CompletaContasReceber();
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    }
    // An empty row stands for nobody logged in; DefineLogin later passes the real one.
    m_catalogo->updateRights(QSqlRecord());
}

// The flag is set before the call so that code still running, such as MostraLogin after its dialog
// returns, sees that the program is ending. It may run more than once, as closeEvent calls it too.
void TfrmPincipal::Encerra()
{
    m_encerrado = true;
    if (EncerraAplicacao)
        EncerraAplicacao();
}

// Reads the row again on each call and keeps a copy in m_parametros. Before a company is chosen it
// takes the one with the lowest code; with no row the result is an empty record, not an error.
QSqlRecord TfrmPincipal::qryParametros()
{
    if (m_codEmpresa)
        m_parametros = Db::first(QStringLiteral("select * from cadparametos where codempresa=?"), {*m_codEmpresa})
                           .value_or(QSqlRecord());
    else
        m_parametros =
            Db::first(QStringLiteral("select * from cadparametos order by codempresa")).value_or(QSqlRecord());
    return m_parametros;
}

// An empty row means no user: MostraLogin tests m_loginRow for that after the dialog closes.
void TfrmPincipal::DefineLogin(const QSqlRecord &loginRow)
{
    m_loginRow = loginRow;
    m_catalogo->updateRights(loginRow);
}

void TfrmPincipal::RestringeEmpresa(const QString &codEmpresa)
{
    // Must be set before qryParametros, which picks its row by this code. GeraEstoqueDiario uses
    // the same code when the window closes.
    m_codEmpresa = codEmpresa;
    qryParametros();
    m_empresa = Db::first(QStringLiteral("select * from cadempresa where codempresa=?"), {codEmpresa})
                    .value_or(QSqlRecord());
}

// An empty code is bound as null, and "codbanco = null" matches no row, so m_caixa becomes an
// empty record and the previous till is not kept.
void TfrmPincipal::AbreCaixa(const QString &codCaixa)
{
    m_caixa = Db::first(QStringLiteral("select * from cadbanco where codbanco=?"),
                        {codCaixa.isEmpty() ? QVariant() : QVariant(codCaixa)})
                  .value_or(QSqlRecord());
}

void TfrmPincipal::MostraMeta(const QString &vendedor, double meta, double venda)
{
    Meta->replace(0, meta);
    Venda->replace(0, venda);
    QChart *c = chtMeta->chart();
    if (auto *x = qobject_cast<QBarCategoryAxis *>(c->axes(Qt::Horizontal).value(0)))
        x->setCategories({vendedor});
    // Leaves 10% above the taller bar, plus 1: a target of 1000 and sales of 800 give an axis up
    // to 1101. With both at zero the added 1 still leaves a range to draw.
    if (auto *y = qobject_cast<QValueAxis *>(c->axes(Qt::Vertical).value(0)))
        y->setRange(0, std::max(meta, venda) * 1.1 + 1);
    chtMeta->show();
}

void TfrmPincipal::EscondeMeta() { chtMeta->hide(); }

// The leading "::" reaches the free function of the same name; without it the lookup would stop at
// this method.
void TfrmPincipal::GeraEstoqueDiario()
{
    ::GeraEstoqueDiario(Db::main(), m_codEmpresa.value_or(QString()));
}

// Reads the birthdays once, at the first show, and hides the panel when there are none. A
// Db::Error goes up to showEvent, which reports it.
void TfrmPincipal::FormShow()
{
    aniversariantes = ListaAniversariantes(Clock::today());
    pintaAniversariantes();
    Panel4->setVisible(!aniversariantes.isEmpty());
}

void TfrmPincipal::pintaAniversariantes()
{
    const QDate hoje = Clock::today();
    DBGrid1->setRowCount(int(aniversariantes.size()));
    for (int i = 0; i < aniversariantes.size(); ++i) {
        const Aniversariante &a = aniversariantes[i];
        const QStringList cols = {a.data, a.cliente, a.tel1, a.tel2};
        for (int c = 0; c < cols.size(); ++c) {
            auto *item = new QTableWidgetItem(cols[c]);
            // Today's birthdays get a yellow background and yesterday's red text, while tomorrow's
            // stay plain. A row without a valid date, the 29/02 case, also stays plain.
            if (a.dia.isValid() && a.dia == hoje)
                item->setBackground(Qt::yellow);
            else if (a.dia.isValid() && hoje > a.dia)
                item->setForeground(Qt::red);
            DBGrid1->setItem(i, c, item);
        }
    }
    DBGrid1->resizeColumnToContents(0);
}

// The locale is fixed, so the day and month names are in Brazilian Portuguese whatever the
// system's language. The login comes last because its dialog holds this method until it closes.
void TfrmPincipal::FormActivate()
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QDate hoje = Clock::today();
    StatusBar1[1]->setText(QStringLiteral(" Hoje é ") + br.dayName(hoje.dayOfWeek()) + QStringLiteral(" , ")
                           + hoje.toString(QStringLiteral("dd")) + QStringLiteral(" de ") + br.monthName(hoje.month())
                           + QStringLiteral(" de ") + hoje.toString(QStringLiteral("yyyy")));
    MostraLogin();
}

void TfrmPincipal::MostraLogin()
{
    TLogin Login(this);
    Login.exec();
    // The reminder appears once per run of the program, after the first dialog that leaves a user
    // logged in. Later logoffs and logins do not repeat it.
    if (!m_lembrouContasFixas && !m_loginRow.isEmpty() && !m_encerrado) {
        // Set before the query, so a reminder that fails is not tried again at the next login.
        m_lembrouContasFixas = true;
        LembraContasFixas();
    }
}

void TfrmPincipal::LembraContasFixas()
{
    QStringList contas;
    try {
        contas = ContasFixasSemTitulo(Clock::today());
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return;
    }
    if (contas.isEmpty())
        return;
    Dialogs::information(QStringLiteral("As contas fixas abaixo ainda não têm conta a pagar com vencimento neste mês:\n\n")
                             + contas.join(QLatin1Char('\n')),
                         QStringLiteral("Contas Fixas"));
}

void TfrmPincipal::Timer1Timer()
{
    StatusBar1[0]->setText(horaLonga());
    const QString c = windowTitle();
    if (!c.isEmpty())
        setWindowTitle(TrechoInteiro(c, 1) + CortaInteiro(c, 1));   // an emoji moves whole
}

// Asks before closing, unlike the menu's Sair1Click, which closes at once. Both end in closeEvent.
void TfrmPincipal::btnSairClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja fechar o sistema?"), QStringLiteral("Pergunta")))
        return;
    close();   // the close writes the day's stock snapshot
}

void TfrmPincipal::Sair1Click() { close(); }

void TfrmPincipal::Logoff1Click()
{
    // Nobody's rights until the next login; the previous session values
    // stay until a login succeeds, but nothing of that user stays on screen
    // and no action can be started meanwhile.
    m_loginRow = QSqlRecord();
    m_catalogo->updateRights(QSqlRecord());
    m_catalogo->disableAll();
    LimpaUsuarioDaTela();
    MostraLogin();
}

// Puts back what montaTela showed before any login. The birthday panel stays, as it does not
// depend on the user.
void TfrmPincipal::LimpaUsuarioDaTela()
{
    Label3->clear();
    Label3->hide();
    Label4->hide();
    EscondeMeta();
    btnLogoff->setText(QStringLiteral("Logoff"));
    if (Logoff1) {
        Logoff1->setText(QStringLiteral("Logoff:"));
        Logoff1->setToolTip(QString());
    }
    pstatus[2]->setText(QStringLiteral("000000"));
    pstatus[3]->setText(QStringLiteral("USUÁRIO"));
}

void TfrmPincipal::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_ativado || m_encerrado || !m_conectado)
        return;
    // Set before FormShow so that another show event, even one arriving while an error dialog is
    // open, does not start the sequence again.
    m_ativado = true;
    try {
        FormShow();
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    }
    // Queued and not called directly: the show event finishes first, so the modal login does not
    // block the window halfway through appearing.
    QTimer::singleShot(0, this, &TfrmPincipal::FormActivate);
}

void TfrmPincipal::closeEvent(QCloseEvent *event)
{
    // The closing work is done once, even if another close event arrives. The snapshot comes
    // before the connection is closed because it needs it.
    if (!m_fechando) {
        m_fechando = true;
        Timer1->stop();
        // Without a login in this run there is no snapshot. Logoff leaves the session values in
        // place, so closing from the login that follows a logoff still writes it.
        if (!Session::NomeUsuario.isEmpty() && m_conectado) {
            try {
                GeraEstoqueDiario();
            } catch (const Db::Error &e) {
                // The program closes all the same: a failed snapshot must not keep it open.
                Dialogs::error(QStringLiteral("Não foi possível gerar o estoque do dia: %1\nO sistema será fechado.")
                                   .arg(e.message()));
            }
        }
        if (m_conectado)
            Db::main().close();
        // Tells later events that there is no database left, so a new show event would not query
        // it.
        m_conectado = false;
    }
    event->accept();
    Encerra();
}

bool TfrmPincipal::eventFilter(QObject *watched, QEvent *event)
{
    // Sees the events of the whole application, so the tests go from general to specific. While a
    // modal dialog is open the hot keys do nothing.
    if (m_tecla.primeira(event) && !QApplication::activeModalWidget() && m_catalogo) {
        auto *w = qobject_cast<QWidget *>(watched);
        QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        // Qt offers an unhandled key to the parent widgets in turn, and each delivery passes here.
        // Only the one to the focused widget counts, or to the window itself when nothing has the
        // focus, and only if that widget is in this window.
        if (w && w == alvo && w->window() == this) {
            // Hot keys work whatever has the focus; the key goes on, but
            // opens its tool only once.
            m_catalogo->handleHotKey(static_cast<QKeyEvent *>(event)->key());
            m_tecla.tratada(event);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
