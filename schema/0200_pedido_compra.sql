-- Purchase orders and their lines.
CREATE TABLE IF NOT EXISTS pedidocompra (
  NumPed BIGINT NOT NULL AUTO_INCREMENT,
  CodFornec INT NULL,
  DtPedido DATE NULL,
  HrPedido TIME NULL,
  CodUsuario INT NULL,
  Usuario VARCHAR(20) NULL,
  Valor DOUBLE NULL,
  dtPrevRec DATE NULL,
  DtRecReal DATE NULL,
  obs TEXT NULL,
  PRIMARY KEY (NumPed),
  KEY idx_pedidocompra_fornec (CodFornec),
  KEY idx_pedidocompra_dtpedido (DtPedido),
  KEY idx_pedidocompra_dtrecreal (DtRecReal)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS pedidocompraitens (
  CodItem BIGINT NOT NULL AUTO_INCREMENT,
  NumPed BIGINT NULL,
  codprod BIGINT NULL,
  qtde DOUBLE NULL,
  und VARCHAR(5) NULL,
  vlunit DOUBLE NULL,
  desconto DOUBLE NULL,
  vlliq DOUBLE NULL,
  vltotal DOUBLE NULL,
  PRIMARY KEY (CodItem),
  KEY idx_pedidocompraitens_numped (NumPed)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The employee-order list reads the newest orders charged to employees.
CREATE INDEX IF NOT EXISTS idx_pedido_codfuncdeb_dt ON pedido (codfuncdeb, dtpedido);
