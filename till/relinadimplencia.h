#pragma once
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <memory>

class GraphicReport;
class RelatorioEmFluxo;

// The delinquency list: open titles of every payment kind due before the
// first day of the month of `hoje`, oldest debt first, of the customers whose
// name begins with `prefixo`. The list may hold tens of thousands of titles:
// it is read a page at a time, and printed as it is read.
namespace Inadimplencia {

QDate Limite(const QDate &hoje);   // first day of the month

struct Resumo
{
    int quantidade = 0;
    double total = 0;
    qint64 centavos = 0;   // the total to the centavo, summed on the server in centavos
};
// The count and the total of the list, in one statement.
Resumo Totais(const QString &prefixo, const QDate &hoje);

// `quantas` titles of the list from row `inicio` on (counting from 0):
// codcli, cliente, numped, parcela, dtfaturamento, dtvencimento, vlliq, dias.
QList<QSqlRecord> Pagina(const QString &prefixo, const QDate &hoje, int inicio, int quantas);

// "Relatório de Inadimplencia" of the list, each page read as it is
// printed; prepare it (RelatorioEmFluxo::prepara) before showing it. Its
// head shows the total of the rows it printed. `esperados`: the titles the
// list is expected to hold (the screen's count), for the progress bar.
std::unique_ptr<RelatorioEmFluxo> Relatorio(const QString &prefixo, const QDate &hoje, int esperados = -1);

} // namespace Inadimplencia
