-- The till's tables: receivable titles completed, customer credits, loyalty
-- point redemptions, cash withdrawals and supplies, and the tables the till
-- only reads (used-goods exchanges, the order's split as sold, the bank
-- reference list).
--
-- Code sets:
--   contasreceber.parcela   '0' a billed order's pending total (waiting for a
--                           plan), '1'..'n' instalments, empty on receipt,
--                           voucher and employee-cash lines
--   contasreceber.acertado  'S' final (instalment or settled entry), 'N'
--                           pending total; lists test <> 'S'
--   contasreceber.StatusCH  CA cheque payable now, CP post-dated, CC custody,
--                           CDP deposited, CD1/CD2 returned once/twice, RM in
--                           hand, CDC handed back, PF paid to a supplier
--   contasreceber.FormaPag  A cash sale, P on credit (stand-alone entries)
--   contasreceber.avulso, Custodiado, TransfFornec  'S'/'N', 'N' by default
--   credcli.Avulso          'S' typed by hand, empty otherwise
--   cadsangria.cheque       'S'/'N'
-- Every statement can run twice (a file that fails is applied again whole).

ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS autorizacao VARCHAR(50) NULL;
ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS CodContaN4 VARCHAR(30) NULL;
ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS Custodiado VARCHAR(1) NULL DEFAULT 'N';
ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS TransfFornec VARCHAR(1) NULL DEFAULT 'N';
ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS FormaPag VARCHAR(1) NULL;
ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS DTPAGCOMISSAO DATE NULL;
ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS NumPedOrig BIGINT NULL;
ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS CodRecOrig BIGINT NULL;
ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS NossoNumero VARCHAR(30) NULL;
ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS CodFilial INT NULL;
ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS codcor INT NULL;
ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS CodCustodia INT NULL;
ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS CodDeposito INT NULL;
ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS DtDevolucao DATE NULL;
ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS QtDevolucao INT NULL;
ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS UsuarioDevolucao VARCHAR(50) NULL;
ALTER TABLE contasreceber ADD COLUMN IF NOT EXISTS CodUsuarioDevolucao INT NULL;
ALTER TABLE contasreceber ALTER COLUMN avulso SET DEFAULT 'N';
-- The plan's arrears and limit checks read a customer's open titles by kind.
CREATE INDEX IF NOT EXISTS idx_contasreceber_moedaorig ON contasreceber (moedaorig);
CREATE INDEX IF NOT EXISTS idx_contasreceber_numpedorig ON contasreceber (NumPedOrig);

CREATE TABLE IF NOT EXISTS credcli (
  CodCred BIGINT NOT NULL AUTO_INCREMENT,
  NumPedOrig BIGINT NULL,
  codcli INT NULL,
  valor DOUBLE NULL,
  codusuario INT NULL,
  usuario VARCHAR(50) NULL,
  dtlancamento DATE NULL,
  hrlancamento TIME NULL,
  Historico VARCHAR(200) NULL,
  Avulso VARCHAR(1) NULL,
  CodTroca BIGINT NULL,
  DtBaixaCredito DATE NULL,
  UsuarioBaixaCredito VARCHAR(50) NULL,
  CodUsuarioBaixaCredito INT NULL,
  NumPedDest BIGINT NULL,
  CodRecOrig BIGINT NULL,
  CodRecBaixaCredito BIGINT NULL,
  CodDebitoBaixaCredito BIGINT NULL,
  PRIMARY KEY (CodCred),
  KEY idx_credcli_codcli (codcli),
  KEY idx_credcli_numpedorig (NumPedOrig)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS aprcred (
  CodApr BIGINT NOT NULL AUTO_INCREMENT,
  Data DATE NULL,
  Hora TIME NULL,
  Usuario VARCHAR(50) NULL,
  CodUsur INT NULL,
  CodCli INT NULL,
  Pontos DOUBLE NULL,
  PRIMARY KEY (CodApr),
  KEY idx_aprcred_codcli_data (CodCli, Data)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS cadsangria (
  CodSangria INT NOT NULL AUTO_INCREMENT,
  CodUsuario INT NULL,
  Usuario VARCHAR(50) NULL,
  DtSangria DATE NULL,
  HrSangria TIME NULL,
  CodFuncDest INT NULL,
  Historico VARCHAR(70) NULL,
  CodConta INT NULL,
  Valor DOUBLE NULL,
  CodCaixa INT NULL,
  CodFuncCaixa INT NULL,
  cheque VARCHAR(1) NULL DEFAULT 'N',
  codfilial INT NULL,
  DtEncerramentoCaixa DATE NULL,
  PRIMARY KEY (CodSangria),
  KEY idx_cadsangria_encerramento (DtEncerramentoCaixa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS cadabastecimento (
  CodAbastecimento INT NOT NULL AUTO_INCREMENT,
  CodUsuario INT NULL,
  Usuario VARCHAR(50) NULL,
  DtAbastecimento DATE NULL,
  HrAbastecimento TIME NULL,
  CodFuncOrigem INT NULL,
  Historico VARCHAR(70) NULL,
  CodConta INT NULL,
  Valor DOUBLE NULL,
  CodCaixa INT NULL,
  CodFuncCaixa INT NULL,
  codfilial INT NULL,
  DtEncerramentoCaixa DATE NULL,
  PRIMARY KEY (CodAbastecimento),
  KEY idx_cadabastecimento_encerramento (DtEncerramentoCaixa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Read only: a pending exchange of used goods of a customer.
CREATE TABLE IF NOT EXISTS pedidotroca (
  CodPedTroca BIGINT NOT NULL AUTO_INCREMENT,
  NumPedUsado BIGINT NULL,
  codcli INT NULL,
  valor DOUBLE NULL,
  dtprocessamento DATE NULL,
  codusurproc INT NULL,
  usuarioproc VARCHAR(50) NULL,
  numped BIGINT NULL,
  PRIMARY KEY (CodPedTroca),
  KEY idx_pedidotroca_codcli (codcli)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS pedidousadoitens (
  CodItemUsado BIGINT NOT NULL AUTO_INCREMENT,
  NumPedUsado BIGINT NULL,
  CodProd INT NULL,
  Qt DOUBLE NULL,
  PRIMARY KEY (CodItemUsado),
  KEY idx_pedidousadoitens_numpedusado (NumPedUsado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Read only: the order's payment split as sold.
CREATE TABLE IF NOT EXISTS pedidoaux (
  CodPedAux BIGINT NOT NULL AUTO_INCREMENT,
  numped BIGINT NULL,
  FormaPag VARCHAR(50) NULL,
  valor DOUBLE NULL,
  PRIMARY KEY (CodPedAux),
  KEY idx_pedidoaux_numped (numped)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Read only: the banks of the country by their number (cheques).
CREATE TABLE IF NOT EXISTS bancos (
  codbanco VARCHAR(5) NOT NULL,
  banco VARCHAR(80) NULL,
  PRIMARY KEY (codbanco),
  KEY idx_bancos_banco (banco)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

INSERT IGNORE INTO bancos (codbanco, banco) VALUES
  ('001', 'BANCO DO BRASIL'), ('033', 'SANTANDER'), ('104', 'CAIXA ECONOMICA FEDERAL'),
  ('237', 'BRADESCO'), ('341', 'ITAU UNIBANCO'), ('756', 'SICOOB'), ('748', 'SICREDI'),
  ('077', 'BANCO INTER'), ('260', 'NU PAGAMENTOS'), ('422', 'SAFRA');

-- The consultation lists a period of orders that count, newest first.
CREATE INDEX IF NOT EXISTS idx_pedido_estatistica_dtpedido ON pedido (Estatistica, dtpedido);
