/*
 * Shows the accounting plan as a chain of modal dialogs, one per level, and prints the whole tree
 * as a text report. A double click passes the row's code and description to the next dialog, which
 * lists the accounts whose parent column holds that code. Levels 1 to 4 share one base dialog, and
 * NivelConta supplies the table and column names that differ between them. New accounts and
 * changed descriptions go through an editing panel to IncluiContaContabil or
 * AlteraDescricaoContaContabil, whose refusals arrive as Recusa exceptions and are shown as
 * warnings. The list is reloaded after a save or a cancel.
 */
#include "tfrmcadcontacontabil.h"

#include "listasimples.h"
#include "planocontas.h"
#include "recusa.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/textpage.h"
#include "shell/session.h"
#include "shell/fieldbinding.h"
#include "shell/searchdialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

TfrmCadContaContabil::TfrmCadContaContabil(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCadContaContabil"));
    setWindowTitle(QStringLiteral("Cadastro de Conta Contábil"));
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Plano de Contas"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(btnImprimir);
    top->addStretch(1);
    top->addWidget(btnSair);

    m_lista = new SearchList(Panel2);
    m_lista->setTable(QStringLiteral("CadContaContabil"), QStringLiteral("CodConta"));
    m_lista->addColumn(QStringLiteral("CodConta"), QStringLiteral("Código"));
    m_lista->addColumn(QStringLiteral("Descricao"), QStringLiteral("Descrição"));
    m_lista->addSearchColumn(QStringLiteral("Descricao"));
    m_lista->sortBy(QStringLiteral("CodConta"), true);
    DBGrid1 = m_lista->DBGrid1;
    ColocaListaSemPesquisa(m_lista, Panel2, new QVBoxLayout(Panel2));

    // The signals are connected before the first refresh below, so a failure signalled during that
    // load already has a handler to show it.
    connect(m_lista, &SearchList::activated, this, [this] { DBGrid1DblClick(); });
    connect(m_lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    m_lista->refresh();
}

// Prints the tree depth first: each top-level account is followed by its descendants before the
// next one starts. The lambdas share linha, the next body line to print on, and capture local
// variables by reference, so they must not outlive this call.
void TfrmCadContaContabil::btnImprimirClick()
{
    TextPrinter rd;
    rd.setTitle(QStringLiteral("Plano de Contas"));
    rd.setSemAcento(true);
    // Read once, so that the header shows the same date and time on each page even when the
    // printing takes a while.
    const QDateTime agora = Clock::now();
    rd.setPageStart([&](int pagina) {
        TextStyle expandido;
        expandido.expanded = true;
        rd.impc(2, 45, QStringLiteral("Plano de Contas"), expandido);
        rd.impc(3, 45, QStringLiteral("Emitido em ") + agora.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" as ")
                           + agora.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" por ") + Session::NomeUsuario);
        // On the title's line: the centred "Emitido" line takes up to column
        // 89 with a 50-character login, so at its end it met the page number.
        rd.impd(2, 90, QStringLiteral("Página: %1 de &page&").arg(pagina));
        rd.imp(4, 1, QString(96, QLatin1Char('-')));
    });
    rd.abrir();
    int linha = 5;
    const auto avanca = [&](int passos) {
        linha += passos;
        if (linha > 62) {
            rd.novapagina();
            linha = 5;
        }
    };
    // Each account, a blank line, its children one level further right, and
    // a blank line after the last of them.
    std::function<void(int, const QString &, const QString &)> imprime = [&](int nivel, const QString &codigo,
                                                                              const QString &descricao) {
        TextStyle estilo;
        estilo.bold = nivel == 0;
        // One print column per level, 0 to 4. The recursion stops at level 4, so the index stays
        // within these five entries; a deeper plan would need another column here and a new limit
        // below.
        static const int colunas[] = {1, 5, 10, 15, 20};
        rd.impf(linha, colunas[nivel], codigo + QStringLiteral(" - ") + descricao, estilo);
        if (nivel < 4) {
            const NivelContaContabil &n = NivelConta(nivel + 1);
            // Table and column names cannot be bound as query parameters, so they pass through
            // checkedName and are put into the text, while the parent code is bound. The rows are
            // a complete list before the recursion runs its own queries.
            const QList<QSqlRecord> filhos =
                Db::rows(QStringLiteral("SELECT %1, Descricao FROM %2 WHERE %3 = ? ORDER BY %1")
                             .arg(Db::checkedName(QLatin1String(n.colunaCodigo)), Db::checkedName(QLatin1String(n.tabela)),
                                  Db::checkedName(QLatin1String(n.colunaPai))),
                         {codigo});
            if (!filhos.isEmpty()) {
                avanca(2);
                for (const QSqlRecord &f : filhos)
                    imprime(nivel + 1, f.value(0).toString(), f.value(1).toString());
            }
        }
        // Runs for a leaf as well as for a parent. After a leaf it moves to the next line; after a
        // parent, whose last child has already moved down once, it leaves the blank line.
        avanca(1);
    };
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT CodConta, Descricao FROM CadContaContabil ORDER BY CodConta")))
        imprime(0, r.value(0).toString(), r.value(1).toString());
    rd.fechar();
}

void TfrmCadContaContabil::DBGrid1DblClick()
{
    // Without a current row, as in an empty list, there is no parent code to open the next level
    // with.
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return;
    TfrmCadContaContabilN1 tela(m_lista->keyAt(i.row()).toString(),
                                m_lista->valueAt(i.row(), QStringLiteral("Descricao")).toString(), this);
    tela.exec();
}

// Builds the dialog for one level under one parent. The parent code is fixed for the dialog's
// life: it filters the list here and is the parent given to accounts added later.
TfrmCadContaContabilNivel::TfrmCadContaContabilNivel(int nivel, const QString &codigoPai, const QString &descricaoPai,
                                                     QWidget *owner)
    : TfrmModelo(owner), m_nivel(nivel), m_pai(codigoPai)
{
    const NivelContaContabil &n = NivelConta(nivel);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    lblContaPai = new QLabel(QStringLiteral("Conta Contábil: ") + codigoPai + QStringLiteral(" - ") + descricaoPai,
                             Panel1);
    lblContaPai->setObjectName(QStringLiteral("lblContaPai"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(lblContaPai, 1);
    top->addWidget(btnSair);

    auto *corpo = new QVBoxLayout(Panel2);
    m_lista = new SearchList(Panel2);
    const QString codigo = QLatin1String(n.colunaCodigo);
    m_lista->setTable(QLatin1String(n.tabela), codigo);
    m_lista->addColumn(codigo, QStringLiteral("Código"));
    m_lista->addColumn(QStringLiteral("Descricao"), QStringLiteral("Descrição"));
    m_lista->addSearchColumn(QStringLiteral("Descricao"));
    // Limits the list to the children of this parent. The column name comes from the level's entry
    // and the code is passed as a value for the placeholder.
    m_lista->setFilter(QLatin1String(n.colunaPai) + QStringLiteral(" = ?"), {codigoPai});
    m_lista->sortBy(codigo, true);
    DBGrid1 = m_lista->DBGrid1;
    ColocaListaSemPesquisa(m_lista, Panel2, corpo);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Cadastrar Conta Contábil"), this, [this] { CadastrarContaContbil1Click(); })
        ->setObjectName(QStringLiteral("CadastrarContaContbil1"));
    PopupMenu1->addAction(QStringLiteral("Editar Descriçao da Conta Contábil"), this,
                          [this] { EditarDescriaodaContaContbil1Click(); })
        ->setObjectName(QStringLiteral("EditarDescriaodaContaContbil1"));
    // Qt emits customContextMenuRequested only under this policy. For a scroll area such as the
    // table view the point is relative to the viewport, so the mapping below goes through the
    // viewport and not through the grid itself.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    pnlEdicao = new QWidget(Panel2);
    pnlEdicao->setObjectName(QStringLiteral("pnlEdicao"));
    lblTituloEdicao = new QLabel(pnlEdicao);
    lblTituloEdicao->setObjectName(QStringLiteral("lblTituloEdicao"));
    edtCodigo = new QLineEdit(pnlEdicao);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    // The code is not typed by the user: it is a preview for a new account and the key of the row
    // to change for an existing one.
    edtCodigo->setReadOnly(true);
    edtDescricao = new QLineEdit(pnlEdicao);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(60);
    ForcaMaiusculas(edtDescricao);
    btnSalvar = CriaBotao(pnlEdicao, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(pnlEdicao, "btnCancelar", QStringLiteral("Cancelar"));
    auto *fe = new QFormLayout(pnlEdicao);
    fe->addRow(lblTituloEdicao);
    fe->addRow(QStringLiteral("Código:"), edtCodigo);
    fe->addRow(QStringLiteral("Descrição:"), edtDescricao);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);
    fe->addRow(botoes);
    corpo->addWidget(pnlEdicao);
    // Hidden until a menu action opens it. Its visibility also serves as the sign that an edit is
    // in progress, which both menu actions test.
    pnlEdicao->hide();

    connect(m_lista, &SearchList::activated, this, [this] { DBGrid1DblClick(); });
    connect(m_lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    m_lista->refresh();
}

// Switches between browsing and editing. While the panel is open the grid and the exit button are
// disabled, so the current row cannot be changed from the grid under an unfinished edit.
void TfrmCadContaContabilNivel::mostraEdicao(bool on)
{
    pnlEdicao->setVisible(on);
    btnSair->setEnabled(!on);
    DBGrid1->setEnabled(!on);
    if (on)
        edtDescricao->setFocus();
}

// Opens the panel for a new account, unless an edit is already open, whose text would otherwise be
// lost.
void TfrmCadContaContabilNivel::CadastrarContaContbil1Click()
{
    if (pnlEdicao->isVisible())
        return;
    m_incluindo = true;
    lblTituloEdicao->setText(QStringLiteral("Incluindo Conta Contábil"));
    // The code the account will take if nobody adds one first; the save
    // takes it under the parent's lock.
    try {
        // With a total count of 3 this asks for the code of child number 4. If the rule refuses,
        // the panel stays closed, and m_incluindo does no harm because either menu action sets it
        // again before opening the panel.
        edtCodigo->setText(CodigoFilho(m_nivel, m_pai, m_lista->totalCount() + 1));
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem());
        return;
    }
    edtDescricao->clear();
    mostraEdicao(true);
}

void TfrmCadContaContabilNivel::EditarDescriaodaContaContbil1Click()
{
    if (pnlEdicao->isVisible())
        return;
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return;
    // Tells the save to update and not to insert. The key is copied into edtCodigo, and the save
    // reads it from there, not from the grid.
    m_incluindo = false;
    lblTituloEdicao->setText(QStringLiteral("Editando Conta Contábil"));
    edtCodigo->setText(m_lista->keyAt(i.row()).toString());
    edtDescricao->setText(m_lista->valueAt(i.row(), QStringLiteral("Descricao")).toString());
    mostraEdicao(true);
}

// Saves according to m_incluindo. Answering no leaves the panel open with the text as typed, and
// so does a refusal, so the user can correct the description and try again.
void TfrmCadContaContabilNivel::btnSalvarClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja salvar as alteraçãoes feitas?"), QStringLiteral("Atenção")))
        return;
    try {
        if (m_incluindo)
            edtCodigo->setText(IncluiContaContabil(m_nivel, m_pai, edtDescricao->text()));
        else
            AlteraDescricaoContaContabil(m_nivel, edtCodigo->text(), edtDescricao->text());
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem());
        return;
    }
    // Reached only when the write went through. The reload brings in the change and the count from
    // which the next code preview is worked out.
    mostraEdicao(false);
    m_lista->refresh();
}

// Nothing has been written while the panel was open, so closing it is enough to drop the edit.
// Answering no returns to the panel.
void TfrmCadContaContabilNivel::btnCancelarClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja cancelar as alteraçãoes feitas?"), QStringLiteral("Atenção")))
        return;
    mostraEdicao(false);
    m_lista->refresh();
}

void TfrmCadContaContabilNivel::DBGrid1DblClick()
{
    const QModelIndex i = DBGrid1->currentIndex();
    // Level 4 is the last of the plan, so a double click there does nothing. With this test
    // passed, the final else below can only mean level 3.
    if (!i.isValid() || m_nivel >= 4)
        return;
    const QString codigo = m_lista->keyAt(i.row()).toString();
    const QString descricao = m_lista->valueAt(i.row(), QStringLiteral("Descricao")).toString();
    if (m_nivel == 1) {
        // The next dialog lives on the stack and exec blocks until it is closed, so one dialog per
        // level can be open at a time, each the owner of the next.
        TfrmCadContaContabilN2 tela(codigo, descricao, this);
        tela.exec();
    } else if (m_nivel == 2) {
        TfrmCadContaContabilN3 tela(codigo, descricao, this);
        tela.exec();
    } else {
        TfrmCadDescContGerencial tela(codigo, descricao, this);
        tela.exec();
    }
}

// This class and the three after it add no behaviour: they fix the level number and set the object
// name and title. The number must match the level that the opening dialog means to show, since it
// selects the table.
TfrmCadContaContabilN1::TfrmCadContaContabilN1(const QString &pai, const QString &descricao, QWidget *owner)
    : TfrmCadContaContabilNivel(1, pai, descricao, owner)
{
    setObjectName(QStringLiteral("frmCadContaContabilN1"));
    setWindowTitle(QStringLiteral("Cadastro de Nível 1"));
}

TfrmCadContaContabilN2::TfrmCadContaContabilN2(const QString &pai, const QString &descricao, QWidget *owner)
    : TfrmCadContaContabilNivel(2, pai, descricao, owner)
{
    setObjectName(QStringLiteral("frmCadContaContabilN2"));
    setWindowTitle(QStringLiteral("Cadastro Nível 2"));
}

TfrmCadContaContabilN3::TfrmCadContaContabilN3(const QString &pai, const QString &descricao, QWidget *owner)
    : TfrmCadContaContabilNivel(3, pai, descricao, owner)
{
    setObjectName(QStringLiteral("frmCadContaContabilN3"));
    setWindowTitle(QStringLiteral("Cadastro de Nível 3"));
}

// Level 4, opened from level 3. Its accounts can be added and edited like the others, but it opens
// no further dialog.
TfrmCadDescContGerencial::TfrmCadDescContGerencial(const QString &pai, const QString &descricao, QWidget *owner)
    : TfrmCadContaContabilNivel(4, pai, descricao, owner)
{
    setObjectName(QStringLiteral("frmCadDescContGerencial"));
    setWindowTitle(QStringLiteral("Cadastro da Descrição da Conta Gerencial"));
}
