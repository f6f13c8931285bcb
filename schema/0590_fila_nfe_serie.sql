-- A note number is used once a series, not once: the queue holds the note's
-- series beside its number, and a number is queued once a series.
ALTER TABLE notas_nfe ADD COLUMN IF NOT EXISTS serie VARCHAR(5) NOT NULL DEFAULT '' AFTER numnota;
UPDATE notas_nfe q JOIN nfsaidas n ON n.numtranssaida = q.numtranssaida SET q.serie = IFNULL(n.serie, '');
ALTER TABLE notas_nfe DROP PRIMARY KEY, ADD PRIMARY KEY (numnota, serie);
