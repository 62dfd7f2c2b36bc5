-- A180: quality control of one asphalt paving layer. One HEAD row per sheet
-- (the limits typed on the form); per page the management positions, the
-- daily tests, and one row per station of the chosen range in the four
-- station tables.
CREATE TABLE Tアスファルト_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  工事名 VARCHAR(255),
  測定者 VARCHAR(50),
  名称 VARCHAR(100),
  上基表区 SMALLINT,
  温度上限1 DOUBLE, 温度下限1 DOUBLE,
  温度上限2 DOUBLE, 温度下限2 DOUBLE,
  温度上限3 DOUBLE, 温度下限3 DOUBLE,
  温度上限4 DOUBLE, 温度下限4 DOUBLE,
  温度上限5 DOUBLE, 温度下限5 DOUBLE,
  現場厚さ設計 DOUBLE,
  現場厚さ上限 DOUBLE, 現場厚さ下限 DOUBLE,
  現場密度基準 DOUBLE,
  現場密度設計 DOUBLE,
  現場AS量決定 DOUBLE,
  現場AS量設計 DOUBLE,
  現場AS量上限 DOUBLE, 現場AS量下限 DOUBLE,
  現場粒度決定値2500 DOUBLE, 現場粒度決定値0074 DOUBLE,
  現場粒度上限値2500 DOUBLE, 現場粒度上限値0074 DOUBLE,
  現場粒度下限値2500 DOUBLE, 現場粒度下限値0074 DOUBLE,
  日常決定値2500 DOUBLE, 日常決定値0074 DOUBLE, 日常決定値AS量 DOUBLE,
  日常上限値2500 DOUBLE, 日常上限値0074 DOUBLE, 日常上限値AS量 DOUBLE,
  日常下限値2500 DOUBLE, 日常下限値0074 DOUBLE, 日常下限値AS量 DOUBLE,
  開始位置 VARCHAR(50), 終了位置 VARCHAR(50)
);
CREATE TABLE Tアスファルト管理位置_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  始測点No VARCHAR(50),
  終測点No VARCHAR(50),
  日付 VARCHAR(10),
  気温1 DOUBLE, 気温2 DOUBLE, 気温3 DOUBLE,
  位置 VARCHAR(10),
  始点プラス杭 VARCHAR(20),
  終点プラス杭 VARCHAR(20),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE Tアスファルト日常_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  日常1 DOUBLE, 日常2 DOUBLE, 日常3 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE Tアスファルト温度右_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  測点1 VARCHAR(50),
  温度R1 DOUBLE, 温度R2 DOUBLE, 温度R3 DOUBLE, 温度R4 DOUBLE, 温度R5 DOUBLE,
  S測点1 DOUBLE,
  S測点2 VARCHAR(50),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE Tアスファルト温度_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  測点1 VARCHAR(50),
  温度1 DOUBLE, 温度2 DOUBLE, 温度3 DOUBLE, 温度4 DOUBLE, 温度5 DOUBLE,
  敷均1 DOUBLE, 敷均2 DOUBLE, 敷均3 DOUBLE, 敷均4 DOUBLE,
  S測点1 DOUBLE,
  S測点2 VARCHAR(50),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE Tアスファルト現場_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  測点1 VARCHAR(50),
  測点2 VARCHAR(20),
  位置 VARCHAR(10),
  厚さ DOUBLE, 密度 DOUBLE, AS量 DOUBLE, 粒度1 DOUBLE, 粒度2 DOUBLE,
  S測点1 DOUBLE,
  S測点2 VARCHAR(50),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE Tアスファルト敷均_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  測点1 VARCHAR(50),
  測点2 VARCHAR(20),
  敷均1 DOUBLE, 敷均2 DOUBLE, 敷均3 DOUBLE, 敷均4 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
-- The printed sheet joins the four station tables by station.
CREATE INDEX Tアスファルト温度右_BODY_測点 ON Tアスファルト温度右_BODY (管理番号, 測点1);
CREATE INDEX Tアスファルト温度_BODY_測点 ON Tアスファルト温度_BODY (管理番号, 測点1);
CREATE INDEX Tアスファルト現場_BODY_測点 ON Tアスファルト現場_BODY (管理番号, 測点1);
CREATE INDEX Tアスファルト敷均_BODY_測点 ON Tアスファルト敷均_BODY (管理番号, 測点1);
