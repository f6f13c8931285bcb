-- One reading of the cheque deposits for every statement (cash book and
-- management account statements): a deposit takes out of the books the
-- cheques it settled and still holds. A cheque the bank returns is open
-- again and no longer counts as received, so its deposit no longer counts it
-- as sent either; a cheque deposited again counts in its new deposit only. A
-- deposit whose bank number has no `bancos` row still counts (its bank name
-- is blank).
CREATE OR REPLACE VIEW vw_depositocheque AS
  SELECT d.CodDeposito, d.DtReal, d.NumBanco, d.Agencia, d.ContaCorrente,
         (SELECT b.banco FROM bancos b WHERE CAST(b.codbanco AS UNSIGNED) = d.NumBanco
          ORDER BY b.codbanco LIMIT 1) AS banco,
         (SELECT IFNULL(SUM(ROUND(i.Valor * 100)), 0) FROM depositoitens i
          JOIN contasreceber cr ON cr.codrec = i.CodRec
          WHERE i.CodDeposito = d.CodDeposito AND cr.CodDeposito = i.CodDeposito
            AND cr.dtquitacao IS NOT NULL) AS centavos
  FROM deposito d;

-- A cheque line settled, reopened or moved to another deposit changes the
-- amount of the deposits that hold it: their days are summed again. The
-- trigger only notes the line (it reads no other table, so a cheque move
-- never waits on another workstation's deposit); the summing finds the days
-- of the deposits holding it.
ALTER TABLE livrocaixasujo ADD COLUMN IF NOT EXISTS codrec BIGINT NULL;

DROP TRIGGER IF EXISTS trg_contasreceber_livrocaixa_upd;
DROP TRIGGER IF EXISTS trg_contasreceber_livrocaixa_del;

DELIMITER //
CREATE TRIGGER IF NOT EXISTS trg_contasreceber_livrocaixa_upd AFTER UPDATE ON contasreceber FOR EACH ROW
BEGIN
  IF NOT (OLD.dtquitacao <=> NEW.dtquitacao AND OLD.vlliq <=> NEW.vlliq AND OLD.codbanco <=> NEW.codbanco AND OLD.codcli <=> NEW.codcli AND OLD.codfunc <=> NEW.codfunc AND OLD.codconta <=> NEW.codconta) THEN
    IF OLD.dtquitacao IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (OLD.dtquitacao, 2); END IF;
    IF NEW.dtquitacao IS NOT NULL AND NOT (OLD.dtquitacao <=> NEW.dtquitacao) THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (NEW.dtquitacao, 2); END IF;
  END IF;
  IF (OLD.CodDeposito IS NOT NULL OR NEW.CodDeposito IS NOT NULL)
     AND NOT ((OLD.dtquitacao IS NULL) <=> (NEW.dtquitacao IS NULL) AND OLD.CodDeposito <=> NEW.CodDeposito) THEN
    INSERT INTO livrocaixasujo (dia, fonte, codrec) VALUES (NULL, 6, NEW.codrec);
  END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_contasreceber_livrocaixa_del AFTER DELETE ON contasreceber FOR EACH ROW
BEGIN
  IF OLD.dtquitacao IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (OLD.dtquitacao, 2); END IF;
  IF OLD.CodDeposito IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte, codrec) VALUES (NULL, 6, OLD.codrec); END IF;
END//
DELIMITER ;

-- The days of the deposits already stored are summed again by this reading.
INSERT INTO livrocaixasujo (dia, fonte)
SELECT DISTINCT DtReal, 4 FROM deposito WHERE DtReal IS NOT NULL;
