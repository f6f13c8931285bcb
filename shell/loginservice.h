#pragma once
#include "platform/db.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

// The rules of the login, without widgets: who may enter, which company the
// session works on, and the texts the main window shows afterwards.
namespace LoginService {

// The user's row (cadusuario joined with cadperfil) when the name and the
// password match. Nothing typed ever becomes SQL text: the row is fetched by
// the bound login and the password checked here. Passwords stored the old
// way (the server's AES under the configured key, or clear text) are
// accepted once and rewritten as a hash at once.
std::optional<QSqlRecord> Autentica(const QString &nome, const QString &senha, QSqlDatabase db = Db::main());

// The company of the session. With more than one company, a user with
// exactly one cadusurfilial row works on that branch; codfilial 0 (or
// none) means the user may use no branch at all.
struct Empresa
{
    QString codEmpresa;
    bool restringe = false;   // the parameter and company rows follow codEmpresa
    bool semFilial = false;   // refused: no branch for this user
};
Empresa EscolheEmpresa(const QString &codUsuario, QSqlDatabase db = Db::main());

// "Bom dia X !!!" before noon, "Boa tarde X !!!" up to 18:00:00 inclusive,
// "Boa noite X !!!" after it.
QString Saudacao(const QString &nome, const QTime &hora);

// The backup warning stays on screen when the last backup is more than five
// days old or was never made.
bool MostraAvisoBackup(const QVariant &ultBackup, const QDate &hoje);
QString TextoBackup(const QVariant &ultBackup);

// The employee's birthday is today (day and month).
bool FazAniversario(const QVariant &dtnascimento, const QDate &hoje);

inline const QString MensagemSenhaErrada = QStringLiteral("Senha ou login errado.");
inline const QString MensagemSemFilial = QStringLiteral(
    "Seu usuário não tem acesso a nenhuma filial da empresa, solicite a liberação ao administrador!");
inline const QString MensagemNaoAutorizado = QStringLiteral(
    "Você está cadastrado no sistema, mas, não \rpossui autorização para usá-lo neste momento. \r\r"
    "Consulte o administrador do sistema.");

} // namespace LoginService
