-- An order the customer gave up on is marked 'S' by the invoice generator;
-- every other order is still wanted ('N'), which no screen writes.
ALTER TABLE pedido ALTER COLUMN desistiu SET DEFAULT 'N';

UPDATE pedido SET desistiu = 'N' WHERE desistiu IS NULL;
