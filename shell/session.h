#pragma once
#include <QSqlRecord>
#include <QString>

// The login session state: text values set only by a successful login and
// kept until the next one; and the loading state of travelling sales.
namespace Session {

inline QString NomeUsuario;      // login name as typed (upper case)
inline QString CodUsuario;       // "1" is the administrator
inline QString CodCaixa;         // the user's till (cadbanco.codbanco)
inline QString CodFuncionario;   // the user's employee (cadfunc.codfunc)
inline QString AlteraJuros;      // "S": may reopen stored orders
inline QString ExcluiPedido;     // "S": may delete orders
inline QString CodEmpresa;       // the company chosen at login

inline QString CodCarregamento = QStringLiteral("0");
inline QString NomeCarregamento;
inline QString CodVendedorCarregamento = QStringLiteral("0");

} // namespace Session
