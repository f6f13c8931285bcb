#pragma once
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

class GraphicReport;

// The delinquency list: open titles of every payment kind due before the
// first day of the month of `hoje`, oldest debt first, of the customers whose
// name begins with `prefixo`. One statement over the whole table.
namespace Inadimplencia {

struct Lista
{
    QList<QSqlRecord> titulos;   // codcli, cliente, numped, parcela, dtfaturamento, dtvencimento, vlliq, dias
    double total = 0;
};

QDate Limite(const QDate &hoje);   // first day of the month
Lista Pesquisa(const QString &prefixo, const QDate &hoje);
// "Relatório de Inadimplencia" of the list.
GraphicReport Relatorio(const Lista &lista);

} // namespace Inadimplencia
