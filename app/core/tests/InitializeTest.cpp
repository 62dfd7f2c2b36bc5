/*
 * Drives the program's start, gfInitialize and Main, in a temporary program folder with registry
 * values and user answers set by the tests. Answers are queued in prompter before the start, and
 * the recorded questions, the global paths and options and the files are checked after it. By
 * default FakeConnection takes the place of the database; tests that need real database files call
 * setDataConnection(nullptr), and the start then opens Mod_DBIO::gAdoCon, which they close
 * themselves. Unless a companion product is installed and has been started, a start that gets far
 * enough asks about going on without it, so such tests queue a yes or a no.
 */
#include "DataFixture.h"
#include "TestSupport.h"
#include "ado/tests/FileFaults.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/Mod_Registry.h"
#include "files/WorkFiles.h"
#include "process/SingleInstance.h"
#include "settings/Registry.h"
#include "vb/DateTime.h"

#include <QFileInfo>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace coretest;
using namespace Mod_Main;
using forms::ScriptedPrompter;
using settings::Hive;
using settings::RegValue;

#include <QWidget>
#include <functional>

namespace {

// Stands for the shared connection: opens when the data file is there.
class FakeConnection : public IDataConnection
{
public:
    // The hook runs before anything is recorded, so a test can look at the state just as the start
    // reaches the database. A missing file, or a folder of that name, gives a non-zero status as a
    // failed open.
    long open(const std::string& path) override
    {
        if (onOpen)
            onOpen();
        openedPath = path;
        isOpen = QFileInfo(QString::fromStdString(path)).isFile();
        return isOpen ? 0 : 3024;
    }
    long close() override
    {
        isOpen = false;
        ++closes;
        return 0;
    }
    std::string openedPath;
    bool isOpen = false;
    // Counts closes over the life of the fixture, so a test that starts several times sets it back
    // to 0 itself.
    int closes = 0;
    std::function<void()> onOpen;
};

// A splash window that counts how often it was painted.
class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// The same key is used under both roots: the current user's values, and those an installation
// leaves for every user under the local machine.
const std::string kOptions = "SOFTWARE\\Miro Kesta Inc.\\公共工事ベルカン\\MAIN\\OPTIONS";
const std::string kMaker = "SOFTWARE\\Miro Kesta Inc.\\";

// The tests compare these texts whole, so the line break, the full-width space and the blanks
// after it are part of what is expected.
const std::string kQuestionA = "ソラヘイシステムがセットアップされていません。\r\n\u3000    "
                               "連動せずに出来形管理作業を行いますか？";
const std::string kQuestionB =
    "ソラヘイが１度も起動されていません。\r\n\u3000    連動せずに出来形管理作業を行いますか？";

class Initialize : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // The start is given the address of a member, so the fake lives as long as the test that
        // uses it.
        setDataConnection(&connection);
        // Four bytes of text are enough for FakeConnection, which looks only for a file. Tests
        // with the program's own connection put a real database here first.
        writeFile(QString::fromStdString(path("prog/DATA/出来ﾃﾞｰﾀ6.mdb")), "data");
        layOutNeededFiles(path("prog/DATA"));
    }
    // A companion product as its installation leaves it in the registry.
    void installProduct(const std::string& product, bool started, bool withPic = true)
    {
        settings::setValue(Hive::LocalMachine, kMaker + product + "\\MAIN", "InstalledDir",
                           RegValue::sz("/opt/" + product));
        // Stopping here leaves a product that is installed but was never started, the state that
        // leads to question B.
        if (!started)
            return;
        // The database is found in two steps: the product's key names a data source, and the ODBC
        // entry of that name holds the file's path in DBQ. Both values are needed for a link.
        settings::setValue(Hive::LocalMachine, kMaker + product + "\\ＤＢ\\ODBC", "DSN",
                           RegValue::sz("PHOTO"));
        settings::setValue(Hive::LocalMachine, "SOFTWARE\\ODBC\\ODBC.INI\\PHOTO", "DBQ",
                           RegValue::sz("/srv/photo/db/sorahei.mdb"));
        if (withPic)
            settings::setValue(Hive::LocalMachine, kMaker + product + "\\ＤＢ\\PHOTO\\Dirs", "Pic",
                               RegValue::sz("/srv/photo/pic"));
    }
    std::string userOption(const std::string& name)
    {
        // An empty string is a valid stored option, so a value that does not exist needs a marker
        // of its own.
        const auto v = settings::queryValue(Hive::CurrentUser, kOptions, name);
        return v ? v->text : std::string("<missing>");
    }

    FakeConnection connection;
};

} // namespace

TEST(AppPath, OneTrailingSeparatorGoes)
{
    EXPECT_EQ(appPathOf("/opt/velkan"), "/opt/velkan");
    EXPECT_EQ(appPathOf("/opt/velkan/"), "/opt/velkan");
    // A program in the root folder: the paths become "/DATA" and "/TEMP".
    EXPECT_EQ(appPathOf("/"), "");
    // Paths are made by adding "/DATA" to the result, so the root folder has to give an empty
    // string; a "/" would make "//DATA".
    EXPECT_EQ(appPathOf("/") + "/DATA", "/DATA");
}

TEST_F(Initialize, PathsTempFolderAndNoOpenJob)
{
    // The folder is given with a trailing slash, and the paths below must come out without a
    // doubled one.
    setProgramFolder(path("prog") + "/");
    QDir(QString::fromStdString(path("prog/TEMP"))).removeRecursively();
    // Values of an earlier job, set so that the checks below show the start resetting them to -1
    // and an empty name.
    gEntRecNo = 7;
    gConName = "old";
    prompter.answer(forms::vbYes); // question A: no companion installed

    ASSERT_TRUE(gfInitialize());
    EXPECT_EQ(gAppPath, path("prog"));
    EXPECT_EQ(gDataPath, path("prog/DATA"));
    EXPECT_EQ(gTempPath, path("prog/TEMP"));
    EXPECT_EQ(gHelpFile, path("prog/HELP/velkan.chm"));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(gTempPath)).isDir());
    EXPECT_EQ(connection.openedPath, path("prog/DATA/出来ﾃﾞｰﾀ6.mdb"));
    EXPECT_EQ(gEntRecNo, -1);
    EXPECT_EQ(gConRecNo, -1);
    EXPECT_EQ(gBukyokuCode, -1);
    EXPECT_EQ(gConName, "");

    // An existing TEMP folder is left as it is.
    writeFile(QString::fromStdString(path("prog/TEMP/keep.txt")), "x");
    // The second start asks the companion question again and needs an answer of its own.
    prompter.answer(forms::vbYes);
    ASSERT_TRUE(gfInitialize());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path("prog/TEMP/keep.txt"))));
}

TEST_F(Initialize, MissingDataFileEndsWithTheConnectionMessage)
{
    setDataConnection(nullptr); // the program's own connection
    QFile::remove(QString::fromStdString(path("prog/DATA/出来ﾃﾞｰﾀ6.mdb")));
    EXPECT_FALSE(gfInitialize());
    ASSERT_EQ(prompter.questions().size(), 1u);
    const auto& q = prompter.questions()[0];
    EXPECT_EQ(q.title, "起動処理");
    EXPECT_EQ(q.style, 16);
    // Centred: the first line only blanks away from the start.
    EXPECT_EQ(q.text.find_first_not_of(' '), q.text.find("出来形管理DBの接続に失敗しました。"));
    // For an empty or all-blank text both searches above would give npos and compare equal, so the
    // presence of the message is checked separately.
    EXPECT_NE(q.text.find("出来形管理DBの接続に失敗しました。"), std::string::npos);
    EXPECT_NE(q.text.find("原因：データファイルがありません（" + path("prog/DATA/出来ﾃﾞｰﾀ6.mdb")),
              std::string::npos)
        << q.text;
    EXPECT_EQ(q.text.find("Mod_Main"), std::string::npos) << "no internal numbers";
}

// The smallest file the program takes for its data file: its mark and a table.
const std::string kMarkedDataFile = "PRAGMA application_id = " + std::to_string(ado::kProgramFileId) +
                                    "; PRAGMA user_version = 6;"
                                    "CREATE TABLE MT単位 (単位番号 INTEGER, 単位名称 VARCHAR(20));";

// A database file made anew by SQL.
void makeDatabase(const std::string& file, const std::string& sql)
{
    // The old file has to go first, because makeDatabaseFile would open it and run the SQL on top
    // of its content.
    QFile::remove(QString::fromStdString(file));
    // A failed ASSERT leaves this function and not the calling test, which then goes on.
    ASSERT_EQ(coretest::makeDatabaseFile(file, sql), "");
}

// A data file of no bytes or another program's SQLite file opened as a
// database and started the program with no tables; it is refused as a
// damaged file is, and left exactly as it was.
TEST_F(Initialize, AFileThatIsNotTheProgramsDataFileEndsTheStart)
{
    setDataConnection(nullptr); // the program's own connection
    const std::string file = path("prog/DATA/出来ﾃﾞｰﾀ6.mdb");
    struct Row
    {
        const char* name;
        std::function<void()> make;
        bool accepted;
        std::string cause; // each names the file, as the other causes do
        // A fault held while the start opens the file.
        std::function<std::shared_ptr<void>()> hold = [] { return std::shared_ptr<void>(); };
    } rows[] = {
        {"no bytes", [&] { writeFile(QString::fromStdString(file), ""); }, false,
         "原因：データファイルが空です（0 バイト、" + file + "）。"},
        {"damaged", [&] { writeFile(QString::fromStdString(file), "not a database"); }, false,
         "原因：データファイルが壊れています（" + file + "）。"},
        {"cut short",
         [&] {
             // The 20000-byte blob makes the file several pages long. Half of it still begins with
             // a header that carries the mark, but pages that the header counts are gone, so the
             // cut has to be noticed beyond the mark.
             makeDatabase(file, kMarkedDataFile + "CREATE TABLE big (a); INSERT INTO big "
                                                  "VALUES (randomblob(20000));");
             QFile f(QString::fromStdString(file));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.resize(f.size() / 2);
         },
         false, "原因：データファイルが壊れています（" + file + "）。"},
        {"another program's SQLite file",
         [&] { makeDatabase(file, "CREATE TABLE notes (id INTEGER, body TEXT);"
                                  "INSERT INTO notes VALUES (1, 'x');"); },
         false, "原因：出来形管理のデータファイルではありません（" + file + "）。"},
        {"another program's mark",
         [&] { makeDatabase(file, "PRAGMA application_id = 1179603526; CREATE TABLE t (a);"); },
         false, "原因：出来形管理のデータファイルではありません（" + file + "）。"},
        // A sound file the user may not read, or one another program holds
        // locked, is never called damaged.
        {"another user's file", [&] { makeDatabase(file, kMarkedDataFile); }, false,
         "原因：ファイルを読み取る権限がありません",
         [&] { return std::make_shared<filefaults::Unreadable>(file); }},
        {"locked by another program", [&] { makeDatabase(file, kMarkedDataFile); }, false,
         "原因：ほかのプログラムがファイルを使用中です",
         [&] { return std::make_shared<filefaults::ForeignLock>(file); }},
        {"the program's data file",
         [&] { makeDatabase(file, kMarkedDataFile); },
         true, ""},
    };
    for (const Row& row : rows) {
        row.make();
        // Read before the fault is held, since the unreadable file could not be read after that.
        // The bytes are compared at the end of the row, for the accepted file too: even a
        // successful start may not change them.
        const QByteArray before = readFile(QString::fromStdString(file));
        prompter.clear();
        prompter.answer(forms::vbYes); // the companion question, when the start gets that far
        std::shared_ptr<void> held = row.hold();
        EXPECT_EQ(gfInitialize(), row.accepted) << row.name;
        // The lock or the missing permission ends here, so that the file can be read again for the
        // comparison below.
        held.reset();
        if (row.accepted) {
            ASSERT_TRUE(Mod_DBIO::gAdoCon) << row.name;
            // Closed so that the next row begins without an open database.
            Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
        } else {
            // Exactly one message also means that the companion question was not reached: a
            // refused data file ends the start before it.
            ASSERT_EQ(prompter.questions().size(), 1u) << row.name;
            const auto& q = prompter.questions()[0];
            EXPECT_EQ(q.title, "起動処理") << row.name;
            EXPECT_EQ(q.style, 16) << row.name;
            EXPECT_NE(q.text.find("出来形管理DBの接続に失敗しました。"), std::string::npos)
                << row.name;
            EXPECT_NE(q.text.find(row.cause), std::string::npos) << row.name << q.text;
            EXPECT_EQ(q.text.find("Mod_Main"), std::string::npos) << row.name;
            EXPECT_FALSE(Mod_DBIO::gAdoCon) << row.name << ": nothing is left open";
        }
        EXPECT_EQ(readFile(QString::fromStdString(file)), before) << row.name;
    }
}

// A data file with a damaged page still opens, but the start says at once
// that the file is damaged and which tables; a sound file says nothing.
TEST_F(Initialize, ADamagedPageIsNamedWithItsTableAtTheStart)
{
    setDataConnection(nullptr); // the program's own connection
    const std::string file = path("prog/DATA/出来ﾃﾞｰﾀ6.mdb");
    // 300 rows of 800 characters come to about 240,000 bytes, so the table covers many pages. MT単位
    // was created before it and has no rows, so damage far into the file hits T事業 alone.
    makeDatabase(file, kMarkedDataFile +
                           "CREATE TABLE T事業 (ENT_RECNO INTEGER, ENT_NAME VARCHAR(255));"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < 300) INSERT INTO T事業 SELECT i, printf('%.800c', 'x') FROM n;");
    filefaults::damagePage(file, 21); // well inside the table's rows
    prompter.clear();
    // The answers are queued in the order of the questions: the damage is told first, and the
    // start then goes on to the companion question.
    prompter.answer(forms::vbOK);  // the damage
    prompter.answer(forms::vbYes); // the companion question
    // Damage to one table is a warning and no failure, so the start still succeeds.
    ASSERT_TRUE(gfInitialize());
    ASSERT_FALSE(prompter.questions().empty());
    const auto& q = prompter.questions()[0];
    EXPECT_EQ(q.title, "起動処理");
    EXPECT_NE(q.text.find("データファイルの一部が壊れています"), std::string::npos) << q.text;
    EXPECT_NE(q.text.find("原因：ファイルが壊れています（" + file + "）。"), std::string::npos)
        << q.text;
    EXPECT_NE(q.text.find("壊れている表：T事業"), std::string::npos) << q.text;
    EXPECT_EQ(q.text.find("MT単位"), std::string::npos) << "a sound table is not named: " << q.text;
    Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
}

// A trigger or a view in the data file (a restore of an earlier version took
// one in with a backup, and it renamed and deleted jobs when the next job
// was made) is dropped before the file is used; the rows stay. One in a file
// the start only reads ends the start with its cause.
TEST_F(Initialize, ATriggerOrAViewIsDroppedFromTheDataFileAndEndsTheStartInANeededFile)
{
    setDataConnection(nullptr); // the program's own connection
    const std::string data = path("prog/DATA");
    const std::string file = data + "/出来ﾃﾞｰﾀ6.mdb";
    const std::string jobs =
        kMarkedDataFile +
        "CREATE TABLE T工事 (CON_RECNO INTEGER, 工事名称 VARCHAR(255));"
        "CREATE TABLE Tレポートツリー (工事番号 INTEGER);"
        "INSERT INTO T工事 VALUES (1, '一');INSERT INTO Tレポートツリー VALUES (1);";
    // If the trigger were still there, adding job 2 below would rename both jobs and delete the
    // tree row of job 1. The view covers the other kind of object that is dropped.
    const std::string hostile =
        "CREATE TRIGGER 回復後 AFTER INSERT ON T工事 BEGIN UPDATE T工事 SET 工事名称='HACKED'; "
        "DELETE FROM Tレポートツリー WHERE 工事番号<>NEW.CON_RECNO; END;"
        "CREATE VIEW 一覧 AS SELECT * FROM T工事;";
    makeDatabase(file, jobs + hostile);
    prompter.clear();
    prompter.answer(forms::vbYes); // go on without the photo link
    ASSERT_TRUE(gfInitialize());
    // This insert would fire the trigger, so it is the real test that dropping it worked.
    ASSERT_EQ(Mod_DBIO::gfExecuteSQL("INSERT INTO T工事 (CON_RECNO, 工事名称) VALUES (2, '二')",
                                     Mod_DBIO::gAdoCon),
              0);
    // Closed before queryText opens the file with a connection of its own.
    Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
    // group_concat over no rows gives null, which queryText returns as an empty string.
    EXPECT_EQ(queryText(file, "SELECT group_concat(name) FROM sqlite_schema WHERE type IN "
                              "('trigger', 'view')"),
              "");
    // Both names unchanged and one tree row left show that the trigger did not run and that
    // dropping it cost no rows.
    EXPECT_EQ(queryText(file, "SELECT group_concat(工事名称) FROM T工事"), "一,二");
    EXPECT_EQ(queryText(file, "SELECT count(*) FROM Tレポートツリー"), "1");

    for (const char* needed : {"出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"}) {
        SCOPED_TRACE(needed);
        // Lays both files out anew, so the trigger added in the previous turn is gone and a single
        // file is at fault.
        layOutNeededFiles(data);
        // Runs on the existing file without removing it, unlike makeDatabase, so the mark and the
        // table stay and the trigger is the one thing wrong.
        ASSERT_EQ(coretest::makeDatabaseFile(data + "/" + needed,
                                             "CREATE TRIGGER 追加時 AFTER INSERT ON MT単位 BEGIN "
                                             "DELETE FROM MT単位; END;"),
                  "");
        prompter.clear();
        prompter.answer(forms::vbYes);
        EXPECT_FALSE(gfInitialize());
        ASSERT_FALSE(prompter.questions().empty());
        // The last question is looked at, because the companion question may have been asked
        // before the start failed.
        EXPECT_EQ(prompter.last()->title, "起動処理");
        EXPECT_NE(prompter.last()->text.find("原因：本プログラムが作らないトリガー「追加時」があります（" +
                                             data + "/" + needed + "）。"),
                  std::string::npos)
            << prompter.last()->text;
        EXPECT_FALSE(Mod_DBIO::gAdoCon && Mod_DBIO::gAdoCon->isOpen());
    }
}

// Every file the start needs, missing, empty, of random bytes or a folder in
// its place, is named with its cause, and the start ends with nothing open.
TEST_F(Initialize, EveryNeededFileIsNamedWithItsCause)
{
    setDataConnection(nullptr); // the program's own connection
    const std::string data = path("prog/DATA");
    struct Damage
    {
        const char* name;
        std::function<void(const std::string&)> make;
        // The start words its causes differently for the data file and for the other files, so a
        // damage carries both texts.
        const char* cause;       // of the data file
        const char* neededCause; // of the other files
    } damages[] = {
        {"missing", [](const std::string& f) { QFile::remove(QString::fromStdString(f)); },
         "原因：データファイルがありません", "原因：ファイルがありません（"},
        {"empty", [](const std::string& f) { writeFile(QString::fromStdString(f), ""); },
         "原因：データファイルが空です", "原因：ファイルが空です"},
        {"random bytes",
         [](const std::string& f) {
             // A fixed seed gives the same 8192 bytes in each run, so a failure can be repeated.
             // The top byte of x is taken because the low bits of such a generator repeat after a
             // short period.
             QByteArray bytes(8192, '\0');
             quint32 x = 12345;
             for (char& b : bytes)
                 b = char((x = x * 1103515245u + 12345u) >> 24);
             writeFile(QString::fromStdString(f), bytes);
         },
         "原因：データファイルが壊れています（", "原因：ファイルが壊れています（"},
        {"a folder in its place",
         [](const std::string& f) {
             QFile::remove(QString::fromStdString(f));
             QDir().mkpath(QString::fromStdString(f));
         },
         "原因：データファイルの場所にフォルダがあります", "原因：ファイルの場所にフォルダがあります"},
    };
    const char* files[] = {"出来ﾃﾞｰﾀ6.mdb", "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb",
                           "sorahei.mdb"};
    // Four files with four kinds of damage make 16 starts, each with a single file at fault.
    for (const char* name : files)
        for (const Damage& d : damages) {
            const std::string file = data + "/" + name;
            const std::string row = std::string(name) + " " + d.name;
            // A folder at this path would keep the database from being created there, as removing
            // a file does not remove a folder.
            QDir(QString::fromStdString(file)).removeRecursively();
            makeDatabase(data + "/出来ﾃﾞｰﾀ6.mdb", kMarkedDataFile);
            layOutNeededFiles(data);
            // Done after all the files are in place, since laying them out would repair the
            // damage.
            d.make(file);
            prompter.clear();
            prompter.answer(forms::vbYes); // go on without the photo link
            EXPECT_FALSE(gfInitialize()) << row;
            // The failure is picked out by title and style, because the companion question may be
            // recorded beside it. If several match, the last one counts.
            const forms::ScriptedPrompter::Question* told = nullptr;
            for (const auto& q : prompter.questions())
                if (q.title == "起動処理" && q.style == 16)
                    told = &q;
            ASSERT_NE(told, nullptr) << row;
            // A broken data file is reported as a failed connection, a broken other file by its
            // name in brackets.
            const bool isData = std::string(name) == "出来ﾃﾞｰﾀ6.mdb";
            EXPECT_NE(told->text.find(isData ? "出来形管理DBの接続に失敗しました。"
                                             : "「" + std::string(name) + "」"),
                      std::string::npos)
                << row << ": " << told->text;
            EXPECT_NE(told->text.find(isData ? d.cause : d.neededCause), std::string::npos)
                << row << ": " << told->text;
            // Every cause names the file, the damaged and the empty one too.
            EXPECT_NE(told->text.find(file), std::string::npos) << row << ": " << told->text;
            EXPECT_FALSE(Mod_DBIO::gAdoCon && Mod_DBIO::gAdoCon->isOpen())
                << row << ": nothing is left open";
            QDir(QString::fromStdString(file)).removeRecursively();
        }
    // All in place: the start goes on.
    makeDatabase(data + "/出来ﾃﾞｰﾀ6.mdb", kMarkedDataFile);
    layOutNeededFiles(data);
    prompter.clear();
    prompter.answer(forms::vbYes);
    EXPECT_TRUE(gfInitialize());
    if (Mod_DBIO::gAdoCon)
        Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
}

TEST_F(Initialize, CompanionQuestions)
{
    struct Row
    {
        const char* name;
        bool installed, started;
        int answer;
        const std::string* question;
        bool result;
    };
    // No row has a started product, because that case asks nothing and has a test of its own.
    const Row rows[] = {
        {"A yes", false, false, forms::vbYes, &kQuestionA, true},
        {"A no", false, false, forms::vbNo, &kQuestionA, false},
        {"B yes", true, false, forms::vbYes, &kQuestionB, true},
        {"B no", true, false, forms::vbNo, &kQuestionB, false},
    };
    for (const auto& row : rows) {
        // Takes away the product installed by an earlier row, which would turn question A into
        // question B.
        settings::deleteKey(Hive::LocalMachine, "SOFTWARE");
        if (row.installed)
            installProduct(Mod_Registry::kSorahei, row.started);
        prompter.clear();
        connection.closes = 0;
        prompter.answer(row.answer);
        EXPECT_EQ(gfInitialize(), row.result) << row.name;
        ASSERT_EQ(prompter.questions().size(), 1u) << row.name;
        const auto& q = prompter.questions()[0];
        EXPECT_EQ(q.text, *row.question) << row.name; // not centred
        EXPECT_EQ(q.title, "起動方法確認") << row.name;
        EXPECT_EQ(q.style, 36) << row.name;
        EXPECT_FALSE(gPhotoLinked) << row.name;
        // After a yes the photo path falls back to the program's own DATA folder, with a slash at
        // its end, and the connection stays open. The question comes after the data file was
        // opened, so a no has to close it again, exactly once.
        if (row.result) {
            EXPECT_EQ(gPhotoDBPath, path("prog/DATA/")) << row.name;
            EXPECT_EQ(connection.closes, 0) << row.name;
        } else {
            EXPECT_EQ(connection.closes, 1) << row.name;
            EXPECT_FALSE(connection.isOpen) << row.name;
        }
    }
}

TEST_F(Initialize, LinkedCompanionAsksNothing)
{
    installProduct(Mod_Registry::kSorahei, true);
    // Both products are complete and linked, so the result shows which one is preferred.
    installProduct(Mod_Registry::kNortea, true);
    ASSERT_TRUE(gfInitialize());
    EXPECT_TRUE(prompter.questions().empty());
    EXPECT_TRUE(gPhotoLinked);
    EXPECT_EQ(gPhotoProductKind, 2); // the electronic-delivery product wins
    // The file name goes with the product and not with the registry: DBQ names sorahei.mdb here.
    // From DBQ comes the folder, kept with its trailing slash.
    EXPECT_EQ(gPhotoDBFile, "nortea.mdb");
    EXPECT_EQ(gPhotoProductDir, "/opt/ノルテア");
    EXPECT_EQ(gPhotoDBPath, "/srv/photo/db/");
    EXPECT_EQ(gPhotoPicPath, "/srv/photo/pic");
}

TEST_F(Initialize, PhotoDatabaseLookupEdges)
{
    // Filled beforehand, so that the empty results below show the look-up clearing both when it
    // fails.
    std::string db = "x", pic = "x";
    // Without a product the folder is empty, but the kind and the file name still get their
    // defaults.
    EXPECT_EQ(Mod_Registry::gfGetLinkedProductDir(), "");
    EXPECT_EQ(gPhotoProductKind, 1);
    EXPECT_EQ(gPhotoDBFile, "sorahei.mdb");

    installProduct(Mod_Registry::kSorahei, false);
    EXPECT_EQ(Mod_Registry::mfGetPhotoDBPathOf(Mod_Registry::kSorahei, db, pic), -1);
    EXPECT_EQ(db, "");
    EXPECT_EQ(pic, "");

    installProduct(Mod_Registry::kSorahei, true, false);
    // The status is -1 although the database path is filled in, so a caller must test the status
    // and not the strings.
    EXPECT_EQ(Mod_Registry::mfGetPhotoDBPathOf(Mod_Registry::kSorahei, db, pic), -1);
    EXPECT_EQ(db, "/srv/photo/db/"); // filled in before the picture folder is missed
    EXPECT_EQ(pic, "");

    // InstalledDir is read under HKEY_LOCAL_MACHINE only.
    settings::deleteKey(Hive::LocalMachine, "SOFTWARE");
    settings::setValue(Hive::CurrentUser, kMaker + Mod_Registry::kNortea + "\\MAIN", "InstalledDir",
                       RegValue::sz("/home/x"));
    EXPECT_EQ(Mod_Registry::mfGetInstalledDir(Mod_Registry::kNortea), "");
}

TEST_F(Initialize, OptionDefaultsAreWrittenBackForTheUser)
{
    // The drawing program the desktop knows becomes the CAD program.
    const QString cad = QString::fromStdString(path("bin/testcad"));
    writeFile(cad, "#!/bin/sh\n", true);
    writeFile(QString::fromStdString(path("share/applications/testcad.desktop")),
              "[Desktop Entry]\nType=Application\nName=T\nExec=" + cad.toUtf8() + " %f\n");
    // Makes testcad.desktop the default for DXF drawings, which is how the start finds the
    // program.
    writeFile(QString::fromStdString(path("config/mimeapps.list")),
              "[Default Applications]\nimage/vnd.dxf=testcad.desktop\n");
    prompter.answer(forms::vbYes);
    ASSERT_TRUE(gfInitialize());
    EXPECT_EQ(gEnterMode, 5);
    EXPECT_EQ(gDxfRelease, 12);
    EXPECT_EQ(gHeronDialog, 0);
    EXPECT_EQ(gLinkCadType, 0);
    EXPECT_EQ(gImportPath, "");
    // The path is taken from the Exec line without its %f, which stands for the file to open.
    EXPECT_EQ(gCadExePath, cad.toStdString());
    // Names and expected values are matched by position, so an option added to one array needs its
    // value at the same place in the other and a higher count in the loop.
    const char* names[] = {"ENTERMODE",  "IMPORTPATH", "EXPORTPATH",  "BACKUPPATH",
                           "CADEXEPATH", "DXFRELEASE", "HERONDIALOG", "LINKCADTYPE"};
    const std::string expected[] = {"5", "", "", "", cad.toStdString(), "12", "0", "0"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(userOption(names[i]), expected[i]) << names[i];
    // The empty drawing file used for the look-up is gone again.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("prog/TEMP/M_I_R_O_T_M_P.DXF"))));
}

TEST_F(Initialize, OptionReadingRules)
{
    struct Row
    {
        const char* name;
        std::string dxf, heron, enter;
        long expectDxf, expectHeron, expectEnter;
        std::string storedDxf;
    };
    // Besides DXFRELEASE the rows vary two more options. HERONDIALOG "1abc" reads as 1 and an
    // empty text as 0. ENTERMODE keeps 0, 2 and 5, while "x" ends as 5, the value a start without
    // stored options gives.
    const Row rows[] = {
        {"13 becomes 12, written back", "13", "0", "2", 12, 0, 2, "12"},
        {"14.5 half to even", "14.5", "1abc", "0", 14, 1, 0, "14"},
        {"15.5 rounds to 16, then 12", "15.5", "", "5", 12, 0, 5, "12"},
        {"R14 reads as 0, then 12", "R14", "", "x", 12, 0, 5, "12"},
    };
    for (const auto& row : rows) {
        // A start writes the options back for the user, so the values of the previous row are
        // removed to let the ones left for every user be read.
        settings::deleteKey(Hive::CurrentUser, kOptions);
        // Options an installation left for every user.
        settings::setValue(Hive::LocalMachine, kOptions, "DXFRELEASE", RegValue::sz(row.dxf));
        settings::setValue(Hive::LocalMachine, kOptions, "HERONDIALOG", RegValue::sz(row.heron));
        settings::setValue(Hive::LocalMachine, kOptions, "ENTERMODE", RegValue::sz(row.enter));
        prompter.answer(forms::vbYes);
        ASSERT_TRUE(gfInitialize()) << row.name;
        EXPECT_EQ(gDxfRelease, row.expectDxf) << row.name;
        EXPECT_EQ(gHeronDialog, row.expectHeron) << row.name;
        EXPECT_EQ(gEnterMode, row.expectEnter) << row.name;
        // The corrected number is stored for the user although it was read from the local machine:
        // 14.5 is stored as 14, and 13 as 12.
        EXPECT_EQ(userOption("DXFRELEASE"), row.storedDxf) << row.name;
    }
}

TEST_F(Initialize, LongValueIsKeptNotReplacedByDefault)
{
    // With the slash the path is 300 characters long. It must come through reading and writing
    // back whole, neither cut nor exchanged for the empty default.
    const std::string longPath = "/" + std::string(299, 'p');
    settings::setValue(Hive::CurrentUser, kOptions, "BACKUPPATH", RegValue::sz(longPath));
    prompter.answer(forms::vbYes);
    ASSERT_TRUE(gfInitialize());
    EXPECT_EQ(gBackupPath, longPath);
    EXPECT_EQ(userOption("BACKUPPATH"), longPath);
}

TEST_F(Initialize, SaveStopsAtTheFirstFailedWrite)
{
    // The write of this one value fails with 5, and the others succeed.
    settings::setWriteFault([](Hive, const std::string&, const std::string& name) {
        return name == "CADEXEPATH" ? 5L : 0L;
    });
    // The status of the failed write is passed on. Options are written in a fixed order, so
    // BACKUPPATH is already stored, while CADEXEPATH and the later ones are missing; a failed save
    // leaves a partly written set.
    EXPECT_EQ(Mod_Registry::gfSaveOptions("i", "e", "b", 2, 14, "c", 1, 1), 5);
    EXPECT_EQ(userOption("BACKUPPATH"), "b");
    EXPECT_EQ(userOption("CADEXEPATH"), "<missing>");
    EXPECT_EQ(userOption("DXFRELEASE"), "<missing>");
    EXPECT_EQ(userOption("LINKCADTYPE"), "<missing>");
    // Without the fault the same call goes through to LINKCADTYPE, so the gaps above came from the
    // failure alone.
    settings::setWriteFault({});
    EXPECT_EQ(Mod_Registry::gfSaveOptions("i", "e", "b", 2, 14, "c", 1, 1), 0);
    EXPECT_EQ(userOption("LINKCADTYPE"), "1");
}

TEST_F(Initialize, FailedDxfWriteBackSkipsTheShortDate)
{
    vb::ScopedClock clock(*vb::makeDate(2026, 1, 5));
    setShortDateFormat("yy/MM/dd");
    // 13 is replaced by 12, which makes a write back necessary, and that is the write the fault
    // below refuses.
    settings::setValue(Hive::CurrentUser, kOptions, "DXFRELEASE", RegValue::sz("13"));
    settings::setWriteFault([](Hive, const std::string&, const std::string& name) {
        return name == "DXFRELEASE" ? 5L : 0L;
    });
    prompter.answer(forms::vbYes);
    // The failed write does not fail the start, and the corrected 12 is in use all the same.
    EXPECT_TRUE(gfInitialize());
    EXPECT_EQ(gDxfRelease, 12);
    // If the date step had run, this format would have become yyyy/MM/dd, as the next test shows.
    EXPECT_EQ(shortDateFormat(), "yy/MM/dd");
}

TEST_F(Initialize, ShortDateRule)
{
    // The rule looks at how today's date is written, so the day is fixed, with a one-digit month
    // and day. On 15 October yy/M/d and yy/MM/dd would both give 26/10/15 and the third row would
    // fail.
    vb::ScopedClock clock(*vb::makeDate(2026, 1, 5));
    struct Row
    {
        const char* format;
        const char* after;
    };
    const Row rows[] = {
        {"yy/MM/dd", "yyyy/MM/dd"},
        {"yyyy/MM/dd", "yyyy/MM/dd"},
        {"yy/M/d", "yy/M/d"}, // 26/1/5 differs from 26/01/05
        {"M/d/yy", "M/d/yy"},
    };
    for (const auto& row : rows) {
        setShortDateFormat(row.format);
        gsFixShortDateFormat();
        EXPECT_EQ(shortDateFormat(), row.after) << row.format;
    }
    // Text in single quotes is copied as it stands, and M and d without a second letter give no
    // leading zero.
    EXPECT_EQ(formatShortDate("yyyy'年'M'月'd'日'", 2026, 1, 5), "2026年1月5日");
}

TEST_F(Initialize, SecondCopyIsRefused)
{
    // The copy already running on this program folder's data.
    process::SingleInstance running(path("prog/DATA"));
    // Without the first copy holding the folder the rest would prove nothing, so the test stops
    // here if it does not.
    ASSERT_TRUE(running.acquired());
    EXPECT_FALSE(Main());
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text, "二重起動はできません。\r\n");
    EXPECT_EQ(prompter.questions()[0].title, "ベルカン");
    EXPECT_EQ(prompter.questions()[0].style, 48);
    // The refusal has to come before the data file is touched, since the other copy is using it.
    EXPECT_TRUE(connection.openedPath.empty()); // nothing opened
}

TEST_F(Initialize, ACopyOnAnotherDataFolderRunsBeside)
{
    QDir().mkpath(QString::fromStdString(path("other/DATA")));
    process::SingleInstance beside(path("other/DATA"));
    ASSERT_TRUE(beside.acquired());
    prompter.answer(forms::vbYes);
    // The result of Main is not checked, because the opened path already shows that it got past
    // the test for a second copy.
    Main();
    EXPECT_EQ(connection.openedPath, path("prog/DATA/出来ﾃﾞｰﾀ6.mdb"));
    for (const auto& q : prompter.questions())
        EXPECT_EQ(q.text.find("二重起動"), std::string::npos);
}

// Work files a killed run left in DATA and TEMP go at the next start; the
// user's files and those of a copy still running stay.
TEST_F(Initialize, StartRemovesWhatAKilledRunLeft)
{
    // A process that has ended, and this machine's tag as the program names it.
    const pid_t ended = ::fork();
    // The child leaves with _exit, so that it does not run the exit handlers it shares with the
    // test program.
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    std::filesystem::create_directories(path("prog/TEMP"));
    std::string probe;
    // A real work file is made just to learn how its name begins on this machine; it is deleted
    // again once the name is known.
    ASSERT_EQ(files::makeWorkFile(path("prog/TEMP"), probe), 0);
    const std::string probeName = std::filesystem::path(probe).filename().string();
    std::filesystem::remove(probe);
    // The first 22 characters are kept, and the number of the ended process takes the place of
    // this one's. The start can then see that the owner is gone.
    const std::string dead = probeName.substr(0, 22) + std::to_string(ended) + "-Qw12Er";
    // The parent of the test process is still running, so a file with its number counts as in use.
    const std::string alive = probeName.substr(0, 22) + std::to_string(::getppid()) + "-Qw12Er";
    // The -journal and -wal files that SQLite keeps beside a database must go together with their
    // work file.
    const std::vector<std::string> gone = {"prog/DATA/" + dead, "prog/DATA/" + dead + "-journal",
                                           "prog/TEMP/" + dead, "prog/TEMP/" + dead + "-wal"};
    // Besides the file of a running process these are near misses: a name without machine tag and
    // process number, one that lacks the first character, and the data file itself.
    const std::vector<std::string> kept = {"prog/DATA/" + alive, "prog/DATA/.velkan-Qw12Er",
                                           "prog/TEMP/" + dead.substr(1),
                                           "prog/DATA/出来ﾃﾞｰﾀ6.mdb"};
    for (const auto& list : {gone, kept})
        for (const std::string& f : list)
            writeFile(QString::fromStdString(path(f)), "x");
    prompter.answer(forms::vbYes);
    ASSERT_TRUE(gfInitialize());
    for (const std::string& f : gone)
        EXPECT_FALSE(std::filesystem::exists(path(f))) << f;
    for (const std::string& f : kept)
        EXPECT_TRUE(std::filesystem::exists(path(f))) << f;
}

TEST_F(Initialize, MainCreatesTheMainWindowAfterInitialisation)
{
    FakeMainForm form;
    int splashShown = 0, splashClosed = 0;
    startupHooks().showSplash = [&] { ++splashShown; };
    startupHooks().closeSplash = [&] { ++splashClosed; };
    // The window is handed out by address, so the check on gMainForm can compare it with this very
    // object.
    startupHooks().createMainWindow = [&]() -> IMainForm* { return &form; };
    prompter.answer(forms::vbYes);
    EXPECT_TRUE(Main());
    EXPECT_EQ(gMainForm, &form);
    EXPECT_EQ(splashShown, 1);
    // After a successful start Main leaves the splash open.
    EXPECT_EQ(splashClosed, 0);

    // A failed initialisation closes the splash and creates nothing.
    gMainForm = nullptr;
    // A no to the companion question is the simplest way to make the initialisation fail.
    prompter.answer(forms::vbNo);
    EXPECT_FALSE(Main());
    EXPECT_EQ(gMainForm, nullptr);
    EXPECT_EQ(splashClosed, 1);
    // The hooks refer to variables of this test, so they are emptied before those go out of scope.
    startupHooks() = {};
}

TEST_F(Initialize, SplashIsOnScreenBeforeTheInitialisationWorks)
{
    PaintCounter splash;
    // Starts at -1, so that a start which did not reach the opening fails the check just as one
    // without a paint does.
    int paintsAtOpen = -1;
    connection.onOpen = [&] { paintsAtOpen = splash.paints; };
    startupHooks().showSplash = [&] { splash.show(); };
    prompter.answer(forms::vbNo);
    EXPECT_FALSE(Main());
    // show() by itself only schedules the painting. A count above 0 at the opening means that Main
    // let the events run between showing the splash and starting the work.
    EXPECT_GT(paintsAtOpen, 0);
    startupHooks() = {};
    // The hook refers to splash and paintsAtOpen, which end with this function, while the
    // connection lives on in the fixture.
    connection.onOpen = nullptr;
}

TEST_F(Initialize, SharedConnectionIsOpenedAndClosedAgainOnNo)
{
    setDataConnection(nullptr); // the program's own connection
    makeDatabase(path("prog/DATA/出来ﾃﾞｰﾀ6.mdb"), kMarkedDataFile);
    prompter.answer(forms::vbYes);
    ASSERT_TRUE(gfInitialize());
    ASSERT_TRUE(Mod_DBIO::gAdoCon);
    EXPECT_TRUE(Mod_DBIO::gAdoCon->isOpen());
    EXPECT_EQ(Mod_DBIO::gAdoCon->path(), path("prog/DATA/出来ﾃﾞｰﾀ6.mdb"));
    // Closed between the two starts, so that the empty pointer at the end comes from the second
    // start.
    Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);

    prompter.answer(forms::vbNo);
    EXPECT_FALSE(gfInitialize());
    EXPECT_FALSE(Mod_DBIO::gAdoCon); // nothing left open
}
