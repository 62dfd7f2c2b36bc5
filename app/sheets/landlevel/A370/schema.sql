-- A370: topsoil and cultivated-soil thickness inspection list. One HEAD row
-- per sheet with its own copy of the master sketch, 21 BODY rows per page,
-- each with its own plot block; thicknesses in cm.
CREATE TABLE T表土_検査_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  測定者 VARCHAR(50),
  豆図番号 VARCHAR(10),
  豆図 LONGBLOB
);
CREATE TABLE T表土_検査_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  ほ区番号 VARCHAR(50),
  測点 VARCHAR(50),
  説明 VARCHAR(50),
  位置 VARCHAR(50),
  表土設計 DOUBLE,
  表土管理 DOUBLE,
  表土検査 DOUBLE,
  表土差 DOUBLE,
  耕作設計 DOUBLE,
  耕作管理 DOUBLE,
  耕作検査 DOUBLE,
  耕作差 DOUBLE,
  備考 VARCHAR(255),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
