-- B010: the construction status report, one row per sheet: the submission
-- date, the orderer, the engineer and statement choices and the two figures
-- of the subcontracting statement. 請負代金額 is kept for the file's layout;
-- the printed amount is the job's.
CREATE TABLE TK施工状況 (
  管理番号 INTEGER PRIMARY KEY,
  提出日付 DATETIME,
  発注者職名 VARCHAR(20),
  発注者名 VARCHAR(20),
  請負代金額 DOUBLE,
  技術者選択 SMALLINT,
  文選択 SMALLINT,
  部数 DOUBLE,
  合計額 DOUBLE
);
