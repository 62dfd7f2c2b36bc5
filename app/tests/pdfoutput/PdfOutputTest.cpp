// The sheets' PDF output as a user meets it in the program folder the build
// lays out: the printed captions are found by a viewer's search as they are
// typed (hyphen, wave dash, full-width minus), and an output into a folder
// that fills up or may not be written leaves every PDF under a sheet's name
// whole or absent, no hidden file, and one message naming the cause and the
// folder.

#include "forms/testing/MenuClicks.h"
#include "../ProgramDriver.h"

#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "report/testing/PdfTools.h"
#include "settings/Folders.h"
#include "shell/ModalRunner.h"
#include "shell/ReportCheckDialog.h"
#include "shell/Mod_Reports.h"
#include "shell/Mod_SelectObject.h"
#include "shell/TreeView.h"
#include "shell/frmFileOutput.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"

#include <QAction>
#include <QComboBox>
#include <QTest>
#include <QLabel>
#include <QRegularExpression>
#include <QPushButton>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <set>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;
using programtest::child;
using reporttest::runTool;

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

std::string squeezed(QString text)
{
    text.remove(QChar(' '));
    text.remove(QChar(0x3000));
    text.remove(QChar('\n'));
    return text.toStdString();
}

// A tmpfs of its own mounted on `at` for the test's life; `why` says why
// not when the machine does not let the test mount one.
class SmallVolume
{
public:
    SmallVolume(const fs::path& at, const char* options, unsigned long flags = 0)
    {
        fs::create_directories(at);
        if (::geteuid() != 0) {
            why = "mounting a tmpfs needs the superuser";
            return;
        }
        if (::mount("tmpfs", at.c_str(), "tmpfs", flags, options) != 0) {
            why = std::string("mount: ") + std::strerror(errno);
            return;
        }
        path = at;
    }
    ~SmallVolume()
    {
        if (!path.empty())
            ::umount2(path.c_str(), MNT_DETACH);
    }
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    fs::path path;
    std::string why;
};

// Every name in the folder, hidden ones too.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class PdfOutput : public programtest::ProgramFixture
{
protected:
    PdfOutput() : ProgramFixture("velkan-pdfoutput") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        programtest::runNewJobWizard(*window, prompter, QStringLiteral("出力事業"), QStringLiteral("出力工事"),
                                     [](const std::string&) { return true; }, chosen);
        ASSERT_FALSE(chosen.empty());
        prompter.clear();
    }
    // The File menu's PDF output of the whole tree into `folder`.
    void outputEverySheet(const fs::path& folder)
    {
        shell::ModalDriverScope driver([&](QDialog& d) {
            auto* dialog = dynamic_cast<frmFileOutput*>(&d);
            ASSERT_NE(dialog, nullptr) << d.objectName().toStdString();
            ASSERT_TRUE(dialog->dirList()->setPath(folder.string()));
            shell::TreeView& tree = *dialog->treBase();
            tree.node("ROOT")->setCheckState(0, Qt::Checked);
            emit tree.MouseUp(Qt::LeftButton, {});
            child<QPushButton>(d, "cmdOK")->click();
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>("mnuFileOutput")));
    }

};

} // namespace

// Captions the sheets print with a hyphen, a wave dash or a full-width
// minus: a viewer's search for them as typed finds them, and copying gives
// no other dash (the font's character collection alone would give U+2011,
// U+301C and U+2212).
TEST_F(PdfOutput, PrintedCaptionsAreFoundAsTyped)
{
    const struct
    {
        const char* key;
        const char* caption;
    } rows[] = {
        {"A090", "は-5cmとする。"},   {"A090", "(H-5)="},      {"A090", "１～"},
        {"A100", "延長－0.2ｍ。"},    {"A380", "(－)符号は切土。"}, {"A380", "③－④"},
        {"A330", "TT-8"},             {"A330", "～"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + row.caption);
        std::string key;
        for (const std::string& k : chosen)
            if (k.rfind(row.key, 0) == 0 && (key.empty() || k < key))
                key = k;
        ASSERT_FALSE(key.empty()) << "the job has no such sheet";
        const mod_ReportTree::ReportNodeInfo info =
            mod_ReportTree::gfCreateSheetObject(Mod_SelectObject::soNewReport, key);
        ASSERT_TRUE(Mod_SelectObject::gCurReport);
        Mod_Reports::gPdfFilePath = (home / key).string();
        ASSERT_EQ(Mod_SelectObject::gCurReport->gfReportOutput(2, info.管理番号, info.ページ番号, info.様式枝番号), 0);
        Mod_SelectObject::gCurReport.reset();
        const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
        EXPECT_EQ(runTool("qpdf", {"--check", pdf}).exitCode, 0);
        const QString text = QString::fromUtf8(runTool("pdftotext", {"-enc", "UTF-8", pdf, "-"}).out);
        EXPECT_NE(squeezed(text).find(squeezed(QString::fromUtf8(row.caption))), std::string::npos)
            << text.toStdString();
        for (const char16_t other : {u'\u2011', u'\u301C', u'\u2212'})
            EXPECT_FALSE(text.contains(QChar(other))) << "U+" << std::hex << int(other);
    }
}

// The page numbers each printed page shows beside "ページ" ("1 ページ" or
// "ページ 1"), page by page; a number of two parts ("1-1 ページ") counts a
// document's own pages.
std::vector<std::vector<QString>> printedPageNumbers(const QString& pdf)
{
    static const QRegularExpression beside(
        QStringLiteral("(?<![-0-9])([0-9]+)\\s*ページ|ページ\\s*([0-9]+)(?![-0-9])"));
    const QString text = QString::fromUtf8(runTool("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"}).out);
    std::vector<std::vector<QString>> pages;
    for (const QString& page : text.split(QChar('\f'))) {
        if (page.trimmed().isEmpty())
            continue;
        pages.emplace_back();
        for (auto it = beside.globalMatch(page); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            pages.back().push_back(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
        }
    }
    return pages;
}

// Every measurement sheet given a second page through the Edit menu, as a user adds
// one: each page prints its own number beside "ページ", as its form shows
// it; the second page no longer prints "1".
TEST_F(PdfOutput, EachPageOfASheetPrintsItsOwnNumber)
{
    int numbered = 0;
    std::set<std::string> sheets;
    for (const std::string& first : chosen) {
        if (first[0] != 'A')
            continue; // the documents number their own pages
        SCOPED_TRACE(first);
        programtest::clickNode(*window, first);
        prompter.clear();
        prompter.answer(forms::vbYes); // "現在表示中のレポートを追加します"
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>("mnuEditAddReport_Single")));
        QApplication::processEvents();
        const std::string second = frmMain::gReportKey;
        ASSERT_NE(second, first) << "no page was added";
        for (const auto& [key, page] : {std::pair{first, 1}, std::pair{second, 2}}) {
            SCOPED_TRACE("page " + std::to_string(page));
            programtest::clickNode(*window, key);
            const QWidget* form = programtest::shownForm(*window);
            ASSERT_NE(form, nullptr);
            // A form that shows its page number shows this one.
            if (const auto* shown = form->findChild<QLabel*>(QStringLiteral("lblPage")); shown && shown->isVisibleTo(form))
                EXPECT_EQ(shown->text(), QString::number(page));
            Mod_Reports::gPdfFilePath = (home / key).string();
            shell::outputSheet(key, shell::omPdf);
            Mod_SelectObject::gCurReport.reset();
            const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
            ASSERT_TRUE(fs::exists(pdf.toStdString()));
            // A sheet page printed on several pages counts on from its number.
            const std::vector<std::vector<QString>> pages = printedPageNumbers(pdf);
            for (std::size_t i = 0; i < pages.size(); ++i) {
                numbered += pages[i].empty() ? 0 : 1;
                if (!pages[i].empty())
                    sheets.insert(first.substr(0, 4));
                for (const QString& n : pages[i])
                    EXPECT_EQ(n, QString::number(page + long(i)))
                        << "PDF page " << i + 1 << " prints " << n.toStdString() << " ページ";
            }
        }
    }
    std::cout << numbered << " pages numbered of the sheets";
    for (const std::string& s : sheets)
        std::cout << " " << s;
    std::cout << "\n";
    EXPECT_GE(sheets.size(), 20u) << "the sheets that number their pages";
}

// The folder fills up part-way (at several moments of the run: before the
// first file, in the export, in the font fix, after some files): every PDF
// under a sheet's name is whole, no work file stays, and one message says
// the disk is full and which folder.
TEST_F(PdfOutput, AFolderThatFillsUpKeepsOnlyWholePdfs)
{
    const fs::path out = home / "full";
    SmallVolume volume(out, "size=1m,mode=0777");
    if (volume.path.empty())
        GTEST_SKIP() << volume.why;
    int failures = 0;
    int everySheet = 0; // the PDFs of a run that meets no full disk
    for (const long freeBytes : {1L << 20, 600L << 10, 200L << 10, 60L << 10, 12L << 10, 0L}) {
        SCOPED_TRACE("free " + std::to_string(freeBytes));
        for (const std::string& name : namesIn(out))
            fs::remove(out / name);
        {
            // The filler takes all but the wanted room.
            std::ofstream filler(out / "filler.bin", std::ios::binary);
            const std::string block(4096, 'x');
            long written = 0;
            while (written + freeBytes + 4096 <= (1L << 20) && filler.write(block.data(), 4096))
                written += 4096;
        }
        prompter.clear();
        outputEverySheet(out);
        int pdfs = 0;
        for (const std::string& name : namesIn(out)) {
            EXPECT_NE(name[0], '.') << "a hidden file stays: " << name;
            if (name == "filler.bin")
                continue;
            ++pdfs;
            EXPECT_EQ(runTool("qpdf", {"--check", QString::fromStdString((out / name).string())}).exitCode, 0)
                << name << " is damaged";
        }
        const std::string cause = "原因：ディスクの空き容量が不足しています（" + out.string() + "）。";
        const auto& asked = prompter.questions();
        const bool refused = std::any_of(asked.begin(), asked.end(),
                                         [](const auto& q) { return q.title == "ＰＤＦ出力エラー"; });
        if (!refused) {
            EXPECT_EQ(freeBytes, 1L << 20) << "only the empty volume may hold every sheet";
            everySheet = pdfs;
            continue;
        }
        ++failures;
        ASSERT_EQ(prompter.questions().size(), 1u) << "one message, and the output stops";
        EXPECT_EQ(prompter.last()->title, "ＰＤＦ出力エラー");
        EXPECT_NE(prompter.last()->text.find(cause), std::string::npos) << prompter.last()->text;
        EXPECT_LT(pdfs, everySheet) << "the output stopped before its last sheet";
    }
    EXPECT_GT(everySheet, 0);
    EXPECT_GE(failures, 4);
}

// A folder the program may not write: no file, no hidden file, and the
// message says so with the folder.
TEST_F(PdfOutput, AFolderThatMayNotBeWrittenIsNamedInTheMessage)
{
    const fs::path out = home / "locked";
    // The superuser writes any folder whatever its permissions; a volume
    // mounted read-only refuses even it.
    std::unique_ptr<SmallVolume> volume;
    if (::geteuid() == 0) {
        volume = std::make_unique<SmallVolume>(out, "size=1m", MS_RDONLY);
        if (volume->path.empty())
            GTEST_SKIP() << volume->why;
    } else {
        fs::create_directories(out);
        fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    }
    outputEverySheet(out);
    EXPECT_EQ(namesIn(out), std::vector<std::string>{});
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.last()->title, "ＰＤＦ出力エラー");
    const std::string cause = "原因：書き込みの権限がありません（" + out.string() + "）。";
    EXPECT_NE(prompter.last()->text.find(cause), std::string::npos) << prompter.last()->text;
    if (!volume)
        fs::permissions(out, fs::perms::owner_all, fs::perm_options::replace);
}

// A subcontractor picked on both its documents (their tree nodes take its
// name), then every sheet output: every file name tells its sheet, none is
// numbered for a clash, and the output ends with one word of how many files
// went into which folder.
TEST_F(PdfOutput, EveryFileNamesItsSheetAndTheOutputSaysWhereItWent)
{
    const std::string company = "有限会社𠮷岡髙架土木工業所";
    ASSERT_EQ(Mod_DBIO::gfExecuteSQL("INSERT INTO MT会社 (請負者コード, 請負者商号) VALUES (7, '" + company + "')",
                                     Mod_DBIO::gAdoCon),
              0);
    showWindow();
    int picked = 0;
    for (const char* code : {"B030", "B040"})
        for (const std::string& key : chosen) {
            if (key.rfind(code, 0) != 0)
                continue;
            programtest::clickNode(*window, key);
            QWidget* form = programtest::shownForm(*window);
            ASSERT_NE(form, nullptr) << key;
            auto* list = child<QComboBox>(*form, "cboKaisya");
            ASSERT_NE(list, nullptr);
            list->setFocus(Qt::TabFocusReason);
            QTest::keyClick(list, Qt::Key_Down);
            QApplication::processEvents();
            picked += list->currentText().toStdString() == company;
            programtest::clickNode(*window, "A000");
        }
    ASSERT_EQ(picked, 2) << "both documents name the subcontractor";
    prompter.clear();
    const fs::path out = home / "every";
    fs::create_directories(out);
    outputEverySheet(out);
    const std::vector<std::string> files = namesIn(out);
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files)
        EXPECT_EQ(f.find("(2)"), std::string::npos) << "two sheets of one name: " << f;
    for (const std::string& f : {"下請負人に関する事項_" + company + ".PDF", "施工体制台帳_" + company + ".PDF"})
        EXPECT_NE(std::find(files.begin(), files.end(), f), files.end()) << "no file " << f;
    ASSERT_NE(prompter.last(), nullptr);
    EXPECT_EQ(prompter.last()->title, "ＰＤＦ出力");
    const std::string& told = prompter.last()->text;
    const std::size_t done = told.find(std::to_string(files.size()) + "件のＰＤＦファイルを出力しました。");
    EXPECT_NE(done, std::string::npos) << told;
    EXPECT_NE(told.find("出力先フォルダ: " + out.string(), done), std::string::npos) << told;
}
