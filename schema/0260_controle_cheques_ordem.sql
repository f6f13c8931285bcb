-- The cheque control list is ordered by due date, then customer. The due
-- date part of that order is kept on the line itself (0 when there is none,
-- so those come first as before) and indexed with the columns that the
-- default search of the list and its joins need, so a page is found by reading the index in
-- order instead of sorting every cheque first.
ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS ordemvenc INT
  AS (IFNULL(YEAR(dtvencimento) * 10000 + MONTH(dtvencimento) * 100 + DAYOFMONTH(dtvencimento), 0)) PERSISTENT;
CREATE INDEX IF NOT EXISTS idx_contasreceber_ordemvenc ON contasreceber (ordemvenc, dtfaturamento, moedaorig, codcor, codcli);

CREATE OR REPLACE VIEW vw_controlecheques AS
  SELECT r.codrec, r.dtvencimento, c.cliente, o.correntista, r.numped, r.parcela, r.vlliq, r.numcheque, r.StatusCH,
         r.dtfaturamento, r.dtquitacao, r.numbanco, o.cpf, o.cnpj, r.historico, r.CodCustodia, r.CodDeposito,
         IFNULL(r.QtDevolucao, 0) AS QtDevolucao,
         CONCAT(IFNULL(DATE_FORMAT(r.dtvencimento, '%Y%m%d'), '00000000'), IFNULL(c.cliente, '')) AS ordem,
         r.ordemvenc
    FROM cadcliente c
    JOIN contasreceber r ON r.codcli = c.codcli
    JOIN cadmoeda m ON m.codmoeda = r.moedaorig AND m.tipo = 'CH'
    JOIN cadcorrentista o ON o.codcor = r.codcor;

-- The same rows read from the cheque lines in due-date order, for a list
-- with no typed text: the kind of money is asked per line (a join to the
-- small money table would make the server sort everything again).
CREATE OR REPLACE VIEW vw_controlecheques_venc AS
  SELECT r.codrec, r.dtvencimento, c.cliente, o.correntista, r.numped, r.parcela, r.vlliq, r.numcheque, r.StatusCH,
         r.dtfaturamento, r.dtquitacao, r.numbanco, o.cpf, o.cnpj, r.historico, r.CodCustodia, r.CodDeposito,
         IFNULL(r.QtDevolucao, 0) AS QtDevolucao,
         CONCAT(IFNULL(DATE_FORMAT(r.dtvencimento, '%Y%m%d'), '00000000'), IFNULL(c.cliente, '')) AS ordem,
         r.ordemvenc
    FROM contasreceber r
    STRAIGHT_JOIN cadcorrentista o ON o.codcor = r.codcor
    STRAIGHT_JOIN cadcliente c ON c.codcli = r.codcli
   WHERE (SELECT MAX(m.tipo) FROM cadmoeda m WHERE m.codmoeda = r.moedaorig) = 'CH';
