/*
 * Builds the statements of the order consultation and carries out the two changes it allows,
 * deleting an order and turning a quote into a sale. Condicoes turns the filter into the shared
 * FROM and WHERE with its bound values; the list and the total each put their own SELECT in front,
 * so both speak of the same orders. Each change runs in one transaction and reports a refusal by
 * throwing RecusaPedido. The labels and the check of the user's right to alter quotes stand apart
 * from these.
 */
#include "consultapedidos.h"

#include "estoquepedido.h"
#include "pedidovenda.h"
#include "totalpedido.h"

#include "stock/extrato.h"
#include "till/faturamento.h"

#include "platform/like.h"
#include "platform/numbers.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The conditions every statement of the consultation shares.
SqlConsulta Condicoes(const FiltroConsulta &f)
{
    SqlConsulta c;
    QString &s = c.sql;
    // The text opens with a space and FROM so a SELECT list can go in front, and the fixed first
    // condition lets every later one start with AND. The inner join drops an order whose customer
    // row is missing, from list and total alike.
    s = QStringLiteral(" FROM pedido JOIN cadcliente ON cadcliente.codcli = pedido.codcli"
                       " WHERE pedido.Estatistica = 'S'");
    switch (f.faturamento) {
    case FiltroConsulta::Faturamento::Faturados: s += QStringLiteral(" AND pedido.dtfatura IS NOT NULL"); break;
    case FiltroConsulta::Faturamento::NaoFaturados: s += QStringLiteral(" AND pedido.dtfatura IS NULL"); break;
    case FiltroConsulta::Faturamento::Todos: break;
    }
    switch (f.tipo) {
    case FiltroConsulta::Tipo::Interno: s += QStringLiteral(" AND pedido.tipopedido = 'I'"); break;
    case FiltroConsulta::Tipo::Externo: s += QStringLiteral(" AND pedido.tipopedido = 'E'"); break;
    case FiltroConsulta::Tipo::PreVenda: s += QStringLiteral(" AND pedido.tipopedido = 'P'"); break;
    case FiltroConsulta::Tipo::Todos: break;
    }
    // No seller chosen adds no condition. Wherever a ? is added, its value must be appended at the
    // same point, because values are bound by position.
    if (f.vendedor) {
        s += QStringLiteral(" AND pedido.codfunc = ?");
        c.valores.append(*f.vendedor);
    }
    switch (f.operacao) {
    case FiltroConsulta::Operacao::Orcamento: s += QStringLiteral(" AND pedido.status = 'O'"); break;
    case FiltroConsulta::Operacao::Venda: s += QStringLiteral(" AND pedido.status = 'V'"); break;
    case FiltroConsulta::Operacao::Servico: s += QStringLiteral(" AND pedido.status = 'S'"); break;
    // Unlike the other filters' open choices, this one still adds a condition: an order with any
    // status besides these three stays out.
    case FiltroConsulta::Operacao::Todos: s += QStringLiteral(" AND pedido.status IN ('V', 'O', 'S')"); break;
    }
    switch (f.bruto) {
    case FiltroConsulta::Bruto::Bruto: s += QStringLiteral(" AND pedido.VENDABRUTO = 'S'"); break;
    // An order with a null VENDABRUTO matches neither this choice nor the one above; it shows up
    // only under Todas.
    case FiltroConsulta::Bruto::NaoBruto: s += QStringLiteral(" AND pedido.VENDABRUTO = 'N'"); break;
    case FiltroConsulta::Bruto::Todas: break;
    }
    switch (f.texto) {
    case FiltroConsulta::Texto::Cliente:
        s += QStringLiteral(" AND cadcliente.cliente LIKE ?") + QLatin1String(kLikeEscape);
        c.valores.append(PadraoPrefixo(f.digitado));
        break;
    case FiltroConsulta::Texto::Fantasia:
        s += QStringLiteral(" AND cadcliente.fantasia LIKE ?") + QLatin1String(kLikeEscape);
        c.valores.append(PadraoPrefixo(f.digitado));
        break;
    case FiltroConsulta::Texto::Pedido: {
        // The order number as typed; nothing typed (or no number) finds nothing.
        bool ok = false;
        const qint64 numped = ParseInteiro(f.digitado, &ok);
        s += QStringLiteral(" AND pedido.numped = ?");
        // The -1 keeps one value for the ? when the text is no number, and relies on no order
        // having that number.
        c.valores.append(ok ? numped : qint64(-1));
        break;
    }
    }
    // Both ends count: the same date in de and ate gives that one day, and a de later than ate
    // gives nothing.
    s += QStringLiteral(" AND pedido.dtpedido BETWEEN ? AND ?");
    c.valores.append(f.de);
    c.valores.append(f.ate);
    return c;
}

} // namespace

SqlConsulta SqlListaPedidos(const FiltroConsulta &f, int limite, int deslocamento)
{
    SqlConsulta c = Condicoes(f);
    // Both orderings include numped, so orders of the same day and customer keep a fixed place and
    // do not move between pages. A search by customer name sorts by order number first, the other
    // searches by date.
    c.sql = QStringLiteral("SELECT pedido.numped, pedido.dtpedido, cadcliente.codcli, pedido.VENDABRUTO,"
                           " cadcliente.cliente, cadcliente.fantasia, pedido.vlliquido, pedido.tipopedido,"
                           " pedido.dtfatura, pedido.faturado, pedido.status, pedido.codfunc")
        + c.sql
        + (f.texto == FiltroConsulta::Texto::Cliente
               ? QStringLiteral(" ORDER BY pedido.numped DESC, pedido.dtpedido, cadcliente.cliente")
               : QStringLiteral(" ORDER BY pedido.dtpedido DESC, cadcliente.cliente, pedido.numped DESC"))
        + QStringLiteral(" LIMIT ? OFFSET ?");
    // Appended after the filter's values because their ? come last. A limite of 50 with a
    // deslocamento of 100 gives rows 101 to 150.
    c.valores.append(limite);
    c.valores.append(deslocamento);
    return c;
}

// Takes no limit, so the count and the sum cover every page of the list. An order with a null
// vlliquido is counted and adds zero.
SqlConsulta SqlTotalPedidos(const FiltroConsulta &f)
{
    SqlConsulta c = Condicoes(f);
    // The orders' total exact to the centavo (Db::somaExata).
    c.sql = QStringLiteral("SELECT COUNT(*), ") + Db::somaExata(QStringLiteral("IFNULL(pedido.vlliquido, 0)"))
            + QStringLiteral(" AS Valor") + c.sql;
    return c;
}

QString RotuloOperacao(FiltroConsulta::Operacao o)
{
    switch (o) {
    case FiltroConsulta::Operacao::Orcamento: return QStringLiteral("Orçamentos");
    case FiltroConsulta::Operacao::Venda: return QStringLiteral("Vendas");
    case FiltroConsulta::Operacao::Servico: return QStringLiteral("Serviços");
    case FiltroConsulta::Operacao::Todos: break;
    }
    return QStringLiteral("Todos");
}

QString RotuloFaturamento(FiltroConsulta::Faturamento f)
{
    switch (f) {
    case FiltroConsulta::Faturamento::Faturados: return QStringLiteral("SOMENTE FATURADOS");
    case FiltroConsulta::Faturamento::NaoFaturados: return QStringLiteral("NÃO FATURADOS");
    case FiltroConsulta::Faturamento::Todos: break;
    }
    return QStringLiteral("TODOS");
}

AlteracaoConsulta::AlteracaoConsulta(QSqlDatabase db) : m_db(db)
{
}

bool AlteracaoConsulta::JaGerouFinanceiro(qint64 numped) const
{
    // No row here means the order is billed or does not exist; both answer true, so a number that
    // is gone is refused like a billed one.
    if (!Db::first(QStringLiteral("SELECT numped FROM pedido WHERE dtfatura IS NULL AND numped = ?"), {numped}, m_db))
        return true;
    // Instalments made from the order (a quote turned into a sale) are money
    // owed: the order stays.
    return Db::first(QStringLiteral("SELECT codrec FROM contasreceber WHERE numped = ? AND acertado = 'S' LIMIT 1"),
                     {numped}, m_db)
        .has_value();
}

// Every check comes before the first write, so a refused order has had nothing changed.
void AlteracaoConsulta::ExcluiPedido(qint64 numped)
{
    Db::emTransacao(m_db, [&] {
        // The order locked first, as billing and every plan lock it: one
        // billed or planned meanwhile is refused. A quote's pending total an
        // earlier conversion left goes with it (below).
        const QString jaGerou = QStringLiteral("Não posso mais excluir. Já foi gerado financeiro.");
        TotalPedido::Pedido p;
        try {
            p = TotalPedido::Trava(numped, m_db);
        } catch (const TotalPedido::PedidoFechado &) {
            // A closed order is reported as the same refusal as one with financial entries, so the
            // caller has one exception type and one message to handle.
            throw RecusaPedido(jaGerou);
        }
        // Asked only with the lock held; an answer taken earlier could be out of date by the time
        // the rows are deleted.
        if (p.faturado || JaGerouFinanceiro(numped))
            throw RecusaPedido(jaGerou);
        // The call gets only the order number, so it runs while the order's lines and ledger rows
        // are still there.
        PedidoVenda(m_db).devolveEstoquePedido(numped);
        // Only this delete repeats the unbilled condition. The ones after it go by the order
        // number alone and depend on the checks above.
        Db::exec(QStringLiteral("DELETE FROM pedido WHERE dtfatura IS NULL AND numped = ?"), {numped}, m_db);
        Db::exec(QStringLiteral("DELETE FROM pedidoitens WHERE numped = ?"), {numped}, m_db);
        Db::exec(QStringLiteral("DELETE FROM extratoitens WHERE numped = ?"), {numped}, m_db);
        Db::exec(QStringLiteral("DELETE FROM cadformapag WHERE numped = ? AND tipo = 1"), {numped}, m_db);
        // IFNULL makes a null acertado count as unsettled; a bare comparison with null would not
        // match, and the pending row would outlive its order.
        const QString pendente = QStringLiteral("numped = ? AND parcela = '0' AND IFNULL(acertado, '') <> 'S'");
        MarcaLivroCaixa::Apaga(MarcaLivroCaixa::Tabela::Receber, pendente, {numped}, m_db);
    });
}

void AlteracaoConsulta::ConverteOrcamentoEmVenda(qint64 numped, const QString &codUsuario, const QString &nomeUsuario)
{
    // Setting Estatistica to 'S' also brings the sale into this consultation, which lists no other
    // orders.
    Db::emTransacao(m_db, [&] {
        // The till's plan has just billed the sale (its instalments are
        // written): it carries the billing date as a billed order does, so
        // billing never lists it again, nor writes it a second pending total.
        const QSqlQuery q = Db::exec(QStringLiteral("UPDATE pedido SET status = 'V', Estatistica = 'S',"
                                                    " dtfatura = CURRENT_DATE WHERE numped = ? AND status = 'O'"),
                                     {numped}, m_db);
        // The update doubles as the test: its WHERE asks for status 'O', so a second conversion,
        // or a number that does not exist, touches no row and is refused before any stock moves.
        if (q.numRowsAffected() < 1)
            throw RecusaPedido(QStringLiteral("Este pedido não é mais um orçamento."));
        // Each line takes its stock with a ledger row naming it, as a sale
        // under the shop's setting: at once and refused below zero, or as
        // billing takes it (the plan has just billed this sale, so billing
        // never will).
        if (LeParametrosTill(m_db).verEstoque)
            BaixaEstoquePedido(numped, codUsuario, nomeUsuario, m_db);
        else
            Extrato::LancaFaturamento({numped}, codUsuario, nomeUsuario, m_db);
    });
}

// The right comes from the user's profile. An unknown user, or one whose profile row is missing,
// yields no row and so an empty text, which means no.
bool PodeAlterarOrcamento(const QString &codUsuario, QSqlDatabase db)
{
    const QString direito = Db::scalar(QStringLiteral("SELECT cadperfil.AlteraOrcamento FROM cadusuario"
                                                      " JOIN cadperfil ON cadusuario.perfil = cadperfil.codperfil"
                                                      " WHERE cadusuario.codusur = ?"),
                                       {codUsuario}, db)
                                .toString()
                                .trimmed();
    // Any text left after trimming grants the right unless it is exactly N: "S" grants it, while "
    // N " or a null refuses it.
    return !direito.isEmpty() && direito != QLatin1String("N");
}
