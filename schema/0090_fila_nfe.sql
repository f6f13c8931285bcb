-- The queue of notes handed to the outside NF-e issuer. Each workstation
-- keeps its own rows (estacao) and empties only those; a note number is
-- queued once, whoever queued it.
CREATE TABLE IF NOT EXISTS notas_nfe (
  numnota INT NOT NULL,
  numtranssaida INT NOT NULL,
  estacao VARCHAR(64) NOT NULL DEFAULT '',
  PRIMARY KEY (numnota),
  KEY idx_notas_nfe_estacao (estacao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
ALTER TABLE notas_nfe ADD COLUMN IF NOT EXISTS estacao VARCHAR(64) NOT NULL DEFAULT '';

-- Complementary remarks of an invoice, typed on the NF-e screen.
ALTER TABLE nfsaidas ADD COLUMN IF NOT EXISTS ObsComplementar TEXT NULL;
ALTER TABLE nfsaidas ADD COLUMN IF NOT EXISTS VlBasePIS DOUBLE NULL;
ALTER TABLE nfsaidas ADD COLUMN IF NOT EXISTS vlBaseCofins DOUBLE NULL;
ALTER TABLE nfsaidas ADD COLUMN IF NOT EXISTS aidf VARCHAR(20) NULL;
CREATE INDEX IF NOT EXISTS idx_nfsaidas_codnumericonfe ON nfsaidas (CodNumericoNFe);
