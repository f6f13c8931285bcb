#pragma once
#include "platform/clock.h"
#include "platform/db.h"
#include "till/planocaixa.h"

#include <QSqlDatabase>
#include <QSqlRecord>

namespace TestDb {

// A plan of `p` with one row of its whole value in cash (kind 1), concluded
// for `origem` on `db`.
inline void ConcluiEmDinheiro(const PedidoEmMaos &p, OrigemParcelamento *origem, QSqlDatabase db)
{
    PlanoCaixa plano(p, db);
    LinhaPlano l;
    l.parcela = 1;
    l.codmoeda = 1;
    l.valor = p.vlliquido;
    l.vencimento = Clock::today();
    plano.Adiciona(l);
    plano.Conclui(origem);
}

// The till's "Parcelar Pedido" on an order's pending total (as the pending
// list reads it on `db`), concluded with one instalment of the whole value
// in cash, as a workstation at the till does it.
inline void ParcelaEmDinheiro(qint64 numped, QSqlDatabase db)
{
    struct Caixa : OrigemParcelamento
    {
        PedidoEmMaos pedido;
        PedidoEmMaos PedidoAtual() const override { return pedido; }
        void ConverteOrcamentoEmVenda(qint64) override {}
        bool ConverteAoConcluir() const override { return false; }
        void AtualizaPedidos() override {}
    } caixa;
    const auto r = Db::first(QStringLiteral("SELECT codrec, codcli, vlliq FROM contasreceber WHERE numped = ?"
                                            " AND parcela = '0'"),
                             {numped}, db);
    PedidoEmMaos &p = caixa.pedido;
    p.numped = numped;
    p.codrec = r ? r->value(0).toLongLong() : 0;
    p.codcli = p.codcliPendente = r ? r->value(1).toInt() : 0;
    p.vlliquido = r ? r->value(2).toDouble() : 0;
    ConcluiEmDinheiro(p, &caixa, db);
}

} // namespace TestDb
