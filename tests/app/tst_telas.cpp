#include "app/telas.h"
#include "platform/system.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "shell/tfrmmodelo.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

// Every screen the program registers opens on a 1366x768 laptop screen with
// its whole frame on the screen, its tool bar in view and nothing to scroll
// sideways. The list comes from
// the registry itself, so a screen registered later is checked too.
class TstTelas : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(QStringLiteral("tst_telas"));
        ConfiguraLocalidade();
        Session::CodEmpresa = QStringLiteral("1");
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        RegistraTodasAsTelas();
        const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(tela.size(), QSize(1366, 768));
        QVERIFY(ScreenRegistry::registered().size() > 10);
    }

    void cadaTelaCabe_data()
    {
        QTest::addColumn<QString>("classe");
        for (const QString &c : ScreenRegistry::registered())
            QTest::newRow(qPrintable(c)) << c;
    }

    void cadaTelaCabe()
    {
        QFETCH(QString, classe);
        RecordingDialogs dialogs;
        dialogs.defaultAnswer = false;
        const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();

        QString problema = QStringLiteral("não abriu");
        QTimer vigia;
        vigia.setInterval(10);
        connect(&vigia, &QTimer::timeout, this, [&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || d != ScreenRegistry::current(classe))
                return;
            vigia.stop();
            problema.clear();
            const QRect moldura = d->frameGeometry();
            if (!tela.contains(moldura))
                problema = QStringLiteral("a janela (%1,%2 %3x%4) sai da tela")
                               .arg(moldura.x())
                               .arg(moldura.y())
                               .arg(moldura.width())
                               .arg(moldura.height());
            // Width: a screen taller than the display scrolls down, but no
            // screen scrolls sideways; what does not fit is laid out anew.
            if (auto *rolagem = d->findChild<QScrollArea *>(QStringLiteral("scrPanel2"))) {
                if (rolagem->horizontalScrollBar()->maximum() > 0)
                    problema += QStringLiteral("; rola na horizontal (%1 px a mais)")
                                    .arg(rolagem->horizontalScrollBar()->maximum());
            }
            if (d->minimumSizeHint().width() > tela.width() || d->minimumWidth() > tela.width())
                problema += QStringLiteral("; a largura mínima (%1 px) passa da tela")
                                .arg(std::max(d->minimumSizeHint().width(), d->minimumWidth()));
            // The tool bar: Panel1 of the base form, outside any scrolling;
            // every button on it lies inside the window and the screen.
            auto *barra = d->findChild<QFrame *>(QStringLiteral("Panel1"), Qt::FindDirectChildrenOnly);
            const QRect janela(d->mapToGlobal(QPoint(0, 0)), d->size());
            if (barra) {
                if (!barra->isVisible())
                    problema += QStringLiteral("; a barra de ferramentas está escondida");
                for (QAbstractButton *b : barra->findChildren<QAbstractButton *>()) {
                    if (!b->isVisible())
                        continue;
                    const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
                    if (!janela.contains(r) || !tela.contains(r))
                        problema += QStringLiteral("; o botão %1 está fora da vista").arg(b->text());
                }
            } else {
                for (QAbstractButton *b : d->findChildren<QAbstractButton *>()) {
                    bool rola = false;
                    for (QWidget *p = b->parentWidget(); p && p != d; p = p->parentWidget())
                        rola = rola || qobject_cast<QScrollArea *>(p);
                    const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
                    if (b->isVisible() && !rola && !tela.contains(r))
                        problema += QStringLiteral("; o botão %1 está fora da tela").arg(b->text());
                }
            }
            d->reject();
        });
        vigia.start();
        ScreenRegistry::open(classe, nullptr);
        vigia.stop();
        // Close whatever the screen left open (a screen that refused to open
        // says why in a message recorded above).
        QVERIFY2(problema.isEmpty(),
                 qPrintable(classe + QStringLiteral(": ") + problema
                            + (dialogs.shown.isEmpty() ? QString() : QStringLiteral(" [") + dialogs.last() + "]")));
    }
};

int main(int argc, char *argv[])
{
    // An offscreen screen of the smallest laptop the program is made for.
    const QString cfg = QDir::temp().filePath(QStringLiteral("zentrivo-tela-1366x768.json"));
    QFile f(cfg);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    f.write(R"({"windowFrameMargins": true, "screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366,
               "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(cfg));
    qputenv("ZENTRIVO_SEM_NAVEGADOR", "1");
    QApplication app(argc, argv);
    TstTelas t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_telas.moc"
