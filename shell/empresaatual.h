#pragma once
#include <QSqlRecord>
#include <optional>

// The row of cadempresa of the company chosen at login, else the first
// company registered; none when the table is empty.
std::optional<QSqlRecord> EmpresaDaSessao();
