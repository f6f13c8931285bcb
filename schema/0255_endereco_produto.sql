-- The storage address of a raw material of the current bill-of-materials
-- generation: a product names its row of cadendereco (with its own code), as
-- the first generation's raw materials already do. Every statement can run
-- again.

ALTER TABLE cadprod ADD COLUMN IF NOT EXISTS codendereco INT NULL DEFAULT 0;
