-- Sketch working files handed to an editor, until they are stored back.
-- ファイル長 and SHA256 are the file as handed out: other bytes mean an edit.
-- Declared types as in app/core/schema.sql.
CREATE TABLE T豆図情報W (
  管理番号 INTEGER,
  枝番号 INTEGER,
  豆図番号 VARCHAR(20) COLLATE RTRIM,
  テーブル名称 VARCHAR(255),
  フィールド名称 VARCHAR(255),
  ファイルパス VARCHAR(255),
  更新日時 DATETIME,
  ファイル長 INTEGER,
  SHA256 VARCHAR(64)
);
