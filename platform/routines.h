#pragma once
// The small text, key and system routines every screen calls, and the two
// globals shared by the text reports. One include gives all of them.

#include "platform/paths.h"    // PegaDriveWindows
#include "platform/system.h"   // LiberaMemoria, PegaImpressoraPadrao, PegaSerialVolume

#include <QChar>
#include <QString>

#include <functional>
#include <stdexcept>

class QDate;
class QLineEdit;

// The dashed separator line of the text reports. Every screen resets it to
// 95 dashes when it is created; a report may put its own line in it.
inline QString LinhaTracejada = QString(95, QLatin1Char('-'));

// The current body line of the text report being printed.
inline int LinhaAtual = 0;

// Raised when a text is not a number (decimal comma).
class ErroConversao : public std::runtime_error
{
public:
    explicit ErroConversao(const QString &texto);
    QString mensagem() const { return m_mensagem; }
    QString texto() const { return m_texto; }

private:
    QString m_texto;
    QString m_mensagem;
};

// The dates the program takes: 01/01/1900 to 31/12/2099. A date outside
// (01/01/0001 typed for 01/01/2001) is a slip the screens refuse with
// MensagemIntervaloDatas(), naming the field where they have one.
bool DataNoIntervalo(const QDate &data);
QString MensagemIntervaloDatas(const QString &campo = {});

// "1.234,56" -> "1.234.56": a typed decimal value made fit for a number in
// SQL. Thousands points are not removed: call RemovePontos first.
QString TrocaVirgulaPorPonto(const QString &texto);

// The text without any "." ("1.234,56" -> "1234,56").
QString RemovePontos(const QString &texto);

// Accented Latin letters become plain letters and the apostrophe a blank;
// every other character stays, so the length never changes.
QString RemoveAcentos(const QString &texto);

// The digits of the text in their order; "00000000000" when there is none.
QString SomenteNumeros(const QString &texto);

// A CPF, CNPJ or telephone without blanks, apostrophes, "(", ")", "-", "."
// and "/". Letters stay.
QString LimpaDocumento(const QString &texto);

// Key-press filter of integer fields: backspace and digits pass, any other
// key becomes QChar(0) (dropped), silently.
void FiltraTeclaNumero(QChar &key);

// Key-press filter of decimal fields. "." arrives as ","; a second comma
// (judged on `text` before the key goes in) and anything but BEL, backspace,
// "," and digits are dropped with a beep (a second comma beeps twice).
void FiltraTeclaDecimal(QChar &key, const QString &text);

// Half-unit rounding of a quantity typed with a decimal comma: a fraction
// above one half goes up to the next unit, below one half is cut off, exactly
// one half stays. Negative quantities are cut towards zero. Throws
// ErroConversao when the text is not a number.
QString ArredondaMeiaUnidade(const QString &texto);

// The warning beep of the key filters. A test may replace it (to count the
// beeps); an empty function restores QApplication::beep. Returns the one
// replaced.
using FuncaoBipe = std::function<void()>;
FuncaoBipe DefineBipe(FuncaoBipe bipe);
void Bipe();

// Apply FiltraTeclaNumero / FiltraTeclaDecimal to what is typed into an edit:
// a dropped key is not inserted, a "." of a decimal field goes in as ",".
// Enter and Escape keep their meaning for the dialog even when dropped.
// Both also select the whole text when the field is entered with the mouse,
// as Tab does, so a click into "0,00" followed by 100 gives 100.
void InstalaFiltroNumero(QLineEdit *edit);
void InstalaFiltroDecimal(QLineEdit *edit);

// A click that brings the focus into the edit selects its whole text (unless
// the click dragged a selection of its own): what is typed next replaces it.
void SelecionaAoClicar(QLineEdit *edit);
