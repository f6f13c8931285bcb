#pragma once
#include "platform/db.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <thread>

namespace TestDb {

// Another workstation, on a thread and connection of its own, holding the rows
// `trava` locks (a locking read or a write) in an open transaction. It commits
// and lets them go once it has seen `esperas` transactions of the connection
// `esperando` wait for a lock (this workstation's tries meeting its lock), or
// at solta(); the destructor lets go and waits for the thread. The constructor
// returns with the lock held, so what the test runs next meets it.
class OutraEstacao
{
public:
    OutraEstacao(const QString &schema, const QString &trava, const QVariantList &valores, QSqlDatabase esperando,
                 int esperas);
    // The same with a write of the program's own (a billing, a plan's
    // conclusion, a line stored at a sales station) run on the other
    // station's connection inside that open transaction: it holds what the
    // write locked until this station waits for it, then commits.
    OutraEstacao(const QString &schema, const std::function<void(QSqlDatabase)> &escrita, QSqlDatabase esperando,
                 int esperas);
    ~OutraEstacao();
    OutraEstacao(const OutraEstacao &) = delete;
    OutraEstacao &operator=(const OutraEstacao &) = delete;

    void solta();
    // Lets go and waits for its thread to end.
    void termina();
    // Transactions of the waiting connection seen waiting for a lock.
    int esperasVistas() const { return m_vistas; }
    // Let go because the waits were seen (not by solta() nor by its own
    // limit, which only keeps a broken test from hanging).
    bool soltouAposEsperas() const { return m_aposEsperas; }
    // What failed on its thread; empty when nothing did.
    QString erro() const;
    // What went wrong with the staging, once it let go: a failure, or letting
    // go without being waited for; empty when all went as staged.
    QString problema() const;

private:
    std::thread m_thread;
    std::atomic<bool> m_soltar{false};
    std::atomic<bool> m_aposEsperas{false};
    std::atomic<int> m_vistas{0};
    std::atomic<bool> m_fim{false};
    QString m_erro;
};

// Runs `acao` on this workstation's main connection while another
// workstation holds `trava` (a write of its own, uncommitted until it sees
// this connection wait for its rows, then committed), as a screen's handler
// meets it: the screen tells its refusal itself. Gives what went wrong on the
// other side (a failure, or letting go without being waited for), empty when
// all went as staged.
template<typename F>
QString ComOutraEstacao(const QString &schema, const QString &trava, const QVariantList &valores, F acao)
{
    OutraEstacao estacao(schema, trava, valores, Db::main(), 1);
    acao();
    estacao.termina();
    return estacao.problema();
}

// The same with a write of the program's own on the other station
// (OutraEstacao's second form).
template<typename F>
QString ComOutraEstacao(const QString &schema, const std::function<void(QSqlDatabase)> &escrita, F acao)
{
    OutraEstacao estacao(schema, escrita, Db::main(), 1);
    acao();
    estacao.termina();
    return estacao.problema();
}

// What `escreve` answers in the same staging (ComOutraEstacao): the message
// of the refusal `E` it threw, empty when it went through. `problema` gets
// what went wrong on the other side.
template<typename E, typename F>
QString RecusaComOutraEstacao(const QString &schema, const QString &trava, const QVariantList &valores, F escreve,
                              QString &problema)
{
    QString recusa;
    problema = ComOutraEstacao(schema, trava, valores, [&] {
        try {
            escreve();
        } catch (const E &e) {
            recusa = e.mensagem();
        }
    });
    return recusa;
}

// What `le` reads on `db` at read uncommitted: with what another workstation
// holds and has not committed yet, i.e. what a write refused after it let go
// must leave as it finds it.
template<typename F>
auto LeComOQueOutraSegura(F le, QSqlDatabase db = Db::main())
{
    const QVariant antes = Db::scalar(QStringLiteral("SELECT @@SESSION.tx_isolation"), {}, db);
    Db::exec(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"), {}, db);
    const auto volta = [&] { Db::exec(QStringLiteral("SET SESSION tx_isolation = ?"), {antes}, db); };
    try {
        auto lido = le();
        volta();
        return lido;
    } catch (...) {
        volta();
        throw;
    }
}

// The connection waits 1 s for a locked row while this lives (the server's
// shortest), so meeting another workstation's lock fails fast: refused on
// the person's connection, a conflict that runs again on the others.
class EsperaCurta
{
public:
    explicit EsperaCurta(QSqlDatabase db);
    ~EsperaCurta();
    EsperaCurta(const EsperaCurta &) = delete;
    EsperaCurta &operator=(const EsperaCurta &) = delete;

private:
    QSqlDatabase m_db;
    QVariant m_antes;
};

} // namespace TestDb
