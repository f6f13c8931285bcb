-- Service receipts and their lines, the supplier-payment rows that title
-- maintenance removes with a receivable, and the accounting account that the
-- management-account picker shows.
--
-- Code sets:
--   recibo.cancelado   'S' cancelled, 'N' not
--   recibo.dtquitacao  empty = not paid
-- Every statement can run twice (a file that fails is applied again whole).

CREATE TABLE IF NOT EXISTS recibo (
  codrecibo INT NOT NULL AUTO_INCREMENT,
  dtrecibo DATE NULL,
  usuario VARCHAR(50) NULL,
  codusuario INT NULL,
  codcliente INT NULL,
  nfservico INT NULL,
  desconto DOUBLE NULL,
  nfadicional INT NULL,
  valor DOUBLE NULL,
  dtquitacao DATE NULL,
  cancelado VARCHAR(1) NULL DEFAULT 'N',
  DtCancel DATE NULL,
  CodUsurCanc INT NULL,
  UsurCanc VARCHAR(50) NULL,
  PRIMARY KEY (codrecibo),
  KEY idx_recibo_codcliente (codcliente),
  KEY idx_recibo_dtquitacao (dtquitacao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS reciboitens (
  coditem INT NOT NULL AUTO_INCREMENT,
  codrecibo INT NULL,
  descricao VARCHAR(100) NULL,
  und VARCHAR(10) NULL DEFAULT 'UN',
  qt INT NULL,
  punit DOUBLE NULL,
  total DOUBLE NULL,
  PRIMARY KEY (coditem),
  KEY idx_reciboitens_codrecibo (codrecibo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS pagtitulo (
  codpagtitulo BIGINT NOT NULL AUTO_INCREMENT,
  coddebito BIGINT NULL,
  codrec BIGINT NULL,
  valor DOUBLE NULL,
  PRIMARY KEY (codpagtitulo),
  KEY idx_pagtitulo_codrec (codrec),
  KEY idx_pagtitulo_coddebito (coddebito)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
ALTER TABLE pagtitulo ADD COLUMN IF NOT EXISTS codrec BIGINT NULL;

ALTER TABLE cadcontagerencial ADD COLUMN IF NOT EXISTS CodContaN4 VARCHAR(30) NULL;
