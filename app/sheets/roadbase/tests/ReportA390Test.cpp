// The printed sheets of the layered road sheet: a first layer on one page,
// a later layer on two (items 1-6, then item 7) or, with data in its first
// four rows only, the compact layout; the choice between them; limits the
// master does not hold print nothing.

#include "sheets/family/testing/ReportSupport.h"
#include "report/PageCheck.h"
#include "report/ReportControl.h"
#include "sheets/roadbase/A390/modA390.h"
#include "sheets/roadbase/A390/rptA390.h"
#include "shell/Mod_SelectObject.h"

#include <algorithm>
#include <map>
#include <set>

using namespace sheettest;

namespace {

class A390Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        for (long eda : {1L, 3L, 5L}) {
            exec("INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, "
                 "様式枝番号, ページ番号) VALUES (39, 1, 1, 1, 39, " +
                 std::to_string(eda) + ", 1)");
            ASSERT_EQ(modA390::gfCreateSheet(39, 1, eda), 0);
        }
        exec("UPDATE T路床工_HEAD SET 測定者 = '佐藤一郎', 種別名称 = '粒調砕石', FH = 9.5");
        exec("UPDATE T路床工_BODY SET 測定位置1 = 'No.1', 測定位置2 = '+5', 設計値2 = 12.3, "
             "実測値2 = 12.269, 差2 = -0.031, 設計値3 = 10, 実測値3 = 10, 差3 = 0, 差7 = 0.0125 "
             "WHERE カウンタ = 1");
    }
    // The text of the report as a PDF, blanks removed; its page count.
    QString print(family::SheetReportFrame& r, long eda, int* pages = nullptr)
    {
        const QString pdf = writePdf(static_cast<shell::ISheetReport&>(r), 39, 1,
                                     QStringLiteral("A390_%1").arg(eda), nullptr, eda);
        EXPECT_FALSE(pdf.isEmpty());
        // Named by layout and layer, as the review script takes them.
        keepForReview(pdf, QStringLiteral("%1-%2.pdf")
                               .arg(dynamic_cast<rptA390Child*>(&r) ? "rptA390Child" : "rptA390")
                               .arg(eda));
        const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
        if (pages)
            *pages = int(r.pages().size());
        QString text = pdfText(pdf);
        text.remove(QLatin1Char(' '));
        text.remove(QChar(0x3000));
        // The font's minus reads back as a non-breaking hyphen.
        text.replace(QChar(0x2011), QLatin1Char('-'));
        return text;
    }
    std::string chosen(long eda)
    {
        Mod_SelectObject::gCurReport.reset();
        EXPECT_EQ(modA390::gfSelectReport(39, 1, eda), 0);
        auto* r = Mod_SelectObject::gCurReport.get();
        const std::string name = dynamic_cast<rptA390Child*>(r) ? "rptA390Child"
                                 : dynamic_cast<rptA390*>(r)    ? "rptA390"
                                                                : "";
        Mod_SelectObject::gCurReport.reset();
        return name;
    }
};

TEST_F(A390Report, FirstLayerOnOnePage)
{
    rptA390 r;
    int pages = 0;
    const QString text = print(r, 1, &pages);
    EXPECT_EQ(pages, 1);
    for (const char* s : {"路盤", "工出来形管理表", "（路床）", "佐藤一郎", "粒調砕石", "9.50",
                          "Ｂ１", "Ｈ１", "Ｈ２", "Ｈ３", "No.1", "+5", "12.300", "12.269",
                          "-0.031", "±0", "(㎜)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Ｔ１"))) << "a first layer has no thickness";
}

// A page prints twelve rows: the first twelve of a longer sheet page, or
// the rows there are and blank ones below them.
TEST_F(A390Report, APagePrintsTwelveRowsAtMost)
{
    // A new sheet page holds fifteen rows, each given its own position.
    exec("UPDATE T路床工_BODY SET 測定位置1 = '測' || printf('%02d', カウンタ) WHERE 様式枝番号 = 1");
    ASSERT_EQ(rows("SELECT COUNT(*) FROM T路床工_BODY WHERE 様式枝番号 = 1"), "15");
    {
        rptA390 r;
        int pages = 0;
        const QString text = print(r, 1, &pages);
        EXPECT_EQ(pages, 1);
        for (int k = 1; k <= 15; ++k) {
            const QString position = QStringLiteral("測%1").arg(k, 2, 10, QLatin1Char('0'));
            EXPECT_EQ(text.contains(position), k <= 12) << position.toStdString();
        }
    }
    exec("DELETE FROM T路床工_BODY WHERE 様式枝番号 = 1 AND カウンタ > 5");
    rptA390 r;
    int pages = 0;
    const QString text = print(r, 1, &pages);
    EXPECT_EQ(pages, 1);
    for (int k = 1; k <= 6; ++k) {
        const QString position = QStringLiteral("測%1").arg(k, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(text.contains(position), k <= 5) << position.toStdString();
    }
}

// A later layer: items 1-6 on page 1, item 7 on page 2, the same rows.
TEST_F(A390Report, LaterLayerOnTwoPages)
{
    exec("UPDATE T路床工_BODY SET 測定位置1 = 'No.6' WHERE カウンタ = 6 AND 様式枝番号 = 3");
    EXPECT_EQ(chosen(1), "rptA390");
    EXPECT_EQ(chosen(3), "rptA390") << "data in row 6";
    EXPECT_EQ(chosen(5), "rptA390Child") << "data up to row 1 only";
    exec("UPDATE T路床工_BODY SET 設計値1 = 3 WHERE カウンタ = 5 AND 様式枝番号 = 5");
    EXPECT_EQ(chosen(5), "rptA390");
    exec("UPDATE T路床工_BODY SET 設計値1 = Null WHERE カウンタ = 5");
    exec("UPDATE T路床工_BODY SET 測定位置1 = '', 測定位置2 = '', 設計値2 = Null, 実測値2 = Null, "
         "差2 = Null, 設計値3 = Null, 実測値3 = Null, 差3 = Null, 差7 = Null WHERE 様式枝番号 = 5");
    EXPECT_EQ(chosen(5), "rptA390Child") << "a later layer without data";

    rptA390 r;
    int pages = 0;
    const QString text = print(r, 3, &pages);
    EXPECT_EQ(pages, 2);
    const int page2 = text.indexOf(QChar('\f'));
    ASSERT_GT(page2, 0);
    const QString first = text.left(page2), second = text.mid(page2);
    for (const char* s : {"（下層）", "Ｂ２", "Ｈ４", "Ｈ５", "Ｈ６", "Ｔ４", "Ｔ５", "No.6"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(s))) << s << "\n" << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("Ｔ６")));
    for (const char* s : {"Ｔ６", "No.1", "No.6", "+0.013"})
        EXPECT_TRUE(second.contains(QString::fromUtf8(s))) << s << "\n" << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("Ｈ４")));
}

TEST_F(A390Report, CompactLayoutOfALaterLayer)
{
    rptA390Child r;
    int pages = 0;
    const QString text = print(r, 3, &pages);
    EXPECT_EQ(pages, 1);
    for (const char* s : {"路盤", "（下層）", "Ｂ2", "Ｈ4", "Ｈ6", "Ｔ4", "Ｔ6", "No.1", "-0.031",
                          "+0.013", "(㎜)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Ｂ２")));
}

// Four measuring rows with every item filled: both blocks print each value
// between the rules of its own row, clear of them, and the lower block's
// rows are as high as the layout draws them (315 twips each).
TEST_F(A390Report, CompactLayoutKeepsEveryValueInsideItsRow)
{
    exec("UPDATE T路床工_BODY SET 測定位置1 = 'No.' || カウンタ, 測定位置2 = '+1.5', 設計値1 = 1.1, "
         "実測値1 = 1.2, 差1 = 0.1, 設計値4 = 4.4, 実測値4 = 4.5, 差4 = -0.1, 設計値6 = 6.6, "
         "実測値6 = 6.6, 差6 = 0, 設計値7 = 7.7, 実測値7 = 7.75, 差7 = 0.05 "
         "WHERE 様式枝番号 = 3 AND カウンタ <= 4");
    rptA390Child r;
    const QString text = print(r, 3);
    EXPECT_TRUE(text.contains(QStringLiteral("No.4"))) << text.toStdString();
    ASSERT_EQ(r.pages().size(), 1u);
    for (const report::PageFinding& f : report::checkPages(r.pages()))
        ADD_FAILURE() << f.text.toStdString() << ": " << f.what.toStdString();
    // The detail band starts under the top margin and the page header.
    const double band = 680 + 5895;
    std::set<long> rules;
    for (const auto& op : r.pages().at(0).ops)
        if (const auto* line = std::get_if<report::LineOp>(&op);
            line && line->from.y() == line->to.y() && line->to.x() - line->from.x() > 10000)
            rules.insert(std::lround(line->from.y() - band));
    for (long y : {3120L, 3435L, 3750L, 4065L, 4380L})
        EXPECT_TRUE(rules.count(y)) << "a rule of the lower block at " << y;
    for (long y : {3405L, 3720L, 4035L, 4350L})
        EXPECT_FALSE(rules.count(y)) << "no rule at " << y;
    // Item 7's values (lower block, column 1) stand in the rows of the
    // measuring positions they belong to.
    std::map<QString, std::vector<double>> tops;
    for (const auto& op : r.pages().at(0).ops)
        if (const auto* t = std::get_if<report::TextOp>(&op))
            tops[t->text].push_back(report::textInk(*t).top() - band);
    auto& values = tops[QStringLiteral("7.750")];
    ASSERT_EQ(values.size(), 4u);
    std::sort(values.begin(), values.end());
    const long rows[5] = {3120, 3435, 3750, 4065, 4380};
    for (int k = 0; k < 4; ++k) {
        EXPECT_GT(values[k], rows[k]) << "row " << k + 1;
        EXPECT_LT(values[k], rows[k + 1]) << "row " << k + 1;
    }
}

// Position 3 (layer 5): its own item numbers.
TEST_F(A390Report, CompactLayoutNumbersItemsByPosition)
{
    rptA390Child r;
    const QString text = print(r, 5);
    for (const char* s : {"舗装", "（基層）", "Ｂ3", "Ｈ7", "Ｔ9"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

// The limit row splits each item column at an even pitch of 2126 twips,
// also in columns 4 and 6, which start 10 twips right of that pitch; the
// lower limit stands as far right of its split in every column.
TEST_F(A390Report, LimitCellsSplitAtAnEvenPitch)
{
    exec("UPDATE MT基準値 SET 上限 = 25, 下限 = -25 WHERE 様式番号 = 39");
    rptA390 r;
    print(r, 3);
    ASSERT_EQ(r.pages().size(), 2u);
    const double left = r.PageSettings.LeftMargin;
    const double split[6] = {3685, 5811, 7937, 10063, 12189, 14315};
    std::set<long> splits;
    std::vector<double> lowerEnds;
    for (const auto& op : r.pages().at(0).ops) {
        if (const auto* l = std::get_if<report::LineOp>(&op);
            l && l->from.x() == l->to.x() && std::abs(std::abs(l->to.y() - l->from.y()) - 265) < 1)
            splits.insert(std::lround(l->from.x() - left));
        if (const auto* t = std::get_if<report::TextOp>(&op); t && t->text == QStringLiteral("-25"))
            lowerEnds.push_back(t->origin.x() + t->width - left);
    }
    EXPECT_EQ(splits, (std::set<long>{3685, 5811, 7937, 10063, 12189, 14315}));
    ASSERT_EQ(lowerEnds.size(), 6u);
    std::sort(lowerEnds.begin(), lowerEnds.end());
    for (int p = 0; p < 6; ++p)
        EXPECT_NEAR(lowerEnds[p] - split[p], lowerEnds[0] - split[0], 0.5) << "column " << p + 1;
    expectPagesWhole(r.pages());
}

// The differences of items 3 and 5 end as far apart as their fields are
// laid out (8306 and 12557), the fifth a twip left of its column's pitch.
TEST_F(A390Report, TheFifthDifferenceStandsWhereTheLayoutPutsIt)
{
    exec("UPDATE T路床工_BODY SET 差3 = 0.333, 差5 = 0.555 WHERE 様式枝番号 = 3 AND カウンタ = 1");
    rptA390 r;
    print(r, 3);
    std::map<QString, double> ends;
    for (const auto& op : r.pages().at(0).ops)
        if (const auto* t = std::get_if<report::TextOp>(&op))
            ends[t->text] = t->origin.x() + t->width;
    ASSERT_TRUE(ends.count(QStringLiteral("+0.333")) && ends.count(QStringLiteral("+0.555")));
    EXPECT_NEAR(ends[QStringLiteral("+0.555")] - ends[QStringLiteral("+0.333")], 12557 - 8306, 0.5);
}

// Limits the master does not hold print nothing, not 0 and "()".
TEST_F(A390Report, MissingLimitsPrintNothing)
{
    exec("DELETE FROM MT基準値 WHERE 様式番号 = 39 AND 項目 IN ('Ｈ２', 'Ｈ３')");
    rptA390 r;
    const QString text = print(r, 1);
    EXPECT_FALSE(text.contains(QStringLiteral("()"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(㎜)"))) << "Ｂ１ and Ｈ１ keep theirs";
}

TEST_F(A390Report, NoHeadRowPrintsNothing)
{
    exec("DELETE FROM T路床工_HEAD WHERE 様式枝番号 = 1");
    rptA390 r;
    long status = 0;
    EXPECT_TRUE(writePdf(static_cast<shell::ISheetReport&>(r), 39, 1, QStringLiteral("none"),
                         &status, 1)
                    .isEmpty());
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(prompter.questions().empty());
}

} // namespace
