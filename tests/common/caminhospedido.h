#pragma once
#include "platform/db.h"
#include "sales/pedidovenda.h"
#include "shell/session.h"
#include "till/conciliacao.h"
#include "till/faturamento.h"
#include "till/fechamentocaixa.h"
#include "till/planocaixa.h"

#include <QDate>
#include <QList>

// An order's road through the program's own writers, as the sales screen and
// the till walk it: the order and its lines, "Lançar como Troca", billing,
// the till's plan, a conciliation and the till closing.
namespace Caminhos {

constexpr int kDinheiro = 20, kBordero = 21, kContaCorrente = 8;
constexpr int kContaTroca = 40, kContaEstornoCredito = 41, kContaComissao = 42;

// The till's pending row as a plan's origin (a sale billed already).
class OrigemPendente : public OrigemParcelamento
{
public:
    PedidoEmMaos pedido;
    PedidoEmMaos PedidoAtual() const override { return pedido; }
    bool ConverteAoConcluir() const override { return false; }
    void ConverteOrcamentoEmVenda(qint64) override {}
    void AtualizaPedidos() override {}
};

inline QDate Hoje()
{
    return Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
}

// The login, the kinds (cash, Borderô, running account), the accounts and
// the parameters the till reads; one product that keeps stock.
inline int PreparaCaixa()
{
    Session::CodUsuario = QStringLiteral("5");
    Session::NomeUsuario = QStringLiteral("CAIXA");
    Session::CodCaixa = QStringLiteral("1");
    Session::CodFuncionario = QStringLiteral("3");
    Session::CodEmpresa = QStringLiteral("1");
    Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (8, 'CONTA CORRENTE', 'PR'),"
                            " (20, 'DINHEIRO', 'D'), (21, 'BORDERO', 'BD')"));
    Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao) VALUES (40, 'TROCAS'),"
                            " (41, 'ESTORNO DE CREDITO'), (42, 'COMISSOES')"));
    Db::exec(QStringLiteral("UPDATE cadparametos SET codcontatroca = ?, ContaEstornoCredito = ?, MoedaContaCorrente = ?,"
                            " moedadinheiro = ?, contacomissao = ?, VerEstoque = 'S'"),
             {kContaTroca, kContaEstornoCredito, kContaCorrente, kDinheiro, kContaComissao});
    return Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, revenda, qtestoque, punit, cormiudeza,"
                                   " vendaemouro) VALUES ('AN01', 'ANEL', 'S', 1000, 10, 'M', 'N')"))
        .lastInsertId()
        .toInt();
}

inline int NovoCliente(bool contaCorrente = false)
{
    return Db::exec(QStringLiteral("INSERT INTO cadcliente (cliente, fantasia, limcred, ContaCorrente) VALUES"
                                   " ('CLIENTE', 'LOJA', 100000, ?)"),
                    {contaCorrente ? QStringLiteral("S") : QStringLiteral("N")})
        .lastInsertId()
        .toInt();
}

inline int NovoVendedor(const QString &nome)
{
    return Db::exec(QStringLiteral("INSERT INTO cadfunc (nome, recebecomissao, ativo) VALUES (?, 'S', 'S')"), {nome})
        .lastInsertId()
        .toInt();
}

// A line as the item editor prices it: one unit of `valor` with the
// seller's commission; `troca` is then turned by "Lançar como Troca".
struct Linha
{
    double valor = 0;
    double comissao = 0;
    bool troca = false;
};

// An order of the sales screen; returns its number. `codigos` gets the
// lines' keys.
inline qint64 Pedido(int codprod, int codcli, int codfunc, const QList<Linha> &linhas, QList<qint64> *codigos = nullptr)
{
    PedidoVenda pv;
    const qint64 numped = pv.Cria(Hoje(), 150, 0, codfunc);
    CabecalhoPedido cab;
    cab.codcli = codcli;
    cab.codfunc = codfunc;
    cab.indice = 150;
    for (const Linha &l : linhas) {
        ItemPedido i;
        i.codprod = codprod;
        i.qt = 1;
        i.punit = l.valor;
        i.ptabela = l.valor;
        i.vlliq = l.valor;
        i.vllucro = 1;
        i.vendaemouro = QStringLiteral("N");
        i.vlcomissao = l.comissao;
        i.codfunc = codfunc;
        const qint64 coditem = pv.InsereItem(numped, cab, i, true);
        if (l.troca)
            pv.TrocaItem(coditem);
        if (codigos)
            *codigos << coditem;
    }
    pv.Grava(numped, cab);
    return numped;
}

// The order saved again on the sales screen: its figures summed from its
// lines as they stand.
inline void Regrava(qint64 numped)
{
    const auto p = Db::first(QStringLiteral("SELECT codcli, codfunc FROM pedido WHERE numped = ?"), {numped});
    CabecalhoPedido cab;
    cab.codcli = p->value(0).toInt();
    cab.codfunc = p->value(1).toInt();
    cab.indice = 150;
    PedidoVenda().Grava(numped, cab);
}

inline void Fatura(qint64 numped)
{
    Faturamento().Fatura(Faturamento::Listado(numped));
}

inline qint64 Pendente(qint64 numped)
{
    return Db::scalar(QStringLiteral("SELECT codrec FROM contasreceber WHERE numped = ? AND parcela = '0'"), {numped})
        .toLongLong();
}

// The till's plan of a billed order's pending total: one row of `valor` in
// kind `codmoeda`, due today, concluded.
inline void Planeja(qint64 numped, int codmoeda, double valor)
{
    const auto r = Db::first(QStringLiteral("SELECT r.codrec, r.vlliq, r.codcli, p.codfunc FROM contasreceber r"
                                            " JOIN pedido p ON p.numped = r.numped WHERE r.numped = ? AND r.parcela = '0'"),
                             {numped});
    PedidoEmMaos p;
    p.numped = numped;
    p.codrec = r->value(0).toLongLong();
    p.vlliquido = r->value(1).toDouble();
    p.codcli = r->value(2).toInt();
    p.codcliPendente = p.codcli;
    p.codfunc = r->value(3).toInt();
    OrigemPendente origem;
    origem.pedido = p;
    PlanoCaixa plano(p);
    LinhaPlano l;
    l.parcela = 1;
    l.codmoeda = codmoeda;
    l.valor = valor;
    l.vencimento = Hoje();
    plano.Adiciona(l);
    plano.Conclui(&origem);
}

// "Conciliar Pedidos Selecionados" on the pending totals of `pedidos`, the
// till's current row being the first, planned in cash in one row.
inline void Concilia(const QList<qint64> &pedidos)
{
    QList<qint64> codrecs;
    for (qint64 n : pedidos)
        codrecs << Pendente(n);
    const auto atual = Db::first(QStringLiteral("SELECT codcli, codfunc FROM pedido WHERE numped = ?"), {pedidos.first()});
    const int codcli = atual->value(0).toInt();
    const ConjuntoPendentes c = PendentesSelecionados(codrecs);
    PlanoTitulos plano(pedidos.first(), codcli, c.total);
    LinhaPlano l;
    l.parcela = 1;
    l.codmoeda = kDinheiro;
    l.valor = c.total;
    l.vencimento = Hoje();
    plano.Adiciona(l);
    ConcluiConciliacao({pedidos.first(), codcli, QString(), atual->value(1).toInt()}, c, plano, false);
}

// The till closing: every open cash line due today is settled.
inline void EncerraCaixa()
{
    FechamentoCaixa::Encerra(FechamentoCaixa::LeTotais());
}

} // namespace Caminhos
