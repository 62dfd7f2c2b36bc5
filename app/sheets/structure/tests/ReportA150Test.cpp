// The printed structure sheet: the report choice by item count and used
// rows, the pages of both layouts, the number formats of each unit, the
// kind 設計値以上, the sketch drawn into every page header, and a print that
// fails.

#include "report/PageCheck.h"
#include "report/ReportPrinter.h"
#include "report/testing/PdfTools.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/structure/A150/modA150.h"
#include "sheets/structure/A150/modA150Report.h"
#include "sheets/structure/A150/rptA150_1.h"
#include "sheets/structure/A150/rptA150_2.h"
#include "shell/Mod_SelectObject.h"
#include "shell/SketchServices.h"

using namespace sheettest;

namespace {

// Counts the sketch drawings of the report pages.
class CanvasLog : public shell::ISketchServices
{
public:
    long gfDrawMamezuOnCanvas(report::PageCanvas&, long sysId, long, long, long left, long top,
                              long right, long bottom, const std::string& table,
                              const std::string& column) override
    {
        ++draws;
        frame = {left, top, right, bottom};
        where = table + "." + column;
        return 0;
    }
    int draws = 0;
    std::array<long, 4> frame{};
    std::string where;
};

class A150Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        shell::setSketchServices(&sketches);
        treeRow(1, 15);
        ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "Z001"), 0);
    }
    void TearDown() override
    {
        Mod_SelectObject::gCurReport.reset();
        shell::setSketchServices(nullptr);
        ReportData::TearDown();
    }
    void name(int items)
    {
        exec("UPDATE T各種構造物_項目HEAD SET 項目='寸法'||カウンタ WHERE カウンタ<=" +
             std::to_string(items));
    }
    void useRows(int rowsUsed)
    {
        exec("UPDATE T各種構造物_BODY SET 測定位置1=カウンタ WHERE カウンタ<=" +
             std::to_string(rowsUsed));
    }
    // The layout the choice makes and the page count of its PDF.
    std::pair<std::string, int> chosen(const QString& pdfName, QString* text = nullptr)
    {
        EXPECT_EQ(modA150Report::gfSelectReport(1, 1, 0), 0);
        auto* report = Mod_SelectObject::gCurReport.get();
        const std::string kind = dynamic_cast<rptA150_2*>(report) ? "rptA150_2" : "rptA150_1";
        long status = 0;
        QString pdf;
        if (auto* r1 = dynamic_cast<rptA150_1*>(report))
            pdf = writePdf(*r1, 1, 1, pdfName, &status);
        else
            pdf = writePdf(*dynamic_cast<rptA150_2*>(report), 1, 1, pdfName, &status);
        EXPECT_EQ(status, 0);
        const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
        if (text)
            *text = typedSigns(pdfText(pdf));
        return {kind, sketches.draws};
    }
    CanvasLog sketches;
};

TEST_F(A150Report, ChoiceAndPagesByItemsAndUsedRows)
{
    struct Case
    {
        int items, rowsUsed;
        const char* layout;
        int pages;
    } cases[] = {{6, 12, "rptA150_1", 1},  {7, 5, "rptA150_1", 2}, {7, 4, "rptA150_2", 1},
                 {12, 3, "rptA150_2", 1}, {20, 4, "rptA150_2", 2}, {20, 5, "rptA150_1", 4},
                 {0, 0, "rptA150_1", 1}};
    for (const Case& c : cases) {
        exec("UPDATE T各種構造物_項目HEAD SET 項目=''");
        exec("UPDATE T各種構造物_BODY SET 測定位置1=''");
        name(c.items);
        useRows(c.rowsUsed);
        sketches.draws = 0;
        const auto [layout, pages] = chosen(QStringLiteral("choice"));
        EXPECT_EQ(layout, c.layout) << c.items << " items, " << c.rowsUsed << " rows";
        EXPECT_EQ(pages, c.pages) << c.items << " items, " << c.rowsUsed << " rows";
        Mod_SelectObject::gCurReport.reset();
    }
    EXPECT_EQ(sketches.where, "T各種構造物_HEAD.豆図");
}

TEST_F(A150Report, UnitFormatsAndAboveDesign)
{
    name(3);
    exec("UPDATE T各種構造物_項目HEAD SET 項目単位='㎝', 規格値上限=5, 規格値下限=-5 WHERE カウンタ=1");
    exec("UPDATE T各種構造物_項目HEAD SET 項目単位='㎜', 規格値単位='㎜設計値以上', 設計値以上=True "
         "WHERE カウンタ=2");
    exec("UPDATE T各種構造物_項目HEAD SET 項目単位='ｍ' WHERE カウンタ=3");
    exec("UPDATE T各種構造物_BODY SET 設計値1=12.3, 実測値1=12.3, 差1=0, 設計値2=1250, 実測値2=1247, "
         "差2=-3, 設計値3=1.2, 実測値3=1.2, 差3=0 WHERE カウンタ=1");
    QString text;
    const auto [layout, pages] = chosen(QStringLiteral("A150-formats"), &text);
    EXPECT_EQ(layout, "rptA150_1");
    for (const char* s : {"12.3", "±0", "1250", "1247", "-3", "1.200", "設計値以上", "(㎜)", "(㎝)",
                          "寸法1", "寸法3", "出来形管理表"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("0.000"))) << "empty rows print nothing";
    // "設計値以上" whole in item 2's lower-limit cell (5811 to 6860 twips,
    // the left margin 500), clear of the unit beside it.
    const QString pdf = QString::fromStdString((dir / "A150-formats.PDF").string());
    int found = 0;
    for (const auto& w : pdfWords(pdf))
        if (w.text == QStringLiteral("設計値以上")) {
            ++found;
            EXPECT_GE(w.box.left(), (5811 + 500) / 20.0 - 0.5);
            EXPECT_LE(w.box.right(), (6860 + 500) / 20.0);
        }
    EXPECT_EQ(found, 1);
    if (auto* r = dynamic_cast<rptA150_1*>(Mod_SelectObject::gCurReport.get()))
        expectPagesWhole(r->pages());
    keepForReview(QString::fromStdString((dir / "A150-formats.PDF").string()),
                  QStringLiteral("rptA150.pdf"));
}

// An item name as long as the grid takes ends before the unit printed at
// its column's right end, in both layouts: it is shrunk there and said cut,
// never printed under the unit. A short name stays centred over its column
// (page x: the left margin 500, the name box 4762 to 6832).
TEST_F(A150Report, ALongItemNameEndsBeforeItsUnit)
{
    const QString longName = QStringLiteral("北山地区県道改良舗装補修工事測点左");
    const struct
    {
        int items;
        const char* layout;
    } cases[] = {{3, "rptA150_1"}, {12, "rptA150_2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        name(c.items);
        useRows(1);
        exec("UPDATE T各種構造物_項目HEAD SET 項目='" + longName.toStdString() +
             "', 項目単位='㎜' WHERE カウンタ=1");
        exec("UPDATE T各種構造物_項目HEAD SET 項目='幅', 項目単位='㎜' WHERE カウンタ=2");
        const auto [layout, pages] = chosen(QStringLiteral("A150-longname"));
        ASSERT_EQ(layout, c.layout);
        auto* report = dynamic_cast<report::ActiveReport*>(Mod_SelectObject::gCurReport.get());
        ASSERT_TRUE(report);
        const auto& ops = report->pages().at(0).ops;
        const report::TextOp *start = nullptr, *unit = nullptr, *width = nullptr;
        for (const auto& op : ops)
            if (const auto* t = std::get_if<report::TextOp>(&op)) {
                if (!t->text.isEmpty() && longName.startsWith(t->text))
                    start = t;
                else if (t->text == QStringLiteral("(㎜)") && !unit)
                    unit = t; // item 1's, the first drawn
                else if (t->text == QStringLiteral("幅"))
                    width = t;
            }
        ASSERT_TRUE(start && unit && width);
        EXPECT_LT(report::textInk(*start).right(), report::textInk(*unit).left());
        EXPECT_NEAR(width->origin.x() + width->width / 2, 500 + 4762 + 2070 / 2.0, 1);
        bool said = false;
        for (const auto& f : report::checkPages(report->pages())) {
            if (f.text == longName && f.what == QStringLiteral("is cut to fit its box")) {
                said = true;
                continue;
            }
            ADD_FAILURE() << f.text.toStdString() << " " << f.what.toStdString() << " "
                          << f.other.toStdString();
        }
        EXPECT_TRUE(said) << "the name's cut is named";
        keepForReview(QString::fromStdString((dir / "A150-longname.PDF").string()),
                      QStringLiteral("%1-longname.pdf").arg(QString::fromUtf8(c.layout)));
        Mod_SelectObject::gCurReport.reset();
    }
}

// The twelve-item layout: page 1 holds items 1-6 above and 7-12 below, page 2
// items 13-18 above and 19-20 below; each block prints the first four rows'
// positions. A slot whose item on page 1 was of the kind 設計値以上 shows its
// page-2 item's lower limit in the normal 10 pt, centred.
TEST_F(A150Report, TwelveItemPagesWalkTheItemsInTwoBlocks)
{
    name(20);
    exec("UPDATE T各種構造物_BODY SET 測定位置1='No.'||カウンタ, 測定位置2='+'||(カウンタ*5) "
         "WHERE カウンタ<=4");
    exec("UPDATE T各種構造物_項目HEAD SET 規格値単位='㎜設計値以上', 設計値以上=True WHERE カウンタ=2");
    exec("UPDATE T各種構造物_項目HEAD SET 規格値上限=7, 規格値下限=-5 WHERE カウンタ=14");
    exec("UPDATE T各種構造物_BODY SET 設計値13=1301, 実測値13=1304, 差13=3, 設計値20=2001 "
         "WHERE カウンタ=4");
    const auto [layout, pages] = chosen(QStringLiteral("A150-twelve"));
    ASSERT_EQ(layout, "rptA150_2");
    EXPECT_EQ(pages, 2);
    auto* report = dynamic_cast<rptA150_2*>(Mod_SelectObject::gCurReport.get());
    ASSERT_TRUE(report);
    ASSERT_EQ(report->pages().size(), 2u);
    const auto texts = [&](size_t page) {
        std::vector<const report::TextOp*> out;
        for (const auto& op : report->pages()[page].ops)
            if (const auto* t = std::get_if<report::TextOp>(&op))
                out.push_back(t);
        return out;
    };
    const auto count = [&](size_t page, const QString& text) {
        int n = 0;
        for (const auto* t : texts(page))
            n += t->text == text;
        return n;
    };
    for (int item = 1; item <= 20; ++item) {
        const QString n = QStringLiteral("寸法%1").arg(item);
        EXPECT_EQ(count(0, n), item <= 12 ? 1 : 0) << n.toStdString();
        EXPECT_EQ(count(1, n), item <= 12 ? 0 : 1) << n.toStdString();
    }
    for (size_t page : {0u, 1u})
        for (int row = 1; row <= 4; ++row) {
            EXPECT_EQ(count(page, QStringLiteral("No.%1").arg(row)), 2) << "both blocks, page " << page;
            EXPECT_EQ(count(page, QStringLiteral("+%1").arg(row * 5)), 2) << "both blocks, page " << page;
        }
    EXPECT_EQ(count(0, QStringLiteral("設計値以上")), 1);
    EXPECT_EQ(count(1, QStringLiteral("設計値以上")), 0);
    // Item 13's values in slot 1, item 20's in slot 8 (the lower block's
    // second column), both on the fourth line.
    for (const char* v : {"1301", "1304", "3", "2001"})
        EXPECT_EQ(count(1, QString::fromUtf8(v)), 1) << v;
    // Slot 2's lower-limit cell (3685 + 2126 twips, 1077 wide in the layout)
    // holds item 14's "-5" at 10 pt, centred in the cell's column half.
    const report::TextOp* lower = nullptr;
    for (const auto* t : texts(1))
        if (t->text == QStringLiteral("-5"))
            lower = t;
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->font.size, 10);
    const double mid = lower->origin.x() + lower->width / 2;
    EXPECT_GT(mid, 500 + 5811 + 100) << "not left-aligned";
    EXPECT_LT(mid, 500 + 6862 - 100);
    expectPagesWhole(report->pages());
    keepForReview(QString::fromStdString((dir / "A150-twelve.PDF").string()),
                  QStringLiteral("rptA150_2.pdf"));
}

TEST_F(A150Report, TheSketchIsDrawnIntoEveryPageHeader)
{
    name(20);
    useRows(5);
    const auto [layout, pages] = chosen(QStringLiteral("A150-sketch"));
    EXPECT_EQ(pages, 4);
    // The picture's rectangle on the page: shifted by the margins.
    EXPECT_EQ(sketches.frame, (std::array<long, 4>{6378 + 500, 1361 + 680, 6378 + 500 + 6491,
                                                   1361 + 680 + 3231}));
}

TEST_F(A150Report, AFailedPrintIsReportedAndNotSuccess)
{
    name(3);
    report::setPrinterOverride(report::PrinterOverride{});
    rptA150_1 report;
    const long status = report.gfReportOutput(0, 1, 1, 0);
    report::setPrinterOverride(std::nullopt);
    EXPECT_NE(status, 0);
    ASSERT_FALSE(prompter.questions().empty());
    EXPECT_EQ(prompter.questions().back().title, "プリンターエラー");
}

TEST_F(A150Report, NothingToPrint)
{
    exec("DELETE FROM T各種構造物_HEAD");
    rptA150_1 six;
    EXPECT_EQ(six.gfReportOutput(2, 1, 1, 0), 1);
    rptA150_2 twelve;
    EXPECT_EQ(twelve.gfReportOutput(2, 1, 1, 0), 1);
}

} // namespace
