-- March 2026: two purchase entries (one NF-e, one paper note), a transport bill, and two sales (one with key).
-- The entries' items per unit, as the goods-entry screen stores them; the file carries the line's.
UPDATE cadempresa SET regrecolhimento = '7' WHERE codempresa = 1;
INSERT INTO cadfornec (codfornec, fornecedor, cgc, cpf, ie, insc_municipal, uf, TipoLogradouro, endereco, numero,
  complemento, TipoBairro, bairro, cep, codmunicipio, tel1, suframa, CodContaPrestador, CodContaTomador, codpais,
  CodPartFortes) VALUES
  (1, 'OURO FINO DISTRIBUIDORA LTDA', '44.555.666/0001-77', NULL, '12.345.678-9', '9.876', 'SP', 'RUA', 'RUA AUGUSTA',
   '1.500', 'ANDAR 2', 'BAIRRO', 'CONSOLAÇÃO', '01.304-000', 3550308, '(11)3333-2222', NULL, '2101', '2102', 1058, 501),
  (2, 'ARTESÃO AUTÔNOMO', NULL, '111.444.777-35', NULL, NULL, 'PE', NULL, 'RUA B', '2', NULL, NULL, 'CENTRO', NULL,
   2611606, NULL, NULL, NULL, NULL, 1058, NULL);
INSERT INTO cadcliente (codcli, cliente, cnpj, cpf, ie, insc_municipal, uf, TipoLogradouro, endereco, numero,
  complemento, TipoBairro, bairro, cep, codmunicipio, tel1, suframa, CodContaPrestador, CodContaTomador, codpais,
  CodPartFortes) VALUES
  (7, 'MAGAZINE SÃO JOÃO LTDA', '22.333.444/0001-90', NULL, '0123456-78', NULL, 'PE', 'AVENIDA', 'AVENIDA CAXANGÁ',
   '500', NULL, 'BAIRRO', 'MADALENA', '50.610-000', 2611606, '(81)2222-1111', NULL, NULL, '1101', 1058, 907);
INSERT INTO cadprod (codprod, CodFortes, descricao, NomenclaturaMercosul, und, UndMedDIEF, UndMedCENFOP,
  ClasificFiscalFortes, GrupoFortes, codgenero, ean13, UndEquivalenteFortes, CSTA, cst, TipoTributacao,
  TipoRecolhimento, TipoSubstituicao, CSTPisCofins) VALUES
  (10, 1010, 'ANEL DE OURO 18K', '71131900', 'UN', 'UN', 'UN', 3, 12, '71', '7891000000010', 1, 0, '00', 1, 0, 1, '01'),
  (11, 1011, 'CORRENTE PRATA 925', '71131100', 'UN', 'UN', 'UN', 3, 12, '71', NULL, 1, 0, '60', 2, 1, 2, '04');
INSERT INTO nfentradas (numtransent, codfornec, numnota, serie, cfop, tipo, EspecieDocumento, ChaveNFe, dtemissao,
  dtentrada, DtEntradaEstado, vlitens, vlfrete, vlseguro, vloutras, vlipi, vl_st, vldesconto, vltotalnf, QtItens,
  SubstRecolher, AntcipadoRecolher, DiferencialAliq, VlContStRecolher, VlStRecolher, VlAntecipadoREcolher, tipofrete,
  tipo_pgto, vlBaseCofins, vlBasePIS, bsicms, aliqicms, vlicms, VlIsentasICMS, VlOutrasICMS, bsipi, VlIsentasIPI,
  VlOutrasIPI) VALUES
  (1, 1, 5001, '1', '2102', 'AB', 'NFE', '35260344555666000177550010000050011234567890', '2026-03-01', '2026-03-02',
   '2026-03-02', 1000, 12.5, 0, 0, 50, 0, 0, 1062.5, 2, 'N', 'N', 'N', 0, 0, 0, 0, 1, 1000, 1000, 1000, 12, 120, 0,
   0, 1000, 0, 0),
  (2, 2, 77, '1', '1102', 'A', 'NF', NULL, '2026-03-09', '2026-03-10', '2026-03-10', 100, 0, 0, 0, 0, 0, 0, 100, 1,
   'N', 'N', 'N', 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0),
  (3, 1, 9001, '1', '2353', 'CT', 'CTE', NULL, '2026-03-11', '2026-03-11', '2026-03-11', 30, 0, 0, 0, 0, 0, 0, 30, 0,
   'N', 'N', 'N', 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO nfentradasitens (codent, numtransent, numnota, codprod, cfop, und, qtent, prcompra, vltotalnf, vlipi,
  bsicms, aliqicms, bs_st, TipoRecolhimento, TipoSubstituicao, vlcustocont, aliqst, vlst, bsipi) VALUES
  (1, 1, 5001, 10, '2102', 'UN', 2, 300, 600, 15, 300, 12, 0, '0', '1', 315, 0, 0, 300),
  (2, 1, 5001, 11, '2102', 'UN', 4, 100, 400, 5, 100, 12, 0, '0', '1', 105, 0, 0, 100),
  (3, 2, 77, 10, NULL, 'UN', 1, 100, 100, 0, 0, 0, 0, '0', '1', 100, 0, 0, 0);
INSERT INTO nfsaidas (numtranssaida, numnota, serie, dtemissao, codcli, cfop, tipo, EntSai, ChaveNFe, DvNFe, aidf,
  vlprod, VlFrete, VlSeguro, vldespacessoria, VlIPI, vlsubstituicao, basesubstituicao, VlDesconto, vlnota, VlBasePIS,
  vlBaseCofins, baseicms, pericms, vlicms) VALUES
  (1, 123, '1', '2026-03-20', 7, '5102', 'A', 'SAIDA', '2603112223330001815500100000012300123456', 7, NULL, 500, 0, 0,
   0, 0, 0, 0, 0, 500, 500, 500, 500, 17, 85),
  (2, 124, '1', '2026-03-21', 7, '5102', 'A', 'SAIDA', NULL, NULL, 'AIDF-0099', 120, 0, 0, 0, 0, 0, 0, 0, 120, 0, 0,
   120, 17, 20.4);
INSERT INTO nfsaidasitens (numsaidas, numtranssaida, numnota, codprod, cfop, und, qtsaida, prvenda, vltotalnf, CST,
  bsicms, aliqicms, vlicms, bs_st, vlst, CustoContabil, vlipi, bsipi) VALUES
  (1, 1, 123, 10, '5102', 'UN', 1, 500, 500, '00', 500, 17, 85, 0, 0, 315, 0, 0),
  (2, 2, 124, 11, '5102', 'UN', 1, 120, 120, '00', 120, 17, 20.4, 0, 0, 105, 0, 0);
