/*
 * Sends one message over SMTP through libcurl and turns the outcome into a state and a Portuguese
 * sentence. Envia checks the server settings, builds the envelope, the headers and the MIME parts,
 * and runs the transfer on the calling thread; when the transfer fails it takes the wording from
 * MensagemDoCliente and writes libcurl's own text to the log. Header texts pass through
 * CodificaCabecalho and addresses through Endereco before they join a header line. The lists and
 * parts that libcurl only points to are locals of Envia, so they outlive the transfer and are
 * released on return.
 */
#include "email.h"
#include "registrofalhas.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace Email {

namespace {

// curl_global_init has to finish before the rest of libcurl is used. With call_once, threads that
// send at the same moment wait for the first of them to complete it, and later sends skip it.
void IniciaCurl()
{
    static std::once_flag feito;
    std::call_once(feito, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owns a libcurl string list and frees it at the end of its scope. curl_slist_append copies the
// text, so add may take a temporary. A Lista must not be copied, as both copies would free the
// same nodes, and it must live until the transfer ends, because the handle keeps just the pointer.
struct Lista
{
    curl_slist *p = nullptr;
    ~Lista() { curl_slist_free_all(p); }
    void add(const QByteArray &s) { p = curl_slist_append(p, s.constData()); }
};

// True when each UTF-16 unit lies in 0x20 to 0x7E. An empty text passes; a tab, a line break or an
// accented letter does not.
bool AsciiSimples(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// Gives the bare address. Callers add angle brackets where they need them, so brackets that came
// with the text are dropped, and without line breaks the address stays within one SMTP command or
// header line. Blank text comes back empty, which Envia uses to skip a recipient.
QByteArray Endereco(const QString &s)
{
    QString a = s.trimmed();
    a.remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return a.toUtf8();
}


// libcurl calls this when the connection is up and the request has not gone yet; the ignored
// arguments are the addresses and ports of both ends. dados points to the caller's std::function,
// and a return other than CURL_PREREQFUNC_OK would abort the transfer.
int AoConectar(void *dados, char *, char *, int, int)
{
    (*static_cast<const std::function<void()> *>(dados))();
    return CURL_PREREQFUNC_OK;
}

} // namespace

// Printable ASCII, the empty text included, is returned as it is. Other text gathers in pedaco and
// is closed into a word when the next character would pass 45 bytes: these make 60 base64
// characters, and with 12 of framing 72, within the 75 that RFC 2047 allows. Of 23 letters of two
// bytes each, the first word takes 22 (44 bytes) and the second takes one.
QByteArray CodificaCabecalho(const QString &valor)
{
    if (AsciiSimples(valor))
        return valor.toLatin1();
    // Encoded words of at most 45 bytes of text each, cut between characters.
    QByteArray r;
    QByteArray pedaco;
    const auto fecha = [&] {
        if (pedaco.isEmpty())
            return;
        // The blank just separates the words: a mail reader drops white space between adjacent
        // encoded words, so it adds nothing to the text.
        if (!r.isEmpty())
            r += ' ';
        r += "=?UTF-8?B?" + pedaco.toBase64() + "?=";
        pedaco.clear();
    };
    for (qsizetype i = 0; i < valor.size(); ++i) {
        QString c = valor.at(i);
        // A surrogate pair is one character: half of it has no UTF-8 form, so it is encoded whole
        // and lands in a single word.
        if (valor.at(i).isHighSurrogate() && i + 1 < valor.size())
            c += valor.at(++i);
        if (c == QLatin1String("\r") || c == QLatin1String("\n"))
            c = QStringLiteral(" ");
        const QByteArray b = c.toUtf8();
        if (pedaco.size() + b.size() > 45)
            fecha();
        pedaco += b;
    }
    fecha();
    return r;
}

// res starts as Erro, so an early return that sets just the message reports Erro, while missing or
// malformed server settings report NaoConectou. No early return reaches the log; that is written
// for failed transfers.
Resultado Envia(const Servidor &servidor, const Mensagem &mensagem, const std::function<void()> &conectado)
{
    IniciaCurl();
    Resultado res;
    if (servidor.host.trimmed().isEmpty()) {
        res.estado = Resultado::NaoConectou;
        res.mensagem = QStringLiteral("O servidor de e-mail não está configurado.");
        return res;
    }
    QUrl url;
    url.setScheme(QStringLiteral("smtp"));
    url.setHost(servidor.host.trimmed());
    url.setPort(servidor.porta);
    // libcurl reads the name for EHLO from the path of an SMTP URL; with helo empty the path is a
    // lone slash.
    url.setPath(QLatin1Char('/') + servidor.helo.trimmed());
    if (!url.isValid() || url.host().isEmpty()) {
        res.estado = Resultado::NaoConectou;
        res.mensagem = QStringLiteral("Endereço do servidor de e-mail inválido: %1").arg(servidor.host);
        return res;
    }

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        res.mensagem = QStringLiteral("Não foi possível iniciar o cliente de e-mail.");
        return res;
    }
    CURL *c = curl.get();
    // Zeroed, so that an empty first byte later means libcurl left no text and curl_easy_strerror
    // has to supply it.
    char erro[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toEncoded();
    const QByteArray conta = servidor.conta.toUtf8();
    const QByteArray senha = servidor.senha.toUtf8();
    const QByteArray de = "<" + Endereco(mensagem.remetente) + ">";
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(servidor.tempoLimite));
    // Keeps libcurl from using signals for its timeouts, as signals act on the whole process and a
    // send may run on any thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    if (!conta.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, conta.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    // rcpt is the envelope and para the same addresses for the To header. Both are filled in one
    // loop, so a blank entry is missing from both.
    Lista rcpt;
    QByteArrayList para;
    for (const QString &d : mensagem.destinatarios) {
        const QByteArray e = Endereco(d);
        if (e.isEmpty())
            continue;
        rcpt.add("<" + e + ">");
        para << e;
    }
    if (para.isEmpty()) {
        res.mensagem = QStringLiteral("Nenhum destinatário de e-mail está configurado.");
        return res;
    }
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.p);

    Lista cabecalhos;
    cabecalhos.add("Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    cabecalhos.add("From: " + CodificaCabecalho(mensagem.nomeRemetente) + " <" + Endereco(mensagem.remetente) + ">");
    cabecalhos.add("To: " + para.join(", "));
    cabecalhos.add("Subject: " + CodificaCabecalho(mensagem.assunto));
    if (!mensagem.organizacao.isEmpty())
        cabecalhos.add("Organization: " + CodificaCabecalho(mensagem.organizacao));
    cabecalhos.add("X-Priority: 1");
    cabecalhos.add("Importance: high");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.p);

    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(curl_mime_init(c), &curl_mime_free);
    const QByteArray texto = mensagem.linhas.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    curl_mimepart *corpo = curl_mime_addpart(mime.get());
    curl_mime_data(corpo, texto.constData(), size_t(texto.size()));
    curl_mime_type(corpo, "text/plain; charset=UTF-8");
    curl_mime_encoder(corpo, "quoted-printable");
    if (!mensagem.anexo.isEmpty()) {
        const QByteArray caminho = QFile::encodeName(mensagem.anexo);
        const QByteArray nome = QFileInfo(mensagem.anexo).fileName().toUtf8();
        curl_mimepart *anexo = curl_mime_addpart(mime.get());
        // This just checks that the file can be read; its content is read during the transfer, so
        // a file that vanishes in between shows up as a failure of curl_easy_perform.
        if (curl_mime_filedata(anexo, caminho.constData()) != CURLE_OK) {
            res.mensagem = QStringLiteral("Não foi possível anexar o arquivo %1.").arg(mensagem.anexo);
            return res;
        }
        // curl_mime_filedata has already named the part after the local path, so the UTF-8 name
        // must be set after it to prevail.
        curl_mime_filename(anexo, nome.constData());
        curl_mime_type(anexo, "application/zip");
        curl_mime_encoder(anexo, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    if (conectado) {
        curl_easy_setopt(c, CURLOPT_PREREQDATA, &conectado);
        curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, &AoConectar);
    }
    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK) {
        res.estado = Resultado::Enviado;
        return res;
    }
    // A timeout can strike before or after the connection. The connect time stays 0 when none was
    // made, so a timeout with 0 counts as NaoConectou and one with 80000 microseconds as Erro.
    curl_off_t conectou = 0;
    curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &conectou);
    const bool semConexao = rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST
        || (rc == CURLE_OPERATION_TIMEDOUT && conectou == 0);
    res.estado = semConexao ? Resultado::NaoConectou : Resultado::Erro;
    res.mensagem = MensagemDoCliente(int(rc), url.host(), servidor.porta);
    // The client's own words, for whoever looks after the mail account.
    RegistroFalhas::escreve(QStringLiteral("[e-mail] servidor %1:%2: erro %3 do cliente de e-mail: %4")
                                .arg(url.host())
                                .arg(servidor.porta)
                                .arg(int(rc))
                                .arg(QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(rc))));
    return res;
}

// Groups the codes by what the reader can do about them. CURLE_OK returns early with an empty
// text, before the sentence about the log is added. The function logs nothing itself: a caller
// that shows its text must write the reason to the log, as Envia does.
QString MensagemDoCliente(int codigo, const QString &host, int porta)
{
    const QString servidor = QStringLiteral("%1 (porta %2)").arg(host).arg(porta);
    QString texto;
    switch (CURLcode(codigo)) {
    case CURLE_OK:
        return QString();
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_NOT_BUILT_IN:
        texto = QStringLiteral("O endereço do servidor de e-mail configurado (%1) não é válido.").arg(servidor);
        break;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
        texto = QStringLiteral("O servidor de e-mail %1 não foi encontrado: confira a conexão com a internet e o"
                               " endereço configurado.")
                    .arg(servidor);
        break;
    case CURLE_COULDNT_CONNECT:
        texto = QStringLiteral("Não foi possível conectar ao servidor de e-mail %1: ele não respondeu ou recusou a"
                               " conexão.")
                    .arg(servidor);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        texto = QStringLiteral("O servidor de e-mail %1 demorou demais para responder.").arg(servidor);
        break;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        texto = QStringLiteral("O servidor de e-mail %1 recusou a conta ou a senha configuradas.").arg(servidor);
        break;
    // libcurl gives this code both for a refused MAIL FROM or RCPT TO and for a broken socket,
    // hence the wording that covers both.
    case CURLE_SEND_ERROR:
        texto = QStringLiteral("O servidor de e-mail %1 recusou o remetente, um destinatário ou a mensagem, ou a"
                               " conexão caiu durante o envio.")
                    .arg(servidor);
        break;
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        texto = QStringLiteral("A conexão com o servidor de e-mail %1 caiu durante o envio.").arg(servidor);
        break;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_QUOTE_ERROR:
    case CURLE_UPLOAD_FAILED:
        texto = QStringLiteral("O servidor de e-mail %1 não aceitou a mensagem.").arg(servidor);
        break;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        texto = QStringLiteral("Não foi possível estabelecer a conexão segura com o servidor de e-mail %1.")
                    .arg(servidor);
        break;
    case CURLE_READ_ERROR:
    case CURLE_FILE_COULDNT_READ_FILE:
        texto = QStringLiteral("Não foi possível ler o arquivo anexado.");
        break;
    case CURLE_OUT_OF_MEMORY:
        texto = QStringLiteral("Faltou memória para preparar o e-mail.");
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        texto = QStringLiteral("O envio do e-mail foi interrompido.");
        break;
    default:
        texto = QStringLiteral("O e-mail não pôde ser enviado ao servidor %1 (erro %2 do cliente de e-mail).")
                    .arg(servidor)
                    .arg(codigo);
        break;
    }
    return texto + QStringLiteral(" O motivo foi anotado em %1.").arg(RegistroFalhas::caminho());
}

} // namespace Email
