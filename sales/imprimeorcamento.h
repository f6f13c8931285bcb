#pragma once
// The quote document: the sales order's pages under the title "ORÇAMENTO"
// (lines 34 a page, the grid down to line 49), and on the last page the
// counts, the colour totals, gross, discount and net totals, the amount in
// words and the customer's signature. A quote has no payment plan.

#include "imprimevenda.h"

class TextPrinter;

namespace ImpressaoOrcamento {

// Lays the quote out on a new TextPrinter (abrir() is called here); the
// caller closes it. The discount is the lines' own (the document's gross
// total less its net), not the header's.
void Imprime(TextPrinter &tp, const ImpressaoVenda::Dados &dados);

// The quote screen's call after a save: reads the quote, lays it out and
// shows the preview (caption "Orçamento").
void ImprimeOrcamento(qint64 numped, const QString &usuario, QSqlDatabase db = Db::main());

} // namespace ImpressaoOrcamento
