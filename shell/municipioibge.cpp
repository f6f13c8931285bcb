/*
 * Refuses a municipality code that the table lacks or that belongs to another state.
 * RecusaMunicipio does the lookup and gives the reason as text; MunicipioValido feeds it from a
 * form's bound fields, shows the reason and moves the focus to the code.
 */
#include "municipioibge.h"

#include "fieldbinding.h"
#include "registerform.h"

#include "platform/dialogs.h"

#include <QLineEdit>
#include <QSqlRecord>

QString RecusaMunicipio(const QVariant &codigo, const QString &uf, QSqlDatabase db)
{
    const QString texto = codigo.toString().trimmed();
    if (codigo.isNull() || texto.isEmpty() || texto == QLatin1String("0"))
        return {};
    bool ok = false;
    // Text that is not a whole number skips the query and gets the same answer as a code the table
    // lacks.
    const qint64 id = texto.toLongLong(&ok);
    const auto m = ok ? Db::first(QStringLiteral("SELECT nome, uf FROM u_nfe_municipios WHERE id = ?"), {id}, db)
                      : std::nullopt;
    if (!m)
        return QStringLiteral("O código de município %1 não está na tabela de municípios do IBGE.").arg(texto);
    const QString ufMunicipio = m->value(1).toString().trimmed();
    if (ufMunicipio.compare(uf.trimmed(), Qt::CaseInsensitive) != 0)
        return QStringLiteral("O município %1 (%2) é de %3, mas a UF informada é %4.")
            .arg(texto, m->value(0).toString(), ufMunicipio, uf.trimmed().isEmpty() ? QStringLiteral("vazia") : uf.trimmed());
    return {};
}

bool MunicipioValido(const RegisterForm *form, const QString &coluna)
{
    const FieldBinding *codigo = form->field(coluna);
    // Without a "uf" field the state goes in empty; without the code field there is nothing to
    // check and the save may go on.
    const FieldBinding *uf = form->field(QStringLiteral("uf"));
    if (!codigo)
        return true;
    const QString recusa = RecusaMunicipio(codigo->value(), uf ? uf->value().toString() : QString());
    if (recusa.isEmpty())
        return true;
    Dialogs::warning(recusa, QStringLiteral("Atenção"));
    if (QLineEdit *e = codigo->lineEdit())
        e->setFocus();
    return false;
}
