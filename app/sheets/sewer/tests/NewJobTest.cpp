// A new job with the sewer and manhole sheets made as the user makes it,
// through the job wizard; afterwards every sheet's entry form opens on the
// records the wizard created.

#include "sheets/family/testing/ReportSupport.h"
#include "core/Mod_Main.h"
#include "forms/ScriptedPrompter.h"
#include "report/ReportPrinter.h"
#include "settings/Folders.h"
#include "sheets/manhole/ManholeSheets.h"
#include "sheets/sewer/SewerSheets.h"
#include "shell/JobServices.h"
#include "shell/JobsBridge.h"
#include "shell/Mod_Reports.h"
#include "shell/Mod_SelectObject.h"
#include "shell/ModalRunner.h"
#include "shell/TreeView.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <map>

using namespace sheettest;

namespace {

// The submission checklist is not among these sheets; every job has one, so
// a stand-in creates its (empty) records.
class NoRecords : public shell::ISheetData
{
public:
    long gfCreateSheet(long, long, long, const std::string&) override { return 0; }
    long gfDeleteSheet(long, long, long) override { return 0; }
    long gfAddPage(long, long, long, const std::string&) override { return 0; }
    long gfDeletePage(long, long, long) override { return 0; }
};

template <class W> W* child(QDialog& d, const char* name)
{
    W* w = d.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void tick(shell::TreeView& tree, const std::string& key)
{
    ASSERT_NE(tree.node(key), nullptr) << key;
    tree.node(key)->setCheckState(0, Qt::Checked);
    emit tree.MouseUp(Qt::LeftButton, {});
}

class NewJob : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        // The data file's own company, read by the footer itself.
        Mod_Reports::setCompanyReader({});
        exec("UPDATE MT会社 SET 請負者商号 = '株式会社テスト''s建設' WHERE 請負者コード = 0");
        fs::copy_file(fs::path(VELKAN_BINARY_DIR) / "velkan" / "DATA" / "sorahei.mdb",
                      dir / "sorahei.mdb");
        Mod_Main::gPhotoLinked = false;
        Mod_Main::gPhotoDBPath = dir.string() + "/";
        Mod_Main::gPhotoDBFile = "sorahei.mdb";
        Mod_Main::gTempPath = dir.string();
        Mod_Main::gEntRecNo = Mod_Main::gConRecNo = -1;
        settings::setFolders({(dir / "user").string(), (dir / "system").string()});
        report::setPrinterOverride(
            report::PrinterOverride{{QStringLiteral("PDF")},
                                    QStringLiteral("PDF"),
                                    QString::fromStdString((dir / "printed.pdf").string())});
        shell::installJobsBridge();
        sewer::registerSheets();
        manhole::registerSheets();
        Mod_SelectObject::SheetParts checklist;
        checklist.data = std::make_shared<NoRecords>();
        Mod_SelectObject::registerSheet("A000", checklist);
        window = std::make_unique<frmMain>();
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        Mod_SelectObject::gCurForm.reset();
        Mod_SelectObject::gCurReport.reset();
        Mod_SelectObject::unregisterSheet("A000");
        shell::setJobServices(nullptr);
        JobsHost::setJobNodeList(nullptr);
        JobsHost::setSheetRecords(nullptr);
        report::setPrinterOverride(std::nullopt);
        settings::setFolders({});
        Mod_Main::gEntRecNo = Mod_Main::gConRecNo = -1;
        ReportData::TearDown();
    }

    std::unique_ptr<frmMain> window;
};

TEST_F(NewJob, WizardCreatesTheSewerSheetsAndEveryFormOpens)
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
             emit combo->activated(0);
             auto& tree = *child<shell::TreeView>(d, "treReportTree");
             for (const char* key : {"A300-001", "A300-002", "A310", "A330"})
                 tick(tree, key);
             child<QPushButton>(d, "cmdOK")->click();
         }},
        {"frmConfirmationReport", [](QDialog& d) { child<QPushButton>(d, "cmdOK")->click(); }},
        {"frmKojiMNT", [](QDialog& d) { child<QPushButton>(d, "cmd_Ok")->click(); }},
    };
    prompter.answer(forms::vbYes);
    {
        shell::ModalDriverScope scope([&](QDialog& d) {
            if (auto step = steps.find(d.objectName().toStdString()); step != steps.end())
                step->second(d);
            if (d.isVisible())
                d.close();
        });
        window->findChild<QAction*>("mnuFileNew")->trigger();
    }
    const std::string job = std::to_string(Mod_Main::gConRecNo);
    EXPECT_EQ(rows("SELECT RTRIM(TREE_KEY) FROM Tレポートツリー WHERE 工事番号 = " + job +
                   " AND 様式番号 > 0 ORDER BY TREE_KEY"),
              "A300,A300-001,A300-002,A310,A330") << "A300 is a folder of its two branches";
    // Branch 1 keeps its rows in the normal-control tables, branch 2 in the
    // pipe-mouth tables.
    struct Sheet
    {
        const char* key;
        const char* table;
        const char* form;
    };
    const Sheet sheets[] = {{"A300-001", "T管渠_BODY1", "frmA250"},
                            {"A300-002", "T管渠管口_BODY1", "frmA300"},
                            {"A310", "T人孔_BODY", "frmA310"},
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
        const std::string code = std::string(s.key).substr(0, 4);
        Mod_SelectObject::gfSelectObject(Mod_SelectObject::soNewForm, code, sysId, 1, eda, "");
        ASSERT_TRUE(Mod_SelectObject::gCurForm);
        long a = sysId, p = 1, e = eda;
        EXPECT_EQ(Mod_SelectObject::gCurForm->gfFormShow(a, p, e), 0);
        EXPECT_EQ(Mod_SelectObject::gCurForm->form()->objectName().toStdString(), s.form);
        Mod_SelectObject::gCurForm->Form_Unload();
        Mod_SelectObject::gCurForm.reset();
    }
    EXPECT_EQ(prompter.unanswered(), 0);
}

} // namespace
