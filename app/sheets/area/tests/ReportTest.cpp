// The printed area sheets: head values with their signed formats, the
// triangle net in every A200 page header, pages of 15 and 20 lines, and the
// PDFs read back by qpdf, pdftotext and pdftoppm.

#include "report/PageCheck.h"
#include "report/ReportControl.h"
#include "sheets/area/A200/modA200.h"
#include "sheets/area/A200/rptA200.h"
#include "sheets/area/A210/modA210.h"
#include "sheets/area/A210/rptA210.h"
#include "sheets/family/testing/ReportSupport.h"

using namespace sheettest;

namespace {

// Prints both area sheets from rows written straight into the tables with SQL, so the forms take
// no part and a test can set up exactly the values it needs. The fixture creates sheet 200 for
// A200 and sheet 210 for A210, both as page 1, and the tests then change or replace those rows.
// Results are checked at three levels: the drawing operations of the report's pages, the text and
// images taken from the finished PDF, and in one case the text held by a report field. The drawing
// operations and field text are read after the report has run.
class AreaReport : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        treeRow(200, 20, 1);
        treeRow(210, 21, 1);
        ASSERT_EQ(modA200::gfCreateSheet(200, 1, 0), 0);
        ASSERT_EQ(modA210::gfCreateSheet(210, 1, 0), 0);
    }
    // n triangles laid on each other in a strip, then the entry row.
    void triangles(int n)
    {
        // Creating the sheet already left a row in the body table, which would clash with the
        // counters used here.
        exec("DELETE FROM T面積ヘロン_BODY");
        // The recursive query counts i from 1 to n, with i serving as both row counter and printed
        // position. It yields its first row whatever n is, so n must be at least 1. The triangles
        // are all 3-4-5 with area 6, laid with side B on side B of the one before.
        exec("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " +
             std::to_string(n) +
             ") INSERT INTO T面積ヘロン_BODY (管理番号, ページ番号, カウンタ, 控除, 除外, 表示, "
             "位置, 辺a, "
             "辺b, 辺c, 面積, 接辺対, 接辺自, 接点) SELECT 200, 1, i, 0, 0, 0, i, 3, 4, 5, 6, 'B', "
             "'B', "
             "'終点' FROM k");
        // The closing row has its keys and flags but no sides. It takes counter n + 1 and adds
        // nothing to the net: 61 triangles still give 61 * 3 lines.
        exec("INSERT INTO T面積ヘロン_BODY (管理番号, ページ番号, カウンタ, 控除, 除外, 表示) "
             "VALUES "
             "(200, 1, " +
             std::to_string(n + 1) + ", 0, 0, 0)");
    }
    // Lines drawn inside the net's frame on a page.
    static int netLines(const report::Page& page)
    {
        // The frame is given in twips, with the offsets 470 and 880 added to its left and top.
        const QRectF frame(5250 + 470, 825 + 880, 9930, 3660);
        int n = 0;
        for (const auto& op : page.ops)
            if (const auto* l = std::get_if<report::LineOp>(&op))
                n += frame.adjusted(-1, -1, 1, 1).contains(l->from) &&
                     frame.adjusted(-1, -1, 1, 1).contains(l->to);
        return n;
    }
};

TEST_F(AreaReport, HeronSheetPrintsTheNetOnEveryPage)
{
    triangles(61);
    // One triangle is marked as deducted and one as excluded. Both marks must appear in the print,
    // yet both triangles stay in the net, which is why the line count below is the full 61 * 3.
    exec("UPDATE T面積ヘロン_BODY SET 控除=1 WHERE カウンタ=2");
    exec("UPDATE T面積ヘロン_BODY SET 除外=1 WHERE カウンタ=3");
    // The head is filled in by hand: 366 is 61 triangles of 6 each, without regard to the two
    // marks, and the difference of 0 is what prints as ±0.
    exec(
        "UPDATE T面積ヘロン_HEAD SET 区分='法面', 測定者='山田', 設計面積=366, 実測面積=366, 差=0");
    rptA200 r;
    const QString pdf = writePdf(r, 200, 1, QStringLiteral("A200"));
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_EQ(r.pages().size(), 2u) << "61 triangles: 60 on page 1, one on page 2";
    EXPECT_EQ(netLines(r.pages()[0]), 61 * 3);
    EXPECT_EQ(netLines(r.pages()[1]), netLines(r.pages()[0])) << "the whole net again";
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    // Both the PDF text and the expected strings go through squeeze, so the spacing pdftotext puts
    // between pieces of text cannot break a match.
    const QString text = squeeze(typedSigns(pdfText(pdf)));
    for (const char* s : {"面積出来形管理表（ヘロンの公式）", "法面", "山田", "控除", "除外",
                          "366.00", "±0", "ページ", "61"})
        EXPECT_TRUE(text.contains(squeeze(QString::fromUtf8(s)))) << s << "\n"
                                                                  << text.toStdString();
    // What poppler draws of page 1 is what the engine draws; the net's
    // many thin slanted lines are smoothed a little differently.
    const QImage printed = pdfPage1(pdf), screen = screenPage1(r.pages());
    EXPECT_LT(reporttest::imageDifference(printed, screen, 4), 8.0);
}

// The last of a page's 15 lines is ruled where it ends, in each of the
// four blocks: the lowest 16 rules across a block stand one line apart.
TEST_F(AreaReport, HeronSheetClosesItsLastLineWhereItEnds)
{
    triangles(61);
    rptA200 r;
    const QString pdf = writePdf(r, 200, 1, QStringLiteral("A200-rules"));
    ASSERT_FALSE(pdf.isEmpty());
    const QImage page = pdfPage1(pdf);
    const double margin = r.PageSettings.LeftMargin;
    for (int b = 0; b < modA200::Blocks; ++b) {
        SCOPED_TRACE(b);
        // Rules are looked for only within one block's width, starting 100 in from its left edge.
        // For b = 1 that is margin + 4060 to margin + 7920.
        const std::vector<double> rules =
            horizontalRules(page, margin + 100 + b * 3960, margin + 3960 + b * 3960);
        // Fifteen lines need sixteen rules. Fewer would make the subtraction in the loop start
        // wrap around or read before the first rule, so the test stops here instead.
        ASSERT_GE(rules.size(), std::size_t(modA200::LinesPerPage + 1));
        // Starts at the second of the lowest 16 rules and compares each with the one above it,
        // giving 15 gaps. The expected gap is 270 / 15 = 18, give or take 1.
        for (std::size_t i = rules.size() - modA200::LinesPerPage; i < rules.size(); ++i)
            EXPECT_NEAR(rules[i] - rules[i - 1], 270.0 / 15, 1.0) << "rule " << i << " of " << rules.size();
    }
}

// A plot measured as a strip of twelve triangles, each laid on the side it
// shares with the one before: the net prints as the plot's shape, every
// triangle's number readable inside its own triangle. (The identical
// triangles above, each laid on the side its neighbour was laid on, fold
// back onto two places, so their numbers print on two heaps.)
TEST_F(AreaReport, HeronSheetPrintsAStripOfTrianglesReadably)
{
    // Here opposite names the side of the previous triangle and self the side of this one that
    // lies on it, and the two lengths match. Row 2 puts its side A on side B of row 1, both 14.42;
    // row 3 puts its side C on side B of row 2, both 9.114. Own sides A and C alternate from there
    // on, which carries the strip forward instead of folding it back.
    const struct
    {
        double a, b, c, area;
        const char *opposite, *self;
    } rows[] = {{12.004, 14.42, 9.014, 53.93, "", ""},      {14.42, 9.114, 12.007, 54.50, "B", "A"},
                {13.002, 15.58, 9.114, 59.20, "B", "C"},   {15.58, 9.014, 12.004, 53.93, "B", "A"},
                {12.51, 15.532, 9.014, 56.38, "B", "C"},   {15.532, 9.214, 12.52, 57.68, "B", "A"},
                {12.506, 16.16, 9.214, 57.40, "B", "C"},   {16.16, 9.114, 12.51, 56.75, "B", "A"},
                {12.004, 15.287, 9.114, 54.68, "B", "C"},  {15.287, 9.114, 13.003, 59.07, "B", "A"},
                {13.01, 15.761, 9.114, 59.28, "B", "C"},   {15.761, 9.214, 12.007, 55.10, "B", "A"}};
    exec("DELETE FROM T面積ヘロン_BODY");
    int k = 0;
    for (const auto& t : rows) {
        ++k;
        // to_string writes six decimals, enough for side lengths given to three. The first
        // triangle gets an empty attachment point, as it has no neighbour.
        exec("INSERT INTO T面積ヘロン_BODY (管理番号, ページ番号, カウンタ, 控除, 除外, 表示, 位置, "
             "辺a, 辺b, 辺c, 面積, 接辺対, 接辺自, 接点) VALUES (200, 1, " +
             std::to_string(k) + ", 0, 0, 0, '" + std::to_string(k) + "', " + std::to_string(t.a) +
             ", " + std::to_string(t.b) + ", " + std::to_string(t.c) + ", " +
             std::to_string(t.area) + ", '" + t.opposite + "', '" + t.self + "', '" +
             (k > 1 ? "終点" : "") + "')");
    }
    exec("INSERT INTO T面積ヘロン_BODY (管理番号, ページ番号, カウンタ, 控除, 除外, 表示) VALUES "
         "(200, 1, 13, 0, 0, 0)");
    // The measured area is the sum of the twelve areas above, 677.90, and the difference is 677.9
    // - 675 = 2.9.
    exec("UPDATE T面積ヘロン_HEAD SET 区分='法面', 測定者='山田', 工種名称='法面工', "
         "種別名称='植生工', 設計面積=675, 実測面積=677.9, 差=2.9");
    rptA200 r;
    const QString pdf = writePdf(r, 200, 1, QStringLiteral("A200"));
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_EQ(r.pages().size(), 1u);
    // Three lines per triangle even along the strip: a shared side is drawn once for each of the
    // two triangles it belongs to.
    EXPECT_EQ(netLines(r.pages()[0]), 12 * 3);
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    expectPagesWhole(r.pages());
    // Each number once inside the net's frame (in points), none touching
    // another.
    const QRectF frame((5250 + 470) / 20.0, (825 + 880) / 20.0, 9930 / 20.0, 3660 / 20.0);
    std::vector<QRectF> numbers;
    for (int n = 1; n <= 12; ++n) {
        std::vector<QRectF> at;
        // The whole word must equal the number, so 1 does not match 11 or 12, and the frame test
        // leaves out the same numbers printed in the table.
        for (const auto& w : pdfWords(pdf))
            if (w.text == QString::number(n) && frame.contains(w.box))
                at.push_back(w.box);
        ASSERT_EQ(at.size(), 1u) << "triangle " << n;
        // Checks the new number against all those found before it, so by the end every pair of the
        // twelve has been compared.
        for (const QRectF& other : numbers)
            EXPECT_FALSE(other.intersects(at[0])) << "triangle " << n;
        numbers.push_back(at[0]);
    }
    // Side by side along the strip: the numbers run from left to right.
    for (std::size_t i = 1; i < numbers.size(); ++i)
        EXPECT_LT(numbers[i - 1].center().x(), numbers[i].center().x()) << i + 1;
    keepForReview(pdf, QStringLiteral("A200.pdf"));
    // A picture of the page is saved as well, but only when this environment variable names a
    // folder.
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        pdfPage1(pdf).save(QString::fromLocal8Bit(shots) + QStringLiteral("/A200.png"));
}

TEST_F(AreaReport, HeronDifferencesPrintSigned)
{
    const struct
    {
        const char* value;
        QString printed;
    } cases[] = {{"1.25", QStringLiteral("+1.25")},
                 {"-0.5", QStringLiteral("-0.50")},
                 {"0", QStringLiteral("±0  ")},
                 {"NULL", QString()}};
    for (const auto& c : cases) {
        // The value goes into the statement without quotes, so the text NULL becomes a real SQL
        // null, which has to print as nothing at all.
        exec(std::string("UPDATE T面積ヘロン_HEAD SET 差=") + c.value);
        rptA200 r;
        ASSERT_FALSE(writePdf(r, 200, 1, QStringLiteral("A200d")).isEmpty());
        QString shown;
        // Picks the difference out by its place on the page, since a drawing operation carries no
        // field name. Text that starts between 3880 and 4180 down and between 1350 and 3670 across
        // is joined in drawing order. It is not squeezed, so the two blanks after ±0 are part of
        // what is compared.
        for (const auto& op : r.pages().at(0).ops)
            if (const auto* t = std::get_if<report::TextOp>(&op))
                if (t->origin.y() > 3000 + 880 && t->origin.y() < 3300 + 880 &&
                    t->origin.x() > 1350 && t->origin.x() < 3200 + 470)
                    shown += t->text;
        EXPECT_EQ(typedSigns(shown), c.printed) << c.value;
    }
}

TEST_F(AreaReport, AverageWidthSheetPrintsTitleLengthsAndRows)
{
    // The lengths belong together: 98.5 measured plus 1.2 correction prints as 99.70, and against
    // the designed 100 that leaves the -0.3 stored here.
    exec("UPDATE T面積平均法_HEAD SET タイトル名称='舗装工', 実測距離=98.5, 補正距離=1.2, "
         "設計距離=100, "
         "距離差=-0.3, 面積差=0, 設計面積=144, 実測面積=144");
    // The doubled quote is SQL for a single one, so the stored name is 右'端, and the print must
    // show it with its quote intact.
    exec("UPDATE T面積平均法_BODY1 SET 測点1='No.1', 測点2='右''端', 幅員=10");
    exec("INSERT INTO T面積平均法_BODY1 VALUES (210, 1, 2, 1, 0, 'No.2', '', 10, 10, 10, 100)");
    exec("INSERT INTO T面積平均法_BODY1 VALUES (210, 1, 3, 0, 1, 'No.3', '', 5, 10, 10, 50)");
    // A row with nothing but its keys, standing last like the entry row of a sheet in use. The
    // triangle table gets one too.
    exec("INSERT INTO T面積平均法_BODY1 (管理番号, ページ番号, カウンタ) VALUES (210, 1, 4)");
    exec("UPDATE T面積平均法_BODY2 SET 位置=7, 辺a=3, 辺b=4, 辺c=5, 面積=6");
    exec("INSERT INTO T面積平均法_BODY2 (管理番号, ページ番号, カウンタ) VALUES (210, 1, 2)");
    rptA210 r;
    const QString pdf = writePdf(r, 210, 1, QStringLiteral("A210"));
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_EQ(r.pages().size(), 1u);
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    const QString raw = typedSigns(pdfText(pdf));
    // The title is built from the stored name and fixed text. The wide space in it may or may not
    // survive in the extracted text, so either form is accepted.
    EXPECT_TRUE(raw.contains(QStringLiteral("舗装工面積　出来形管理表")) ||
                squeeze(raw).contains(QStringLiteral("舗装工面積出来形管理表")))
        << raw.toStdString();
    const QString text = squeeze(raw);
    for (const char* s : {"99.70", "-0.30", "±0", "控除", "除外", "ﾍﾛﾝ7", "辺a,b,c", "右'端",
                          "3.000", "6.00", "144.00"})
        EXPECT_TRUE(text.contains(squeeze(QString::fromUtf8(s)))) << s << "\n"
                                                                  << text.toStdString();
    keepForReview(pdf, QStringLiteral("A210.pdf"));
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        pdfPage1(pdf).save(QString::fromLocal8Bit(shots) + QStringLiteral("/A210.png"));
}

TEST_F(AreaReport, AverageWidthMeasuredLengthTakesTheCorrection)
{
    // A missing correction counts as zero and leaves 98.50. A missing measured length leaves the
    // field empty, even when there is a correction to add.
    const struct
    {
        const char *measured, *correction;
        QString printed;
    } cases[] = {{"98.5", "1.2", QStringLiteral("99.70")},
                 {"98.5", "NULL", QStringLiteral("98.50")},
                 {"NULL", "1.2", QString()}};
    for (const auto& c : cases) {
        exec(std::string("UPDATE T面積平均法_HEAD SET 実測距離=") + c.measured +
             ", 補正距離=" + c.correction);
        rptA210 r;
        ASSERT_FALSE(writePdf(r, 210, 1, QStringLiteral("A210l")).isEmpty());
        // The field is read after the report has run, because the sum is only there once the
        // record has been printed.
        auto* f = r.control<report::Field>(QStringLiteral("f実測距離"));
        EXPECT_EQ(f->displayText(), c.printed) << c.measured << " " << c.correction;
    }
}

TEST_F(AreaReport, SheetWithoutHeadPrintsNothing)
{
    exec("DELETE FROM T面積ヘロン_HEAD");
    exec("DELETE FROM T面積平均法_HEAD");
    rptA200 a;
    rptA210 b;
    // The heads made by SetUp have just been deleted, so both reports must answer 1 instead of
    // producing pages.
    EXPECT_EQ(a.gfReportOutput(2, 200, 1, 0), 1);
    EXPECT_EQ(b.gfReportOutput(2, 210, 1, 0), 1);
}

} // namespace
