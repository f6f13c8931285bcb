#include "app/telas.h"
#include "platform/db.h"
#include "platform/system.h"
#include "shell/actioncatalog.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

// Every action of the main window clicked while the database server is
// down: one failed action, one box saying the connection dropped, never the
// same box twice. The server's side is played by killing the program's
// session and pointing its reconnection at a port where nothing answers, as
// a stopped server does.
class TstQuedaServidor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(QStringLiteral("tst_quedaservidor"));
        ConfiguraLocalidade();
        Session::CodEmpresa = QStringLiteral("1");
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodCaixa = QStringLiteral("1");
        RegistraTodasAsTelas();
    }

    void umaCaixaPorAcao()
    {
        // The server goes away under the open connection.
        QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outra"), QStringLiteral("tst_quedaservidor"));
        const qint64 sessao = Db::scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        Db::exec(QStringLiteral("KILL CONNECTION %1").arg(sessao), {}, outra);
        Db::main().setPort(1);

        // Each action is started by a click of its own, as from the menu.
        QWidget principal;
        ActionCatalog catalogo(&principal);
        QPushButton botao(&principal);
        QString acao;
        connect(&botao, &QPushButton::clicked, &catalogo, [&catalogo, &acao] { catalogo.execute(acao); });
        UiTest::show(&principal);
        // A screen that opened anyway (one that reads nothing at its start)
        // is closed, and so is what it opened.
        QTimer fecha;
        fecha.setInterval(20);
        connect(&fecha, &QTimer::timeout, this, [] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
            else if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        fecha.start();
        QStringList repetidas;
        int caiu = 0;
        for (const ActionDef &d : ActionCatalog::definitions()) {
            RecordingDialogs dialogs;
            dialogs.defaultAnswer = false;
            acao = d.name;
            QTest::mouseClick(&botao, Qt::LeftButton);
            QStringList vistas;
            for (const RecordingDialogs::Shown &s : std::as_const(dialogs.shown))
                if (s.text.contains(QStringLiteral("conexão com o servidor")))
                    vistas << s.text;
            caiu += vistas.isEmpty() ? 0 : 1;
            if (vistas.size() > 1)
                repetidas << QStringLiteral("%1 (%2): %3 caixas").arg(d.name, d.screen).arg(vistas.size());
        }
        fecha.stop();
        QVERIFY2(repetidas.isEmpty(), qPrintable(repetidas.join(QLatin1Char('\n'))));
        // The sweep did meet the dropped connection.
        QVERIFY2(caiu > 20, qPrintable(QString::number(caiu)));
    }
};

QTEST_MAIN(TstQuedaServidor)
#include "tst_quedaservidor.moc"
