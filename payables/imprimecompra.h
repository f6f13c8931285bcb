#pragma once
#include <QtGlobal>

class TextPrinter;

// "Pedido de Compra": the order on 66 x 96 text pages, the company and the
// supplier at the top of every page, the lines framed on lines 19 to 59 of
// each page and the footer (counted as the entry screen counts it) on the
// last page. The order must exist.
void MontaPedidoCompra(TextPrinter &tp, qint64 numped);
