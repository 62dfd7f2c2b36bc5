-- B040: the construction-system ledger, one row per sheet. Only what the
-- user types and the chosen subcontractor's code; the job and the companies
-- are read from T工事 and MT会社 each time.
CREATE TABLE TK施工体制台帳 (
  管理番号 INTEGER PRIMARY KEY,
  請負者コード INTEGER,
  提出日付 DATETIME,
  事業所名 VARCHAR(50),
  工事内容 VARCHAR(160),
  発注者名 VARCHAR(20),
  発注者郵便番号 VARCHAR(8),
  発注者住所 VARCHAR(80),
  契約日 DATETIME,
  元請契約名称 VARCHAR(40),
  元請契約住所 VARCHAR(80),
  下請契約名称 VARCHAR(40),
  下請契約住所 VARCHAR(80),
  発注監督員名 VARCHAR(20),
  権限意見申出1 VARCHAR(50),
  権限意見申出2 VARCHAR(50),
  権限意見申出3 VARCHAR(50),
  監督員名 VARCHAR(20),
  専任 BOOLEAN NOT NULL DEFAULT 0,
  非専任 BOOLEAN NOT NULL DEFAULT 0,
  監理技術者名 VARCHAR(20),
  資格内容 VARCHAR(50),
  専門技術者名1 VARCHAR(20),
  専門資格内容1 VARCHAR(50),
  担当工事内容1 VARCHAR(50),
  専門技術者名2 VARCHAR(20),
  専門資格内容2 VARCHAR(50),
  担当工事内容2 VARCHAR(50)
);
