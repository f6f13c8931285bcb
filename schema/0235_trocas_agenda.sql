-- Guarantee returns and goods exchanges (one header, its returned lines,
-- each pointing at the order line it comes from), and the service agenda.
CREATE TABLE IF NOT EXISTS troca (
  CodTroca BIGINT NOT NULL AUTO_INCREMENT,
  NumPed BIGINT NULL,
  DtTroca DATE NULL,
  HrTroca TIME NULL,
  CodUsur INT NULL,
  Usuario VARCHAR(20) NULL,
  Valor DOUBLE NULL,
  CodItem BIGINT NULL,
  PRIMARY KEY (CodTroca),
  KEY idx_troca_dttroca (DtTroca),
  KEY idx_troca_numped (NumPed)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS trocaitens (
  CodItemTr BIGINT NOT NULL AUTO_INCREMENT,
  CodTroca BIGINT NULL,
  NumPed BIGINT NULL,
  CodItem BIGINT NULL,
  CodProd INT NULL,
  Qtde DOUBLE NULL,
  PrVenda DOUBLE NULL,
  UND VARCHAR(3) NULL,
  PRIMARY KEY (CodItemTr),
  KEY idx_trocaitens_codtroca (CodTroca),
  KEY idx_trocaitens_coditem (CodItem),
  KEY idx_trocaitens_numped (NumPed)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- An exchange is credited once: its credit row names it.
CREATE INDEX IF NOT EXISTS idx_credcli_codtroca ON credcli (CodTroca);

-- The orders an exchange may come from (billed, counting), with their
-- customer, for the order search that pages through them by customer name.
CREATE OR REPLACE VIEW vw_pedidofaturado AS
  SELECT pedido.numped, pedido.dtpedido, pedido.codcli, cadcliente.cliente, pedido.vlliquido
  FROM pedido JOIN cadcliente ON cadcliente.codcli = pedido.codcli
  WHERE pedido.Estatistica = 'S' AND pedido.dtfatura IS NOT NULL;

CREATE TABLE IF NOT EXISTS cadagenda (
  codagenda INT NOT NULL AUTO_INCREMENT,
  codcli INT NULL,
  dtagendamento DATE NULL,
  dtservico DATE NULL,
  hrservico TIME NULL,
  servico VARCHAR(1000) NULL,
  status CHAR(1) NULL DEFAULT 'A',
  dtrealizacao DATE NULL,
  hrrealizacao TIME NULL,
  CodFunc INT NULL,
  PRIMARY KEY (codagenda),
  KEY idx_cadagenda_dtservico (dtservico, hrservico),
  KEY idx_cadagenda_codcli (codcli),
  KEY idx_cadagenda_codfunc (CodFunc)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
