-- Receivable titles of every kind as the bearer consultation reads them.
CREATE OR REPLACE VIEW vw_portadortitulos AS
  SELECT r.codrec, r.numped, r.parcela, r.codcli, r.vlliq, c.cliente, r.cpf, c.cnpj, c.ie, c.cpf AS cpfcliente,
         c.endereco, c.cidade, c.bairro, c.uf, r.numcheque, m.moeda AS nomemoeda, m.tipo AS tipomoeda, r.dtquitacao
    FROM contasreceber r JOIN cadcliente c ON c.codcli = r.codcli JOIN cadmoeda m ON m.codmoeda = r.moedaorig;
