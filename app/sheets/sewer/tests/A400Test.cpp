// The lateral pipe laying sheet A400, which no registry entry creates: its
// three queries and its printed page, run directly on rows put into the
// data file as a fixture, read back by the independent tools.

#include "sheets/family/testing/ReportSupport.h"
#include "report/PageCheck.h"
#include "report/ReportControl.h"
#include "sheets/sewer/A400/modA400.h"
#include "sheets/sewer/A400/rptA400.h"

using namespace sheettest;

namespace {

class A400Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        exec("INSERT INTO T取付管_HEAD (管理番号, 測定者) VALUES (60, 'O''Brien')");
    }
    // BODY row `counter` of page 1 with its manhole number and every number
    // column set to `value` (SQL literal).
    void bodyRow(int counter, const std::string& manhole, const std::string& value)
    {
        std::string cols = "管理番号, ページ番号, カウンタ", vals = "60, 1, " + std::to_string(counter);
        for (const auto& c : modA400::bodyColumns()) {
            cols += ", " + c;
            vals += ", " + (c == "人孔番号" ? "'" + manhole + "'" : value);
        }
        exec("INSERT INTO T取付管_BODY (" + cols + ") VALUES (" + vals + ")");
    }
    void footRow(int counter, const std::string& value)
    {
        std::string cols = "管理番号, ページ番号, カウンタ", vals = "60, 1, " + std::to_string(counter);
        for (const auto& c : modA400::footColumns()) {
            cols += ", " + c;
            vals += ", " + value;
        }
        exec("INSERT INTO T取付管_FOOT (" + cols + ") VALUES (" + vals + ")");
    }
    QString shown(rptA400& r, const QString& name)
    {
        auto* f = r.control<report::Field>(name);
        return f ? f->displayText() : QStringLiteral("<none>");
    }
};

TEST_F(A400Report, QueriesReturnEveryRowInOrder)
{
    // Stored out of order: the queries give カウンタ order.
    for (int c : {3, 1, 2, 7, 5, 4, 6})
        bodyRow(c, "No." + std::to_string(c), std::to_string(c));
    for (int c : {4, 2, 1, 3})
        footRow(c, std::to_string(c * 10));
    const SheetKey key{60, 1, 0};
    EXPECT_EQ(rows("SELECT GROUP_CONCAT(カウンタ) FROM (" +
                   modA400::gfGetSqlBody(key).substr(0, modA400::gfGetSqlBody(key).size() - 1) +
                   ")"),
              "1,2,3,4,5,6,7");
    EXPECT_EQ(rows("SELECT GROUP_CONCAT(カウンタ) FROM (" +
                   modA400::gfGetSqlFoot(key).substr(0, modA400::gfGetSqlFoot(key).size() - 1) +
                   ")"),
              "1,2,3,4");
    EXPECT_EQ(rows(modA400::gfGetSqlHead(key)), "60|O'Brien");
    EXPECT_EQ(modA400::bodyColumns().size(), 42u);
    EXPECT_EQ(modA400::footColumns().size(), 41u);
    EXPECT_EQ(modA400::footColumns().front(), "箇所数合計");
    EXPECT_EQ(modA400::footColumns().back(), "仮復旧体積合計");
    EXPECT_EQ(rows(modA400::gfGetSqlHead({61, 1, 0})), "") << "a sheet without its HEAD row";
    EXPECT_EQ(rows(modA400::gfGetSqlBody({60, 2, 0})), "") << "an empty page is no failure";
}

TEST_F(A400Report, PrintsTheFirstSixRowsAndThreeTotalLines)
{
    for (int c = 1; c <= 7; ++c)
        bodyRow(c, "No." + std::to_string(c), c == 3 ? "NULL" : std::to_string(c) + ".5");
    exec("UPDATE T取付管_BODY SET 距離 = 0, 本管掘幅 = -1.5, 延長距離 = 12 WHERE カウンタ = 2");
    for (int c = 1; c <= 4; ++c)
        footRow(c, std::to_string(c * 100));
    rptA400 r;
    const QString pdf = writePdf(r, 60, 1, QStringLiteral("工事1_取付管布設工"));
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA400.pdf"));
    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);
    const QString raw = pdfText(pdf);
    const QString text = squeeze(typedSigns(raw));
    for (const char* s : {"取付管布設工出来型管理表", "測定者：", "O'Brien", "ページ", "人孔番号",
                          "掘削深", "桝", "A(B-W)/2", "0.55+0.2G", "(ｍ3)", "支管", "直管", "曲管",
                          "○○砕石", "密粒アスコン", "計", "No.1", "No.6", "1.50", "0.00",
                          "-1.50", "12.00", "100.00", "300.00", "株式会社ソノハ建設"})
        EXPECT_TRUE(text.contains(squeeze(QString::fromUtf8(s)))) << s << "\n"
                                                                  << text.toStdString();
    // The units and captions read as the words they stand for.
    for (const char* s : {"桐", "(?)", "()", "支巻", "直巻", "曲巻"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(text.contains(QStringLiteral("No.7"))) << "the seventh row is not printed";
    EXPECT_FALSE(text.contains(QStringLiteral("400.00"))) << "the fourth total line is not printed";
    // The joint column's caption whole inside its column (4472 to 5080
    // twips, the left margin 1020) and above the group rule at 5640 that
    // crosses the column (the heading starts 1440 down the page); nothing on
    // the page cut or covered.
    int captions = 0;
    for (const auto& w : pdfWords(pdf))
        if (w.text == QStringLiteral("ﾏﾝﾎｰﾙ継ぎ手")) {
            ++captions;
            EXPECT_GE(w.box.left(), (4472 + 1020) / 20.0);
            EXPECT_LE(w.box.right(), (5080 + 1020) / 20.0);
            EXPECT_LE(w.box.bottom(), (5640 + 1440) / 20.0);
        }
    EXPECT_EQ(captions, 1);
    // The mean width's formula prints whole at its 6 points, one line
    // between its column's rules (6320 to 6928), as 「0.55+0.2G」 beside it.
    for (const char* formula : {"(0.55+H)/2", "0.55+0.2G"}) {
        std::vector<const report::TextOp*> runs;
        for (const auto& op : r.pages().at(0).ops)
            if (const auto* t = std::get_if<report::TextOp>(&op); t && t->text == QString::fromUtf8(formula))
                runs.push_back(t);
        ASSERT_EQ(runs.size(), 1u) << formula;
        EXPECT_EQ(runs[0]->font.size, 6.0) << formula;
        EXPECT_TRUE(runs[0]->cutFrom.isEmpty()) << formula;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("(0.55+H)/2"))) << text.toStdString();
    expectPagesWhole(r.pages());

    struct Case
    {
        const char* field;
        const char* shown;
    };
    const Case cases[] = {
        {"f人孔番号上1", "No.1"},   {"f人孔番号下1", "No.1"},    {"f人孔番号上6", "No.6"},
        {"f人孔番号下6", "No.6"},   {"f箇所数1", "1.50"},        {"f距離2", "0.00"},
        {"f本管掘幅2", "-1.50"},    {"f延長距離2", "12.00"},     {"f距離3", ""},
        {"f空白1_1", "1.50"},       {"f仮復旧体積6", "6.50"},    {"f箇所数合計1", "100.00"},
        {"f空白1合計_3", "300.00"}, {"f仮復旧体積合計3", "300.00"}, {"f支管本管管種管径4", "4.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(r, QString::fromUtf8(c.field)), QString::fromUtf8(c.shown)) << c.field;
    EXPECT_EQ(shown(r, QStringLiteral("f箇所数7")), QStringLiteral("<none>"));
    EXPECT_EQ(shown(r, QStringLiteral("f人孔番号1")), QStringLiteral("<none>"));
}

TEST_F(A400Report, PagesWithoutRowsAndSheetsWithoutHead)
{
    // No BODY or FOOT rows: the ruled tables with the head data.
    {
        rptA400 r;
        long status = -1;
        const QString pdf = writePdf(r, 60, 1, QStringLiteral("空"), &status);
        EXPECT_EQ(status, 0);
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_EQ(pdfPages(pdf), 1);
        EXPECT_TRUE(squeeze(pdfText(pdf)).contains(QStringLiteral("O'Brien")));
        EXPECT_EQ(shown(r, QStringLiteral("f距離1")), QString());
        EXPECT_EQ(shown(r, QStringLiteral("f距離合計1")), QString());
    }
    // No HEAD row: 1, nothing written.
    {
        rptA400 r;
        long status = -1;
        EXPECT_TRUE(writePdf(r, 61, 1, QStringLiteral("なし"), &status).isEmpty());
        EXPECT_EQ(status, 1);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF")));
    }
    // A failing query returns its error.
    exec("ALTER TABLE T取付管_FOOT RENAME TO T取付管_FOOT_X");
    {
        rptA400 r;
        long status = 0;
        EXPECT_TRUE(writePdf(r, 60, 1, QStringLiteral("失敗"), &status).isEmpty());
        EXPECT_NE(status, 0);
        EXPECT_NE(status, 1);
    }
    exec("ALTER TABLE T取付管_FOOT_X RENAME TO T取付管_FOOT");
    // A mode outside print, preview and PDF runs and outputs nothing.
    {
        rptA400 r;
        Mod_Reports::gPdfFilePath = (dir / "無効").string();
        EXPECT_EQ(r.gfReportOutput(7, 60, 1, 0), 0);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF")));
    }
}

} // namespace
