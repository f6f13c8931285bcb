#pragma once
#include <QString>

// Brazilian registration numbers: CPF (persons) and CNPJ (companies), the
// postal code (CEP) and telephone numbers, as the screens mask and store them.

// True for a CPF whose two check digits are right. ".", "/" and "-" may
// stand anywhere ("111.444.777-35", "11144477735", "111444777-35") and
// blanks around it; any other character, another count of digits, and
// numbers of one repeated digit ("111.111.111-11", which pass the digit rule
// but are never issued) are invalid.
bool ValidaCPF(const QString &cpf);

// The same for a CNPJ: fourteen characters once the separators are dropped.
// Since 2026 the first twelve may be capital letters as well as digits
// ("12.ABC.345/01DE-35"); the two check digits are always digits. Lower-case
// letters are read as capitals.
bool ValidaCNPJ(const QString &cnpj);

// The two check digits of a CPF from its first nine digits, or of a CNPJ from
// its first twelve characters (weights of the federal revenue; each character
// counts as its code minus 48, so "0".."9" are 0..9 and "A".."Z" 17..42; a
// remainder of 0 or 1 gives the digit 0). An argument that is not exactly
// that many digits (CPF) or ASCII letters (either case) and digits (CNPJ)
// gives an empty text. Screens that only warn on a wrong check digit compare
// these with the typed ones.
QString DigitosCPF(const QString &nineDigits);
QString DigitosCNPJ(const QString &twelveCharacters);

// Masks as stored in the tables. The digits of the text are taken (whatever
// else it holds; for a CNPJ its ASCII letters too, as capitals); when they do
// not fit the mask, the text is returned unchanged.
QString MascaraCPF(const QString &text);        // 11 digits -> "000.000.000-00"
QString MascaraCNPJ(const QString &text);       // 14 characters, the last two
                                                // digits -> "00.000.000/0000-00"
QString MascaraCEP(const QString &text);        // 8 digits  -> "00.000-000"
QString MascaraTelefone(const QString &text);   // 10 digits -> "(00)0000-0000",
                                                // 11 (mobile) -> "(00)00000-0000"

// NF-e access keys: 44 characters, printed on the DANFE in groups of four:
// the state's code (2), year and month (4), the issuer's CNPJ (14, whose
// first twelve may be capital letters since 2026), the model (2), series
// (3), number (9), emission kind (1), numeric code (8) and the check digit.

// The check digit of a key's first 43 characters (weights 2 to 9 from the
// right, modulo 11, a remainder of 0 or 1 giving 0; each character counts as
// its code minus 48), or an empty text when one of them is neither a digit
// nor a capital letter.
QString DigitoChaveAcesso(const QString &chaveSemDigito);
// True for a text of one or more ASCII digits and nothing else ("0123");
// an empty text, a blank or a sign is not.
bool SoDigitos(const QString &texto);
// The characters of a key as typed or pasted: its digits and letters (as
// capitals), without the blanks, points or dashes a print puts between its
// groups, nor a word before its first digit ("NFe", "Chave:"); digits and
// letters of another width (full-width "３５") are read as the ASCII ones.
QString CaracteresDaChave(const QString &texto);
// Why `chave` (as CaracteresDaChave gives it) is no access key, naming the
// box `campo` as the person sees it; empty when it is one: 44 characters,
// digits but the issuer's CNPJ, and its check digit holds.
QString RecusaChaveAcesso(const QString &chave, const QString &campo);

// The parts of an access key as CaracteresDaChave gives it: all empty when
// it does not have its 44 characters.
struct PartesChaveAcesso
{
    QString uf;            // the state's code, 2 digits
    QString anoMes;        // "yyMM" of the emission
    QString emitente;      // the issuer's CNPJ (or a CPF after three zeros), 14
    QString modelo;        // 2 digits: 55 an NF-e
    QString serie;         // 3 digits
    QString numero;        // 9 digits
    QString tipoEmissao;   // 1 digit
    QString codigo;        // the numeric code, 8 digits
    QString digito;        // the check digit
};
PartesChaveAcesso PartesDaChave(const QString &chave);
// The issuer's document as a key carries it: the CNPJ without ".", "-",
// "/" and in capitals, or a CPF of 11 digits padded with zeros to 14.
QString DocumentoChaveNFe(const QString &cnpj);

// DocumentoChaveNFe worked out by the server on the expression `expressao`
// (code, never typed text); NULL reads as empty.
QString SqlDocumentoChaveNFe(const QString &expressao);

// A document's series as one spelling, the one every check of a document's
// identity compares and every writer stores: a series of digits is one
// number ("1", "01", " 1" and "001" are series 1, "0" and "00" series 0), as
// the access key carries it; any other series is its text without the blanks
// around it, its letters in capitals ("a" is "A", "1a" "1A"); no series (a
// service note's) is the empty one.
QString SerieDoDocumento(const QString &serie);
// SerieDoDocumento worked out by the server on the column `coluna` (a name
// written in code; NULL is the empty series), for a statement that compares
// a stored series with one given as SerieDoDocumento gives it.
QString SqlSerieDoDocumento(const QString &coluna);
