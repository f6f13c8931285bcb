-- Bills of materials of both generations and the first generation's own
-- registers of raw materials and unfinished products. Every statement can run
-- again.

-- Final product -> unfinished product, a quantity per unit of the final one.
CREATE TABLE IF NOT EXISTS cadmaterial (
  codmaterial INT NOT NULL AUTO_INCREMENT,
  codprod INT NOT NULL,
  codprodi INT NOT NULL,
  qt DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (codmaterial),
  -- One line a pair: two workstations inserting the same pair at once get
  -- one row, the second a refusal.
  UNIQUE KEY uq_cadmaterial_par (codprod, codprodi),
  KEY idx_cadmaterial_codprodi (codprodi)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Unfinished product -> raw material, a quantity per unit of the unfinished one.
CREATE TABLE IF NOT EXISTS cadmaterialprodi (
  codmaterialprodi INT NOT NULL AUTO_INCREMENT,
  codprodi INT NOT NULL,
  codmateriaprima INT NOT NULL,
  qt DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (codmaterialprodi),
  UNIQUE KEY uq_cadmaterialprodi_par (codprodi, codmateriaprima),
  KEY idx_cadmaterialprodi_codmateriaprima (codmateriaprima)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Raw materials of the first generation, with their purchase cost.
CREATE TABLE IF NOT EXISTS cadmateriaprima (
  codmateria INT NOT NULL AUTO_INCREMENT,
  descricao VARCHAR(50) NULL,
  unidade VARCHAR(3) NULL DEFAULT 'UN',
  codprod INT NULL,
  codendereco INT NULL DEFAULT 0,
  qt DOUBLE NULL DEFAULT 0,
  dtcadastro DATE NULL,
  codusuario INT NULL,
  usuario VARCHAR(30) NULL,
  prcompra DOUBLE NULL,
  percipi DOUBLE NULL,
  perc_icms_antec DOUBLE NULL,
  percfrete DOUBLE NULL,
  percmargem DOUBLE NULL,
  vlipi DOUBLE NULL,
  vl_icms_antec DOUBLE NULL,
  vlfrete DOUBLE NULL,
  vlmargem DOUBLE NULL,
  pcusto DOUBLE NULL,
  PRIMARY KEY (codmateria),
  KEY idx_cadmateriaprima_descricao (descricao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Unfinished products of the first generation.
CREATE TABLE IF NOT EXISTS cadprodinacabado (
  codprodi INT NOT NULL AUTO_INCREMENT,
  descricao VARCHAR(50) NULL,
  unidade VARCHAR(3) NULL DEFAULT 'UN',
  setorprod INT NULL,
  qt DOUBLE NULL DEFAULT 0,
  dtcadastro DATE NULL,
  codusuario INT NULL,
  usuario VARCHAR(30) NULL,
  PRIMARY KEY (codprodi),
  KEY idx_cadprodinacabado_descricao (descricao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The worksheet's list filters by kind and description.
CREATE INDEX IF NOT EXISTS idx_cadprod_materiaprima_descricao ON cadprod (materiaprima, descricao);
