#pragma once
#include "platform/db.h"

#include <QString>

// The description of a CFOP (the nature of the operation printed on the
// note); empty when the code is not in the list.
QString DescricaoCFOP(const QString &cfop, QSqlDatabase db = Db::main());

// Loads the official CFOP list from a CSV file: one code and its
// description a line, separated by ";" or "," (a description in double
// quotes may hold the separator; "" is a quote), codes written "5102" or
// "5.102", a first line of titles skipped; UTF-8 or Latin-1. Codes already
// in the table get the file's description. Returns the number of codes
// read; throws Db::Error, storing nothing, when the file cannot be read or a
// line's code is not a CFOP (four digits, the first from 1 to 7).
int CarregaCFOPs(const QString &arquivo, QSqlDatabase db = Db::main());
