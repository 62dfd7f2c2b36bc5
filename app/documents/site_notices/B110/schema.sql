-- B110: the construction meeting record, one row per sheet: the seal
-- titles, the raised item (one of four) with its date, names and matter,
-- and the answer (one of four) with its date, names and reason.
-- 現場代理人名1 is kept for the file's layout; the site agent shown is the
-- job's.
CREATE TABLE TK工事打合せ書 (
  管理番号 INTEGER PRIMARY KEY,
  印覧1 VARCHAR(20),
  印覧2 VARCHAR(20),
  印覧3 VARCHAR(20),
  印覧4 VARCHAR(20),
  項目1指示 BOOLEAN NOT NULL DEFAULT 0,
  項目1承諾 BOOLEAN NOT NULL DEFAULT 0,
  項目1協議 BOOLEAN NOT NULL DEFAULT 0,
  項目1提出 BOOLEAN NOT NULL DEFAULT 0,
  発議年月日 DATETIME,
  監督員1 VARCHAR(20),
  現場代理人名1 VARCHAR(20),
  監督員2 VARCHAR(20),
  現場代理人名2 VARCHAR(20),
  メモ LONGTEXT,
  対応年月日 DATETIME,
  項目2承諾 BOOLEAN NOT NULL DEFAULT 0,
  項目2不承諾 BOOLEAN NOT NULL DEFAULT 0,
  項目2回答 BOOLEAN NOT NULL DEFAULT 0,
  項目2受理 BOOLEAN NOT NULL DEFAULT 0,
  理由 LONGTEXT
);
