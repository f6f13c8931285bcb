-- The return-to-customer search knows a cheque by the kind the line was
-- created with: a cheque the customer later paid off in cash (its current
-- kind is cash) is still a cheque there. The conciliation keeps reading the
-- current kind.
CREATE OR REPLACE VIEW vw_chequescliente AS
  SELECT r.codrec, r.dtfaturamento, r.dtvencimento, r.dtquitacao, r.numped, r.parcela, r.codcli, c.cliente,
         c.cpf, c.cnpj, c.ie, c.endereco, c.cidade, c.bairro, c.uf, r.vlliq, r.numcheque, r.StatusCH,
         IFNULL(r.avulso, 'N') AS avulso, m.moeda AS nomemoeda, m.tipo AS tipomoeda,
         o.moeda AS nomemoedaorig, o.tipo AS tipomoedaorig
    FROM contasreceber r JOIN cadcliente c ON c.codcli = r.codcli JOIN cadmoeda m ON m.codmoeda = r.moeda
    LEFT JOIN cadmoeda o ON o.codmoeda = r.moedaorig;
