-- A supplier's NF-e of series 100 to 999 is entered with its series whole:
-- an entry's series keeps three characters, as the access key does.
ALTER TABLE nfentradas MODIFY serie VARCHAR(3) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL;
ALTER TABLE nfentradasitens MODIFY serie VARCHAR(3) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL;
-- What a note is, stored when it is made: 'S' a pad note typed after the
-- fact from pre-printed forms (its figures are what was typed), 'N' any
-- other. Its series no longer tells: a pad note may be typed in any series
-- and moved to another.
ALTER TABLE nfsaidas ADD COLUMN IF NOT EXISTS bloco VARCHAR(1) NOT NULL DEFAULT 'N';
-- Notes stored before keep what the program took them for until now.
UPDATE nfsaidas SET bloco = 'S' WHERE TRIM(serie) IN ('D', 'NF1') AND NOT (Gerada <=> 'S');
-- Whether an entry is a document already entered is asked by its number and
-- by its access key, whatever supplier register it went in under.
CREATE INDEX IF NOT EXISTS idx_nfentradas_numnota ON nfentradas (numnota);
CREATE INDEX IF NOT EXISTS idx_nfentradas_chave ON nfentradas (ChaveNFe);
