#pragma once
#include "platform/db.h"

#include <QString>
#include <QVariant>

// The municipality code (IBGE) of a register, as the NF-e carries it: the
// customer, supplier and company registers store only a code the table
// u_nfe_municipios has, and only with the state of that municipality.
// Returns why `codigo` cannot be stored with `uf`, or an empty text when it
// can. An empty code (or 0) is no code and passes.
QString RecusaMunicipio(const QVariant &codigo, const QString &uf, QSqlDatabase db = Db::main());

class RegisterForm;
// The check above on a register's bound column `coluna` and its "uf": false,
// after a warning that names the problem, when the save must stop.
bool MunicipioValido(const RegisterForm *form, const QString &coluna);
