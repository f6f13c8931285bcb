-- A staged means of a supplier payment is pending until the payment is
-- processed; processed rows stay as the payment's record. A pending cheque
-- staged for another payment whose screen is gone is released when someone
-- else stages that cheque.
ALTER TABLE pagtitulo ADD COLUMN IF NOT EXISTS processado CHAR(1) NOT NULL DEFAULT 'N';
-- Payments already made: their titles settled by them and the cheques handed over.
UPDATE pagtitulo p
  JOIN contaspagar t ON t.coddebito = p.coddebito AND t.dtpagamento IS NOT NULL AND t.coddebitobaixa = p.coddebito
  LEFT JOIN contasreceber r ON r.codrec = p.codrec
   SET p.processado = 'S'
 WHERE p.codrec = 0 OR r.TransfFornec = 'S';
-- Cheques staged by several workstations at once before staging took a
-- lock: the copies left behind by the payment that handed the cheque over
-- made their payments' balances look paid.
DELETE p FROM pagtitulo p
  JOIN pagtitulo q ON q.codrec = p.codrec AND q.processado = 'S' AND q.codpagtitulo <> p.codpagtitulo
 WHERE p.processado = 'N' AND p.codrec > 0;
