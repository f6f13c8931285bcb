-- An employee saved without a nickname kept blanks in it, and every seller
-- list (ifnull(apelido, nome)) then showed nothing for that seller and left
-- it out. No nickname is none.
UPDATE cadfunc SET apelido = NULL WHERE TRIM(apelido) = '';
