#pragma once
#include "platform/db.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

class QTimer;

// A dialog's working rows (rows it types before its last confirmation and
// then turns into money) are held by the one workstation whose dialog has
// them open: from the dialog's opening to its closing, on a connection still
// alive. The hold is a row of `possedialogo` naming the holder's server, the
// server's start and the holder's connection: a dialog closed removes it, a
// connection ended on the same server ends it at once, so does a restart of
// the server (which numbers its connections anew), and a holder the server
// cannot see (another node of a cluster) holds while it renews its sign of
// life within kSegundosSinalDeVida. A second workstation opening the same
// working set is refused while the hold stands; a hold once ended is never
// taken back silently by its old holder (Posse::aindaSegura).
namespace PosseDialogo {

// The working sets held, a fixed list (their names are the table's `objeto`).
enum class Objeto {
    PlanoDoPedido,   // an order's payment-plan rows (`cadformapag`, tipo 1)
};

inline constexpr int kSegundosSinalDeVida = 180;

// Takes (or renews) the hold of `chave`; false when another workstation holds it.
bool Segura(Objeto objeto, qint64 chave, QSqlDatabase db = Db::main());
// Lets this connection's hold go (none held: nothing done).
void Libera(Objeto objeto, qint64 chave, QSqlDatabase db = Db::main());
// Whether a workstation other than this connection holds `chave` now.
bool SeguradaPorOutra(Objeto objeto, qint64 chave, QSqlDatabase db = Db::main());
// Renews the sign of life of this connection's hold of `chave`; nothing is
// done when the hold is not this connection's any more.
void Renova(Objeto objeto, qint64 chave, QSqlDatabase db = Db::main());
// Whether this connection holds `chave`, read with the hold's row locked (in
// the caller's transaction: no other workstation takes it before that ends).
bool DestaConexao(Objeto objeto, qint64 chave, QSqlDatabase db = Db::main());

// The sign of life of a hold: `renova` run well within
// kSegundosSinalDeVida while the event loop runs, never in the middle of a
// transaction of `db` (a dialog's own event loop: the next tick renews it);
// a connection down at a tick is tried again at the next. Stops when
// destroyed.
std::unique_ptr<QTimer> SinalDeVida(QSqlDatabase db, std::function<void()> renova);

// Every table of holds has the columns servidor, inicio, conexao, conta and
// vivo_em, and these answer for all of them (the alias is the caller's fixed
// text). The condition of a hold that still stands:
QString SqlPosseViva(const QString &alias);
// The condition of a hold of this connection (its server, the server's
// start, its number there).
QString SqlDestaConexao(const QString &alias);
// The SET list that makes a hold this connection's, with a fresh sign of life.
QString SqlTomaPosse();

// Holds a working set while the dialog (or the object) that has it lives,
// renewing the sign of life while the event loop runs. `segura()` tells
// whether the hold was had; without it nothing is held nor let go.
class Posse
{
public:
    Posse(Objeto objeto, qint64 chave, QSqlDatabase db = Db::main());
    ~Posse();
    Posse(const Posse &) = delete;
    Posse &operator=(const Posse &) = delete;

    bool segura() const { return m_segura; }
    // Whether the hold had at the opening is still this connection's (false
    // when none was had): read under lock, in the caller's transaction. Once
    // the connection dropped (and was opened again) or the server restarted,
    // it is not, even where nobody took it meanwhile: what the window shows
    // may have been changed elsewhere.
    bool aindaSegura() const;

private:
    Objeto m_objeto;
    qint64 m_chave;
    QSqlDatabase m_db;
    bool m_segura = false;
    std::unique_ptr<QTimer> m_sinal;
};

} // namespace PosseDialogo
