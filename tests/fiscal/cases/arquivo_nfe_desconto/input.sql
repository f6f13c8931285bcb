-- Two notes of services billed as goods (CST 40), given a global discount
-- before it was weighed on the items' products: 1,002 x 2,00 and 1,001 x 1,00 stored as 3,005 with a
-- discount of 3,00 (value 0,01 as stored then), and two lines of 0,5 x 0,01
-- stored as 0,01 with a discount of 0,01 (value 0,00 as stored then). The
-- file writes each item's products to the centavo and its share of the
-- discount; the totals are their sums, the value products - discount.
UPDATE cadempresa SET cnpj = '11.222.333/0001-81', ie = '0321.456-7', cep = '50.050-000', telefone = '(81)3333-4444',
  codmuni_ibge_cont = 2611606, razaosocial = 'OFICINA LTDA', fantasia = 'OFICINA', ie_municipal = '',
  suframa = NULL, ie_subst_tributaria = '', CNAE = '4783102', endereco = 'RUA DA CONCEICAO', bairro = 'SAO JOSE',
  cidade = 'RECIFE', uf = 'PE', numero = '10', complemento = '', codpais = 1058 WHERE codempresa = 1;
UPDATE cadparametos SET versao_nfe = '4.00', CodUFEmpresa = 26, ModelDocFiscal = '55', FormImpDANFE = '1',
  AmbienteProdNFe = '2', ProcesEmisNFe = '0', TipoPISCofins = '01', OperacaoPISCofins = '01', serienf = '1'
  WHERE codempresa = 1;
INSERT INTO cadcliente (codcli, cliente, cnpj, cpf, ie, suframa, endereco, numero, complemento, bairro, codmunicipio,
  cidade, uf, cep, codpais, pais, tel1) VALUES
  (1, 'LOJA A', '22.333.444/0001-90', NULL, '', '', 'AV. BOA VIAGEM', '500', '', 'PINA', 2611606, 'RECIFE', 'PE',
   '51.011-000', 1058, 'BRASIL', '(81)2222-1111');
INSERT INTO cadprod (codprod, descricao, ean13, NomenclaturaMercosul, codgenero, und, vlBaseST, vlsubstituicao) VALUES
  (20, 'CONSERTO', NULL, NULL, NULL, 'UN', 0, 0),
  (21, 'LIMPEZA', NULL, NULL, NULL, 'UN', 0, 0);
INSERT INTO nfsaidas (numtranssaida, numnota, serie, dtemissao, hremissao, codcli, cfop, tipo, EntSai, ChaveNFe, DvNFe,
  CodNumericoNFe, baseicms, vlicms, basesubstituicao, vlsubstituicao, vlprod, VlFrete, VlSeguro, VlDesconto, VlII,
  VlIPI, vlpis, vlcofins, vldespacessoria, vlnota, ModFrete, QtVolumes, PesoLiq, PesoBruto) VALUES
  (1, 400, '1', '2026-03-10', '10:00:00', 1, '5102', 'A', 'SAIDA', '2603112223330001815500100000040010000001', 1,
   '00000001', 0, 0, 0, 0, 3.005, NULL, NULL, 3, NULL, NULL, 0, 0, 0, 0.01, 'EMITENTE', 0, 0, 0),
  (2, 401, '1', '2026-03-11', '10:00:00', 1, '5102', 'A', 'SAIDA', '2603112223330001815500100000040110000002', 2,
   '00000002', 0, 0, 0, 0, 0.01, NULL, NULL, 0.01, NULL, NULL, 0, 0, 0, 0, 'EMITENTE', 0, 0, 0);
INSERT INTO nfsaidasitens (numsaidas, numtranssaida, numnota, codprod, cfop, und, qtsaida, prvenda, vltotalnf, CST)
  VALUES
  (1, 1, 400, 20, '5102', 'UN', 1.002, 2, 2.004, '40'),
  (2, 1, 400, 21, '5102', 'UN', 1.001, 1, 1.001, '40'),
  (3, 2, 401, 20, '5102', 'UN', 0.5, 0.01, 0.005, '40'),
  (4, 2, 401, 21, '5102', 'UN', 0.5, 0.01, 0.005, '40');
INSERT INTO notas_nfe (numnota, serie, numtranssaida, estacao) VALUES (400, '1', 1, 'CAIXA1'), (401, '1', 2, 'CAIXA1');
