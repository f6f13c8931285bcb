-- Named turns (platform/travanomeada): a workstation takes one by writing
-- its row inside the transaction that needs it; the row stays locked until
-- that transaction ends. A written row, unlike a server's named lock, is
-- also seen by every node of a cluster, where two turns taken at once on two
-- nodes conflict at commit and one of them runs again.
CREATE TABLE IF NOT EXISTS trava (
  nome VARCHAR(60) NOT NULL,
  vez BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (nome)
) ENGINE=InnoDB;
