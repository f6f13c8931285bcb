#pragma once
#include <QString>

// EAN-13 barcodes of the product labels.

// The check digit of 12 digits: odd positions weigh 1, even positions 3; the
// digit is the distance from the weighted sum up to the next multiple of 10.
// Empty when the text is not exactly 12 digits.
QString CalculaDigitoEAN13(const QString &dozeDigitos);

// A stored ean13 read as a number and written with 13 digits: empty when it
// is not a number of at most 13 digits.
QString EAN13Com13Digitos(const QString &ean13);

// True when the stored ean13, written with 13 digits, ends with its check digit.
bool EAN13Valido(const QString &ean13);

// Drops trailing characters below the blank and leading blanks and zeros;
// the last character is always kept ("000" gives "0").
QString TiraZerosEsquerda(const QString &texto);

// The EAN a label prints: the stored code without leading zeros, zero-padded
// back to 13 digits; a code longer than 12 characters once stripped is
// printed as stored.
QString EANImpresso(const QString &ean13);
