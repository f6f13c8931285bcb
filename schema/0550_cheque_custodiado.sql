-- A cheque's custody is told by its state alone (CC): the flag is never set.
-- Rows an earlier custody save marked are cleared, so a cheque returned by the
-- bank after custody is offered to the deposit, custody and supplier pickers.
UPDATE contasreceber SET Custodiado = 'N' WHERE Custodiado IS NULL OR Custodiado <> 'N';
