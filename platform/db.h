#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

// The program's one connection and the helpers every screen runs its
// statements through. Values are always bound as parameters; there is no
// helper that pastes a value into SQL text.
namespace Db {

inline constexpr const char *kMainConnection = "mySQLDatabase1";

// A failed statement. Screens do not catch it: the application shows it in
// the standard error box and the handler stops.
//
// message() is what a person reads, in Portuguese: what failed, that nothing
// of it was stored, the box it names (never a column). The server's own text
// (in English, naming columns) is never shown to a person: it stays in
// servidor(), and every refusal or failure of the server is written, with
// that text and the statement, to the log (platform/registrofalhas.h) for
// whoever looks after the server, never a literal's or a value's text.
class Error : public std::runtime_error
{
public:
    Error(const QString &message, const QString &sql = {}, const QString &code = {}, const QString &servidor = {});
    QString message() const { return m_message; }
    QString sql() const { return m_sql; }
    // The server's error number ("1062"), empty when the error is not the server's.
    QString code() const { return m_code; }
    // The server's (or the driver's) own text; empty when the error is ours.
    QString servidor() const { return m_servidor; }
    // A unique key refused the row; with a key name, that key.
    bool isDuplicateKey(const QString &keyName = {}) const;

private:
    QString m_message, m_sql, m_code, m_servidor;
};


// The message of a statement that ran into a lost connection inside a
// transaction: nothing of the operation was stored. `refeita`: the
// connection was opened again (false while the server does not answer).
QString lostConnectionMessage(bool refeita = true);
// Whether `mensagem` is one of the messages of a dropped connection (the
// ones above, and the one of a statement whose reply was lost).
bool eMensagemDeQueda(const QString &mensagem);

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

// Opens (or reopens) a named connection. Throws Error on failure. The main
// connection gets the short wait for held rows (kEsperaInterativaSegundos),
// also each time it is opened again after a loss.
QSqlDatabase open(const ConnectionParams &params, const QString &connectionName = QString::fromLatin1(kMainConnection));

// The main connection `mySQLDatabase1`.
QSqlDatabase main();

// What a text column keeps: characters (CHAR, VARCHAR: an accented letter or
// an emoji is one) or bytes of UTF-8 (the TEXT kinds: an accented letter
// takes 2, an emoji 4).
struct LimiteTexto
{
    qint64 maximo = 0;
    bool emBytes = false;
};

// The limit of a text column of `tabela`, read once from the server's
// catalogue; nullopt for a column that holds no text or is not known.
std::optional<LimiteTexto> limiteTexto(const QString &tabela, const QString &coluna, QSqlDatabase db = main());

// Every INSERT, REPLACE or UPDATE that exec() runs has its text values
// checked against their columns' limits before it runs: a text that does not
// fit is refused in Portuguese naming its box (nothing of the statement
// runs), never cut or refused by the server in its own words. The box is
// found by the function given here (the screens' kit installs one): from the
// table, the column and the text being written, the name the person sees.
using NomeDaColunaFn = QString (*)(const QString &tabela, const QString &coluna, const QString &valor);
void defineNomeDaColuna(NomeDaColunaFn fn);
// The name of the box that writes `coluna`: the installed function's answer;
// empty where no box writes it (a refusal then names none: a column's name
// means nothing to a person).
QString nomeDaColuna(const QString &tabela, const QString &coluna, const QString &valor = {});

// How many times the connection was opened: a statement prepared on it
// before a reconnect must be prepared again.
int openCount(QSqlDatabase db = main());

// How long a statement of the person's connection (the main one, which every
// click runs on) waits for a row another workstation holds: a few seconds,
// then the work is refused with mensagemRegistroEmUso() and not run again, so
// a person is told at once instead of facing a frozen screen. Connections of
// their own (background jobs, which clone the main one) keep the server's
// wait, and Db::emTransacao runs their work again.
inline constexpr int kEsperaInterativaSegundos = 5;

// The refusal when another workstation held a row past that wait.
QString mensagemRegistroEmUso();

// Whether `db` is the person's connection (the short wait above).
bool esperaInterativa(QSqlDatabase db = main());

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
//
// On the person's connection a row held elsewhere past the short wait
// throws mensagemRegistroEmUso() with the server's code (1205).
QSqlQuery exec(const QString &sql, const QVariantList &values = {}, QSqlDatabase db = main());
// A failure of the server met outside exec() (a statement a screen runs
// itself, a model's save, a connection of its own, the SQL command window's
// typed text): written to the log as exec() writes one (the server's words,
// the statement's digest, how many values and of what kind), and said to the
// person in Portuguese, as exec() says it.
Error falhaDoServidor(const QSqlError &erro, const QString &sql, QSqlDatabase db = main(),
                      const QVariantList &values = {});

// For a read a screen keeps prepared and runs itself (a list's pages, its
// count), outside any transaction, the same reconnect as exec():
// reabreSeFechada opens again a connection that a reconnect left closed
// (the server was still down) before it is prepared; reabreSePerdida, after
// it failed with `erro`, opens the connection again when `erro` says it was
// lost and returns true, so the read can be prepared and run once more.
// Both throw Error with lostConnectionMessage(false) while the server does
// not answer.
void reabreSeFechada(QSqlDatabase db = main());
bool reabreSePerdida(const QSqlError &erro, QSqlDatabase db = main());

// First column of the first row, or an invalid QVariant when there is none.
QVariant scalar(const QString &sql, const QVariantList &values = {}, QSqlDatabase db = main());
// First row, if any.
std::optional<QSqlRecord> first(const QString &sql, const QVariantList &values = {}, QSqlDatabase db = main());
// Every row.
QList<QSqlRecord> rows(const QString &sql, const QVariantList &values = {}, QSqlDatabase db = main());

// An exact sum of money, for a SELECT list: each row's `expressao` taken
// to its whole centavos as the screens round it (its fifteen significant
// digits, then half a centavo away from zero: 1,005 is 1,01, 0,004995 is
// 0,00; an expression with a value to bind, "IF(coditem = ?, ...)", is cut
// at six decimals first, as it can be read only once), added as a decimal on the server
// and handed back as text, 0 when there is no row. Neither the server's
// SUM of a floating-point column (a double) nor a decimal as the driver
// reads it (a double too) holds each centavo past about 90 trillion reais.
// Read the column with centavos().
QString somaCentavos(const QString &expressao);
// The same exact sum for a list or a report that shows it: the decimal text
// of its reais to the centavo ("9999999999999999.90", "0.00" when there is
// no row). The kit's grids, sums of a column and reports read it exactly
// (CentavosDe, FormatarPelaMascara, platform/numbers.h); a reader that
// takes it as a double gets no more than a double holds.
// `casas`: a figure of more decimals than the centavo (a stock's value at
// three) is summed, exact, at them, each row as a list shows it: the sum is
// that of the rows printed.
QString somaExata(const QString &expressao, int casas = 2);
// Its pieces, for a figure that adds or subtracts such sums (a balance: a
// sum less a row's amount): `centavosDaSoma` the SUM of `expressao` in whole
// centavos, `centavosDaLinha` one row's amount in whole centavos (both
// DECIMAL, exact), and `reaisExatos` such a figure of centavos as the
// decimal text somaExata gives.
QString centavosDaSoma(const QString &expressao);
QString centavosDaLinha(const QString &expressao);
QString reaisExatos(const QString &centavos);
// A whole number of centavos as such a sum gives it (or any whole number),
// exact; kCentavosForaDoAlcance (platform/numbers.h) when it does not fit
// 64 bits or is no whole number.
qint64 centavos(const QVariant &valor);
// The two at once: "SELECT <somaCentavos(expressao)> <deOnde>" read as
// centavos (`deOnde` is the statement's FROM and WHERE, values bound).
qint64 somaEmCentavos(const QString &expressao, const QString &deOnde, const QVariantList &valores = {},
                      QSqlDatabase db = main());

// A transaction guard. The outermost guard of a connection begins and
// commits; inner guards only join. A guard destroyed without commit() (an
// exception on the way) rolls the whole transaction back.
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

} // namespace Db
