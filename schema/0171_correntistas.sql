-- Account holders of received cheques, and the maintenance list of cheque
-- lines that shows which lack a holder or cheque data.
-- Every statement can run twice (a file that fails is applied again whole).

CREATE TABLE IF NOT EXISTS cadcorrentista (
  codcor BIGINT NOT NULL AUTO_INCREMENT,
  correntista VARCHAR(80) NULL,
  fantasia VARCHAR(50) NULL,
  cpf VARCHAR(15) NULL,
  cnpj VARCHAR(20) NULL,
  rg VARCHAR(20) NULL,
  ie VARCHAR(25) NULL,
  endereco VARCHAR(50) NULL,
  bairro VARCHAR(30) NULL,
  cidade VARCHAR(30) NULL,
  uf VARCHAR(2) NULL,
  cep VARCHAR(15) NULL,
  tel1 VARCHAR(15) NULL,
  tel2 VARCHAR(15) NULL,
  tel3 VARCHAR(15) NULL,
  dtcadastro DATE NULL,
  dtnascimento DATE NULL,
  codcli INT NULL,
  codusuario INT NULL,
  usuario VARCHAR(20) NULL,
  PRIMARY KEY (codcor),
  KEY idx_cadcorrentista_correntista (correntista),
  KEY idx_cadcorrentista_cpf (cpf),
  KEY idx_cadcorrentista_cnpj (cnpj)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

ALTER TABLE contasreceber MODIFY COLUMN codcor BIGINT NULL;

-- Cheque lines as the maintenance screen lists them; a line with no holder
-- reads 0 whether it holds 0 or nothing.
CREATE OR REPLACE VIEW vw_manutencaocheques AS
  SELECT r.codrec, r.dtvencimento, r.dtfaturamento, r.dtquitacao, r.codcli, c.cliente, c.cpf, c.cnpj,
         IFNULL(DATEDIFF(CURRENT_DATE, r.dtvencimento), 0) AS atraso, r.vlliq, IFNULL(r.codcor, 0) AS codcor,
         r.numcheque, r.numbanco
    FROM contasreceber r JOIN cadcliente c ON c.codcli = r.codcli JOIN cadmoeda m ON m.codmoeda = r.moeda
   WHERE m.tipo = 'CH';
