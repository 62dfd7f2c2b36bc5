-- Projects, jobs, the report tree and the companies, in the job data file.
-- Declared types as in app/core/schema.sql.

CREATE TABLE T事業 (
  ENT_RECNO INTEGER,
  ENT_NAME VARCHAR(255) COLLATE NOCASE,
  PIC_ENT_RECNO INTEGER,
  SYS_FLAG VARCHAR(50)
);

CREATE TABLE T工事 (
  CON_RECNO INTEGER,
  ENT_RECNO INTEGER,
  PIC_CON_RECNO INTEGER,
  PIC_ENT_RECNO INTEGER,
  CON_USER INTEGER,
  SYS_FLAG VARCHAR(50),
  発注先区分 SMALLINT,
  発注年度 VARCHAR(20),
  工事番号 VARCHAR(50),
  河川路線名等 VARCHAR(255),
  工事名称 VARCHAR(255) COLLATE NOCASE,
  工事箇所 VARCHAR(255),
  工期開始日 VARCHAR(8),
  工期終了日 VARCHAR(8),
  発注者大分類 VARCHAR(255),
  発注者中分類 VARCHAR(255),
  発注者小分類 VARCHAR(255),
  発注者コード VARCHAR(50),
  請負者名 VARCHAR(255),
  請負者コード VARCHAR(50),
  発注者備考 VARCHAR(255),
  請負者備考 VARCHAR(255),
  請負金額 DOUBLE,
  変更工期 VARCHAR(255),
  監督員名 VARCHAR(255),
  現場代理人名 VARCHAR(255),
  代理人権限 VARCHAR(255),
  主任技術者名 VARCHAR(255),
  専任区分 VARCHAR(1),
  主任資格内容 VARCHAR(255),
  -- The contract amount after a change of contract; Null until one is made.
  変更請負金額 DOUBLE
);

-- One row per node of a job's report tree. Texts are stored with a
-- trailing blank and compared without it.
CREATE TABLE Tレポートツリー (
  管理番号 INTEGER,
  発注先区分 SMALLINT,
  事業番号 INTEGER,
  工事番号 INTEGER,
  様式番号 INTEGER,
  様式枝番号 INTEGER,
  ページ番号 INTEGER,
  作成者名 VARCHAR(255) COLLATE RTRIM,
  豆図番号 VARCHAR(20) COLLATE RTRIM,
  TREE_TAG SMALLINT,
  TREE_PARENT VARCHAR(50) COLLATE RTRIM,
  TREE_KEY VARCHAR(50) COLLATE RTRIM,
  TREE_IMAGE SMALLINT,
  TREE_TEXT VARCHAR(255) COLLATE RTRIM,
  入力完了 BOOLEAN NOT NULL DEFAULT 0,
  提出 BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX Tレポートツリー_管理番号 ON Tレポートツリー (管理番号);
CREATE INDEX Tレポートツリー_工事 ON Tレポートツリー (事業番号, 工事番号);

-- The own company (code 0) and the subcontractors.
CREATE TABLE MT会社 (
  請負者コード INTEGER,
  請負者商号 VARCHAR(255),
  請負者職名 VARCHAR(255),
  請負者氏名 VARCHAR(255),
  請負者住所_1行目 VARCHAR(255),
  請負者住所_2行目 VARCHAR(255),
  請負者電話番号 VARCHAR(50),
  建設業許可1 VARCHAR(1),
  県外営業所1 VARCHAR(1),
  特般区分1 VARCHAR(1),
  特般番号1 VARCHAR(2),
  許可番号1 VARCHAR(6),
  許可業種1 VARCHAR(255),
  許可日付1 DATETIME,
  建設業許可2 VARCHAR(1),
  県外営業所2 VARCHAR(1),
  特般区分2 VARCHAR(1),
  特般番号2 VARCHAR(2),
  許可番号2 VARCHAR(6),
  許可業種2 VARCHAR(255),
  許可日付2 DATETIME,
  請負者郵便番号 VARCHAR(20)
);
