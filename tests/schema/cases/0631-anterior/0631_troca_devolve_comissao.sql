-- "Lançar como Troca" turned a line's quantity, price and value negative and
-- left its seller's commission positive: the goods taken back still earned
-- commission, and the order's commission, its rate and the commission its
-- receivable lines carry came out too high (a rate of -5 % on an exchange
-- alone). The commission of such a line turns with its value. Only what is
-- not yet paid is mended: a line or an order whose commission was paid, and
-- a receivable line whose commission was paid, stay as they were.
-- The receivable lines of those orders first, while the order still holds
-- the commission they were written from: each keeps its share of it.
UPDATE contasreceber r
  JOIN pedido p ON p.numped = r.numped
  JOIN (SELECT numped,
               SUM(IF(vlliq < 0 AND vlcomissao > 0 AND dtpagcomissao IS NULL, -vlcomissao, IFNULL(vlcomissao, 0))) AS nova
          FROM pedidoitens
         GROUP BY numped
        HAVING SUM(vlliq < 0 AND vlcomissao > 0 AND dtpagcomissao IS NULL) > 0) t ON t.numped = p.numped
   SET r.VLCOMISSAO = r.VLCOMISSAO * t.nova / p.vlcomissao,
       r.PERCCOMISS = IF(IFNULL(p.vlliquido, 0) = 0, 0, t.nova * 100 / p.vlliquido)
 WHERE p.DtPagComissInicialVendedor IS NULL AND r.DTPAGCOMISSAO IS NULL AND IFNULL(p.vlcomissao, 0) <> 0;

UPDATE pedido p
  JOIN (SELECT numped,
               SUM(IF(vlliq < 0 AND vlcomissao > 0 AND dtpagcomissao IS NULL, -vlcomissao, IFNULL(vlcomissao, 0))) AS nova
          FROM pedidoitens
         GROUP BY numped
        HAVING SUM(vlliq < 0 AND vlcomissao > 0 AND dtpagcomissao IS NULL) > 0) t ON t.numped = p.numped
   SET p.vlcomissao = t.nova,
       p.PercComiss = IF(IFNULL(p.vlliquido, 0) = 0, 0, t.nova * 100 / p.vlliquido)
 WHERE p.DtPagComissInicialVendedor IS NULL;

UPDATE pedidoitens i
  JOIN pedido p ON p.numped = i.numped
   SET i.vlcomissao = -i.vlcomissao
 WHERE i.vlliq < 0 AND i.vlcomissao > 0 AND i.dtpagcomissao IS NULL AND p.DtPagComissInicialVendedor IS NULL;
