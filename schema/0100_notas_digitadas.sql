-- Typed invoices, notes to negotiate and returns to suppliers.
--
-- The tax substitution of footwear sold inside one state: the state, the
-- added margin and the substitution rate, by default those of Ceará.
ALTER TABLE cadparametos
  ADD COLUMN IF NOT EXISTS UFSTCalcados VARCHAR(2) NULL DEFAULT 'CE',
  ADD COLUMN IF NOT EXISTS MargemSTCalcados DOUBLE NULL DEFAULT 55,
  ADD COLUMN IF NOT EXISTS AliqSTCalcados DOUBLE NULL DEFAULT 17;

UPDATE cadparametos SET UFSTCalcados = 'CE' WHERE UFSTCalcados IS NULL;
UPDATE cadparametos SET MargemSTCalcados = 55 WHERE MargemSTCalcados IS NULL;
UPDATE cadparametos SET AliqSTCalcados = 17 WHERE AliqSTCalcados IS NULL;

