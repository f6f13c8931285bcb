#include "pedidovenda.h"
#include "totalpedido.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"

#include "masterdata/produtoregras.h"
#include "sales/precoitem.h"
#include "platform/clock.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "shell/session.h"
#include "stock/extrato.h"
#include "till/faturamento.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {

// A ledger row naming an order line. A 'PN' row takes the stock under the
// ledger writer's row lock and refuses to take a counter below zero, so two
// workstations cannot both take the last unit.
void lancaDaLinha(QSqlDatabase db, Extrato::Tipo tipo, qint64 numped, qint64 coditem, int codcli, int codprod,
                  double qt, const QString &codUsuario, const QString &usuario)
{
    Extrato::Movimento m(tipo, codprod, qt);
    m.numped = numped;
    m.coditem = coditem;
    m.codcli = codcli;
    m.semNegativo = tipo == Extrato::Tipo::PN;
    m.codUsuario = codUsuario;
    m.usuario = usuario;
    try {
        Extrato::Lanca(m, db);
    } catch (const Extrato::SaldoInsuficiente &e) {
        throw EstoqueInsuficiente(e.codprod());
    }
}

// The 'PN' row of a line taking `qt` more.
void lancaLinha(QSqlDatabase db, qint64 numped, qint64 coditem, int codcli, int codprod, double qt,
                const QString &codUsuario, const QString &usuario)
{
    lancaDaLinha(db, Extrato::Tipo::PN, numped, coditem, codcli, codprod, qt, codUsuario, usuario);
}

// An 'EN' row: the stock the line took comes back (a negative `qt` gives
// back, a positive one takes back what an exchange line returned), so the
// ledger keeps the sale and its reversal side by side.
void estornaLinha(QSqlDatabase db, qint64 numped, qint64 coditem, int codcli, int codprod, double qt,
                  const QString &codUsuario, const QString &usuario)
{
    lancaDaLinha(db, Extrato::Tipo::EN, numped, coditem, codcli, codprod, qt, codUsuario, usuario);
}

const char *kTotais =
    "SELECT COUNT(*) AS qtitens, IFNULL(SUM(i.qt), 0) AS qtpecas, IFNULL(SUM(i.vlliq), 0) AS liquido,"
    " TRUNCATE(IFNULL(SUM(i.vlliq / NULLIF((100 - IFNULL(i.vldesc, 0)) / 100, 0)), 0) - IFNULL(SUM(i.vlliq), 0), 2)"
    "   AS desconto,"
    " IFNULL(SUM(i.vlcusto), 0) AS vlcusto, IFNULL(SUM(i.vlcomissao), 0) AS vlcomissao,"
    " IFNULL(SUM(i.qt * (i.punit - i.vllucro)), 0) AS vlpcustovenda,"
    " IFNULL(TRUNCATE((SUM(i.vlliq) - SUM(i.qt * (i.punit - i.vllucro))) * 100 / NULLIF(SUM(i.vlliq), 0), 3), 0)"
    "   AS perlucro,"
    " IFNULL(SUM(i.qt * (i.punit - i.vllucroreal)), 0) AS vlpcustovendareal,"
    " IFNULL(TRUNCATE((SUM(i.vlliq) - SUM(i.qt * (i.punit - i.vllucroreal))) * 100 / NULLIF(SUM(i.vlliq), 0), 3), 0)"
    "   AS perlucroreal,"
    " IFNULL(SUM(IF(c.cormiudeza = 'M', i.vlliq, 0)), 0) AS miudeza,"
    " IFNULL(SUM(IF(c.cormiudeza = 'C', i.vlliq, 0)), 0) AS corrente"
    " FROM pedidoitens i LEFT JOIN cadprod c ON c.codprod = i.codprod WHERE i.numped = ?";

// What every line written must hold, whatever screen (or none) calls: a
// quantity above 0, a price and total not below 0, a discount within its
// range, figures the order's print holds, and a price.
void confereLinha(double qt, double punit, double vldesc, double vlliq)
{
    if (!(qt > 0))
        throw RecusaPedido(QStringLiteral("Corrija a quantidade do produto ou serviço."));
    if (punit < 0 || vlliq < 0)
        throw RecusaPedido(kMsgItemPrecoNegativo);
    if (const QString recusa = PrecoItem::ValidaDesconto(vldesc); !recusa.isEmpty())
        throw RecusaPedido(recusa);
    if (const QString recusa = PrecoItem::ForaDaImpressao(qt, punit, vlliq); !recusa.isEmpty())
        throw RecusaPedido(recusa);
    if (PrecoItem::SemPreco(punit, vlliq))
        throw RecusaPedido(kMsgItemSemPreco);
}

} // namespace

void ConfereTotaisDasLinhas(qint64 numped, qint64 coditem, const QString &campo, QSqlDatabase db,
                            const QStringList &expressoes)
{
    // For each figure, the other lines' sum and this line's, in one read.
    QStringList colunas;
    QVariantList valores;
    for (const QString &e : expressoes) {
        colunas << Db::somaCentavos(QStringLiteral("IF(coditem = ?, 0, %1)").arg(e))
                << Db::somaCentavos(QStringLiteral("IF(coditem = ?, %1, 0)").arg(e));
        valores << coditem << coditem;
    }
    valores << numped;
    const auto r = Db::first(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", "))
                                 + QStringLiteral(" FROM pedidoitens WHERE numped = ?"),
                             valores, db);
    if (!r)
        return;
    for (int i = 0; i < expressoes.size(); ++i)
        if (const LeituraNumero l = ConfereSoma(Db::centavos(r->value(2 * i)),
                                                {{campo, Db::centavos(r->value(2 * i + 1))}},
                                                QStringLiteral("o total do pedido"));
            !l.ok)
            throw RecusaPedido(l.mensagem + QStringLiteral(" Nada foi gravado."));
}

EstoqueInsuficiente::EstoqueInsuficiente(int codprod)
    : RecusaPedido(QStringLiteral("Não há estoque suficiente deste produto.")), m_codprod(codprod)
{
}

PedidoVenda::PedidoVenda(QSqlDatabase db, const QString &tipo)
    : m_db(db), m_codUsuario(Session::CodUsuario), m_nomeUsuario(Session::NomeUsuario), m_tipo(tipo)
{
}

void PedidoVenda::setUsuario(const QString &codUsuario, const QString &nomeUsuario)
{
    m_codUsuario = codUsuario;
    m_nomeUsuario = nomeUsuario;
}

qint64 PedidoVenda::Cria(const QDate &dtpedido, double indice, int lote, int codfunc)
{
    const QSqlQuery q = Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, faturado, Estatistica, tipopedido, status,"
                                                " codusur, usuariodig, codcli, codfunc, vlcomissao, PercComiss, indice,"
                                                " lote, VENDABRUTO) VALUES (?, 'N', 'S', ?, ?, ?, ?, 0, ?, 0, 0, ?, ?, 'N')"),
                                 {dtpedido, m_tipo, m_tipo, m_codUsuario, m_nomeUsuario, codfunc, indice, lote}, m_db);
    return q.lastInsertId().toLongLong();
}

qint64 PedidoVenda::InsereItem(qint64 numped, const CabecalhoPedido &cabecalho, const ItemPedido &item,
                               bool verEstoque)
{
    confereLinha(item.qt, item.punit, item.vldesc, item.vlliq);
    // A sale of the last units from two workstations at once: the one
    // refused by the other's commit runs again and finds the stock gone.
    return TotalPedido::Escreve(numped, m_db, [&](const TotalPedido::Pedido &) -> qint64 {
        const auto prod = Db::first(QStringLiteral("SELECT revenda, TipoFracionamento FROM cadprod WHERE codprod = ?"),
                                    {item.codprod}, m_db);
        if (!prod)
            throw RecusaPedido(QStringLiteral("Este produto não foi encontrado."));
        // What the item editor refuses is refused here too: a product sold by
        // the unit takes no fraction, whoever calls.
        if (!QuantidadeAceita(prod->value(1).toString(), item.qt))
            throw RecusaPedido(kMsgQuantidadeFracao);
        const QSqlQuery q = Db::exec(
            QStringLiteral("INSERT INTO pedidoitens (numped, codcli, indice, codprod, punit, qt, vldesc, vlliq, dtpedido,"
                           " pcusto, ptabela, vllucro, perlucro, vllucroreal, perlucroreal, indouro, status, vlcomissao,"
                           " codfunc, vendaemouro) VALUES (?, ?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, ?, ?, TRUNCATE(?, 3),"
                           " TRUNCATE(?, 3), TRUNCATE(?, 3), TRUNCATE(?, 3), TRUNCATE(?, 3), ?, ?, ?, ?)"),
            {numped, cabecalho.codcli, cabecalho.indice, item.codprod, item.punit, item.qt, item.vldesc, item.vlliq,
             item.pcusto, item.ptabela, item.vllucro, item.perlucro, item.vllucroreal, item.perlucroreal, item.indouro,
             m_tipo, item.vlcomissao, item.codfunc, item.vendaemouro},
            m_db);
        const qint64 coditem = q.lastInsertId().toLongLong();
        if (verEstoque && prod->value(0).toString().trimmed() == QLatin1String("S")) {
            lancaLinha(m_db, numped, coditem, cabecalho.codcli, item.codprod, item.qt, m_codUsuario, m_nomeUsuario);
        }
        ConfereTotaisDasLinhas(numped, coditem, QStringLiteral("Total"), m_db,
                               {QStringLiteral("vlliq"), kBrutoDaLinha});
        reescreveTotais(numped, &cabecalho, true);
        return coditem;
    });
}

void PedidoVenda::lancaFatura(QSqlDatabase db, const Baixa &b, qint64 coditem, double qt, const QString &codUsuario,
                              const QString &usuario)
{
    lancaDaLinha(db, Extrato::Tipo::SP, b.numped, coditem, b.codcli, b.codprod, qt, codUsuario, usuario);
}

std::optional<PedidoVenda::Baixa> PedidoVenda::baixaDaLinha(qint64 coditem)
{
    const auto linha = Db::first(QStringLiteral("SELECT i.codprod, i.numped, i.codcli,"
                                                " EXISTS(SELECT 1 FROM extratoitens e WHERE e.coditem = i.coditem AND e.tipo = 'PN'),"
                                                " EXISTS(SELECT 1 FROM extratoitens e WHERE e.coditem = i.coditem AND e.tipo = 'SP'),"
                                                " (SELECT IFNULL(SUM(e.qt), 0) FROM extratoitens e"
                                                "  WHERE e.coditem = i.coditem AND e.tipo IN ('PN', 'EN', 'SP'))"
                                                " FROM pedidoitens i WHERE i.coditem = ? FOR UPDATE"),
                                 {coditem}, m_db);
    if (!linha)
        throw RecusaPedido(QStringLiteral("Este item não está mais no pedido."));
    const bool naLinha = linha->value(3).toBool();
    if (!naLinha && !linha->value(4).toBool())
        return std::nullopt;   // the line took no stock
    Baixa b;
    b.codprod = linha->value(0).toInt();
    b.numped = linha->value(1).toLongLong();
    b.codcli = linha->value(2).toInt();
    b.qt = linha->value(5).toDouble();
    b.naFatura = !naLinha;
    return b;
}

void PedidoVenda::mudaQuantidade(qint64 coditem, double novaQt)
{
    const auto b = baixaDaLinha(coditem);
    if (!b)
        return;
    const double diferenca = novaQt - b->qt;
    if (diferenca == 0)
        return;
    if (b->naFatura) {
        // A line whose stock billing took (an order reopened after billing)
        // books its change as billing did, so that reversing the billing
        // gives back exactly what the line holds.
        lancaFatura(m_db, *b, coditem, diferenca, m_codUsuario, m_nomeUsuario);
        return;
    }
    // Only the change is booked: a 'PN' row for more taken, an 'EN' row for
    // what comes back; the line's rows always add up to its quantity.
    if (diferenca > 0)
        lancaLinha(m_db, b->numped, coditem, b->codcli, b->codprod, diferenca, m_codUsuario, m_nomeUsuario);
    else
        estornaLinha(m_db, b->numped, coditem, b->codcli, b->codprod, diferenca, m_codUsuario, m_nomeUsuario);
}

void PedidoVenda::AlteraItem(qint64 coditem, const AlteracaoItem &a)
{
    confereLinha(a.qt, a.punit, a.vldesc, a.vlliq);
    TotalPedido::Escreve(TotalPedido::PedidoDaLinha(coditem, m_db), m_db, [&](const TotalPedido::Pedido &pedido) {
        const auto linha = Db::first(QStringLiteral("SELECT p.TipoFracionamento, i.qt FROM pedidoitens i"
                                                    " LEFT JOIN cadprod p ON p.codprod = i.codprod WHERE i.coditem = ?"),
                                     {coditem}, m_db);
        if (!linha)
            throw RecusaPedido(QStringLiteral("Este item não está mais no pedido."));
        if (!QuantidadeAceita(linha->value(0).toString(), a.qt))
            throw RecusaPedido(kMsgQuantidadeFracao);
        // An exchange line keeps its sign when its quantity is changed.
        const double qt = linha->value(1).toDouble() < 0 ? -a.qt : a.qt;
        const double sinal = qt < 0 ? -1 : 1;
        mudaQuantidade(coditem, qt);
        Db::exec(QStringLiteral("UPDATE pedidoitens SET punit = ?, qt = ?, vldesc = ?, vlliq = ?, vllucro = TRUNCATE(?, 3),"
                                " perlucro = TRUNCATE(?, 3), vllucroreal = TRUNCATE(?, 3), perlucroreal = TRUNCATE(?, 3),"
                                " indouro = TRUNCATE(?, 3) WHERE coditem = ?"),
                 {sinal * std::abs(a.punit), qt, a.vldesc, sinal * std::abs(a.vlliq), a.vllucro, a.perlucro, a.vllucroreal,
                  a.perlucroreal, a.indouro, coditem},
                 m_db);
        ConfereTotaisDasLinhas(pedido.numped, coditem, QStringLiteral("Total"), m_db,
                               {QStringLiteral("vlliq"), kBrutoDaLinha});
        // The header's figures follow the lines at once, as the pending total
        // does: a list, billing and the till read the order as it stands.
        reescreveTotais(pedido.numped, nullptr, false);
    });
}

void PedidoVenda::TrocaItem(qint64 coditem)
{
    TotalPedido::Escreve(TotalPedido::PedidoDaLinha(coditem, m_db), m_db, [&](const TotalPedido::Pedido &pedido) {
        const QVariant qt = Db::scalar(QStringLiteral("SELECT qt FROM pedidoitens WHERE coditem = ?"), {coditem}, m_db);
        if (!qt.isValid())
            throw RecusaPedido(QStringLiteral("Este item não está mais no pedido."));
        mudaQuantidade(coditem, -qt.toDouble());
        TotalPedido::TrocaLinha(coditem, m_db);
        reescreveTotais(pedido.numped, nullptr, false);
    });
}

void PedidoVenda::ExcluiItem(qint64 numped, qint64 coditem)
{
    TotalPedido::Escreve(numped, m_db, [&](const TotalPedido::Pedido &) {
        // The sale stays in the ledger with its reversal.
        const auto b = baixaDaLinha(coditem);
        if (b && b->qt != 0) {
            if (b->naFatura)
                lancaFatura(m_db, *b, coditem, -b->qt, m_codUsuario, m_nomeUsuario);
            else
                estornaLinha(m_db, b->numped, coditem, b->codcli, b->codprod, -b->qt, m_codUsuario, m_nomeUsuario);
        }
        Db::exec(QStringLiteral("DELETE FROM pedidoitens WHERE numped = ? AND coditem = ?"), {numped, coditem}, m_db);
        reescreveTotais(numped, nullptr, false);
    });
}

TotaisPedido PedidoVenda::Totais(qint64 numped) const
{
    TotaisPedido r;
    const auto q = Db::first(QString::fromLatin1(kTotais), {numped}, m_db);
    if (!q)
        return r;
    r.qtItens = q->value(QStringLiteral("qtitens")).toInt();
    r.qtPecas = q->value(QStringLiteral("qtpecas")).toDouble();
    r.totalLiquido = q->value(QStringLiteral("liquido")).toDouble();
    r.desconto = q->value(QStringLiteral("desconto")).toDouble();
    r.totalBruto = r.totalLiquido + r.desconto;
    r.vlcusto = q->value(QStringLiteral("vlcusto")).toDouble();
    r.vlcomissao = q->value(QStringLiteral("vlcomissao")).toDouble();
    r.vlpcustovenda = q->value(QStringLiteral("vlpcustovenda")).toDouble();
    r.perlucro = q->value(QStringLiteral("perlucro")).toDouble();
    r.vlpcustovendareal = q->value(QStringLiteral("vlpcustovendareal")).toDouble();
    r.perlucroreal = q->value(QStringLiteral("perlucroreal")).toDouble();
    r.miudeza = q->value(QStringLiteral("miudeza")).toDouble();
    r.corrente = q->value(QStringLiteral("corrente")).toDouble();
    return r;
}

// The header's totals from its lines, in one statement. After a line insert
// vltotal is the gross total; after a delete and at save, the net total.
void PedidoVenda::reescreveTotais(qint64 numped, const CabecalhoPedido *c, bool vltotalComDesconto)
{
    const QString vltotal = vltotalComDesconto ? QStringLiteral("t.liquido + t.desconto") : QStringLiteral("t.liquido");
    QString sql = QStringLiteral("UPDATE pedido p JOIN (") + QString::fromLatin1(kTotais)
                  + QStringLiteral(") t SET p.vltotal = ") + vltotal
                  + QStringLiteral(", p.vlliquido = t.liquido, p.vlcusto = t.vlcusto, p.vlcomissao = t.vlcomissao,"
                                   " p.PercComiss = IF(t.liquido = 0, 0, t.vlcomissao * 100 / t.liquido),"
                                   " p.perlucro = t.perlucro, p.perlucroreal = t.perlucroreal,"
                                   " p.vlpcustovenda = t.vlpcustovenda, p.vlpcustovendareal = t.vlpcustovendareal");
    QVariantList valores{numped};
    if (vltotalComDesconto) {
        sql += QStringLiteral(", p.vldesconto = t.desconto, p.status = ?");
        valores << m_tipo;
    }
    if (c) {
        sql += QStringLiteral(", p.codcli = ?, p.codfunc = ?, p.indice = ?, p.VENDABRUTO = ?, p.obs1 = ?");
        valores << c->codcli << c->codfunc << c->indice << QString(c->bruto ? QStringLiteral("S") : QStringLiteral("N"))
                << c->obs1;
    }
    sql += QStringLiteral(" WHERE p.numped = ?");
    valores << numped;
    Db::exec(sql, valores, m_db);
}

void PedidoVenda::GravaCabecalho(qint64 numped, const CabecalhoPedido &c)
{
    TotalPedido::Escreve(numped, m_db, [&](const TotalPedido::Pedido &) {
        Db::exec(QStringLiteral("UPDATE pedido SET codcli = ?, codfunc = ?, indice = ?, VENDABRUTO = ?, obs1 = ?"
                                " WHERE numped = ?"),
                 {c.codcli, c.codfunc, c.indice, c.bruto ? QStringLiteral("S") : QStringLiteral("N"), c.obs1, numped},
                 m_db);
    });
}

// The save is one statement whatever the order's size: the header's figures
// are summed from its lines on the server and written with the customer's
// last visit and each product's last sale. A multi-table UPDATE changes each
// row once however many lines join it. On a shared server each statement is
// a round trip, which is why the work is not split; a reopened billed
// order's pending receivable follows the lines (TotalPedido), to the centavo
// as the screens show each line (1,005 is 1,01).
double PedidoVenda::Grava(qint64 numped, const CabecalhoPedido &c)
{
    return TotalPedido::Escreve(numped, m_db, [&](const TotalPedido::Pedido &) {
        Db::exec(QStringLiteral("UPDATE pedido p JOIN (") + QString::fromLatin1(kTotais)
                     + QStringLiteral(") t ON t.qtitens > 0"
                                      " LEFT JOIN cadcliente cli ON cli.codcli = ?"
                                      " LEFT JOIN pedidoitens pi ON pi.numped = p.numped"
                                      " LEFT JOIN cadprod prod ON prod.codprod = pi.codprod"
                                      " SET p.vltotal = t.liquido, p.vlliquido = t.liquido, p.vldesconto = 0,"
                                      " p.codcli = ?, p.codfunc = ?, p.indice = ?, p.VENDABRUTO = ?, p.obs1 = ?,"
                                      " p.vlcusto = t.vlcusto,"
                                      // The commission stays as it was when the lines earn none.
                                      " p.PercComiss = IF(t.vlcomissao > 0,"
                                      "  IF(t.liquido = 0, 0, t.vlcomissao * 100 / t.liquido), p.PercComiss),"
                                      " p.vlcomissao = IF(t.vlcomissao > 0, t.vlcomissao, p.vlcomissao),"
                                      " p.perlucro = t.perlucro, p.perlucroreal = t.perlucroreal,"
                                      " p.vlpcustovenda = t.vlpcustovenda, p.vlpcustovendareal = t.vlpcustovendareal,"
                                      " cli.dtultvisita = CURRENT_DATE, prod.dtultvenda = CURRENT_DATE"
                                      " WHERE p.numped = ?"),
                 {numped, c.codcli, c.codcli, c.codfunc, c.indice, c.bruto ? QStringLiteral("S") : QStringLiteral("N"),
                  c.obs1, numped},
                 m_db);
        const auto gravado = Db::first(QStringLiteral("SELECT p.vlliquido, EXISTS(SELECT 1 FROM pedidoitens i"
                                                      " WHERE i.numped = p.numped) FROM pedido p WHERE p.numped = ?"),
                                       {numped}, m_db);
        if (!gravado || !gravado->value(1).toBool())
            throw RecusaPedido(QStringLiteral("Não há itens neste pedido"));
        return gravado->value(0).toDouble();
    });
}

void PedidoVenda::devolveEstoquePedido(qint64 numped)
{
    Extrato::Estorna(Extrato::Documento::Pedido, numped, std::nullopt, m_db);
}

void PedidoVenda::Cancela(qint64 numped, const QString &log)
{
    // An order billed while it was being typed (the till lists it from its
    // "Novo") goes with its pending total; one planned is refused.
    TotalPedido::Escreve(numped, m_db, [&](const TotalPedido::Pedido &pedido) {
        // A billed order takes back what its billing applied, used goods
        // included, before its own rows go.
        if (pedido.faturado)
            Faturamento::DesfazTrocaOuCredito(numped, m_db);
        devolveEstoquePedido(numped);
        Db::exec(QStringLiteral("DELETE FROM pedido WHERE numped = ?"), {numped}, m_db);
        Db::exec(QStringLiteral("DELETE FROM pedidoitens WHERE numped = ?"), {numped}, m_db);
        if (!log.isEmpty())
            Db::exec(QStringLiteral("INSERT INTO log_sistema (numped, log, data, hora) VALUES (?, ?, CURRENT_DATE, CURRENT_TIME)"),
                     {numped, log}, m_db);
    });
}

bool PedidoVenda::DescartaSeVazio(qint64 numped)
{
    if (numped <= 0)
        return false;
    const QSqlQuery q = Db::exec(QStringLiteral("DELETE FROM pedido WHERE numped = ? AND dtfatura IS NULL"
                                                " AND NOT EXISTS (SELECT 1 FROM pedidoitens WHERE numped = ?)"),
                                 {numped, numped}, m_db);
    return q.numRowsAffected() > 0;
}

// ---------------------------------------------------------------------------

CancelamentoPedido::CancelamentoPedido(QSqlDatabase db) : m_db(db)
{
}

bool CancelamentoPedido::TemNota(qint64 numped) const
{
    return Db::first(QStringLiteral("SELECT numped FROM pedido WHERE numped = ? AND emissaonf IS NOT NULL"), {numped},
                     m_db)
        .has_value();
}

void CancelamentoPedido::Cancela(qint64 numped, bool verEstoque)
{
    Db::emTransacao(m_db, [&] {
        // The order's row is the lock every plan, billing and every write of
        // an order takes first: once it is held, what is read below is what
        // the other workstations left, and no plan can start. The cancelling
        // decides the pending total itself (below), so the rule only locks
        // and refuses an order the till has planned.
        try {
            TotalPedido::Trava(numped, m_db);
        } catch (const TotalPedido::PedidoFechado &) {
            throw RecusaPedido(QStringLiteral("Não posso mais excluir. Já foi gerado financeiro."));
        }
        const auto p = Db::first(QStringLiteral("SELECT tipopedido, emissaonf, dtfatura FROM pedido WHERE numped = ?"),
                                 {numped}, m_db);
        if (!p)
            throw RecusaPedido(QStringLiteral("Este pedido não existe mais."));
        const bool faturado = !p->value(2).isNull();
        if (JaGerouFinanceiro(numped, faturado))
            throw RecusaPedido(QStringLiteral("Não posso mais excluir. Já foi gerado financeiro."));
        const bool comNota = !p->value(1).isNull();
        const bool internaSemEstoque = !verEstoque && p->value(0).toString().trimmed() == QLatin1String("I");
        if (!internaSemEstoque) {
            MarcaLivroCaixa::Apaga(MarcaLivroCaixa::Tabela::Receber, QStringLiteral("numped = ? AND parcela = '0'"),
                                   {numped}, m_db);
        }
        // What billing applied of an exchange or credit is reversed with the
        // billing itself: the used goods it took back leave stock again and the
        // exchange is open for the customer's next billing.
        if (faturado)
            Faturamento::DesfazTrocaOuCredito(numped, m_db);
        PedidoVenda(m_db).devolveEstoquePedido(numped);
        if (comNota) {
            Db::exec(QStringLiteral("UPDATE pedido SET Estatistica = 'N' WHERE numped = ?"), {numped}, m_db);
        } else {
            Db::exec(QStringLiteral("DELETE FROM pedido WHERE dtfatura IS NULL AND numped = ?"), {numped}, m_db);
            Db::exec(QStringLiteral("DELETE FROM pedidoitens WHERE numped = ?"), {numped}, m_db);
            if (faturado) {
                // A billed order keeps its header (and billing date) as the trace
                // of the billing, but it is no sale any more: out of the
                // statistics, and its figures, summed from its lines, are now
                // zero, so no sum of sales, history or commission counts it.
                Db::exec(QStringLiteral("UPDATE pedido SET Estatistica = 'N' WHERE numped = ?"), {numped}, m_db);
                PedidoVenda(m_db).reescreveTotais(numped, nullptr, false);
            }
        }
    });
}

bool CancelamentoPedido::JaGerouFinanceiro(qint64 numped, bool faturado) const
{
    // Locking reads: the latest rows, whatever this transaction read before.
    const auto r = Db::first(
        QStringLiteral("SELECT"
                       // the pending total, still waiting for its plan
                       " IFNULL(SUM(parcela = '0' AND IFNULL(acertado, '') <> 'S' AND dtfaturamento IS NOT NULL"
                       "  AND IFNULL(moeda, 0) = 0), 0),"
                       // instalments: an open one (or, before billing, any: a quote
                       // planned at its conversion), or a Borderô line sent back to
                       // pending by a plan
                       " IFNULL(SUM((acertado = 'S' AND (? OR dtquitacao IS NULL))"
                       "  OR (parcela = '0' AND IFNULL(moeda, 0) <> 0)), 0)"
                       " FROM contasreceber WHERE numped = ? FOR UPDATE"),
        {!faturado, numped}, m_db);
    const int pendentes = r ? r->value(0).toInt() : 0;
    const int parcelas = r ? r->value(1).toInt() : 0;
    // A billed order without its pending total was planned (its instalments
    // may carry another order's number, when planned together with it).
    return parcelas > 0 || (faturado && pendentes == 0);
}
