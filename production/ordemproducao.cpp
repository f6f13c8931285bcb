/*
 * Carries a load's production order through its three states. Generation explodes the load's sales
 * into unfinished goods and raw materials and stores the result under a new order; the start moves
 * stock from those stored rows, without exploding again; the finish reads the load's sales once
 * more and enters the goods. Each step runs in one transaction, locks the row whose state it
 * checks before doing anything else, and refuses by throwing `RecusaProducao`. Raw-material
 * movements go through `ExtratoMP::Lanca`, which keeps counter and ledger together.
 */
#include "ordemproducao.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "shell/session.h"
#include "stock/extrato.h"
#include "stock/retirada.h"
#include "platform/emtransacao.h"

#include <QSet>
#include <QSqlQuery>

const QString kMotivoProducaoComum = QStringLiteral("PRODUÇÃO COMUM DE PRODUTO INACABADO");
const QString kSemInacabado = QStringLiteral("Para esse lote não há produtos inacabado cadastrada nos produtos.");
const QString kSemMateria = QStringLiteral("Para esse lote não há matéria prima cadastrada nos produtos.");
const QString kSemItensFinaliza = QStringLiteral("Não existem itens a serem atualizados");

namespace {

// Times come from the application's clock, while the dates beside them in the statements are the
// database's CURRENT_DATE.
QString hora() { return Clock::time().toString(QStringLiteral("HH:mm:ss")); }

} // namespace

namespace ExtratoMP {

QString codigo(Tipo tipo)
{
    // PR leaves the switch for the final return, so every path gives a code; without a default
    // label the compiler can warn when a new kind has no case.
    switch (tipo) {
    case Tipo::RA: return QStringLiteral("RA");
    case Tipo::MA: return QStringLiteral("MA");
    case Tipo::PR: break;
    }
    return QStringLiteral("PR");
}

qint64 Lanca(const Movimento &m)
{
    if (Extrato::Milesimos(m.qtde) == 0)
        throw RecusaProducao(QStringLiteral("Não está informada uma quantidade diferente de zero."));
    return Db::emTransacao([&] {
        if (m.geracao == Geracao::Primeira) {
            // A null counter counts as 0; without IFNULL the sum would stay null.
            const QSqlQuery q = Db::exec(QStringLiteral("UPDATE cadmateriaprima SET qt = IFNULL(qt, 0) + ? WHERE codmateria = ?"),
                                         {m.qtde, m.codmateria});
            if (q.numRowsAffected() < 1
                && !Db::first(QStringLiteral("SELECT 1 FROM cadmateriaprima WHERE codmateria = ?"), {m.codmateria}))
                throw RecusaProducao(QStringLiteral("A matéria-prima %1 não foi encontrada.").arg(m.codmateria));
        } else {
            try {
                // The stock ledger's 'SO' movement takes the amount going out as a positive
                // number, hence the changed sign: an exit of -2.5 here is passed as 2.5.
                if (m.tipo == Tipo::PR) {
                    // A product: its counters move with their stock-ledger row.
                    Extrato::Movimento e(Extrato::Tipo::SO, m.codmateria, -m.qtde);
                    e.codos = m.codos;
                    Extrato::Lanca(e);
                } else {
                    // A withdrawal or damage row: the counter it moves is the
                    // one the counters' rebuild sums it into.
                    Retirada::MoveEstoque(m.codmateria, m.qtde);
                }
            } catch (const Extrato::Recusa &) {
                // The stock ledger's own refusal becomes a `RecusaProducao`, so callers have one
                // type to handle whichever generation is in use.
                throw RecusaProducao(QStringLiteral("A matéria-prima %1 não foi encontrada.").arg(m.codmateria));
            }
        }
        // The row names the load, not the order: `codos` goes only to the stock ledger entry
        // above. The key must be read from this same query, right after the insert.
        const qint64 chave =
            Db::exec(QStringLiteral("INSERT INTO extratomp (codmateria, qtde, tipomov, lote, codusur, usuario, motivo, dtmov, hrmov)"
                                    " VALUES (?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, ?)"),
                     {m.codmateria, m.qtde, codigo(m.tipo), m.lote, Session::CodUsuario.toInt(), Session::NomeUsuario,
                      m.motivo, hora()})
                .lastInsertId()
                .toLongLong();
        return chave;
    });
}

} // namespace ExtratoMP

// Binding true for the first half of the OR lets every line through, and false leaves the resale
// test to decide. The LEFT JOIN keeps lines whose product is not in `cadprod`, though these fail
// the resale test. Orders with 3 and 5 of one product give a single line of 8.
QList<LinhaVendida> VendasDoLote(int codlote, bool soRevenda)
{
    QList<LinhaVendida> vendas;
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT pi.codprod, SUM(pi.qt) FROM pedidoitens AS pi"
                                 " JOIN pedido AS p ON p.numped = pi.numped"
                                 " LEFT JOIN cadprod AS c ON c.codprod = pi.codprod"
                                 " WHERE p.lote = ? AND (? OR c.revenda = 'S') GROUP BY pi.codprod ORDER BY pi.codprod"),
                  {codlote, !soRevenda}))
        vendas << LinhaVendida{r.value(0).toInt(), r.value(1).toDouble()};
    return vendas;
}

ExplosaoCarga ExplosaoDoLote(Geracao g, int codlote, bool aproveitaEstoque)
{
    const QList<LinhaVendida> vendas = VendasDoLote(codlote);
    QList<int> produtos;
    for (const LinhaVendida &v : vendas)
        produtos << v.codprod;
    Estruturas e = LeEstruturas(g, produtos);
    if (aproveitaEstoque) {
        // Units already taken by orders generated and not yet started are
        // not in stock for another order.
        QMap<int, double> reservado;
        // Only status 'A' counts: once `IniciaOS` has run, those units have left the counter, and
        // subtracting them here would take them off twice.
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT i.codprodi, SUM(i.qt) FROM itensosestoque AS i"
                                                           " JOIN cados AS o ON o.codos = i.codos WHERE o.status = 'A'"
                                                           " GROUP BY i.codprodi")))
            reservado.insert(r.value(0).toInt(), r.value(1).toDouble());
        // With 10 in stock and 4 reserved, 6 remain for this load; an unfinished product with no
        // reservation loses nothing.
        for (LinhaFinal &f : e.finais)
            f.estoque -= reservado.value(f.codprodi, 0.0);
    }
    return Explode(vendas, e, aproveitaEstoque);
}

namespace {

// Builds the list for a refusal message, such as "12 - name, 15 - name", with one query a product.
QString nomesDosProdutos(const QList<int> &codigos)
{
    QStringList nomes;
    for (int c : codigos) {
        const QVariant d = Db::scalar(QStringLiteral("SELECT descricao FROM cadprod WHERE codprod = ?"), {c});
        nomes << QStringLiteral("%1 - %2").arg(c).arg(d.toString());
    }
    return nomes.join(QStringLiteral(", "));
}

} // namespace

int GeraOS(Geracao g, int codlote, bool aproveitaEstoque)
{
    return Db::emTransacao([&] {
        // The lock is held until the transaction ends, so a second generation for the same load
        // waits here and then finds the order number already set.
        const auto lote = Db::first(QStringLiteral("SELECT IFNULL(codos, 0), dtconclusao FROM cadlote WHERE codlote = ? FOR UPDATE"),
                                    {codlote});
        if (!lote)
            throw RecusaProducao(QStringLiteral("Não há lote selecionado."));
        if (!lote->value(1).isNull())
            throw RecusaProducao(QStringLiteral("Esse lote já está encerrado, portanto, não se pode mais alterar nada nele."));
        if (lote->value(0).toInt() != 0)
            throw RecusaProducao(QStringLiteral("Esse lote já tem uma \"OS\" gerada."));

        // The explosion and its refusals come before the first insert, so a load without usable
        // bills writes nothing.
        const ExplosaoCarga e = ExplosaoDoLote(g, codlote, aproveitaEstoque);
        if (e.inacabados.isEmpty()) {
            QString msg = kSemInacabado;
            if (!e.semEstrutura.isEmpty())
                msg += QStringLiteral("\nProdutos sem estrutura: ") + nomesDosProdutos(e.semEstrutura);
            throw RecusaProducao(msg);
        }
        if (e.materias.isEmpty())
            throw RecusaProducao(kSemMateria);

        // An aggregate without GROUP BY returns one row even for no orders, which is why the
        // result is used without a test. It covers every order of the load, whether or not its
        // products are for resale.
        const auto pedidos = Db::first(QStringLiteral("SELECT COUNT(*), IFNULL(SUM(vlliquido), 0) FROM pedido WHERE lote = ?"),
                                       {codlote});
        const int codos =
            Db::exec(QStringLiteral("INSERT INTO cados (lote, data, hora, qtpedidos, vlliquido, codusur, usuario, status)"
                                    " VALUES (?, CURRENT_DATE, ?, ?, ?, ?, ?, 'A')"),
                     {codlote, hora(), pedidos->value(0).toInt(), pedidos->value(1).toDouble(), Session::CodUsuario.toInt(),
                      Session::NomeUsuario})
                .lastInsertId()
                .toInt();
        for (const NecessidadeInacabado &n : e.inacabados)
            Db::exec(QStringLiteral("INSERT INTO itensosinacabado (codos, codprodi, qt) VALUES (?, ?, ?)"),
                     {codos, n.codprodi, n.qt});
        // This link is what makes the check above refuse a second order for the load.
        Db::exec(QStringLiteral("UPDATE cadlote SET codos = ? WHERE codlote = ?"), {codos, codlote});
        // Quantities are stored as exploded; rounding waits until `IniciaOS` has the sum for each
        // material.
        for (auto it = e.materias.constBegin(); it != e.materias.constEnd(); ++it)
            Db::exec(QStringLiteral("INSERT INTO itensos (codos, codmateriaprima, qt) VALUES (?, ?, ?)"),
                     {codos, it.key(), it.value()});
        // No stock moves yet. While the order is in 'A', these rows act as the reservation that
        // `ExplosaoDoLote` subtracts for other loads.
        for (auto it = e.aproveitados.constBegin(); it != e.aproveitados.constEnd(); ++it)
            Db::exec(QStringLiteral("INSERT INTO itensosestoque (codos, codprodi, qt) VALUES (?, ?, ?)"),
                     {codos, it.key(), it.value()});
        return codos;
    });
}

// `g` must be the generation the order was generated with, because the stored codes are looked up
// in that generation's tables.
int IniciaOS(Geracao g, int codos)
{
    return Db::emTransacao([&] {
        const auto os = Db::first(QStringLiteral("SELECT lote, status FROM cados WHERE codos = ? FOR UPDATE"), {codos});
        if (!os)
            throw RecusaProducao(QStringLiteral("Não existe OS selecionada."));
        if (os->value(1).toString() != QLatin1String("A"))
            throw RecusaProducao(QStringLiteral("Esta \"OS\" já foi iniciada."));
        const int lote = os->value(0).toInt();
        int escritos = 0;
        // Each raw material once, its whole need for the order rounded once to
        // the counter's thousandths: what the counter moves is what both ledgers
        // record.
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codmateriaprima, SUM(qt) FROM itensos WHERE codos = ?"
                                                           " GROUP BY codmateriaprima ORDER BY codmateriaprima"),
                                            {codos})) {
            // Rounding follows the sum: three needs of 0.0004 make 0.0012 and move 0.001, while
            // rounded one by one they would move nothing.
            const double qt = Extrato::Arredonda(r.value(1).toDouble());
            // `Lanca` refuses a zero quantity, so without this skip one negligible material would
            // stop the whole order from starting.
            if (Extrato::Milesimos(qt) == 0)
                continue;
            ExtratoMP::Movimento m;
            m.geracao = g;
            m.codmateria = r.value(0).toInt();
            m.qtde = -qt;
            m.tipo = ExtratoMP::Tipo::PR;
            m.lote = lote;
            m.codos = codos;
            m.motivo = kMotivoProducaoComum;
            ExtratoMP::Lanca(m);
            ++escritos;
        }
        // The unfinished goods already built that the order uses instead of
        // raw material leave their stock now, so no other order counts them.
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codprodi, qt FROM itensosestoque WHERE codos = ?"
                                                           " ORDER BY codprodi"),
                                            {codos})) {
            const double qt = Extrato::Arredonda(r.value(1).toDouble());
            if (Extrato::Milesimos(qt) == 0)
                continue;
            if (g == Geracao::Atual) {
                // The quantity is positive although the goods leave; the 'UO' kind carries the
                // direction.
                Extrato::Movimento e(Extrato::Tipo::UO, r.value(0).toInt(), qt);
                e.codos = codos;
                Extrato::Lanca(e);
            } else {
                // The first generation's unfinished goods are a register of
                // their own with a counter and no ledger.
                Db::exec(QStringLiteral("UPDATE cadprodinacabado SET qt = IFNULL(qt, 0) - ? WHERE codprodi = ?"),
                         {qt, r.value(0).toInt()});
            }
            ++escritos;
        }
        Db::exec(QStringLiteral("UPDATE cados SET status = 'P', codusurinicio = ?, usuarioinicio = ?, dtinicio = CURRENT_DATE,"
                                " horainicio = ? WHERE codos = ? AND status = 'A'"),
                 {Session::CodUsuario.toInt(), Session::NomeUsuario, hora(), codos});
        // Counts raw materials and unfinished goods together, without the skipped zeros, so an
        // order can start and still return 0.
        return escritos;
    });
}

int FinalizaOS(int codos)
{
    return Db::emTransacao([&] {
        const auto os = Db::first(QStringLiteral("SELECT lote, status FROM cados WHERE codos = ? FOR UPDATE"), {codos});
        if (!os)
            throw RecusaProducao(QStringLiteral("Não há \"OS\" selecionada."));
        if (os->value(1).toString() != QLatin1String("P"))
            throw RecusaProducao(QStringLiteral("Esta \"OS\" não está iniciada."));
        // Passing false takes every ordered product, including those not for resale that the
        // explosion left out. The lines come from the load as it is now, not from rows stored with
        // the order.
        const QList<LinhaVendida> linhas = VendasDoLote(os->value(0).toInt(), false);
        if (linhas.isEmpty())
            throw RecusaProducao(kSemItensFinaliza);
        for (const LinhaVendida &l : linhas) {
            const int codprod = l.codprod;
            const double qt = Extrato::Arredonda(l.qt);
            // A quantity that rounds to zero makes no stock entry, yet its `movitens` row is still
            // written and the product still counts in the result.
            if (Extrato::Milesimos(qt) != 0) {
                Extrato::Movimento e(Extrato::Tipo::EO, codprod, qt);
                e.codos = codos;
                Extrato::Lanca(e);
            }
            Db::exec(QStringLiteral("INSERT INTO movitens (dtmov, hrmov, codprod, qt, tipo, codos, codusur, usuario)"
                                    " VALUES (CURRENT_DATE, ?, ?, ?, 'OS', ?, ?, ?)"),
                     {hora(), codprod, qt, codos, Session::CodUsuario.toInt(), Session::NomeUsuario});
        }
        // The state changes last, after all goods have entered; from then on the check for 'P'
        // refuses a second finish, which would enter them again.
        Db::exec(QStringLiteral("UPDATE cados SET status = 'F', horafim = ?, dtfim = CURRENT_DATE, codusuariofim = ?,"
                                " usuariofim = ? WHERE codos = ?"),
                 {hora(), Session::CodUsuario.toInt(), Session::NomeUsuario, codos});
        return linhas.size();
    });
}
