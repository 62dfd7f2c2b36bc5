-- A380: existing ground heights of a plot block. One HEAD row per sheet with
-- its own copy of the master sketch, 28 BODY rows per page; heights in m.
CREATE TABLE T現況地盤工_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  測定者 VARCHAR(50),
  豆図番号 VARCHAR(10),
  豆図 LONGBLOB
);
CREATE TABLE T現況地盤工_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  測点 VARCHAR(50),
  説明 VARCHAR(50),
  番号 DOUBLE,
  計画高 DOUBLE,
  丁張仮 DOUBLE,
  丁張高 DOUBLE,
  H DOUBLE,
  現況地盤高 DOUBLE,
  切盛 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
