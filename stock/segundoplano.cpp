/*
 * Runs a database job in a worker thread while the caller waits in a local event loop, so to the
 * caller it is an ordinary blocking call. The cloned connection is opened, used and closed inside
 * that thread, progress is queued back to the bar, and an exception is kept until the thread has
 * ended.
 */
#include "segundoplano.h"

#include "platform/db.h"

#include <QSqlError>
#include <QEventLoop>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QUuid>

#include <exception>

void ExecutaEmSegundoPlano(QProgressBar *barra,
                           const std::function<void(QSqlDatabase db, const Recalculo::Progresso &progresso)> &trabalho)
{
    QPointer<QProgressBar> alvo(barra);
    if (alvo) {
        alvo->setRange(0, 0);
        alvo->setValue(0);
        alvo->setVisible(true);
    }
    std::exception_ptr erro;
    const QString nome = QStringLiteral("segundoplano-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Capturing by reference is sound because the function does not return before the thread has
    // ended.
    QThread *thread = QThread::create([&] {
        {
            // The inner block ends the life of `db` before removeDatabase, which needs a
            // connection with no handle left.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(QString::fromLatin1(Db::kMainConnection), nome);
            try {
                if (!db.open())
                    throw Db::falhaDoServidor(db.lastError(), QStringLiteral("(a conexão)"), db);
                trabalho(db, [alvo](int passo, int passos) {
                    QMetaObject::invokeMethod(
                        alvo.data(),
                        [alvo, passo, passos] {
                            if (!alvo)
                                return;
                            alvo->setRange(0, passos);
                            alvo->setValue(passo);
                        },
                        Qt::QueuedConnection);
                });
            } catch (...) {
                // An exception leaving the thread's function would end the program.
                erro = std::current_exception();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    });
    QEventLoop espera;
    QObject::connect(thread, &QThread::finished, &espera, &QEventLoop::quit);
    thread->start();
    // The person may not start anything else meanwhile; the screen repaints.
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    // `finished` is emitted shortly before the thread really ends, and deleting a running QThread
    // is fatal.
    thread->wait();
    delete thread;
    if (alvo)
        alvo->setVisible(false);
    if (erro)
        std::rethrow_exception(erro);
}
