-- The product listing counts what it shows once the typing pauses: with the
-- deleted flag beside the description (and alone, for the whole list) the
-- count is read from an index instead of from every product row.
-- Every statement can run twice (a file that fails is applied again whole).
CREATE INDEX IF NOT EXISTS idx_cadprod_descricao_excluido ON cadprod (descricao, Excluido);
CREATE INDEX IF NOT EXISTS idx_cadprod_excluido ON cadprod (Excluido);
