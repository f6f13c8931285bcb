#pragma once
#include <QString>

// Brazilian registration numbers: CPF (persons) and CNPJ (companies), the
// postal code (CEP) and telephone numbers, as the screens mask and store them.

// True for a CPF written bare ("11144477735") or with its mask
// ("111.444.777-35") whose two check digits are right. Any other length or
// layout, letters, and numbers of one repeated digit ("111.111.111-11", which
// pass the digit rule but are never issued) are invalid.
bool ValidaCPF(const QString &cpf);

// The same for a CNPJ, bare (14 digits) or "00.000.000/0000-00".
bool ValidaCNPJ(const QString &cnpj);

// The two check digits of a CPF from its first nine digits, or of a CNPJ from
// its first twelve (weights of the federal revenue; a remainder of 0 or 1
// gives the digit 0). An argument that is not exactly that many digits gives
// an empty text. Screens that only warn on a wrong check digit compare these
// with the typed ones.
QString DigitosCPF(const QString &nineDigits);
QString DigitosCNPJ(const QString &twelveDigits);

// Masks as stored in the tables. The digits of the text are taken (whatever
// else it holds); when their count does not fit the mask, the text is
// returned unchanged.
QString MascaraCPF(const QString &text);        // 11 digits -> "000.000.000-00"
QString MascaraCNPJ(const QString &text);       // 14 digits -> "00.000.000/0000-00"
QString MascaraCEP(const QString &text);        // 8 digits  -> "00.000-000"
QString MascaraTelefone(const QString &text);   // 10 digits -> "(00)0000-0000",
                                                // 11 (mobile) -> "(00)00000-0000"
