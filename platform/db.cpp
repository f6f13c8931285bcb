#include "db.h"
#include "settings.h"
#include "emtransacao.h"
#include "numbers.h"
#include "pecassql.h"
#include "registrofalhas.h"
#include "textointeiro.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <QRandomGenerator>
#include <QSet>
#include <QRegularExpression>
#include <QSqlError>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Db {

Error::Error(const QString &message, const QString &sql, const QString &code, const QString &servidor)
    : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql), m_code(code), m_servidor(servidor)
{
}

bool Error::isDuplicateKey(const QString &keyName) const
{
    if (m_code != QLatin1String("1062"))
        return false;
    if (keyName.isEmpty())
        return true;
    // "Duplicate entry 'x' for key 'name'" (MariaDB may put the table first: 'table.name').
    const QString &texto = m_servidor.isEmpty() ? m_message : m_servidor;
    return texto.contains(QLatin1Char('\'') + keyName + QLatin1Char('\''), Qt::CaseInsensitive)
        || texto.contains(QLatin1Char('.') + keyName + QLatin1Char('\''), Qt::CaseInsensitive);
}

namespace {
// How every message of a dropped connection begins (eMensagemDeQueda).
const QString kInicioQueda = QStringLiteral("A conexão com o servidor de banco de dados caiu");
} // namespace

QString lostConnectionMessage(bool refeita)
{
    if (!refeita)
        return kInicioQueda
             + QStringLiteral(" e não pôde ser refeita. A operação não foi gravada: confira os dados e tente de novo"
                              " quando o servidor voltar a responder.");
    return kInicioQueda + QStringLiteral(" e foi refeita. A operação não foi gravada: confira os dados e tente de novo.");
}

bool eMensagemDeQueda(const QString &mensagem)
{
    return mensagem.startsWith(kInicioQueda);
}

QString mensagemRegistroEmUso()
{
    return QStringLiteral("O registro está em uso em outra estação. Nada desta operação foi gravado: tente de novo "
                          "quando a outra estação terminar.");
}

bool esperaInterativa(QSqlDatabase db)
{
    return db.connectionName() == QLatin1String(kMainConnection);
}

namespace {

struct TxState
{
    int depth = 0;
    bool failed = false;
    bool lost = false;   // the connection dropped inside the open transaction
    bool reopened = false;   // ... and was opened again
    bool cluster = false;   // the server is a node of a Galera cluster (see tryExec)
};

QHash<QString, TxState> &states()
{
    thread_local QHash<QString, TxState> s;
    return s;
}

QHash<QString, int> &openCounts()
{
    thread_local QHash<QString, int> s;
    return s;
}

// The reply was lost after the statement (or the commit) reached the server.
QString talvezGravada(bool refeita)
{
    return kInicioQueda
         + QStringLiteral(" durante a operação e %1. Confira se a operação foi gravada antes de repeti-la.")
        .arg(refeita ? QStringLiteral("foi refeita") : QStringLiteral("não pôde ser refeita"));
}

// The first word of a statement, in capitals, without a regular expression:
// every statement passes here.
QString primeiraPalavra(const QString &sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    qsizetype j = i;
    while (j < sql.size() && j - i < 8 && sql.at(j).isLetter())
        ++j;
    return sql.mid(i, j - i).toUpper();
}


// What a statement was doing, for a person: "A gravação", "A leitura", ...
QString oQueFalhou(const QString &sql)
{
    const QString v = primeiraPalavra(sql);
    if (v == QLatin1String("INSERT") || v == QLatin1String("REPLACE") || v == QLatin1String("COMMIT"))
        return QStringLiteral("A gravação");
    if (v == QLatin1String("UPDATE"))
        return QStringLiteral("A alteração");
    if (v == QLatin1String("DELETE"))
        return QStringLiteral("A exclusão");
    if (v == QLatin1String("SELECT") || v == QLatin1String("SHOW") || v == QLatin1String("WITH"))
        return QStringLiteral("A leitura");
    return QStringLiteral("A operação");
}

// The column a server's message names ("for column 'obs'", "column
// `base`.`tabela`.`obs`"), without its table.
QString colunaDaMensagem(const QString &texto)
{
    static const QRegularExpression re(QStringLiteral("[Cc]olumn\\s+([`'\"]?[^\\s,]+)"));
    QString c = re.match(texto).captured(1);
    c.remove(QLatin1Char('`')).remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    if (const qsizetype ponto = c.lastIndexOf(QLatin1Char('.')); ponto >= 0)
        c = c.mid(ponto + 1);
    return c;
}

QString tabelaDaColuna(const QString &sql, const QString &coluna);
QString caixasDaChaveRepetida(const QSqlError &e, const QString &sql, QSqlDatabase db);
void registraFalha(const QSqlError &e, const QString &sql, const QVariantList &values, QSqlDatabase db);

// A refusal of the server said in Portuguese: what failed, the box it was
// about where the server names a column (none where no box of the open
// windows writes it: a column's name says nothing to the person), and that
// nothing of the operation was stored (the statement did not run; a
// transaction around it is undone by whoever catches this). The server's own
// text is kept apart, for the log.
QString mensagemDoServidor(const QSqlError &e, const QString &sql, QSqlDatabase db)
{
    const QString codigo = e.nativeErrorCode();
    const QString fim = QStringLiteral(" %1 não foi feita: nada desta operação foi gravado.").arg(oQueFalhou(sql));
    const auto campo = [&] {
        const QString coluna = colunaDaMensagem(e.text());
        return coluna.isEmpty() ? QString() : nomeDaColuna(tabelaDaColuna(sql, coluna), coluna);
    };
    const auto comCampo = [&](const char *comNome, const char *semNome) {
        const QString nome = campo();
        return (nome.isEmpty() ? QString::fromUtf8(semNome) : QString::fromUtf8(comNome).arg(nome)) + fim;
    };
    if (codigo == QLatin1String("1406"))
        return comCampo("O texto do campo %1 é maior do que o banco de dados guarda.",
                        "Um dos textos é maior do que o banco de dados guarda.");
    if (codigo == QLatin1String("1366") || codigo == QLatin1String("1265") || codigo == QLatin1String("1292"))
        return comCampo("O campo %1 tem um valor que o banco de dados não aceita.",
                        "Um dos campos tem um valor que o banco de dados não aceita.");
    if (codigo == QLatin1String("1264"))
        return comCampo("O valor do campo %1 passa do que o banco de dados guarda.",
                        "Um dos valores passa do que o banco de dados guarda.");
    if (codigo == QLatin1String("1048"))
        return comCampo("O campo %1 precisa ser preenchido.", "Um campo que precisa ser preenchido ficou vazio.");
    if (codigo == QLatin1String("1062")) {
        if (const QString caixas = caixasDaChaveRepetida(e, sql, db); !caixas.isEmpty())
            return caixas + fim;
        return QStringLiteral("Já existe um registro com este mesmo dado, que não pode se repetir.") + fim;
    }
    if (codigo == QLatin1String("1451"))
        return QStringLiteral("O registro está ligado a outros registros.") + fim;
    if (codigo == QLatin1String("1452"))
        return QStringLiteral("O registro aponta para outro que não existe.") + fim;
    if (codigo == QLatin1String("1205"))
        return mensagemRegistroEmUso();
    // A refusal raised on purpose (SIGNAL) carries a text written for a
    // person, not the server's own words.
    if (codigo == QLatin1String("1644") && !e.databaseText().trimmed().isEmpty())
        return e.databaseText().trimmed() + QLatin1Char('.') + fim;
    if (codigo == QLatin1String("1213"))
        return QStringLiteral("Outra estação gravou os mesmos dados ao mesmo tempo e o servidor desfez esta operação.")
            + fim;
    if (codigo.isEmpty() || codigo == QLatin1String("-1"))
        return QStringLiteral("O banco de dados não respondeu como esperado.") + fim;
    return QStringLiteral("O banco de dados recusou a operação (erro %1).").arg(codigo) + fim;
}

// Errors of the client library that mean the connection is gone.
bool connectionLost(const QSqlError &e)
{
    static const QStringList codes = {QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2055"),
                                      QStringLiteral("4031")};
    return codes.contains(e.nativeErrorCode());
}

// The server's code for a lock wait that ran out.
constexpr auto kEsperaEsgotada = "1205";

// A failed statement of `db` (with the values it was given), written to the
// log in the server's words and said to the person in Portuguese: on the
// person's connection a lock wait that ran out is said in words (the code
// kept for the callers that test it).
Error errorOf(const QSqlError &e, const QString &sql, QSqlDatabase db, const QVariantList &values = {})
{
    // A look that asked not to wait (NOWAIT) and found the row held got the
    // answer it asked for: no failure, and a station waiting for its turn
    // would write one at every look.
    const bool semEspera = e.nativeErrorCode() == QLatin1String(kEsperaEsgotada)
                           && sql.contains(QLatin1String("NOWAIT"), Qt::CaseInsensitive);
    if (!semEspera)
        registraFalha(e, sql, values, db);
    if (e.nativeErrorCode() == QLatin1String(kEsperaEsgotada) && esperaInterativa(db))
        return Error(mensagemRegistroEmUso(), sql, e.nativeErrorCode(), e.text());
    return Error(mensagemDoServidor(e, sql, db), sql, e.nativeErrorCode(), e.text());
}

// The session's wait for held rows, set again each time the connection is
// opened (a new session starts with the server's).
bool defineEspera(QSqlDatabase db, QSqlError &erro)
{
    if (!esperaInterativa(db))
        return true;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1").arg(kEsperaInterativaSegundos)))
        return true;
    erro = q.lastError();
    return false;
}

// Connections whose reconnect failed: closed by us, not by their owner.
QSet<QString> &dropped()
{
    thread_local QSet<QString> s;
    return s;
}

void reopen(QSqlDatabase db)
{
    db.close();
    dropped().insert(db.connectionName());
    QSqlError erro;
    if (!db.open() || !defineEspera(db, erro)) {
        if (db.isOpen()) {
            db.close();
        } else {
            erro = db.lastError();
        }
        // The person reads what happened in Portuguese; the driver's own
        // words (in English) go to the log for whoever looks after the server.
        registraFalha(erro, QStringLiteral("(a conexão refeita)"), {}, db);
        throw Error(lostConnectionMessage(false), {}, erro.nativeErrorCode(), erro.text());
    }
    dropped().remove(db.connectionName());
    ++openCounts()[db.connectionName()];
}

// Opens a connection that dropped again; whether that worked.
bool reabre(QSqlDatabase db)
{
    try {
        reopen(db);
        return true;
    } catch (const Error &) {
        return false;
    }
}

// A connection left closed by a reconnect that failed (the server was still
// down) is tried again by the next statement.
void reopenIfDropped(QSqlDatabase db)
{
    if (!db.isOpen() && dropped().contains(db.connectionName()))
        reopen(db);
}

// Whether the connection's server is a node of a Galera cluster, asked once
// each time the connection is opened.
bool noDeCluster(QSqlDatabase db)
{
    struct Visto
    {
        int aberturas = -1;
        bool cluster = false;
    };
    thread_local QHash<QString, Visto> vistos;
    const int aberturas = openCounts().value(db.connectionName());
    Visto &v = vistos[db.connectionName()];
    if (v.aberturas != aberturas) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SHOW VARIABLES LIKE 'wsrep_on'")))
            throw errorOf(q.lastError(), QStringLiteral("SHOW VARIABLES"), db);
        v.cluster = q.next() && q.value(1).toString().compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
        v.aberturas = aberturas;
    }
    return v.cluster;
}

// On a Galera node a transaction that conflicts with a commit of another node
// is undone by the server. When that happens while the server prepares one
// of the transaction's statements, the prepare answers as if nothing happened
// (the conflict is reported neither to it nor to anything after it): the rest
// of the work would run outside any transaction, each statement stored on its
// own, and the commit would store nothing and succeed. So there, after each
// prepare inside a transaction, the server is asked whether the transaction
// is still open (a plain query, which does report a conflict), and
// Transaction::commit asks once more before the commit.

// The server's code for a transaction undone by a conflicting writer.
constexpr auto kTransacaoDesfeita = "1213";

enum class Stage { Done, Prepare, Exec };

// Prepares and runs `sql` on `db`. `erro` is what failed when the answer is
// not Done. `confere`: inside a transaction on a Galera node (above); a
// transaction found undone there fails as a conflict (1213) at
// Stage::Prepare, before the statement ran.
Stage tryExec(QSqlDatabase db, QSqlQuery &q, const QString &sql, const QVariantList &values, QSqlError &erro,
              bool confere = false)
{
    if (!q.prepare(sql)) {
        erro = q.lastError();
        return Stage::Prepare;
    }
    if (confere) {
        QSqlQuery pergunta(db);
        if (!pergunta.exec(QStringLiteral("SELECT @@in_transaction"))) {
            erro = pergunta.lastError();
            return Stage::Prepare;
        }
        if (!pergunta.next() || pergunta.value(0).toInt() != 1) {
            erro = QSqlError(QStringLiteral("Outra estação gravou os mesmos dados ao mesmo tempo e o servidor desfez"
                                            " esta operação."),
                             {}, QSqlError::TransactionError, QString::fromLatin1(kTransacaoDesfeita));
            return Stage::Prepare;
        }
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (q.exec())
        return Stage::Done;
    erro = q.lastError();
    return Stage::Exec;
}

// ------------------------------------------------ text values and their columns

// A token of a statement: a name (a word, or a name between backquotes),
// a placeholder, or one of ( ) , = . ; anything else is 'o'.
struct Token
{
    char tipo;
    QString texto;
    int marca = -1;   // a placeholder's position among the statement's values
};

QList<Token> tokens(const QString &sql)
{
    QList<Token> r;
    int marcas = 0;
    for (const PecasSql::Peca &p : PecasSql::pecas(sql)) {
        switch (p.tipo) {
        case PecasSql::Peca::Palavra:
        case PecasSql::Peca::Numero:
        case PecasSql::Peca::Binario:
            r.append({'n', PecasSql::nome(sql, p)});
            break;
        case PecasSql::Peca::Literal:
            r.append({'o', PecasSql::lido(sql, p)});
            break;
        case PecasSql::Peca::Comentario:
            break;
        case PecasSql::Peca::Outro: {
            const QChar c = sql.at(p.inicio);
            Token t{p.fim - p.inicio == 1 && QStringLiteral("?(),=.").contains(c) ? char(c.unicode()) : 'o',
                    sql.mid(p.inicio, p.fim - p.inicio)};
            if (t.tipo == '?')
                t.marca = marcas++;
            r.append(t);
            break;
        }
        }
    }
    return r;
}

// Which value of a statement goes into which column of which table.
struct Alvo
{
    int marca;
    QString tabela;
    QString coluna;
    // In lower case, as the limits are kept: made once with the plan, not
    // at every value written.
    QString tabelaMin = tabela.toLower();
    QString colunaMin = coluna.toLower();
};
struct Plano
{
    QString tabela;   // the first table the statement writes
    QList<Alvo> alvos;
};

// The tables a statement names, by their names and aliases in lower case; a
// derived table's alias stands for no table (its columns take no value).
using Apelidos = QHash<QString, QString>;

bool ePalavra(const Token &t, const char *palavra)
{
    return t.tipo == 'n' && t.texto.compare(QLatin1String(palavra), Qt::CaseInsensitive) == 0;
}

// The expressions of a list up to its closing parenthesis (or, at depth 0,
// up to a word that ends the list), from `i`; `i` is left past the list.
QList<QList<Token>> expressoes(const QList<Token> &t, qsizetype &i, bool entreParenteses)
{
    QList<QList<Token>> r(1);
    int nivel = 0;
    for (; i < t.size(); ++i) {
        const Token &k = t.at(i);
        if (k.tipo == '(') {
            ++nivel;
        } else if (k.tipo == ')') {
            if (nivel == 0) {
                if (entreParenteses)
                    ++i;
                return r;
            }
            --nivel;
        } else if (nivel == 0 && k.tipo == ',') {
            r.append(QList<Token>());
            continue;
        } else if (nivel == 0 && !entreParenteses
                   && (ePalavra(k, "WHERE") || ePalavra(k, "ORDER") || ePalavra(k, "LIMIT") || ePalavra(k, "ON")
                       || ePalavra(k, "RETURNING"))) {
            return r;
        }
        r.last().append(k);
    }
    return r;
}

// "col = ?, t.col = ?, ...": a value given alone goes into its column, of
// the table its qualifier names (a name or an alias), else the first table.
void atribuicoes(const QList<Token> &t, qsizetype i, Plano &p, const Apelidos &apelidos)
{
    for (const QList<Token> &e : expressoes(t, i, false)) {
        qsizetype k = 0;
        QString coluna;
        QString tabela = p.tabela;
        if (k < e.size() && e.at(k).tipo == 'n')
            coluna = e.at(k++).texto;
        if (k + 1 < e.size() && e.at(k).tipo == '.' && e.at(k + 1).tipo == 'n') {
            tabela = apelidos.value(coluna.toLower());
            if (tabela.isEmpty())
                continue;
            coluna = e.at(k + 1).texto;
            k += 2;
        }
        if (!coluna.isEmpty() && k + 2 == e.size() && e.at(k).tipo == '=' && e.at(k + 1).tipo == '?')
            p.alvos.append({e.at(k + 1).marca, tabela, coluna});
    }
}

// Words that may follow a table of an UPDATE's list, where an alias would be.
bool depoisDaTabela(const Token &k)
{
    for (const char *palavra : {"JOIN", "INNER", "LEFT", "RIGHT", "CROSS", "STRAIGHT_JOIN", "NATURAL", "OUTER", "ON",
                                "USING", "SET", "USE", "FORCE", "IGNORE", "PARTITION"})
        if (ePalavra(k, palavra))
            return true;
    return false;
}

// The tables of an UPDATE, from `i` (the first one) up to its SET, with their
// aliases ("pedido p JOIN (SELECT ...) t ON ... LEFT JOIN cadcliente cli ON
// ..."); `i` is left at the SET, the first table in `primeira`.
Apelidos tabelasDoUpdate(const QList<Token> &t, qsizetype &i, QString &primeira)
{
    Apelidos apelidos;
    bool tabelaAFrente = true;   // after UPDATE, a comma or a JOIN
    int nivel = 0;
    // The alias after a table or a derived table, if any.
    const auto apelido = [&](qsizetype &j) -> QString {
        if (j < t.size() && ePalavra(t.at(j), "AS"))
            ++j;
        if (j < t.size() && t.at(j).tipo == 'n' && !depoisDaTabela(t.at(j)))
            return t.at(j++).texto;
        return {};
    };
    while (i < t.size()) {
        const Token &k = t.at(i);
        if (k.tipo == '(') {
            const bool derivada = nivel == 0 && tabelaAFrente;
            ++nivel;
            ++i;
            while (i < t.size() && nivel > 0) {
                if (t.at(i).tipo == '(')
                    ++nivel;
                else if (t.at(i).tipo == ')')
                    --nivel;
                ++i;
            }
            if (derivada) {
                if (const QString a = apelido(i); !a.isEmpty())
                    apelidos.insert(a.toLower(), QString());
                tabelaAFrente = false;
            }
            continue;
        }
        if (ePalavra(k, "SET"))
            break;
        if (k.tipo == ',' || ePalavra(k, "JOIN") || ePalavra(k, "STRAIGHT_JOIN")) {
            tabelaAFrente = true;
            ++i;
            continue;
        }
        if (tabelaAFrente && k.tipo == 'n' && !depoisDaTabela(k)) {
            QString tabela = k.texto;
            ++i;
            if (i + 1 < t.size() && t.at(i).tipo == '.' && t.at(i + 1).tipo == 'n') {
                tabela = t.at(i + 1).texto;
                i += 2;
            }
            if (primeira.isEmpty())
                primeira = tabela;
            apelidos.insert(tabela.toLower(), tabela);
            if (const QString a = apelido(i); !a.isEmpty())
                apelidos.insert(a.toLower(), tabela);
            tabelaAFrente = false;
            continue;
        }
        ++i;
    }
    return apelidos;
}

// The plan of an INSERT, REPLACE or UPDATE (of one table, or of several
// joined, by their names or aliases); a statement of another shape (a SELECT
// as its source) has no targets: the server still refuses what does not fit,
// in words said by mensagemDoServidor.
Plano planoDe(const QString &sql)
{
    Plano p;
    const QList<Token> t = tokens(sql);
    if (t.isEmpty())
        return p;
    const bool update = ePalavra(t.at(0), "UPDATE");
    if (!update && !ePalavra(t.at(0), "INSERT") && !ePalavra(t.at(0), "REPLACE"))
        return p;
    qsizetype i = 1;
    while (i < t.size()
           && (ePalavra(t.at(i), "LOW_PRIORITY") || ePalavra(t.at(i), "DELAYED") || ePalavra(t.at(i), "HIGH_PRIORITY")
               || ePalavra(t.at(i), "IGNORE") || ePalavra(t.at(i), "INTO")))
        ++i;
    if (update) {
        const Apelidos apelidos = tabelasDoUpdate(t, i, p.tabela);
        if (!p.tabela.isEmpty() && i < t.size() && ePalavra(t.at(i), "SET"))
            atribuicoes(t, i + 1, p, apelidos);
        return p;
    }
    if (i >= t.size() || t.at(i).tipo != 'n')
        return p;
    p.tabela = t.at(i++).texto;
    if (i + 1 < t.size() && t.at(i).tipo == '.' && t.at(i + 1).tipo == 'n') {
        p.tabela = t.at(i + 1).texto;
        i += 2;
    }
    if (i < t.size() && ePalavra(t.at(i), "SET")) {
        atribuicoes(t, i + 1, p, {{p.tabela.toLower(), p.tabela}});
        return p;
    }
    if (i >= t.size() || t.at(i).tipo != '(')
        return p;
    ++i;
    QStringList colunas;
    for (const QList<Token> &e : expressoes(t, i, true)) {
        if (e.size() != 1 || e.at(0).tipo != 'n')
            return p;
        colunas << e.at(0).texto;
    }
    if (i >= t.size() || !(ePalavra(t.at(i), "VALUES") || ePalavra(t.at(i), "VALUE")))
        return p;
    ++i;
    while (i < t.size() && t.at(i).tipo == '(') {
        ++i;
        const QList<QList<Token>> linha = expressoes(t, i, true);
        if (linha.size() == colunas.size())
            for (qsizetype k = 0; k < linha.size(); ++k)
                if (linha.at(k).size() == 1 && linha.at(k).at(0).tipo == '?')
                    p.alvos.append({linha.at(k).at(0).marca, p.tabela, colunas.at(k)});
        if (i < t.size() && t.at(i).tipo == ',')
            ++i;
        else
            break;
    }
    return p;
}

// Column limits read from the catalogue, per connection (for its opening and
// schema) and table; forgotten when a statement changes a table's shape.
// Looked up at every text value written: by the connection's name and the
// table's, with no key built.
using Limites = QHash<QString, LimiteTexto>;
struct LimitesDaConexao
{
    int abertura = -1;
    QString banco;
    QHash<QString, Limites> tabelas;   // by the table's name in lower case
};
QHash<QString, LimitesDaConexao> &limites()
{
    thread_local QHash<QString, LimitesDaConexao> s;
    return s;
}

// The limits of `tabelaMin` (lower case) on `db`, read from the catalogue the
// first time; nullptr when they cannot be read.
const Limites *limitesDaTabela(const QString &tabelaMin, QSqlDatabase db)
{
    const QString conexao = db.connectionName();
    LimitesDaConexao &c = limites()[conexao];
    const int abertura = openCounts().value(conexao);
    const QString banco = db.databaseName();
    if (c.abertura != abertura || c.banco != banco) {
        c.abertura = abertura;
        c.banco = banco;
        c.tabelas.clear();
    }
    auto it = c.tabelas.constFind(tabelaMin);
    if (it != c.tabelas.cend())
        return &*it;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, CHARACTER_OCTET_LENGTH"
                                  " FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"
                                  " AND TABLE_NAME = ?")))
        return nullptr;
    q.addBindValue(tabelaMin);
    if (!q.exec())
        return nullptr;
    Limites l;
    while (q.next()) {
        const QString tipo = q.value(1).toString().toLower();
        const bool caracteres = tipo == QLatin1String("char") || tipo == QLatin1String("varchar");
        const bool bytes = tipo.endsWith(QLatin1String("text"));
        if (!caracteres && !bytes)
            continue;
        l.insert(q.value(0).toString().toLower(), {bytes ? q.value(3).toLongLong() : q.value(2).toLongLong(), bytes});
    }
    return &*c.tabelas.insert(tabelaMin, l);
}

const LimiteTexto *limiteGuardado(const QString &tabelaMin, const QString &colunaMin, QSqlDatabase db)
{
    const Limites *l = limitesDaTabela(tabelaMin, db);
    if (!l)
        return nullptr;
    const auto c = l->constFind(colunaMin);
    return c == l->cend() ? nullptr : &*c;
}

// A statement that changes tables: the limits of every table it may name are
// read again (a name found anywhere in its text is enough; a setup changes
// tables between writes of its own progress rows, so the rest stay).
void esqueceLimites(const QString &sql)
{
    for (LimitesDaConexao &c : limites())
        for (auto it = c.tabelas.begin(); it != c.tabelas.end();)
            it = sql.contains(it.key(), Qt::CaseInsensitive) ? c.tabelas.erase(it) : std::next(it);
}

const Plano &planoGuardado(const QString &sql)
{
    thread_local QHash<QString, Plano> planos;
    if (planos.size() > 2000)
        planos.clear();
    auto it = planos.find(sql);
    if (it == planos.end())
        it = planos.insert(sql, planoDe(sql));
    return *it;
}

// Refuses, before it runs, a statement that writes a text its column cannot
// keep (nothing of it runs).
void confereTextos(const QString &sql, const QVariantList &values, QSqlDatabase db)
{
    const QString v = primeiraPalavra(sql);
    if (v == QLatin1String("CREATE") || v == QLatin1String("ALTER") || v == QLatin1String("DROP")
        || v == QLatin1String("RENAME")) {
        esqueceLimites(sql);
        return;
    }
    if (v != QLatin1String("INSERT") && v != QLatin1String("UPDATE") && v != QLatin1String("REPLACE"))
        return;
    const bool temTexto = std::any_of(values.cbegin(), values.cend(),
                                      [](const QVariant &x) { return x.typeId() == QMetaType::QString; });
    if (!temTexto)
        return;
    const Plano &p = planoGuardado(sql);
    for (const Alvo &a : p.alvos) {
        if (a.marca >= values.size() || values.at(a.marca).typeId() != QMetaType::QString)
            continue;
        if (a.tabela.isEmpty() || !db.isOpen())
            continue;
        const LimiteTexto *guardado = limiteGuardado(a.tabelaMin, a.colunaMin, db);
        if (!guardado)
            continue;
        const QString texto = values.at(a.marca).toString();
        if (ConfereTextoNaColuna(texto, *guardado, QString()).isEmpty())
            continue;
        // A copy: naming the box may read other tables' limits.
        const LimiteTexto limite = *guardado;
        throw Error(ConfereTextoNaColuna(texto, limite, nomeDaColuna(a.tabela, a.coluna, texto))
                        + QStringLiteral(" %1 não foi feita: nada desta operação foi gravado.").arg(oQueFalhou(sql)),
                    sql);
    }
}

NomeDaColunaFn &funcaoNomeDaColuna()
{
    static NomeDaColunaFn f = nullptr;
    return f;
}

// The table whose `coluna` a statement writes: the one of the value that
// goes there, else the first table it names.
QString tabelaDaColuna(const QString &sql, const QString &coluna)
{
    const Plano &p = planoGuardado(sql);
    for (const Alvo &a : p.alvos)
        if (a.coluna.compare(coluna, Qt::CaseInsensitive) == 0)
            return a.tabela;
    return p.tabela;
}

// The columns of `tabela`'s key `chave`, in the key's order. Read on the
// connection of the refused statement (a plain read of the catalogue, which
// leaves a transaction open as it was).
QStringList colunasDaChave(QSqlDatabase db, const QString &tabela, const QString &chave)
{
    QStringList colunas;
    if (!db.isOpen() || tabela.isEmpty() || chave.isEmpty())
        return colunas;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE()"
                                  " AND TABLE_NAME = ? AND INDEX_NAME = ? ORDER BY SEQ_IN_INDEX")))
        return colunas;
    q.addBindValue(tabela.toLower());
    q.addBindValue(chave);
    if (!q.exec())
        return colunas;
    while (q.next())
        colunas << q.value(0).toString();
    return colunas;
}

// A duplicate key said by the boxes whose values repeat: the key the server
// names ("Duplicate entry 'x' for key 'k'", MySQL puts the table first:
// 't.k'), its columns, the boxes that write them (a one-column key's box is
// also found by the text it holds). Empty when no box writes them.
QString caixasDaChaveRepetida(const QSqlError &e, const QString &sql, QSqlDatabase db)
{
    static const QRegularExpression re(QStringLiteral("Duplicate entry '(.*)' for key '([^']*)'"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(e.databaseText().isEmpty() ? e.text() : e.databaseText());
    if (!m.hasMatch())
        return {};
    const QString valor = m.captured(1);
    const QString chave = m.captured(2).section(QLatin1Char('.'), -1);
    const Plano &p = planoGuardado(sql);
    QStringList tabelas{p.tabela};
    for (const Alvo &a : p.alvos)
        if (!tabelas.contains(a.tabela, Qt::CaseInsensitive))
            tabelas << a.tabela;
    for (const QString &tabela : std::as_const(tabelas)) {
        const QStringList colunas = colunasDaChave(db, tabela, chave);
        if (colunas.isEmpty())
            continue;
        QStringList nomes;
        for (const QString &c : colunas)
            if (const QString n = nomeDaColuna(tabela, c, colunas.size() == 1 ? valor : QString());
                !n.isEmpty() && !nomes.contains(n))
                nomes << n;
        if (nomes.isEmpty())
            return {};
        if (nomes.size() == 1)
            return QStringLiteral("Já existe outro registro com o mesmo valor no campo %1, que não pode se repetir.")
                .arg(nomes.first());
        const QString ultimo = nomes.takeLast();
        return QStringLiteral("Já existe outro registro com os mesmos valores nos campos %1 e %2, que não podem se"
                              " repetir juntos.")
            .arg(nomes.join(QStringLiteral(", ")), ultimo);
    }
    return {};
}

// ------------------------------------------------ the log of the server's refusals

// Conflicts held back from the log while a retry may absorb them
// (ConflitosAdiados), per connection: each entry with its moment.
struct Adiados
{
    int guardas = 0;
    QList<QPair<QDateTime, QString>> entradas;
};
QHash<QString, Adiados> &adiados()
{
    thread_local QHash<QString, Adiados> s;
    return s;
}

// A conflict that the surrounding retry runs again (repeteAposConflito's
// rule, from the server's code).
bool conflitoRepetido(const QSqlError &e, QSqlDatabase db)
{
    const QString codigo = e.nativeErrorCode();
    return codigo == QLatin1String(kTransacaoDesfeita)
        || (codigo == QLatin1String(kEsperaEsgotada) && !esperaInterativa(db));
}

// A refusal or failure of the server written to the log (RegistroFalhas):
// the connection, the server's code and words, the statement and the values
// bound, as RegistroFalhas::anota keeps them: the statement's digest (no
// literal's text), how many values and of what kind, the server's words
// without what they repeat of them; a statement that can carry a secret as
// its leading words only.
void registraFalha(const QSqlError &e, const QString &sql, const QVariantList &values, QSqlDatabase db)
{
    constexpr qsizetype kComando = 4000;
    const QString codigo = e.nativeErrorCode().isEmpty() ? QStringLiteral("-") : e.nativeErrorCode();
    const RegistroFalhas::Anotado anotado = RegistroFalhas::anota(sql, e.text().simplified(), values);
    QString entrada =
        QStringLiteral("[conexão %1] erro %2 do servidor: %3\n").arg(db.connectionName(), codigo, anotado.servidor);
    QString comando = anotado.comando.simplified();
    if (comando.size() > kComando)
        comando = CortaInteiro(comando, kComando) + QStringLiteral("... (%1 caracteres)").arg(comando.size());
    entrada += QStringLiteral("    comando: ") + comando;
    if (!anotado.tipos.isEmpty())
        entrada += QStringLiteral("\n    valores: ") + anotado.tipos;
    if (conflitoRepetido(e, db)) {
        Adiados &a = adiados()[db.connectionName()];
        if (a.guardas > 0) {
            a.entradas.append({QDateTime::currentDateTime(), entrada});
            return;
        }
    }
    RegistroFalhas::escreve(entrada);
}

} // namespace

Error falhaDoServidor(const QSqlError &erro, const QString &sql, QSqlDatabase db, const QVariantList &values)
{
    return errorOf(erro, sql, db, values);
}

ConflitosAdiados::ConflitosAdiados(QSqlDatabase db) : m_conexao(db.connectionName())
{
    Adiados &a = adiados()[m_conexao];
    ++a.guardas;
    m_inicio = a.entradas.size();
}

void ConflitosAdiados::descarta()
{
    m_descartado = true;
}

ConflitosAdiados::~ConflitosAdiados()
{
    Adiados &a = adiados()[m_conexao];
    --a.guardas;
    const QList<QPair<QDateTime, QString>> meus = a.entradas.mid(m_inicio);
    a.entradas.resize(m_inicio);
    if (m_descartado)
        return;
    // Written where no guard outside holds them any longer.
    if (a.guardas > 0) {
        a.entradas.append(meus);
        return;
    }
    for (const auto &[quando, entrada] : meus)
        RegistroFalhas::escreve(entrada, quando);
}

ConnectionParams paramsFromSettings(const QString &host, const QString &schema)
{
    const Settings &s = Settings::instance();
    ConnectionParams p;
    p.host = host;
    p.schema = schema;
    p.user = s.dbUser();
    p.password = s.dbPassword();
    p.port = s.dbPort();
    p.compress = s.dbCompress();
    p.unixSocket = s.dbSocket();
    return p;
}

// The client library takes and frees its packet buffers (and the compressed
// protocol its working memory, some hundred kilobytes) at every statement.
// With the allocator's defaults that memory went back to the system after
// each one and came back as fresh pages, cleared by the system, at the next:
// most of a statement's own processor time. Kept in the process instead
// (set once, before the first connection).
static void guardaMemoriaDosComandos()
{
#ifdef __GLIBC__
    static const bool feito = [] {
        mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TOP_PAD, 1024 * 1024);
        return true;
    }();
    Q_UNUSED(feito);
#endif
}

QSqlDatabase open(const ConnectionParams &params, const QString &connectionName)
{
    guardaMemoriaDosComandos();
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
        ? QSqlDatabase::database(connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    if (db.isOpen())
        db.close();
    db.setHostName(params.host);
    db.setDatabaseName(params.schema);
    db.setUserName(params.user);
    db.setPassword(params.password);
    db.setPort(params.port);
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=30");
    if (params.compress)
        options += QStringLiteral(";CLIENT_COMPRESS=1");
    if (!params.unixSocket.isEmpty())
        options += QStringLiteral(";UNIX_SOCKET=") + params.unixSocket;
    db.setConnectOptions(options);
    dropped().remove(connectionName);
    if (!db.open()) {
        // The driver's words (in English) go to the log; the person reads
        // where to find them.
        const QSqlError erro = db.lastError();
        registraFalha(erro, QStringLiteral("(a conexão)"), {}, db);
        throw Error(QStringLiteral("Não foi possível conectar ao servidor de banco de dados %1. O motivo foi anotado em"
                                   " %2.")
                        .arg(params.host, RegistroFalhas::caminho()),
                    {}, erro.nativeErrorCode(), erro.text());
    }
    QSqlError erro;
    if (!defineEspera(db, erro)) {
        db.close();
        throw errorOf(erro, QStringLiteral("SET SESSION"), db);
    }
    ++openCounts()[connectionName];
    return db;
}

std::optional<LimiteTexto> limiteTexto(const QString &tabela, const QString &coluna, QSqlDatabase db)
{
    if (tabela.isEmpty() || coluna.isEmpty() || !db.isOpen())
        return std::nullopt;
    if (const LimiteTexto *l = limiteGuardado(tabela.toLower(), coluna.toLower(), db))
        return *l;
    return std::nullopt;
}

void defineNomeDaColuna(NomeDaColunaFn fn)
{
    funcaoNomeDaColuna() = fn;
}

QString nomeDaColuna(const QString &tabela, const QString &coluna, const QString &valor)
{
    if (NomeDaColunaFn f = funcaoNomeDaColuna())
        return f(tabela, coluna, valor);
    return {};
}

QSqlDatabase main()
{
    return QSqlDatabase::database(QString::fromLatin1(kMainConnection), false);
}

int openCount(QSqlDatabase db)
{
    return openCounts().value(db.connectionName());
}

void checkCaseInsensitiveTableNames(QSqlDatabase db)
{
    const int lctn = scalar(QStringLiteral("SELECT @@lower_case_table_names"), {}, db).toInt();
    if (lctn == 0)
        throw Error(QStringLiteral(
            "O servidor de banco de dados diferencia maiúsculas de minúsculas nos nomes das tabelas "
            "(lower_case_table_names=0). Configure o servidor com lower_case_table_names=1."));
}

QString checkedName(const QString &name)
{
    // \A and \z: "$" would also match before a final newline.
    static const QRegularExpression re(QStringLiteral("\\A[A-Za-z_][A-Za-z0-9_]*\\z"));
    if (!re.match(name).hasMatch())
        throw std::invalid_argument(("not a plain SQL name: " + name).toStdString());
    return name;
}

QString quoted(const QString &name)
{
    return QLatin1Char('`') + checkedName(name) + QLatin1Char('`');
}

QSqlQuery exec(const QString &sql, const QVariantList &values, QSqlDatabase db)
{
    TxState &st = states()[db.connectionName()];
    if (st.depth > 0 && st.lost)
        throw Error(lostConnectionMessage(st.reopened), sql);
    reopenIfDropped(db);
    confereTextos(sql, values, db);
    QSqlQuery q(db);
    QSqlError err;
    const Stage stage = tryExec(db, q, sql, values, err, st.depth > 0 && st.cluster);
    if (stage == Stage::Done)
        return q;
    if (!connectionLost(err)) {
        // A conflict undid the whole transaction on the server: nothing of
        // it may be committed, whatever runs after this.
        if (st.depth > 0 && err.nativeErrorCode() == QLatin1String(kTransacaoDesfeita))
            st.failed = true;
        throw errorOf(err, sql, db, values);
    }
    registraFalha(err, sql, values, db);
    if (st.depth > 0) {
        st.lost = true;
        st.failed = true;
        st.reopened = false;
        try {
            reopen(db);
            st.reopened = true;
        } catch (const Error &) {
            // Said below: the operation was not stored, and the server is
            // not answering yet.
        }
        throw Error(lostConnectionMessage(st.reopened), sql, err.nativeErrorCode());
    }
    reopen(db);
    // A statement that reached the server may have run before the reply was
    // lost: only one that failed on the way there is sent again.
    if (stage == Stage::Exec && err.nativeErrorCode() != QLatin1String("2006"))
        throw Error(talvezGravada(true), sql, err.nativeErrorCode());
    QSqlQuery again(db);
    if (tryExec(db, again, sql, values, err) != Stage::Done)
        throw errorOf(err, sql, db, values);
    return again;
}

void reabreSeFechada(QSqlDatabase db)
{
    reopenIfDropped(db);
}

bool reabreSePerdida(const QSqlError &erro, QSqlDatabase db)
{
    // Inside a transaction the loss is the transaction's (exec says so).
    if (!connectionLost(erro) || states()[db.connectionName()].depth > 0)
        return false;
    reopen(db);
    return true;
}

QVariant scalar(const QString &sql, const QVariantList &values, QSqlDatabase db)
{
    QSqlQuery q = exec(sql, values, db);
    return q.next() ? q.value(0) : QVariant();
}

std::optional<QSqlRecord> first(const QString &sql, const QVariantList &values, QSqlDatabase db)
{
    QSqlQuery q = exec(sql, values, db);
    if (q.next())
        return q.record();
    return std::nullopt;
}

QList<QSqlRecord> rows(const QString &sql, const QVariantList &values, QSqlDatabase db)
{
    QSqlQuery q = exec(sql, values, db);
    QList<QSqlRecord> out;
    while (q.next())
        out.append(q.record());
    return out;
}

Transaction::Transaction(QSqlDatabase db) : m_db(db)
{
    TxState &st = states()[m_db.connectionName()];
    if (st.depth == 0) {
        st.failed = false;
        st.lost = false;
        st.reopened = false;
        reopenIfDropped(m_db);
        if (!m_db.transaction()) {
            const QSqlError err = m_db.lastError();
            if (!connectionLost(err))
                throw errorOf(err, QStringLiteral("BEGIN"), m_db);
            // Nothing was started: open the connection again and begin there.
            reopen(m_db);
            if (!m_db.transaction())
                throw errorOf(m_db.lastError(), QStringLiteral("BEGIN"), m_db);
        }
        try {
            st.cluster = noDeCluster(m_db);
        } catch (const Error &) {
            m_db.rollback();
            throw;
        }
    }
    ++st.depth;
}

void Transaction::commit()
{
    if (m_done)
        return;
    TxState &st = states()[m_db.connectionName()];
    m_done = true;
    --st.depth;
    if (st.depth > 0)
        return;
    if (st.lost) {
        const bool reopened = st.reopened;
        st.lost = st.failed = st.reopened = false;
        throw Error(lostConnectionMessage(reopened), QStringLiteral("COMMIT"));
    }
    if (st.failed) {
        m_db.rollback();
        throw Error(QStringLiteral("A transação foi desfeita por um erro anterior."));
    }
    if (st.cluster) {
        // On a Galera node a transaction undone without a word (see tryExec)
        // must not be reported stored. The question itself may be what hears
        // of a conflict (the transaction undone while the connection was
        // idle): then that is the answer, and the commit is not sent, since
        // it would commit nothing and succeed. Found closed, the transaction
        // was undone around a statement this kit did not run (each of its
        // own is checked): one run after it may have been stored alone, so
        // the work is not run again but refused for the person to check.
        QSqlQuery pergunta(m_db);
        if (!pergunta.exec(QStringLiteral("SELECT @@in_transaction"))) {
            const QSqlError err = pergunta.lastError();
            if (connectionLost(err)) {
                registraFalha(err, QStringLiteral("COMMIT"), {}, m_db);
                throw Error(lostConnectionMessage(reabre(m_db)), QStringLiteral("COMMIT"), err.nativeErrorCode());
            }
            m_db.rollback();
            throw errorOf(err, QStringLiteral("COMMIT"), m_db);
        }
        if (!pergunta.next() || pergunta.value(0).toInt() != 1) {
            m_db.rollback();
            throw Error(QStringLiteral("O servidor desfez a transação no meio da operação, porque outra estação gravou os "
                                       "mesmos dados ao mesmo tempo. Confira o que foi gravado antes de repeti-la."),
                        QStringLiteral("COMMIT"));
        }
    }
    if (!m_db.commit()) {
        const QSqlError err = m_db.lastError();
        if (connectionLost(err)) {
            registraFalha(err, QStringLiteral("COMMIT"), {}, m_db);
            throw Error(talvezGravada(reabre(m_db)), QStringLiteral("COMMIT"), err.nativeErrorCode());
        }
        m_db.rollback();
        throw errorOf(err, QStringLiteral("COMMIT"), m_db);
    }
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    TxState &st = states()[m_db.connectionName()];
    --st.depth;
    if (st.depth > 0) {
        st.failed = true;   // the outermost guard rolls back
        return;
    }
    m_db.rollback();
    st.failed = false;
    st.lost = false;
    st.reopened = false;
}

bool emTransacaoAberta(QSqlDatabase db)
{
    const auto it = states().constFind(db.connectionName());
    return it != states().constEnd() && it->depth > 0;
}

bool conflitoDeEscrita(const Error &e)
{
    return e.code() == QLatin1String(kTransacaoDesfeita) || esperaEsgotada(e);
}

bool esperaEsgotada(const Error &e)
{
    return e.code() == QLatin1String(kEsperaEsgotada);
}

QString mensagemConflitoPersistente()
{
    return QStringLiteral("Outra estação gravou os mesmos dados ao mesmo tempo, %1 vezes seguidas. "
                          "Nada desta operação foi gravado: tente de novo.")
        .arg(kTentativasTransacao);
}

int pausaEntreTentativas(int tentativa)
{
    // Doubling from 25 ms, each pause anywhere from half to one and a half
    // times that: two workstations that met once rarely meet again, and one
    // that keeps meeting a busy writer waits long enough to find a gap.
    const int base = 25 << qBound(0, tentativa - 1, 6);
    return base / 2 + int(QRandomGenerator::global()->bounded(base));
}

QString somaCentavos(const QString &expressao)
{
    return QStringLiteral("CAST(%1 AS CHAR)").arg(centavosDaSoma(expressao));
}

namespace {

// A row's floating-point value as the program reads a double (FormatFloat,
// Centavos, platform/numbers.h): its fifteen significant digits, as an exact
// DECIMAL, which the rounding at the figure's decimals then takes half away
// from zero (1,005 is 1,01). From ten trillion on, where fifteen digits stop
// before the centavo, the value in full (the shortest decimal that is this
// same double, as the server casts it). Cut at a fixed six decimals first, a
// row of 0,999 x 0,0005 (0,0004995) became 0,000500 and then 0,001, where it
// shows 0,000. The decimals that keep fifteen digits follow from the
// integer part's digits, counted exactly from one up (the logarithm of
// 9.999.999.999.999,99 is 13 as a double, and would take away its centavo).
// The expression is read several times there: one that carries a value to
// bind ("IF(coditem = ?, ...)") is read once, cut at six decimals, as its
// binding counts its marks.
bool lidaUmaVez(const QString &expressao)
{
    return expressao.contains(QLatin1Char('?'));
}

QString decimalDaLinha(const QString &expressao)
{
    if (lidaUmaVez(expressao))
        return QStringLiteral("CAST(%1 AS DECIMAL(36,6))").arg(expressao);
    const QString d = QStringLiteral("CAST((%1) AS DECIMAL(65,30))").arg(expressao);
    return QStringLiteral("IF((%1) = 0, 0, IF(ABS(%1) >= 1e13, %2, ROUND(%2, IF(ABS(%1) >= 1,"
                          " 15 - CHAR_LENGTH(FLOOR(ABS(%2))), 14 - FLOOR(LOG10(ABS(%1)))))))")
        .arg(expressao, d);
}

// The row in whole units of its last decimal (centavos at two). Where the
// row's value times the unit stands clear of a half (by more than fifteen
// digits could move it) the double's own rounding is the same figure and
// far cheaper than the exact decimal, which a figure at a half takes
// (1,005, a product of decimals): on a million rows of a shop's figures the
// sum costs less than when every row was cut at six decimals.
QString unidadesDaLinha(const QString &expressao, int casas)
{
    const QString escala = QStringLiteral("1") + QString(casas, QLatin1Char('0'));
    if (lidaUmaVez(expressao))
        return QStringLiteral("ROUND(%1 * %2)").arg(decimalDaLinha(expressao), escala);
    // From ten trillion on the program shows no more than the centavo (the
    // decimals past it as zeros).
    const QString exata = casas > 2 ? QStringLiteral("ROUND(ROUND(%1, IF(ABS(%2) >= 1e13, 2, %3)) * %4)")
                                          .arg(decimalDaLinha(expressao), expressao, QString::number(casas), escala)
                                    : QStringLiteral("ROUND(%1 * %2)").arg(decimalDaLinha(expressao), escala);
    const QString y = QStringLiteral("(%1) * %2").arg(expressao, escala);
    return QStringLiteral("IF(ABS(ABS(%1) - FLOOR(ABS(%1)) - 0.5) > ABS(%1) * 1e-14, CAST(ROUND(%1) AS DECIMAL(38,0)), %2)")
        .arg(y, exata);
}

} // namespace

QString centavosDaLinha(const QString &expressao)
{
    return unidadesDaLinha(expressao, 2);
}

QString centavosDaSoma(const QString &expressao)
{
    return QStringLiteral("IFNULL(SUM(%1), 0)").arg(centavosDaLinha(expressao));
}

QString reaisExatos(const QString &centavos)
{
    return QStringLiteral("CAST(CAST((%1) / 100 AS DECIMAL(38,2)) AS CHAR)").arg(centavos);
}

QString somaExata(const QString &expressao, int casas)
{
    if (casas == 2)
        return reaisExatos(centavosDaSoma(expressao));
    const int c = qBound(0, casas, 6);
    // Back from units to the figure by an exact decimal product.
    const QString unidade = c == 0 ? QStringLiteral("1") : QStringLiteral("0.") + QString(c - 1, QLatin1Char('0')) + QStringLiteral("1");
    return QStringLiteral("CAST(CAST(IFNULL(SUM(%1), 0) * %2 AS DECIMAL(38,%3)) AS CHAR)")
        .arg(unidadesDaLinha(expressao, c), unidade, QString::number(c));
}

qint64 centavos(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return valor.toLongLong();
    case QMetaType::ULongLong:
        return valor.toULongLong() > quint64(std::numeric_limits<qint64>::max()) ? kCentavosForaDoAlcance
                                                                                 : valor.toLongLong();
    default:
        break;
    }
    // "123", "-123" or "123.000000": a decimal's text, whole.
    QString texto = valor.toString().trimmed();
    if (const qsizetype ponto = texto.indexOf(QLatin1Char('.')); ponto >= 0) {
        for (qsizetype i = ponto + 1; i < texto.size(); ++i)
            if (texto.at(i) != QLatin1Char('0'))
                return kCentavosForaDoAlcance;
        texto.truncate(ponto);
    }
    bool ok = false;
    const qint64 c = texto.toLongLong(&ok);
    return ok ? c : kCentavosForaDoAlcance;
}

qint64 somaEmCentavos(const QString &expressao, const QString &deOnde, const QVariantList &valores, QSqlDatabase db)
{
    return centavos(scalar(QStringLiteral("SELECT ") + somaCentavos(expressao) + QLatin1Char(' ') + deOnde, valores, db));
}

} // namespace Db
