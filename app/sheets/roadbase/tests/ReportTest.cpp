// The printed sheets A020 and A010: their data steps, their layout filled
// from the data file, and the PDF they write, read back by qpdf and
// pdftotext.

#include "ReportSupport.h"
#include "chart/Chart.h"
#include "report/ReportControl.h"
#include "sheets/roadbase/A010/modA010.h"
#include "sheets/roadbase/A010/rptA010.h"
#include "sheets/roadbase/A020/modA020.h"
#include "sheets/roadbase/A020/rptA020.h"

#include <QFile>

using namespace sheettest;

namespace {

QString squeeze(QString s)
{
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x3000));
    return s;
}

class A020Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        treeRow(30, 2, 2);
        ASSERT_EQ(modA020::gfCreateSheet(30, 2, 0), 0);
    }
    void station(int counter, const std::string& sets)
    {
        exec("UPDATE T路盤工_砂利_BODY SET " + sets +
             " WHERE 管理番号 = 30 AND ページ番号 = 2 AND カウンタ = " + std::to_string(counter));
    }
    QString fieldText(rptA020& r, const QString& name)
    {
        return r.control<report::Field>(name)->displayText();
    }
};

TEST_F(A020Report, PdfShowsTitleStationsAndValuesAndPassesQpdf)
{
    exec("UPDATE T路盤工_砂利_HEAD SET 測定者 = '山田太郎' WHERE 管理番号 = 30");
    station(5, "測点 = 'No.5', 追加距離 = 12.5, 左横断計画高 = 9.94, 左横断実測高 = 9.965, "
               "左横断巾 = 3.0, "
               "左横断設計_ = -2.0, 左横断差 = 0.025, 縦断計画高 = 10.0, 縦断実測高 = 10.012, "
               "縦断差 = 0.012");
    station(6, "測点 = 'No.6', 右横断計画高 = 9.875, 右横断実測高 = 9.9, 右横断差 = 0.025");
    rptA020 r;
    const QString pdf = writePdf(r, 30, 2, QStringLiteral("工事1_路盤工"));
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA020.pdf"));
    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);
    const QString text = squeeze(pdfText(pdf));
    for (const char* s : {"路盤工出来形管理表（砂利道）", "単位：ｍ", "測定者：", "山田太郎",
                          "No.5", "No.6", "12.500", "9.940", "9.965", "3.000", "10.012", "9.875",
                          "横", "縦", "計画高", "実測高", "巾員"})
        EXPECT_TRUE(text.contains(squeeze(QString::fromUtf8(s)))) << s << "\n"
                                                                  << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("-2.000"))) << "the slope is not printed";
    EXPECT_FALSE(text.contains(QStringLiteral("0.025"))) << "differences appear only in the charts";
    // One printed page: the page label counts output pages, not ページ番号.
    EXPECT_EQ(r.control<report::Label>(QStringLiteral("lblPage"))->Caption, QStringLiteral("1"));
    // The chart row of station 5: difference in cm, upper limit, 0, lower limit.
    EXPECT_DOUBLE_EQ(r.chLOdan().value(5, 1).value(), 2.5);
    EXPECT_DOUBLE_EQ(r.chLOdan().value(5, 2).value(), 5.0);
    EXPECT_DOUBLE_EQ(r.chLOdan().value(5, 3).value(), 0.0);
    EXPECT_DOUBLE_EQ(r.chLOdan().value(5, 4).value(), -5.0);
    EXPECT_DOUBLE_EQ(r.chROdan().value(6, 1).value(), 2.5);
    EXPECT_FALSE(r.chJudan().value(6, 1).has_value())
        << "a Null difference leaves the row as designed";
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(A020Report, EmptyPagePrintsEmptyFieldsAndTheFrame)
{
    rptA020 r;
    const QString pdf = writePdf(r, 30, 2, QStringLiteral("空"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(fieldText(r, QStringLiteral("f測定者")), QString());
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(fieldText(r, QStringLiteral("f計画高左%1").arg(i)), QString());
    for (int row = 1; row <= 20; ++row)
        EXPECT_FALSE(r.chJudan().value(row, 1).has_value());
    const QString text = squeeze(pdfText(pdf));
    EXPECT_TRUE(text.contains(QStringLiteral("路盤工出来形管理表（砂利道）")));
    EXPECT_TRUE(text.contains(QStringLiteral("測定者：")));
}

TEST_F(A020Report, DataStepsFailWithTheirStatus)
{
    struct Row
    {
        const char* name;
        std::string setup;
        long sysId;
        long expected;
        size_t messages;
    };
    const Row rows[] = {
        {"missing_tolerance", "DELETE FROM MT基準値 WHERE 様式番号 = 2 AND 項目 = '右横断'", 30, 1,
         1},
        {"missing_head", "DELETE FROM T路盤工_砂利_HEAD", 30, 1, 0},
        {"no_tree_row", "DELETE FROM Tレポートツリー", 30, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(Mod_DBIO::gfBeginTrans(Mod_DBIO::gAdoCon), 0);
        exec(row.setup);
        prompter.clear();
        rptA020 r;
        long status = 0;
        EXPECT_TRUE(writePdf(r, row.sysId, 2, QStringLiteral("x"), &status).isEmpty());
        EXPECT_EQ(status, row.expected);
        ASSERT_EQ(prompter.questions().size(), row.messages);
        if (row.messages) {
            EXPECT_EQ(prompter.last()->title, "DBエラー");
            EXPECT_NE(prompter.last()->text.find("基準値データ取得に失敗しました"),
                      std::string::npos);
        }
        EXPECT_FALSE(QFile::exists(QString::fromStdString((dir / "x.PDF").string())));
        Mod_DBIO::gfRollbackTrans(Mod_DBIO::gAdoCon);
    }
}

TEST_F(A020Report, UnknownModeProducesNothing)
{
    rptA020 r;
    Mod_Reports::gPdfFilePath = (dir / "none").string();
    EXPECT_EQ(r.gfReportOutput(7, 30, 2, 0), 0);
    EXPECT_TRUE(r.pages().empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString((dir / "none.PDF").string())));
}

class A010Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        treeRow(50, 1, 2);
        ASSERT_EQ(modA010::gfCreateSheet(50, 2, 0), 0);
    }
    void line(int counter, const std::string& sets)
    {
        exec("UPDATE T総括表_BODY SET " + sets +
             " WHERE 管理番号 = 50 AND ページ番号 = 2 AND カウンタ = " + std::to_string(counter));
    }
};

TEST_F(A010Report, NewSheetPrintsThirtyBlankLines)
{
    rptA010 r;
    const QString pdf = writePdf(r, 50, 2, QStringLiteral("総括"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    ASSERT_EQ(r.pages().size(), 1u);
    const QString text = squeeze(pdfText(pdf));
    for (const char* s : {"総括表", "工事名", "工事場所", "内容", "県道改良工事", "北区一丁目",
                          "株式会社ソノハ建設", "(ソノハ県監修Ver6.2)", "ページ2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

TEST_F(A010Report, ValuesPrintWithTheirFormatsAndTheShownDifference)
{
    line(1, "工種 = '路盤工', 種別 = '下層路盤', 単位 = 'ｍ', 設計 = 1234.56, 管理 = 1250.0, 差 = "
            "15.44, 備考 = '良'");
    line(2, "工種 = '舗装工', 設計 = 12.5, 管理 = 12.0");
    line(3, "工種 = '側溝工', 設計 = 8.0, 管理 = 8.0");
    // A difference stored for earlier values is not what the two values give.
    line(4, "工種 = '区画線', 設計 = 100.0, 差 = 3.0");
    rptA010 r;
    const QString pdf = writePdf(r, 50, 2, QStringLiteral("総括"));
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA010.pdf"));
    // The font fixer's faces map the minus sign to a non-breaking hyphen.
    const QString text = pdfText(pdf).replace(QChar(0x2011), QLatin1Char('-'));
    for (const char* s : {"1,234.6", "1,250.0", "+15.4", "-0.5", "±0", "下層路盤"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("+3.0"))) << "stale difference printed";
}

TEST_F(A010Report, LongJobNamesBreakAfterThirtyCharacters)
{
    const std::string name45 = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十ＡＢＣ"
                               "ＤＥＦＧＨＩＪＫＬＭＮＯ";
    exec("UPDATE T工事 SET 工事名称 = '" + name45 + "', 工事箇所 = '" + name45 +
         "ＰＱＲＳＴＵＶＷＸＹＺ０１２３４５６７８９" + "'");
    rptA010 r;
    ASSERT_FALSE(writePdf(r, 50, 2, QStringLiteral("長い")).isEmpty());
    EXPECT_EQ(r.control<report::Field>(QStringLiteral("f工事名1"))->displayText().size(), 30);
    EXPECT_EQ(r.control<report::Field>(QStringLiteral("f工事名2"))->displayText(),
              QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ"));
    // 70 characters: the last 10 are not printed.
    EXPECT_EQ(r.control<report::Field>(QStringLiteral("f工事場所2"))->displayText(),
              QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ０１２３"));
}

TEST_F(A010Report, SheetWithoutTreeRowOrBodyCannotBePrinted)
{
    {
        ASSERT_EQ(modA010::gfDeletePage(50, 2, 0), 0);
        rptA010 r;
        long status = 0;
        EXPECT_TRUE(writePdf(r, 50, 2, QStringLiteral("a"), &status).isEmpty());
        EXPECT_NE(status, 0);
    }
    exec("DELETE FROM Tレポートツリー");
    ASSERT_EQ(modA010::gfAddPage(50, 2, 0), 0);
    rptA010 r;
    long status = 0;
    EXPECT_TRUE(writePdf(r, 50, 2, QStringLiteral("b"), &status).isEmpty());
    EXPECT_NE(status, 0);
    EXPECT_TRUE(prompter.questions().empty());
}

} // namespace
