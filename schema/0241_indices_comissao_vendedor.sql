-- A commission payment re-reads one seller's settled instalments of the
-- period under lock, and the settlement screen sums them per seller: by
-- seller and settlement date both read (and lock) only those rows, not every
-- instalment the seller ever had. The index by seller alone is its prefix,
-- and the one with the payment date only slowed the stamping of a payment.
CREATE INDEX IF NOT EXISTS idx_contasreceber_vendedor_quitacao ON contasreceber (CodVendedor, dtquitacao);
DROP INDEX IF EXISTS idx_contasreceber_codvendedor ON contasreceber;
DROP INDEX IF EXISTS idx_contasreceber_comissao ON contasreceber;
