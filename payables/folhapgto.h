#pragma once
#include "platform/leituranumeros.h"

#include <QList>
#include <QString>

// The most a payslip's amount box takes: what its half-page form holds. Each
// amount prints whole in its nine-column box of the FGTS line (at 20 cpi);
// the earnings (five boxes) and the deductions (no more than the gross) sum
// to at most 4.999.999.999,95, which line 25 holds a blank apart and line 27
// holds after the observation. Past it the deductions' sum ran into the
// earnings' and the FGTS line's boxes over each other.
constexpr double kMaiorValorHolerite = 999999999.99;
// Money up to kMaiorValorHolerite: the rule of the payslip's amount boxes
// and of its writer.
inline RegraNumero RegraValorHolerite()
{
    return RegraNumero::dinheiro().ate(kMaiorValorHolerite);
}

// A payslip's amounts as typed. Every amount is typed by the person: the
// only figure worked out is the net. The FGTS amount and the two counts
// (days absent, overtime hours) are information only and never enter it.
struct Holerite
{
    QString tipo = QStringLiteral("A");   // "O" payslip, "P" extra payment, "D" advance
    // earnings
    double salBase = 0;
    double salFamilia = 0;
    double premio = 0;
    double vlHrExtra = 0;
    double vlComissao = 0;
    // deductions
    double vlFaltas = 0;
    double inss = 0;
    double confederativa = 0;
    double vales = 0;
    double sindicato = 0;
    double adiantSalario = 0;
    double gas = 0;
    double odontoSystem = 0;
    double valeSandalia = 0;
    // information only
    double fgts = 0;
    double qtFaltas = 0;
    double qtHrExtra = 0;
};

// One printed entry of a payslip.
struct LinhaHolerite
{
    QString codigo;     // "01".."14"
    QString texto;
    double valor = 0;
    bool provento = true;   // earning; false: deduction
};

// The entries a payslip prints, in print order: the earnings (base salary,
// "Adiantamento" instead of "Salário" for an advance, family allowance,
// overtime, commission, prize), then the deductions; only those above 0.
QList<LinhaHolerite> LinhasHolerite(const Holerite &h);

// Earnings and deductions as printed, each summed from the printed entries
// in centavos, and the net = earnings - deductions.
struct SomasHolerite
{
    qint64 proventos = 0;
    qint64 descontos = 0;
    qint64 liquido() const { return proventos - descontos; }
};
SomasHolerite SomaHolerite(const Holerite &h);

// The net of a payslip in centavos: base salary - (absences, INSS, salary
// advance, confederative, gas, vouchers, dental plan, footwear voucher,
// union) + (family allowance, prize, overtime, commission). Each amount is
// taken to the centavo first.
qint64 LiquidoHoleriteCentavos(const Holerite &h);
