-- A220: compressive strength by the Schmidt hammer. One HEAD row per sheet
-- (with its photo); twenty reading rows per page.
CREATE TABLE Tシュミット_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  工事名 VARCHAR(255),
  測定者 VARCHAR(50),
  工種番号 INTEGER,
  工種名称 VARCHAR(255),
  種別番号 INTEGER,
  種別名称 VARCHAR(255),
  設計強度 DOUBLE,
  管理強度 DOUBLE,
  試験強度 DOUBLE,
  傾斜角度 VARCHAR(10),
  試験日 DATETIME,
  打設日 DATETIME,
  材令 VARCHAR(20),
  測定数 INTEGER,
  測定値合計 INTEGER,
  採用数 INTEGER,
  採用値合計 INTEGER,
  写真 LONGBLOB,
  備考 LONGTEXT
);
CREATE TABLE Tシュミット_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  測定 INTEGER,
  偏差 DOUBLE,
  採用 SMALLINT,
  結果 VARCHAR(10),
  備考 VARCHAR(255),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
