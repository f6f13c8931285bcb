/*
 * Reads a typed amount by handing the whole check to LeCampoDinheiro.
 */
#include "campovalor.h"

#include "platform/leituranumeros.h"

bool LeValorCampo(const QLineEdit *edit, const QString &nomeCampo, double &valor, bool aceitaNegativo)
{
    return LeCampoDinheiro(edit, nomeCampo, valor, aceitaNegativo);
}
