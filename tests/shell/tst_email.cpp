/*
 * Runs the e-mail screen and the functions behind it inside the test process, with a small SMTP
 * server on the loopback playing the remote end. The sending tests write the server's port into
 * the settings file, open the screen, click its buttons and wait for its finished signal. What the
 * server recorded is then taken apart by the small MIME decoders below and compared with the
 * expected headers, text and zip. Other tests check the Portuguese error messages against the
 * English wording of the curl and zip libraries. The port must be in the settings before the
 * sending starts, so the server, or the choice of a closed port, comes first in those tests.
 */
#include "platform/arquivozip.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/email.h"
#include "platform/paths.h"
#include "platform/registrofalhas.h"
#include "platform/settings.h"
#include "shell/session.h"
#include "shell/tfrmemail.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <curl/curl.h>
#include <zip.h>

namespace {

const QString kSchema = QStringLiteral("tst_email");
// Holds letters outside ASCII, so the login check in sent() also proves that the password travels
// as UTF-8. Several tests search the status texts or the failure log for this same value.
const QString kSenha = QStringLiteral("s3nh@-Çeta");

// A small SMTP server on the loopback: it offers AUTH PLAIN (no STARTTLS),
// takes one message and keeps what the client said.
class ServidorSmtp : public QObject
{
public:
    QTcpServer servidor;
    QByteArray credenciais;   // the decoded AUTH PLAIN answer
    QByteArray de;
    // Grows by one entry for each RCPT, refused ones included, and is not cleared between
    // messages.
    QList<QByteArray> para;
    // The body as it came over the wire: dots doubled by SMTP are still doubled, and the lone
    // final dot is cut off.
    QByteArray dados;
    QByteArray ehlo;
    bool recusaLogin = false;
    bool recusaDestinatario = false;   // every RCPT answered 550
    bool recusaDados = false;          // the message's end answered 554
    // Counts accepted messages only; a body answered with 554 fills dados but leaves this number
    // alone.
    int mensagens = 0;

    ServidorSmtp()
    {
        // With no port given the system picks a free one, so porta() has a meaning only after this
        // call. The replies are sent from the event loop of the thread that created the object, so
        // that thread must keep its loop running while a client talks to it.
        servidor.listen(QHostAddress::LocalHost);
        connect(&servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = servidor.nextPendingConnection())
                atende(s);
        });
    }
    int porta() const { return servidor.serverPort(); }

private:
    void atende(QTcpSocket *s)
    {
        // State and buffer belong to one connection and are shared with the lambda, because
        // atende() returns long before the first bytes arrive.
        auto estado = std::make_shared<int>(0);   // 0 commands, 1 auth answer, 2 data
        // TCP keeps no line limits: one read may bring half a command or several at once. Bytes
        // stay here until a whole line, or a whole body, can be taken out.
        auto buffer = std::make_shared<QByteArray>();
        s->write("220 teste ESMTP\r\n");
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, this, [this, s, estado, buffer] {
            *buffer += s->readAll();
            for (;;) {
                if (*estado == 2) {
                    // The body ends at a line holding just a dot. For "oi\r\n.\r\n" fim is 2:
                    // dados keeps the 4 bytes "oi\r\n", and 7 bytes leave the buffer, so whatever
                    // follows is read as a command.
                    const int fim = buffer->indexOf("\r\n.\r\n");
                    if (fim < 0)
                        return;
                    dados = buffer->left(fim + 2);
                    buffer->remove(0, fim + 5);
                    *estado = 0;
                    // The refusal comes after the body was stored and the state went back to
                    // commands, so the client can still send QUIT on the same connection.
                    if (recusaDados) {
                        s->write("554 5.7.1 mensagem recusada\r\n");
                        continue;
                    }
                    ++mensagens;
                    s->write("250 2.0.0 aceita\r\n");
                    continue;
                }
                const int nl = buffer->indexOf("\r\n");
                if (nl < 0)
                    return;
                const QByteArray linha = buffer->left(nl);
                buffer->remove(0, nl + 2);
                const QByteArray cmd = linha.left(4).toUpper();
                // This must be tested before the command names: the line is base64 text, not a
                // command, and its first four letters mean nothing.
                if (*estado == 1) {
                    credenciais = QByteArray::fromBase64(linha);
                    *estado = 0;
                    s->write(recusaLogin ? "535 5.7.8 autenticacao recusada\r\n" : "235 2.7.0 ok\r\n");
                } else if (cmd == "EHLO") {
                    ehlo = linha.mid(5);
                    // A hyphen after 250 says that more lines follow, and the space in the last
                    // one ends the answer. PLAIN is the only login offered, so the credentials
                    // arrive as a single base64 text.
                    s->write("250-teste\r\n250-AUTH PLAIN\r\n250 8BITMIME\r\n");
                } else if (cmd == "HELO") {
                    s->write("250 teste\r\n");
                } else if (cmd == "AUTH") {
                    const QList<QByteArray> p = linha.split(' ');
                    // The client may send the credentials with the command, as in "AUTH PLAIN
                    // xxxx" with three words, or wait to be asked. With two words the server
                    // answers 334 and takes the next line as the credentials.
                    if (p.size() >= 3) {
                        credenciais = QByteArray::fromBase64(p[2]);
                        s->write(recusaLogin ? "535 5.7.8 autenticacao recusada\r\n" : "235 2.7.0 ok\r\n");
                    } else {
                        *estado = 1;
                        s->write("334 \r\n");
                    }
                } else if (cmd == "MAIL") {
                    // Ten characters skip "MAIL FROM:", and the eight below skip "RCPT TO:". The
                    // angle brackets stay, and so would any parameter after the address.
                    de = linha.mid(10);
                    s->write("250 ok\r\n");
                } else if (cmd == "RCPT") {
                    para << linha.mid(8);
                    s->write(recusaDestinatario ? "550 5.1.1 destinatario desconhecido\r\n" : "250 ok\r\n");
                } else if (cmd == "DATA") {
                    *estado = 2;
                    s->write("354 fim com .\r\n");
                } else if (cmd == "QUIT") {
                    s->write("221 tchau\r\n");
                    // Bytes already written are still sent before the socket closes, so the client
                    // gets its 221.
                    s->disconnectFromHost();
                    return;
                } else {
                    s->write("250 ok\r\n");
                }
            }
        });
    }
};

// The value of a header of the message (unfolded).
QByteArray Cabecalho(const QByteArray &msg, const QByteArray &nome)
{
    const QByteArray cab = msg.left(msg.indexOf("\r\n\r\n"));
    QByteArray r;
    bool achou = false;
    for (const QByteArray &l : cab.split('\n')) {
        const QByteArray linha = l.endsWith('\r') ? l.chopped(1) : l;
        // A line that starts with a blank or a tab continues the header above it. "To: a,"
        // followed by " b" gives "a, b", because the leading blank is kept when joining.
        if (achou && (linha.startsWith(' ') || linha.startsWith('\t'))) {
            r += linha;
            continue;
        }
        // The first line that is not a continuation ends the value, so only the first header of
        // that name counts. A missing header gives an empty result.
        if (achou)
            break;
        // The colon is part of the comparison, so a name does not match a longer one that begins
        // the same way. Upper and lower case are equal here.
        if (linha.toLower().startsWith(nome.toLower() + ":")) {
            achou = true;
            r = linha.mid(nome.size() + 1).trimmed();
        }
    }
    return r;
}

// RFC 2047 encoded words back into text.
QString DecodificaPalavras(const QByteArray &v)
{
    // Blanks between two encoded words are not part of the text, so they are swallowed, but only
    // when another "=?" follows. A blank before plain text, such as the one before "<suporte@...",
    // stays.
    static const QRegularExpression re(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?=(?:\\s+(?==\\?))?"));
    QString r;
    const QString s = QString::fromLatin1(v);
    int pos = 0;
    for (auto it = re.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        r += s.mid(pos, m.capturedStart() - pos);
        // Each word is decoded on its own. A letter whose UTF-8 bytes were split between two words
        // would come out damaged, which the long value in headerEncoding() would show.
        r += QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1()));
        pos = m.capturedEnd();
    }
    return r + s.mid(pos);
}

// Undoes the quoted-printable encoding: "=C3=A3" becomes the two UTF-8 bytes of "ã", and "=" at
// the end of a line joins it to the next. The line break case must come first, or CR and LF would
// be taken for hex digits. An "=" with fewer than two bytes after it is copied as it is.
QByteArray QuotedPrintable(const QByteArray &in)
{
    QByteArray r;
    for (int i = 0; i < in.size(); ++i) {
        if (in[i] == '=' && i + 2 < in.size() && in[i + 1] == '\r' && in[i + 2] == '\n') {
            i += 2;
        } else if (in[i] == '=' && i + 2 < in.size()) {
            r += char(QByteArray::fromHex(in.mid(i + 1, 2)).at(0));
            i += 2;
        } else {
            r += in[i];
        }
    }
    return r;
}

struct Parte
{
    QByteArray cabecalho;
    QByteArray corpo;
};

// Splits a multipart message at its boundary lines. Text before the first boundary and after the
// closing one is ignored, and a message without a boundary gives an empty list.
QList<Parte> Partes(const QByteArray &msg)
{
    const QByteArray tipo = Cabecalho(msg, "Content-Type");
    const int b = tipo.indexOf("boundary=");
    QList<Parte> r;
    if (b < 0)
        return r;
    // Takes all that follows "boundary=", so the boundary has to be the last parameter of the
    // header.
    QByteArray fronteira = tipo.mid(b + 9);
    fronteira.replace('"', "");
    const QList<QByteArray> blocos = msg.split('\n');
    QByteArray atual;
    bool dentro = false;
    // Closes the part being collected, if there is one. From "H: 1\r\n\r\noi\r\n" sep is 4, the
    // header is "H: 1" and the body "oi": the last CRLF belongs to the boundary line and is
    // dropped.
    const auto fecha = [&] {
        if (!dentro)
            return;
        const int sep = atual.indexOf("\r\n\r\n");
        r << Parte{atual.left(sep), atual.mid(sep + 4).chopped(2)};
        atual.clear();
    };
    for (const QByteArray &l : blocos) {
        const QByteArray linha = l.endsWith('\r') ? l.chopped(1) : l;
        if (linha == "--" + fronteira || linha == "--" + fronteira + "--") {
            fecha();
            // The closing boundary, with "--" at its end, leaves dentro false, so nothing after it
            // is collected.
            dentro = linha == "--" + fronteira;
            continue;
        }
        if (dentro)
            atual += linha + "\r\n";
    }
    return r;
}

// The whole failure log, or an empty text when it can't be opened. Tests note its size before
// acting and read from that position afterwards, so older entries can't satisfy or spoil a check.
QString Registro()
{
    QFile f(RegistroFalhas::caminho());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The words of an English text, four letters and more, in small letters.
QStringList PalavrasInglesas(const QString &texto)
{
    QStringList r;
    // The apostrophe counts as a letter, so "couldn't" stays one word. Short words are left out
    // because some, such as "a" and "no", are Portuguese words too.
    for (const QString &w : texto.toLower().split(QRegularExpression(QStringLiteral("[^a-z']+")), Qt::SkipEmptyParts))
        if (w.size() >= 4)
            r << w;
    return r;
}

} // namespace

class TstEmail : public QObject
{
    Q_OBJECT
    QString anexo;

    // Writes the account straight into the settings file; the values reach the disk when ini goes
    // out of scope, before the caller builds its screen. The two recipients in one text must come
    // out as two RCPT commands.
    void Configura(int porta)
    {
        QSettings ini(Settings::filePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("email/servidor"), QStringLiteral("127.0.0.1"));
        ini.setValue(QStringLiteral("email/porta"), porta);
        ini.setValue(QStringLiteral("email/conta"), QStringLiteral("suporte@exemplo.com.br"));
        ini.setValue(QStringLiteral("email/senha"), kSenha);
        ini.setValue(QStringLiteral("email/remetente"), QStringLiteral("suporte@exemplo.com.br"));
        ini.setValue(QStringLiteral("email/destinatarios"), QStringLiteral("a@exemplo.com.br, b@exemplo.com.br"));
        ini.setValue(QStringLiteral("email/helo"), QStringLiteral("loja.exemplo.com.br"));
    }

    // Fills the screen and sends, answering Yes; returns every status shown.
    QStringList Envia(TfrmEmail &f)
    {
        // Both spies exist before the click, so signals sent during the click itself are caught as
        // well.
        QSignalSpy status(&f, &TfrmEmail::status);
        QSignalSpy fim(&f, &TfrmEmail::envioConcluido);
        QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
        // wait() looks only for a new signal, so it is skipped when the end was already announced.
        // On a timeout the list holds just the statuses seen so far, and the caller's comparison
        // fails.
        if (fim.isEmpty())
            fim.wait(60000);
        QStringList r;
        for (const QList<QVariant> &s : status)
            r << s.first().toString();
        return r;
    }

    void Anexa(TfrmEmail &f)
    {
        // Takes the place of the file dialog, which would otherwise block the test waiting for a
        // user.
        f.escolheArquivo = [this](QWidget *) { return anexo; };
        QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        // The fixed clock makes the line "Enviado em 09/04/2026 às 08:05:03" in sent()
        // predictable.
        Clock::setFixed(QDateTime(QDate(2026, 4, 9), QTime(8, 5, 3)));
        Session::NomeUsuario = QStringLiteral("JOSÉ");
        Session::CodEmpresa = QString();
        // The message's signature is built from these columns. The second telephone is NULL, and
        // sent() expects a single telephone line with no trace of the other.
        Db::exec("UPDATE cadempresa SET fantasia = 'JOIAS BRILHO', endereco = 'AV. SANTOS DUMONT', numero = '1500',"
                 " bairro = 'ALDEOTA', cidade = 'FORTALEZA', email = 'loja@brilho.com.br', telefone = '(85)3333-4444',"
                 " telefone2 = NULL");
        QVERIFY(QDir().mkpath(Settings::instance().driveRoot()));
        // Blanks and an accent in the name check that the zip entry keeps the file's name intact.
        anexo = TestDb::workDir(kSchema) + QStringLiteral("/relatório de erro.txt");
        QFile f(anexo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("linha 1\nlinha 2 com acentuação\n").repeated(200));
    }

    // The message reaches the server: account and password, sender,
    // recipients, subject, the memo's lines and the company's data, the chosen
    // file inside the zip; the zip is gone afterwards.
    void sent()
    {
        ServidorSmtp smtp;
        Configura(smtp.porta());
        RecordingDialogs dialogs;
        TfrmEmail f;
        UiTest::show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Enviar E-mail"));
        QCOMPARE(f.lblEmitente->text(), QStringLiteral("JOSÉ"));
        QCOMPARE(f.lblEmpresa->text(), QStringLiteral("JOIAS BRILHO"));
        Anexa(f);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Deseja anexar arquivos?"));
        QCOMPARE(dialogs.shown[0].caption, QStringLiteral("Atenção"));
        QVERIFY(QFile::exists(TfrmEmail::ArquivoZip()));

        UiTest::type(f.edtAssunto, QStringLiteral("erro na venda"));
        QCOMPARE(f.edtAssunto->text(), QStringLiteral("ERRO NA VENDA"));
        f.edtAssunto->setText(QStringLiteral("ERRO NA VENDA - ATENÇÃO"));
        // The line with a lone dot would end the SMTP body early if the client did not double it,
        // and "Obrigado" would then be missing.
        f.Memo1->setPlainText(QStringLiteral("Bom dia,\nO pedido 12 não imprime.\n.\nObrigado"));
        const QStringList status = Envia(f);
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[1].text, QStringLiteral("Deseja enviar e-mail agora?"));
        QCOMPARE(dialogs.shown[1].caption, QStringLiteral("Pergunta"));
        QCOMPARE(smtp.mensagens, 1);
        QCOMPARE(status, QStringList({"Preparando para enviar e-mail...", "Conectando com o servidor...",
                                      "Enviando E-mail...", "Enviado com Sucesso...", "Desconectando...",
                                      "E-Mail enviado com Sucesso!"}));
        QVERIFY(!QFile::exists(TfrmEmail::ArquivoZip()));

        QCOMPARE(smtp.ehlo, QByteArray("loja.exemplo.com.br"));
        // The PLAIN answer is an empty identity, a zero byte, the account, a zero byte and the
        // password. The length is given because the text starts with a zero byte: 1 + 22 + 1 = 24.
        QCOMPARE(smtp.credenciais, QByteArray("\0suporte@exemplo.com.br\0", 24) + kSenha.toUtf8());
        QCOMPARE(smtp.de, QByteArray("<suporte@exemplo.com.br>"));
        QCOMPARE(smtp.para, QList<QByteArray>({"<a@exemplo.com.br>", "<b@exemplo.com.br>"}));

        const QByteArray &msg = smtp.dados;
        QCOMPARE(DecodificaPalavras(Cabecalho(msg, "Subject")), QStringLiteral("ERRO NA VENDA - ATENÇÃO"));
        QCOMPARE(DecodificaPalavras(Cabecalho(msg, "From")),
                 QStringLiteral("JOSÉ - JOIAS BRILHO <suporte@exemplo.com.br>"));
        QCOMPARE(Cabecalho(msg, "To"), QByteArray("a@exemplo.com.br, b@exemplo.com.br"));
        QCOMPARE(Cabecalho(msg, "X-Priority"), QByteArray("1"));
        const QList<Parte> partes = Partes(msg);
        QCOMPARE(partes.size(), 2);
        QVERIFY(partes[0].cabecalho.contains("quoted-printable"));
        // SMTP doubles a leading dot; the reader takes it away again.
        QByteArray texto = QuotedPrintable(partes[0].corpo);
        // The memo's "." line arrives as ".." because dados keeps the wire form; without this step
        // the third line compared below would differ.
        texto.replace("\r\n..", "\r\n.");
        const QStringList linhas = QString::fromUtf8(texto).split(QStringLiteral("\r\n"));
        QCOMPARE(linhas.mid(0, 18),
                 QStringList({"Bom dia,", "O pedido 12 não imprime.", ".", "Obrigado", "", "JOSÉ", "", "",
                              "Empresa:", "JOIAS BRILHO", "Endereço: AV. SANTOS DUMONT, 1500", "Bairro: ALDEOTA",
                              "Cidade: FORTALEZA", "loja@brilho.com.br", "(85)3333-4444", "",
                              "Enviado em 09/04/2026 às 08:05:03", ""}));
        QVERIFY(partes[1].cabecalho.contains("base64"));
        QVERIFY(partes[1].cabecalho.contains("Arquivos.zip"));
        // The base64 decoder skips the line breaks inside the body, and no base64 line begins with
        // a dot, so nothing has to be undone first.
        const QMap<QString, QByteArray> zip = Zip::LeArquivos(QByteArray::fromBase64(partes[1].corpo));
        QCOMPARE(zip.keys(), QStringList({QStringLiteral("relatório de erro.txt")}));
        QFile original(anexo);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(zip.first(), original.readAll());
        // The memo and subject stay; the password is never on screen.
        QVERIFY(!f.Memo1->toPlainText().isEmpty());
        for (const QString &s : status)
            QVERIFY(!s.contains(kSenha));
    }

    // Without an attachment the message goes as text only.
    void sentWithoutAttachment()
    {
        ServidorSmtp smtp;
        Configura(smtp.porta());
        RecordingDialogs dialogs;
        TfrmEmail f;
        f.Memo1->setPlainText(QStringLiteral("só texto"));
        const QStringList status = Envia(f);
        QCOMPARE(status.last(), QStringLiteral("E-Mail enviado com Sucesso!"));
        QCOMPARE(smtp.mensagens, 1);
        // A text-only message is still multipart, with one part; a plain one would give 0 here.
        QCOMPARE(Partes(smtp.dados).size(), 1);
    }

    // No server listening: the attempt is not sent, says so, deletes the zip
    // and says why in Portuguese (the client's own words go to the log);
    // the text stays for another try.
    void notConnected()
    {
        int porta = 0;
        {
            // Listening for a moment yields a port number that was free. Leaving the block closes
            // it again, so the connection that follows is refused at once instead of hitting some
            // other service.
            QTcpServer livre;
            QVERIFY(livre.listen(QHostAddress::LocalHost));
            porta = livre.serverPort();
        }
        Configura(porta);
        RecordingDialogs dialogs;
        TfrmEmail f;
        Anexa(f);
        QVERIFY(QFile::exists(TfrmEmail::ArquivoZip()));
        f.edtAssunto->setText(QStringLiteral("TESTE"));
        f.Memo1->setPlainText(QStringLiteral("texto"));
        const qsizetype antes = Registro().size();
        const QStringList status = Envia(f);
        QCOMPARE(status, QStringList({"Preparando para enviar e-mail...", "Conectando com o servidor...",
                                      "Não conectou ao Servidor de E-Mail!", "Desconectando...",
                                      "E-Mail não enviado"}));
        QVERIFY(!QFile::exists(TfrmEmail::ArquivoZip()));
        QCOMPARE(dialogs.count(Dialogs::Kind::Error), 1);
        QCOMPARE(dialogs.last(), QStringLiteral("Não foi possível conectar ao servidor de e-mail 127.0.0.1 (porta %1):"
                                                " ele não respondeu ou recusou a conexão. O motivo foi anotado em %2.")
                                     .arg(porta)
                                     .arg(RegistroFalhas::caminho()));
        // Catches curl's English wording leaking into the dialog; the Portuguese "conectar" has a
        // single n and does not match.
        QVERIFY(!dialogs.last().contains(QStringLiteral("connect"), Qt::CaseInsensitive));
        const QString novo = Registro().mid(antes);
        QVERIFY2(novo.contains(QStringLiteral("[e-mail] servidor 127.0.0.1:%1: erro %2 do cliente de e-mail:")
                                   .arg(porta)
                                   .arg(int(CURLE_COULDNT_CONNECT))),
                 qPrintable(novo));
        QVERIFY(!novo.contains(kSenha));
        QCOMPARE(f.Memo1->toPlainText(), QStringLiteral("texto"));
        QCOMPARE(f.edtAssunto->text(), QStringLiteral("TESTE"));
        QVERIFY(f.SpeedButton1->isEnabled());
    }

    // The server refuses the account, a recipient or the message: not sent,
    // not "not connected", and the reason in Portuguese; the client's words
    // go to the log, never the password.
    void recusado_data()
    {
        QTest::addColumn<int>("recusa");   // 0 the login, 1 a recipient, 2 the message
        QTest::addColumn<int>("codigo");   // the client's code for it
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("login") << 0 << int(CURLE_LOGIN_DENIED)
                               << "O servidor de e-mail 127.0.0.1 (porta %1) recusou a conta ou a senha configuradas.";
        QTest::newRow("destinatário") << 1 << int(CURLE_SEND_ERROR)
                                      << "O servidor de e-mail 127.0.0.1 (porta %1) recusou o remetente, um destinatário"
                                         " ou a mensagem, ou a conexão caiu durante o envio.";
        QTest::newRow("mensagem") << 2 << int(CURLE_WEIRD_SERVER_REPLY)
                                  << "O servidor de e-mail 127.0.0.1 (porta %1) não aceitou a mensagem.";
    }
    void recusado()
    {
        QFETCH(int, recusa);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        ServidorSmtp smtp;
        // Each row switches on one refusal only, so the steps before it succeed and the error code
        // can be tied to that step.
        smtp.recusaLogin = recusa == 0;
        smtp.recusaDestinatario = recusa == 1;
        smtp.recusaDados = recusa == 2;
        Configura(smtp.porta());
        RecordingDialogs dialogs;
        TfrmEmail f;
        const qsizetype antes = Registro().size();
        const QStringList status = Envia(f);
        QCOMPARE(status.last(), QStringLiteral("E-Mail não enviado"));
        QVERIFY(!status.contains(QStringLiteral("Não conectou ao Servidor de E-Mail!")));
        // Holds for the refused message too, though its body did reach the server, because the
        // count rises only on acceptance.
        QCOMPARE(smtp.mensagens, 0);
        QCOMPARE(dialogs.count(Dialogs::Kind::Error), 1);
        QCOMPARE(dialogs.last(), mensagem.arg(smtp.porta())
                                     + QStringLiteral(" O motivo foi anotado em %1.").arg(RegistroFalhas::caminho()));
        const QString novo = Registro().mid(antes);
        QVERIFY2(novo.contains(QStringLiteral("erro %1 do cliente de e-mail:").arg(codigo)), qPrintable(novo));
        QVERIFY(!novo.contains(kSenha));
    }

    // Every code the mail client can give up with reads in Portuguese:
    // none of its own English words, and where its words went.
    void mensagensDoCliente()
    {
        // Starts at 1 because 0 is CURLE_OK, checked after the loop: success must give no message
        // at all. CURL_LAST is the end marker of the enum, not an error.
        for (int codigo = 1; codigo < int(CURL_LAST); ++codigo) {
            const QString m = Email::MensagemDoCliente(codigo, QStringLiteral("smtp.exemplo.com.br"), 587);
            const QString ingles = QString::fromUtf8(curl_easy_strerror(CURLcode(codigo)));
            const QString ondeAnotado = QStringLiteral(" O motivo foi anotado em %1.").arg(RegistroFalhas::caminho());
            QVERIFY2(m.endsWith(ondeAnotado), qPrintable(m));
            // The words before the log's path (a folder may have any name).
            const QString texto = m.chopped(ondeAnotado.size());
            // Looks for whole words of curl's own description, so an English word that is merely
            // part of a longer Portuguese one is no failure.
            for (const QString &w : PalavrasInglesas(ingles))
                QVERIFY2(!texto.contains(QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(w)
                                                            + QStringLiteral("\\b"),
                                                        QRegularExpression::CaseInsensitiveOption)),
                         qPrintable(QStringLiteral("%1 (%2): %3").arg(codigo).arg(ingles, m)));
        }
        QVERIFY(Email::MensagemDoCliente(CURLE_OK, QStringLiteral("x"), 25).isEmpty());
    }

    // The attachment's archive: a failure of the zip library reads in
    // Portuguese, every code of it, and nothing is left behind.
    void anexoNaoCompactado()
    {
        // The folders in this path do not exist, so the archive can't be created there; the
        // function must return the reason and leave no file.
        const QString alvo = TestDb::workDir(kSchema) + QStringLiteral("/nao/existe/Arquivos.zip");
        const QString motivo = Zip::CompactaArquivo(alvo, anexo);
        QCOMPARE(motivo, QStringLiteral("Não foi possível gravar o arquivo compactado %1.").arg(alvo));
        QVERIFY(!QFile::exists(alvo));
        for (int codigo = 1; codigo <= ZIP_ER_CANCELLED; ++codigo) {
            zip_error_t erro;
            zip_error_init_with_code(&erro, codigo);
            // The text belongs to the zip error object, so it is copied into a QString before
            // zip_error_fini() releases it.
            const QString ingles = QString::fromLocal8Bit(zip_error_strerror(&erro));
            zip_error_fini(&erro);
            const QString m = Zip::MensagemDaCompactacao(codigo, QStringLiteral("a.zip"), QStringLiteral("b.txt"));
            QVERIFY(!m.isEmpty());
            for (const QString &w : PalavrasInglesas(ingles))
                QVERIFY2(!m.contains(QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(w)
                                                            + QStringLiteral("\\b"),
                                                        QRegularExpression::CaseInsensitiveOption)),
                         qPrintable(QStringLiteral("%1 (%2): %3").arg(codigo).arg(ingles, m)));
        }
    }

    // "No" to the question sends nothing; a zip chosen and never sent does not
    // outlive the screen.
    void declined()
    {
        ServidorSmtp smtp;
        Configura(smtp.porta());
        {
            RecordingDialogs dialogs;
            // Answers are used in order: yes to attaching the file, no to sending.
            dialogs.answers = {true, false};
            TfrmEmail f;
            Anexa(f);
            QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
            QCOMPARE(dialogs.shown.size(), 2);
            QVERIFY(f.Panel3->text().isEmpty());
            // Refusing to send keeps the zip while the screen is open; it disappears when f is
            // destroyed at the end of this block.
            QVERIFY(QFile::exists(TfrmEmail::ArquivoZip()));
        }
        // Lets the event loop run, so a connection opened by mistake would reach the server and be
        // counted. Without it the zero below would prove nothing.
        QTest::qWait(50);
        QCOMPARE(smtp.mensagens, 0);
        QVERIFY(!QFile::exists(TfrmEmail::ArquivoZip()));
    }

    void headerEncoding_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QByteArray>("esperado");
        QTest::newRow("ascii") << "ERRO NA VENDA" << QByteArray("ERRO NA VENDA");
        QTest::newRow("accent") << QStringLiteral("AÇÃO") << QByteArray("=?UTF-8?B?") + QStringLiteral("AÇÃO").toUtf8().toBase64() + "?=";
        // CR and LF each become a blank, and the value is encoded although it is plain ASCII. A
        // subject with a line break therefore can't add a Bcc header of its own.
        QTest::newRow("line break") << "A\r\nBcc: x@y" << QByteArray("=?UTF-8?B?") + QByteArray("A  Bcc: x@y").toBase64() + "?=";
    }
    void headerEncoding()
    {
        QFETCH(QString, valor);
        QFETCH(QByteArray, esperado);
        QCOMPARE(Email::CodificaCabecalho(valor), esperado);
        // Sixty letters of two bytes each make 120 bytes, or 160 characters in base64, more than
        // the 75 that RFC 2047 allows in one encoded word. Blanks are removed before comparing, so
        // only the letters matter.
        const QString longo = QString(60, QChar(0x00E7));
        const QByteArray c = Email::CodificaCabecalho(longo);
        QVERIFY(!c.contains('\n'));
        QCOMPARE(DecodificaPalavras(c).remove(QLatin1Char(' ')), longo);
    }
};

// Builds the application object and runs the private slots in the order declared, with
// initTestCase() first. The moc file is included below because the Q_OBJECT class lives in this
// source file and not in a header.
QTEST_MAIN(TstEmail)
#include "tst_email.moc"
