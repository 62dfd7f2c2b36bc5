-- Masters of the sheet-type catalogue and the work-type tables.
-- Declared types as in app/core/schema.sql.

-- Sheet types: title, template count (documents) and the departments
-- (1 土木, 2 農政, 3 林務, 4 企業) that are offered the type.
CREATE TABLE MT様式 (
  様式番号 INTEGER,
  様式名称 VARCHAR(255),
  区分 SMALLINT,
  土木 BOOLEAN NOT NULL DEFAULT 0,
  農政 BOOLEAN NOT NULL DEFAULT 0,
  林務 BOOLEAN NOT NULL DEFAULT 0,
  企業 BOOLEAN NOT NULL DEFAULT 0
);

-- The tables that hold a sheet type's records; 画像フラグ non-zero when a
-- table has sketch or photo columns.
CREATE TABLE MTテーブル (
  様式番号 INTEGER,
  テーブル名称 VARCHAR(255),
  テーブル番号 INTEGER,
  画像フラグ SMALLINT
);

-- Master sketches, one column per DXF release (豆図 R12, 豆図2 R14).
CREATE TABLE MT豆図 (
  豆図番号 VARCHAR(20) COLLATE RTRIM,
  工種番号 INTEGER,
  豆図名称 VARCHAR(255),
  豆図ファイルパス VARCHAR(255),
  豆図 LONGBLOB,
  豆図2 LONGBLOB
);
