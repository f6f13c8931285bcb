-- The document columns the stock rebuilds, the dated positions and the
-- product statement read. The owners of these tables may have added them
-- already; IF NOT EXISTS keeps theirs.
ALTER TABLE nfentradas ADD COLUMN IF NOT EXISTS tipo VARCHAR(2) NULL;
ALTER TABLE nfentradas ADD COLUMN IF NOT EXISTS numnota INT NULL;
ALTER TABLE nfentradas ADD COLUMN IF NOT EXISTS codfornec INT NULL;
ALTER TABLE nfentradas ADD COLUMN IF NOT EXISTS dtentrada DATE NULL;
ALTER TABLE nfentradasitens ADD COLUMN IF NOT EXISTS qtent DOUBLE NULL;
ALTER TABLE nfentradasitens ADD COLUMN IF NOT EXISTS prcompra DOUBLE NULL;
ALTER TABLE nfsaidas ADD COLUMN IF NOT EXISTS numnota INT NULL;
ALTER TABLE nfsaidas ADD COLUMN IF NOT EXISTS tipo VARCHAR(2) NULL;
ALTER TABLE nfsaidas ADD COLUMN IF NOT EXISTS EntSai VARCHAR(10) NULL;
ALTER TABLE nfsaidas ADD COLUMN IF NOT EXISTS Finalidade VARCHAR(1) NULL DEFAULT 'N';
ALTER TABLE nfsaidas ADD COLUMN IF NOT EXISTS serie VARCHAR(3) NULL;
ALTER TABLE nfsaidas ADD COLUMN IF NOT EXISTS dtcancel DATE NULL;
ALTER TABLE nfsaidas ADD COLUMN IF NOT EXISTS dtemissao DATE NULL;
ALTER TABLE nfsaidasitens ADD COLUMN IF NOT EXISTS numnota INT NULL;
ALTER TABLE nfsaidasitens ADD COLUMN IF NOT EXISTS qtsaida DOUBLE NULL;
ALTER TABLE nfsaidasitens ADD COLUMN IF NOT EXISTS prvenda DOUBLE NULL;
CREATE INDEX IF NOT EXISTS idx_nfentradas_dtentrada ON nfentradas (dtentrada);
CREATE INDEX IF NOT EXISTS idx_nfsaidas_dtemissao ON nfsaidas (dtemissao);

-- Productions: positive quantities produced, negative consumed.
CREATE TABLE IF NOT EXISTS producao (
  codproducao INT NOT NULL AUTO_INCREMENT,
  dtproducao DATE NULL,
  PRIMARY KEY (codproducao),
  KEY idx_producao_dtproducao (dtproducao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS producaoitens (
  coditem INT NOT NULL AUTO_INCREMENT,
  codproducao INT NULL,
  codprod INT NULL,
  qt DOUBLE NULL,
  PRIMARY KEY (coditem),
  KEY idx_producaoitens_codproducao (codproducao),
  KEY idx_producaoitens_codprod (codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
