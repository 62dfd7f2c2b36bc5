-- B140: the site council and the construction system chart. One HEAD row
-- per sheet and, in each BODY table, the rows カウンタ 1 to 8 of the
-- first-tier (BODY1) and second-tier (BODY2) subcontractors.
CREATE TABLE TK施工体系図_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  発注者名 VARCHAR(20),
  監督員 VARCHAR(20),
  監理技術者名 VARCHAR(20),
  元請専門技術者1 VARCHAR(20),
  元請担当工事内容1 VARCHAR(50),
  元請専門技術者2 VARCHAR(20),
  元請担当工事内容2 VARCHAR(50),
  会長氏名 VARCHAR(20),
  副会長氏名 VARCHAR(20),
  元方管理者名 VARCHAR(20),
  書記氏名 VARCHAR(20)
);
CREATE TABLE TK施工体系図_BODY1 (
  管理番号 INTEGER,
  カウンタ INTEGER,
  工事名 VARCHAR(28),
  会社名 VARCHAR(30),
  安全衛生責任者 VARCHAR(20),
  主任技術者名 VARCHAR(20),
  専門技術者名 VARCHAR(20),
  担当工事内容 VARCHAR(50),
  工期開始日 DATETIME,
  工期終了日 DATETIME,
  PRIMARY KEY (管理番号, カウンタ)
);
CREATE TABLE TK施工体系図_BODY2 (
  管理番号 INTEGER,
  カウンタ INTEGER,
  工事名 VARCHAR(28),
  会社名 VARCHAR(30),
  安全衛生責任者 VARCHAR(20),
  主任技術者名 VARCHAR(20),
  専門技術者名 VARCHAR(20),
  担当工事内容 VARCHAR(50),
  工期開始日 DATETIME,
  工期終了日 DATETIME,
  PRIMARY KEY (管理番号, カウンタ)
);
