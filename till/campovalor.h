#pragma once
#include <QString>

class QLineEdit;

// An amount typed in a field, read once: false (after a warning naming the
// field) when the text is no amount, a negative one where none is allowed,
// or one beyond what its column keeps to the centavo (ValorCabe).
bool LeValorCampo(const QLineEdit *edit, const QString &nomeCampo, double &valor, bool aceitaNegativo = false);
