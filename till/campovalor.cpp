#include "campovalor.h"

#include "platform/dialogs.h"
#include "platform/numbers.h"

#include <QLineEdit>

bool LeValorCampo(const QLineEdit *edit, const QString &nomeCampo, double &valor, bool aceitaNegativo)
{
    bool ok = false;
    const double lido = ParseValor(edit->text(), &ok);
    if (!ok || (!aceitaNegativo && lido < 0)) {
        Dialogs::warning(QStringLiteral("O valor digitado em \"%1\" não é válido.").arg(nomeCampo));
        return false;
    }
    if (!ValorCabe(lido)) {
        Dialogs::warning(QStringLiteral("O valor digitado em \"%1\" passa do limite de %2.")
                             .arg(nomeCampo, FormatarValor(LimiteValor(2))));
        return false;
    }
    valor = lido;
    return true;
}
