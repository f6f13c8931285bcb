-- A cheque without an account holder (a stand-alone receivable taken in
-- cheque, a holder not given yet) is listed on the cheque control screen
-- with the holder blank, so it can be followed and moved like the others.
CREATE OR REPLACE VIEW vw_controlecheques AS
  SELECT r.codrec, r.dtvencimento, c.cliente, o.correntista, r.numped, r.parcela, r.vlliq, r.numcheque, r.StatusCH,
         r.dtfaturamento, r.dtquitacao, r.numbanco, o.cpf, o.cnpj, r.historico, r.CodCustodia, r.CodDeposito,
         IFNULL(r.QtDevolucao, 0) AS QtDevolucao,
         CONCAT(IFNULL(DATE_FORMAT(r.dtvencimento, '%Y%m%d'), '00000000'), IFNULL(c.cliente, '')) AS ordem,
         r.ordemvenc
    FROM cadcliente c
    JOIN contasreceber r ON r.codcli = c.codcli
    JOIN cadmoeda m ON m.codmoeda = r.moedaorig AND m.tipo = 'CH'
    LEFT JOIN cadcorrentista o ON o.codcor = r.codcor;

CREATE OR REPLACE VIEW vw_controlecheques_venc AS
  SELECT r.codrec, r.dtvencimento, c.cliente, o.correntista, r.numped, r.parcela, r.vlliq, r.numcheque, r.StatusCH,
         r.dtfaturamento, r.dtquitacao, r.numbanco, o.cpf, o.cnpj, r.historico, r.CodCustodia, r.CodDeposito,
         IFNULL(r.QtDevolucao, 0) AS QtDevolucao,
         CONCAT(IFNULL(DATE_FORMAT(r.dtvencimento, '%Y%m%d'), '00000000'), IFNULL(c.cliente, '')) AS ordem,
         r.ordemvenc
    FROM contasreceber r
    STRAIGHT_JOIN cadcliente c ON c.codcli = r.codcli
    LEFT JOIN cadcorrentista o ON o.codcor = r.codcor
   WHERE (SELECT MAX(m.tipo) FROM cadmoeda m WHERE m.codmoeda = r.moedaorig) = 'CH';
