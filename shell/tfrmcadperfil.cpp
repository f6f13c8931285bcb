/*
 * Keeps the profiles of cadperfil in a grid and adds or renames them through one entry panel that
 * serves both operations. A mode (browsing, adding or renaming) drives the screen: defineEstado
 * sets it and switches the buttons and the grid to match, and the handlers test it before they
 * act. m_selecionado holds the key a rename writes to; it follows the grid while browsing and is
 * set again after a save or a double click. Renaming stays disabled until a rights screen has been
 * opened and closed once on this instance.
 */
#include "tfrmcadperfil.h"

#include "searchdialog.h"
#include "tfrmdetperfil.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/emtransacao.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QComboBox>

// Builds the widgets first, then the connections, and reads the rows last, so that signals sent by
// the list during that first read already have their handlers.
TfrmCadPerfil::TfrmCadPerfil(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCadPerfil"));
    setWindowTitle(QStringLiteral("Cadastro de Perfis"));

    auto *bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnAlterar = CriaBotao(Panel1, "btnAlterar", QStringLiteral("Alterar"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    for (QPushButton *b : {btnNovo, btnAlterar, btnSalvar, btnSair, btnCancelar})
        bar->addWidget(b);
    bar->addStretch(1);

    auto *tabs = new QTabWidget(Panel2);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    auto *tabDescricao = new QWidget;
    tabDescricao->setObjectName(QStringLiteral("tabDescricao"));
    tabs->addTab(tabDescricao, QStringLiteral("Descrição"));
    auto *body = new QVBoxLayout(Panel2);
    body->setContentsMargins(2, 2, 2, 2);
    body->addWidget(tabs);

    // The grid is the shared list without its search edit: every profile.
    m_list = new SearchList(tabDescricao);
    m_list->setTable(QStringLiteral("cadperfil"), QStringLiteral("codperfil"));
    m_list->addColumn(QStringLiteral("codperfil"), QStringLiteral("Código"));
    m_list->addColumn(QStringLiteral("perfil"), QStringLiteral("Perfil"));
    m_list->lblPesquisa->hide();
    m_list->edtPesquisa->hide();
    m_list->cbxPesquisa->hide();
    // The grid and the count label belong to the shared list but are laid out directly in this tab
    // further down; m_list stays as the object that reads the rows and sends the signals.
    DBGrid1 = m_list->DBGrid1;

    pnlInclusao = new QGroupBox(QStringLiteral("Inclusão de Perfis"), tabDescricao);
    pnlInclusao->setObjectName(QStringLiteral("pnlInclusao"));
    auto *pl = new QHBoxLayout(pnlInclusao);
    auto *lbl = new QLabel(QStringLiteral("Nome do Perfil:"), pnlInclusao);
    Edit1 = new QLineEdit(pnlInclusao);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(50);
    lbl->setBuddy(Edit1);
    // textEdited comes only from typing, so the setText below does not call this handler again.
    // The cursor is put back because setText moves it to the end, which would disturb typing in
    // the middle of a name.
    connect(Edit1, &QLineEdit::textEdited, Edit1, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = Edit1->cursorPosition();
            Edit1->setText(t.toUpper());
            Edit1->setCursorPosition(pos);
        }
    });
    btnSalvarPainel = CriaBotao(pnlInclusao, "btnSalvarPainel", QStringLiteral("Salvar"));
    btnCancelarPainel = CriaBotao(pnlInclusao, "btnCancelarPainel", QStringLiteral("Cancelar"));
    pl->addWidget(lbl);
    pl->addWidget(Edit1, 1);
    pl->addWidget(btnSalvarPainel);
    pl->addWidget(btnCancelarPainel);
    pnlInclusao->hide();

    auto *tl = new QVBoxLayout(tabDescricao);
    tl->addWidget(pnlInclusao);
    tl->addWidget(DBGrid1, 1);
    tl->addWidget(m_list->lblQuantidade);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    // The panel's buttons run the same handlers as the tool bar's, so both pairs obey the same
    // mode tests.
    connect(btnSalvarPainel, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnCancelarPainel, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });
    connect(m_list, &SearchList::activated, this, [this] { DBGrid1DblClick(); });
    // The grid is the profiles' table: its current row is the profile
    // "Alterar" renames (the grid is out of reach while one is typed).
    connect(m_list, &SearchList::currentChanged, this, [this](const QVariant &codigo) {
        if (m_estado == Estado::Navegacao)
            m_selecionado = codigo;
    });
    connect(m_list, &SearchList::failed, this, [](const QString &message) { Dialogs::error(message); });

    m_list->refresh();
    defineEstado(Estado::Navegacao);
}

bool TfrmCadPerfil::FormKeyDown(QKeyEvent *event)
{
    // The base class sees the key first; what it handles is not looked at again here.
    if (TfrmModelo::FormKeyDown(event))
        return true;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && focusWidget() == DBGrid1) {   // Enter on the grid acts as a double click
        m_list->activateCurrent();
        return true;
    }
    return false;
}

// The one place where the mode changes, so the buttons cannot disagree with it. Calling it with
// the current mode is valid and just recomputes them, as DBGrid1DblClick does. It hides the entry
// panel on the way back to browsing, but showing it is left to the caller, which also sets the
// title and the text.
void TfrmCadPerfil::defineEstado(Estado estado)
{
    m_estado = estado;
    const bool navegando = estado == Estado::Navegacao;
    btnNovo->setEnabled(navegando);
    // Three conditions must hold: browsing, a rights screen already visited and a current profile.
    // On a screen just opened m_detalhesAbertos is false, so the button is off even with a row
    // selected.
    btnAlterar->setEnabled(navegando && m_detalhesAbertos && m_selecionado.isValid());
    btnSalvar->setEnabled(!navegando);
    btnCancelar->setEnabled(!navegando);
    btnSair->setEnabled(navegando);
    // The grid would change the profile being typed: it waits.
    DBGrid1->setEnabled(navegando);
    if (navegando)
        pnlInclusao->hide();
}

void TfrmCadPerfil::btnNovoClick()
{
    if (m_estado != Estado::Navegacao)
        return;
    defineEstado(Estado::Inclusao);
    pnlInclusao->setTitle(QStringLiteral("Inclusão de Perfil"));
    Edit1->clear();
    pnlInclusao->show();
    // The focus is set last because defineEstado has just disabled the grid, which may have been
    // holding it.
    Edit1->setFocus();
}

void TfrmCadPerfil::btnAlterarClick()
{
    if (m_estado != Estado::Navegacao || !btnAlterar->isEnabled())
        return;
    // The name comes from the table, not from the grid, so the edit starts from what is stored
    // now. A missing row shows that the profile was deleted meanwhile; the list is then read again
    // and the mode stays at browsing.
    const QVariant nome = Db::scalar(QStringLiteral("SELECT perfil FROM cadperfil WHERE codperfil = ?"), {m_selecionado});
    if (!nome.isValid()) {
        Dialogs::warning(QStringLiteral("Este perfil não existe mais: outra estação pode tê-lo excluído."));
        m_list->refresh();
        return;
    }
    defineEstado(Estado::Alteracao);
    pnlInclusao->setTitle(QStringLiteral("Alteração de Perfil"));
    Edit1->setText(nome.toString());
    pnlInclusao->show();
    Edit1->setFocus();
}

// Writes the name as an insert or an update according to the mode, and returns true only once the
// write went through. On a database error the mode, the panel and the typed text stay as they are,
// so the user can correct the name and save again.
bool TfrmCadPerfil::btnSalvarClick()
{
    if (m_estado == Estado::Navegacao)
        return false;
    const QString nome = Edit1->text().toUpper();
    QVariant chave;
    try {
        // The transaction's result is the key of the saved row. LAST_INSERT_ID() is kept per
        // connection and must follow its own INSERT, so the two statements stay together here.
        chave = Db::emTransacao([&]() -> QVariant {
            if (m_estado == Estado::Inclusao) {
                Db::exec(QStringLiteral("INSERT INTO cadperfil (perfil) VALUES (?)"), {nome});
                return Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()"));
            }
            // Only the name: the rights stay as they are.
            Db::exec(QStringLiteral("UPDATE cadperfil SET perfil = ? WHERE codperfil = ?"), {nome, m_selecionado});
            return m_selecionado;
        });
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return false;
    }
    // Browsing has to be back before the refresh: the currentChanged handler ignores the keys it
    // receives in the other modes.
    defineEstado(Estado::Navegacao);
    // The profile saved is the current one, also when its row is not among
    // the rows read.
    m_selecionado = chave;
    m_list->refreshKeeping(chave);
    return true;
}

void TfrmCadPerfil::btnCancelarClick()
{
    if (m_estado == Estado::Navegacao)
        return;
    // Only the typed text is dropped; m_selecionado still points to the profile that was current
    // before.
    Edit1->clear();
    defineEstado(Estado::Navegacao);
}

void TfrmCadPerfil::btnSairClick()
{
    // Called directly, the method still respects the mode: the button is disabled during an entry,
    // so the screen cannot be left with a name half typed.
    if (btnSair->isEnabled())
        reject();
}

void TfrmCadPerfil::DBGrid1DblClick()
{
    if (m_estado != Estado::Navegacao)
        return;
    // The key is asked from the list at this moment; an empty grid gives an invalid one and
    // nothing opens.
    const QVariant codigo = m_list->currentKey();
    if (!codigo.isValid())
        return;
    m_selecionado = codigo;
    auto *tela = new TfrmDetPerfil(codigo, this);
    frmDetPerfil = tela;
    tela->exec();
    // Deleted through the QPointer and not through tela: if the screen was already destroyed while
    // exec ran, the pointer is null and the delete does nothing.
    delete frmDetPerfil.data();
    frmDetPerfil = nullptr;
    m_detalhesAbertos = true;
    // The mode does not change; this call lets btnAlterar take account of m_detalhesAbertos, now
    // true.
    defineEstado(Estado::Navegacao);
}
