-- A customer's CPF, CNPJ and state registration (IE) belong to one customer
-- only. The screen checks before saving, but two workstations can both pass
-- that check: the database refuses the second row. The key is on the number
-- as typed without its punctuation (".", "/", "-", blanks) and in capitals, so
-- "111.444.777-35" and "11144477735" are the same CPF; letters stay (a CNPJ
-- may carry them). An empty document is NULL here, and any number of
-- customers may have none. The copies are virtual (computed, only the index
-- stores them): the customer's row is already near InnoDB's row size limit.
ALTER TABLE cadcliente
  ADD COLUMN cpf_limpo VARCHAR(15) AS (NULLIF(UPPER(REPLACE(REPLACE(REPLACE(REPLACE(
    cpf, '.', ''), '/', ''), '-', ''), ' ', '')), '')) VIRTUAL,
  ADD COLUMN cnpj_limpo VARCHAR(20) AS (NULLIF(UPPER(REPLACE(REPLACE(REPLACE(REPLACE(
    cnpj, '.', ''), '/', ''), '-', ''), ' ', '')), '')) VIRTUAL,
  ADD COLUMN ie_limpo VARCHAR(25) AS (NULLIF(UPPER(REPLACE(REPLACE(REPLACE(REPLACE(
    ie, '.', ''), '/', ''), '-', ''), ' ', '')), '')) VIRTUAL;

ALTER TABLE cadcliente
  ADD UNIQUE KEY uq_cadcliente_cpf (cpf_limpo),
  ADD UNIQUE KEY uq_cadcliente_cnpj (cnpj_limpo),
  ADD UNIQUE KEY uq_cadcliente_ie (ie_limpo);
