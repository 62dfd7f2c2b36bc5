-- A030: base course under pavement (replacement, lower and upper course).
-- One HEAD row per sheet; per page 20 thickness rows (BODY1), 4 material
-- tests (BODY2) and 9 field densities (BODY3), created empty and afterwards
-- only updated.
CREATE TABLE T路盤工_舗装_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  工事名 VARCHAR(255),
  測定者 VARCHAR(50),
  設計厚 DOUBLE,
  下上区 SMALLINT,
  工事規模 SMALLINT,
  ブルーフローリング SMALLINT
);
CREATE TABLE T路盤工_舗装_BODY1 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  測点 VARCHAR(50),
  追加距離 DOUBLE,
  抜取個所 VARCHAR(10),
  実測厚 DOUBLE,
  差 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T路盤工_舗装_BODY2 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  管理項目 VARCHAR(50),
  土場名 VARCHAR(100),
  設計数量 DOUBLE,
  塑性指数 DOUBLE,
  最大乾燥密度 DOUBLE,
  最適含水比 DOUBLE,
  修正CBR DOUBLE,
  フルイ分け試験 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T路盤工_舗装_BODY3 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  測点 VARCHAR(50),
  追加距離 DOUBLE,
  抜取個所 VARCHAR(10),
  基準密度 DOUBLE,
  現場乾燥密度 DOUBLE,
  締め固度 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
