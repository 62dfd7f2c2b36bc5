-- Print work tables of the pile driving sheet (A230).
-- Print work tables: the piles of the page being printed (numbered without
-- gaps) and its printed lines, two piles a line. They hold only the page of
-- the last output and are rebuilt before every output, so no sheet type
-- lists them.
CREATE TABLE T基礎杭打工RW (
  カウンタ INTEGER PRIMARY KEY,
  杭番号 INTEGER,
  a設計 DOUBLE,
  a実測 DOUBLE,
  a差 DOUBLE,
  b設計 DOUBLE,
  b実測 DOUBLE,
  b差 DOUBLE,
  偏心量規格値 DOUBLE,
  偏心量実測値 DOUBLE,
  偏心方向 VARCHAR(20)
);
CREATE TABLE T基礎杭打工W (
  カウンタ INTEGER PRIMARY KEY,
  杭番号1 INTEGER,
  a設計1 DOUBLE,
  a実測1 DOUBLE,
  a差1 DOUBLE,
  b設計1 DOUBLE,
  b実測1 DOUBLE,
  b差1 DOUBLE,
  偏心量規格値1 DOUBLE,
  偏心量実測値1 DOUBLE,
  偏心方向1 VARCHAR(20),
  杭番号2 INTEGER,
  a設計2 DOUBLE,
  a実測2 DOUBLE,
  a差2 DOUBLE,
  b設計2 DOUBLE,
  b実測2 DOUBLE,
  b差2 DOUBLE,
  偏心量規格値2 DOUBLE,
  偏心量実測値2 DOUBLE,
  偏心方向2 VARCHAR(20)
);
