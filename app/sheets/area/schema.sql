-- Print work tables of the area sheets: the printable rows of the page being
-- printed (…RW) and its printed lines (…W), four triangles (A200) or three
-- rows (A210) a line. They hold only the page of the last output and are
-- rebuilt before every output, so no sheet type lists them.
CREATE TABLE T面積ヘロンRW (
  カウンタ INTEGER PRIMARY KEY,
  位置 VARCHAR(50),
  辺a DOUBLE,
  辺b DOUBLE,
  辺c DOUBLE,
  面積 DOUBLE
);
CREATE TABLE T面積ヘロンW (
  カウンタ INTEGER PRIMARY KEY,
  位置1 VARCHAR(50), 辺a1 DOUBLE, 辺b1 DOUBLE, 辺c1 DOUBLE, 面積1 DOUBLE,
  位置2 VARCHAR(50), 辺a2 DOUBLE, 辺b2 DOUBLE, 辺c2 DOUBLE, 面積2 DOUBLE,
  位置3 VARCHAR(50), 辺a3 DOUBLE, 辺b3 DOUBLE, 辺c3 DOUBLE, 面積3 DOUBLE,
  位置4 VARCHAR(50), 辺a4 DOUBLE, 辺b4 DOUBLE, 辺c4 DOUBLE, 面積4 DOUBLE
);
CREATE TABLE T面積平均法RW (
  カウンタ INTEGER PRIMARY KEY,
  測点1 VARCHAR(50),
  測点2 VARCHAR(50),
  距離 DOUBLE,
  幅員 DOUBLE,
  A平均幅員 DOUBLE,
  面積 DOUBLE
);
CREATE TABLE T面積平均法W (
  カウンタ INTEGER PRIMARY KEY,
  測点1_1 VARCHAR(50), 測点2_1 VARCHAR(50), 距離1 DOUBLE, 幅員1 DOUBLE, A平均幅員1 DOUBLE, 面積1 DOUBLE,
  測点1_2 VARCHAR(50), 測点2_2 VARCHAR(50), 距離2 DOUBLE, 幅員2 DOUBLE, A平均幅員2 DOUBLE, 面積2 DOUBLE,
  測点1_3 VARCHAR(50), 測点2_3 VARCHAR(50), 距離3 DOUBLE, 幅員3 DOUBLE, A平均幅員3 DOUBLE, 面積3 DOUBLE
);
