-- A130: bridge abutment and pier heights. One HEAD row per sheet; per page
-- 10 abutment rows (BODY1) and 8 pier rows (BODY2), created empty.
CREATE TABLE T橋梁_橋台橋脚_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  工事名 VARCHAR(255),
  測定者 VARCHAR(50),
  BM橋台 DOUBLE,
  BM橋脚 DOUBLE
);
CREATE TABLE T橋梁_橋台橋脚_BODY1 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  計画高 DOUBLE,
  実測高 DOUBLE,
  差 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T橋梁_橋台橋脚_BODY2 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  計画高 DOUBLE,
  実測高 DOUBLE,
  差 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
