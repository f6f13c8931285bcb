-- Payables, the two account plans and the company's own cheques.
-- Existing tables are completed, never re-created; every statement can run again.

-- The payable title as entry, instalments, settlements and payslips write it.
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS vljuros DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS vldesconto DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS coddebitobaixa BIGINT NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS tipo VARCHAR(1) NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS numnota INT NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS dtemissaonf DATE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS Duplicata VARCHAR(20) NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS CodFilial INT NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS Usuario VARCHAR(20) NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS CodUsuario INT NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS codlote INT NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS CodContaN4 VARCHAR(40) NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS olerite VARCHAR(1) NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS SalBase DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS Faltas DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS VlFaltas DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS INSS DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS Confederativa DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS Vales DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS Sindicato DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS FGTS DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS adiantsalario DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS gas DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS odontosystem DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS valesandalia DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS SalFamilia DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS Premio DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS QtHrExtra DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS VlHrExtra DOUBLE NULL;
ALTER TABLE contaspagar ADD COLUMN IF NOT EXISTS VlComissao DOUBLE NULL;
-- The open-title lists read open rows by due date, also per supplier.
CREATE INDEX IF NOT EXISTS idx_contaspagar_aberto_venc ON contaspagar (dtpagamento, dtvencimento);
-- A supplier's open titles, and how many open titles there are, are read
-- from the index alone (the lists count every title they match).
CREATE INDEX IF NOT EXISTS idx_contaspagar_fornec_aberto ON contaspagar (codfornec, dtpagamento, dtvencimento);
CREATE INDEX IF NOT EXISTS idx_contaspagar_coddebitobaixa ON contaspagar (coddebitobaixa);

-- The means put against a title while it is paid with customers' cheques and cash.
ALTER TABLE pagtitulo ADD COLUMN IF NOT EXISTS numcheque VARCHAR(20) NULL;
ALTER TABLE pagtitulo ADD COLUMN IF NOT EXISTS numbanco VARCHAR(20) NULL;
ALTER TABLE pagtitulo ADD COLUMN IF NOT EXISTS codusuario INT NULL;
ALTER TABLE pagtitulo ADD COLUMN IF NOT EXISTS usuario VARCHAR(20) NULL;
ALTER TABLE pagtitulo ADD COLUMN IF NOT EXISTS dtlancamento DATE NULL;
ALTER TABLE pagtitulo ADD COLUMN IF NOT EXISTS hrlancamento TIME NULL;

-- A supplier credit: what the means of a payment exceeded the title by.
CREATE TABLE IF NOT EXISTS pagtitulocred (
  codpagtitulocred BIGINT NOT NULL AUTO_INCREMENT,
  valor DOUBLE NULL,
  codusuario INT NULL,
  usuario VARCHAR(20) NULL,
  dtlancamento DATE NULL,
  hrlancamento TIME NULL,
  coddebito BIGINT NULL,
  PRIMARY KEY (codpagtitulocred),
  KEY idx_pagtitulocred_coddebito (coddebito)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The repayment of an employee voucher.
ALTER TABLE vale ADD COLUMN IF NOT EXISTS dtpagamento DATE NULL;
ALTER TABLE vale ADD COLUMN IF NOT EXISTS codusurbaixa INT NULL;
ALTER TABLE vale ADD COLUMN IF NOT EXISTS nomeusurbaixa VARCHAR(50) NULL;

-- Groups of management accounts.
CREATE TABLE IF NOT EXISTS cadgrupoconta (
  codgrupoconta INT NOT NULL AUTO_INCREMENT,
  descricao VARCHAR(50) NULL,
  PRIMARY KEY (codgrupoconta),
  KEY idx_cadgrupoconta_descricao (descricao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Management accounts: the fixed monthly expense flag, and room for a whole
-- level-4 accounting code.
ALTER TABLE cadcontagerencial ADD COLUMN IF NOT EXISTS Fixa VARCHAR(1) NULL;
ALTER TABLE cadcontagerencial MODIFY COLUMN CodContaN4 VARCHAR(40) NULL;

-- The accounting plan: a top level and four levels below, each code its
-- parent's code, a point and a two-digit (level 4: three-digit) number.
CREATE TABLE IF NOT EXISTS CadContaContabil (
  CodConta INT NOT NULL,
  Descricao VARCHAR(30) NULL,
  PRIMARY KEY (CodConta)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS cadcontacontabilnv1 (
  CodConta INT NOT NULL,
  CodContaN1 VARCHAR(40) NOT NULL,
  Descricao VARCHAR(60) NULL,
  PRIMARY KEY (CodContaN1),
  KEY idx_cadcontacontabilnv1_pai (CodConta)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS cadcontacontabilnv2 (
  CodContaN1 VARCHAR(40) NOT NULL,
  CodContaN2 VARCHAR(40) NOT NULL,
  Descricao VARCHAR(60) NULL,
  PRIMARY KEY (CodContaN2),
  KEY idx_cadcontacontabilnv2_pai (CodContaN1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS cadcontacontabilnv3 (
  CodContaN2 VARCHAR(40) NOT NULL,
  CodContaN3 VARCHAR(40) NOT NULL,
  Descricao VARCHAR(60) NULL,
  PRIMARY KEY (CodContaN3),
  KEY idx_cadcontacontabilnv3_pai (CodContaN2)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

ALTER TABLE cadcontacontabilnv4 ADD COLUMN IF NOT EXISTS CodContaN3 VARCHAR(40) NULL;
ALTER TABLE cadcontacontabilnv4 MODIFY COLUMN codcontan4 VARCHAR(40) NOT NULL;
CREATE INDEX IF NOT EXISTS idx_cadcontacontabilnv4_pai ON cadcontacontabilnv4 (CodContaN3);
CREATE INDEX IF NOT EXISTS idx_cadcontacontabilnv4_descricao ON cadcontacontabilnv4 (Descricao);

-- The company's own cheque leaves; a leaf is available while DtPagamento is empty.
CREATE TABLE IF NOT EXISTS cadchequeproprio (
  CodCheque INT NOT NULL AUTO_INCREMENT,
  CodBanco INT NULL,
  NumCheque INT NULL,
  DtEmissaoTalao DATE NULL,
  Valor DOUBLE NULL,
  CodUsuario INT NULL,
  Usuario VARCHAR(20) NULL,
  DtPagamento DATE NULL,
  DtEmissaoCheque DATE NULL,
  Historico VARCHAR(200) NULL,
  Favorecido VARCHAR(80) NULL,
  CodUsuarioPagamento INT NULL,
  UsuarioPagamento VARCHAR(20) NULL,
  PRIMARY KEY (CodCheque),
  UNIQUE KEY uk_cadchequeproprio_folha (CodBanco, NumCheque),
  KEY idx_cadchequeproprio_pagamento (DtPagamento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Accounts created from now on start as not fixed.
UPDATE cadcontagerencial SET Fixa = 'N' WHERE Fixa IS NULL;

-- A management account in use by a receivable is found without reading the table.
CREATE INDEX IF NOT EXISTS idx_contasreceber_codconta ON contasreceber (codconta);

-- The open supplier titles as the payable screens list them (searched by the
-- start of the supplier's name, a period of due dates, in due-date order).
CREATE OR REPLACE VIEW vw_contaspagar_aberto AS
  SELECT contaspagar.coddebito, contaspagar.dtlancamento, contaspagar.dtvencimento, contaspagar.codfornec,
         cadfornec.fornecedor, contaspagar.valor, contaspagar.vldesconto, contaspagar.vljuros,
         contaspagar.dtpagamento, contaspagar.vlpago, contaspagar.moeda, contaspagar.historico,
         contaspagar.codconta, contaspagar.quitado
    FROM contaspagar JOIN cadfornec ON cadfornec.codfornec = contaspagar.codfornec
   WHERE contaspagar.dtpagamento IS NULL;

-- Own cheque leaves with the name of their bank.
CREATE OR REPLACE VIEW vw_chequeproprio AS
  SELECT cadchequeproprio.CodCheque, cadchequeproprio.CodBanco, bancos.banco, cadchequeproprio.NumCheque,
         cadchequeproprio.Valor, cadchequeproprio.DtEmissaoTalao, cadchequeproprio.CodUsuario,
         cadchequeproprio.Usuario, cadchequeproprio.CodUsuarioPagamento, cadchequeproprio.UsuarioPagamento,
         cadchequeproprio.DtPagamento, cadchequeproprio.DtEmissaoCheque, cadchequeproprio.Historico,
         cadchequeproprio.Favorecido
    FROM cadchequeproprio LEFT JOIN bancos ON CAST(bancos.codbanco AS UNSIGNED) = cadchequeproprio.CodBanco;
