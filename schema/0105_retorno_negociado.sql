-- Return of a negotiated sale and the print of its note.
-- The vehicle of the carrier typed on the return note's print screen.
ALTER TABLE nfentradas
  ADD COLUMN IF NOT EXISTS PlacaVeiculo VARCHAR(8) NULL,
  ADD COLUMN IF NOT EXISTS UFVeiculo VARCHAR(2) NULL;

-- An exit note "a negociar" comes back once: two entry notes can never name
-- the same exit note, even when two workstations choose it at the same time.
CREATE UNIQUE INDEX IF NOT EXISTS uq_nfentradas_negociar ON nfentradas (NumTransSaidaNfNegociar);

-- The observation printed on the return note fills three lines of 85 characters.
ALTER TABLE nfentradas MODIFY COLUMN obs VARCHAR(255) NULL;
