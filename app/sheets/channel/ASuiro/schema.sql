-- The channel sheet (codes A070, A080, A270, A280; the kind is the sheet's
-- branch number). One length HEAD row per sheet; per page the length items
-- (growing, the last row the form's entry row), 17 stations, 16 intervals,
-- the cross-section items (one row, カウンタ 7) and 13 cross-section rows.
CREATE TABLE T水路工延長_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  タイトル名称 VARCHAR(255),
  区分 SMALLINT,
  測定者 VARCHAR(50),
  路線名 VARCHAR(255),
  型式 VARCHAR(255)
);
CREATE TABLE T水路工延長_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  区分 SMALLINT,
  工種コード INTEGER,
  工種名 VARCHAR(255),
  型式 VARCHAR(255),
  記号 VARCHAR(50),
  延長設計 DOUBLE,
  延長管理 DOUBLE,
  延長差 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T水路工縦断_BODY1 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  測点 VARCHAR(50),
  追加距離 VARCHAR(50),
  実測敷高 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T水路工縦断_BODY2 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  実測距離 DOUBLE,
  有効落差 DOUBLE,
  実測勾配 VARCHAR(50),
  計画勾配 VARCHAR(50),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T水路工横断_HEAD (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  項目1 VARCHAR(50),
  項目単位1 VARCHAR(10),
  規格値単位1 VARCHAR(10),
  規格値上限1 DOUBLE,
  規格値下限1 DOUBLE,
  項目2 VARCHAR(50),
  項目単位2 VARCHAR(10),
  規格値単位2 VARCHAR(10),
  規格値上限2 DOUBLE,
  規格値下限2 DOUBLE,
  項目3 VARCHAR(50),
  項目単位3 VARCHAR(10),
  規格値単位3 VARCHAR(10),
  規格値上限3 DOUBLE,
  規格値下限3 DOUBLE,
  項目4 VARCHAR(50),
  項目単位4 VARCHAR(10),
  規格値単位4 VARCHAR(10),
  規格値上限4 DOUBLE,
  規格値下限4 DOUBLE,
  項目5 VARCHAR(50),
  項目単位5 VARCHAR(10),
  規格値単位5 VARCHAR(10),
  規格値上限5 DOUBLE,
  規格値下限5 DOUBLE,
  項目6 VARCHAR(50),
  項目単位6 VARCHAR(10),
  規格値単位6 VARCHAR(10),
  規格値上限6 DOUBLE,
  規格値下限6 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T水路工横断_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  測点 VARCHAR(50),
  追加距離 VARCHAR(50),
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
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
