#pragma once

// A job behind the real main window for a sheet group's end-to-end tests:
// the data-file fixture with its own folders, the jobs bridge and a PDF file
// printer, job 1 of enterprise 1 whose report tree holds the given nodes,
// and opening a sheet from the tree as a user clicks it.

#include "forms/testing/ItemClicks.h"
#include "core/Mod_Main.h"
#include "jobs/JobsHost.h"
#include "jobs/modReportTreeRec.h"
#include "report/ReportPrinter.h"
#include "settings/Folders.h"
#include "settings/SettingStore.h"
#include "sheets/family/testing/ReportSupport.h"
#include "shell/JobServices.h"
#include "shell/JobsBridge.h"
#include "shell/Mod_SelectObject.h"
#include "shell/ReportCheckDialog.h"
#include "shell/TreeView.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"

#include <QApplication>
#include <QMdiSubWindow>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

namespace sheettest {

// The shown sheet printed through the main window's PDF output to
// `dir`/`name`.PDF, which qpdf accepts; the typed signs of its text, and
// with `pages` its page count.
inline QString printShownSheet(frmMain& window, const std::filesystem::path& dir,
                               const std::string& name, int* pages = nullptr)
{
    Mod_Reports::gPdfFilePath = (dir / name).string();
    window.msReportOutput(shell::omPdf);
    const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
    EXPECT_TRUE(QFile::exists(pdf)) << name;
    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    if (pages) {
        const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {pdf}).out);
        const auto at = info.indexOf(QStringLiteral("Pages:"));
        *pages = at < 0 ? 0 : info.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    }
    return typedSigns(pdfText(pdf));
}

// The File menu's bulk output of sheet `key`, as it runs beside an open
// form (the sheet's own report from its stored records), to
// `dir`/`name`.PDF; the file's path.
inline QString bulkPrintSheet(const std::string& key, const std::filesystem::path& dir,
                              const std::string& name)
{
    Mod_Reports::gPdfFilePath = (dir / name).string();
    try {
        shell::outputSheet(key, shell::omPdf);
    } catch (const std::exception& e) {
        ADD_FAILURE() << key << ": " << e.what();
    }
    const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
    EXPECT_TRUE(QFile::exists(pdf)) << key;
    return pdf;
}

// One node of the job's report tree.
struct TreeNodeSpec
{
    const char* parent;
    const char* key;
    const char* text;
    short image;
    long formNo;
    long branch = 0;
    const char* mamezu = "";
};

class MainWindowJob : public ReportData
{
protected:
    // Call from SetUp after ReportData::SetUp and the group's registration.
    void setUpJob(std::initializer_list<TreeNodeSpec> tree)
    {
        settings::setFolders({(dir / "user").string(), (dir / "system").string()});
        shell::installJobsBridge();
        report::setPrinterOverride(report::PrinterOverride{
            {QStringLiteral("PDF")}, QStringLiteral("PDF"), QString::fromStdString((dir / "printed.pdf").string())});
        exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '農道事業')");
        Mod_Main::gEntRecNo = 1;
        Mod_Main::gConRecNo = 1;
        Mod_Main::gBukyokuCode = 1;
        mod_ReportTree::msClearReportList();
        for (const TreeNodeSpec& spec : tree) {
            const int i = nodes.newNode();
            JobsHost::TreeNodeData n;
            n.TREE_PARENT = spec.parent;
            n.TREE_KEY = spec.key;
            n.TREE_TEXT = spec.text;
            n.TREE_IMAGE = spec.image;
            n.TREE_TAG = 1;
            n.様式番号 = spec.formNo;
            n.様式枝番号 = spec.branch;
            n.ページ番号 = 1;
            n.豆図番号 = spec.mamezu;
            nodes.set(i, n);
        }
        ASSERT_EQ(modReportTreeRec::gfNewReportTree(), 0);
        mod_ReportTree::msClearReportList();
        settings::SaveSetting("velkan", "Settings", "EnterpriseRecNo", "1");
        settings::SaveSetting("velkan", "Settings", "ConstructionRecNo", "1");
    }
    void TearDown() override
    {
        window.reset();
        Mod_SelectObject::gCurForm.reset();
        Mod_SelectObject::gCurReport.reset();
        shell::setJobServices(nullptr);
        JobsHost::setJobNodeList(nullptr);
        JobsHost::setSheetRecords(nullptr);
        report::setPrinterOverride(std::nullopt);
        settings::setFolders({});
        mod_ReportTree::msClearReportList();
        ReportData::TearDown();
    }
    // Clicks the tree node; with `quiet`, any message on the way fails.
    void open(const std::string& key, const char* formName, bool quiet = true)
    {
        shell::TreeNode* node = window->reportTree()->node(key);
        ASSERT_NE(node, nullptr) << key;
        ASSERT_TRUE(formstest::clickItem(*window->reportTree(), node)) << key;
        if (quiet)
            for (const auto& q : prompter.questions())
                ADD_FAILURE() << "message: " << q.title << " / " << q.text;
        ASSERT_NE(shownForm(), nullptr) << key;
        EXPECT_EQ(shownForm()->objectName(), QString::fromUtf8(formName));
    }
    QWidget* shownForm() const
    {
        QMdiSubWindow* w = window->currentFormWindow();
        return w && w->isVisible() ? w->widget() : nullptr;
    }
    QString pdfOf(const std::string& name) { return printShownSheet(*window, dir, name); }

    shell::ReportListNodes nodes;
    std::unique_ptr<frmMain> window;
};

} // namespace sheettest
