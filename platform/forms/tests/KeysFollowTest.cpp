// The lists and trees of the dialogs follow the keys as they follow a click:
// an entry reached with a key is the chosen one, highlighted, and raises
// the click; the folder picker returns the folder it shows highlighted.

#include "forms/ListBox.h"
#include "forms/MsgBox.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "forms/TreeView.h"
#include "forms/cDTree.h"
#include "forms/frmSelectFolder.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QApplication& app = forms::testApplication();

// The keys of the table and where each leaves the cursor of five entries
// after the first was chosen.
struct KeyMove
{
    const char* name;
    std::vector<Qt::Key> keys;
    int entry; // 0-based entry that ends chosen
};

const KeyMove kMoves[] = {
    // Down moved the cursor but left the click's handling on the first entry.
    {"Down", {Qt::Key_Down}, 1},
    // End reached the last entry without raising its click.
    {"End", {Qt::Key_End}, 4},
    // Home after End: the last entry stayed chosen.
    {"EndThenHome", {Qt::Key_End, Qt::Key_Home}, 0},
    // Up from the end: the handling lagged one entry behind.
    {"EndThenUp", {Qt::Key_End, Qt::Key_Up}, 3},
    // Page Down went to the end unseen by the form.
    {"PageDown", {Qt::Key_PageDown}, 4},
};

class ListKeys : public testing::TestWithParam<KeyMove>
{};

TEST_P(ListKeys, AnEntryReachedByKeyIsChosenAndClicked)
{
    forms::ListBox list;
    list.addItems({"一", "二", "三", "四", "五"});
    std::vector<QString> clicked;
    QObject::connect(&list, &forms::ListBox::Click,
                     [&](QListWidgetItem* item) { clicked.push_back(item->text()); });
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(0)).center());
    list.setFocus();
    for (Qt::Key k : GetParam().keys)
        QTest::keyClick(QApplication::focusWidget(), k);
    const QString want = list.item(GetParam().entry)->text();
    ASSERT_FALSE(clicked.empty());
    EXPECT_EQ(clicked.back(), want);
    ASSERT_NE(list.currentItem(), nullptr);
    EXPECT_EQ(list.currentItem()->text(), want);
    EXPECT_TRUE(list.currentItem()->isSelected());
}

TEST_P(ListKeys, ANodeReachedByKeyRaisesNodeClick)
{
    forms::TreeView tree;
    for (int i = 0; i < 5; ++i)
        tree.Add({}, 0, "K" + std::to_string(i), "節" + std::to_string(i));
    std::vector<std::string> clicked;
    QObject::connect(&tree, &forms::TreeView::NodeClick,
                     [&](forms::TreeNode* n) { clicked.push_back(n->Key()); });
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    tree.setSelectedItem(tree.node("K0"));
    tree.setFocus();
    for (Qt::Key k : GetParam().keys)
        QTest::keyClick(QApplication::focusWidget(), k);
    const std::string want = "K" + std::to_string(GetParam().entry);
    ASSERT_FALSE(clicked.empty());
    EXPECT_EQ(clicked.back(), want);
    EXPECT_EQ(tree.SelectedItem()->Key(), want);
    EXPECT_FALSE(tree.movingByKey());
}

INSTANTIATE_TEST_SUITE_P(Keys, ListKeys, testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

// A key that moves nothing (Home on the first entry) raises no click.
TEST(ListKeysStill, AKeyThatMovesNothingRaisesNoClick)
{
    forms::ListBox list;
    list.addItems({"一", "二"});
    int clicks = 0;
    QObject::connect(&list, &forms::ListBox::Click, [&] { ++clicks; });
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.setCurrentRow(0);
    list.setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    EXPECT_EQ(clicks, 0);
}

// A list where nothing is chosen yet: the focus puts the cursor on the first
// entry and chooses nothing; a key then chooses from there.
TEST(ListKeysStill, FromTheFocusCursorTheKeysChoose)
{
    const struct
    {
        QStringList entries;
        Qt::Key key;
        const char* chosen;
    } rows[] = {
        {{"一", "二", "三"}, Qt::Key_Down, "二"},
        {{"一", "二", "三"}, Qt::Key_End, "三"},
        // Home on the cursor's own entry moved nothing and chose nothing.
        {{"一", "二", "三"}, Qt::Key_Home, "一"},
        // A list of one entry could not be chosen by the keys at all.
        {{"一"}, Qt::Key_Down, "一"},
    };
    for (const auto& row : rows) {
        forms::ListBox list;
        list.addItems(row.entries);
        QString clicked;
        QObject::connect(&list, &forms::ListBox::Click,
                         [&](QListWidgetItem* item) { clicked = item->text(); });
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        list.setFocus();
        EXPECT_TRUE(list.selectedItems().isEmpty());
        QTest::keyClick(QApplication::focusWidget(), row.key);
        EXPECT_EQ(clicked.toStdString(), row.chosen);
        EXPECT_TRUE(list.currentItem() && list.currentItem()->isSelected());
    }
}

// A tick given with the space key in a tree of ticks ends as a click does:
// the tick is reported and the release follows, where the forms settle the
// ticks of the folders.
TEST(TreeKeys, ASpaceTickEndsAsAClick)
{
    forms::TreeView tree;
    tree.setCheckBoxes(true);
    tree.Add({}, 0, "R", "根");
    tree.Add("R", forms::TreeView::tvwChild, "S", "葉");
    tree.node("R")->setExpanded(true);
    std::vector<std::string> seen;
    QObject::connect(&tree, &forms::TreeView::NodeCheck,
                     [&](forms::TreeNode* n) { seen.push_back("check " + n->Key()); });
    QObject::connect(&tree, &forms::TreeView::MouseUp,
                     [&](Qt::MouseButton b, const QPoint&) { seen.push_back(b == Qt::LeftButton ? "up" : "other"); });
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    tree.setSelectedItem(tree.node("R"));
    tree.setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    seen.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(tree.node("S")->Checked());
    // The release never came: the folders kept their ticks as before.
    EXPECT_EQ(seen, (std::vector<std::string>{"check S", "up"}));
}

// The folder picker over a private folder tree root/a, root/b, root/c.
class PickerKeys : public testing::Test
{
protected:
    QTemporaryDir dir;
    std::string root;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"a", "b", "c"})
            ASSERT_TRUE(QDir(dir.path()).mkdir(name));
        root = forms::cDTree::canonicalPath(dir.path().toStdString());
    }
    forms::TreeView& tree(forms::frmSelectFolder& picker)
    {
        return *picker.findChild<forms::TreeView*>("treFolder");
    }
    // Opens the picker at `start`, gives the tree the focus, presses the
    // keys and OK; what the picker returns.
    std::string pick(const std::string& start, const std::vector<Qt::Key>& keys)
    {
        forms::frmSelectFolder picker;
        EXPECT_EQ(picker.prepare(start, "選択", false, root), 0);
        picker.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&picker));
        tree(picker).setFocus();
        for (Qt::Key k : keys)
            QTest::keyClick(QApplication::focusWidget(), k);
        const std::string highlighted = tree(picker).SelectedItem()->Key();
        EXPECT_EQ(picker.findChild<QLineEdit*>("txtFolder")->text().toStdString(),
                  forms::frmSelectFolder::folderBoxText(highlighted));
        picker.findChild<QPushButton*>("cmdOK")->click();
        EXPECT_EQ(forms::frmSelectFolder::gstrPath, highlighted);
        return forms::frmSelectFolder::gstrPath;
    }
};

TEST_F(PickerKeys, OKReturnsTheFolderHighlightedByTheKeys)
{
    // The start folder is open with its three folders below it.
    // Down from the start: OK returned the start folder, not the one shown.
    EXPECT_EQ(pick(root, {Qt::Key_Down}), root + "a/");
    // Two downs and an up: the cursor's folder, b.
    EXPECT_EQ(pick(root, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}), root + "b/");
    // Up from a folder to the one above it.
    EXPECT_EQ(pick(root + "c", {Qt::Key_Up, Qt::Key_Up}), root + "a/");
}

// The tree that gets the focus shows the current folder highlighted, so the
// keys go on from the folder OK would return.
TEST_F(PickerKeys, TheTreeGettingTheFocusHighlightsTheCurrentFolder)
{
    forms::frmSelectFolder picker;
    ASSERT_EQ(picker.prepare(root + "b", "選択", false, root), 0);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    auto* box = picker.findChild<QLineEdit*>("txtFolder");
    box->setFocus();
    // Highlight moved away by the program, not by the user.
    tree(picker).setCurrentItem(tree(picker).node(root + "a/"));
    tree(picker).setFocus();
    EXPECT_EQ(tree(picker).SelectedItem()->Key(), root + "b/");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(tree(picker).SelectedItem()->Key(), root + "c/");
    EXPECT_EQ(picker.tree().path(), root + "c/");
}

// Enter in the picker's tree chooses the folder shown: making a folder was
// the picker's default button. A new folder is made where the picker shows;
// one that cannot be read, reached with the keys past a readable one, is
// refused with the words for it (the folder was made in the readable one,
// without a word), and so is a name the system refuses, with its cause.
TEST_F(PickerKeys, EnterChoosesAndANewFolderIsMadeWhereThePickerShows)
{
    forms::ScriptedPrompter prompts;
    forms::PrompterScope scope{prompts};
    {
        forms::frmSelectFolder picker;
        ASSERT_EQ(picker.prepare(root, "選択", true, root), 0);
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        tree(picker).setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(prompts.questions().empty()) << prompts.questions().front().text;
        EXPECT_EQ(forms::frmSelectFolder::gstrPath, root + "a/");
        EXPECT_FALSE(picker.isVisible());
    }
    forms::frmSelectFolder picker;
    ASSERT_EQ(picker.prepare(root, "選択", true, root), 0);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // c is listed, then gone: no folder to read.
    ASSERT_TRUE(QDir(dir.path()).rmdir("c"));
    tree(picker).setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(tree(picker).SelectedItem()->Key(), root + "c/");
    auto* md = picker.findChild<QPushButton*>("cmdMD");
    md->click();
    ASSERT_EQ(prompts.questions().size(), 1u);
    EXPECT_EQ(prompts.questions()[0].kind, forms::ScriptedPrompter::Kind::Message);
    EXPECT_EQ(prompts.questions()[0].text, "メディアの準備が出来ていないか、又は不正なフォルダです。");
    EXPECT_EQ(QDir(dir.path() + "/b").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
    EXPECT_EQ(tree(picker).SelectedItem()->Key(), root + "b/");
    // Where the picker shows now (b), the folder is made.
    prompts.answerInput(std::string("新規"));
    md->click();
    EXPECT_TRUE(QDir(dir.path() + "/b/新規").exists());
    EXPECT_EQ(picker.tree().path(), root + "b/新規/");
    // A name longer than the system takes: its cause.
    prompts.clear();
    prompts.answerInput(std::string(300, 'x'));
    md->click();
    ASSERT_NE(prompts.last(), nullptr);
    EXPECT_NE(prompts.last()->text.find("ファイル名が長すぎます"), std::string::npos) << prompts.last()->text;
    picker.close();
}

// A folder that vanished after it was listed cannot be expanded: the run-time's
// words and number under the program's title with the critical icon; the node
// closes again and the folder highlighted before stays highlighted.
TEST_F(PickerKeys, AFolderThatCannotBeReadIsToldAndClosedOnExpand)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("a/inner"));
    forms::ScriptedPrompter prompts;
    forms::PrompterScope scope{prompts};
    forms::frmSelectFolder picker;
    ASSERT_EQ(picker.prepare(root + "b", "選択", false, root), 0);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    forms::TreeNode* a = tree(picker).node(root + "a/");
    ASSERT_NE(a, nullptr);
    ASSERT_GT(a->childCount(), 0) << "a shows its expand mark";
    ASSERT_TRUE(QDir(dir.path() + "/a").removeRecursively());
    a->setExpanded(true);
    QApplication::processEvents();
    ASSERT_EQ(prompts.questions().size(), 1u);
    EXPECT_EQ(prompts.questions()[0].text, "Path not found: &H4C");
    EXPECT_EQ(prompts.questions()[0].style & 0x70, forms::vbCritical);
    EXPECT_EQ(prompts.questions()[0].title, forms::applicationTitle());
    EXPECT_FALSE(a->isExpanded());
    EXPECT_EQ(tree(picker).SelectedItem()->Key(), root + "b/");
}

} // namespace
