// The printed sheet A030: its layout filled from the data file (thickness
// table and chart, the two sub-reports, proof rolling, the means' limits in
// the footer), the PDF read back by qpdf, pdftotext and pdftoppm, and the
// data steps that refuse to print.

#include "sheets/family/testing/ReportSupport.h"
#include "chart/Chart.h"
#include "report/ReportControl.h"
#include "sheets/roadbase/A030/modA030.h"
#include "sheets/roadbase/A030/rptA030.h"

using namespace sheettest;

namespace {

class A030Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        treeRow(31, 3, 1);
        ASSERT_EQ(modA030::gfCreateSheet(31, 1, 2), 0);
        exec("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 下限, 単位番号, 中小規模区分, "
             "開始日付) VALUES (1, 3, '下層舗装', -1.5, 2, 1, '2020/04/01')");
    }
    void row(const char* table, int counter, const std::string& sets)
    {
        exec(std::string("UPDATE ") + table + " SET " + sets +
             " WHERE 管理番号 = 31 AND ページ番号 = 1 AND カウンタ = " + std::to_string(counter));
    }
    QString fieldText(rptA030& r, const QString& name)
    {
        return r.control<report::Field>(name)->displayText();
    }
    // Every text the sub-report drew on page 1.
    QStringList pageTexts(const rptA030& r)
    {
        QStringList out;
        for (const auto& op : r.pages().at(0).ops)
            if (const auto* t = std::get_if<report::TextOp>(&op))
                out << t->text;
        return out;
    }
};

TEST_F(A030Report, PdfShowsTheLayerTablesAndFooterAndMatchesTheScreen)
{
    exec("UPDATE T路盤工_舗装_HEAD SET 測定者 = '山田太郎', 設計厚 = 15, ブルーフローリング = 1 "
         "WHERE 管理番号 = 31");
    row("T路盤工_舗装_BODY1", 1, "測点 = 'No.1', 追加距離 = 20, 抜取個所 = '右', 実測厚 = 13.5");
    row("T路盤工_舗装_BODY1", 2, "測点 = 'No.2', 抜取個所 = '左', 実測厚 = 13.4");
    row("T路盤工_舗装_BODY1", 12, "測点 = 'No.12', 実測厚 = 12.34");
    row("T路盤工_舗装_BODY2", 1, "管理項目 = '粒度調整', 土場名 = 'O''Hara', 最大乾燥密度 = 2.15");
    row("T路盤工_舗装_BODY2", 2, "管理項目 = '再生 RC-40', 修正CBR = 80");
    row("T路盤工_舗装_BODY3", 1, "測点 = 'No.1', 基準密度 = 2.15, 現場乾燥密度 = 2.064, "
                                 "締め固度 = 96.00000000000001");
    rptA030 r;
    const QString pdf = writePdf(r, 31, 1, QStringLiteral("工事1_路盤工_下層"), nullptr, 2);
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA030.pdf"));
    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);
    const QString raw = pdfText(pdf);
    EXPECT_TRUE(raw.contains(QStringLiteral("路 盤 工 出 来 形 管 理 表"))) << raw.toStdString();
    // Text extraction turns the full-width blank into a word break; the
    // reading order keeps the caption whole.
    const QString reading = QString::fromUtf8(
        runTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                 QStringLiteral("-")})
            .out);
    EXPECT_TRUE(QString(reading).replace(QChar(0x3000), QLatin1Char(' '))
                    .contains(QStringLiteral("（下 層）")))
        << reading.toStdString();
    const QString text = squeeze(raw);
    for (const char* s : {"測定者：", "山田太郎", "No.1", "No.12", "13.5", "13.4", "12.3", "粒度調整",
                          "O'Hara", "2.150", "再生RC", "80", "2.064", "96.0", "路盤材料試験",
                          "締め固度(%)", "不実旋", "ページ", "株式会社ソノハ建設"})
        EXPECT_TRUE(text.contains(squeeze(QString::fromUtf8(s)))) << s << "\n"
                                                                  << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("12.34"))) << "a thickness prints with one decimal";
    EXPECT_FALSE(text.contains(QStringLiteral("96.00000"))) << "no binary noise";
    // Proof rolling not done: the mark around "不実旋" only.
    EXPECT_FALSE(r.control<report::Shape>(QStringLiteral("shpBlue1"))->Visible);
    EXPECT_TRUE(r.control<report::Shape>(QStringLiteral("shpBlue2"))->Visible);
    // The chart: measured, design and design + lower limit for rows with a thickness.
    EXPECT_DOUBLE_EQ(r.chSekei().value(2, 1).value(), 13.4);
    EXPECT_DOUBLE_EQ(r.chSekei().value(2, 2).value(), 15.0);
    EXPECT_DOUBLE_EQ(r.chSekei().value(2, 3).value(), 13.5);
    EXPECT_FALSE(r.chSekei().value(3, 1));
    EXPECT_EQ(fieldText(r, QStringLiteral("f舗装10")), QStringLiteral("-1.5"));
    EXPECT_EQ(fieldText(r, QStringLiteral("f単位10")), QString::fromUtf8("㎝"));

    // What poppler draws of page 1 is what the engine draws.
    const QImage printed = pdfPage1(pdf), screen = screenPage1(r.pages());
    EXPECT_LT(reporttest::imageDifference(printed, screen, 4), 6.0);
}

TEST_F(A030Report, SubReportsPrintFixedRowCounts)
{
    for (int c = 1; c <= 4; ++c)
        row("T路盤工_舗装_BODY2", c, "管理項目 = '試験" + std::to_string(c) + "'");
    // A fifth test row of the page is never printed.
    exec("INSERT INTO T路盤工_舗装_BODY2 (管理番号, ページ番号, カウンタ, 管理項目) VALUES (31, 1, "
         "5, '試験5')");
    rptA030 r;
    ASSERT_FALSE(writePdf(r, 31, 1, QStringLiteral("行"), nullptr, 2).isEmpty());
    const QStringList texts = pageTexts(r);
    for (int c = 1; c <= 4; ++c)
        EXPECT_TRUE(texts.contains(QStringLiteral("試験%1").arg(c))) << c;
    EXPECT_FALSE(texts.contains(QStringLiteral("試験5")));
    // Nine density lines: the count column shows 1 to 9, nothing more.
    for (int c = 1; c <= 9; ++c)
        EXPECT_TRUE(texts.contains(QString::number(c))) << c;
}

TEST_F(A030Report, DataStepsFailWithTheirStatus)
{
    struct Row
    {
        const char* name;
        std::string setup;
        long expected;
        bool message;
    };
    const Row rows_[] = {
        // A failed limit load no longer prints an empty sheet with status 0.
        {"missing_tolerance", "DELETE FROM MT基準値 WHERE 様式番号 = 3 AND 項目 = '下層舗装6'", 1,
         true},
        {"missing_head", "DELETE FROM T路盤工_舗装_HEAD", 1, false},
    };
    for (const auto& c : rows_) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Mod_DBIO::gfBeginTrans(Mod_DBIO::gAdoCon), 0);
        exec(c.setup);
        prompter.clear();
        rptA030 r;
        long status = 0;
        EXPECT_TRUE(writePdf(r, 31, 1, QStringLiteral("x"), &status, 2).isEmpty());
        EXPECT_EQ(status, c.expected);
        EXPECT_TRUE(r.pages().empty()) << "nothing was run";
        ASSERT_EQ(prompter.questions().size(), c.message ? 1u : 0u);
        if (c.message)
            EXPECT_NE(prompter.last()->text.find("基準値データ取得に失敗しました"),
                      std::string::npos);
        Mod_DBIO::gfRollbackTrans(Mod_DBIO::gAdoCon);
    }
}

TEST_F(A030Report, ReplacementCourseLeavesAMissingMeanEmpty)
{
    exec("UPDATE Tレポートツリー SET 様式枝番号 = 1 WHERE 管理番号 = 31");
    exec("DELETE FROM MT基準値 WHERE 様式番号 = 3 AND 項目 = '置換舗装6'");
    rptA030 r;
    long status = -1;
    ASSERT_FALSE(writePdf(r, 31, 1, QStringLiteral("置換"), &status, 1).isEmpty());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(r.control<report::Label>(QStringLiteral("lblEda"))->Caption,
              QStringLiteral("（置　換）"));
    EXPECT_EQ(fieldText(r, QStringLiteral("f舗装6")), QString());
    EXPECT_FALSE(fieldText(r, QStringLiteral("f舗装3")).isEmpty());
    EXPECT_TRUE(r.control<report::Shape>(QStringLiteral("shpBlue1"))->Visible)
        << "proof rolling done at creation";
}

} // namespace

// The measured thicknesses of the lower course keep clear of their column's
// rule: the last digit of 15.0 stood under it.
TEST_F(A030Report, NumbersKeepClearOfTheirRules)
{
    exec("UPDATE T路盤工_舗装_HEAD SET 設計厚 = 15 WHERE 管理番号 = 31");
    for (int i = 1; i <= 20; ++i)
        row("T路盤工_舗装_BODY1", i, "測点 = 'No." + std::to_string(i) + "', 実測厚 = " + (i % 2 ? "15" : "99.9"));
    row("T路盤工_舗装_BODY3", 1, "測点 = 'No.1', 基準密度 = 2.15, 現場乾燥密度 = 2.064, 締め固度 = 96");
    rptA030 r;
    const QString pdf = writePdf(r, 31, 1, QStringLiteral("A030-rules"), nullptr, 2);
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA030-rules.pdf"));
    EXPECT_EQ(numbersNearRules(pdf).join(u'\n'), QString());
}
