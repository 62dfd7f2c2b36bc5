// The printed sheets A360, A370 and A380 written as PDF and read back by the
// independent tools: stored values in their fixed formats, Null printing
// nothing, one page whatever the rows, the missing HEAD row.

#include "chart/Chart.h"
#include "report/PageCheck.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/landlevel/A090/modA090.h"
#include "sheets/landlevel/A090/rptA090.h"
#include "sheets/landlevel/A350/modA350.h"
#include "sheets/landlevel/A350/rptA350.h"
#include "sheets/landlevel/A360/modA360.h"
#include "sheets/landlevel/A360/rptA360.h"
#include "sheets/landlevel/A370/modA370.h"
#include "sheets/landlevel/A370/rptA370.h"
#include "sheets/landlevel/A380/modA380.h"
#include "sheets/landlevel/A380/rptA380.h"

#include <algorithm>
#include <memory>

using namespace sheettest;

namespace {

class ListReports : public ReportData
{
protected:
    // pdftotext with blank runs collapsed to one blank; the reader gives the
    // CP932 hyphen-minus and full-width minus as U+2011 and U+2212.
    static QString squeezed(const QString& pdf)
    {
        return pdfText(pdf)
            .simplified()
            .replace(QChar(0x2011), QLatin1Char('-'))
            .replace(QChar(0x2212), QChar(0xFF0D));
    }
    template <class Report> QString pdf(long sysId, const char* name, long* status = nullptr)
    {
        Report r;
        const QString file = writePdf(r, sysId, 1, QString::fromUtf8(name), status);
        if (!file.isEmpty()) {
            EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}).exitCode,
                      0);
            EXPECT_EQ(pdfPages(file), 1);
            keepForReview(file,
                          QStringLiteral("rpt") + QString::fromUtf8(name) + QStringLiteral(".pdf"));
        }
        return file;
    }
};

TEST_F(ListReports, A360PrintsStoredThicknessesInTheirFormats)
{
    ASSERT_EQ(modA360::gfCreateSheet(80, 1, 0, "Y001"), 0);
    exec("UPDATE T表土_管理_HEAD SET 測定者 = '山田', ほ区 = 'H-7' WHERE 管理番号 = 80");
    exec("UPDATE T表土_管理_BODY SET 測点 = 'No.1', 表土設計 = 15, 表土管理 = 12.5, 表土差 = -2.5, "
         "耕作設計 = 20, 耕作管理 = 21, 耕作差 = 1 WHERE カウンタ = 1");
    exec("UPDATE T表土_管理_BODY SET 測点 = 'No.21', 表土設計 = 12, 表土管理 = 12, 表土差 = 0 "
         "WHERE カウンタ = 21");
    const QString file = pdf<rptA360>(80, "A360");
    ASSERT_FALSE(file.isEmpty());
    const QString text = squeezed(file);
    for (const char* s : {"表土厚・耕作土厚管理表", "山田", "H-7", "No.1 ", "15.0 12.5 -2.5",
                          "20.0 21.0 +1.0", "No.21", "12.0 12.0 ±0.0"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("0.0 0.0"))) << "Null prints nothing";
}

TEST_F(ListReports, A370PrintsTheInspectionList)
{
    ASSERT_EQ(modA370::gfCreateSheet(81, 1, 0, "Y002"), 0);
    exec("UPDATE T表土_検査_BODY SET ほ区番号 = 'K1', 表土設計 = 15, 表土管理 = 14, 表土検査 = "
         "15.5, "
         "表土差 = 0.5 WHERE カウンタ = 2");
    const QString file = pdf<rptA370>(81, "A370");
    ASSERT_FALSE(file.isEmpty());
    const QString text = squeezed(file);
    for (const char* s : {"表土厚・耕作土厚 検査一覧表", "K1", "15.0 14.0 15.5 +0.5"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

// Each list's text columns hold what their form takes at its widest (the
// plot number's, the station's "No." and seven digits, the explanation's
// and the location's characters): printed, each reads whole and the page
// names none cut. The location's two characters and the station printed
// cut in fields narrower than their columns.
TEST_F(ListReports, TheWidestTextsTheFormsTakePrintWhole)
{
    const struct
    {
        const char* sheet;
        long sysId;
        const char* update;
        std::vector<const char*> printed;
    } cases[] = {
        {"A360", 84,
         "UPDATE T表土_管理_BODY SET 測点 = 'No.1234567', 説明 = '北山左岸護岸基', 位置 = '左端' WHERE 管理番号 = 84 "
         "AND カウンタ = 1",
         {"No.1234567", "北山左岸護岸基", "左端"}},
        {"A370", 85,
         "UPDATE T表土_検査_BODY SET ほ区番号 = '北山地区工', 測点 = 'No.7654321', 説明 = '北山左岸護岸基', 位置 = '右端' "
         "WHERE 管理番号 = 85 AND カウンタ = 1",
         {"北山地区工", "No.7654321", "北山左岸護岸基", "右端"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        const bool inspection = std::string(c.sheet) == "A370";
        ASSERT_EQ(inspection ? modA370::gfCreateSheet(c.sysId, 1, 0, "Y001")
                             : modA360::gfCreateSheet(c.sysId, 1, 0, "Y001"),
                  0);
        exec(c.update);
        std::unique_ptr<landlevel::SketchListReport> r;
        if (inspection)
            r = std::make_unique<rptA370>();
        else
            r = std::make_unique<rptA360>();
        const QString file = writePdf(*r, c.sysId, 1, QStringLiteral("widest") + QString::fromUtf8(c.sheet));
        ASSERT_FALSE(file.isEmpty());
        const QString text = squeezed(file);
        for (const char* s : c.printed)
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
        for (const report::PageFinding& f : report::checkPages(r->pages()))
            EXPECT_NE(f.what, QStringLiteral("is cut to fit its box")) << f.text.toStdString();
    }
}

// Each list's page as printed holds no text on a rule or within half a
// point of one: A370's heading 「位置」, made smaller to its box and centred
// on its line, stood with its first stroke on its column's left rule.
TEST_F(ListReports, EveryTextStandsClearOfTheRules)
{
    ASSERT_EQ(modA360::gfCreateSheet(86, 1, 0, "Y001"), 0);
    ASSERT_EQ(modA370::gfCreateSheet(87, 1, 0, "Y002"), 0);
    rptA360 a360;
    rptA370 a370;
    const std::pair<landlevel::SketchListReport*, long> cases[] = {{&a360, 86}, {&a370, 87}};
    for (const auto& [r, sysId] : cases) {
        SCOPED_TRACE(sysId);
        ASSERT_FALSE(writePdf(*r, sysId, 1, QStringLiteral("clear%1").arg(sysId)).isEmpty());
        for (const report::PageFinding& f : report::checkPages(r->pages()))
            ADD_FAILURE() << f.text.toStdString() << ": " << f.what.toStdString();
    }
}

TEST_F(ListReports, A380PrintsTwentyEightRowsFromTheSubReport)
{
    ASSERT_EQ(modA380::gfCreateSheet(82, 1, 0, "Y003"), 0);
    exec(
        "UPDATE T現況地盤工_BODY SET 測点 = 'No.' || カウンタ, 計画高 = 12.5, 丁張仮 = 0.5, "
        "丁張高 = 13, H = 1.2, 現況地盤高 = 11.8, 切盛 = 0.7 WHERE 管理番号 = 82 AND カウンタ = 1");
    exec("UPDATE T現況地盤工_BODY SET 測点 = 'No.28', 切盛 = -0.3 WHERE カウンタ = 28");
    exec("UPDATE T現況地盤工_BODY SET 測点 = 'No.27', 切盛 = 0 WHERE カウンタ = 27");
    // Three rows missing: the table still has 28 lines, the last ones blank.
    exec("DELETE FROM T現況地盤工_BODY WHERE カウンタ BETWEEN 10 AND 12");
    const QString file = pdf<rptA380>(82, "A380");
    ASSERT_FALSE(file.isEmpty());
    const QString text = squeezed(file);
    for (const char* s : {"ほ区 現況地盤高", "No.1 12.50 0.50 13.00 1.20 11.80 +0.70", "-0.30",
                          "No.27 +0.00", "＊切盛の(－)符号は切土。"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

TEST_F(ListReports, MissingHeadRowProducesNothing)
{
    long status = 0;
    rptA360 r;
    EXPECT_TRUE(writePdf(r, 99, 1, QStringLiteral("none"), &status).isEmpty());
    EXPECT_EQ(status, 1);
    rptA380 r2;
    EXPECT_TRUE(writePdf(r2, 99, 1, QStringLiteral("none2"), &status).isEmpty());
    EXPECT_EQ(status, 1);
}

} // namespace

namespace {

class A350Report : public ReportData
{
};

// Stored values in their formats, the reference texts, the labelled chart
// points; the PDF page matches our own rendering of the page.
TEST_F(A350Report, PrintsStoredValuesReferencesAndTheLabelledChart)
{
    ASSERT_EQ(modA350::gfCreateSheet(83, 1, 0), 0);
    exec("UPDATE T畑整地_HEAD SET 測定者 = '佐藤', ほ区番号 = 'P-3', 表土面平均 = -0.0133333 "
         "WHERE 管理番号 = 83");
    exec("UPDATE T畑整地_BODY SET 管理点 = 'No.' || カウンタ, 表土面設計 = 100.5, "
         "表土面管理 = 100.53, 表土面差 = 0.03 WHERE 管理番号 = 83 AND カウンタ = 1");
    exec("UPDATE T畑整地_BODY SET 表土面差 = -0.04, 表土厚差 = -0.05 WHERE カウンタ = 2");
    rptA350 r;
    const QString file = writePdf(r, 83, 1, QStringLiteral("A350"));
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}).exitCode, 0);
    EXPECT_EQ(pdfPages(file), 1);
    keepForReview(file, QStringLiteral("rptA350.pdf"));
    const QString text = pdfText(file)
                             .simplified()
                             .replace(QChar(0x2011), QLatin1Char('-'))
                             .replace(QChar(0x2212), QLatin1Char('-'));
    for (const char* s : {"畑整地管理表", "佐藤", "P-3", "No.1", "100.50 ", "100.53", "+0.03",
                          "-0.04", "-0.013", "±0.05m", "-5㎝", "0.03"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // The vertical caption "表土面高" stands in one cell over the three
    // surface rows: the rules between them start right of it.
    const QStringList struck = wordsStruckOut(file, r.pages().at(0));
    EXPECT_TRUE(struck.isEmpty()) << struck.join(QLatin1Char('\n')).toStdString();
    int caption = 0;
    for (const auto& w : pdfWords(file))
        caption += w.text == QStringLiteral("土") || w.text == QStringLiteral("面");
    EXPECT_GE(caption, 2);
    expectPagesWhole(r.pages());
    // The lower table's last row (耕土厚's 差引) is closed by a rule under it,
    // drawn across the whole table.
    double lastCaption = 0;
    for (const auto& w : pdfWords(file))
        if (w.text == QStringLiteral("引"))
            lastCaption = std::max(lastCaption, w.box.bottom() * 20 / 15);
    const std::vector<double> rules = horizontalRules(pdfPage1(file), 400 + 600, 400 + 15150);
    ASSERT_FALSE(rules.empty());
    EXPECT_GT(rules.back(), lastCaption);
    EXPECT_LT(rules.back(), lastCaption + 12) << "right under the last row";
    // The chart's labels print in the proportional gothic the layout asks
    // for: the fixed PDF has that font.
    const QByteArray fonts = runTool(QStringLiteral("pdffonts"), {file}).out;
    EXPECT_TRUE(fonts.contains(QByteArray::fromHex("826C8272826F83538356836283 4E"))) // ＭＳＰゴシック
        << fonts.toStdString();
    EXPECT_EQ(r.chart().pointLabel(1, 1), QStringLiteral("0.03"));
    EXPECT_EQ(r.chart().pointLabel(2, 1), QStringLiteral("-0.04"));
    EXPECT_EQ(r.chart().value(1, 2), 0.05);
    EXPECT_FALSE(r.chart().value(3, 1));
}

TEST_F(A350Report, MissingHeadRowProducesNothing)
{
    rptA350 r;
    long status = 0;
    EXPECT_TRUE(writePdf(r, 84, 1, QStringLiteral("none"), &status).isEmpty());
    EXPECT_EQ(status, 1);
}

} // namespace

namespace {

class A090Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        treeRow(91, 9);
        ASSERT_EQ(modA090::gfCreateSheet(91, 1, 0), 0);
    }
};

int reddish(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) < 120 && qBlue(c) < 120 ? 1 : 0;
}

// Both plots, the topsoil and levee blocks from stored values; the charts
// hold the heights above the mean in cm with limit lines where a group has
// data; the printed page shows the limit lines as our rendering does.
TEST_F(A090Report, PrintsBothPlotsChartsTopsoilAndLevee)
{
    exec("UPDATE T整地工_整地 SET 耕区番号 = 'K-1', BMORTPCH = 10, BS = 1.5, IH = 11.5, FS合計 = "
         "2.5, "
         "n_ = 2, FS平均 = 1.25, 仕上高 = 10.25, FS5 = 1.23, FS6 = 1.28, 長辺方向 = 80.45, 短辺方向 = "
         "-37.125 WHERE 管理番号 = 91");
    exec("UPDATE T整地工_基盤整地 SET 測定者 = '田中', FS10 = 1.2 WHERE 管理番号 = 91");
    exec("UPDATE T整地工_表土厚_畦畔工_HEAD SET 設計厚 = 20, 表土厚平均 = 14 WHERE 管理番号 = 91");
    exec("UPDATE T整地工_表土厚_BODY SET 測点 = カウンタ, 表土厚 = 21.5 WHERE カウンタ = 1");
    // Stations typed as words: printed as stored, not as the numbers 13 and 7.
    exec("UPDATE T整地工_表土厚_BODY SET 測点 = '12.5' WHERE カウンタ = 2");
    exec("UPDATE T整地工_表土厚_BODY SET 測点 = '007' WHERE カウンタ = 3");
    exec("UPDATE T整地工_表土厚_BODY SET 測点 = '120.25' WHERE カウンタ = 4");
    exec("UPDATE T整地工_畦畔工_BODY SET 設計値 = 10, 実測値 = 9.5, 差 = -0.5 WHERE カウンタ = 1");
    rptA090 r;
    const QString file = writePdf(r, 91, 1, QStringLiteral("A090"));
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}).exitCode, 0);
    EXPECT_EQ(pdfPages(file), 1);
    keepForReview(file, QStringLiteral("rptA090.pdf"));
    const QString text = pdfText(file).simplified().replace(QChar(0x2011), QLatin1Char('-'));
    for (const char* s :
         {"基 盤 整 地 工 出 来 形 管 理 表", "整 地 工 出 来 形 管 理 表", "K-1", "田中", "11.500",
          "10.250", "1.230", "20.0", "15.0", "14.0", "21.5", "-0.5", "畦畔工管理",
          // The sides print with the three decimals the form shows them with.
          "80.450", "-37.125", "12.5", "007"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // Each plot's sum line reads from its caption to its unit as typed on the
    // layout: the count, the sign and the total; searching finds the
    // summation sign the caption has.
    const auto words = pdfWords(file);
    QStringList sumLines;
    for (const PdfWord& w : words) {
        if (!w.text.startsWith(QChar(0x2211)))
            continue;
        std::vector<PdfWord> line;
        for (const PdfWord& v : words)
            if (std::abs(v.box.center().y() - w.box.center().y()) < 2 && v.box.left() >= w.box.left() - 1 &&
                v.box.left() < w.box.left() + 105)
                line.push_back(v);
        std::sort(line.begin(), line.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
        QString joined;
        for (const PdfWord& v : line)
            joined += v.text;
        sumLines << joined.remove(QLatin1Char(' '));
    }
    sumLines.sort();
    EXPECT_EQ(sumLines, QStringList({QStringLiteral("∑ＦＳ１～2=2.500ｍ"), QStringLiteral("∑ＦＳ１～=ｍ")}))
        << pdfText(file).toStdString();
    // chFS5 is the right plot's first group: FS5 1.230 is 2.0 cm above, FS6 -3.0.
    // The levee's letters stand clear of its dimension lines.
    expectPagesWhole(r.pages());
    // A topsoil station its cell holds only smaller (「120.25」 at 7 pt is 420
    // twips, its cell 400) prints at the smallest size across the cell's
    // whole width, and stands under the row's rule as its neighbours stand:
    // it once stood a point nearer the rule than 「12.5」 beside it.
    {
        const report::TextOp* wide = nullptr;
        const report::TextOp* beside = nullptr;
        for (const report::DrawOp& op : r.pages().at(0).ops)
            if (const auto* t = std::get_if<report::TextOp>(&op)) {
                if (t->text == QStringLiteral("120.25"))
                    wide = t;
                else if (t->text == QStringLiteral("12.5") && std::abs(t->font.size - 7) < 1e-9)
                    beside = t;
            }
        ASSERT_TRUE(wide && beside);
        EXPECT_DOUBLE_EQ(wide->font.size, 6);
        EXPECT_NEAR(report::textInk(*wide).center().y(), report::textInk(*beside).center().y(), 10.0)
            << "its line's middle on its neighbours' within half a point";
        EXPECT_GE(report::textInk(*wide).top(), report::textInk(*beside).top())
            << "no nearer the rule above than its neighbours";
    }
    EXPECT_NEAR(*r.chart(5).value(5, 1), 2.0, 1e-9);
    EXPECT_NEAR(*r.chart(5).value(6, 1), -3.0, 1e-9);
    EXPECT_EQ(r.chart(5).value(1, 2), 5.0);
    EXPECT_FALSE(r.chart(6).value(1, 2)) << "a group without data has no limit lines";
    EXPECT_EQ(r.chart(2).value(1, 3), -5.0) << "the left plot's FS10 gives chFS2 its lines";
    EXPECT_FALSE(r.chart(1).value(1, 2));

    const QImage printed = pdfPage1(file), screen = screenPage1(r.pages());
    ASSERT_EQ(printed.size(), screen.size());
    int redPrinted = 0, redScreen = 0;
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x) {
            redPrinted += reddish(printed.pixel(x, y));
            redScreen += reddish(screen.pixel(x, y));
        }
    EXPECT_GT(redScreen, 100);
    EXPECT_GT(redPrinted, redScreen / 2) << "limit lines missing from the PDF";
}

// A height far off the band is marked at the plot's edge, inside the plot's
// frame as on the other sheets' charts: the triangle and its value never
// stand over the point numbers above the chart or the next chart below.
TEST_F(A090Report, OffScaleMarksStandInsideThePlot)
{
    exec("UPDATE T整地工_整地 SET FS合計 = 2.5, n_ = 2, FS平均 = 1.25, FS1 = 1.23, FS2 = 0.75, FS3 = 1.75 "
         "WHERE 管理番号 = 91");
    rptA090 r;
    const QString file = writePdf(r, 91, 1, QStringLiteral("A090"));
    ASSERT_FALSE(file.isEmpty());
    keepForReview(file, QStringLiteral("rptA090-offscale.pdf"));
    ASSERT_EQ(r.pages().size(), 1u);
    const report::Page& page = r.pages()[0];
    // The plots' frames: the ruled, unfilled rectangles as wide as a chart.
    std::vector<QRectF> frames;
    for (const report::DrawOp& op : page.ops)
        if (const auto* rect = std::get_if<report::RectOp>(&op); rect && rect->pen.visible()
            && (!rect->fill.isValid() || rect->fill.alpha() == 0) && rect->rect.width() > 4000
            && rect->rect.height() < 1200)
            frames.push_back(rect->rect);
    ASSERT_EQ(frames.size(), 8u);
    // The number printed over a plot's point.
    auto numberAt = [&](const QString& n, const QRectF& plot) {
        for (const report::DrawOp& op : page.ops)
            if (const auto* t = std::get_if<report::TextOp>(&op); t && t->text == n
                && t->origin.y() < plot.top() && t->origin.y() > plot.top() - 400
                && t->origin.x() > plot.left() && t->origin.x() < plot.right())
                return report::textInk(*t).center().x();
        return -1.0;
    };
    int marks = 0;
    for (const report::DrawOp& op : page.ops) {
        const auto* poly = std::get_if<report::PolygonOp>(&op);
        if (!poly || !poly->closed || poly->points.size() != 3 || !poly->fill.isValid() || poly->fill.alpha() == 0)
            continue;
        ++marks;
        const QRectF mark = poly->points.boundingRect();
        const auto frame = std::find_if(frames.begin(), frames.end(),
                                        [&](const QRectF& f) { return f.adjusted(-1, -1, 1, 1).contains(mark); });
        ASSERT_NE(frame, frames.end())
            << "a mark at " << mark.x() << "," << mark.y() << " - " << mark.right() << "," << mark.bottom();
        // Its tip on the plot's edge, under the number of its point.
        const QPointF tip = poly->points[0];
        EXPECT_TRUE(std::abs(tip.y() - frame->top()) < 1 || std::abs(tip.y() - frame->bottom()) < 1) << tip.y();
        const QString number = marks == 1 ? QStringLiteral("2") : QStringLiteral("3");
        EXPECT_NEAR(tip.x(), numberAt(number, *frame), 20) << "point " << number.toStdString();
    }
    EXPECT_EQ(marks, 2) << "FS2 above the band, FS3 below it";
    for (const char* value : {"50", "-50"}) {
        const auto t = std::find_if(page.ops.begin(), page.ops.end(), [&](const report::DrawOp& op) {
            const auto* text = std::get_if<report::TextOp>(&op);
            return text && text->text == QLatin1String(value);
        });
        ASSERT_NE(t, page.ops.end()) << value;
        const QRectF ink = report::textInk(std::get<report::TextOp>(*t));
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&](const QRectF& f) { return f.contains(ink); }))
            << value;
    }
}

TEST_F(A090Report, MissingReferenceValueOutputsNothing)
{
    exec("DELETE FROM MT基準値 WHERE 様式番号 = 9 AND 項目 = 'ｃ'");
    rptA090 r;
    long status = 0;
    EXPECT_TRUE(writePdf(r, 91, 1, QStringLiteral("none"), &status).isEmpty());
    EXPECT_EQ(status, 1);
}

} // namespace
