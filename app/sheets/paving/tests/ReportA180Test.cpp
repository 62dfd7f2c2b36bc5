// The printed A180 sheet: pages by stations and daily rows, the head values
// and chart scales, the paving-position bars and texts where the example
// puts them, curves that join across pages, and the PDF read back by
// independent tools.

#include "sheets/family/testing/ReportSupport.h"
#include "report/PageCheck.h"
#include "report/ReportControl.h"
#include "sheets/paving/A180/modA180.h"
#include "sheets/paving/A180/rptA180.h"

#include <cmath>
#include <map>
#include <set>

using namespace sheettest;

namespace {

class A180Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        ASSERT_EQ(modA180::gfCreateSheet(180, 1, 2), 0);
    }
    void stations(long first, long last)
    {
        for (auto step : {modA180::gfInsertOndoMigi, modA180::gfInsertOndo, modA180::gfInsertGenba,
                          modA180::gfInsertSikinarasi})
            ASSERT_EQ(step(180, 1, first, last), 0);
    }
    void dailyRows(int n)
    {
        for (int c = 2; c <= n; ++c)
            exec("INSERT INTO Tアスファルト日常_BODY (管理番号, ページ番号, カウンタ, 日常1) VALUES (180, 1, " +
                 std::to_string(c) + ", " + std::to_string(40 + c) + ")");
    }
    QString pdf(rptA180& r, const QString& name = QStringLiteral("A180"))
    {
        return writePdf(r, 180, 1, name, nullptr, 2);
    }
    QString field(rptA180& r, const char* name)
    {
        return r.control<report::Field>(QString::fromUtf8(name))->displayText();
    }
};

TEST_F(A180Report, PagesFollowTheLongerOfStationsAndDailyRows)
{
    struct Case
    {
        long stations;
        int daily;
        int pages;
    } cases[] = {{16, 6, 1}, {17, 6, 2}, {3, 7, 2}, {34, 1, 3}};
    for (const auto& c : cases) {
        exec("DELETE FROM Tアスファルト温度_BODY");
        exec("DELETE FROM Tアスファルト温度右_BODY");
        exec("DELETE FROM Tアスファルト現場_BODY");
        exec("DELETE FROM Tアスファルト敷均_BODY");
        exec("DELETE FROM Tアスファルト日常_BODY WHERE カウンタ > 1");
        stations(1, c.stations);
        dailyRows(c.daily);
        rptA180 r;
        const QString file = pdf(r);
        ASSERT_FALSE(file.isEmpty());
        EXPECT_EQ(pdfPages(file), c.pages) << c.stations << " stations, " << c.daily << " daily rows";
    }
}

TEST_F(A180Report, PrintsTheHeadAndTheChartScales)
{
    stations(1, 10);
    exec("UPDATE Tアスファルト_HEAD SET 現場厚さ設計 = 5.06, 現場密度基準 = 2.356, 日常決定値AS量 = 5.3, "
         "温度上限3 = 160, 名称 = 'O''Neill'");
    exec("INSERT INTO Tアスファルト管理位置_BODY (管理番号, ページ番号, カウンタ, 始測点No, 終測点No, 日付, "
         "気温1, 気温2, 気温3, 位置, 始点プラス杭, 終点プラス杭) VALUES (180, 1, 2, 'No.3', 'No.6', "
         "'2024/05/01', 12.5, 14, 16, '左', '+5', '+2')");
    rptA180 r;
    const QString file = pdf(r);
    ASSERT_FALSE(file.isEmpty());
    keepForReview(file, QStringLiteral("rptA180.pdf"));
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}).exitCode, 0);
    const QString t = squeeze(pdfText(file));
    for (const char* s : {"アスファルト舗装工事品質管理表", "（基層）", "R06.5.1", "O'Neill", "12.5℃"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    struct Expect
    {
        const char* field;
        const char* shown;
    } expects[] = {{"f厚さ", "5.1"},          {"f現場厚さ設計上", "6.0"}, {"f現場厚さ設計0", "5.0"},
                   {"f現場厚さ設計下", "4.0"}, {"f現場密度基準", "2.356"}, {"f現場密度基準上", "2.40"},
                   {"f現場密度基準0", "2.30"}, {"f現場密度基準下", "2.20"}, {"f現場AS量決定上", "6.3"},
                   {"f現場AS量決定下", "4.3"}, {"f温度上限3", "160"}};
    for (const auto& e : expects)
        EXPECT_EQ(field(r, e.field), QString::fromUtf8(e.shown)) << e.field;
    // Page 1 as the PDF reader draws it matches the reviewed page.
    const QString golden = QStringLiteral(VELKAN_TEST_DATA "/golden/A180_page1.png");
    const QImage page1 = pdfPage1(file);
    if (qEnvironmentVariableIsSet("VELKAN_UPDATE_GOLDEN"))
        page1.save(golden);
    const QImage reviewed(golden);
    ASSERT_FALSE(reviewed.isNull()) << golden.toStdString();
    EXPECT_LT(reporttest::imageDifference(page1, reviewed.convertToFormat(QImage::Format_RGB32), 4), 6.0);
}

TEST_F(A180Report, ANegativeThicknessTruncatesTowardZeroAndUnknownLayersKeepTheirCaption)
{
    stations(1, 3);
    exec("UPDATE Tアスファルト_HEAD SET 現場厚さ設計 = -1.25");
    {
        rptA180 r;
        ASSERT_FALSE(pdf(r).isEmpty());
        // c = -1.2, not -1.3: the centre is cut toward zero, as for 5.06.
        const std::pair<const char*, const char*> expects[] = {
            {"f現場厚さ設計0", "-1.2"}, {"f現場厚さ設計上", "-0.2"}, {"f現場厚さ設計下", "-2.2"}};
        for (const auto& [name, shown] : expects)
            EXPECT_EQ(field(r, name), QString::fromUtf8(shown)) << name;
    }
    const std::pair<long, const char*> captions[] = {
        {1, "（上　層）"}, {2, "（基　層）"}, {3, "（表　層）"}, {0, "（ＸＸ）"}, {4, "（ＸＸ）"}};
    for (const auto& [eda, caption] : captions) {
        rptA180 r;
        ASSERT_FALSE(writePdf(r, 180, 1, QStringLiteral("A180_eda%1").arg(eda), nullptr, eda).isEmpty());
        EXPECT_EQ(r.control<report::Label>(QStringLiteral("lblEda"))->Caption, QString::fromUtf8(caption))
            << "branch " << eda;
    }
}

TEST_F(A180Report, PavingPositionsLieWhereTheirStationsAre)
{
    // No.1 stands in column 2 of page 1: No.k at 2775 + 500 + (k + 1) × 454;
    // a metre is 23 twips.
    stations(1, 10);
    exec("UPDATE Tアスファルト管理位置_BODY SET 始測点No = 'No.3', 終測点No = 'No.6', 日付 = '2024/05/01', "
         "気温1 = 12, 気温2 = 14, 気温3 = 16, 位置 = '左', 始点プラス杭 = '+5', 終点プラス杭 = '+2'");
    // Entries that stop nothing: no side, and an empty plus stake.
    exec("INSERT INTO Tアスファルト管理位置_BODY (管理番号, ページ番号, カウンタ, 始測点No, 終測点No, 位置, "
         "始点プラス杭) VALUES (180, 1, 2, 'No.1', 'No.2', '中', ''), (180, 1, 3, 'No.8', 'No.9', '右', '')");
    rptA180 r;
    ASSERT_FALSE(pdf(r).isEmpty());
    const auto column = [](long k) { return 2775 + 500 + (k + 1) * 454; };
    std::vector<QRectF> bars;
    std::map<QString, double> texts;
    for (const auto& op : r.pages().at(0).ops) {
        if (const auto* rect = std::get_if<report::RectOp>(&op);
            rect && rect->fill.isValid() && rect->fill == QColor(157, 157, 157))
            bars.push_back(rect->rect);
        if (const auto* text = std::get_if<report::TextOp>(&op))
            texts[text->text] = text->origin.x();
    }
    const long top = 555 + 400 + 1044;
    ASSERT_EQ(bars.size(), 4u) << "three segments of the left lane, one of the right";
    EXPECT_EQ(bars[0], QRectF(column(3) + 115, top, 454 - 115, 113));
    EXPECT_EQ(bars[1], QRectF(column(4), top, 454, 113));
    EXPECT_EQ(bars[2], QRectF(column(5), top, 454 + 46, 113));
    EXPECT_EQ(texts[QStringLiteral("R06.5.1")], column(2) + 450 + 115);
    EXPECT_EQ(texts[QStringLiteral("12℃")], column(2) + 450 + 115);
    EXPECT_EQ(texts[QStringLiteral("14℃")], column(3) + 450 + 115);
    EXPECT_EQ(texts[QStringLiteral("16℃")], column(5));
}

// Every station prints centred on its column's line, where the charts plot
// it (2775 + 454 k in the band): columns 13 and 17 have the wider boxes
// that bring them there.
TEST_F(A180Report, StationsStandOnTheirColumnLines)
{
    stations(1, 34);
    rptA180 r;
    ASSERT_FALSE(pdf(r).isEmpty());
    ASSERT_GE(r.pages().size(), 2u);
    const double lefts[17] = {2985, 3450, 3900, 4350, 4800, 5265, 5715, 6165, 6615,
                              7080, 7530, 7980, 8430, 8895, 9345, 9795, 10245};
    std::map<QString, double> centres;
    for (const auto& op : r.pages().at(1).ops)
        if (const auto* t = std::get_if<report::TextOp>(&op))
            centres[t->text] = t->origin.x() + t->width / 2 - 500;
    // Page 2 holds No.17 to No.33 in columns 1 to 17.
    for (int k = 1; k <= 17; ++k) {
        const QString station = QStringLiteral("No.%1").arg(16 + k);
        ASSERT_TRUE(centres.count(station)) << station.toStdString();
        const double width = k == 13 || k == 17 ? 495 : 480;
        EXPECT_NEAR(centres[station], lefts[k - 1] + width / 2, 0.5) << "column " << k;
        EXPECT_LE(std::abs(centres[station] - (2775 + 454 * k)), 7) << "column " << k;
    }
}

// Every text of the page keeps its white: each layer's caption ends before
// 「名称：」, the widest decided daily values before the rule of the UL/LL
// column, and a day's date and air temperatures, written over the station
// heading wider than a column, leave out the column marks they would stand
// on (on each side of the page's positions, left and right lanes).
TEST_F(A180Report, EveryLayerCaptionValueAndDateKeepsClearOfItsNeighbours)
{
    stations(1, 10);
    exec("UPDATE Tアスファルト_HEAD SET 日常決定値2500 = 47.5, 日常決定値0074 = 12.3, 日常決定値AS量 = 5.3, "
         "名称 = '表層工'");
    exec("UPDATE Tアスファルト管理位置_BODY SET 始測点No = 'No.3', 終測点No = 'No.6', 日付 = '2024/05/01', "
         "気温1 = 12.5, 気温2 = 14, 気温3 = 16, 位置 = '左', 始点プラス杭 = '+5', 終点プラス杭 = '+2'");
    exec("INSERT INTO Tアスファルト管理位置_BODY (管理番号, ページ番号, カウンタ, 始測点No, 終測点No, 日付, "
         "気温1, 気温2, 気温3, 位置, 始点プラス杭, 終点プラス杭) VALUES (180, 1, 2, 'No.6', 'No.10', "
         "'2024/12/28', 35.5, 33.5, 31.5, '右', '+3', '+1')");
    for (long eda : {1L, 2L, 3L}) {
        rptA180 r;
        ASSERT_FALSE(writePdf(r, 180, 1, QStringLiteral("A180_clear%1").arg(eda), nullptr, eda).isEmpty());
        for (const auto& f : report::checkPages(r.pages()))
            ADD_FAILURE() << "layer " << eda << ": \"" << f.text.toStdString() << "\" " << f.what.toStdString()
                          << " " << f.other.toStdString();
    }
}

TEST_F(A180Report, CurvesJoinAcrossPagesAndChartsWithoutScaleStayEmpty)
{
    stations(1, 20);
    exec("UPDATE Tアスファルト温度_BODY SET 温度3 = 150");
    exec("UPDATE Tアスファルト現場_BODY SET 厚さ = 5.0, 密度 = 2.3");
    exec("UPDATE Tアスファルト_HEAD SET 現場厚さ設計 = 5.0"); // no density standard: no density scale
    rptA180 r;
    ASSERT_FALSE(pdf(r).isEmpty());
    ASSERT_EQ(r.pages().size(), 2u);
    const long top = 555 + 400;
    auto dotsAt = [&](int page, double y) {
        int n = 0;
        for (const auto& op : r.pages().at(page).ops)
            if (const auto* e = std::get_if<report::RectOp>(&op); e && e->ellipse && e->rect.width() == 15 &&
                                                                  e->rect.y() == y - 7)
                ++n;
        return n;
    };
    // 150 ℃ lies at 7720 − 60 × 45; 16 points on page 1, 4 on page 2 (the
    // look-ahead point of page 1 is drawn on both).
    const double tempY = 7720 - 60 * 45 + top;
    EXPECT_EQ(dotsAt(0, tempY), 17);
    EXPECT_EQ(dotsAt(1, tempY), 4);
    // Thickness 5.0 on its chart's middle line; density has no scale: no
    // points piled on its bottom line.
    EXPECT_EQ(dotsAt(0, 10440 - 900 + top), 17);
    EXPECT_EQ(dotsAt(0, 12240 + top), 0);
    // Page 2's curve starts at its left edge, from page 1's last point.
    bool joined = false;
    for (const auto& op : r.pages().at(1).ops)
        if (const auto* l = std::get_if<report::LineOp>(&op);
            l && l->from == QPointF(2775 + 500 + 17 * 454 - 17 * 454, tempY))
            joined = true;
    EXPECT_TRUE(joined);
}

// Points on and beyond the charts' edges, site points moved by their plus
// distance, and the position marks of the thickness points.
TEST_F(A180Report, PointsAtTheChartsEdgesAndTheirMarks)
{
    stations(1, 5);
    exec("UPDATE Tアスファルト_HEAD SET 現場厚さ設計 = 5.0, 現場密度基準 = 2.3, 日常決定値AS量 = 5.0");
    struct Row
    {
        const char* station;
        const char* temperature; // 温度1
        const char* thickness;   // chart 3.0 to 7.0
        const char* density;     // chart 2.1 to 2.5
        const char* plus;        // 現場 測点2
        const char* side;        // 位置
    } rows[] = {{"No.1", "90", "5.0", "2.3", "", ""},
                {"No.2", "190", "8.0", "2.6", "", "右"},
                {"No.3", "200", "6.0", "2.3", "+5", "左"},
                {"No.4", "189.9", "4.0", "2.2", "2.5", "中"},
                {"No.5", "90.1", "3.5", "2.4", "x", "右"}};
    for (const Row& w : rows) {
        exec(std::string("UPDATE Tアスファルト温度_BODY SET 温度1 = ") + w.temperature + " WHERE 測点1 = '" +
             w.station + "'");
        exec(std::string("UPDATE Tアスファルト現場_BODY SET 厚さ = ") + w.thickness + ", 密度 = " + w.density +
             ", 測点2 = '" + w.plus + "', 位置 = '" + w.side + "' WHERE 測点1 = '" + w.station + "'");
    }
    rptA180 r;
    ASSERT_FALSE(pdf(r).isEmpty());
    ASSERT_EQ(r.pages().size(), 1u);
    const long top = 555 + 400;
    // No.k stands in column k + 1 of page 1; a metre is 23 twips.
    const auto column = [](long k) { return 2775 + 500 + (k + 1) * 454; };
    std::vector<QPointF> dots;
    std::vector<std::pair<QPointF, QPointF>> lines;
    std::map<QString, QPointF> texts;
    for (const auto& op : r.pages().at(0).ops) {
        if (const auto* e = std::get_if<report::RectOp>(&op); e && e->ellipse && e->rect.width() == 15)
            dots.push_back(e->rect.center());
        if (const auto* l = std::get_if<report::LineOp>(&op))
            lines.emplace_back(l->from, l->to);
        if (const auto* t = std::get_if<report::TextOp>(&op))
            texts[t->text] = t->origin;
    }
    const auto dotNear = [&](double x, double y) {
        for (const QPointF& d : dots)
            if (std::abs(d.x() - x) <= 1 && std::abs(d.y() - y) <= 1)
                return true;
        return false;
    };
    const auto lineTo = [&](double x, double y) {
        for (const auto& [from, to] : lines)
            if (std::abs(to.x() - x) <= 1 && std::abs(to.y() - y) <= 1)
                return true;
        return false;
    };
    // Temperatures: 90 and 190 lie on the chart's bottom and top lines and
    // are marked; 200 is not, and the segments to it end on the 190 line.
    const double temp = 7720 + top;
    EXPECT_TRUE(dotNear(column(1), temp - 0 * 45));
    EXPECT_TRUE(dotNear(column(2), temp - 100 * 45));
    EXPECT_FALSE(dotNear(column(3), temp - 110 * 45));
    EXPECT_TRUE(dotNear(column(4), temp - 4496)) << "189.9 lies inside";
    EXPECT_TRUE(dotNear(column(5), temp - 4.5)) << "90.1 lies inside";
    EXPECT_FALSE(lineTo(column(3), temp - 110 * 45));
    // Thickness (45 twips a tenth, bottom 10440 at 3.0): 8.0 lies above the
    // chart and draws nothing, not even its segment or value; the next point
    // joins from it, cut at the chart's top.
    const double thick = 10440 + top;
    const double x3 = column(3) + 5 * 23, x4 = column(4) + 2 * 23;
    EXPECT_TRUE(dotNear(column(1), thick - 20 * 45));
    EXPECT_FALSE(dotNear(column(2), thick - 50 * 45));
    EXPECT_FALSE(texts.count(QStringLiteral("8.00")));
    EXPECT_TRUE(dotNear(x3, thick - 30 * 45)) << "+5 moves the point 5 metres";
    EXPECT_TRUE(dotNear(x4, thick - 10 * 45)) << "2.5 moves it 2 metres";
    EXPECT_TRUE(dotNear(column(5), thick - 5 * 45)) << "a plus distance that is no number moves nothing";
    EXPECT_FALSE(lineTo(column(2), thick - 50 * 45));
    bool fromTheTop = false;
    for (const auto& [from, to] : lines)
        fromTheTop |= from.y() == 8640 + top && to == QPointF(x3, thick - 30 * 45);
    EXPECT_TRUE(fromTheTop);
    EXPECT_EQ(texts.at(QStringLiteral("6.00")).x(), x3 - 340);
    // Density: the segment towards 2.6 runs up to the chart's top (two
    // thirds of the way from 2.3), with no marker and no value there.
    const double dens = 12240 + top;
    EXPECT_TRUE(lineTo(column(1) + 303, 10440 + top));
    EXPECT_FALSE(dotNear(column(2), dens - 50 * 45));
    EXPECT_FALSE(texts.count(QStringLiteral("2.600")));
    // The position marks of the thickness points: a quarter of the position
    // rows above their middle for 左, the middle for 中, none for a point
    // outside its chart.
    ASSERT_TRUE(texts.count(QStringLiteral("(3+5 L)")));
    ASSERT_TRUE(texts.count(QStringLiteral("(42.5 C)")));
    ASSERT_TRUE(texts.count(QStringLiteral("(5x R)")));
    const double left = texts.at(QStringLiteral("(3+5 L)")).y();
    EXPECT_EQ(texts.at(QStringLiteral("(42.5 C)")).y() - left, 226);
    // 2215.5 and 2668.5 both round to the even twip.
    EXPECT_EQ(texts.at(QStringLiteral("(5x R)")).y() - left, 452);
    EXPECT_EQ(texts.at(QStringLiteral("(3+5 L)")).x(), x3 - 8 + 30);
    EXPECT_FALSE(texts.count(QStringLiteral("(2 R)")));
}

TEST_F(A180Report, AnyNumberOfManagementPositionsPrints)
{
    stations(1, 5);
    for (int i = 2; i <= 300; ++i)
        exec("INSERT INTO Tアスファルト管理位置_BODY (管理番号, ページ番号, カウンタ, 始測点No, 終測点No, 位置, "
             "日付) VALUES (180, 1, " + std::to_string(i) + ", 'No.1', 'No.2', '右', '2024/05/01')");
    rptA180 r;
    ASSERT_FALSE(pdf(r).isEmpty());
    int bars = 0;
    for (const auto& op : r.pages().at(0).ops)
        if (const auto* rect = std::get_if<report::RectOp>(&op); rect && rect->fill == QColor(157, 157, 157))
            ++bars;
    EXPECT_EQ(bars, 299);
}

// A mode other than print, preview and PDF still runs the report: every
// page is made, each with the company and the edition in its footer, and
// nothing is printed, shown or written.
TEST_F(A180Report, AnotherModeRunsEveryPageAndOutputsNothing)
{
    stations(1, 34);
    Mod_Reports::gPdfFilePath = (dir / "A180-mode3").string();
    rptA180 r;
    EXPECT_EQ(r.gfReportOutput(3, 180, 1, 2), 0);
    ASSERT_EQ(r.pages().size(), 3u);
    for (std::size_t p = 0; p < r.pages().size(); ++p) {
        std::set<QString> texts;
        for (const auto& op : r.pages().at(p).ops)
            if (const auto* t = std::get_if<report::TextOp>(&op))
                texts.insert(t->text);
        EXPECT_TRUE(texts.count(QStringLiteral("株式会社ソノハ建設"))) << "page " << p + 1;
        EXPECT_TRUE(texts.count(QStringLiteral("(ソノハ県監修 Ver6.2)"))) << "page " << p + 1;
    }
    EXPECT_FALSE(r.previewOpen());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF")));
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(A180Report, NoHeadRowOutputsNothing)
{
    exec("DELETE FROM Tアスファルト_HEAD");
    rptA180 r;
    long status = 0;
    EXPECT_TRUE(writePdf(r, 180, 1, QStringLiteral("A180"), &status, 2).isEmpty());
    EXPECT_EQ(status, 1);
}

} // namespace
