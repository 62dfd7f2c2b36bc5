-- A060: lengths and widths. One HEAD row per sheet; per page a growing list
-- of station rows whose last one is the form's entry row. Its print work
-- tables are in the group's schema.sql.
CREATE TABLE T延長_幅員_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  工区番号 VARCHAR(50),
  工事名称 VARCHAR(255),
  測定者 VARCHAR(50),
  差単位 VARCHAR(10)
);
CREATE TABLE T延長_幅員_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  測点 VARCHAR(50),
  追加距離 VARCHAR(50),
  延長設計値 DOUBLE,
  延長管理値 DOUBLE,
  延長差引 DOUBLE,
  幅員設計値 DOUBLE,
  幅員管理値 DOUBLE,
  幅員差引 DOUBLE,
  備考 VARCHAR(255),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
