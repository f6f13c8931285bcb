#pragma once
#include "platform/db.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// Account holders ("correntistas") of received cheques: the person or
// company whose account a cheque is drawn on.

// The document columns of a holder.
enum class DocumentoCorrentista { Cpf, Cnpj };

// True when another holder than `exceto` has this CPF or CNPJ, compared as
// stored (with the mask's dots and dashes).
bool DocumentoDeOutroCorrentista(DocumentoCorrentista doc, const QString &texto, std::optional<qint64> exceto = {},
                                 QSqlDatabase db = Db::main());

// The holder that has this CPF or CNPJ, if any.
std::optional<qint64> CorrentistaComDocumento(DocumentoCorrentista doc, const QString &texto,
                                              QSqlDatabase db = Db::main());

// Makes the customer of the cheque line `codrec` its holder: the holder with
// the customer's CPF (or, for a company, its CNPJ) when there is one, else a
// new one with the customer's name without accents and that document. One
// transaction; returns the holder's code. Throws Recusa, with nothing
// written, when the line is not a cheque or the customer has neither a
// valid-looking CPF nor CNPJ (all such customers would share one holder).
qint64 InformaClienteComoCorrentista(qint64 codrec, QSqlDatabase db = Db::main());
