-- Production moves in the stock ledger: the production order ('EO', 'SO',
-- 'UO' rows) or the production sheet ('EF', 'SF' rows) a row belongs to.
ALTER TABLE extratoitens
  ADD COLUMN IF NOT EXISTS codos INT NULL,
  ADD COLUMN IF NOT EXISTS codproducao INT NULL;
CREATE INDEX IF NOT EXISTS idx_extratoitens_codos ON extratoitens (codos);
CREATE INDEX IF NOT EXISTS idx_extratoitens_codproducao ON extratoitens (codproducao);

-- The unfinished goods already built that a production order takes from
-- stock instead of asking raw material for them: decided when the order is
-- generated, taken out of stock when it starts.
CREATE TABLE IF NOT EXISTS itensosestoque (
  coditem INT NOT NULL AUTO_INCREMENT,
  codos INT NOT NULL,
  codprodi INT NOT NULL,
  qt DOUBLE NOT NULL,
  PRIMARY KEY (coditem),
  UNIQUE KEY uq_itensosestoque (codos, codprodi)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
