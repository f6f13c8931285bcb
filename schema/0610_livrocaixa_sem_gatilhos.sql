-- The cash book's days are marked by the program's writers, in their own
-- transactions (platform/marcalivrocaixa), no longer by triggers: a session
-- interrupted while the server loads a table's triggers (a cluster node
-- undoing a conflicting transaction does that all the time) can leave the
-- server holding a copy of the table whose triggers it cannot read, and
-- every later write that gets that copy is refused until the server closes
-- it. With no trigger on any table there is nothing to load.
DROP TRIGGER IF EXISTS trg_bancos_livrocaixa_del;
DROP TRIGGER IF EXISTS trg_bancos_livrocaixa_ins;
DROP TRIGGER IF EXISTS trg_bancos_livrocaixa_upd;
DROP TRIGGER IF EXISTS trg_cadbanco_livrocaixa_del;
DROP TRIGGER IF EXISTS trg_cadbanco_livrocaixa_ins;
DROP TRIGGER IF EXISTS trg_cadbanco_livrocaixa_upd;
DROP TRIGGER IF EXISTS trg_cadcliente_livrocaixa_del;
DROP TRIGGER IF EXISTS trg_cadcliente_livrocaixa_ins;
DROP TRIGGER IF EXISTS trg_cadcliente_livrocaixa_upd;
DROP TRIGGER IF EXISTS trg_cadcontagerencial_livrocaixa_del;
DROP TRIGGER IF EXISTS trg_cadcontagerencial_livrocaixa_ins;
DROP TRIGGER IF EXISTS trg_cadcontagerencial_livrocaixa_upd;
DROP TRIGGER IF EXISTS trg_cadfornec_livrocaixa_del;
DROP TRIGGER IF EXISTS trg_cadfornec_livrocaixa_ins;
DROP TRIGGER IF EXISTS trg_cadfornec_livrocaixa_upd;
DROP TRIGGER IF EXISTS trg_cadfunc_livrocaixa_del;
DROP TRIGGER IF EXISTS trg_cadfunc_livrocaixa_ins;
DROP TRIGGER IF EXISTS trg_cadfunc_livrocaixa_upd;
DROP TRIGGER IF EXISTS trg_chequeproprio_livrocaixa_del;
DROP TRIGGER IF EXISTS trg_chequeproprio_livrocaixa_ins;
DROP TRIGGER IF EXISTS trg_chequeproprio_livrocaixa_upd;
DROP TRIGGER IF EXISTS trg_contaspagar_livrocaixa_del;
DROP TRIGGER IF EXISTS trg_contaspagar_livrocaixa_ins;
DROP TRIGGER IF EXISTS trg_contaspagar_livrocaixa_upd;
DROP TRIGGER IF EXISTS trg_contasreceber_livrocaixa_del;
DROP TRIGGER IF EXISTS trg_contasreceber_livrocaixa_ins;
DROP TRIGGER IF EXISTS trg_contasreceber_livrocaixa_upd;
DROP TRIGGER IF EXISTS trg_deposito_livrocaixa_del;
DROP TRIGGER IF EXISTS trg_deposito_livrocaixa_ins;
DROP TRIGGER IF EXISTS trg_deposito_livrocaixa_upd;
DROP TRIGGER IF EXISTS trg_depositoitens_livrocaixa_del;
DROP TRIGGER IF EXISTS trg_depositoitens_livrocaixa_ins;
DROP TRIGGER IF EXISTS trg_depositoitens_livrocaixa_upd;
DROP TRIGGER IF EXISTS trg_movcaixa_livrocaixa_del;
DROP TRIGGER IF EXISTS trg_movcaixa_livrocaixa_ins;
DROP TRIGGER IF EXISTS trg_movcaixa_livrocaixa_upd;

-- Whatever was written while the triggers were being dropped is summed
-- again at the next reading.
INSERT INTO livrocaixasujo (dia, fonte)
SELECT DISTINCT dtpagamento, 1 FROM contaspagar WHERE dtpagamento IS NOT NULL
UNION SELECT DISTINCT dtquitacao, 2 FROM contasreceber WHERE dtquitacao IS NOT NULL
UNION SELECT DISTINCT DtMov, 3 FROM MovCaixa WHERE DtMov IS NOT NULL
UNION SELECT DISTINCT DtReal, 4 FROM deposito WHERE DtReal IS NOT NULL
UNION SELECT DISTINCT DtPagamento, 5 FROM cadchequeproprio WHERE DtPagamento IS NOT NULL;
