-- A060: lengths and widths. One HEAD row per sheet; per page a growing list
-- of station rows whose last one is the form's entry row. The two work
-- tables hold the rows of one page laid out for printing and are rebuilt
-- before every output.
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
CREATE TABLE T延長_幅員RW (
  カウンタ INTEGER PRIMARY KEY,
  測点 VARCHAR(50),
  追加距離 VARCHAR(50),
  延長設計値 DOUBLE,
  延長管理値 DOUBLE,
  延長差引 DOUBLE,
  幅員設計値 DOUBLE,
  幅員管理値 DOUBLE,
  幅員差引 DOUBLE,
  備考 VARCHAR(255)
);
CREATE TABLE T延長_幅員W (
  カウンタ INTEGER PRIMARY KEY,
  測点1 VARCHAR(50),
  追加距離1 VARCHAR(50),
  延長設計値1 DOUBLE,
  延長管理値1 DOUBLE,
  延長差引1 DOUBLE,
  幅員設計値1 DOUBLE,
  幅員管理値1 DOUBLE,
  幅員差引1 DOUBLE,
  備考1 VARCHAR(255),
  測点2 VARCHAR(50),
  追加距離2 VARCHAR(50),
  延長設計値2 DOUBLE,
  延長管理値2 DOUBLE,
  延長差引2 DOUBLE,
  幅員設計値2 DOUBLE,
  幅員管理値2 DOUBLE,
  幅員差引2 DOUBLE,
  備考2 VARCHAR(255)
);
