-- Tables of the other subsystems that the shell, master data and sales
-- read or write, with the columns they use. The owning subsystems add the
-- rest of their columns in later files.

-- Receivable titles. parcela '0' is a billed order's pending total.
CREATE TABLE contasreceber (
  codrec BIGINT NOT NULL AUTO_INCREMENT,
  numped BIGINT NULL,
  codcli INT NULL,
  codfunc INT NULL,
  parcela VARCHAR(50) NULL,
  vlliq DOUBLE NULL,
  vltotal DOUBLE NULL,
  vldesc DOUBLE NULL,
  vlsubtotal DOUBLE NULL,
  txjuros DOUBLE NULL,
  txadministrativa DOUBLE NULL,
  dtfaturamento DATE NULL,
  dtvencimento DATE NULL,
  dtquitacao DATE NULL,
  moeda INT NULL,
  moedaorig VARCHAR(50) NULL,
  acertado VARCHAR(1) NULL,
  avulso VARCHAR(1) NULL DEFAULT 'N',
  cxencerrado DATE NULL,
  codbanco INT NULL,
  codcaixa INT NULL,
  codconta INT NULL,
  StatusCH VARCHAR(3) NULL,
  numcheque VARCHAR(15) NULL,
  numbanco VARCHAR(5) NULL,
  numerodocumento VARCHAR(30) NULL,
  lote VARCHAR(30) NULL,
  codusur INT NULL,
  nomeusur VARCHAR(50) NULL,
  codusurbaixa INT NULL,
  historico VARCHAR(100) NULL,
  comanda INT NULL,
  cpf VARCHAR(20) NULL,
  PERCCOMISS DOUBLE NULL,
  VLCOMISSAO DOUBLE NULL,
  CodVendedor INT NULL,
  PRIMARY KEY (codrec),
  KEY idx_contasreceber_numped (numped),
  KEY idx_contasreceber_codcli (codcli),
  KEY idx_contasreceber_codfunc (codfunc),
  KEY idx_contasreceber_dtvencimento (dtvencimento),
  KEY idx_contasreceber_dtquitacao (dtquitacao),
  KEY idx_contasreceber_dtfaturamento (dtfaturamento),
  KEY idx_contasreceber_parcela_acertado (parcela, acertado),
  KEY idx_contasreceber_moeda (moeda),
  KEY idx_contasreceber_codvendedor (CodVendedor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Payment-plan rows of an order while the plan is built (tipo 1).
CREATE TABLE cadformapag (
  codforma INT NOT NULL AUTO_INCREMENT,
  numped BIGINT NULL,
  parcela INT NULL,
  dtvencimento DATE NULL,
  dtpartida DATE NULL,
  forma VARCHAR(50) NULL,
  valor DOUBLE NULL,
  tipo INT NULL,
  codmoeda INT NULL,
  txadministrativa DOUBLE NULL,
  documento VARCHAR(50) NULL,
  autorizacao VARCHAR(50) NULL,
  NumCheque VARCHAR(15) NULL,
  NumBanco INT NULL,
  PRIMARY KEY (codforma),
  KEY idx_cadformapag_numped_tipo (numped, tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Dated stock positions, one row per product and day. The unique key keeps
-- two workstations from writing the same day's snapshot twice.
CREATE TABLE estoque (
  codinventario INT NOT NULL AUTO_INCREMENT,
  codprod INT NULL,
  qt DOUBLE NULL,
  dtestoque DATE NULL,
  codusur VARCHAR(20) NULL,
  usuario VARCHAR(50) NULL,
  hora TIME NULL,
  quota DOUBLE NULL,
  vlcusto DOUBLE NULL,
  custocont DOUBLE NULL,
  PRIMARY KEY (codinventario),
  UNIQUE KEY uq_estoque_dtestoque_codprod (dtestoque, codprod),
  KEY idx_estoque_codprod (codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Stock-movement ledger.
CREATE TABLE extratoitens (
  codextrato INT NOT NULL AUTO_INCREMENT,
  codprod INT NULL,
  qt DOUBLE NULL,
  tipo VARCHAR(2) NULL,
  numped BIGINT NULL,
  codcli INT NULL,
  codusur INT NULL,
  usuario VARCHAR(50) NULL,
  dtmov DATE NULL,
  hora TIME NULL,
  PRIMARY KEY (codextrato),
  KEY idx_extratoitens_codprod (codprod),
  KEY idx_extratoitens_numped (numped),
  KEY idx_extratoitens_dtmov (dtmov),
  KEY idx_extratoitens_tipo (tipo),
  KEY idx_extratoitens_codcli (codcli)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Goods-entry notes.
CREATE TABLE nfentradas (
  numtransent INT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (numtransent)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE nfentradasitens (
  codent INT NOT NULL AUTO_INCREMENT,
  numtransent INT NULL,
  codprod INT NULL,
  PRIMARY KEY (codent),
  KEY idx_nfentradasitens_numtransent (numtransent),
  KEY idx_nfentradasitens_codprod (codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Exit invoices.
CREATE TABLE nfsaidas (
  numtranssaida INT NOT NULL AUTO_INCREMENT,
  codcli INT NULL,
  PRIMARY KEY (numtranssaida),
  KEY idx_nfsaidas_codcli (codcli)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE nfsaidasitens (
  numsaidas INT NOT NULL AUTO_INCREMENT,
  numtranssaida INT NULL,
  codprod INT NULL,
  PRIMARY KEY (numsaidas),
  KEY idx_nfsaidasitens_numtranssaida (numtranssaida),
  KEY idx_nfsaidasitens_codprod (codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Payable titles.
CREATE TABLE contaspagar (
  coddebito BIGINT NOT NULL AUTO_INCREMENT,
  codfornec BIGINT NULL,
  codfunc INT NULL,
  codcli INT NULL,
  codconta INT NULL,
  dtlancamento DATE NULL,
  dtvencimento DATE NULL,
  dtpagamento DATE NULL,
  valor DOUBLE NULL,
  vlpago DOUBLE NULL,
  moeda VARCHAR(15) NULL,
  historico VARCHAR(500) NULL,
  quitado VARCHAR(1) NULL,
  codusur INT NULL,
  nomeusur VARCHAR(50) NULL,
  codbanco INT NULL,
  codusurbaixa INT NULL,
  NUMPED INT NULL,
  PRIMARY KEY (coddebito),
  KEY idx_contaspagar_codfornec (codfornec),
  KEY idx_contaspagar_codfunc (codfunc),
  KEY idx_contaspagar_codcli (codcli),
  KEY idx_contaspagar_codconta (codconta),
  KEY idx_contaspagar_dtvencimento (dtvencimento),
  KEY idx_contaspagar_dtpagamento (dtpagamento),
  KEY idx_contaspagar_numped (NUMPED)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Employee vouchers.
CREATE TABLE vale (
  codvale BIGINT NOT NULL AUTO_INCREMENT,
  codfunc INT NULL,
  dtvale DATE NULL,
  dtvenc DATE NULL,
  valor DOUBLE NULL,
  historico VARCHAR(1000) NULL,
  quitado VARCHAR(1) NULL,
  codconta INT NULL,
  codusur INT NULL,
  nomeusur VARCHAR(50) NULL,
  numped BIGINT NULL,
  PRIMARY KEY (codvale),
  KEY idx_vale_codfunc (codfunc),
  KEY idx_vale_numped (numped),
  KEY idx_vale_dtvenc (dtvenc)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Credit releases: one lets one order of a customer pass the credit checks.
CREATE TABLE liberacoes (
  CodLib BIGINT NOT NULL AUTO_INCREMENT,
  CodCli INT NULL,
  Pedido BIGINT NULL,
  PRIMARY KEY (CodLib),
  KEY idx_liberacoes_codcli_pedido (CodCli, Pedido)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Loads (trips) of travelling sales.
CREATE TABLE cadlote (
  codlote INT NOT NULL AUTO_INCREMENT,
  lote VARCHAR(80) NULL,
  CodFunc INT NULL,
  PRIMARY KEY (codlote),
  KEY idx_cadlote_codfunc (CodFunc)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Invoice print layouts.
CREATE TABLE cadlayoutnf (
  CodLayout INT NOT NULL AUTO_INCREMENT,
  Descricao VARCHAR(40) NULL,
  PRIMARY KEY (CodLayout)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Management accounts; 1, 2 and 9 are referred to by number (0006).
CREATE TABLE cadcontagerencial (
  codconta INT NOT NULL AUTO_INCREMENT,
  descricao VARCHAR(50) NULL,
  codgrupoconta INT NULL,
  despesa VARCHAR(1) NULL,
  PRIMARY KEY (codconta),
  KEY idx_cadcontagerencial_descricao (descricao),
  KEY idx_cadcontagerencial_codgrupoconta (codgrupoconta)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Bearer log of receivable titles and cheques.
CREATE TABLE portador (
  CodPortador BIGINT NOT NULL AUTO_INCREMENT,
  CodRec BIGINT NULL,
  DtPorte DATE NULL,
  HrPorte TIME NULL,
  CodFunc INT NULL,
  CodFornec BIGINT NULL,
  CodCli INT NULL,
  Historico VARCHAR(500) NULL,
  CodUsuario INT NULL,
  Usuario VARCHAR(50) NULL,
  PRIMARY KEY (CodPortador),
  KEY idx_portador_codrec (CodRec),
  KEY idx_portador_dtporte (DtPorte)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
