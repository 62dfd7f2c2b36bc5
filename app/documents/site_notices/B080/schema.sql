-- B080: the notice of surplus-soil haulage, one row per sheet.
-- 現場代理人名 is kept for the file's layout; the site agent shown is the
-- job's. 搬出量 is in cubic metres, never negative.
CREATE TABLE TK建設発生土運搬 (
  管理番号 INTEGER PRIMARY KEY,
  提出日付 DATETIME,
  受入先 VARCHAR(40),
  現場代理人名 VARCHAR(20),
  工事概要 VARCHAR(200),
  工事発注機関名 VARCHAR(60),
  監督員 VARCHAR(40),
  連絡先機関 VARCHAR(40),
  連絡先電話番号 VARCHAR(20),
  請負業者名 VARCHAR(60),
  担当者 VARCHAR(40),
  担当者電話番号 VARCHAR(20),
  運搬業者名 VARCHAR(60),
  受入先名等 VARCHAR(60),
  受入先住所 VARCHAR(60),
  搬出開始日 DATETIME,
  搬出終了日 DATETIME,
  土質 VARCHAR(30),
  搬出量 DOUBLE
);
