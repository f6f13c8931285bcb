-- The till closing settles the open cash and cheque lines by currency
-- (dtquitacao IS NULL): an index on both finds them among years of history
-- (the lines not closed yet are found by idx_contasreceber_cxencerrado).
-- Every statement can run twice (a file that fails is applied again whole).
CREATE INDEX IF NOT EXISTS idx_contasreceber_moeda_dtquitacao ON contasreceber (moeda, dtquitacao);
