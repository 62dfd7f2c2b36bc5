-- A320: the service-connection pipe construction report. One HEAD row per
-- sheet; per page exactly 15 pipe rows, created empty and afterwards only
-- updated. The position (取付管) is kept as the form shows it, so the
-- printed sheet gives it as typed.
CREATE TABLE T取付管施工_HEAD (
  管理番号 INTEGER PRIMARY KEY,
  測定者 VARCHAR(50)
);
CREATE TABLE T取付管施工_BODY (
  管理番号 INTEGER,
  ページ番号 INTEGER,
  カウンタ INTEGER,
  取付管No VARCHAR(10),
  プラスマイナス VARCHAR(2),
  取付管 VARCHAR(10),
  取付管左右 VARCHAR(2),
  距離 DOUBLE,
  延長距離 DOUBLE,
  道路部分距離 DOUBLE,
  本管 DOUBLE,
  桝 DOUBLE,
  支管 INTEGER,
  直管L1 DOUBLE,
  直管L2 DOUBLE,
  曲管 INTEGER,
  止水キャップ INTEGER,
  PRIMARY KEY (管理番号, ページ番号, カウンタ)
);
