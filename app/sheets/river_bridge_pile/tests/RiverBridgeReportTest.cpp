// The printed channel, dam and bridge sheets: their data steps, the tables
// padded to their rows, head values over the figures, the channel's charts
// from the stored differences, and the PDFs read back by qpdf, pdftotext
// and pdftoppm.

#include "chart/Chart.h"
#include "core/Mod_ValCheck.h"
#include "report/PageCheck.h"
#include "report/ReportControl.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/river_bridge_pile/A110/modA110.h"
#include "sheets/river_bridge_pile/A110/rptA110.h"
#include "sheets/river_bridge_pile/A120/modA120.h"
#include "sheets/river_bridge_pile/A120/rptA120.h"
#include "sheets/river_bridge_pile/A130/modA130.h"
#include "sheets/river_bridge_pile/A130/rptA130.h"
#include "sheets/river_bridge_pile/A140/modA140.h"
#include "sheets/river_bridge_pile/A140/rptA140.h"

#include <functional>
#include <optional>

using namespace sheettest;

namespace {

// Creates each sheet's records with its gfCreateSheet, overwrites some by SQL, prints through the
// rpt class and checks the result. That order matters, since a report's pages and controls are
// examined after writePdf has run. The differences are set by hand, so the prints are compared
// with what is stored and not with a fresh calculation. checkedText is the common gate for a
// finished PDF: qpdf must accept it and it must have one page before its text is returned. Other
// checks read the report's drawing operations, whose unit is a twentieth of a point, or the pixels
// of the rendered page.
QString checkedText(const QString& pdf)
{
    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);
    return typedSigns(pdfText(pdf));
}

// The horizontal rules as wide as a height table: two over each table's
// heads, one under each printed row.
int tableRules(const report::Page& page)
{
    // Counts lines that are exactly level, drawn left to right and within 1 of 5200 wide; other
    // lines are ignored. A table of 23 rows gives 2 + 23 = 25.
    int n = 0;
    for (const auto& op : page.ops)
        if (const auto* l = std::get_if<report::LineOp>(&op))
            n += l->from.y() == l->to.y() && std::abs(l->to.x() - l->from.x() - 5200) < 1;
    return n;
}

class RiverBridgeReports : public ReportData
{
};

TEST_F(RiverBridgeReports, BridgeSuperstructurePrintsItsRowsPaddedAndTheBenchMark)
{
    // The tree row ties the sheet's number 40 to form 14 and comes before the sheet's records are
    // made.
    treeRow(40, 14);
    ASSERT_EQ(modA140::gfCreateSheet(40, 1, 0), 0);
    exec("UPDATE T橋梁_上部工_HEAD SET 測定者='山田太郎', BM=101.25 WHERE 管理番号=40");
    // The three rows cover the three signs a difference can print with: +0.015, -0.004 and ±0.
    exec("UPDATE T橋梁_上部工_BODY SET 計画高=12.33, 実測高=12.345, 差=0.015 WHERE カウンタ=1");
    exec("UPDATE T橋梁_上部工_BODY SET 計画高=12.5, 実測高=12.496, 差=-0.004 WHERE カウンタ=2");
    exec("UPDATE T橋梁_上部工_BODY SET 計画高=10, 実測高=10, 差=0 WHERE カウンタ=3");
    // A page with fewer rows prints blank rows up to 23.
    exec("DELETE FROM T橋梁_上部工_BODY WHERE カウンタ>20");
    rptA140 r;
    const QString pdf = writePdf(r, 40, 1, QStringLiteral("A140"));
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA140.pdf"));
    const QString text = checkedText(pdf);
    for (const char* s : {"橋梁（上部工）出 来 形 管 理 表", "単位： ｍ", "測定者：", "山田太郎",
                          "101.250", "12.330", "12.345", "+0.015", "-0.004", "±0", "Ａ１", "Ａ２",
                          "B.M.", "計画高", "実測高"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // The report still holds its controls after printing, so the table's sub-report can be checked
    // for its type as well as its presence.
    auto* sub = r.control<report::SubReport>(QStringLiteral("Sub1"));
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(dynamic_cast<rptA140S*>(sub->Report.get()), nullptr);
    EXPECT_EQ(tableRules(r.pages().at(0)), 2 + 23) << "23 rows, three of them blank";
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(RiverBridgeReports, HeightSheetsPadTheirTablesAndPrintNothingWithoutAHead)
{
    // One entry per sheet, run by the same loop. subs and rows are read with the same index and
    // must be equally long. make builds a new report at each call, because each sheet is printed
    // twice, the second time without its head.
    const struct
    {
        const char* code;
        long form;
        long (*create)(long, long, long);
        std::function<std::unique_ptr<family::SheetReportFrame>()> make;
        std::vector<const char*> subs;
        std::vector<int> rows;
        const char* head;
        std::vector<const char*> texts;
    } sheets[] = {
        {"A130", 13, modA130::gfCreateSheet, [] { return std::make_unique<rptA130>(); },
         {"Sub1", "Sub2"}, {10, 8}, "T橋梁_橋台橋脚_HEAD",
         {"橋梁（橋台工、橋脚工）出 来 形 管 理 表", "橋      台      工", "橋      脚      工",
          "①", "⑥"}},
        {"A120", 12, modA120::gfCreateSheet, [] { return std::make_unique<rptA120>(); },
         {"Sub1"}, {33}, "T砂防_HEAD", {"出 来 形 管 理 表", "1:", "実測", "計画", "33"}},
    };
    // Raised before each use, so A130 gets sheet 51 and A120 gets 52, and neither sees the other's
    // records.
    long sysId = 50;
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.code);
        ++sysId;
        treeRow(sysId, s.form);
        ASSERT_EQ(s.create(sysId, 1, 0), 0);
        auto r = s.make();
        const QString pdf = writePdf(*r, sysId, 1, QString::fromUtf8(s.code));
        ASSERT_FALSE(pdf.isEmpty());
        keepForReview(pdf, QStringLiteral("rpt%1.pdf").arg(QString::fromUtf8(s.code)));
        const QString text = checkedText(pdf);
        // The spaced captions read back with pdftotext's own spacing.
        for (const char* t : s.texts)
            EXPECT_TRUE(squeeze(text).contains(squeeze(QString::fromUtf8(t))))
                << t << "\n" << text.toStdString();
        // Each sub-report adds its two head rules and one rule per row: A130 gives (2 + 10) + (2 +
        // 8) = 22, A120 gives 2 + 33 = 35.
        int expected = 0;
        for (std::size_t k = 0; k < s.subs.size(); ++k) {
            ASSERT_NE(r->control<report::SubReport>(QString::fromUtf8(s.subs[k])), nullptr);
            expected += 2 + s.rows[k];
        }
        EXPECT_EQ(tableRules(r->pages().at(0)), expected) << "blank rows fill every table";
        // Only the head goes; the body rows stay. That shows a missing head alone is enough to
        // give an empty path and status 1.
        exec(std::string("DELETE FROM ") + s.head);
        auto again = s.make();
        long status = 0;
        EXPECT_TRUE(writePdf(*again, sysId, 1, QStringLiteral("none"), &status).isEmpty());
        EXPECT_EQ(status, 1);
    }
}

// The height sheets print on A4 across without a right margin: their table
// border and footer still end 5 mm or more inside the paper, where every
// printer prints.
TEST_F(RiverBridgeReports, HeightSheetsPrintNothingWithinFiveMillimetresOfTheEdge)
{
    const struct
    {
        const char* code;
        long form;
        long (*create)(long, long, long);
        std::function<std::unique_ptr<family::SheetReportFrame>()> make;
    } sheets[] = {
        {"A120", 12, modA120::gfCreateSheet, [] { return std::make_unique<rptA120>(); }},
        {"A130", 13, modA130::gfCreateSheet, [] { return std::make_unique<rptA130>(); }},
        {"A140", 14, modA140::gfCreateSheet, [] { return std::make_unique<rptA140>(); }},
    };
    // The loop uses sheets 71, 72 and 73, one for each form.
    long sysId = 70;
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.code);
        ++sysId;
        treeRow(sysId, s.form);
        ASSERT_EQ(s.create(sysId, 1, 0), 0);
        auto r = s.make();
        const QString pdf = writePdf(*r, sysId, 1, QString::fromUtf8(s.code));
        ASSERT_FALSE(pdf.isEmpty());
        // The check works on rendered pixels, so it covers whatever ends up on the paper, table
        // and footer alike. 297 mm at 96 dpi is 1122.5 pixels, hence the width of 1123.
        const QImage page = pdfPage1(pdf);
        ASSERT_EQ(page.width(), 1123) << "A4 across at 96 dpi";
        // 5 mm at 96 dpi is 18.9 pixels.
        const QRect inside = page.rect().adjusted(19, 19, -19, -19);
        // A pixel with a grey value below 160 counts as ink, so faint smoothing at the edge of a
        // line is ignored. rightmost is kept for the message and for the last check.
        int outside = 0, rightmost = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 160) {
                    outside += !inside.contains(x, y);
                    rightmost = std::max(rightmost, x);
                }
        EXPECT_EQ(outside, 0) << "rightmost ink at " << rightmost << " of " << page.width();
        // Guards against passing with a blank or shrunken page. Together with the margin check it
        // puts the last ink between pixel 1084 and pixel 1103 of 1123.
        EXPECT_GT(rightmost, page.width() - 40) << "the table still reaches the right side";
    }
}

TEST_F(RiverBridgeReports, AbutmentAndPierPrintTheirMeasurerBenchMarksAndRows)
{
    treeRow(65, 13);
    ASSERT_EQ(modA130::gfCreateSheet(65, 1, 0), 0);
    // The doubled quote is SQL's way to write one, so the stored name is O'Brien and must print
    // with a single quote.
    exec("UPDATE T橋梁_橋台橋脚_HEAD SET 測定者='O''Brien', BM橋台=21.5, BM橋脚=18.25 "
         "WHERE 管理番号=65");
    exec("UPDATE T橋梁_橋台橋脚_BODY1 SET 計画高=15.2, 実測高=15.213, 差=0.013 "
         "WHERE 管理番号=65 AND カウンタ=1");
    // Row 8 is the last of the second table's eight rows, so the end of that table is covered as
    // well as the start of the first.
    exec("UPDATE T橋梁_橋台橋脚_BODY2 SET 計画高=14.8, 実測高=14.79, 差=-0.01 "
         "WHERE 管理番号=65 AND カウンタ=8");
    rptA130 r;
    const QString pdf = writePdf(r, 65, 1, QStringLiteral("A130"));
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA130.pdf"));
    const QString text = checkedText(pdf);
    // Heights and differences print with three decimals whatever was stored: 21.5 becomes 21.500
    // and -0.01 becomes -0.010.
    for (const char* s : {"O'Brien", "21.500", "18.250", "15.200", "15.213", "+0.013", "14.800",
                          "14.790", "-0.010"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

TEST_F(RiverBridgeReports, DamPrintsItsTitleSlopesAndBenchMark)
{
    treeRow(60, 12);
    ASSERT_EQ(modA120::gfCreateSheet(60, 1, 0), 0);
    // Only one measured and one planned slope are filled, and the rest stay Null for the
    // empty-field check below. Slopes print with two decimals, 0.2 as 0.20, while the bench mark
    // prints with three, 55.5 as 55.500.
    exec("UPDATE T砂防_HEAD SET タイトル名称='第２号砂防堰堤', BM=55.5, 勾配1実測値=0.25, "
         "勾配4計画値=0.2 WHERE 管理番号=60");
    // The last of the 33 rows, with a fourth decimal that has to be rounded: 20.0155 prints as
    // 20.016 and 0.0155 as +0.016.
    exec("UPDATE T砂防_BODY SET 計画高=20, 実測高=20.0155, 差=0.0155 WHERE カウンタ=33");
    rptA120 r;
    const QString pdf = writePdf(r, 60, 1, QStringLiteral("A120"));
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA120.pdf"));
    const QString text = checkedText(pdf);
    for (const char* s : {"第２号砂防堰堤", "出 来 形 管 理 表", "55.500", "0.25", "0.20",
                          "20.016", "+0.016"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_EQ(r.control<report::Field>(QStringLiteral("f勾配2実測値"))->displayText(), QString())
        << "a Null slope prints empty";

    // The slopes' words stand clear of the drawing's lines (its crest and
    // notch are polylines): no line passes within half a point of a word.
    std::vector<QLineF> strokes;
    // Reduces the whole drawing to single segments so that one test serves them all. A polyline of
    // n points gives n - 1 segments, and its last point is not joined back to its first.
    for (const auto& op : r.pages().at(0).ops) {
        if (const auto* l = std::get_if<report::LineOp>(&op))
            strokes.emplace_back(l->from, l->to);
        else if (const auto* poly = std::get_if<report::PolygonOp>(&op))
            for (qsizetype i = 1; i < poly->points.size(); ++i)
                strokes.emplace_back(poly->points[i - 1], poly->points[i]);
    }
    // An end point inside the box catches a line that stops in it or lies wholly within it. The
    // four edges catch a line that passes right through with both ends outside.
    // BoundedIntersection demands a crossing within both segments, not on their extensions.
    auto touches = [](const QLineF& line, const QRectF& box) {
        if (box.contains(line.p1()) || box.contains(line.p2()))
            return true;
        const QLineF edges[4] = {{box.topLeft(), box.topRight()}, {box.topRight(), box.bottomRight()},
                                 {box.bottomRight(), box.bottomLeft()}, {box.bottomLeft(), box.topLeft()}};
        for (const QLineF& e : edges)
            if (line.intersects(e, nullptr) == QLineF::BoundedIntersection)
                return true;
        return false;
    };
    // Counted so that the loop cannot pass by finding no words at all.
    int slopeWords = 0;
    for (const PdfWord& w : pdfWords(pdf)) {
        if (w.text != QStringLiteral("1:") && w.text != QStringLiteral("計画") && w.text != QStringLiteral("実測"))
            continue;
        ++slopeWords;
        // pdfWords gives points and the page is drawn in twentieths of a point, hence the factor
        // 20. The 10 added on each side is the half point of clearance: a left edge at 100 points
        // becomes 2000, then 1990.
        const QRectF box = QRectF(w.box.topLeft() * 20.0, w.box.bottomRight() * 20.0).adjusted(-10, -10, 10, 10);
        for (const QLineF& line : strokes)
            EXPECT_FALSE(touches(line, box)) << w.text.toStdString() << " at " << w.box.left() << ","
                                             << w.box.top() << " touches a line from " << line.x1() << ","
                                             << line.y1() << " to " << line.x2() << "," << line.y2();
    }
    // Three words for each of four slopes make 12.
    EXPECT_GE(slopeWords, 12) << "1:, 実測 and 計画 of four slopes";
}

// A dam title of 19 and 20 characters prints whole in the head's one line,
// its first character too.
TEST_F(RiverBridgeReports, DamPrintsALongTitleWhole)
{
    treeRow(60, 12);
    ASSERT_EQ(modA120::gfCreateSheet(60, 1, 0), 0);
    // Both titles are written to the same sheet in turn, and each pass prints with a new report
    // object.
    for (const QString title : {QStringLiteral("第２号北山川砂防堰堤本堤及び副堤水叩"),
                                QStringLiteral("第２号北山川砂防堰堤本堤及び副堤水叩工")}) {
        // gfSqlText supplies the quotes round the title, so none are written here.
        exec("UPDATE T砂防_HEAD SET タイトル名称=" + Mod_ValCheck::gfSqlText(title.toStdString()) +
             " WHERE 管理番号=60");
        rptA120 r;
        const QString pdf = writePdf(r, 60, 1, QStringLiteral("A120-title"));
        ASSERT_FALSE(pdf.isEmpty());
        keepForReview(pdf, QStringLiteral("rptA120-title.pdf"));
        // The title must be found unbroken, so a line break inside it or a lost first character
        // would fail here.
        EXPECT_TRUE(checkedText(pdf).contains(title)) << title.toStdString();
        // checkPages may report other texts; only a finding about the title itself fails the test.
        for (const report::PageFinding& f : report::checkPages(r.pages()))
            EXPECT_NE(f.text, title) << f.what.toStdString();
    }
}

// Shared start of the channel tests: sheet 70 of form 11 with a head, one station with heights and
// differences, and one with a difference only. The tests add to these records or delete from them.
class ChannelReport : public ReportData
{
protected:
    void SetUp() override
    {
        // The base class comes first, because the tree row and the SQL below use what it sets up.
        ReportData::SetUp();
        treeRow(70, 11);
        ASSERT_EQ(modA110::gfCreateSheet(70, 1, 0), 0);
        exec("UPDATE T河川砂防_HEAD SET 測定者='川村', BM=12.3 WHERE 管理番号=70");
        // Station 3 has the embankment's planned and left heights but no right one, so the print
        // meets both filled and empty values in one record.
        exec("UPDATE T河川砂防_BODY SET 測点='No.3', 追加距離='20', 築堤計画高=12.345, "
             "築堤左実測高=12.4, 築堤左差=0.055, 河床計画高=3, 河床実測高=2.96, 河床差=-0.04 "
             "WHERE カウンタ=3");
        // A difference without any heights: it can reach the chart only if the chart reads the
        // stored column instead of subtracting.
        exec("UPDATE T河川砂防_BODY SET 築堤左差=0.012 WHERE カウンタ=5");
    }
};

TEST_F(ChannelReport, ErosionBranchPrintsHeightsAndChartsTheStoredDifferences)
{
    rptA110 r;
    // The last argument selects the branch: 2 prints the sheet as 砂防, 1 as 河川.
    const QString pdf = writePdf(r, 70, 1, QStringLiteral("A110"), nullptr, 2);
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA110.pdf"));
    const QString text = checkedText(pdf);
    for (const char* s : {"（流路工）出来形管理表", "砂防", "川村", "12.300", "No.3", "12.345",
                          "12.400", "3.000", "2.960", "計 画 高", "左実測高", "㎝"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("0.055"))) << "differences appear only in the charts";
    // The first index is the station and the second the series. Stored metres are charted times
    // 100: 0.055 gives 5.5, 0.012 gives 1.2 and -0.04 gives -4.
    EXPECT_NEAR(r.chChikutei().value(3, 1).value(), 5.5, 1e-9);
    EXPECT_NEAR(r.chChikutei().value(5, 1).value(), 1.2, 1e-9);
    // Nothing is stored for this series at station 5, so the point has no value; a 0 would be
    // drawn as a perfect measurement.
    EXPECT_FALSE(r.chChikutei().value(5, 2).has_value());
    EXPECT_NEAR(r.chKasyou().value(3, 1).value(), -4, 1e-9);
    // Series 3 and 5 carry the limits, +5 and -5, as chart values of their own beside the measured
    // ones.
    EXPECT_DOUBLE_EQ(r.chChikutei().value(3, 3).value(), 5.0);
    EXPECT_DOUBLE_EQ(r.chChikutei().value(3, 5).value(), -5.0);

    // The printed page as an independent reader draws it: the charts' limit
    // lines and the table where the engine draws them on screen.
    const QImage printed = pdfPage1(pdf), screen = screenPage1(r.pages());
    // The same pixel rectangles are applied to both images below, so their sizes have to agree.
    ASSERT_EQ(printed.size(), screen.size());
    // The two counts are not exclusive: pure red has a grey value of about 87, so a limit line's
    // pixels count as dark too. The loops include the last row and column, because QRect's bottom
    // and right lie inside the rectangle.
    auto darkAndRed = [](const QImage& img, const QRect& area) {
        int dark = 0, red = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb c = img.pixel(x, y);
                dark += qGray(c) < 128;
                red += qRed(c) > 150 && qGreen(c) < 120 && qBlue(c) < 120;
            }
        return std::pair{dark, red};
    };
    // The three plots, where the engine clips the chart lines of 20 points.
    std::vector<QRectF> plots;
    // Lines of one chart share a clip rectangle, so each rectangle is kept once. Three different
    // ones must remain, one per chart.
    for (const auto& drawOp : r.pages().at(0).ops)
        if (const auto* p = std::get_if<report::PolygonOp>(&drawOp);
            p && p->points.size() == 20 && !p->clip.isEmpty() &&
            std::find(plots.begin(), plots.end(), p->clip) == plots.end())
            plots.push_back(p->clip);
    ASSERT_EQ(plots.size(), 3u);
    for (const QRectF& plot : plots) {
        // Page units are 1440 to the inch and the images have 96 pixels to the inch, hence the
        // division by 15. toAlignedRect rounds outwards, so lines on the plot's border stay
        // included.
        const QRect px = QRectF(plot.topLeft() / 15.0, plot.size() / 15.0).toAlignedRect();
        const auto [pd, pr] = darkAndRed(printed, px);
        const auto [sd, sr] = darkAndRed(screen, px);
        // Checked first, so that the comparisons after it do not measure the PDF against an empty
        // screen plot.
        EXPECT_GT(sr, 100);
        EXPECT_GT(pr, sr / 2) << "limit lines missing from the PDF";
        // The two renderers smooth lines differently, so the counts need not be equal. The PDF may
        // have between half and twice the screen's dark pixels.
        EXPECT_GT(pd, sd / 2) << "zero line and points missing from the PDF";
        EXPECT_LT(pd, sd * 2) << "the PDF draws what the screen does not";
    }
}

// The sheet's second page prints its own number, as the form shows it, and
// a difference beyond the chart's scale (-50 cm on a scale of 10) is marked
// at the plot's edge with its value instead of being cut away unseen.
TEST_F(ChannelReport, SecondPagePrintsItsNumberAndAPointBeyondTheScaleItsValue)
{
    // Page 2 is added to the sheet that SetUp created. Its rows carry ページ番号=2, which the next
    // statement needs so as to leave page 1 as it is.
    ASSERT_EQ(modA110::gfAddPage(70, 2, 0), 0);
    exec("UPDATE T河川砂防_BODY SET 築堤左差=-0.5 WHERE ページ番号=2 AND カウンタ=4");
    rptA110 r;
    // The page number passed here picks the records, and the label checked below must show the
    // same number.
    const QString pdf = writePdf(r, 70, 2, QStringLiteral("A110p2"), nullptr, 1);
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA110-page2.pdf"));
    const QString text = checkedText(pdf);
    EXPECT_EQ(r.control<report::Label>(QStringLiteral("lblPage"))->Caption, QStringLiteral("2"));
    EXPECT_TRUE(text.contains(QStringLiteral("-50"))) << text.toStdString();

    // On the page: the value stands inside the embankment chart's plot, by a
    // mark of the series' colour on the plot's bottom edge.
    chart::Chart& ch = r.chChikutei();
    // The chart keeps the true value, -0.5 m as -50; only the drawing holds the point at the edge.
    ASSERT_NEAR(ch.value(4, 1).value(), -50, 1e-9);
    // Takes the first clipped line of 20 points, so it relies on the embankment chart being drawn
    // before the other two.
    std::optional<QRectF> plot;
    for (const auto& drawOp : r.pages().at(0).ops)
        if (const auto* p = std::get_if<report::PolygonOp>(&drawOp); p && p->points.size() == 20 && !p->clip.isEmpty()) {
            plot = p->clip;
            break;
        }
    ASSERT_TRUE(plot);
    bool label = false, mark = false;
    for (const auto& drawOp : r.pages().at(0).ops) {
        // Finding the text in the PDF does not show where it stands, so its origin is compared
        // with the plot as well.
        if (const auto* t = std::get_if<report::TextOp>(&drawOp); t && t->text == QStringLiteral("-50"))
            label = plot->adjusted(0, 0, 0, 0).contains(t->origin);
        // A mark is recognised by its three or four points and by the fill of series 1, which sets
        // it apart from the 20-point lines. Its lower side may be up to 40 units, or 2 points,
        // from the plot's bottom edge.
        if (const auto* p = std::get_if<report::PolygonOp>(&drawOp); p && p->points.size() >= 3 && p->points.size() <= 4
            && p->fill == ch.series(1).color)
            mark = mark || std::abs(p->points.boundingRect().bottom() - plot->bottom()) < 40;
    }
    EXPECT_TRUE(label) << "the value inside the plot";
    EXPECT_TRUE(mark) << "a mark on the plot's bottom edge";
}

TEST_F(ChannelReport, RiverBranchAndMissingRecords)
{
    // Uses the same stored sheet as the 砂防 print; only the branch argument differs, and the other
    // branch's name must not appear anywhere in the text.
    rptA110 river;
    const QString pdf = writePdf(river, 70, 1, QStringLiteral("河川"), nullptr, 1);
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = checkedText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("河川")));
    EXPECT_FALSE(text.contains(QStringLiteral("砂防")));

    // A sheet without its HEAD row outputs nothing and says so.
    exec("DELETE FROM T河川砂防_HEAD");
    rptA110 noHead;
    long status = 0;
    EXPECT_TRUE(writePdf(noHead, 70, 1, QStringLiteral("nohead"), &status, 1).isEmpty());
    EXPECT_EQ(status, 1);
    // The empty path alone would not show that no file was left behind, so the folder is checked
    // too.
    EXPECT_FALSE(QFile::exists(QString::fromStdString((dir / "nohead.PDF").string())));

    // A branch without its tolerance rows outputs nothing either.
    exec("DELETE FROM MT基準値 WHERE 様式番号=11 AND 項目='築堤２'");
    rptA110 noLimits;
    EXPECT_TRUE(writePdf(noLimits, 70, 1, QStringLiteral("nolimits"), &status, 2).isEmpty());
    EXPECT_EQ(status, 1);
    // The outcome is passed back through status, without a message to the user.
    EXPECT_TRUE(prompter.questions().empty());
}

} // namespace
