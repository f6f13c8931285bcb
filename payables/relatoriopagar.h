#pragma once
#include "platform/graphicreport.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>

class GradeLista;

// One column of a payable report: the grid's field, its heading and how it
// prints.
struct ColunaPagar
{
    QString campo;
    ReportColumn coluna;
};

// A payable report over the rows a grid lists, in its order: the columns
// given and, under each row, the lines `linhas` gives for it ("Histórico:
// ..."), as wide as the page. It closes with "Total:" and the sum of the
// summed column's rows.
GraphicReport RelatorioPagar(const GradeLista *grade, const QString &titulo, const QStringList &subtitulos,
                             const QList<ColunaPagar> &colunas,
                             const std::function<QStringList(const QSqlRecord &)> &linhas);

// The report's columns by kind.
ColunaPagar CodigoPagar(const QString &campo, const QString &titulo);
ColunaPagar DataPagar(const QString &campo, const QString &titulo);
ColunaPagar TextoPagar(const QString &campo, const QString &titulo, double largura = 40);
ColunaPagar ValorPagar(const QString &campo, const QString &titulo);   // money, summed

// "Histórico: " + the row's history.
QString LinhaHistorico(const QSqlRecord &r);
