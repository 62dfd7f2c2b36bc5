// The printed pile sheets: A230's two halves of 20 piles a page from the
// work table, signed differences, the sketch drawn into every page header;
// A240's 20 rows a page padded with blank rows, its formats; a missing HEAD
// printing nothing; the PDFs read back by qpdf and pdftotext, and the stored
// values recomputed by an independent reader of the data file.

#include "report/ReportControl.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/river_bridge_pile/A230/modA230.h"
#include "sheets/river_bridge_pile/A230/modA230Check.h"
#include "sheets/river_bridge_pile/A230/rptA230.h"
#include "sheets/river_bridge_pile/A240/modA240.h"
#include "sheets/river_bridge_pile/A240/rptA240.h"
#include "shell/SketchServices.h"

#include <QRegularExpression>
#include <cmath>

using namespace sheettest;

namespace {

// Records where the reports draw the sheet's sketch.
struct CanvasSketches : shell::ISketchServices
{
    long gfDrawMamezuOnCanvas(report::PageCanvas&, long sysId, long, long, long left, long top,
                              long right, long bottom, const std::string& table,
                              const std::string& column) override
    {
        draws.push_back(std::to_string(sysId) + " " + table + "." + column + " " +
                        std::to_string(left) + "," + std::to_string(top) + "," +
                        std::to_string(right) + "," + std::to_string(bottom));
        return 0;
    }
    std::vector<std::string> draws;
};

class PileReport : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        shell::setSketchServices(&sketches);
    }
    void TearDown() override
    {
        shell::setSketchServices(nullptr);
        ReportData::TearDown();
    }
    template <class R> QString print(R& r, long sysId, const QString& name, int pages)
    {
        const QString pdf = writePdf(r, sysId, 1, name);
        EXPECT_FALSE(pdf.isEmpty());
        const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
        EXPECT_EQ(pdfPages(pdf), pages);
        return typedSigns(pdfText(pdf));
    }
    CanvasSketches sketches;
};

// The table of page 1 of a pile sheet's PDF, ruled line by line to its
// last: the lowest `lines` + 1 rules across it stand `pitch` twips apart,
// and none lies below the last line.
void expectLinesRuledToTheEnd(const QString& pdf, double left, double right, double pitch, int lines)
{
    const std::vector<double> rules = horizontalRules(pdfPage1(pdf), left, right);
    ASSERT_GE(rules.size(), std::size_t(lines + 1));
    for (std::size_t i = rules.size() - std::size_t(lines); i < rules.size(); ++i)
        EXPECT_NEAR(rules[i] - rules[i - 1], pitch / 15, 1.0) << "rule " << i << " of " << rules.size();
}

class A230Report : public PileReport
{
protected:
    void SetUp() override
    {
        PileReport::SetUp();
        treeRow(23, 23, 1);
        ASSERT_EQ(modA230::gfCreateSheet(23, 1, 0, "Z000"), 0);
        exec("UPDATE T基礎杭打工_HEAD SET 測定者='山田', 工種名称='橋台工', 種別名称='既製杭', "
             "杭径=600, 杭長=12");
    }
    // n piles as the entry form stores them, then the entry line.
    void piles(int n)
    {
        exec("DELETE FROM T基礎杭打工_BODY");
        for (int i = 1; i <= n; ++i) {
            const int a1 = 10, a2 = 10 - (i % 7), b1 = 0, b2 = (i % 5) - 2;
            const double aSa = a2 - a1, bSa = b2 - b1;
            exec("INSERT INTO T基礎杭打工_BODY VALUES (23, 1, " + std::to_string(i) + ", " +
                 std::to_string(100 + i) + ", " + std::to_string(a1) + ", " + std::to_string(a2) +
                 ", " + std::to_string(int(aSa)) + ", " + std::to_string(b1) + ", " +
                 std::to_string(b2) + ", " + std::to_string(int(bSa)) + ", 100, " +
                 modA230Check::gfCalcHensinRyo(aSa, bSa) + ", '" +
                 modA230Check::gfGetHensinHoukou(aSa, bSa) + "', '')");
        }
        exec("INSERT INTO T基礎杭打工_BODY (管理番号, ページ番号, カウンタ, 偏心方向) VALUES (23, 1, " +
             std::to_string(n + 1) + ", '')");
    }
};

TEST_F(A230Report, FortyOnePilesPrintTwoPages)
{
    piles(41);
    rptA230 r;
    const QString text = print(r, 23, QStringLiteral("A230"), 2);
    keepForReview(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF"),
                  QStringLiteral("rptA230.pdf"));
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    for (const char* s : {"基礎クイ打工　出来形管理表", "打込み位置測定表", "杭配置図", "山田",
                          "橋台工", "既製杭", "600.00", "12.00", "上流,右側へ", "±0",
                          "株式会社ソノハ建設"})
        EXPECT_TRUE(squeeze(pages[0]).contains(squeeze(QString::fromUtf8(s))))
            << s << "\n" << pages[0].toStdString();
    // Piles 1-20 on the left of page 1, 21-40 on its right; 41 on page 2.
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("\\b101\\b.*\\b121\\b"))));
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("\\b120\\b.*\\b140\\b"))));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("141")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("141")));
    // Pile 1: a差 −1, b差 −1; pile 3: a差 −3, b差 +1.
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("\\b103\\s+10\\s+7\\s+-3\\s+0\\s+1\\s+\\+1\\b"))))
        << pages[0].toStdString();
    // The sheet's own sketch on every page at the same place.
    const std::string where = "23 T基礎杭打工_HEAD.豆図1 6376,2144,12896,4128";
    EXPECT_EQ(sketches.draws, (std::vector<std::string>{where, where}));
    EXPECT_EQ(r.control<report::Field>(QStringLiteral("fa差1"))->OutputFormat,
              QStringLiteral("+#0;-#0;±0"));
}

// The last of the 20 lines is ruled where it ends, on both halves.
TEST_F(A230Report, TheLastLineIsClosedWhereItEnds)
{
    piles(25);
    rptA230 r;
    print(r, 23, QStringLiteral("A230-rules"), 1);
    const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
    const double margin = r.PageSettings.LeftMargin;
    for (double left : {250.0, 8050.0}) {
        SCOPED_TRACE(left);
        expectLinesRuledToTheEnd(pdf, margin + left, margin + left + 7350, 290, 20);
    }
}

TEST_F(A230Report, PagesFollowTheNumberOfPiles)
{
    const struct
    {
        int piles, pages;
    } cases[] = {{0, 1}, {1, 1}, {40, 1}, {80, 2}, {81, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piles);
        piles(c.piles);
        rptA230 r;
        print(r, 23, QStringLiteral("n%1").arg(c.piles), c.pages);
        EXPECT_EQ(count("T基礎杭打工W", "1=1"), (c.piles + 39) / 40 * 20);
    }
}

TEST_F(A230Report, AMissingHeadOrAFailingWorkTablePrintsNothing)
{
    piles(3);
    Mod_DBIO::gAdoCon->failStatement(2);
    long status = 0;
    {
        rptA230 r;
        EXPECT_TRUE(writePdf(r, 23, 1, QStringLiteral("fails"), &status).isEmpty());
    }
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_NE(status, 0);
    exec("DELETE FROM T基礎杭打工_HEAD");
    rptA230 r;
    EXPECT_TRUE(writePdf(r, 23, 1, QStringLiteral("nohead"), &status).isEmpty());
    EXPECT_EQ(status, 1);
}

// Counts the detail records the report delivers.
class CountingA240 : public rptA240
{
public:
    void ActiveReport_FetchData(bool& eof) override
    {
        rptA240::ActiveReport_FetchData(eof);
        records += eof ? 0 : 1;
    }
    int records = 0;
};

class A240Report : public PileReport
{
protected:
    void SetUp() override
    {
        PileReport::SetUp();
        treeRow(24, 24, 1);
        ASSERT_EQ(modA240::gfCreateSheet(24, 1, 0, "Z000"), 0);
        exec("UPDATE T基礎杭頭_HEAD SET 測定者='佐藤', 杭径=600, 杭長=12");
    }
    void piles(int n)
    {
        exec("DELETE FROM T基礎杭頭_BODY");
        for (int i = 1; i <= n; ++i)
            exec("INSERT INTO T基礎杭頭_BODY VALUES (24, 1, " + std::to_string(i) + ", 'P" +
                 std::to_string(i) +
                 "', 12.345, 12.35, 0.005, 800, 790, -10, 11545, 11560, 15, 300, 300, 0, 50, 47, "
                 "-3, 5.2, 5.212, 0.012, '" +
                 (i == 2 ? "O''Hara" : "") + "')");
        exec("INSERT INTO T基礎杭頭_BODY (管理番号, ページ番号, カウンタ, 備考) VALUES (24, 1, " +
             std::to_string(n + 1) + ", '')");
    }
};

TEST_F(A240Report, TwentyFivePilesPrintTwoPagesWithFifteenBlankRows)
{
    piles(25);
    CountingA240 r;
    const QString text = print(r, 24, QStringLiteral("A240"), 2);
    keepForReview(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF"),
                  QStringLiteral("rptA240.pdf"));
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    for (const char* s : {"基礎クイ杭頭処理　出来形管理表", "クイ頭処理測定表", "佐藤", "600.00",
                          "12.00", "O'Hara", "+0.005", "-10", "11545", "+15", "±0", "-3",
                          "+0.012", "流水方向", "均し", "コンクリート"})
        EXPECT_TRUE(squeeze(pages[0]).contains(squeeze(QString::fromUtf8(s))))
            << s << "\n" << pages[0].toStdString();
    // The pile head's figure keeps its captions clear of its lines.
    expectPagesWhole(r.pages());
    EXPECT_FALSE(pages[0].contains(QStringLiteral("P21")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("P25")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("P26")));
    // The direction figure: 橋軸直角方向 (ａ＋) along the flow to the right,
    // 橋軸方向 (ｂ＋) downwards, each caption beside its own arrow.
    auto at = [&](const QString& s) {
        for (const auto& op : r.pages().at(0).ops)
            if (const auto* t = std::get_if<report::TextOp>(&op); t && t->text.trimmed().startsWith(s))
                return t->origin;
        ADD_FAILURE() << s.toStdString();
        return QPointF();
    };
    const QPointF across = at(QStringLiteral("橋軸直角方向")), along = at(QStringLiteral("橋軸方向"));
    const QPointF a = at(QStringLiteral("（ａ＋")), b = at(QStringLiteral("（ｂ＋"));
    EXPECT_LT(across.y(), along.y());
    EXPECT_GT(across.x(), along.x());
    EXPECT_LT(a.y(), along.y()) << "ａ＋ goes with the caption across";
    EXPECT_GT(b.y(), along.y()) << "ｂ＋ goes with the caption downwards";
    // 25 records and 15 blank ones: two pages of 20 detail rows.
    EXPECT_EQ(r.records, 40);
    EXPECT_EQ(sketches.draws.size(), 2u);
}

// The last of the 20 lines is ruled where it ends.
TEST_F(A240Report, TheLastLineIsClosedWhereItEnds)
{
    piles(5);
    rptA240 r;
    print(r, 24, QStringLiteral("A240-rules"), 1);
    const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
    const double margin = r.PageSettings.LeftMargin;
    expectLinesRuledToTheEnd(pdf, margin + 300, margin + 15820, 285, 20);
}

TEST_F(A240Report, PagesFollowTheNumberOfPiles)
{
    const struct
    {
        int piles, pages;
    } cases[] = {{0, 1}, {20, 1}, {21, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piles);
        piles(c.piles);
        rptA240 r;
        print(r, 24, QStringLiteral("n%1").arg(c.piles), c.pages);
    }
    exec("DELETE FROM T基礎杭頭_HEAD");
    rptA240 r;
    long status = 0;
    EXPECT_TRUE(writePdf(r, 24, 1, QStringLiteral("nohead"), &status).isEmpty());
    EXPECT_EQ(status, 1);
}

} // namespace
