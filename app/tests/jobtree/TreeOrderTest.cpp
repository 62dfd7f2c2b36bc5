// The job tree of the running program, offscreen: a job shows its sheets in
// one order every time it opens, from the first showing after the new-job
// wizard, through opening it again, to the next start of the program.

#include "../ProgramDriver.h"

#include "core/Mod_Main.h"
#include "forms/TestApplication.h"
#include "settings/SettingStore.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

class TreeOrder : public programtest::ProgramFixture
{
protected:
    TreeOrder() : ProgramFixture("velkan-treeorder") {}
};

// The keys of the tree's nodes as the user reads them, top to bottom, with
// every folder open; each key after its parent's.
void readDown(QTreeWidgetItem& item, std::vector<std::string>& keys)
{
    keys.push_back(static_cast<forms::TreeNode&>(item).Key());
    for (int i = 0; i < item.childCount(); ++i)
        readDown(*item.child(i), keys);
}

std::vector<std::string> shownOrder(frmMain& window)
{
    std::vector<std::string> keys;
    QTreeWidget& tree = *window.reportTree();
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        readDown(*tree.topLevelItem(i), keys);
    return keys;
}

// The sheet type of a key's code: A010 is 1, B010 is 41, the checklist 0.
long typeOf(const std::string& key)
{
    if (key.size() < 4 || (key[0] != 'A' && key[0] != 'B'))
        return -1;
    const long n = std::stol(key.substr(1, 3)) / 10;
    return key[0] == 'B' ? n + 40 : n;
}

} // namespace

// The new job showed its sheets in the order they were picked in (舗装工事
// 品質管理総括表 after 舗装・路盤工's 路床); opened again, in the order the
// job's rows are read in, by sheet type (after 各種構造物's 自由豆図). Every
// showing now gives the order of the reading: the sheet types in their
// order under the root.
TEST_F(TreeOrder, AJobShowsItsSheetsInOneOrderEveryTimeItOpens)
{
    showWindow();
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("順序事業"), QStringLiteral("順序工事"),
                                 [](const std::string&) { return true; }, chosen);
    ASSERT_TRUE(chosen.count("A170"));
    ASSERT_TRUE(chosen.count("A390-001"));
    const std::vector<std::string> made = shownOrder(*window);
    ASSERT_GT(made.size(), 30u);
    // Under the root, the sheet types rise.
    std::vector<long> types;
    QTreeWidgetItem* root = window->reportTree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    std::string under;
    for (int i = 0; i < root->childCount(); ++i) {
        const std::string key = static_cast<forms::TreeNode*>(root->child(i))->Key();
        types.push_back(typeOf(key));
        under += key + " ";
    }
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end())) << under;

    const long ent = Mod_Main::gEntRecNo, con = Mod_Main::gConRecNo;
    programtest::openJobByMenu(*window, "順序事業", "順序工事");
    ASSERT_EQ(Mod_Main::gConRecNo, con);
    EXPECT_EQ(shownOrder(*window), made) << "opened again";

    programtest::closeProgram(window, prompter);
    settings::SaveSetting("velkan", "Settings", "EnterpriseRecNo", std::to_string(ent));
    settings::SaveSetting("velkan", "Settings", "ConstructionRecNo", std::to_string(con));
    ASSERT_NO_FATAL_FAILURE(programtest::startProgram(prog, window));
    showWindow();
    ASSERT_EQ(Mod_Main::gConRecNo, con);
    EXPECT_EQ(shownOrder(*window), made) << "at the next start";
}
