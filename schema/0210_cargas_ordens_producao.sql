-- Loads of travelling sales, the production orders generated for them, the
-- production sheets' own columns and the goods loaded for a trip. Every
-- statement can run again.

ALTER TABLE cadlote ADD COLUMN IF NOT EXISTS datalote DATE NULL;
ALTER TABLE cadlote ADD COLUMN IF NOT EXISTS codusuario INT NULL;
ALTER TABLE cadlote ADD COLUMN IF NOT EXISTS usuario VARCHAR(30) NULL;
ALTER TABLE cadlote ADD COLUMN IF NOT EXISTS dtsaida DATE NULL;
ALTER TABLE cadlote ADD COLUMN IF NOT EXISTS dtchegada DATE NULL;
ALTER TABLE cadlote ADD COLUMN IF NOT EXISTS obs TEXT NULL;
ALTER TABLE cadlote ADD COLUMN IF NOT EXISTS codos INT NULL DEFAULT 0;
ALTER TABLE cadlote ADD COLUMN IF NOT EXISTS dtconclusao DATE NULL;
ALTER TABLE cadlote ADD COLUMN IF NOT EXISTS viagem INT NULL;

-- Production orders: 'A' generated, 'P' started, 'F' finished.
CREATE TABLE IF NOT EXISTS cados (
  codos INT NOT NULL AUTO_INCREMENT,
  lote INT NULL,
  data DATE NULL,
  hora TIME NULL,
  qtpedidos INT NULL,
  vlliquido DOUBLE NULL,
  codusur INT NULL,
  usuario VARCHAR(30) NULL,
  status VARCHAR(1) NULL DEFAULT 'A',
  codusurinicio INT NULL,
  usuarioinicio VARCHAR(30) NULL,
  dtinicio DATE NULL,
  horainicio TIME NULL,
  codusuariofim INT NULL,
  usuariofim VARCHAR(30) NULL,
  dtfim DATE NULL,
  horafim TIME NULL,
  PRIMARY KEY (codos),
  KEY idx_cados_lote (lote),
  KEY idx_cados_status_data (status, data)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Unfinished products to build for an order, one row per bill line used.
CREATE TABLE IF NOT EXISTS itensosinacabado (
  coditem INT NOT NULL AUTO_INCREMENT,
  codos INT NULL,
  codprodi INT NULL,
  qt DOUBLE NULL,
  PRIMARY KEY (coditem),
  KEY idx_itensosinacabado_codos (codos)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Raw material an order needs, one row per raw material.
CREATE TABLE IF NOT EXISTS itensos (
  coditem INT NOT NULL AUTO_INCREMENT,
  codos INT NULL,
  codmateriaprima INT NULL,
  qt DOUBLE NULL,
  PRIMARY KEY (coditem),
  KEY idx_itensos_codos (codos)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Finished goods an order put into stock.
CREATE TABLE IF NOT EXISTS movitens (
  codmov INT NOT NULL AUTO_INCREMENT,
  dtmov DATE NULL,
  hrmov TIME NULL,
  codprod INT NULL,
  qt DOUBLE NULL,
  tipo VARCHAR(2) NULL,
  codos INT NULL,
  codusur INT NULL,
  usuario VARCHAR(30) NULL,
  PRIMARY KEY (codmov),
  KEY idx_movitens_codos (codos)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Storage addresses of raw materials (kept outside this program).
CREATE TABLE IF NOT EXISTS cadendereco (
  codendereco INT NOT NULL,
  codprod INT NOT NULL,
  predio INT NULL,
  rua INT NULL,
  nivel INT NULL,
  apto INT NULL,
  PRIMARY KEY (codendereco, codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Production sheets: who opened them and the outside production number;
-- `postado` marks a sheet already posted to stock, so it is never posted twice.
ALTER TABLE producao ADD COLUMN IF NOT EXISTS codusuario INT NULL;
ALTER TABLE producao ADD COLUMN IF NOT EXISTS usuario VARCHAR(30) NULL;
ALTER TABLE producao ADD COLUMN IF NOT EXISTS codprodexterno INT NULL;
ALTER TABLE producao ADD COLUMN IF NOT EXISTS postado VARCHAR(1) NULL DEFAULT 'N';

-- Goods loaded on a trip: a product at most once a load.
CREATE TABLE IF NOT EXISTS loteitens (
  CodItem BIGINT NOT NULL AUTO_INCREMENT,
  CodLote INT NULL,
  CodProd BIGINT NULL,
  Data DATE NULL,
  Hora TIME NULL,
  CodUsuario INT NULL,
  Usuario VARCHAR(30) NULL,
  Qtde DOUBLE NULL,
  Preco DOUBLE NULL,
  PRIMARY KEY (CodItem),
  UNIQUE KEY uq_loteitens_lote_prod (CodLote, CodProd)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
