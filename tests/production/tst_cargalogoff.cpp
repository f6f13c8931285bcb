/*
 * Plays one run of the main window against a newly created schema: ANA logs in, makes SUL the
 * current load on the assembly screen and logs off, then BIA logs in. The load's code, name and
 * seller sit in Session, which outlives the login, so they must still be ANA's choice afterwards.
 * Four catalogue actions are then triggered twice, first with the load set and again after the
 * return list has cleared it. The single test slot is one chain in which each step needs the state
 * left by the one before.
 */
#include "production/carga.h"
#include "production/tfrmlancprodcarregamento.h"
#include "production/tfrmmotagemlote.h"

#include "platform/db.h"
#include "platform/password.h"
#include "shell/actioncatalog.h"
#include "shell/gradelista.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "shell/tfrmpincipal.h"
#include "shell/tlogin.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <functional>

// The current load belongs to the main window for the whole run: a log-off
// and another user's login keep it, and with it the travelling-sales actions.
namespace {

const QString kSchema = QStringLiteral("tst_cargalogoff");

// QFile::open makes no missing folders, so the path is built first. The text goes out as UTF-8
// with one CRLF after it, replacing what the file held.
void escreve(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8() + "\r\n");
}

// The login dialog runs modally: the person's part is played from a timer.
void quandoLogin(std::function<void(TLogin *)> acao)
{
    // The timer has no parent and disposes of itself once a visible login has been served; until
    // then it looks again at each tick.
    auto *t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, t, [t, acao] {
        auto *d = qobject_cast<TLogin *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        // Stopped before acao runs, since the action may spin the event loop and another tick
        // would play the part twice. deleteLater leaves this lambda, and its copy of acao, alive
        // for the call below.
        t->stop();
        t->deleteLater();
        acao(d);
    });
    t->start();
}

} // namespace

class TstCargaLogoff : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        TfrmPincipal::EncerraAplicacao = [] {};
        escreve(TestDb::workDir(kSchema) + "/C/Arquivos de programas/Quelvar/sys.txt", TestDb::host());
        escreve(TestDb::workDir(kSchema) + "/prog/banco.txt", kSchema);
    }

    void cargaSobreviveAoLogoff()
    {
        Db::exec("INSERT INTO cadusuario (codusur, login, senha, perfil, status, codcaixa) VALUES"
                 " (21, 'ANA', ?, '1', 'S', 1), (22, 'BIA', ?, '1', 'S', 1)",
                 {Senha::hash("an"), Senha::hash("bi")});
        Db::exec("INSERT INTO cadcliente (codcli, cliente) VALUES (1, 'ALFA')");
        Db::exec("INSERT INTO cadfunc (codfunc, nome) VALUES (7, 'CARLOS VENDEDOR')");
        Db::exec("INSERT INTO pedido (numped, codcli, dtpedido, vlliquido) VALUES (10, 1, CURRENT_DATE, 50)");
        DadosLote d;
        d.lote = QStringLiteral("SUL");
        d.codfunc = 7;
        const int sul = GravaLote(d);

        RecordingDialogs dialogs;
        TfrmPincipal w;
        QVERIFY2(!w.encerrado(), qPrintable(dialogs.last()));
        {
            TLogin dlg(&w);
            dlg.show();
            dlg.ValorNome->setText("ANA");
            dlg.ValorSenha->setText("an");
            dlg.BitBtn1Click();
        }
        QCOMPARE(Session::NomeUsuario, QString("ANA"));
        QCOMPARE(Session::CodVendedorCarregamento, QString("0"));
        {
            // The assembly screen, opened from the main window, sets the current load.
            TfrmMotagemLote tela(&w);
            // The screen lives on the stack: with the attribute on, closing it through btnSair
            // would make Qt delete an object it does not own.
            tela.setAttribute(Qt::WA_DeleteOnClose, false);
            UiTest::show(&tela);
            QCOMPARE(tela.cbLote->count(), 1);
            // visualRect answers in viewport coordinates, so the click goes to the viewport and
            // not to the view.
            const QRect r = tela.grdPedidos->visualRect(tela.grdPedidos->model()->index(0, 0));
            QTest::mouseClick(tela.grdPedidos->viewport(), Qt::LeftButton, {}, r.center());
            tela.btnSair->click();
        }
        QCOMPARE(Session::CodCarregamento, QString::number(sul));

        bool entrou = false;
        // Armed before the log-off click, because a modal login can hold that click until somebody
        // has filled it in.
        quandoLogin([&](TLogin *dlg) {
            dlg->ValorNome->setText("BIA");
            dlg->ValorSenha->setText("bi");
            dlg->BitBtn1Click();
            entrou = true;
        });
        w.btnLogoff->click();
        QTRY_VERIFY(entrou);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Session::NomeUsuario, QString("BIA"));
        QCOMPARE(Session::CodCarregamento, QString::number(sul));
        QCOMPARE(Session::NomeCarregamento, QString("SUL"));
        QCOMPARE(Session::CodVendedorCarregamento, QString("7"));

        // The travelling-sales actions still open their screens.
        QStringList pedidas;
        ScreenRegistry::setMissingScreenHook([&](const QString &s) { pedidas << s; });
        dialogs.clear();
        const QStringList viagem{"OpLacProdCarregamento", "OpRelDevolucao", "OpLancViagem", "OpLancValeViagem"};
        for (const QString &a : viagem) {
            QVERIFY(w.catalogo()->action(a)->isEnabled());
            w.catalogo()->action(a)->trigger();
        }
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(pedidas, QStringList({"TfrmLancProdCarregamento", "TfrmRelDevolucao", "TfrmLancContaPagarLote",
                                       "TfrmLancValesViagem"}));

        // Leaving the return list clears the load: the same actions refuse.
        {
            TfrmRelDevolucao dev(&w);
            dev.setAttribute(Qt::WA_DeleteOnClose, false);
            dev.btnSair->click();
        }
        pedidas.clear();
        for (const QString &a : viagem)
            w.catalogo()->action(a)->trigger();
        QVERIFY(pedidas.isEmpty());
        // One warning for each of the four actions, counted from the clear() above; the successful
        // round in between added none.
        QCOMPARE(dialogs.count(Dialogs::Kind::Warning), 4);
        QCOMPARE(dialogs.last(), QString("Não foi informado nenhum vendedor para este carregamento"));
        // The hook refers to the local pedidas, so it must go before the test returns.
        ScreenRegistry::setMissingScreenHook(nullptr);
    }
};

QTEST_MAIN(TstCargaLogoff)
#include "tst_cargalogoff.moc"
