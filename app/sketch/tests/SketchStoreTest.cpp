// Sketch storage, display and the store-back of edits over a small data
// file: master copies in one statement, working files, what forms and pages
// draw, registrations by length and SHA-256, and nothing lost on failures.

#include "SketchTestSupport.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/Mod_ValCheck.h"
#include "forms/Prompter.h"
#include "forms/ScriptedPrompter.h"
#include "sketch/Mod_Mamezu.h"
#include "sketch/Mod_MamezuDraw.h"
#include "sketch/Mod_MamezuEdit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the sketch functions against a temporary data file built afresh for each test and compares
// the resulting bytes, return codes and rows. A typical test puts a drawing in the head table and
// registers it, which writes a working file and a row in T豆図情報W. It then overwrites the file as an
// editor would and checks the stored blob and the row count after the store-back. Paths, release,
// connection and the selected number are globals, so SetUp has to point them at the test's own
// folder before anything else runs. kLine and kCircle serve as two distinguishable contents,
// showing which source won.
const QByteArray kLine = sketchtest::entities({"0", "LINE", "10", "0", "20", "0", "11", "10", "21", "5"});
const QByteArray kCircle = sketchtest::entities({"0", "CIRCLE", "10", "0", "20", "0", "40", "3"});

// Members are destroyed only after TearDown has run, so the connection is closed before the
// temporary folder with the data file is removed.
class SketchStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs against
        // a folder that does not exist.
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("DATA");
        QDir(dir.path()).mkpath("TEMP");
        Mod_Main::gDataPath = dir.filePath("DATA").toStdString();
        Mod_Main::gTempPath = dir.filePath("TEMP").toStdString();
        // Release 12 selects the drawing in 豆図 and 14 the one in 豆図2. The value is global and one
        // test changes it, so it is set again for each test.
        Mod_Main::gDxfRelease = 12;
        const QString data = dir.filePath("DATA/data.mdb");
        // The temporary QFile closes at the end of the statement and leaves an empty file behind,
        // so the connection opens an existing file without a second handle on it.
        QFile(data).open(QIODevice::WriteOnly);
        ASSERT_EQ(Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, data.toStdString()), 0);
        // COLLATE RTRIM ignores trailing spaces when sketch numbers are compared, so 'A001' also
        // matches 'A001' padded with blanks.
        exec("CREATE TABLE MT豆図 (豆図番号 VARCHAR(20) COLLATE RTRIM, 工種番号 INTEGER, 豆図名称 VARCHAR(255), "
             "豆図ファイルパス VARCHAR(255), 豆図 LONGBLOB, 豆図2 LONGBLOB)");
        exec("CREATE TABLE Tレポートツリー (管理番号 INTEGER, ページ番号 INTEGER, 様式枝番号 INTEGER, "
             "豆図番号 VARCHAR(20))");
        exec("CREATE TABLE T各種構造物_HEAD (管理番号 INTEGER, 豆図番号 VARCHAR(20), 豆図 LONGBLOB)");
        exec("CREATE TABLE T路床工_HEAD (管理番号 INTEGER, 様式枝番号 INTEGER, 豆図 LONGBLOB)");
        // One row stands for one working file that has been handed out. ファイル長 and SHA256 describe
        // its bytes at that time and let a later store-back tell an edit from an untouched file.
        exec("CREATE TABLE T豆図情報W (管理番号 INTEGER, 枝番号 INTEGER, 豆図番号 VARCHAR(20), "
             "テーブル名称 VARCHAR(255), フィールド名称 VARCHAR(255), ファイルパス VARCHAR(255), "
             "更新日時 DATETIME, ファイル長 INTEGER, SHA256 VARCHAR(64))");
        // A001 holds different drawings in its two columns, so a test can see which one was
        // copied. O'K1 tests quoting, and E001 is a master row whose drawings are both null.
        master("A001", kLine, kCircle);
        master("O'K1", kCircle, kCircle);
        master("E001", {}, {});
        // The drawing column is left out here and starts as null. Sheet 12 is the ordinary case
        // with one row, while sheet 30 gets two branch rows.
        exec("INSERT INTO T各種構造物_HEAD (管理番号, 豆図番号) VALUES (12, 'A001')");
        exec("INSERT INTO Tレポートツリー VALUES (12, 1, 0, 'A001')");
        exec("INSERT INTO T路床工_HEAD (管理番号, 様式枝番号) VALUES (30, 1)");
        exec("INSERT INTO T路床工_HEAD (管理番号, 様式枝番号) VALUES (30, 2)");
    }
    void TearDown() override { Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon); }

    static void exec(const std::string& sql)
    {
        // The assertion leaves only this helper. The calling test is marked as failed but carries
        // on with its next statement.
        ASSERT_EQ(Mod_DBIO::gfExecuteSQL(sql, Mod_DBIO::gAdoCon), 0) << sql;
    }
    static void master(const std::string& no, const QByteArray& r12, const QByteArray& r14)
    {
        auto blob = [](const QByteArray& b) {
            // Empty bytes become null here, whereas setStored passes a zero-length value, so the
            // tests meet both forms of an empty sketch.
            return b.isEmpty() ? vb::Variant::null() : vb::Variant(vb::Bytes(b.begin(), b.end()));
        };
        // The values travel as parameters, so the apostrophe in O'K1 needs no quoting when the
        // fixture is built.
        Mod_DBIO::gAdoCon->Execute("INSERT INTO MT豆図 (豆図番号, 工種番号, 豆図名称, 豆図, 豆図2) VALUES (?, 1, ?, ?, ?)",
                                   {vb::Variant(no), vb::Variant("名称" + no), blob(r12), blob(r14)});
    }
    static std::string query(const std::string& sql)
    {
        Mod_DBIO::AdoRecordset rs;
        EXPECT_EQ(Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon), 0) << sql;
        // Only the first column of the first row is returned, and "(none)" marks a result without
        // rows or a recordset that did not open.
        return rs && !rs->eof() ? Mod_ValCheck::gfNullToStr(rs->Fields(0).Value()) : std::string("(none)");
    }
    static QByteArray stored(long sysId = 12)
    {
        QByteArray b;
        // The status is dropped on purpose of comparison by content: a read that delivers nothing
        // leaves b empty, which then differs from either test drawing.
        Mod_Mamezu::readSheetSketch(sysId, "T各種構造物_HEAD", "豆図", Mod_DBIO::gAdoCon, 0, b);
        return b;
    }
    static void setStored(const QByteArray& bytes, long sysId = 12)
    {
        // A sheet number without a row updates nothing and raises no error here, so callers must
        // use a sheet that SetUp inserted.
        Mod_DBIO::gAdoCon->Execute("UPDATE T各種構造物_HEAD SET 豆図 = ? WHERE 管理番号 = ?",
                                   {vb::Variant(vb::Bytes(bytes.begin(), bytes.end())), vb::Variant(sysId)});
    }
    // The default name joins sheet number and sketch number, 12 and A001, and is the name under
    // which gfExtractMamezuFile writes that sketch into the data folder.
    std::string work(const char* name = "12_A001.DXF") const
    {
        return dir.filePath(QString("DATA/") + name).toStdString();
    }
    static void write(const std::string& path, const QByteArray& bytes)
    {
        QFile f(QString::fromStdString(path));
        // Truncating matters when a shorter drawing replaces a longer one, as no old tail may
        // remain. The file is closed on return, so the code under test finds all the bytes on
        // disk.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray read(const std::string& path)
    {
        QFile f(QString::fromStdString(path));
        // A missing file also reads as empty. Tests for which the difference matters ask
        // QFile::exists instead.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void setTime(const std::string& path, const QDateTime& t)
    {
        // Qt sets a file time only on an open file, and ReadWrite opens it without cutting its
        // contents.
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
    }
    long regist(const std::string& path)
    {
        return Mod_MamezuEdit::gfRegistMamezuEdit(12, 0, "A001", "T各種構造物_HEAD", "豆図", path);
    }
    // If the query fails, "(none)" reaches stoi, which throws, so a broken query cannot pass for a
    // count of zero.
    static int rows() { return std::stoi(query("SELECT COUNT(*) FROM T豆図情報W")); }
    static QStringList files(const QString& folder) { return QDir(folder).entryList(QDir::Files); }

    QTemporaryDir dir;
    forms::ScriptedPrompter prompter;
    // Declared after prompter because it refers to it: members are destroyed in reverse order, so
    // the scope ends while the prompter still exists.
    forms::PrompterScope scope{prompter};
    long noBranch = 0;
};

} // namespace

TEST_F(SketchStore, MasterCopiedInOneStatementByRelease)
{
    EXPECT_EQ(Mod_Mamezu::gfCopyMasterMamezu(12, "A001", "T各種構造物_HEAD", "豆図", noBranch), 0);
    EXPECT_EQ(stored(), kLine);
    Mod_Main::gDxfRelease = 14;
    EXPECT_EQ(Mod_Mamezu::gfCopyMasterMamezu(12, "A001", "T各種構造物_HEAD", "豆図", noBranch), 0);
    EXPECT_EQ(stored(), kCircle);
    // No file of the master is left anywhere.
    EXPECT_TRUE(files(dir.filePath("TEMP")).isEmpty());
}

// The cases separate three results: 0 for a copy or a free sketch, -1 when there is no master
// drawing, and 1 for a table or column that is refused. Z001 and AZ01 both lack a master, yet only
// the leading Z gives 0, which shows that AZ01 was really looked up.
TEST_F(SketchStore, MasterCopyCases)
{
    struct Case
    {
        const char* name;
        const char* number;
        const char* table;
        const char* column;
        long result;
        bool changed;
    } cases[] = {
        {"free sketch", "Z001", "T各種構造物_HEAD", "豆図", 0, false},
        {"Z in second place is copied", "AZ01", "T各種構造物_HEAD", "豆図", -1, false},
        {"no master", "NONE", "T各種構造物_HEAD", "豆図", -1, false},
        {"empty master", "E001", "T各種構造物_HEAD", "豆図", -1, false},
        {"apostrophe in the number", "O'K1", "T各種構造物_HEAD", "豆図", 0, true},
        {"a table that holds no sketch", "A001", "T各種構造物_HEAD WHERE 1=1; --", "豆図", 1, false},
        {"a column that holds no sketch", "A001", "T各種構造物_HEAD", "豆図番号", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from kLine again, because the apostrophe case replaces it with kCircle
        // and would otherwise affect the cases after it.
        setStored(kLine);
        EXPECT_EQ(Mod_Mamezu::gfCopyMasterMamezu(12, c.number, c.table, c.column, noBranch), c.result);
        EXPECT_EQ(stored() != kLine, c.changed);
    }
    // The last case names 豆図番号 as the target column, so the number itself must still be intact
    // after the loop.
    EXPECT_EQ(query("SELECT 豆図番号 FROM T各種構造物_HEAD"), "A001");
}

// Both branch rows of sheet 30 start without a drawing. Branch 2 fills one of them, making the
// count 1, and branch 0 then fills the other as well, making it 2.
TEST_F(SketchStore, BranchSelectsTheLayerRow)
{
    long eda = 2;
    EXPECT_EQ(Mod_Mamezu::gfCopyMasterMamezu(30, "A001", "T路床工_HEAD", "豆図", eda), 0);
    EXPECT_EQ(query("SELECT COUNT(*) FROM T路床工_HEAD WHERE 豆図 IS NOT NULL"), "1");
    EXPECT_EQ(query("SELECT 様式枝番号 FROM T路床工_HEAD WHERE 豆図 IS NOT NULL"), "2");
    long none = 0; // branch 0 selects by 管理番号 alone
    EXPECT_EQ(Mod_Mamezu::gfCopyMasterMamezu(30, "A001", "T路床工_HEAD", "豆図", none), 0);
    EXPECT_EQ(query("SELECT COUNT(*) FROM T路床工_HEAD WHERE 豆図 IS NOT NULL"), "2");
}

TEST_F(SketchStore, ExportFailureIsReportedAndTheOldFileStays)
{
    const std::string folder = dir.filePath("TEMP").toStdString();
    // The folder is given with a closing slash here and without one in the next call, and both
    // forms must be accepted.
    EXPECT_EQ(Mod_Mamezu::gfExportMasterMamezuFile("A001", folder + "/"), 0);
    EXPECT_EQ(read(folder + "/A001.DXF"), kLine);
    EXPECT_EQ(Mod_Mamezu::gfExportMasterMamezuFile("NONE", folder), -1);
    // A file that cannot be replaced is a failure, never a stale success.
    QDir(dir.path()).mkpath("TEMP/B.DXF/inside");
    // The target name B.DXF is already taken by a folder that is not empty, so it can be neither
    // overwritten nor simply removed as a file.
    master("B", kLine, kLine);
    EXPECT_NE(Mod_Mamezu::gfExportMasterMamezuFile("B", folder), 0);
    EXPECT_NE(Mod_Mamezu::gfExportMasterMamezuFile("A001", dir.filePath("missing/folder").toStdString()), 0);
    // A folder that refuses the file (even to the superuser): 70, not a
    // success that leaves whatever file was there before to be used.
    EXPECT_EQ(Mod_Mamezu::gfExportMasterMamezuFile("A001", "/sys"), 70);
}

// The results tell the causes apart: storing gives -1 for a missing file and 1 when the file
// exists but sheet 99 has no row. Extracting gives -1 both for an empty sketch and for a missing
// sheet.
TEST_F(SketchStore, StoreAndExtractWorkingFiles)
{
    const std::string data = Mod_Main::gDataPath;
    write(data + "/pick'ed.dxf", kCircle);
    EXPECT_EQ(Mod_Mamezu::gfStoreMamezuFile(12, data, "pick'ed.dxf", "T各種構造物_HEAD", "豆図", Mod_DBIO::gAdoCon, 0), 0);
    EXPECT_EQ(stored(), kCircle);
    EXPECT_EQ(Mod_Mamezu::gfStoreMamezuFile(12, data, "none.dxf", "T各種構造物_HEAD", "豆図", Mod_DBIO::gAdoCon, 0), -1);
    EXPECT_EQ(Mod_Mamezu::gfStoreMamezuFile(99, data, "pick'ed.dxf", "T各種構造物_HEAD", "豆図", Mod_DBIO::gAdoCon, 0), 1);
    // Old contents are placed at the target first, so the next check proves that extraction
    // replaces an existing file.
    write(work(), "old");
    EXPECT_EQ(Mod_Mamezu::gfExtractMamezuFile(12, "A001", data, "T各種構造物_HEAD", "豆図", Mod_DBIO::gAdoCon, 0), 0);
    EXPECT_EQ(read(work()), kCircle);
    setStored({});
    EXPECT_EQ(Mod_Mamezu::gfExtractMamezuFile(12, "A001", data, "T各種構造物_HEAD", "豆図", Mod_DBIO::gAdoCon, 0), -1);
    EXPECT_EQ(Mod_Mamezu::gfExtractMamezuFile(77, "A001", data, "T各種構造物_HEAD", "豆図", Mod_DBIO::gAdoCon, 0), -1);
}

TEST_F(SketchStore, PagesDrawFromStoredBytesWithoutFiles)
{
    setStored(kLine);
    std::vector<report::DrawOp> ops;
    report::PageCanvas canvas(&ops);
    // The stored line runs from x 0 to 10. Drawn at its own coordinates it would miss the lower
    // bound of 500, so the loop below also checks that it is fitted into the target area.
    EXPECT_EQ(Mod_MamezuDraw::gfDrawMamezuOnCanvas(canvas, 12, 1, 0, 500, 700, 3500, 2700, "T各種構造物_HEAD", "豆図"), 0);
    // Without this check the loop would pass on an empty list and prove nothing.
    ASSERT_FALSE(ops.empty());
    for (const auto& op : ops)
        if (const auto* line = std::get_if<report::LineOp>(&op)) {
            EXPECT_GE(std::min(line->from.x(), line->to.x()), 500);
            EXPECT_LE(std::max(line->from.x(), line->to.x()), 3500);
        }
    EXPECT_TRUE(files(dir.filePath("TEMP")).isEmpty());
    // Twice: nothing left behind after either page.
    EXPECT_EQ(Mod_MamezuDraw::gfDrawMamezuOnCanvas(canvas, 12, 1, 0, 500, 700, 3500, 2700, "T各種構造物_HEAD", "豆図"), 0);
    EXPECT_TRUE(files(dir.filePath("TEMP")).isEmpty());
    // No report-tree row: -1 and nothing drawn.
    ops.clear();
    EXPECT_EQ(Mod_MamezuDraw::gfDrawMamezuOnCanvas(canvas, 13, 1, 0, 0, 0, 100, 100, "T各種構造物_HEAD", "豆図"), -1);
    EXPECT_TRUE(ops.empty());
}

TEST_F(SketchStore, FormsShowTheStoredSketchNotAStaleFile)
{
    QLabel box;
    box.resize(200, 150);
    // An empty sketch beside an older working file of the same name: the
    // form shows nothing, and the stale file goes.
    write(work(), kLine);
    // No drawing has been stored yet, so the column is still null and the only drawing around is
    // the one in the stale file.
    EXPECT_EQ(Mod_MamezuDraw::gfDrawMamezuOnPicture(box, 12, 1, 0, "T各種構造物_HEAD", "豆図"), 0);
    // Kept as the picture of an empty box. The later comparison with it shows that a drawing
    // appeared without depending on exact pixels.
    const QImage blank = box.pixmap().toImage();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(work())));
    EXPECT_EQ(blank.pixelColor(100, 75), QColor(Qt::white));

    setStored(kLine);
    EXPECT_EQ(Mod_MamezuDraw::gfDrawMamezuOnPicture(box, 12, 1, 0, "T各種構造物_HEAD", "豆図"), 0);
    EXPECT_NE(box.pixmap().toImage(), blank);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(work()))) << "no file just to show a sketch";

    // No report-tree row: -1, the box as it was.
    const QImage before = box.pixmap().toImage();
    EXPECT_EQ(Mod_MamezuDraw::gfDrawMamezuOnPicture(box, 13, 1, 0, "T各種構造物_HEAD", "豆図"), -1);
    EXPECT_EQ(box.pixmap().toImage(), before);
}

TEST_F(SketchStore, AFileBeingEditedIsShownAndNeverOverwritten)
{
    setStored(kLine);
    // Registration writes the file and its row. The row is what sets this case apart from the
    // stale file in the test before, which was deleted when the form was drawn.
    ASSERT_EQ(regist(work()), 0);
    EXPECT_EQ(read(work()), kLine);
    write(work(), kCircle); // the editor saved
    QLabel box;
    box.resize(200, 150);
    EXPECT_EQ(Mod_MamezuDraw::gfDrawMamezuOnPicture(box, 12, 1, 0, "T各種構造物_HEAD", "豆図"), 0);
    EXPECT_EQ(read(work()), kCircle);
    // Registering again stores the edit first and hands the file out as it is.
    EXPECT_EQ(regist(work()), 0);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(stored(), kCircle);
    EXPECT_EQ(read(work()), kCircle);
}

TEST_F(SketchStore, RegisteringTwiceKeepsOneRow)
{
    setStored(kLine);
    EXPECT_EQ(regist(work()), 0);
    EXPECT_EQ(regist(work()), 0);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(query("SELECT ファイル長 FROM T豆図情報W"), std::to_string(kLine.size()));
    // A SHA-256 digest has 32 bytes, which makes 64 hexadecimal characters.
    EXPECT_EQ(query("SELECT length(SHA256) FROM T豆図情報W"), "64");
    // An emptied sketch is handed out as an empty file, so a sketch can be
    // started on it (the registration was refused, and a double click on
    // the emptied box did nothing); the stale file's drawing is not handed
    // out.
    setStored({}, 12);
    // The file still holds the registered kLine bytes, so nothing is stored and the row goes. The
    // sketch stays empty, and the kCircle file written next has no row to make it an edit.
    EXPECT_EQ(Mod_MamezuEdit::gfUpdateMamezuFromFile(work(), true), 0);
    write(work(), kCircle);
    EXPECT_EQ(regist(work()), 0);
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(read(work()).isEmpty());
}

// A save within the second of the registration used to be taken for no
// change: it is the bytes that tell.
TEST_F(SketchStore, AnEditInTheSameSecondIsStoredBack)
{
    setStored(kLine);
    ASSERT_EQ(regist(work()), 0);
    const QDateTime t = QFileInfo(QString::fromStdString(work())).lastModified();
    write(work(), kCircle);
    // Putting the old time back after the write leaves the contents as the only sign of the edit.
    setTime(work(), t);
    EXPECT_EQ(Mod_MamezuEdit::gfUpdateMamezuFromFile(work(), true), 0);
    EXPECT_EQ(stored(), kCircle);
    EXPECT_EQ(rows(), 0);
}

TEST_F(SketchStore, UnchangedFileIsNotStoredButItsRowGoes)
{
    setStored(kLine);
    ASSERT_EQ(regist(work()), 0);
    // The stored drawing now differs from the file. If the unchanged file were stored after all,
    // kLine would come back and the check below would fail.
    setStored(kCircle); // so a store would show
    setTime(work(), QDateTime::currentDateTime().addSecs(5)); // touched, same bytes
    EXPECT_EQ(Mod_MamezuEdit::gfUpdateMamezuFromFile(work(), true), 0);
    EXPECT_EQ(stored(), kCircle);
    EXPECT_EQ(rows(), 0);
    // The first call removed the row, so a second one finds no registration for the path and
    // returns -1.
    EXPECT_EQ(Mod_MamezuEdit::gfUpdateMamezuFromFile(work(), true), -1);
    EXPECT_EQ(prompter.questions().size(), 0u) << "nothing shown for a path with no row";
}

// Passing false stores the edit but keeps the registration, and while that row exists the working
// file cannot be deleted. Passing true ends the registration, after which deletion succeeds, also
// when the file is already gone.
TEST_F(SketchStore, KeptRunningKeepsRowAndFile)
{
    setStored(kLine);
    ASSERT_EQ(regist(work()), 0);
    write(work(), kCircle);
    EXPECT_EQ(Mod_MamezuEdit::gfUpdateMamezuFromFile(work(), false), 0);
    EXPECT_EQ(stored(), kCircle);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(Mod_MamezuEdit::gfDeleteMamezuWorkFile(Mod_Main::gDataPath, "12_A001.DXF"), -1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(work())));
    // Not changed since: nothing stored again.
    setStored(kLine);
    // The file still holds the kCircle bytes stored by the earlier call. That kLine survives here
    // shows that the kept row was brought up to date with those bytes, not left at the original
    // registration.
    EXPECT_EQ(Mod_MamezuEdit::gfUpdateMamezuFromFile(work(), true), 0);
    EXPECT_EQ(stored(), kLine);
    EXPECT_EQ(Mod_MamezuEdit::gfDeleteMamezuWorkFile(Mod_Main::gDataPath + "/", "12_A001.DXF"), 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(work())));
    EXPECT_EQ(Mod_MamezuEdit::gfDeleteMamezuWorkFile(Mod_Main::gDataPath, "12_A001.DXF"), 0);
}

// Each failing statement of a store-back leaves row and sketch as they
// were, so the next store-back tries again.
TEST_F(SketchStore, FailedStoreBackLosesNothing)
{
    // Each turn makes a different statement of the store-back fail, then repeats the call without
    // the failure to show that the edit can still be saved.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        setStored(kLine);
        // A row left by a failed turn would make the registration store the old edit first. With
        // no row, registering replaces the previous turn's kCircle file with the stored kLine.
        exec("DELETE FROM T豆図情報W");
        ASSERT_EQ(regist(work()), 0);
        write(work(), kCircle);
        Mod_DBIO::gAdoCon->failStatement(n);
        const long r = Mod_MamezuEdit::gfUpdateMamezuFromFile(work(), true);
        // Switched off before any check, since the helpers use the same connection and would
        // otherwise be able to hit the failure themselves.
        Mod_DBIO::gAdoCon->failStatement(0);
        // Success is accepted only with its full effect, the new drawing stored and the row gone.
        // Any other result must have changed neither.
        if (r == 0) {
            EXPECT_EQ(stored(), kCircle);
            EXPECT_EQ(rows(), 0);
            continue;
        }
        EXPECT_EQ(stored(), kLine);
        EXPECT_EQ(rows(), 1);
        EXPECT_EQ(Mod_MamezuEdit::gfUpdateMamezuFromFile(work(), true), 0);
        EXPECT_EQ(stored(), kCircle);
        EXPECT_EQ(rows(), 0);
    }
}

TEST_F(SketchStore, PathsWithApostrophesAndMasters)
{
    QDir(dir.path()).mkpath("DATA/it's");
    const std::string path = dir.filePath("DATA/it's/A001.DXF").toStdString();
    // A master is edited through the same registration with sheet number 0 and MT豆図 as the table.
    // The apostrophe in the folder name has to survive both writing the row and finding it again
    // by path.
    ASSERT_EQ(Mod_MamezuEdit::gfRegistMamezuEdit(0, 0, "A001", "MT豆図", "豆図", path), 0);
    EXPECT_EQ(read(path), kLine);
    write(path, kCircle);
    EXPECT_EQ(Mod_MamezuEdit::gfUpdateMamezuFromFile(path, true), 0);
    QByteArray master;
    EXPECT_EQ(Mod_Mamezu::readMasterSketch("A001", master), 0);
    EXPECT_EQ(master, kCircle);
    EXPECT_EQ(rows(), 0);
    // The table name must match exactly, so the added characters lead to a refusal with 1.
    EXPECT_EQ(Mod_MamezuEdit::gfRegistMamezuEdit(0, 0, "A001", "MT豆図 --", "豆図", path), 1);
}

TEST_F(SketchStore, EarlierRunsAreStoredBackAtStartUp)
{
    setStored(kLine);
    ASSERT_EQ(regist(work()), 0);
    write(work(), kCircle);
    const std::string gone = work("12_GONE.DXF");
    // This row points to a file that was never created. It names the same sheet and column as the
    // real edit, so the checks also show that a missing file neither blanks the sketch nor keeps
    // its row alive.
    exec("INSERT INTO T豆図情報W (管理番号, 枝番号, 豆図番号, テーブル名称, フィールド名称, ファイルパス) "
         "VALUES (12, 0, 'GONE', 'T各種構造物_HEAD', '豆図', " + ado::quoteText(gone) + ")");
    EXPECT_EQ(Mod_MamezuEdit::storeBackEarlierRun(), 0);
    EXPECT_EQ(stored(), kCircle);
    EXPECT_EQ(rows(), 0);
}

// ---- the master-sketch catalogue ------------------------------------------

#include "shell/ModalRunner.h"
#include "shell/SketchServices.h"
#include "shell/TreeView.h"
#include "sketch/SketchServices.h"
#include "sketch/frmSelectDrawing2.h"

#include <QPushButton>

namespace {

// Extends the fixture with a known set of masters and the installed sketch services, then drives
// the catalogue dialog from inside its modal call. Input goes in through the global preset and the
// result is read from the same global once the dialog has closed.
class Catalog : public SketchStore
{
protected:
    void SetUp() override
    {
        SketchStore::SetUp();
        exec("CREATE TABLE MT工種2 (工種番号 INTEGER, 工種名称 VARCHAR(50))");
        exec("INSERT INTO MT工種2 VALUES (1, '擁壁工')");
        // The base fixture's masters would appear in the tree as well, and the expected key list
        // has to be exact.
        exec("DELETE FROM MT豆図");
        add("A001", 1, kLine);
        add("A002", 1, kCircle);
        add("B001", 7, kLine);  // work kind without a name
        add("C001", 8, kLine);  // another one
        add("N001", 0, kLine);  // not listed
        add("X001", 1001, kLine); // not listed, one warning
        add("X002", -1, kLine);   // not listed, one warning
        sketch::installSketchServices();
    }
    void TearDown() override
    {
        // The services are taken out before the base class closes the connection, the reverse of
        // the order in SetUp.
        shell::setSketchServices(nullptr);
        SketchStore::TearDown();
    }
    static void add(const char* no, long kind, const QByteArray& bytes)
    {
        // Only 豆図 is filled, so the catalogue tests rely on the release 12 set by the base
        // fixture.
        Mod_DBIO::gAdoCon->Execute("INSERT INTO MT豆図 (豆図番号, 工種番号, 豆図名称, 豆図) VALUES (?, ?, ?, ?)",
                                   {vb::Variant(std::string(no)), vb::Variant(kind), vb::Variant(std::string("名") + no),
                                    vb::Variant(vb::Bytes(bytes.begin(), bytes.end()))});
    }
    // Opens the catalogue with `preset`, lets `drive` act on it, returns the
    // global afterwards.
    std::string run(const std::string& preset, const std::function<void(frmSelectDrawing2&)>& drive)
    {
        shell::gstrSelMamezuNo = preset;
        // The driver must be in place before showCatalog, which returns only when the dialog is
        // done. The cast assumes that the catalogue is the only dialog opened meanwhile, and each
        // drive function ends by closing it.
        shell::ModalDriverScope scope([&](QDialog& d) { drive(static_cast<frmSelectDrawing2&>(d)); });
        shell::sketchServices().showCatalog("豆図選択");
        return shell::gstrSelMamezuNo;
    }
    static void click(frmSelectDrawing2& d, const char* key)
    {
        auto* tree = d.findChild<shell::TreeView*>("treTreeView");
        // Emitting the signal directly needs no mouse position or expanded folder, but the key
        // must exist in the tree.
        emit tree->NodeClick(tree->node(key));
    }
    static void press(frmSelectDrawing2& d, const char* button)
    {
        d.findChild<QPushButton*>(button)->click();
    }
};

} // namespace

TEST_F(Catalog, TreeOfWorkKindFolders)
{
    run("", [&](frmSelectDrawing2& d) {
        auto* tree = d.findChild<shell::TreeView*>("treTreeView");
        std::vector<std::string> keys;
        for (auto* n : tree->nodes())
            keys.push_back(n->Key() + (n->Parent() ? "<" + n->Parent()->Key() : std::string()));
        // Folder keys are R plus the work kind and sketch keys are DRW plus the number. Kinds 7
        // and 8 have no name in MT工種2, so B001 and C001 share the folder R000, while N001, X001
        // and X002 do not appear.
        EXPECT_EQ(keys, (std::vector<std::string>{"ROOT", "R1<ROOT", "DRWA001<R1", "DRWA002<R1", "R000<ROOT",
                                                  "DRWB001<R000", "DRWC001<R000"}));
        EXPECT_EQ(tree->node("R000")->Text(), "未定義工種");
        EXPECT_EQ(tree->node("R1")->Text(), "擁壁工");
        // isVisibleTo tells whether the frame would show within the dialog, so the check does not
        // depend on the dialog being on screen.
        EXPECT_TRUE(d.findChild<QWidget*>("fraButan_0")->isVisibleTo(&d));
        EXPECT_FALSE(d.findChild<QWidget*>("fraButan_1")->isVisibleTo(&d));
        press(d, "cmdCancel");
    });
    // X001 with kind 1001 and X002 with kind -1 give one warning each, while N001 with kind 0 is
    // left out silently.
    EXPECT_EQ(prompter.questions().size(), 2u);
}

TEST_F(Catalog, ChoiceReturnedOnlyByOK)
{
    // Every opening of the catalogue warns about X001 and X002, so two answers are queued before
    // each run.
    prompter.answer(forms::vbOK);
    prompter.answer(forms::vbOK);
    // OK after clicks returns the last sketch clicked.
    EXPECT_EQ(run("", [](frmSelectDrawing2& d) { click(d, "DRWA001"); click(d, "DRWB001"); press(d, "cmdOK"); }), "B001");
    prompter.answer(forms::vbOK);
    prompter.answer(forms::vbOK);
    // Cancel returns what the caller wrote, whatever was clicked.
    EXPECT_EQ(run("A002", [](frmSelectDrawing2& d) { click(d, "DRWA001"); press(d, "cmdCancel"); }), "A002");
    prompter.answer(forms::vbOK);
    prompter.answer(forms::vbOK);
    // Qt also calls reject when Escape is pressed, so this way out must keep the preset just as
    // the Cancel button does.
    EXPECT_EQ(run("A002", [](frmSelectDrawing2& d) { click(d, "DRWA001"); d.reject(); }), "A002");
    prompter.answer(forms::vbOK);
    prompter.answer(forms::vbOK);
    // A sketch, then a folder: nothing chosen.
    EXPECT_EQ(run("A002", [](frmSelectDrawing2& d) { click(d, "DRWA001"); click(d, "R1"); press(d, "cmdOK"); }), "");
    prompter.answer(forms::vbOK);
    prompter.answer(forms::vbOK);
    // OK without a click: the preset, also one that matches nothing.
    EXPECT_EQ(run("NOPE", [](frmSelectDrawing2& d) { press(d, "cmdOK"); }), "NOPE");
}

TEST_F(Catalog, PresetIsSelectedAndPreviewedWithoutFiles)
{
    prompter.answer(forms::vbOK);
    prompter.answer(forms::vbOK);
    const QString app = dir.path();
    // A file of the name the preview bitmap once had is none of its business.
    Mod_Main::gAppPath = app.toStdString();
    // The test folder doubles as the program folder, and this marker is its only plain file
    // because DATA and TEMP are folders. Any file added there, or a change to the marker, shows up
    // in the checks below.
    write(dir.filePath("PMT_TRE_VNO_C_CIP.BMP").toStdString(), "mine");
    run("A002", [&](frmSelectDrawing2& d) {
        auto* tree = d.findChild<shell::TreeView*>("treTreeView");
        ASSERT_NE(tree->SelectedItem(), nullptr);
        EXPECT_EQ(tree->SelectedItem()->Key(), "DRWA002");
        EXPECT_EQ(d.previewedNo(), "A002");
        auto* pic = d.findChild<QLabel*>("picDraw");
        const QImage shown = pic->pixmap().toImage();
        ASSERT_FALSE(shown.isNull());
        // Counting dark pixels shows that something was drawn without tying the test to exact
        // positions, and the limit of 50 rules out a few stray dots.
        int dark = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                dark += QColor(shown.pixel(x, y)).lightness() < 128;
        EXPECT_GT(dark, 50) << "the circle is drawn";
        // A second preview follows the preset's, so the checks for written files cover both ways
        // of showing a sketch.
        click(d, "DRWA001");
        // No bitmap or sketch file is written for a preview.
        EXPECT_TRUE(files(dir.filePath("TEMP")).isEmpty());
        EXPECT_EQ(files(app), QStringList{"PMT_TRE_VNO_C_CIP.BMP"});
        EXPECT_EQ(read(dir.filePath("PMT_TRE_VNO_C_CIP.BMP").toStdString()), "mine");
        press(d, "cmdCancel");
    });
}

// A table name read from a registration is never run as SQL: only the
// tables and columns that hold sketches are named.
TEST_F(SketchStore, RegistrationsNamingOtherTablesStoreNothing)
{
    setStored(kLine);
    write(work(), kCircle);
    // Pasted into an UPDATE, this table name would clear the drawing of every row and comment out
    // the rest of the statement. The surviving kLine shows that it was not executed.
    exec("INSERT INTO T豆図情報W (管理番号, 枝番号, 豆図番号, テーブル名称, フィールド名称, ファイルパス) VALUES "
         "(12, 0, 'A001', 'T各種構造物_HEAD SET 豆図 = NULL WHERE 1=1 --', '豆図', " +
         ado::quoteText(work()) + ")");
    EXPECT_EQ(Mod_MamezuEdit::gfUpdateMamezuFromFile(work(), true), 1);
    EXPECT_EQ(stored(), kLine);
    // The row stays after the refusal, so the registration is not silently dropped along with the
    // edit that was not stored.
    EXPECT_EQ(rows(), 1);
}
