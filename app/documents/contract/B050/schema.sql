-- B050: the posted system-diagram photos, one row per sheet. 写真1 and
-- 写真2 hold the bytes of the picture files taken in; 写真3 to 写真6 are
-- kept for the file's layout and stay Null.
CREATE TABLE TK施工掲示 (
  管理番号 INTEGER PRIMARY KEY,
  写真1 LONGBLOB,
  写真2 LONGBLOB,
  写真3 LONGBLOB,
  写真4 LONGBLOB,
  写真5 LONGBLOB,
  写真6 LONGBLOB
);
