-- The purchase-order searches: each order with its supplier's name and
-- phone; `itens` tells whether any line was stored.
CREATE OR REPLACE VIEW vw_pedidocompra AS
  SELECT pedidocompra.NumPed, pedidocompra.CodFornec, pedidocompra.DtPedido, pedidocompra.dtPrevRec,
         pedidocompra.DtRecReal, pedidocompra.Valor, cadfornec.fornecedor, cadfornec.tel1,
         EXISTS (SELECT 1 FROM pedidocompraitens WHERE pedidocompraitens.NumPed = pedidocompra.NumPed) AS itens
    FROM pedidocompra JOIN cadfornec ON cadfornec.codfornec = pedidocompra.CodFornec;
