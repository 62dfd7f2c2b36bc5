// Loading drawings as the File words do: a drawing saved under a name the
// user gave is never overwritten by what later loads bring in; a figure the
// store refuses is left out with one warning while the rest of the file comes
// in; a large DXF tells its sections in the status bar while it loads.

#include "RootFixture.h"

#include "api/HostObjects.h"
#include "files/clsFile.h"
#include "files/DxfReader.h"
#include "files/mod_SaveLoad.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace cadfiles;
using namespace qxctest;

namespace {

struct Words : RootFixture
{
    Words() : RootFixture(makeFileObject) {}
    clsFile& file() { return *dynamic_cast<clsFile*>(root->slot(cadapi::SlotFile)); }
    long send(std::vector<std::string> words)
    {
        const short n = static_cast<short>(words.size());
        words.resize(17);
        return root->gfSendCommandPlural(n, words);
    }
};

// A drawing file holding `lines` lines from (i, 0) to (i, 10), saved by a
// root of its own.
void drawingFile(const std::string& path, int lines, double offset = 0)
{
    Words w;
    onLayer(w.db(), 1, 1, 0, w.root->strLayerName(1));
    for (int i = 0; i < lines; ++i)
        w.db().gfSetLine(FidLine, P(offset + i, 0), P(offset + i, 10));
    w.root->setSaveCheck(true);
    ASSERT_EQ(w.send({"FileNamedSave", path}), 0) << path;
}

struct StoreHook
{
    explicit StoreHook(std::function<void(cadstore::clsDataBase&)> hook)
    {
        mod_SaveLoad::setFreshStoreHookForTests(std::move(hook));
    }
    ~StoreHook() { mod_SaveLoad::setFreshStoreHookForTests({}); }
};

class RecordingStatusBar : public cadapi::StatusBarHost
{
public:
    bool Visible() const override { return true; }
    std::string panelText(int) const override { return texts.empty() ? std::string() : texts.back(); }
    void setPanelText(int panel, const std::string& t) override
    {
        if (panel == 1)
            texts.push_back(t);
    }
    std::vector<std::string> texts;
};

class Bar : public cadapi::ProgressBarHost
{
public:
    bool Visible() const override { return visible; }
    void setVisible(bool v) override { visible = v; }
    long Max() const override { return max; }
    void setMax(long v) override
    {
        max = v;
        maxes.push_back(v);
    }
    long Value() const override { return value; }
    void setValue(long v) override
    {
        value = v;
        values.push_back(v);
    }
    bool visible = false;
    long max = 0, value = 0;
    std::vector<long> maxes, values;
};

} // namespace

// The editor's sketch file is opened; the user saves the drawing as a QXC
// of their own, then loads other files into the editor (ファイルを読込) and
// saves. The QXC keeps the drawing it was given, byte for byte; the loaded
// drawings go to the sketch's file, as before the save.
TEST(FileLoad, LoadsAfterSaveAsNeverOverwriteTheSavedFile)
{
    TempDir dir;
    drawingFile(dir / "sketch.DXF", 1);
    drawingFile(dir / "other.DXF", 2, 100);
    drawingFile(dir / "third.QXC", 3, 200);

    Words w;
    w.root->setCompulsionSave(true); // as the sketch editor sets it
    ASSERT_EQ(w.send({"FileOpen", dir / "sketch.DXF"}), 0);
    onLayer(w.db(), 1, 1, 0, w.root->strLayerName(1));
    w.db().gfSetLine(FidLine, P(50, 50), P(60, 60)); // the user's edit
    w.root->setSaveCheck(true);
    ASSERT_EQ(w.send({"FileNamedSave", dir / "mine.QXC"}), 0);
    const std::string saved = readFile(dir / "mine.QXC");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(w.file().FileName(), dir / "mine.QXC");

    // Each load asks for its file after the close question, which saves a
    // changed drawing without a question in the editor.
    w.ui.files = {dir / "other.DXF", dir / "third.QXC"};
    ASSERT_EQ(w.send({"FileChangeOpen"}), 0);
    EXPECT_EQ(w.root->FigureCount(), 2);
    EXPECT_EQ(w.file().FileName(), dir / "sketch.DXF") << "the loaded drawing belongs to the sketch's file";
    ASSERT_EQ(w.send({"FileChangeOpen"}), 0);
    EXPECT_EQ(w.root->FigureCount(), 3);
    ASSERT_EQ(w.send({"FileSave"}), 0);

    EXPECT_EQ(readFile(dir / "mine.QXC"), saved) << "the saved drawing is untouched";
    Words back;
    ASSERT_EQ(back.send({"FileOpen", dir / "sketch.DXF"}), 0);
    EXPECT_EQ(back.root->FigureCount(), 3) << "the last loaded drawing went to the sketch's file";
    EXPECT_TRUE(w.ui.shown.empty()) << "nothing asked, nothing failed";

    // A drawing that has no file of its own belongs to the file it loads.
    Words blank;
    blank.file().setFileName("");
    ASSERT_EQ(blank.send({"FileChangeOpen", dir / "other.DXF"}), 0);
    ASSERT_EQ(blank.send({"FileChangeOpen", dir / "third.QXC"}), 0);
    EXPECT_EQ(blank.file().FileName(), dir / "third.QXC");
}

// ファイルを読込 in the sketch editor (a drawing saved at once when changed)
// with damaged files, one after the other: each is named to the user under
// the editor's title, the drawing stays, and the sketch's file is not
// written (it was rewritten unchanged, with a new time, before each attempt
// after the first). Once a file has been read the drawing is changed; the
// next attempt still writes nothing (it once saved the drawing read into the
// sketch's file first), and the close saves it.
TEST(FileLoad, DamagedFilesReadIntoTheSketchAreNamedAndWriteNothing)
{
    TempDir dir;
    drawingFile(dir / "sketch.DXF", 1);
    drawingFile(dir / "other.DXF", 2, 100);
    writeFile(dir / "bad.DXF", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n 10\r\n1\r\nnot a code\r\n");
    writeFile(dir / "bad.QXC", "QXC but not a drawing");
    const auto modified = [&] { return std::filesystem::last_write_time(dir / "sketch.DXF"); };

    Words w;
    w.root->setCompulsionSave(true); // as the sketch editor sets it
    w.root->setAppName("ソルドカ");
    ASSERT_EQ(w.send({"FileOpen", dir / "sketch.DXF"}), 0);
    // An hour back: a write now shows in the file's time.
    std::filesystem::last_write_time(dir / "sketch.DXF", modified() - std::chrono::hours(1));
    const auto before = modified();
    const std::string bytes = readFile(dir / "sketch.DXF");
    w.ui.files = {dir / "bad.DXF", dir / "bad.QXC", dir / "bad.DXF"};
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(w.send({"FileChangeOpen"}), 0);
    EXPECT_EQ(w.ui.shown, (std::vector<std::string>{
                              "ソルドカ|ファイル「bad」が読み込めません。処理を中断します。",
                              "ソルドカ|ファイル「bad」はQXC形式ではありません",
                              "ソルドカ|ファイル「bad」が読み込めません。処理を中断します。",
                          }));
    EXPECT_EQ(w.root->FigureCount(), 1) << "the drawing as it was";
    EXPECT_FALSE(w.root->SaveCheck());
    EXPECT_EQ(modified(), before) << "the sketch's file not written";
    EXPECT_EQ(readFile(dir / "sketch.DXF"), bytes);

    w.ui.files = {dir / "other.DXF"};
    ASSERT_EQ(w.send({"FileChangeOpen"}), 0);
    EXPECT_EQ(modified(), before) << "nothing written until a file was read";
    EXPECT_TRUE(w.root->SaveCheck());
    w.ui.files = {dir / "bad.DXF"};
    EXPECT_LT(w.send({"FileChangeOpen"}), 0);
    EXPECT_EQ(modified(), before) << "the drawing read was saved before the next file was asked for";
    EXPECT_EQ(w.root->FigureCount(), 2) << "the drawing read stays";
    EXPECT_TRUE(w.root->SaveCheck());
    EXPECT_EQ(w.send({"FileClose"}), 0);
    EXPECT_NE(modified(), before) << "the close saves the drawing read";
    Words back;
    ASSERT_EQ(back.send({"FileOpen", dir / "sketch.DXF"}), 0);
    EXPECT_EQ(back.root->FigureCount(), 2);
}

// The empty file a new sketch starts from, opened as the editor opens its
// start file: no word to the user, an empty drawing under the file's name,
// and what is drawn is saved into that file. A damaged file beside it is
// still named.
TEST(FileLoad, AnEmptySketchFileOpensAsAnEmptyDrawing)
{
    TempDir dir;
    writeFile(dir / "38_Z001.DXF", "");
    writeFile(dir / "bad.DXF", "\r\n");

    Words w;
    w.root->setCompulsionSave(true); // as the sketch editor sets it
    w.root->setAppName("ソルドカ");
    EXPECT_EQ(w.send({"FileOpen", dir / "38_Z001.DXF"}), 0);
    EXPECT_EQ(w.ui.shown, std::vector<std::string>{}) << "no message on the way";
    EXPECT_EQ(w.root->FigureCount(), 0);
    EXPECT_EQ(w.file().FileName(), dir / "38_Z001.DXF");

    onLayer(w.db(), 1, 1, 0, w.root->strLayerName(1));
    w.db().gfSetLine(FidLine, P(0, 0), P(10, 10)); // the user's line
    w.root->setSaveCheck(true);
    ASSERT_EQ(w.send({"FileSave"}), 0);
    Words back;
    ASSERT_EQ(back.send({"FileOpen", dir / "38_Z001.DXF"}), 0);
    EXPECT_EQ(back.root->FigureCount(), 1) << "the line is in the sketch's file";

    Words damaged;
    damaged.root->setAppName("ソルドカ");
    EXPECT_LT(damaged.send({"FileOpen", dir / "bad.DXF"}), 0);
    EXPECT_EQ(damaged.ui.shown,
              std::vector<std::string>{"ソルドカ|ファイル「bad」が読み込めません。処理を中断します。"});
}

// A figure the store refuses (here: no room for its text) is left out; the
// user is warned once and gets every other figure of the file.
TEST(FileLoad, AFigureTheStoreRefusesIsLeftOutWithAWarning)
{
    TempDir dir;
    {
        Words w;
        onLayer(w.db(), 1, 1, 0, w.root->strLayerName(1));
        w.db().gfSetLine(FidLine, P(0, 0), P(10, 0));
        w.db().gfSetText(FidText, "測点", 3002, P(0, 5), P(8, 5), P(8, 9), P(0, 9));
        w.db().gfSetLine(FidLine, P(0, 20), P(10, 20));
        w.root->setSaveCheck(true);
        ASSERT_EQ(w.send({"FileNamedSave", dir / "three.QXC"}), 0);
    }
    const std::string dxf = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
                            "  0\r\nLINE\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n10\r\n 21\r\n0\r\n"
                            "  0\r\nTEXT\r\n 10\r\n0\r\n 20\r\n5\r\n 40\r\n4\r\n  1\r\n測点\r\n"
                            "  0\r\nLINE\r\n 10\r\n0\r\n 20\r\n20\r\n 11\r\n10\r\n 21\r\n20\r\n"
                            "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    writeFile(dir / "three.DXF", text::toCp932(dxf));

    StoreHook noTexts([](cadstore::clsDataBase& db) { db.CharacterCtrl()->MemCtrl().failJoinsAfter(0); });
    for (const char* name : {"three.QXC", "three.DXF"}) {
        SCOPED_TRACE(name);
        Words w;
        EXPECT_EQ(w.send({"FileOpen", dir / name}), 0);
        EXPECT_EQ(w.ui.shown, std::vector<std::string>{"データ展開|データ読み込みエラー"});
        EXPECT_EQ(w.root->FigureCount(), 2) << "both lines came in";
        EXPECT_EQ(w.file().FileName(), dir / name);
    }
    // The reader itself counts what it left out.
    cadstore::clsDataBase db;
    db.CharacterCtrl()->MemCtrl().failJoinsAfter(0);
    const DxfReadResult r = gfReadDXFFile(dir / "three.DXF", db);
    EXPECT_EQ(r.status, kDxfReadOk);
    EXPECT_EQ(r.figures, 2);
    EXPECT_EQ(r.refused, 1);
}

// While a large DXF loads, the status bar names the section being read with
// the bar's position: blocks first, then entities.
TEST(FileLoad, LargeDxfShowsItsSectionsWhileLoading)
{
    TempDir dir;
    std::string dxf = "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nBLOCK\r\n  2\r\nMARK\r\n 10\r\n0\r\n 20\r\n0\r\n"
                      "  0\r\nLINE\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n1\r\n 21\r\n1\r\n  0\r\nENDBLK\r\n"
                      "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    for (int i = 0; i < 9000; ++i)
        dxf += "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n" + std::to_string(i) + ".0\r\n 20\r\n0.0\r\n 11\r\n" +
               std::to_string(i) + ".0\r\n 21\r\n10.0\r\n";
    dxf += "  0\r\nINSERT\r\n  2\r\nMARK\r\n 10\r\n5\r\n 20\r\n5\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    ASSERT_GT(dxf.size(), 400000u) << "large enough for the progress bar";
    writeFile(dir / "large.DXF", dxf);

    Words w;
    RecordingStatusBar status;
    Bar bar;
    w.root->setObjStatusBar(&status);
    w.root->setObjProgressBar(&bar);
    ASSERT_EQ(w.send({"FileOpen", dir / "large.DXF"}), 0);
    EXPECT_EQ(w.root->FigureCount(), 9001);

    const auto firstStarting = [&](const std::string& head) {
        for (std::size_t i = 0; i < status.texts.size(); ++i)
            if (status.texts[i].rfind(head, 0) == 0)
                return static_cast<long>(i);
        return -1L;
    };
    const long load = firstStarting("ファイル読み込み");
    const long blocks = firstStarting("ブロック読み込み(");
    const long entities = firstStarting("エンティティ読み込み(");
    const long memory = firstStarting("メモリ展開");
    ASSERT_GE(load, 0);
    EXPECT_LT(load, blocks);
    EXPECT_LT(blocks, entities);
    EXPECT_LT(entities, memory);
    // The entities' text stays while the bar moves on through the file.
    long moves = 0;
    for (long i = entities + 1; i < memory; ++i)
        moves += status.texts[static_cast<std::size_t>(i)].rfind("エンティティ読み込み(", 0) == 0;
    EXPECT_GT(moves, 10);
    ASSERT_FALSE(bar.maxes.empty());
    EXPECT_EQ(bar.maxes.front(), static_cast<long>(dxf.size())) << "the bar runs through the file";
    EXPECT_FALSE(bar.visible) << "the bar goes when the load ends";
    w.root->setObjStatusBar(nullptr);
    w.root->setObjProgressBar(nullptr);
}

// A DXF of more than 1000 figures opens on the largest paper of its paper's
// series and orientation (A4 landscape becomes A0, code 204 becomes 200);
// 1000 figures keep the paper.
TEST(FileLoad, MoreThanAThousandFiguresTakeTheLargestPaperOfTheSeries)
{
    TempDir dir;
    const auto lines = [&](int n) {
        std::string dxf = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
        for (int i = 0; i < n; ++i)
            dxf += "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n" + std::to_string(i) + "\r\n 20\r\n0\r\n 11\r\n" +
                   std::to_string(i) + "\r\n 21\r\n10\r\n";
        const std::string name = std::to_string(n) + ".DXF";
        writeFile(dir / name, dxf + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
        return std::string(dir / name);
    };
    const struct
    {
        int figures;
        short paper, opened;
    } rows[] = {{1000, 4, 4}, {1001, 4, 0}, {1001, 1, 0}, {1001, 204, 200}, {1001, 0, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.figures) + " on " + std::to_string(r.paper));
        Words w;
        w.root->clsConvert()->setPaperType(r.paper);
        ASSERT_EQ(mod_SaveLoad::gfLoadDXFFile(lines(r.figures), *w.root, true, nullptr), 0);
        EXPECT_EQ(w.root->FigureCount(), r.figures);
        EXPECT_EQ(w.root->clsConvert()->PaperType(), r.opened);
    }
}

// A large drawing file of the control's own kind: the bar runs on through
// the file while its figures are read, and goes when the load ends.
TEST(FileLoad, LargeDrawingFileMovesTheBarWhileLoading)
{
    TempDir dir;
    drawingFile(dir / "large.QXC", 3000);
    const std::string bytes = readFile(dir / "large.QXC");
    ASSERT_GT(bytes.size(), 400000u) << "large enough for the progress bar";

    Words w;
    RecordingStatusBar status;
    Bar bar;
    w.root->setObjStatusBar(&status);
    w.root->setObjProgressBar(&bar);
    ASSERT_EQ(w.send({"FileOpen", dir / "large.QXC"}), 0);
    EXPECT_EQ(w.root->FigureCount(), 3000);
    ASSERT_FALSE(bar.maxes.empty());
    EXPECT_EQ(bar.maxes.front(), static_cast<long>(bytes.size()));
    // Two records a line, the bar moved every hundred of them on through
    // the file (the drawing's redraw moves it by figures afterwards).
    const auto read = std::is_sorted_until(bar.values.begin(), bar.values.end());
    const std::vector<long> positions(bar.values.begin(), read);
    EXPECT_GE(positions.size(), 50u);
    ASSERT_FALSE(positions.empty());
    EXPECT_GT(positions.back(), static_cast<long>(bytes.size()) * 9 / 10);
    EXPECT_LE(positions.back(), static_cast<long>(bytes.size()));
    EXPECT_FALSE(bar.visible) << "the bar goes when the load ends";
    w.root->setObjStatusBar(nullptr);
    w.root->setObjProgressBar(nullptr);
}
