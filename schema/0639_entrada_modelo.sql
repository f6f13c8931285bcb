-- A goods entry's document is its issuer, model, series and number: an
-- NFC-e and an NF-e of one supplier with the same number and series are two
-- documents, which the unique key of supplier, number and series refused
-- with the server's words. The key keeps its supplier, number and series
-- with the species beside them (an NF-e's species is its own); whether two
-- entries are one document is the program's check, under lock.
CREATE UNIQUE INDEX IF NOT EXISTS uq_nfentradas_fornec_nota_serie_especie
  ON nfentradas (codfornec, numnota, serie, EspecieDocumento);
DROP INDEX IF EXISTS uq_nfentradas_fornec_nota_serie ON nfentradas;
