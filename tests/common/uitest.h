#pragma once
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <QtTest>

#include "shell/registerform.h"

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

} // namespace UiTest
