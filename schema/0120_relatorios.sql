-- The production report names who recorded each production.
ALTER TABLE producao ADD COLUMN IF NOT EXISTS usuario VARCHAR(30) NULL;
-- The delinquency and open-title reports read open titles by due date.
CREATE INDEX IF NOT EXISTS idx_contasreceber_quitacao_vencimento ON contasreceber (dtquitacao, dtvencimento);
