-- B030: the particulars of one subcontractor, one row per sheet. Only what
-- the user types and the chosen company's code; the company's own data stays
-- in MT会社 and the job's in T工事.
CREATE TABLE TK下請負人事項 (
  管理番号 INTEGER PRIMARY KEY,
  請負者コード INTEGER,
  契約日 DATETIME,
  工事内容 VARCHAR(160),
  現場代理人名 VARCHAR(20),
  権限意見申出 VARCHAR(50),
  専任区分 SMALLINT,
  主任技術者名 VARCHAR(20),
  主任資格内容 VARCHAR(50),
  安全責任者名 VARCHAR(20),
  安全推進者名 VARCHAR(20),
  雇用責任者名 VARCHAR(20),
  専門技術者名 VARCHAR(20),
  専門資格内容 VARCHAR(50),
  担当工事内容 VARCHAR(50)
);
