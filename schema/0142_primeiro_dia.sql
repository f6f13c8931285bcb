-- What a first day needs and nobody can register yet: the goods-entry screen
-- refuses to start without the purchase account of the parameters, and the
-- till's plan conclusions look for the Borderô payment kind. Existing
-- databases keep what they have: nothing is added where the code is taken or
-- the setting is already made.

INSERT INTO cadcontagerencial (codconta, descricao, codgrupoconta, despesa)
SELECT 3, 'COMPRA DE MERCADORIAS', NULL, 'N' FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM cadcontagerencial WHERE codconta = 3);

UPDATE cadparametos SET contcompramercadoria = 3
WHERE (contcompramercadoria IS NULL OR contcompramercadoria = 0)
  AND EXISTS (SELECT 1 FROM cadcontagerencial WHERE codconta = 3 AND descricao = 'COMPRA DE MERCADORIAS');

-- Kind 90 unless that code is taken (then the next free one).
INSERT INTO cadmoeda (codmoeda, moeda, tipo, txadministrativa, txfixa, prazo, parcela, CartDebito, codbanco)
SELECT IF(EXISTS (SELECT 1 FROM cadmoeda WHERE codmoeda = 90),
          (SELECT MAX(codmoeda) + 1 FROM cadmoeda), 90),
       'BORDERÔ', 'BD', 0, 0, 0, 'N', 'N', 1 FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM cadmoeda WHERE tipo = 'BD');
