#pragma once
#include <QString>

class MaskedDateEdit;
class QDate;
class QLineEdit;

// Lookups and field readings shared by the payable screens.

// The supplier's company name, empty when there is no such supplier.
QString NomeFornecedor(const QString &codigo);
// The management account's description, empty when there is none.
QString DescricaoContaGerencial(const QString &codigo);
// The typed date of a date field; false (after a warning naming the field)
// when it is no date.
bool LeDataCampo(const MaskedDateEdit *edit, const QString &nomeCampo, QDate &data);
// A whole number typed in a field ("0" when blank); false (after a warning
// naming the field) when it is no number or negative.
bool LeInteiroCampo(const QLineEdit *edit, const QString &nomeCampo, qint64 &numero);
