#pragma once
#include "platform/db.h"
#include "tests/common/uitest.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

// What the employee screens' tests do the same way.
namespace AjudaTelas {

inline int conta(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v).toInt();
}

// Types into a field and leaves it, as a person does with Tab.
inline void digitaESai(QLineEdit *e, const QString &texto)
{
    UiTest::type(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

// The pop-up menu's entry with this object name.
inline QAction *acao(QMenu *menu, const QString &nome)
{
    for (QAction *a : menu->actions())
        if (a->objectName() == nome)
            return a;
    qFatal("no action %s", qPrintable(nome));
}

} // namespace AjudaTelas
