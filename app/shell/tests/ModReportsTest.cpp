/*
 * Runs a small sheet report through the print, preview and PDF paths of Mod_Reports and checks
 * what comes out: return codes, pages, files and message boxes. rptTest supplies the data and
 * layout, and its event handlers call back into Mod_Reports for the footer texts and the print
 * tool. The ReportOutput fixture replaces the process-wide company reader and printer list, and
 * collects message boxes in a scripted prompter instead of showing them. Further tests drive the
 * printer panel and the printer settings window. The PDF checks start qpdf, pdftotext and
 * pdftoppm, so those programs must be installed.
 */
#include "shell/Mod_Reports.h"
#include "ARExportPDFFix.h"
#include "report/testing/PdfTools.h"
#include "shell/mod_FilePrint.h"
#include "shell/PrinterPanel.h"

#include "chart/Chart.h"
#include "forms/ModalRunner.h"
#include "forms/MsgBox.h"
#include "forms/ScriptedPrompter.h"
#include "forms/testing/MenuClicks.h"
#include "vb/Error.h"
#include "report/PagePainter.h"
#include "report/ReportPrinter.h"

#include <QAction>
#include <QPageSetupDialog>
#include <QTimer>
#include <QToolBar>
#include <QTest>
#include <QRadioButton>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

using namespace report;
using forms::ScriptedPrompter;

namespace {

using reporttest::imageDifference;
using reporttest::pdfPages;
using reporttest::runTool;
using reporttest::ToolRun;

// Only the top-left quarter has the second colour, so a mirrored or upside-down picture would not
// look the same on the page.
QImage photo()
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(QColor(30, 120, 200));
    QPainter p(&img);
    p.fillRect(0, 0, 20, 15, QColor(220, 60, 40));
    return img;
}

// A sheet report as the sheet subsystems write them: data step, frame set-up
// in DataInitialize, page number, footer fields, print tool.
class rptTest : public ActiveReport, public shell::ISheetReport
{
public:
    // Positions and heights are in twips, 1440 to the inch. The section heights decide how many
    // records fit on a page, and the tests count pages, so changing 700, 2600 or 360 can break
    // them.
    rptTest()
    {
        auto& ph = addSection(SectionType::PageHeader, QStringLiteral("PageHeader"), 700);
        auto& t = ph.add<Label>(QStringLiteral("lblTitle"), QRectF(1000, 100, 8000, 400),
                                QStringLiteral("アスファルト舗装工事品質管理表"));
        t.Font.size = 14;
        t.Alignment = Align::Center;
        ph.add<Label>(QStringLiteral("lblPage"), QRectF(9000, 100, 600, 240), QStringLiteral("99"));
        auto& d = addSection(SectionType::Detail, QStringLiteral("Detail"), 2600);
        d.add<Label>(QStringLiteral("Label5"), QRectF(0, 100, 2000, 300), QStringLiteral("測　　　　　点"));
        d.add<Field>(QStringLiteral("f測点"), QRectF(2100, 100, 2000, 300), QStringLiteral("測点"));
        d.add<Line>(QStringLiteral("Line1"), 0, 500, 10000, 500, 1);
        d.add<Shape>(QStringLiteral("shpWaku"), QRectF(0, 0, 10000, 2500)).LineWeight = 2;
        d.add<Image>(QStringLiteral("imgPhoto"), QRectF(300, 700, 1600, 1200)).Picture = photo();
        // A difference chart of the chart layer: points, limits and zero line.
        m_chart.setColumnCount(3);
        m_chart.setRowCount(10);
        for (long row = 1; row <= 10; ++row) {
            // 37 leaves 4 when divided by 11, so rows 1 to 10 give ten different remainders from 1
            // to 10: row 1 gives 4 - 5 = -1, row 2 gives 8 - 5 = 3. The points therefore run from
            // -4 to 5 and stay within the two limit lines at 5 and -5.
            const double values[3] = {double((row * 37) % 11) - 5.0, 5.0, -5.0};
            for (long col = 1; col <= 3; ++col) {
                m_chart.setRow(row);
                m_chart.setColumn(col);
                m_chart.setData(values[col - 1]);
            }
        }
        m_chart.series(1).color = Qt::blue;
        m_chart.series(2).color = Qt::red;
        m_chart.series(3).color = Qt::red;
        auto& ch = d.add<Chart>(QStringLiteral("chJudan"), QRectF(4500, 700, 5000, 1600));
        // The callback keeps a pointer to this report and draws from m_chart, so the report must
        // stay alive and at the same address for as long as its pages can be drawn.
        ch.Paint = [this](QPainter& p, const QRectF& r) { m_chart.render(p, r); };
        auto& pf = addSection(SectionType::PageFooter, QStringLiteral("PageFooter"), 360);
        pf.add<Field>(QStringLiteral("FooterNm"), QRectF(3900, 57, 3430, 255)).Alignment = Align::Right;
        pf.add<Field>(QStringLiteral("FooterVer"), QRectF(7500, 57, 2948, 255)).Alignment = Align::Right;
    }

    // Plays the result of the data step: any value but 0 makes gfReportOutput return it without
    // starting the report.
    long dataStatus = 0;
    // Five records fit on a page, so 8 records make two pages and 12 make three.
    int records = 8;
    int pageFooters = 0;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override
    {
        m_key = {alngSysId, alngPageNo, alngEdaNo};
        // Leaving here keeps the report from running, so a failed data step produces neither pages
        // nor a file, and the caller gets the status unchanged.
        if (dataStatus != 0)
            return dataStatus;
        return Mod_Reports::gfRunReportOutput(*this, aenmRpt);
    }
    void ActiveReport_DataInitialize() override
    {
        // Paper 9 is A4 and orientation 1 is portrait, 16838 twips high. Less the margins (400 +
        // 680), the page header (700) and the footer (360), 14698 remain for details of 2600 each:
        // five fit, and a sixth would need 15600.
        PageSettings.PaperSize = 9;
        PageSettings.Orientation = 1;
        PageSettings.LeftMargin = 500;
        PageSettings.RightMargin = 0;
        PageSettings.TopMargin = 400;
        PageSettings.BottomMargin = 680;
        // Hides the first two tools, while the print tool at index 2 stays. The preview test
        // relies on this when it expects tool0 to be invisible.
        toolbar().Tools(0).setVisible(false);
        toolbar().Tools(1).setVisible(false);
    }
    void ActiveReport_FetchData(bool& eof) override
    {
        // The end is tested before the field is filled, so no value is set for a record past the
        // last. With 8 records the highest count that passes is 7, which gives "No.140", the text
        // the PDF test looks for.
        eof = fetchCount() >= records;
        if (!eof)
            Fields()[QStringLiteral("測点")] = "No." + std::to_string(fetchCount() * 20);
    }
    void ActiveReport_PageStart() override
    {
        // Overwrites the "99" from the constructor. The number changes with each page, so it has
        // to be set at page start and not once in DataInitialize.
        control<Label>(QStringLiteral("lblPage"))->Caption = QString::number(pageNumber());
    }
    void PageFooter_Format() override
    {
        ++pageFooters;
        // The company name is asked for again at each footer, which is why a missing company row
        // brings up its message once per page.
        control<Field>(QStringLiteral("FooterNm"))->DataValue = Mod_Reports::gfGetFooterCompanyName();
        control<Field>(QStringLiteral("FooterVer"))->DataValue = Mod_Reports::gfGetFooterVersion();
    }
    // Without this forwarding, a click on the preview's print tool would not reach the printing
    // code in Mod_Reports.
    void ActiveReport_ToolbarClick(Tool& tool) override { Mod_Reports::gsReportToolbarClick(*this, tool); }

private:
    struct
    {
        long sysId, pageNo, edaNo;
    } m_key{};
    chart::Chart m_chart;
};

// Each test: scripted answers, an own company, and printers of its own.
class ReportOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reader is shared by the whole process, so a default company is installed before each
        // test. Tests that need another row install their own over it.
        Mod_Reports::setCompanyReader([] {
            return Mod_Reports::CompanyRow{0, true, std::string("株式会社ソノハ建設")};
        });
        printers(QStringLiteral("PDF"));
    }
    void TearDown() override
    {
        // These three live outside the fixture and would otherwise carry over into the next test.
        // The program printer and the PDF fixer are not reset here, so a test that sets one of
        // them has to clear it itself.
        Mod_Reports::setCompanyReader({});
        setPrinterOverride(std::nullopt);
        Mod_Reports::gPdfFilePath.clear();
    }
    // Offers two printers and makes `current` the selected one; an empty string means that there
    // is no current printer. Printed output lands in printed.pdf in the test's own folder, where
    // its existence and page count can be checked.
    void printers(const QString& current)
    {
        setPrinterOverride(PrinterOverride{{QStringLiteral("PDF"), QStringLiteral("事務所プリンタ")}, current,
                                           dir.filePath(QStringLiteral("printed.pdf"))});
    }
    std::vector<std::string> titles() const
    {
        std::vector<std::string> t;
        for (const auto& q : prompter.questions())
            t.push_back(q.title);
        return t;
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    // Must be declared after prompter: the scope refers to it, and members are destroyed in
    // reverse order, so the scope ends while the prompter still exists.
    forms::PrompterScope scope{prompter};
};

} // namespace

TEST_F(ReportOutput, FooterTexts)
{
    EXPECT_EQ(Mod_Reports::gfGetFooterVersion(), "(ソノハ県監修 Ver6.2)");
    EXPECT_EQ(Mod_Reports::gfGetFooterCompanyName(), "株式会社ソノハ建設");
    EXPECT_TRUE(prompter.questions().empty());

    // A null trade name on a row that was found counts as an empty name and stays silent. A row
    // that is absent or cannot be read also gives an empty name, but with an error message.
    struct Row
    {
        const char* name;
        Mod_Reports::CompanyRow row;
        const char* expected;
        bool message;
    } rows[] = {
        {"null trade name is empty", {0, true, vb::Variant::null()}, "", false},
        {"no own-company row", {0, false, {}}, "", true},
        {"row cannot be read", {-2147467259, false, {}}, "", true},
    };
    for (auto& r : rows) {
        prompter.clear();
        // The reader refers to the row of this pass, so it is valid only until the next one is
        // installed or TearDown clears it.
        Mod_Reports::setCompanyReader([&] { return r.row; });
        EXPECT_EQ(Mod_Reports::gfGetFooterCompanyName(), r.expected) << r.name;
        // Has to be an ASSERT: the lines below dereference last(), which needs at least one
        // recorded question.
        ASSERT_EQ(prompter.questions().size(), r.message ? 1u : 0u) << r.name;
        if (r.message) {
            EXPECT_EQ(prompter.last()->title, "会社情報取得エラー");
            EXPECT_EQ(prompter.last()->text, "データ取得に失敗しました\r\n処理を中止します");
            EXPECT_EQ(prompter.last()->style, forms::vbCritical);
        }
    }
}

TEST_F(ReportOutput, MissingCompanyShowsTheMessageOncePerPage)
{
    Mod_Reports::setCompanyReader([] { return Mod_Reports::CompanyRow{0, false, {}}; });
    rptTest r;
    r.records = 12; // three pages
    // The missing company is reported but does not fail the output: the result is still 0 and all
    // three pages are built.
    EXPECT_EQ(r.gfReportOutput(3, 1, 1, 0), 0);
    EXPECT_EQ(r.pages().size(), 3u);
    EXPECT_EQ(titles(), std::vector<std::string>(3, "会社情報取得エラー"));
}

TEST_F(ReportOutput, PrintGoesToTheCurrentPrinter)
{
    rptTest r;
    r.records = 12;
    EXPECT_EQ(r.gfReportOutput(shell::omPrint, 10, 1, 0), 0);
    // Compares the pages in the printed file with those the report laid out, so a page lost or
    // doubled on the way to the printer shows up.
    EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("printed.pdf"))), int(r.pages().size()));
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(ReportOutput, FailedPrintIsReportedAndNotZero)
{
    printers(QString()); // no current printer
    rptTest r;
    EXPECT_NE(r.gfReportOutput(shell::omPrint, 10, 1, 0), 0);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.last()->title, "プリンターエラー");
    EXPECT_EQ(prompter.last()->style, forms::vbCritical);
    // Only these two sentences of the message are fixed by the test; whatever else the text
    // contains may vary.
    EXPECT_NE(prompter.last()->text.find("なんらかの問題が発生したため、印刷ができません。"), std::string::npos);
    EXPECT_NE(prompter.last()->text.find("プリンターを確認してください。"), std::string::npos);
}

TEST_F(ReportOutput, DataFailureOutputsNothing)
{
    rptTest r;
    r.dataStatus = 1;
    // The 1 must come back exactly as the data step gave it, since the caller tells a data failure
    // from success by this value.
    EXPECT_EQ(r.gfReportOutput(shell::omPrint, 10, 1, 0), 1);
    EXPECT_TRUE(r.pages().empty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("printed.pdf"))));
}

TEST_F(ReportOutput, PreviewHasThePrintToolAtIndexTwo)
{
    const struct
    {
        const char* name;
        QString current;
        bool enabled;
    } rows[] = {{"with a printer", QStringLiteral("PDF"), true}, {"without a printer", QString(), false}};
    for (const auto& row : rows) {
        // Both rows use the same folder. Without this, the file printed in the first row would
        // still be there when the second row expects none.
        QFile::remove(dir.filePath(QStringLiteral("printed.pdf")));
        printers(row.current);
        rptTest r;
        // Starts from a disabled tool, so finding it enabled later proves that the output code
        // switched it on.
        r.toolbar().Tools(2).setEnabled(false);
        EXPECT_EQ(r.gfReportOutput(shell::omPreview, 10, 1, 0), 0) << row.name;
        ASSERT_NE(r.viewer(), nullptr);
        EXPECT_TRUE(r.viewer()->isVisible());
        EXPECT_EQ(r.toolbar().Tools(2).ID(), 1) << row.name;
        QAction* print = r.viewer()->findChild<QAction*>(QStringLiteral("tool2"));
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->isEnabled(), row.enabled) << row.name;
        EXPECT_FALSE(r.viewer()->findChild<QAction*>(QStringLiteral("tool0"))->isVisible());
        auto* bar = r.viewer()->findChild<QToolBar*>(QStringLiteral("Toolbar"));
        ASSERT_NE(bar, nullptr);
        // The print tool prints at once, without a dialog; disabled it cannot be clicked.
        EXPECT_EQ(formstest::clickToolButton(*bar, print), row.enabled) << row.name;
        EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("printed.pdf"))), row.enabled) << row.name;
        EXPECT_TRUE(prompter.questions().empty()) << row.name;
    }
}

TEST_F(ReportOutput, PdfIsExportedAndFixed)
{
    rptTest r;
    r.records = 8; // two pages
    // The path is given without an extension; the output adds ".PDF" itself, as the name built
    // below shows.
    Mod_Reports::gPdfFilePath = dir.filePath(QStringLiteral("工事1_路盤工")).toStdString();
    ASSERT_EQ(r.gfReportOutput(shell::omPdf, 10, 1, 0), 0);
    const QString file = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The fixer has turned the fonts into composite ones.
    EXPECT_TRUE(bytes.startsWith("%PDF-1.2\r\n"));
    EXPECT_TRUE(bytes.contains("/Subtype /Type0"));
    EXPECT_FALSE(bytes.contains("/Subtype /TrueType"));

    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    const ToolRun text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
                                                               QStringLiteral("-")});
    QString extracted = QString::fromUtf8(text.out);
    // pdftotext may put blanks between pieces of text that stand apart on the page. Blanks are
    // removed on both sides, so the footer version is compared as "(ソノハ県監修Ver6.2)".
    extracted.remove(QLatin1Char(' '));
    for (const char* label : {"アスファルト舗装工事品質管理表", "株式会社ソノハ建設", "(ソノハ県監修 Ver6.2)", "No.140"})
        EXPECT_TRUE(extracted.contains(QString::fromUtf8(label).remove(QLatin1Char(' '))))
            << label << "\n" << text.out.toStdString();
    EXPECT_EQ(pdfPages(file), 2);

    // Draws page 1 only, at 96 dpi to match renderPage below. With -singlefile the tool adds just
    // ".png" to the given name, hence page1.png.
    const ToolRun ppm = runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"),
                                                             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                                             QStringLiteral("-png"), QStringLiteral("-singlefile"), file,
                                                             dir.filePath(QStringLiteral("page1"))});
    ASSERT_EQ(ppm.exitCode, 0) << ppm.out.toStdString();
    const QImage theirs(dir.filePath(QStringLiteral("page1.png")));
    const QImage ours = renderPage(r.pages()[0], 96);
    ASSERT_FALSE(theirs.isNull());
    // The viewer substitutes its own Japanese faces, so text differs a
    // little; the same page moved by a few points differs clearly more.
    const double same = imageDifference(theirs, ours, 4);
    EXPECT_LT(same, 2.0);
    // The copy is moved 6 pixels to the right, which at 96 dpi is 6 × 72 / 96 = 4.5 points. It
    // shows that the measure reacts to misplacement: if the true page differs by 1.5, the moved
    // one must differ by more than 3.
    QImage shifted(ours.size(), ours.format());
    shifted.fill(Qt::white);
    QPainter(&shifted).drawImage(QPoint(6, 0), ours);
    const double moved = imageDifference(theirs, shifted, 4);
    EXPECT_GT(moved, 2 * same);
    RecordProperty("difference", std::to_string(same) + " moved " + std::to_string(moved));
}

TEST_F(ReportOutput, FailedExportIsReportedAndNotFixed)
{
    rptTest r;
    // The folder ない does not exist, so the export itself fails. The error code is returned, not
    // thrown, and one message is shown.
    Mod_Reports::gPdfFilePath = dir.filePath(QStringLiteral("ない/工事1")).toStdString();
    EXPECT_EQ(r.gfReportOutput(shell::omPdf, 10, 1, 0), vb::ErrPathNotFound);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.last()->title, "ＰＤＦ出力エラー");
    EXPECT_EQ(prompter.last()->style, forms::vbCritical);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF")));
}

// Every file in the folder, hidden ones included, by name.
QStringList filesIn(const QString& folder, QDir::Filters hidden = QDir::Hidden)
{
    // Passing an empty `hidden` leaves dot files out of the list. QDir::System adds special files
    // and broken links, so such leftovers are noticed too.
    return QDir(folder).entryList(QDir::Files | QDir::System | hidden, QDir::Name);
}

// The export once wrote the final name before the font fix ran, so a failed
// or killed fix left a PDF of mojibake under that name, and the fixer's
// temporary file beside it. The final name now appears only for the fixed
// file and nothing else is left in the user's folder.
TEST_F(ReportOutput, OnlyAFixedPdfEverHasTheFinalName)
{
    const QString final = dir.filePath(QStringLiteral("工事1_路盤工.PDF"));
    Mod_Reports::gPdfFilePath = dir.filePath(QStringLiteral("工事1_路盤工")).toStdString();
    struct Row
    {
        const char* name;
        bool older;     // a file of the same name from an earlier output
        bool fixFails;  // the fixer raises an error
    } rows[] = {
        {"fixed", false, false},
        {"fixed over an older file", true, false},
        {"fix fails", false, true},
        {"fix fails, the older file stays", true, true},
    };
    for (const Row& row : rows) {
        // This removes the temporary folder itself along with its contents, so it must be created
        // again under the same path before the next output.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        if (row.older) {
            QFile old(final);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("older output");
        }
        int fixes = 0;
        // The fixer runs between the export and the final naming, which makes it the place to look
        // at the folder in that state. It uses EXPECT throughout because ASSERT needs a function
        // returning void.
        Mod_Reports::setPdfFixer([&](std::string& fileName, const std::string& face) -> long {
            ++fixes;
            const QString exported = QString::fromStdString(fileName);
            // Between the export and the fix nothing new has the final name.
            EXPECT_NE(QFileInfo(exported).absoluteFilePath().toStdString(),
                      QFileInfo(final).absoluteFilePath().toStdString())
                << row.name;
            if (row.older) {
                QFile old(final);
                EXPECT_TRUE(old.open(QIODevice::ReadOnly) && old.readAll() == "older output")
                    << row.name;
            } else {
                EXPECT_FALSE(QFile::exists(final)) << row.name;
            }
            EXPECT_TRUE(QFile::exists(exported)) << row.name;
            // The error must pass through gfReportOutput to the caller, and the exported temporary
            // file must be gone by then.
            if (row.fixFails)
                throw vb::Error(429, "Mod_Reports", "ActiveX component can't create object");
            ARExportPDFFix fixer;
            return fixer.ExportFix(fileName, face);
        });
        rptTest r;
        if (row.fixFails) {
            EXPECT_THROW(r.gfReportOutput(shell::omPdf, 10, 1, 0), vb::Error) << row.name;
        } else {
            EXPECT_EQ(r.gfReportOutput(shell::omPdf, 10, 1, 0), 0) << row.name;
        }
        // Also proves that the checks inside the fixer were carried out at all.
        EXPECT_EQ(fixes, 1) << row.name;
        // The fixer refers to locals of this pass, and TearDown does not clear it. It is removed
        // before the ASSERTs below, which could leave the test early.
        Mod_Reports::setPdfFixer({});

        // Only a failed fix with no older file leaves the folder empty. In the other three rows
        // exactly one file remains, either the new PDF or the untouched older one.
        const QStringList expected =
            row.fixFails && !row.older ? QStringList{} : QStringList{QFileInfo(final).fileName()};
        EXPECT_EQ(filesIn(dir.path()).join(' ').toStdString(), expected.join(' ').toStdString())
            << row.name << ": no temporary file is left";
        QFile f(final);
        if (!row.fixFails && !row.older) {
            // The permissions any new file of the user gets.
            QFile probe(dir.filePath(QStringLiteral("probe")));
            ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
            EXPECT_EQ(QFile::permissions(final), probe.permissions()) << row.name;
            probe.remove();
        }
        if (row.fixFails && row.older) {
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll().toStdString(), "older output") << row.name;
        } else if (!row.fixFails) {
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << row.name;
            const QByteArray bytes = f.readAll();
            EXPECT_TRUE(bytes.contains("/Subtype /Type0")) << row.name;
            EXPECT_FALSE(bytes.contains("/Subtype /TrueType")) << row.name;
            f.close();
            const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), final});
            EXPECT_EQ(check.exitCode, 0) << row.name << check.out.toStdString();
        }
    }
}

// The program killed after the export, before the fix: no file has the final
// name and nothing visible is left in the user's folder.
TEST_F(ReportOutput, AProgramKilledBeforeTheFixLeavesNoFinalNamedPdf)
{
    // The child runs this test again from its start in a process of its
    // own; the folder named in the environment makes it write into ours.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const kFolder = "VELKAN_TEST_KILLED_OUTPUT";
    // The parent sets the variable and the child inherits it. The child's fixture has a temporary
    // folder of its own, so without this check it would write where the parent does not look.
    if (!qEnvironmentVariableIsSet(kFolder))
        qputenv(kFolder, dir.path().toUtf8());
    const QDir folder(qEnvironmentVariable(kFolder));
    const QString final = folder.filePath(QStringLiteral("工事2.PDF"));
    Mod_Reports::gPdfFilePath = folder.filePath(QStringLiteral("工事2")).toStdString();
    EXPECT_EXIT(
        {
            Mod_Reports::setPdfFixer([](std::string&, const std::string&) -> long {
                // SIGKILL cannot be caught, so no destructor or cleanup runs in the child. If the
                // output ended without reaching the fixer, the child would not die by this signal
                // and EXPECT_EXIT would fail.
                std::raise(SIGKILL);
                return 0;
            });
            rptTest r;
            r.gfReportOutput(shell::omPdf, 10, 1, 0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // Otherwise a repeated run in the same process would take the folder of this run for its own.
    qunsetenv(kFolder);
    EXPECT_FALSE(QFile::exists(final));
    EXPECT_EQ(filesIn(folder.path(), {}).join(' ').toStdString(), "")
        << "only hidden temporaries may stay";
}

TEST_F(ReportOutput, PreviewToolbarSetUp)
{
    rptTest r;
    r.toolbar().Tools(2).setEnabled(false);
    Mod_Reports::gsSetPreviewToolbar(r);
    EXPECT_EQ(r.toolbar().Tools(2).ID(), 1);
    EXPECT_TRUE(r.toolbar().Tools(2).Enabled());
}

TEST_F(ReportOutput, PrinterPanelChoosesTheDefaultPrinter)
{
    // The name PDF stands at positions 0 and 2 on purpose: a printer is chosen by name, so the
    // position on the bar and the printer it selects can differ.
    setPrinterOverride(PrinterOverride{{QStringLiteral("PDF"), QStringLiteral("事務所プリンタ"), QStringLiteral("PDF")},
                                       QStringLiteral("PDF"), dir.filePath(QStringLiteral("printed.pdf"))});
    // The program printer outlives the test and TearDown leaves it alone, so it is cleared here
    // and again at the end.
    setProgramPrinter(QString());
    shell::PrinterPanel panel(QStringLiteral("用　　　紙"), [](long code) { return code == 9 ? "A4" : "?"; });
    panel.msFillPrinterList();
    // The last printer of the current one's name gives the position.
    EXPECT_EQ(panel.vScrPrinter()->value(), 2);
    EXPECT_EQ(panel.vScrPrinter()->maximum(), 2);
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("LblInfo_1"))->text(), QStringLiteral("PDF"));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("LblInfo_2"))->text(), QStringLiteral("用　　　紙"));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("LblInfo_3"))->text(), QStringLiteral("A4"));

    panel.vScrPrinter()->setValue(1);
    EXPECT_EQ(currentPrinterName(), QStringLiteral("事務所プリンタ"));
    EXPECT_EQ(programPrinterName(), QStringLiteral("事務所プリンタ"));
    EXPECT_EQ(panel.LblInfo(1)->text(), QStringLiteral("事務所プリンタ"));
    // Two printers of one name: the first of them is chosen.
    panel.vScrPrinter()->setValue(2);
    EXPECT_EQ(programPrinterName(), QStringLiteral("PDF"));

    // Opening the panel again on the chosen printer positions the bar on it.
    setProgramPrinter(QStringLiteral("事務所プリンタ"));
    shell::PrinterPanel again(QStringLiteral("用　　　　紙"), {});
    again.msFillPrinterList();
    EXPECT_EQ(again.vScrPrinter()->value(), 1);
    EXPECT_TRUE(prompter.questions().empty());
    setProgramPrinter(QString());
}

// The settings window keeps what the user sets: the printer's paper and
// orientation for this run, shown by the panel as the window closes.
TEST_F(ReportOutput, PrinterSettingsWindowKeepsThePaperChosenThere)
{
    setPrinterOverride(PrinterOverride{{QStringLiteral("PDF"), QStringLiteral("事務所プリンタ")},
                                       QStringLiteral("PDF"), dir.filePath(QStringLiteral("printed.pdf"))});
    setProgramPrinter(QString());
    shell::PrinterPanel panel(QStringLiteral("用　　　紙"), [](long code) {
        return code == 9 ? "A4" : code == 8 ? "A3" : code == 11 ? "A5" : "?";
    });
    panel.show();
    panel.msFillPrinterList();
    EXPECT_EQ(panel.LblInfo(3)->text(), QStringLiteral("A4"));

    // The user opens 設定, picks a paper and an orientation in the window,
    // and answers with its OK or Cancel.
    auto setPaper = [&](const char* paper, bool landscape, bool accept) {
        bool shown = false;
        forms::ModalDriverScope driver([&](QDialog& window) {
            shown = window.objectName() == QLatin1String("PrinterSettings");
            // The timer fires only once exec() below runs its event loop. Posting it first is what
            // lets the controls be operated while the window is open; the locals it refers to stay
            // valid because exec() returns only after the window closes.
            QTimer::singleShot(0, &window, [&] {
                // These object names belong to Qt's own page setup window, so a different Qt
                // release may name them otherwise; the check below then reports it.
                auto* sizes = window.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
                auto* turn = window.findChild<QRadioButton*>(QLatin1String(landscape ? "landscape" : "portrait"));
                auto* buttons = window.findChild<QDialogButtonBox*>();
                if (!sizes || !turn || !buttons) {
                    ADD_FAILURE() << "the page window's controls";
                    // Closes the window so that exec() returns; otherwise the test would hang
                    // instead of failing.
                    window.reject();
                    return;
                }
                // Matches the start only, because an entry may carry the dimensions after the
                // paper's name.
                sizes->setCurrentIndex(sizes->findText(QString::fromUtf8(paper), Qt::MatchStartsWith));
                turn->click();
                QTest::mouseClick(buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                                  Qt::LeftButton);
            });
            // The window's own loop: it hands its printer what was chosen.
            static_cast<QPageSetupDialog&>(window).exec();
        });
        QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("cmdPrintSetting")), Qt::LeftButton);
        EXPECT_TRUE(shown);
    };
    setPaper("A3", true, true);
    EXPECT_EQ(panel.LblInfo(3)->text(), QStringLiteral("A3")) << "shown as the window closes";
    EXPECT_EQ(paperCode(QStringLiteral("PDF")), 8);
    // The program's printer starts its next output from it.
    EXPECT_EQ(gdi::programPrinterSettings().paperSize, 8);
    // Orientation 2 is landscape, as chosen in the window.
    EXPECT_EQ(gdi::programPrinterSettings().orientation, 2);
    // A cancelled window changes nothing.
    setPaper("A5", false, false);
    EXPECT_EQ(panel.LblInfo(3)->text(), QStringLiteral("A3"));
    EXPECT_EQ(gdi::programPrinterSettings().paperSize, 8);
    // Another printer keeps its own paper.
    panel.vScrPrinter()->setValue(1);
    EXPECT_EQ(panel.LblInfo(3)->text(), QStringLiteral("A4"));
    setProgramPrinter(QString());
}

TEST_F(ReportOutput, PrinterServiceMessages)
{
    mod_FilePrint::gsSetDefaultPrinter("ない");
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.last()->title, "印刷設定");
    EXPECT_EQ(prompter.last()->style, forms::vbExclamation);
    EXPECT_EQ(prompter.last()->text,
              "印刷設定内容の取得・保存に失敗しました。。\r\n選択した『ない』での印刷は出来ません。");

    // Messages add up in the prompter, so the second one is expected as question 2 and read
    // through last().
    mod_FilePrint::gsShowPrinterSettings(nullptr, "ない");
    ASSERT_EQ(prompter.questions().size(), 2u);
    EXPECT_EQ(prompter.last()->text, "印刷設定画面が表示できません。\r\n"
                                     "プリンタが接続されているか、またプリンタドライバが最新か確認して下さい。");

    // A known printer opens its settings window.
    bool shown = false;
    forms::ModalDriverScope driver([&](QDialog& window) {
        shown = window.objectName() == QLatin1String("PrinterSettings");
        // Ends the modal window at once; the test only needs to know that it was opened.
        window.reject();
    });
    mod_FilePrint::gsShowPrinterSettings(nullptr, "PDF");
    EXPECT_TRUE(shown);
}
