-- March 2026: an entry of two items, a one-item entry, and an entry of kind B (not a note, but its supplier
-- and product are exported). Items per unit, as the goods-entry screen stores them; the file carries the line's.
UPDATE cadempresa SET razaosocial = 'JÓIAS & CIA LTDA', cnpj = '11.222.333/0001-81', cpfsocio1 = '111.444.777-35',
  uf = 'PE', ie = '0321.456-7', codmuni_ibge_cont = 2611606, ie_municipal = '12345', suframa = NULL
  WHERE codempresa = 1;
INSERT INTO cadfornec (codfornec, fornecedor, cgc, cpf, cei, nit, ie, ie_st, insc_municipal, uf, codmunicipio,
  suframa, endereco, numero, complemento, bairro, cep, cep_caixapostal, caixapostal, tel1, tel2, codpais) VALUES
  (1, 'OURO FINO DISTRIBUIDORA LTDA', '44.555.666/0001-77', NULL, NULL, NULL, '12.345.678-9', NULL, '9.876', 'SP',
   3550308, NULL, 'RUA AUGUSTA', '1500', 'ANDAR 2', 'CONSOLAÇÃO', '01.304-000', NULL, NULL, '11-3333-2222', NULL, 1058),
  (2, 'PRATA & CIA', '55.666.777/0001-88', NULL, NULL, NULL, NULL, NULL, NULL, 'MG', 3106200, 12345, 'RUA X', '1',
   NULL, 'CENTRO', '30.100-000', NULL, NULL, NULL, NULL, 1058);
INSERT INTO cadprod (codprod, descricao, codgenero, cod_lst, und, cst, NomenclaturaMercosul) VALUES
  (10, 'ANEL DE OURO 18K', '71', NULL, 'UN', '00', '71131900'),
  (11, 'CORRENTE PRATA 925', '71', NULL, 'UN', '60', '71131100'),
  (12, 'ESTOJO', NULL, NULL, 'PC', '00', NULL);
INSERT INTO nfentradas (numtransent, codfornec, numnota, serie, cfop, tipo, dtemissao, dtentrada, vltotalnf,
  tipo_pgto, vldesconto, vlitens, tipofrete, vlfrete, vlseguro, vloutras, bsicms, vlicms, bs_st, vl_st, vlipi) VALUES
  (1, 1, 5001, '1', '2102', 'AB', '2026-03-01', '2026-03-02', 1234.5, 1, 0, 1234.5, 0, 0, 0, 0, 1234.5, 148.14, 0, 0,
   0),
  (2, 2, 88, '1', '2102', 'A', '2026-03-05', '2026-03-06', 100, 0, 0, 100, 1, 0, 0, 0, 100, 12, 0, 0, 0),
  (3, 2, 89, '1', '1949', 'B', '2026-03-07', '2026-03-07', 10, 0, 0, 10, 1, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO nfentradasitens (codent, numtransent, numnota, codprod, cfop, qtent, prcompra, vltotalnf, vldesc, bsicms,
  aliqicms, bs_st, aliqst, vlst, bsipi, aliqipi, vlipi) VALUES
  (1, 1, 5001, 10, '2102', 2, 300.25, 600.5, 0, 300.25, 12, 0, 0, 0, 0, 0, 0),
  (2, 1, 5001, 11, '2102', 4, 158.5, 634, 0, 158.5, 12, 0, 0, 0, 0, 0, 0),
  (3, 2, 88, 11, '2102', 1, 100, 100, 0, 100, 17, 0, 0, 0, 0, 0, 0),
  (4, 3, 89, 12, '1949', 1, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0);
