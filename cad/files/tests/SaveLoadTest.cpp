#include "Ezdxf.h"
#include "RootFixture.h"

#include "files/FileReplace.h"
#include "files/PartsFile.h"
#include "files/mod_SaveLoad.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace cadfiles;
using namespace cadfiles::mod_SaveLoad;
using namespace qxctest;

namespace {

const std::string kOld = "the old drawing, whatever it holds";

bool contains(const std::vector<std::string>& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

struct FaultsOff
{
    ~FaultsOff() { files::setReplaceFaultsForTests({}); }
};

} // namespace

TEST(SaveLoad, QxcThroughTheRootRoundTrips)
{
    TempDir dir;
    RootFixture a;
    a.draw();
    const std::string path = dir / "plan.QXC";
    EXPECT_EQ(gfSaveQXCFile(path, *a.root, 0), 0);
    const std::string bytes = readFile(path);
    // A4 at 1:100 as the Paper section carries it.
    for (const char* item : {"PaperSize\r\n30\r\n4\r\n", "PaperHeight\r\n30\r\n210\r\n", "PaperWidth\r\n30\r\n297\r\n",
                             "Numerator\r\n30\r\n1\r\n", "Denominator\r\n30\r\n100\r\n"})
        EXPECT_NE(bytes.find(item), std::string::npos) << item;

    RootFixture b;
    b.root->clsConvert()->setIntScaleRate(7);
    EXPECT_EQ(gfLoadQXCFile(path, *b.root), 0);
    EXPECT_EQ(b.root->FigureCount(), 2);
    EXPECT_EQ(b.root->clsConvert()->intScaleRate(), 100);
    EXPECT_EQ(b.root->strLayerName(3), "道路");
    const std::string again = dir / "again.QXC";
    EXPECT_EQ(gfSaveQXCFile(again, *b.root, 0), 0);
    EXPECT_EQ(readFile(again), bytes) << "the QXC reopens equal";
    EXPECT_TRUE(b.ui.shown.empty());

    // Insert adds the file's figures to the open drawing.
    EXPECT_EQ(gfLoadQXCFile(path, *b.root, false), 0);
    EXPECT_EQ(b.root->FigureCount(), 4);
}

TEST(SaveLoad, OverwriteAsksOnceAndKeepsNoBackup)
{
    TempDir dir;
    RootFixture f;
    f.draw();
    const std::string path = dir / "plan.QXC";
    writeFile(path, kOld);

    f.ui.answers = {7}; // No
    EXPECT_EQ(gfSaveQXC(path, *f.root, 0).outcome, SaveOutcome::Declined);
    EXPECT_EQ(readFile(path), kOld);
    EXPECT_EQ(f.ui.shown, (std::vector<std::string>{"上書き確認|同じ名称のファイルを確認しました。上書きしますか？",
                                                    "中断|中断します。"}));

    f.ui.shown.clear();
    EXPECT_EQ(gfSaveQXC(path, *f.root, 0).outcome, SaveOutcome::Written);
    EXPECT_EQ(f.ui.shown.size(), 1u) << "asked once";
    EXPECT_NE(readFile(path), kOld);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"plan.QXC"}) << "no backup and no temporary file";

    f.ui.shown.clear();
    EXPECT_EQ(gfSaveQXC(path, *f.root, 1).outcome, SaveOutcome::Written);
    EXPECT_TRUE(f.ui.shown.empty()) << "the don't-ask flag skips the question";
}

// Each row a way for the save to fail, for each of the three files the
// control writes: the old file stays as it was and no temporary file is left
// behind.
TEST(SaveLoad, FailedSavesKeepTheOldFile)
{
    FaultsOff off;
    constexpr long kNearEnd = -2; // ten bytes before the end of the file
    struct Row
    {
        const char* name;
        files::ReplaceFaults faults;
        bool readOnlyTarget;
        bool readOnlyFolder;
    } rows[] = {
        {"write fails at byte 0", {0, false}, false, false},
        {"write fails at byte 1", {1, false}, false, false},
        {"write fails in the last bytes", {kNearEnd, false}, false, false},
        {"rename fails", {-1, true}, false, false},
        {"read-only target", {}, true, false},
        {"read-only folder", {}, false, true},
    };
    struct Saver
    {
        const char* file;
        bool (*failed)(const std::string& path, cadcontrol::clsCadMain& root);
    } savers[] = {
        {"plan.QXC", [](const std::string& p, cadcontrol::clsCadMain& r) { return gfSaveQXCFile(p, r, 1) == -1; }},
        {"plan.DXF", [](const std::string& p, cadcontrol::clsCadMain& r) { return gfSaveDXFFile(p, r, 1) == -1; }},
        {"plan.prs", [](const std::string& p, cadcontrol::clsCadMain& r) { return gfSavePartsFile(p, r) != 0; }},
    };
    for (const Saver& s : savers) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(s.file) + ": " + r.name);
            TempDir dir;
            RootFixture f;
            f.draw();
            f.db().gsSetMarkAll(1); // a part holds the marked figures
            const std::string path = dir / s.file;
            files::ReplaceFaults faults = r.faults;
            if (faults.failWriteAt == kNearEnd) {
                const std::string probe = (dir.path / "probe").string() + std::filesystem::path(s.file).extension().string();
                ASSERT_FALSE(s.failed(probe, *f.root));
                faults.failWriteAt = static_cast<long>(std::filesystem::file_size(probe)) - 10;
                std::filesystem::remove(probe);
            }
            writeFile(path, kOld);
            if (r.readOnlyTarget)
                ::chmod(path.c_str(), 0444);
            if (r.readOnlyFolder)
                ::chmod(dir.path.c_str(), 0555);
            files::setReplaceFaultsForTests(faults);
            if (::geteuid() == 0 && (r.readOnlyFolder)) {
                files::setReplaceFaultsForTests({});
                continue; // the superuser writes into read-only folders
            }
            EXPECT_TRUE(s.failed(path, *f.root));
            files::setReplaceFaultsForTests({});
            ::chmod(dir.path.c_str(), 0755);
            EXPECT_EQ(readFile(path), kOld);
            EXPECT_EQ(dir.names(), std::vector<std::string>{s.file});
            EXPECT_TRUE(contains(f.ui.shown, "|セーブエラー"));
        }
    }
}

TEST(SaveLoad, AnExistingBackupNameIsNeverTouched)
{
    TempDir dir;
    RootFixture f;
    f.draw();
    // plan.Pha may be the user's own or the backup of plan.DXF or plan.prs:
    // no save may delete it or take it over.
    writeFile(dir / "plan.Pha", "someone else's file");
    writeFile(dir / "plan.QXC", kOld);
    writeFile(dir / "plan.DXF", kOld);
    writeFile(dir / "plan.prs", kOld);
    EXPECT_EQ(gfSaveQXCFile(dir / "plan.QXC", *f.root, 1), 0);
    EXPECT_EQ(gfSaveDXFFile(dir / "plan.DXF", *f.root, 1), 0);
    EXPECT_EQ(gfSavePartsFile(dir / "plan.prs", *f.root), 0);
    EXPECT_EQ(readFile(dir / "plan.Pha"), "someone else's file");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"plan.DXF", "plan.Pha", "plan.QXC", "plan.prs"}));
    for (const char* name : {"plan.QXC", "plan.DXF", "plan.prs"})
        EXPECT_NE(readFile(dir / name), kOld) << name;

    EXPECT_EQ(files::backupNameOf("/d/plan.QXC"), "/d/plan.Pha");
    EXPECT_EQ(files::backupNameOf("/d.v2/plan"), "/d.v2/plan.Pha");
    EXPECT_EQ(files::freeBackupNameOf(dir / "plan.QXC"), dir / "plan(2).Pha");
}

TEST(SaveLoad, EmptyPathIsRefusedWithItsMessage)
{
    RootFixture f;
    EXPECT_EQ(gfSaveQXC("", *f.root, 1).outcome, SaveOutcome::Failed);
    EXPECT_EQ(f.ui.shown, std::vector<std::string>{"ファイル保存|ファイル名が不正です。"});
}

// A file that is not read whole leaves the open drawing and its settings as
// they were.
TEST(SaveLoad, DamagedFilesLeaveTheOpenDrawing)
{
    TempDir dir;
    RootFixture src;
    src.draw();
    const std::string good = dir / "good.QXC";
    ASSERT_EQ(gfSaveQXCFile(good, *src.root, 1), 0);
    const std::string bytes = readFile(good);
    // A drawing of one line whose second point's record is left off: the
    // store meets a line of one point and tells it before the file code.
    RootFixture one;
    onLayer(one.db(), 1);
    one.db().gfSetLine(FidLine, P(0, 0), P(5, 5));
    const std::string lineFile = dir / "line.QXC";
    ASSERT_EQ(gfSaveQXCFile(lineFile, *one.root, 1), 0);
    const std::string line = readFile(lineFile);
    const std::size_t data = line.find("Data\r\n") + 6;

    struct Row
    {
        const char* name;
        std::string file;
        std::vector<std::string> messages;
    } rows[] = {
        {"a line with one point", line.substr(0, data + (line.size() - data) / 2),
         {"ＱＸファイル展開|ＱＸファイル展開中にエラーが発生しました。\r\n中断します。",
          "|ファイル「bad」が読み込めません。処理を中断します。"}},
        {"cut inside a record", bytes.substr(0, bytes.size() - 30), {"|ファイル「bad」が読み込めません。処理を中断します。"}},
        {"not a drawing file", "hello\r\nworld\r\n", {"|ファイル「bad」はQXC形式ではありません"}},
        {"scale no number", [&] {
             std::string b = bytes;
             b.replace(b.find("Denominator\r\n30\r\n100"), 20, "Denominator\r\n30\r\nabc");
             return b;
         }(), {"|ファイル「bad」が読み込めません。処理を中断します。"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        RootFixture f;
        onLayer(f.db(), 1);
        f.db().gfSetLine(FidLine, P(0, 0), P(5, 5));
        f.root->clsConvert()->setIntScaleRate(50);
        const cadstore::clsDataBase* before = &f.db();
        const std::string path = dir / "bad.QXC";
        writeFile(path, r.file);
        EXPECT_LT(gfLoadQXCFile(path, *f.root), 0);
        EXPECT_EQ(&f.db(), before);
        EXPECT_EQ(f.root->FigureCount(), 1);
        EXPECT_EQ(f.root->clsConvert()->intScaleRate(), 50);
        EXPECT_EQ(f.ui.shown, r.messages);
    }
}

TEST(SaveLoad, DxfSaveTellsHowManyFiguresItLeftOut)
{
    TempDir dir;
    RootFixture f;
    f.draw();
    onLayer(f.db(), 2);
    f.db().gfSetPictureFile(FidPicture, "/tmp/photo.bmp", P(0, 0), P(1, 0), P(1, 1), P(0, 1));
    const SaveResult r = gfSaveDXF(dir / "plan.DXF", *f.root, 1);
    EXPECT_EQ(r.outcome, SaveOutcome::Written);
    EXPECT_EQ(r.notWritten, 1);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_NE(f.ui.shown[0].find("1個"), std::string::npos) << f.ui.shown[0];

    // Read back: the line and the text, the picture left out.
    RootFixture g;
    EXPECT_EQ(gfLoadDXFFile(dir / "plan.DXF", *g.root), 0);
    EXPECT_EQ(g.root->FigureCount(), 2);
}

// A dimension's arrowheads and value are sized by the drawing (its scale),
// never by the view: the drawing saved at two zooms writes the same bytes,
// the golden file's, and an independent reader finds them at their paper
// size (at 1:100 an arrowhead of 8/3 mm and a value 3.2 mm high).
TEST(SaveLoad, DimensionsKeepTheirSizeAtEveryZoom)
{
    TempDir dir;
    RootFixture f;
    onLayer(f.db(), 1);
    f.db().gsSetLineWidthAttribute(1);
    f.db().gfSetDimension(FidDimension, P(0, 0, 1002), P(5000, 0, 1005), 0, 0, 0, 4001, 0, 0, 10, 4002);
    std::string bytes[2];
    const double perDot[2] = {0.5, 4.0}; // two zooms of the view
    for (int i = 0; i < 2; ++i) {
        f.root->clsConvert()->setDblWordPerDot(perDot[i]);
        const std::string path = dir / ("zoom" + std::to_string(i) + ".DXF");
        ASSERT_EQ(gfSaveDXF(path, *f.root, 1).outcome, SaveOutcome::Written);
        bytes[i] = readFile(path);
    }
    EXPECT_EQ(bytes[0], bytes[1]) << "the zoom changed the file";
    const std::string golden = std::string(VELKAN_CADFILES_GOLDEN) + "/dimension.DXF";
    if (std::getenv("VELKAN_UPDATE_GOLDEN"))
        writeFile(golden, bytes[0]);
    EXPECT_EQ(bytes[0], readFile(golden)) << "bytes differ from the golden file";

    if (!cadfiles::test::haveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const std::string out = cadfiles::test::runPython(R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print(doc.encoding, len(doc.audit().errors))
for e in doc.modelspace():
    if e.dxftype() == 'TEXT':
        print('TEXT', e.dxf.text, round(e.dxf.height, 4))
    elif e.dxftype() == 'POLYLINE':
        v = [p.dxf.location for p in e.vertices]
        print('ARROW', round((v[0] - v[1]).magnitude, 4))
)",
                                                      dir / "zoom0.DXF");
    EXPECT_EQ(out, "cp932 0\nARROW 266.6667\nARROW 266.6667\nTEXT 5000mm 320.0\n");
}

// Entities the reader has no figure for are named to the user after the
// load, by kind and count.
TEST(SaveLoad, DxfLoadTellsWhatItLeftOut)
{
    if (!cadfiles::test::haveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    TempDir dir;
    ASSERT_EQ(cadfiles::test::writeEzdxfForeignFiles(dir.path.string()), "ok\n");
    RootFixture f;
    EXPECT_EQ(gfLoadDXFFile(dir / "dim2000.dxf", *f.root), 0);
    EXPECT_EQ(f.root->FigureCount(), 4) << "the dimension, its text, the text, the multi-line text";
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0], "ファイル読み込み|DXFファイルの図形のうち2個は読み込めませんでした。これらは表示されません。"
                             "\nハッチング（HATCH）　1個\n塗り潰し（SOLID）　1個"
                             "\n\n保存すると、次のものは失われるか形が変わります。"
                             "\n寸法の矢印の形（塗り潰し・開いた矢印を輪郭の矢印として）　1個"
                             "\n寸法（DIMENSION：線と文字として）　1個");
    f.ui.shown.clear();
    EXPECT_EQ(gfLoadDXFFile(dir / "text2010.dxf", *f.root), 0);
    EXPECT_TRUE(f.ui.shown.empty()) << "a file read whole says nothing";
}

// What a save cannot keep is said when the drawing is read, with the counts
// the question before the save gives: a drawing of another program whose
// dimensions all become lines and texts, and its block. Their parts are
// named as the dimension, not again: the ticks that end one (a polyline of
// a constant width in its mark block) were told as polyline widths.
TEST(SaveLoad, DxfLoadTellsWhatItSimplified)
{
    if (!cadfiles::test::haveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    TempDir dir;
    ASSERT_EQ(cadfiles::test::writeEzdxfForeignDrawings(dir.path.string()), "ok\n");
    for (const char* file : {"foreignR12.dxf", "foreignR2018.dxf"}) {
        SCOPED_TRACE(file);
        RootFixture f;
        EXPECT_EQ(gfLoadDXFFile(dir / file, *f.root), 0);
        ASSERT_EQ(f.ui.shown.size(), 1u);
        const std::string& m = f.ui.shown[0];
        EXPECT_EQ(m.rfind("ファイル読み込み|保存すると、次のものは失われるか形が変わります。", 0), 0u) << m;
        EXPECT_EQ(m.find("ポリラインの幅"), std::string::npos) << m;
        // Each named once, with the count the question before a save
        // gives: every dimension, as the stored sketch keeps it.
        EXPECT_NE(m.find("\n寸法（DIMENSION：線と文字として）　4個"), std::string::npos) << m;
        EXPECT_EQ(m.find("寸法（半径"), std::string::npos) << m;
        EXPECT_EQ(m.find("寸法の塗りつぶし矢印"), std::string::npos) << m;
        EXPECT_NE(m.find("\nブロック（図形に分解して）　1個"), std::string::npos) << m;
    }
}

TEST(SaveLoad, DamagedDxfLeavesTheOpenDrawing)
{
    TempDir dir;
    RootFixture f;
    onLayer(f.db(), 1);
    f.db().gfSetLine(FidLine, P(0, 0), P(5, 5));
    const cadstore::clsDataBase* before = &f.db();
    writeFile(dir / "bad.DXF", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n 10\r\n1\r\nnot a code\r\n");
    EXPECT_NE(gfLoadDXFFile(dir / "bad.DXF", *f.root), 0);
    EXPECT_EQ(&f.db(), before);
    EXPECT_EQ(f.root->FigureCount(), 1);
}
