-- Paid supplier titles whose kind is a cheque kind, as the report of the
-- cheques used to pay suppliers lists them.
CREATE OR REPLACE VIEW vw_pagfornecch AS
  SELECT p.coddebito, p.dtvencimento, p.dtpagamento, p.vlpago, f.fornecedor, f.fantasia, p.historico,
         p.CodDebitoBaixa, p.codfornec
    FROM contaspagar p JOIN cadfornec f ON f.codfornec = p.codfornec
   WHERE p.dtpagamento IS NOT NULL AND p.moeda IN (SELECT codmoeda FROM cadmoeda WHERE tipo = 'CH');
