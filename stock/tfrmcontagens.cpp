/*
 * These windows run the stock counts: listing them, typing what was counted, printing the
 * differences and applying a count to the stock, plus a blank counting sheet by department. The
 * list window opens the typing or the report window for the chosen count and passes its code on.
 * Each of those keeps the code once its header is found, and loads its grid from it. The Contagem
 * functions do the writing and refuse by throwing Recusa, whose text is shown to the user.
 * Printing works from the rows the grid holds, so the reports reload the grid first.
 */
#include "tfrmcontagens.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/graphicreport.h"
#include "platform/like.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "platform/textointeiro.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using Contagem::Tipo;

namespace {

// The lists that choose a count to type or to open call its code "Código";
// the relations and the application call it "Inventário".
QList<ColunaLista> colunasContagens(bool completas, bool rotuloInventario = false)
{
    // These four columns are common to every use of the list; the flag changes just the heading of
    // the code, not the field it reads.
    QList<ColunaLista> c{{QStringLiteral("codinvent"), rotuloInventario ? QStringLiteral("Inventário") : QStringLiteral("Código")},
                         {QStringLiteral("dtinvent"), QStringLiteral("Data")},
                         {QStringLiteral("usuario"), QStringLiteral("Usuário")},
                         {QStringLiteral("atualizado"), QStringLiteral("Atualizado")}};
    if (completas)
        c << ColunaLista{QStringLiteral("dtatualiza"), QStringLiteral("Dt. Atualização")}
          << ColunaLista{QStringLiteral("usuarioatualiza"), QStringLiteral("Usuário Atualização")};
    return c;
}

// The table name depends on the kind of count and cannot be bound as a parameter, so it passes
// through checkedName before it is joined to the text. Open counts come newest first, as they are
// the ones being worked on; the full list runs in ascending code order.
QString sqlContagens(Tipo tipo, bool soAbertas)
{
    return QStringLiteral("SELECT * FROM %1").arg(Db::checkedName(Contagem::tabelas(tipo).cabecalho))
           + (soAbertas ? QStringLiteral(" WHERE atualizado = 'N' ORDER BY codinvent DESC")
                        : QStringLiteral(" ORDER BY codinvent"));
}

// A null or invalid date gives an empty text, so a header without a date simply shows nothing
// after the "de".
QString dataBr(const QVariant &v) { return v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

// For a scrolling view Qt gives the requested position in viewport coordinates, so it is mapped
// from the viewport; mapping from the grid itself would shift the menu by the height of the
// headings. The menu is the context of the connection, which therefore ends with it.
void menuDaGrade(QTableView *grade, QMenu *menu)
{
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grade, &QWidget::customContextMenuRequested, menu,
                     [grade, menu](const QPoint &p) { menu->popup(grade->viewport()->mapToGlobal(p)); });
}

} // namespace

// ---------------------------------------------------------------------------

TfrmListaContagens::TfrmListaContagens(Tipo tipo, Uso uso, QWidget *owner) : TfrmListaModelo(owner), m_tipo(tipo), m_uso(uso)
{
    // One class serves four uses, and the use decides which widgets exist. A button, hint, menu
    // action or progress bar is built just for the uses that need it, so code outside those uses
    // must not count on its pointer.
    const bool fiscal = tipo == Tipo::Fiscal;
    QString titulo;
    switch (uso) {
    case Uso::Digitar:
        titulo = QStringLiteral("Conferência de Estoque");
        break;
    case Uso::Gerar:
        titulo = QStringLiteral("Gerar Inventário");
        break;
    case Uso::Relacao:
        titulo = QStringLiteral("Lista de Inventários");
        break;
    case Uso::Atualizar:
        titulo = fiscal ? QStringLiteral("Atualização de Contagem") : QStringLiteral("Atualiza Inventário");
        break;
    }
    setObjectName(QStringLiteral("frmListaContagens"));
    setWindowTitle(titulo);
    resize(760, 480);

    auto *top = new QHBoxLayout(Panel1);
    // Typing and generating can both create a count; btnNovoProdutoClick tells them apart by
    // m_uso. The relation and the application work on counts that already exist.
    if (uso == Uso::Digitar || uso == Uso::Gerar) {
        btnNovoProduto = CriaBotao(Panel1, "btnNovoProduto", QStringLiteral("Novo"));
        top->addWidget(btnNovoProduto);
        connect(btnNovoProduto, &QPushButton::clicked, this, [this] { btnNovoProdutoClick(); });
    }
    top->addStretch(1);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    top->addWidget(btnSair);
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);

    DBGrid4 = new GradeLista(Panel2);
    DBGrid4->setObjectName(QStringLiteral("DBGrid4"));
    // The application list leaves out the two columns about the update. The heading "Inventário"
    // goes to the relation and the application, "Código" to the other two.
    DBGrid4->setColunas(colunasContagens(uso != Uso::Atualizar, uso == Uso::Relacao || uso == Uso::Atualizar));
    auto *body = new QVBoxLayout(Panel2);
    // Choosing a row opens another window in these two uses alone. For generating and applying,
    // the signal stays unconnected and a double click on a row has no effect here.
    if (uso == Uso::Digitar || uso == Uso::Relacao) {
        lblDica = new QLabel(QStringLiteral("Dê um DUPLO CLIQUE ou um ENTER sobre o intário desejado"), Panel2);
        body->addWidget(lblDica);
        connect(DBGrid4, &GradeLista::escolhido, this, [this] { DBGrid4DblClick(); });
    }
    body->addWidget(DBGrid4, 1);
    PopupMenu1 = new QMenu(DBGrid4);
    // The menu object is created for each use, but it is attached to the grid only where it gets
    // an action; otherwise a right click would open an empty menu.
    if (uso == Uso::Digitar) {
        ExcluirInventrio1 = PopupMenu1->addAction(QStringLiteral("Excluir Inventário"));
        ExcluirInventrio1->setObjectName(QStringLiteral("ExcluirInventrio1"));
        connect(ExcluirInventrio1, &QAction::triggered, this, [this] { ExcluirInventrio1Click(); });
        menuDaGrade(DBGrid4, PopupMenu1);
    }
    // Applying is offered through the grid's menu. The progress bar sits under the grid and stays
    // hidden until AtualizaInventrio1Click starts the work.
    if (uso == Uso::Atualizar) {
        AtualizaInventrio1 = PopupMenu1->addAction(QStringLiteral("Atualiza Inventário"));
        AtualizaInventrio1->setObjectName(QStringLiteral("AtualizaInventrio1"));
        connect(AtualizaInventrio1, &QAction::triggered, this, [this] { AtualizaInventrio1Click(); });
        menuDaGrade(DBGrid4, PopupMenu1);
        ProgressBar1 = new QProgressBar(Panel2);
        ProgressBar1->setVisible(false);
        body->addWidget(ProgressBar1);
    }
    // The question for the date is held in a member, so btnNovoProdutoClick does not depend on how
    // it is asked. Cancelling the dialog gives an empty text, which the caller takes as giving up.
    pedeData = [this] {
        return QInputDialog::getText(this, QStringLiteral("Data do Inventário"),
                                     QStringLiteral("Informe a data do inventário nesse formato DD/MM/AAAA"));
    };
    Carrega();
}

void TfrmListaContagens::Carrega()
{
    // Typing and applying see just the counts with atualizado = 'N'; generating and the relation
    // list them all.
    DBGrid4->carregaOuAvisa(sqlContagens(m_tipo, m_uso == Uso::Digitar || m_uso == Uso::Atualizar));
}

// In the generating use the count is created at once with today's date. In the typing use the user
// confirms first and then types the date; an empty answer leaves quietly, and a wrong one leaves
// with a warning, so nothing is created in either case.
void TfrmListaContagens::btnNovoProdutoClick()
{
    QDate data = Clock::today();
    if (m_uso == Uso::Digitar) {
        if (!Dialogs::question(QStringLiteral("Deseja Gerar um invetário novo?")))
            return;
        const QString digitada = pedeData().trimmed();
        if (digitada.isEmpty())
            return;
        // The text must fit the mask and be a real day: "28/02/2023" passes, while "31/02/2023"
        // gives an invalid date and stops here.
        data = QDate::fromString(digitada, QStringLiteral("dd/MM/yyyy"));
        if (!data.isValid()) {
            Dialogs::warning(QStringLiteral("'%1' não é uma data válida.").arg(digitada));
            return;
        }
    }
    Contagem::Nova(m_tipo, data);
    Dialogs::information(QStringLiteral("Inventário gerado com sucesso!!!"), QStringLiteral("Atenção"));
    Carrega();
}

void TfrmListaContagens::ExcluirInventrio1Click()
{
    // With no current row the record is empty, and the test on it comes first so that no question
    // is asked about nothing.
    const QSqlRecord r = DBGrid4->registroAtual();
    if (r.isEmpty() || !Dialogs::question(QStringLiteral("Deseja excluir este invetário?")))
        return;
    // A refusal shows its reason and leaves the list as it was; the list is read again only after
    // the count is gone.
    try {
        Contagem::Exclui(m_tipo, r.value(QStringLiteral("codinvent")).toInt());
    } catch (const Contagem::Recusa &e) {
        Dialogs::warning(e.mensagem());
        return;
    }
    Carrega();
}

void TfrmListaContagens::DBGrid4DblClick()
{
    const QSqlRecord r = DBGrid4->registroAtual();
    if (r.isEmpty())
        return;
    const int cod = r.value(QStringLiteral("codinvent")).toInt();
    // Both windows are modal and live on the stack, so they are destroyed when exec returns. The
    // count's code is all they receive; they read the header again by themselves.
    if (m_uso == Uso::Digitar) {
        TfrmDigitaContagem f(m_tipo, cod, this);
        f.exec();
    } else if (m_uso == Uso::Relacao) {
        TfrmRelacaoContagem f(m_tipo, cod, this);
        f.exec();
    }
}

void TfrmListaContagens::AtualizaInventrio1Click()
{
    const bool fiscal = m_tipo == Tipo::Fiscal;
    // The fiscal count has an extra step: a beep, the reminder about the backup and a first
    // confirmation. The question further down is then asked for both kinds, so a fiscal count is
    // confirmed twice.
    if (fiscal) {
        Bipe();
        Dialogs::warning(QStringLiteral("Lembre-se de fazer antes de atualizar um BACKUP do banco de dados."));
        if (!Dialogs::question(QStringLiteral("Deseja atualizar o inventário?")))
            return;
    }
    const QSqlRecord r = DBGrid4->registroAtual();
    if (r.isEmpty())
        return;
    const int cod = r.value(QStringLiteral("codinvent")).toInt();
    if (!Dialogs::question(QStringLiteral("Deseja atualizar inventário?")))
        return;
    // Zeroing the products that were not counted is a choice of the physical count. For the fiscal
    // one the && stops before the question, and Aplica receives false.
    const bool zerar = !fiscal && Dialogs::question(QStringLiteral("Deseja zerar todos os itens que não foram contados?"));
    if (ProgressBar1) {
        // A range of 0 to 0 makes the bar show activity without a percentage, since Aplica reports
        // no progress to this window.
        ProgressBar1->setRange(0, 0);
        ProgressBar1->setVisible(true);
        // Aplica runs in this same thread, so the bar has to be painted now or it would not appear
        // before the work ends. User input is left out of this pass, so a click already waiting
        // cannot start a second action in the middle of this one.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // On a refusal the bar is hidden before the message appears, so it does not seem to be still
    // working, and the list is reloaded to show the state of the counts.
    try {
        Contagem::Aplica(m_tipo, cod, zerar);
    } catch (const Contagem::Recusa &e) {
        ProgressBar1->setVisible(false);
        Dialogs::warning(e.mensagem());
        Carrega();
        return;
    }
    ProgressBar1->setVisible(false);
    // The success message is for the physical count; after a fiscal one the reloaded list is the
    // only sign given here.
    if (!fiscal)
        Dialogs::information(QStringLiteral("Contagem atualizada com sucesso!!!"), QStringLiteral("Informação"));
    Carrega();
}

// ---------------------------------------------------------------------------

TfrmDigitaContagem::TfrmDigitaContagem(Tipo tipo, int codinvent, QWidget *owner) : TfrmModelo(owner), m_tipo(tipo)
{
    setObjectName(QStringLiteral("frmDigitaContagem"));
    setWindowTitle(QStringLiteral("Digitação do Inventário"));
    resize(820, 560);

    lblInventario = new QLabel(QStringLiteral("Não há inventário selecionado"), Panel1);
    lblInventario->setObjectName(QStringLiteral("lblInventario"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(lblInventario, 1);
    top->addWidget(btnSair);
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);

    PageControl1 = new QTabWidget(Panel2);
    auto *digitacao = new QWidget(PageControl1);
    // The physical count has a first page from which another open count can be chosen without
    // leaving the window; the fiscal one stays with the count it was opened with. The typing page
    // is added after it, so it is the last tab in both cases, and escolhe relies on that.
    if (tipo == Tipo::Fisico) {
        auto *inventarios = new QWidget(PageControl1);
        gradeInventarios = new GradeLista(inventarios);
        gradeInventarios->setObjectName(QStringLiteral("DBGrid4"));
        gradeInventarios->setColunas(colunasContagens(true));
        auto *l = new QVBoxLayout(inventarios);
        l->addWidget(gradeInventarios);
        PageControl1->addTab(inventarios, QStringLiteral("Inventários"));
        // The table is written out because this page exists for the physical count alone.
        gradeInventarios->carregaOuAvisa(QStringLiteral("SELECT * FROM cadinventario WHERE atualizado = 'N' ORDER BY codinvent"));
        // A double click chooses; Enter does nothing here.
        connect(gradeInventarios, &QAbstractItemView::doubleClicked, this, [this] {
            const QSqlRecord r = gradeInventarios->registroAtual();
            if (!r.isEmpty())
                escolhe(r.value(QStringLiteral("codinvent")).toInt());
        });
    }
    PageControl1->addTab(digitacao, QStringLiteral("Digitação"));
    PageControl1->setCurrentWidget(digitacao);

    auto *form = new QGridLayout();
    // Builds one labelled number field on the given grid row. It starts at "0", the same text the
    // exit handlers put in an emptied field. The label is the field's buddy and also names it for
    // the number checks.
    const auto edit = [&](const char *nome, const QString &rotulo, int linha) {
        auto *e = new QLineEdit(QStringLiteral("0"), digitacao);
        e->setObjectName(QLatin1String(nome));
        NomeiaCampoNumero(e, rotulo);
        auto *l = new QLabel(rotulo, digitacao);
        l->setBuddy(e);
        form->addWidget(l, linha, 0);
        form->addWidget(e, linha, 1);
        return e;
    };
    edtCod = edit("edtCod", QStringLiteral("Cód. Produto:"), 0);
    lblDescricao = new QLabel(digitacao);
    lblEstoque = new QLabel(digitacao);
    form->addWidget(lblDescricao, 0, 2);
    form->addWidget(lblEstoque, 0, 3);
    edtQt = edit("edtQt", QStringLiteral("Quantidade..:"), 1);
    edtFunc = edit("edtFunc", QStringLiteral("Contador.....:"), 2);
    lblNome = new QLabel(digitacao);
    form->addWidget(lblNome, 2, 2);
    InstalaFiltroNumero(edtCod);
    InstalaFiltroNumero(edtFunc);
    InstalaFiltroQuantidade(edtQt);
    btnInserir = new QPushButton(QStringLiteral("Inserir"), digitacao);
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    // It starts disabled; habilita turns it on once a product and a counter have been found.
    btnInserir->setEnabled(false);
    form->addWidget(btnInserir, 1, 3);
    lblQt = new QLabel(QStringLiteral("Qtde. Itens..: 0"), digitacao);
    lblQt->setObjectName(QStringLiteral("lblQt"));
    form->addWidget(lblQt, 2, 3);
    form->setColumnStretch(2, 1);

    DBGrid3 = new GradeLista(digitacao);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setColunas({{QStringLiteral("codprod"), QStringLiteral("Código")},
                         {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                         {QStringLiteral("codinvent"), QStringLiteral("Inventário")},
                         {QStringLiteral("qt"), QStringLiteral("Contagem"), QStringLiteral("#,##0.###")},
                         {QStringLiteral("nome"), QStringLiteral("Contador")}});
    PopupMenu1 = new QMenu(DBGrid3);
    ExcluirItem1 = PopupMenu1->addAction(QStringLiteral("Excluir Item"));
    ExcluirItem1->setObjectName(QStringLiteral("ExcluirItem1"));
    menuDaGrade(DBGrid3, PopupMenu1);
    auto *l = new QVBoxLayout(digitacao);
    l->addLayout(form);
    l->addWidget(DBGrid3, 1);
    auto *body = new QVBoxLayout(Panel2);
    body->addWidget(PageControl1);

    // Each field is checked when it is left, not at every key, so the searches in the database run
    // once per entry.
    AoSairDoCampo(edtCod, [this](QWidget *) { edtCodExit(); });
    AoSairDoCampo(edtFunc, [this](QWidget *) { edtFuncExit(); });
    AoSairDoCampo(edtQt, [this](QWidget *) { edtQtExit(); });
    connect(btnInserir, &QPushButton::clicked, this, [this] { btnInserirClick(); });
    connect(ExcluirItem1, &QAction::triggered, this, [this] { ExcluirItem1Click(); });

    // Looks up the counter "0" the field starts with, so someone who does not identify the counter
    // can type right away if that code is registered. It writes to lblNome and btnInserir, so it
    // must run after both are created.
    edtFuncExit();
    // Without a code the window opens with no count chosen: the label keeps its first text and
    // btnInserirClick refuses to insert.
    if (codinvent > 0)
        escolhe(codinvent);
}

// The header is read before anything changes, so a code that is not found leaves the former choice
// and its lines in place. The typing page is the last tab: index 1 of two in the physical count,
// index 0 in the fiscal one.
void TfrmDigitaContagem::escolhe(int codinvent)
{
    const QSqlRecord cab = Contagem::Cabecalho(m_tipo, codinvent);
    if (cab.isEmpty())
        return;
    m_codinvent = codinvent;
    lblInventario->setText(QStringLiteral("O inventário selecionado é ") + QString::number(codinvent) + QStringLiteral(" de ")
                           + dataBr(cab.value(QStringLiteral("dtinvent"))));
    PageControl1->setCurrentIndex(PageControl1->count() - 1);
    carregaLinhas();
}

void TfrmDigitaContagem::carregaLinhas()
{
    if (m_codinvent <= 0) {
        DBGrid3->limpa();
    } else {
        // The list takes every item of the count, in typing order; the count's code is bound to
        // the query's parameter.
        DBGrid3->carregaOuAvisa(Contagem::SqlLinhas(m_tipo, Contagem::Filtro::Todos, true), {m_codinvent});
    }
    // The number shown is the number of lines in the grid, not the sum of the quantities: two
    // products with 10 units each show 2.
    lblQt->setText(QStringLiteral("Qtde. Itens..: ") + QString::number(DBGrid3->quantidade()));
}

// The two limits differ because 0 means "no product" but is a valid counter; a missing counter is
// -1. With product 15 and counter 0 the button is enabled.
void TfrmDigitaContagem::habilita() { btnInserir->setEnabled(m_produto > 0 && m_funcionario >= 0); }

// Turns the typed code into m_produto, its description and its stock. A code that is not found
// clears the three and offers the search window.
void TfrmDigitaContagem::edtCodExit()
{
    if (edtCod->text().trimmed().isEmpty())
        edtCod->setText(QStringLiteral("0"));
    bool ok = false;
    const qint64 cod = ParseInteiro(edtCod->text(), &ok);
    // A text that is not a whole number skips the query and is treated as a product not found. The
    // condition on revenda is the same one the search window uses, so a product picked there is
    // also accepted here.
    const auto p = ok ? Db::first(QStringLiteral("SELECT codprod, descricao, qtestoque FROM cadprod WHERE codprod = ? AND revenda = 'S'"),
                                  {cod})
                      : std::nullopt;
    if (!p) {
        // The old product is dropped before the question is asked; otherwise the button could
        // still insert the former product under the new code.
        m_produto = 0;
        lblDescricao->clear();
        lblEstoque->clear();
        habilita();
        if (!m_procurando
            && Dialogs::question(QStringLiteral("Não foi encontrado esse produto. Deseja procurá-lo em uma lista?"))) {
            // The flag is set while the search is open, because the callback calls edtCodExit
            // again and the focus may leave the field meanwhile. A second failure then just clears
            // the labels, without asking the question again on top of the search. Both fields
            // share the flag.
            m_procurando = true;
            TfrmProcContagem proc(TfrmProcContagem::Alvo::Produto, this);
            proc.setCallback([this](const QVariant &c) {
                edtCod->setText(c.toString());
                edtCodExit();
            });
            proc.exec();
            m_procurando = false;
        }
        return;
    }
    m_produto = p->value(0).toInt();
    lblDescricao->setText(p->value(1).toString());
    lblEstoque->setText(FormatFloat(QStringLiteral("#,##0.###"), p->value(2).toDouble()));
    habilita();
}

// Works as edtCodExit does, for the counter. Not found is -1 here, since 0 can be a real code.
void TfrmDigitaContagem::edtFuncExit()
{
    if (edtFunc->text().trimmed().isEmpty())
        edtFunc->setText(QStringLiteral("0"));
    bool ok = false;
    const qint64 cod = ParseInteiro(edtFunc->text(), &ok);
    const auto f = ok ? Db::first(QStringLiteral("SELECT codfunc, nome FROM cadfunc WHERE codfunc = ?"), {cod}) : std::nullopt;
    if (!f) {
        m_funcionario = -1;
        lblNome->clear();
        habilita();
        // At opening the counter 0 may be missing: no question then.
        if (isVisible() && !m_procurando
            && Dialogs::question(QStringLiteral("Não foi encontrado esse funcionário. Deseja procurá-lo em uma lista?"))) {
            // Same guard as in the product search: it keeps the nested call made by the callback
            // from opening a second question.
            m_procurando = true;
            TfrmProcContagem proc(TfrmProcContagem::Alvo::Funcionario, this);
            proc.setCallback([this](const QVariant &c) {
                edtFunc->setText(c.toString());
                edtFuncExit();
            });
            proc.exec();
            m_procurando = false;
        }
        return;
    }
    m_funcionario = f->value(0).toInt();
    lblNome->setText(f->value(1).toString());
    habilita();
}

// Called when the field is left and once more by btnInserirClick.
void TfrmDigitaContagem::edtQtExit()
{
    // An empty quantity is one unit in the fiscal count, none in the physical.
    if (edtQt->text().trimmed().isEmpty())
        edtQt->setText(m_tipo == Tipo::Fiscal ? QStringLiteral("1") : QStringLiteral("0"));
}

// Checks the quantity, then the chosen count, and hands the item to Contagem::InsereItem. The grid
// is reloaded after success, so the new line and the number of items come from the database.
void TfrmDigitaContagem::btnInserirClick()
{
    // Disabled at once, so a second click cannot insert the same item twice. On the paths that do
    // not enable it again below, it comes back through habilita when the product or counter field
    // is next left.
    btnInserir->setEnabled(false);
    // Fills an empty quantity here too, in case the click arrives without the field having been
    // left.
    edtQtExit();
    const LeituraNumero lido = LeQuantidade(edtQt->text(), QStringLiteral("Quantidade"));
    const double qt = lido.valor;
    if (!lido.ok || lido.vazio) {
        // The reader can fail with its own message, or succeed with an empty value; the second
        // case has no message, so one is given here.
        Dialogs::warning(lido.ok ? QStringLiteral("A quantidade digitada não é um número válido.") : lido.mensagem);
        // Product and counter are still good at this point, so the user can correct the number and
        // insert again without passing through the other fields.
        btnInserir->setEnabled(true);
        edtQt->setFocus();
        return;
    }
    if (m_codinvent <= 0) {
        Dialogs::warning(QStringLiteral("Não há inventário selecionado"));
        return;
    }
    try {
        Contagem::InsereItem(m_tipo, m_codinvent, {m_produto, qt, m_funcionario});
    } catch (const Contagem::Recusa &e) {
        // The duplicate is recognised by the exact text of the refusal. If that text changes in
        // Contagem, it must change here as well, or the existing line will no longer be selected
        // and the message will appear as a warning.
        if (e.mensagem() == QLatin1String("Já existe este item digitado no inventário")) {
            Dialogs::information(e.mensagem());
            // Moves the grid to the line already typed for this product. The position in registros
            // is used as the row of the model: a match at position 3 selects row 3, so both must
            // keep the same order.
            const auto &regs = DBGrid3->modelo()->registros();
            for (int i = 0; i < regs.size(); ++i)
                if (regs.at(i).value(QStringLiteral("codprod")).toInt() == m_produto)
                    DBGrid3->setCurrentIndex(DBGrid3->model()->index(i, 0));
        } else {
            Dialogs::warning(e.mensagem());
        }
        return;
    }
    carregaLinhas();
    // Returns to the code with its text selected, so the next code typed replaces it and the items
    // can be entered one after another from the keyboard.
    edtCod->setFocus();
    edtCod->selectAll();
}

void TfrmDigitaContagem::ExcluirItem1Click()
{
    const QSqlRecord r = DBGrid3->registroAtual();
    if (r.isEmpty() || !Dialogs::question(QStringLiteral("Deseja realmente excluir esse item?")))
        return;
    try {
        // An item is identified by its product within the count, which is why one product cannot
        // have two lines.
        Contagem::ExcluiItem(m_tipo, m_codinvent, r.value(QStringLiteral("codprod")).toInt());
    } catch (const Contagem::Recusa &e) {
        Dialogs::warning(e.mensagem());
    }
    // Reloaded after a refusal too, so the grid and the number of items follow the table whatever
    // happened.
    carregaLinhas();
}

// ---------------------------------------------------------------------------

TfrmProcContagem::TfrmProcContagem(Alvo alvo, QWidget *owner) : SearchDialog(owner)
{
    // One class sets up the shared search dialog for either table. The value chosen reaches the
    // typing window through its callback as a code, which is looked up again there.
    if (alvo == Alvo::Produto) {
        setObjectName(QStringLiteral("frmProcProdInventario"));
        setWindowTitle(QStringLiteral("Procura Produto"));
        setPrompt(QStringLiteral("Digite o nome do produto desejado:"));
        setTable(QStringLiteral("cadprod"), QStringLiteral("codprod"));
        addColumn(QStringLiteral("codprod"), QStringLiteral("Código"));
        addColumn(QStringLiteral("ean13"), QStringLiteral("Código de Barras"));
        addColumn(QStringLiteral("Referencia"), QStringLiteral("Referência"));
        addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
        addSearchColumn(QStringLiteral("descricao"));
        // Must agree with the condition in edtCodExit; a wider list here would offer products that
        // the typing then rejects.
        setFilter(QStringLiteral("revenda = 'S'"));
    } else {
        setObjectName(QStringLiteral("frmProcFuncInventario"));
        setWindowTitle(QStringLiteral("Procura Funcionário"));
        setPrompt(QStringLiteral("Digite o nome do funcionário desejado:"));
        setTable(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
        addColumn(QStringLiteral("codfunc"), QStringLiteral("Código"));
        addColumn(QStringLiteral("nome"), QStringLiteral("Descrição"));
        addSearchColumn(QStringLiteral("nome"));
    }
}

// ---------------------------------------------------------------------------

TfrmRelacaoContagem::TfrmRelacaoContagem(Tipo tipo, int codinvent, QWidget *owner) : TfrmModelo(owner), m_tipo(tipo)
{
    const bool fiscal = tipo == Tipo::Fiscal;
    setObjectName(QStringLiteral("frmRelacaoContagem"));
    setWindowTitle(fiscal ? QStringLiteral("Relação de Digitação de Inventário")
                          : QStringLiteral("Relatório de Contagem do Inventário"));
    resize(900, 560);

    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(btnImprimir);
    top->addStretch(1);
    top->addWidget(btnSair);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);

    PageControl1 = new QTabWidget(Panel2);
    // The physical report can switch between counts on a first page, which lists the updated ones
    // as well. The fiscal report shows just the count it was opened with.
    if (!fiscal) {
        auto *aba = new QWidget(PageControl1);
        DBGrid1 = new GradeLista(aba);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid1->setColunas(colunasContagens(true, true));
        auto *l = new QVBoxLayout(aba);
        l->addWidget(DBGrid1);
        PageControl1->addTab(aba, QStringLiteral("Inventário"));
        DBGrid1->carregaOuAvisa(QStringLiteral("SELECT * FROM cadinventario ORDER BY codinvent"));
        connect(DBGrid1, &GradeLista::escolhido, this,
                [this](const QSqlRecord &r) { escolhe(r.value(QStringLiteral("codinvent")).toInt()); });
    }
    auto *lista = new QWidget(PageControl1);
    PageControl1->addTab(lista, fiscal ? QStringLiteral("Dados do Inventário") : QStringLiteral("Listagem"));
    lblInventario = new QLabel(QStringLiteral("Dados do Inventário:"), lista);
    auto *grupo = new QGroupBox(QStringLiteral("Mostrar Somente"), lista);
    rbTodos = new QRadioButton(QStringLiteral("Todos"), grupo);
    rbNegativos = new QRadioButton(QStringLiteral("Negativos"), grupo);
    rbPositivos = new QRadioButton(QStringLiteral("Positivos"), grupo);
    rbSemDiferenca = new QRadioButton(QStringLiteral("Sem Diferença"), grupo);
    // Checked before the signals are connected, so building the window does not set off a load
    // while the other widgets are still missing.
    rbTodos->setChecked(true);
    auto *g = new QHBoxLayout(grupo);
    for (QRadioButton *b : {rbTodos, rbNegativos, rbPositivos, rbSemDiferenca}) {
        g->addWidget(b);
        // Changing the option makes two buttons emit toggled, the one going off and the one going
        // on. Reacting to the second alone gives one reload per change.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RadioGroup1Click();
        });
    }
    CheckBox1 = new QCheckBox(QStringLiteral("Ordem da Digitação"), lista);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Hidden in the physical count, where it stays unchecked, so SqlLinhas receives false there.
    CheckBox1->setVisible(fiscal);
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { RadioGroup1Click(); });
    DBGrid3 = new GradeLista(lista);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    QList<ColunaLista> cols{{QStringLiteral("codprod"), QStringLiteral("Código")}};
    if (!fiscal)
        cols << ColunaLista{QStringLiteral("referencia"), QStringLiteral("Referencia")};
    cols << ColunaLista{QStringLiteral("descricao"), QStringLiteral("Descrição")}
         << ColunaLista{QStringLiteral("pcusto"), QStringLiteral("Vl.Custo"), QStringLiteral("##,##0.00")}
         << ColunaLista{QStringLiteral("qtantestoque"), QStringLiteral("Estoque"), QStringLiteral("#,##0.###")}
         << ColunaLista{QStringLiteral("qt"), QStringLiteral("Contagem"), QStringLiteral("#,##0.###")}
         << ColunaLista{QStringLiteral("diferenca"), QStringLiteral("Diferença"), QStringLiteral("#,##0.###")}
         << ColunaLista{QStringLiteral("vldiferenca"), QStringLiteral("Vl Diferença"), QStringLiteral("##,##0.00")}
         << ColunaLista{QStringLiteral("nome"), QStringLiteral("Contador")};
    DBGrid3->setColunas(cols);
    lblTotal = new QLabel(QStringLiteral("Total da Diferença:"), lista);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    auto *l = new QVBoxLayout(lista);
    auto *h = new QHBoxLayout();
    h->addWidget(lblInventario);
    h->addWidget(grupo);
    h->addWidget(CheckBox1);
    h->addStretch(1);
    l->addLayout(h);
    l->addWidget(DBGrid3, 1);
    l->addWidget(lblTotal);
    auto *body = new QVBoxLayout(Panel2);
    body->addWidget(PageControl1);
    if (codinvent > 0)
        escolhe(codinvent);
}

Contagem::Filtro TfrmRelacaoContagem::filtro() const
{
    if (rbNegativos->isChecked())
        return Contagem::Filtro::Negativos;
    if (rbPositivos->isChecked())
        return Contagem::Filtro::Positivos;
    if (rbSemDiferenca->isChecked())
        return Contagem::Filtro::SemDiferenca;
    return Contagem::Filtro::Todos;
}

// Keeps the code and the date of the count for the printing. A count without a header changes
// nothing. The listing is the last tab in both kinds.
void TfrmRelacaoContagem::escolhe(int codinvent)
{
    const QSqlRecord cab = Contagem::Cabecalho(m_tipo, codinvent);
    if (cab.isEmpty())
        return;
    m_codinvent = codinvent;
    m_data = cab.value(QStringLiteral("dtinvent")).toDate();
    lblInventario->setText(QStringLiteral("Dados do Inventário: ") + QString::number(codinvent));
    PageControl1->setCurrentIndex(PageControl1->count() - 1);
    RadioGroup1Click();
}

// The grid and the total are read with the same filter, so the total always belongs to the lines
// shown. It runs for each option, for the typing order, when a count is chosen and before
// printing.
void TfrmRelacaoContagem::RadioGroup1Click()
{
    if (m_codinvent <= 0)
        return;
    const Contagem::Filtro f = filtro();
    DBGrid3->carregaOuAvisa(Contagem::SqlLinhas(m_tipo, f, CheckBox1->isChecked()), {m_codinvent});
    m_total = Contagem::TotalDiferenca(m_tipo, m_codinvent, f);
    // An invalid total leaves the label without a number; the printed report shows it as zero.
    lblTotal->setText(QStringLiteral("Total da Diferença: ")
                      + (m_total.isValid() ? FormatFloat(QStringLiteral("##,##0.00"), m_total.toDouble()) : QString()));
}

void TfrmRelacaoContagem::btnImprimirClick()
{
    if (m_codinvent <= 0)
        return;
    // Reads the lines and the total again, so the paper shows the items as they are now and both
    // come from the same filter.
    RadioGroup1Click();
    const bool fiscal = m_tipo == Tipo::Fiscal;
    const QString codigo = QString::number(m_codinvent);
    const QString data = m_data.toString(QStringLiteral("dd/MM/yyyy"));
    TextPrinter tp;
    tp.setTitle(fiscal ? QStringLiteral("Relação de Digitação do Inventário") : QStringLiteral("Relação de Contagem do Inventário"));
    tp.setSemAcento(true);
    const TextStyle p17{17};
    const TextStyle negrito12{12, true};
    QString filtroTexto;
    switch (filtro()) {
    case Contagem::Filtro::Todos:
        filtroTexto = QStringLiteral("Filtro: TODOS");
        break;
    case Contagem::Filtro::Negativos:
        filtroTexto = QStringLiteral("Filtro: NEGATIVO");
        break;
    case Contagem::Filtro::Positivos:
        filtroTexto = QStringLiteral("Filtro: POSITIVOS");
        break;
    case Contagem::Filtro::SemDiferenca:
        filtroTexto = QStringLiteral("Filtro: SEM DIFERENÇA");
        break;
    }
    const QString tracejada(96, QLatin1Char('-'));
    // Draws the headings of each page. It holds references to the local texts and styles above, so
    // they must stay alive until the printing is closed at the end of this method.
    tp.setPageStart([&](int pagina) {
        if (fiscal) {
            tp.impc(1, 48, QStringLiteral("Relação de Digitação do Inventário - ") + codigo, negrito12);
            tp.impc(2, 48, QStringLiteral("Data: ") + data, negrito12);
            tp.impf(4, 1, QStringLiteral("Cod. Prod"), p17);
            tp.impf(4, 10, QStringLiteral("Descricao"), p17);
            // Cost from 47: from 50 its mask's width at 17 cpi ends past 55,
            // where a stock of 99999,999 ending at 60 begins.
            tp.impf(4, 47, QStringLiteral("Custo"), p17);
            tp.impf(4, 60, QStringLiteral("Estoque"), p17);
            tp.impf(4, 70, QStringLiteral("Qtde"), p17);
            tp.impf(4, 80, QStringLiteral("Diferença"), p17);
            // From 88: 12 characters at 17 cpi from 90 end past 96.
            tp.impf(4, 88, QStringLiteral("Vl.Diferenca"), p17);
        } else {
            tp.impc(1, 48, QStringLiteral("Relação de Contagem do inventário: Nº ") + codigo + QStringLiteral(" de ") + data,
                    TextStyle{0, true});
            tp.impc(2, 48, filtroTexto);
            tp.impd(2, 96, QStringLiteral("   Página: ") + QString::number(pagina) + QStringLiteral(" de &page&"), TextStyle{12});
            tp.impd(3, 96,
                    QStringLiteral("   Impresso em: ") + Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                        + QStringLiteral(" por ") + Session::NomeUsuario,
                    TextStyle{20});
            tp.impf(4, 1, QStringLiteral("Código"), p17);
            tp.impf(4, 10, QStringLiteral("Referencia"), p17);
            tp.impf(4, 20, QStringLiteral("Descrição"), p17);
            tp.impd(4, 60, QStringLiteral("Estoque"), p17);
            tp.impd(4, 70, QStringLiteral("Contagem"), p17);
            tp.impf(4, 77, QStringLiteral("Diferença"), p17);
            tp.impf(4, 87, QStringLiteral("Vl. Diferença"), p17);
            tp.impf(5, 1, tracejada, p17);
        }
    });
    tp.abrir();
    // The headings take rows 1 to 4 in the fiscal report and 1 to 5 in the physical one, whose
    // dashed line is on row 5. The items start right below: 60 rows fit a fiscal page (5 to 64)
    // and 58 a physical one (6 to 63).
    const int inicio = fiscal ? 5 : 6;
    const int limite = fiscal ? 64 : 63;
    int linha = inicio;
    const auto qtd = [](const QVariant &v) { return FormatFloat(QStringLiteral("0.###"), v.toDouble()); };
    // Prints the records the grid holds, so the filter and order on the screen are those on the
    // paper.
    for (const QSqlRecord &r : DBGrid3->modelo()->registros()) {
        // Tested before a line is printed, not after: 60 fiscal items fill one page exactly, and
        // the 61st opens the next. A full last page therefore does not start a new one by itself.
        if (linha > limite) {
            tp.novapagina();
            linha = inicio;
        }
        tp.impf(linha, 1, r.value(QStringLiteral("codprod")).toString(), p17);
        if (fiscal) {
            tp.impf(linha, 10, CortaEmColunas(r.value(QStringLiteral("descricao")).toString(), 40), p17);
            // The unit cost with the decimals it holds (an average cost).
            tp.impval(linha, 47, QStringLiteral("##,##0.00"),
                      FormatarPreco(QStringLiteral("##,##0.00"), r.value(QStringLiteral("pcusto")).toDouble()), p17);
        } else {
            // The cuts keep the texts inside their columns. At 17 cpi a character takes about
            // 10/17 of a column: 9 characters from column 10 end near 15, before the description
            // at 20, and 40 from there end near 44, before the stock that ends at 60.
            tp.impf(linha, 10, CortaEmColunas(r.value(QStringLiteral("referencia")).toString(), 9), p17);
            tp.impf(linha, 20, CortaEmColunas(r.value(QStringLiteral("descricao")).toString(), 40), p17);
        }
        tp.impd(linha, 60, qtd(r.value(QStringLiteral("qtantestoque"))), p17);
        tp.impd(linha, 70, qtd(r.value(QStringLiteral("qt"))), p17);
        tp.impd(linha, 80, qtd(r.value(QStringLiteral("diferenca"))), p17);
        tp.impval(linha, 90, QStringLiteral("##,##0.00"), r.value(QStringLiteral("vldiferenca")).toDouble(), p17);
        ++linha;
    }
    // Leaves a blank row and then keeps the closing lines together. The physical summary takes
    // three rows, so with the limit of 63 it can start at 61 at the latest; from 62 on it goes to
    // a new page.
    ++linha;
    if (linha > limite - 2) {
        tp.novapagina();
        linha = inicio;
    }
    // Without a valid total the report prints zero.
    const double total = m_total.isValid() ? m_total.toDouble() : 0.0;
    if (fiscal) {
        tp.imp(linha, 1, LinhaTracejada);
        ++linha;
        tp.imp(linha, 1, QStringLiteral("Total Diferença:"));
        tp.impval(linha, 30, QStringLiteral("##,##0.00"), total, TextStyle{0, true});
    } else {
        tp.impf(linha, 1, QStringLiteral("Resumo"), TextStyle{0, true});
        tp.impf(linha + 1, 1, QStringLiteral("Qt. Itens:"), TextStyle{12});
        // The number of lines printed, not the sum of the quantities counted.
        tp.impval(linha + 1, 30, QStringLiteral("00"), DBGrid3->quantidade(), negrito12);
        tp.impf(linha + 2, 1, QStringLiteral("Vl. Diferença:"), TextStyle{12});
        tp.impval(linha + 2, 30, QStringLiteral("##,##0.00"), total, negrito12);
    }
    tp.fechar();
}

// ---------------------------------------------------------------------------

TfrmRelInventario::TfrmRelInventario(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRelInventario"));
    setWindowTitle(QStringLiteral("Relação de Inventário"));
    resize(820, 560);
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(btnImprimir);
    top->addStretch(1);
    top->addWidget(btnSair);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);

    DBLookupComboBox1 = new QComboBox(Panel2);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    // Each entry shows the department's name and carries its code as data, which Carrega binds to
    // the query.
    for (const QSqlRecord &d : Db::rows(QStringLiteral("SELECT coddepto, departamento FROM caddepartamento ORDER BY departamento")))
        DBLookupComboBox1->addItem(d.value(1).toString(), d.value(0));
    // Builds a yes/no question and returns its box; the two buttons go into the members passed by
    // reference. Each pair has its own box, so answering one question does not uncheck the other.
    const auto grupo = [&](const QString &titulo, QRadioButton *&sim, QRadioButton *&nao) {
        auto *g = new QGroupBox(titulo, Panel2);
        sim = new QRadioButton(QStringLiteral("Sim"), g);
        nao = new QRadioButton(QStringLiteral("Não"), g);
        auto *l = new QHBoxLayout(g);
        l->addWidget(sim);
        l->addWidget(nao);
        return g;
    };
    auto *gEstoque = grupo(QStringLiteral("Somente itens com estoque?"), rgEstoqueSim, rgEstoqueNao);
    auto *gFora = grupo(QStringLiteral("Incluir intens fora de linha?"), rgForaLinhaSim, rgForaLinhaNao);
    // The defaults are set before the connections below, so the first load happens once, at the
    // end of the constructor.
    rgEstoqueSim->setChecked(true);
    rgForaLinhaNao->setChecked(true);
    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("secao"), QStringLiteral("Seção")},
                         {QStringLiteral("codprod"), QStringLiteral("Código")},
                         {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                         {QStringLiteral("qtestoque"), QStringLiteral("Estoque"), QStringLiteral("#,##0.###")}});
    auto *body = new QVBoxLayout(Panel2);
    auto *h = new QHBoxLayout();
    h->addWidget(new QLabel(QStringLiteral("Selecione o Departamento dos produtos desejados:"), Panel2));
    h->addWidget(DBLookupComboBox1, 1);
    h->addWidget(gEstoque);
    h->addWidget(gFora);
    body->addLayout(h);
    body->addWidget(DBGrid1, 1);
    // activated comes from the user's choice, not from filling the list, and it also comes when
    // the same department is picked again, which serves to refresh the grid.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { Carrega(); });
    for (QRadioButton *b : {rgEstoqueSim, rgEstoqueNao, rgForaLinhaSim, rgForaLinhaNao})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Carrega();
        });
    // Qt selects the first entry added to an empty list, so the window opens with the first
    // department in alphabetical order already loaded.
    Carrega();
}

// A product reaches its department through its section, and the joins leave out products without
// one. "Somente itens com estoque" keeps quantities above zero: of stocks 5, 0 and -2 just the
// first stays. The order by section is also what the printed groups depend on.
void TfrmRelInventario::Carrega()
{
    QString sql = QStringLiteral("SELECT p.codprod, p.descricao, p.qtestoque, d.coddepto, d.departamento, s.codsecao, s.secao"
                                 " FROM cadprod p JOIN cadsecao s ON s.codsecao = p.codsecao"
                                 " JOIN caddepartamento d ON d.coddepto = s.coddepto WHERE s.coddepto = ?");
    if (rgEstoqueSim->isChecked())
        sql += QStringLiteral(" AND p.qtestoque > 0");
    if (rgForaLinhaNao->isChecked())
        sql += QStringLiteral(" AND p.foradelinha = 'N'");
    sql += QStringLiteral(" ORDER BY s.secao, p.descricao");
    DBGrid1->carregaOuAvisa(sql, {DBLookupComboBox1->currentData()});
}

void TfrmRelInventario::btnImprimirClick()
{
    // Reads the products again, so the sheet follows the current department and answers even if
    // the stock changed since the grid was loaded.
    Carrega();
    GraphicReport r;
    r.setTitle(QStringLiteral("Relação de Inventário"));
    r.setSubtitles({QStringLiteral("Impresso em: ") + Clock::today().toString(QStringLiteral("dd/MM/yyyy"))});
    r.setGroupLabel(QStringLiteral("Seção: "));
    // Counting sheets: a section's head and its products, no counts under them.
    r.setClosingLines({});
    r.setColumns({ReportColumn::fixedWidth(QStringLiteral("Código"), Qt::AlignRight), ReportColumn{QStringLiteral("Produto"), 100},
                  ReportColumn{QStringLiteral("Qtde."), 30}});
    // The quantity goes out empty, to be filled in by hand, and the stock in the grid is not
    // printed. The section's name is the group of each row; as Carrega sorts by it, the products
    // of a section come together under one heading.
    for (const QSqlRecord &p : DBGrid1->modelo()->registros())
        r.addRow({p.value(QStringLiteral("codprod")), p.value(QStringLiteral("descricao")), QString()},
                 p.value(QStringLiteral("secao")).toString());
    r.showPreview(this);
}
