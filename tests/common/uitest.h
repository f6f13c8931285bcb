#pragma once
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <QtTest>

// Small helpers for driving screens in tests.
namespace UiTest {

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

// Replaces the edit's text by typing, as a person does.
inline void type(QLineEdit *e, const QString &text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}

} // namespace UiTest
