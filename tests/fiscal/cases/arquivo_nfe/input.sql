-- The company, its NF-e parameters, and the notes queued by workstation CAIXA1.
UPDATE cadempresa SET cnpj = '11.222.333/0001-81', ie = '0321.456-7', cep = '50.050-000', telefone = '(81)3333-4444',
  codmuni_ibge_cont = 2611606, razaosocial = 'JÓIAS & CIA LTDA', fantasia = 'JÓIAS DO RECIFE', ie_municipal = '12345',
  suframa = NULL, ie_subst_tributaria = '', CNAE = '4783102', endereco = 'RUA DA CONCEIÇÃO', bairro = 'SÃO JOSÉ',
  cidade = 'RECIFE', uf = 'PE', numero = '10', complemento = 'LOJA 2', codpais = 1058 WHERE codempresa = 1;
UPDATE cadparametos SET versao_nfe = '4.00', CodUFEmpresa = 26, ModelDocFiscal = '55', FormImpDANFE = '1',
  AmbienteProdNFe = '2', ProcesEmisNFe = '0', TipoPISCofins = '02', OperacaoPISCofins = '01', serienf = '1'
  WHERE codempresa = 1;
INSERT INTO cadcliente (codcli, cliente, cnpj, cpf, ie, suframa, endereco, numero, complemento, bairro, codmunicipio,
  cidade, uf, cep, codpais, pais, tel1) VALUES
  (1, 'MAGAZINE SÃO JOÃO LTDA', '22.333.444/0001-90', NULL, '', '', 'AVENIDA CAXANGÁ', '500', 'SALA 1', 'MADALENA',
   2611606, 'RECIFE', 'PE', '50.610-000', 1058, 'BRASIL', '(81)2222-1111'),
  (2, 'JOSÉ DA SILVA', '12345', '111.444.777-35', '0123', NULL, 'RUA A', '10', NULL, 'CENTRO', 3548500, 'SANTOS',
   'SP', '11.010-000', 1058, 'BRASIL', '(13)3222-0000'),
  (3, 'SEM ESTADO', '33.444.555/0001-00', NULL, NULL, NULL, 'RUA B', '1', NULL, 'CENTRO', NULL, 'NENHUMA', 'XX',
   NULL, 1058, 'BRASIL', NULL);
INSERT INTO cadprod (codprod, descricao, ean13, NomenclaturaMercosul, codgenero, und, vlBaseST, vlsubstituicao) VALUES
  (10, 'ANEL DE OURO 18K', '7891000000010', '7113.19.00', '71', 'UN', 0, 0),
  (11, 'CORRENTE PRATA 925', '7891000000027', '7113.11.00', '71', 'UN', 0, 0),
  (12, 'RELÓGIO DE PULSO', NULL, '9102.11.00', '91', 'PÇ', 150.5, 27.09),
  (13, 'ESTOJO', NULL, NULL, NULL, 'UN', 0, 0);
INSERT INTO nfsaidas (numtranssaida, numnota, serie, dtemissao, hremissao, codcli, cfop, tipo, EntSai, ChaveNFe, DvNFe,
  CodNumericoNFe, baseicms, vlicms, basesubstituicao, vlsubstituicao, vlprod, VlFrete, VlSeguro, VlDesconto, VlII,
  VlIPI, vlpis, vlcofins, vldespacessoria, vlnota, ModFrete, Transportador, IETransportador, EnderecoTrasportador,
  UFTransportador, CidadeTransportador, CNPJTransportador, CPFTransportador, PlacaVeiculo, UFVeiculo, QtVolumes,
  Especie, PesoLiq, PesoBruto, OBS) VALUES
  (1, 123, '1', '2026-03-05', '10:00:00', 1, '5102', 'A', 'SAIDA', '2603112223330001815500100000012301234567', 4,
   '001234567', 400.5, 68.35, 150.5, 27.09, 450.5, 10, 0, 5.25, 0, 0, 6.61, 30.44, 0, 482.34, 'EMITENTE',
   'TRANSPORTES ÁGUIA LTDA', '18.100.100-1', 'RUA DO BRUM, 5', 'PE', 'RECIFE', '10.111.222/0001-33', NULL,
   'KKK-1234', 'PE', 3, 'CAIXA', 1.25, 1.5, 'MERCADORIA ISENTA CONFORME DECRETO Nº 1'),
  (2, 124, '1', '2026-03-06', '11:00:00', 2, '1202', 'A', 'SAIDA', '2603112223330001815500100000012400000042', 7,
   '000000042', 0, 0, 0, 0, 80, 0, 0, 0, 0, 0, 0, 0, 0, 80, 'DESTINATARIO', 'JOÃO MOTORISTA', NULL, 'RUA C', 'PE',
   'OLINDA', '', '123.456.789-09', NULL, NULL, NULL, NULL, NULL, NULL, '   '),
  (3, 125, '1', '2026-03-06', '12:00:00', 3, '5102', 'A', 'SAIDA', NULL, NULL, NULL, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0,
   0, 0, 10, 'EMITENTE', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (4, 126, '1', '2026-03-07', '09:00:00', 1, '6102', 'A', 'SAIDA', '2603112223330001815500100000012600000077', 1,
   '000000077', 0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 12, 'SEM FRETE', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (5, 127, '1', '2026-03-08', '09:00:00', 1, '5102', 'A', 'SAIDA', '2603112223330001815500100000012700000088', 2,
   '000000088', 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 20, 'TERCEIRO', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (6, 127, '2', '2026-03-08', '09:30:00', 2, '5102', 'A', 'SAIDA', '2603112223330001815500200000012700000099', 3,
   '000000099', 0, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 30, 'TERCEIRO', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (7, 200, '1', '2026-03-08', '09:00:00', 1, '5102', 'A', 'SAIDA', NULL, NULL, NULL, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
   0, 0, 1, 'EMITENTE', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
-- Note 123: CST 00, 10, 60, 51, and one line whose product is missing (the file leaves it out; the head's
-- taxes are those of the lines the file carries). An item of a CST outside the table refuses the file.
INSERT INTO nfsaidasitens (numsaidas, numtranssaida, numnota, codprod, cfop, und, qtsaida, prvenda, vltotalnf, CST,
  bsicms, aliqicms, vlicms, VlBasePIS, AliqPIS, VlPIS, VlBaseCofins, AliqCofins, VlCofins) VALUES
  (1, 1, 123, 10, '5102', 'UN', 1, 100, 100, '00', 100, 17, 17, 100, 1.65, 1.65, 100, 7.6, 7.6),
  (2, 1, 123, 99, '5102', 'UN', 1, 5, 5, '00', 5, 17, 0.85, 0, 0, 0, 0, 0, 0),
  (3, 1, 123, 11, '5102', 'UN', 2.5, 120.2, 300.5, '10', 300.5, 17.089, 51.3549, 300.5, 1.65, 4.96, 300.5, 7.6, 22.84),
  (4, 1, 123, 12, '5102', 'PÇ', 1, 50, 50, '60', 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (5, 1, 123, 13, '5102', 'UN', 1, 0, 0, '51', 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (6, 2, 124, 10, '1202', 'UN', 1, 80, 80, '40', 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (7, 3, 125, 10, '5102', 'UN', 1, 10, 10, '00', 10, 17, 1.7, 0, 0, 0, 0, 0, 0),
  (8, 4, 126, 99, '6102', 'UN', 1, 12, 12, '00', 12, 12, 1.44, 0, 0, 0, 0, 0, 0),
  (9, 5, 127, 10, '5102', 'UN', 1, 20, 20, '41', 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (10, 6, 127, 11, '5102', 'UN', 2, 15, 30, '41', 0, 0, 0, 0, 0, 0, 0, 0, 0);
-- Queued here: 123, 124, 125 (its customer's state is unknown), 126 (no product of its line exists) and 127 in
-- series 1 and 2 (each note with its own line). 200 is another workstation's.
INSERT INTO notas_nfe (numnota, serie, numtranssaida, estacao) VALUES
  (123, '1', 1, 'CAIXA1'), (124, '1', 2, 'CAIXA1'), (125, '1', 3, 'CAIXA1'), (126, '1', 4, 'CAIXA1'),
  (127, '1', 5, 'CAIXA1'), (127, '2', 6, 'CAIXA1'), (200, '1', 7, 'CAIXA2');
