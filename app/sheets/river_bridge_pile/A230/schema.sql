-- A230: foundation pile driving. One HEAD row per sheet with its own copy
-- of the pile-layout sketch; per page a growing list of pile rows whose last
-- one is the form's entry row. Positions in millimetres.
CREATE TABLE T基礎杭打工_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  工事名 VARCHAR(255),
  測定者 VARCHAR(50),
  工種番号 INTEGER,
  工種名称 VARCHAR(50),
  種別番号 INTEGER,
  種別名称 VARCHAR(50),
  豆図番号 VARCHAR(10),
  豆図1 LONGBLOB,
  豆図2 LONGBLOB,
  杭径 DOUBLE,
  杭長 DOUBLE
);
CREATE TABLE T基礎杭打工_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  杭番号 INTEGER,
  a設計 DOUBLE,
  a実測 DOUBLE,
  a差 DOUBLE,
  b設計 DOUBLE,
  b実測 DOUBLE,
  b差 DOUBLE,
  偏心量規格値 DOUBLE,
  偏心量実測値 DOUBLE,
  偏心方向 VARCHAR(20),
  備考 VARCHAR(255),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
