#include "db.h"
#include "settings.h"
#include "emtransacao.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QRegularExpression>
#include <QSqlError>

namespace Db {

Error::Error(const QString &message, const QString &sql, const QString &code)
    : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql), m_code(code)
{
}

bool Error::isDuplicateKey(const QString &keyName) const
{
    if (m_code != QLatin1String("1062"))
        return false;
    if (keyName.isEmpty())
        return true;
    // "Duplicate entry 'x' for key 'name'" (MariaDB may put the table first: 'table.name').
    return m_message.contains(QLatin1Char('\'') + keyName + QLatin1Char('\''), Qt::CaseInsensitive)
        || m_message.contains(QLatin1Char('.') + keyName + QLatin1Char('\''), Qt::CaseInsensitive);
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

// Errors of the client library that mean the connection is gone.
bool connectionLost(const QSqlError &e)
{
    static const QStringList codes = {QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2055"),
                                      QStringLiteral("4031")};
    return codes.contains(e.nativeErrorCode());
}

Error errorOf(const QSqlError &e, const QString &sql)
{
    return Error(e.text(), sql, e.nativeErrorCode());
}

// The server's code for a lock wait that ran out.
constexpr auto kEsperaEsgotada = "1205";

// A failed statement of `db`: on the person's connection a lock wait that
// ran out is said in words (the code kept for the callers that test it).
Error errorOf(const QSqlError &e, const QString &sql, QSqlDatabase db)
{
    if (e.nativeErrorCode() == QLatin1String(kEsperaEsgotada) && esperaInterativa(db))
        return Error(mensagemRegistroEmUso(), sql, e.nativeErrorCode());
    return errorOf(e, sql);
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
        qWarning("Db: a conexão %s não pôde ser refeita: %s", qPrintable(db.connectionName()),
                 qPrintable(erro.text()));
        throw Error(lostConnectionMessage(false), {}, erro.nativeErrorCode());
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
            throw errorOf(q.lastError(), QStringLiteral("SHOW VARIABLES"));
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

} // namespace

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

QSqlDatabase open(const ConnectionParams &params, const QString &connectionName)
{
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
    if (!db.open())
        throw Error(db.lastError().text(), {}, db.lastError().nativeErrorCode());
    QSqlError erro;
    if (!defineEspera(db, erro)) {
        db.close();
        throw errorOf(erro, QStringLiteral("SET SESSION"));
    }
    ++openCounts()[connectionName];
    return db;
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
        throw errorOf(err, sql, db);
    }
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
        throw errorOf(err, sql, db);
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
                throw errorOf(err, QStringLiteral("BEGIN"));
            // Nothing was started: open the connection again and begin there.
            reopen(m_db);
            if (!m_db.transaction())
                throw errorOf(m_db.lastError(), QStringLiteral("BEGIN"));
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
            if (connectionLost(err))
                throw Error(lostConnectionMessage(reabre(m_db)), QStringLiteral("COMMIT"), err.nativeErrorCode());
            m_db.rollback();
            throw errorOf(err, QStringLiteral("COMMIT"));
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
        if (connectionLost(err))
            throw Error(talvezGravada(reabre(m_db)), QStringLiteral("COMMIT"), err.nativeErrorCode());
        m_db.rollback();
        throw errorOf(err, QStringLiteral("COMMIT"));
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

} // namespace Db
