#pragma once
#include <QList>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

// Rows for a list grid built from values worked out in code: each row gets
// the named fields in order.
QList<QSqlRecord> RegistrosDaGrade(const QStringList &campos, const QList<QVariantList> &linhas);
