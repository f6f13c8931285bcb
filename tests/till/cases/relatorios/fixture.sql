-- One month of a small shop, "today" being 15/03/2026: customers, kinds,
-- receivable titles, invoices, payables, entry notes, stock and productions.
-- Shared by the report tests of the till, stock and fiscal folders.
INSERT INTO cadcliente (codcli, cliente, uf) VALUES
  (1, 'ANA SILVA', 'CE'), (2, 'BRUNO COSTA', 'PI'), (3, 'CARLA DIAS', 'CE');
INSERT INTO cadfornec (codfornec, fornecedor, uf) VALUES (1, 'DISTRIBUIDORA NORTE', 'CE');
INSERT INTO cadmoeda (codmoeda, moeda, tipo, txadministrativa) VALUES
  (2, 'CHEQUE', 'CH', 0), (3, 'DUPLICATA', 'DS', 0), (4, 'PROMISSORIA', 'PR', 0), (5, 'VISA', 'CC', 3);

-- Receivable titles.
INSERT INTO contasreceber (codrec, codcli, numped, parcela, vlliq, dtfaturamento, dtvencimento, dtquitacao,
                           moeda, moedaorig, cxencerrado, FormaPag, avulso, historico) VALUES
  (1, 1, 10, '1', 100, '2026-01-10', '2026-02-10', NULL, 3, 3, NULL, 'P', 'N', NULL),
  (2, 2, 11, '1', 250, '2026-02-10', '2026-03-10', NULL, 2, 2, NULL, 'P', 'N', NULL),
  (3, 3, 12, '2', 80, '2026-03-01', '2026-03-16', NULL, 4, 4, NULL, 'P', 'N', NULL),
  (4, 1, 13, '1', 500, '2026-01-05', '2026-01-20', NULL, 5, 5, NULL, 'P', 'N', NULL),
  (5, 2, 14, '0', 45, '2026-02-01', '2026-02-01', NULL, 3, 3, NULL, NULL, 'N', NULL),
  (6, 1, 15, '1', 300, '2026-02-01', '2026-03-05', '2026-03-05', 1, 3, '2026-03-05', 'P', 'N', 'PARCELA 1'),
  (7, 3, 16, '1', 150, '2026-02-14', '2026-03-14', '2026-03-14', 1, 2, '2026-03-14', 'P', 'S', 'CHEQUE DEVOLVIDO'),
  (8, 2, 17, '1', 999, '2025-12-10', '2026-01-10', '2026-01-10', 1, 1, '2026-01-10', 'A', 'N', NULL),
  (9, 1, 18, '1', 60, '2026-03-15', '2026-03-15', '2026-03-15', 1, 1, '2026-03-15', 'A', 'N', NULL),
  (10, 3, 19, '1', 90, '2026-03-15', '2026-04-15', NULL, 5, 5, '2026-03-15', 'P', 'N', NULL),
  (11, 2, 20, '1', 70, '2026-03-15', '2026-04-15', NULL, 1, 1, NULL, 'A', 'N', NULL);

-- Exit invoices (and one company entry invoice), with their CFOPs.
INSERT INTO cadcfop (cfop, descricao) VALUES
  ('1102', 'COMPRA PARA COMERCIALIZACAO'), ('1202', 'DEVOLUCAO DE VENDA'),
  ('5102', 'VENDA DE MERCADORIA ADQUIRIDA'), ('5933', 'PRESTACAO DE SERVICO')
  ON DUPLICATE KEY UPDATE descricao = VALUES(descricao);
INSERT INTO nfsaidas (numtranssaida, numnota, serie, cfop, dtemissao, dtcancel, vlprod, vlnota, codcli, numped,
                      tipo, TipoSaida, EntSai) VALUES
  (1, 100, '1', '5102', '2026-02-20', NULL, 950, 1000, 1, 10, 'A', 'NF', 'SAIDA'),
  (2, 101, 'D', '5102', '2026-03-05', NULL, 500, 500, 2, 11, 'A', 'NF', 'SAIDA'),
  (3, 102, '1', '5102', '2026-03-06', '2026-03-07', 700, 700, 3, NULL, 'A', 'NF', 'SAIDA'),
  (4, 103, '1', '1202', '2026-03-07', NULL, 400, 400, 1, NULL, 'A', 'NF', 'ENTRADA'),
  (5, 104, '1', '5933', '2026-03-08', NULL, 250, 250, 3, NULL, 'S', 'NF', 'SAIDA'),
  (6, 105, NULL, NULL, '2026-03-09', NULL, 30, 30, 2, NULL, 'A', 'CF', 'SAIDA');

-- Products in two sections of one department.
INSERT INTO caddepartamento (coddepto, departamento) VALUES (1, 'JOIAS');
INSERT INTO cadsecao (codsecao, secao, coddepto) VALUES (1, 'ANEIS', 1), (2, 'CORRENTES', 1);
INSERT INTO cadprod (codprod, descricao, ean13, Referencia, und, revenda, materiaprima, qtestoque, estoqueminimo,
                     pcusto, codsecao, dtultcompra, dtultvenda) VALUES
  (1, 'ANEL DE PRATA', '7890000000011', 'AN-01', 'UN', 'S', 'N', 5, 10, 20, 1, '2026-03-02', '2026-03-04'),
  (2, 'BRINCO DOURADO', '7890000000028', 'BR-02', 'UN', 'S', 'N', 0, 3, 15, 1, NULL, NULL),
  (3, 'COLAR', '7890000000035', 'CO-03', 'UN', 'S', 'N', 30, 0, 50, 2, NULL, NULL),
  (4, 'FIO DE COBRE', NULL, 'FI-04', 'MT', 'N', 'S', 1, 5, 4, 2, NULL, NULL),
  (5, 'PULSEIRA', NULL, 'PU-05', 'UN', 'S', 'N', -2, 1, 10, 2, NULL, NULL);

INSERT INTO nfsaidasitens (numsaidas, numtranssaida, numnota, codprod, und, qtsaida, prvenda, vltotalnf, dtsaida, cfop) VALUES
  (1, 1, 100, 1, 'UN', 2, 300, 600, '2026-02-20', '5102'),
  (2, 1, 100, 3, 'UN', 1, 350, 350, '2026-02-20', '5102'),
  (3, 2, 101, 1, 'UN', 1, 500, 500, '2026-03-05', '5102'),
  (4, 3, 102, 3, 'UN', 1, 700, 700, '2026-03-06', '5102');

-- Entry notes: one fiscal ('AB') and one physical only ('B').
INSERT INTO nfentradas (numtransent, numnota, serie, cfop, dtentrada, vlitens, vltotalnf, codfornec, tipo) VALUES
  (1, 900, '1', '1102', '2026-03-02', 800, 850, 1, 'AB'),
  (2, 901, '1', '1102', '2026-03-03', 60, 60, 1, 'B');
INSERT INTO nfentradasitens (codent, numtransent, numnota, codprod, und, qtent, prcompra, vltotalnf) VALUES
  (1, 1, 900, 1, 'UN', 10, 80, 800),
  (2, 2, 901, 1, 'UN', 4, 15, 60);

-- Payables: before the period 300 to the supplier; in it 200 of rent and
-- 999 paid to an employee (no supplier: never counted).
INSERT INTO cadcontagerencial (codconta, descricao, despesa) VALUES (10, 'COMPRAS', 'N'), (11, 'ALUGUEL', 'S');
INSERT INTO contaspagar (coddebito, codfornec, codfunc, codconta, dtpagamento, valor, vlpago, historico, quitado) VALUES
  (1, 1, NULL, '10', '2026-02-15', 300, 300, 'COMPRA DE FEVEREIRO', 'S'),
  (2, 1, NULL, '11', '2026-03-10', 200, 200, 'ALUGUEL MARCO', 'S'),
  (3, NULL, 1, '11', '2026-03-11', 999, 999, 'VALE', 'S');

-- Orders billed in the month.
INSERT INTO pedido (numped, codcli, dtpedido, dtfatura, Estatistica, status) VALUES
  (50, 1, '2026-03-03', '2026-03-03', 'S', 'V'),
  (51, 2, '2026-03-04', '2026-03-04', 'N', 'V');
INSERT INTO pedidoitens (coditem, numped, codcli, codprod, qt, punit) VALUES
  (1, 50, 1, 1, 1, 40), (2, 50, 1, 1, 2, 40), (3, 51, 2, 1, 5, 40);

-- The stock ledger of product 1 in the month.
INSERT INTO cadinventario (codinvent, dtinvent) VALUES (1, '2026-03-06');
INSERT INTO extratoitens (codextrato, codprod, qt, tipo, numped, codcli, codfornec, numinvent, numnota, usuario, dtmov) VALUES
  (1, 1, 10, 'EM', NULL, NULL, 1, NULL, 900, 'ADMIN', '2026-03-02'),
  (2, 1, 2, 'PN', 50, 1, NULL, NULL, NULL, 'ADMIN', '2026-03-02'),
  (3, 1, -2, 'EN', 50, 1, NULL, NULL, NULL, 'ADMIN', '2026-03-02'),
  (4, 1, 3, 'SP', 50, 2, NULL, NULL, NULL, 'ADMIN', '2026-03-04'),
  (5, 1, 1, 'EI', NULL, NULL, NULL, 1, NULL, 'ADMIN', '2026-03-06'),
  (6, 1, -1, 'SI', NULL, NULL, NULL, 1, NULL, 'ADMIN', '2026-03-07'),
  (7, 1, 1, 'PN', 52, 9999, NULL, NULL, NULL, 'ADMIN', '2026-03-08');
INSERT INTO estoque (codprod, qt, dtestoque) VALUES (1, 4, '2026-03-01');

-- Damage withdrawals (one of a product deleted since) and a production.
INSERT INTO extratomp (codmateria, qtde, tipomov, codusur, usuario, motivo, dtmov, hrmov) VALUES
  (1, -1, 'MA', 1, 'ADMIN', 'CAIU NO CHAO', '2026-03-03', '10:15:00'),
  (9999, -1, 'MA', 1, 'ADMIN', 'PRODUTO APAGADO', '2026-03-03', '10:20:00'),
  (2, -2, 'PR', 1, 'ADMIN', 'PRODUCAO', '2026-03-04', '09:00:00');
INSERT INTO producao (codproducao, dtproducao, usuario) VALUES (1, '2026-03-10', 'ADMIN');
INSERT INTO producaoitens (coditem, codproducao, codprod, qt) VALUES (1, 1, 1, 4), (2, 1, 4, -2);
