-- A390: subgrade, base and pavement layers with a sketch each. The layers
-- of one sheet share its 管理番号 and differ in 様式枝番号 (1-6); each layer
-- has its HEAD row with its sketch and 15 BODY rows per page.
CREATE TABLE T路床工_HEAD (
  管理番号 INTEGER,
  様式枝番号 INTEGER,
  測定者 VARCHAR(50),
  種別名称 VARCHAR(50),
  厚さ DOUBLE,
  FH DOUBLE,
  豆図 LONGBLOB,
  PRIMARY KEY (管理番号, 様式枝番号)
);
CREATE TABLE T路床工_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  様式枝番号 INTEGER,
  カウンタ INTEGER,
  測定位置1 VARCHAR(50),
  測定位置2 VARCHAR(50),
  設計値1 DOUBLE,
  実測値1 DOUBLE,
  差1 DOUBLE,
  設計値2 DOUBLE,
  実測値2 DOUBLE,
  差2 DOUBLE,
  設計値3 DOUBLE,
  実測値3 DOUBLE,
  差3 DOUBLE,
  設計値4 DOUBLE,
  実測値4 DOUBLE,
  差4 DOUBLE,
  設計値5 DOUBLE,
  実測値5 DOUBLE,
  差5 DOUBLE,
  設計値6 DOUBLE,
  実測値6 DOUBLE,
  差6 DOUBLE,
  設計値7 DOUBLE,
  実測値7 DOUBLE,
  差7 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, 様式枝番号, カウンタ)
);
