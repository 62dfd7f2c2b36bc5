-- B100: the monthly safety-training report, one row per sheet. 主任技術者名
-- and 写真2 are kept for the file's layout: the engineer shown is the job's
-- and the report has one photo.
CREATE TABLE TK安全訓練 (
  管理番号 INTEGER PRIMARY KEY,
  月 VARCHAR(2),
  提出日付 DATETIME,
  監督員 VARCHAR(20),
  技術者種類 VARCHAR(10),
  主任技術者名 VARCHAR(20),
  実施日 DATETIME,
  実施開始時間 DATETIME,
  実施終了時間 DATETIME,
  実施内容 LONGTEXT,
  写真1 LONGBLOB,
  写真2 LONGBLOB
);
