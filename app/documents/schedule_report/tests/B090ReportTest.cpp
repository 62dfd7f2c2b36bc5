// The printed schedule report: its page order, the bars drawn where the
// layout puts them, the progress figures checked against an independent
// recomputation, and a bar page against its golden rendering.

#include "ScheduleFixture.h"
#include "documents/schedule_report/B090/ScheduleBars.h"
#include "documents/schedule_report/B090/rptB090.h"
#include "report/DisplayList.h"
#include "report/PageCheck.h"

#include <QFile>
#include <QImage>
#include <set>

using namespace scheduletest;

namespace {

constexpr double kLeft = 900, kTop = 950;

class B090Report : public ScheduleData
{
protected:
    // The works period in the head, as the form stores it.
    void period(const char* start, const char* end)
    {
        exec(std::string("UPDATE TK工程報告書_HEAD SET 工期開始日='") + start + "', 工期終了日='" + end +
             "' WHERE 管理番号=103");
    }
    // The lines of a page from (x1, y) to (x2, y), page twips, with colour.
    static std::vector<std::string> linesAt(const report::Page& page, double y)
    {
        std::vector<std::string> out;
        for (const auto& op : page.ops)
            if (const auto* l = std::get_if<report::LineOp>(&op))
                if (l->from.y() == y && l->to.y() == y && l->from.x() != l->to.x())
                    out.push_back(std::to_string(int(l->from.x() - kLeft)) + ">" +
                                  std::to_string(int(l->to.x() - kLeft)) +
                                  (l->pen.color == QColor(255, 0, 0) ? " red" : " black"));
        return out;
    }
    static bool has(const std::vector<std::string>& v, const std::string& s)
    {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
};

} // namespace

TEST_F(B090Report, DayPositionsAndBarLines)
{
    using modB090::mfDayToX;
    struct Case
    {
        int column;
        const char* month;
        int day;
        int x;
    } cases[] = {
        {1, "平成17年05月", 1, 4517},
        {2, "平成17年06月", 15, 6183},
        {3, "平成17年07月", 31, 7887},
        {3, "平成17年07月", 30, 7887}, // the 30th and 31st meet
        {1, "平成17年02月", 28, 5619}, // the last day of February counts as 30
        {1, "no month", 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mfDayToX(c.column, c.month, c.day), c.x) << c.month << " " << c.day;
    EXPECT_EQ(modB090::ChartGeometry::barY(1, 0), 1192);
    EXPECT_EQ(modB090::ChartGeometry::barY(1, 1), 813);
    EXPECT_EQ(modB090::mfDayText("平成17年02月", 0), "2/28");
}

TEST_F(B090Report, TheRecordedBarRunsWhereTheLayoutPutsIt)
{
    period("2005/05/01", "2006/03/31");
    setItem(1, "土工", "100", "100");
    for (int e : {0, 1}) {
        cell(1, 1, e, 0, "平成17年05月", "2005/05/01", "", "0");
        cell(1, 2, e, 0, "平成17年06月", "", "", "0");
        cell(1, 3, e, 0, "平成17年07月", "", "2005/07/31", "0");
    }
    rptB090 report;
    const QString pdf = checkedPdf(report, kReport, "rptB090.pdf", "工事工程報告書", 2);
    ASSERT_FALSE(pdf.isEmpty());
    const auto& page = report.pages().at(0);
    // Page 1: the detail band starts 1970 below the top margin.
    EXPECT_TRUE(has(linesAt(page, 1192 + kTop + 1970), "4517>7887 black"));
    EXPECT_TRUE(has(linesAt(page, 813 + kTop + 1970), "4517>7887 red"));
    EXPECT_TRUE(pdfShows(pdf, "月分"));
    EXPECT_TRUE(pdfShows(pdf, "5/1"));
    EXPECT_TRUE(pdfShows(pdf, "7/31"));

    // The bar page as the independent renderer draws it, against its golden.
    const QImage drawn = renderedPage(pdf).copy(4479 / 20 + 45, 2920 / 20 + 47, 230, 80);
    const QString golden = QStringLiteral(VELKAN_TEST_DATA "/golden/B090_bars.png");
    if (qEnvironmentVariableIsSet("VELKAN_UPDATE_GOLDEN"))
        drawn.save(golden);
    const QImage expected = QImage(golden).convertToFormat(drawn.format());
    ASSERT_FALSE(expected.isNull()) << "golden missing";
    ASSERT_EQ(expected.size(), drawn.size());
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += std::abs(qGray(drawn.pixel(x, y)) - qGray(expected.pixel(x, y))) > 64;
    EXPECT_LT(differing, drawn.width() * drawn.height() / 200);
}

// A bar from the works' first day stands its start date above its start,
// right of the chart's left rule with the page's clearance, whether it ends
// on the page or runs on past its ninth month (both 「4/1」 labels stood
// across the rule); the strike through a first outline, when a changed one
// prints above it, ends inside the outline's box (it ran into 「請」 of
// 「請負者」).
TEST_F(B090Report, StartDatesStandRightOfTheChartsRuleAndStrikesInsideTheirBoxes)
{
    period("2005/04/01", "2006/03/31");
    setItem(1, "土工", "60", "60");
    setItem(2, "舗装工", "40", "40");
    const char* months[] = {"平成17年04月", "平成17年05月", "平成17年06月", "平成17年07月", "平成17年08月",
                            "平成17年09月", "平成17年10月", "平成17年11月", "平成17年12月", "平成18年01月"};
    for (int e : {0, 1}) {
        // Item 1 ends in June, item 2 runs on past December.
        cell(1, 1, e, 0, months[0], "2005/04/01", "", "0");
        cell(1, 2, e, 0, months[1], "", "", "0");
        cell(1, 3, e, 0, months[2], "", "2005/06/30", "100");
        for (int m = 1; m <= 10; ++m)
            cell(2, m, e, 0, months[m - 1], m == 1 ? "2005/04/01" : "", m == 10 ? "2006/01/31" : "", m == 10 ? "100" : "0");
    }
    const QString outline = QStringLiteral("県道改良工事北山地区舗装補修工事区間延長");
    exec("UPDATE TK工程報告書_HEAD SET 概要1='" + outline.toStdString() + "', 変更概要1='延長変更' WHERE 管理番号=103");
    rptB090 report;
    const QString pdf = checkedPdf(report, kReport, "B090_starts.PDF", "工事工程報告書", 2);
    ASSERT_FALSE(pdf.isEmpty());
    const auto& page = report.pages().at(0);
    const double rule = modB090::ChartGeometry::left + kLeft;
    int starts = 0;
    for (const auto& op : page.ops)
        if (const auto* t = std::get_if<report::TextOp>(&op); t && t->text == QStringLiteral("4/1")) {
            ++starts;
            EXPECT_GE(report::textInk(*t).left() - rule, report::kTextClearance)
                << (t->color == QColor(255, 0, 0) ? "red" : "black") << " at " << t->origin.x();
        }
    EXPECT_EQ(starts, 4) << "two items, two editions";
    // The strike: the longest line through the head's outline column.
    const double boxLeft = 9250 + kLeft, boxRight = 9250 + 2600 + kLeft;
    bool struck = false;
    for (const auto& op : page.ops)
        if (const auto* l = std::get_if<report::LineOp>(&op);
            l && l->from.y() == l->to.y() && l->from.x() >= boxLeft - 1 && l->from.x() < boxLeft + 100) {
            struck = true;
            EXPECT_LE(std::max(l->from.x(), l->to.x()), boxRight) << "the strike ends inside its box";
        }
    EXPECT_TRUE(struck);
}

// A bar's end date follows the bar's end and keeps the page's clearance to
// the month lines and the dotted ten-day guides it would run into, whatever
// day the bar ends on (「7/31」 stood against August's first guide).
TEST_F(B090Report, EndDatesStandClearOfTheMonthLinesAndGuides)
{
    period("2005/04/01", "2005/12/31");
    const struct
    {
        const char* ym;
        int month;
        const char* end;
    } ends[] = {{"平成17年04月", 1, "2005/04/09"}, {"平成17年05月", 2, "2005/05/10"},
                {"平成17年05月", 2, "2005/05/19"}, {"平成17年06月", 3, "2005/06/20"},
                {"平成17年06月", 3, "2005/06/29"}, {"平成17年06月", 3, "2005/06/30"},
                {"平成17年07月", 4, "2005/07/31"}, {"平成17年08月", 5, "2005/08/27"}};
    for (int i = 1; i <= 8; ++i) {
        setItem(i, "土工", "10", "10");
        for (int e : {0, 1}) {
            cell(i, 1, e, 0, "平成17年04月", "2005/04/01", ends[i - 1].month == 1 ? ends[i - 1].end : "", "0");
            if (ends[i - 1].month > 1)
                cell(i, ends[i - 1].month, e, 0, ends[i - 1].ym, "", ends[i - 1].end, "0");
        }
    }
    rptB090 report;
    ASSERT_FALSE(checkedPdf(report, kReport, "B090_ends.PDF", "工事工程報告書", 1).isEmpty());
    std::set<QString> endTexts;
    for (const auto& e : ends)
        endTexts.insert(QString::number(QString::fromLatin1(e.end).mid(5, 2).toInt()) + QLatin1Char('/') +
                        QString::number(QString::fromLatin1(e.end).mid(8, 2).toInt()));
    int seen = 0;
    for (const auto& op : report.pages().at(0).ops)
        if (const auto* t = std::get_if<report::TextOp>(&op); t && endTexts.count(t->text))
            ++seen;
    EXPECT_EQ(seen, 16) << "eight end dates, two editions";
    for (const auto& f : report::checkPages(report.pages()))
        EXPECT_FALSE(endTexts.count(f.text)) << f.text.toStdString() << " " << f.what.toStdString();
}

// The actual progress of a row prints its rate right of its end and its
// date left of it, under the thick line, between the row's rules: each
// keeps the page's clearance to the rule under it, to the month lines and
// to the dotted ten-day guides (「4/30」, 「5/31」 and 「50%」 touched the
// row's rule and were cut by the guides), in both editions. Kept for the
// review's page check as rptB090-actual.pdf.
TEST_F(B090Report, TheRecordedBarsOfTheActualProgressKeepClearOfTheRowsRulesAndGuides)
{
    period("2005/04/01", "2005/12/31");
    const char* months[] = {"平成17年04月", "平成17年05月", "平成17年06月", "平成17年07月"};
    // Actual rows: a month's rate with no end date reads its month's end.
    const struct
    {
        int month;
        const char* end;
        const char* rate;
    } actual[] = {{1, "", "25"}, {2, "", "50"}, {2, "2005/05/31", "50"}, {3, "2005/06/10", "50"},
                  {3, "2005/06/20", "75"}, {4, "", "100"}};
    for (int i = 1; i <= int(std::size(actual)); ++i) {
        setItem(i, "土工", "10", "10");
        for (int e : {0, 1}) {
            for (int m = 1; m <= 4; ++m)
                cell(i, m, e, 0, months[m - 1], m == 1 ? "2005/04/01" : "", m == 4 ? "2005/07/31" : "", m == 4 ? "100" : "0");
            const auto& a = actual[i - 1];
            cell(i, a.month, e, 1, months[a.month - 1], "", a.end, a.rate);
        }
    }
    rptB090 report;
    ASSERT_FALSE(checkedPdf(report, kReport, "rptB090-actual.pdf", "工事工程報告書", 1).isEmpty());
    const std::set<QString> labels = {QStringLiteral("4/30"), QStringLiteral("5/31"), QStringLiteral("6/10"),
                                      QStringLiteral("6/20"), QStringLiteral("7/31"), QStringLiteral("25%"),
                                      QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%")};
    std::set<QString> seen;
    for (const auto& op : report.pages().at(0).ops)
        if (const auto* t = std::get_if<report::TextOp>(&op); t && labels.count(t->text))
            seen.insert(t->text);
    EXPECT_EQ(seen, labels);
    for (const auto& f : report::checkPages(report.pages()))
        EXPECT_FALSE(labels.count(f.text)) << f.text.toStdString() << " " << f.what.toStdString() << " "
                                           << f.other.toStdString();
    // Nor does a rate under a line run into a plan's date written at the
    // bar's height beside it (「100%」 under 「7/31」 of a row done on its
    // planned day): the ink of every two labels keeps the page's white.
    std::vector<const report::TextOp*> drawn;
    for (const auto& op : report.pages().at(0).ops)
        if (const auto* t = std::get_if<report::TextOp>(&op); t && labels.count(t->text))
            drawn.push_back(t);
    for (std::size_t a = 0; a < drawn.size(); ++a)
        for (std::size_t b = a + 1; b < drawn.size(); ++b) {
            const double keep = report::kTextClearance;
            const QRectF ia = report::textInk(*drawn[a]).adjusted(-keep, -keep, keep, keep);
            EXPECT_FALSE(ia.intersects(report::textInk(*drawn[b])))
                << drawn[a]->text.toStdString() << " at " << drawn[a]->origin.x() << "," << drawn[a]->origin.y()
                << " and " << drawn[b]->text.toStdString() << " at " << drawn[b]->origin.x() << ","
                << drawn[b]->origin.y();
        }
}

TEST_F(B090Report, PagesRunItemPageFirstThenItsMonthPages)
{
    struct Case
    {
        const char* name;
        const char* start;
        const char* end;
        int lastItem;
        std::vector<std::string> pages;
    } cases[] = {
        {"ten months, nine items", "2005/04/01", "2006/01/31", 9, {"1-1", "2-1", "1-2", "2-2"}},
        {"eight items stop after their month pages", "2005/04/01", "2006/01/31", 8, {"1-1", "2-1"}},
        {"no item in use", "2005/04/01", "2006/01/31", 0, {"1-1"}},
        {"no period", "", "", 9, {"1-1"}},
        {"end before start", "2005/04/01", "2005/01/31", 9, {"1-1"}},
    };
    long sysId = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(modB090::gfCreateSheet(++sysId, 1, 1), 0);
        exec(std::string("UPDATE TK工程報告書_HEAD SET 工期開始日='") + c.start + "', 工期終了日='" + c.end +
             "' WHERE 管理番号=" + std::to_string(sysId));
        for (int i = 1; i <= c.lastItem; ++i)
            setItem(i, "工種", "10", "Null", sysId);
        rptB090 report;
        const QString pdf = writePdf(report, sysId, 1, QStringLiteral("pages%1").arg(sysId));
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_EQ(report.pageNumbers(), c.pages);
        EXPECT_EQ(reporttest::pdfPages(pdf), int(c.pages.size()));
        if (c.pages.size() == 4) {
            // The extraction gives the printed hyphen as U+2011.
            QString t = plainText(pdf);
            t.replace(QChar(0x2011), QChar('-'));
            EXPECT_TRUE(t.contains(QStringLiteral("1-2"))) << t.toStdString();
            EXPECT_TRUE(t.contains(QStringLiteral("2-2")));
        }
    }
}

TEST_F(B090Report, PlanFiguresMatchAnIndependentRecomputation)
{
    period("2005/04/01", "2006/03/31");
    setItem(1, "土工", "60", "Null");
    setItem(2, "舗装", "40", "Null");
    cell(1, 1, 0, 0, "平成17年04月", "2005/04/01", "", "50");
    cell(1, 2, 0, 0, "平成17年05月", "", "2005/05/31", "100");
    cell(2, 2, 0, 0, "平成17年05月", "2005/05/01", "2005/05/20", "100");
    rptB090 report;
    const QString pdf = checkedPdf(report, kReport, "B090_figures.PDF", "工事工程報告書", 2);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(pdfShows(pdf, "30.0"));
    EXPECT_TRUE(pdfShows(pdf, "100.0"));
    const QString text = QString::fromStdString((dir / "figures.txt").string());
    QFile out(text);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(plainText(pdf).toUtf8());
    out.close();
    const auto run = reporttest::runTool(QStringLiteral("python3"),
                             {QStringLiteral(VELKAN_TEST_DATA "/recompute_totals.py"),
                              QString::fromStdString(file.string()), QStringLiteral("103"), text});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_NE(run.out.indexOf("figures 30.0 100.0"), -1) << run.out.toStdString();
}

TEST_F(B090Report, AChangedValueStandsAboveItsStruckInitialValue)
{
    period("2005/04/01", "2005/12/31");
    exec("UPDATE TK工程報告書_項目HEAD SET 工種='土工', 数量=100, 変更数量=120, 構成比=40, 変更構成比=40"
         " WHERE 管理番号=103 AND 項目カウンタ=1");
    rptB090 report;
    const QString pdf = checkedPdf(report, kReport, "B090_change.PDF", "工事工程報告書", 1);
    ASSERT_FALSE(pdf.isEmpty());
    // 数量 differs: both printed, the initial struck; 構成比 equal: shown once.
    const QString t = plainText(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("120.0")));
    EXPECT_TRUE(t.contains(QStringLiteral("100.0")));
    EXPECT_EQ(t.count(QStringLiteral("40.0")), 1);
}

// An initial value never given (a first 数量 left empty) has nothing to
// strike: the changed value stands alone, and no line runs through the
// empty place below it, as where both values are alike.
TEST_F(B090Report, AnEmptyInitialValueIsNotStruck)
{
    period("2005/04/01", "2005/12/31");
    auto lines = [&](const char* initial) {
        exec(std::string("UPDATE TK工程報告書_項目HEAD SET 工種='土工', 数量=") + initial
             + ", 変更数量=120, 構成比=40, 変更構成比=40 WHERE 管理番号=103 AND 項目カウンタ=1");
        rptB090 report;
        EXPECT_FALSE(writePdf(report, kReport, 1, QStringLiteral("B090_empty_initial")).isEmpty());
        int n = 0;
        for (const auto& op : report.pages().at(0).ops)
            n += std::holds_alternative<report::LineOp>(op) ? 1 : 0;
        return n;
    };
    const int alike = lines("120");
    EXPECT_EQ(lines("Null"), alike) << "a strike line through the empty initial value";
}

// The running share total of each item page carries the total of the pages
// before it, not the whole number printed for them: items 1-8 share 40.4 %,
// so page 2 with item 9 at 0.2 % prints 41 (40.6), and the error of a
// printed carry would grow page by page.
TEST_F(B090Report, TheRunningShareTotalCarriesTheValueNotThePrintedNumber)
{
    period("2005/04/01", "2005/12/31");
    const char* shares[] = {"5", "5", "5", "5", "5", "5", "5", "5.4", // 40.4
                            "0.2", "0", "0", "0", "0", "0", "0", "0",      // 40.6
                            "0.3"};                                       // 40.9
    for (int i = 1; i <= 17; ++i)
        setItem(i, "工種", shares[i - 1], "Null");
    rptB090 report;
    const QString pdf = writePdf(report, kReport, 1, QStringLiteral("shares"));
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_EQ(report.pageNumbers(), (std::vector<std::string>{"1-1", "1-2", "1-3"}));
    // The texts printed in the share column below the item rows.
    std::vector<std::string> totals;
    for (std::size_t p = 0; p < report.pages().size(); ++p) {
        const double bandTop = kTop + (p == 0 ? 1970 : 1140) + 6677;
        std::string printed;
        for (const auto& op : report.pages()[p].ops)
            if (const auto* t = std::get_if<report::TextOp>(&op))
                if (t->origin.x() >= kLeft + 3700 && t->origin.x() < kLeft + 4280 &&
                    t->origin.y() > bandTop)
                    printed += t->text.trimmed().toStdString();
        totals.push_back(printed);
    }
    // A carry of the printed 40 would print 40 and 40.
    EXPECT_EQ(totals, (std::vector<std::string>{"40", "41", "41"}));
}

TEST_F(B090Report, MissingHeadGivesOneAndPrintsNothing)
{
    exec("DELETE FROM TK工程報告書_HEAD WHERE 管理番号=103");
    rptB090 report;
    long status = 0;
    EXPECT_TRUE(writePdf(report, kReport, 1, QStringLiteral("none"), &status).isEmpty());
    EXPECT_EQ(status, 1);
}

// A kind longer than its box prints whole over its cell's two lines, made
// smaller as a long text is: 「アスファルト舗装工 表層・基層 ㍑ －」 printed
// 「アスファルト舗装工」 alone.
TEST_F(B090Report, ALongKindPrintsWholeInItsCell)
{
    period("2005/04/01", "2005/12/31");
    const QString kind = QStringLiteral("アスファルト舗装工 表層・基層 ㍑ －");
    exec("UPDATE TK工程報告書_項目HEAD SET 工種='舗装工', 種別=" + Mod_ValCheck::gfSqlText(kind.toStdString()) +
         ", 数量=100, 構成比=40 WHERE 管理番号=103 AND 項目カウンタ=1");
    rptB090 report;
    const QString pdf = checkedPdf(report, kReport, "B090_kind.PDF", "工事工程報告書", 1);
    ASSERT_FALSE(pdf.isEmpty());
    QString t = plainText(pdf);
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('\n'));
    EXPECT_TRUE(t.contains(QString(kind).remove(QLatin1Char(' ')))) << t.toStdString();
    for (const report::PageFinding& f : report::checkPages(report.pages()))
        EXPECT_NE(f.what, QStringLiteral("is cut to fit its box")) << f.text.toStdString();
}
