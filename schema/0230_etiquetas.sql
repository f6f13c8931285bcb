-- The label queue that every label screen fills before printing, and the
-- product columns the labels print. Every statement can run again.

-- One queue for all label screens; each row belongs to the user who queued
-- it (CodUsur): a user's lists, prints and clearing see only their own rows.
CREATE TABLE IF NOT EXISTS etiquetas (
  codetiqueta INT NOT NULL AUTO_INCREMENT,
  codprod INT NULL,
  referencia VARCHAR(20) NULL,
  prunit DOUBLE NULL,
  codfabricante VARCHAR(20) NULL,
  quantidade BIGINT NULL,
  numped INT NULL,
  CodUsur INT NULL,
  pktemp VARCHAR(50) NULL,
  indouro DOUBLE NULL,
  PRIMARY KEY (codetiqueta),
  KEY idx_etiquetas_codusur_codprod (CodUsur, codprod),
  KEY idx_etiquetas_numped (numped)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Gold pieces: "S" prints the gold title and weight on the label.
ALTER TABLE cadprod ADD COLUMN IF NOT EXISTS Ouro VARCHAR(1) NULL DEFAULT 'N';
ALTER TABLE cadprod ADD COLUMN IF NOT EXISTS PesoAU DOUBLE NULL;

-- The company tax number that prints jewellery labels (an installation
-- value; empty: every company prints the general labels).
ALTER TABLE cadparametos ADD COLUMN IF NOT EXISTS CnpjEtiquetaJoia VARCHAR(20) NULL;
