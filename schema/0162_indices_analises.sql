-- The sales rankings group a period's billed order lines by product: the
-- counted orders of the period come from the billing-date index alone, and
-- their lines' product, quantity and value from the order-line index alone,
-- without reading either table's rows.
CREATE INDEX IF NOT EXISTS idx_pedido_dtfatura_estatistica ON pedido (dtfatura, Estatistica);
CREATE INDEX IF NOT EXISTS idx_pedidoitens_numped_valores ON pedidoitens (numped, codprod, qt, vlliq);
