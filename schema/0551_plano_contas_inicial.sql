-- A first accounting plan, so that a new shop can register management
-- accounts (each needs a postable accounting account) from the screens:
-- four top-level accounts, which no screen creates, and under them the
-- chains down to the postable accounts of the management accounts the
-- schema itself creates (1 sales, 2 employee vouchers, 3 purchases, 9 card
-- fees). A database that already has a plan keeps it: the top level is
-- added only to an empty table, each lower account only under a parent of
-- the description given here and where its code is free, and a management
-- account gets a code only when it has none.

INSERT INTO CadContaContabil (CodConta, Descricao)
SELECT n.CodConta, n.Descricao
FROM (SELECT 1 AS CodConta, 'ATIVO' AS Descricao UNION ALL SELECT 2, 'PASSIVO'
      UNION ALL SELECT 3, 'RECEITAS' UNION ALL SELECT 4, 'DESPESAS') n
WHERE NOT EXISTS (SELECT 1 FROM CadContaContabil);

INSERT IGNORE INTO cadcontacontabilnv1 (CodConta, CodContaN1, Descricao)
SELECT n.pai, n.codigo, n.descricao
FROM (SELECT 1 AS pai, '1.01' AS codigo, 'ATIVO CIRCULANTE' AS descricao, 'ATIVO' AS descpai
      UNION ALL SELECT 3, '3.01', 'RECEITAS OPERACIONAIS', 'RECEITAS'
      UNION ALL SELECT 4, '4.01', 'CUSTOS', 'DESPESAS'
      UNION ALL SELECT 4, '4.02', 'DESPESAS OPERACIONAIS', 'DESPESAS') n
JOIN CadContaContabil p ON p.CodConta = n.pai AND p.Descricao = n.descpai;

INSERT IGNORE INTO cadcontacontabilnv2 (CodContaN1, CodContaN2, Descricao)
SELECT n.pai, n.codigo, n.descricao
FROM (SELECT '1.01' AS pai, '1.01.01' AS codigo, 'CRÉDITOS' AS descricao, 'ATIVO CIRCULANTE' AS descpai
      UNION ALL SELECT '3.01', '3.01.01', 'VENDAS', 'RECEITAS OPERACIONAIS'
      UNION ALL SELECT '4.01', '4.01.01', 'CUSTO DAS MERCADORIAS', 'CUSTOS'
      UNION ALL SELECT '4.02', '4.02.01', 'DESPESAS FINANCEIRAS', 'DESPESAS OPERACIONAIS') n
JOIN cadcontacontabilnv1 p ON p.CodContaN1 = n.pai AND p.Descricao = n.descpai;

INSERT IGNORE INTO cadcontacontabilnv3 (CodContaN2, CodContaN3, Descricao)
SELECT n.pai, n.codigo, n.descricao
FROM (SELECT '1.01.01' AS pai, '1.01.01.01' AS codigo, 'ADIANTAMENTOS' AS descricao, 'CRÉDITOS' AS descpai
      UNION ALL SELECT '3.01.01', '3.01.01.01', 'VENDAS DE MERCADORIAS', 'VENDAS'
      UNION ALL SELECT '4.01.01', '4.01.01.01', 'COMPRAS', 'CUSTO DAS MERCADORIAS'
      UNION ALL SELECT '4.02.01', '4.02.01.01', 'TAXAS', 'DESPESAS FINANCEIRAS') n
JOIN cadcontacontabilnv2 p ON p.CodContaN2 = n.pai AND p.Descricao = n.descpai;

INSERT IGNORE INTO cadcontacontabilnv4 (CodContaN3, codcontan4, Descricao)
SELECT n.pai, n.codigo, n.descricao
FROM (SELECT '1.01.01.01' AS pai, '1.01.01.01.001' AS codigo, 'VALES DE FUNCIONÁRIOS' AS descricao,
             'ADIANTAMENTOS' AS descpai
      UNION ALL SELECT '3.01.01.01', '3.01.01.01.001', 'VENDA DE MERCADORIAS', 'VENDAS DE MERCADORIAS'
      UNION ALL SELECT '4.01.01.01', '4.01.01.01.001', 'COMPRA DE MERCADORIAS', 'COMPRAS'
      UNION ALL SELECT '4.02.01.01', '4.02.01.01.001', 'TAXA ADMINISTRATIVA DE CARTÃO', 'TAXAS') n
JOIN cadcontacontabilnv3 p ON p.CodContaN3 = n.pai AND p.Descricao = n.descpai;

UPDATE cadcontagerencial g
JOIN (SELECT 1 AS codconta, '3.01.01.01.001' AS codigo UNION ALL SELECT 2, '1.01.01.01.001'
      UNION ALL SELECT 3, '4.01.01.01.001' UNION ALL SELECT 9, '4.02.01.01.001') n ON n.codconta = g.codconta
JOIN cadcontacontabilnv4 c ON c.codcontan4 = n.codigo
SET g.CodContaN4 = n.codigo
WHERE g.CodContaN4 IS NULL OR TRIM(g.CodContaN4) IN ('', '0');
