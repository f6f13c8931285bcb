-- Orders: the defaults the order screens rely on, and the indexes their
-- credit checks, plan dialog and stock ledger read through.
--
-- Code sets (text columns of one letter):
--   pedido.tipopedido   V sale, O quote, S service order, P pre-sale,
--                       I internal sale, E external sale (a P paid in
--                       instalments at the till); null or empty on employee
--                       purchases and invoice staging orders
--   pedido.status       V, O or S as tipopedido; searches filter on it
--   pedido.Estatistica  S counts in searches and statistics, N cancelled
--                       after its invoice was issued
--   pedido.faturado     N made by the order screens, S by invoice staging
--   pedido.VENDABRUTO   S gross sale, N otherwise
--   pedido.situacao     commission C confirmed, P pending
--   pedidoitens.status  V, O or S: the screen that inserted the line
--   pedidoitens.vendaemouro  S priced by gold weight
-- pedido.numped and pedidoitens.coditem are AUTO_INCREMENT: the number of a
-- new order is the server's, read back after the insert.
-- Every statement can run twice (a file that fails is applied again whole).

ALTER TABLE pedido ALTER COLUMN faturado SET DEFAULT 'N';
ALTER TABLE pedido ALTER COLUMN VENDABRUTO SET DEFAULT 'N';
ALTER TABLE pedido ALTER COLUMN vltotal SET DEFAULT 0;
ALTER TABLE pedido ALTER COLUMN vlliquido SET DEFAULT 0;
ALTER TABLE pedido ALTER COLUMN vldesconto SET DEFAULT 0;
ALTER TABLE pedido ALTER COLUMN vlcusto SET DEFAULT 0;
ALTER TABLE pedido ALTER COLUMN vlcomissao SET DEFAULT 0;
ALTER TABLE pedido ALTER COLUMN PercComiss SET DEFAULT 0;

ALTER TABLE pedidoitens ALTER COLUMN vldesc SET DEFAULT 0;
ALTER TABLE pedidoitens ALTER COLUMN vlcomissao SET DEFAULT 0;

-- Credit check: a customer's unpaid titles.
CREATE INDEX IF NOT EXISTS idx_contasreceber_codcli_dtquitacao ON contasreceber (codcli, dtquitacao);
-- Order searches and the sales screen's save: an order's pending row.
CREATE INDEX IF NOT EXISTS idx_contasreceber_numped_parcela ON contasreceber (numped, parcela);
-- Stock ledger rows of one order and kind (save, cancelling).
CREATE INDEX IF NOT EXISTS idx_extratoitens_numped_tipo ON extratoitens (numped, tipo);
