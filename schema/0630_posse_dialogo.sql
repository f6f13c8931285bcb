-- Who holds a dialog's working rows (platform/possedialogo): one row per
-- kind of working set and its key (a payment plan: the order whose
-- `cadformapag` rows it types), naming the holder's server, its connection
-- and account there, and the last time it said it was still there. A
-- connection of the same account ended on the same server ends its hold at
-- once; a holder this server cannot see (another node of a cluster, another
-- account) holds while its sign of life is recent.
CREATE TABLE IF NOT EXISTS possedialogo (
  objeto VARCHAR(30) NOT NULL,
  chave BIGINT NOT NULL,
  servidor VARCHAR(100) NOT NULL,
  conexao BIGINT NOT NULL,
  conta VARCHAR(200) NOT NULL,
  vivo_em DATETIME NOT NULL,
  PRIMARY KEY (objeto, chave)
) ENGINE=InnoDB;
