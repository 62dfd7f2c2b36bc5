// A new job with the sewer and manhole sheets made as the user makes it,
// through the job wizard; afterwards every sheet's entry form opens on the
// records the wizard created.

#include "forms/testing/MenuClicks.h"
#include "sheets/family/testing/NewJobFixture.h"
#include "sheets/manhole/ManholeSheets.h"
#include "sheets/sewer/SewerSheets.h"

using namespace sheettest;

namespace {

// Runs the job wizard from the menu with the sewer and manhole sheets registered, then opens the
// entry form of each sheet that was ticked. The wizard's dialogs are modal, so the test keeps a
// step for each under its object name, and a driver runs it when the dialog comes up. Afterwards
// the tree table gives the sheet and branch numbers with which the records are checked and the
// forms opened.
class SewerNewJob : public NewJobFixture
{
protected:
    void registerGroups() override
    {
        sewer::registerSheets();
        manhole::registerSheets();
    }
};

TEST_F(SewerNewJob, WizardCreatesTheSewerSheetsAndEveryFormOpens)
{
    std::map<std::string, std::function<void(QDialog&)>> steps = {
        {"frmFileNewOneself",
         [](QDialog& d) {
             child<QLineEdit>(d, "txtJigyou")->setText(QStringLiteral("下水道事業"));
             child<QLineEdit>(d, "txtKouji")->setText(QStringLiteral("汚水管布設工事"));
             child<QPushButton>(d, "cmdOK")->click();
         }},
        {"frmSelectReport",
         [](QDialog& d) {
             auto* combo = child<QComboBox>(d, "cmbBukyoku");
             combo->setCurrentIndex(0);
             // Emitted by hand as a user's choice would be; setCurrentIndex does not emit
             // activated.
             emit combo->activated(0);
             auto& tree = *child<shell::TreeView>(d, "treReportTree");
             // The two A300 branches are ticked and not the folder above them, yet the folder gets
             // a tree row too.
             for (const char* key : {"A300-001", "A300-002", "A310", "A320", "A330"})
                 tick(tree, key);
             child<QPushButton>(d, "cmdOK")->click();
         }},
        {"frmConfirmationReport", [](QDialog& d) { child<QPushButton>(d, "cmdOK")->click(); }},
        {"frmKojiMNT", [](QDialog& d) { child<QPushButton>(d, "cmd_Ok")->click(); }},
    };
    // Set before the menu is chosen, since the wizard runs within that call.
    prompter.answer(forms::vbYes);
    {
        shell::ModalDriverScope scope([&](QDialog& d) {
            if (auto step = steps.find(d.objectName().toStdString()); step != steps.end())
                step->second(d);
            // A dialog still open after its step, or one that has no step, is closed so that the
            // menu call can return.
            if (d.isVisible())
                d.close();
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>("mnuFileNew")));
    }
    const std::string job = std::to_string(Mod_Main::gConRecNo);
    EXPECT_EQ(rows("SELECT RTRIM(TREE_KEY) FROM Tレポートツリー WHERE 工事番号 = " + job +
                   " AND 様式番号 > 0 ORDER BY TREE_KEY"),
              "A300,A300-001,A300-002,A310,A320,A330") << "A300 is a folder of its two branches";
    // Branch 1 keeps its rows in the normal-control tables, branch 2 in the
    // pipe-mouth tables.
    struct Sheet
    {
        const char* key;
        const char* table;
        const char* form;
    };
    // A300-001 uses the table and form named for A250, while A300-002 has its own.
    const Sheet sheets[] = {{"A300-001", "T管渠_BODY1", "frmA250"},
                            {"A300-002", "T管渠管口_BODY1", "frmA300"},
                            {"A310", "T人孔_BODY", "frmA310"},
                            {"A320", "T取付管施工_BODY", "frmA320"},
                            {"A330", "T塩化ビニル_BODY", "frmA330"}};
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.key);
        const std::string row = rows("SELECT 管理番号 || '|' || 様式枝番号 FROM Tレポートツリー "
                                     "WHERE 工事番号 = " + job + " AND RTRIM(TREE_KEY) = '" +
                                     s.key + "'");
        const long sysId = std::stol(row.substr(0, row.find('|')));
        const long eda = std::stol(row.substr(row.find('|') + 1));
        EXPECT_EQ(rows(std::string("SELECT COUNT(*) > 0 FROM ") + s.table +
                       " WHERE 管理番号 = " + std::to_string(sysId)),
                  "1");
        // Both A300 branches shorten to the same code "A300", so it is the branch number in eda
        // that leads to frmA250 or frmA300.
        const std::string code = std::string(s.key).substr(0, 4);
        Mod_SelectObject::gfSelectObject(Mod_SelectObject::soNewForm, code, sysId, 1, eda, "");
        ASSERT_TRUE(Mod_SelectObject::gCurForm);
        long a = sysId, p = 1, e = eda;
        EXPECT_EQ(Mod_SelectObject::gCurForm->gfFormShow(a, p, e), 0);
        EXPECT_EQ(Mod_SelectObject::gCurForm->form()->objectName().toStdString(), s.form);
        // Unloaded before the pointer lets go of the form, so the next sheet starts with none
        // open.
        Mod_SelectObject::gCurForm->Form_Unload();
        Mod_SelectObject::gCurForm.reset();
    }
    EXPECT_EQ(prompter.unanswered(), 0);
}

} // namespace
