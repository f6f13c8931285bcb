-- The customer's titles as the return-to-customer search lists them: every
-- payment kind (the search narrows to cheques unless told otherwise), with
-- the kind's type so the cheque screens keep to cheques.
CREATE OR REPLACE VIEW vw_chequescliente AS
  SELECT r.codrec, r.dtfaturamento, r.dtvencimento, r.dtquitacao, r.numped, r.parcela, r.codcli, c.cliente,
         c.cpf, c.cnpj, c.ie, c.endereco, c.cidade, c.bairro, c.uf, r.vlliq, r.numcheque, r.StatusCH,
         IFNULL(r.avulso, 'N') AS avulso, m.moeda AS nomemoeda, m.tipo AS tipomoeda
    FROM contasreceber r JOIN cadcliente c ON c.codcli = r.codcli JOIN cadmoeda m ON m.codmoeda = r.moeda;
