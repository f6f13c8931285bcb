#pragma once
#include "platform/graphicreport.h"

#include <QImage>
#include <QSize>
#include <QStringList>

class GradeLista;
class QChartView;

// A list grid and a chart turned into a graphic report, for the analysis
// screens that print what they show.

// A screen's chart drawn on a white picture of `tamanho` pixels. The chart on
// the screen is left as it was. No chart, or one without series, gives a
// null picture.
QImage ImagemDoGrafico(QChartView *view, const QSize &tamanho = QSize(1600, 1000));

// The grid's rows with its columns, titles and masks: columns with a mask
// are numbers (right-aligned, never cut), the others text; the fields named
// in `somadas` are totalled at the end.
GraphicReport RelatorioDaGrade(const GradeLista *grade, const QString &titulo, const QStringList &subtitulos,
                               const QStringList &somadas = {});
