-- A pad note is what the Série D screen made: the one writer of an exit note
-- that neither numbers it from the counter (every generator and the copy of
-- a returned note store Gerada 'S') nor makes a service note (tipo 'S', the
-- service screen's). The earlier mark knew a pad by its series ('D', 'NF1')
-- and left as invoices the pads typed in any other series, whose typed
-- figures the NF-e queue then rewrote. Only the mark moves: every figure
-- stays as it was typed.
UPDATE nfsaidas SET bloco = 'S' WHERE NOT (bloco <=> 'S') AND Gerada IS NULL AND NOT (tipo <=> 'S');
