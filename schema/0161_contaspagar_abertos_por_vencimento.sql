-- The open payables searched by supplier name are read one of two ways.
-- By supplier: the suppliers the name matches, then their open titles
-- through (codfornec, dtpagamento, dtvencimento); the supplier-only index
-- would also read every settled title of each.
CREATE OR REPLACE VIEW vw_contaspagar_aberto AS
  SELECT contaspagar.coddebito, contaspagar.dtlancamento, contaspagar.dtvencimento, contaspagar.codfornec,
         cadfornec.fornecedor, contaspagar.valor, contaspagar.vldesconto, contaspagar.vljuros,
         contaspagar.dtpagamento, contaspagar.vlpago, contaspagar.moeda, contaspagar.historico,
         contaspagar.codconta, contaspagar.quitado
    FROM contaspagar IGNORE INDEX (idx_contaspagar_codfornec, idx_contaspagar_dtpagamento)
    JOIN cadfornec ON cadfornec.codfornec = contaspagar.codfornec
   WHERE contaspagar.dtpagamento IS NULL;

-- By due date: the open titles walked in due-date order, each supplier read
-- by its key, until a page is full. Cheapest when many suppliers match (or
-- no name was typed); the list picks it from how many suppliers the text
-- matches.
CREATE OR REPLACE VIEW vw_contaspagar_aberto_venc AS
  SELECT contaspagar.coddebito, contaspagar.dtlancamento, contaspagar.dtvencimento, contaspagar.codfornec,
         cadfornec.fornecedor, contaspagar.valor, contaspagar.vldesconto, contaspagar.vljuros,
         contaspagar.dtpagamento, contaspagar.vlpago, contaspagar.moeda, contaspagar.historico,
         contaspagar.codconta, contaspagar.quitado
    FROM contaspagar FORCE INDEX (idx_contaspagar_aberto_venc)
    STRAIGHT_JOIN cadfornec ON cadfornec.codfornec = contaspagar.codfornec
   WHERE contaspagar.dtpagamento IS NULL;
