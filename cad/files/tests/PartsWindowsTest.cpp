// The parts save window, the parts folder picker and the parts browser,
// driven offscreen by their control names.

#include "RootFixture.h"

#include "files/PartsFile.h"
#include "files/clsFile.h"
#include "forms/ModalRunner.h"
#include "forms/Part.h"
#include "forms/PreviewBox.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "forms/ToolFormsQt.h"
#include "forms/TreeView.h"
#include "forms/cDTree.h"
#include "forms/frmPartsLoad.h"
#include "tools/ToolForms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace qxctest;
using Kind = forms::ScriptedPrompter::Kind;

namespace {

// A base of its own, listed before RootFixture in Editor: bases are built in that order, so sent
// exists when the fixture's constructor is given a factory that takes its address. As a plain
// member of Editor it would be built too late.
struct SentLog
{
    std::vector<std::string> sent;
};

// Takes the Parts slot and places nothing. It notes each word together with the file chosen at
// that moment, so one string shows both that the command came and that the choice was made before
// it.
struct Recorder : cadapi::EngineObject, cadapi::CommandOwner
{
    // Not owned; the factory sets it before the object is handed to the root, and gfSendCommand
    // needs it.
    std::vector<std::string>* log = nullptr;
    void setClsRoot(cadapi::CadRoot*) override {}
    void gsClass_Terminate() override {}
    long gfSendCommand(short, std::vector<std::string>& w) override
    {
        log->push_back(w[0] + "|" + cadfiles::gudtPartsLoad.file);
        return 0;
    }
    std::string gfGetCommandName(const std::string&) override { return {}; }
};

// An editor's engine with two marked lines and one unmarked, and the Part
// group recording what it is sent.
struct Editor : SentLog, RootFixture
{
    TempDir dir;
    cadfilesforms::ToolFormsQt forms;
    forms::ScriptedPrompter prompts;
    // Declared after prompts, so it ends first, while the prompter it refers to still exists.
    forms::PrompterScope scope{prompts};
    Editor()
        : RootFixture([this](cadapi::CadSlot s) -> std::unique_ptr<cadapi::EngineObject> {
              if (s == cadapi::SlotParts) {
                  auto r = std::make_unique<Recorder>();
                  r->log = &sent;
                  return r;
              }
              return cadfiles::makeFileObject(s);
          })
    {
        forms::testApplication();
        cadfiles::setToolForms(&forms);
        onLayer(db(), 1, 1, 0, root->strLayerName(1));
        // Lines drawn while the mark mode is 1 come out marked. The third is drawn after it is
        // back at 0, so a save that ignored the marks would write 3 figures instead of 2.
        db().gsSetMarkMode(1);
        db().gfSetLine(FidLine, P(0, 0), P(100, 0));
        db().gfSetLine(FidLine, P(0, 0), P(0, 50));
        db().gsSetMarkMode(0);
        db().gfSetLine(FidLine, P(500, 500), P(600, 600));
    }
    // The pointer set in the constructor is global. The destructor's body runs before the members
    // go, so it is cleared while forms is still alive and the next test does not find a dangling
    // one.
    ~Editor() { cadfiles::setToolForms(nullptr); }
};

// Finds a control by its object name and type. EXPECT is used because ASSERT needs a function that
// returns void; the name in the message tells which control was not found.
template <class T> T* child(QWidget& d, const QString& name)
{
    T* w = d.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

void click(QWidget& d, const QString& name) { QTest::mouseClick(child<QWidget>(d, name), Qt::LeftButton); }

// Inserting over the full selection replaces the old text and validates the result; an empty text
// just clears the box.
void type(QWidget& d, const QString& name, const QString& text)
{
    auto* box = child<QLineEdit>(d, name);
    box->selectAll();
    box->insert(text);
}

} // namespace

TEST(PartsSave, NamesAreCheckedAndThePartWritten)
{
    Editor e;
    const std::string folder = e.dir.path.string();
    std::vector<std::string> messages;
    // Set up before the window is opened, because frmPartsSave does not return until its modal
    // window closes. The lambda plays the user in the meantime.
    forms::ModalDriverScope driver([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "部品登録");
        EXPECT_EQ(child<QLineEdit>(d, "txtFolder")->text().toStdString(), folder);
        const std::pair<const char*, const char*> bad[] = {
            {"", "ファイル名称を入力して下さい。"},
            {"   ", "ファイル名称が不正です。処理を中断します。"},
            // A name may not reach another folder.
            {"../road", "ファイル名称が不正です。処理を中断します。"},
        };
        // The three names are tried in one window, each replacing the last. Spaces alone count as
        // a bad name, not as a missing one, so their message differs from the empty name's.
        for (const auto& [name, message] : bad) {
            type(d, "txtName", name);
            click(d, "cmdOK");
            ASSERT_FALSE(e.ui.shown.empty()) << name;
            EXPECT_EQ(e.ui.shown.back(), std::string("部品登録|") + message) << name;
            EXPECT_TRUE(d.isVisible() || d.result() != QDialog::Accepted) << "the window stays";
        }
        type(d, "txtName", "road");
        click(d, "cmdOK");
    });
    // The folder goes in with a slash added, and the driver expects the window to show it without
    // that slash.
    e.forms.frmPartsSave(*e.root, folder + "/");
    std::unique_ptr<cadstore::clsDataBase> paste;
    const cadfiles::PartsReadResult read = cadfiles::gfLoadPartsFile(e.dir / "road.prs", paste);
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(read.figures, 2) << "the marked figures only";
    EXPECT_EQ(read.scale, 100);
    EXPECT_EQ(e.dir.names(), std::vector<std::string>{"road.prs"}) << "no temporary file left";

    // An existing part: No keeps it, Yes replaces it.
    const std::string before = readFile(e.dir / "road.prs");
    // A third marked line makes the drawing differ from the saved part, so a replaced file can be
    // told from a kept one: 3 figures against 2.
    e.db().gsSetMarkMode(1);
    e.db().gfSetLine(FidLine, P(5, 5), P(9, 9));
    e.db().gsSetMarkMode(0);
    // 7 is the message box's No and 6 its Yes. No comes first, because Yes overwrites the file
    // that the No round compares with its earlier bytes.
    for (int answer : {7, 6}) {
        e.ui.answers = {answer};
        forms::ModalDriverScope again([&](QDialog& d) {
            type(d, "txtName", "road");
            click(d, "cmdOK");
            // After No the window is still open, and without this click the modal call would not
            // return. After Yes the save closes it.
            if (answer == 7)
                click(d, "cmdCancel");
        });
        e.forms.frmPartsSave(*e.root, folder);
        if (answer == 7) {
            EXPECT_EQ(e.ui.shown.back(), "部品登録|処理を中断します。");
            EXPECT_EQ(readFile(e.dir / "road.prs"), before);
        }
    }
    // The two lines of the first save and the one added since.
    EXPECT_EQ(cadfiles::gfLoadPartsFile(e.dir / "road.prs", paste).figures, 3);
    EXPECT_EQ(e.dir.names(), std::vector<std::string>{"road.prs"});
}

// A folder that is not there (typed, or gone since it was chosen): the
// window says so, names the folder and stays for another one; nothing is
// written.
TEST(PartsSave, AMissingFolderIsToldAndTheWindowStays)
{
    Editor e;
    const std::string missing = e.dir / "消えた部品";
    bool stayed = false;
    forms::ModalDriverScope driver([&](QDialog& d) {
        // The window was opened on a folder that exists; the missing one is put in afterwards, so
        // the check has to happen at OK and not only at opening.
        child<QLineEdit>(d, "txtFolder")->setText(QString::fromStdString(missing));
        type(d, "txtName", "road");
        click(d, "cmdOK");
        ASSERT_FALSE(e.ui.shown.empty());
        EXPECT_EQ(e.ui.shown.back(), "部品登録|保存先フォルダが見つかりません。\r\n" + missing +
                                         "\r\n保存先フォルダを選択し直して下さい。");
        // Noted while the driver runs: once frmPartsSave returns, the window is closed either way
        // and could not tell.
        stayed = d.isVisible() && d.result() != QDialog::Accepted;
        // Another folder, and the part is written.
        child<QLineEdit>(d, "txtFolder")->setText(QString::fromStdString(e.dir.path.string()));
        // The name typed before the refusal is still in its box, so only the folder had to change
        // for road.prs to be written.
        click(d, "cmdOK");
    });
    e.forms.frmPartsSave(*e.root, e.dir.path.string());
    EXPECT_TRUE(stayed) << "the window closed on the missing folder";
    // The save must not make the missing folder by itself.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(e.dir.names(), std::vector<std::string>{"road.prs"});
}

TEST(PartsSave, FolderPickerMakesFoldersInsideOnly)
{
    Editor e;
    const std::string folder = e.dir.path.string();
    std::filesystem::create_directory(e.dir / "Parts");
    forms::ModalDriverScope driver([&](QDialog& d) {
        // One lambda serves both windows. The click on cmdFolderSelect opens the picker, for which
        // the lambda is entered again and takes the part below the if. The picker is closed by the
        // time the folder's text is read here.
        if (d.objectName() == "frmPartsSave") {
            click(d, "cmdFolderSelect");
            // The new folder was made and OK pressed with no click on the tree between, so making
            // a folder also selects it.
            EXPECT_EQ(child<QLineEdit>(d, "txtFolder")->text().toStdString(), e.dir / "Parts" + "/New");
            click(d, "cmdCancel");
            return;
        }
        EXPECT_EQ(d.windowTitle(), "フォルダ選択ダイアログ");
        EXPECT_EQ(child<QPushButton>(d, "cmdCreate")->text(), "フォルダ作成");
        // Answers are queued before the click, since the click itself asks for the name.
        e.prompts.answerInput(std::string("../Out"));
        click(d, "cmdCreate");
        const auto boxes = e.prompts.questions(Kind::Message);
        // Exactly one message so far, the refusal of "../Out". The count is taken before the good
        // name is tried.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "新規フォルダ作成エラー");
        EXPECT_EQ(e.prompts.questions(Kind::Input)[0].text, "作成するフォルダ名称を入力して下さい。");
        EXPECT_EQ(e.prompts.questions(Kind::Input)[0].title, "新規フォルダ名称入力");
        e.prompts.answerInput(std::string("New"));
        click(d, "cmdCreate");
        click(d, "cmdOK");
    });
    e.forms.frmPartsSave(*e.root, e.dir / "Parts");
    // From Parts, "../Out" would lead to Out beside it, so that is where a folder that got out
    // would appear.
    EXPECT_FALSE(std::filesystem::exists(e.dir / "Out")) << "a typed name stays inside its folder";
    EXPECT_TRUE(std::filesystem::is_directory(e.dir / "Parts/New"));
}

TEST(PartsBrowser, PagesAndTheChosenPart)
{
    Editor e;
    ASSERT_EQ(cadfiles::gfSavePartsFile(e.dir / "p00.prs", *e.root), 0);
    const std::string bytes = readFile(e.dir / "p00.prs");
    // With p00 this makes 17 files, p00 to p16. The two-digit numbers make the order by name the
    // order by number, which the checks on tiles below rely on.
    for (int i = 1; i < 17; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%02d.prs", i);
        writeFile(e.dir / name, bytes);
    }
    // The choice is global and outlives a test, so one left by an earlier test must go before the
    // browser opens.
    cadfiles::gsClearPartsLoad();
    e.forms.frmPartsLoad(*e.root, e.dir.path.string());
    cadfilesforms::frmPartsLoad* w = nullptr;
    // The browser is not modal: frmPartsLoad returns at once and gives no pointer, so the window
    // is looked for among the top-level ones. The test for visibility passes over a closed browser
    // that still exists.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<cadfilesforms::frmPartsLoad*>(top); b && b->isVisible())
            w = b;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "部品引用");
    // Eight tiles a page: 8 + 8 + 1.
    EXPECT_EQ(child<QLineEdit>(*w, "txtPage")->text(), "1/3") << "17 parts";
    EXPECT_FALSE(child<QPushButton>(*w, "cmdFront")->isEnabled());
    click(*w, "cmdNext");
    click(*w, "cmdNext");
    EXPECT_EQ(child<QLineEdit>(*w, "txtPage")->text(), "3/3");
    EXPECT_FALSE(child<QPushButton>(*w, "cmdNext")->isEnabled());
    int shown = 0;
    // All eight tiles exist on each page; those without a part are hidden, so the visible ones are
    // counted.
    for (int i = 0; i < 8; ++i)
        shown += child<QWidget>(*w, QStringLiteral("Part(%1)").arg(i))->isVisibleTo(w);
    EXPECT_EQ(shown, 1) << "page 3 of 17 parts";
    auto* tile = child<cadfilesforms::Part>(*w, "Part(0)");
    EXPECT_EQ(tile->PartScale(), 100);
    const QImage& thumb = tile->PartPicture()->surface()->image();
    // Counts the pixels darker than grey 160. More than 20 are asked for, so a few stray dark
    // pixels do not pass for the part's lines.
    long dark = 0;
    for (int y = 0; y < thumb.height(); ++y)
        for (int x = 0; x < thumb.width(); ++x)
            dark += qGray(thumb.pixel(x, y)) < 160;
    EXPECT_GT(dark, 20) << "the part's lines are drawn on its tile";
    // A click on the tile only makes the choice; the command goes out with cmdOK.
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(cadfiles::gudtPartsLoad.selected);
    // The first tile of page 3 is number 2 × 8 + 0 = 16, counted from 0.
    EXPECT_EQ(cadfiles::gudtPartsLoad.file, e.dir / "p16.prs");
    EXPECT_EQ(cadfiles::gudtPartsLoad.scale, 100);
    click(*w, "cmdOK");
    EXPECT_EQ(e.sent, std::vector<std::string>{"PartsLoadRun|" + e.dir / "p16.prs"});

    // The right button's menu loads that tile's part.
    click(*w, "cmdFront");
    // cmdFront goes back one page, from 3 to 2, so Part(3) is number 8 + 3 = 11. The menu's answer
    // is queued before the click that opens the menu, and no cmdOK is needed here.
    e.prompts.answerMenu(std::string("部品読み込み"));
    QTest::mouseClick(child<QWidget>(*w, "Part(3)"), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(e.sent.back(), "PartsLoadRun|" + e.dir / "p11.prs");
    w->close();
    EXPECT_FALSE(cadfiles::gudtPartsLoad.selected) << "closed by the close box: no choice left";
}

// The browser's folder tree: F5 alone reads the disk again and opens the
// tree at the current folder; with Shift, Ctrl or Alt it does nothing. A
// click on a folder that cannot be read any more tells the error itself.
TEST(PartsBrowser, TheFolderTreesF5AndAFolderThatCannotBeRead)
{
    Editor e;
    // Made before the browser opens, so that the tree has a node for it; "made" comes later and
    // can only show up once the disk is read again.
    std::filesystem::create_directory(e.dir / "gone");
    cadfiles::gsClearPartsLoad();
    e.forms.frmPartsLoad(*e.root, e.dir.path.string());
    cadfilesforms::frmPartsLoad* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<cadfilesforms::frmPartsLoad*>(top); b && b->isVisible())
            w = b;
    ASSERT_NE(w, nullptr);
    auto* tree = child<forms::TreeView>(*w, "treeFolder");
    // The tree's keys are canonical paths that end with a slash, so a subfolder's key is this one
    // plus its name and another slash.
    const std::string folder = forms::cDTree::canonicalPath(e.dir.path.string());
    ASSERT_NE(tree->node(folder), nullptr);
    ASSERT_NE(tree->node(folder + "gone/"), nullptr);
    std::filesystem::create_directory(e.dir / "made");
    const std::string made = folder + "made/";
    for (Qt::KeyboardModifiers held : {Qt::KeyboardModifiers(Qt::ShiftModifier),
                                       Qt::KeyboardModifiers(Qt::ControlModifier),
                                       Qt::KeyboardModifiers(Qt::AltModifier)}) {
        QTest::keyClick(tree, Qt::Key_F5, held);
        EXPECT_EQ(tree->node(made), nullptr) << int(held);
    }
    QTest::keyClick(tree, Qt::Key_F5);
    ASSERT_NE(tree->node(made), nullptr) << "the tree was read again";
    EXPECT_EQ(tree->SelectedItem(), tree->node(folder)) << "and opened at the current folder";

    // Removed on the disk only. No F5 follows, so the node stays and can still be clicked.
    std::filesystem::remove(e.dir / "gone");
    forms::TreeNode* gone = tree->node(folder + "gone/");
    ASSERT_NE(gone, nullptr);
    // The tree is narrow: the user scrolls it until the folder's name shows.
    tree->scrollToItem(gone);
    QRect place = tree->visualItemRect(gone);
    // Scrolls by the item's own left offset, which brings its left edge to 0: an item at x = 60
    // needs 60 more.
    tree->horizontalScrollBar()->setValue(tree->horizontalScrollBar()->value() + place.x());
    QCoreApplication::processEvents();
    // The rectangle is in viewport coordinates and has moved with the scrolling, so the earlier
    // one is out of date.
    place = tree->visualItemRect(gone);
    ASSERT_TRUE(tree->viewport()->rect().contains(place.topLeft() + QPoint(2, 2)));
    // Four pixels inside the item's left edge and halfway down, which is on the item and not on
    // the expand mark to its left.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, place.topLeft() + QPoint(4, place.height() / 2));
    const auto boxes = e.prompts.questions(Kind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    // &H4C is 76 in hexadecimal.
    EXPECT_EQ(boxes[0].text, "Path not found: &H4C");
    // The mask keeps the bits of the style that choose the icon, whatever buttons are set beside
    // them.
    EXPECT_EQ(boxes[0].style & 0xF0, 16) << "the critical icon";
    // The failed click leaves the current folder selected.
    EXPECT_EQ(tree->SelectedItem(), tree->node(folder));
    w->close();
}

// A folder nested nine levels below the browser's start, the browser at
// 700 × 500: the tree steps 16 pixels a level, its column is as wide as the
// widest name shown and scrolls sideways, so the deepest folder's name is
// brought into view whole and taken by a click; an open folder and a closed
// one show different pictures.
TEST(PartsBrowser, AFolderNineLevelsDeepComesIntoViewWhole)
{
    Editor e;
    std::filesystem::path deep = e.dir.path;
    for (int level = 1; level <= 9; ++level)
        deep /= "部品フォルダ第" + std::to_string(level) + "階層";
    std::filesystem::create_directories(deep);
    // Gives the ninth folder a child, so the node clicked at the end is not a leaf.
    std::filesystem::create_directory(deep / "下の部品");
    cadfiles::gsClearPartsLoad();
    e.forms.frmPartsLoad(*e.root, e.dir.path.string());
    cadfilesforms::frmPartsLoad* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<cadfilesforms::frmPartsLoad*>(top); b && b->isVisible())
            w = b;
    ASSERT_NE(w, nullptr);
    w->resize(700, 500);
    // Lets the new size reach the tree before its geometry is measured.
    QCoreApplication::processEvents();
    auto* tree = child<forms::TreeView>(*w, "treeFolder");
    EXPECT_EQ(tree->indentation(), 16);

    // Down the levels as the user opens them, each by its expand mark.
    std::string key = forms::cDTree::canonicalPath(e.dir.path.string());
    std::filesystem::path at = e.dir.path;
    forms::TreeNode* node = tree->node(key);
    ASSERT_NE(node, nullptr);
    // Each folder is opened before the one inside it is looked up by its key, so node always holds
    // the folder reached so far and ends at the ninth.
    for (int level = 1; level <= 9; ++level) {
        node->setExpanded(true);
        at /= "部品フォルダ第" + std::to_string(level) + "階層";
        key = forms::cDTree::canonicalPath(at.string());
        node = tree->node(key);
        ASSERT_NE(node, nullptr) << level;
    }
    QCoreApplication::processEvents();
    const QRect view = tree->viewport()->rect();
    // Where a node's name ends, in viewport coordinates: the left edge of its item plus the icon
    // and the width of the text. A value above the viewport's width means that the name is cut
    // off.
    const auto ends = [&](forms::TreeNode* n) {
        const QRect r = tree->visualItemRect(n);
        return r.x() + tree->iconSize().width() + tree->fontMetrics().horizontalAdvance(n->text(0));
    };
    // Guards the test itself: if the name already fitted, the scrolling below would prove nothing.
    ASSERT_GT(ends(node), view.width()) << "the deepest name lies past the tree's right edge";
    QScrollBar* across = tree->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0) << "the tree scrolls sideways";
    tree->scrollToItem(node);
    // Moves the name's end to 4 pixels inside the right edge. With a view of 200, a name ending at
    // 330 and the bar at 50, the bar goes to 184: 134 further, so the name ends at 196.
    across->setValue(across->value() + ends(node) - view.width() + 4);
    QCoreApplication::processEvents();
    const QRect place = tree->visualItemRect(node);
    // Together with the next check: neither the start nor the end of the item's name is cut off.
    EXPECT_GE(place.x(), 0);
    EXPECT_LE(ends(node), view.width()) << "the name shows whole";
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, place.topLeft() + QPoint(4, place.height() / 2));
    EXPECT_EQ(tree->SelectedItem(), node);
    // The box shows the folder without the slash that ends the tree's key.
    EXPECT_EQ(child<QLineEdit>(*w, "txtFolder")->text().toStdString() + "/", key);

    // The chosen folder shows the open picture, the folder above it the
    // closed one.
    const auto picture = [](forms::TreeNode* n) { return n->icon(0).pixmap(16, 16).toImage(); };
    EXPECT_NE(picture(node), picture(node->Parent()));
    // A missing icon would also differ from the open picture, so the closed one must be there.
    EXPECT_FALSE(picture(node->Parent()).isNull());
    w->close();
}
