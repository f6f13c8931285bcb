-- A document's series is compared as it was typed. Under the tables'
-- collation two series of different emoji were the same series (and "a" was
-- "A"): a supplier's second note was refused as a duplicate of the first,
-- and the numbering and the NF-e queue could take one note for another.
-- Every series column compares its characters exactly, and so does every
-- check and unique key on a number and its series.
ALTER TABLE nfentradas MODIFY serie VARCHAR(2) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL;
ALTER TABLE nfentradasitens MODIFY serie VARCHAR(2) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL;
ALTER TABLE nfsaidas MODIFY serie VARCHAR(5) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL;
ALTER TABLE nfsaidasitens MODIFY serie VARCHAR(5) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL;
ALTER TABLE notas_nfe MODIFY serie VARCHAR(5) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL DEFAULT '';
