#pragma once
#include "platform/db.h"
#include "platform/textpage.h"

// The return note of a negotiated sale: goods-entry note `numtransent`
// printed on the company's pre-printed invoice form at fixed positions (68
// lines of 92 columns, 8 lines per inch, 17 characters per inch), addressed
// to the note's supplier, with its items (19 lines at most: more are cut
// with a warning), totals, carrier and weights. `usarObs` prints the note's
// observation in place of the fixed substitution-tax text. The document is
// opened and closed here (closing shows the preview).
void ImprimeNotaNegociar(TextPrinter &p, int numtransent, bool usarObs, QSqlDatabase db = Db::main());

// The company's street address as the return note prints it under
// "Obs.: Novo endereço:".
QString EnderecoEmpresa(QSqlDatabase db = Db::main());
