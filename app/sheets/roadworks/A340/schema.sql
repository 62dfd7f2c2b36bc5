-- A340: survey of the materials used on a sewer job. One HEAD row per
-- sheet; per page 11 pipe rows (BODY1), 7 manhole rows (BODY2), 13 chamber
-- and other-material rows (BODY3) and one disposal row (BODY4), created with
-- their preset texts and afterwards only updated.
CREATE TABLE T使用資材_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  工事名 VARCHAR(255),
  施工業者 VARCHAR(255),
  測定者 VARCHAR(50)
);
CREATE TABLE T使用資材_BODY1 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  種別1 DOUBLE,
  種別2 VARCHAR(50),
  管種 VARCHAR(50),
  距離 DOUBLE,
  距離単位 VARCHAR(10),
  管路長 DOUBLE,
  管路長単位 VARCHAR(10),
  本数 DOUBLE,
  本数単位 VARCHAR(10),
  製造元 VARCHAR(100),
  工場名 VARCHAR(100),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T使用資材_BODY2 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  現場人孔 VARCHAR(50),
  箇所1 DOUBLE,
  組立人孔 VARCHAR(50),
  箇所2 DOUBLE,
  製造元1 VARCHAR(100),
  工場名1 VARCHAR(100),
  鉄蓋 DOUBLE,
  箇所3 DOUBLE,
  製造元2 VARCHAR(100),
  工場名2 VARCHAR(100),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T使用資材_BODY3 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  塩ビ製簡易桝 VARCHAR(50),
  種別 VARCHAR(50),
  箇所 DOUBLE,
  製造元 VARCHAR(100),
  工場名 VARCHAR(100),
  その他 VARCHAR(100),
  数量 DOUBLE,
  単位 VARCHAR(20),
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
CREATE TABLE T使用資材_BODY4 (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  建設残土自由処分 DOUBLE,
  建設残土指定処分 DOUBLE,
  再生アスコン使用量 DOUBLE,
  AS塊再生処理 DOUBLE,
  AS塊中間処理 DOUBLE,
  AS塊最終処理 DOUBLE,
  Co塊再生処理 DOUBLE,
  Co塊中間処理 DOUBLE,
  Co塊最終処理 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
