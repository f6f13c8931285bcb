#pragma once
#include "platform/db.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Receiving open instalments at the till, in full or in part. Each receipt
// is one transaction; a line settled meanwhile at another workstation is
// refused (RecusaCaixa), never received twice.

// Full settlement: the line takes the cash kind, today, the user, the
// user's till (the duplicata bank for a duplicata) and the sales account,
// and gets its bearer row. `valorLido` and `codcliLido`: the line's value and
// customer as the list showed them; a line at another value or of another
// customer now, settled or deleted meanwhile is refused (ConfereLinhaLida, on
// the one locked read of the line). Throws RecusaCaixa.
void QuitaTotal(qint64 codrec, double valorLido, int codcliLido, QSqlDatabase db = Db::main());

// The open value left by a partial receipt, in centavos: the title as shown
// (two decimals) less the amount received. Not above 0 means refused.
qint64 SaldoParcial(double valorTitulo, double recebido);
// The partial receipt's rule, the one the screen's button follows too: a
// remainder of at least 0,01 and nothing negative received.
bool AceitaParcial(double valorTitulo, double recebido);

// Partial settlement: the line is settled for `recebido` (its commission on
// that value) and the rest becomes a new open line in the line's kind, with
// its due date, pointing back through CodRecOrig; both get bearer rows.
// Returns the new line's key. Throws RecusaCaixa (an amount the "Valor
// Recebido" box would refuse, with its message; nothing left open, a
// duplicata or cheque, the line settled, deleted, at another value than
// `valorLido` (the one the dialog worked the remainder out from) or of
// another customer than `codcliLido`, user without employee).
qint64 QuitaParcial(qint64 codrec, double valorLido, int codcliLido, double recebido, QSqlDatabase db = Db::main());

// The search modes of the receipt list, in the order of "Filtros para
// pesquisa:".
enum class FiltroTitulos { Nome, CPF, CNPJ, Pedido, Historico, NossoNumero };

// The open titles the till may receive: billed, not settled, instalments
// (parcela > 0), in a kind other than deposit, card and verba, and not a
// cheque when the cheque control handles them. One value is bound: the
// prefix pattern of the typed text (PadraoPrefixo), by due date.
// `pelaOrdem` reads the titles in due-date order and joins each to its
// customer (right when the text matches many customers: the first page is
// found at once); otherwise the server starts from whichever side it finds
// smaller (right for a name few customers have). The statement with
// `pelaOrdem` is a whole statement, not one to nest in another.
// `ordem` (OrdemTitulos) replaces the due-date order.
QString SqlTitulosAberto(FiltroTitulos filtro, bool semCheques, bool pelaOrdem = false, const QString &ordem = {});
// The ORDER BY of the receipt list by one of its fields (`campo` as the list
// names it), the title's key last so that pages never overlap; empty for a
// field the list does not have.
QString OrdemTitulos(const QString &campo, bool descendente);
// Whether the typed prefix pattern (PadraoPrefixo) is better read in
// due-date order: an empty search, or a customer's name, CPF or CNPJ that
// more than `kClientesPelaOrdem` customers start with (counted from the
// customers' index, stopping there).
constexpr int kClientesPelaOrdem = 1000;
bool TitulosPelaOrdem(FiltroTitulos filtro, const QString &padrao);
// The same for a list of `n` order numbers, bound one by one.
QString SqlTitulosDosPedidos(int n, bool semCheques);
// "12, 15,20" as order numbers; *ok false when a part is no number.
QList<qint64> NumerosDePedidos(const QString &texto, bool *ok = nullptr);
