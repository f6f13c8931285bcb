#include "registrofalhas.h"
#include "pecassql.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstdio>

namespace RegistroFalhas {

namespace {

constexpr QFileDevice::Permissions kSoDoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A file of the log left readable by others (made by an older version, or
// copied in) becomes its owner's alone.
void soDoDono(const QString &arquivo)
{
    const QFileDevice::Permissions outros = QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
                                            | QFileDevice::ExeOther;
    if (QFile::exists(arquivo) && (QFile::permissions(arquivo) & outros))
        QFile::setPermissions(arquivo, kSoDoDono);
}

using PecasSql::Peca;

// A word as the server reads it, in capitals, without its backquotes.
QString palavra(const QString &sql, const Peca &p)
{
    return PecasSql::nome(sql, p).toUpper();
}

// Whatever a text (a server's words) holds between quotes, left out, but
// what `guarda` keeps (a name the log writes anyway). An apostrophe inside a
// word ("doesn't") opens nothing.
template <typename Guarda>
QString semAspas(const QString &texto, Guarda guarda)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        r += c;
        if (c != QLatin1Char('\'') && c != QLatin1Char('"'))
            continue;
        if (i > 0 && texto.at(i - 1).isLetterOrNumber())
            continue;
        QString dentro;
        qsizetype j = i + 1;
        for (; j < texto.size() && texto.at(j) != c; ++j) {
            dentro += texto.at(j);
            if (texto.at(j) == QLatin1Char('\\') && j + 1 < texto.size())
                dentro += texto.at(++j);
        }
        r += j < texto.size() && guarda(dentro) ? dentro : QStringLiteral("...");
        if (j < texto.size())
            r += c;
        i = j;
    }
    return r;
}

// A character of a word as the server's words are read: letters, digits
// and the signs a name takes.
bool letraDePalavra(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('@');
}

// Any character that opens or closes a quotation, the typographic ones too.
bool aspa(QChar c)
{
    static const QString kAspas = QStringLiteral("'\"`\u00B4\u2018\u2019\u201A\u201B\u201C\u201D\u201E\u201F\u00AB\u00BB");
    return kAspas.contains(c);
}

// `texto` with each whole occurrence of `eco` left out: one that is no part
// of a longer word (a one-letter literal 'x' is not cut out of "syntax").
QString semOcorrencias(const QString &texto, const QString &eco)
{
    const bool inicioLetra = letraDePalavra(eco.front());
    const bool fimLetra = letraDePalavra(eco.back());
    QString r;
    qsizetype i = 0;
    for (qsizetype achou = texto.indexOf(eco); achou >= 0; achou = texto.indexOf(eco, i)) {
        while (i < achou)
            r += texto.at(i++);
        const qsizetype fim = achou + eco.size();
        if ((inicioLetra && achou > 0 && letraDePalavra(texto.at(achou - 1)))
            || (fimLetra && fim < texto.size() && letraDePalavra(texto.at(fim)))) {
            r += texto.at(i++);
            continue;
        }
        r += QStringLiteral("...");
        i = fim;
    }
    while (i < texto.size())
        r += texto.at(i++);
    return r;
}

} // namespace

QString caminho()
{
    return QDir(Settings::instance().dataDir()).filePath(QStringLiteral("zentrivo.log"));
}

void escreve(const QString &entrada, const QDateTime &quando)
{
    static QMutex trava;
    const QDateTime momento = quando.isValid() ? quando : QDateTime::currentDateTime();
    const QByteArray texto =
        (momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")) + entrada + QLatin1Char('\n')).toUtf8();
    const QMutexLocker guarda(&trava);
    std::fwrite(texto.constData(), 1, size_t(texto.size()), stderr);
    std::fflush(stderr);
    const QString arquivo = caminho();
    const QString anterior = arquivo + QStringLiteral(".1");
    QDir().mkpath(QFileInfo(arquivo).path());
    if (QFileInfo(arquivo).size() > kTamanhoMaximo) {
        QFile::remove(anterior);
        QFile::rename(arquivo, anterior);
    }
    // Statements carry the shop's data: both files are their owner's alone,
    // a new one from its creation, one found readable by others when opened.
    soDoDono(anterior);
    QFile f(arquivo);
    // One write an entry: entries of the threads and of another copy of the
    // program on this account are not mixed.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append, kSoDoDono))
        return;
    soDoDono(arquivo);
    f.write(texto);
}

const QStringList &palavrasDeSegredo()
{
    // Words that name or take a secret wherever they stand: an account's
    // definition, a connection string, the functions that hash or encrypt
    // what they are given (their argument is the secret or its key), the
    // server's tables of accounts and the column that keeps a password's
    // hash there.
    static const QStringList kPalavras = {
        QStringLiteral("IDENTIFIED"),  QStringLiteral("GRANT"),       QStringLiteral("CONNECTION"),
        QStringLiteral("AES_ENCRYPT"), QStringLiteral("AES_DECRYPT"), QStringLiteral("DES_ENCRYPT"),
        QStringLiteral("DES_DECRYPT"), QStringLiteral("ENCRYPT"),     QStringLiteral("ENCODE"),
        QStringLiteral("DECODE"),      QStringLiteral("KDF"),         QStringLiteral("SHA"),
        QStringLiteral("SHA1"),        QStringLiteral("SHA2"),        QStringLiteral("MD5"),
        QStringLiteral("AUTHENTICATION_STRING"), QStringLiteral("GLOBAL_PRIV")};
    return kPalavras;
}

namespace {

using PecasSql::Barra;

// How deep a text inside a text inside a text... is read before the log
// takes it for one it cannot read (each reading is shorter than the one
// holding it, so a statement of the shop's own never comes near it).
constexpr int kProfundidade = 16;

bool palavraE(const QString &sql, const QList<Peca> &ps, qsizetype i, QLatin1String w)
{
    return i < ps.size() && ps[i].tipo == Peca::Palavra && palavra(sql, ps[i]) == w;
}

bool literal(const Peca &p)
{
    return p.tipo == Peca::Literal || p.tipo == Peca::Binario;
}

// One text of a statement as the server reads it: a character set's
// introducer (_utf8mb4, N) and a literal after it, texts between quotes one
// after the other (the server joins them), or a hexadecimal or bit literal.
struct TextoLido
{
    qsizetype fim = -1;     // the piece after it; -1: no text stands there
    QString texto;          // what the server reads
    bool legivel = true;    // false: the log cannot read it as the server does
};

// A character set whose texts the log reads as it reads its own (the
// letters of a statement are the same bytes); any other (_utf16, _ucs2,
// _utf32, an unknown one...) turns the same bytes into other letters.
bool introdutorLegivel(const QString &w)
{
    static const QSet<QString> kLegiveis = {
        QStringLiteral("_UTF8MB4"), QStringLiteral("_UTF8MB3"), QStringLiteral("_UTF8"), QStringLiteral("_LATIN1"),
        QStringLiteral("_ASCII"),   QStringLiteral("_BINARY"),  QStringLiteral("N")};
    return kLegiveis.contains(w);
}

TextoLido textoEm(const QString &sql, const QList<Peca> &ps, qsizetype i, Barra barra)
{
    TextoLido r;
    if (i >= ps.size())
        return r;
    qsizetype j = i;
    if (ps[j].tipo == Peca::Palavra && j + 1 < ps.size() && literal(ps[j + 1])) {
        const QString w = palavra(sql, ps[j]);
        const bool nacional = w == QLatin1String("N") && ps[j].fim == ps[j + 1].inicio
                              && ps[j + 1].tipo == Peca::Literal;
        if (!nacional && !w.startsWith(QLatin1Char('_')))
            return r;
        r.legivel = introdutorLegivel(w);
        ++j;
    }
    if (j >= ps.size() || !literal(ps[j]))
        return r;
    if (ps[j].tipo == Peca::Binario) {
        r.texto = PecasSql::lido(sql, ps[j], barra);
        r.fim = j + 1;
        return r;
    }
    for (; j < ps.size() && ps[j].tipo == Peca::Literal; ++j)
        r.texto += PecasSql::lido(sql, ps[j], barra);
    r.fim = j;
    return r;
}

bool comSegredo(const QString &sql, Barra barra, int profundidade);

// Whether a text a statement holds may carry a secret: one the log cannot
// read, one that names a password's place ('$.authentication_string',
// '$.password'), or one that, read as a statement, can carry one (what
// EXECUTE IMMEDIATE, PREPARE or a variable later run; a text that only
// holds it is no less in the log).
bool textoComSegredo(const TextoLido &t, Barra barra, int profundidade)
{
    if (!t.legivel || profundidade >= kProfundidade)
        return true;
    const QString maiusculas = t.texto.toUpper();
    if (maiusculas.contains(QLatin1String("AUTHENTICATION_STRING")) || maiusculas.contains(QLatin1String("PASSWORD")))
        return true;
    return comSegredo(t.texto, barra, profundidade + 1);
}

// What a statement runs from a text of its own, which the server reads as a
// statement of its own: EXECUTE IMMEDIATE <text> [USING ...] and PREPARE
// <name> FROM <text>, from `i` (where EXECUTE or PREPARE stands). A text
// written in the statement is read with the statement's other texts; one
// the log cannot read (a user variable, an expression) may hold a secret.
// EXECUTE <name> USING hands values to a text prepared earlier, which the
// log cannot read either. False when no such statement stands at `i`.
bool executaTextoIlegivel(const QString &sql, const QList<Peca> &ps, qsizetype i, Barra barra)
{
    qsizetype j = -1;
    if (palavraE(sql, ps, i, QLatin1String("EXECUTE")) && palavraE(sql, ps, i + 1, QLatin1String("IMMEDIATE")))
        j = i + 2;
    else if (palavraE(sql, ps, i, QLatin1String("PREPARE")) && i + 1 < ps.size() && ps[i + 1].tipo == Peca::Palavra
             && palavraE(sql, ps, i + 2, QLatin1String("FROM")))
        j = i + 3;
    else
        return palavraE(sql, ps, i, QLatin1String("EXECUTE")) && i + 1 < ps.size()
               && ps[i + 1].tipo == Peca::Palavra && palavraE(sql, ps, i + 2, QLatin1String("USING"));
    const TextoLido t = textoEm(sql, ps, j, barra);
    if (t.fim < 0 || !t.legivel)
        return true;
    // The text must be all there is: the statement ends after it, or its
    // values follow.
    j = t.fim;
    return !(j == ps.size() || palavraE(sql, ps, j, QLatin1String("USING"))
             || (ps[j].tipo == Peca::Outro
                 && (sql.at(ps[j].inicio) == QLatin1Char(';') || sql.at(ps[j].inicio) == QLatin1Char('*'))));
}

// podeLevarSegredo for one reading of the backslash.
bool comSegredo(const QString &sql, Barra barra, int profundidade)
{
    const QStringList &kPalavras = palavrasDeSegredo();
    QList<Peca> ps = PecasSql::pecas(sql, barra);
    // A comment goes to the log with the statement: what it holds is read
    // as a statement too.
    for (const Peca &p : std::as_const(ps))
        if (p.tipo == Peca::Comentario
            && (profundidade >= kProfundidade || comSegredo(PecasSql::dentroDoComentario(sql, p), barra, profundidade + 1)))
            return true;
    ps.removeIf([](const Peca &p) { return p.tipo == Peca::Comentario; });
    for (qsizetype i = 0; i < ps.size(); ++i)
        if (executaTextoIlegivel(sql, ps, i, barra))
            return true;
    // Every text, as the server reads it.
    for (qsizetype i = 0; i < ps.size(); ++i) {
        const TextoLido t = textoEm(sql, ps, i, barra);
        if (t.fim < 0)
            continue;
        if (textoComSegredo(t, barra, profundidade))
            return true;
        i = t.fim - 1;
    }
    const auto nomeDeSenha = [](const QString &w) {
        return w.contains(QLatin1String("SENHA")) || w.contains(QLatin1String("PASSWORD"))
               || w.contains(QLatin1String("PASSWD"));
    };
    QString primeira, anterior, antesDoAnterior;
    bool definicao = false;   // CREATE or ALTER somewhere
    bool conta = false;       // USER or SERVER somewhere
    for (const Peca &p : std::as_const(ps)) {
        const QString w = p.tipo == Peca::Palavra ? palavra(sql, p)
                                                   : QStringView(sql).mid(p.inicio, p.fim - p.inicio).toString();
        if (p.tipo == Peca::Palavra) {
            if (nomeDeSenha(w) || kPalavras.contains(w))
                return true;
            // mysql.user: the server's own accounts.
            if (w == QLatin1String("USER") && anterior == QLatin1String(".")
                && antesDoAnterior == QLatin1String("MYSQL"))
                return true;
            if (primeira.isEmpty()) {
                primeira = w;
                if (w == QLatin1String("CHANGE"))   // CHANGE MASTER / REPLICATION: a replica's login
                    return true;
            }
            definicao = definicao || w == QLatin1String("CREATE") || w == QLatin1String("ALTER");
            conta = conta || w == QLatin1String("USER") || w == QLatin1String("SERVER");
            if (definicao && conta)
                return true;
        }
        antesDoAnterior = anterior;
        anterior = w;
    }
    return false;
}

// Every reading the server may make of `sql`: a backslash as an escape or as
// itself, an executable comment that names a version run or skipped. Only
// the readings that can differ are made (a statement without a backslash
// reads the same both ways).
QList<QPair<Barra, PecasSql::Versao>> leituras(const QString &sql)
{
    using PecasSql::Versao;
    const bool comBarra = sql.contains(QLatin1Char('\\'));
    const bool comVersao = sql.contains(QLatin1String("/*!")) || sql.contains(QLatin1String("/*M!"));
    const QList<Barra> barras = comBarra ? QList<Barra>{Barra::Escapa, Barra::Literal} : QList<Barra>{Barra::Escapa};
    const QList<Versao> versoes =
        comVersao ? QList<Versao>{Versao::Executa, Versao::Ignora} : QList<Versao>{Versao::Executa};
    QList<QPair<Barra, Versao>> r;
    for (const Barra barra : barras)
        for (const Versao versao : versoes)
            r.append({barra, versao});
    return r;
}

// Every literal of `sql` as the server may read it (every reading), its
// text as written and as read, a number's digits, and the texts inside
// them, down to kProfundidade.
void textosLidos(const QString &sql, QStringList &textos, int profundidade = 0)
{
    if (profundidade >= kProfundidade)
        return;
    for (const auto &[barra, versao] : leituras(sql)) {
        for (const Peca &p : PecasSql::pecas(sql, barra, versao)) {
            if (p.tipo == Peca::Numero) {
                textos << QStringView(sql).mid(p.inicio, p.fim - p.inicio).toString();
                continue;
            }
            if (!literal(p))
                continue;
            const QString t = PecasSql::lido(sql, p, barra);
            textos << PecasSql::escrito(sql, p) << t;
            textosLidos(t, textos, profundidade + 1);
        }
    }
}

// What the log makes of each character of a statement.
enum Marca : char
{
    Fica,    // a name, a keyword, a sign: written as it is
    Sai,     // a comment's: left out
    Valor,   // a literal's (a text, a hexadecimal or bit literal, a number, a text's introducer): "?"
};

// A text's introducer before the literal `p`: a character set's (_utf8mb4
// '...', _binary X'...') or a national text's (N'...').
bool introdutor(const QString &sql, const Peca &antes, const Peca &p)
{
    if (antes.tipo != Peca::Palavra || !literal(p) || sql.at(antes.inicio) == QLatin1Char('`'))
        return false;
    const QString w = palavra(sql, antes);
    return w.startsWith(QLatin1Char('_'))
           || (w == QLatin1String("N") && antes.fim == p.inicio && p.tipo == Peca::Literal);
}

// Each character of `sql` marked under every reading the server may make of
// it: one that any reading takes for a literal's is a value's, else one
// that any takes for a comment's goes; only what every reading takes for a
// name, a keyword or a sign stays. Where a session's reading of a backslash
// moves where a text ends, what either reading takes for a text is masked.
// The statement of an executable comment that names a version stays (a
// server of that version runs it): the reading that skips it only adds the
// literals it finds after it.
QByteArray marcas(const QString &sql)
{
    QByteArray m(sql.size(), char(Fica));
    for (const auto &[barra, versao] : leituras(sql)) {
        const QList<Peca> ps = PecasSql::pecas(sql, barra, versao);
        for (qsizetype k = 0; k < ps.size(); ++k) {
            const Peca &p = ps[k];
            char marca = Fica;
            qsizetype de = p.inicio;
            if (p.tipo == Peca::Comentario) {
                const QStringView c = QStringView(sql).mid(p.inicio);
                if (versao == PecasSql::Versao::Ignora
                    && (c.startsWith(QLatin1String("/*!")) || c.startsWith(QLatin1String("/*M!"))))
                    continue;
                marca = Sai;
            } else if (p.tipo == Peca::Literal || p.tipo == Peca::Binario || p.tipo == Peca::Numero) {
                marca = Valor;
                if (k > 0 && introdutor(sql, ps[k - 1], p))
                    de = ps[k - 1].inicio;
            } else {
                continue;
            }
            for (qsizetype i = de; i < p.fim; ++i)
                m[i] = std::max(m[i], marca);
        }
    }
    return m;
}

// The names `sql` writes in its digest (every reading takes them for
// names), in capitals.
QSet<QString> nomesDoComando(const QString &sql, const QByteArray &m)
{
    QSet<QString> r;
    for (const Peca &p : PecasSql::pecas(sql))
        if (p.tipo == Peca::Palavra
            && std::all_of(m.begin() + p.inicio, m.begin() + p.fim, [](char c) { return c == Fica; }))
            r.insert(palavra(sql, p));
    return r;
}

} // namespace

bool podeLevarSegredo(const QString &sql)
{
    // A session may read a backslash as itself (NO_BACKSLASH_ESCAPES): a
    // secret under either reading is one.
    return comSegredo(sql, Barra::Escapa, 0)
           || (sql.contains(QLatin1Char('\\')) && comSegredo(sql, Barra::Literal, 0));
}

QString inicioDoComando(const QString &sql)
{
    // Verbs and what they act on: keywords only, so that nothing a person
    // or a row wrote (a name, a literal, a number) can be among them.
    static const QSet<QString> kInicio = {
        QStringLiteral("ALTER"),     QStringLiteral("ANALYZE"),  QStringLiteral("CALL"),
        QStringLiteral("CHANGE"),    QStringLiteral("CREATE"),   QStringLiteral("DATA"),
        QStringLiteral("DEFAULT"),   QStringLiteral("DELAYED"),  QStringLiteral("DELETE"),
        QStringLiteral("DISTINCT"),  QStringLiteral("DO"),       QStringLiteral("DROP"),
        QStringLiteral("EXECUTE"),   QStringLiteral("EXISTS"),   QStringLiteral("EXPLAIN"),
        QStringLiteral("FOR"),       QStringLiteral("FROM"),     QStringLiteral("FUNCTION"),
        QStringLiteral("GLOBAL"),    QStringLiteral("GRANT"),    QStringLiteral("HIGH_PRIORITY"),
        QStringLiteral("IF"),        QStringLiteral("IGNORE"),   QStringLiteral("INSERT"),
        QStringLiteral("INTO"),      QStringLiteral("LOAD"),     QStringLiteral("LOW_PRIORITY"),
        QStringLiteral("MASTER"),    QStringLiteral("NOT"),      QStringLiteral("OR"),
        QStringLiteral("PASSWORD"),  QStringLiteral("PREPARE"),  QStringLiteral("PROCEDURE"),
        QStringLiteral("RENAME"),    QStringLiteral("REPLACE"),  QStringLiteral("REPLICATION"),
        QStringLiteral("REVOKE"),    QStringLiteral("ROLE"),     QStringLiteral("SELECT"),
        QStringLiteral("SERVER"),    QStringLiteral("SESSION"),  QStringLiteral("SET"),
        QStringLiteral("SHOW"),      QStringLiteral("SLAVE"),    QStringLiteral("START"),
        QStringLiteral("STOP"),      QStringLiteral("TABLE"),    QStringLiteral("TRIGGER"),
        QStringLiteral("UPDATE"),    QStringLiteral("USER"),     QStringLiteral("VIEW"),
        QStringLiteral("WITH")};
    constexpr int kPalavras = 4;
    QStringList palavras;
    for (const Peca &p : PecasSql::pecas(sql)) {
        if (p.tipo == Peca::Comentario)
            continue;
        // The opening of an executable comment before the first word.
        if (p.tipo == Peca::Outro && palavras.isEmpty() && sql.at(p.inicio) == QLatin1Char('/'))
            continue;
        if (p.tipo != Peca::Palavra || sql.at(p.inicio) == QLatin1Char('`'))
            break;
        const QString w = palavra(sql, p);
        if (!kInicio.contains(w) || palavras.size() == kPalavras)
            break;
        palavras << w;
    }
    return palavras.isEmpty() ? QStringLiteral("…") : palavras.join(QLatin1Char(' ')) + QStringLiteral(" …");
}

QString inicioDaMensagem(const QString &texto, const QString &sql, const QVariantList &valores)
{
    // Every word the statement and its values hold, but its leading words
    // (which the log shows anyway: "Operation CREATE USER failed for …").
    const QStringList inicio = inicioDoComando(sql).split(QLatin1Char(' '));
    QSet<QString> ecos;
    const auto guardaPalavras = [&](const QString &t) {
        QString w;
        for (qsizetype i = 0; i <= t.size(); ++i) {
            if (i < t.size() && letraDePalavra(t.at(i))) {
                w += t.at(i);
                continue;
            }
            if (!w.isEmpty() && !inicio.contains(w.toUpper()))
                ecos.insert(w.toUpper());
            w.clear();
        }
    };
    for (const Peca &p : PecasSql::pecas(sql))
        if (p.tipo != Peca::Literal && p.tipo != Peca::Binario)
            guardaPalavras(QStringView(sql).mid(p.inicio, p.fim - p.inicio).toString());
    QStringList textos;
    textosLidos(sql, textos);
    for (const QString &t : std::as_const(textos))
        guardaPalavras(t);
    for (const QVariant &v : valores)
        guardaPalavras(v.toString());
    // Read word by word, kept up to the first that may repeat it.
    QString mantido, palavraAtual;
    for (qsizetype i = 0; i <= texto.size(); ++i) {
        const QChar c = i < texto.size() ? texto.at(i) : QChar();
        // An apostrophe inside a word ("Can't") opens no quotation.
        const bool apostrofo = c == QLatin1Char('\'') && !palavraAtual.isEmpty() && i + 1 < texto.size()
                               && texto.at(i + 1).isLetter();
        if (i < texto.size() && (letraDePalavra(c) || apostrofo)) {
            palavraAtual += c;
            continue;
        }
        bool eco = !palavraAtual.isEmpty() && palavraAtual.front().isDigit();
        for (const QString &parte : palavraAtual.toUpper().split(QLatin1Char('\'')))
            eco = eco || ecos.contains(parte);
        if (eco)
            return mantido.trimmed() + QStringLiteral(" …");
        mantido += palavraAtual;
        palavraAtual.clear();
        if (i == texto.size())
            break;
        if (aspa(c))
            return mantido.trimmed() + QStringLiteral(" …");
        mantido += c;
    }
    return mantido;
}

QString semLiterais(const QString &sql)
{
    const QByteArray m = marcas(sql);
    QString r;
    r.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size();) {
        if (m.at(i) == Fica) {
            r += sql.at(i++);
            continue;
        }
        // A run of literals and comments: "?" where it holds a literal.
        bool valor = false;
        for (; i < sql.size() && m.at(i) != Fica; ++i)
            valor = valor || m.at(i) == Valor;
        r += valor ? QLatin1Char('?') : QLatin1Char(' ');
    }
    return r;
}

QString semEcoDoComando(const QString &texto, const QString &sql, const QVariantList &valores)
{
    // A syntax error quotes the statement from where the server stopped
    // reading it, quotes and all, with nothing escaped.
    static const QRegularExpression perto(QStringLiteral("near '.*' at line (\\d+)"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString r = texto;
    r.replace(perto, QStringLiteral("near '...' at line \\1"));
    QStringList ecos;
    textosLidos(sql, ecos);
    for (const QVariant &v : valores)
        if (!v.isNull())
            ecos << v.toString();
    ecos.removeAll(QString());
    // The longest first: a shorter one inside it would leave the rest.
    std::sort(ecos.begin(), ecos.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &e : std::as_const(ecos))
        r = semOcorrencias(r, e);
    const QByteArray m = marcas(sql);
    // A statement with no literal, comment or value has nothing the
    // server's words could repeat: its own names, an account, a host.
    if (ecos.isEmpty() && !m.contains(char(Sai)))
        return r;
    // Between quotes the server repeats what it was given, at times cut or
    // converted: kept only where it names what the digest names (a column,
    // a table, with its schema's name before it) and no literal or value
    // holds any part of it.
    const QSet<QString> nomes = nomesDoComando(sql, m);
    return semAspas(r, [&](const QString &dentro) {
        const QStringList partes = dentro.split(QLatin1Char('.'));
        const bool nomeia = std::any_of(partes.begin(), partes.end(),
                                        [&](const QString &parte) { return nomes.contains(parte.toUpper()); });
        return nomeia && std::none_of(partes.begin(), partes.end(), [&](const QString &parte) {
                   return parte.isEmpty() || std::any_of(ecos.begin(), ecos.end(), [&](const QString &e) {
                              return e.contains(parte, Qt::CaseInsensitive);
                          });
               });
    });
}

QString tiposDosValores(const QVariantList &valores)
{
    constexpr qsizetype kTipos = 60;
    QStringList tipos;
    for (qsizetype i = 0; i < valores.size() && i < kTipos; ++i) {
        const QVariant &v = valores.at(i);
        if (v.isNull()) {
            tipos << QStringLiteral("nulo");
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::QString:
        case QMetaType::QChar:
            tipos << QStringLiteral("texto");
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            tipos << QStringLiteral("inteiro");
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            tipos << QStringLiteral("decimal");
            break;
        case QMetaType::Bool:
            tipos << QStringLiteral("lógico");
            break;
        case QMetaType::QDate:
            tipos << QStringLiteral("data");
            break;
        case QMetaType::QDateTime:
            tipos << QStringLiteral("data e hora");
            break;
        case QMetaType::QTime:
            tipos << QStringLiteral("hora");
            break;
        case QMetaType::QByteArray:
            tipos << QStringLiteral("bytes");
            break;
        default:
            tipos << QStringLiteral("outro");
            break;
        }
    }
    if (valores.size() > kTipos)
        tipos << QStringLiteral("…");
    return QStringLiteral("%1 (%2)").arg(valores.size()).arg(tipos.join(QStringLiteral(", ")));
}

Anotado anota(const QString &sql, const QString &servidor, const QVariantList &valores)
{
    const QString tipos = valores.isEmpty() ? QString() : tiposDosValores(valores);
    if (podeLevarSegredo(sql))
        return {inicioDoComando(sql), inicioDaMensagem(servidor, sql, valores), tipos};
    return {semLiterais(sql), semEcoDoComando(servidor, sql, valores), tipos};
}

} // namespace RegistroFalhas
