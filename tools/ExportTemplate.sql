-- Turns a copy of the data file into the exchange template: the masters stay
-- filled; jobs, companies, master sketches and reference values are emptied;
-- the report tree carries the names of its project and job.
DELETE FROM T事業;
DELETE FROM T工事;
DELETE FROM Tレポートツリー;
DELETE FROM MT会社;
DELETE FROM MT豆図;
DELETE FROM MT基準値;
ALTER TABLE Tレポートツリー ADD COLUMN 事業名称 VARCHAR(255);
ALTER TABLE Tレポートツリー ADD COLUMN 工事名称 VARCHAR(255);
