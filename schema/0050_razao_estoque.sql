-- The stock ledger completed: the document columns of every movement type,
-- and which product counter each row moved, so that undoing a document
-- gives back exactly what booking it took.
ALTER TABLE extratoitens ADD COLUMN IF NOT EXISTS numnota INT NULL;
ALTER TABLE extratoitens ADD COLUMN IF NOT EXISTS numinvent INT NULL;
ALTER TABLE extratoitens ADD COLUMN IF NOT EXISTS codfornec INT NULL;
-- The goods-entry note of an 'EM' row: number, supplier and date do not
-- tell two notes apart.
ALTER TABLE extratoitens ADD COLUMN IF NOT EXISTS numtransent INT NULL;
-- 'E' physical (qtestoque), 'Q' fiscal (quota), 'A' both, 'N' none; empty on
-- rows written before the column existed (order rows: physical).
ALTER TABLE extratoitens ADD COLUMN IF NOT EXISTS contador VARCHAR(1) NULL;
CREATE INDEX IF NOT EXISTS idx_extratoitens_numtransent ON extratoitens (numtransent);
CREATE INDEX IF NOT EXISTS idx_extratoitens_numinvent ON extratoitens (numinvent);
CREATE INDEX IF NOT EXISTS idx_extratoitens_numnota ON extratoitens (numnota, codfornec);

-- Rows added by a rebuild without the stock columns start at zero.
ALTER TABLE estoque ALTER COLUMN qt SET DEFAULT 0;
ALTER TABLE estoque ALTER COLUMN quota SET DEFAULT 0;

-- Raw-material movements ('RA' withdrawal, 'MA' damage, 'PR' production);
-- the quantity is always an exit, written negative.
CREATE TABLE IF NOT EXISTS extratomp (
  numtransmp INT NOT NULL AUTO_INCREMENT,
  codmateria INT NULL,
  qtde DOUBLE NULL,
  tipomov VARCHAR(2) NULL,
  lote INT NULL DEFAULT 0,
  codusur INT NULL,
  usuario VARCHAR(50) NULL,
  motivo VARCHAR(200) NULL,
  dtmov DATE NULL,
  hrmov TIME NULL,
  PRIMARY KEY (numtransmp),
  KEY idx_extratomp_codmateria (codmateria),
  KEY idx_extratomp_tipomov_dtmov (tipomov, dtmov)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Counts of the fiscal stock.
CREATE TABLE IF NOT EXISTS inventario (
  codinvent INT NOT NULL AUTO_INCREMENT,
  dtinvent DATE NULL,
  codusur INT NULL,
  usuario VARCHAR(30) NULL,
  atualizado VARCHAR(1) NULL DEFAULT 'N',
  dtatualiza DATE NULL,
  codusuratualiza INT NULL,
  usuarioatualiza VARCHAR(30) NULL,
  PRIMARY KEY (codinvent),
  KEY idx_inventario_dtinvent (dtinvent)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS inventarioitens (
  coditem INT NOT NULL AUTO_INCREMENT,
  codinvent INT NULL,
  codprod INT NULL,
  qt DOUBLE NULL,
  codfunccont INT NULL,
  dtcont DATE NULL,
  codusurdig INT NULL,
  usuariodig VARCHAR(30) NULL,
  qtantestoque DOUBLE NULL,
  custocont DOUBLE NULL,
  pcusto DOUBLE NULL,
  PRIMARY KEY (coditem),
  -- one line per product and count
  UNIQUE KEY uq_inventarioitens_codinvent_codprod (codinvent, codprod),
  KEY idx_inventarioitens_codprod (codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Counts of the physical stock.
CREATE TABLE IF NOT EXISTS cadinventario (
  codinvent INT NOT NULL AUTO_INCREMENT,
  dtinvent DATE NULL,
  codusur INT NULL,
  usuario VARCHAR(30) NULL,
  atualizado VARCHAR(1) NULL DEFAULT 'N',
  dtatualiza DATE NULL,
  codusuratualiza INT NULL,
  usuarioatualiza VARCHAR(30) NULL,
  PRIMARY KEY (codinvent),
  KEY idx_cadinventario_dtinvent (dtinvent)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS itensinventario (
  coditem INT NOT NULL AUTO_INCREMENT,
  codinvent INT NULL,
  codprod INT NULL,
  qt DOUBLE NULL,
  codfunccont INT NULL,
  dtcont DATE NULL,
  codusurdig INT NULL,
  usuariodig VARCHAR(30) NULL,
  qtantestoque DOUBLE NULL,
  pcusto DOUBLE NULL,
  PRIMARY KEY (coditem),
  UNIQUE KEY uq_itensinventario_codinvent_codprod (codinvent, codprod),
  KEY idx_itensinventario_codprod (codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
