/*
 * Asks for name and password, then prepares the session and the main window for that user. Return
 * in a field moves the focus on, and leaving the password field queues a click on BitBtn1, which
 * runs Login through BitBtn1Click. Login fills the Session values first, as the later steps read
 * them, then picks the company, sets up the main window, clears out empty records, and hands the
 * rights over through ConcluiLogin. GraficoMeta adds the month's sales target. m_autenticado
 * records whether the user is already known, which decides how a database error is treated.
 */
#include "tlogin.h"

#include "loginservice.h"
#include "session.h"
#include "tfrmaniversario.h"
#include "tfrmmodelo.h"
#include "tfrmpincipal.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"
#include "platform/system.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TLogin::TLogin(TfrmPincipal *principal) : QDialog(principal), m_principal(principal)
{
    setObjectName(QStringLiteral("Login"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowOpacity(220.0 / 255.0);
    setFixedSize(380, 230);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    auto *titulo = new QLabel(QStringLiteral("Login do Sistema"), this);
    QFont tf = titulo->font();
    tf.setPointSize(14);
    tf.setBold(true);
    titulo->setFont(tf);
    titulo->setGeometry(20, 15, 340, 30);

    auto *lblNome = new QLabel(QStringLiteral("Usuário:"), this);
    lblNome->setGeometry(40, 70, 80, 22);
    ValorNome = new QLineEdit(this);
    ValorNome->setObjectName(QStringLiteral("ValorNome"));
    ValorNome->setMaxLength(15);
    ValorNome->setToolTip(QStringLiteral("Digite seu nome de login"));
    ValorNome->setGeometry(120, 70, 200, 22);
    // Upper-cases while typing. textEdited is emitted for the person's edits but not for setText,
    // so the handler does not call itself. setText sends the cursor to the end, hence the saved
    // position: without it, a letter typed in the middle of the name would throw the cursor past
    // the rest.
    connect(ValorNome, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = ValorNome->cursorPosition();
        ValorNome->setText(t.toUpper());
        ValorNome->setCursorPosition(pos);
    });

    auto *lblSenha = new QLabel(QStringLiteral("Senha:"), this);
    lblSenha->setGeometry(40, 105, 80, 22);
    ValorSenha = new QLineEdit(this);
    ValorSenha->setObjectName(QStringLiteral("ValorSenha"));
    ValorSenha->setMaxLength(7);
    ValorSenha->setEchoMode(QLineEdit::Password);
    ValorSenha->setToolTip(QStringLiteral("Digete a sua senha (máximo de 7 dígitos"));
    ValorSenha->setGeometry(120, 105, 120, 22);
    // Same technique as for the name, but to lower case, so capitals typed by accident make no
    // difference.
    connect(ValorSenha, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = ValorSenha->cursorPosition();
        ValorSenha->setText(t.toLower());
        ValorSenha->setCursorPosition(pos);
    });

    auto *site = new QLabel(QStringLiteral("<a href=\"https://www.quelvar.com.br\" style=\"color:white\">"
                                           "www.quelvar.com.br</a>"),
                            this);
    site->setGeometry(20, 180, 200, 20);
    connect(site, &QLabel::linkActivated, this, [](const QString &url) { AbreNoNavegador(url); });
    auto *fone = new QLabel(QStringLiteral("(85) 3000-0000"), this);
    fone->setGeometry(20, 200, 200, 20);

    // Never clicked by a person: they lie below what the dialog shows.
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(120, 260, 80, 25);
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(210, 260, 80, 25);
    // Without autoDefault off, the dialog would make one of these buttons its default and press it
    // on Return by itself.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TLogin::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TLogin::reject);

    // This order is part of how the login works: focusNextChild in eventFilter follows it, from
    // the name to the password and from there to BitBtn1, and that last step is what submits.
    setTabOrder(ValorNome, ValorSenha);
    setTabOrder(ValorSenha, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    ValorNome->installEventFilter(this);
    ValorSenha->installEventFilter(this);

    // A remote server's clock is the reference of every workstation.
    QSqlDatabase db = Db::main();
    // A local server shares this machine's clock, so there is nothing to adjust. A failure is
    // shown and the login goes on.
    if (db.isOpen() && db.hostName() != QLatin1String("localhost")) {
        try {
            Clock::AcertaRelogioPeloServidor(db);
        } catch (const Db::Error &e) {
            Dialogs::error(e.message());
        }
    }
}

void TLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ValorNome->setFocus();
}

// Watches the two input fields: Return acts as Tab, the focused field is painted, and leaving the
// password submits the login.
bool TLogin::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Returning true consumes the key, so the dialog does not handle Return as well. In
            // the password field this step causes the FocusOut that submits.
            focusNextChild();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        PintaCampoFoco(w, true);
        break;
    case QEvent::FocusOut: {
        PintaCampoFoco(w, false);
        // The click is queued with a zero timer so that the focus change finishes first; Login
        // opens message boxes and moves the focus itself, which must not happen inside a focus
        // event. Clicking back into the name field counts as leaving the password too.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the password field presses OK (not when the window merely
        // loses the focus to another window or a menu).
        if (watched == ValorSenha && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, BitBtn1, &QPushButton::click);
        break;
    }
    default:
        break;
    }
    // The focus cases fall through to here, so the field still receives the event and does its own
    // focus handling.
    return QDialog::eventFilter(watched, event);
}

// Reached by Escape and by BitBtn2. The refusals in Login and ConcluiLogin call QDialog::done
// instead and close the main window themselves.
void TLogin::reject()
{
    // Cancelling the login ends the program at once.
    QDialog::reject();
    if (m_principal)
        m_principal->Encerra();
}

void TLogin::BitBtn1Click()
{
    // Login opens modal boxes whose event loops can deliver another queued click, and m_ocupado
    // drops it. A click queued just before the dialog was closed, as by Escape from the password
    // field, is dropped by the visibility test.
    if (m_ocupado || !isVisible())
        return;
    m_ocupado = true;
    try {
        Login();
    } catch (const Db::Error &e) {
        // Once the user is known the session goes on without the rest, with
        // the rights read at the start; before that the dialog stays for
        // another try.
        if (m_autenticado) {
            Dialogs::error(e.message() + QStringLiteral("\n\nO login foi concluído com os direitos lidos no início; "
                                                        "as demais etapas da entrada não foram feitas."));
            // A dialog that is no longer visible has already been closed by Login, and a false
            // ConcluiLogin has closed it too, so the result is set here just for a login still
            // open.
            if (isVisible() && ConcluiLogin())
                done(QDialog::Accepted);
        } else {
            Dialogs::error(e.message());
        }
    }
    m_ocupado = false;
}

// Runs the whole entry in order. A Db::Error from any step goes up to BitBtn1Click, which handles
// it by m_autenticado; each early return has already left the dialog in its final state.
void TLogin::Login()
{
    TfrmPincipal *p = m_principal;
    const QString nome = ValorNome->text();

    // Read before a company is chosen, so this text is provisional; it is written again near the
    // end from the chosen company's row.
    QSqlRecord par = p->qryParametros();
    p->Label4->setText(LoginService::TextoBackup(par.value(QStringLiteral("UltBackup"))));
    p->Label4->show();

    // No row means the name and password did not match: the password is cleared and the dialog
    // stays open for another try.
    const auto row = LoginService::Autentica(nome, ValorSenha->text());
    if (!row) {
        Dialogs::warning(LoginService::MensagemSenhaErrada, QStringLiteral("Informação"));
        ValorSenha->clear();
        ValorNome->setFocus();
        setResult(0);
        return;
    }
    // Set before the next database call, so that from here on an error no longer sends the person
    // back to typing the password. The row is kept because ConcluiLogin may have to run from the
    // error path.
    m_autenticado = true;
    m_usuario = *row;

    Session::NomeUsuario = nome;
    Session::CodUsuario = row->value(QStringLiteral("codusur")).toString();
    Session::CodCaixa = row->value(QStringLiteral("codcaixa")).toString();
    Session::CodFuncionario = row->value(QStringLiteral("codfunc")).toString();
    Session::AlteraJuros = row->value(QStringLiteral("AlteraJuros")).toString();
    Session::ExcluiPedido = row->value(QStringLiteral("EXCLUIPEDIDO")).toString();

    p->btnLogoff->setText(QStringLiteral("LogOff de ") + Session::NomeUsuario);
    p->pstatus[3]->setText(Session::NomeUsuario);
    // Padded with zeros to five digits: user 42 shows as 00042.
    p->pstatus[2]->setText(QStringLiteral("%1").arg(Session::CodUsuario.toLongLong(), 5, 10, QLatin1Char('0')));

    const LoginService::Empresa emp = LoginService::EscolheEmpresa(Session::CodUsuario);
    Session::CodEmpresa = emp.codEmpresa;
    // Without the restriction the company is still set above, but the main window is not limited
    // to it.
    if (emp.restringe) {
        if (emp.semFilial) {
            // Nothing more runs for a user who may use no branch.
            Dialogs::information(LoginService::MensagemSemFilial, QStringLiteral("Atenção!"));
            QDialog::done(QDialog::Rejected);
            p->Encerra();
            return;
        }
        p->RestringeEmpresa(emp.codEmpresa);
    }

    // A blank code means the user is not linked to an employee, so there is no birth date to look
    // at.
    if (!Session::CodFuncionario.trimmed().isEmpty()) {
        const auto func = Db::first(QStringLiteral("select * from cadfunc where codfunc=?"), {Session::CodFuncionario});
        if (func && LoginService::FazAniversario(func->value(QStringLiteral("dtnascimento")), Clock::today())) {
            // Modal: the rest of the login waits until the greeting is closed.
            TfrmAniversario frmAniversario(*func, this);
            frmAniversario.exec();
        }
    }

    // Both come after the Session values and the company restriction are in place; the cash
    // register opened is the one from the user's row.
    p->FormShow();
    p->AbreCaixa(Session::CodCaixa);

    p->Label3->setText(LoginService::Saudacao(Session::NomeUsuario, Clock::time()));
    QFont f = p->Label3->font();
    f.setBold(true);
    f.setPointSize(10);
    p->Label3->setFont(f);
    p->Label3->move(p->Label3->x(), 5);
    p->Label3->show();

    p->GeraEstoqueDiario();

    // Receivables worth nothing and customers without a name go at every
    // entry; the cash book's days their rows stood on are marked with them.
    Db::emTransacao([] {
        MarcaLivroCaixa::Apaga(MarcaLivroCaixa::Tabela::Receber, QStringLiteral("vlliq is null or vlliq=0"), {});
        // One condition serves both calls, so the customers marked are the ones deleted. The
        // marking goes first, while those rows still exist, and the transaction keeps marks and
        // deletions together.
        const QString semNome = QStringLiteral("cliente is null");
        MarcaLivroCaixa::Codigos(MarcaLivroCaixa::Cadastro::Cliente, semNome, {});
        Db::exec(QStringLiteral("delete  from cadcliente where ") + semNome);
    });

    // A refused user has already been told and the dialog closed, so nothing more is done here.
    if (!ConcluiLogin())
        return;

    Db::exec(QStringLiteral("update cadempresa set cnpj = '00.000.000/0000-00' where cnpj is null"));

    GraficoMeta();

    // The chosen company's row: its date, and the warning when it is old.
    const QVariant ultBackup = p->qryParametros().value(QStringLiteral("UltBackup"));
    p->Label4->setText(LoginService::TextoBackup(ultBackup));
    // The status bar's panel after "Ult.Backup:" holds the same date.
    p->pstatus[11]->setText(ultBackup.toDate().isValid() ? ultBackup.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                         : QStringLiteral("nenhuma"));
    p->Label4->setVisible(LoginService::MostraAvisoBackup(ultBackup, Clock::today()));

    // Last on purpose: until this point the dialog is visible, which is how BitBtn1Click knows
    // after an error that the login still has to be concluded.
    done(QDialog::Accepted);
}

// Works from the row kept in m_usuario and sends no query itself, which is why BitBtn1Click can
// call it after a database error.
bool TLogin::ConcluiLogin()
{
    TfrmPincipal *p = m_principal;
    if (m_usuario.value(QStringLiteral("status")).toString() == QLatin1String("N")) {
        Dialogs::error(LoginService::MensagemNaoAutorizado, QStringLiteral("Login não autorizado"));
        QDialog::done(QDialog::Rejected);
        p->close();
        return false;
    }
    const QString logoff = QStringLiteral("Logoff de: ") + m_usuario.value(QStringLiteral("login")).toString();
    if (p->Logoff1) {
        p->Logoff1->setText(logoff);
        p->Logoff1->setToolTip(logoff);
    }
    // Replaces the caption Login set from the typed name with the login stored in the user's row.
    p->btnLogoff->setText(logoff);
    p->DefineLogin(m_usuario);
    return true;
}

// Shows this month's sales against the employee's target. It is an extra: with no employee, no
// target or a database error the panel is hidden and the login goes on.
void TLogin::GraficoMeta()
{
    TfrmPincipal *p = m_principal;
    if (Session::CodFuncionario.trimmed().isEmpty()) {
        p->EscondeMeta();
        return;
    }
    try {
        const QDate hoje = Clock::today();
        // The period runs from the first of the month up to, but not including, the first of the
        // next: on 15 March, from 1 March to before 1 April. Orders with a time on the last day
        // are counted, and addMonths handles December.
        const QDate inicio(hoje.year(), hoje.month(), 1);
        const auto meta = Db::first(
            QStringLiteral("select cadfunc.codfunc, ifnull(cadfunc.Apelido, cadfunc.nome) as Vendedor, "
                           "max(cadmetavenda.Valor) as Meta, ")
                + Db::somaExata(QStringLiteral("pedido.vlliquido"))
                + QStringLiteral(" as Venda "
                           "from pedido, cadfunc, cadmetavenda "
                           "where cadfunc.codfunc = pedido.codfunc and pedido.dtpedido >= ? and pedido.dtpedido < ? "
                           "and pedido.Estatistica = 'S' and cadmetavenda.Mes = ? and cadmetavenda.Ano = ? "
                           "and cadmetavenda.CodFunc = cadfunc.codfunc and cadmetavenda.Valor > 0 "
                           "and cadfunc.codfunc = ? group by cadfunc.codfunc"),
            {inicio, inicio.addMonths(1), hoje.month(), hoje.year(), Session::CodFuncionario});
        // The joins need at least one order counted for statistics and a target above zero in the
        // month; lacking either, no row comes back.
        if (!meta) {
            p->EscondeMeta();
            return;
        }
        p->MostraMeta(meta->value(QStringLiteral("Vendedor")).toString(),
                      meta->value(QStringLiteral("Meta")).toDouble(), meta->value(QStringLiteral("Venda")).toDouble());
    } catch (const Db::Error &) {
        p->EscondeMeta();
    }
}
