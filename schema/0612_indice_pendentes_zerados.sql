-- Every billing looks for the pending totals of value 0, of any order, to
-- delete them: by part and value the index reads only those (almost always
-- none), not every pending total still waiting for its plan.
CREATE INDEX IF NOT EXISTS idx_contasreceber_parcela_vlliq ON contasreceber (parcela, vlliq);
