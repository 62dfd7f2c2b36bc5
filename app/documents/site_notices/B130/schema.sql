-- B130: the stage-confirmation table. One HEAD row per sheet with the free
-- remarks (ダミー項目 is kept for the file's layout) and the item rows
-- カウンタ 1 to 5.
CREATE TABLE TK段階確認表_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  記事覧 LONGTEXT,
  ダミー項目 VARCHAR(10)
);
CREATE TABLE TK段階確認表_BODY (
  管理番号 INTEGER,
  カウンタ INTEGER,
  段階確認項目 VARCHAR(30),
  確認年月日 DATETIME,
  確認箇所 VARCHAR(30),
  合格 VARCHAR(4),
  不合格 VARCHAR(4),
  備考 VARCHAR(30),
  PRIMARY KEY (管理番号, カウンタ)
);
