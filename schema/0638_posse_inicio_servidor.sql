-- A hold names the start of the server its holder's connection is on: after
-- a restart the server numbers its connections from the start again, and a
-- new connection may carry a dead holder's number. A hold of another start
-- of the same server is dead at once. Rows written before carry no start
-- (0) and read as of another start.
ALTER TABLE possedialogo ADD COLUMN IF NOT EXISTS inicio BIGINT NOT NULL DEFAULT 0 AFTER servidor;
ALTER TABLE pagestagio ADD COLUMN IF NOT EXISTS inicio BIGINT NOT NULL DEFAULT 0 AFTER servidor;
