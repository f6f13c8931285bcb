#pragma once
#include "platform/paths.h"
#include "shell/gradelista.h"
#include "tests/common/uitest.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <QTest>

// Driving a screen's boxes and grids as a person does, and reading the
// separated text files the screens write.
namespace TelaTeste {

// Types into a box and leaves it, as a person does with Tab.
inline void Digita(QLineEdit *e, const QString &texto)
{
    UiTest::type(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

// The first row of a list whose `campo` holds `valor`; -1 when none does.
inline int LinhaCom(const GradeLista *g, const QString &campo, const QVariant &valor)
{
    const auto &regs = g->modelo()->registros();
    for (int i = 0; i < regs.size(); ++i)
        if (regs.at(i).value(campo) == valor)
            return i;
    return -1;
}

// Makes `linha` the list's current row.
inline void Escolhe(GradeLista *g, int linha) { g->setCurrentIndex(g->model()->index(linha, 0)); }

// The grid's column whose head shows `cabeca`; -1 when none does.
inline int ColunaDaCabeca(const QTableView *g, const QString &cabeca)
{
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal).toString() == cabeca)
            return c;
    return -1;
}

// Types into a grid's cell as a person does: a double click opens it, the
// text replaces what it held, Tab leaves it.
inline void DigitaNaCelula(QTableView *g, const QModelIndex &celula, const QString &texto)
{
    g->scrollTo(celula);
    const QPoint p = g->visualRect(celula).center();
    UiTest::foca(g);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
    auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(e, "the cell did not open as a text box");
    e->selectAll();
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

// The records of a text file the program wrote (CR LF between them), in
// its code page, each split at its separators.
inline QList<QStringList> Registros(const QString &caminhoWindows)
{
    QFile f(CaminhoLocal(caminhoWindows));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> r;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (!l.trimmed().isEmpty())
            r << QString::fromLatin1(l.trimmed()).split(QLatin1Char('|'));
    return r;
}

} // namespace TelaTeste
