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
-- Print work tables: the piles of the page being printed (numbered without
-- gaps) and its printed lines, two piles a line. They hold only the page of
-- the last output and are rebuilt before every output.
CREATE TABLE T基礎杭打工RW (
  カウンタ INTEGER PRIMARY KEY,
  杭番号 INTEGER,
  a設計 DOUBLE,
  a実測 DOUBLE,
  a差 DOUBLE,
  b設計 DOUBLE,
  b実測 DOUBLE,
  b差 DOUBLE,
  偏心量規格値 DOUBLE,
  偏心量実測値 DOUBLE,
  偏心方向 VARCHAR(20)
);
CREATE TABLE T基礎杭打工W (
  カウンタ INTEGER PRIMARY KEY,
  杭番号1 INTEGER,
  a設計1 DOUBLE,
  a実測1 DOUBLE,
  a差1 DOUBLE,
  b設計1 DOUBLE,
  b実測1 DOUBLE,
  b差1 DOUBLE,
  偏心量規格値1 DOUBLE,
  偏心量実測値1 DOUBLE,
  偏心方向1 VARCHAR(20),
  杭番号2 INTEGER,
  a設計2 DOUBLE,
  a実測2 DOUBLE,
  a差2 DOUBLE,
  b設計2 DOUBLE,
  b実測2 DOUBLE,
  b差2 DOUBLE,
  偏心量規格値2 DOUBLE,
  偏心量実測値2 DOUBLE,
  偏心方向2 VARCHAR(20)
);
