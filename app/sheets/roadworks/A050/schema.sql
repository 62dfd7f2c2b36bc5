-- A050: road works and gravel surfacing. One HEAD row per sheet; per page 3
-- length rows (design, measured, difference), 5 road rows, 5 gravel rows
-- and 6 joint rows, created empty and afterwards only updated.
CREATE TABLE T道路_敷砂利HEAD (
  管理番号 INTEGER PRIMARY KEY,
  地区名 VARCHAR(255),
  工事名 VARCHAR(255),
  測定者 VARCHAR(50),
  路線名 VARCHAR(100),
  巾員 DOUBLE,
  cdef設計値 DOUBLE
);
CREATE TABLE T道路_敷砂利延長 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  延長 DOUBLE,
  号型1 DOUBLE,
  号型2 DOUBLE,
  号型3 DOUBLE,
  敷砂利厚 DOUBLE,
  敷砂利延長 DOUBLE,
  舗装工型 VARCHAR(50),
  舗装工延長 DOUBLE,
  舗装工平積 DOUBLE,
  道路側溝型 VARCHAR(50),
  道路側溝延長 DOUBLE,
  道路側溝甲蓋 DOUBLE,
  横断工型 VARCHAR(50),
  横断工か所 DOUBLE,
  横断工延長 DOUBLE,
  ブロック型 VARCHAR(50),
  ブロック基礎長 DOUBLE,
  ブロック平積 DOUBLE,
  ガード型 VARCHAR(50),
  ガード延長 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T道路_敷砂利道路工 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  測定位置1 VARCHAR(50),
  測定位置2 VARCHAR(50),
  B設計値 DOUBLE,
  B実測値 DOUBLE,
  B差 DOUBLE,
  c実測値 DOUBLE,
  d実測値 DOUBLE,
  e実測値 DOUBLE,
  f実測値 DOUBLE,
  地耐力設計値 DOUBLE,
  地耐力実測値 DOUBLE,
  地耐力差 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T道路_敷砂利敷砂利工 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  測定位置1 VARCHAR(50),
  測定位置2 VARCHAR(50),
  b設計値 DOUBLE,
  b実測値 DOUBLE,
  b差 DOUBLE,
  路肩巾設計値 DOUBLE,
  g実測値 DOUBLE,
  g差 DOUBLE,
  h実測値 DOUBLE,
  h差 DOUBLE,
  厚設計値 DOUBLE,
  左実測値 DOUBLE,
  左差 DOUBLE,
  中心実測値 DOUBLE,
  中心差 DOUBLE,
  右実測値 DOUBLE,
  右差 DOUBLE,
  平坪実測値 DOUBLE,
  平坪差 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T道路_敷砂利目地_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  測定位置1 VARCHAR(50),
  測定位置2 VARCHAR(50),
  設計値 DOUBLE,
  実測値 DOUBLE,
  差 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
