-- Indexes for the paths that must stay quick with years of history in
-- contasreceber:
--   the till closing takes the lines not closed yet (cxencerrado IS NULL,
--   acertado 'S') and settles the open cash and cheque lines (by currency,
--   dtquitacao IS NULL);
--   the receipt screen lists the open titles by due date, one page at a time.
-- Every statement can run twice (a file that fails is applied again whole).
CREATE INDEX IF NOT EXISTS idx_contasreceber_cxencerrado_acertado ON contasreceber (cxencerrado, acertado);
CREATE INDEX IF NOT EXISTS idx_contasreceber_moeda_dtquitacao ON contasreceber (moeda, dtquitacao);
CREATE INDEX IF NOT EXISTS idx_contasreceber_dtquitacao_dtvencimento ON contasreceber (dtquitacao, dtvencimento);
