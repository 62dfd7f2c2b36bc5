// The printed sheet A250: its page filled from the data file (head, manhole,
// ground and pipe-bottom tables, both charts with their limit lines), the
// PDF read back by qpdf, pdftotext and pdftoppm, and the sheets that print
// nothing.

#include "report/testing/PrintedText.h"
#include <ranges>
#include "sheets/family/testing/ReportSupport.h"
#include "chart/Chart.h"
#include "report/ReportControl.h"
#include "sheets/sewer/A250/modA250.h"
#include "sheets/sewer/A250/rptA250.h"

using namespace sheettest;

namespace {

// Drops half-width and full-width spaces, so a search does not hang on the gaps the extraction
// puts between characters. The expected strings must go through it too, since some of them hold
// spaces of their own.
QString squeeze(QString s)
{
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x3000));
    // The extraction reads the hyphen-minus of the fixed fonts as U+2011.
    s.replace(QChar(0x2011), QLatin1Char('-'));
    return s;
}

// Each test starts from a freshly created page 1 of sheet 90. A fatal failure in SetUp keeps the
// test body from running, so no test works on a sheet that was not created.
class A250Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        treeRow(90, 25, 1);
        ASSERT_EQ(modA250::gfCreateSheet(90, 1, 0), 0);
    }
    // Updates a row that the sheet's creation has already made; a counter without a row changes
    // nothing and raises no error. `sets` goes into the SQL as it stands, so text values bring
    // their own quotes.
    void body(const char* table, int counter, const std::string& sets)
    {
        exec(std::string("UPDATE ") + table + " SET " + sets +
             " WHERE 管理番号 = 90 AND ページ番号 = 1 AND カウンタ = " + std::to_string(counter));
    }
    QString fieldText(rptA250& r, const QString& name)
    {
        // The control is used without a null test, so `name` must be a field that the layout
        // really has.
        return r.control<report::Field>(name)->displayText();
    }
};

TEST_F(A250Report, PdfShowsTheTablesAndChartsAndMatchesTheScreen)
{
    // The doubled quote is SQL's way to write one quote; the page must show O'Brien.
    exec("UPDATE T管渠_HEAD SET 内径 = 250, 管 = 'VU管', 測定者 = 'O''Brien', タイトル名称 = "
         "'汚水管渠', 地盤上限 = 2, 地盤下限 = -2, 管底上限 = 2, 管底下限 = -2");
    // Manhole 1 gets a length of 99 on purpose: the page must leave it out, which the search for
    // "99.00" further down proves.
    body("T管渠_BODY1", 1, "人孔番号 = 'No.1', 人孔_設計長 = 99, 地盤_設計高 = 12.34, 地盤_実測高 = "
                          "12.361, 地盤_差 = 21");
    body("T管渠_BODY1", 2, "人孔番号 = 'No.2', 人孔_設計長 = 25, 人孔_実測長 = 25.03, 人孔_差 = 3, "
                          "地盤_差 = 0");
    body("T管渠_BODY2", 1, "管底_設計高 = 10, 管底_実測高 = 10.02, 管底_差 = 20");
    // Row 2 has a difference but no heights. Its chart point must still be there, so the chart is
    // checked for -20 at row 2.
    body("T管渠_BODY2", 2, "管底_差 = -20");
    body("T管渠_BODY2", 14, "管底_設計高 = 9.5, 管底_実測高 = 9.49, 管底_差 = -10");
    rptA250 r;
    const QString pdf = writePdf(r, 90, 1, QStringLiteral("工事1_管渠工"));
    // The rest of the test reads this file, so an empty path has to end the test here.
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA250.pdf"));
    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);
    const QString raw = pdfText(pdf);
    EXPECT_TRUE(raw.contains(QStringLiteral("出来形管理表 (通常管理)"))) << raw.toStdString();
    const QString text = squeeze(raw);
    for (const char* s : {"汚水管渠", "250mm", "VU管", "O'Brien", "No.1", "No.2", "25.00",
                          "25.03", "+3cm", "12.340", "12.361", "+21mm", "±0mm", "10.000",
                          "+20mm", "-20mm", "9.490", "-10mm", "下流", "上流",
                          "ページ", "株式会社ソノハ建設", "(ソノハ県監修Ver6.2)", "仮ＢＭ（№"})
        EXPECT_TRUE(text.contains(squeeze(QString::fromUtf8(s)))) << s << "\n"
                                                                  << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("99.00"))) << "manhole 1 has no distance";
    // Both charts: the differences with the ±20 lines where a value is.
    EXPECT_EQ(r.chZiban().value(1, 1), 21.0);
    // Column 1 of the chart is the difference, columns 2 and 3 the limits. Row 3 has no
    // difference, so its limit is missing as well.
    EXPECT_EQ(r.chZiban().value(1, 2), 20.0);
    EXPECT_EQ(r.chZiban().value(1, 3), -20.0);
    EXPECT_EQ(r.chZiban().value(3, 2), std::nullopt);
    EXPECT_EQ(r.chKantei().value(14, 1), -10.0);
    EXPECT_EQ(r.chKantei().value(2, 1), -20.0);

    // Every chart point stands on the centre line of its table column, and
    // the seal mark ends the measurer line on the paper.
    std::vector<double> columnLines;
    // A line is vertical when both its ends have the same x; these are the candidates for a
    // column's centre line.
    for (const auto& op : r.pages().at(0).ops)
        if (const auto* l = std::get_if<report::LineOp>(&op); l && l->from.x() == l->to.x())
            columnLines.push_back(l->from.x());
    int points = 0;
    // Filled ellipses are taken for chart points. For each, the distance to the nearest vertical
    // line is measured, and 40 twips or more fails.
    for (const auto& op : r.pages().at(0).ops)
        if (const auto* e = std::get_if<report::RectOp>(&op); e && e->ellipse && e->fill.isValid()) {
            ++points;
            const double x = e->rect.center().x();
            const double off = std::ranges::min(columnLines | std::views::transform([x](double c) {
                                                    return std::abs(c - x);
                                                }));
            EXPECT_LT(off, 40.0) << "a point " << off << " twips beside its column's line";
        }
    // Without this count the loop would pass on a page with no points. The data stores five
    // differences, two for the ground and three for the pipe bottom.
    EXPECT_GE(points, 4);
    const reporttest::PrintedText seal = reporttest::printedText(r.pages(), pdf, 1, QStringLiteral("印"));
    ASSERT_TRUE(seal.found);
    EXPECT_EQ(seal.finding, QString());
    EXPECT_GT(seal.paperInk, 0.05);

    // What poppler draws of page 1 is what the engine draws.
    const QImage printed = pdfPage1(pdf), screen = screenPage1(r.pages());
    keepForReview(pdf, QStringLiteral("A250.pdf"));
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        printed.save(QString::fromLocal8Bit(shots) + QStringLiteral("/A250.png"));
    EXPECT_LT(reporttest::imageDifference(printed, screen, 4), 6.0);

    // Page 1 as the PDF reader draws it (the ±20 lines included) matches the
    // reviewed page.
    const QString golden = QStringLiteral(VELKAN_TEST_DATA "/golden/A250_page1.png");
    // With this variable set, the image just printed becomes the golden file and is then compared
    // with itself, so such a run says nothing about the page; the new image has to be looked at.
    if (qEnvironmentVariableIsSet("VELKAN_UPDATE_GOLDEN"))
        printed.save(golden);
    const QImage reviewed(golden);
    ASSERT_FALSE(reviewed.isNull()) << golden.toStdString();
    EXPECT_LT(
        reporttest::imageDifference(printed, reviewed.convertToFormat(QImage::Format_RGB32), 4),
        6.0);
}

TEST_F(A250Report, ExtraRowsAreNotPrintedAndNullsPrintEmpty)
{
    // Row 8 lies past the seven manhole slots. Its text must neither appear on the page nor slip
    // into slot 7.
    exec("INSERT INTO T管渠_BODY1 (管理番号, ページ番号, カウンタ, 人孔番号) VALUES (90, 1, 8, "
         "'No.99')");
    // A stored 0 prints as "0.000", while row 4, left Null, must print empty.
    body("T管渠_BODY1", 3, "地盤_設計高 = 0");
    rptA250 r;
    ASSERT_FALSE(writePdf(r, 90, 1, QStringLiteral("行")).isEmpty());
    EXPECT_EQ(fieldText(r, QStringLiteral("f地盤_設計高3")), QStringLiteral("0.000"));
    EXPECT_EQ(fieldText(r, QStringLiteral("f地盤_設計高4")), QString());
    EXPECT_EQ(fieldText(r, QStringLiteral("f人孔番号7")), QString());
    for (const auto& op : r.pages().at(0).ops)
        if (const auto* t = std::get_if<report::TextOp>(&op))
            EXPECT_NE(t->text, QStringLiteral("No.99"));
    EXPECT_EQ(r.chZiban().value(1, 1), std::nullopt) << "no difference, no point";
}

TEST_F(A250Report, SheetsWithoutRowsPrintNothingOrTheEmptyPage)
{
    struct Case
    {
        const char* name;
        const char* remove;
        long status;
        bool output;
    };
    const Case cases[] = {
        {"no HEAD row", "DELETE FROM T管渠_HEAD", 0, false},
        {"no BODY rows", "DELETE FROM T管渠_BODY1", 0, true},
    };
    // The cases share one data file: each removes rows, prints, and then has the sheet deleted and
    // created again, so the next case starts from a full one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(c.remove);
        rptA250 r;
        // Starts at -1 so that a status never written cannot pass for the expected 0.
        long status = -1;
        const QString pdf = writePdf(r, 90, 1, QString::fromUtf8(c.name), &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(QFile::exists(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF")),
                  c.output);
        ASSERT_EQ(modA250::gfDeleteSheet(90, 1, 0), 0);
        ASSERT_EQ(modA250::gfCreateSheet(90, 1, 0), 0);
    }
    // A query that fails returns its error and writes nothing.
    exec("ALTER TABLE T管渠_BODY2 RENAME TO T管渠_BODY2_X");
    rptA250 r;
    // Starts at 0, the reverse of the cases above, so only an error really reported satisfies the
    // check.
    long status = 0;
    EXPECT_TRUE(writePdf(r, 90, 1, QStringLiteral("失敗"), &status).isEmpty());
    EXPECT_NE(status, 0);
    exec("ALTER TABLE T管渠_BODY2_X RENAME TO T管渠_BODY2");
}

} // namespace
