-- Stand-alone receivable titles: the accounting account a management account
-- carries over to the title, the accounting accounts themselves, and the
-- list of open stand-alone titles with their customer's name.
-- Every statement can run twice (a file that fails is applied again whole).

ALTER TABLE cadcontagerencial ADD COLUMN IF NOT EXISTS CodContaN4 VARCHAR(30) NULL;

CREATE TABLE IF NOT EXISTS cadcontacontabilnv4 (
  codcontan4 VARCHAR(30) NOT NULL,
  Descricao VARCHAR(80) NULL,
  PRIMARY KEY (codcontan4)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
ALTER TABLE cadcontacontabilnv4 ADD COLUMN IF NOT EXISTS Descricao VARCHAR(80) NULL;

CREATE INDEX IF NOT EXISTS idx_contasreceber_avulso ON contasreceber (avulso, dtquitacao);

-- Open stand-alone titles (typed by hand, not born from an order).
CREATE OR REPLACE VIEW vw_receberavulso AS
  SELECT contasreceber.codrec, contasreceber.dtfaturamento, contasreceber.dtvencimento, contasreceber.numped,
         contasreceber.codcli, cadcliente.cliente, contasreceber.vlliq, contasreceber.historico
    FROM contasreceber JOIN cadcliente ON cadcliente.codcli = contasreceber.codcli
   WHERE contasreceber.avulso = 'S' AND contasreceber.dtquitacao IS NULL;
