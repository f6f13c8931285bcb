-- One note whose typed texts hold the field separator and line breaks, and
-- whose two items of 1 x 5,25 at 18 % carry ICMS 0.945 each (0.95 as
-- written): the totals are the sums of what the items write.
UPDATE cadempresa SET cnpj = '11.222.333/0001-81', ie = '0321.456-7', cep = '50.050-000', telefone = '(81)3333-4444',
  codmuni_ibge_cont = 2611606, razaosocial = 'JOIAS | CIA LTDA', fantasia = 'JOIAS DO RECIFE', ie_municipal = '',
  suframa = NULL, ie_subst_tributaria = '', CNAE = '4783102', endereco = 'RUA DA CONCEICAO', bairro = 'SAO JOSE',
  cidade = 'RECIFE', uf = 'PE', numero = '10', complemento = '', codpais = 1058 WHERE codempresa = 1;
UPDATE cadparametos SET versao_nfe = '4.00', CodUFEmpresa = 26, ModelDocFiscal = '55', FormImpDANFE = '1',
  AmbienteProdNFe = '2', ProcesEmisNFe = '0', TipoPISCofins = '02', OperacaoPISCofins = '01', serienf = '1'
  WHERE codempresa = 1;
INSERT INTO cadcliente (codcli, cliente, cnpj, cpf, ie, suframa, endereco, numero, complemento, bairro, codmunicipio,
  cidade, uf, cep, codpais, pais, tel1) VALUES
  (1, 'LOJA A|B COMERCIO', '22.333.444/0001-90', NULL, '', '', 'AV. BOA VIAGEM\r\nAPTO 3', '500', 'SALA|1', 'PINA',
   2611606, 'RECIFE', 'PE', '51.011-000', 1058, 'BRASIL', '(81)2222-1111');
INSERT INTO cadprod (codprod, descricao, ean13, NomenclaturaMercosul, codgenero, und, vlBaseST, vlsubstituicao) VALUES
  (10, 'ANEL | ARO 18', NULL, '7113.19.00', '71', 'UN', 0, 0),
  (11, 'BRINCO\nPEROLA', NULL, '7113.19.00', '71', 'PR', 0, 0);
INSERT INTO nfsaidas (numtranssaida, numnota, serie, dtemissao, hremissao, codcli, cfop, tipo, EntSai, ChaveNFe, DvNFe,
  CodNumericoNFe, baseicms, vlicms, basesubstituicao, vlsubstituicao, vlprod, VlFrete, VlSeguro, VlDesconto, VlII,
  VlIPI, vlpis, vlcofins, vldespacessoria, vlnota, ModFrete, Transportador, IETransportador, EnderecoTrasportador,
  UFTransportador, CidadeTransportador, CNPJTransportador, CPFTransportador, PlacaVeiculo, UFVeiculo, QtVolumes,
  Especie, PesoLiq, PesoBruto, OBS) VALUES
  (1, 300, '1', '2026-03-10', '10:00:00', 1, '5102', 'A', 'SAIDA', '2603112223330001815500100000030010000004', 5,
   '00000004', 10.5, 1.89, 0, 0, 10.5, 0, 0, 0, 0, 0, 0.1733, 0.798, 0, 10.5, 'EMITENTE',
   'TRANSPORTE|RAPIDO', NULL, 'RUA X\nNUMERO 2', 'PE', 'OLINDA', '10.111.222/0001-33', NULL, 'KKK-1234', 'PE', 2,
   'CAIXA|S', 0.5, 0.6, 'ENTREGAR DE MANHA\r\nE|INJETADO|ISENTO||');
INSERT INTO nfsaidasitens (numsaidas, numtranssaida, numnota, codprod, cfop, und, qtsaida, prvenda, vltotalnf, CST,
  bsicms, aliqicms, vlicms, VlBasePIS, AliqPIS, VlPIS, VlBaseCofins, AliqCofins, VlCofins) VALUES
  (1, 1, 300, 10, '5102', 'UN', 1, 5.25, 5.25, '00', 5.25, 18, 0.945, 5.25, 1.65, 0.086625, 5.25, 7.6, 0.399),
  (2, 1, 300, 11, '5102', 'PR', 1, 5.25, 5.25, '00', 5.25, 18, 0.945, 5.25, 1.65, 0.086625, 5.25, 7.6, 0.399);
INSERT INTO notas_nfe (numnota, serie, numtranssaida, estacao) VALUES (300, '1', 1, 'CAIXA1');
