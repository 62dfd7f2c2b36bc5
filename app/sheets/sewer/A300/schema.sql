-- A300: sewer pipe laying under pipe-mouth control (the A300 sheets of every
-- branch but 1). One HEAD row per sheet; per page 7 manhole rows with the
-- design gradient of the pipe before each (BODY1) and 14 pipe-mouth rows
-- (BODY2), created empty and afterwards only updated.
CREATE TABLE T管渠管口_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  内径 DOUBLE,
  管 VARCHAR(50),
  工事名 VARCHAR(255),
  測定者 VARCHAR(50),
  タイトル名称 VARCHAR(50),
  BM1 VARCHAR(100),
  BM2 VARCHAR(100),
  管底上限 DOUBLE,
  管底下限 DOUBLE
);
CREATE TABLE T管渠管口_BODY1 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  人孔番号 VARCHAR(50),
  人孔_設計長 DOUBLE,
  人孔_実測長 DOUBLE,
  人孔_差 DOUBLE,
  設計勾配 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T管渠管口_BODY2 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  管底_設計高 DOUBLE,
  管底_実測高 DOUBLE,
  管底_差 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
