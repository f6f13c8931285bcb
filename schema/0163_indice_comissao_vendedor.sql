-- A commission payment re-reads one seller's settled instalments of the
-- period under lock: by seller and settlement date it reads (and locks) only
-- those rows, not every instalment the seller ever had.
CREATE INDEX IF NOT EXISTS idx_contasreceber_vendedor_quitacao ON contasreceber (CodVendedor, dtquitacao);
