/*
 * Turns what is typed in payable screens into usable values. The two lookups parse a code and
 * fetch its name, staying silent on a bad code, while the two field readers warn the user and
 * answer false.
 */
#include "camposconta.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "shell/maskeddateedit.h"

#include <QLineEdit>

QString NomeFornecedor(const QString &codigo)
{
    bool ok = false;
    const qint64 n = codigo.trimmed().toLongLong(&ok);
    // Blank, non-numeric, zero and negative codes answer empty without a query.
    if (!ok || n <= 0)
        return {};
    return Db::scalar(QStringLiteral("SELECT fornecedor FROM cadfornec WHERE codfornec = ?"), {n}).toString();
}

QString DescricaoContaGerencial(const QString &codigo)
{
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    if (!ok || n <= 0)
        return {};
    return Db::scalar(QStringLiteral("SELECT descricao FROM cadcontagerencial WHERE codconta = ?"), {n}).toString();
}

bool LeDataCampo(const MaskedDateEdit *edit, const QString &nomeCampo, QDate &data)
{
    // Written before the check, so a refusal leaves the caller's date overwritten with the invalid
    // one.
    data = edit->date();
    if (data.isValid())
        return true;
    Dialogs::warning(QStringLiteral("O campo %1 não tem uma data válida.").arg(nomeCampo));
    return false;
}

bool LeInteiroCampo(const QLineEdit *edit, const QString &nomeCampo, qint64 &numero)
{
    const QString t = edit->text().trimmed();
    if (t.isEmpty()) {
        numero = 0;
        return true;
    }
    bool ok = false;
    numero = ParseInteiro(t, &ok);
    // The ceiling is the largest signed 32-bit integer, although the parsed number is 64 bits
    // wide.
    if (ok && numero >= 0 && numero <= 2147483647)
        return true;
    Dialogs::warning(QStringLiteral("O campo %1 não tem um número válido.").arg(nomeCampo));
    return false;
}
