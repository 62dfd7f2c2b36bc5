-- A000: the submission checklist of a job. Six fixed rows, then one row per
-- listed node of the job's report tree, rebuilt whenever the tree changes.
-- TREE_KEY is compared with the report tree's keys, which keep trailing
-- blanks, so it has the tree's collation.
CREATE TABLE T提出書類 (
  管理番号 INTEGER,
  カウンタ INTEGER,
  TREE管理番号 INTEGER,
  TREE_KEY VARCHAR(50) COLLATE RTRIM,
  区分 SMALLINT,
  提出 SMALLINT,
  書類名 VARCHAR(255),
  完了 SMALLINT,
  PRIMARY KEY (管理番号, カウンタ)
);
