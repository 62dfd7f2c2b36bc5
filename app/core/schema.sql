-- Tables of the core services in the job data file.
-- Declared types: Long INTEGER, Integer SMALLINT, Double DOUBLE, Text
-- VARCHAR(n), Memo LONGTEXT, Date/Time DATETIME, Yes/No BOOLEAN NOT NULL
-- DEFAULT 0, long binary LONGBLOB. Keys the program compares after trimming
-- are COLLATE RTRIM; names users type are COLLATE NOCASE.

-- Reference values (tolerances) by department, sheet type, item and sketch;
-- the newest 開始日付 of an item applies.
CREATE TABLE MT基準値 (
  発注先区分 SMALLINT,
  様式番号 INTEGER,
  項目 VARCHAR(100) COLLATE RTRIM,
  豆図番号 VARCHAR(20) COLLATE RTRIM,
  上限 DOUBLE,
  下限 DOUBLE,
  単位番号 INTEGER,
  設計値以上 BOOLEAN NOT NULL DEFAULT 0,
  中小規模区分 INTEGER,
  開始日付 DATETIME,
  備考 VARCHAR(255)
);
CREATE INDEX MT基準値_様式 ON MT基準値 (発注先区分, 様式番号);

-- Units of the reference values.
CREATE TABLE MT単位 (
  単位番号 INTEGER,
  単位名称 VARCHAR(20)
);

-- History lists of typed values, newest first by 更新日時.
CREATE TABLE MT職員 (
  項目名 VARCHAR(255) COLLATE NOCASE,
  更新日時 DATETIME
);
CREATE TABLE MT工種 (
  項目名 VARCHAR(255) COLLATE NOCASE,
  更新日時 DATETIME
);
CREATE TABLE MT種別 (
  項目名 VARCHAR(255) COLLATE NOCASE,
  更新日時 DATETIME
);
CREATE TABLE MTタイトル (
  項目名 VARCHAR(255) COLLATE NOCASE,
  更新日時 DATETIME
);

-- Work-kind symbols (read only). The code is a number: lists are ordered
-- by it and forms read it as one.
-- The work-kind folders of the structure sheets' sketch catalogue.
CREATE TABLE MT工種2 (
  工種番号 INTEGER,
  工種名称 VARCHAR(255)
);

CREATE TABLE MT工種記号 (
  工種コード INTEGER,
  工種名 VARCHAR(255),
  記号 VARCHAR(50)
);
