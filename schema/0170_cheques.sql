-- Received cheques: the cheque ledger, deposits and custody batches, the
-- bank column of the bearer log, and a state for every cheque line.
--
-- Code sets:
--   contasreceber.StatusCH  CA payable at sight, CP post-dated (also back
--                           from custody or a deposit), CC custody, CDP
--                           deposited, CD1/CD2 returned by the bank once/
--                           twice, RM received by hand, PF handed to a
--                           supplier, CDC handed back to the customer, RDP
--                           (written by no move; a return is refused)
--   deposito.Gravado, custodia.Gravado  'S' saved (its cheques moved), 'N'
--                           still being built
-- Every statement can run twice (a file that fails is applied again whole).

-- A bearer row names one of four bearers; the bank is the fourth.
ALTER TABLE portador ADD COLUMN IF NOT EXISTS CodBanco INT NULL;

-- One row per move of a cheque.
CREATE TABLE IF NOT EXISTS extratocheque (
  codextr BIGINT NOT NULL AUTO_INCREMENT,
  valor DOUBLE NULL,
  codrec BIGINT NULL,
  historico VARCHAR(200) NULL,
  data DATE NULL,
  hora TIME NULL,
  codusuario INT NULL,
  usuario VARCHAR(50) NULL,
  PRIMARY KEY (codextr),
  KEY idx_extratocheque_codrec (codrec)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Deposits and custody batches: the key is the database's, so two
-- workstations beginning a batch at once never share a number.
CREATE TABLE IF NOT EXISTS deposito (
  CodDeposito BIGINT NOT NULL AUTO_INCREMENT,
  DtDeposito DATE NULL,
  DtReal DATE NULL,
  HrDeposito TIME NULL,
  NumBanco INT NULL,
  Agencia VARCHAR(8) NULL,
  ContaCorrente VARCHAR(10) NULL,
  CodUsuario INT NULL,
  Usuario VARCHAR(20) NULL,
  Gravado VARCHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (CodDeposito),
  KEY idx_deposito_dtdeposito (DtDeposito)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS depositoitens (
  CodItem BIGINT NOT NULL AUTO_INCREMENT,
  CodDeposito BIGINT NULL,
  CodRec BIGINT NULL,
  Valor DOUBLE NULL,
  NumCheque VARCHAR(15) NULL,
  NumBanco VARCHAR(5) NULL,
  PRIMARY KEY (CodItem),
  -- A cheque is at most once in one deposit.
  UNIQUE KEY uk_depositoitens_cheque (CodDeposito, CodRec),
  KEY idx_depositoitens_codrec (CodRec)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS custodia (
  CodCustodia BIGINT NOT NULL AUTO_INCREMENT,
  DtCustodia DATE NULL,
  DtReal DATE NULL,
  HrCustodia TIME NULL,
  NumBanco INT NULL,
  Agencia VARCHAR(8) NULL,
  ContaCorrente VARCHAR(10) NULL,
  CodUsuario INT NULL,
  Usuario VARCHAR(20) NULL,
  Gravado VARCHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (CodCustodia),
  KEY idx_custodia_dtcustodia (DtCustodia)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS custodiaitens (
  CodItem BIGINT NOT NULL AUTO_INCREMENT,
  CodCustodia BIGINT NULL,
  CodRec BIGINT NULL,
  Valor DOUBLE NULL,
  NumCheque VARCHAR(15) NULL,
  NumBanco VARCHAR(5) NULL,
  PRIMARY KEY (CodItem),
  UNIQUE KEY uk_custodiaitens_cheque (CodCustodia, CodRec),
  KEY idx_custodiaitens_codrec (CodRec)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

ALTER TABLE contasreceber MODIFY COLUMN CodCustodia BIGINT NULL;
ALTER TABLE contasreceber MODIFY COLUMN CodDeposito BIGINT NULL;
-- The pickers and the control list read cheques by state.
CREATE INDEX IF NOT EXISTS idx_contasreceber_statusch ON contasreceber (StatusCH);

-- Every cheque line gets its first state when it is stored; the lines
-- stored before without one get it here, once: post-dated when due after
-- the day it was billed, at sight otherwise.
UPDATE contasreceber r JOIN cadmoeda m ON m.codmoeda = r.moeda AND m.tipo = 'CH'
   SET r.StatusCH = IF(r.dtvencimento > IFNULL(r.dtfaturamento, r.dtvencimento), 'CP', 'CA')
 WHERE r.StatusCH IS NULL;

-- Received cheques as the pickers and lists read them: the line, its
-- customer and the type of its current kind.
CREATE OR REPLACE VIEW vw_cheques AS
  SELECT r.codrec, r.dtvencimento, r.dtfaturamento, r.dtquitacao, r.codcli, c.cliente, r.vlliq, r.numcheque,
         r.numbanco, r.StatusCH, IFNULL(r.TransfFornec, 'N') AS TransfFornec, IFNULL(r.Custodiado, 'N') AS Custodiado,
         m.tipo AS tipomoeda, r.numped, r.parcela, r.historico, r.codcor, r.moedaorig
    FROM contasreceber r JOIN cadcliente c ON c.codcli = r.codcli JOIN cadmoeda m ON m.codmoeda = r.moeda;
