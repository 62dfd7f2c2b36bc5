// The printed sheet A040 of one layer: values with their formats, charts
// against the limits of each station's classes and layer, the PDF read back
// by qpdf, pdftotext and pdftoppm, and the sheets that cannot be printed.

#include "sheets/family/testing/ReportSupport.h"
#include "chart/Chart.h"
#include "report/PageCheck.h"
#include "report/ReportControl.h"

#include <optional>
#include "sheets/roadbase/A040/modA040.h"
#include "sheets/roadbase/A040/rptA040.h"

using namespace sheettest;

namespace {

class A040Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        for (long eda : {1L, 4L}) {
            exec("INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, "
                 "様式枝番号, ページ番号) VALUES (42, 1, 1, 1, 4, " +
                 std::to_string(eda) + ", 1)");
            ASSERT_EQ(modA040::gfCreateSheet(42, 1, eda), 0);
        }
        // Distinct limits, to tell which record a row was charted against.
        exec("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 上限, 下限, 単位番号, 開始日付) "
             "VALUES (1, 4, '横下層5.6', 0.4, -0.4, 4, '2020/04/01')");
        exec("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 上限, 下限, 単位番号, 開始日付) "
             "VALUES (1, 4, '横以外5.6', 0.3, -0.3, 4, '2020/04/01')");
        exec("UPDATE T下層_表層_上層_BODY SET 測点 = 'No.1', 追加距離 = 20, 中心設計高 = 12.3456, "
             "中心実測高 = 12.3336, 中心値差 = -0.012, 左値差 = -0.3, 右値差 = 0.2, "
             "簡易舗装区 = '通常舗装', 横断_カント区 = '横断勾配', 道路巾区 = '5.6m以上' WHERE "
             "カウンタ = 1");
        exec("UPDATE T下層_表層_上層_BODY SET 測点 = 'No.2', 左値差 = 0.1, 中心値差 = 0.01 WHERE "
             "カウンタ = 2");
    }
};

TEST_F(A040Report, LayerValuesAndChartsAgainstTheStationsLimits)
{
    exec("UPDATE T下層_表層_上層_HEAD SET 測定者 = '佐藤一郎'");
    rptA040 r;
    const QString pdf = writePdf(r, 42, 1, QStringLiteral("工事1_表層"), nullptr, 4);
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA040.pdf"));
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    const QString raw = pdfText(pdf);
    EXPECT_TRUE(raw.contains(QStringLiteral("出 来 形 管 理 表"))) << raw.toStdString();
    QString text = raw;
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x3000));
    for (const char* s : {"（表層）", "測定者：", "佐藤一郎", "No.1", "No.2", "12.346", "12.334",
                          "設計高", "実測％", "ページ", "株式会社ソノハ建設"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("12.3456")));
    // Surface layer, crossfall, wide road: "横以外5.6".
    EXPECT_DOUBLE_EQ(r.chLeft().value(1, 1).value(), -0.3);
    EXPECT_DOUBLE_EQ(r.chLeft().value(1, 2).value(), 0.3);
    EXPECT_DOUBLE_EQ(r.chCenter().value(1, 1).value(), -1.2);
    EXPECT_DOUBLE_EQ(r.chRight().value(1, 1).value(), 0.2);
    // Row 2 has no classes: no points, its values still print.
    EXPECT_FALSE(r.chLeft().value(2, 1));
    EXPECT_FALSE(r.chCenter().value(2, 1));
    EXPECT_LT(reporttest::imageDifference(pdfPage1(pdf), screenPage1(r.pages()), 4), 6.0);
}

// The added distance prints as stored (20, not 20.000: only the value rows
// take three decimals), and a measurer's name that fills its box stays
// clear of "単位：" beside it (twelve characters at 9 points reached 6
// twips into it).
TEST_F(A040Report, AddedDistanceAsStoredAndALongMeasurerBeforeTheUnit)
{
    exec("UPDATE T下層_表層_上層_HEAD SET 測定者 = '北山県道路整備事務所佐藤'");
    exec("UPDATE T下層_表層_上層_BODY SET 追加距離 = 12.5 WHERE カウンタ = 2");
    rptA040 r;
    const QString pdf = writePdf(r, 42, 1, QStringLiteral("工事1_距離"), nullptr, 4);
    ASSERT_FALSE(pdf.isEmpty());
    QString text = pdfText(pdf);
    text.remove(QLatin1Char(' '));
    EXPECT_FALSE(text.contains(QStringLiteral("20.000"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("12.500"))) << text.toStdString();
    QStringList distances;
    std::optional<QRectF> measurer, unit;
    for (const auto& op : r.pages().at(0).ops)
        if (const auto* t = std::get_if<report::TextOp>(&op)) {
            if (t->text == QStringLiteral("20") || t->text == QStringLiteral("12.5"))
                distances << t->text;
            if (t->text.contains(QStringLiteral("佐藤")) || t->cutFrom.contains(QStringLiteral("佐藤")))
                measurer = t->clip.isEmpty() ? report::textInk(*t) : report::textInk(*t).intersected(t->clip);
            if (t->text == QStringLiteral("単位："))
                unit = report::textInk(*t);
        }
    // (The charts' last row number is a "20" too.)
    EXPECT_TRUE(distances.contains(QStringLiteral("20")));
    EXPECT_EQ(distances.count(QStringLiteral("12.5")), 1);
    ASSERT_TRUE(measurer && unit);
    EXPECT_LE(measurer->right(), unit->left()) << "the measurer runs into the unit";
}

TEST_F(A040Report, LowerLayerTakesItsOwnSlopeLimits)
{
    rptA040 r;
    ASSERT_FALSE(writePdf(r, 42, 1, QStringLiteral("下層"), nullptr, 1).isEmpty());
    EXPECT_DOUBLE_EQ(r.chLeft().value(1, 2).value(), 0.4) << "横下層5.6";
    EXPECT_EQ(r.control<report::Label>(QStringLiteral("lblEda"))->Caption,
              QStringLiteral("（下　層）"));
}

TEST_F(A040Report, MissingLimitOrHeadPrintsNothing)
{
    struct Row
    {
        const char* name;
        const char* sql;
        bool message;
    };
    const Row cases[] = {
        {"no_limit", "DELETE FROM MT基準値 WHERE 様式番号 = 4 AND 項目 = '横以外5.6'", true},
        {"no_head", "DELETE FROM T下層_表層_上層_HEAD", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Mod_DBIO::gfBeginTrans(Mod_DBIO::gAdoCon), 0);
        exec(c.sql);
        prompter.clear();
        rptA040 r;
        long status = 0;
        EXPECT_TRUE(writePdf(r, 42, 1, QStringLiteral("x"), &status, 4).isEmpty());
        EXPECT_EQ(status, 1);
        EXPECT_EQ(prompter.questions().size(), c.message ? 1u : 0u);
        Mod_DBIO::gfRollbackTrans(Mod_DBIO::gAdoCon);
    }
}

} // namespace
