/*
 * Keeps the loads in `cadlote`, ties orders to them and records the goods carried in `loteitens`.
 * Changes that depend on the state of a load run inside Db::emTransacao and lock the load's row
 * first, so the state checked is still true when the writes happen. An order's load is held twice,
 * in `pedido` and in `pedidoitens`, and both are written together. Devolucao reads it all back,
 * setting the goods loaded against what the load's orders sold. Refusals go up as RecusaProducao,
 * with the text for the user.
 */
#include "carga.h"

#include "production/estrutura.h"
#include "platform/leituranumeros.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "shell/session.h"
#include "stock/extrato.h"
#include "platform/emtransacao.h"

#include <QSqlQuery>
#include <cmath>

// carga.h declares both texts extern; without that a const at namespace scope would be private to
// its file.
const QString kItemJaCarregado = QStringLiteral("Este item já está inserido no carregamento.");
const QString kSemCarregamento = QStringLiteral("Não há carregamento selecionado.");

namespace {

// Locks an open load: known, not closed, with no production order.
void exigeLoteAberto(int codlote)
{
    // The row lock lasts until the transaction ends, so callers must already be inside one, as
    // AgrupaPedido and CancelaLote are.
    const auto r = Db::first(QStringLiteral("SELECT IFNULL(codos, 0), dtconclusao FROM cadlote WHERE codlote = ? FOR UPDATE"),
                             {codlote});
    if (!r)
        throw RecusaProducao(QStringLiteral("O lote %1 não foi encontrado.").arg(codlote));
    // Tested before the production order: a load that is both closed and has an order is reported
    // as closed.
    if (!r->value(1).isNull())
        throw RecusaProducao(QStringLiteral("Esse lote já está encerrado, portanto, não se pode mais alterar nada nele."));
    if (r->value(0).toInt() != 0)
        throw RecusaProducao(QStringLiteral("Esse lote já tem uma \"OS\" gerada."));
}

} // namespace

qint64 CentavosDe(double reais) { return Centavos(reais); }

int GravaLote(const DadosLote &d)
{
    const QString lote = d.lote.trimmed().toUpper();
    if (lote.isEmpty())
        throw RecusaProducao(QStringLiteral("Não está informada a descrição do lote."));
    // A date left empty arrives as an invalid QDate and is bound as a typed null, so the column
    // gets NULL.
    const QVariant saida = d.dtsaida.isValid() ? QVariant(d.dtsaida) : QVariant(QMetaType::fromType<QDate>());
    const QVariant chegada = d.dtchegada.isValid() ? QVariant(d.dtchegada) : QVariant(QMetaType::fromType<QDate>());
    if (d.codlote == 0)
        return Db::exec(QStringLiteral("INSERT INTO cadlote (lote, datalote, codusuario, usuario, dtsaida, dtchegada, CodFunc, codos)"
                                       " VALUES (?, CURRENT_DATE, ?, ?, ?, ?, ?, 0)"),
                        {lote, Session::CodUsuario.toInt(), Session::NomeUsuario, saida, chegada, d.codfunc})
            .lastInsertId()
            .toInt();
    // The row is locked while `dtconclusao` is read, so the load cannot be closed between the
    // check and the UPDATE. Only closing blocks the change here: unlike exigeLoteAberto, a
    // production order does not. The block may run again after a conflict, so it should do nothing
    // but database work.
    return Db::emTransacao([&] {
        const auto r = Db::first(QStringLiteral("SELECT dtconclusao FROM cadlote WHERE codlote = ? FOR UPDATE"), {d.codlote});
        if (!r)
            throw RecusaProducao(QStringLiteral("O lote %1 não foi encontrado.").arg(d.codlote));
        if (!r->value(0).isNull())
            throw RecusaProducao(QStringLiteral("Esse lote já está encerrado, portanto, não se pode mais alterar nada nele."));
        Db::exec(QStringLiteral("UPDATE cadlote SET lote = ?, dtsaida = ?, dtchegada = ?, CodFunc = ? WHERE codlote = ?"),
                 {lote, saida, chegada, d.codfunc, d.codlote});
        return d.codlote;
    });
}

void AgrupaPedido(int codlote, qint64 numped)
{
    if (codlote == 0)
        throw RecusaProducao(QStringLiteral("É necessário selecionar um lote para que o processo seja feito."));
    Db::emTransacao([&] {
        // Locks the load before touching the order, so a CancelaLote running at the same time
        // waits, or has already deleted the load and this call is refused.
        exigeLoteAberto(codlote);
        // Only an order with no load: two workstations grouping it at once put
        // it in one load, the second is refused.
        if (Db::exec(QStringLiteral("UPDATE pedido SET lote = ? WHERE numped = ? AND IFNULL(lote, 0) = 0"), {codlote, numped})
                .numRowsAffected()
            < 1)
            throw RecusaProducao(QStringLiteral("O pedido %1 já está em um lote.").arg(numped));
        // Reached only when the header was taken; a refusal above rolls back with nothing written
        // to the lines.
        Db::exec(QStringLiteral("UPDATE pedidoitens SET lote = ? WHERE numped = ?"), {codlote, numped});
    });
}

// An order that is unknown or has no load is not refused; the call simply leaves no load set.
void LiberaPedido(qint64 numped)
{
    Db::emTransacao([&] {
        Db::exec(QStringLiteral("UPDATE pedido SET lote = NULL WHERE numped = ?"), {numped});
        Db::exec(QStringLiteral("UPDATE pedidoitens SET lote = NULL WHERE numped = ?"), {numped});
    });
}

void CancelaLote(int codlote)
{
    Db::emTransacao([&] {
        exigeLoteAberto(codlote);
        // Orders and lines are released before the load is deleted, so no statement leaves them
        // pointing at a load that is gone.
        Db::exec(QStringLiteral("UPDATE pedido SET lote = NULL WHERE lote = ?"), {codlote});
        Db::exec(QStringLiteral("UPDATE pedidoitens SET lote = NULL WHERE lote = ?"), {codlote});
        Db::exec(QStringLiteral("DELETE FROM cadlote WHERE codlote = ?"), {codlote});
    });
}

qint64 InsereItemCarregado(int codlote, int codprod, double qtde, double preco)
{
    if (codlote == 0)
        throw RecusaProducao(kSemCarregamento);
    // Tested in whole centavos, not on the raw double: a price of 0.004 rounds to 0 and is
    // refused. The quantity below is likewise tested after Extrato::Milesimos.
    if (!(CentavosDe(preco) > 0))
        throw RecusaProducao(QStringLiteral("Não está informado um valor maior que zero."));
    if (!(Extrato::Milesimos(qtde) > 0))
        throw RecusaProducao(QStringLiteral("Não está informada uma quantidade maior que zero."));
    if (!Db::first(QStringLiteral("SELECT 1 FROM cadprod WHERE codprod = ?"), {codprod}))
        throw RecusaProducao(QStringLiteral("O produto %1 não foi encontrado.").arg(codprod));
    try {
        // The price is stored as it was tested, in whole centavos: 12.344 becomes 1234 and is
        // written as 12.34. The date comes from the database server, the time from Clock.
        return Db::exec(QStringLiteral("INSERT INTO loteitens (CodLote, CodProd, Data, Hora, CodUsuario, Usuario, Qtde, Preco)"
                                       " VALUES (?, ?, CURRENT_DATE, ?, ?, ?, ?, ?)"),
                        {codlote, codprod, Clock::time().toString(QStringLiteral("HH:mm:ss")),
                         Session::CodUsuario.toInt(), Session::NomeUsuario, Extrato::Arredonda(qtde),
                         CentavosDe(preco) / 100.0})
            .lastInsertId()
            .toLongLong();
    } catch (const Db::Error &e) {
        // The table's key decides on duplicates, with no SELECT beforehand, so two workstations
        // loading the same product at once cannot both succeed.
        if (e.isDuplicateKey())
            throw RecusaProducao(kItemJaCarregado);
        throw;
    }
}

bool AlteraQtdeCarregada(qint64 coditem, double qtde)
{
    // Comes before the sign test, so a tiny negative that rounds to zero counts as "unchanged" and
    // is not refused.
    if (Extrato::Milesimos(qtde) == 0)
        return false;
    if (qtde < 0)
        throw RecusaProducao(QStringLiteral("Não está informada uma quantidade maior que zero."));
    return Db::exec(QStringLiteral("UPDATE loteitens SET Qtde = ? WHERE CodItem = ?"), {Extrato::Arredonda(qtde), coditem})
               .numRowsAffected()
           > 0;
}

bool AlteraPrecoCarregado(qint64 coditem, double preco)
{
    // Same order as for the quantity: -0.004 is 0 centavos and returns false, while -0.01 is -1
    // centavo and is refused.
    if (CentavosDe(preco) == 0)
        return false;
    if (preco < 0)
        throw RecusaProducao(QStringLiteral("Não está informado um valor maior que zero."));
    return Db::exec(QStringLiteral("UPDATE loteitens SET Preco = ? WHERE CodItem = ?"), {CentavosDe(preco) / 100.0, coditem})
               .numRowsAffected()
           > 0;
}

// Returns false when no row has this code.
bool ExcluiItemCarregado(qint64 coditem)
{
    return Db::exec(QStringLiteral("DELETE FROM loteitens WHERE CodItem = ?"), {coditem}).numRowsAffected() > 0;
}

QList<LinhaDevolucao> Devolucao(int codlote)
{
    QList<LinhaDevolucao> r;
    // Orders without a load may hold 0 in `lote`, so load 0 must not reach the query.
    if (codlote == 0)
        return r;
    // Sales are summed by product in the subquery before the join, so each loaded row appears once
    // however many orders sold it. The LEFT JOIN keeps products with no sale, with 0 sold. A
    // product sold but not loaded does not appear. The load is bound twice, first for the orders,
    // then for the goods.
    for (const QSqlRecord &rec :
         Db::rows(QStringLiteral("SELECT li.CodProd, c.descricao, IFNULL(v.qt, 0), IFNULL(li.Qtde, 0), IFNULL(li.Preco, 0)"
                                 " FROM loteitens AS li JOIN cadprod AS c ON c.codprod = li.CodProd"
                                 " LEFT JOIN (SELECT pi.codprod, SUM(pi.qt) AS qt FROM pedidoitens AS pi"
                                 "            JOIN pedido AS p ON p.numped = pi.numped WHERE p.lote = ?"
                                 "            GROUP BY pi.codprod) AS v ON v.codprod = li.CodProd"
                                 " WHERE li.CodLote = ? ORDER BY c.descricao, li.CodProd"),
                  {codlote, codlote})) {
        LinhaDevolucao l;
        l.codprod = rec.value(0).toInt();
        l.descricao = rec.value(1).toString();
        l.vendido = Extrato::Arredonda(rec.value(2).toDouble());
        l.carregado = Extrato::Arredonda(rec.value(3).toDouble());
        // Rounded again because subtracting doubles can leave a binary remainder. It is negative
        // when more was sold than loaded: 5 loaded and 6 sold give -1.
        l.devolucao = Extrato::Arredonda(l.carregado - l.vendido);
        l.precoCentavos = CentavosDe(rec.value(4).toDouble());
        // Quantity times centavos, half away from zero: 10 loaded and 7.5 sold leave 2.5, which at
        // 1999 centavos is 4997.5 and becomes 4998.
        l.valorCentavos = std::llround(l.devolucao * static_cast<double>(l.precoCentavos));
        r << l;
    }
    return r;
}
