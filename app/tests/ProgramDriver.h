#pragma once

// The running program's main window driven as a user does: the new-job
// wizard (project and job named, the program's sheets a filter accepts
// ticked in the catalogue, each step confirmed with its OK), a click on a
// node of the job tree, and the entry form it shows.

#include "forms/testing/MenuClicks.h"
#include "forms/testing/ItemClicks.h"
#include "forms/ScriptedPrompter.h"
#include "shell/ModalRunner.h"
#include "shell/Mod_SelectObject.h"
#include "shell/TreeView.h"
#include "shell/frmMain.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "report/ActiveReport.h"
#include "shell/mod_ReportTree.h"
#include "shell/Mod_Reports.h"
#include "settings/Folders.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QPointer>
#include <QProcess>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <cstdlib>

namespace programtest {

template <class W> W* child(QWidget& d, const char* name)
{
    W* w = d.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The sheet codes the program has, as the catalogue offers them.
inline bool isProgramSheet(const std::string& key)
{
    return key.size() >= 4 && key.substr(0, 4) != "A000" &&
           Mod_SelectObject::isSheetRegistered(key.substr(0, 4));
}

// Ticks in the catalogue window `d` (frmSelectReport) the program's sheets
// that `wanted` accepts, adding their keys to `chosen`, and clicks its OK.
inline void tickSheets(QDialog& d, const std::function<bool(const std::string&)>& wanted,
                       std::set<std::string>& chosen)
{
    auto* combo = child<QComboBox>(d, "cmbBukyoku");
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    auto& tree = *child<shell::TreeView>(d, "treReportTree");
    for (shell::TreeNode* n : tree.nodes())
        if (n->Children() == 0 && isProgramSheet(n->Key()) && wanted(n->Key())) {
            chosen.insert(n->Key());
            n->setCheckState(0, Qt::Checked);
            emit tree.MouseUp(Qt::LeftButton, {});
        }
    child<QPushButton>(d, "cmdOK")->click();
}

// Runs the wizard of `window`, ticking the program's sheets that `wanted`
// accepts and adding their keys to `chosen`; `beforeOK` runs just before
// the confirmation's OK, `jobInfo` on the job information form before its OK.
inline void runNewJobWizard(frmMain& window, forms::ScriptedPrompter& prompter,
                            const QString& project, const QString& job,
                            const std::function<bool(const std::string&)>& wanted,
                            std::set<std::string>& chosen,
                            const std::function<void()>& beforeOK = {},
                            const std::function<void(QDialog&)>& jobInfo = {})
{
    std::map<std::string, std::function<void(QDialog&)>> steps = {
        {"frmFileNewOneself",
         [&](QDialog& d) {
             child<QLineEdit>(d, "txtJigyou")->setText(project);
             child<QLineEdit>(d, "txtKouji")->setText(job);
             child<QPushButton>(d, "cmdOK")->click();
         }},
        {"frmSelectReport", [&](QDialog& d) { tickSheets(d, wanted, chosen); }},
        {"frmConfirmationReport",
         [&](QDialog& d) {
             if (beforeOK)
                 beforeOK();
             child<QPushButton>(d, "cmdOK")->click();
         }},
        {"frmKojiMNT",
         [&](QDialog& d) {
             if (jobInfo)
                 jobInfo(d);
             child<QPushButton>(d, "cmd_Ok")->click();
         }},
    };
    prompter.answer(forms::vbYes); // "…を作成します。"
    shell::ModalDriverScope scope([&](QDialog& d) {
        if (auto step = steps.find(d.objectName().toStdString()); step != steps.end())
            step->second(d);
        if (d.isVisible())
            d.close();
    });
    ASSERT_TRUE(formstest::chooseFromMenuBar(*window.menuBar(),
                                             window.findChild<QAction*>("mnuFileNew")));
    QApplication::processEvents();
}

// Clicks the job tree's node of `key`.
// Opens a job by ファイル > 工事を開く, picking its project and job by name.
inline void openJobByMenu(frmMain& window, const char* project, const char* job)
{
    shell::ModalDriverScope driver([project, job](QDialog& d) {
        if (d.objectName() == QLatin1String("frmFileOpen")) {
            for (auto [list, text] : {std::pair{"lstJigyou", project}, std::pair{"lstKouji", job}}) {
                auto* l = child<QListWidget>(d, list);
                const auto items = l->findItems(QString::fromUtf8(text), Qt::MatchExactly);
                ASSERT_FALSE(items.isEmpty()) << text;
                ASSERT_TRUE(formstest::clickItem(*l, items.first())) << text;
            }
            child<QPushButton>(d, "cmdOK")->click();
        }
        if (d.isVisible())
            d.close();
    });
    ASSERT_TRUE(formstest::chooseFromMenuBar(*window.menuBar(),
                                             window.findChild<QAction*>(QStringLiteral("mnuFileOpen"))));
    QApplication::processEvents();
}

inline void clickNode(frmMain& window, const std::string& key)
{
    shell::TreeNode* node = window.reportTree()->node(key);
    ASSERT_NE(node, nullptr) << key;
    ASSERT_TRUE(formstest::clickItem(*window.reportTree(), node)) << key;
}

// The entry form the main window shows; nullptr when none.
inline QWidget* shownForm(frmMain& window)
{
    QMdiSubWindow* w = window.currentFormWindow();
    return w && w->isVisible() ? w->widget() : nullptr;
}

// Clicks the node of each of `keys` in turn and hands its entry form to
// `visit`; a sheet whose form is shown disabled (its node marked complete)
// takes no typing and is passed over.
inline void forEachSheetForm(frmMain& window, const std::set<std::string>& keys,
                             const std::function<void(const std::string& key, QWidget& form)>& visit)
{
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        clickNode(window, key);
        QWidget* form = shownForm(window);
        EXPECT_NE(form, nullptr) << key << ": no form shown";
        if (form && form->isEnabled())
            visit(key, *form);
    }
}

// The sheet `key` output to the PDF `path` (given without its ".PDF") as the
// report tree makes it: its report, kept as the current one; none (and the
// test failed) when it was not made.
inline report::ActiveReport* outputSheetPdf(const std::string& key, const std::string& path)
{
    const mod_ReportTree::ReportNodeInfo info =
        mod_ReportTree::gfCreateSheetObject(Mod_SelectObject::soNewReport, key);
    auto* report = dynamic_cast<report::ActiveReport*>(Mod_SelectObject::gCurReport.get());
    if (!report) {
        ADD_FAILURE() << key << ": no report made";
        return nullptr;
    }
    Mod_Reports::gPdfFilePath = path;
    if (Mod_SelectObject::gCurReport->gfReportOutput(2, info.管理番号, info.ページ番号, info.様式枝番号) != 0) {
        ADD_FAILURE() << key << ": the PDF output failed";
        return nullptr;
    }
    return report;
}

// A program folder under `prog` as the build lays it out: the built data
// files copied (so that a test changes nothing of them) and a HELP folder.
inline void layOutProgramFolder(const std::filesystem::path& prog)
{
    namespace fs = std::filesystem;
    const fs::path built = fs::path(VELKAN_DATA_FILES);
    fs::create_directories(prog / "DATA");
    for (const char* f : {"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb", "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb", "sorahei.mdb"}) {
        ASSERT_TRUE(fs::exists(built / f)) << "the build made no " << f;
        fs::copy_file(built / f, prog / "DATA" / f);
    }
    fs::create_directories(prog / "HELP");
}

// A private folder for one program test, with the runtime folder (the
// owner's alone) that XDG_RUNTIME_DIR names for the run.
inline std::filesystem::path makeTestHome(const std::string& prefix)
{
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    const fs::path home = mkdtemp(tmpl.data());
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    return home;
}

// Starts the program on the folder `prog` as main() starts it (`install`
// adds what main() installs beyond the shell), offscreen; its main window.
inline void startProgram(const std::filesystem::path& prog, QPointer<frmMain>& window,
                         const std::function<void()>& install = {})
{
    Mod_Main::setProgramFolder(prog.string());
    frmMain::installStartupHook();
    if (install)
        install();
    mod_ReportTree::gOfferCreatableSheetsOnly = true; // as the program's start sets it
    ASSERT_TRUE(Mod_Main::Main()) << "the program did not start";
    window = dynamic_cast<frmMain*>(Mod_Main::gMainForm);
    ASSERT_NE(window.data(), nullptr);
    window->resize(1200, 900);
    QApplication::processEvents();
}

// Closes the main window as a user does (yes to its question) and lets go
// of the shown form, the report and the data file.
inline void closeProgram(QPointer<frmMain>& window, forms::ScriptedPrompter& prompter)
{
    if (window) {
        prompter.answer(forms::vbYes);
        window->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Mod_SelectObject::gCurForm.reset();
    Mod_SelectObject::gCurReport.reset();
    if (Mod_DBIO::gAdoCon)
        Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
}

// A program folder of its own under a private home, the program started on
// it with private settings folders; closed and removed after the test.
class ProgramFixture : public ::testing::Test
{
protected:
    // `install` adds what main() adds before the window (the sketch
    // services, for one).
    explicit ProgramFixture(const char* name, std::function<void()> install = {})
        : m_name(name), m_install(std::move(install))
    {
    }
    void SetUp() override
    {
        home = makeTestHome(m_name);
        prog = programFolderIn(home);
        ASSERT_NO_FATAL_FAILURE(layOutProgramFolder(prog));
        settings::setFolders({(home / "config").string(), (home / "system").string()});
        ASSERT_NO_FATAL_FAILURE(startProgram(prog, window, m_install));
    }
    // Where the program folder is laid out under the test's home.
    virtual std::filesystem::path programFolderIn(const std::filesystem::path& home) const
    {
        return home / "prog";
    }
    // The main window shown and active, for tests that click and type into it.
    void showWindow()
    {
        window->show();
        window->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        closeProgram(window, prompter);
        Mod_Main::setProgramFolder({});
        settings::setFolders({});
        Mod_Reports::gPdfFilePath.clear();
        std::filesystem::remove_all(home);
    }

    std::filesystem::path home, prog;
    std::set<std::string> chosen;
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    QPointer<frmMain> window;

private:
    const char* m_name;
    std::function<void()> m_install;
};

// The rows of every table of the data file `file` that hold the sheet
// numbered `sysId`, one line each, as another reader of the file (the
// sqlite3 tool) lists them; the job tree's own row only `withTree`.
inline std::set<std::string> sheetRows(const std::filesystem::path& file, const std::string& sysId,
                                       bool withTree)
{
    const auto query = [&](const std::string& sql) {
        QProcess p;
        p.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-readonly"), QString::fromStdString(file.string()), QString::fromStdString(sql)});
        p.waitForFinished(60000);
        return p.readAllStandardOutput().trimmed().toStdString();
    };
    std::istringstream names(query(std::string("SELECT DISTINCT m.name FROM sqlite_master m, "
                                               "pragma_table_info(m.name) p WHERE m.type = 'table' AND "
                                               "p.name = '管理番号'") +
                                   (withTree ? "" : " AND m.name <> 'Tレポートツリー'")));
    std::string sql;
    for (std::string t; std::getline(names, t);)
        sql += "SELECT '" + t + "', * FROM \"" + t + "\" WHERE 管理番号 = " + sysId + ";";
    std::istringstream rows(query(sql));
    std::set<std::string> out;
    for (std::string line; std::getline(rows, line);)
        out.insert(line);
    return out;
}

} // namespace programtest
