-- The stock an order line took: its 'PN' ledger row names the line, so a
-- line changed, deleted or cancelled gives back exactly what it took.
ALTER TABLE extratoitens ADD COLUMN IF NOT EXISTS coditem BIGINT NULL;
CREATE INDEX IF NOT EXISTS idx_extratoitens_coditem ON extratoitens (coditem);
