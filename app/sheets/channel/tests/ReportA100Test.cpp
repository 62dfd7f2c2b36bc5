// The printed underdrain sheet: 29 rows a page ending with the page that
// holds the total row, the formats of lengths and differences, the total as
// the difference of the sums, the remark printed, a last line with data
// printed, and the PDF read back by qpdf and pdftotext.

#include "report/PageCheck.h"
#include "report/ReportControl.h"
#include "sheets/channel/A100/modA100.h"
#include "sheets/channel/A100/rptA100.h"
#include "sheets/family/testing/ReportSupport.h"

using namespace sheettest;

namespace {

class A100Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        treeRow(100, 10, 1);
        ASSERT_EQ(modA100::gfCreateSheet(100, 1, 0), 0);
        exec("UPDATE T暗渠排水_HEAD SET 測定者='山田', 断面=20");
    }
    // n lines (カウンタ 1..n) with the empty spare line n + 1.
    void lines(int n)
    {
        exec("DELETE FROM T暗渠排水_BODY");
        for (int i = 1; i <= n + 1; ++i)
            exec("INSERT INTO T暗渠排水_BODY (管理番号, ページ番号, カウンタ, ほ区, 設計値8, "
                 "実測値8) VALUES (100, 1, " +
                 std::to_string(i) + ", '" + (i <= n ? "L" + std::to_string(i) : "") + "', '', '')");
    }
    QString print(const QString& name, int pages, long* printedPages = nullptr)
    {
        rptA100 r;
        const QString pdf = writePdf(r, 100, 1, name);
        EXPECT_FALSE(pdf.isEmpty());
        const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
        EXPECT_EQ(pdfPages(pdf), pages);
        EXPECT_EQ(long(r.pages().size()), pages);
        if (printedPages)
            *printedPages = long(r.pages().size());
        return typedSigns(pdfText(pdf));
    }
};

// 29 rows a page did not fit, so the blank rows never reached a page end.
TEST_F(A100Report, TheTotalRowEndsItsPage)
{
    const struct
    {
        int lines, pages;
    } cases[] = {{0, 1}, {28, 1}, {29, 2}, {57, 2}, {58, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        lines(c.lines);
        const QString text = print(QStringLiteral("A100_%1").arg(c.lines), c.pages);
        const QStringList pages = text.split(QLatin1Char('\f'));
        EXPECT_TRUE(pages.value(c.pages - 1).contains(QStringLiteral("合 計")))
            << pages.value(c.pages - 1).toStdString();
        if (c.lines > 0)
            EXPECT_TRUE(pages[0].contains(QStringLiteral("L1 ")) || pages[0].contains("L1\n"));
    }
}

TEST_F(A100Report, LengthsAndDifferencesPrintInTheirFormats)
{
    lines(3);
    exec("UPDATE T暗渠排水_BODY SET 設計値1=10.26, 実測値1=10.04, 差1=10.04-10.26, 設計値2=10.26, "
         "実測値2=10.04, 差2=10.04-10.26, 差3=0, 差4=12, 路線番号=7, 備考='O''Hara' WHERE カウンタ=1");
    exec("UPDATE T暗渠排水_BODY SET 設計値1=5, 実測値1=Null, 設計値8='1/300' WHERE カウンタ=2");
    const QString text = print(QStringLiteral("formats"), 1);
    keepForReview(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF"),
                  QStringLiteral("rptA100.pdf"));
    const QString row1 = text.split(QLatin1Char('\n')).filter(QStringLiteral("L1 ")).value(0);
    for (const char* s : {"-0.22", "10.26", "10.04", "±0", "+12", " 7 "})
        EXPECT_TRUE(row1.contains(QString::fromUtf8(s))) << s << " in " << row1.toStdString();
    // The remarks column stays empty for handwriting, whatever the row holds.
    EXPECT_FALSE(text.contains(QStringLiteral("O'Hara"))) << row1.toStdString();
    // Totals: 15.26 designed, 10.04 measured (Null adds nothing); the
    // difference of the sums.
    const QString total = text.split(QLatin1Char('\n')).filter(QStringLiteral("合 計")).value(0);
    for (const char* s : {"15.26", "-5.22", "10.26", "10.04", "-0.22"})
        EXPECT_TRUE(total.contains(QString::fromUtf8(s))) << s << " in " << total.toStdString();
    // Both lengths print with the two decimals they were typed to, on the
    // rows and in the total, as items 1 and 2 alike.
    const auto words = pdfWords(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF"));
    const struct
    {
        const char* text;
        long count;
    } shown[] = {{"10.26", 3}, {"10.04", 4}, {"15.26", 1}, {"5.00", 1}};
    for (const auto& c : shown) {
        const auto n = std::count_if(words.begin(), words.end(), [&](const PdfWord& w) {
            return w.text == QString::fromUtf8(c.text);
        });
        EXPECT_EQ(n, c.count) << c.text;
    }
    for (const char* s : {"10.3", "10.0", "15.3", "5.0"})
        EXPECT_TRUE(std::none_of(words.begin(), words.end(),
                                 [&](const PdfWord& w) { return w.text == QString::fromUtf8(s); }))
            << s << " cut to one decimal";
    for (const char* s : {"暗 渠 排 水 工 出 来 形 管 理 表", "山田", "略", "株式会社ソノハ建設",
                          "基準高±5", "1/300"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
}

// The dimensions ａ–ｅ, the line number and the diameter are taken with any
// decimals and judged with them: the page prints them as they were typed,
// so that −5.1 against a limit of ±5 cm never prints as a passing −5.
TEST_F(A100Report, DimensionsPrintWithTheirTypedDecimals)
{
    lines(2);
    exec("UPDATE T暗渠排水_BODY SET 設計値3=27.1, 実測値3=22, 差3=-5.1, 設計値4=30, 実測値4=35.1, "
         "差4=5.1, 差5=0, 設計値7=12.25, 差7=-0.5, 路線番号=7.5, 口径=100 WHERE カウンタ=1");
    const QString text = print(QStringLiteral("decimals"), 1);
    const auto words = pdfWords(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF"));
    QStringList printed;
    for (const auto& w : words)
        printed << typedSigns(w.text);
    for (const char* s : {"27.1", "22", "-5.1", "30", "35.1", "+5.1", "±0", "12.25", "-0.5", "7.5", "100"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    for (const char* s : {"27", "-5", "35", "+5"})
        EXPECT_FALSE(printed.contains(QString::fromUtf8(s))) << s << " printed without its decimals";
}

// A zero difference keeps its padding blanks so that "±0" stands under the
// units of "+12.34": both fill the column and neither leaves it.
TEST_F(A100Report, DifferencesStayInsideTheirColumns)
{
    lines(3);
    exec("UPDATE T暗渠排水_BODY SET 差1=0, 差2=0 WHERE カウンタ=1");
    exec("UPDATE T暗渠排水_BODY SET 差1=12.34, 差2=-12.34 WHERE カウンタ=2");
    exec("UPDATE T暗渠排水_BODY SET 差1=-0.22, 差2=99.99 WHERE カウンタ=3");
    rptA100 r;
    const QString pdf = writePdf(r, 100, 1, QStringLiteral("diffs"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    expectPagesWhole(r.pages());
    // The columns of 差1 and 差2 in points (the left margin is 550 twips).
    const struct
    {
        double left, right;
        std::vector<QString> shown;
    } columns[] = {{3170, 3665, {QStringLiteral("±0"), QStringLiteral("+12.34"), QStringLiteral("-0.22")}},
                   {4706, 5206, {QStringLiteral("±0"), QStringLiteral("-12.34"), QStringLiteral("+99.99")}}};
    const auto words = pdfWords(pdf);
    for (const auto& c : columns) {
        const double l = (c.left + 550) / 20.0, rr = (c.right + 550) / 20.0;
        for (const QString& s : c.shown) {
            bool inside = false;
            for (const auto& w : words)
                if (typedSigns(w.text) == s && w.box.center().x() > l && w.box.center().x() < rr)
                    inside = w.box.left() >= l && w.box.right() <= rr;
            EXPECT_TRUE(inside) << s.toStdString() << " within " << l << "-" << rr << " pt";
        }
    }
    // "±0" ends where the units of "+12.34" end, left of its decimals.
    double zeroRight = 0, unitsRight = 0;
    for (const auto& w : words) {
        if (w.box.center().x() < (3170 + 550) / 20.0 || w.box.center().x() > (3665 + 550) / 20.0)
            continue;
        if (w.text == QStringLiteral("±0"))
            zeroRight = w.box.right();
        if (typedSigns(w.text) == QStringLiteral("+12.34"))
            unitsRight = w.box.left() + (w.box.width() * 3 / 6);
    }
    EXPECT_NEAR(zeroRight, unitsRight, 1.0);
}

TEST_F(A100Report, AnEmptyPagePrintsTheZeroTotal)
{
    lines(0);
    const QString text = print(QStringLiteral("empty"), 1);
    const QString total = text.split(QLatin1Char('\n')).filter(QStringLiteral("合 計")).value(0);
    for (const char* s : {"0.0", "0.00", "±0"})
        EXPECT_TRUE(total.contains(QString::fromUtf8(s))) << s << " in " << total.toStdString();
}

TEST_F(A100Report, ALastLineWithDataPrints)
{
    lines(2);
    exec("UPDATE T暗渠排水_BODY SET ほ区='LAST' WHERE カウンタ=3");
    const QString text = print(QStringLiteral("last"), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("LAST")));
}

TEST_F(A100Report, ASheetWithoutItsHeadIsNotPrinted)
{
    exec("DELETE FROM T暗渠排水_HEAD");
    rptA100 r;
    long status = 0;
    EXPECT_TRUE(writePdf(r, 100, 1, QStringLiteral("nohead"), &status).isEmpty());
    EXPECT_EQ(status, 1);
}

} // namespace
