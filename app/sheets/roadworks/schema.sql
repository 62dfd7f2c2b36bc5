-- Print work tables of the length and width sheet (A060): the rows of the
-- page being printed (T延長_幅員RW) and its printed lines (T延長_幅員W), two
-- halves a line. They hold no sheet's records, only the page of the last
-- output, and are rebuilt before every output, so no sheet type lists them.
CREATE TABLE T延長_幅員RW (
  カウンタ INTEGER PRIMARY KEY,
  測点 VARCHAR(50),
  追加距離 VARCHAR(50),
  延長設計値 DOUBLE,
  延長管理値 DOUBLE,
  延長差引 DOUBLE,
  幅員設計値 DOUBLE,
  幅員管理値 DOUBLE,
  幅員差引 DOUBLE,
  備考 VARCHAR(255)
);
CREATE TABLE T延長_幅員W (
  カウンタ INTEGER PRIMARY KEY,
  測点1 VARCHAR(50),
  追加距離1 VARCHAR(50),
  延長設計値1 DOUBLE,
  延長管理値1 DOUBLE,
  延長差引1 DOUBLE,
  幅員設計値1 DOUBLE,
  幅員管理値1 DOUBLE,
  幅員差引1 DOUBLE,
  備考1 VARCHAR(255),
  測点2 VARCHAR(50),
  追加距離2 VARCHAR(50),
  延長設計値2 DOUBLE,
  延長管理値2 DOUBLE,
  延長差引2 DOUBLE,
  幅員設計値2 DOUBLE,
  幅員管理値2 DOUBLE,
  幅員差引2 DOUBLE,
  備考2 VARCHAR(255)
);
