-- B060: the notice of completed safety facilities. One HEAD row per sheet
-- and its item rows カウンタ 1 to 10. 現場代理人名 is kept for the file's
-- layout; the site agent shown is the job's.
CREATE TABLE TK保安施設設置_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  提出日付 DATETIME,
  監督員 VARCHAR(20),
  現場代理人名 VARCHAR(20),
  責任者 VARCHAR(20),
  確認済日付 DATETIME
);
CREATE TABLE TK保安施設設置_BODY (
  管理番号 INTEGER,
  カウンタ INTEGER,
  種類 VARCHAR(30),
  数量 DOUBLE,
  単位 VARCHAR(10),
  備考 VARCHAR(40),
  PRIMARY KEY (管理番号, カウンタ)
);
