// The print, continuous-print and PDF output dialogs driven by their control
// names: the tick rules of their trees, the sheets output in tree order,
// file names inside the chosen folder, the new-folder button, and every PDF
// checked by an independent reader.

#include "ShellTestSupport.h"
#include "forms/MsgBox.h"
#include "forms/ScriptedPrompter.h"
#include "report/ActiveReport.h"
#include "report/ReportPrinter.h"
#include "shell/CheckTree.h"
#include "shell/Mod_Reports.h"
#include "shell/TreeView.h"
#include "shell/frmFileOutput.h"
#include "shell/frmFilePrint.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace mod_ReportTree;
using shelltest::addJobNode;

namespace {

// Shared by all tests in this file and emptied in SetUp. Each entry is the code the report was
// built with, then "#", then the sysId it was handed, so node A030-002 with id 4 appears as
// "A030#4".
std::vector<std::string> g_output; // keys of the sheets output, in order
// Read in rptOne's constructor, so it has to be set before the report is made. Reports made while
// it is empty have no overlong label.
QString g_tooLong;                  // a text its sheet prints in a box far too small

// A one-page sheet report naming its sheet.
class rptOne : public report::ActiveReport, public shell::ISheetReport
{
public:
    explicit rptOne(std::string code) : m_code(std::move(code))
    {
        auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 800);
        d.add<report::Label>(QStringLiteral("lblTitle"), QRectF(500, 100, 6000, 400),
                             QString::fromStdString("様式 " + m_code));
        if (!g_tooLong.isEmpty())
            d.add<report::Label>(QStringLiteral("lblLong"), QRectF(500, 500, 300, 150), g_tooLong);
    }
    // Records the call before the output runs, so g_output shows that a sheet was reached even if
    // producing it fails afterwards. The mode is passed on untouched; the last two arguments are
    // ignored.
    long gfReportOutput(long mode, long sysId, long, long) override
    {
        g_output.push_back(m_code + "#" + std::to_string(sysId));
        return Mod_Reports::gfRunReportOutput(*this, mode);
    }
    // False while fetchCount() is 0 and true from 1 on, so the data ends after a single record and
    // Detail prints once.
    void ActiveReport_FetchData(bool& eof) override { eof = fetchCount() >= 1; }

private:
    std::string m_code;
};

// Returns qpdf's own exit code, or -1 when it cannot start, takes longer than 20 seconds or
// crashes. The tests accept 0 alone, so a machine without qpdf fails them instead of skipping the
// check. A missing PDF also gives a nonzero code, so 0 proves that the file was written.
int qpdfCheck(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
    if (!p.waitForStarted(5000) || !p.waitForFinished(20000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class OutputDialogs : public ::testing::Test
{
protected:
    // Runs before each test builds its dialogs, so the report list, the registered sheets and the
    // printer are in place when a dialog's constructor reads them. What is set here is global,
    // which is why TearDown has to undo it.
    void SetUp() override
    {
        for (const char* code : {"A010", "A030"}) {
            Mod_SelectObject::SheetParts parts;
            // Capturing the bare pointer is fine because both codes are string literals, which
            // outlive the registration.
            parts.newReport = [code] { return std::make_unique<rptOne>(code); };
            Mod_SelectObject::registerSheet(code, std::move(parts));
        }
        Mod_Reports::setCompanyReader([] {
            return Mod_Reports::CompanyRow{0, true, vb::Variant(std::string("試験建設"))};
        });
        // Sends print output to a file in the test's own folder, where qpdfCheck can find it.
        // TearDown drops the override before the folder is deleted along with dir.
        report::setPrinterOverride(
            report::PrinterOverride{{QStringLiteral("PDF")},
                                    QStringLiteral("PDF"),
                                    dir.filePath(QStringLiteral("printed.pdf"))});
        msClearReportList();
        addJobNode("", "ROOT", "工事", tiFolder, 0, 0, 0, 0);
        addJobNode("ROOT", "A000", "工事提出書類確認表", tiSheet, 0, 1);
        // The sixth argument is the id that comes back as sysId: 2 here, so this sheet's output is
        // recorded as "A010#2".
        addJobNode("ROOT", "A010", "総括表", tiSheet, 1, 2);
        addJobNode("ROOT", "A030", "路盤工", tiFolder, 1, 0, tiFolder);
        addJobNode("A030", "A030-001", "置換", tiSheet, 1, 3, 1);
        addJobNode("A030", "A030-002", "置換", tiSheet, 1, 4, 2); // same text as its sibling
        // The slash and colon here and the question mark in its child's text cannot stand in a
        // Windows file name, so they exercise the replacement of such characters in PDF names.
        addJobNode("ROOT", "A030+2", "路盤/工:2", tiFolder, 1, 0, tiFolder);
        addJobNode("A030+2", "A030+2-001", "置換?", tiSheet, 1, 5, 1);
        g_output.clear();
        g_tooLong.clear();
        // Taking the cut texts also empties their list, so this throws away what an earlier test
        // may have left.
        report::takeCutTexts();
    }
    void TearDown() override
    {
        for (const char* code : {"A010", "A030"})
            Mod_SelectObject::unregisterSheet(code);
        Mod_Reports::setCompanyReader({});
        report::setPrinterOverride(std::nullopt);
        msClearReportList();
    }
    // Changes the check state as a click would, then by default sends the mouse release that
    // completes it. Passing release as false leaves the tree between the two steps, where the
    // tests look at what the tick alone has done.
    static void tick(shell::TreeView& tree, const char* key, bool on = true, bool release = true)
    {
        tree.node(key)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        if (release)
            emit tree.MouseUp(Qt::LeftButton, {});
    }
    // The lookup result is not checked, so a wrong control name crashes the test instead of
    // failing an expectation. The click runs the button's handler before it returns, so scripted
    // answers must be queued beforehand.
    static void click(QWidget& d, const char* name)
    {
        d.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }

    QTemporaryDir dir;
    forms::ScriptedPrompter prompts;
    // Declared after prompts because it refers to it: members are built in this order and
    // destroyed in reverse, so the scope ends while the prompter still exists.
    forms::PrompterScope scope{prompts};
};

TEST_F(OutputDialogs, ContinuousPrintTickRulesAndTreeOrder)
{
    frmFileContinuationPrint dialog;
    shell::TreeView& tree = *dialog.treBase();
    // A folder tick opens the folder and ticks everything below it.
    tree.node("A030")->setExpanded(false);
    tick(tree, "A030", true, false);
    EXPECT_TRUE(tree.node("A030")->Expanded());
    EXPECT_TRUE(tree.node("A030-002")->Checked());
    EXPECT_TRUE(tree.node("ROOT")->Checked());
    tick(tree, "A030", false);
    EXPECT_FALSE(tree.node("A030-001")->Checked());
    EXPECT_FALSE(tree.node("ROOT")->Checked())
        << "after the release nothing below the root is ticked";

    // A sheet ticks its ancestors; cleared, they stay until the release.
    tick(tree, "A030-002", true, false);
    EXPECT_TRUE(tree.node("A030")->Checked());
    tick(tree, "A030-002", false, false);
    EXPECT_TRUE(tree.node("A030")->Checked());
    // The other releases in these tests use the left button; this one shows that the right button
    // settles the ancestors' ticks too.
    emit tree.MouseUp(Qt::RightButton, {});
    EXPECT_FALSE(tree.node("A030")->Checked());

    // Ticked in the reverse of tree order on purpose. A030-002 comes first here but A010 is output
    // first, so an output that followed the order of ticking would fail.
    tick(tree, "A030-002");
    tick(tree, "A010");
    click(dialog, "cmdOK");
    // Tree order, folders never, each selected while it prints.
    EXPECT_EQ(g_output, (std::vector<std::string>{"A010#2", "A030#4"}));
    EXPECT_EQ(tree.SelectedItem()->Key(), "A030-002");
    EXPECT_EQ(qpdfCheck(dir.filePath(QStringLiteral("printed.pdf"))), 0);
}

TEST_F(OutputDialogs, NothingTickedClosesWithoutOutput)
{
    frmFileContinuationPrint print;
    click(print, "cmdOK");
    frmFileOutput pdf;
    click(pdf, "cmdOK");
    EXPECT_TRUE(g_output.empty());
    // No message at all is expected, not even a count of zero files.
    EXPECT_TRUE(prompts.questions().empty());
}

TEST_F(OutputDialogs, PrintDialogPrintsTheOneKeyItWasGiven)
{
    frmFilePrint dialog;
    dialog.setKey("A030-001");
    click(dialog, "cmdOK");
    EXPECT_EQ(g_output, (std::vector<std::string>{"A030#3"}));
    EXPECT_EQ(qpdfCheck(dir.filePath(QStringLiteral("printed.pdf"))), 0);
}

// Enter prints from either print dialog, even with the keyboard on the
// printer panel's settings button, which it never presses.
TEST_F(OutputDialogs, EnterPrintsFromEitherPrintDialog)
{
    frmFilePrint print;
    print.setKey("A010");
    frmFileContinuationPrint continuous;
    tick(*continuous.findChild<shell::TreeView*>(), "A030-001");
    for (QDialog* dialog : {static_cast<QDialog*>(&print), static_cast<QDialog*>(&continuous)}) {
        g_output.clear();
        // Qt's own handling of Enter in a dialog presses a default button only if it is visible,
        // so the dialog has to be shown first.
        dialog->show();
        QPushButton* settings = dialog->findChild<QPushButton*>(QStringLiteral("cmdPrintSetting"));
        // Qt normally lets a focused push button in a dialog take Enter for itself, so this focus
        // sets up the very case where the printing could be lost.
        settings->setFocus();
        QTest::keyClick(settings, Qt::Key_Return);
        EXPECT_EQ(g_output.size(), 1u) << dialog->objectName().toStdString();
    }
}

TEST_F(OutputDialogs, PaperCaptionOfEachPrintDialog)
{
    // The two captions differ only in their full-width spaces, three in one and four in the other,
    // so they must not be merged into one string.
    const auto paper = [](QWidget& d) {
        return d.findChild<QLabel*>(QStringLiteral("LblInfo_2"))->text();
    };
    frmFilePrint print;
    EXPECT_EQ(paper(print), QStringLiteral("用　　　紙"));
    frmFileContinuationPrint continuous;
    EXPECT_EQ(paper(continuous), QStringLiteral("用　　　　紙"));
}

TEST_F(OutputDialogs, PaperOfTheCurrentPrinterByItsWindowsName)
{
    struct Row
    {
        const char* name;
        QPageSize::PageSizeId paper;
        const char* shown;
    };
    const Row rows[] = {
        {"A4", QPageSize::A4, "A4、210 x 297 mm"},
        {"A3", QPageSize::A3, "A3、297 x 420 mm"},
        {"JIS B4", QPageSize::JisB4, "B4、250 x 354 mm"},
        {"tabloid", QPageSize::Tabloid, "タブロイド、11 x 17 インチ"},
        {"executive", QPageSize::ExecutiveStandard, "エグゼクティブ、7 1/2 x 10 1/2 インチ"},
        {"envelope DL", QPageSize::EnvelopeDL, "封筒 DL、110 x 220 mm"},
        {"size Windows has no code for", QPageSize::Custom, "ユーザー定義のサイズ"},
    };
    for (const Row& row : rows) {
        // Replaces the override from SetUp, now with a paper size. It must come before the dialog
        // is built, because the caption is read straight after construction.
        report::setPrinterOverride(report::PrinterOverride{
            {QStringLiteral("PDF")}, QStringLiteral("PDF"), dir.filePath(QStringLiteral("printed.pdf")), row.paper});
        frmFilePrint print;
        EXPECT_EQ(print.findChild<QLabel*>(QStringLiteral("LblInfo_3"))->text(), QString::fromUtf8(row.shown))
            << row.name;
    }
    // The panel is the frame the dialogs' code names.
    frmFileContinuationPrint continuous;
    QWidget* frame = continuous.findChild<QWidget*>(QStringLiteral("lblPrinter"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isAncestorOf(continuous.findChild<QLabel*>(QStringLiteral("LblInfo_3"))));
}

TEST_F(OutputDialogs, PdfOutputIntoANewFolderWithSafeDistinctNames)
{
    frmFileOutput dialog;
    ASSERT_TRUE(dialog.dirList()->setPath(dir.path().toStdString()));
    // The first new folder takes the answer, the next one "(2)".
    prompts.answerInput(std::string("新しいフォルダ"));
    click(dialog, "cmdMakeDir");
    prompts.answerInput(std::string("新しいフォルダ"));
    // Making a folder moves the list into it, so the path goes back to the parent first. Otherwise
    // the second folder would be made inside the first and no name would clash.
    ASSERT_TRUE(dialog.dirList()->setPath(dir.path().toStdString()));
    click(dialog, "cmdMakeDir");
    const QString target = dir.filePath(QStringLiteral("新しいフォルダ(2)"));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("新しいフォルダ"))).exists());
    EXPECT_EQ(QString::fromStdString(dialog.dirList()->path()), target);
    EXPECT_EQ(prompts.questions()[0].text,
              dir.path().toStdString() + "に作成する\r\nフォルダー名を入力してください");
    EXPECT_EQ(prompts.questions()[0].title, "フォルダー名入力");
    // A name that would lead elsewhere makes nothing.
    prompts.answerInput(std::string("../外"));
    click(dialog, "cmdMakeDir");
    // The list stands in the "(2)" folder, so "../外" would land directly under dir, and that is
    // where the test looks.
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("外"))).exists());

    // A file already there is kept.
    QFile old(target + QStringLiteral("/総括表.PDF"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kept");
    old.close();

    shell::TreeView& tree = *dialog.treBase();
    // A010 meets the existing file and becomes "総括表(2).PDF". The two sheets under A030 share one
    // text, so the second gets "(2)" as well. The fourth has each forbidden character turned into
    // an underscore.
    for (const char* key : {"A010", "A030-001", "A030-002", "A030+2-001"})
        tick(tree, key);
    click(dialog, "cmdOK");
    EXPECT_EQ(g_output.size(), 4u);
    QStringList files = QDir(target).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{QStringLiteral("総括表(2).PDF"), QStringLiteral("総括表.PDF"),
                                  QStringLiteral("路盤_工_2_置換_.PDF"),
                                  QStringLiteral("路盤工_置換(2).PDF"),
                                  QStringLiteral("路盤工_置換.PDF")}));
    // The output ends with one word of how many files went where.
    ASSERT_NE(prompts.last(), nullptr);
    EXPECT_EQ(prompts.last()->title, "ＰＤＦ出力");
    const std::string& told = prompts.last()->text;
    const std::size_t count = told.find("4件のＰＤＦファイルを出力しました。\r\n");
    EXPECT_NE(count, std::string::npos) << told;
    // Searching from count on also checks the order: the folder has to be named after the number
    // of files.
    EXPECT_NE(told.find("出力先フォルダ: " + target.toStdString(), count), std::string::npos) << told;
    // The mask keeps the icon part of the message box style, so the choice of buttons is not
    // tested.
    EXPECT_EQ(prompts.last()->style & 0x70, forms::vbInformation);
    QFile kept(target + QStringLiteral("/総括表.PDF"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    for (const QString& f : files) {
        // The file kept from before holds plain text, not a PDF, so qpdf would reject it.
        if (f != QStringLiteral("総括表.PDF")) {
            EXPECT_EQ(qpdfCheck(target + QLatin1Char('/') + f), 0) << f.toStdString();
        }
    }
}

TEST_F(OutputDialogs, UnusableDriveKeepsTheFolder)
{
    frmFileOutput dialog;
    ASSERT_TRUE(dialog.dirList()->setPath(dir.path().toStdString()));
    auto* drives = dialog.findChild<QComboBox*>(QStringLiteral("DriveList"));
    drives->addItem(dir.filePath(QStringLiteral("no-medium")));
    // Selecting the entry triggers the dialog's handler at once. The path was never created, so it
    // plays the part of a drive that cannot be opened.
    drives->setCurrentIndex(drives->count() - 1);
    ASSERT_NE(prompts.last(), nullptr);
    EXPECT_NE(prompts.last()->text.find("ドライブの指定不良です。"), std::string::npos);
    EXPECT_EQ(prompts.last()->title, "ＰＤＦ出力");
    EXPECT_EQ(QString::fromStdString(dialog.dirList()->path()), QDir(dir.path()).absolutePath());
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("txtPath"))->text(),
              QDir(dir.path()).absolutePath());
}

// A text its box cannot hold even at the smallest size prints cut, and the
// output says so when it ends instead of leaving the loss to be found on paper.
TEST_F(OutputDialogs, ATextPrintedCutIsToldWhenTheOutputEnds)
{
    g_tooLong = QStringLiteral("ソノハ県北山建設事務所長　北山太郎　殿　（令和六年度第三回）");
    frmFileOutput dialog;
    ASSERT_TRUE(dialog.dirList()->setPath(dir.path().toStdString()));
    tick(*dialog.treBase(), "A010");
    click(dialog, "cmdOK");
    ASSERT_EQ(g_output.size(), 1u);
    ASSERT_NE(prompts.last(), nullptr);
    EXPECT_EQ(prompts.last()->title, "ＰＤＦ出力");
    EXPECT_NE(prompts.last()->text.find("途中までを印刷しました"), std::string::npos);
    EXPECT_NE(prompts.last()->text.find(g_tooLong.toStdString()), std::string::npos)
        << prompts.last()->text;
    // The same message ends with where the file went: one message, the last.
    EXPECT_EQ(prompts.questions().size(), 1u);
    const std::string& told = prompts.last()->text;
    const std::size_t done = told.find("1件のＰＤＦファイルを出力しました。");
    EXPECT_NE(done, std::string::npos) << told;
    // Fixes the order inside the message: the cut text first, then the file count, and by the next
    // check the folder last.
    EXPECT_GT(done, told.find(g_tooLong.toStdString())) << told;
    EXPECT_NE(told.find("出力先フォルダ: " + QDir(dir.path()).absolutePath().toStdString(), done), std::string::npos)
        << told;
    EXPECT_TRUE(report::takeCutTexts().isEmpty()) << "told once, then forgotten";
}

// A report made before the pass (one whose output ended in an error before
// it could tell its cuts) leaves its cut texts behind; the next pass names
// only what it printed itself, not a sheet it never output.
TEST_F(OutputDialogs, AnEarlierReportsCutsAreNotToldByTheNextOutput)
{
    g_tooLong = QStringLiteral("ソノハ県北山建設事務所長　北山太郎　殿　（令和六年度第三回）");
    {
        // Calling Run() directly bypasses gfReportOutput, so g_output gains no entry and no dialog
        // is there to take the cut text, which outlives the report.
        rptOne earlier("A030");
        earlier.Run();
    }
    g_tooLong.clear();
    // Looks through every message so far, not just the last, so the second check below covers both
    // dialogs.
    const auto told = [this] {
        for (const auto& q : prompts.questions())
            if (q.text.find("途中までを印刷しました") != std::string::npos)
                return true;
        return false;
    };
    frmFileOutput dialog;
    ASSERT_TRUE(dialog.dirList()->setPath(dir.path().toStdString()));
    tick(*dialog.treBase(), "A010");
    click(dialog, "cmdOK");
    ASSERT_EQ(g_output.size(), 1u);
    EXPECT_FALSE(told()) << prompts.last()->text;

    // The print dialog's output of one sheet starts afresh the same way.
    g_tooLong = QStringLiteral("ソノハ県北山建設事務所長　北山太郎　殿　（令和六年度第三回）");
    {
        rptOne earlier("A030");
        earlier.Run();
    }
    g_tooLong.clear();
    frmFilePrint print;
    print.setKey("A010");
    click(print, "cmdOK");
    // g_output is not cleared in between: one entry from the PDF dialog and one from the print
    // dialog.
    EXPECT_EQ(g_output.size(), 2u);
    EXPECT_FALSE(told()) << prompts.last()->text;
}

TEST(PdfNames, BaseNameFromTheTreeTexts)
{
    // Needs no fixture, since the name comes from the node and its place in the tree alone. The
    // root's text is left out, so A010 gives just "総括表", while a sheet inside a folder gets the
    // folder's text and an underscore in front.
    shell::TreeView tree;
    tree.Add({}, 0, "ROOT", "工事");
    tree.Add("ROOT", shell::TreeView::tvwChild, "A010", "総括表");
    tree.Add("ROOT", shell::TreeView::tvwChild, "A030", "路盤工");
    tree.Add("A030", shell::TreeView::tvwChild, "A030-001", "置換");
    tree.Add("A030", shell::TreeView::tvwChild, "A030-002", "..");
    tree.Add({}, 0, "X", "a\\b*c|d");
    EXPECT_EQ(shell::pdfBaseName(*tree.node("A010")), "総括表");
    EXPECT_EQ(shell::pdfBaseName(*tree.node("A030-001")), "路盤工_置換");
    // Dots are not replaced. Behind the folder's text, ".." is an ordinary part of a name and no
    // longer means the parent folder.
    EXPECT_EQ(shell::pdfBaseName(*tree.node("A030-002")), "路盤工_..");
    EXPECT_EQ(shell::pdfBaseName(*tree.node("X")), "a_b_c_d");
}

} // namespace
