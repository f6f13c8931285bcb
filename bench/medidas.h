#pragma once
// What the benchmarks measure with: percentiles of timings, their summary
// line, the machine's load and the process's peak memory.

#include "platform/system.h"
#include "shell/convencoes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <vector>

namespace Medidas {

// What the program sets up at its start before any screen: the locale, and
// the conventions every window and grid follows (the grids' column rule), so
// that a screen timed costs what it costs in the program.
inline void comoOPrograma()
{
    ConfiguraLocalidade();
    InstalaConvencoesDasTelas();
}

inline double percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * double(v.size() - 1) + 0.5));
    return v[i];
}

// "N vezes: mediana .. ms, p95 .. ms, máximo .. ms".
inline QString resumo(const std::vector<double> &v)
{
    if (v.empty())
        return QStringLiteral("-");
    return QStringLiteral("%1 vezes: mediana %2 ms, p95 %3 ms, máximo %4 ms")
        .arg(v.size())
        .arg(percentil(v, 0.5), 0, 'f', 2)
        .arg(percentil(v, 0.95), 0, 'f', 2)
        .arg(*std::max_element(v.begin(), v.end()), 0, 'f', 2);
}

inline double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The machine's load average over 1, 5 and 15 minutes ("3.10 2.50 1.90"):
// printed beside the figures, which other work on the machine slows.
inline QString carga()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

// Peak resident memory of the process in kB (VmHWM).
inline qint64 picoMemoriaKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace Medidas
