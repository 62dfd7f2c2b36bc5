/*
 * Drives the launcher against real child processes: a small shell script plays the drawing
 * program, while a fake editor and a fake main form record what the launcher asks of them. A test
 * opens a sketch with gfEditDrawingFile, then either reports an activation or closes everything,
 * and checks what was stored back, whether the row went with it and how often the form was
 * refreshed. Answers to the launcher's questions are queued before the call that asks them. With
 * the outside program, tests wait for its noted process id before going on, so that it is known to
 * have started.
 */
#include "TestSupport.h"
#include "core/Mod_LaunchApp.h"
#include "core/Mod_Main.h"
#include "process/Child.h"

#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <map>

using namespace coretest;
using namespace Mod_Main;
using namespace Mod_LaunchApp;

namespace {

class FakeEditor : public ISketchEditor
{
public:
    void gfShowForm(QWidget* owner, const std::string& file) override
    {
        shownOwner = owner;
        shown.push_back(file);
        if (saves) { // a save puts a new file in place
            const QString path = QString::fromStdString(file);
            writeFile(path + ".new", "0\nSECTION\n0\nEOF\n");
            // QFile::rename does not overwrite an existing file, so the old sketch has to go
            // first.
            QFile::remove(path);
            QFile::rename(path + ".new", path);
        }
    }
    long gfUpdateMamezuFromFile(const std::string& file, bool deleteRow) override
    {
        // File and flag are joined so that one string comparison checks both, as in
        // "1_2.DXF|delete".
        storedBack.push_back(file + (deleteRow ? "|delete" : "|keep"));
        return 0;
    }
    bool saves = true; // the user edits and the editor saves at its close
    QWidget* shownOwner = nullptr;
    std::vector<std::string> shown;
    std::vector<std::string> storedBack;
};

// Signal 0 only asks whether the process exists. The check for a positive id matters because kill
// takes 0 and negative ids as process groups, and pidOf gives 0 when it times out. An ended child
// still answers until it is waited for, so false also means it was collected.
bool alive(long long pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

class Launcher : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        setSketchEditor(&editor);
        gMainForm = &mainForm;
        // 1 selects the outside program; the built-in editor's test sets 0 before it opens a file.
        gLinkCadType = 1;
        // Stands for the CAD program: notes its process id beside the
        // sketch file, then runs until it is ended (or ends at once).
        cad = path("bin/cad");
        writeFile(QString::fromStdString(cad),
                  "#!/bin/sh\necho $$ > \"$1.pid\"\n[ -n \"$QUICK\" ] && exit 0\nexec sleep 30\n",
                  true);
        gCadExePath = cad;
    }
    // Two answers cover the most programs a test here starts. The close must come before the
    // editor is unset, since storing back goes through it, and QUICK is removed so that later
    // programs do not inherit it.
    void TearDown() override
    {
        prompter.answer(forms::vbYes);
        prompter.answer(forms::vbYes);
        gsCloseLaunchedApps();
        setSketchEditor(nullptr);
        qunsetenv("QUICK");
        CoreFixture::TearDown();
    }
    std::string sketch(const std::string& name)
    {
        const std::string p = path("prog/DATA/" + name);
        writeFile(QString::fromStdString(p), "0\nSECTION\n");
        return p;
    }
    // Polls every 10 ms for up to 3 seconds. The shell creates the file before echo fills it, so
    // an empty file means keep waiting, not failure.
    long long pidOf(const std::string& file)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 3000) {
            const QByteArray text = readFile(QString::fromStdString(file + ".pid")).trimmed();
            if (!text.isEmpty())
                return text.toLongLong();
            QThread::msleep(10);
        }
        return 0;
    }

    FakeEditor editor;
    FakeMainForm mainForm;
    std::string cad;
};

} // namespace

// The file goes back (and its registration) at every close; the form is
// shown again only when the editor wrote the file.
TEST_F(Launcher, BuiltInEditorStoresBackAndShowsTheFormAgain)
{
    gLinkCadType = 0;
    for (const bool saves : {true, false}) {
        SCOPED_TRACE(saves ? "saved" : "closed without an edit");
        // Assigning in place empties the recorded lists for each round while the address
        // registered in SetUp stays the same.
        editor = FakeEditor{};
        editor.saves = saves;
        mainForm.refreshes = 0;
        const std::string file = sketch("1_2.DXF");
        EXPECT_EQ(gfEditDrawingFile(nullptr, file), 0);
        EXPECT_EQ(editor.shown, std::vector<std::string>{file});
        // No owner was passed, so the main form's widget is expected in its place.
        EXPECT_EQ(editor.shownOwner, &mainForm.widget);
        EXPECT_EQ(editor.storedBack, std::vector<std::string>{file + "|delete"});
        EXPECT_EQ(mainForm.refreshes, saves ? 1 : 0);
        EXPECT_EQ(launchedCount(), 0);
    }
}

TEST_F(Launcher, NoProgramSetGivesTheAssociationWarning)
{
    // An ASCII space and a full-width space: a path of blanks alone counts as no program set.
    gCadExePath = " \u3000";
    EXPECT_EQ(gfEditDrawingFile(nullptr, sketch("1_2.DXF")), 0);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_NE(prompter.questions()[0].text.find("ＣＡＤの関連付けがされていません。"),
              std::string::npos);
    EXPECT_EQ(prompter.questions()[0].title, "アプリケーションの起動");
    EXPECT_EQ(prompter.questions()[0].style, 48);
    EXPECT_TRUE(editor.shown.empty()); // the built-in editor is not used instead
    EXPECT_EQ(launchedCount(), 0);
}

TEST_F(Launcher, ProgramThatCannotStart)
{
    gCadExePath = path("bin/none");
    gfEditDrawingFile(nullptr, sketch("1_2.DXF"));
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text,
              gfCenterMessage("アプリケーションの起動に失敗しました。"));
    EXPECT_EQ(prompter.questions()[0].style, 16);
    EXPECT_EQ(launchedCount(), 0);
}

TEST_F(Launcher, SameFileTwiceStartsOneProgram)
{
    const std::string file = sketch("1_2.DXF");
    gfEditDrawingFile(nullptr, file);
    // Waiting here makes sure the first program is up when the same file is asked for again.
    ASSERT_GT(pidOf(file), 0);
    EXPECT_TRUE(hookInstalled());
    gfEditDrawingFile(nullptr, file);
    EXPECT_EQ(launchedCount(), 1);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text,
              gfCenterMessage("指定ファイルはすでに起動しています。"));
}

TEST_F(Launcher, EndedProgramHasItsFileStoredBack)
{
    // Must be set before the launch, because the child takes its environment at start.
    qputenv("QUICK", "1");
    const std::string file = sketch("1_2.DXF");
    gfEditDrawingFile(nullptr, file);
    ASSERT_GT(pidOf(file), 0);
    QElapsedTimer t;
    t.start();
    // The script notes its id before it exits, so the first activation may still find it running;
    // the loop repeats until the launcher has seen the end.
    while (launchedCount() > 0 && t.elapsed() < 3000) {
        onMainWindowActivated();
        QThread::msleep(10);
    }
    EXPECT_EQ(launchedCount(), 0);
    EXPECT_EQ(editor.storedBack, std::vector<std::string>{file + "|delete"});
    EXPECT_FALSE(hookInstalled());
    EXPECT_EQ(mainForm.refreshes, 1);
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(Launcher, ComingBackWhileTheProgramRunsAsksFirst)
{
    const std::string file = sketch("1_2.DXF");
    gfEditDrawingFile(nullptr, file);
    const long long pid = pidOf(file);
    ASSERT_GT(pid, 0);

    // No: the program keeps running, its file is stored back, the row kept.
    prompter.answer(forms::vbNo);
    onApplicationActivated();
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text, gfCenterMessage("「CAD」で実行中のファイル「" + file +
                                                            "」を終了してもよろしいですか？"));
    EXPECT_EQ(prompter.questions()[0].style, 36);
    EXPECT_TRUE(alive(pid));
    EXPECT_EQ(launchedCount(), 1);
    EXPECT_TRUE(hookInstalled());
    EXPECT_EQ(editor.storedBack, std::vector<std::string>{file + "|keep"});
    EXPECT_EQ(mainForm.refreshes, 0);

    // Yes: ended, then stored back with its row removed; the form comes back.
    prompter.answer(forms::vbYes);
    onApplicationActivated();
    EXPECT_FALSE(alive(pid));
    EXPECT_EQ(launchedCount(), 0);
    EXPECT_FALSE(hookInstalled());
    // Only the last entry is compared, as the list still holds the "|keep" from the first answer.
    EXPECT_EQ(editor.storedBack.back(), file + "|delete");
    EXPECT_EQ(mainForm.refreshes, 1);
}

TEST_F(Launcher, ClosingEndsOnlyOurPrograms)
{
    process::Child stranger; // a program the launcher did not start
    ASSERT_TRUE(stranger.start("sleep", {"30"}));
    const std::string a = sketch("1_1.DXF"), b = sketch("2_1.DXF");
    gfEditDrawingFile(nullptr, a);
    gfEditDrawingFile(nullptr, b);
    const long long pa = pidOf(a), pb = pidOf(b);
    ASSERT_GT(pa, 0);
    ASSERT_GT(pb, 0);
    EXPECT_EQ(launchedCount(), 2);

    prompter.answer(forms::vbYes);
    prompter.answer(forms::vbYes);
    gsCloseLaunchedApps();
    EXPECT_EQ(prompter.questions().size(), 2u);
    EXPECT_FALSE(alive(pa));
    EXPECT_FALSE(alive(pb));
    EXPECT_TRUE(stranger.running());
    EXPECT_EQ(launchedCount(), 0);
    EXPECT_FALSE(hookInstalled());
    // The files are stored back in the order they were opened.
    EXPECT_EQ(editor.storedBack, (std::vector<std::string>{a + "|delete", b + "|delete"}));
    stranger.end();
}

TEST_F(Launcher, ClosingKeepsAProgramTheUserKeeps)
{
    const std::string file = sketch("1_1.DXF");
    gfEditDrawingFile(nullptr, file);
    const long long pid = pidOf(file);
    ASSERT_GT(pid, 0);
    prompter.answer(forms::vbNo);
    gsCloseLaunchedApps();
    EXPECT_TRUE(alive(pid)); // runs on by itself, with its unsaved work
    // Unlike a No on coming back, a No at closing drops the program from the launcher's count
    // while it runs on. The close in TearDown therefore no longer reaches it, and the test has to
    // end it by its id.
    EXPECT_EQ(launchedCount(), 0);
    EXPECT_EQ(editor.storedBack, std::vector<std::string>{file + "|keep"});
    ::kill(pid_t(pid), SIGTERM);
}
