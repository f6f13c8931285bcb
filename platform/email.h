#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Sending a message over SMTP, through libcurl. STARTTLS is used whenever
// the server offers it; authentication follows what the server offers.
// Nothing here logs or returns the password.
namespace Email {

struct Servidor
{
    QString host;
    int porta = 25;
    QString conta;
    QString senha;
    QString helo;              // name sent in EHLO/HELO; empty: libcurl's own
    int tempoLimite = 30;      // seconds to connect
};

struct Mensagem
{
    QString remetente;         // address
    QString nomeRemetente;
    QStringList destinatarios; // addresses
    QString assunto;
    QString organizacao;
    QStringList linhas;        // the text, one line each
    QString anexo;             // a file to attach; empty for none
};

struct Resultado
{
    enum Estado { Enviado, NaoConectou, Erro };
    Estado estado = Erro;
    QString mensagem;          // why it was not sent, in Portuguese
};

// Blocks until the message is sent or refused; may run on any thread.
// `conectado` (optional) is called on that thread once the connection to
// the server stands, before the message goes.
Resultado Envia(const Servidor &servidor, const Mensagem &mensagem, const std::function<void()> &conectado = {});

// What a person reads when the mail client (libcurl) gave up with `codigo`
// (a CURLcode) talking to `host`:`porta`: in Portuguese, for every code the
// client has; its own words (in English) go to the log
// (platform/registrofalhas.h), never to the screen.
QString MensagemDoCliente(int codigo, const QString &host, int porta);

// A header value as RFC 2047 encoded words when it holds anything but
// printable ASCII (also line breaks, which could start a header of their own).
QByteArray CodificaCabecalho(const QString &valor);

} // namespace Email
