// Storage faults met in the running program, offscreen: a damaged page of
// the data file at the start and wherever its jobs are read, a full disk
// during a new job. Each is told with its cause in the first message that
// reports it, no message names a wrong cause first, and no file changes.
// (The readers of handed files, the job restore and the typing on a full
// disk have their own tables beside their code.)

#include "forms/testing/MenuClicks.h"
#include "forms/testing/ItemClicks.h"
#include "../ProgramDriver.h"

#include "ado/FullDisk.h"
#include "ado/tests/FileFaults.h"
#include "forms/TestApplication.h"

#include <QListWidget>
#include <QLineEdit>
#include <fstream>
#include <sqlite3.h>

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

using programtest::child;

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The first column of the first row of `sql` on `file`.
std::string queryText(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string r;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        if (const auto* t = sqlite3_column_text(st, 0))
            r = reinterpret_cast<const char*>(t);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

// Spoils the header of the root page of `table`: no valid b-tree page.
void damageTable(const fs::path& file, const std::string& table)
{
    const long root = std::stol(
        queryText(file, "SELECT rootpage FROM sqlite_schema WHERE name = '" + table + "'"));
    filefaults::damagePage(file, root);
}

// Runs `sql` on `file` (the program closed).
void runSql(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << "\n" << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

// The leaf pages of `table` in the order of their rows, each with its
// number of rows.
std::vector<std::pair<long, long>> leafPages(const fs::path& file, const std::string& table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::vector<std::pair<long, long>> out;
    sqlite3_prepare_v2(db,
                       "SELECT pageno, ncell FROM dbstat WHERE name = ? AND pagetype = 'leaf' "
                       "ORDER BY path",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        out.emplace_back(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// The texts of the messages shown since `from` that report a failure.
std::vector<std::string> failures(const forms::ScriptedPrompter& p, std::size_t from = 0)
{
    std::vector<std::string> out;
    for (std::size_t i = from; i < p.questions().size(); ++i)
        if (Mod_DBIO::gfReportsFailure(p.questions()[i].text) ||
            p.questions()[i].text.find("壊れて") != std::string::npos)
            out.push_back(p.questions()[i].text);
    return out;
}

std::string joined(const std::vector<std::string>& texts)
{
    std::string r;
    for (const auto& t : texts)
        r += t + "\n--\n";
    return r;
}

class StorageFaults : public programtest::ProgramFixture
{
protected:
    StorageFaults() : ProgramFixture("velkan-storagefaults") {}
    void TearDown() override
    {
        ado::setFullDisk({});
        ProgramFixture::TearDown();
    }
    fs::path dataFile() const { return prog / "DATA" / "出来ﾃﾞｰﾀ6.mdb"; }

    // 工事を開く through the menu: the project and the job clicked, OK.
    void openJob(const QString& project, const QString& job)
    {
        shell::ModalDriverScope scope([&](QDialog& d) {
            if (d.objectName() == "frmFileOpen") {
                auto* projects = child<QListWidget>(d, "lstJigyou");
                listedProjects = projects->count();
                const auto found = projects->findItems(project, Qt::MatchExactly);
                if (!found.isEmpty()) {
                    EXPECT_TRUE(formstest::clickItem(*projects, found.front()));
                    auto* jobs = child<QListWidget>(d, "lstKouji");
                    const auto j = jobs->findItems(job, Qt::MatchExactly);
                    if (!j.isEmpty())
                        EXPECT_TRUE(formstest::clickItem(*jobs, j.front()));
                    child<QPushButton>(d, "cmdOK")->click();
                }
            }
            if (d.isVisible())
                d.close();
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>("mnuFileOpen")));
        QApplication::processEvents();
    }
    int listedProjects = -1; // by the last 工事を開く
};

} // namespace

// A damaged page of the projects or of the report tree: the start says the
// file is damaged and which table; the project list or the opened job says
// it again with the cause; stored jobs are never shown as gone without a
// word, and the file is left as it was.
TEST_F(StorageFaults, ADamagedPageIsToldAtTheStartAndWhereverItsRowsAreRead)
{
    struct Case
    {
        const char* table;
        const char* whereRead; // the message of the place that reads it
    };
    const Case cases[] = {
        // Once "出来形ＤＢが開けません。 gfGetEnterpriseName" and empty lists.
        {"T事業", "を読み込めません"},
        // Once "出来形ＤＢが開けません。 gfLoadReportTree" and an empty tree;
        // then that line and the operation's name before the cause.
        {"Tレポートツリー", "工事の帳票ツリーを読み込めません。"},
    };
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("損傷試験事業"),
                                 QStringLiteral("損傷試験工事"),
                                 [](const std::string& key) { return key.substr(0, 4) == "A010"; },
                                 chosen);
    ASSERT_EQ(Mod_Main::gConName, "損傷試験工事");
    programtest::closeProgram(window, prompter);
    const std::string sound = bytesOf(dataFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        {
            std::ofstream(dataFile(), std::ios::binary | std::ios::trunc) << sound;
        }
        damageTable(dataFile(), c.table);
        const std::string damaged = bytesOf(dataFile());
        prompter.clear();
        ASSERT_NO_FATAL_FAILURE(programtest::startProgram(prog, window));
        ASSERT_FALSE(prompter.questions().empty());
        const auto& start = prompter.questions().front();
        EXPECT_EQ(start.title, "起動処理");
        EXPECT_NE(start.text.find("データファイルの一部が壊れています"), std::string::npos)
            << start.text;
        EXPECT_NE(start.text.find(std::string("壊れている表：") + c.table), std::string::npos)
            << start.text;

        // No message names the whole file as unopenable or an internal name.
        const auto wrongCause = [&](std::size_t from) {
            for (const auto& t : failures(prompter, from))
                if (t.find("出来形ＤＢが開けません") != std::string::npos ||
                    t.find("gfLoadReportTree") != std::string::npos ||
                    t.find("JobListDialog") != std::string::npos)
                    return t;
            return std::string();
        };
        EXPECT_EQ(wrongCause(0), "") << "at start";
        const std::size_t asked = prompter.questions().size();
        openJob(QStringLiteral("損傷試験事業"), QStringLiteral("損傷試験工事"));
        EXPECT_EQ(wrongCause(asked), "") << "on 工事を開く";
        const auto told = failures(prompter, asked);
        ASSERT_FALSE(told.empty()) << "the job was read without a word";
        EXPECT_NE(told.front().find(c.whereRead), std::string::npos) << joined(told);
        EXPECT_NE(told.front().find("原因：ファイルが壊れています（" + dataFile().string() + "）。"),
                  std::string::npos)
            << joined(told);
        EXPECT_NE(told.front().find(std::string("壊れている表：") + c.table), std::string::npos)
            << joined(told);
        programtest::closeProgram(window, prompter);
        EXPECT_EQ(bytesOf(dataFile()), damaged) << "the damaged file was changed";
    }
    {
        std::ofstream(dataFile(), std::ios::binary | std::ios::trunc) << sound;
    }
    prompter.clear();
    ASSERT_NO_FATAL_FAILURE(programtest::startProgram(prog, window));
}

// The last job reopens at start past a damaged page of the projects before
// its own project's row, as 工事を開く opens it: the start tells
// the damage once and nothing else fails. It once said
// "出来形ＤＢが開けません。" and left the window without a job.
TEST_F(StorageFaults, AtStartTheLastJobReopensPastADamagedPageOfTheProjects)
{
    // Projects before the job's own, filling pages; one of them is damaged.
    programtest::closeProgram(window, prompter);
    runSql(dataFile(),
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
           "INSERT INTO T事業 (ENT_RECNO, ENT_NAME) SELECT 1000 + i, printf('事業%03d', i) || "
           "printf('%.150c', '-') FROM n;");
    ASSERT_NO_FATAL_FAILURE(programtest::startProgram(prog, window));
    const auto a010 = [](const std::string& key) { return key.substr(0, 4) == "A010"; };
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("再開事業"),
                                 QStringLiteral("再開工事"), a010, chosen);
    ASSERT_EQ(Mod_Main::gConName, "再開工事");
    programtest::closeProgram(window, prompter);
    const auto projectLeaves = leafPages(dataFile(), "T事業");
    ASSERT_GE(projectLeaves.size(), 10u);
    const std::string sound = bytesOf(dataFile());
    filefaults::damagePage(dataFile(), projectLeaves[2].first);
    prompter.clear();
    ASSERT_NO_FATAL_FAILURE(programtest::startProgram(prog, window));
    const auto told = failures(prompter);
    ASSERT_EQ(told.size(), 1u) << joined(told);
    EXPECT_NE(told[0].find("壊れている表：T事業"), std::string::npos) << told[0];
    EXPECT_EQ(Mod_Main::gConName, "再開工事") << "the last job is open again";
    EXPECT_EQ(Mod_Main::gEntName, "再開事業");
    EXPECT_NE(window->reportTree()->node("A010"), nullptr) << "its tree is shown";
    programtest::closeProgram(window, prompter);
    {
        std::ofstream(dataFile(), std::ios::binary | std::ios::trunc) << sound;
    }
    prompter.clear();
    ASSERT_NO_FATAL_FAILURE(programtest::startProgram(prog, window));
}

// A new job on a full disk: the first message that reports the failure says
// the disk is full (it once said only that the photo database would not
// open), and neither the data file nor the photo database gains a row.
TEST_F(StorageFaults, ANewJobOnAFullDiskSaysTheDiskIsFullAndMakesNothing)
{
    const fs::path photo = prog / "DATA" / "sorahei.mdb";
    const std::string projects = queryText(dataFile(), "SELECT count(*) FROM T事業");
    const std::string photoProjects = queryText(photo, "SELECT count(*) FROM ENTERPRISE");
    ado::setFullDisk((prog / "DATA").string());
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("満杯事業"),
                                 QStringLiteral("満杯工事"),
                                 [](const std::string& key) { return key.substr(0, 4) == "A010"; },
                                 chosen);
    ado::setFullDisk({});
    const auto told = failures(prompter);
    ASSERT_FALSE(told.empty()) << "the refused job was told without a word";
    EXPECT_NE(told.front().find("原因：ディスクの空き容量が不足しています"), std::string::npos)
        << joined(told);
    EXPECT_EQ(queryText(dataFile(), "SELECT count(*) FROM T事業"), projects);
    EXPECT_EQ(queryText(photo, "SELECT count(*) FROM ENTERPRISE"), photoProjects);
    EXPECT_NE(Mod_Main::gConName, "満杯工事");
}

// A CHECK put into a sheet's table while the program was stopped (by another
// program, by hand): the start makes the table anew as the program makes
// it. A start that cannot (the disk full, the file read-only) once went on
// saying nothing, and a 測定 of 85 typed on A220 later drew a failure without
// a cause. Now it ends naming the table and the cause, the file as it was;
// the start after room is made mends the table and the value is taken.
TEST_F(StorageFaults, AForeignTableTheStartCannotMakeAnewIsToldWithItsCause)
{
    programtest::closeProgram(window, prompter);
    const std::string table = "Tシュミット_BODY";
    const std::string own = queryText(dataFile(), "SELECT sql FROM sqlite_schema WHERE name = '" + table + "'");
    ASSERT_FALSE(own.empty());
    std::string foreign = own;
    foreign.insert(foreign.rfind(')'), ", CHECK (測定 IS NULL OR 測定 < 80)");
    runSql(dataFile(), "ALTER TABLE " + table + " RENAME TO 旧表; " + foreign + "; INSERT INTO " + table +
                           " SELECT * FROM 旧表; DROP TABLE 旧表;");
    const std::string before = bytesOf(dataFile());
    const std::string data = (prog / "DATA").string();
    struct Row
    {
        const char* name;
        std::function<std::shared_ptr<void>()> arm; // the fault, until the result is let go
        std::string cause;
    };
    const Row rows[] = {
        {"full disk",
         [&] {
             ado::setFullDisk(data);
             return std::shared_ptr<void>(nullptr, [](void*) { ado::setFullDisk({}); });
         },
         "原因：ディスクの空き容量が不足しています（" + data + "）。"},
        {"read-only file",
         [&] { return std::shared_ptr<void>(std::make_shared<filefaults::ReadOnly>(dataFile())); },
         "原因：書き込みの権限がありません（" + data + "）。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        prompter.clear();
        {
            const auto fault = row.arm();
            Mod_Main::setProgramFolder(prog.string());
            frmMain::installStartupHook();
            const bool started = Mod_Main::Main();
            EXPECT_FALSE(started) << "the start went on with the table as the file made it";
            if (started) {
                window = dynamic_cast<frmMain*>(Mod_Main::gMainForm);
                programtest::closeProgram(window, prompter);
            }
        }
        EXPECT_FALSE(Mod_DBIO::gAdoCon && Mod_DBIO::gAdoCon->isOpen());
        const forms::ScriptedPrompter::Question* told = nullptr;
        for (const auto& q : prompter.questions())
            if (q.title == "起動処理")
                told = &q;
        EXPECT_NE(told, nullptr) << "the start said nothing";
        if (!told)
            continue;
        // The error box centres its lines: each is found as it stands.
        for (const std::string& line :
             {std::string("出来形管理DBの接続に失敗しました。"),
              "データファイルの表「" + table + "」が本プログラムの作りと異なり、作り直せません。", row.cause})
            EXPECT_NE(told->text.find(line), std::string::npos) << told->text;
        EXPECT_EQ(bytesOf(dataFile()), before);
    }
    prompter.clear();
    ASSERT_NO_FATAL_FAILURE(programtest::startProgram(prog, window));
    EXPECT_EQ(queryText(dataFile(), "SELECT sql FROM sqlite_schema WHERE name = '" + table + "'"), own);
    EXPECT_EQ(Mod_DBIO::gfExecuteSQL("INSERT INTO " + table + " (管理番号, ページ番号, カウンタ, 測定) VALUES (1, 1, 1, 85)",
                                     Mod_DBIO::gAdoCon),
              0);
}

// A data file with many projects, one leaf page of the projects damaged and
// one of the report tree (holding rows of one job only). 工事を開く lists
// every project it can read and names the damaged part once; the sound job
// opens; the damaged job is refused and never shown as open: the job open
// before stays open, or with none open the window shows no job (no names,
// no tree, import and export off). The data file is never changed.
TEST_F(StorageFaults, DamageLeavesEverySoundJobUsable)
{
    const auto a010 = [](const std::string& key) { return key.substr(0, 4) == "A010"; };
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("健全事業"),
                                 QStringLiteral("健全工事"), a010, chosen);
    ASSERT_EQ(Mod_Main::gConName, "健全工事");
    const long soundEnt = Mod_Main::gEntRecNo;
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("損傷事業"),
                                 QStringLiteral("損傷工事"), a010, chosen);
    ASSERT_EQ(Mod_Main::gConName, "損傷工事");
    const long hurtEnt = Mod_Main::gEntRecNo, hurtCon = Mod_Main::gConRecNo;
    programtest::closeProgram(window, prompter);

    // Three hundred more projects, their names long enough to fill pages, and
    // the damaged job's tree grown past the pages of the sound job's.
    runSql(dataFile(),
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
           "INSERT INTO T事業 (ENT_RECNO, ENT_NAME) SELECT 1000 + i, printf('事業%03d', i) || "
           "printf('%.150c', '-') FROM n;"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
           "INSERT INTO Tレポートツリー (管理番号, 事業番号, 工事番号, 様式番号, 様式枝番号, ページ番号, "
           "TREE_TAG, TREE_PARENT, TREE_KEY, TREE_IMAGE, TREE_TEXT) SELECT 900000 + i, " +
               std::to_string(hurtEnt) + ", " + std::to_string(hurtCon) +
               ", 0, 0, 0, 0, 'ROOT', printf('FILL%04d', i), 1, printf('%.200c', '-') FROM n;");
    const auto projectLeaves = leafPages(dataFile(), "T事業");
    const auto treeLeaves = leafPages(dataFile(), "Tレポートツリー");
    ASSERT_GE(projectLeaves.size(), 10u);
    ASSERT_GE(treeLeaves.size(), 3u);
    const std::string totalProjects = queryText(dataFile(), "SELECT count(*) FROM T事業");
    const std::string sound = bytesOf(dataFile());

    struct Case
    {
        const char* name;
        bool damageProjects;
        bool soundJobOpenBefore;
    } cases[] = {
        {"projects and tree damaged, the sound job open", true, true},
        {"only the tree damaged, no job open", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream(dataFile(), std::ios::binary | std::ios::trunc) << sound;
        }
        long lostProjects = 0;
        if (c.damageProjects) {
            filefaults::damagePage(dataFile(), projectLeaves[5].first);
            lostProjects = projectLeaves[5].second;
        }
        filefaults::damagePage(dataFile(), treeLeaves.back().first);
        const std::string damaged = bytesOf(dataFile());
        prompter.clear();
        ASSERT_NO_FATAL_FAILURE(programtest::startProgram(prog, window));
        if (!Mod_Main::gConName.empty())
            EXPECT_TRUE(formstest::chooseFromMenuBar(
                *window->menuBar(), window->findChild<QAction*>("mnuFileClose")));
        QApplication::processEvents();

        // The sound job: every readable project listed, the damage told once.
        std::size_t asked = prompter.questions().size();
        if (c.soundJobOpenBefore) {
            openJob(QStringLiteral("健全事業"), QStringLiteral("健全工事"));
            EXPECT_EQ(listedProjects, std::stol(totalProjects) - lostProjects);
            const auto told = failures(prompter, asked);
            ASSERT_EQ(told.size(), 1u) << joined(told);
            EXPECT_NE(told[0].find("事業一覧の一部を読み込めません。"), std::string::npos) << told[0];
            EXPECT_NE(told[0].find("壊れている表：T事業"), std::string::npos) << told[0];
            EXPECT_EQ(Mod_Main::gConName, "健全工事");
            EXPECT_EQ(Mod_Main::gEntRecNo, soundEnt);
            ASSERT_NE(window->reportTree()->node("A000"), nullptr) << "the sound job's tree is shown";
        } else {
            EXPECT_TRUE(Mod_Main::gConName.empty());
        }

        // The damaged job: refused, with the damage named.
        asked = prompter.questions().size();
        const QStringList treeBefore = [&] {
            QStringList keys;
            for (shell::TreeNode* n : window->reportTree()->nodes())
                keys << QString::fromStdString(n->Key());
            return keys;
        }();
        openJob(QStringLiteral("損傷事業"), QStringLiteral("損傷工事"));
        const auto told = failures(prompter, asked);
        ASSERT_FALSE(told.empty()) << "the damaged job was read without a word";
        bool treeNamed = false;
        for (const auto& t : told)
            treeNamed = treeNamed || t.find("Tレポートツリー") != std::string::npos;
        EXPECT_TRUE(treeNamed) << joined(told);
        const auto text = [&](const char* name) {
            return window->findChild<QWidget*>(QString::fromLatin1(name))->property("text").toString().toStdString();
        };
        QStringList treeAfter;
        for (shell::TreeNode* n : window->reportTree()->nodes())
            treeAfter << QString::fromStdString(n->Key());
        EXPECT_EQ(treeAfter, treeBefore) << "the tree is the one shown before";
        if (c.soundJobOpenBefore) {
            EXPECT_EQ(Mod_Main::gConName, "健全工事") << "the sound job stays open";
            EXPECT_EQ(text("txtConstruction"), "健全工事");
            EXPECT_EQ(text("txtEnterprise"), "健全事業");
            EXPECT_TRUE(window->findChild<QAction*>("mnuFileImport")->isEnabled());
        } else {
            EXPECT_TRUE(Mod_Main::gConName.empty()) << Mod_Main::gConName;
            EXPECT_LE(Mod_Main::gConRecNo, 0);
            EXPECT_EQ(text("txtConstruction"), "");
            EXPECT_EQ(text("txtEnterprise"), "");
            EXPECT_TRUE(treeAfter.isEmpty());
            EXPECT_FALSE(window->findChild<QAction*>("mnuFileImport")->isEnabled());
            EXPECT_FALSE(window->findChild<QAction*>("mnuFileExport")->isEnabled());
        }
        programtest::closeProgram(window, prompter);
        EXPECT_EQ(bytesOf(dataFile()), damaged) << "the damaged file was changed";
    }
    {
        std::ofstream(dataFile(), std::ios::binary | std::ios::trunc) << sound;
    }
    prompter.clear();
    ASSERT_NO_FATAL_FAILURE(programtest::startProgram(prog, window));
}
