/*
 * Checks a typed login and password against the user table, picks the company the session works
 * on, and answers the greeting, backup and birthday questions. Autentica fetches the candidate
 * rows by login and tests each stored password as a hash or, when it is not one, through
 * confereSenhaLegada; a match in an old form is rewritten as a hash before the row is returned.
 * EscolheEmpresa reads the user's branch rows only when there is more than one company. The
 * remaining functions query nothing: date and time come in as arguments.
 */
#include "loginservice.h"

#include "platform/password.h"
#include "platform/settings.h"

namespace LoginService {

namespace {

// The old forms of the senha column. The AES value may have reached us
// through a latin1 column converted to utf8mb4, hence the second comparison.
bool confereSenhaLegada(const QSqlRecord &row, const QString &senha, QSqlDatabase db)
{
    const QString stored = row.value(QStringLiteral("senha")).toString();
    const QString chave = Settings::instance().aesKey();
    const QVariant codusur = row.value(QStringLiteral("codusur"));
    // The password is tried as typed and then in capitals: for "Abc1" the server is asked about
    // "Abc1" and "ABC1". The codusur condition ties the count to this one row.
    for (const QString &forma : {senha, senha.toUpper()}) {
        const QVariant n = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadusuario WHERE codusur = ? AND "
                                                     "(senha = AES_ENCRYPT(?, ?) OR CONVERT(senha USING latin1) = "
                                                     "AES_ENCRYPT(?, ?))"),
                                      {codusur, forma, chave, forma, chave}, db);
        if (n.toInt() > 0)
            return true;
    }
    // Clear text, compared as the server's case-insensitive collation did.
    return stored.trimmed().compare(senha.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QSqlRecord> Autentica(const QString &nome, const QString &senha, QSqlDatabase db)
{
    if (senha.isEmpty())
        return std::nullopt;
    // The inner join drops a user whose perfil has no cadperfil row. When logins repeat, the order
    // makes the lowest codusur whose password matches win.
    static const QString sql = QStringLiteral(
        "select * from cadusuario, cadperfil where cadusuario.perfil=cadperfil.codperfil and login = ? "
        "order by cadusuario.codusur");
    QList<QSqlRecord> candidatos = Db::rows(sql, {nome}, db);
    if (candidatos.isEmpty() && nome.trimmed() != nome)
        candidatos = Db::rows(sql, {nome.trimmed()}, db);
    for (const QSqlRecord &row : candidatos) {
        const QVariant v = row.value(QStringLiteral("senha"));
        const QString stored = v.toString();
        if (v.isNull() || stored.trimmed().isEmpty())
            continue;   // a missing password never matches
        // A hash that does not verify moves on to the next candidate and must not reach the legacy
        // check, where the text of the hash itself would match as clear text.
        if (Senha::isHash(stored)) {
            if (Senha::verify(senha, stored))
                return row;
            continue;
        }
        if (confereSenhaLegada(row, senha, db)) {
            const QString novo = Senha::hash(senha);
            Db::exec(QStringLiteral("UPDATE cadusuario SET senha = ? WHERE codusur = ?"),
                     {novo, row.value(QStringLiteral("codusur"))}, db);
            QSqlRecord r = row;
            r.setValue(QStringLiteral("senha"), novo);
            return r;
        }
    }
    return std::nullopt;
}

Empresa EscolheEmpresa(const QString &codUsuario, QSqlDatabase db)
{
    Empresa e;
    const QList<QSqlRecord> empresas =
        Db::rows(QStringLiteral("select codempresa from cadempresa order by codempresa"), {}, db);
    // The lowest code is the default; with no company at all codEmpresa stays empty.
    if (!empresas.isEmpty())
        e.codEmpresa = empresas.first().value(0).toString();
    if (empresas.size() <= 1)
        return e;
    const QList<QSqlRecord> filiais = Db::rows(
        QStringLiteral("select cadusurfilial.*, cadempresa.codempresa, ifnull(cadempresa.apelido, cadempresa.fantasia) "
                       "as nome, cadempresa.cnpj FROM cadusurfilial left join cadempresa on cadempresa.codempresa = "
                       "cadusurfilial.codfilial where cadusurfilial.codusur = ?"),
        {codUsuario}, db);
    if (filiais.size() != 1)
        return e;
    const QVariant filial = filiais.first().value(QStringLiteral("codfilial"));
    // A branch row with codfilial 3 gives "3" and semFilial false; NULL gives "0" and semFilial
    // true.
    e.codEmpresa = filial.isNull() ? QStringLiteral("0") : filial.toString();
    e.restringe = true;
    e.semFilial = filial.isNull() || filial.toInt() == 0;
    return e;
}

QString Saudacao(const QString &nome, const QTime &hora)
{
    // Dropping the milliseconds keeps 18:00:00.500 in "Boa tarde".
    const QTime h(hora.hour(), hora.minute(), hora.second());
    QString inicio;
    if (h < QTime(12, 0, 0))
        inicio = QStringLiteral("Bom dia ");
    else if (h <= QTime(18, 0, 0))
        inicio = QStringLiteral("Boa tarde ");
    else
        inicio = QStringLiteral("Boa noite ");
    return inicio + nome + QStringLiteral(" !!!");
}

bool MostraAvisoBackup(const QVariant &ultBackup, const QDate &hoje)
{
    const QDate d = ultBackup.toDate();
    if (ultBackup.isNull() || !d.isValid())
        return true;
    // Five days is still within the limit: a backup of the 10th brings the warning from the 16th
    // on.
    return d.daysTo(hoje) > 5;
}

QString TextoBackup(const QVariant &ultBackup)
{
    const QDate d = ultBackup.toDate();
    return QStringLiteral("Última Cópia de Segurança feita foi em ")
        + (d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("nenhuma"));
}

bool FazAniversario(const QVariant &dtnascimento, const QDate &hoje)
{
    const QDate d = dtnascimento.toDate();
    if (dtnascimento.isNull() || !d.isValid())
        return false;
    return d.day() == hoje.day() && d.month() == hoje.month();
}

} // namespace LoginService
