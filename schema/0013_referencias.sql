-- Last number given to each reference prefix (a section's abbreviation).
-- The register takes the next reference by locking the prefix's row, so two
-- workstations never get the same one. A prefix's row is created the first
-- time it is needed, from the highest number its products already carry.
CREATE TABLE contadorreferencia (
  prefixo VARCHAR(20) NOT NULL,
  ultimo BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (prefixo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
