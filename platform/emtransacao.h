#pragma once
#include "platform/db.h"

#include <chrono>
#include <thread>
#include <type_traits>

// Transactions that run again when they meet a conflicting writer.
namespace Db {

// Milliseconds to wait before try number `tentativa` + 1.
int pausaEntreTentativas(int tentativa);

// Whether a transaction guard of the connection is open.
bool emTransacaoAberta(QSqlDatabase db = main());

// How many times a transaction that met a conflicting writer runs in all.
inline constexpr int kTentativasTransacao = 5;

// The error a deadlock (1213) or a lock wait that ran out (1205) gives. On a
// cluster of servers a commit that conflicts with one made at the same
// moment on another node is refused this way too: the work is undone whole.
bool conflitoDeEscrita(const Error &e);
// Only a lock wait that ran out (1205): another workstation holds the rows.
bool esperaEsgotada(const Error &e);

// The refusal after the last try.
QString mensagemConflitoPersistente();

// A conflict that the work's own retry absorbs is no failure: the work runs
// again and the person never hears of it, as a look that asked not to wait
// is none. While one of these lives on a connection, a conflict met there
// that repeteAposConflito would run again is held back from the log; it is
// written when the guard ends (the last try, or a failure that is not run
// again: one that reaches the person), and dropped by descarta() when the
// work runs again.
class ConflitosAdiados
{
public:
    explicit ConflitosAdiados(QSqlDatabase db);
    ~ConflitosAdiados();
    ConflitosAdiados(const ConflitosAdiados &) = delete;
    ConflitosAdiados &operator=(const ConflitosAdiados &) = delete;
    void descarta();

private:
    QString m_conexao;
    qsizetype m_inicio;
    bool m_descartado = false;
};

// Whether work that failed with `e` on `db` is run again from its start: a
// conflicting writer undid it, and it is not the person's connection giving
// up on a held row (that is refused at once).
inline bool repeteAposConflito(const Error &e, QSqlDatabase db)
{
    return conflitoDeEscrita(e) && !(esperaEsgotada(e) && esperaInterativa(db));
}

// Runs `trabalho` as one transaction and returns what it returns. When the
// transaction meets a conflicting writer (conflitoDeEscrita) the server has
// undone it, so the whole work runs again from its start (it reads again
// what the other writer left), up to kTentativasTransacao times; then it is
// refused with mensagemConflitoPersistente(). On the person's connection a
// lock wait that ran out is not run again but refused at once with
// mensagemRegistroEmUso() (esperaInterativa); a deadlock, and a cluster's
// commit conflict, still run again there. Called inside an open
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
        ConflitosAdiados adiados(db);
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
            // A row held past the person's short wait is refused at once:
            // the other workstation is still at it, and the person is told.
            if (!repeteAposConflito(e, db))
                throw;
            if (tentativa >= kTentativasTransacao)
                throw Error(mensagemConflitoPersistente(), e.sql(), e.code());
            adiados.descarta();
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
