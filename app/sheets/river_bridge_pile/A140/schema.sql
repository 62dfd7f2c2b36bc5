-- A140: bridge superstructure heights. One HEAD row per sheet, 23 BODY rows
-- per page (カウンタ 1..23, the measuring points), created empty.
CREATE TABLE T橋梁_上部工_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  工事名 VARCHAR(255),
  測定者 VARCHAR(50),
  BM DOUBLE
);
CREATE TABLE T橋梁_上部工_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  計画高 DOUBLE,
  実測高 DOUBLE,
  差 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
