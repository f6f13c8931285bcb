#pragma once
#include "tests/common/uitest.h"
#include "platform/db.h"
#include "shell/searchdialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

// What the screen tests of the money screens do again and again.
namespace AjudaTelas {

inline int conta(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v).toInt();
}

// A click on a grid's row, as a person moves to it.
inline void clique(QTableView *grade, int linha)
{
    const QRect r = grade->visualRect(grade->model()->index(linha, 0));
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
}

// A click and a double click on a grid's row, as a person opens it.
inline void duploClique(QTableView *grade, int linha)
{
    const QRect r = grade->visualRect(grade->model()->index(linha, 0));
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, r.center());
}

// Opens the drop-down with a click and picks the item with this text with
// the keyboard on the open list.
inline void escolhe(QComboBox *c, const QString &texto)
{
    QTest::mouseClick(c, Qt::LeftButton);
    const int i = c->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    QAbstractItemView *v = c->view();
    v->setCurrentIndex(v->model()->index(i, 0));
    QTest::keyClick(v, Qt::Key_Return);
}

// The row of a list that holds this key, -1 when none read so far does.
inline int linhaDo(const SearchList *l, const QVariant &chave)
{
    for (int i = 0; i < l->rowCount(); ++i)
        if (l->keyAt(i) == chave)
            return i;
    return -1;
}

// Types into a box and leaves it for `proximo`, as a person tabs out (the
// box's exit handler runs).
inline void digitaESai(QLineEdit *e, const QString &texto, QWidget *proximo)
{
    UiTest::foca(e);
    e->selectAll();
    QTest::keyClicks(e, texto);
    UiTest::foca(proximo);
    QCoreApplication::processEvents();
}

} // namespace AjudaTelas
