-- The company and its accountant, three products and the entries of March 2026.
UPDATE cadempresa SET ie = '0321.456-7', razaosocial = 'JÓIAS & CIA LTDA', regrecolhimento = '7',
  contribuinteipi = 'S', substituto = 'N', PROVIN_FDI = 'N', PERC_FDI = 0, DT_VENC_FDI = NULL,
  CodTransmissorSefaz = 'TR-01', email = ' loja@joias.com.br ', cpfcont = '111.444.777-35',
  contador = 'CONTABILIDADE EXATA LTDA', crccont = 'PE-012345/O-1', enderecocont = 'AVENIDA GUARARAPES',
  numerocont = 120, complementocont = 'SALA 1001', bairrocont = 'SANTO ANTÔNIO', cepcont = '50.010-000',
  ufcont = 'PE', emailcont = 'contato@exata.com.br', telcont = '(81)3224-1000', faxcont = '(81)3224-1001',
  codmuni_ibge_cont = 2611606 WHERE codempresa = 1;
INSERT INTO cadprod (codprod, descricao, und, revenda, percdebicms, NomenclaturaMercosul) VALUES
  (10, 'ANEL DE OURO 18K', 'UN', 'S', 17, '71131900'),
  (11, 'BRINDE DE FIM DE ANO', 'UN', 'N', 0, NULL),
  (12, 'COLAR DE PÉROLAS CULTIVADAS COM FECHO DE OURO BRANCO E PINGENTE', 'PC', 'N', 12, '71162000');
INSERT INTO cadfornec (codfornec, fornecedor, cgc, cpf, ie, uf, suframa) VALUES
  (1, 'OURO FINO DISTRIBUIDORA LTDA', '44.555.666/0001-77', NULL, '12.345.678-9', 'SP', 123456789),
  (2, 'ARTESÃO AUTÔNOMO', NULL, '111.444.777-35', NULL, 'PE', NULL);
INSERT INTO nfentradas (numtransent, codfornec, numnota, serie, tipo, dtentrada, vltotalnf) VALUES
  (1, 1, 5001, '1', 'A', '2026-03-02', 1234.567),
  (2, 2, 77, '1', 'A', '2026-03-10', 1.5),
  (3, 1, 5002, '1', 'B', '2026-03-11', 99),
  (4, 1, 5003, '1', 'A', '2026-04-01', 50);
