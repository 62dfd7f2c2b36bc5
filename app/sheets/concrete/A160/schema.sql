-- A160: concrete quality control. One HEAD row per sheet with the chosen
-- reference values; per page a growing list of pours whose last row is the
-- form's entry row. The pouring date is kept as the text the form writes
-- ("yyyy/mm/dd").
CREATE TABLE Tコンクリート_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  工事名 VARCHAR(255),
  測定者 VARCHAR(50),
  粗骨材最大寸法 DOUBLE,
  W_C DOUBLE,
  強度基準値上限 DOUBLE,
  強度基準値下限 DOUBLE,
  スランプ基準値上限 DOUBLE,
  スランプ基準値下限 DOUBLE,
  スランプ備考 VARCHAR(255),
  空気基準値上限 DOUBLE,
  空気基準値下限 DOUBLE,
  空気備考 VARCHAR(255),
  塩化物基準値上限 DOUBLE,
  塩化物基準値下限 DOUBLE
);
CREATE TABLE Tコンクリート_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  打設月日 VARCHAR(10),
  打設量 DOUBLE,
  スランプ DOUBLE,
  空気量 DOUBLE,
  塩化物総量 DOUBLE,
  圧縮強度 DOUBLE,
  一週強度 DOUBLE,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
