-- B020: the site-status report, one row per sheet: the submission date and
-- the orderer. 請負代金額 is kept for the file's layout; the printed amount
-- is the job's.
CREATE TABLE TK工事現場状況 (
  管理番号 INTEGER PRIMARY KEY,
  提出日付 DATETIME,
  発注者職名 VARCHAR(20),
  発注者名 VARCHAR(20),
  請負代金額 DOUBLE
);
