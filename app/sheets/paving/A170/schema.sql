-- A170: quality-control summary of an asphalt paving job. One HEAD row per
-- sheet; per page the seven test sections, created empty and afterwards only
-- updated (BODY4 holds one row per page and has no カウンタ).
CREATE TABLE T舗装工事_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  工事名 VARCHAR(255),
  測定者 VARCHAR(50),
  工事名称 VARCHAR(255),
  工事箇所 VARCHAR(255),
  工期開始日 DATETIME,
  工期終了日 DATETIME,
  請負者名 VARCHAR(255),
  監督員 VARCHAR(50),
  摘要 VARCHAR(255),
  名称1 VARCHAR(50),
  名称2 VARCHAR(50),
  名称3 VARCHAR(50)
);
CREATE TABLE T舗装工事_BODY1 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  管理番号R INTEGER,
  ページ番号R INTEGER,
  管理項目 VARCHAR(50),
  土場名 VARCHAR(100),
  設計数量 DOUBLE,
  そ性指数 VARCHAR(50),
  最大乾燥密度 DOUBLE,
  修正CBR DOUBLE,
  フルイ分試験1 DOUBLE,
  フルイ分試験2 DOUBLE,
  配合設計 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T舗装工事_BODY2 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  フルイの種類 VARCHAR(50),
  項目1 DOUBLE,
  項目2 DOUBLE,
  項目3 DOUBLE,
  摘要 VARCHAR(255),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T舗装工事_BODY3 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  管理番号R INTEGER,
  ページ番号R INTEGER,
  名称 VARCHAR(50),
  密度_実際 DOUBLE,
  密度_理論 DOUBLE,
  AS量 DOUBLE,
  空隙率 DOUBLE,
  飽和度 DOUBLE,
  安定度 DOUBLE,
  フロー値 DOUBLE,
  製造会社名 VARCHAR(100),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T舗装工事_BODY4 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  名称1 VARCHAR(50),
  名称2 VARCHAR(50),
  名称3 VARCHAR(50),
  基準密度1 DOUBLE,
  基準密度2 DOUBLE,
  基準密度3 DOUBLE,
  摘要 VARCHAR(255),
  PRIMARY KEY (管理番号, ページ番号)
);
CREATE TABLE T舗装工事_BODY5 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  名称 VARCHAR(50),
  厚さ_設計 DOUBLE,
  厚さ_実施 DOUBLE,
  厚さ_結果 DOUBLE,
  密度_設計 DOUBLE,
  密度_実施 DOUBLE,
  密度_結果 VARCHAR(10),
  摘要 VARCHAR(255),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T舗装工事_BODY6 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  名称 VARCHAR(50),
  アスファルト量 DOUBLE,
  骨材通過率_2_36 DOUBLE,
  骨材通過率_0_075 DOUBLE,
  摘要 VARCHAR(255),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T舗装工事_BODY7 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  品名 VARCHAR(100),
  針入度 VARCHAR(50),
  製造会社 VARCHAR(100),
  納入会社 VARCHAR(100),
  摘要 VARCHAR(255),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
