/*
 * Lists the commissions not yet paid to sellers, pays them, and changes the percentage or amount
 * of an order's or item's commission. Three schemes share one path: partes gives tables and
 * conditions, filtroVendedor adds the seller and the bound values, and the same pieces serve the
 * lists, the locked check and the stamping. A seller's count, commission and sum of keys, taken
 * when the list is read, are what PagaComissao compares with the rows before it writes. A stamped
 * payment date takes a row off its scheme's list and closes it to later changes of commission.
 */
#include "comissoes.h"

#include "banking/recusa.h"
#include "payables/titulospagar.h"
#include "platform/emtransacao.h"
#include "platform/travanomeada.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "shell/session.h"
#include "till/planocaixa.h"

#include <QSqlQuery>
#include <algorithm>

namespace {

// Commission payments of a schema take turns: the order scheme's payment
// also stamps lines that a billed-item payment locks, in another order, so
// two at once could deadlock instead of one waiting for the other.
class VezDePagar
{
public:
    explicit VezDePagar(QSqlDatabase db) : m_trava(db, QStringLiteral("comissao"), 30)
    {
        if (!m_trava.obtida())
            throw Recusa(QStringLiteral("Outra estação está pagando comissões agora. Nada foi gravado: tente de novo."));
    }

private:
    Db::TravaNomeada m_trava;
};

} // namespace

// Adds up lines already read into one entry per seller, with the same fields
// LeVendedoresComComissao gets from the database, so either result can be handed to PagaComissao.
// The seller's names and CPF come from the first line met.
QList<ComissaoVendedor> AgrupaPorVendedor(const QList<LinhaComissao> &linhas)
{
    QList<ComissaoVendedor> out;
    // Maps codfunc to a position in `out`, not to a pointer, because appending to the list may
    // move its elements.
    QHash<int, int> indice;
    for (const LinhaComissao &l : linhas) {
        auto it = indice.constFind(l.codfunc);
        if (it == indice.constEnd()) {
            ComissaoVendedor v;
            v.codfunc = l.codfunc;
            v.nome = l.nome;
            v.nomeCompleto = l.nomeCompleto;
            v.cpf = l.cpf;
            // The size is taken before the append, so it is the position the new entry is about to
            // get.
            it = indice.insert(l.codfunc, int(out.size()));
            out << v;
        }
        ComissaoVendedor &v = out[*it];
        ++v.quantidade;
        v.vendaCentavos = SomaCentavosChecada(v.vendaCentavos, Centavos(l.venda));
        v.comissaoCentavos = SomaCentavosChecada(v.comissaoCentavos, Centavos(l.comissao));
        // The sum of the keys tells one set of rows from another with the same count and amount;
        // PagaComissao compares it.
        v.somaChaves += l.chave;
    }
    // Sellers who share a name are told apart by codfunc, so their order does not depend on the
    // order of the lines.
    std::stable_sort(out.begin(), out.end(), [](const ComissaoVendedor &a, const ComissaoVendedor &b) {
        return a.nome == b.nome ? a.codfunc < b.codfunc : a.nome < b.nome;
    });
    return out;
}

namespace {

// A scheme's tables (its own, then `juncoes`) and its own conditions. The
// schemes are independent: none looks at another's stamps, so a sale's
// commission may be listed (and paid) by more than one of them; the shop
// chooses the scheme it pays by.
struct PartesEsquema
{
    QString tabelas;
    QString condicoes;
};

// The aliases set here (p, c, f, i, r) are the ones colunas, colunaCarimbo, filtroVendedor and the
// callers' SQL count on. `juncoes` goes after the scheme's own tables, so it must start with a
// space and may refer to those aliases. The inner joins leave out rows whose seller, or for orders
// whose client, is not registered.
PartesEsquema partes(Esquema e, const QString &juncoes)
{
    switch (e) {
    case Esquema::Pedidos:
        return {QStringLiteral("pedido p JOIN cadcliente c ON c.codcli = p.codcli JOIN cadfunc f ON f.codfunc = p.codfunc")
                    + juncoes,
                QStringLiteral(" WHERE p.situacao = 'C' AND p.DtPagComissInicialVendedor IS NULL")};
    case Esquema::ItensFaturados:
        // The two placeholders of the period come before anything the filter adds, so the start
        // and end dates must be the first of these values. The scheme by instalments keeps the
        // same order.
        return {QStringLiteral("pedidoitens i JOIN cadfunc f ON f.codfunc = i.codfunc JOIN pedido p ON p.numped = i.numped")
                    + juncoes,
                QStringLiteral(" WHERE p.dtfatura IS NOT NULL AND p.dtfatura BETWEEN ? AND ?"
                               " AND i.dtpagcomissao IS NULL")};
    case Esquema::Parcelas:
        return {QStringLiteral("contasreceber r JOIN cadfunc f ON f.codfunc = r.CodVendedor") + juncoes,
                QStringLiteral(" WHERE r.parcela > 0 AND r.dtquitacao BETWEEN ? AND ? AND r.DTPAGCOMISSAO IS NULL")};
    }
    return {};
}

// The payment date column each scheme stamps on its own rows.
QString colunaCarimbo(Esquema e)
{
    switch (e) {
    case Esquema::Pedidos:
        return QStringLiteral("p.DtPagComissInicialVendedor");
    case Esquema::ItensFaturados:
        return QStringLiteral("i.dtpagcomissao");
    case Esquema::Parcelas:
        return QStringLiteral("r.DTPAGCOMISSAO");
    }
    return {};
}

// The filter and bound values of one seller's (or everyone's) unpaid rows.
QString filtroVendedor(Esquema e, const std::optional<Periodo> &periodo, std::optional<int> codfunc,
                       QVariantList &valores)
{
    // The dates are appended before the seller's code to match the order of the placeholders in
    // the statement. `periodo` is read without a test, so callers must have turned away a missing
    // period for the two schemes that need one.
    if (e != Esquema::Pedidos)
        valores << periodo->inicio << periodo->fim;
    // Without a seller the filter is empty and the rows of all sellers match.
    if (!codfunc)
        return {};
    valores << *codfunc;
    switch (e) {
    case Esquema::Pedidos:
        return QStringLiteral(" AND p.codfunc = ?");
    case Esquema::ItensFaturados:
        return QStringLiteral(" AND i.codfunc = ?");
    case Esquema::Parcelas:
        return QStringLiteral(" AND r.CodVendedor = ?");
    }
    return {};
}

// A scheme's key, seller, sale and commission columns.
struct ColunasEsquema
{
    QString chave;
    QString vendedor;
    QString nome;
    QString venda;
    QString comissao;
};

ColunasEsquema colunas(Esquema e)
{
    switch (e) {
    case Esquema::Pedidos:
        return {QStringLiteral("p.numped"), QStringLiteral("p.codfunc"), QStringLiteral("IFNULL(f.Apelido, f.nome)"),
                QStringLiteral("p.vlliquido"), QStringLiteral("p.vlcomissao")};
    case Esquema::ItensFaturados:
        return {QStringLiteral("i.coditem"), QStringLiteral("i.codfunc"), QStringLiteral("f.nome"),
                QStringLiteral("i.vlliq"), QStringLiteral("i.vlcomissao")};
    case Esquema::Parcelas:
        return {QStringLiteral("r.codrec"), QStringLiteral("r.CodVendedor"), QStringLiteral("IFNULL(f.Apelido, f.nome)"),
                QStringLiteral("r.vlliq"), QStringLiteral("r.VLCOMISSAO")};
    }
    return {};
}

// The key and commission (in centavos) of a scheme's rows, in that order.
QString chaveEComissao(Esquema e)
{
    const ColunasEsquema c = colunas(e);
    return c.chave + QStringLiteral(", ") + Db::centavosDaLinha(c.comissao);
}

} // namespace

// Joins the pieces in the order the placeholders are bound: one inside `colunas` or `juncoes`
// needs its value ahead of the period's dates and the seller's code. `filtro` continues a WHERE
// that is already open, so it must start with " AND".
QString SqlComissoesNaoPagas(Esquema e, const QString &colunas, const QString &juncoes, const QString &filtro)
{
    const PartesEsquema pe = partes(e, juncoes);
    return QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM ") + pe.tabelas + pe.condicoes + filtro;
}

QList<LinhaComissao> LeComissoesNaoPagas(Esquema e, const std::optional<Periodo> &periodo, std::optional<int> codfunc,
                                         QSqlDatabase db, bool trava)
{
    // The three lists keep the same seven columns in the same order, because the loop below reads
    // them by position. A column added to one scheme must be added to the others at the same
    // place.
    QString colunas;
    switch (e) {
    case Esquema::Pedidos:
        colunas = QStringLiteral("p.numped chave, p.codfunc, IFNULL(f.Apelido, f.nome) nome, f.nome nomecompleto, f.cpf,"
                                 " p.vlliquido venda, p.vlcomissao comissao");
        break;
    case Esquema::ItensFaturados:
        colunas = QStringLiteral("i.coditem chave, i.codfunc, f.nome nome, f.nome nomecompleto, f.cpf,"
                                 " i.vlliq venda, i.vlcomissao comissao");
        break;
    case Esquema::Parcelas:
        colunas = QStringLiteral("r.codrec chave, r.CodVendedor codfunc, IFNULL(f.Apelido, f.nome) nome,"
                                 " f.nome nomecompleto, f.cpf, r.vlliq venda, r.VLCOMISSAO comissao");
        break;
    }
    // This return also guards filtroVendedor, which reads the period without testing it.
    if (e != Esquema::Pedidos && !periodo)
        return {};
    QVariantList valores;
    const QString filtro = filtroVendedor(e, periodo, codfunc, valores);
    QString sql = SqlComissoesNaoPagas(e, colunas, {}, filtro);
    // The locks last until the caller's transaction ends, so `trava` is of use only to a caller
    // that has one open.
    if (trava)
        sql += QStringLiteral(" FOR UPDATE");
    QList<LinhaComissao> out;
    QSqlQuery q = Db::exec(sql, valores, db);
    while (q.next()) {
        LinhaComissao l;
        l.chave = q.value(0).toLongLong();
        l.codfunc = q.value(1).toInt();
        l.nome = q.value(2).toString();
        l.nomeCompleto = q.value(3).toString();
        l.cpf = q.value(4).toString();
        l.venda = q.value(5).toDouble();
        l.comissao = q.value(6).toDouble();
        out << l;
    }
    return out;
}

QList<ComissaoVendedor> LeVendedoresComComissao(Esquema e, const std::optional<Periodo> &periodo, QSqlDatabase db)
{
    if (e != Esquema::Pedidos && !periodo)
        return {};
    const ColunasEsquema c = colunas(e);
    QVariantList valores;
    const QString filtro = filtroVendedor(e, periodo, std::nullopt, valores);
    // One row per seller, worked out by the database. The names and CPF go through MIN because
    // they are not in the GROUP BY; they come from the one cadfunc row of the seller, so MIN just
    // picks that value. The count and the three sums are read below by position.
    const QString sql = SqlComissoesNaoPagas(
                            e,
                            c.vendedor + QStringLiteral(", MIN(") + c.nome + QStringLiteral(") nome, MIN(f.nome), MIN(f.cpf),"
                                                                              " COUNT(*), ")
                                + Db::somaCentavos(c.venda) + QStringLiteral(", ") + Db::somaCentavos(c.comissao)
                                + QStringLiteral(", SUM(") + c.chave + QStringLiteral(")"),
                            {}, filtro)
        + QStringLiteral(" GROUP BY ") + c.vendedor;
    QList<ComissaoVendedor> out;
    QSqlQuery q = Db::exec(sql, valores, db);
    while (q.next()) {
        ComissaoVendedor v;
        v.codfunc = q.value(0).toInt();
        v.nome = q.value(1).toString();
        v.nomeCompleto = q.value(2).toString();
        v.cpf = q.value(3).toString();
        v.quantidade = q.value(4).toInt();
        v.vendaCentavos = Db::centavos(q.value(5));
        v.comissaoCentavos = Db::centavos(q.value(6));
        v.somaChaves = q.value(7).toLongLong();
        out << v;
    }
    // Sorted here by the same rule as AgrupaPorVendedor, so both ways of building the list show
    // the sellers in one order, whatever the database's collation.
    std::stable_sort(out.begin(), out.end(), [](const ComissaoVendedor &a, const ComissaoVendedor &b) {
        return a.nome == b.nome ? a.codfunc < b.codfunc : a.nome < b.nome;
    });
    return out;
}

QString HistoricoComissao(const QString &nome)
{
    return QStringLiteral("Lançamento ref. comissão de ") + nome;
}

QString MensagemComissaoAlterada()
{
    return QStringLiteral("As comissões deste vendedor mudaram depois da pesquisa (pagas ou alteradas em outra"
                          " estação). Nada foi gravado: pesquise de novo e confira antes de pagar.");
}

// Pays what the person saw, not what happens to be unpaid now: the rows are read again under lock
// and must still match `mostrada`. The payable and the stamps go in one transaction, and the key
// of the payable is returned.
qint64 PagaComissao(Esquema e, const ComissaoVendedor &mostrada, const std::optional<Periodo> &periodo,
                    QSqlDatabase db)
{
    if (mostrada.codfunc <= 0
        || !Db::scalar(QStringLiteral("SELECT 1 FROM cadfunc WHERE codfunc = ?"), {mostrada.codfunc}, db).isValid())
        throw Recusa(QStringLiteral("Vendedor não encontrado. Nada foi gravado."));
    // A total of 0 is paid (a payable of 0 takes the rows off the list); a
    // negative one is no commission to pay.
    if (mostrada.comissaoCentavos < 0)
        throw Recusa(QStringLiteral("Este vendedor tem comissão negativa a pagar. Nada foi gravado."));
    if (e != Esquema::Pedidos && !periodo)
        throw Recusa(QStringLiteral("Informe o período. Nada foi gravado."));
    // On a conflict with another writer the whole payment runs again from
    // its turn: it reads the rows again and refuses if they were paid.
    return Db::emTransacao(db, [&] {
        // The turn is taken before any row is locked, since waiting for it with rows already held
        // would bring back the deadlock it prevents.
        VezDePagar vez(db);
        // A missing row or a NULL column reads as 0, which the test of `conta` below refuses
        // before anything is written.
        const int conta = Db::scalar(QStringLiteral("SELECT contacomissao FROM cadparametos ORDER BY codempresa LIMIT 1"),
                                     {}, db)
                              .toInt();
        // Under lock, only what the check needs: each row's key and commission.
        QVariantList valores;
        const QString filtro = filtroVendedor(e, periodo, mostrada.codfunc, valores);
        const PartesEsquema pe = partes(e, {});
        int quantidade = 0;
        qint64 comissao = 0, somaChaves = 0;
        {
            // The inner block ends the query before the next statements run on the same
            // connection; the locks stay until the transaction ends.
            QSqlQuery q = Db::exec(QStringLiteral("SELECT ") + chaveEComissao(e) + QStringLiteral(" FROM ") + pe.tabelas
                                       + pe.condicoes + filtro + QStringLiteral(" FOR UPDATE"),
                                   valores, db);
            while (q.next()) {
                ++quantidade;
                somaChaves += q.value(0).toLongLong();
                comissao = SomaCentavosChecada(comissao, Db::centavos(q.value(1)));
            }
        }
        // Say orders 10 and 20 were shown, 5,00 each: count 2, 1000 centavos, keys 30. If another
        // station pays 20 and confirms order 25, also 5,00, the count and amount still match but
        // the keys add up to 35, and the payment is refused. A count of 0 is refused even if 0 was
        // shown.
        if (quantidade == 0 || quantidade != mostrada.quantidade || comissao != mostrada.comissaoCentavos
            || somaChaves != mostrada.somaChaves)
            throw Recusa(MensagemComissaoAlterada());

        if (conta <= 0
            || !Db::scalar(QStringLiteral("SELECT 1 FROM cadcontagerencial WHERE codconta = ?"), {conta}, db).isValid())
            throw Recusa(QStringLiteral("A conta gerencial de comissão dos parâmetros não existe: informe a \"Conta de comissão:\" "
                                        "em Empresa > Cadastro de Parâmetros, aba \"Parâmetros Gerais\". Nada foi gravado."));
        TituloPago t;
        t.codfunc = mostrada.codfunc;
        t.codconta = conta;
        t.dtvencimento = Db::scalar(QStringLiteral("SELECT CURRENT_DATE"), {}, db).toDate();   // paid today, by the server
        // The amount shown can be used because the check above found it equal to the locked rows'
        // sum; 12345 centavos become 123,45.
        t.valor = double(mostrada.comissaoCentavos) / 100.0;
        t.aceitaZero = true;
        t.historico = HistoricoComissao(
            !mostrada.nome.isEmpty()
                ? mostrada.nome
                : Db::scalar(QStringLiteral("SELECT IFNULL(Apelido, nome) FROM cadfunc WHERE codfunc = ?"), {mostrada.codfunc}, db)
                      .toString());
        const qint64 coddebito = LancaTituloPago(t, db);

        // The rows read above are locked (with the ranges), so the same
        // conditions stamp exactly them, in one statement; a different count
        // refuses all.
        const int carimbadas = Db::exec(QStringLiteral("UPDATE ") + pe.tabelas + QStringLiteral(" SET ") + colunaCarimbo(e)
                                            + QStringLiteral(" = CURRENT_DATE") + pe.condicoes + filtro,
                                        valores, db)
                                   .numRowsAffected();
        // Each row stamped goes from NULL to a date, so it counts as changed, and the number
        // affected must equal the rows counted under lock.
        if (carimbadas != quantidade)
            throw Recusa(MensagemComissaoAlterada());
        if (e == Esquema::Pedidos) {
            // The seller's own unpaid lines of confirmed orders, whoever sold
            // the order, are paid with the orders: the line's seller decides,
            // so another seller's line in these orders stays unpaid.
            Db::exec(QStringLiteral("UPDATE pedidoitens i JOIN pedido p ON p.numped = i.numped"
                                    " SET i.dtpagcomissao = CURRENT_DATE"
                                    " WHERE i.codfunc = ? AND i.dtpagcomissao IS NULL AND p.situacao = 'C'"),
                     {mostrada.codfunc}, db);
        }
        return coddebito;
    });
}

// Takes 0 and 100 as valid ends. An empty box is refused instead of being read as 0, which would
// wipe out a commission by oversight.
double LePercentualComissao(const QString &texto)
{
    const LeituraNumero lido = LeMedida(texto, QStringLiteral("Comissão"), 2);
    if (!lido.ok)
        throw Recusa(lido.mensagem);
    if (lido.vazio)
        throw Recusa(QStringLiteral("Valor informado inválido"));
    const double p = lido.valor;
    if (p < 0 || p > 100)
        throw Recusa(QStringLiteral("O percentual de comissão deve estar entre 0 e 100."));
    return p;
}

// `base` is in reais and `percentual` in percent: 150,00 at 2,5 gives 3,75, returned as 375.
qint64 ComissaoCentavos(double base, double percentual)
{
    return Centavos(base * percentual / 100.0);
}

double PercentualDoPedido(double comissao, double vlliquido)
{
    // Tested in centavos, so a net value that comes to 0 centavos gives 0 instead of a huge
    // percentage. Otherwise 7,50 on 300,00 gives 2,5.
    if (Centavos(vlliquido) == 0)
        return 0;
    return comissao * 100.0 / vlliquido;
}

// Sets the order's own percentage and amount and leaves its items' commissions as they are. The
// unpaid condition sits in the locking read, so a payment cannot stamp the order between the check
// and the write, and a paid order and a missing one both come back as no row.
void AlteraComissaoPedido(qint64 numped, double percentual, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        const auto r = Db::first(QStringLiteral("SELECT vlliquido FROM pedido WHERE numped = ?"
                                                " AND DtPagComissInicialVendedor IS NULL FOR UPDATE"),
                                 {numped}, db);
        if (!r)
            throw Recusa(QStringLiteral("A comissão deste pedido já foi paga (ou o pedido não existe). Nada foi gravado."));
        const qint64 c = ComissaoCentavos(r->value(0).toDouble(), percentual);
        Db::exec(QStringLiteral("UPDATE pedido SET PercComiss = ?, vlcomissao = ? WHERE numped = ?"),
                 {percentual, double(c) / 100.0, numped}, db);
    });
}

namespace {

// Writes the line's commission at p percent, rounded to the centavo (an
// amount); gives it as computed, before rounding.
double alteraItem(qint64 coditem, double percentual, QSqlDatabase db)
{
    // Locks the line while it is still unpaid, so the caller must have a transaction open. For
    // 33,33 at 2,5 it stores 0,83 and returns 0,83325, which AlteraComissaoItemEPedido needs for
    // the order's percentage.
    const auto r = Db::first(QStringLiteral("SELECT vlliq FROM pedidoitens WHERE coditem = ? AND dtpagcomissao IS NULL"
                                            " FOR UPDATE"),
                             {coditem}, db);
    if (!r)
        throw Recusa(QStringLiteral("A comissão deste item já foi paga (ou o item não existe). Nada foi gravado."));
    const double calculada = r->value(0).toDouble() * percentual / 100.0;
    const qint64 c = ComissaoCentavos(r->value(0).toDouble(), percentual);
    Db::exec(QStringLiteral("UPDATE pedidoitens SET vlcomissao = ? WHERE coditem = ?"), {double(c) / 100.0, coditem}, db);
    return calculada;
}

} // namespace

// Changes the item alone; the order's PercComiss and vlcomissao keep their values.
void AlteraComissaoItem(qint64 coditem, double percentual, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        alteraItem(coditem, percentual, db);
    });
}

void AlteraComissaoItemEPedido(qint64 coditem, double percentual, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        const QVariant numped = Db::scalar(QStringLiteral("SELECT numped FROM pedidoitens WHERE coditem = ?"), {coditem}, db);
        // Locking the order before its item makes two changes to items of one order wait for each
        // other, so the later sum includes both. If the item does not exist, no numped was found
        // and this read gives no row, so it is refused here.
        const auto pedido = Db::first(QStringLiteral("SELECT vlliquido FROM pedido WHERE numped = ?"
                                                     " AND DtPagComissInicialVendedor IS NULL FOR UPDATE"),
                                      {numped}, db);
        if (!pedido)
            throw Recusa(QStringLiteral("A comissão deste pedido já foi paga (ou o pedido não existe). Nada foi gravado."));
        // Must run before the sum, which reads the lines back from the table and has to find the
        // new amount there.
        const double calculada = alteraItem(coditem, percentual, db);
        // The order's commission is an amount: the sum of its lines' as
        // written (in centavos). Its percentage is not money: it follows the
        // lines' commissions as computed, the changed line's before it was
        // rounded to the centavo.
        qint64 soma = 0;
        // With a single line of 33,33 changed to 2,5%, `soma` is 83 centavos but `comissao` is
        // 0,83325, so the order shows 2,5%; the stored 0,83 would have given 2,4902%.
        double comissao = 0;
        for (const QSqlRecord &l : Db::rows(
                 QStringLiteral("SELECT coditem, vlcomissao FROM pedidoitens WHERE numped = ?"), {numped}, db)) {
            soma = SomaCentavosChecada(soma, Centavos(l.value(1).toDouble()));
            comissao += l.value(0).toLongLong() == coditem ? calculada : l.value(1).toDouble();
        }
        // An overflow comes back as a marker value, not as an exception, so it must be tested
        // before the amount is stored.
        if (soma == kCentavosForaDoAlcance)
            throw Recusa(QStringLiteral("A comissão deste pedido passa do que o banco de dados guarda. Nada foi gravado."));
        Db::exec(QStringLiteral("UPDATE pedido SET PercComiss = ?, vlcomissao = ? WHERE numped = ?"),
                 {PercentualDoPedido(comissao, pedido->value(0).toDouble()), double(soma) / 100.0, numped}, db);
    });
}

// The condition on 'P' is part of the UPDATE, so when two stations confirm the same order only one
// changes the row and gets true; the other, like a call for an unknown order, gets false. Once at
// 'C' the order enters the list of the scheme by orders.
bool ConfirmaPedido(qint64 numped, const QDate &dtcaixa, QSqlDatabase db)
{
    return Db::exec(QStringLiteral("UPDATE pedido SET situacao = 'C', UsurConf = ?, dtcaixa = ?"
                                   " WHERE numped = ? AND situacao = 'P'"),
                    {Session::CodUsuario, dtcaixa, numped}, db)
               .numRowsAffected()
        == 1;
}

// Undoes ConfirmaPedido, but only while the commission of the order is unpaid: otherwise a paid
// commission would be left on a pending order. False means that nothing changed.
bool VoltaPedidoPendente(qint64 numped, QSqlDatabase db)
{
    return Db::exec(QStringLiteral("UPDATE pedido SET situacao = 'P', UsurConf = NULL, dtcaixa = NULL"
                                   " WHERE numped = ? AND situacao = 'C' AND DtPagComissInicialVendedor IS NULL"),
                    {numped}, db)
               .numRowsAffected()
        == 1;
}
