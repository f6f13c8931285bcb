-- Cheque lines as the conciliation and the return to the customer read them.
CREATE OR REPLACE VIEW vw_chequescliente AS
  SELECT r.codrec, r.dtfaturamento, r.dtvencimento, r.dtquitacao, r.numped, r.parcela, r.codcli, c.cliente,
         c.cpf, c.cnpj, c.ie, c.endereco, c.cidade, c.bairro, c.uf, r.vlliq, r.numcheque, r.StatusCH,
         IFNULL(r.avulso, 'N') AS avulso, m.moeda AS nomemoeda
    FROM contasreceber r JOIN cadcliente c ON c.codcli = r.codcli JOIN cadmoeda m ON m.codmoeda = r.moeda
   WHERE m.tipo = 'CH';
