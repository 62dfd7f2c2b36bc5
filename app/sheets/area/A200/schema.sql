-- A200: area by Heron's formula. One HEAD row per sheet; per page a growing
-- list of triangles whose last row is the form's entry row. The three flags
-- are whole numbers (0 or 1, as the grid's check boxes write them); a row
-- the form appends without setting them reads 0. The print work tables are
-- in the group's schema.sql.
CREATE TABLE T面積ヘロン_HEAD (
  管理番号 INTEGER PRIMARY KEY,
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
  差 DOUBLE,
  備考 LONGTEXT
);
CREATE TABLE T面積ヘロン_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  控除 SMALLINT DEFAULT 0,
  除外 SMALLINT DEFAULT 0,
  表示 SMALLINT DEFAULT 0,
  位置 SMALLINT,
  辺a DOUBLE,
  辺b DOUBLE,
  辺c DOUBLE,
  面積 DOUBLE,
  接辺対 VARCHAR(10),
  接辺自 VARCHAR(10),
  接点 VARCHAR(10),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
