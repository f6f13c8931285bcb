/*
 * Turns lists of plain values into grid records, matching value to field name by position; a short
 * row leaves empty fields.
 */
#include "linhasgrade.h"

#include <QSqlField>

QList<QSqlRecord> RegistrosDaGrade(const QStringList &campos, const QList<QVariantList> &linhas)
{
    QList<QSqlRecord> r;
    for (const QVariantList &l : linhas) {
        QSqlRecord rec;
        for (int i = 0; i < campos.size(); ++i) {
            rec.append(QSqlField(campos.at(i)));
            rec.setValue(i, l.value(i));
        }
        r << rec;
    }
    return r;
}
