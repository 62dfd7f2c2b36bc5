-- A020: gravel-road base course heights. One HEAD row per sheet, 20 BODY
-- rows per page (カウンタ 1..20), created empty and afterwards only updated.
CREATE TABLE T路盤工_砂利_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  工事名 VARCHAR(255),
  測定者 VARCHAR(50)
);
CREATE TABLE T路盤工_砂利_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  測点 VARCHAR(50),
  追加距離 DOUBLE,
  左横断計画高 DOUBLE,
  左横断実測高 DOUBLE,
  左横断設計_ DOUBLE,
  左横断巾 DOUBLE,
  左横断差 DOUBLE,
  縦断計画高 DOUBLE,
  縦断実測高 DOUBLE,
  縦断差 DOUBLE,
  右横断計画高 DOUBLE,
  右横断実測高 DOUBLE,
  右横断設計_ DOUBLE,
  右横断巾 DOUBLE,
  右横断差 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
