#pragma once
#include "platform/db.h"

#include <QString>

namespace {

// Two sellers, their orders, lines and instalments:
//   order 100 ANA confirmed, 200,00, commission 10,00, billed 05/03; lines
//     1001 ANA 120,00 -> 6,00 and 1002 BETO 80,00 -> 4,00; instalment 5006
//     of ANA settled 07/03, 2,00 (and its billed total 5003, parcel 0);
//   order 101 BETO confirmed, 100,00, 3,33, billed 10/03; line 1011 BETO;
//     instalments 5001 settled 15/03, 1,00 and 5002 still open;
//   order 102 ANA pending, billed in April; instalment 5005 settled in February;
//   order 103 ANA confirmed, customer missing, not billed;
//   instalment 5004 of ANA with no order, settled 20/03, 0,60.
inline void fixture()
{
    for (const char *t : {"contaspagar", "pedidoitens", "pedido", "contasreceber", "cadfunc", "cadcliente"})
        Db::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, Apelido, cpf, recebecomissao) VALUES"
                            " (1, 'ANA SILVA', 'ANA', '111', 'S'), (2, 'BETO SOUZA', NULL, '222', 'S')"));
    Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, fantasia) VALUES (10, 'CLIENTE A', 'LOJA A'),"
                            " (11, 'CLIENTE B', 'LOJA B')"));
    Db::exec(QStringLiteral(
        "INSERT INTO pedido (numped, codcli, codfunc, situacao, vlliquido, vlcomissao, PercComiss, dtpedido, dtfatura,"
        " Estatistica) VALUES"
        " (100, 10, 1, 'C', 200, 10, 5, '2024-03-01', '2024-03-05', 'S'),"
        " (101, 11, 2, 'C', 100, 3.33, 3.33, '2024-03-02', '2024-03-10', 'S'),"
        " (102, 10, 1, 'P', 50, 2.5, 5, '2024-03-03', '2024-04-02', 'S'),"
        " (103, 999, 1, 'C', 70, 7, 10, '2024-03-04', NULL, 'S')"));
    Db::exec(QStringLiteral("INSERT INTO pedidoitens (coditem, numped, codfunc, codprod, qt, vlliq, vlcomissao) VALUES"
                            " (1001, 100, 1, 1, 1, 120, 6), (1002, 100, 2, 1, 1, 80, 4), (1011, 101, 2, 1, 1, 100, 3.33),"
                            " (1021, 102, 1, 1, 1, 50, 2.5), (1031, 103, 1, 1, 1, 70, 7)"));
    Db::exec(QStringLiteral(
        "INSERT INTO contasreceber (codrec, numped, codcli, parcela, vlliq, PERCCOMISS, VLCOMISSAO, CodVendedor,"
        " dtquitacao) VALUES"
        " (5001, 101, 11, '1', 50, 2, 1, 2, '2024-03-15'), (5002, 101, 11, '2', 50, 2, 1, 2, NULL),"
        " (5003, 100, 10, '0', 200, 1, 2, 1, '2024-03-06'), (5004, NULL, 10, '1', 30, 2, 0.6, 1, '2024-03-20'),"
        " (5005, 102, 10, '1', 50, 3, 1.5, 1, '2024-02-28'), (5006, 100, 10, '1', 100, 2, 2, 1, '2024-03-07')"));
}

} // namespace
