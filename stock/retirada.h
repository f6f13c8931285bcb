#pragma once
#include "stock/extrato.h"

#include <QString>

// A withdrawal of goods (mostly raw materials) from the warehouse outside any
// order: lowers the physical stock (goods for resale, through the stock
// writer) and writes a raw-material ledger row ('RA'). Booked as damage ('MA'), the cost of the goods is also written as a
// paid payable on the damage account and a settled receivable, both in the
// company's own name on the cash payment kind. All of it in one transaction.
namespace Retirada {

struct Pedido
{
    int codprod = 0;
    double qt = 1;
    QString qtDigitada;     // the quantity as typed, for the damage text
    int lote = 0;
    bool avaria = false;
    QString observacao;     // damage only: at least 15 characters
};

// The refusals that come before the person confirms the withdrawal: a
// damage observation shorter than 15 characters, a damage of a product
// without cost price (or of no product), the company not registered as a
// customer in the parameters (damage only). Throws Extrato::Recusa.
void Verifica(const Pedido &p);

// Books the withdrawal (Verifica first). Refusals (Extrato::Recusa, nothing written): a
// damage observation shorter than 15 characters, a damage of a product
// without cost price, the company not registered as a customer in the
// parameters, an unknown product.
void Lanca(const Pedido &p);

// The counter a withdrawal row moves: the physical stock, by `qtde` signed as
// the raw-material ledger stores it (an exit negative); the counters' rebuild
// sums the 'RA' and 'MA' rows into it. Throws Extrato::Recusa for an unknown
// product.
void MoveEstoque(int codprod, double qtde);

// "AVARIA DO PRODUTO: Cód. ..." as stored in the payable.
QString TextoAvaria(int codprod, const QString &descricao, const QString &qtDigitada);

} // namespace Retirada
