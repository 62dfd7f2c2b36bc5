-- B070: the notice of the posted builder-licence sign, one row per sheet,
-- with the bytes of up to two photo files.
CREATE TABLE TK建設業許可 (
  管理番号 INTEGER PRIMARY KEY,
  提出日付 DATETIME,
  監督員 VARCHAR(20),
  写真1 LONGBLOB,
  写真2 LONGBLOB
);
