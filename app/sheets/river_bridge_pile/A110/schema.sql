-- A110: river and erosion-control channel heights. One HEAD row per sheet
-- (区分 records the branch the form last opened it with), 20 BODY rows per
-- page (カウンタ 1..20, the points), created empty. The BODY columns keep
-- their order: the form copies them to its grids by position.
CREATE TABLE T河川砂防_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  工事名 VARCHAR(255),
  測定者 VARCHAR(50),
  BM DOUBLE,
  区分 INTEGER
);
CREATE TABLE T河川砂防_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  測点 VARCHAR(50),
  追加距離 VARCHAR(50),
  築堤計画高 DOUBLE,
  築堤左実測高 DOUBLE,
  築堤右実測高 DOUBLE,
  築堤左差 DOUBLE,
  築堤右差 DOUBLE,
  護岸計画高 DOUBLE,
  護岸左実測高 DOUBLE,
  護岸右実測高 DOUBLE,
  護岸左差 DOUBLE,
  護岸右差 DOUBLE,
  河床計画高 DOUBLE,
  河床実測高 DOUBLE,
  河床差 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
