-- A small shop: four customers (CPF, CNPJ only, no document at all, blanks
-- in the CPF; accents, an apostrophe, names and districts too long), three
-- products (a description longer than 45, no barcode, blank barcode, short
-- tax code, empty dates) and the three levels of the classification.
INSERT INTO cadcliente (codcli, cliente, cpf, cnpj, endereco, numero, bairro, cidade, uf, cep, tel1, limcred) VALUES
 (1, 'JOSÉ DA CONCEIÇÃO D''ÁVILA', '123.456.789-09', NULL, 'RUA SÃO JOÃO', '12', 'CENTRO HISTÓRICO DA CIDADE', 'SÃO PAULO', 'SP', '01.310-100', '(11) 3333-4444', 1500.5),
 (2, 'MERCADO BOM PREÇO LTDA', '', '12.345.678/0001-95', 'AV. BRASIL', '1000', 'JARDIM', 'CAMPINAS', 'SP', '13010-000', '19 3232-1010', NULL),
 (3, 'SEM DOCUMENTO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0),
 (4, 'MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA LIMA', '   ', '98.765.432/0001-10', 'RODOVIA DOS BANDEIRANTES KM 95 GALPÃO 3 FUNDOS', 'S/N', 'DISTRITO INDUSTRIAL', 'JUNDIAÍ', 'SP', '13200-000', '11 4587-0000', 250000);
INSERT INTO cadprod (codprod, descricao, ean13, codsecao, TributECF, PesoVariavel, punit, vlmenorpreco, estoqueminimo, estoqueideal, codfornec, dtultcusto, und, pcusto, EnviaBalanca, perlucro, dtcadastro, peso) VALUES
 (10, '  PARAFUSO SEXTAVADO 1/4 X 2 POLEGADAS ZINCADO COM PORCA E ARRUELA', ' 7891234567895 ', 3, 'T18', 'N', 12.5, 11.9, 10, 50, 7, '2024-02-15', 'UN', 8.333, 'N', 50, '2023-01-10', 0.25),
 (11, 'QUEIJO MINAS FRESCAL', NULL, 12, 'F', 'S', 39.9, NULL, 0, 0, 0, NULL, 'KG', 25, 'S', 59.6, NULL, 1),
 (12, 'SERVIÇO DE ENTREGA', '   ', 0, NULL, NULL, 10, 10, 0, 0, 0, '2024-03-01', 'SV', 0, NULL, 0, '2024-03-01', NULL);
INSERT INTO caddepartamento (coddepto, departamento) VALUES (1, 'FERRAGENS '), (2, 'LATICÍNIOS E FRIOS DE TODA ESPÉCIE E ORIGEM');
INSERT INTO cadsecao (codsecao, secao, coddepto) VALUES (3, 'PARAFUSOS', 1), (12, 'QUEIJOS FINOS E ESPECIAIS DA SERRA DA CANASTRA', 2);
INSERT INTO cadsubsecao (CodSubSecao, SubSecao, CodDepto, CodSecao) VALUES (1, 'SEXTAVADOS', 1, 3), (2, 'MINAS', 2, 12);
