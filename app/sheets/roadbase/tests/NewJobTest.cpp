// A new job made as the user makes it, with the program's own job files
// behind the main window: the job dialog, the choice of sheets, the
// confirmation and the job information. Afterwards the data file holds the
// project, the job, its tree and the chosen sheets' records, and the new
// general list's printed footer names the own company of the data file.

#include "forms/testing/MenuClicks.h"
#include "sheets/family/testing/NewJobFixture.h"
#include "sheets/roadbase/A010/rptA010.h"
#include "sheets/roadbase/RoadbaseSheets.h"

using namespace sheettest;

namespace {

class NewJob : public NewJobFixture
{
protected:
    void registerGroups() override
    {
        roadbase::registerSheets();
    }
};

TEST_F(NewJob, WizardCreatesTheJobItsTreeAndItsSheetsRecords)
{
    std::vector<std::string> shown;
    QString kojiTitle;
    std::map<std::string, std::function<void(QDialog&)>> steps = {
        {"frmFileNewOneself",
         [](QDialog& d) {
             child<QLineEdit>(d, "txtJigyou")->setText(QStringLiteral("農道事業"));
             child<QLineEdit>(d, "txtKouji")->setText(QStringLiteral("農道整備工事"));
             child<QPushButton>(d, "cmdOK")->click();
         }},
        {"frmSelectReport",
         [](QDialog& d) {
             auto* combo = child<QComboBox>(d, "cmbBukyoku");
             combo->setCurrentIndex(0);
             emit combo->activated(0);
             auto& tree = *child<shell::TreeView>(d, "treReportTree");
             tick(tree, "A010");
             tick(tree, "A020");
             child<QPushButton>(d, "cmdOK")->click();
         }},
        {"frmConfirmationReport", [](QDialog& d) { child<QPushButton>(d, "cmdOK")->click(); }},
        {"frmKojiMNT",
         [&kojiTitle](QDialog& d) {
             kojiTitle = d.windowTitle();
             child<QPushButton>(d, "cmd_Ok")->click();
         }},
    };
    prompter.answer(forms::vbYes); // "…を作成します。"
    {
        shell::ModalDriverScope scope([&](QDialog& d) {
            const std::string name = d.objectName().toStdString();
            shown.push_back(name);
            if (auto step = steps.find(name); step != steps.end())
                step->second(d);
            if (d.isVisible())
                d.close();
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>("mnuFileNew")));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"frmFileNewOneself", "frmSelectReport",
                                               "frmConfirmationReport", "frmKojiMNT"}));
    EXPECT_EQ(kojiTitle, QStringLiteral("工事情報入力")) << "a new job's information is entered";

    const std::string job = std::to_string(Mod_Main::gConRecNo);
    EXPECT_EQ(Mod_Main::gConName, "農道整備工事") << "the new job is the open one";
    EXPECT_EQ(
        rows("SELECT ENT_NAME FROM T事業 WHERE ENT_RECNO = " + std::to_string(Mod_Main::gEntRecNo)),
        "農道事業");
    EXPECT_EQ(rows("SELECT 工事名称 || '|' || 発注先区分 FROM T工事 WHERE CON_RECNO = " + job),
              "農道整備工事|1");
    EXPECT_EQ(rows("SELECT RTRIM(TREE_KEY) FROM Tレポートツリー WHERE 工事番号 = " + job +
                   " ORDER BY TREE_KEY"),
              "A000,A010,A020,ROOT");
    const std::string a020 = rows("SELECT 管理番号 FROM Tレポートツリー WHERE 工事番号 = " + job +
                                  " AND TREE_KEY = 'A020'");
    EXPECT_NE(rows("SELECT COUNT(*) FROM T路盤工_砂利_BODY WHERE 管理番号 = " + a020), "0");
    EXPECT_EQ(window->reportTree()->node("ROOT")->Text(), "農道整備工事");
    EXPECT_EQ(prompter.unanswered(), 0);

    // The job-information command edits the open job.
    kojiTitle.clear();
    {
        shell::ModalDriverScope scope([&](QDialog& d) {
            if (d.objectName() == QLatin1String("frmKojiMNT"))
                kojiTitle = d.windowTitle();
            d.close();
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>("mnuFileProperties")));
    }
    EXPECT_EQ(kojiTitle, QStringLiteral("工事情報編集"));

    // The general list's footer reads the own company from the data file.
    const std::string a010 = rows("SELECT 管理番号 FROM Tレポートツリー WHERE 工事番号 = " + job +
                                  " AND TREE_KEY = 'A010'");
    rptA010 report;
    const QString pdf = writePdf(report, std::stol(a010), 1, "new-job");
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("株式会社テスト's建設")));
}

} // namespace
