-- The purchase account the schema creates is an expense like any new
-- account: the cash-basis profit counts the goods paid among the expenses.
-- An account a shop has renamed or already set is left as it is.
UPDATE cadcontagerencial SET despesa = 'S'
WHERE codconta = 3 AND descricao = 'COMPRA DE MERCADORIAS' AND despesa = 'N';
