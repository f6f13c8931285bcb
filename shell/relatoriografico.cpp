#include "shell/relatoriografico.h"

#include "shell/gradelista.h"

#include <QChart>
#include <QDateTime>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>
#include <cmath>

QImage ImagemDoGrafico(QChartView *view, const QSize &tamanho)
{
    QChart *grafico = view ? view->chart() : nullptr;
    if (!grafico || grafico->series().isEmpty() || !grafico->scene())
        return {};
    // The chart is laid out again at half the picture's size (a screen's
    // chart is often small) and drawn at twice that, so its texts keep a
    // readable size once the picture is shrunk to a page's width; then it is
    // put back where it was.
    const QRectF antes = grafico->geometry();
    const QRectF area(QPointF(0, 0), QSizeF(tamanho) / 2);
    grafico->setGeometry(area);
    if (grafico->layout())
        grafico->layout()->activate();
    QImage imagem(tamanho, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::white);
    {
        QPainter p(&imagem);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        grafico->scene()->render(&p, QRectF(QPointF(0, 0), QSizeF(tamanho)), area);
    }
    grafico->setGeometry(antes);
    if (grafico->layout())
        grafico->layout()->activate();
    return imagem;
}

GraphicReport RelatorioDaGrade(const GradeLista *grade, const QString &titulo, const QStringList &subtitulos,
                               const QStringList &somadas, const QStringList &sobALinha)
{
    GraphicReport r;
    r.setTitle(titulo);
    r.setSubtitles(subtitulos);
    const ModeloLista *m = grade->modelo();
    // A column without a mask whose values are numbers still prints as
    // numbers: codes as they are, quantities with up to three decimals.
    // Dates and times print as the grid shows them, never cut.
    QStringList mascaras;
    QList<bool> datas;
    for (const ColunaLista &c : m->colunas()) {
        QString mascara = c.mascara;
        bool data = false;
        for (const QSqlRecord &linha : m->registros()) {
            const QVariant v = linha.value(c.campo);
            if (v.isNull())
                continue;
            const int tipo = v.typeId();
            data = tipo == QMetaType::QDate || tipo == QMetaType::QTime || tipo == QMetaType::QDateTime;
            if (mascara.isEmpty() && (tipo == QMetaType::Double || tipo == QMetaType::Float))
                mascara = QStringLiteral("##,##0.###");
            else if (mascara.isEmpty()
                     && (tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::UInt
                         || tipo == QMetaType::ULongLong))
                mascara = QStringLiteral("0");
            break;
        }
        mascaras << mascara;
        datas << data;
    }
    QList<ReportColumn> colunas;
    QList<int> naLinha, sob;   // the grid's columns printed as columns, and under their row
    for (int i = 0; i < m->colunas().size(); ++i) {
        const ColunaLista &c = m->colunas().at(i);
        if (sobALinha.contains(c.campo)) {
            sob << i;
            continue;
        }
        naLinha << i;
        if (!mascaras.at(i).isEmpty())
            colunas << ReportColumn{c.titulo, 0, Qt::AlignRight, mascaras.at(i), somadas.contains(c.campo), true};
        else if (datas.at(i))
            colunas << ReportColumn::fixedWidth(c.titulo);
        else
            colunas << ReportColumn{c.titulo, 40};
    }
    r.setColumns(colunas);
    r.setShowGrandTotal(!somadas.isEmpty());
    for (const QSqlRecord &linha : m->registros()) {
        QVariantList valores;
        for (int i : std::as_const(naLinha)) {
            const QVariant v = linha.value(m->colunas().at(i).campo);
            // Numbers keep their value for the mask and the totals; the rest
            // prints as the grid shows it (dates as dd/mm/yyyy).
            valores << (mascaras.at(i).isEmpty() || v.isNull() ? QVariant(ModeloLista::formata(v)) : QVariant(v.toDouble()));
        }
        r.addRow(valores);
        QStringList campos;
        for (int i : std::as_const(sob))
            campos << m->colunas().at(i).titulo + QStringLiteral(": ")
                          + ModeloLista::formata(linha.value(m->colunas().at(i).campo), mascaras.at(i));
        if (!campos.isEmpty())
            r.addRowLine(campos.join(QStringLiteral("   ")));
    }
    return r;
}

void TrocaGrafico(QChartView *view, QChart *novo)
{
    QChart *antigo = view->chart();
    view->setChart(novo);
    delete antigo;
}

void GraficoLinhaPorData(QChartView *view, const QList<QSqlRecord> &linhas, const QString &data,
                         const QString &valor, const QString &titulo, const QColor &cor)
{
    auto *serie = new QLineSeries;
    serie->setPointsVisible(true);
    if (cor.isValid())
        serie->setColor(cor);
    for (const QSqlRecord &r : linhas)
        serie->append(double(r.value(data).toDate().startOfDay().toMSecsSinceEpoch()), r.value(valor).toDouble());
    auto *grafico = new QChart;
    grafico->addSeries(serie);
    grafico->legend()->hide();
    if (!titulo.isEmpty())
        grafico->setTitle(titulo);
    // The value labels in the workstation's format (decimal comma).
    grafico->setLocalizeNumbers(true);
    grafico->setLocale(QLocale());
    auto *x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("dd/MM/yyyy"));
    auto *y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.2f"));
    grafico->addAxis(x, Qt::AlignBottom);
    grafico->addAxis(y, Qt::AlignLeft);
    serie->attachAxis(x);
    serie->attachAxis(y);
    // An axis fitted to the points has no width when they share a date or a
    // value (one day, or days of one value): Qt then draws nothing at all.
    // Such an axis is widened around them, so the point shows in the middle.
    if (serie->count() > 0) {
        double x0 = serie->at(0).x(), x1 = x0, y0 = serie->at(0).y(), y1 = y0;
        for (const QPointF &p : serie->points()) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
        if (x0 == x1) {
            constexpr double umDia = 24.0 * 60 * 60 * 1000;
            x->setRange(QDateTime::fromMSecsSinceEpoch(qint64(x0 - umDia)),
                        QDateTime::fromMSecsSinceEpoch(qint64(x1 + umDia)));
        }
        if (y0 == y1) {
            const double folga = std::max(std::abs(y0) * 0.1, 1.0);
            y->setRange(y0 - folga, y1 + folga);
        }
    }
    TrocaGrafico(view, grafico);
}
