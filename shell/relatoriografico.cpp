#include "shell/relatoriografico.h"

#include "shell/gradelista.h"

#include <QChart>
#include <QDateTime>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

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
    // Each day's point at its noon: the axis's ticks fall there too, so a
    // day an hour longer or shorter (daylight saving) never shows a tick
    // under the day before.
    const auto meioDia = [](const QDate &d) { return double(d.startOfDay().addSecs(12 * 3600).toMSecsSinceEpoch()); };
    auto *serie = new QLineSeries;
    if (cor.isValid())
        serie->setColor(cor);
    std::optional<QDate> primeiro, ultimo;
    for (const QSqlRecord &r : linhas) {
        const QDate dia = r.value(data).toDate();
        serie->append(meioDia(dia), r.value(valor).toDouble());
        primeiro = primeiro ? std::min(*primeiro, dia) : dia;
        ultimo = ultimo ? std::max(*ultimo, dia) : dia;
    }
    // The line's own points are a dot of its pen's width; each day's value
    // gets a mark a person sees, in the line's colour, over the line.
    auto *marcas = new QScatterSeries;
    marcas->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    marcas->setMarkerSize(9);
    marcas->setColor(serie->color());
    marcas->setBorderColor(serie->color());
    marcas->append(serie->points());
    auto *grafico = new QChart;
    grafico->addSeries(serie);
    grafico->addSeries(marcas);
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
    for (QXYSeries *s : {static_cast<QXYSeries *>(serie), static_cast<QXYSeries *>(marcas)}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    if (primeiro) {
        // The date axis runs over whole days with a tick on a day, at most
        // seven, so that no two ticks read the same date. It starts and ends
        // some days (at least one) away from the first and last points: a
        // mark on the plot's edge is cut in half, and one day alone (an axis
        // with no width, on which Qt draws nothing) shows in the middle.
        const qint64 margem = std::max<qint64>(1, (primeiro->daysTo(*ultimo) + 19) / 20);
        const QDate inicio = primeiro->addDays(-margem);
        QDate fim = ultimo->addDays(margem);
        const qint64 dias = inicio.daysTo(fim);
        const qint64 passo = (dias + 5) / 6;
        const qint64 intervalos = (dias + passo - 1) / passo;
        fim = inicio.addDays(intervalos * passo);
        x->setRange(QDateTime::fromMSecsSinceEpoch(qint64(meioDia(inicio))),
                    QDateTime::fromMSecsSinceEpoch(qint64(meioDia(fim))));
        x->setTickCount(int(intervalos) + 1);
        // The value axis goes a little past the lowest and highest values,
        // so their marks are not cut either; days of one value get an axis
        // around it.
        double y0 = serie->at(0).y(), y1 = y0;
        for (const QPointF &p : serie->points()) {
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
        const double folga = y0 == y1 ? std::max(std::abs(y0) * 0.1, 1.0) : (y1 - y0) * 0.08;
        y->setRange(y0 - folga, y1 + folga);
    }
    TrocaGrafico(view, grafico);
}
