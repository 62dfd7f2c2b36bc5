// A newcomer's first job in the running program: the program folder the
// build lays out (its real data files, the stand-in photo database, every
// sheet the program registers), started as main() starts it, offscreen.
// The job is made through the wizard with every sheet there is; the data
// file then holds the project, the job, the tree and every sheet's records;
// every sheet opens from the tree and prints to PDF; the checklist's ticks
// reach the tree; the job closes and opens again.

#include "forms/testing/MenuClicks.h"
#include "forms/testing/ItemClicks.h"
#include "../ProgramDriver.h"
#include "../SheetPictures.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/Mod_ValCheck.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "report/ActiveReport.h"
#include "report/PageCheck.h"
#include "report/ReportControl.h"
#include "report/testing/CameraJpeg.h"
#include "report/testing/PdfTools.h"
#include "report/testing/PrintedText.h"
#include "settings/Folders.h"
#include "shell/ModalRunner.h"
#include "shell/Mod_Reports.h"
#include "shell/Mod_SelectObject.h"
#include "shell/TreeView.h"
#include "shell/frmFileOutput.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"
#include "sketch/SketchServices.h"
#include "sketch/editor/frmEditMamezu.h"

#include <algorithm>
#include "sheets/family/testing/GridKeys.h"
#include "sheets/family/testing/SheetFixture.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace fs = std::filesystem;
using reporttest::runTool;

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

using programtest::child;

// The review script's folder for screenshots and PDFs; empty: none kept.
QString reviewFolder()
{
    return QString::fromLocal8Bit(qgetenv("VELKAN_SHEET_SHOTS"));
}

std::string squeezed(QString text)
{
    text.remove(QChar(' '));
    text.remove(QChar(0x3000));
    text.remove(QChar('\n'));
    return text.toStdString();
}

// The program folder of the build, copied whole so that the test's runs
// change nothing of it.
class FirstJob : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = programtest::makeTestHome("velkan-firstjob");
        prog = home / "prog";
        ASSERT_NO_FATAL_FAILURE(programtest::layOutProgramFolder(prog));
        settings::setFolders({(home / "config").string(), (home / "system").string()});
        // With the sketch services and the editor main() installs: new
        // sheets get their master sketches, and a drawing of another CAD
        // program shows and prints as the editor reads it.
        ASSERT_NO_FATAL_FAILURE(programtest::startProgram(prog, window, [] {
            sketch::installSketchServices();
            sketch::installSketchEditor();
        }));
        dataFile = (prog / "DATA" / "出来ﾃﾞｰﾀ6.mdb").string();
    }
    void TearDown() override
    {
        programtest::closeProgram(window, prompter);
        Mod_Main::setProgramFolder({});
        settings::setFolders({});
        Mod_Reports::gPdfFilePath.clear();
        fs::remove_all(home);
    }

    // Runs the new-job wizard, ticking every sheet the program has; `beforeOK`
    // runs just before the confirmation's OK.
    void makeJob(const QString& project, const QString& job,
                 const std::function<void()>& beforeOK = {})
    {
        programtest::runNewJobWizard(
            *window, prompter, project, job, [](const std::string&) { return true; }, chosen,
            beforeOK);
    }

    static std::string query(const std::string& sql) { return sheettest::queryRows(sql); }

    // The whole data file (or another) as sqlite3 prints it.
    std::string dump() { return dump(dataFile); }
    static std::string dump(const std::string& file)
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {QString::fromStdString(file), QStringLiteral(".dump")});
        p.waitForFinished(60000);
        return p.readAllStandardOutput().toStdString();
    }

    static QByteArray bytesOf(const std::string& file)
    {
        QFile f(QString::fromStdString(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        return f.readAll();
    }

    // Tables holding a sheet's records (a 管理番号 column), the tree aside.
    std::vector<std::string> recordTables()
    {
        std::vector<std::string> out;
        for (const std::string& t :
             [&] {
                 std::vector<std::string> v;
                 const std::string names = query(
                     "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
                 for (size_t b = 0, e; b < names.size(); b = e + 1) {
                     e = names.find(',', b);
                     if (e == std::string::npos)
                         e = names.size();
                     v.push_back(names.substr(b, e - b));
                 }
                 return v;
             }())
            if (t != "Tレポートツリー" &&
                query("SELECT COUNT(*) FROM pragma_table_info('" + t + "') WHERE name='管理番号'") ==
                    "1")
                out.push_back(t);
        return out;
    }

    long recordsOf(long sysId)
    {
        long n = 0;
        for (const std::string& t : recordTables())
            n += std::stol(query("SELECT COUNT(*) FROM " + t + " WHERE 管理番号=" +
                                 std::to_string(sysId)));
        return n;
    }

    // What a complete new job holds, checked in the data file.
    void expectCompleteJob(const std::string& jobName)
    {
        const std::string con =
            query("SELECT CON_RECNO FROM T工事 WHERE 工事名称=" + Mod_ValCheck::gfSqlText(jobName));
        ASSERT_FALSE(con.empty()) << "no job row";
        const std::string where = " FROM Tレポートツリー WHERE 工事番号=" + con;
        EXPECT_EQ(query("SELECT COUNT(*)" + where + " AND TREE_KEY='ROOT'"), "1");
        const std::string checklist = query("SELECT 管理番号" + where + " AND TREE_KEY='A000'");
        ASSERT_FALSE(checklist.empty()) << "no checklist node";
        EXPECT_GE(std::stol(query("SELECT COUNT(*) FROM T提出書類 WHERE 管理番号=" + checklist)),
                  6 + static_cast<long>(chosen.size()));
        for (const std::string& key : chosen) {
            const std::string sysId =
                query("SELECT 管理番号" + where + " AND TREE_KEY=" + Mod_ValCheck::gfSqlText(key));
            ASSERT_FALSE(sysId.empty()) << key;
            EXPECT_GT(recordsOf(std::stol(sysId)), 0) << "no records for " << key;
        }
    }

    void clickNode(const std::string& key) { programtest::clickNode(*window, key); }

    std::vector<std::string> takeCameraPhotos() { return programtest::takeCameraPhotos(*window, prompter, home); }
    void takeForeignDrawing() { programtest::takeForeignDrawing(*window, prompter, home); }
    QWidget* shownForm() const { return programtest::shownForm(*window); }

    fs::path home, prog;
    std::string dataFile;
    std::set<std::string> chosen;
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    QPointer<frmMain> window;
};

} // namespace

// Captions of the printed sheets that a reader must find on paper.
struct PrintedItem
{
    const char* key;
    const char* text;
};

const std::vector<PrintedItem>& printedItems()
{
    static const std::vector<PrintedItem> items = {
        {"A250", "印"},           {"A300", "印"},           {"A090", "短辺方向"},
        {"A090", "均平度規格値"}, {"A090", "長辺方向"},     {"A090", "∑"},
        {"A090", "(H-5)="},       {"A090", "表土厚平均"},   {"B040", "び住"},
        {"B040", "発注者名及"},   {"A050", "cm"},           {"A050", "㎡"},
        {"A050", "枚"},           {"A060", "①"},           {"A060", "②"},
        {"A350", "差　引　高"},   {"A350", "測定者:"},      {"B100", "主任"},
        {"A240", "橋軸直角方向"}, {"A240", "橋軸方向"},     {"A110", "左："},
    };
    return items;
}

TEST_F(FirstJob, NewJobWithEverySheetOpensPrintsClosesAndOpensAgain)
{
    makeJob(QStringLiteral("農道事業"), QStringLiteral("農道整備工事"));
    ASSERT_FALSE(chosen.empty()) << "the catalogue offers no sheet of the program";
    for (const auto& q : prompter.questions())
        EXPECT_EQ(q.text.find("失敗"), std::string::npos) << q.text;
    EXPECT_EQ(Mod_Main::gConName, "農道整備工事");
    expectCompleteJob("農道整備工事");
    EXPECT_EQ(query("SELECT COUNT(*) FROM T事業 WHERE ENT_NAME='農道事業'"), "1");
    // Every sketch frame holds the master sketch the catalogue gave its
    // sheet, but the structure sheet's free sketch (Z001), which starts
    // empty; the layers of the road bed sheet keep no number of their own.
    struct SketchColumn
    {
        const char* table;
        const char* column;
        const char* unless;
    };
    for (const SketchColumn& c : std::vector<SketchColumn>{
             {"T各種構造物_HEAD", "豆図", " AND 豆図番号<>'Z001'"},
             {"T基礎杭打工_HEAD", "豆図1", ""},
             {"T基礎杭頭_HEAD", "豆図1", ""},
             {"T表土_管理_HEAD", "豆図", ""},
             {"T表土_検査_HEAD", "豆図", ""},
             {"T現況地盤工_HEAD", "豆図", ""},
             {"T路床工_HEAD", "豆図", ""}}) {
        const std::string table = c.table;
        EXPECT_NE(query("SELECT COUNT(*) FROM " + table), "0") << table;
        EXPECT_EQ(query("SELECT group_concat(管理番号) FROM " + table + " WHERE IFNULL(length(" + c.column +
                        "),0)=0" + c.unless),
                  "")
            << table << ": sheets without their sketch";
    }
    EXPECT_EQ(frmMain::gReportKey, "A000") << "a new job shows its checklist";
    ASSERT_NE(shownForm(), nullptr);
    EXPECT_EQ(shownForm()->objectName(), QStringLiteral("frmA000"));
    const QString shots = reviewFolder();
    if (!shots.isEmpty())
        window->grab().save(shots + QStringLiteral("/frmMain.png"));

    // The photo document and the council chart are in the job and on its checklist.
    const std::string checklistNo = query("SELECT 管理番号 FROM Tレポートツリー WHERE 工事番号=" +
                                          std::to_string(Mod_Main::gConRecNo) +
                                          " AND TREE_KEY='A000'");
    for (const char* code : {"B050", "B140"}) {
        EXPECT_EQ(chosen.count(code), 1u) << code << " is offered by the catalogue";
        EXPECT_EQ(query("SELECT COUNT(*) FROM T提出書類 WHERE 管理番号=" + checklistNo +
                        " AND RTRIM(TREE_KEY)='" + code + "'"),
                  "1")
            << code << " on the checklist";
    }

    // The site notices are in the job and on its checklist.
    for (const char* code : {"B060", "B070", "B080", "B100", "B110", "B130"}) {
        EXPECT_EQ(chosen.count(code), 1u) << code << " is offered by the catalogue";
        EXPECT_EQ(query("SELECT COUNT(*) FROM T提出書類 WHERE 管理番号=" + checklistNo +
                        " AND RTRIM(TREE_KEY)='" + code + "'"),
                  "1")
            << code << " on the checklist";
    }

    // Every sheet opens from the tree. The structure sheet's free sketch
    // takes a drawing from another CAD program; every photo box a camera
    // photo.
    std::set<std::string> sheets = chosen;
    sheets.insert("A000");
    std::string foreignSketch;
    std::map<std::string, std::vector<std::string>> photos;
    for (const std::string& key : sheets) {
        clickNode(key);
        ASSERT_NE(shownForm(), nullptr) << key;
        // Branch 1 of A300 is the normal-control sheet, served by A250's form.
        // The channel codes share one form.
        const bool channel = key.rfind("A070", 0) == 0;
        EXPECT_EQ(shownForm()->objectName().toStdString(),
                  key == "A300-001" ? std::string("frmA250")
                  : channel         ? std::string("frmASuiro")
                                    : "frm" + key.substr(0, 4));
        EXPECT_TRUE(shownForm()->isEnabled()) << key;
        if (programtest::holdsFreeSketch(key)) {
            ASSERT_NO_FATAL_FAILURE(takeForeignDrawing()) << key;
            foreignSketch = key;
        }
        if (const std::vector<std::string> taken = takeCameraPhotos(); !taken.empty())
            photos[key] = taken;
        if (!shots.isEmpty())
            shownForm()->grab().save(shots + QStringLiteral("/frm%1.png")
                                                 .arg(QString::fromStdString(key)));
    }

    EXPECT_FALSE(foreignSketch.empty()) << "no free sketch took the foreign drawing";
    for (const char* key : {"A220", "B050", "B070", "B100"})
        EXPECT_EQ(photos[key].size(), std::string(key) == "A220" || std::string(key) == "B100" ? 1u : 2u)
            << key << ": photo boxes that took a photo";

    // Closed and opened again, the job holds what it held.
    const std::string before = dump();
    EXPECT_TRUE(formstest::chooseFromMenuBar(
        *window->menuBar(), window->findChild<QAction*>("mnuFileClose")));
    EXPECT_EQ(Mod_Main::gConRecNo, -1);
    EXPECT_EQ(window->reportTree()->count(), 0);
    {
        shell::ModalDriverScope driver([](QDialog& d) {
            auto* projects = child<QListWidget>(d, "lstJigyou");
            EXPECT_TRUE(formstest::clickItem(*projects, projects->findItems("農道事業", Qt::MatchExactly).value(0)));
            auto* jobs = child<QListWidget>(d, "lstKouji");
            EXPECT_TRUE(formstest::clickItem(*jobs, jobs->findItems("農道整備工事", Qt::MatchExactly).value(0)));
            child<QPushButton>(d, "cmdOK")->click();
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>("mnuFileOpen")));
    }
    EXPECT_EQ(Mod_Main::gConName, "農道整備工事");
    for (const std::string& key : sheets)
        EXPECT_NE(window->reportTree()->node(key), nullptr) << key;
    EXPECT_EQ(dump(), before) << "closing and opening changes nothing";

    // Every sheet prints to a PDF that an independent reader accepts and
    // whose text shows the sheet's title.
    for (const std::string& key : sheets) {
        const mod_ReportTree::ReportNodeInfo info =
            mod_ReportTree::gfCreateSheetObject(Mod_SelectObject::soNewReport, key);
        ASSERT_TRUE(Mod_SelectObject::gCurReport) << key;
        auto* report = dynamic_cast<report::ActiveReport*>(Mod_SelectObject::gCurReport.get());
        ASSERT_NE(report, nullptr);
        Mod_Reports::gPdfFilePath = (home / key).string();
        ASSERT_EQ(Mod_SelectObject::gCurReport->gfReportOutput(2, info.管理番号, info.ページ番号,
                                                              info.様式枝番号),
                  0)
            << key;
        const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
        EXPECT_EQ(runTool("qpdf", {"--check", pdf}).exitCode, 0) << key;
        const QString text = QString::fromUtf8(
            runTool("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"}).out);
        // The sheet's title is the name the report gives its document, but
        // for a sheet whose caption names more than its printed title.
        ASSERT_FALSE(report->documentName.isEmpty()) << key;
        QString title = key == "A170"                ? QStringLiteral("品質管理総括表")
                        : key.rfind("A070", 0) == 0 ? QStringLiteral("水路工出来形管理表")
                                                    : report->documentName;
        // The dam and structure sheets print their own title before the
        // fixed words; the bridge and sewer pipe sheets name their document
        // otherwise than their printed title.
        if (key == "A120" || key == "A130" || key.rfind("A150", 0) == 0 ||
            key.rfind("A250", 0) == 0 || key.rfind("A300", 0) == 0)
            title = QStringLiteral("出来形管理表");
        EXPECT_NE(squeezed(text).find(squeezed(title)), std::string::npos)
            << key << ": " << title.toStdString() << "\n" << text.toStdString();
        if (key == "A000")
            EXPECT_TRUE(text.contains(QStringLiteral("工 事 提 出 書 類 確 認 一 覧 表")));
        if (key == "B140") {
            EXPECT_TRUE(text.contains(QStringLiteral("工事作業所災害防止協議会兼施工体系図")));
            EXPECT_EQ(reporttest::pdfPages(pdf), 2) << "the chart continues on a second page";
        }
        if (key == "B050")
            EXPECT_TRUE(text.contains(QStringLiteral("施 工 体 系 図 掲 示 状 況")));
        // Every mark of every page stays 5 mm inside the paper, where every
        // printer prints.
        for (const report::PageFinding& f : report::checkPages(report->pages()))
            if (f.what.startsWith(QStringLiteral("lies within 5 mm")))
                ADD_FAILURE() << key << " page " << f.page << ": " << f.text.toStdString() << " "
                              << f.what.toStdString();
        // The captions that printed cut, covered, off the page or as an
        // empty glyph box reach the paper whole: the PDF page shows about
        // as much ink where the engine draws the text as the engine does.
        for (const PrintedItem& item : printedItems()) {
            if (key != item.key)
                continue;
            const QString what = QString::fromUtf8(item.text);
            const reporttest::PrintedText t =
                reporttest::printedText(report->pages(), pdf, 1, what);
            ASSERT_TRUE(t.found) << key << " " << item.text;
            EXPECT_EQ(t.finding, QString()) << key << " " << item.text;
            EXPECT_GT(t.engineInk, 0.02) << key << " " << item.text;
            EXPECT_GT(t.paperInk, t.engineInk * 0.6) << key << " " << item.text;
        }
        // A sheet given a master sketch prints it in its frame; the free
        // sketch the foreign drawing's texts, not its hidden attribute.
        if (const std::string master = programtest::masterSketchOf(key); !master.empty()) {
            for (const QString& drawn : programtest::masterSketchTexts(master))
                EXPECT_NE(squeezed(text).find(squeezed(drawn)), std::string::npos)
                    << key << " prints no sketch " << master << " (" << drawn.toStdString() << ")";
        }
        if (key == foreignSketch) {
            const std::string flat = squeezed(text);
            for (const char* shown : programtest::foreignDrawingShows())
                EXPECT_NE(flat.find(shown), std::string::npos) << key << ": " << shown;
            EXPECT_EQ(flat.find(programtest::kForeignDrawingHides), std::string::npos) << key;
        }
        if (const auto taken = photos.find(key); taken != photos.end())
            programtest::expectPhotosPrinted(key, *report, pdf, taken->second);
        if (!shots.isEmpty()) {
            const QString kept = shots + QLatin1Char('/') + QString::fromStdString(key);
            QFile::remove(kept + QStringLiteral(".PDF"));
            QFile::copy(pdf, kept + QStringLiteral(".PDF"));
            runTool("pdftoppm", {"-r", "96", "-f", "1", "-l", "1", "-png", "-singlefile", pdf,
                                 kept + QStringLiteral("-page1")});
        }
        Mod_SelectObject::gCurReport.reset();
    }
}

TEST_F(FirstJob, ChecklistCompleteTickLocksTheSheetAndAddingAPageKeepsTicks)
{
    makeJob(QStringLiteral("県道事業"), QStringLiteral("県道改良工事"));
    ASSERT_EQ(frmMain::gReportKey, "A000");
    std::string sheet;
    for (const std::string& key : chosen)
        if (sheet.empty() && key.find('-') == std::string::npos)
            sheet = key;
    ASSERT_FALSE(sheet.empty());
    const std::string name =
        query("SELECT RTRIM(TREE_TEXT) FROM Tレポートツリー WHERE TREE_KEY='" + sheet + "' AND 工事番号=" +
              std::to_string(Mod_Main::gConRecNo));
    auto* form = shownForm();
    ASSERT_NE(form, nullptr);
    // Find the sheet's row in the checklist's grids and tick 完了 as the user does.
    grid::Spread* grid = nullptr;
    long row = 0;
    for (int i = 0; i < 6 && !grid; ++i) {
        auto* g = form->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(i));
        for (long r = 1; r <= g->MaxRows(); ++r)
            if (g->cellText(2, r).trimmed().toStdString() == name) {
                grid = g;
                row = r;
            }
    }
    ASSERT_NE(grid, nullptr) << name;
    auto click = [&](long col) {
        const QRect cell = grid->view()->visualRect(grid->model()->index(row - 1, col - 1));
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    };
    click(1); // the user unticks 提出 ...
    click(3); // ... and ticks 完了
    const std::string where = " WHERE TREE_KEY='" + sheet + "'";
    EXPECT_EQ(query("SELECT 提出, 完了 FROM T提出書類" + where), "0|1");
    EXPECT_EQ(query("SELECT 入力完了 FROM Tレポートツリー" + where), "True");
    clickNode(sheet);
    ASSERT_NE(shownForm(), nullptr);
    EXPECT_FALSE(shownForm()->isEnabled()) << "a complete sheet opens disabled";

    // Adding a page refreshes the checklist: the user's ticks stay.
    clickNode("A000");
    const std::string other = *std::find_if(chosen.begin(), chosen.end(), [&](const auto& k) {
        return k != sheet && k.find('-') == std::string::npos;
    });
    clickNode(other);
    prompter.answer(forms::vbYes);
    EXPECT_TRUE(formstest::chooseFromMenuBar(
        *window->menuBar(), window->findChild<QAction*>("mnuEditAddReport_Single")));
    QApplication::processEvents();
    EXPECT_EQ(query("SELECT 提出, 完了 FROM T提出書類" + where), "0|1");
    EXPECT_EQ(query("SELECT COUNT(*) FROM T提出書類 WHERE TREE_KEY LIKE '" + other + "_%'"), "1");
}

// The failures of a new job's statements run in shards side by side: shard
// s fails statements s + 1, s + 1 + Shards, ... of the job's making.
constexpr int Shards = 8;

class FirstJobFailure : public FirstJob, public ::testing::WithParamInterface<int>
{};

// A job that cannot be made whole leaves nothing behind: a failure at any
// statement of its making gives back the data file and the photo database
// as they were, or the job is complete. It used to leave a job without any
// tree, and later the job's photo rows without a job.
TEST_P(FirstJobFailure, FailureAtEveryStatementOfANewJobLeavesNothingHalfMade)
{
    // A whole job first: the statements its making runs from the
    // confirmation's OK on.
    long first = 0;
    makeJob(QStringLiteral("失敗試験事業"), QStringLiteral("工事0"),
            [&] { first = Mod_DBIO::gAdoCon->statementsRun(); });
    const long statements = Mod_DBIO::gAdoCon->statementsRun() - first;
    ASSERT_EQ(Mod_Main::gConName, "工事0");
    expectCompleteJob("工事0");
    ASSERT_GT(statements, 10);

    const std::string photoFile = (prog / "DATA" / "sorahei.mdb").string();
    std::string before = dump();
    std::string photoBefore = dump(photoFile);
    QByteArray bytes = bytesOf(dataFile), photoBytes = bytesOf(photoFile);
    int failedRuns = 0;
    // Every statement counted fails once; past them, three whole jobs in a
    // row end the shard.
    for (int n = GetParam() + 1, whole = 0; n <= statements || whole < 3; n += Shards) {
        chosen.clear();
        prompter.clear();
        const std::string job = "工事" + std::to_string(n);
        makeJob(QStringLiteral("失敗試験事業"), QString::fromStdString(job),
                [n] { Mod_DBIO::gAdoCon->failStatement(n); });
        Mod_DBIO::gAdoCon->failStatement(0);
        ASSERT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0) << n;
        if (Mod_Main::gConName != job) {
            ++failedRuns;
            whole = 0;
            // A rolled-back file is byte for byte what it was; a file that
            // differs is compared by what it holds.
            if (bytesOf(dataFile) != bytes)
                ASSERT_EQ(dump(), before) << "statement " << n;
            if (bytesOf(photoFile) != photoBytes)
                ASSERT_EQ(dump(photoFile), photoBefore) << "statement " << n;
            EXPECT_FALSE(prompter.questions().empty()) << "the user is told, statement " << n;
            continue;
        }
        // The failure fell on a step outside the job's making (the job
        // information form), or after the last statement: the job is whole.
        ++whole;
        expectCompleteJob(job);
        before = dump();
        photoBefore = dump(photoFile);
        bytes = bytesOf(dataFile);
        photoBytes = bytesOf(photoFile);
    }
    EXPECT_GT(failedRuns, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, FirstJobFailure, ::testing::Range(0, Shards));

namespace {

// Types a value as a user does and ends it with Enter.
void typeAndEnter(grid::Spread& g, const QString& text)
{
    sheettest::typeKeys(g, text);
    sheettest::press(g, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace

// Values typed with Enter land in successive cells whichever way Enter
// moves, and a unit is picked from a list cell where the user picks it.
TEST_F(FirstJob, TypingOnTheRoadSheetsAsAUserDoes)
{
    makeJob(QStringLiteral("市道事業"), QStringLiteral("市道舗装工事"));
    ASSERT_TRUE(chosen.count("A020") && chosen.count("A010"));
    const struct
    {
        int enterMode; // 5 right, 2 down
        int grid;
        long row;
        long col;
        long nextRow, nextCol; // where the second value lands
    } cases[] = {
        {5, 0, 1, 2, 1, 3}, // stations, across
        {5, 2, 2, 2, 2, 3}, // centre-line measured heights, across
        {2, 2, 1, 4, 2, 4}, // centre-line planned then measured height, down
    };
    for (const auto& c : cases) {
        Mod_Main::gEnterMode = c.enterMode;
        clickNode("A020");
        ASSERT_NE(shownForm(), nullptr);
        auto& g = *shownForm()->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(c.grid));
        g.setFocus();
        g.SetActiveCell(c.col, c.row);
        typeAndEnter(g, QStringLiteral("1"));
        EXPECT_EQ(g.ActiveRow(), c.nextRow) << "mode " << c.enterMode << " grid " << c.grid;
        EXPECT_EQ(g.ActiveCol(), c.nextCol) << "mode " << c.enterMode << " grid " << c.grid;
        typeAndEnter(g, QStringLiteral("2"));
        EXPECT_FALSE(g.cellText(c.col, c.row).isEmpty()) << "the first value stays";
        EXPECT_NE(g.cellText(c.col, c.row), g.cellText(c.nextCol, c.nextRow));
        clickNode("A000");
    }

    clickNode("A010");
    ASSERT_NE(shownForm(), nullptr);
    auto& g = *shownForm()->findChild<grid::Spread*>(QStringLiteral("sprBody"));
    g.setFocus();
    g.SetActiveCell(3, 2);
    sheettest::press(g, Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(g.editorWidget());
    ASSERT_NE(combo, nullptr) << "a list cell edits with a list";
    const QRect cell = g.view()->visualRect(g.model()->index(1, 2));
    EXPECT_TRUE(cell.intersects(combo->geometry())) << "the list opens over its own cell";
    const int cm = combo->findText(QStringLiteral("㎝"));
    ASSERT_GE(cm, 0);
    combo->setCurrentIndex(cm);
    sheettest::press(g, Qt::Key_Return);
    EXPECT_EQ(g.cellText(3, 2), QStringLiteral("㎝"));
    const std::string sysId = query(
        "SELECT 管理番号 FROM Tレポートツリー WHERE TREE_KEY='A010' AND 工事番号=" +
        std::to_string(Mod_Main::gConRecNo));
    EXPECT_EQ(query("SELECT 単位 FROM T総括表_BODY WHERE 管理番号=" + sysId +
                    " AND ページ番号=1 AND カウンタ=2"),
              "㎝");
}

// A newcomer ticks everything the list offers: the list holds only sheets the
// program has, so the job is made with all of them.
TEST_F(FirstJob, CheckAllOffersOnlySheetsTheProgramHas)
{
    std::vector<std::string> offered;
    std::map<std::string, std::function<void(QDialog&)>> steps = {
        {"frmFileNewOneself",
         [&](QDialog& d) {
             child<QLineEdit>(d, "txtJigyou")->setText(QStringLiteral("県道"));
             child<QLineEdit>(d, "txtKouji")->setText(QStringLiteral("全部"));
             child<QPushButton>(d, "cmdOK")->click();
         }},
        {"frmSelectReport",
         [&](QDialog& d) {
             auto* combo = child<QComboBox>(d, "cmbBukyoku");
             combo->setCurrentIndex(0);
             emit combo->activated(0);
             for (shell::TreeNode* n : child<shell::TreeView>(d, "treReportTree")->nodes())
                 offered.push_back(n->Key());
             child<QPushButton>(d, "cmdAllCheck")->click();
             child<QPushButton>(d, "cmdOK")->click();
         }},
        {"frmConfirmationReport", [](QDialog& d) { child<QPushButton>(d, "cmdOK")->click(); }},
        {"frmKojiMNT", [](QDialog& d) { child<QPushButton>(d, "cmd_Ok")->click(); }},
    };
    prompter.answer(forms::vbYes);
    {
        shell::ModalDriverScope scope([&](QDialog& d) {
            if (auto step = steps.find(d.objectName().toStdString()); step != steps.end())
                step->second(d);
            if (d.isVisible())
                d.close();
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>("mnuFileNew")));
        QApplication::processEvents();
    }
    ASSERT_FALSE(offered.empty());
    for (const std::string& key : offered)
        if (key != "ROOT" && !programtest::isProgramSheet(key))
            EXPECT_NE(query("SELECT COUNT(*) FROM Tレポートツリー WHERE TREE_PARENT='" + key +
                            "' AND 工事番号=" + std::to_string(Mod_Main::gConRecNo)),
                      "0")
                << key << " is offered but is neither a sheet of the program nor a folder of one";
    EXPECT_NE(std::find(offered.begin(), offered.end(), "A020"), offered.end());
    // The structure sheets are offered by their sketches.
    EXPECT_NE(std::find_if(offered.begin(), offered.end(),
                           [](const std::string& k) { return k.rfind("A150-", 0) == 0; }),
              offered.end());
    // Every offered sheet is in the job's tree.
    for (const std::string& key : offered)
        if (programtest::isProgramSheet(key))
            EXPECT_EQ(query("SELECT COUNT(*) FROM Tレポートツリー WHERE TREE_KEY='" + key +
                            "' AND 工事番号=" + std::to_string(Mod_Main::gConRecNo)),
                      "1")
                << key;
}

namespace {

// The File menu's "ＰＤＦ出力" with the whole tree ticked writes one PDF per
// sheet of the job into the folder picked.
TEST_F(FirstJob, BulkPdfOutputWritesEverySheet)
{
    makeJob(QStringLiteral("農道事業"), QStringLiteral("一括出力工事"));
    ASSERT_FALSE(chosen.empty());
    const fs::path out = home / "out";
    fs::create_directories(out);
    long printable = 0;
    {
        shell::ModalDriverScope driver([&](QDialog& d) {
            auto* dialog = dynamic_cast<frmFileOutput*>(&d);
            ASSERT_NE(dialog, nullptr) << d.objectName().toStdString();
            ASSERT_TRUE(dialog->dirList()->setPath(out.string()));
            shell::TreeView& tree = *dialog->treBase();
            tree.node("ROOT")->setCheckState(0, Qt::Checked);
            emit tree.MouseUp(Qt::LeftButton, {});
            for (shell::TreeNode* n : tree.nodes())
                if (n->Checked() && n->Children() == 0 && n->Image().find("Folder") == std::string::npos)
                    ++printable;
            child<QPushButton>(d, "cmdOK")->click();
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>("mnuFileOutput")));
    }
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(out))
        files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(static_cast<long>(files.size()), printable);
    EXPECT_GE(printable, static_cast<long>(chosen.size()));
    for (const char* title : {"面積（ヘロンの公式）.PDF", "面積（平均法）.PDF"})
        EXPECT_NE(std::find(files.begin(), files.end(), std::string(title)), files.end()) << title;
    for (const std::string& f : files)
        EXPECT_EQ(runTool("qpdf", {"--check", QString::fromStdString((out / f).string())}).exitCode, 0) << f;
}

} // namespace
