#include "outraestacao.h"

#include "testdb.h"

#include "platform/db.h"

#include <QElapsedTimer>
#include <QSqlRecord>
#include <QStringList>

#include <chrono>
#include <latch>
#include <stdexcept>

namespace TestDb {

namespace {

// The transaction of connection `conexao` waiting for a lock now, if any.
QString transacaoEsperando(QSqlDatabase db, qint64 conexao)
{
    const auto r = Db::first(QStringLiteral("SELECT CONCAT(trx_id, '/', trx_started) FROM information_schema.INNODB_TRX"
                                            " WHERE trx_mysql_thread_id = ? AND trx_state = 'LOCK WAIT'"),
                             {conexao}, db);
    return r ? r->value(0).toString() : QString();
}

std::atomic<int> g_estacoes{0};

} // namespace

OutraEstacao::OutraEstacao(const QString &schema, const QString &trava, const QVariantList &valores,
                           QSqlDatabase esperando, int esperas)
    : OutraEstacao(schema, [trava, valores](QSqlDatabase db) { Db::rows(trava, valores, db); }, esperando, esperas)
{
}

OutraEstacao::OutraEstacao(const QString &schema, const std::function<void(QSqlDatabase)> &escrita,
                           QSqlDatabase esperando, int esperas)
{
    const QString nome = QStringLiteral("outraestacao%1").arg(++g_estacoes);
    const qint64 conexao = Db::scalar(QStringLiteral("SELECT CONNECTION_ID()"), {}, esperando).toLongLong();
    std::latch pronta(1);
    m_thread = std::thread([this, schema, escrita, conexao, esperas, nome, &pronta] {
        bool avisou = false;
        try {
            {
                QSqlDatabase db = openExtra(nome, schema);
                Db::Transaction t(db);
                escrita(db);
                avisou = true;
                pronta.count_down();
                // Each try is a transaction of its own: the waits seen are told
                // apart by the transaction that waits.
                QStringList vistas;
                // Only a limit against a hang: the test asserts how it let go.
                QElapsedTimer limite;
                limite.start();
                while (!m_soltar && limite.elapsed() < 120000) {
                    // The server refreshes what the table shows only after
                    // it was left unread for 0.1 s: asked more often, it
                    // would show the same moment for ever; asked at once, it
                    // may still show a wait the last station saw end (the
                    // table read by the test's previous case).
                    std::this_thread::sleep_for(std::chrono::milliseconds(150));
                    const QString esperando = transacaoEsperando(db, conexao);
                    if (!esperando.isEmpty() && !vistas.contains(esperando)) {
                        vistas << esperando;
                        m_vistas = int(vistas.size());
                    }
                    if (vistas.size() >= esperas) {
                        m_aposEsperas = true;
                        break;
                    }
                }
                t.commit();
                db.close();
            }
        } catch (const std::exception &e) {
            m_erro = QString::fromUtf8(e.what());
        }
        QSqlDatabase::removeDatabase(nome);
        m_fim = true;
        if (!avisou)
            pronta.count_down();
    });
    pronta.wait();
    if (m_fim && !m_erro.isEmpty()) {
        m_thread.join();
        throw std::runtime_error(("a outra estação não travou as linhas: " + m_erro).toStdString());
    }
}

OutraEstacao::~OutraEstacao() { termina(); }

void OutraEstacao::termina()
{
    solta();
    if (m_thread.joinable())
        m_thread.join();
}

void OutraEstacao::solta() { m_soltar = true; }

QString OutraEstacao::erro() const { return m_fim ? m_erro : QString(); }

QString OutraEstacao::problema() const
{
    return !erro().isEmpty()         ? erro()
           : !soltouAposEsperas() ? QStringLiteral("a outra estação não viu esta esperar")
                                  : QString();
}

EsperaCurta::EsperaCurta(QSqlDatabase db) : m_db(db)
{
    m_antes = Db::scalar(QStringLiteral("SELECT @@SESSION.innodb_lock_wait_timeout"), {}, m_db);
    Db::exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"), {}, m_db);
}

EsperaCurta::~EsperaCurta()
{
    try {
        Db::exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = ?"), {m_antes}, m_db);
    } catch (const std::exception &) {
        // The connection is gone: its next session starts with the default.
    }
}

} // namespace TestDb
