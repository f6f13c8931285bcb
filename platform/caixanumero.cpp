#include "caixanumero.h"

#include "dialogs.h"
#include "documentos.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// Keeps what a key box takes of any text put into it (a key, a paste, a
// setText), the cursor staying after the same characters.
class CaracteresDeChave : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        const QString antes = CaracteresDaChave(input.left(pos));
        const QString tudo = CaracteresDaChave(input);
        if (tudo != input) {
            input = tudo;
            pos = int(std::min(antes.size(), tudo.size()));
        }
        return Acceptable;
    }
};

} // namespace

void DeclaraCampoTexto(QLineEdit *edit)
{
    edit->setProperty("zCampoTexto", true);
}

void DeclaraCaixaChaveAcesso(QLineEdit *edit, const QString &campo)
{
    DeclaraCampoTexto(edit);
    // The DANFE's groups are blanks apart: a length would cut a paste of
    // them before the blanks go. The key is checked when it is read.
    edit->setMaxLength(32767);
    auto *v = new CaracteresDeChave(edit);
    v->setObjectName(QStringLiteral("zCaracteresDeChave"));
    edit->setValidator(v);
    edit->setProperty("zChaveCampo", campo);
    edit->setText(CaracteresDaChave(edit->text()));
}

bool LeChaveAcesso(QLineEdit *edit, QString &chave)
{
    const QString lida = CaracteresDaChave(edit->text());
    if (!lida.isEmpty()) {
        const QString recusa = RecusaChaveAcesso(lida, edit->property("zChaveCampo").toString());
        if (!recusa.isEmpty()) {
            Dialogs::warning(recusa);
            edit->setFocus();
            return false;
        }
    }
    chave = lida;
    return true;
}
