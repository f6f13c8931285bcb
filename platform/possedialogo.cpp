#include "possedialogo.h"

#include "platform/emtransacao.h"

#include <QSqlRecord>
#include <QTimer>

namespace PosseDialogo {

namespace {

// The server a connection is on: a cluster's nodes on one machine differ by port.
const QLatin1String kEsteServidor("CONCAT(@@hostname, ':', @@port)");
// When that server started, in whole seconds: the statement's own instant
// less the uptime the server counts from it, both of one statement, so every
// reading of one start gives the same figure.
const QLatin1String kInicioDoServidor("(SELECT CAST(UNIX_TIMESTAMP() - CAST(g.VARIABLE_VALUE AS UNSIGNED) AS SIGNED)"
                                      " FROM information_schema.GLOBAL_STATUS g WHERE g.VARIABLE_NAME = 'UPTIME')");

QString nome(Objeto objeto)
{
    switch (objeto) {
    case Objeto::PlanoDoPedido:
        return QStringLiteral("plano");
    }
    return QStringLiteral("plano");
}

} // namespace

QString SqlPosseViva(const QString &s)
{
    // A hold of this server made before its last start is dead: its
    // connection is gone, whatever connection carries its number now. This
    // server sees the connections of its own account: one of them ended ends
    // its hold at once. Any other holder holds while its sign of life is
    // recent; a holder renews it well within that time (Posse).
    return QStringLiteral("(%1.vivo_em >= UTC_TIMESTAMP() - INTERVAL %2 SECOND AND (%1.servidor <> %3"
                          " OR (%1.inicio = %4 AND (%1.conta <> CURRENT_USER()"
                          " OR %1.conexao IN (SELECT ID FROM information_schema.PROCESSLIST)))))")
        .arg(s)
        .arg(kSegundosSinalDeVida)
        .arg(kEsteServidor, kInicioDoServidor);
}

QString SqlDestaConexao(const QString &s)
{
    return QStringLiteral("(%1.servidor = %2 AND %1.inicio = %3 AND %1.conexao = CONNECTION_ID())")
        .arg(s, kEsteServidor, kInicioDoServidor);
}

QString SqlTomaPosse()
{
    return QStringLiteral("servidor = %1, inicio = %2, conexao = CONNECTION_ID(), conta = CURRENT_USER(),"
                          " vivo_em = UTC_TIMESTAMP()")
        .arg(kEsteServidor, kInicioDoServidor);
}

bool Segura(Objeto objeto, qint64 chave, QSqlDatabase db)
{
    const QString obj = nome(objeto);
    return Db::emTransacao(db, [&] {
        // The hold's row, made ended when missing, is locked first: a second
        // workstation taking the hold waits here, then reads the first one's.
        Db::exec(QStringLiteral("INSERT INTO possedialogo (objeto, chave, servidor, conexao, conta, vivo_em)"
                                " VALUES (?, ?, '', 0, '', '2000-01-01') ON DUPLICATE KEY UPDATE chave = chave"),
                 {obj, chave}, db);
        const auto r = Db::first(QStringLiteral("SELECT ") + SqlDestaConexao(QStringLiteral("s")) + QStringLiteral(", ")
                                     + SqlPosseViva(QStringLiteral("s"))
                                     + QStringLiteral(" FROM possedialogo s WHERE s.objeto = ? AND s.chave = ? FOR UPDATE"),
                                 {obj, chave}, db);
        if (r && !r->value(0).toBool() && r->value(1).toBool())
            return false;
        Db::exec(QStringLiteral("UPDATE possedialogo SET ") + SqlTomaPosse() + QStringLiteral(" WHERE objeto = ? AND chave = ?"),
                 {obj, chave}, db);
        return true;
    });
}

void Libera(Objeto objeto, qint64 chave, QSqlDatabase db)
{
    Db::exec(QStringLiteral("DELETE s FROM possedialogo s WHERE s.objeto = ? AND s.chave = ? AND ")
                 + SqlDestaConexao(QStringLiteral("s")),
             {nome(objeto), chave}, db);
}

bool SeguradaPorOutra(Objeto objeto, qint64 chave, QSqlDatabase db)
{
    return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM possedialogo s WHERE s.objeto = ? AND s.chave = ? AND NOT ")
                          + SqlDestaConexao(QStringLiteral("s")) + QStringLiteral(" AND ")
                          + SqlPosseViva(QStringLiteral("s")),
                      {nome(objeto), chave}, db)
               .toInt()
        > 0;
}

void Renova(Objeto objeto, qint64 chave, QSqlDatabase db)
{
    Db::exec(QStringLiteral("UPDATE possedialogo s SET s.vivo_em = UTC_TIMESTAMP() WHERE s.objeto = ? AND s.chave = ? AND ")
                 + SqlDestaConexao(QStringLiteral("s")),
             {nome(objeto), chave}, db);
}

bool DestaConexao(Objeto objeto, qint64 chave, QSqlDatabase db)
{
    const QVariant r = Db::scalar(QStringLiteral("SELECT ") + SqlDestaConexao(QStringLiteral("s"))
                                      + QStringLiteral(" FROM possedialogo s WHERE s.objeto = ? AND s.chave = ? FOR UPDATE"),
                                  {nome(objeto), chave}, db);
    return r.isValid() && r.toBool();
}

std::unique_ptr<QTimer> SinalDeVida(QSqlDatabase db, std::function<void()> renova)
{
    auto sinal = std::make_unique<QTimer>();
    sinal->setInterval(kSegundosSinalDeVida * 1000 / 3);
    QObject::connect(sinal.get(), &QTimer::timeout, sinal.get(), [db, renova = std::move(renova)] {
        if (Db::emTransacaoAberta(db))
            return;
        try {
            renova();
        } catch (const std::exception &) {
            // A connection down now is tried again at the next tick.
        }
    });
    sinal->start();
    return sinal;
}

Posse::Posse(Objeto objeto, qint64 chave, QSqlDatabase db) : m_objeto(objeto), m_chave(chave), m_db(db)
{
    m_segura = Segura(m_objeto, m_chave, m_db);
    if (!m_segura)
        return;
    // Renewed only while still this connection's: a hold lost is never
    // taken back here (aindaSegura tells the dialog at its next act).
    m_sinal = SinalDeVida(m_db, [this] { Renova(m_objeto, m_chave, m_db); });
}

bool Posse::aindaSegura() const
{
    return m_segura && DestaConexao(m_objeto, m_chave, m_db);
}

Posse::~Posse()
{
    m_sinal.reset();
    if (!m_segura)
        return;
    try {
        Libera(m_objeto, m_chave, m_db);
    } catch (...) {
        // A lost connection ended the hold already.
    }
}

} // namespace PosseDialogo
