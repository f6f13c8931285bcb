#pragma once
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QWheelEvent>
#include <cmath>
#include <QtTest/qtestspontaneevent.h>

#include <functional>

#include "shell/registerform.h"

// Small helpers for driving screens in tests.
namespace UiTest {

// Makes the offscreen platform one screen of the smallest laptop the program
// is made for, 1366x768 at 96 dpi, with or without the platform's window
// frame; called before the application is made. The description goes in a
// file of this process's own (returned, to be removed at the end): tests
// started together never read each other's file half written, nor the other
// kind of frame.
inline QString telaDeLaptop(bool moldura)
{
    const QString cfg = QDir::temp().filePath(
        QStringLiteral("zentrivo-tela-1366x768-%1.json").arg(QCoreApplication::applicationPid()));
    QFile f(cfg);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(cfg));
    f.write(QByteArray(R"({"windowFrameMargins": )") + (moldura ? "true" : "false")
            + R"(, "screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366,
               "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(cfg));
    return cfg;
}

// The child with this object name; the test stops at once when it is missing.
template<typename T>
T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no child %s", qPrintable(name));
    return c;
}

// Shows the screen and waits until it is the active window.
inline void show(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Gives `w` the keyboard focus as a click or a tab would. A widget of a
// window that is not the active one only notes the focus for later and no
// field-exit handler runs, so the window is made active again first: on a
// loaded machine the window system can hand the activation elsewhere after
// the screen was shown.
inline void foca(QWidget *w)
{
    QWidget *janela = w->window();
    if (!janela->isActiveWindow()) {
        QApplication::setActiveWindow(janela);
        // A window held back by a modal one stays inactive: focus it anyway,
        // as before.
        static_cast<void>(QTest::qWaitForWindowActive(janela, 2000));
    }
    w->setFocus();
}

// A click on a tab as a person does it (a disabled tab stays where it was).
inline void clicaAba(QTabWidget *abas, QWidget *aba)
{
    QTabBar *barra = abas->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(abas->indexOf(aba)).center());
}

// Replaces the edit's text by typing, as a person does.
inline void type(QLineEdit *e, const QString &text)
{
    foca(e);
    e->selectAll();
    QTest::keyClicks(e, text);
}

// Replaces the box's text by a paste, as a person does (Ctrl+V): what the
// box takes of it (its maxLength) is what a person's paste leaves there.
inline void cola(QWidget *caixa, const QString &text)
{
    foca(caixa);
    if (auto *e = qobject_cast<QLineEdit *>(caixa))
        e->selectAll();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(caixa))
        p->selectAll();
    QGuiApplication::clipboard()->setText(text);
    QVERIFY2(QGuiApplication::clipboard()->text() == text, "the clipboard did not keep the text");
    QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
}

// The table of a paste into a box of `limite` characters, an emoji one of
// them (columns "colado" and "gravado"): its last character an emoji, kept
// whole; an emoji past the box's length, dropped whole; as many emoji as the
// box's length, all kept.
inline void colagensNoLimite(int limite, QChar letra)
{
    QTest::addColumn<QString>("colado");
    QTest::addColumn<QString>("gravado");
    const QString emoji = QStringLiteral("\U0001F600");
    QTest::newRow("the last character an emoji") << QString(limite - 1, letra) + emoji
                                                 << QString(limite - 1, letra) + emoji;
    QTest::newRow("an emoji past the box's length") << QString(limite, letra) + emoji << QString(limite, letra);
    QString emojis;
    for (int i = 0; i < limite; ++i)
        emojis += emoji;
    QTest::newRow("as many emoji as the box's length") << emojis + emoji << emojis;
}

// On a register's "Listagem": types the search text, then double-clicks
// the first row found, which opens it on "Detalhes".
inline void locate(RegisterForm &f, const QString &text)
{
    f.PageControl1->setCurrentWidget(f.tabListagem);
    f.edtPesquisa->clear();
    QTest::keyClicks(f.edtPesquisa, text);
    QVERIFY(f.list()->rowCount() >= 1);
    const QRect r = f.DBGrid1->visualRect(f.DBGrid1->model()->index(0, 1));
    QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
}

// Runs `acao` on the modal screen of type T as soon as it is open (looked
// for again every 10 ms, for about two seconds); `visto` tells whether it
// opened. Start it before the call that opens the screen and blocks.
template<typename T>
void quandoAberta(std::function<void(T *)> acao, bool *visto, int tentativas = 200)
{
    QTimer::singleShot(10, [=] {
        auto *t = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!t || !t->isVisible()) {
            if (tentativas > 0)
                quandoAberta<T>(acao, visto, tentativas - 1);
            return;
        }
        *visto = true;
        acao(t);
        // A check that failed inside `acao` returned early: close the screen
        // so the call that opened it returns and the failure shows at once.
        if (QTest::currentTestFailed() && t->isVisible())
            t->reject();
    });
}

// Turns the mouse wheel `passos` notches (positive: away from the person)
// with the pointer over `w` (its centre when no point is given), delivered
// as the window system delivers it: to the widget under the pointer, and
// passed on to its parents while none takes it. Returns whether one took it.
inline bool roda(QWidget *w, int passos, QPoint ponto = {})
{
    if (ponto.isNull())
        ponto = w->rect().center();
    QWidget *alvo = w;
    if (QWidget *parte = w->childAt(ponto)) {
        ponto = parte->mapFrom(w, ponto);
        alvo = parte;
    }
    QWheelEvent e(QPointF(ponto), QPointF(alvo->mapToGlobal(ponto)), QPoint(), QPoint(0, 120 * passos), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    return qApp->notify(alvo, &e);
}

// A grid cell's text as the grid draws it: the width the text needs in the
// grid's font, and the width the style leaves it in the cell (the cell less
// its check box, icon and text margins). Wider than it has, it is cut.
struct Celula
{
    int precisa = 0;
    int cabe = 0;
};
inline Celula celula(const QAbstractItemView *grade, const QModelIndex &indice)
{
    QStyleOptionViewItem opcao;
    opcao.initFrom(grade);
    const QVariant fonte = indice.data(Qt::FontRole);
    opcao.font = fonte.isValid() ? fonte.value<QFont>() : grade->font();
    opcao.rect = grade->visualRect(indice);
    opcao.text = indice.data(Qt::DisplayRole).toString();
    opcao.features |= QStyleOptionViewItem::HasDisplay;
    const int margem = 2 * (grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 1);
    const QRect texto = grade->style()->subElementRect(QStyle::SE_ItemViewItemText, &opcao, grade);
    return {int(std::ceil(QFontMetricsF(opcao.font).horizontalAdvance(opcao.text))), texto.width() - margem};
}

// A text box shows its whole text when the text needs no sideways scroll:
// a line edit scrolls its text as it paints, so the start of the text is
// looked for where it was after the box painted itself with the cursor at
// the end.
inline bool mostraTudo(QLineEdit *e)
{
    const auto xDoCursor = [e] { return e->inputMethodQuery(Qt::ImCursorRectangle).toRect().x(); };
    const int cursor = e->cursorPosition();
    e->setCursorPosition(0);
    e->grab();
    const int inicio = xDoCursor();
    e->setCursorPosition(int(e->text().size()));
    e->grab();
    e->setCursorPosition(0);   // not painted: placed by the scroll of the end
    const bool inteiro = xDoCursor() == inicio;
    e->setCursorPosition(cursor);
    return inteiro;
}

// How keys typed at once after a click reach the screen, the event loop
// not having run in between.
enum class Entrega {
    Direta,    // sent now to the control that has the keyboard
    Postada,   // posted now to that control, delivered when the loop runs
    NaVez,     // posted; each goes to the control that has the keyboard when
               // it is delivered, as the window system hands keys over
};

// Types `texto` (plain ASCII) as a fast typist does right after a click.
// Postada and NaVez are delivered by `entregaPostadas`.
inline void digitaJa(const QString &texto, Entrega entrega)
{
    for (const QChar ch : texto) {
        const char c = ch.toLatin1();
        const Qt::Key k = QTest::asciiToKey(c);
        switch (entrega) {
        case Entrega::Direta:
            if (QWidget *w = QApplication::focusWidget())
                QTest::sendKeyEvent(QTest::Click, w, k, c, Qt::NoModifier);
            break;
        case Entrega::Postada:
            if (QWidget *w = QApplication::focusWidget()) {
                QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, QString(ch)));
                QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier, QString(ch)));
            }
            break;
        case Entrega::NaVez:
            QMetaObject::invokeMethod(
                qApp,
                [k, c] {
                    if (QWidget *w = QApplication::focusWidget())
                        QTest::sendKeyEvent(QTest::Click, w, k, c, Qt::NoModifier);
                },
                Qt::QueuedConnection);
            break;
        }
    }
}

// Lets the event loop deliver what `digitaJa` posted (and whatever the
// screen itself left queued before it).
inline void entregaPostadas()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace UiTest
