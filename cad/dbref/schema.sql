-- The quality-control reference databases "DhMD.mdb", "DhUD.mdb" and
-- "DhDD.mdb". Another program keeps them; the drawing control only reads
-- them. All three files carry these tables. The tables the control reads by
-- name keep the columns it reads; KAKUSYU_HEAD, KAKUSYU_PICTURE,
-- KAKUSYU_SOKUTEN and KAKUSYU_YOUSHIKI carry the keys their figures filter on.
CREATE TABLE ENTERPRISE (
  ENT_RECNO INTEGER,
  ENT_NAME VARCHAR(100));
CREATE TABLE CONSTRUCTION (
  CON_RECNO INTEGER,
  ENT_RECNO INTEGER,
  CON_NAME VARCHAR(100));
CREATE TABLE KAKUSYU_TREE (
  CON_RECNO INTEGER,
  様式区分 INTEGER,
  管理番号 INTEGER,
  Node名称 VARCHAR(100));
CREATE TABLE KAKUSYU_HEAD (
  ENT_RECNO INTEGER,
  CON_RECNO INTEGER,
  管理番号 INTEGER,
  工種名称 VARCHAR(100),
  測定日 DATETIME);
CREATE TABLE KAKUSYU_MASTER (
  管理番号 INTEGER,
  項目番号 INTEGER,
  項目名称 VARCHAR(100),
  項目記号 VARCHAR(20),
  基準値下限 DOUBLE,
  基準値上限 DOUBLE,
  社内値下限 DOUBLE,
  社内値上限 DOUBLE,
  入力単位整数桁 SMALLINT,
  入力単位小数桁 SMALLINT,
  基準値単位整数桁 SMALLINT,
  基準値単位小数桁 SMALLINT);
CREATE TABLE KAKUSYU_BODY (
  管理番号 INTEGER,
  項目番号 INTEGER,
  行番号 INTEGER,
  測点 VARCHAR(50),
  設計値 DOUBLE,
  実測値 DOUBLE,
  差 DOUBLE);
CREATE TABLE KAKUSYU_ANSWER (
  管理番号 INTEGER,
  最大差 DOUBLE,
  最小差 DOUBLE,
  平均差 DOUBLE);
CREATE TABLE KAKUSYU_PICTURE (
  管理番号 INTEGER,
  略図 LONGBLOB,
  説明 VARCHAR(100));
CREATE TABLE KAKUSYU_SOKUTEN (
  管理番号 INTEGER,
  行番号 INTEGER,
  測点名 VARCHAR(50));
CREATE TABLE KAKUSYU_YOUSHIKI (
  管理番号 INTEGER,
  行番号 INTEGER,
  様式名 VARCHAR(100));
-- Keys the figures are read by.
CREATE INDEX IX_KAKUSYU_MASTER ON KAKUSYU_MASTER (管理番号, 項目番号);
CREATE INDEX IX_KAKUSYU_BODY ON KAKUSYU_BODY (管理番号, 項目番号, 行番号);
CREATE INDEX IX_KAKUSYU_ANSWER ON KAKUSYU_ANSWER (管理番号);
CREATE INDEX IX_KAKUSYU_TREE ON KAKUSYU_TREE (CON_RECNO, 様式区分);
