-- A240: pile-head treatment. One HEAD row per sheet with its own copy of
-- the pile-layout sketch; per page a growing list of pile rows whose last
-- one is the form's entry row. Lengths in metres, heights in millimetres.
CREATE TABLE T基礎杭頭_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  工事名 VARCHAR(255),
  測定者 VARCHAR(50),
  工種番号 INTEGER,
  工種名称 VARCHAR(50),
  種別番号 INTEGER,
  種別名称 VARCHAR(50),
  豆図番号 VARCHAR(10),
  豆図1 LONGBLOB,
  豆図2 LONGBLOB,
  豆図3 LONGBLOB,
  杭径 DOUBLE,
  杭長 DOUBLE
);
CREATE TABLE T基礎杭頭_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  杭番号 VARCHAR(50),
  杭長設計 DOUBLE,
  杭長実測 DOUBLE,
  杭長差 DOUBLE,
  H設計 DOUBLE,
  H実測 DOUBLE,
  H差 DOUBLE,
  H1設計 DOUBLE,
  H1実測 DOUBLE,
  H1差 DOUBLE,
  H2設計 DOUBLE,
  H2実測 DOUBLE,
  H2差 DOUBLE,
  H3設計 DOUBLE,
  H3実測 DOUBLE,
  H3差 DOUBLE,
  杭高設計 DOUBLE,
  杭高実測 DOUBLE,
  杭高差 DOUBLE,
  備考 VARCHAR(60),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
