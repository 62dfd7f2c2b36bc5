// The Part command group through the root and its router: the words, a
// chosen part loaded into the paste buffer at the drawing's scale and placed
// by the mouse, parts placed into a box by callers, and the whole road from
// the save window through the browser to the drawing, offscreen.

#include "EditDrawing.h"
#include "RootFixture.h"

#include "api/Input.h"
#include "engine/clsInput.h"
#include "gdi/PictureBox.h"
#include "edit/clsEditFigure.h"
#include "edit/clsEditPaste.h"
#include "files/PartsFile.h"
#include "files/clsFile.h"
#include "forms/ModalRunner.h"
#include "forms/Part.h"
#include "forms/TestApplication.h"
#include "forms/ToolFormsQt.h"
#include "forms/frmPartsLoad.h"
#include "parts/clsParts.h"
#include "tools/ToolForms.h"
#include "widget/UCQXCAD.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace qxctest;
using edittest::dumpOf;

namespace {

// A parts file holding a 100 x 50 line and a 20 x 10 rectangle, drawn at
// 1:scale.
std::string writePart(const TempDir& dir, const std::string& name, short scale)
{
    RootFixture source;
    source.root->clsConvert()->setIntScaleRate(scale);
    onLayer(source.db(), 1, 1, 0, source.root->strLayerName(1));
    source.db().gsSetMarkMode(1);
    source.db().gfSetLine(FidLine, P(0, 0, 1002), P(100, 50, 1005));
    source.db().gfSetRect(FidRect, P(0, 0, 2011), P(20, 0, 2012), P(20, 10, 2013), P(0, 10, 2014));
    source.db().gsSetMarkMode(0);
    const std::string path = dir / name;
    EXPECT_EQ(cadfiles::gfSavePartsFile(path, *source.root), 0);
    return path;
}

// An editing control's engine with every engine object, drawing at 1:scale,
// its host requests recorded.
struct Control : RootFixture
{
    std::vector<std::string> requests;
    explicit Control(short scale = 100) : RootFixture(qxcad::makeControlObject)
    {
        forms::testApplication();
        root->setEditEnable(true);
        root->clsConvert()->setIntScaleRate(scale);
        onLayer(db(), 1, 1, 0, root->strLayerName(1));
        root->gRequestCommand = [this](const std::string& a, const std::string& b) { requests.push_back(a + " " + b); };
    }
    // The log goes before the root: the root's end may still raise requests.
    ~Control() { root->gRequestCommand = nullptr; }
    long send(const std::string& word)
    {
        std::vector<std::string> w{word};
        return root->gfSendCommandPlural(1, w);
    }
    cadfiles::clsParts& parts() { return *dynamic_cast<cadfiles::clsParts*>(root->commandOwner(cadapi::SlotParts)); }
    cadedit::clsEditPaste& paste()
    {
        return *dynamic_cast<cadedit::clsEditFigure*>(root->commandOwner(cadapi::SlotEditFigure))->clsEditPaste();
    }
    // A click of the left button at a world point.
    void click(double x, double y)
    {
        const float dy = static_cast<float>(root->convert().gfChangePosY(y));
        root->clsInput()->gsMouseDown(1, 0, static_cast<float>(x), dy);
        root->clsInput()->gsMouseUp(1, 0, static_cast<float>(x), dy);
    }
    void choose(const std::string& file, long scale)
    {
        cadfiles::gudtPartsLoad = {scale, file, true};
    }
};

// The windows the group opens, recorded with the folder they were given.
struct WindowLog : cadfiles::ToolForms
{
    std::vector<std::string> opened;
    void frmPartsSave(cadapi::CadRoot&, const std::string& folder) override { opened.push_back("save " + folder); }
    void frmPartsLoad(cadapi::CadRoot&, const std::string& folder) override { opened.push_back("load " + folder); }
};

// Whether the paste buffer can draw for display only yet.
template <class Paste>
constexpr bool kDisplayPaste = requires(Paste& p, std::vector<double>& v) { p.gsPasteDispOutputOnly(v, v, 0.0); };

} // namespace

TEST(PartGroup, WordsCaptionsAndTheWindowsTheyOpen)
{
    Control c;
    WindowLog log;
    cadfiles::setToolForms(&log);
    auto* file = dynamic_cast<cadfiles::clsFile*>(c.root->commandOwner(cadapi::SlotFile));
    file->setPartsDataPath("/parts");
    struct Row
    {
        const char* word;
        const char* caption;
        const char* window;
    } rows[] = {{"PartLoad", "部品引用", "load /parts"}, {"PartSave", "部品登録", "save /parts"}};
    const short mode = c.root->intInputmode();
    for (const Row& r : rows) {
        EXPECT_EQ(c.root->gfGetCommandName(r.word), r.caption) << r.word;
        EXPECT_TRUE(log.opened.empty()) << "a caption opens nothing: " << r.word;
        EXPECT_EQ(c.send(r.word), 0) << r.word;
        EXPECT_EQ(log.opened, std::vector<std::string>{r.window}) << r.word;
        EXPECT_EQ(c.root->intInputmode(), mode) << "no input starts: " << r.word;
        log.opened.clear();
    }
    EXPECT_EQ(c.root->gfGetCommandName("PartsLoadRun"), "部品実行");
    std::vector<std::string> unknown{"PartUnknown"};
    EXPECT_EQ(c.parts().gfSendCommand(1, unknown), -1);
    cadfiles::setToolForms(nullptr);
}

// The part arrives in the paste buffer scaled by the drawing's scale over the
// part's, and the mouse places it with its lower-left corner at the click.
TEST(PartGroup, ChosenPartIsPlacedAtTheDrawingsScale)
{
    TempDir dir;
    const std::string part = writePart(dir, "manhole.prs", 250);
    struct Row
    {
        const char* name;
        short drawing;
        long partScale;
        const char* placed;
    } rows[] = {
        {"250 into 1:100 is 0.4", 100, 250, "L1  1002 1002:10,10 1005:50,30\nL1  1005 2011:10,10 2012:18,10 2013:18,14 2014:10,14\n"},
        {"100 into 1:200 is 2", 200, 100, "L1  1002 1002:10,10 1005:210,110\nL1  1005 2011:10,10 2012:50,10 2013:50,30 2014:10,30\n"},
        {"scale 0 counts as 1", 100, 0, "L1  1002 1002:10,10 1005:10010,5010\nL1  1005 2011:10,10 2012:2010,10 2013:2010,1010 2014:10,1010\n"},
    };
    for (const Row& r : rows) {
        Control c(r.drawing);
        c.choose(part, r.partScale);
        EXPECT_EQ(c.send("PartsLoadRun"), 0) << r.name;
        EXPECT_EQ(c.parts().PartsPath(), part) << r.name;
        EXPECT_EQ(c.parts().PartsScale(), r.partScale == 0 ? 1 : r.partScale) << r.name;
        EXPECT_EQ(c.paste().clsPasteBuffer().FigureCount(), 2) << r.name;
        EXPECT_EQ(c.requests.back(), "PasteBufferChanged 2") << r.name;
        EXPECT_EQ(c.root->intInputmode(), 5) << r.name;
        EXPECT_EQ(c.root->intSubMode(5), 11) << r.name;
        EXPECT_EQ(c.root->clsInput()->intRbType(), 301) << r.name;
        EXPECT_EQ(c.root->clsInput()->MouseType(), 0) << r.name;
        EXPECT_FALSE(c.root->SaveCheck()) << r.name;
        c.click(10, 10);
        EXPECT_EQ(edittest::dumpOf(c.db()), r.placed) << r.name;
        EXPECT_TRUE(c.root->SaveCheck()) << r.name;
        EXPECT_EQ(c.db().FigureMarkCount(), 0) << r.name;
        EXPECT_EQ(c.paste().clsPasteBuffer().FigureCount(), 2) << "the part stays for another paste: " << r.name;
    }
}

// While the user looks for the place, the band shows the part at the size it
// will have, its lower-left corner at the pointer.
TEST(PartGroup, BandShowsThePartAtItsPlacedSize)
{
    TempDir dir;
    Control c(100);
    c.choose(writePart(dir, "manhole.prs", 250), 250);
    c.send("PartsLoadRun");
    auto& band = dynamic_cast<cadengine::clsInput*>(c.root->clsInput())->clsRB().freeFigure();
    // The frame of both figures, the line, the rectangle.
    EXPECT_EQ(band.outline().size(), 5u + 2u + 5u);

    // Drawn at (50, 150) in the screen's user scale (Y down): the 40 x 20 line
    // runs up to (90, 130), the 8 x 4 rectangle sits at the corner.
    gdi::PictureBox pb(200, 200);
    pb.Scale(0, 0, 200, 200);
    const QImage blank = pb.image().copy();
    band.gsDrawPasteFigure(pb, 50, 150, 50, 150);
    const QImage& shown = pb.image();
    const auto inked = [&](int x, int y) { return shown.pixel(x, y) != blank.pixel(x, y); };
    EXPECT_TRUE(inked(70, 140)) << "middle of the line";
    EXPECT_TRUE(inked(58, 148)) << "right side of the rectangle";
    EXPECT_FALSE(inked(100, 100)) << "the part at 1:250 would reach here";
    EXPECT_FALSE(inked(150, 100));
}

TEST(PartGroup, NoChoiceOrAnUnreadablePartPlacesWhatTheBufferHolds)
{
    TempDir dir;
    const std::string part = writePart(dir, "kerb.prs", 100);
    writeFile(dir / "broken.prs", readFile(part).substr(0, 120));
    Control c;
    c.choose(part, 100);
    c.send("PartsLoadRun");
    c.choose(dir / "other.prs", 50);
    cadfiles::gudtPartsLoad.selected = false;
    c.send("PartsLoadRun");
    EXPECT_EQ(c.parts().PartsPath(), part) << "no choice: nothing is changed";
    EXPECT_EQ(c.parts().PartsScale(), 100);
    EXPECT_EQ(c.paste().clsPasteBuffer().FigureCount(), 2);
    EXPECT_EQ(c.root->intSubMode(5), 11) << "the placement still starts";

    struct Row
    {
        const char* file;
        const char* message;
    } rows[] = {{"missing.prs", "|ファイルエラー"}, {"broken.prs", "|ファイルが読み込めません。処理を中断します。"}};
    for (const Row& r : rows) {
        c.ui.shown.clear();
        c.choose(dir / r.file, 100);
        EXPECT_EQ(c.send("PartsLoadRun"), 0) << r.file;
        EXPECT_EQ(c.ui.shown, std::vector<std::string>{r.message}) << r.file;
        EXPECT_EQ(c.paste().clsPasteBuffer().FigureCount(), 0) << r.file;
        EXPECT_EQ(c.root->intSubMode(5), 11) << r.file;
        c.click(10, 10);
        EXPECT_EQ(c.db().FigureCount(), 0) << "an empty paste adds nothing: " << r.file;
        EXPECT_FALSE(c.root->SaveCheck()) << r.file;
    }
}

// Callers place a parts file into a box of their own; the engine's paste
// buffer and the host's view of it stay as they were.
TEST(PartGroup, PartsPlacedIntoABox)
{
    TempDir dir;
    const std::string part = writePart(dir, "sign.prs", 100);
    struct Row
    {
        const char* name;
        double x1, y1, x2, y2, angle;
        const char* placed;
    } rows[] = {
        {"stretched to the box", 100, 100, 300, 150, 0,
         "L1  1002 1002:100,100 1005:300,150\nL1  1005 2011:100,100 2012:140,100 2013:140,110 2014:100,110\n"},
        {"turned with the box about its centre", 0, 0, 100, 50, 180,
         "L1  1002 1002:100,50 1005:0,0\nL1  1005 2011:100,50 2012:80,50 2013:80,40 2014:100,40\n"},
    };
    for (const Row& r : rows) {
        Control c;
        c.paste().clsPasteBuffer().gfSetLine(FidLine, P(1, 1), P(2, 2));
        EXPECT_EQ(c.parts().gsPartsLoadWithBox(false, part, r.x1, r.y1, r.x2, r.y2, r.angle), 0) << r.name;
        EXPECT_EQ(dumpOf(c.db()), r.placed) << r.name;
        EXPECT_TRUE(c.root->SaveCheck()) << r.name;
        EXPECT_EQ(c.paste().clsPasteBuffer().FigureCount(), 1) << "the engine's buffer is not touched: " << r.name;
        EXPECT_TRUE(c.requests.empty()) << r.name;
    }

    Control c;
    c.db().gfSetLine(FidLine, P(7, 7), P(8, 8));
    const std::string before = dumpOf(c.db());
    const long shown = c.parts().gsPartsLoadWithBox(true, part, 0, 0, 100, 100, 0);
    EXPECT_EQ(dumpOf(c.db()), before) << "display only leaves the drawing";
    EXPECT_FALSE(c.root->SaveCheck());
    if (kDisplayPaste<cadedit::clsEditPaste>) {
        EXPECT_EQ(shown, 0);
    }
    EXPECT_NE(c.parts().gsPartsLoadWithBox(false, dir / "missing.prs", 0, 0, 1, 1, 0), 0);
    EXPECT_EQ(dumpOf(c.db()), before);
}

// The road a user takes: marked figures saved as a part from a drawing at
// 1:250, the part picked in the browser of a drawing at 1:100 and placed by
// a click at 0.4 of its size.
TEST(PartGroup, SavedBrowsedAndPlacedThroughTheWindows)
{
    TempDir dir;
    cadfilesforms::ToolFormsQt windows;
    cadfiles::setToolForms(&windows);
    Control source(250);
    source.db().gsSetMarkMode(1);
    source.db().gfSetLine(FidLine, P(0, 0, 1002), P(100, 50, 1005));
    source.db().gsSetMarkMode(0);
    dynamic_cast<cadfiles::clsFile*>(source.root->commandOwner(cadapi::SlotFile))->setPartsDataPath(dir.path.string());
    {
        forms::ModalDriverScope driver([&](QDialog& d) {
            d.findChild<QLineEdit*>("txtName")->setText("pipe");
            QTest::mouseClick(d.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
        EXPECT_EQ(source.send("PartSave"), 0);
    }
    ASSERT_EQ(dir.names(), std::vector<std::string>{"pipe.prs"});

    Control c(100);
    dynamic_cast<cadfiles::clsFile*>(c.root->commandOwner(cadapi::SlotFile))->setPartsDataPath(dir.path.string());
    cadfiles::gsClearPartsLoad();
    EXPECT_EQ(c.send("PartLoad"), 0);
    cadfilesforms::frmPartsLoad* browser = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<cadfilesforms::frmPartsLoad*>(top); b && b->isVisible())
            browser = b;
    ASSERT_NE(browser, nullptr);
    auto* tile = browser->findChild<cadfilesforms::Part*>("Part(0)");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->PartScale(), 250);
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(browser->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(c.root->intSubMode(5), 11);
    c.click(30, 40);
    EXPECT_EQ(dumpOf(c.db()), "L1  1002 1002:30,40 1005:70,60\n");
    browser->close();
    cadfiles::setToolForms(nullptr);
}
