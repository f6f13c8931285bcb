-- A row of the NF-e queue names its note by the note's key: the queue's
-- list, the NF-e file and the queue's own checks read the note by it, never
-- by its number and series, which another document (a pad, a service note)
-- may share. The number and series stay on the row for the outside issuer,
-- which reads them. A note is queued once; only invoices are queued, so two
-- rows of one number and series would be one document twice.
--
-- Rows earlier builds left that name no invoice to issue: a note deleted or
-- cancelled since, a pad or a service note (the queue took them by their
-- series).
DELETE q FROM notas_nfe q LEFT JOIN nfsaidas n ON n.numtranssaida = q.numtranssaida
 WHERE n.numtranssaida IS NULL OR n.dtcancel IS NOT NULL OR n.bloco <=> 'S' OR n.tipo <=> 'S';
-- A note queued again under a new number before the queue followed a
-- renumbered note: the row that carries its number and series stays (else
-- the first).
DELETE q FROM notas_nfe q JOIN (
  SELECT r.numnota, r.serie FROM (
    SELECT f.numnota, f.serie, ROW_NUMBER() OVER (PARTITION BY f.numtranssaida
      ORDER BY (f.numnota <=> n.numnota AND f.serie = IFNULL(n.serie, '')) DESC, f.numnota, f.serie) AS ordem
    FROM notas_nfe f JOIN nfsaidas n ON n.numtranssaida = f.numtranssaida) r
  WHERE r.ordem > 1) d ON d.numnota = q.numnota AND d.serie = q.serie;
-- A row whose note was renumbered before the queue followed it takes the
-- note's number and series, which the issuer reads (first set apart, so
-- that notes that swapped numbers take each other's); one whose new number
-- and series another row holds (two notes of one document, stored before
-- the program refused them) can name neither and leaves the queue.
UPDATE notas_nfe q JOIN nfsaidas n ON n.numtranssaida = q.numtranssaida SET q.numnota = -q.numtranssaida
 WHERE NOT (q.numnota <=> n.numnota AND q.serie = IFNULL(n.serie, ''));
UPDATE IGNORE notas_nfe q JOIN nfsaidas n ON n.numtranssaida = q.numtranssaida
   SET q.numnota = n.numnota, q.serie = IFNULL(n.serie, '')
 WHERE q.numnota < 0 AND n.numnota IS NOT NULL;
DELETE q FROM notas_nfe q JOIN nfsaidas n ON n.numtranssaida = q.numtranssaida
 WHERE NOT (q.numnota <=> n.numnota AND q.serie = IFNULL(n.serie, ''));
ALTER TABLE notas_nfe DROP PRIMARY KEY, ADD PRIMARY KEY (numtranssaida),
  ADD UNIQUE KEY uq_notas_nfe_documento (numnota, serie);
