-- Daily sums of the cash book: per day, money account and kind of
-- movement, the entries and outflows in centavos and the number of lines.
-- The cash book reads its balance before a period, the period's totals and
-- where its pages end from them instead of summing years of rows. Every
-- write that can change a sum marks its day in livrocaixasujo (the
-- triggers below); the program sums the marked days again before it reads
-- (banking/livrocaixa.cpp), so the sums are never written by two rules.
CREATE TABLE IF NOT EXISTS livrocaixadia (
  dia DATE NOT NULL,
  codbanco INT NOT NULL,
  origem TINYINT NOT NULL,
  entrada BIGINT NOT NULL DEFAULT 0,
  saida BIGINT NOT NULL DEFAULT 0,
  linhas INT NOT NULL DEFAULT 0,
  PRIMARY KEY (dia, codbanco, origem)
) ENGINE=InnoDB;

-- Days to sum again, with the table whose rows changed (fonte: 1 payables,
-- 2 receivable lines, 3 cash movements, 4 cheque deposits, 5 own cheques).
-- Writers only add rows, keyed without a counter of the table, so two
-- workstations never wait on one another here.
CREATE TABLE IF NOT EXISTS livrocaixasujo (
  id BIGINT UNSIGNED NOT NULL DEFAULT (UUID_SHORT()),
  dia DATE NULL,
  fonte TINYINT NOT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB;

CREATE INDEX IF NOT EXISTS idx_deposito_dtreal ON deposito (DtReal);
CREATE INDEX IF NOT EXISTS idx_deposito_numbanco ON deposito (NumBanco);

-- The triggers test what changed before writing anything: most updates of
-- these tables (a commission paid, a cheque moved) change nothing summed.
DELIMITER //

-- The rows the cash book sums.
CREATE TRIGGER IF NOT EXISTS trg_contaspagar_livrocaixa_ins AFTER INSERT ON contaspagar FOR EACH ROW
BEGIN
  IF NEW.dtpagamento IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (NEW.dtpagamento, 1); END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_contaspagar_livrocaixa_upd AFTER UPDATE ON contaspagar FOR EACH ROW
BEGIN
  IF NOT (OLD.dtpagamento <=> NEW.dtpagamento AND OLD.quitado <=> NEW.quitado AND OLD.vlpago <=> NEW.vlpago AND OLD.codbanco <=> NEW.codbanco AND OLD.codfornec <=> NEW.codfornec AND OLD.codfunc <=> NEW.codfunc AND OLD.codcli <=> NEW.codcli) THEN
    IF OLD.dtpagamento IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (OLD.dtpagamento, 1); END IF;
    IF NEW.dtpagamento IS NOT NULL AND NOT (OLD.dtpagamento <=> NEW.dtpagamento) THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (NEW.dtpagamento, 1); END IF;
  END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_contaspagar_livrocaixa_del AFTER DELETE ON contaspagar FOR EACH ROW
BEGIN
  IF OLD.dtpagamento IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (OLD.dtpagamento, 1); END IF;
END//

CREATE TRIGGER IF NOT EXISTS trg_contasreceber_livrocaixa_ins AFTER INSERT ON contasreceber FOR EACH ROW
BEGIN
  IF NEW.dtquitacao IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (NEW.dtquitacao, 2); END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_contasreceber_livrocaixa_upd AFTER UPDATE ON contasreceber FOR EACH ROW
BEGIN
  IF NOT (OLD.dtquitacao <=> NEW.dtquitacao AND OLD.vlliq <=> NEW.vlliq AND OLD.codbanco <=> NEW.codbanco AND OLD.codcli <=> NEW.codcli AND OLD.codfunc <=> NEW.codfunc AND OLD.codconta <=> NEW.codconta) THEN
    IF OLD.dtquitacao IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (OLD.dtquitacao, 2); END IF;
    IF NEW.dtquitacao IS NOT NULL AND NOT (OLD.dtquitacao <=> NEW.dtquitacao) THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (NEW.dtquitacao, 2); END IF;
  END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_contasreceber_livrocaixa_del AFTER DELETE ON contasreceber FOR EACH ROW
BEGIN
  IF OLD.dtquitacao IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (OLD.dtquitacao, 2); END IF;
END//

CREATE TRIGGER IF NOT EXISTS trg_movcaixa_livrocaixa_ins AFTER INSERT ON movcaixa FOR EACH ROW
BEGIN
  IF NEW.DtMov IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (NEW.DtMov, 3); END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_movcaixa_livrocaixa_upd AFTER UPDATE ON movcaixa FOR EACH ROW
BEGIN
  IF NOT (OLD.DtMov <=> NEW.DtMov AND OLD.Valor <=> NEW.Valor AND OLD.CodBanco <=> NEW.CodBanco AND OLD.DebCred <=> NEW.DebCred) THEN
    IF OLD.DtMov IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (OLD.DtMov, 3); END IF;
    IF NEW.DtMov IS NOT NULL AND NOT (OLD.DtMov <=> NEW.DtMov) THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (NEW.DtMov, 3); END IF;
  END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_movcaixa_livrocaixa_del AFTER DELETE ON movcaixa FOR EACH ROW
BEGIN
  IF OLD.DtMov IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (OLD.DtMov, 3); END IF;
END//

CREATE TRIGGER IF NOT EXISTS trg_deposito_livrocaixa_ins AFTER INSERT ON deposito FOR EACH ROW
BEGIN
  IF NEW.DtReal IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (NEW.DtReal, 4); END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_deposito_livrocaixa_upd AFTER UPDATE ON deposito FOR EACH ROW
BEGIN
  IF NOT (OLD.DtReal <=> NEW.DtReal AND OLD.NumBanco <=> NEW.NumBanco AND OLD.CodDeposito <=> NEW.CodDeposito) THEN
    IF OLD.DtReal IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (OLD.DtReal, 4); END IF;
    IF NEW.DtReal IS NOT NULL AND NOT (OLD.DtReal <=> NEW.DtReal) THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (NEW.DtReal, 4); END IF;
  END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_deposito_livrocaixa_del AFTER DELETE ON deposito FOR EACH ROW
BEGIN
  IF OLD.DtReal IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (OLD.DtReal, 4); END IF;
END//

CREATE TRIGGER IF NOT EXISTS trg_chequeproprio_livrocaixa_ins AFTER INSERT ON cadchequeproprio FOR EACH ROW
BEGIN
  IF NEW.DtPagamento IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (NEW.DtPagamento, 5); END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_chequeproprio_livrocaixa_upd AFTER UPDATE ON cadchequeproprio FOR EACH ROW
BEGIN
  IF NOT (OLD.DtPagamento <=> NEW.DtPagamento AND OLD.Valor <=> NEW.Valor AND OLD.CodBanco <=> NEW.CodBanco) THEN
    IF OLD.DtPagamento IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (OLD.DtPagamento, 5); END IF;
    IF NEW.DtPagamento IS NOT NULL AND NOT (OLD.DtPagamento <=> NEW.DtPagamento) THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (NEW.DtPagamento, 5); END IF;
  END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_chequeproprio_livrocaixa_del AFTER DELETE ON cadchequeproprio FOR EACH ROW
BEGIN
  IF OLD.DtPagamento IS NOT NULL THEN INSERT INTO livrocaixasujo (dia, fonte) VALUES (OLD.DtPagamento, 5); END IF;
END//

-- A deposit's amount is the sum of its items.
CREATE TRIGGER IF NOT EXISTS trg_depositoitens_livrocaixa_ins AFTER INSERT ON depositoitens FOR EACH ROW
BEGIN
  INSERT INTO livrocaixasujo (dia, fonte)
  SELECT DtReal, 4 FROM deposito WHERE CodDeposito = NEW.CodDeposito AND DtReal IS NOT NULL;
END//
CREATE TRIGGER IF NOT EXISTS trg_depositoitens_livrocaixa_upd AFTER UPDATE ON depositoitens FOR EACH ROW
BEGIN
  IF NOT (OLD.CodDeposito <=> NEW.CodDeposito AND OLD.Valor <=> NEW.Valor) THEN
    INSERT INTO livrocaixasujo (dia, fonte)
    SELECT DtReal, 4 FROM deposito WHERE CodDeposito IN (OLD.CodDeposito, NEW.CodDeposito) AND DtReal IS NOT NULL;
  END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_depositoitens_livrocaixa_del AFTER DELETE ON depositoitens FOR EACH ROW
BEGIN
  INSERT INTO livrocaixasujo (dia, fonte)
  SELECT DtReal, 4 FROM deposito WHERE CodDeposito = OLD.CodDeposito AND DtReal IS NOT NULL;
END//

-- A row counts only with its supplier, employee, customer, management
-- account, bank or money account: adding or removing one, or changing its
-- key, changes the sums of the days of its rows.
CREATE TRIGGER IF NOT EXISTS trg_cadfornec_livrocaixa_ins AFTER INSERT ON cadfornec FOR EACH ROW
BEGIN
  INSERT INTO livrocaixasujo (dia, fonte)
    SELECT dtpagamento, 1 FROM contaspagar WHERE codfornec = NEW.codfornec AND dtpagamento IS NOT NULL;
END//
CREATE TRIGGER IF NOT EXISTS trg_cadfornec_livrocaixa_upd AFTER UPDATE ON cadfornec FOR EACH ROW
BEGIN
  IF NOT (OLD.codfornec <=> NEW.codfornec) THEN
    INSERT INTO livrocaixasujo (dia, fonte)
    SELECT dtpagamento, 1 FROM contaspagar WHERE codfornec IN (OLD.codfornec, NEW.codfornec) AND dtpagamento IS NOT NULL;
  END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_cadfornec_livrocaixa_del AFTER DELETE ON cadfornec FOR EACH ROW
BEGIN
  INSERT INTO livrocaixasujo (dia, fonte)
    SELECT dtpagamento, 1 FROM contaspagar WHERE codfornec = OLD.codfornec AND dtpagamento IS NOT NULL;
END//

CREATE TRIGGER IF NOT EXISTS trg_cadfunc_livrocaixa_ins AFTER INSERT ON cadfunc FOR EACH ROW
BEGIN
  INSERT INTO livrocaixasujo (dia, fonte)
    SELECT dtpagamento, 1 FROM contaspagar WHERE codfunc = NEW.codfunc AND dtpagamento IS NOT NULL
    UNION
    SELECT dtquitacao, 2 FROM contasreceber WHERE codfunc = NEW.codfunc AND dtquitacao IS NOT NULL;
END//
CREATE TRIGGER IF NOT EXISTS trg_cadfunc_livrocaixa_upd AFTER UPDATE ON cadfunc FOR EACH ROW
BEGIN
  IF NOT (OLD.codfunc <=> NEW.codfunc) THEN
    INSERT INTO livrocaixasujo (dia, fonte)
    SELECT dtpagamento, 1 FROM contaspagar WHERE codfunc IN (OLD.codfunc, NEW.codfunc) AND dtpagamento IS NOT NULL
    UNION
    SELECT dtquitacao, 2 FROM contasreceber WHERE codfunc IN (OLD.codfunc, NEW.codfunc) AND dtquitacao IS NOT NULL;
  END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_cadfunc_livrocaixa_del AFTER DELETE ON cadfunc FOR EACH ROW
BEGIN
  INSERT INTO livrocaixasujo (dia, fonte)
    SELECT dtpagamento, 1 FROM contaspagar WHERE codfunc = OLD.codfunc AND dtpagamento IS NOT NULL
    UNION
    SELECT dtquitacao, 2 FROM contasreceber WHERE codfunc = OLD.codfunc AND dtquitacao IS NOT NULL;
END//

CREATE TRIGGER IF NOT EXISTS trg_cadcliente_livrocaixa_ins AFTER INSERT ON cadcliente FOR EACH ROW
BEGIN
  INSERT INTO livrocaixasujo (dia, fonte)
    SELECT dtpagamento, 1 FROM contaspagar WHERE codcli = NEW.codcli AND dtpagamento IS NOT NULL
    UNION
    SELECT dtquitacao, 2 FROM contasreceber WHERE codcli = NEW.codcli AND dtquitacao IS NOT NULL;
END//
CREATE TRIGGER IF NOT EXISTS trg_cadcliente_livrocaixa_upd AFTER UPDATE ON cadcliente FOR EACH ROW
BEGIN
  IF NOT (OLD.codcli <=> NEW.codcli) THEN
    INSERT INTO livrocaixasujo (dia, fonte)
    SELECT dtpagamento, 1 FROM contaspagar WHERE codcli IN (OLD.codcli, NEW.codcli) AND dtpagamento IS NOT NULL
    UNION
    SELECT dtquitacao, 2 FROM contasreceber WHERE codcli IN (OLD.codcli, NEW.codcli) AND dtquitacao IS NOT NULL;
  END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_cadcliente_livrocaixa_del AFTER DELETE ON cadcliente FOR EACH ROW
BEGIN
  INSERT INTO livrocaixasujo (dia, fonte)
    SELECT dtpagamento, 1 FROM contaspagar WHERE codcli = OLD.codcli AND dtpagamento IS NOT NULL
    UNION
    SELECT dtquitacao, 2 FROM contasreceber WHERE codcli = OLD.codcli AND dtquitacao IS NOT NULL;
END//

CREATE TRIGGER IF NOT EXISTS trg_cadcontagerencial_livrocaixa_ins AFTER INSERT ON cadcontagerencial FOR EACH ROW
BEGIN
  INSERT INTO livrocaixasujo (dia, fonte)
    SELECT dtquitacao, 2 FROM contasreceber WHERE codconta = NEW.codconta AND dtquitacao IS NOT NULL;
END//
CREATE TRIGGER IF NOT EXISTS trg_cadcontagerencial_livrocaixa_upd AFTER UPDATE ON cadcontagerencial FOR EACH ROW
BEGIN
  IF NOT (OLD.codconta <=> NEW.codconta) THEN
    INSERT INTO livrocaixasujo (dia, fonte)
    SELECT dtquitacao, 2 FROM contasreceber WHERE codconta IN (OLD.codconta, NEW.codconta) AND dtquitacao IS NOT NULL;
  END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_cadcontagerencial_livrocaixa_del AFTER DELETE ON cadcontagerencial FOR EACH ROW
BEGIN
  INSERT INTO livrocaixasujo (dia, fonte)
    SELECT dtquitacao, 2 FROM contasreceber WHERE codconta = OLD.codconta AND dtquitacao IS NOT NULL;
END//

CREATE TRIGGER IF NOT EXISTS trg_bancos_livrocaixa_ins AFTER INSERT ON bancos FOR EACH ROW
BEGIN
  INSERT INTO livrocaixasujo (dia, fonte)
    SELECT DtReal, 4 FROM deposito WHERE NumBanco = CAST(NEW.codbanco AS UNSIGNED) AND DtReal IS NOT NULL
    UNION
    SELECT DtPagamento, 5 FROM cadchequeproprio WHERE CodBanco = CAST(NEW.codbanco AS UNSIGNED) AND DtPagamento IS NOT NULL;
END//
CREATE TRIGGER IF NOT EXISTS trg_bancos_livrocaixa_upd AFTER UPDATE ON bancos FOR EACH ROW
BEGIN
  IF NOT (OLD.codbanco <=> NEW.codbanco) THEN
    INSERT INTO livrocaixasujo (dia, fonte)
    SELECT DtReal, 4 FROM deposito WHERE NumBanco IN (CAST(OLD.codbanco AS UNSIGNED), CAST(NEW.codbanco AS UNSIGNED)) AND DtReal IS NOT NULL
    UNION
    SELECT DtPagamento, 5 FROM cadchequeproprio WHERE CodBanco IN (CAST(OLD.codbanco AS UNSIGNED), CAST(NEW.codbanco AS UNSIGNED)) AND DtPagamento IS NOT NULL;
  END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_bancos_livrocaixa_del AFTER DELETE ON bancos FOR EACH ROW
BEGIN
  INSERT INTO livrocaixasujo (dia, fonte)
    SELECT DtReal, 4 FROM deposito WHERE NumBanco = CAST(OLD.codbanco AS UNSIGNED) AND DtReal IS NOT NULL
    UNION
    SELECT DtPagamento, 5 FROM cadchequeproprio WHERE CodBanco = CAST(OLD.codbanco AS UNSIGNED) AND DtPagamento IS NOT NULL;
END//

CREATE TRIGGER IF NOT EXISTS trg_cadbanco_livrocaixa_ins AFTER INSERT ON cadbanco FOR EACH ROW
BEGIN
  INSERT INTO livrocaixasujo (dia, fonte)
    SELECT DtMov, 3 FROM movcaixa WHERE CodBanco = NEW.codbanco AND DtMov IS NOT NULL;
END//
CREATE TRIGGER IF NOT EXISTS trg_cadbanco_livrocaixa_upd AFTER UPDATE ON cadbanco FOR EACH ROW
BEGIN
  IF NOT (OLD.codbanco <=> NEW.codbanco) THEN
    INSERT INTO livrocaixasujo (dia, fonte)
    SELECT DtMov, 3 FROM movcaixa WHERE CodBanco IN (OLD.codbanco, NEW.codbanco) AND DtMov IS NOT NULL;
  END IF;
END//
CREATE TRIGGER IF NOT EXISTS trg_cadbanco_livrocaixa_del AFTER DELETE ON cadbanco FOR EACH ROW
BEGIN
  INSERT INTO livrocaixasujo (dia, fonte)
    SELECT DtMov, 3 FROM movcaixa WHERE CodBanco = OLD.codbanco AND DtMov IS NOT NULL;
END//

DELIMITER ;

-- The days that already have movements are summed at the first reading.
INSERT INTO livrocaixasujo (dia, fonte)
SELECT dtpagamento, 1 FROM contaspagar WHERE dtpagamento IS NOT NULL
UNION SELECT dtquitacao, 2 FROM contasreceber WHERE dtquitacao IS NOT NULL
UNION SELECT DtMov, 3 FROM movcaixa WHERE DtMov IS NOT NULL
UNION SELECT DtReal, 4 FROM deposito WHERE DtReal IS NOT NULL
UNION SELECT DtPagamento, 5 FROM cadchequeproprio WHERE DtPagamento IS NOT NULL;
