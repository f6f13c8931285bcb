/*
 * Window with the accounts of cadbanco that are not tills, whose context menu leads to the bank
 * register and the statement entry. While it exists it is reachable through the static aberta(),
 * so that other code can ask bancoAtual() for the chosen account. The list is loaded on
 * construction and again each time the window is activated.
 */
#include "banking/tfrmextratobancario.h"

#include "banking/acoesprincipal.h"

#include "shell/gradelista.h"
#include "shell/screenregistry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Does not own the window. The constructor sets it and the destructor clears it, so callers of
// aberta() must expect null.
TfrmExtratoBancario *s_aberta = nullptr;

// Runs the main window's action; with no main window (a screen opened on
// its own) the screen behind the action is opened directly.
void executa(QWidget *owner, const QString &acao, const QString &tela)
{
    if (!ExecutaAcaoPrincipal(acao))
        ScreenRegistry::open(tela, owner);
}

} // namespace

TfrmExtratoBancario::TfrmExtratoBancario(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmExtratoBancario"));
    setWindowTitle(QStringLiteral("Extrato Bancário"));
    resize(760, 460);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    auto *aviso = new QLabel(QStringLiteral("Selecione o Banco desejado com o botão direito do mouse"), Panel1);
    top->addWidget(aviso, 1);
    top->addWidget(btnSair);

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("banco"), QStringLiteral("Banco")},
                         {QStringLiteral("agencia"), QStringLiteral("Agencia")},
                         {QStringLiteral("contacorrente"), QStringLiteral("Nº Conta Corrente")},
                         {QStringLiteral("numbanco"), QStringLiteral("Nº Banco")}});
    auto *v = new QVBoxLayout(Panel2);
    v->addWidget(DBGrid1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Cadastro de Bancos"), this,
                          [this] { executa(this, QStringLiteral("CadBanco"), QStringLiteral("TfrmCadastroBanco")); });
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("Lançamento de Extrato Bancário"), this, [this] {
        executa(this, QStringLiteral("OpLancExtratoBancario"), QStringLiteral("TfrmLancExtratoBancario"));
    });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    s_aberta = this;
    carrega();
}

TfrmExtratoBancario::~TfrmExtratoBancario()
{
    // If a second window was opened later, the pointer is already that one's, and the older window
    // must not clear it when it goes.
    if (s_aberta == this)
        s_aberta = nullptr;
}

TfrmExtratoBancario *TfrmExtratoBancario::aberta()
{
    return s_aberta;
}

// Reloads the list and keeps the selection by position, not by account: with row 3 chosen and at
// least four rows after the reload, row 3 is selected again. A position beyond the new end is
// dropped.
void TfrmExtratoBancario::carrega()
{
    const int linha = DBGrid1->linhaAtual();
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT codbanco, banco, agencia, contacorrente, numbanco FROM cadbanco"
                                           " WHERE caixa = 'N' ORDER BY banco LIMIT 1000"));
    if (linha > 0 && linha < DBGrid1->quantidade())
        DBGrid1->selectRow(linha);
}

QSqlRecord TfrmExtratoBancario::bancoAtual() const
{
    return DBGrid1->registroAtual();
}

// Reloading needs the grid, so an activation that arrives before it exists is passed over. The
// event goes on to the base class in either case.
bool TfrmExtratoBancario::event(QEvent *e)
{
    // The register may have changed while another screen was in front.
    if (e->type() == QEvent::WindowActivate && DBGrid1)
        carrega();
    return TfrmModelo::event(e);
}
