-- A350: upland-field levelling. One HEAD row per sheet, nine control-point
-- BODY rows per page (カウンタ 1..9); heights and thicknesses in metres.
CREATE TABLE T畑整地_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  測定者 VARCHAR(50),
  ほ区番号 VARCHAR(50),
  表土厚 DOUBLE,
  耕作土厚 DOUBLE,
  表土面平均 DOUBLE,
  耕土高平均 DOUBLE,
  基盤高平均 DOUBLE,
  表土厚平均 DOUBLE,
  耕土厚平均 DOUBLE
);
CREATE TABLE T畑整地_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  管理点 VARCHAR(30),
  説明 VARCHAR(30),
  表土面設計 DOUBLE,
  表土面管理 DOUBLE,
  表土面差 DOUBLE,
  耕土高設計 DOUBLE,
  耕土高管理 DOUBLE,
  耕土高差 DOUBLE,
  基盤高設計 DOUBLE,
  基盤高管理 DOUBLE,
  基盤高差 DOUBLE,
  表土厚設計 DOUBLE,
  表土厚管理 DOUBLE,
  表土厚差 DOUBLE,
  耕土厚設計 DOUBLE,
  耕土厚管理 DOUBLE,
  耕土厚差 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
