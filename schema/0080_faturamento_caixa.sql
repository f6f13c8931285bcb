-- Billing and the till: the company number that reopens lost billings
-- becomes a parameter, and the indexes of the till's lists and closing.
-- Every statement can run twice (a file that fails is applied again whole).

-- When the company's CNPJ equals this value, opening the billing screen
-- clears the billing date of orders billed without a pending total (empty:
-- never).
ALTER TABLE cadparametos ADD COLUMN IF NOT EXISTS CnpjReabreFaturamento VARCHAR(20) NULL;

-- The closing takes the lines not yet closed; the receipt lists open lines.
CREATE INDEX IF NOT EXISTS idx_contasreceber_cxencerrado ON contasreceber (cxencerrado);
CREATE INDEX IF NOT EXISTS idx_contasreceber_dtquitacao ON contasreceber (dtquitacao);
CREATE INDEX IF NOT EXISTS idx_contasreceber_codrecorig ON contasreceber (CodRecOrig);
CREATE INDEX IF NOT EXISTS idx_pedidotroca_numped ON pedidotroca (numped);
CREATE INDEX IF NOT EXISTS idx_credcli_numpeddest ON credcli (NumPedDest);
