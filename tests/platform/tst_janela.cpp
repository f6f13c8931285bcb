#include "platform/janela.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

// Windows kept inside the screen's free area, their frame included.
class TstJanela : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What a frame reading tells: the margins a window manager drew, or
    // nothing where the reading cannot be a frame.
    void molduraMedida_data()
    {
        QTest::addColumn<QRect>("geometria");
        QTest::addColumn<QRect>("moldura");
        QTest::addColumn<QMargins>("esperada");
        const QRect g(101, 63, 980, 600);
        QTest::newRow("decorada") << g << QRect(100, 43, 982, 625) << QMargins(1, 20, 1, 5);
        QTest::newRow("ainda sem moldura") << g << g << QMargins();
        // X11 reports the decoration's own window before the window manager
        // sized it: a 1x1 frame around a 980x600 window.
        QTest::newRow("moldura de 1x1") << g << QRect(100, 43, 1, 1) << QMargins();
        QTest::newRow("moldura ao lado") << g << g.translated(30, 0).adjusted(-1, -20, 1, 5) << QMargins();
        QTest::newRow("moldura menor") << g << g.adjusted(1, 1, -1, -1) << QMargins();
        QTest::newRow("janela sem tamanho") << QRect() << QRect(0, 0, 10, 10) << QMargins();
    }

    void molduraMedida()
    {
        QFETCH(QRect, geometria);
        QFETCH(QRect, moldura);
        QFETCH(QMargins, esperada);
        QCOMPARE(MolduraMedida(geometria, moldura), esperada);
    }

    // Not yet decorated, a window is given the frame of a common desktop;
    // a window without frame none.
    void molduraTipica()
    {
        QDialog comum;
        const QMargins m = MolduraDaJanela(&comum);
        QVERIFY2(m.top() >= 30 + m.bottom(), qPrintable(QString::number(m.top())));
        QVERIFY(m.left() > 0 && m.right() > 0 && m.bottom() > 0);
        QDialog semMoldura(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
        QCOMPARE(MolduraDaJanela(&semMoldura), QMargins());
    }

    // A window taller and wider than the free area is made to fit with its
    // frame, and one placed past an edge comes back inside, also when it
    // grows or moves once shown.
    void cabeNaTela()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QDialog janela;
        MantemNaTelaSempre(&janela);
        MantemNaTelaSempre(&janela);   // once is enough: a second call adds nothing
        QCOMPARE(janela.findChildren<QObject *>(QStringLiteral("zGuardaNaTela")).size(), 1);
        janela.resize(area.width() + 200, area.height() + 200);
        janela.move(area.right() - 10, area.bottom() - 10);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        const QMargins m = MolduraDaJanela(&janela);
        auto dentro = [&] { return area.contains(QRect(janela.pos(), janela.size().grownBy(m))); };
        QVERIFY(dentro());
        QCOMPARE(janela.height(), area.height() - m.top() - m.bottom());

        janela.move(area.right() - 50, area.top() + 5);
        QVERIFY(dentro());
        janela.resize(janela.width(), area.height() + 50);
        QVERIFY(dentro());
    }
};

QTEST_MAIN(TstJanela)
#include "tst_janela.moc"
