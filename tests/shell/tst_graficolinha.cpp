#include "shell/relatoriografico.h"

#include "platform/system.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QSqlField>
#include <QSqlRecord>
#include <QTest>
#include <QSet>
#include <QValueAxis>

using Pontos = QList<QPair<QDate, double>>;

// The line chart of a value per day that the analysis screens draw (sales
// by seller, by city, payables paid): with one day, or days of one value,
// every point shows as a mark a person sees, on axes that have a width and
// a date axis whose labels each name another day.
class TstGraficoLinha : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ConfiguraLocalidade(); }
    void pontosVisiveis_data();
    void pontosVisiveis();
};

namespace {

QList<QSqlRecord> linhas(const Pontos &pontos)
{
    QList<QSqlRecord> r;
    for (const auto &[dia, valor] : pontos) {
        QSqlRecord l;
        l.append(QSqlField(QStringLiteral("dia"), QMetaType(QMetaType::QDate)));
        l.append(QSqlField(QStringLiteral("valor"), QMetaType(QMetaType::Double)));
        l.setValue(0, dia);
        l.setValue(1, valor);
        r << l;
    }
    return r;
}

// Red pixels of the picture within `raio` of `centro`.
int vermelhos(const QImage &img, QPoint centro, int raio)
{
    int n = 0;
    for (int y = centro.y() - raio; y <= centro.y() + raio; ++y)
        for (int x = centro.x() - raio; x <= centro.x() + raio; ++x)
            if (img.rect().contains(x, y))
                if (const QColor c = img.pixelColor(x, y); c.red() > 180 && c.green() < 110 && c.blue() < 110)
                    ++n;
    return n;
}

} // namespace

void TstGraficoLinha::pontosVisiveis_data()
{
    QTest::addColumn<Pontos>("pontos");
    const QDate d(2026, 3, 5);
    QTest::newRow("one day") << Pontos{{d, 1250.0}};
    QTest::newRow("one day of 0,00") << Pontos{{d, 0.0}};
    QTest::newRow("one day below 0") << Pontos{{d, -80.5}};
    QTest::newRow("two days of one value") << Pontos{{d, 300.0}, {d.addDays(7), 300.0}};
    QTest::newRow("two days, two values") << Pontos{{d, 100.0}, {d.addDays(1), 250.0}};
    QTest::newRow("a month, 29 days apart") << Pontos{{d, 100.0}, {d.addDays(10), 40.0}, {d.addDays(29), 250.0}};
}

void TstGraficoLinha::pontosVisiveis()
{
    QFETCH(Pontos, pontos);
    QChartView view;
    view.resize(800, 500);
    GraficoLinhaPorData(&view, linhas(pontos), QStringLiteral("dia"), QStringLiteral("valor"), QString(), Qt::red);
    QChart *grafico = view.chart();
    auto *serie = qobject_cast<QLineSeries *>(grafico->series().value(0));
    QVERIFY(serie);
    QCOMPARE(serie->count(), pontos.size());

    const auto *x = qobject_cast<QDateTimeAxis *>(grafico->axes(Qt::Horizontal).value(0));
    const auto *y = qobject_cast<QValueAxis *>(grafico->axes(Qt::Vertical).value(0));
    QVERIFY(x && y);
    QVERIFY2(x->min() < x->max(), qPrintable(x->min().toString() + " " + x->max().toString()));
    QVERIFY2(y->min() < y->max(), qPrintable(QString::number(y->min()) + " " + QString::number(y->max())));

    view.grab();   // laid out at its size
    QCoreApplication::processEvents();
    const QImage img = view.grab().toImage();
    for (const QPointF &p : serie->points()) {
        const QDateTime quando = QDateTime::fromMSecsSinceEpoch(qint64(p.x()));
        QVERIFY(x->min() <= quando && quando <= x->max());
        QVERIFY(y->min() <= p.y() && p.y() <= y->max());
        // The point's mark is drawn where the chart puts it, inside the plot.
        const QPointF naCena = grafico->mapToPosition(p, serie);
        QVERIFY2(grafico->plotArea().adjusted(-1, -1, 1, 1).contains(naCena), qPrintable(QString("%1,%2").arg(naCena.x()).arg(naCena.y())));
        const QPoint naTela = view.mapFromScene(grafico->mapToScene(naCena));
        // A disc some 9 pixels across, not a dot of the line's width.
        const int marca = vermelhos(img, naTela * img.devicePixelRatio(), 6);
        QVERIFY2(marca >= 40, qPrintable(QString("mark at %1,%2: %3 pixels").arg(naTela.x()).arg(naTela.y()).arg(marca)));
    }

    // The date axis: its ticks on whole days, each label another day, and
    // every point's day among them when there are few days.
    QVERIFY2(x->tickCount() >= 2 && x->tickCount() <= 7, qPrintable(QString::number(x->tickCount())));
    const qint64 passo = (x->max().toMSecsSinceEpoch() - x->min().toMSecsSinceEpoch()) / (x->tickCount() - 1);
    QStringList rotulos;
    for (int i = 0; i < x->tickCount(); ++i)
        rotulos << QDateTime::fromMSecsSinceEpoch(x->min().toMSecsSinceEpoch() + i * passo).toString(x->format());
    QCOMPARE(QSet<QString>(rotulos.cbegin(), rotulos.cend()).size(), rotulos.size());
    for (const auto &[dia, valor] : pontos)
        if (pontos.first().first.daysTo(pontos.last().first) <= 4)
            QVERIFY2(rotulos.contains(dia.toString(QStringLiteral("dd/MM/yyyy"))), qPrintable(rotulos.join(' ')));
}

QTEST_MAIN(TstGraficoLinha)
#include "tst_graficolinha.moc"
