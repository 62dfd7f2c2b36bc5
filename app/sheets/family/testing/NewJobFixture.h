#pragma once

// A new job made through the job wizard on the program's own job files
// behind the main window: the data-file fixture with the photo stand-in,
// user folders, a PDF printer, the job services and the sheets of the
// groups under test registered, and the main window shown. Dialog helpers
// find controls by name and tick catalogue entries.

#include "forms/testing/MenuClicks.h"
#include "sheets/family/testing/MainWindowJob.h"
#include "sheets/family/testing/ReportSupport.h"
#include "core/Mod_Main.h"
#include "forms/ScriptedPrompter.h"
#include "report/ReportPrinter.h"
#include "settings/Folders.h"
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
#include <QMdiSubWindow>
#include <QPushButton>
#include <functional>
#include <map>

namespace sheettest {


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

template <class W> inline W* child(QDialog& d, const char* name)
{
    W* w = d.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline void tick(shell::TreeView& tree, const std::string& key)
{
    ASSERT_NE(tree.node(key), nullptr) << key;
    tree.node(key)->setCheckState(0, Qt::Checked);
    emit tree.MouseUp(Qt::LeftButton, {});
}

// `registerGroups` registers the sheets of the groups under test.
class NewJobFixture : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        // The data file's own company, read by the footer itself.
        Mod_Reports::setCompanyReader({});
        exec("UPDATE MT会社 SET 請負者商号 = '株式会社テスト''s建設' WHERE 請負者コード = 0");
        fs::copy_file(fs::path(VELKAN_DATA_FILES) / "sorahei.mdb",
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
        registerGroups();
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

    virtual void registerGroups() = 0;

    // A new job through the wizard, named as given, with the catalogue
    // entries `pick` ticks on the first department's tree.
    void makeJobThroughWizard(const QString& business, const QString& work,
                              const std::function<void(shell::TreeView&)>& pick)
    {
        std::map<std::string, std::function<void(QDialog&)>> steps = {
            {"frmFileNewOneself",
             [&](QDialog& d) {
                 child<QLineEdit>(d, "txtJigyou")->setText(business);
                 child<QLineEdit>(d, "txtKouji")->setText(work);
                 child<QPushButton>(d, "cmdOK")->click();
             }},
            {"frmSelectReport",
             [&](QDialog& d) {
                 auto* combo = child<QComboBox>(d, "cmbBukyoku");
                 combo->setCurrentIndex(0);
                 emit combo->activated(0);
                 pick(*child<shell::TreeView>(d, "treReportTree"));
                 child<QPushButton>(d, "cmdOK")->click();
             }},
            {"frmConfirmationReport",
             [](QDialog& d) { child<QPushButton>(d, "cmdOK")->click(); }},
            {"frmKojiMNT", [](QDialog& d) { child<QPushButton>(d, "cmd_Ok")->click(); }},
        };
        prompter.answer(forms::vbYes);
        shell::ModalDriverScope scope([&](QDialog& d) {
            if (auto step = steps.find(d.objectName().toStdString()); step != steps.end())
                step->second(d);
            if (d.isVisible())
                d.close();
        });
        ASSERT_TRUE(formstest::chooseFromMenuBar(*window->menuBar(),
                                                 window->findChild<QAction*>("mnuFileNew")));
    }

    // The entry form shown in the main window's work area, or nullptr.
    QWidget* shownForm() const
    {
        QMdiSubWindow* w = window->currentFormWindow();
        return w && w->isVisible() ? w->widget() : nullptr;
    }

    // The current node's PDF written as `name`: checked by qpdf, its text
    // (typed signs) returned and its page count in `pages`.
    QString pdfOf(const std::string& name, int* pages = nullptr)
    {
        return printShownSheet(*window, dir, name, pages);
    }

    std::unique_ptr<frmMain> window;
};

} // namespace sheettest
