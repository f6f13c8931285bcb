/*
 * Composes a support message, optionally with one zipped file, and sends it without freezing the
 * window. SpeedButton2Click makes the archive and sets m_anexou; SpeedButton1Click gathers text,
 * settings and archive into a message, hands it to a worker thread and waits in a nested event
 * loop. Because that loop still delivers clicks and close requests, m_enviando is what keeps a
 * second send, a new attachment or a close from starting meanwhile. Progress goes through mostra,
 * which feeds both the panel and the status signal.
 */
#include "tfrmemail.h"
#include "empresaatual.h"
#include "session.h"

#include "platform/arquivozip.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QCoreApplication>

namespace {

QString Campo(const QSqlRecord &r, const char *nome)
{
    // A column the record lacks gives an empty string, so callers may pass an empty record when
    // there is no company.
    return r.value(QString::fromLatin1(nome)).toString();
}

} // namespace

QString TfrmEmail::ArquivoZip()
{
    // One fixed path serves the attaching, the sending and the clean-up in the destructor, so a
    // second file attached before sending goes to the same archive path.
    return CaminhoLocal(QStringLiteral("C:\\Arquivos.zip"));
}

Email::Servidor TfrmEmail::ServidorConfigurado()
{
    // Read afresh on each call, so edited settings count from the next send without reopening the
    // screen. The password is the one text value kept untrimmed, since spaces may belong to it.
    QSettings ini(Settings::filePath(), QSettings::IniFormat);
    Email::Servidor s;
    s.host = ini.value(QStringLiteral("email/servidor")).toString().trimmed();
    s.porta = ini.value(QStringLiteral("email/porta"), 25).toInt();
    s.conta = ini.value(QStringLiteral("email/conta")).toString().trimmed();
    s.senha = ini.value(QStringLiteral("email/senha"), QStringLiteral("r3019462")).toString();
    s.helo = ini.value(QStringLiteral("email/helo")).toString().trimmed();
    return s;
}

QStringList TfrmEmail::CorpoMensagem(const QStringList &memo, const QString &usuario, const QSqlRecord &empresa,
                                     const QDateTime &quando)
{
    QStringList l = memo;
    // Thirteen lines follow the memo's own, whatever the company row holds: a memo of two lines
    // gives fifteen. Empty columns leave their label or a blank line in place.
    l << QString() << usuario << QString() << QString() << QStringLiteral("Empresa:") << Campo(empresa, "fantasia")
      << QStringLiteral("Endereço: ") + Campo(empresa, "endereco") + QStringLiteral(", ") + Campo(empresa, "numero")
      << QStringLiteral("Bairro: ") + Campo(empresa, "bairro") << QStringLiteral("Cidade: ") + Campo(empresa, "cidade")
      << Campo(empresa, "email") << Campo(empresa, "telefone") << Campo(empresa, "telefone2")
      << QStringLiteral("Enviado em ") + quando.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" às ")
             + quando.time().toString(QStringLiteral("HH:mm:ss"));
    return l;
}

TfrmEmail::TfrmEmail(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmEmail"));
    setWindowTitle(QStringLiteral("Enviar E-mail"));
    resize(760, 520);

    escolheArquivo = [](QWidget *pai) {
        return QFileDialog::getOpenFileName(pai, QStringLiteral("Anexar Arquivo"));
    };

    const std::optional<QSqlRecord> empresa = EmpresaDaSessao();
    auto *barra = new QVBoxLayout(Panel1);
    barra->setContentsMargins(6, 4, 6, 4);
    auto *linha1 = new QHBoxLayout;
    lblEmitente = new QLabel(Session::NomeUsuario, Panel1);
    lblEmitente->setObjectName(QStringLiteral("lblEmitente"));
    lblEmpresa = new QLabel(empresa ? Campo(*empresa, "fantasia") : QString(), Panel1);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    linha1->addWidget(new QLabel(QStringLiteral("Emitente:"), Panel1));
    linha1->addWidget(lblEmitente);
    linha1->addSpacing(20);
    linha1->addWidget(new QLabel(QStringLiteral("Empresa:"), Panel1));
    linha1->addWidget(lblEmpresa, 1);
    auto *linha2 = new QHBoxLayout;
    edtAssunto = new QLineEdit(Panel1);
    edtAssunto->setObjectName(QStringLiteral("edtAssunto"));
    edtAssunto->setMaxLength(200);
    // setText puts the cursor at the end, so its place is saved and restored; otherwise a letter
    // typed mid-word would throw the cursor to the end. setText does not emit textEdited, so the
    // handler does not call itself.
    connect(edtAssunto, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = edtAssunto->cursorPosition();
        edtAssunto->setText(t.toUpper());
        edtAssunto->setCursorPosition(pos);
    });
    SpeedButton1 = CriaBotao(Panel1, "SpeedButton1", QStringLiteral("Enviar"));
    SpeedButton2 = CriaBotao(Panel1, "SpeedButton2", QStringLiteral("Anexar Arquivos"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    linha2->addWidget(new QLabel(QStringLiteral("Assunto:"), Panel1));
    linha2->addWidget(edtAssunto, 1);
    linha2->addWidget(SpeedButton1);
    linha2->addWidget(SpeedButton2);
    linha2->addWidget(btnSair);
    barra->addLayout(linha1);
    barra->addLayout(linha2);

    auto *corpo = new QVBoxLayout(Panel2);
    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Panel3 = new QLabel(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::StyledPanel);
    Panel3->setMinimumHeight(24);
    corpo->addWidget(Memo1, 1);
    corpo->addWidget(Panel3);

    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmEmail::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmEmail::SpeedButton2Click);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
}

TfrmEmail::~TfrmEmail()
{
    // An archive chosen here and never sent is not left for another message.
    if (m_anexou)
        QFile::remove(ArquivoZip());
}

void TfrmEmail::reject()
{
    // Closing a visible QDialog also passes through here, so this one test covers Esc, btnSair and
    // the window manager. SpeedButton1Click is still on the stack then, and its thread uses that
    // method's local variables.
    if (m_enviando)
        return;
    TfrmModelo::reject();
}

void TfrmEmail::mostra(const QString &texto)
{
    Panel3->setText(texto);
    // Painted at once, because texts set one after another within a handler would otherwise reach
    // the screen only as the last one.
    Panel3->repaint();
    emit status(texto);
}

void TfrmEmail::SpeedButton2Click()
{
    // The flag is tested besides the disabled buttons because this handler is public and can be
    // called directly.
    if (m_enviando || !Dialogs::question(QStringLiteral("Deseja anexar arquivos?"), QStringLiteral("Atenção")))
        return;
    // An unset chooser counts as a cancelled dialog; either way an earlier attachment stays as it
    // was.
    const QString arquivo = escolheArquivo ? escolheArquivo(this) : QString();
    if (arquivo.isEmpty())
        return;
    // An empty result means success; anything else is the reason, shown to the user.
    const QString erro = Zip::CompactaArquivo(ArquivoZip(), arquivo);
    if (!erro.isEmpty()) {
        m_anexou = false;
        Dialogs::error(QStringLiteral("O arquivo não foi anexado. ") + erro);
        return;
    }
    m_anexou = true;
}

void TfrmEmail::SpeedButton1Click()
{
    if (m_enviando || !Dialogs::question(QStringLiteral("Deseja enviar e-mail agora?")))
        return;

    // The company is read again here, so the mail carries the row as it is at sending and not as
    // it was when the window opened. With no company the fields stay empty and the sending goes
    // on.
    const std::optional<QSqlRecord> empresa = EmpresaDaSessao();
    const QSqlRecord emp = empresa.value_or(QSqlRecord());
    mostra(QStringLiteral("Preparando para enviar e-mail..."));

    QSettings ini(Settings::filePath(), QSettings::IniFormat);
    Email::Mensagem msg;
    msg.linhas = CorpoMensagem(Memo1->toPlainText().split(QLatin1Char('\n')), Session::NomeUsuario, emp, Clock::now());
    msg.remetente = ini.value(QStringLiteral("email/remetente")).toString().trimmed();
    msg.nomeRemetente = Session::NomeUsuario + QStringLiteral(" - ") + Campo(emp, "fantasia");
    msg.destinatarios = ini.value(QStringLiteral("email/destinatarios")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    msg.assunto = edtAssunto->text();
    msg.organizacao = ini.value(QStringLiteral("email/organizacao"), QStringLiteral("Quelvar Sistemas")).toString();
    const Email::Servidor servidor = ServidorConfigurado();

    mostra(QStringLiteral("Conectando com o servidor..."));
    // The flag must be set too, so that an archive lying at that path from elsewhere is not sent
    // along.
    if (m_anexou && QFile::exists(ArquivoZip()))
        msg.anexo = ArquivoZip();

    // Set before the nested loop starts, since from then on user events can come back into this
    // object.
    m_enviando = true;
    for (QPushButton *b : {SpeedButton1, SpeedButton2, btnSair})
        b->setEnabled(false);
    // The connection and the transfer run beside the screen, which keeps
    // painting its status meanwhile.
    Email::Resultado res;
    QPointer<TfrmEmail> eu(this);
    // Widgets may be touched only in the GUI thread, so the text is queued to this object instead
    // of being set from the worker.
    const auto conectado = [eu] {
        QMetaObject::invokeMethod(
            eu.data(), [eu] { if (eu) eu->mostra(QStringLiteral("Enviando E-mail...")); }, Qt::QueuedConnection);
    };
    QEventLoop espera;
    QThread *t = QThread::create([&] { res = Email::Envia(servidor, msg, conectado); });
    // Connected before the start, so that even a very short run cannot end unnoticed and leave the
    // loop waiting.
    connect(t, &QThread::finished, &espera, &QEventLoop::quit);
    t->start();
    espera.exec();
    // The finished signal comes slightly before the thread has really ended, and deleting a
    // QThread still running aborts the program. After this wait, res can be read without a lock.
    t->wait();
    delete t;
    // Delivers a connection text still queued, so that it cannot appear after the outcome texts
    // below.
    QCoreApplication::sendPostedEvents(this);

    const bool enviado = res.estado == Email::Resultado::Enviado;
    if (enviado)
        mostra(QStringLiteral("Enviado com Sucesso..."));
    else if (res.estado == Email::Resultado::NaoConectou)
        mostra(QStringLiteral("Não conectou ao Servidor de E-Mail!"));
    mostra(QStringLiteral("Desconectando..."));
    const QString final = enviado ? QStringLiteral("E-Mail enviado com Sucesso!") : QStringLiteral("E-Mail não enviado");
    mostra(final);
    // Clears the panel only if it still shows this outcome: a new sending begun within the 1.5
    // seconds keeps its own text. With Panel3 as context, the timer is dropped if the label is
    // destroyed first.
    QTimer::singleShot(1500, Panel3, [p = Panel3, final] {
        if (p->text() == final)
            p->clear();
    });
    // The attachment lasts for one attempt, even a failed one: to try again with the file, the
    // user must attach it again.
    QFile::remove(ArquivoZip());
    m_anexou = false;
    m_enviando = false;
    for (QPushButton *b : {SpeedButton1, SpeedButton2, btnSair})
        b->setEnabled(true);
    // Flags and buttons are restored before the signal and the error box, so whoever reacts to
    // them finds the screen ready for another attempt.
    emit envioConcluido(enviado);
    if (!enviado)
        Dialogs::error(res.mensagem);
}
