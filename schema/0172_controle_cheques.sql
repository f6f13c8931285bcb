-- Received cheques that have an account holder, as the cheque control list
-- reads them; `ordem` orders them by due date, then customer.
CREATE OR REPLACE VIEW vw_controlecheques AS
  SELECT r.codrec, r.dtvencimento, c.cliente, o.correntista, r.numped, r.parcela, r.vlliq, r.numcheque, r.StatusCH,
         r.dtfaturamento, r.dtquitacao, r.numbanco, o.cpf, o.cnpj, r.historico, r.CodCustodia, r.CodDeposito,
         IFNULL(r.QtDevolucao, 0) AS QtDevolucao,
         CONCAT(IFNULL(DATE_FORMAT(r.dtvencimento, '%Y%m%d'), '00000000'), IFNULL(c.cliente, '')) AS ordem
    FROM cadcliente c
    JOIN contasreceber r ON r.codcli = c.codcli
    JOIN cadmoeda m ON m.codmoeda = r.moedaorig AND m.tipo = 'CH'
    JOIN cadcorrentista o ON o.codcor = r.codcor;
