-- "Lançar como Troca" turned a line's quantity, price and value negative and
-- left its seller's commission positive: the goods taken back still earned
-- commission, and the order's commission, its rate and the commission its
-- receivable lines carry came out too high (a rate of -5 % on an exchange
-- alone). The commission of such a line turns with its value.
-- Only figures the fault wrote are mended, and only while unpaid:
--   - an exchange line whose commission is still positive;
--   - an order whose commission is still its lines' sum as they were stored
--     (one a person set in the commission maintenance stays as it is);
--   - a receivable line that carries what the till wrote from that sum:
--     billing's copy of it (pending total, running-account debit, the
--     settled line of an exchange or credit applied), scaled as its order;
--     and the instalments of a plan (a plan, a conciliation) that took it
--     with other orders' commission or alone: the plan's commission less
--     what the fault added to it (twice each exchange line's), at the rate
--     that makes, each instalment keeping its share. A plan's instalments
--     are taken only while they still are what the till wrote (one rate,
--     the plan's commission over its value, holding at least those orders'
--     commission) and none of them was paid.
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
   SET r.VLCOMISSAO = r.VLCOMISSAO * t.nova / t.velha,
       r.PERCCOMISS = IF(IFNULL(p.vlliquido, 0) = 0, 0, t.nova * 100 / p.vlliquido)
 WHERE p.DtPagComissInicialVendedor IS NULL AND r.DTPAGCOMISSAO IS NULL
   AND t.velha <> 0 AND ABS(IFNULL(p.vlcomissao, 0) - t.velha) < 0.005
   AND IFNULL(r.NumPedOrig, 0) = 0 AND ABS(IFNULL(r.VLCOMISSAO, 0) - t.velha) < 0.005;

-- A plan's instalments name the order they were planned on (NumPedOrig);
-- an order the plan took names it too where the till marked it, else it is
-- that order itself.
UPDATE contasreceber r
  JOIN (SELECT q.NumPedOrig AS plano, SUM(IFNULL(q.VLCOMISSAO, 0)) AS c, SUM(IFNULL(q.vlliq, 0)) AS t,
               MIN(IFNULL(q.PERCCOMISS, 0)) AS pmin, MAX(IFNULL(q.PERCCOMISS, 0)) AS pmax
          FROM contasreceber q
         WHERE IFNULL(q.NumPedOrig, 0) <> 0 AND q.parcela <> '0'
         GROUP BY q.NumPedOrig
        HAVING SUM(q.DTPAGCOMISSAO IS NOT NULL) = 0 AND SUM(IFNULL(q.vlliq, 0)) > 0) s ON s.plano = r.NumPedOrig
  JOIN (SELECT IF(IFNULL(p.NumPedOrig, 0) <> 0, p.NumPedOrig, p.numped) AS plano, SUM(t.velha) AS velha,
               SUM(t.velha - t.nova) AS excesso
          FROM pedido p
          JOIN (SELECT numped,
                       SUM(IFNULL(vlcomissao, 0)) AS velha,
                       SUM(IF(vlliq < 0 AND vlcomissao > 0 AND dtpagcomissao IS NULL, -vlcomissao,
                              IFNULL(vlcomissao, 0))) AS nova
                  FROM pedidoitens
                 GROUP BY numped
                HAVING SUM(vlliq < 0 AND vlcomissao > 0 AND dtpagcomissao IS NULL) > 0) t ON t.numped = p.numped
         WHERE p.DtPagComissInicialVendedor IS NULL AND ABS(IFNULL(p.vlcomissao, 0) - t.velha) < 0.005
         GROUP BY IF(IFNULL(p.NumPedOrig, 0) <> 0, p.NumPedOrig, p.numped)) f ON f.plano = r.NumPedOrig
   SET r.VLCOMISSAO = r.VLCOMISSAO * (s.c - f.excesso) / s.c,
       r.PERCCOMISS = (s.c - f.excesso) * 100 / s.t
 WHERE r.parcela <> '0' AND s.c > 0 AND s.c >= f.velha - 0.005 AND s.pmax - s.pmin < 0.0051
   AND ABS(s.pmax - s.c * 100 / s.t) < 0.0051;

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
