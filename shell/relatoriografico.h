#pragma once
#include "platform/graphicreport.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QSqlRecord>
#include <QStringList>

class GradeLista;
class QChart;
class QChartView;

// A list grid and a chart turned into a graphic report, for the analysis
// screens that print what they show.

// A screen's chart drawn on a white picture of `tamanho` pixels. The chart on
// the screen is left as it was. No chart, or one without series, gives a
// null picture.
QImage ImagemDoGrafico(QChartView *view, const QSize &tamanho = QSize(1600, 1000));

// The grid's rows with its columns, titles and masks: columns with a mask
// are numbers (right-aligned, never cut), dates and times are never cut
// either, the others are text; the fields named in `somadas` are totalled
// at the end. The fields named in `sobALinha` print on a line under their
// row ("<title>: <value>", three blanks between them) instead of as columns:
// a list whose columns do not fit a landscape page.
GraphicReport RelatorioDaGrade(const GradeLista *grade, const QString &titulo, const QStringList &subtitulos,
                               const QStringList &somadas = {}, const QStringList &sobALinha = {});

// Puts `novo` in the view and frees the chart it held.
void TrocaGrafico(QChartView *view, QChart *novo);

// A line of `valor` per date in `data` (ascending dates on a date axis, one
// point per row, marks visible, no legend), in `cor` when one is given. An
// axis the points would leave without width (one date, one value) is
// widened around them: a day each side, a tenth of the value (at least 1).
void GraficoLinhaPorData(QChartView *view, const QList<QSqlRecord> &linhas, const QString &data,
                         const QString &valor, const QString &titulo = {}, const QColor &cor = {});
