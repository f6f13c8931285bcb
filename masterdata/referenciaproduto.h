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

// Takes the next number of the prefix: one above both the last number given
// and the highest number any product of the prefix already carries (so a
// reference typed by hand is never proposed again). Numbers compare as
// numbers: after AN9999 comes AN10000. The prefix's counter row stays locked
// until the caller's transaction ends (or, with none open, until this call
// commits), so two workstations never get the same reference. Throws
// Db::Error on failure (a lock wait that times out included).
QString ProximaReferenciaPrefixo(const QString &prefixo, QSqlDatabase db = Db::main());

// The next reference of section `codsecao`; empty when the section has no
// abbreviation (the user types the reference).
QString ProximaReferencia(int codsecao, QSqlDatabase db = Db::main());

} // namespace ReferenciaProduto
