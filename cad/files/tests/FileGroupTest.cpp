// The File command group through the root and its router, with scripted
// message boxes and file dialogs.

#include "RootFixture.h"

#include "files/clsFile.h"
#include "files/mod_SaveLoad.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace cadfiles;
using namespace qxctest;

namespace {

// Drives the File commands by word and checks each one from outside: the return code, the messages
// shown, the drawing's name, its changed flag and figure count, and the files left on disk. A test
// queues replies in ui.answers and chosen paths in ui.files before sending a command, then reads
// ui.shown and ui.dialogs after it. Most state carries over between commands on one Group, so a
// test that needs a clean start builds another. The two filters here are what the group offers
// before any permission is changed.
const std::string kOpenFilter = "QXC形式 (*.QXC)|*.QXC|DXFﾌｧｲﾙ (*.DXF)|*.DXF|全て (*.*)|*.*";
const std::string kSaveFilter = "QXC形式 (*.QXC)|*.QXC|PDFﾌｧｲﾙ (*.PDF)|*.PDF|全て (*.*)|*.*";

struct Group : RootFixture
{
    Group() : RootFixture(makeFileObject) {}
    clsFile& file() { return *dynamic_cast<clsFile*>(root->slot(cadapi::SlotFile)); }
    // The count is taken before padding, so the command learns how many words were really given
    // while the list it receives has 17 entries. Swapping the two lines would make every call
    // report 17.
    long send(std::vector<std::string> words)
    {
        const short n = static_cast<short>(words.size());
        words.resize(17);
        return root->gfSendCommandPlural(n, words);
    }
    // A changed drawing of one line.
    void changed()
    {
        onLayer(db(), 1, 1, 0, root->strLayerName(1));
        db().gfSetLine(FidLine, P(0, 0), P(5, 5));
        // The line goes straight into the store and not through a command, so the flag that makes
        // a close ask is set by hand.
        root->setSaveCheck(true);
    }
};

} // namespace

TEST(FileGroup, WordsCountsAndCaptions)
{
    Group g;
    EXPECT_EQ(g.send({"FileOpen", "a", "b", "c", "d"}), -1) << "count 5";
    EXPECT_EQ(g.send({"fileopen"}), -1) << "words are compared exactly";
    EXPECT_EQ(g.send({"FileNoSuchWord"}), -1);
    EXPECT_EQ(g.root->gfGetCommandName("FileChangeOpen"), "");
    EXPECT_EQ(g.root->gfGetCommandName("FilePDF_Output"), "");
    EXPECT_EQ(g.root->gfGetCommandName("FileProperty"), "プロパティ");
    EXPECT_EQ(g.root->gfGetCommandName("FileNew"), "新規作成");
    // The drawing is changed first because a FileClose that really ran would then ask its
    // question. The empty message list below therefore shows that only the caption was looked up.
    g.changed();
    EXPECT_EQ(g.root->gfGetCommandName("FileClose"), "閉じる");
    EXPECT_TRUE(g.ui.shown.empty()) << "a caption query runs nothing";
    EXPECT_EQ(g.file().FileName(), "無題");
}

TEST(FileGroup, FiltersFollowThePermissions)
{
    Group g;
    EXPECT_EQ(clsFile::mfMakeFilter(g.file().openPermissions()), kOpenFilter);
    EXPECT_EQ(clsFile::mfMakeFilter(g.file().savePermissions()), kSaveFilter);
    // Allowing DXF for saving puts its entry between QXC and PDF, so the filter's order does not
    // depend on when a type was allowed.
    EXPECT_EQ(g.send({"FileTtpe", "dxf", "save", "True"}), 0);
    EXPECT_EQ(clsFile::mfMakeFilter(g.file().savePermissions()),
              "QXC形式 (*.QXC)|*.QXC|DXFﾌｧｲﾙ (*.DXF)|*.DXF|PDFﾌｧｲﾙ (*.PDF)|*.PDF|全て (*.*)|*.*");
    // The command succeeds for xls, yet the open filter stays as it was: accepting the permission
    // does not add an entry.
    EXPECT_EQ(g.send({"FileTtpe", "xls", "open", "True"}), 0);
    EXPECT_EQ(clsFile::mfMakeFilter(g.file().openPermissions()), kOpenFilter);

    // Case does not matter and "DXF1" still counts as DXF. A name that is only an extension has no
    // type, and neither has a file whose folder carries the dot. Every path without a known type
    // gives -1.
    struct Row
    {
        const char* path;
        short type;
    } rows[] = {{"/d/a.QXC", 0}, {"/d/a.dxf", 1}, {"/d/a.DXF1", 1}, {"/d/a.wmf", 2}, {"/d/a.xls", 3},
                {"/d/a.pdf", 4}, {"/d/a.txt", -1}, {"/d/.qxc", -1}, {"/d.QXC/a", -1}};
    for (const Row& r : rows)
        EXPECT_EQ(clsFile::mfGetFileType(r.path), r.type) << r.path;
}

TEST(FileGroup, SaveDialogGivesTheFiltersExtension)
{
    TempDir dir;
    Group g;
    g.changed();
    // The first save takes "plan". The second takes "plan.txt", is refused with a message, and
    // asks again within the same command, which uses up the third name.
    g.ui.files = {dir / "plan", dir / "plan.txt", dir / "plan.v2.QXC"};
    EXPECT_EQ(g.send({"FileNamedSave"}), 0);
    EXPECT_EQ(g.file().FileName(), dir / "plan.QXC") << "a name without extension gets the first offered";
    EXPECT_TRUE(std::filesystem::exists(dir / "plan.QXC"));
    EXPECT_FALSE(g.root->SaveCheck());
    EXPECT_TRUE(g.root->SaveDone());
    ASSERT_EQ(g.ui.dialogs.size(), 1u);
    EXPECT_EQ(g.ui.dialogs[0], "保存|" + kSaveFilter + "|" + "無題");

    // Cleared so that front() below is the first message of the second save.
    g.ui.shown.clear();
    EXPECT_EQ(g.send({"FileNamedSave"}), 0);
    EXPECT_EQ(g.ui.shown.front(), "|「txt」は指定の拡張子ではありません。");
    EXPECT_EQ(g.file().FileName(), dir / "plan.v2.QXC") << "the last extension is the one tested";
}

// A file the program cannot read leaves the open drawing; nothing is
// cleared before the type is known.
TEST(FileGroup, OpeningATypeWithoutReaderKeepsTheDrawing)
{
    TempDir dir;
    for (const char* name : {"a.PDF", "a.WMF", "a.XLS", "a.txt"}) {
        SCOPED_TRACE(name);
        // A new group for each name, so a count of 1 can only be the line drawn just before the
        // open.
        Group g;
        g.changed();
        writeFile(dir / name, "content");
        EXPECT_EQ(g.send({"FileOpen", dir / name}), -1);
        EXPECT_EQ(g.root->FigureCount(), 1);
    }
}

TEST(FileGroup, SavesThatWriteNothingKeepTheDrawingChanged)
{
    TempDir dir;
    struct Row
    {
        const char* name;
        std::string path;
        long result;
    } rows[] = {
        {"metafile", dir / "a.WMF", -1},
        {"missing folder", dir / "no/such/a.QXC", -1},
        {"unknown type", dir / "a.txt", -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Group g;
        g.changed();
        EXPECT_EQ(g.send({"FileNamedSave", r.path}), r.result);
        EXPECT_TRUE(g.root->SaveCheck()) << "the close must still ask";
        EXPECT_FALSE(g.root->SaveDone());
        EXPECT_FALSE(std::filesystem::exists(r.path));
        g.ui.answers = {2}; // Cancel at the close question
        // An unchanged drawing would close with 1 and never use the queued answer, so -1 proves
        // that the failed save left the question in force.
        EXPECT_EQ(g.send({"FileClose"}), -1);
    }
}

TEST(FileGroup, DropsAskAndOpen)
{
    TempDir dir;
    // Writes the one-line drawing that the later blocks drop, each on a group of its own.
    Group src;
    src.changed();
    ASSERT_EQ(src.send({"FileNamedSave", dir / "drop.qxc"}), 0);

    {
        Group g;
        EXPECT_EQ(g.send({"FileDrag", dir / "photo.bmp"}), -1);
        EXPECT_EQ(g.ui.shown, std::vector<std::string>{"|読み込めない拡張子のファイルです。"});
    }
    {
        Group g;
        // No answer is queued in this block and the load still goes ahead, so the fixture's own
        // reply counts as consent.
        g.root->setDragOpenType(1);
        EXPECT_EQ(g.send({"FileDrag", dir / "drop.qxc"}), 0) << "lower-case extension accepted";
        ASSERT_EQ(g.ui.shown.size(), 1u);
        EXPECT_EQ(g.ui.shown[0],
                  "ファイル|dropを読み込んでもよろしいですか？\r（現在のファイル名のを変更せずデータを読み込みます。）");
        EXPECT_EQ(g.root->FigureCount(), 1);
        EXPECT_EQ(g.file().FileName(), "無題") << "change open keeps the name";
        EXPECT_TRUE(g.root->SaveCheck());
    }
    {
        Group g;
        g.file().setFileName("");
        EXPECT_EQ(g.send({"FileDrag", dir / "drop.qxc"}), 0);
        EXPECT_TRUE(g.ui.shown.empty()) << "no name: opens without a question";
        EXPECT_EQ(g.file().FileName(), dir / "drop.qxc");
    }
    {
        Group g;
        // 7 is the message box's No: the drop returns -1 and nothing is loaded.
        g.ui.answers = {7};
        EXPECT_EQ(g.send({"FileDrag", dir / "drop.qxc"}), -1);
        EXPECT_EQ(g.root->FigureCount(), 0);
    }
}

TEST(FileGroup, CloseAsksOnlyForChangedDrawings)
{
    TempDir dir;
    Group g;
    // A close gives 1 when it ends without saving, 0 when it saved and -1 when the user stays in
    // the drawing.
    EXPECT_EQ(g.send({"FileClose"}), 1);
    EXPECT_TRUE(g.ui.shown.empty());

    g.changed();
    // The application's name becomes the title, the part before the bar in the recorded message.
    g.root->setAppName("現場CAD");
    g.ui.answers = {7};
    EXPECT_EQ(g.send({"FileClose"}), 1);
    EXPECT_EQ(g.ui.shown, std::vector<std::string>{"現場CAD|「無題」は変更されています。保存しますか？"});

    g.ui.shown.clear();
    // A real path is set beforehand so that the compulsory save has a file to write to without a
    // dialog. The drawing is still the one changed above, since answering No saved nothing.
    g.file().setFileName(dir / "forced.QXC");
    g.root->setCompulsionSave(true);
    EXPECT_EQ(g.send({"FileClose"}), 0);
    EXPECT_TRUE(g.ui.shown.empty()) << "a compulsory save asks nothing";
    EXPECT_TRUE(std::filesystem::exists(dir / "forced.QXC"));
}

TEST(FileGroup, SketchRoadThroughWords)
{
    TempDir dir;
    Group g;
    g.changed();
    ASSERT_EQ(g.send({"FileNamedSave", dir / "sketch.DXF"}), 0);
    ASSERT_EQ(g.send({"FileNamedSave", dir / "sketch.QXC"}), 0);

    Group h;
    EXPECT_EQ(h.send({"FileOpen", dir / "sketch.DXF"}), 0);
    EXPECT_EQ(h.root->FigureCount(), 1);
    EXPECT_EQ(h.file().FileName(), dir / "sketch.DXF");
    // The program's own DXF keeps the scale it was saved with (1/100), and
    // the grid of that scale.
    EXPECT_EQ(h.root->clsConvert()->intScaleRate(), g.root->clsConvert()->intScaleRate());
    EXPECT_EQ(h.root->clsConvert()->intScaleRate(), 100);
    EXPECT_DOUBLE_EQ(h.root->clsConvert()->dblGridX(), 909) << "a DXF gets the grid of its scale";

    // Inserting adds to the open drawing, one line from the DXF and one from the QXC, and marks it
    // changed. That is why FileNew below has a question to answer.
    EXPECT_EQ(h.send({"FileInsertOpen", dir / "sketch.QXC"}), 0);
    EXPECT_EQ(h.root->FigureCount(), 2);
    EXPECT_TRUE(h.root->SaveCheck());

    h.ui.answers = {7}; // do not save at the new drawing's close question
    EXPECT_EQ(h.send({"FileNew"}), 0);
    EXPECT_EQ(h.root->FigureCount(), 0);
    EXPECT_EQ(h.file().FileName(), "無題");

    // Save asks before overwriting only for "save as" with a name.
    h.changed();
    h.ui.shown.clear();
    h.ui.answers = {7};
    // Declining the overwrite also returns 0, so the result alone does not say that a file was
    // written; the changed flag does.
    EXPECT_EQ(h.send({"FileNamedSave", dir / "sketch.QXC"}), 0);
    EXPECT_TRUE(h.root->SaveCheck()) << "declined: still changed";
    h.file().setFileName(dir / "sketch.QXC");
    h.ui.shown.clear();
    EXPECT_EQ(h.send({"FileSave"}), 0);
    EXPECT_TRUE(h.ui.shown.empty());
    EXPECT_FALSE(h.root->SaveCheck());
}

TEST(FileGroup, ReadOnlyFilesWhileEditing)
{
    TempDir dir;
    Group g;
    g.changed();
    ASSERT_EQ(g.send({"FileNamedSave", dir / "ro.QXC"}), 0);
    ::chmod((dir / "ro.QXC").c_str(), 0444);
    g.root->setEditEnable(true);
    // The named save cleared the flag, so it is set again to give FileSave something to save.
    g.root->setSaveCheck(true);
    // The refused save returns 0 as well, so only comparing the bytes shows that the file was left
    // alone.
    const std::string before = readFile(dir / "ro.QXC");
    g.ui.shown.clear();
    EXPECT_EQ(g.send({"FileSave"}), 0);
    EXPECT_EQ(g.ui.shown, std::vector<std::string>{"|読み込み専用ファイルです。保存はできません"});
    EXPECT_EQ(readFile(dir / "ro.QXC"), before);

    Group h;
    h.root->setEditEnable(true);
    h.ui.answers = {7};
    // With editing enabled, a declined open of the read-only file returns -1 and loads nothing.
    EXPECT_EQ(h.send({"FileOpen", dir / "ro.QXC"}), -1);
    EXPECT_EQ(h.root->FigureCount(), 0);
}

// A sheet's sketch (a DXF file saved at close) holding figures the file
// cannot hold: the question before writing names each kind with its count;
// いいえ leaves the file unwritten and the user in the drawing, はい writes
// the file without them and says nothing more. A drawing the file holds
// whole is written without a question.
TEST(FileGroup, ADxfSketchNamesWhatItCannotHoldBeforeWriting)
{
    TempDir dir;
    const std::string sketch = dir / "1_K001.DXF";
    struct Row
    {
        const char* name;
        int references, pictures;
        // 0 means that no question is expected, so no answer is queued; kinds is null in the same
        // row.
        int answer;
        long result;
        bool written;
        // Pictures are named before references although the loops below add the references first,
        // so the order follows the kind and not the drawing.
        const char* kinds;
    } rows[] = {
        {"six cells, back to the drawing", 6, 0, 7, -1, false, "\n・データベース参照　6個"},
        {"six cells and a picture, written", 6, 1, 6, 0, true, "\n・画像　1個\n・データベース参照　6個"},
        {"lines only", 0, 0, 0, 0, true, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share one path. Without this, the file written by the second row would let the
        // third pass even if it wrote nothing.
        std::filesystem::remove(sketch);
        Group g;
        g.changed();
        // Each reference is a cell one unit square, so six of them fill x from 0 to 6 side by
        // side.
        for (int i = 0; i < r.references; ++i)
            g.db().gfSetDataBaseData(FidDataBase,
                                     {TextIn{"db", 1}, TextIn{"t", 2}, TextIn{"f", 3}, TextIn{"", 4},
                                      TextIn{std::to_string(i), 5}, TextIn{"0", 6}},
                                     P(i, 0, 1002), P(i + 1, 0, 1002), P(i + 1, 1, 1002), P(i, 1, 1002));
        for (int i = 0; i < r.pictures; ++i)
            g.db().gfSetPictureFile(FidPicture, dir / "写真.jpg", P(0, 0), P(1, 0), P(1, 1), P(0, 1));
        g.root->setAppName("ソルドカ");
        g.file().setFileName(sketch);
        // A compulsory save skips the usual question about changes, which leaves the one about
        // lost figures as the only message that can appear.
        g.root->setCompulsionSave(true);
        if (r.answer)
            g.ui.answers = {r.answer};
        EXPECT_EQ(g.send({"FileClose"}), r.result);
        EXPECT_EQ(std::filesystem::exists(sketch), r.written);
        if (!r.kinds) {
            EXPECT_TRUE(g.ui.shown.empty());
            continue;
        }
        ASSERT_EQ(g.ui.shown.size(), 1u) << "one question, before writing, and nothing after";
        // The question names the file without folder or extension: "1_K001.DXF" is shown as
        // "1_K001".
        EXPECT_EQ(g.ui.shown[0], std::string("ソルドカ|「1_K001」はDXFファイルのため、次の図形を書き出せません。") +
                                     r.kinds +
                                     "\n\n保存すると、これらの図形は失われます。保存しますか？"
                                     "\n「いいえ」を選ぶと、保存せずに図面に戻ります。");
    }
}
