#pragma once
// The reference a new product of a section is given: the section's
// abbreviation followed by a number of at least four digits ("AN0043").

#include <QSqlDatabase>
#include <QString>

#include "platform/db.h"

namespace ReferenciaProduto {

// The number of `referencia` when it is `prefixo` followed by digits only
// (letters compared without regard to case), else -1.
qint64 NumeroDaReferencia(const QString &referencia, const QString &prefixo);

// `prefixo` followed by `numero` with at least four digits.
QString MontaReferencia(const QString &prefixo, qint64 numero);

// The section's abbreviation without blanks; empty when the section does not
// exist or has none.
QString AbreviacaoDaSecao(int codsecao, QSqlDatabase db = Db::main());

// The reference proposed for a new product of the prefix: one above the
// highest number any product of the prefix carries, numbers compared as
// numbers (after AN9999 comes AN10000). Nothing is taken: a proposal that is
// never saved leaves no gap, and proposing again gives the same reference
// until a product is saved with it. Empty for an empty prefix.
QString PropostaReferenciaPrefixo(const QString &prefixo, QSqlDatabase db = Db::main());

// The proposal for a new product of section `codsecao`; empty when the
// section has no abbreviation (the user types the reference).
QString PropostaReferencia(int codsecao, QSqlDatabase db = Db::main());

// Takes `proposta` for the product being saved. Runs inside the caller's
// open save transaction: locks the prefix's counter row, so two workstations
// saving products of one prefix at once save one after the other, and the
// lock holds until the caller's transaction ends. Returns `proposta` while no
// product carries it, else the next free reference (another workstation
// saved that one meanwhile: the caller proposes the new one instead of
// saving). Throws Db::Error (a lock wait that times out included).
QString TomaReferencia(const QString &proposta, const QString &prefixo, QSqlDatabase db = Db::main());

} // namespace ReferenciaProduto
