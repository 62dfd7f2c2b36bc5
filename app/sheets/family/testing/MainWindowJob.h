#pragma once

// A job behind the real main window for a sheet group's end-to-end tests:
// the data-file fixture with its own folders, the jobs bridge and a PDF file
// printer, job 1 of enterprise 1 whose report tree holds the given nodes,
// and opening a sheet from the tree as a user clicks it.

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
#include "shell/TreeView.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"

#include <QApplication>
#include <QMdiSubWindow>

#include <initializer_list>
#include <memory>
#include <string>

namespace sheettest {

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
        emit window->reportTree()->itemClicked(node, 0);
        QApplication::processEvents();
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

    shell::ReportListNodes nodes;
    std::unique_ptr<frmMain> window;
};

} // namespace sheettest
