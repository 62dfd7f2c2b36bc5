-- B090: the monthly schedule report. One HEAD row per report, 48 item rows
-- and the monthly cells of both editions (変更区分 0 initial, 1 changed; 計画区分
-- 0 plan, 1 actual). Dates are kept as "yyyy/mm/dd" text, 月 as the month's
-- number without a leading zero; 年月 is the month's era text.
CREATE TABLE TK工程報告書_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  月 VARCHAR(2),
  代表名 VARCHAR(50),
  提出日 VARCHAR(10),
  役職1 VARCHAR(50),
  役職2 VARCHAR(50),
  役職3 VARCHAR(50),
  役職4 VARCHAR(50),
  役職5 VARCHAR(50),
  工事名1 VARCHAR(255),
  工事名2 VARCHAR(255),
  工事箇所1 VARCHAR(255),
  工事箇所2 VARCHAR(255),
  工期開始日 VARCHAR(10),
  工期終了日 VARCHAR(10),
  変更工期終了日 VARCHAR(10),
  概要1 VARCHAR(255),
  変更概要1 VARCHAR(255),
  概要2 VARCHAR(255),
  変更概要2 VARCHAR(255),
  概要3 VARCHAR(255),
  変更概要3 VARCHAR(255),
  概要4 VARCHAR(255),
  変更概要4 VARCHAR(255),
  概要5 VARCHAR(255),
  変更概要5 VARCHAR(255),
  請負者商号 VARCHAR(255),
  請負者役職名 VARCHAR(255),
  請負者氏名 VARCHAR(255),
  技術者種類 VARCHAR(20),
  技術者名 VARCHAR(255),
  請負金額 DOUBLE,
  変更請負金額 DOUBLE,
  変更区分 INTEGER
);

CREATE TABLE TK工程報告書_項目HEAD (
  管理番号 INTEGER,
  項目カウンタ INTEGER,
  工種 VARCHAR(30),
  種別 VARCHAR(30),
  数量 DOUBLE,
  変更数量 DOUBLE,
  単位 VARCHAR(20),
  構成比 DOUBLE,
  変更構成比 DOUBLE
);

-- One row per report, edition, item, row kind and month: a renumbering that
-- would put two items' cells on one key fails instead of merging them.
CREATE TABLE TK工程報告書_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  項目カウンタ INTEGER,
  月カウンタ INTEGER,
  変更区分 INTEGER,
  計画区分 INTEGER,
  年月 VARCHAR(20),
  開始日 VARCHAR(10),
  終了日 VARCHAR(10),
  進捗率 DOUBLE,
  PRIMARY KEY (管理番号, 変更区分, 項目カウンタ, 計画区分, 月カウンタ)
);
