/*
 * Lists receivable cheques in a searchable grid, colours the rows by what is missing or overdue,
 * and opens a dialog to correct one of them. The list reads vw_manutencaocheques by codrec; after
 * a change it is refreshed, recounted and put back on the same codrec. The dialog reads its row
 * once, in the constructor, keeps that record in m_lido and writes only from closeEvent, where
 * Grava checks the boxes and compares the row with m_lido before updating. The handlers that run
 * on leaving a box fill the labels and share m_procurando, so one look-up cannot start another.
 * Two small pickers hand the chosen key back through a callback.
 */
#include "tfrmmanutencaocheques.h"
#include "tfrmcadcorrentista.h"

#include "acoesprincipal.h"
#include "ajudaslista.h"
#include "correntistas.h"
#include "lotecheques.h"
#include "recusa.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/emtransacao.h"
#include "platform/lidonatela.h"
#include "platform/textointeiro.h"
#include "shell/campos.h"
#include "shell/maskeddateedit.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

// Picks a row's colours by letting later rules override earlier ones, so the order of the tests is
// the priority: missing cheque data, then no holder, then overdue. A cheque due yesterday with
// codcor 0 and both numbers filled first turns red with yellow letters, then gets a yellow
// background, and ends with black letters. With a blank bank number the same cheque ends blue with
// white letters. When no rule applies, the defaults of CoresLinhaCheque stand.
CoresLinhaCheque CoresDaLinha(const QDate &vencimento, const QDate &hoje, qint64 codcor, const QString &numcheque,
                              const QString &numbanco)
{
    CoresLinhaCheque c;
    // A cheque due today already counts as overdue, because the comparison includes equality. A
    // row without a due date is never overdue.
    if (vencimento.isValid() && hoje >= vencimento) {
        c.fundo = Qt::red;
        c.letra = Qt::yellow;
    }
    if (codcor == 0)
        c.fundo = Qt::yellow;
    // One blank number is enough, and a number made only of spaces counts as blank.
    if (numcheque.trimmed().isEmpty() || numbanco.trimmed().isEmpty()) {
        c.fundo = Qt::blue;
        c.letra = Qt::white;
    }
    // The overdue rule may have left yellow letters under the yellow background set since, which
    // would be unreadable. This has to stay after the rules that set the background.
    if (c.fundo == QColor(Qt::yellow))
        c.letra = Qt::black;
    return c;
}

// The colours come from a function of the row number, so the delegate knows nothing of the list
// behind it. The function is kept as long as the delegate lives, and whatever it captures must
// live as long.
DelegateCoresLinha::DelegateCoresLinha(std::function<CoresLinhaCheque(int)> cores, QObject *parent)
    : QStyledItemDelegate(parent), m_cores(std::move(cores))
{
}

void DelegateCoresLinha::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base class fills the option from the model, so it has to run first or it could overwrite
    // the colours set below.
    QStyledItemDelegate::initStyleOption(option, index);
    const CoresLinhaCheque c = m_cores(index.row());
    option->backgroundBrush = c.fundo;
    option->palette.setColor(QPalette::Text, c.letra);
    // Selected cells are drawn with HighlightedText instead of Text; setting both keeps the row's
    // letter colour when it is selected.
    option->palette.setColor(QPalette::HighlightedText, c.letra);
}

namespace {

// In a Qt input mask 9 demands a digit, N a letter or digit, and the part after the semicolon is
// the character shown for empty places. The CNPJ therefore accepts letters in its first twelve
// places and only digits in the last two.
const QString kMascaraCPF = QStringLiteral("999.999.999-99;_");
const QString kMascaraCNPJ = QStringLiteral("NN.NNN.NNN/NNNN-99;_");

} // namespace

// Builds the window without loading rows; the first search waits for showEvent. The search box,
// its label and the counter belong to the SearchList but are laid out in the top panel, while the
// grid and the colour legend fill Panel2.
TfrmManutencaoCheques::TfrmManutencaoCheques(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmManutencaoCheques"));
    setWindowTitle(QStringLiteral("Manutenção de Cheques"));
    lista = new SearchList(Panel2);
    lista->setTable(QStringLiteral("vw_manutencaocheques"), QStringLiteral("codrec"));
    lista->addColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"));
    lista->addColumn(QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento"));
    lista->addColumn(QStringLiteral("codcli"), QStringLiteral("Código"));
    lista->addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    lista->addColumn(QStringLiteral("atraso"), QStringLiteral("Atraso"));
    lista->addColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    lista->addColumn(QStringLiteral("codcor"), QStringLiteral("Correntista"));
    lista->addColumn(QStringLiteral("numcheque"), QStringLiteral("Nº Cheque"));
    lista->addColumn(QStringLiteral("numbanco"), QStringLiteral("Nº Banco"));
    lista->addSearchColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"),
                           QStringLiteral("Digite o Nome do Cliente:"), QStringLiteral("dtvencimento"));
    edtCliente = lista->edtPesquisa;
    lblQuantidade = lista->lblQuantidade;
    DBGrid1 = lista->DBGrid1;
    DBGrid1->setToolTip(QStringLiteral("Clique com o botão direito sobre o cheque que deseja dar manutenção."));
    // The delegate is given this window's coresDaLinha, which reads the row's values back from the
    // list by column name.
    DBGrid1->setItemDelegate(new DelegateCoresLinha([this](int linha) { return coresDaLinha(linha); }, this));
    // These columns are only hidden, not left out, because coresDaLinha needs their values to
    // choose the row's colours.
    for (const char *oculta : {"codcor", "numcheque", "numbanco"})
        DBGrid1->setColumnHidden(lista->columnIndex(QLatin1String(oculta)), true);

    chkTodos = new QCheckBox(QStringLiteral("Mostrar todos"), Panel1);
    chkTodos->setObjectName(QStringLiteral("chkTodos"));
    chkSemCorrentista = new QCheckBox(QStringLiteral("Mostrar somente os que não têm correntista"), Panel1);
    chkSemCorrentista->setObjectName(QStringLiteral("chkSemCorrentista"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QGridLayout(Panel1);
    top->addWidget(lista->lblPesquisa, 0, 0);
    top->addWidget(edtCliente, 1, 0);
    top->addWidget(new QLabel(QStringLiteral("Quantidade:"), Panel1), 0, 1);
    top->addWidget(lblQuantidade, 1, 1);
    top->addWidget(chkTodos, 0, 2);
    top->addWidget(chkSemCorrentista, 1, 2);
    top->addWidget(btnSair, 0, 3, 2, 1);
    lista->lblPesquisa->setParent(Panel1);
    edtCliente->setParent(Panel1);
    lblQuantidade->setParent(Panel1);

    auto *legenda = new QHBoxLayout;
    // The legend repeats by hand the backgrounds chosen in CoresDaLinha, so a colour changed there
    // must be changed here too.
    const QList<QPair<QColor, QString>> itens = {{Qt::yellow, QStringLiteral("Sem correntista informado.")},
                                                 {Qt::red, QStringLiteral("Título vencido.")},
                                                 {Qt::blue, QStringLiteral("Falta dados do Cheque.")},
                                                 {Qt::white, QStringLiteral("Sem problemas.")}};
    for (const auto &[cor, texto] : itens) {
        auto *q = new QLabel(Panel2);
        q->setFixedSize(12, 12);
        q->setStyleSheet(QStringLiteral("background:%1; border:1px solid black;").arg(cor.name()));
        legenda->addWidget(q);
        legenda->addWidget(new QLabel(texto, Panel2));
    }
    legenda->addStretch(1);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(DBGrid1, 1);
    corpo->addLayout(legenda);

    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(DBGrid1);
    // The action works on the list's current key, not on the point that was clicked; the point
    // only places the menu.
    connect(PopupMenu1->addAction(QStringLiteral("Informar como correntista o próprio cliente")), &QAction::triggered,
            this, [this] { InformarClienteClick(); });
    // For a scrolling view Qt gives this point in viewport coordinates, so it is the viewport that
    // must map it to the screen.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    // Ticked means only titles with no settlement date, unticked means no such condition, and the
    // caption is changed to name the choice in force.
    connect(chkTodos, &QCheckBox::clicked, this, [this](bool marcado) {
        // Applied at the next search only.
        m_abertos = marcado;
        m_filtroPendente = true;
        chkTodos->setText(marcado ? QStringLiteral("Mostrar somente em aberto") : QStringLiteral("Mostrar todos"));
    });
    // Unlike the other box this one searches at once. As aplicaFiltro builds the whole condition,
    // a pending change of chkTodos takes effect here as well.
    connect(chkSemCorrentista, &QCheckBox::clicked, this, [this] {
        aplicaFiltro();
        lista->refresh();
        mostraQuantidade();
    });
    // The list searches by itself on every change of the text; a condition
    // changed meanwhile makes it search again with it.
    connect(edtCliente, &QLineEdit::textChanged, this, [this] {
        if (m_filtroPendente) {
            aplicaFiltro();
            lista->refresh();
        }
        mostraQuantidade();
    });
    connect(lista, &SearchList::activated, this, [this](const QVariant &k) { AbreDados(k.toLongLong()); });
    connect(lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    connect(btnSair, &QPushButton::clicked, this, [this] {
        lista->refresh();
        close();
    });
    // Sets the starting condition before the first refresh, so that showEvent searches with it.
    aplicaFiltro();
}

// A window can be shown more than once, for instance after being hidden; m_carregada limits the
// initial search to the first time, so later showings keep the rows and position as they were.
void TfrmManutencaoCheques::showEvent(QShowEvent *event)
{
    TfrmModelo::showEvent(event);
    if (!m_carregada) {
        m_carregada = true;
        lista->refresh();
        mostraQuantidade();
    }
}

// Rebuilds the whole condition from the state of both boxes and clears the pending mark. With both
// in force it gives "dtquitacao IS NULL AND codcor = 0"; with neither, an empty filter. It does
// not refresh the list itself: callers do that afterwards.
void TfrmManutencaoCheques::aplicaFiltro()
{
    m_filtroPendente = false;
    QStringList c;
    if (m_abertos)
        c << QStringLiteral("dtquitacao IS NULL");
    if (chkSemCorrentista->isChecked())
        c << QStringLiteral("codcor = 0");
    lista->setFilter(c.join(QStringLiteral(" AND ")));
}

// Pads the count with zeros to at least two digits: 7 is shown as 07, while 123 stays 123. It
// reads the list's current total, so it must be called after the refresh.
void TfrmManutencaoCheques::mostraQuantidade()
{
    lblQuantidade->setText(QStringLiteral("%1").arg(lista->totalCount(), 2, 10, QLatin1Char('0')));
}

// Called by the delegate whenever it styles a cell, so it should stay cheap. Today's date is asked
// for on each call, so a window left open overnight turns rows red as they are repainted.
CoresLinhaCheque TfrmManutencaoCheques::coresDaLinha(int linha) const
{
    return CoresDaLinha(lista->valueAt(linha, QStringLiteral("dtvencimento")).toDate(), Clock::today(),
                        lista->valueAt(linha, QStringLiteral("codcor")).toLongLong(),
                        lista->valueAt(linha, QStringLiteral("numcheque")).toString(),
                        lista->valueAt(linha, QStringLiteral("numbanco")).toString());
}

void TfrmManutencaoCheques::posicionaEm(qint64 codrec)
{
    PosicionaNaLista(lista, DBGrid1, codrec);
}

// Makes the customer of the current cheque its holder, after a question. A refusal is shown as a
// warning and a database failure as an error, and both leave the list as it is.
void TfrmManutencaoCheques::InformarClienteClick()
{
    // The key is kept in a local before the refresh below, so the same cheque can be looked for
    // again afterwards. With no current row there is nothing to do.
    const QVariant k = lista->currentKey();
    if (!k.isValid())
        return;
    if (!Dialogs::question(QStringLiteral("Deseja informar como correntista o próprio cliente?"), QStringLiteral("Atenção")))
        return;
    try {
        InformaClienteComoCorrentista(k.toLongLong());
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        return;
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return;
    }
    lista->refresh();
    mostraQuantidade();
    posicionaEm(k.toLongLong());
}

void TfrmManutencaoCheques::AbreDados(qint64 codrec)
{
    {
        // The inner block destroys the dialog before the list is read again. The result of exec is
        // not looked at, so the refresh happens whether or not something was stored.
        TfrmDadosCheque d(codrec, this);
        d.exec();
    }
    lista->refresh();
    mostraQuantidade();
    posicionaEm(codrec);
}

// ---------------------------------------------------------------------------

TfrmDadosCheque::TfrmDadosCheque(qint64 codrec, QWidget *owner) : TfrmModelo(owner), m_codrec(codrec)
{
    setObjectName(QStringLiteral("frmDadosCheque"));
    setWindowTitle(QStringLiteral("Dados do Cheque"));
    lblCliente = Rotulo(Panel1, "lblCliente");
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(new QLabel(QStringLiteral("Cliente:"), Panel1));
    top->addWidget(lblCliente, 1);
    top->addWidget(btnSair);

    edtPedido = CaixaTexto(Panel2, "edtPedido", 18);
    edtCodCorrentista = CaixaTexto(Panel2, "edtCodCorrentista", 18);
    edtNumCheque = CaixaTexto(Panel2, "edtNumCheque", 15);
    edtNumBanco = CaixaTexto(Panel2, "edtNumBanco", 5);
    edtVencimento = CampoData(Panel2, "edtVencimento");
    memHistorico = new QPlainTextEdit(Panel2);
    memHistorico->setObjectName(QStringLiteral("memHistorico"));
    lblDocumento = Legenda(Panel2, "lblDocumento",
                           {QStringLiteral("Digite o CPF do(a) correntista desejado(a):"),
                            QStringLiteral("Digite o CNPJ do(a) correntista desejado(a):")});
    edtDocumento = CaixaTexto(Panel2, "edtDocumento");
    chkCNPJ = new QCheckBox(QStringLiteral("Colocar CNPJ"), Panel2);
    chkCNPJ->setObjectName(QStringLiteral("chkCNPJ"));
    lblCorrentista = Rotulo(Panel2, "lblCorrentista");
    lblEndereco = Rotulo(Panel2, "lblEndereco");
    lblBairro = Rotulo(Panel2, "lblBairro");
    lblCidade = Rotulo(Panel2, "lblCidade");
    lblUF = Rotulo(Panel2, "lblUF");
    lblCNPJ = Rotulo(Panel2, "lblCNPJ");
    lblCPF = Rotulo(Panel2, "lblCPF");
    lblBanco = Rotulo(Panel2, "lblBanco");

    auto *f = new QFormLayout(Panel2);
    f->addRow(QStringLiteral("Pedido:"), edtPedido);
    f->addRow(QStringLiteral("Código do Correntista:"), edtCodCorrentista);
    f->addRow(lblDocumento, edtDocumento);
    f->addRow(QString(), chkCNPJ);
    f->addRow(QStringLiteral("Correntista:"), lblCorrentista);
    f->addRow(QStringLiteral("Endereço:"), lblEndereco);
    f->addRow(QStringLiteral("Bairro:"), lblBairro);
    f->addRow(QStringLiteral("Cidade:"), lblCidade);
    f->addRow(QStringLiteral("UF:"), lblUF);
    f->addRow(QStringLiteral("CNPJ:"), lblCNPJ);
    f->addRow(QStringLiteral("CPF:"), lblCPF);
    f->addRow(QStringLiteral("Nº Cheque:"), edtNumCheque);
    f->addRow(QStringLiteral("Nº Banco:"), edtNumBanco);
    f->addRow(QStringLiteral("Banco:"), lblBanco);
    f->addRow(QStringLiteral("Vencimento:"), edtVencimento);
    f->addRow(QStringLiteral("Histórico:"), memHistorico);

    // Kept as a callable member so the way of opening the register can be replaced;
    // edtDocumentoExit tests that it is set before calling it.
    abreCadastroCorrentista = [] { ExecutaAcaoPrincipal(QStringLiteral("CadCorrentista")); };

    // Qt emits clicked only for the user's action, not for setChecked. Code that changes the box
    // must call chkCNPJClick itself, as edtCodCorrentistaExit does.
    connect(chkCNPJ, &QCheckBox::clicked, this, [this] { chkCNPJClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    AoSairDoCampo(edtCodCorrentista, [this](QWidget *) { edtCodCorrentistaExit(); });
    AoSairDoCampo(edtDocumento, [this](QWidget *) { edtDocumentoExit(); });
    AoSairDoCampo(edtNumBanco, [this](QWidget *) { edtNumBancoExit(); });

    // Gives the document box its caption and mask before anything is typed.
    chkCNPJClick();
    // The join means that a title whose customer is not registered comes back as no row, just like
    // a codrec that does not exist.
    const auto r = Db::first(QStringLiteral("SELECT r.numped, r.codcor, r.numcheque, r.numbanco, r.dtvencimento,"
                                            " r.historico, c.cliente FROM contasreceber r"
                                            " JOIN cadcliente c ON c.codcli = r.codcli WHERE r.codrec = ?"),
                             {codrec});
    // The boxes stay blank and m_lido stays empty, which Grava later reports as a deleted record
    // instead of writing.
    if (!r)
        return;
    // The reference for the comparison in Grava. A column added to the list compared there must
    // also be added to the query above.
    m_lido = *r;
    lblCliente->setText(r->value(QStringLiteral("cliente")).toString());
    edtPedido->setText(r->value(QStringLiteral("numped")).toString());
    edtCodCorrentista->setText(r->value(QStringLiteral("codcor")).toString());
    edtNumCheque->setText(r->value(QStringLiteral("numcheque")).toString());
    edtNumBanco->setText(r->value(QStringLiteral("numbanco")).toString());
    edtVencimento->setDate(r->value(QStringLiteral("dtvencimento")).toDate());
    memHistorico->setPlainText(r->value(QStringLiteral("historico")).toString());
    const qint64 codcor = r->value(QStringLiteral("codcor")).toLongLong();
    // A codcor of 0 stands for no holder, so there is nobody to look up.
    if (codcor != 0)
        mostraCorrentista(Db::first(QStringLiteral("SELECT * FROM cadcorrentista WHERE codcor = ?"), {codcor}));
    if (!edtNumBanco->text().trimmed().isEmpty())
        mostraBanco();
}

// Switches the document box between the CPF and CNPJ masks. The text is cleared first, so a number
// typed under one mask is not carried into the other; callers that fill the box must do so after
// this call.
void TfrmDadosCheque::chkCNPJClick()
{
    edtDocumento->clear();
    edtDocumento->setFixedWidth(160);
    if (chkCNPJ->isChecked()) {
        lblDocumento->setText(QStringLiteral("Digite o CNPJ do(a) correntista desejado(a):"));
        edtDocumento->setInputMask(kMascaraCNPJ);
    } else {
        lblDocumento->setText(QStringLiteral("Digite o CPF do(a) correntista desejado(a):"));
        edtDocumento->setInputMask(kMascaraCPF);
    }
}

// Without a record the labels are emptied, so the previous holder's data never stays beside a code
// that was not found.
void TfrmDadosCheque::mostraCorrentista(const std::optional<QSqlRecord> &r)
{
    auto v = [&](const char *c) { return r ? r->value(QLatin1String(c)).toString() : QString(); };
    lblCorrentista->setText(v("correntista"));
    lblEndereco->setText(v("endereco"));
    lblBairro->setText(v("bairro"));
    lblCidade->setText(v("cidade"));
    lblUF->setText(v("uf"));
    lblCNPJ->setText(v("cnpj"));
    lblCPF->setText(v("cpf"));
}

// The text is read as a number, so 001 and 1 give the same bank. Text that is not a number, or a
// bank with no name found, empties the label.
void TfrmDadosCheque::mostraBanco()
{
    bool ok = false;
    const int banco = edtNumBanco->text().trimmed().toInt(&ok);
    lblBanco->setText(ok ? NomeBanco(banco).value_or(QString()) : QString());
}

// Looks up the typed code and shows the holder. A holder with a CPF also has it copied to the
// document box; when the code is not found, the user may choose from a list. A blank box becomes 0
// and is looked up like other codes.
void TfrmDadosCheque::edtCodCorrentistaExit()
{
    // The question and the picker take the focus away from the box, which can set off an exit
    // handler again while this one is still running. The flag is shared by the three handlers.
    if (m_procurando)
        return;
    // Puts the flag back on every way out, including the early returns and an exception from the
    // database.
    QScopedValueRollback<bool> guarda(m_procurando, true);
    if (edtCodCorrentista->text().trimmed().isEmpty())
        edtCodCorrentista->setText(QStringLiteral("0"));
    bool ok = false;
    const qint64 cod = edtCodCorrentista->text().trimmed().toLongLong(&ok);
    const auto r = ok ? Db::first(QStringLiteral("SELECT * FROM cadcorrentista WHERE codcor = ?"), {cod})
                      : std::optional<QSqlRecord>();
    mostraCorrentista(r);
    if (r) {
        const QString cpf = r->value(QStringLiteral("cpf")).toString().trimmed();
        // A text this short is not taken for a CPF: five characters send the user on to the cheque
        // number and leave the document box untouched.
        if (ContaCaracteres(cpf) < 6)
            edtNumCheque->setFocus();
        else {
            // The CPF needs the CPF mask, and chkCNPJClick clears the box, so the switch has to
            // come before setText.
            if (chkCNPJ->isChecked()) {
                chkCNPJ->setChecked(false);
                chkCNPJClick();
            }
            edtDocumento->setText(cpf);
        }
        return;
    }
    if (!Dialogs::question(QStringLiteral("Não foi encontrado esse correntista. Deseja pesquisá-lo em uma lista?"),
                           QStringLiteral("Atenção")))
        return;
    TfrmPesqCorrentista p(this);
    // The picker's key is codcor, so it goes straight into the box. This path fills the labels but
    // not the document box.
    p.setCallback([this](const QVariant &c) {
        edtCodCorrentista->setText(c.toString());
        mostraCorrentista(Db::first(QStringLiteral("SELECT * FROM cadcorrentista WHERE codcor = ?"), {c}));
    });
    p.exec();
}

// Finds a holder by CPF or CNPJ and puts the code found in edtCodCorrentista, which is what Grava
// stores; the document itself is not written to the cheque. If there is no match the user may
// register the holder, and the search is then repeated.
void TfrmDadosCheque::edtDocumentoExit()
{
    if (m_procurando)
        return;
    QScopedValueRollback<bool> guarda(m_procurando, true);
    const DocumentoCorrentista doc = chkCNPJ->isChecked() ? DocumentoCorrentista::Cnpj : DocumentoCorrentista::Cpf;
    // The CNPJ mask accepts small letters, so the text is raised to capitals before the search. It
    // still carries the mask's dots, slash and dash.
    const QString texto = edtDocumento->text().toUpper();
    if (const auto cod = CorrentistaComDocumento(doc, texto)) {
        edtCodCorrentista->setText(QString::number(*cod));
        mostraCorrentista(Db::first(QStringLiteral("SELECT * FROM cadcorrentista WHERE codcor = ?"), {*cod}));
        return;
    }
    if (!Dialogs::question(QStringLiteral("Não foi encontrado este correntista. Deseja cadastrá-lo agora?"),
                           QStringLiteral("Atenção"))
        || !abreCadastroCorrentista)
        return;
    // The register starts a new holder with the document typed here, and
    // the holder saved there is the cheque's.
    TfrmCadCorrentista::DocumentoInicial = TfrmCadCorrentista::Documento{doc, texto};
    // The steps below count on the register being closed when this returns: the initial document
    // is withdrawn so that a later opening does not start with it, and the second search finds a
    // holder only if one was saved.
    abreCadastroCorrentista();
    TfrmCadCorrentista::DocumentoInicial.reset();
    if (const auto cod = CorrentistaComDocumento(doc, texto)) {
        edtCodCorrentista->setText(QString::number(*cod));
        mostraCorrentista(Db::first(QStringLiteral("SELECT * FROM cadcorrentista WHERE codcor = ?"), {*cod}));
    }
}

// Shows the name of the typed bank or offers a list. An empty box does not parse as a number, so
// it leads to the same question as an unknown bank.
void TfrmDadosCheque::edtNumBancoExit()
{
    if (m_procurando)
        return;
    QScopedValueRollback<bool> guarda(m_procurando, true);
    bool ok = false;
    const int banco = edtNumBanco->text().trimmed().toInt(&ok);
    if (ok && NomeBanco(banco)) {
        mostraBanco();
        return;
    }
    // Removes the former bank's name before asking, so that answering No does not leave it beside
    // the new number.
    lblBanco->clear();
    if (!Dialogs::question(QStringLiteral("Nãi foi encontrado esse banco. Deseja procurá-lo em uma lista?"),
                           QStringLiteral("Atenção")))
        return;
    TfrmProcuraBanco p(this);
    p.setCallback([this](const QVariant &c) {
        edtNumBanco->setText(c.toString());
        mostraBanco();
    });
    p.exec();
}

// Checks the boxes one by one, and the first bad one gives a warning, takes the focus and ends
// with false before anything is written. Then it compares and updates the row in one transaction.
// False also means that the row changed or disappeared meanwhile; database errors are left to the
// caller, closeEvent.
bool TfrmDadosCheque::Grava()
{
    auto recusa = [](const QString &m, QWidget *campo) {
        Dialogs::warning(m, QStringLiteral("Atenção"));
        campo->setFocus();
        return false;
    };
    // Starts as true because blank boxes skip the conversions that would set it, and the tests
    // below must let them pass.
    bool ok = true;
    // Stays a null value when the box is blank, so the order number is stored as NULL and not as
    // 0.
    QVariant numped;
    if (!edtPedido->text().trimmed().isEmpty()) {
        numped = edtPedido->text().trimmed().toLongLong(&ok);
        if (!ok)
            return recusa(QStringLiteral("O número do pedido não é válido."), edtPedido);
    }
    const QString codcorTexto = edtCodCorrentista->text().trimmed();
    const qint64 codcor = codcorTexto.isEmpty() ? 0 : codcorTexto.toLongLong(&ok);
    // Zero, or a blank box, means no holder and skips the search; another code must exist in the
    // register.
    if (!ok || codcor < 0
        || (codcor != 0 && !Db::first(QStringLiteral("SELECT codcor FROM cadcorrentista WHERE codcor = ?"), {codcor})))
        return recusa(QStringLiteral("O correntista informado não está cadastrado."), edtCodCorrentista);
    // The number as printed on the leaf (the till takes it as typed too).
    const QString numcheque = edtNumCheque->text().trimmed();
    // Kept as text, so leading zeros typed here are stored. The check asks only for a positive
    // number: a bank without a known name is accepted, and so is a blank box.
    const QString numbanco = edtNumBanco->text().trimmed();
    if (!numbanco.isEmpty()) {
        const int banco = numbanco.toInt(&ok);
        if (!ok || banco <= 0)
            return recusa(QStringLiteral("O número do banco não é válido."), edtNumBanco);
    }
    if (!edtVencimento->date().isValid())
        return recusa(QStringLiteral("O vencimento informado não é uma data válida."), edtVencimento);
    const QString historico = memHistorico->toPlainText();
    if (ContaCaracteres(historico) > 100)
        return recusa(QStringLiteral("O histórico tem mais de 100 caracteres."), memHistorico);
    // A new due date of a cheque still in hand gives it its state again: CA
    // when due the day it was billed, CP otherwise. The state is set before
    // the date, while the row still holds the old one.
    const QDate vencimento = edtVencimento->date();
    // Every box is written back: a change made at another workstation since
    // the line was read here is not written over.
    static const QList<LidoNaTela::Coluna> colunas{
        {QStringLiteral("numped"), QStringLiteral("Pedido")},
        {QStringLiteral("codcor"), QStringLiteral("Código do Correntista")},
        {QStringLiteral("numcheque"), QStringLiteral("Nº Cheque")},
        {QStringLiteral("numbanco"), QStringLiteral("Nº Banco")},
        {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
        {QStringLiteral("historico"), QStringLiteral("Histórico")}};
    const LidoNaTela::Conferencia c = Db::emTransacao([&] {
        // The constructor found no row, so there is nothing to compare with; the outcome is the
        // same as for a record deleted elsewhere.
        if (m_lido.isEmpty())
            return LidoNaTela::Conferencia{LidoNaTela::Mudanca::Excluido, m_codrec};
        // The comparison shares the transaction with the update. When a listed column differs, the
        // function returns before the UPDATE and nothing is written.
        const LidoNaTela::Conferencia c = LidoNaTela::Confere(LidoNaTela::Tabela::Receber, m_codrec, m_lido, colunas);
        if (c.mudou())
            return c;
        // MySQL applies these assignments from left to right, so StatusCH still sees the old
        // dtvencimento. The <=> operator also compares NULL, so a row that had no due date counts
        // as changed. A CP cheque billed on the 10th and moved from the 20th to the 10th becomes
        // CA; moved to the 25th it stays CP; other states are kept. The new date is bound three
        // times: for the two tests and for the column.
        Db::exec(QStringLiteral("UPDATE contasreceber SET StatusCH = IF(StatusCH IN ('CP', 'CA')"
                                " AND NOT (dtvencimento <=> ?), IF(dtfaturamento = ?, 'CA', 'CP'), StatusCH),"
                                " numped = ?, codcor = ?, numcheque = ?, numbanco = ?, dtvencimento = ?, historico = ?"
                                " WHERE codrec = ?"),
                 {vencimento, vencimento, numped, codcor, numcheque, numbanco, vencimento, historico, m_codrec});
        return c;
    });
    // The warning is shown after the transaction has ended, so it is not held open while the user
    // reads.
    if (c.mudou()) {
        Dialogs::warning(LidoNaTela::MensagemEdicao(c, QStringLiteral("cheque do lançamento")), QStringLiteral("Atenção"));
        return false;
    }
    return true;
}

// Closing is the only point where the dialog stores, whichever way the close was asked for. Once
// the matter is settled m_gravado lets further close events through without asking again.
void TfrmDadosCheque::closeEvent(QCloseEvent *event)
{
    if (!m_gravado) {
        // Asked first, as the registers do: No leaves without storing.
        if (!Dialogs::question(QStringLiteral("Deseja salvar as alterações deste cheque?"), QStringLiteral("Atenção"))) {
            // The flag means that the question is settled, not that something was stored: it is
            // set here although the changes are dropped.
            m_gravado = true;
            TfrmModelo::closeEvent(event);
            return;
        }
        bool gravou = false;
        // Qt does not support exceptions leaving an event handler, so a database failure is shown
        // here and then treated as not stored.
        try {
            gravou = Grava();
        } catch (const Db::Error &e) {
            Dialogs::error(e.message());
        }
        // Covers a refused box, a row changed elsewhere and a database error alike. The window
        // stays open with what was typed, so the user can correct it or close again and answer No.
        if (!gravou) {
            event->ignore();
            return;
        }
        m_gravado = true;
    }
    TfrmModelo::closeEvent(event);
}

// Searches by name only; the CPF and CNPJ columns help to tell apart holders with the same name.
// The key handed to the callback is codcor.
TfrmPesqCorrentista::TfrmPesqCorrentista(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmPesqCorrentista"));
    setWindowTitle(QStringLiteral("Pesquisa de Correntista"));
    setPrompt(QStringLiteral("Digite o nome do Correntista desejado:"));
    setTable(QStringLiteral("cadcorrentista"), QStringLiteral("codcor"));
    addColumn(QStringLiteral("codcor"), QStringLiteral("Código"));
    addColumn(QStringLiteral("correntista"), QStringLiteral("Correntista"));
    addColumn(QStringLiteral("cpf"), QStringLiteral("CPF"));
    addColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"));
    addSearchColumn(QStringLiteral("correntista"));
}

// Hands codbanco to the callback, which edtNumBancoExit writes in the bank box before showing the
// name.
TfrmProcuraBanco::TfrmProcuraBanco(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcuraBanco"));
    setWindowTitle(QStringLiteral("Procura Banco"));
    setPrompt(QStringLiteral("Digite o nome do Banco desejado:"));
    setTable(QStringLiteral("bancos"), QStringLiteral("codbanco"));
    addColumn(QStringLiteral("codbanco"), QStringLiteral("Código"), QStringLiteral("000"));
    addColumn(QStringLiteral("banco"), QStringLiteral("Banco"));
    addSearchColumn(QStringLiteral("banco"));
}
