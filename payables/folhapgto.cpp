/*
 * Derives a payslip's printed entries, their sums and its net from the typed amounts.
 * LinhasHolerite decides what prints, SomaHolerite adds up exactly those entries, and
 * LiquidoHoleriteCentavos reaches the net directly from the fields. The two routes agree as long
 * as no amount is negative, so an amount added to one must be added to the other.
 */
#include "folhapgto.h"

#include "platform/leituranumeros.h"
#include "platform/numbers.h"

#include <cmath>

namespace {

qint64 centavos(double v)
{
    return Centavos(v);
}

} // namespace

QList<LinhaHolerite> LinhasHolerite(const Holerite &h)
{
    // The position in this list is the print order, not the code: "14" comes before "05" to stay
    // among the earnings.
    const QList<LinhaHolerite> todas = {
        {QStringLiteral("01"), h.tipo == QLatin1String("D") ? QStringLiteral("Adiantamento") : QStringLiteral("Salário"),
         h.salBase, true},
        {QStringLiteral("02"), QStringLiteral("Salário Família"), h.salFamilia, true},
        {QStringLiteral("03"), QStringLiteral("Hora Extra"), h.vlHrExtra, true},
        {QStringLiteral("04"), QStringLiteral("Comissão"), h.vlComissao, true},
        // The prize is paid in the net, so it is shown and summed as an earning.
        {QStringLiteral("14"), QStringLiteral("Premio"), h.premio, true},
        {QStringLiteral("05"), QStringLiteral("Faltas"), h.vlFaltas, false},
        {QStringLiteral("06"), QStringLiteral("INSS"), h.inss, false},
        {QStringLiteral("07"), QStringLiteral("Confederativa"), h.confederativa, false},
        {QStringLiteral("08"), QStringLiteral("Vale"), h.vales, false},
        {QStringLiteral("09"), QStringLiteral("Sindicato"), h.sindicato, false},
        {QStringLiteral("10"), QStringLiteral("Adiant. Salario"), h.adiantSalario, false},
        {QStringLiteral("11"), QStringLiteral("Gás"), h.gas, false},
        {QStringLiteral("12"), QStringLiteral("Odonto System"), h.odontoSystem, false},
        {QStringLiteral("13"), QStringLiteral("Vale Sandalia"), h.valeSandalia, false},
    };
    QList<LinhaHolerite> out;
    // Tested in centavos, so an amount that rounds to 0,00, such as 0,004, does not print.
    for (const LinhaHolerite &l : todas)
        if (centavos(l.valor) > 0)
            out << l;
    return out;
}

SomasHolerite SomaHolerite(const Holerite &h)
{
    SomasHolerite s;
    // The conditional picks which of the two sums receives the amount.
    for (const LinhaHolerite &l : LinhasHolerite(h))
        (l.provento ? s.proventos : s.descontos) += centavos(l.valor);
    return s;
}

// Base 2.000,00, INSS 180,00 and prize 100,00 give 200000 - 18000 + 10000 = 192000. Deductions
// above the earnings give a negative net, which is returned as it is.
qint64 LiquidoHoleriteCentavos(const Holerite &h)
{
    return centavos(h.salBase)
           - (centavos(h.vlFaltas) + centavos(h.inss) + centavos(h.adiantSalario) + centavos(h.confederativa)
              + centavos(h.gas) + centavos(h.vales) + centavos(h.odontoSystem) + centavos(h.valeSandalia)
              + centavos(h.sindicato))
           + (centavos(h.salFamilia) + centavos(h.premio) + centavos(h.vlHrExtra) + centavos(h.vlComissao));
}
