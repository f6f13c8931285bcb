#pragma once
#include "planilhacusto.h"

#include <QDate>
#include <QString>
#include <optional>

// The worksheet's columns of one `cadprod` row: read into the working values
// and saved back. The save writes only the worksheet's own columns and its
// stamps, never the stock counters or any other column that another
// workstation may have changed meanwhile.
PlanilhaCusto LePlanilha(int codprod);

// Why the worksheet's sale price cannot be stored: below zero (worked out
// from a margin that, with the loads on the sale, passes 100 %, or from a
// cost below zero), naming the margin it came from; empty when it can. The
// worksheet shows such a price, with its warning, but no product sells at it.
QString RecusaPrecoNegativo(const PlanilhaCusto &p);

// Saves the worksheet of `codprod` with the stamps of the user who saved
// (`usuariocusto`, `loginusuariocusto`, `dtultcusto` = the server's today,
// `comissionado` 'S' when the internal commission value is above 0).
// `custocont`: the accounting cost the raw-material dialog applied, when it did.
// Refused (nothing written) when the product does not exist or its sale
// price is below zero (RecusaPrecoNegativo).
void GravaPlanilha(int codprod, const PlanilhaCusto &p, int codUsuario, const QString &login,
                  std::optional<double> custocont = std::nullopt);

// The accounting cost of a product, written on its own.
void GravaCustoContabil(int codprod, double custocont);
