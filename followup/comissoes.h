#pragma once
#include "platform/db.h"
#include "shell/relatoriotexto.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Sellers' commissions under the three schemes: confirmed orders (the order's
// commission), billed item lines (each line's commission) and settled
// instalments (each instalment's commission). A scheme lists what is still
// unpaid per seller and pays a seller with one already-paid payable plus a
// date stamp on every row the payment covers.
//
// The schemes are independent: none looks at another's stamps, so one
// sale's commission may be listed by more than one of them (the order's is
// the sum of its lines'; its instalments carry their own). The shop chooses
// the scheme it pays by. Only the order scheme touches another's rows: it
// stamps the paid seller's own lines of confirmed orders.

enum class Esquema { Pedidos, ItensFaturados, Parcelas };

// One commissioned row as its scheme reads it.
struct LinhaComissao
{
    qint64 chave = 0;   // pedido.numped, pedidoitens.coditem or contasreceber.codrec
    int codfunc = 0;
    QString nome;       // as the scheme names the seller (nickname or name)
    QString nomeCompleto;
    QString cpf;
    double venda = 0;   // the base: order net value, line net value, instalment value
    double comissao = 0;
};

// A seller's unpaid total, summed from the rows in centavos; the key sum and
// the count let a payment check it still covers the very rows shown.
struct ComissaoVendedor
{
    int codfunc = 0;
    QString nome;
    QString nomeCompleto;
    QString cpf;
    int quantidade = 0;
    qint64 vendaCentavos = 0;
    qint64 comissaoCentavos = 0;
    qint64 somaChaves = 0;
};

// The sellers of the rows, ordered by the name shown, each with its sums.
QList<ComissaoVendedor> AgrupaPorVendedor(const QList<LinhaComissao> &linhas);

// The statement of a scheme's unpaid rows: `colunas` selected, `juncoes`
// added after the scheme's own tables (aliases: p pedido, i pedidoitens,
// r contasreceber, f cadfunc, c cadcliente where the scheme has them) and
// `filtro` (" AND ...") after its conditions. Bound values, in order: the
// period (start, end) for the billed-item and instalment schemes, then those
// of `filtro`.
QString SqlComissoesNaoPagas(Esquema e, const QString &colunas, const QString &juncoes = {},
                             const QString &filtro = {});

// The unpaid rows of a scheme, of one seller when given. `trava`: read under
// lock, for a payment.
QList<LinhaComissao> LeComissoesNaoPagas(Esquema e, const std::optional<Periodo> &periodo,
                                         std::optional<int> codfunc = {}, QSqlDatabase db = Db::main(),
                                         bool trava = false);

// The sellers with unpaid rows of a scheme, as AgrupaPorVendedor gives
// them, summed by the server in one grouped read (money rounded to the
// centavo row by row, as the payment's check does).
QList<ComissaoVendedor> LeVendedoresComComissao(Esquema e, const std::optional<Periodo> &periodo,
                                                QSqlDatabase db = Db::main());

// "Lançamento ref. comissão de " + the seller's name.
QString HistoricoComissao(const QString &nome);

// Pays one seller in one transaction: the payable on the commission account
// of the parameters with the total shown, and the stamps on exactly the rows
// that total was summed from. Refused (Recusa, nothing written) for an
// unknown seller, a negative total (0 is paid), a missing commission account, and
// when the seller's unpaid rows are no longer those shown (paid or changed
// at another workstation meanwhile). Returns the payable's key.
qint64 PagaComissao(Esquema e, const ComissaoVendedor &mostrada, const std::optional<Periodo> &periodo,
                    QSqlDatabase db = Db::main());

QString MensagemComissaoAlterada();

// A typed commission percentage: a number from 0 to 100 (decimal comma).
// Refused with a message otherwise.
double LePercentualComissao(const QString &texto);

// The commission of a base at p percent, rounded to the centavo once, here.
qint64 ComissaoCentavos(double base, double percentual);

// An order's percentage from its commission: commission x 100 / net value
// (0 for an order of no value), not rounded: a percentage is no amount.
double PercentualDoPedido(double comissao, double vlliquido);

// The whole order at p percent: PercComiss = p, vlcomissao = vlliquido x p /
// 100. Its lines are not changed. Refused for a paid order.
void AlteraComissaoPedido(qint64 numped, double percentual, QSqlDatabase db = Db::main());
// One line at p percent: vlcomissao = vlliq x p / 100; its order not
// touched. Refused for a paid line.
void AlteraComissaoItem(qint64 coditem, double percentual, QSqlDatabase db = Db::main());
// One line at p percent, then its order's commission = the sum of its
// lines' and its percentage to match (from the lines' commissions as
// computed, unrounded), in one transaction.
void AlteraComissaoItemEPedido(qint64 coditem, double percentual, QSqlDatabase db = Db::main());

// "P" -> "C" with the till date and the user; false when the order was not
// pending (nothing changed).
bool ConfirmaPedido(qint64 numped, const QDate &dtcaixa, QSqlDatabase db = Db::main());
// "C" -> "P", clearing the user and the till date; false when the order was
// not confirmed or its commission is already paid.
bool VoltaPedidoPendente(qint64 numped, QSqlDatabase db = Db::main());
