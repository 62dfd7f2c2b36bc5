// Replacing, keeping and restoring files around a write, and the misuse
// sequences of the call order: no user file is ever lost, and no damaged
// file is left looking complete.

#include "PdfPrompter.h"
#include "PdfTestTools.h"
#include "clsPDF.h"
#include "clsPDFOpenClose.h"
#include "vb/Error.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace fs = std::filesystem;
using PdfPrompter::Answer;
using PdfPrompter::Icon;

namespace {

// Answers the overwrite question as told and records every box shown.
class ScriptedPrompter : public PdfPrompter::Prompter
{
public:
    // Installs itself for the whole process and is taken out by the destructor, so only one may
    // live at a time: the end of a second would leave none installed.
    explicit ScriptedPrompter(Answer answer) : m_answer(answer) { PdfPrompter::setPrompter(this); }
    ~ScriptedPrompter() override { PdfPrompter::setPrompter(nullptr); }
    Answer show(const std::string& text, const std::string& title, Icon, bool yesNo) override
    {
        shown.push_back(title + "|" + text);
        // A box without a yes/no choice is a mere notice and gets Ok.
        return yesNo ? m_answer : Answer::Ok;
    }
    std::vector<std::string> shown;

private:
    Answer m_answer;
};

const std::string kOld = "old contents of the user's file";

// googletest builds a new fixture for every test, so each starts in an empty folder. Counting the
// files at the end shows whether a backup or a partial file was left behind.
class FileSafety : public ::testing::Test
{
protected:
    // Must stay the first member: the two names below are built from it.
    pdftest::TempDir dir;
    std::string target = (dir / "sheet1.PDF").string();
    std::string backup = (dir / "sheet1.Pha").string();

    void writeOld() { pdftest::writeFile(target, kOld); }
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    void drawOnePage(clsPDF& pdf)
    {
        ASSERT_EQ(pdf.gfCurrentStartPage(0, 0, 595, 842), 0);
        pdf.gsSetLine(0, 0, 100, 100);
        ASSERT_EQ(pdf.gfCurrentEndPage(), 0);
    }
};

TEST_F(FileSafety, NewNameIsWrittenWithoutQuestionOrBackup)
{
    // The answer is No, so an unexpected question would also make the open fail.
    ScriptedPrompter ask(Answer::No);
    clsPDF pdf;
    ASSERT_EQ(pdf.gfPDFOpen(target, false), 0);
    EXPECT_FALSE(fs::exists(backup));
    drawOnePage(pdf);
    ASSERT_EQ(pdf.gfPDFClose(), 0);
    EXPECT_TRUE(ask.shown.empty());
    EXPECT_EQ(dir.fileCount(), 1u);
    EXPECT_EQ(pdftest::qpdfCheck(target), 0);
}

TEST_F(FileSafety, ReplacementKeepsBackupUntilSuccess)
{
    writeOld();
    ScriptedPrompter ask(Answer::Yes);
    clsPDF pdf;
    ASSERT_EQ(pdf.gfPDFOpen(target, false), 0);
    ASSERT_EQ(ask.shown.size(), 1u);
    EXPECT_EQ(ask.shown[0], "上書き確認|同じ名称のファイルを確認しました。上書きしますか？");
    // While the new file is being written, the old contents live under the backup name; only a
    // successful close deletes them.
    EXPECT_EQ(pdftest::readFile(backup), kOld);
    drawOnePage(pdf);
    ASSERT_EQ(pdf.gfPDFClose(), 0);
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_EQ(dir.fileCount(), 1u);
    EXPECT_EQ(pdftest::qpdfCheck(target), 0);
}

TEST_F(FileSafety, FlagReplacesWithoutAsking)
{
    writeOld();
    ScriptedPrompter ask(Answer::No);
    clsPDF pdf;
    ASSERT_EQ(pdf.gfPDFOpen(target, true), 0);
    EXPECT_TRUE(ask.shown.empty());
    EXPECT_TRUE(fs::exists(backup));
    ASSERT_EQ(pdf.gfPDFClose(), 0);
    EXPECT_FALSE(fs::exists(backup));
}

// Error close, cancel and releasing an open writer all put the old file back.
TEST_F(FileSafety, AbandonedWriteRestoresTheOldFile)
{
    struct Row
    {
        const char* name;
        // Takes the owning pointer, so that a row can also destroy the writer.
        std::function<void(std::unique_ptr<clsPDF>&)> abandon;
    };
    const Row rows[] = {
        {"error close", [](auto& p) { EXPECT_EQ(p->gfPDFErrorClose(), 0); }},
        {"cancel", [](auto& p) { EXPECT_EQ(p->gfPDFCancel(), 0); }},
        {"released while open", [](auto& p) { p.reset(); }},
    };
    for (const auto& r : rows) {
        // Written anew for each row, as all rows share one folder.
        writeOld();
        ScriptedPrompter ask(Answer::No);
        auto pdf = std::make_unique<clsPDF>();
        ASSERT_EQ(pdf->gfPDFOpen(target, true), 0) << r.name;
        drawOnePage(*pdf);
        r.abandon(pdf);
        EXPECT_EQ(pdftest::readFile(target), kOld) << r.name;
        // One file means that the backup was moved back under its old name and no copy stayed.
        EXPECT_EQ(dir.fileCount(), 1u) << r.name;
    }
}

TEST_F(FileSafety, AbandonedNewFileIsRemoved)
{
    clsPDF pdf;
    ASSERT_EQ(pdf.gfPDFOpen(target, false), 0);
    drawOnePage(pdf);
    EXPECT_EQ(pdf.gfPDFCancel(), 0);
    EXPECT_EQ(dir.fileCount(), 0u);
}

// A writer whose open was refused owns no file. Error close and cancel still return 0, but must
// not treat the user's file as their own partial output.
TEST_F(FileSafety, RefusedReplacementDeletesNothing)
{
    writeOld();
    ScriptedPrompter ask(Answer::No);
    clsPDF pdf;
    // Two boxes follow: the question, then the notice that the work is stopped.
    EXPECT_EQ(pdf.gfPDFOpen(target, false), -1);
    ASSERT_EQ(ask.shown.size(), 2u);
    EXPECT_EQ(ask.shown[1], "中断|中断します。");
    EXPECT_EQ(pdf.gfPDFErrorClose(), 0);
    EXPECT_EQ(pdf.gfPDFCancel(), 0);
    EXPECT_EQ(pdftest::readFile(target), kOld);
    EXPECT_EQ(dir.fileCount(), 1u);
}

TEST_F(FileSafety, FileWithTheBackupNameIsNeverDeleted)
{
    writeOld();
    pdftest::writeFile(backup, "the user's own Pha file");
    clsPDF pdf;
    ASSERT_EQ(pdf.gfPDFOpen(target, true), 0);
    // The backup name is taken, so the old file moves to a numbered name instead.
    EXPECT_EQ(pdftest::readFile(dir / "sheet1(2).Pha"), kOld);
    EXPECT_EQ(pdf.gfPDFCancel(), 0);
    EXPECT_EQ(pdftest::readFile(target), kOld);
    EXPECT_EQ(pdftest::readFile(backup), "the user's own Pha file");
    // The two files are the restored target and the user's own; the numbered backup is gone.
    EXPECT_EQ(dir.fileCount(), 2u);

    // The same writer opens again after the cancel. This time the close succeeds and has to delete
    // the numbered backup, not the file with the plain backup name.
    ASSERT_EQ(pdf.gfPDFOpen(target, true), 0);
    ASSERT_EQ(pdf.gfPDFClose(), 0);
    EXPECT_EQ(pdftest::readFile(backup), "the user's own Pha file");
    EXPECT_EQ(dir.fileCount(), 2u);
}

// Only a dot in the last part of the path starts an extension: "/d/out.v2/sheet1" must not become
// "/d/out.Pha". Of several dots the last one counts, so "a.b.pdf" gives "a.b.Pha".
TEST(BackupName, StaysBesideTheTarget)
{
    struct Row
    {
        const char* target;
        const char* backup;
    };
    const Row rows[] = {
        {"/d/out/sheet1.PDF", "/d/out/sheet1.Pha"},
        {"/d/out/sheet1", "/d/out/sheet1.Pha"},
        {"/d/out.v2/sheet1", "/d/out.v2/sheet1.Pha"},
        {"/d/out/a.b.pdf", "/d/out/a.b.Pha"},
        {"sheet", "sheet.Pha"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(clsPDFOpenClose::backupNameFor(r.target), r.backup) << r.target;
}

TEST_F(FileSafety, NameWithoutDotIsReplacedSafely)
{
    const std::string plain = (dir / "drawing").string();
    pdftest::writeFile(plain, kOld);
    clsPDF pdf;
    std::string name = plain;
    ASSERT_EQ(pdf.gfPDFOpen(name, true), 0);
    EXPECT_EQ(pdftest::readFile(plain + ".Pha"), kOld);
    EXPECT_EQ(pdf.gfPDFCancel(), 0);
    EXPECT_EQ(pdftest::readFile(plain), kOld);
    EXPECT_EQ(dir.fileCount(), 1u);
}

TEST_F(FileSafety, EmptyNameIsRefusedWithItsMessage)
{
    ScriptedPrompter ask(Answer::Yes);
    clsPDF pdf;
    std::string empty;
    EXPECT_EQ(pdf.gfPDFOpen(empty, false), -1);
    ASSERT_EQ(ask.shown.size(), 1u);
    EXPECT_EQ(ask.shown[0], "ファイル保存|ファイル名が不正です。\r\n");
    // After a refused open the writer has no file, and starting a page reports that by its return
    // value.
    EXPECT_EQ(pdf.gfCurrentStartPage(0, 0, 595, 842), vb::ErrBadFileNameOrNumber);
    EXPECT_EQ(dir.fileCount(), 0u);
}

// A file that cannot be moved aside: nothing is opened, nothing deleted.
TEST_F(FileSafety, FailedMoveLeavesEverything)
{
    ScriptedPrompter ask(Answer::Yes);
    clsPDF pdf;
    // This file can be read but not renamed, whichever user runs the test, so moving it aside is
    // certain to fail.
    std::string name = "/proc/version";
    const std::string before = pdftest::readFile(name);
    EXPECT_EQ(pdf.gfPDFOpen(name, true), -1);
    // The flag suppresses the question, so the single box is the report of the failed move.
    ASSERT_EQ(ask.shown.size(), 1u);
    // rfind with position 0 tests whether the text starts with the title.
    EXPECT_EQ(ask.shown[0].rfind("上書き確認|", 0), 0u);
    EXPECT_NE(ask.shown[0].find("\n/proc/version"), std::string::npos);
    EXPECT_EQ(pdf.gfPDFCancel(), 0);
    EXPECT_EQ(pdftest::readFile(name), before);
}

TEST_F(FileSafety, FolderThatCannotTakeTheFile)
{
    clsPDF pdf;
    // The folder "missing" is not created, and the writer must not create it either.
    std::string name = (dir / "missing" / "x.pdf").string();
    EXPECT_EQ(pdf.gfPDFOpen(name, true), -1);
    EXPECT_EQ(dir.fileCount(), 0u);
}

TEST_F(FileSafety, EndingAPageNeverStartedWritesNothing)
{
    clsPDF pdf;
    ASSERT_EQ(pdf.gfPDFOpen(target, false), 0);
    drawOnePage(pdf);
    const auto size = fs::file_size(target);
    // The page has already been ended, so this second call is one too many. The page count of 1
    // below shows that it added nothing.
    EXPECT_EQ(pdf.gfCurrentEndPage(), -2);
    ASSERT_EQ(pdf.gfPDFClose(), 0);
    EXPECT_GT(fs::file_size(target), size);
    EXPECT_EQ(pdftest::qpdfCheck(target), 0);
    EXPECT_NE(pdftest::readFile(target).find("/Count 1\r"), std::string::npos);
}

TEST_F(FileSafety, ClosingWithAPageOpenFinishesThePage)
{
    clsPDF pdf;
    ASSERT_EQ(pdf.gfPDFOpen(target, false), 0);
    ASSERT_EQ(pdf.gfCurrentStartPage(0, 0, 595, 842), 0);
    pdf.gsSetFontName("ＭＳ 明朝");
    pdf.gsSetText(50, 700, 300, 20, 1, 0, 0, "閉じる前");
    // A second start is refused while a page is open. The first page stays usable, and the close
    // then ends it.
    EXPECT_EQ(pdf.gfCurrentStartPage(0, 0, 595, 842), vb::ErrInvalidCall);
    ASSERT_EQ(pdf.gfPDFClose(), 0);
    EXPECT_EQ(pdftest::qpdfCheck(target), 0);
    EXPECT_NE(pdftest::pdfToText(target).find("閉じる前"), std::string::npos);
}

TEST_F(FileSafety, OpeningWhileOpenIsRefused)
{
    writeOld();
    clsPDF pdf;
    std::string other = (dir / "other.pdf").string();
    ASSERT_EQ(pdf.gfPDFOpen(other, false), 0);
    // The refusal has to come before the target is moved aside. The document already open is not
    // disturbed and can still be finished.
    EXPECT_EQ(pdf.gfPDFOpen(target, true), -1);
    EXPECT_EQ(pdftest::readFile(target), kOld);
    drawOnePage(pdf);
    ASSERT_EQ(pdf.gfPDFClose(), 0);
    EXPECT_EQ(pdftest::qpdfCheck(other), 0);
    EXPECT_EQ(pdftest::readFile(target), kOld);
}

TEST_F(FileSafety, CloseWithoutOpenReportsBadFileNumber)
{
    clsPDF pdf;
    EXPECT_EQ(pdf.gfPDFClose(), vb::ErrBadFileNameOrNumber);
    EXPECT_EQ(dir.fileCount(), 0u);
}

} // namespace

namespace {

// Limits the size of files this process may write, so a write fails part-way
// as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // By default SIGXFSZ ends the process; ignored, it lets the write beyond the limit fail
        // with an error instead.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = m_old;
        // Only the soft limit is lowered, since an ordinary user could not raise the hard limit
        // again afterwards.
        r.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    // The limit holds for the whole process and is inherited by child processes, so it must end
    // with the scope that needs it.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old;
    void (*m_oldHandler)(int);
};

TEST_F(FileSafety, FailedWriteRestoresTheOldFile)
{
    writeOld();
    clsPDF pdf;
    ASSERT_EQ(pdf.gfPDFOpen(target, true), 0);
    long result = 0;
    {
        // Even the shortest segment, "0 0 m", "1 1 l" and "S" with their CRs, takes 14 bytes. 20
        // pages of 1000 segments therefore need at least 280000 bytes and must hit the limit.
        FileSizeLimit limit(100000);
        // The failure may surface as an exception from a drawing call or as the result of the
        // close; both end up in result.
        try {
            for (int page = 0; page < 20; ++page) {
                ASSERT_EQ(pdf.gfCurrentStartPage(0, 0, 595, 842), 0);
                for (int i = 0; i < 1000; ++i)
                    pdf.gsSetLine(i, i, i + 1, i + 1);
                ASSERT_EQ(pdf.gfCurrentEndPage(), 0);
            }
            result = pdf.gfPDFClose();
        } catch (const vb::Error& e) {
            result = e.number();
        }
    }
    EXPECT_NE(result, 0);
    // The caller abandons the file after a failed call.
    EXPECT_EQ(pdf.gfPDFErrorClose(), 0);
    // The limit is lifted by now, so restoring the file is tested without it.
    EXPECT_EQ(pdftest::readFile(target), kOld);
    EXPECT_EQ(dir.fileCount(), 1u);
}

// The flush at the end fails: the close reports it and puts the old file back.
TEST_F(FileSafety, FailedFinishRestoresTheOldFile)
{
    writeOld();
    clsPDF pdf;
    ASSERT_EQ(pdf.gfPDFOpen(target, true), 0);
    ASSERT_EQ(pdf.gfCurrentStartPage(0, 0, 595, 842), 0);
    // Few enough lines for the calls to succeed, but too many for the limit below: they take 3964
    // bytes, and the 25 table entries of 20 bytes alone bring the file to 4464, above 4096.
    for (int i = 0; i < 200; ++i)
        pdf.gsSetLine(i, i, i + 1, i + 1);
    ASSERT_EQ(pdf.gfCurrentEndPage(), 0);
    long result;
    {
        FileSizeLimit limit(4096);
        // Here the close alone must restore the old file; no error close follows.
        result = pdf.gfPDFClose();
    }
    EXPECT_NE(result, 0);
    EXPECT_EQ(pdftest::readFile(target), kOld);
    EXPECT_EQ(dir.fileCount(), 1u);
}

} // namespace
