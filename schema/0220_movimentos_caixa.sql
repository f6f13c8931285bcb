-- Money moves between the company's money accounts (always a pair of rows:
-- "C" on the receiving account, "D" on the giving one), cash deposits into a
-- bank, and the bank statement lines typed by hand.
CREATE TABLE IF NOT EXISTS MovCaixa (
  codmov BIGINT NOT NULL AUTO_INCREMENT,
  DtMov DATE NULL,
  HrMov TIME NULL,
  Valor DOUBLE NULL,
  CodConta INT NULL,
  CodBanco INT NULL,
  DebCred CHAR(1) NULL,
  CodUsuario INT NULL,
  Usuario VARCHAR(20) NULL,
  Historico VARCHAR(200) NULL,
  PRIMARY KEY (codmov),
  KEY idx_movcaixa_banco_data (CodBanco, DtMov),
  KEY idx_movcaixa_conta_data (CodConta, DtMov),
  KEY idx_movcaixa_data (DtMov)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS depositodinheiro (
  CodDeposito BIGINT NOT NULL AUTO_INCREMENT,
  NumBanco VARCHAR(5) NULL,
  Agencia VARCHAR(8) NULL,
  ContaCorrente VARCHAR(10) NULL,
  DtDeposito DATE NULL,
  HrDeposito TIME NULL,
  DtReal DATE NULL,
  Valor DOUBLE NULL,
  CodBancoOrig INT NULL,
  CodBancoDest INT NULL,
  Historico VARCHAR(150) NULL,
  CodUsuario INT NULL,
  Usuario VARCHAR(20) NULL,
  PRIMARY KEY (CodDeposito),
  KEY idx_depositodinheiro_data (DtDeposito)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS extratobancario (
  CodExtrato BIGINT NOT NULL AUTO_INCREMENT,
  CodBanco INT NULL,
  DtMov DATE NULL,
  Tipo CHAR(1) NULL,
  Valor DOUBLE NULL,
  Historico VARCHAR(200) NULL,
  DtLancamento DATE NULL,
  HrLancamento TIME NULL,
  CodUsuario INT NULL,
  Usuario VARCHAR(20) NULL,
  PRIMARY KEY (CodExtrato),
  KEY idx_extratobancario_banco_data (CodBanco, DtMov)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
