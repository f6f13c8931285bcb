#pragma once
#include "layoutnf.h"

#include <QStringList>

// The sale invoice printed on its pre-printed form at the layout's
// positions. `obsLivres` are the five free lines typed at print time;
// `usarObs` prints the note's own observation. The document is opened and
// closed here (closing shows the preview). A note with an item no document
// carries (RecusaDoItemDoDocumento), or with a line the layout's columns do
// not hold (LayoutNF::recusaDoItem), is refused (RecusaNota), nothing printed.
void ImprimeNotaFiscal(TextPrinter &p, const LayoutNF &layout, qint64 numtranssaida, bool imprimeNumNota,
                       bool usarObs, const QStringList &obsLivres, QSqlDatabase db = Db::main());

// The service invoice on the service layout: customer, lines with their
// complements, the total and the free lines; a line the layout's columns
// do not hold is refused (RecusaNota), nothing printed.
void ImprimeNotaServico(TextPrinter &p, const LayoutNF &layout, qint64 numtranssaida, const QStringList &obsLivres,
                        QSqlDatabase db = Db::main());

// The customer's CPF when its CNPJ (trimmed) has fewer than 7 characters,
// else the CNPJ.
QString DocumentoCliente(const QString &cnpj, const QString &cpf);
// The carrier's CPF when its CNPJ (trimmed) has fewer than 6 characters,
// else the CNPJ.
QString DocumentoTransportador(const QString &cnpj, const QString &cpf);
