-- A010: the general list. One HEAD row per sheet, 30 BODY rows per page
-- (カウンタ 1..30), created empty and afterwards only updated.
CREATE TABLE T総括表_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  工事名 VARCHAR(255),
  工事場所 VARCHAR(255),
  内容 VARCHAR(255)
);
CREATE TABLE T総括表_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  工種 VARCHAR(255),
  種別 VARCHAR(255),
  単位 VARCHAR(20),
  設計 DOUBLE,
  管理 DOUBLE,
  差 DOUBLE,
  備考 VARCHAR(255),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
