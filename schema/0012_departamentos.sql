-- The last section code handed out. A new section locks this row in the
-- transaction that inserts it, so two workstations never take the same code;
-- the primary key of cadsecao stays the backstop.
CREATE TABLE cadsecao_contador (
  id INT NOT NULL,
  ultimo INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

INSERT INTO cadsecao_contador (id, ultimo) SELECT 1, IFNULL(MAX(codsecao), 0) FROM cadsecao;
