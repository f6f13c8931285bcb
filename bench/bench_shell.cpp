// Program start up to the login dialog, and the daily stock snapshot on
// 50,000 resale products: ours against one INSERT and one commit per
// product. Needs a private server: see bench/README.md.

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/system.h"
#include "shell/estoquediario.h"
#include "shell/session.h"
#include "shell/tfrmpincipal.h"
#include "shell/tlogin.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

namespace {

// Names the database that is created, written into banco.txt for the program to open, and dropped
// at the end; the three uses must agree.
const QString kSchema = QStringLiteral("bench_shell");
constexpr int kProdutos = 50000;

// Creates the missing folders, replaces any earlier content and ends the text with CR LF. A file
// that cannot be opened throws, which main turns into exit code 1.
void escreve(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(text.toUtf8() + "\r\n");
}

// The snapshot as it was written first: the day's rows deleted, then one
// statement and one commit per product.
void estoqueLiteral(QSqlDatabase db)
{
    Db::exec(QStringLiteral("delete from estoque where dtestoque=current_date "), {}, db);
    // The products are read whole into memory before the first insert, with NULL amounts turned
    // into 0.
    const QList<QSqlRecord> produtos = Db::rows(
        QStringLiteral("select codprod,ifnull(qtestoque,0) qtestoque,ifnull(quota,0) quota, ifnull(pcusto,0) pcusto,"
                       "ifnull(custocont,0) custocont, revenda from cadprod where revenda='S' "),
        {}, db);
    // Taken once, so all rows of one snapshot carry the same time.
    const QString hora = Clock::time().toString(QStringLiteral("HH:mm:ss"));
    for (const QSqlRecord &p : produtos) {
        // The date comes from the server, so the eight bound values skip the third column;
        // revenda, the sixth field read, is not stored.
        Db::exec(QStringLiteral("insert into estoque (codprod,qt,dtestoque,codusur,usuario,hora,quota,vlcusto,custocont) "
                                "values (?,?,current_date,?,?,?,?,?,?)"),
                 {p.value(0), p.value(1), Session::CodUsuario, Session::NomeUsuario, hora, p.value(2), p.value(3),
                  p.value(4)},
                 db);
        db.commit();   // as the original: a commit call after each insert (autocommit is on)
    }
}

// Returns the milliseconds from before the main window's constructor until a visible login dialog
// is found. A dialog running its own modal loop would block this function, so a timer, which that
// loop also serves, looks for it and closes it.
double inicioAteLogin()
{
    // Replaced by an empty function, so that a call to it after the login is rejected does nothing
    // and the bench goes on.
    TfrmPincipal::EncerraAplicacao = [] {};
    QElapsedTimer t;
    // Negative means the dialog has not been seen yet; the wait loop below depends on it.
    double ms = -1;
    QTimer sonda;
    sonda.setInterval(1);
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        // The cast gives null when no modal widget is active or when it is of another type, so
        // other dialogs do not stop the clock.
        if (auto *d = qobject_cast<TLogin *>(QApplication::activeModalWidget()); d && d->isVisible()) {
            ms = double(t.nsecsElapsed()) / 1e6;
            // The time is taken and the probe stopped before the dialog is closed, so closing is
            // not measured and no second tick overwrites the result.
            sonda.stop();
            d->done(QDialog::Rejected);
        }
    });
    t.start();
    sonda.start();
    {
        TfrmPincipal w;
        w.show();
        // Needed when the dialog opens from a queued event rather than inside the constructor or
        // show(); if the probe has already fired, the loop is skipped.
        while (ms < 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        w.hide();
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    // Started before QApplication, so the total printed at the end includes Qt's start and the
    // loading of the data.
    QElapsedTimer processo;
    processo.start();
    QApplication app(argc, argv);
    ConfiguraLocalidade();
    QTextStream out(stdout);
    try {
        QSqlDatabase db = TestDb::createFresh(kSchema);
        const QString dir = TestDb::workDir(kSchema);
        // Both files must exist before the main window is constructed, since its creation reads
        // the configuration to find the server and the database.
        escreve(dir + QStringLiteral("/C/Arquivos de programas/Quelvar/sys.txt"), TestDb::host());
        escreve(dir + QStringLiteral("/prog/banco.txt"), kSchema);

        // seq = 100 gives stock 3, quota 9 and pcusto 10. Every product has revenda 'S', so the
        // snapshot's filter keeps all 50,000 and the row counts below can be compared with
        // kProdutos.
        Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, revenda, qtestoque, quota, pcusto, custocont) "
                                "SELECT CONCAT('PRODUTO ', seq), 'S', MOD(seq, 97), MOD(seq, 13), seq / 10, seq / 11 "
                                "FROM seq_1_to_%1")
                     .arg(kProdutos));
        Db::exec(QStringLiteral("UPDATE cadparametos SET GeraEstoque = 'S'"));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        RecordingDialogs dialogs;

        // Start: the window's creation (configuration files, connection,
        // fix-ups over the 50,000 products), its show and the birthday panel,
        // until the login dialog is on screen.
        const double login = inicioAteLogin();
        // The queries that follow use the main connection, which may be closed once the window is
        // gone.
        if (!Db::main().isOpen())
            Db::main().open();
        out << QStringLiteral("Início do programa até o diálogo de login: %1 ms\n").arg(login, 0, 'f', 1);

        QElapsedTimer t;
        // Removes any rows already there, outside the timing, so the count afterwards covers this
        // run alone.
        Db::exec(QStringLiteral("DELETE FROM estoque"));
        t.start();
        const ResultadoEstoque r = GeraEstoqueDiario(Db::main());
        const double nosso = double(t.nsecsElapsed()) / 1e6;
        const int linhas = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM estoque")).toInt();
        // A snapshot that was skipped or incomplete would give a meaninglessly short time, so it
        // ends the bench instead of being reported.
        if (r != ResultadoEstoque::Gerado || linhas != kProdutos)
            throw std::runtime_error("the snapshot did not write every product");

        // Both forms start from an empty table; the literal form's own delete then finds no rows.
        Db::exec(QStringLiteral("DELETE FROM estoque"));
        t.restart();
        estoqueLiteral(Db::main());
        const double literal = double(t.nsecsElapsed()) / 1e6;
        if (Db::scalar(QStringLiteral("SELECT COUNT(*) FROM estoque")).toInt() != kProdutos)
            throw std::runtime_error("the literal snapshot did not write every product");

        out << QStringLiteral("GeraEstoqueDiario, %1 produtos: %2 ms (um INSERT ... SELECT numa transação)\n")
                   .arg(kProdutos)
                   .arg(nosso, 0, 'f', 1);
        out << QStringLiteral("Forma literal (um INSERT e um commit por produto): %1 ms\n").arg(literal, 0, 'f', 1);
        // 20,000 ms against 500 ms prints 40.0x. The target is only shown: a lower ratio still
        // exits 0.
        out << QStringLiteral("Razão: %1x (meta: pelo menos 20x)\n").arg(literal / nosso, 0, 'f', 1);
        out << QStringLiteral("Processo inteiro: %1 s\n").arg(double(processo.elapsed()) / 1000.0, 0, 'f', 1);
        out.flush();
        // Reached only when everything succeeded; after an exception the database stays on the
        // server.
        Db::exec(QStringLiteral("DROP DATABASE ") + kSchema);
    } catch (const Db::Error &e) {
        QTextStream(stderr) << "bench_shell: " << e.message() << "\n";
        return 1;
    } catch (const std::exception &e) {
        // Takes the runtime errors thrown by the checks above and by escreve.
        QTextStream(stderr) << "bench_shell: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
