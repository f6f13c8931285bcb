#pragma once
// The order lists of the sales screens (a GradeLista over `pedido` rows),
// read back by the tests.
#include "shell/gradelista.h"

#include <QSqlRecord>
#include <QStringList>

// The order numbers listed, top to bottom.
inline QStringList PedidosListados(const GradeLista *grade)
{
    QStringList r;
    for (const QSqlRecord &reg : grade->modelo()->registros())
        r << reg.value(QStringLiteral("numped")).toString();
    return r;
}

// The row of an order in the list, or -1 when it is not listed.
inline int LinhaDoPedido(const GradeLista *grade, qint64 numped)
{
    const auto &regs = grade->modelo()->registros();
    for (int i = 0; i < regs.size(); ++i)
        if (regs.at(i).value(QStringLiteral("numped")).toLongLong() == numped)
            return i;
    return -1;
}
