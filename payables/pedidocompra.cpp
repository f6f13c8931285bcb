/*
 * Keeps purchase orders and their lines, with the header's `Valor` following what the lines add up
 * to. An insert or change validates the typed line first, then in one transaction locks the
 * order's row, checks the gross, writes the line and sums the order again; a deletion takes the
 * same lock and the same final sum. The sum reads the stored rows, so it has to come after the
 * write of the line. A Recusa thrown at a step leaves the order as it was.
 */
#include "pedidocompra.h"

#include "banking/recusa.h"
#include "platform/clock.h"
#include "platform/numbers.h"
#include "shell/session.h"
#include "platform/emtransacao.h"
#include "platform/textointeiro.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

void validaItem(const ItemCompra &i)
{
    if (const QString recusa = ItemCompraRecusado(i.qtde, i.vlunit, i.desconto); !recusa.isEmpty())
        throw Recusa(recusa);
}

// The order's gross with its lines other than `fora` and one more of
// `item`: refused when the printed footer would not hold it. In reais, so
// that no sum in centavos is made of what the footer refuses.
void confereBruto(qint64 numped, qint64 fora, const ItemCompra &item, QSqlDatabase db)
{
    // Rounded as valoresDoItem stores them, so the new line counts here as it will when read back.
    // The gross takes the unit price before discount: 10 units at 5.00 with 10% off count as 50.00
    // here, though the line's own total is 45.00.
    double bruto = VlTotalCompra(Arredonda(item.vlunit, 2), Arredonda(item.qtde, 3));
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT qtde, vlunit FROM pedidocompraitens WHERE NumPed = ?"
                                                       " AND CodItem <> ?"),
                                        {numped, fora}, db))
        bruto += VlTotalCompra(r.value(1).toDouble(), r.value(0).toDouble());
    if (const QString recusa = PedidoCompraRecusado(bruto); !recusa.isEmpty())
        throw Recusa(recusa);
}

// Net price and total of a line, as the screen shows them.
QVariantList valoresDoItem(const ItemCompra &i)
{
    const double vlliq = VlLiquidoCompra(i.vlunit, i.desconto);
    // The order of these five values is the column order of both the INSERT and the UPDATE of a
    // line; changing it here means changing both statements.
    return {Arredonda(i.qtde, 3), Arredonda(i.vlunit, 2), Arredonda(i.desconto, 2), vlliq, VlTotalCompra(vlliq, i.qtde)};
}

// Must run after the line's write and in its transaction, or the header would keep the old sum.
// The total comes in centavos and the column is in reais: 12345 is stored as 123.45.
void atualizaValor(qint64 numped, QSqlDatabase db)
{
    const TotaisCompra t = TotaisPedidoCompra(numped, db);
    Db::exec(QStringLiteral("UPDATE pedidocompra SET Valor = ? WHERE NumPed = ?"), {double(t.total) / 100.0, numped},
             db);
}

// The order of a line, locked with it: the first read of the transaction,
// so what is read after it (the other lines, the sums) is what stands once
// another workstation's write on the order is done.
qint64 pedidoDoItem(qint64 coditem, QSqlDatabase db)
{
    const QVariant n = Db::scalar(QStringLiteral("SELECT p.NumPed FROM pedidocompraitens i"
                                                 " JOIN pedidocompra p ON p.NumPed = i.NumPed WHERE i.CodItem = ?"
                                                 " FOR UPDATE"),
                                  {coditem}, db);
    // The join gives no row when the line is gone or when its order is, so both cases end in this
    // refusal.
    if (!n.isValid())
        throw Recusa(QStringLiteral("Este item não existe mais. Nada foi gravado."));
    return n.toLongLong();
}

} // namespace

QString MensagemPedidoJaRecebido()
{
    return QStringLiteral("Este pedido já foi recebido");
}

qint64 NovoPedidoCompra(QSqlDatabase db)
{
    // Read once, so the date and the time belong to the same instant even around midnight.
    const QDateTime agora = Clock::now();
    // The header starts without a supplier, which InsereItemCompra fills in, and with today as the
    // expected arrival.
    return Db::exec(QStringLiteral("INSERT INTO pedidocompra (DtPedido, HrPedido, Usuario, CodUsuario, Valor, dtPrevRec,"
                                   " obs) VALUES (?, ?, ?, ?, 0, ?, '')"),
                    {agora.date(), agora.time(), CortaInteiro(Session::NomeUsuario, 20), Session::CodUsuario.toInt(),
                     agora.date()},
                    db)
        .lastInsertId()
        .toLongLong();
}

qint64 InsereItemCompra(qint64 numped, int codfornec, const ItemCompra &item, QSqlDatabase db)
{
    if (codfornec <= 0)
        throw Recusa(QStringLiteral("Por favor, informe um fornecedor antes de prosseguir"));
    if (!Db::scalar(QStringLiteral("SELECT 1 FROM cadfornec WHERE codfornec = ?"), {codfornec}, db).isValid())
        throw Recusa(QStringLiteral("Não foi encontrado o fornecedor informado no campo Cód. Fornecedor."));
    // The product's unit is copied into the line, so the order keeps the unit it was typed with if
    // the product's changes later.
    const auto prod = Db::first(QStringLiteral("SELECT und FROM cadprod WHERE codprod = ?"), {item.codprod}, db);
    if (item.codprod <= 0 || !prod)
        throw Recusa(QStringLiteral("Não foi encontrado o produto informado no campo Cód. Produto."));
    validaItem(item);
    return Db::emTransacao(db, [&] {
        // Locking the header makes two workstations adding to the same order take turns: the
        // second sees the first one's line, and so its supplier and its share of the gross.
        const auto cab = Db::first(QStringLiteral("SELECT CodFornec FROM pedidocompra WHERE NumPed = ? FOR UPDATE"), {numped},
                                   db);
        if (!cab)
            throw Recusa(QStringLiteral("Este pedido não existe mais. Nada foi gravado."));
        const int atual = cab->value(0).toInt();
        const bool temItens =
            Db::scalar(QStringLiteral("SELECT 1 FROM pedidocompraitens WHERE NumPed = ? LIMIT 1"), {numped}, db).isValid();
        // The supplier is fixed by the first line.
        if (temItens && atual > 0 && atual != codfornec)
            throw Recusa(QStringLiteral("Este pedido já tem itens de outro fornecedor."));
        // 0 leaves no stored line out of the sum, since the new line has no key yet.
        confereBruto(numped, 0, item, db);
        // An order whose lines were all deleted still carries its old supplier; having no lines,
        // it takes the supplier of the next one inserted.
        if (!temItens || atual <= 0)
            Db::exec(QStringLiteral("UPDATE pedidocompra SET CodFornec = ? WHERE NumPed = ?"), {codfornec, numped}, db);
        QVariantList v{numped, item.codprod, prod->value(0).toString()};
        v << valoresDoItem(item);
        const qint64 chave = Db::exec(QStringLiteral("INSERT INTO pedidocompraitens (NumPed, codprod, und, qtde, vlunit,"
                                                     " desconto, vlliq, vltotal) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                      v, db)
                                 .lastInsertId()
                                 .toLongLong();
        atualizaValor(numped, db);
        return chave;
    });
}

void AlteraItemCompra(qint64 coditem, const ItemCompra &item, QSqlDatabase db)
{
    validaItem(item);
    Db::emTransacao(db, [&] {
        // Finds the order from the line's key and locks it before anything is summed; `coditem` is
        // then left out of the gross, so the line's old value isn't counted beside its new one.
        const qint64 numped = pedidoDoItem(coditem, db);
        confereBruto(numped, coditem, item, db);
        QVariantList v = valoresDoItem(item);
        // The key goes last, as the bind of the WHERE.
        v << coditem;
        Db::exec(QStringLiteral("UPDATE pedidocompraitens SET qtde = ?, vlunit = ?, desconto = ?, vlliq = ?, vltotal = ?"
                                " WHERE CodItem = ?"),
                 v, db);
        atualizaValor(numped, db);
    });
}

void ExcluiItemCompra(qint64 coditem, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        // Has to come before the DELETE: the order is found through the line, and once the line is
        // gone there is nothing left to find it by.
        const qint64 numped = pedidoDoItem(coditem, db);
        Db::exec(QStringLiteral("DELETE FROM pedidocompraitens WHERE CodItem = ?"), {coditem}, db);
        atualizaValor(numped, db);
    });
}

TotaisCompra TotaisPedidoCompra(qint64 numped, QSqlDatabase db)
{
    // Each row is handed over as unit, quantity, unit price and net price, the field order of
    // LinhaCompra. The stored `vltotal` isn't read, so the footer rests on quantity and prices.
    QList<LinhaCompra> linhas;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT und, qtde, vlunit, vlliq FROM pedidocompraitens"
                                                       " WHERE NumPed = ? ORDER BY CodItem"),
                                        {numped}, db))
        linhas.append({r.value(0).toString(), r.value(1).toDouble(), r.value(2).toDouble(), r.value(3).toDouble()});
    return SomaCompra(linhas);
}

void SalvaPedidoCompra(qint64 numped, const QString &obs, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        // The value is worked out again from the stored lines instead of being taken from the
        // screen.
        const TotaisCompra t = TotaisPedidoCompra(numped, db);
        Db::exec(QStringLiteral("UPDATE pedidocompra SET obs = ?, Valor = ? WHERE NumPed = ?"),
                 {obs.trimmed().toUpper(), double(t.total) / 100.0, numped}, db);
    });
}

void DescartaPedidoCompra(qint64 numped, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        // Both deletions share the transaction, so no lines are left behind without their header.
        // A number that matches nothing is no error.
        Db::exec(QStringLiteral("DELETE FROM pedidocompraitens WHERE NumPed = ?"), {numped}, db);
        Db::exec(QStringLiteral("DELETE FROM pedidocompra WHERE NumPed = ?"), {numped}, db);
    });
}

void RecebePedidoCompra(qint64 numped, const QDate &chegada, QSqlDatabase db)
{
    if (!chegada.isValid())
        throw Recusa(QStringLiteral("A Data de Entrada digitada não é uma data válida."));
    // The test for a pending order sits in the UPDATE itself, so of two workstations receiving the
    // same order only one changes the row. The other affects 0 rows and is refused, as is an
    // unknown number.
    const QSqlQuery q = Db::exec(QStringLiteral("UPDATE pedidocompra SET DtRecReal = ? WHERE NumPed = ?"
                                                " AND DtRecReal IS NULL"),
                                 {chegada, numped}, db);
    if (q.numRowsAffected() != 1)
        throw Recusa(MensagemPedidoJaRecebido());
}
