-- "Lançar como Troca" turned a line's quantity, price and value negative and
-- left its seller's commission positive: the goods taken back still earned
-- commission, and the order's commission, its rate and the commission its
-- receivable lines carry came out too high (a rate of -5 % on an exchange
-- alone). The commission of such a line turns with its value.
-- Only figures the fault wrote are mended, and only while unpaid:
--   - an exchange line whose commission is still positive;
--   - an order whose commission is still its lines' sum as they were stored
--     (one a person set in the commission maintenance stays as it is);
--   - a receivable line of such an order that carries what the till wrote
--     from that sum: billing's copy of it (pending total, running-account
--     debit, the settled line of an exchange or credit applied) or an
--     instalment of a plan of that order alone, at its rate. A line that
--     also holds other orders' commission (a conciliation) stays.
-- A receivable line keeps its share: it is scaled as its order's commission.
-- The receivable lines first, while the order and its lines still hold the
-- figures they were written from.
UPDATE contasreceber r
  JOIN pedido p ON p.numped = r.numped
  JOIN (SELECT numped,
               SUM(IFNULL(vlcomissao, 0)) AS velha,
               SUM(IF(vlliq < 0 AND vlcomissao > 0 AND dtpagcomissao IS NULL, -vlcomissao, IFNULL(vlcomissao, 0))) AS nova
          FROM pedidoitens
         GROUP BY numped
        HAVING SUM(vlliq < 0 AND vlcomissao > 0 AND dtpagcomissao IS NULL) > 0) t ON t.numped = p.numped
  LEFT JOIN (SELECT NumPedOrig AS numped, SUM(vlliq) AS planejado
               FROM contasreceber
              WHERE IFNULL(NumPedOrig, 0) <> 0
              GROUP BY NumPedOrig) pl ON pl.numped = p.numped
  LEFT JOIN (SELECT NumPedOrig AS numped, SUM(valor) AS sobra
               FROM credcli
              WHERE valor > 0 AND CodTroca IS NULL AND IFNULL(NumPedOrig, 0) <> 0
              GROUP BY NumPedOrig) cr ON cr.numped = p.numped
   SET r.VLCOMISSAO = r.VLCOMISSAO * t.nova / t.velha,
       r.PERCCOMISS = IF(IFNULL(p.vlliquido, 0) = 0, 0, t.nova * 100 / p.vlliquido)
 WHERE p.DtPagComissInicialVendedor IS NULL AND r.DTPAGCOMISSAO IS NULL
   AND t.velha <> 0 AND ABS(IFNULL(p.vlcomissao, 0) - t.velha) < 0.005
   AND ((IFNULL(r.NumPedOrig, 0) = 0 AND ABS(IFNULL(r.VLCOMISSAO, 0) - t.velha) < 0.005)
        OR (r.NumPedOrig = r.numped
            AND ABS(IFNULL(r.PERCCOMISS, 0) - t.velha * 100 / NULLIF(p.vlliquido, 0)) < 0.0051
            AND pl.planejado < IFNULL(p.vlliquido, 0) + IFNULL(cr.sobra, 0) + 0.005));

UPDATE pedido p
  JOIN (SELECT numped,
               SUM(IFNULL(vlcomissao, 0)) AS velha,
               SUM(IF(vlliq < 0 AND vlcomissao > 0 AND dtpagcomissao IS NULL, -vlcomissao, IFNULL(vlcomissao, 0))) AS nova
          FROM pedidoitens
         GROUP BY numped
        HAVING SUM(vlliq < 0 AND vlcomissao > 0 AND dtpagcomissao IS NULL) > 0) t ON t.numped = p.numped
   SET p.vlcomissao = t.nova,
       p.PercComiss = IF(IFNULL(p.vlliquido, 0) = 0, 0, t.nova * 100 / p.vlliquido)
 WHERE p.DtPagComissInicialVendedor IS NULL AND ABS(IFNULL(p.vlcomissao, 0) - t.velha) < 0.005;

UPDATE pedidoitens i
  JOIN pedido p ON p.numped = i.numped
   SET i.vlcomissao = -i.vlcomissao
 WHERE i.vlliq < 0 AND i.vlcomissao > 0 AND i.dtpagcomissao IS NULL AND p.DtPagComissInicialVendedor IS NULL;
