-- A120: erosion-control dam heights. One HEAD row per sheet (title,
-- measurer, bench mark and four slopes 1:n, measured and planned), 33 BODY
-- rows per page (カウンタ 1..33), created empty.
CREATE TABLE T砂防_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  タイトル名称 VARCHAR(50),
  工事名 VARCHAR(255),
  測定者 VARCHAR(50),
  BM DOUBLE,
  勾配1実測値 DOUBLE,
  勾配1計画値 DOUBLE,
  勾配2実測値 DOUBLE,
  勾配2計画値 DOUBLE,
  勾配3実測値 DOUBLE,
  勾配3計画値 DOUBLE,
  勾配4実測値 DOUBLE,
  勾配4計画値 DOUBLE
);
CREATE TABLE T砂防_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  計画高 DOUBLE,
  実測高 DOUBLE,
  差 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
