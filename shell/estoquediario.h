#pragma once
#include "platform/db.h"

#include <QString>

// The daily stock snapshot: one `estoque` row per resale product and day,
// valued at the physical and fiscal stock and the two costs, stamped with the
// user and the workstation time.
enum class ResultadoEstoque {
    NaoParametrizado,   // cadparametos.GeraEstoque is not exactly "S"
    JaGerado,           // today's rows exist already
    SemProdutos,        // no resale product: warning shown, nothing written
    Gerado
};

// `codEmpresa` names the parameter row of the session's company; empty takes
// the first row (nobody chose a company yet). Two workstations running it at
// the same moment leave one set of rows: a parameter row is locked
// while the day is checked and written.
ResultadoEstoque GeraEstoqueDiario(QSqlDatabase db = Db::main(), const QString &codEmpresa = QString());
