-- A generated note's ICMS rate was written as its first line's. Where that
-- line carries no ICMS of its own (a CST 60 item, the register's default,
-- or an item sold without ICMS) the head showed 0 % beside the base and the
-- ICMS of the other lines. Such a head takes the rate of the first line that
-- carries ICMS of its own: a CST that owes it (any the NF-e knows but 60)
-- with a rate, on a base or with a value. Only a head still holding what the
-- generator wrote (the first line's rate) is mended; a rate a person typed
-- over it stays, and so does every pad note.
UPDATE nfsaidas n
  JOIN nfsaidasitens p
    ON p.numsaidas = (SELECT MIN(i.numsaidas) FROM nfsaidasitens i WHERE i.numtranssaida = n.numtranssaida)
  JOIN nfsaidasitens c
    ON c.numsaidas = (SELECT MIN(i.numsaidas) FROM nfsaidasitens i
                       WHERE i.numtranssaida = n.numtranssaida
                         AND TRIM(i.CST) IN ('00', '10', '20', '30', '40', '41', '50', '51', '70', '90')
                         AND ROUND(IFNULL(i.aliqicms, 0), 4) <> 0
                         AND (ROUND(IFNULL(i.bsicms, 0), 2) <> 0 OR ROUND(IFNULL(i.vlicms, 0), 2) <> 0))
   SET n.pericms = c.aliqicms
 WHERE n.Gerada = 'S' AND n.bloco <> 'S'
   AND IFNULL(n.pericms, 0) = IFNULL(p.aliqicms, 0)
   AND NOT (TRIM(p.CST) IN ('00', '10', '20', '30', '40', '41', '50', '51', '70', '90')
            AND ROUND(IFNULL(p.aliqicms, 0), 4) <> 0
            AND (ROUND(IFNULL(p.bsicms, 0), 2) <> 0 OR ROUND(IFNULL(p.vlicms, 0), 2) <> 0))
   AND c.aliqicms <> IFNULL(n.pericms, 0);
