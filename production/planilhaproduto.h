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

// Saves the worksheet of `codprod` with the stamps of the user who saved
// (`usuariocusto`, `loginusuariocusto`, `dtultcusto` = the server's today,
// `comissionado` 'S' when the internal commission value is above 0).
// `custocont`: the accounting cost the raw-material dialog applied, when it did.
// Refused (nothing written) when the product does not exist.
void GravaPlanilha(int codprod, const PlanilhaCusto &p, int codUsuario, const QString &login,
                  std::optional<double> custocont = std::nullopt);

// The accounting cost of a product, written on its own.
void GravaCustoContabil(int codprod, double custocont);
