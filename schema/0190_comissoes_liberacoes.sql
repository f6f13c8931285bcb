-- Commissions, credit releases and price releases.
-- Existing tables are completed, never re-created; every statement can run again.

-- Only pending orders can be confirmed for commission, so every new order
-- reads "P"; orders stored before this default existed are pending too.
ALTER TABLE pedido ALTER COLUMN situacao SET DEFAULT 'P';
UPDATE pedido SET situacao = 'P' WHERE situacao IS NULL;

-- The unpaid lists of the three commission schemes, per seller.
CREATE INDEX IF NOT EXISTS idx_pedido_comissao ON pedido (situacao, DtPagComissInicialVendedor, codfunc);
CREATE INDEX IF NOT EXISTS idx_pedidoitens_comissao ON pedidoitens (codfunc, dtpagcomissao);
CREATE INDEX IF NOT EXISTS idx_contasreceber_comissao ON contasreceber (dtquitacao, DTPAGCOMISSAO, CodVendedor);
-- Delivery follow-up by predicted and delivery dates.
CREATE INDEX IF NOT EXISTS idx_pedido_dtprevisao ON pedido (dtprevisao);
CREATE INDEX IF NOT EXISTS idx_pedido_dtentrega ON pedido (dtentrega);

-- A credit release: who released which order of which customer, and why.
ALTER TABLE liberacoes ADD COLUMN IF NOT EXISTS CodUsur INT NULL;
ALTER TABLE liberacoes ADD COLUMN IF NOT EXISTS Usuario VARCHAR(20) NULL;
ALTER TABLE liberacoes ADD COLUMN IF NOT EXISTS Data DATE NULL;
ALTER TABLE liberacoes ADD COLUMN IF NOT EXISTS Hora TIME NULL;
ALTER TABLE liberacoes ADD COLUMN IF NOT EXISTS Justificativa VARCHAR(150) NULL;

-- Items sold below the lowest price, as the order screens release them.
CREATE TABLE IF NOT EXISTS liberacaopreco (
  codliberacao BIGINT NOT NULL AUTO_INCREMENT,
  codusuario INT NULL,
  usuario VARCHAR(20) NULL,
  data DATE NULL,
  hora TIME NULL,
  codprod INT NULL,
  pvenda DOUBLE NULL,
  pliberado DOUBLE NULL,
  menorpreco DOUBLE NULL,
  numped BIGINT NULL,
  qtde DOUBLE NULL,
  PRIMARY KEY (codliberacao),
  KEY idx_liberacaopreco_data (data, hora)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
