-- The cheque control list carries the customer's code: a move from the list
-- (return, receipt by hand, withdrawal) is checked against the customer and
-- value the list showed, and a cheque moved to another customer meanwhile is
-- not moved.
CREATE OR REPLACE VIEW vw_controlecheques AS
  SELECT r.codrec, r.dtvencimento, c.cliente, o.correntista, r.numped, r.parcela, r.vlliq, r.numcheque, r.StatusCH,
         r.dtfaturamento, r.dtquitacao, r.numbanco, o.cpf, o.cnpj, r.historico, r.CodCustodia, r.CodDeposito,
         IFNULL(r.QtDevolucao, 0) AS QtDevolucao,
         CONCAT(IFNULL(DATE_FORMAT(r.dtvencimento, '%Y%m%d'), '00000000'), IFNULL(c.cliente, '')) AS ordem,
         r.ordemvenc, r.codcli
    FROM cadcliente c
    JOIN contasreceber r ON r.codcli = c.codcli
    JOIN cadmoeda m ON m.codmoeda = r.moedaorig AND m.tipo = 'CH'
    LEFT JOIN cadcorrentista o ON o.codcor = r.codcor;

CREATE OR REPLACE VIEW vw_controlecheques_venc AS
  SELECT r.codrec, r.dtvencimento, c.cliente, o.correntista, r.numped, r.parcela, r.vlliq, r.numcheque, r.StatusCH,
         r.dtfaturamento, r.dtquitacao, r.numbanco, o.cpf, o.cnpj, r.historico, r.CodCustodia, r.CodDeposito,
         IFNULL(r.QtDevolucao, 0) AS QtDevolucao,
         CONCAT(IFNULL(DATE_FORMAT(r.dtvencimento, '%Y%m%d'), '00000000'), IFNULL(c.cliente, '')) AS ordem,
         r.ordemvenc, r.codcli
    FROM contasreceber r
    STRAIGHT_JOIN cadcliente c ON c.codcli = r.codcli
    LEFT JOIN cadcorrentista o ON o.codcor = r.codcor
   WHERE (SELECT MAX(m.tipo) FROM cadmoeda m WHERE m.codmoeda = r.moedaorig) = 'CH';
