/*
 * Lists the notes of the electronic model, lets the user adjust their carrier, purpose and global
 * discount, and queues them for issue from this station. Double-clicking a listed note queues it
 * and opens the second tab, where the issuing program is started or a text file is written once
 * the queued notes' keys are up to date. After a change both grids are loaded again and the note
 * is selected by its id. The carrier panel edits one note, whose id it keeps, and the driver
 * dialog at the end hands its choice back to that panel.
 */
#include "tfrmgeradorarqnfe.h"

#include "progressoarquivo.h"

#include "arquivonfe.h"
#include "arquivotexto.h"
#include "chavenfe.h"
#include "notaalteravel.h"
#include "notapedido.h"
#include "tfrmdigitacaonotabase.h"

#include "platform/larguracaixa.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/documentos.h"
#include "platform/like.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "sales/gruporadios.h"
#include "shell/fieldbinding.h"
#include "platform/emtransacao.h"
#include "platform/textointeiro.h"

#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>
#include <tuple>
#include <QXmlStreamWriter>

namespace {

// The texts stored in ModFrete, indexed by the id of the freight radio button. Their order must
// match the captions given to the group in the constructor: id 1, "Destinatário" on screen, is
// stored as DESTINATARIO. The panel also uses this table to find the button for a stored text.
const char *const kModos[] = {"EMITENTE", "DESTINATARIO", "TERCEIRO", "SEM FRETE"};

// Null, empty and blank-only values all count as not filled, because a null variant converts to an
// empty text and the rest is trimmed away. An empty record gives the same answer, so callers need
// not test for it first.
bool Preenchido(const QVariant &v)
{
    return !v.toString().trimmed().isEmpty();
}

// Creates a named line edit that forces upper case unless told otherwise; the three numeric boxes
// of the carrier panel pass false.
QLineEdit *Campo(QWidget *pai, const char *nome, bool maiusculas = true)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (maiusculas)
        ForcaMaiusculas(e);
    return e;
}

} // namespace

TfrmGeradorArqNFe::TfrmGeradorArqNFe(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmGeradorArqNFe"));
    setWindowTitle(QStringLiteral("Gerador do Arquivo de Nota Fiscal Eletrônica - NFe"));
    resize(1100, 680);
    // Read once and kept, so that listing, adding, removing, updating keys and emptying all
    // address the same station's queue while the window is open.
    m_estacao = FilaNFe::Estacao();
    // Cancelling gives nullopt, which is different from confirming an empty box. The global
    // discount stops on nullopt, while MotoristaEscolhido turns it into an empty answer and goes
    // on.
    pedeTexto = [this](const QString &titulo, const QString &rotulo, const QString &padrao) -> std::optional<QString> {
        bool ok = false;
        const QString t = QInputDialog::getText(this, titulo, rotulo, QLineEdit::Normal, padrao, &ok);
        if (!ok)
            return std::nullopt;
        return t;
    };

    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    (new QHBoxLayout(Panel1))->addWidget(btnSair, 0, Qt::AlignRight);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    (new QVBoxLayout(Panel2))->addWidget(PageControl1);

    // ---- "Listagem"
    tabListagem = new QWidget(PageControl1);
    tabListagem->setObjectName(QStringLiteral("tabListagem"));
    PageControl1->addTab(tabListagem, QStringLiteral("Listagem"));
    D1 = CriaEditData(tabListagem, "D1");
    D2 = CriaEditData(tabListagem, "D2");
    btnPesquisar = CriaBotao(tabListagem, "btnPesquisar", QStringLiteral("Pesquisar"));
    RadioGroup2 = new QGroupBox(QStringLiteral("Tipos:"), tabListagem);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    // btnPesquisarClick reads these buttons by position: 0 demands a protocol, 1 demands its
    // absence and 2 demands neither. Reordering the captions would change what each one searches
    // for.
    tipos = GrupoDeRadios(RadioGroup2, {QStringLiteral("Geradas"), QStringLiteral("Não Geradas"), QStringLiteral("Todas")},
                          QStringLiteral("rbTipo"), 1);
    RadioGroup3 = new QGroupBox(QStringLiteral("Espécie:"), tabListagem);
    RadioGroup3->setObjectName(QStringLiteral("RadioGroup3"));
    especies = GrupoDeRadios(RadioGroup3, {QStringLiteral("Entradas"), QStringLiteral("Saídas")},
                             QStringLiteral("rbEspecie"), 1);
    DBGrid1 = new GradeLista(tabListagem);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("numnota"), QStringLiteral("Nº Nota")},
                         {QStringLiteral("dtemissao"), QStringLiteral("Emissão")},
                         {QStringLiteral("codcli"), QStringLiteral("Cód. Cliente")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("serie"), QStringLiteral("Série")},
                         {QStringLiteral("cfop"), QStringLiteral("CFOP")},
                         {QStringLiteral("vlnota"), QStringLiteral("Vl. Nota"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("chave"), QStringLiteral("Chave")}});
    // The order of the tests matters. A key turns the background yellow, but purpose C or A then
    // replaces the whole colour pair, so a complement note that already has a key does not show
    // yellow.
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        ModeloLista::Cores c{QColor(Qt::white), QColor(Qt::black)};
        if (Preenchido(r.value(QStringLiteral("ChaveNFe"))))
            c.fundo = QColor(Qt::yellow);
        const QString f = r.value(QStringLiteral("Finalidade")).toString();
        if (f == QLatin1String("C"))
            c = {QColor(Qt::black), QColor(Qt::white)};
        else if (f == QLatin1String("A"))
            c = {QColor(Qt::blue), QColor(Qt::white)};
        return c;
    });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Alterar Dados da Transportadora"), this,
                          [this] { AlterarDadosdaTransportadora1Click(); });
    QMenu *fin = PopupMenu1->addMenu(QStringLiteral("Finalidade"));
    fin->addAction(QStringLiteral("Normal"), this, [this] { DefineFinalidade(QLatin1Char('N')); });
    fin->addAction(QStringLiteral("Complemento"), this, [this] { DefineFinalidade(QLatin1Char('C')); });
    fin->addAction(QStringLiteral("Ajuste"), this, [this] { DefineFinalidade(QLatin1Char('A')); });
    PopupMenu1->addAction(QStringLiteral("Desconto Global"), this, [this] { DescontoGlobal1Click(); });
    // A scroll-area view reports the requested point in the coordinates of its viewport, so the
    // mapping must start there. Mapping from the grid itself would misplace the menu by the size
    // of the headers. The carrier panel below is a plain widget and maps from itself.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    // ---- carrier panel, over the list
    Panel4 = new QGroupBox(QStringLiteral("TRANSPORTADOR"), tabListagem);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto *gp = new QGridLayout(Panel4);
    DBEdit1 = Campo(Panel4, "DBEdit1");
    DBEdit2 = Campo(Panel4, "DBEdit2");
    DBEdit6 = Campo(Panel4, "DBEdit6");
    // With a mask set, text() keeps the mask's separators even when nothing was typed: this box
    // then reads "..-" and not an empty text. Button1Click and DBEdit6Exit both allow for that,
    // and new code reading a masked box must do so too.
    DBEdit6->setInputMask(QStringLiteral("999.999.999-99;_"));
    DBEdit7 = Campo(Panel4, "DBEdit7");
    DBEdit7->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    DBEdit3 = Campo(Panel4, "DBEdit3");
    DBEdit5 = Campo(Panel4, "DBEdit5");
    DBEdit4 = Campo(Panel4, "DBEdit4");
    DBEdit8 = Campo(Panel4, "DBEdit8");
    DBEdit9 = Campo(Panel4, "DBEdit9");
    DBEdit10 = Campo(Panel4, "DBEdit10", false);
    DBEdit11 = Campo(Panel4, "DBEdit11", false);
    DBEdit12 = Campo(Panel4, "DBEdit12", false);
    DBEdit13 = Campo(Panel4, "DBEdit13");
    const struct
    {
        QLineEdit *e;
        const char *rotulo;
    } campos[] = {{DBEdit1, "Transportador"}, {DBEdit2, "Inscrição Estadual"}, {DBEdit6, "CPF"},
                  {DBEdit7, "CNPJ"},          {DBEdit3, "Endereço"},           {DBEdit5, "Cidade"},
                  {DBEdit4, "UF"},            {DBEdit8, "Placa"},              {DBEdit9, "UF"},
                  {DBEdit10, "Qt. Volumes"},  {DBEdit11, "Peso Líquido"},      {DBEdit12, "Peso Bruto"},
                  {DBEdit13, "Espécie"}};
    // The volumes a whole count, the weights at three decimals, as their
    // columns keep them.
    DeclaraCampoNumero(DBEdit10, RegraNumero::inteiro(), QStringLiteral("Qt. Volumes"));
    DeclaraCampoNumero(DBEdit11, RegraNumero::medida(3), QStringLiteral("Peso Líquido"));
    DeclaraCampoNumero(DBEdit12, RegraNumero::medida(3), QStringLiteral("Peso Bruto"));
    int k = 0;
    // Each row holds four pairs of label and box. Cidade, the sixth entry, has k = 5 and lands on
    // row 1 with its label in column 2 and its box in column 3. The thirteen entries fill rows 0
    // to 3, so the freight group starts at row 4 and spans all eight columns; a fifth row of boxes
    // would need the rows below moved.
    for (const auto &c : campos) {
        gp->addWidget(new QLabel(QString::fromUtf8(c.rotulo), Panel4), k / 4, (k % 4) * 2);
        gp->addWidget(c.e, k / 4, (k % 4) * 2 + 1);
        ++k;
    }
    DBRadioGroup1 = new QGroupBox(QStringLiteral("Modalidade do Frete:"), Panel4);
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    fretes = GrupoDeRadios(DBRadioGroup1,
                           {QStringLiteral("Emitente"), QStringLiteral("Destinatário"), QStringLiteral("Terceiros (NF2)"),
                            QStringLiteral("Sem Frete(NF2)")},
                           QStringLiteral("rbFrete"), -1);
    gp->addWidget(DBRadioGroup1, 4, 0, 1, 8);
    auto *botoes = new QHBoxLayout;
    QPushButton *Button1 = CriaBotao(Panel4, "Button1", QStringLiteral("&Fechar"));
    QPushButton *Button2 = CriaBotao(Panel4, "Button2", QStringLiteral("Obs. Fiscal"));
    QPushButton *Button5 = CriaBotao(Panel4, "Button5", QStringLiteral("Obs. Complementar"));
    botoes->addWidget(Button1);
    botoes->addWidget(Button2);
    botoes->addWidget(Button5);
    gp->addLayout(botoes, 5, 0, 1, 8);
    pnlObsFiscal = new QGroupBox(QStringLiteral("Observações da Nota Fiscal de Interesse do Fisco"), Panel4);
    pnlObsFiscal->setObjectName(QStringLiteral("pnlObsFiscal"));
    DBMemo1 = new QPlainTextEdit(pnlObsFiscal);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    QPushButton *Button3 = CriaBotao(pnlObsFiscal, "Button3", QStringLiteral("Fechar"));
    auto *l1 = new QVBoxLayout(pnlObsFiscal);
    l1->addWidget(DBMemo1);
    l1->addWidget(Button3);
    pnlObsComplementar = new QGroupBox(QStringLiteral("Observações Complementares"), Panel4);
    pnlObsComplementar->setObjectName(QStringLiteral("pnlObsComplementar"));
    DBMemo2 = new QPlainTextEdit(pnlObsComplementar);
    DBMemo2->setObjectName(QStringLiteral("DBMemo2"));
    QPushButton *Button4 = CriaBotao(pnlObsComplementar, "Button4", QStringLiteral("Fechar"));
    auto *l2 = new QVBoxLayout(pnlObsComplementar);
    l2->addWidget(DBMemo2);
    l2->addWidget(Button4);
    gp->addWidget(pnlObsFiscal, 6, 0, 1, 8);
    gp->addWidget(pnlObsComplementar, 7, 0, 1, 8);
    pnlObsFiscal->hide();
    pnlObsComplementar->hide();
    // A remark longer than its column is refused naming its panel.
    DeclaraColunaTexto(DBMemo1, QStringLiteral("nfsaidas"), QStringLiteral("OBS"), pnlObsFiscal->title());
    DeclaraColunaTexto(DBMemo2, QStringLiteral("nfsaidas"), QStringLiteral("ObsComplementar"),
                       pnlObsComplementar->title());
    // Hidden until a note is opened from the list's menu. It sits in the row above the grid, so
    // the list remains in the layout while the panel is in use.
    Panel4->hide();
    Panel4->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu3 = new QMenu(this);
    PopupMenu3->addAction(QStringLiteral("Usar dados do Cliente"), this, [this] { UsardadosdoCliente1Click(); });
    PopupMenu3->addAction(QStringLiteral("Usar Motoristas Cadastrados "), this, [this] { UsarMotoristasCadastrados1Click(); });
    connect(Panel4, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu3->popup(Panel4->mapToGlobal(p)); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // The remark panels are merely shown and hidden by their buttons. Closing one stores nothing:
    // its text goes to the database together with the carrier's data when the outer panel is
    // closed.
    connect(Button2, &QPushButton::clicked, this, [this] { pnlObsFiscal->show(); });
    connect(Button5, &QPushButton::clicked, this, [this] { pnlObsComplementar->show(); });
    connect(Button3, &QPushButton::clicked, pnlObsFiscal, &QWidget::hide);
    connect(Button4, &QPushButton::clicked, pnlObsComplementar, &QWidget::hide);
    AoSairDoCampo(DBEdit6, [this](QWidget *) { DBEdit6Exit(); });

    auto *gl = new QGridLayout(tabListagem);
    gl->addWidget(new QLabel(QStringLiteral("Data de Emissão:"), tabListagem), 0, 0);
    gl->addWidget(D1, 0, 1);
    gl->addWidget(D2, 0, 2);
    gl->addWidget(btnPesquisar, 0, 3);
    gl->addWidget(RadioGroup2, 0, 4);
    gl->addWidget(RadioGroup3, 0, 5);
    gl->addWidget(Panel4, 1, 0, 1, 6);
    gl->addWidget(DBGrid1, 2, 0, 1, 6);

    // ---- "Notas a serem geradas"
    tabNotas = new QWidget(PageControl1);
    tabNotas->setObjectName(QStringLiteral("tabNotas"));
    PageControl1->addTab(tabNotas, QStringLiteral("Notas a serem geradas"));
    SpeedButton1 = CriaBotao(tabNotas, "SpeedButton1", QStringLiteral("Gerar Nota Fiscal"));
    // The import text file is not part of normal use: its command and the
    // purpose it writes stay hidden.
    btnNovo = CriaBotao(tabNotas, "btnNovo", QStringLiteral("Gerar Arquivo"));
    btnNovo->hide();
    RadioGroup1 = new QGroupBox(QStringLiteral("Finalidade de Emissão:"), tabNotas);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    finalidades = GrupoDeRadios(RadioGroup1, {QStringLiteral("Normal"), QStringLiteral("Complementar"), QStringLiteral("Ajuste")},
                                QStringLiteral("rbFinalidade"), 0);
    RadioGroup1->hide();
    DBGrid2 = new GradeLista(tabNotas);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColunas({{QStringLiteral("numnota"), QStringLiteral("Nº Nota")},
                         {QStringLiteral("dtemissao"), QStringLiteral("Emissão")},
                         {QStringLiteral("hremissao"), QStringLiteral("Hr.Emissão")},
                         {QStringLiteral("codcli"), QStringLiteral("Cód. Cliente")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("serie"), QStringLiteral("Série")},
                         {QStringLiteral("cfop"), QStringLiteral("CFOP")},
                         {QStringLiteral("vlnota"), QStringLiteral("Vl. Nota"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("QtVolumes"), QStringLiteral("QtVolumes")},
                         {QStringLiteral("PesoLiq"), QStringLiteral("PesoLiq"), QStringLiteral("##,##0.000")},
                         {QStringLiteral("PesoBruto"), QStringLiteral("PesoBruto"), QStringLiteral("##,##0.000")},
                         {QStringLiteral("Especie"), QStringLiteral("Especie")}});
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->addAction(QStringLiteral("Excluir Nota"), this, [this] { ExcluirNota1Click(); });
    PopupMenu2->addAction(QStringLiteral("Gerar XML"), this, [this] { GerarXML1Click(); });
    PopupMenu2->addAction(QStringLiteral("Enviar E-mail"));
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(DBGrid2->viewport()->mapToGlobal(p)); });
    auto *gn = new QGridLayout(tabNotas);
    gn->addWidget(SpeedButton1, 0, 0);
    gn->addWidget(btnNovo, 0, 1);
    gn->addWidget(RadioGroup1, 0, 2);
    gn->addWidget(DBGrid2, 1, 0, 1, 4);

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    // idClicked answers clicks and not a setChecked() made by code, so changing a type or a
    // species searches again at once without any risk of a search triggered by the program itself.
    connect(tipos, &QButtonGroup::idClicked, this, [this] { btnPesquisarClick(); });
    connect(especies, &QButtonGroup::idClicked, this, [this] { btnPesquisarClick(); });
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid2, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });

    const QDate hoje = Clock::today();
    // The dates must be in place before the first search below, which may refuse to run without
    // valid ones. The window covers 60 days back: on 01/03/2024 it starts at 01/01/2024.
    D1->setText(hoje.addDays(-60).toString(QStringLiteral("dd/MM/yyyy")));
    D2->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    btnPesquisarClick();
    abreFila();
    PageControl1->setCurrentWidget(tabListagem);
}

// Builds the query piece by piece and loads the list. Values are bound by position, so a condition
// added to the text must add its values to v at the same point: series, consumer code twice, the
// two dates when used, and the species last.
void TfrmGeradorArqNFe::btnPesquisarClick()
{
    // checkedId() is -1 while no button is checked; that case is treated as the first type.
    const int tipo = std::max(0, tipos->checkedId());
    // EXISTS leaves out notes without items and still yields one row per note, where a join to the
    // items would repeat it for each item. The consumer's code is bound twice because a comparison
    // with NULL is never true: without the "IS NULL" test, an unset code would empty the list
    // instead of lifting the filter.
    QString sql = QStringLiteral(
        "SELECT n.numtranssaida, n.numnota, n.dtemissao, n.codcli, c.cliente, n.serie, n.cfop, n.vlnota, n.ChaveNFe,"
        " n.DvNFe, n.CodNumericoNFe, n.Finalidade, n.ProtocoloNFe, CONCAT(n.ChaveNFe, n.DvNFe) chave"
        " FROM nfsaidas n JOIN cadcliente c ON n.codcli = c.codcli"
        " WHERE EXISTS (SELECT 1 FROM nfsaidasitens i WHERE i.numtranssaida = n.numtranssaida)"
        " AND n.dtcancel IS NULL AND ")
        + SqlEspecieNota(QStringLiteral("n"), EspecieNota::NFe) + QStringLiteral(" AND ")
        + SqlSerieDoDocumento(QStringLiteral("n.serie")) + QStringLiteral(" = ? AND (n.codcli <> ? OR ? IS NULL)");
    // The parameters come from the row with the lowest codempresa. With no row at all, consumidor
    // stays null and no customer is excluded.
    const auto par = Db::first(QStringLiteral("SELECT CodCliConsumidor, serienf FROM cadparametos ORDER BY codempresa LIMIT 1"));
    const QVariant consumidor = par ? par->value(0) : QVariant();
    QVariantList v = {SerieDoDocumento(par ? par->value(1).toString() : QString()), consumidor, consumidor};
    if (tipo == 0)
        sql += QStringLiteral(" AND n.ProtocoloNFe IS NOT NULL");
    // The first type ignores the dates, so unreadable ones do not stop it. The other types need
    // both; when one is invalid the method returns before loading, and the grid keeps the rows it
    // had. With the first date after the second, BETWEEN matches nothing and the list comes out
    // empty.
    if (tipo != 0) {
        const DataDigitada d1 = LeData(D1), d2 = LeData(D2);
        if (!d1.data.isValid() || !d2.data.isValid()) {
            Dialogs::warning(QStringLiteral("Informe datas de emissão válidas."));
            return;
        }
        if (tipo == 1)
            sql += QStringLiteral(" AND n.ProtocoloNFe IS NULL");
        sql += QStringLiteral(" AND n.dtemissao BETWEEN ? AND ?");
        v << d1.data << d2.data;
    }
    sql += QStringLiteral(" AND n.EntSai = ? ORDER BY n.numtranssaida DESC");
    // Only id 0 asks for incoming notes; any other state, even no button checked, asks for
    // outgoing ones.
    v << (especies->checkedId() == 0 ? QStringLiteral("ENTRADA") : QStringLiteral("SAIDA"));
    DBGrid1->carregaOuAvisa(sql, v);
}

// Scans the rows already loaded, so it must be called after the search and not before. When the
// note no longer meets the filter, for instance because its date lies outside the period, no row
// is selected here and the grid stays as the reload left it.
void TfrmGeradorArqNFe::localiza(qint64 numtranssaida)
{
    const auto &regs = DBGrid1->modelo()->registros();
    for (int i = 0; i < regs.size(); ++i)
        if (regs.at(i).value(QStringLiteral("numtranssaida")).toLongLong() == numtranssaida) {
            DBGrid1->selectRow(i);
            return;
        }
}

// SqlNotasDaFila() contributes the tables and the condition, with one placeholder that takes the
// station. The text around it relies on its aliases n for the note and c for the customer. A null
// volume count is shown as 0, whereas null weights stay null.
void TfrmGeradorArqNFe::abreFila()
{
    DBGrid2->carregaOuAvisa(
        QStringLiteral("SELECT n.numtranssaida, n.numnota, n.dtemissao, n.hremissao, n.codcli, c.cliente, n.serie, n.cfop,"
                       " n.vlnota, IFNULL(n.QtVolumes, 0) QtVolumes, n.PesoLiq, n.PesoBruto, n.Especie")
            + FilaNFe::SqlNotasDaFila() + QStringLiteral(" ORDER BY n.dtemissao, n.numtranssaida"),
        {m_estacao});
}

// Queues the list's current note and takes the user to the queue. An already transmitted note gets
// a message and an already queued one is ignored in silence; neither causes a reload. The id is
// read before anything is loaded again, since the reload may put the note on another row or drop
// it.
void TfrmGeradorArqNFe::DBGrid1DblClick()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    const qint64 id = r.value(QStringLiteral("numtranssaida")).toLongLong();
    FilaNFe::Resultado res;
    try {
        res = FilaNFe::Enfileira(id, m_estacao);
    } catch (const std::runtime_error &e) {
        // A key that would not have its 44 characters, a note cancelled or
        // deleted meanwhile: nothing was queued. The list shows it as it is.
        Dialogs::warning(QString::fromStdString(e.what()), QStringLiteral("Atenção"));
        btnPesquisarClick();
        return;
    }
    if (res == FilaNFe::Resultado::Transmitida) {
        Dialogs::information(QStringLiteral("Esta nota já foi transmitida para a SEFAZ."), QStringLiteral("Atenção"));
        return;
    }
    if (res == FilaNFe::Resultado::JaNaFila)
        return;
    PageControl1->setCurrentWidget(tabNotas);
    abreFila();
    // The list is searched again as well, because its key column and its colours depend on data
    // that queueing can change. localiza() then returns to the note by id.
    btnPesquisarClick();
    localiza(id);
}

// The protocol shown in the list is tested first, which avoids the call when the answer is already
// known. Otherwise FilaNFe::DefineFinalidade decides, and its false leads to the same message,
// which covers a list that has grown old. Other refusals arrive as RecusaNota with their own text.
// The grids are reloaded only on success.
void TfrmGeradorArqNFe::DefineFinalidade(QChar finalidade)
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    const qint64 id = r.value(QStringLiteral("numtranssaida")).toLongLong();
    try {
        if (Preenchido(r.value(QStringLiteral("ProtocoloNFe"))) || !FilaNFe::DefineFinalidade(id, finalidade)) {
            Dialogs::warning(QStringLiteral("Nota já transmitida para SEFAZ"));
            return;
        }
    } catch (const RecusaNota &e) {
        Dialogs::warning(e.mensagem());
        return;
    }
    NotaAlterada(id);
}

// Checks the protocol before asking for a value, so that nobody types a discount that is bound to
// be refused, and relies on FilaNFe::DefineDescontoGlobal to check again when storing it.
void TfrmGeradorArqNFe::DescontoGlobal1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    const qint64 id = r.value(QStringLiteral("numtranssaida")).toLongLong();
    if (Preenchido(r.value(QStringLiteral("ProtocoloNFe")))) {
        Dialogs::warning(QStringLiteral("Não posso alterar valores de uma nota já transmitida."));
        return;
    }
    const auto texto = pedeTexto(QStringLiteral("Desconto Global"), QStringLiteral("Digite um valor para o Desconto Global R$ "),
                                 QStringLiteral("0"));
    if (!texto)
        return;
    // An unreadable amount shows the reader's own message and ends the command; the question is
    // not repeated and the note is not touched.
    const LeituraNumero lido = LeDinheiro(*texto, QStringLiteral("Desconto Global"));
    if (!lido.ok) {
        Dialogs::warning(lido.mensagem);
        return;
    }
    const double v = lido.valor;
    try {
        // The input box may stay open for a long time, so the note can be transmitted between the
        // first check and this call. A false result is reported with the same words as that check.
        if (!FilaNFe::DefineDescontoGlobal(id, v)) {
            Dialogs::warning(QStringLiteral("Não posso alterar valores de uma nota já transmitida."));
            return;
        }
    } catch (const RecusaNota &e) {
        Dialogs::warning(e.mensagem());
        return;
    }
    NotaAlterada(id);
}

// The common last step after a note's data has changed. The search comes before localiza(), which
// looks through the rows it loads. An id of 0 means there is no row to return to, which is what
// ChavesDaFila passes when the list has no current record.
void TfrmGeradorArqNFe::NotaAlterada(qint64 numtranssaida)
{
    // Both tabs show the note's figures: the queue's as much as the list's.
    btnPesquisarClick();
    abreFila();
    if (numtranssaida)
        localiza(numtranssaida);
}

// Runs before both commands that use the queue's keys. After a false the caller must stop: the
// user has already been warned, and neither the issuing program nor the file may go ahead with
// outdated keys.
bool TfrmGeradorArqNFe::ChavesDaFila()
{
    // A company whose CNPJ, state code or model changed since a note was
    // queued: its key follows before the issuer or the file reads it.
    try {
        FilaNFe::SegueFila(m_estacao);
    } catch (const std::runtime_error &e) {
        Dialogs::warning(QString::fromStdString(e.what()), QStringLiteral("Atenção"));
        return false;
    }
    // The argument is evaluated before NotaAlterada starts, so the id is that of the row selected
    // before the list is loaded again.
    NotaAlterada(DBGrid1->registroAtual().value(QStringLiteral("numtranssaida")).toLongLong());
    return true;
}

void TfrmGeradorArqNFe::ExcluirNota1Click()
{
    // Loading the queue first makes the count below reflect what is stored now, and not what the
    // tab showed when it was last filled.
    abreFila();
    if (DBGrid2->quantidade() == 0) {
        Dialogs::warning(QStringLiteral("Não existem notas para serem excluídas."));
        return;
    }
    const QSqlRecord r = DBGrid2->registroAtual();
    if (r.isEmpty() || !Dialogs::question(QStringLiteral("Deseja excluir esta Nota desta lista?")))
        return;
    // The station goes along with the note's id, so the removal addresses this station's queue.
    // Only the queue tab is loaded again afterwards; the list keeps its rows.
    FilaNFe::Desenfileira(r.value(QStringLiteral("numtranssaida")).toLongLong(), m_estacao);
    abreFila();
}

void TfrmGeradorArqNFe::SpeedButton1Click()
{
    if (!ChavesDaFila())
        return;
    // isFile() is false for a missing path and for a directory, so in those cases no start is
    // attempted and the same message covers a failed start. startDetached() returns without
    // waiting for the program to finish, and this window stays usable meanwhile.
    const QString programa = FilaNFe::Emissor();
    // Started with no arguments and never through a shell.
    if (!QFileInfo(programa).isFile() || !QProcess::startDetached(programa, {}))
        Dialogs::warning(QStringLiteral("Não foi encontrado o programa específico."));
}

void TfrmGeradorArqNFe::btnNovoClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja gerar o arquivo da NF-e agora?"), QStringLiteral("Atenção")))
        return;
    if (!ChavesDaFila())
        return;
    // Button ids count from 0 and the file's codes from 1: Normal gives "1", Complementar "2" and
    // Ajuste "3". With no button checked, -1 is raised to 0 and the code is "1".
    const QString codigo = QString::number(std::max(0, finalidades->checkedId()) + 1);
    GeraArquivoComProgresso(this, QStringLiteral("Gerando o arquivo..."), [this, &codigo](const ProgressoArquivo &progresso) {
        GravaArquivoNFe(m_estacao, codigo, QStringLiteral("C:\\NOTAFISCAL.txt"), 500, progresso);
        return QStringLiteral("Arquivo C:\\NOTAFISCAL.txt gravado com sucesso.");
    });
}

void TfrmGeradorArqNFe::GerarXML1Click()
{
    const QString nfe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
    QSaveFile f(CaminhoLocal(QStringLiteral("c:\\EnviNFe.xml")));
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(f.errorString().toStdString());
    QXmlStreamWriter x(&f);
    x.setAutoFormatting(true);
    x.writeStartDocument(QStringLiteral("1.0"));
    x.writeDefaultNamespace(nfe);
    x.writeNamespace(QStringLiteral("http://www.w3.org/2000/09/xmldsig#"), QStringLiteral("ds"));
    x.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
    x.writeStartElement(nfe, QStringLiteral("NFe"));
    x.writeAttribute(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("schemaLocation"),
                     nfe + QStringLiteral(" enviNFe_v1.12.xsd"));
    x.writeStartElement(nfe, QStringLiteral("infNFe"));
    x.writeAttribute(QStringLiteral("Id"), QStringLiteral("NFe31232131232132131231221312312312"));
    x.writeAttribute(QStringLiteral("versao"), QStringLiteral("0000"));
    x.writeStartElement(nfe, QStringLiteral("ide"));
    x.writeTextElement(nfe, QStringLiteral("cUF"), QStringLiteral("51"));
    x.writeTextElement(nfe, QStringLiteral("cNF"), QStringLiteral("000001"));
    x.writeEndDocument();
    // QSaveFile writes to a temporary file and replaces the target only here, so a failure leaves
    // an earlier file as it was. Write errors met along the way also make commit() return false,
    // which is why the individual writes are not tested.
    if (!f.commit())
        throw std::runtime_error(f.errorString().toStdString());
    Dialogs::information(QStringLiteral("Arquivo C:\\EnviNFe.xml gerado com sucesso!!!"), QStringLiteral("Atenção"));
}

void TfrmGeradorArqNFe::btnSairClick()
{
    // Leaving through this button empties the station's queue before the window closes, so notes
    // still in it have to be queued again next time.
    FilaNFe::Esvazia(m_estacao);
    close();
}

// ---------------------------------------------------------------- carrier

bool TfrmGeradorArqNFe::listadaTransmitida() const
{
    // Answers from the list's current row as last loaded, without a database query. With no
    // current row the value is blank and the answer is false.
    return Preenchido(DBGrid1->registroAtual().value(QStringLiteral("ProtocoloNFe")));
}

// findChildren() walks the whole panel, so a line edit added later is covered without a change
// here. The memos and the radio group are not line edits and must be named. The buttons stay
// enabled on purpose of use: a locked panel can still be closed and its remarks opened.
void TfrmGeradorArqNFe::habilitaPainel(bool on)
{
    for (QLineEdit *e : Panel4->findChildren<QLineEdit *>())
        e->setEnabled(on);
    DBMemo1->setEnabled(on);
    DBMemo2->setEnabled(on);
    DBRadioGroup1->setEnabled(on);
}

void TfrmGeradorArqNFe::AlterarDadosdaTransportadora1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    // From here on the panel works on this id. Saving and copying the customer's data use it, and
    // not whichever row is selected in the list at that moment.
    m_notaPainel = r.value(QStringLiteral("numtranssaida")).toLongLong();
    Panel4->show();
    // The note is read afresh instead of being taken from the list, which lacks these columns. The
    // values below are fetched by position, so the order here is fixed: 0 to 8 for the texts, 9 to
    // 12 for volumes, weights and kind, 13 for freight, 14 and 15 for the remarks, 16 for the
    // protocol.
    const auto n = Db::first(QStringLiteral("SELECT Transportador, IETransportador, CPFTransportador, CNPJTransportador,"
                                            " EnderecoTrasportador, CidadeTransportador, UFTransportador, PlacaVeiculo,"
                                            " UFVeiculo, QtVolumes, PesoLiq, PesoBruto, Especie, ModFrete, OBS,"
                                            " ObsComplementar, ProtocoloNFe FROM nfsaidas WHERE numtranssaida = ?"),
                             {m_notaPainel});
    if (!n)
        return;
    // The widgets' numbers do not follow the columns. The third column, the CPF, belongs to
    // DBEdit6 and the fifth, the address, to DBEdit3; sorting this array by name would show values
    // in the wrong boxes.
    QLineEdit *edits[] = {DBEdit1, DBEdit2, DBEdit6, DBEdit7, DBEdit3, DBEdit5, DBEdit4, DBEdit8, DBEdit9};
    for (int i = 0; i < 9; ++i)
        edits[i]->setText(n->value(i).toString());
    DBEdit10->setText(n->value(9).toString());
    DBEdit11->setText(n->isNull(10) ? QString() : FormatFloat(QStringLiteral("##,##0.000"), n->value(10).toDouble()));
    DBEdit12->setText(n->isNull(11) ? QString() : FormatFloat(QStringLiteral("##,##0.000"), n->value(11).toDouble()));
    DBEdit13->setText(n->value(12).toString());
    // An exclusive group does not let its checked button be unchecked. Lifting the rule during the
    // loop clears the choice left by the previous note, which would otherwise appear as the mode
    // of a note that has none.
    fretes->setExclusive(false);
    for (QAbstractButton *b : fretes->buttons())
        b->setChecked(false);
    fretes->setExclusive(true);
    // A null mode, or one that is not among the four texts, leaves the group with nothing checked,
    // and Button1Click then stores null.
    for (int i = 0; i < 4; ++i)
        if (n->value(13).toString() == QLatin1String(kModos[i]))
            fretes->button(i)->setChecked(true);
    DBMemo1->setPlainText(n->value(14).toString());
    DBMemo2->setPlainText(n->value(15).toString());
    // The boxes are filled before this test so that a transmitted note can still be consulted,
    // with its fields locked. Clearing m_editando is what makes "&Fechar" skip the update.
    if (listadaTransmitida()) {
        Dialogs::warning(QStringLiteral("Esta nota eletrônica já foi enviada. Não posso permitir alterações nela."));
        m_editando = false;
        habilitaPainel(false);
        return;
    }
    // The list may be older than the note, so the protocol just read is examined too. It counts as
    // transmitted here from four characters on, once trimmed.
    if (ContaCaracteres(n->value(16).toString().trimmed()) > 3) {
        Dialogs::warning(QStringLiteral("Nota Fiscal Eletrônica transmitida. Não posso permitir alterações"));
        m_editando = false;
        habilitaPainel(false);
        return;
    }
    m_editando = true;
    habilitaPainel(true);
}

// "&Fechar" is also the command that saves. With m_editando set, the fields are checked and stored
// first, and a refusal returns before the panel is hidden. With it clear, as for a transmitted
// note, nothing is written and the panel just closes.
void TfrmGeradorArqNFe::Button1Click()
{
    if (m_editando) {
        auto texto = [](QLineEdit *e) -> QVariant {
            // A masked edit with no digit typed stores nothing.
            if (!e->inputMask().isEmpty() && !e->text().contains(QRegularExpression(QStringLiteral("[0-9]"))))
                return QVariant(QMetaType(QMetaType::QString));
            // A text of spaces alone becomes a null of string type, while any other text is stored
            // as typed, outer spaces included.
            return e->text().trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(e->text());
        };
        // Read by each box's declared rule, a refusal naming it.
        auto numero = [](QLineEdit *e) -> QVariant {
            if (e->text().trimmed().isEmpty())
                return QVariant(QMetaType(QMetaType::Double));
            // The exception leaves the method while the values are still being collected, before
            // the update, so one bad number means that no field is stored and the panel stays
            // open.
            const LeituraNumero l = LeCampo(e);
            if (!l.ok)
                throw std::runtime_error(l.mensagem.toStdString());
            return l.valor;
        };
        // Past what their columns keep the remarks are refused, never cut in
        // silence: the panel stays open with what was typed.
        for (const auto &[memo, painel, coluna] :
             {std::tuple{DBMemo1, pnlObsFiscal, "OBS"}, std::tuple{DBMemo2, pnlObsComplementar, "ObsComplementar"}})
            if (const QString recusa = ConfereTextoNaColuna(memo->toPlainText(), QStringLiteral("nfsaidas"),
                                                            QLatin1String(coluna),
                                                            QStringLiteral("\"%1\"").arg(painel->title()));
                !recusa.isEmpty()) {
                // The remark's own panel may be hidden, so it is shown before its memo takes the
                // focus. m_editando is still set, and the next "&Fechar" tries the whole save
                // again.
                Dialogs::warning(recusa);
                painel->show();
                memo->setFocus();
                return;
            }
        const int modo = fretes->checkedId();
        // The values follow the order of the SET list in the update below, with the note's id last
        // for its WHERE. A column added to one must be added at the same place in the other. With
        // no freight button checked, modo is -1 and must not index kModos, hence the test.
        const QVariantList v = {texto(DBEdit1), texto(DBEdit2), texto(DBEdit6), texto(DBEdit7), texto(DBEdit3),
                                texto(DBEdit5), texto(DBEdit4), texto(DBEdit8), texto(DBEdit9), numero(DBEdit10),
                                numero(DBEdit11), numero(DBEdit12), texto(DBEdit13),
                                modo >= 0 ? QVariant(QLatin1String(kModos[modo])) : QVariant(QMetaType(QMetaType::QString)),
                                DBMemo1->toPlainText(), DBMemo2->toPlainText(), m_notaPainel};
        // Stored only while the note is still not transmitted.
        // Nor deleted meanwhile: refused, what was typed stays in view, no
        // longer editable, and "&Fechar" again closes the panel.
        const auto grava = [&] {
            Db::exec(QStringLiteral("UPDATE nfsaidas SET Transportador = ?, IETransportador = ?, CPFTransportador = ?,"
                                    " CNPJTransportador = ?, EnderecoTrasportador = ?, CidadeTransportador = ?,"
                                    " UFTransportador = ?, PlacaVeiculo = ?, UFVeiculo = ?, QtVolumes = ?, PesoLiq = ?,"
                                    " PesoBruto = ?, Especie = ?, ModFrete = ?, OBS = ?, ObsComplementar = ?"
                                    " WHERE numtranssaida = ?"),
                     v);
        };
        if (!AlteraNota(m_notaPainel, grava, EnviadaQuando::ProtocoloPreenchido)) {
            m_editando = false;
            habilitaPainel(false);
            return;
        }
    }
    // Reached after a successful save and also when there was nothing to save, so the grids are
    // loaded again either way.
    m_editando = false;
    NotaAlterada(m_notaPainel);
    Panel4->hide();
}

void TfrmGeradorArqNFe::UsardadosdoCliente1Click()
{
    // Both tests are needed: the first looks at the list's row, the second at the state left by
    // opening the panel or by a refused save. The boxes can be locked while the list still shows
    // no protocol.
    if (listadaTransmitida() || !m_editando) {
        Dialogs::warning(QStringLiteral("Esta nota eletrônica já foi enviada. Não posso permitir alterações nela."));
        return;
    }
    // The customer is found through the panel's note, in one query. What is copied goes only into
    // the boxes and reaches the database when the panel is closed.
    const auto c = Db::first(QStringLiteral("SELECT c.cliente, c.endereco, c.numero, c.cidade, c.uf, c.cpf FROM nfsaidas n"
                                            " JOIN cadcliente c ON c.codcli = n.codcli WHERE n.numtranssaida = ?"),
                             {m_notaPainel});
    if (!c)
        return;
    DBEdit1->setText(c->value(0).toString());
    // Street and number share one box: "RUA A" and "120" become "RUA A, 120".
    DBEdit3->setText(c->value(1).toString() + QStringLiteral(", ") + c->value(2).toString());
    DBEdit5->setText(c->value(3).toString());
    DBEdit4->setText(c->value(4).toString());
    // A CPF of up to five characters is taken as not informed, and the box then keeps what it
    // already had.
    if (ContaCaracteres(c->value(5).toString().trimmed()) > 5)
        DBEdit6->setText(c->value(5).toString());
}

void TfrmGeradorArqNFe::UsarMotoristasCadastrados1Click()
{
    if (listadaTransmitida() || !m_editando) {
        Dialogs::warning(QStringLiteral("Esta nota eletrônica já foi enviada. Não posso permitir alterações nela."));
        return;
    }
    // The dialog deletes itself when closed, so f must not be used after exec(). Passing this
    // window as its parent matters as well: that is how the dialog finds where to deliver the
    // chosen driver.
    auto *f = new TfrmMotorista(this);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->exec();
}

void TfrmGeradorArqNFe::DBEdit6Exit()
{
    // The mask's own literals and blanks do not count as typed.
    const QString t = SemCaracteres(DBEdit6->text(), QStringLiteral("./-")).trimmed();
    // An untouched box reads "..-", which is reduced to nothing and passes. Up to five digits pass
    // unchecked as well; from six on the number must be a valid CPF, or the box is emptied after
    // the warning.
    if (ContaCaracteres(t) > 5 && !ValidaCPF(t)) {
        Dialogs::warning(QStringLiteral("CPF informado inválido"));
        DBEdit6->clear();
    }
}

// Called by the driver dialog while it is still open. It fills the panel's boxes, and on a "no"
// that is all: the user goes on editing and "&Fechar" stores them. On a "yes" the carrier is
// written straight to the listed notes, without passing through Button1Click.
void TfrmGeradorArqNFe::MotoristaEscolhido(const QSqlRecord &m)
{
    DBEdit1->setText(m.value(QStringLiteral("nome")).toString());
    DBEdit3->setText(m.value(QStringLiteral("endereco")).toString());
    DBEdit5->setText(m.value(QStringLiteral("cidade")).toString());
    DBEdit4->setText(m.value(QStringLiteral("Uf")).toString());
    DBEdit6->setText(m.value(QStringLiteral("cpf")).toString());
    if (!Dialogs::question(QStringLiteral("Deseja repetir esse mesmo transportador para todas as notas?"),
                           QStringLiteral("Atenção")))
        return;
    // Cancelling either question counts as a blank answer, and a blank answer leaves its column
    // out of the update, so the notes keep the plate or the state they already have.
    const QString placa = pedeTexto(QStringLiteral("Dados do Veículo"), QStringLiteral("Placa"), QString()).value_or(QString());
    const QString uf = pedeTexto(QStringLiteral("Dados do Veículo"), QStringLiteral("UF da Placa"), QString()).value_or(QString());
    Db::emTransacao([&] {
        // Covers the rows the list holds at this moment, as the last search filtered them, and not
        // the station's queue.
        for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
            QString sql = QStringLiteral("UPDATE nfsaidas SET Transportador = ?, EnderecoTrasportador = ?,"
                                         " CidadeTransportador = ?, UFTransportador = ?, CPFTransportador = ?");
            QVariantList v = {m.value(QStringLiteral("nome")), m.value(QStringLiteral("endereco")),
                              m.value(QStringLiteral("cidade")), m.value(QStringLiteral("Uf")), m.value(QStringLiteral("cpf"))};
            // The text and the values grow together, and the note's id is appended after both
            // optional columns, because the placeholders are matched by position.
            if (!placa.trimmed().isEmpty()) {
                sql += QStringLiteral(", PlacaVeiculo = ?");
                v << placa.toUpper();
            }
            if (!uf.trimmed().isEmpty()) {
                sql += QStringLiteral(", UFVeiculo = ?");
                v << uf.toUpper();
            }
            // Transmitted notes in the list are passed over in silence instead of stopping the
            // batch. A null protocol counts as length 0 and lets the update through; from three
            // characters on the row is left alone.
            sql += QStringLiteral(" WHERE numtranssaida = ? AND CHAR_LENGTH(TRIM(IFNULL(ProtocoloNFe, ''))) < 3");
            v << r.value(QStringLiteral("numtranssaida"));
            Db::exec(sql, v);
        }
    });
    m_editando = false;
    Panel4->hide();
    // Comes after the transaction has ended, so both grids read the carrier data as stored.
    NotaAlterada(m_notaPainel);
}

// ---------------------------------------------------------------- drivers

TfrmMotorista::TfrmMotorista(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmMotorista"));
    setWindowTitle(QStringLiteral("Relação de Motoristas"));
    resize(560, 420);
    Edit1 = Campo(Panel1, "Edit1");
    // A search shows about 20 characters of what is typed, at any font.
    DimensionaCaixaTexto(Edit1);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(new QLabel(QStringLiteral("Digite o nome do motorista desejado:"), Panel1));
    top->addWidget(Edit1);
    top->addWidget(btnSair);
    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("codfunc"), QStringLiteral("Código")}, {QStringLiteral("nome"), QStringLiteral("Fornecedor")}});
    (new QVBoxLayout(Panel2))->addWidget(DBGrid1);
    // A driver missing from the list is registered right here.
    PopupMenu1 = new QMenu(Panel1);
    AcaoDaJanelaPrincipal(PopupMenu1, "CadFuncionario", this);
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(Panel1->mapToGlobal(p)); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    // The box has not changed yet, so textChanged has not fired; this call loads the list the
    // dialog opens with. Afterwards each change to the text searches again.
    Edit1Change();
}

// Offers only active employees marked as drivers whose name matches the typed prefix. The grid
// shows two of the columns, but MotoristaEscolhido reads the address, city, state and CPF from the
// same record, so they must stay in the query. The pattern and the escape clause belong together
// and should change together.
void TfrmMotorista::Edit1Change()
{
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT codfunc, nome, endereco, cidade, Uf, cpf FROM cadfunc"
                                           " WHERE ativo = 'S' AND Motorista = 'S' AND nome LIKE ?")
                                + QLatin1String(kLikeEscape) + QStringLiteral(" ORDER BY nome"),
                            {PadraoPrefixo(Edit1->text())});
}

void TfrmMotorista::DBGrid1DblClick()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    // The cast gives null when the dialog's parent is another kind of window, and the choice then
    // simply closes it. The driver is delivered before close(), so the questions asked by
    // MotoristaEscolhido appear while this dialog is still open.
    if (auto *nfe = qobject_cast<TfrmGeradorArqNFe *>(parentWidget()))
        nfe->MotoristaEscolhido(r);
    close();
}
