-- A210: area by the average-width method with added triangles. One HEAD row
-- per sheet; per page a growing list of stations (BODY1) and one of
-- triangles (BODY2), each ending in the form's entry row. Flags as in A200:
-- whole numbers 0 or 1, read as 0 when a row is appended without them.
CREATE TABLE T面積平均法_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  タイトル名称 VARCHAR(50),
  工事名 VARCHAR(255),
  測定者 VARCHAR(50),
  工種番号 INTEGER,
  工種名称 VARCHAR(50),
  種別番号 INTEGER,
  種別名称 VARCHAR(50),
  豆図1 VARCHAR(50),
  区分 VARCHAR(50),
  設計面積 DOUBLE,
  実測面積 DOUBLE,
  面積差 DOUBLE,
  設計距離 DOUBLE,
  実測距離 DOUBLE,
  補正距離 DOUBLE,
  距離差 DOUBLE,
  平均法面積 DOUBLE,
  ヘロン面積 DOUBLE,
  備考 LONGTEXT
);
CREATE TABLE T面積平均法_BODY1 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  控除 SMALLINT DEFAULT 0,
  除外 SMALLINT DEFAULT 0,
  測点1 VARCHAR(50),
  測点2 VARCHAR(50),
  距離 DOUBLE,
  幅員 DOUBLE,
  A平均幅員 DOUBLE,
  面積 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T面積平均法_BODY2 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  控除 SMALLINT DEFAULT 0,
  除外 SMALLINT DEFAULT 0,
  位置 INTEGER,
  辺a DOUBLE,
  辺b DOUBLE,
  辺c DOUBLE,
  面積 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
