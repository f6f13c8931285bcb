#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>

// The program's one connection and the helpers every screen runs its
// statements through. Values are always bound as parameters; there is no
// helper that pastes a value into SQL text.
namespace Db {

inline constexpr const char *kMainConnection = "mySQLDatabase1";

// A failed statement. Screens do not catch it: the application shows it in
// the standard error box and the handler stops.
class Error : public std::runtime_error
{
public:
    Error(const QString &message, const QString &sql = {}, const QString &code = {});
    QString message() const { return m_message; }
    QString sql() const { return m_sql; }
    // The server's error number ("1062"), empty when the error is not the server's.
    QString code() const { return m_code; }
    // A unique key refused the row; with a key name, that key.
    bool isDuplicateKey(const QString &keyName = {}) const;

private:
    QString m_message, m_sql, m_code;
};

// The message of a statement that ran into a lost connection inside a
// transaction: nothing of the operation was stored. `refeita`: the
// connection was opened again (false while the server does not answer).
QString lostConnectionMessage(bool refeita = true);

struct ConnectionParams
{
    QString host;
    QString schema;
    QString user;
    QString password;
    int port = 3306;
    bool compress = true;
    QString unixSocket;   // the local server's socket, used when the host is "localhost"
};

// Connection parameters from the settings, for host and schema.
ConnectionParams paramsFromSettings(const QString &host, const QString &schema);

// Opens (or reopens) a named connection. Throws Error on failure.
QSqlDatabase open(const ConnectionParams &params, const QString &connectionName = QString::fromLatin1(kMainConnection));

// The main connection `mySQLDatabase1`.
QSqlDatabase main();

// How many times the connection was opened: a statement prepared on it
// before a reconnect must be prepared again.
int openCount(QSqlDatabase db = main());

// The server must compare table names without regard to case; the schema is
// written in mixed case. Throws Error with a clear message otherwise.
void checkCaseInsensitiveTableNames(QSqlDatabase db = main());

// Identifiers (tables, columns) are pasted into SQL, so only plain names
// declared in code pass; anything else throws std::invalid_argument.
QString checkedName(const QString &name);
// The checked name between backquotes.
QString quoted(const QString &name);

// Runs one statement with bound values; throws Error on failure.
//
// A connection lost (the server restarted, a network hiccup) is opened
// again once. With no transaction open the statement is then retried, when
// it cannot have run (it failed before reaching the server). Inside a
// transaction the server has already undone the transaction's work: the
// statement throws lostConnectionMessage(), and so does every further
// statement and the commit of that transaction, so nothing after the loss
// runs outside it.
QSqlQuery exec(const QString &sql, const QVariantList &values = {}, QSqlDatabase db = main());
// First column of the first row, or an invalid QVariant when there is none.
QVariant scalar(const QString &sql, const QVariantList &values = {}, QSqlDatabase db = main());
// First row, if any.
std::optional<QSqlRecord> first(const QString &sql, const QVariantList &values = {}, QSqlDatabase db = main());
// Every row.
QList<QSqlRecord> rows(const QString &sql, const QVariantList &values = {}, QSqlDatabase db = main());

// A transaction guard. The outermost guard of a connection begins and
// commits; inner guards only join. A guard destroyed without commit() (an
// exception on the way) rolls the whole transaction back.
// Milliseconds to wait before try number `tentativa` + 1.
int pausaEntreTentativas(int tentativa);

class Transaction
{
public:
    explicit Transaction(QSqlDatabase db = main());
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    QSqlDatabase m_db;
    bool m_done = false;
};

// Whether a transaction guard of the connection is open.
bool emTransacaoAberta(QSqlDatabase db = main());

// How many times a transaction that met a conflicting writer runs in all.
inline constexpr int kTentativasTransacao = 5;

// The error a deadlock (1213) or a lock wait that ran out (1205) gives. On a
// cluster of servers a commit that conflicts with one made at the same
// moment on another node is refused this way too: the work is undone whole.
bool conflitoDeEscrita(const Error &e);

// The refusal after the last try.
QString mensagemConflitoPersistente();

// Runs `trabalho` as one transaction and returns what it returns. When the
// transaction meets a conflicting writer (conflitoDeEscrita) the server has
// undone it, so the whole work runs again from its start (it reads again
// what the other writer left), up to kTentativasTransacao times; then it is
// refused with mensagemConflitoPersistente(). Called inside an open
// transaction it only joins it: the outermost one runs again. `trabalho`
// must leave nothing outside the database changed before it returns, since
// it may run more than once.
enum class Isolamento
{
    Padrao,               // the server's (repeatable read)
    LeituraConfirmada,    // read committed: each read sees what was committed before it
};

template <typename F>
auto emTransacao(QSqlDatabase db, F &&trabalho, Isolamento isolamento = Isolamento::Padrao)
    -> std::invoke_result_t<F &>
{
    using R = std::invoke_result_t<F &>;
    if (emTransacaoAberta(db))
        return trabalho();
    for (int tentativa = 1;; ++tentativa) {
        try {
            if (isolamento == Isolamento::LeituraConfirmada)
                exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"), {}, db);
            Transaction t(db);
            if constexpr (std::is_void_v<R>) {
                trabalho();
                t.commit();
                return;
            } else {
                R r = trabalho();
                t.commit();
                return r;
            }
        } catch (const Error &e) {
            if (!conflitoDeEscrita(e))
                throw;
            if (tentativa >= kTentativasTransacao)
                throw Error(mensagemConflitoPersistente(), e.sql(), e.code());
        }
        // The two writers would meet again at once: a short, growing pause
        // that differs between workstations lets one of them through first.
        std::this_thread::sleep_for(std::chrono::milliseconds(pausaEntreTentativas(tentativa)));
    }
}

template <typename F>
auto emTransacao(F &&trabalho) -> std::invoke_result_t<F &>
{
    return emTransacao(main(), std::forward<F>(trabalho));
}

} // namespace Db
