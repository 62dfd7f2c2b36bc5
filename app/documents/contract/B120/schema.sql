-- B120: the subcontract change notice, one row per sheet: the submission
-- date, the orderer, the date of the earlier report and the changes.
-- 請負代金額 is kept for the file's layout; the printed amount is the job's.
CREATE TABLE TK下請施工状況変更届 (
  管理番号 INTEGER PRIMARY KEY,
  提出日付 DATETIME,
  発注者職名 VARCHAR(20),
  発注者名 VARCHAR(20),
  請負代金額 DOUBLE,
  報告日付 DATETIME,
  変更事項 LONGTEXT
);
