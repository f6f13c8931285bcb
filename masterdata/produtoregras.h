#pragma once
#include <QSqlDatabase>
#include <QString>

// Whether a product may not be deleted because a document still names it:
// an order line, an exit-invoice line or an entry-invoice line, checked in
// that order. When it is in use, `motivo` (if given) gets the message to
// show. A failing query throws Db::Error: the caller must not delete then.
bool ProdutoEmUso(QSqlDatabase db, qlonglong codprod, QString *motivo = nullptr);
