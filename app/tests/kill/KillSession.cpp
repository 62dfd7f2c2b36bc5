// The program started on a program folder as main() starts it, which then
// runs one operation through its menus with every dialog answered by its
// control names, so that the kill test can end it at any moment:
//   velkan_kill_session <program folder> <operation> <exchange folder>
// It prints "ready" once the main window is up, "go" just before the
// operation starts, "form" when the new job's information form waits for
// the user (and then waits to be killed), and "done" when the operation
// is over. Operations: start, prepare, backup, restore, jobbackup,
// jobrestore, export, import, master, newjob, newjob-form, newjob-rename
// (the job renamed in its information form, "tree" said before its OK),
// pdf.

#include "forms/testing/ItemClicks.h"
#include "forms/testing/MenuClicks.h"
#include "../ProgramDriver.h"

#include "exchange/ExchangeDialogs.h"
#include "forms/ScriptedPrompter.h"
#include "shell/ModalRunner.h"
#include "shell/TreeView.h"
#include "shell/frmFileOutput.h"
#include "shell/frmMain.h"
#include "jobs/frmKojiMNT.h"
#include "grid/Spread.h"
#include "shell/mod_ReportTree.h"
#include "sketch/SketchServices.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <string>

namespace fs = std::filesystem;
using programtest::child;

namespace {

QPointer<frmMain> window;

void say(const char* word)
{
    std::printf("%s\n", word);
    std::fflush(stdout);
}

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "session: %s\n", why.c_str());
    std::fflush(stderr);
    std::_Exit(10);
}

void runMenu(const char* item, const std::function<void(QDialog&)>& drive)
{
    shell::ModalDriverScope scope([&](QDialog& d) {
        drive(d);
        if (d.isVisible())
            d.close();
    });
    if (!formstest::chooseFromMenuBar(*window, item))
        fail(std::string("the menu item ") + item + " cannot be chosen");
    QApplication::processEvents();
}

void typeFolder(QDialog& d, const fs::path& folder)
{
    auto* path = child<QLineEdit>(d, "txtPath");
    path->setText(QString::fromStdString(folder.string()));
    emit path->editingFinished();
}

void pick(QDialog& d, const char* list, const std::string& text)
{
    auto* l = child<QListWidget>(d, list);
    const auto items = l->findItems(QString::fromStdString(text), Qt::MatchExactly);
    if (items.size() != 1)
        fail(std::string("no single ") + text + " in " + list);
    if (!formstest::clickItem(*l, items[0]))
        fail(std::string("cannot click ") + text + " in " + list);
}

void chooseJob(QDialog& d, const fs::path& folder, const std::string& project,
               const std::string& job)
{
    typeFolder(d, folder);
    if (d.objectName() == "frmSelectBackKaifuku") {
        auto* files = child<QListWidget>(d, "FilBakuUpList");
        if (files->count() < 1)
            fail("no job backup");
        if (!formstest::clickItem(*files, files->item(0)))
            fail("cannot click the job backup");
    }
    pick(d, "lstJigyou", project);
    pick(d, "lstKouji", job);
    child<QPushButton>(d, "cmdOK")->click();
}

void folderDialog(const char* item, const fs::path& folder)
{
    runMenu(item, [&](QDialog& d) {
        typeFolder(d, folder);
        child<QPushButton>(d, "cmdOK")->click();
    });
}

// Every sheet of the open job ticked in the export or import tree.
void tickAll(QDialog& d)
{
    auto& tree = *child<shell::TreeView>(d, "treBase");
    for (shell::TreeNode* n : tree.nodes())
        n->setCheckState(0, Qt::Checked);
    emit tree.MouseUp(Qt::LeftButton, {});
}

void exportTo(const fs::path& folder)
{
    runMenu("mnuFileExport", [&](QDialog& d) {
        child<QLineEdit>(d, "txtPath")->setText(QString::fromStdString(folder.string()));
        tickAll(d);
        child<QPushButton>(d, "cmdOK")->click();
    });
}

void importFrom(const fs::path& folder)
{
    runMenu("mnuFileImport", [&](QDialog& d) {
        if (d.objectName() == "frmMessege") {
            child<QPushButton>(d, "cmdAllWrite")->click();
            return;
        }
        typeFolder(d, folder);
        tickAll(d);
        child<QPushButton>(d, "cmdOK")->click();
    });
}

// The new-job wizard: the project and job named, A010 and A020 ticked; with
// `pause` the job-information form waits for the user until the run is
// killed; with `renameTo` the job is renamed in that form, "tree" is said
// and its OK clicked (the tree is stored next).
void newJob(const std::string& project, const std::string& job, bool pause,
            const std::string& renameTo = {})
{
    std::map<std::string, std::function<void(QDialog&)>> steps = {
        {"frmFileNewOneself",
         [&](QDialog& d) {
             child<QLineEdit>(d, "txtJigyou")->setText(QString::fromStdString(project));
             child<QLineEdit>(d, "txtKouji")->setText(QString::fromStdString(job));
             child<QPushButton>(d, "cmdOK")->click();
         }},
        {"frmSelectReport",
         [&](QDialog& d) {
             auto* combo = child<QComboBox>(d, "cmbBukyoku");
             combo->setCurrentIndex(0);
             emit combo->activated(0);
             auto& tree = *child<shell::TreeView>(d, "treReportTree");
             for (shell::TreeNode* n : tree.nodes()) {
                 const std::string key = n->Key();
                 if (n->Children() == 0 && programtest::isProgramSheet(key) &&
                     (key.substr(0, 4) == "A010" || key.substr(0, 4) == "A020")) {
                     n->setCheckState(0, Qt::Checked);
                     emit tree.MouseUp(Qt::LeftButton, {});
                 }
             }
             child<QPushButton>(d, "cmdOK")->click();
         }},
        {"frmConfirmationReport", [](QDialog& d) { child<QPushButton>(d, "cmdOK")->click(); }},
        {"frmKojiMNT",
         [&](QDialog& d) {
             if (pause) {
                 say("form");
                 for (;;) {
                     QApplication::processEvents();
                     QThread::msleep(10);
                 }
             }
             if (!renameTo.empty()) {
                 auto* form = dynamic_cast<frmKojiMNT*>(&d);
                 if (!form)
                     fail("no job information form");
                 form->sprBody->SetText(1, 1, QString::fromStdString(renameTo));
                 say("tree");
             }
             child<QPushButton>(d, "cmd_Ok")->click();
         }},
    };
    runMenu("mnuFileNew", [&](QDialog& d) {
        if (auto step = steps.find(d.objectName().toStdString()); step != steps.end())
            step->second(d);
    });
    if (Mod_Main::gConName != (renameTo.empty() ? job : renameTo))
        fail("the new job " + job + " is not open");
}

// A master file whose first sketch has another name.
void prepareMasters(const fs::path& prog, const fs::path& folder)
{
    fs::create_directories(folder);
    const fs::path file = folder / "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb";
    fs::copy_file(prog / "DATA" / "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb", file, fs::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    const int rc = sqlite3_exec(db,
                                "UPDATE MT豆図 SET 豆図名称 = '更新後の名称' WHERE rowid = "
                                "(SELECT min(rowid) FROM MT豆図)",
                                nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        fail("masters not prepared");
}

const std::string kProject = "事業'一", kJob1 = "工事/一", kJob2 = "工事二", kJob3 = "工事三";

// The first job opened from ファイル: a job's export, import and output
// are offered only with a job open.
void openFirstJob()
{
    runMenu("mnuFileOpen", [&](QDialog& d) {
        pick(d, "lstJigyou", kProject);
        pick(d, "lstKouji", kJob1);
        child<QPushButton>(d, "cmdOK")->click();
    });
    if (Mod_Main::gConName != kJob1)
        fail("the job " + kJob1 + " is not open");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("velkan"));
    if (argc < 4)
        return 2;
    const fs::path prog = argv[1];
    const std::string op = argv[2];
    const fs::path x = argv[3];

    // Every question is answered yes, as a user who goes on would.
    forms::ScriptedPrompter prompter;
    for (int i = 0; i < 200; ++i)
        prompter.answer(forms::vbYes);
    forms::PrompterScope scope(prompter);

    sketch::installSketchServices();
    programtest::startProgram(prog, window, exchange::installExchangeDialogs);
    if (!window)
        fail("the program did not start");
    say("ready");
    if (op == "start")
        return 0;

    say("go");
    if (op == "prepare") {
        newJob(kProject, kJob1, false);
        fs::create_directories(x / "export");
        exportTo(x / "export");
        fs::create_directories(x / "whole");
        folderDialog("mnuToolBackup", x / "whole");
        fs::create_directories(x / "job");
        fs::create_directories(x / "out");
        runMenu("mnuToolSelectBackup", [&](QDialog& d) { chooseJob(d, x / "job", kProject, kJob1); });
        prepareMasters(prog, x / "master");
        newJob(kProject, kJob2, false);
        for (const char* f : {"whole/出来形ﾊﾞｯｸｱｯﾌﾟ.mdb", "export/出来形エクスポート.mdb"})
            if (!fs::exists(x / f))
                fail(std::string("not prepared: ") + f);
        if (fs::is_empty(x / "job"))
            fail("no job backup");
    } else if (op == "backup") {
        folderDialog("mnuToolBackup", x / "out");
    } else if (op == "restore") {
        folderDialog("mnuToolRicovery", x / "whole");
    } else if (op == "jobbackup") {
        runMenu("mnuToolSelectBackup", [&](QDialog& d) { chooseJob(d, x / "out", kProject, kJob1); });
    } else if (op == "jobrestore") {
        runMenu("mnuToolSelectRicovery",
                [&](QDialog& d) { chooseJob(d, x / "job", kProject, kJob1); });
    } else if (op == "export") {
        openFirstJob();
        exportTo(x / "out");
    } else if (op == "pdf") {
        // Every sheet of the first job output as PDF.
        openFirstJob();
        runMenu("mnuFileOutput", [&](QDialog& d) {
            auto* dialog = dynamic_cast<frmFileOutput*>(&d);
            if (!dialog || !dialog->dirList()->setPath((x / "out").string()))
                fail("no PDF output dialog on the folder");
            shell::TreeView& tree = *dialog->treBase();
            tree.node("ROOT")->setCheckState(0, Qt::Checked);
            emit tree.MouseUp(Qt::LeftButton, {});
            child<QPushButton>(d, "cmdOK")->click();
        });
    } else if (op == "import") {
        openFirstJob();
        importFrom(x / "export");
    } else if (op == "master") {
        folderDialog("mnuToolMaster", x / "master");
    } else if (op == "newjob" || op == "newjob-form") {
        newJob(kProject, kJob3, op == "newjob-form");
    } else if (op == "newjob-rename") {
        newJob(kProject, kJob3, false, "工事三改");
    } else {
        fail("unknown operation " + op);
    }
    say("done");
    // Ended as a kill would end it: nothing is tidied on the way out.
    std::_Exit(0);
}
