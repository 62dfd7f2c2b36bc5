// The printed length and width sheet A060: halves of 28 lines, the page
// break by line count, signed differences, the unit in the headings, the
// total line re-summed by an independent reader of the data file, and the
// PDF read back by qpdf and pdftotext.

#include "report/ReportControl.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/roadworks/A060/modA060.h"
#include "sheets/roadworks/A060/rptA060.h"
#include "vb/Conversions.h"

#include <QRegularExpression>

using namespace sheettest;

namespace {

// Fills the A060 tables with computed stations, prints the sheet to a PDF and reads the result
// back as text. SetUp creates page 1 of sheet 6 with a measurer and ㎝ as the difference unit,
// stations replaces the body rows, and print writes the PDF, checks it and returns its text.
// Printing also fills the work tables T延長_幅員RW and T延長_幅員W, which two tests read directly. Values
// that a test needs exactly are set by UPDATE after stations, because stations deletes the rows
// that were there.
class A060Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        treeRow(6, 6, 1);
        ASSERT_EQ(modA060::gfCreateSheet(6, 1, 0), 0);
        exec("UPDATE T延長_幅員_HEAD SET 測定者='山田', 差単位='㎝'");
    }
    // n printed stations (カウンタ 1..n) and the entry line n + 1.
    void stations(int n)
    {
        // Clears the body first, so a later call with another n leaves no old rows behind.
        exec("DELETE FROM T延長_幅員_BODY");
        for (int i = 1; i <= n + 1; ++i) {
            // The last row stands for the line still open for entry: no station name and NULL
            // lengths. With n = 0 it is the only row.
            const bool entry = i == n + 1;
            // Lengths are in metres and the difference is stored in centimetres. Station 1 has
            // design 12.51 and measured 12.36, so -15; the i % 7 term moves the differences
            // between -25 and +35, giving both signs.
            const double design = 12.5 + i * 0.01, measured = design - 0.25 + (i % 7) * 0.1;
            exec("INSERT INTO T延長_幅員_BODY (管理番号, ページ番号, カウンタ, 測点, 追加距離, "
                 "延長設計値, 延長管理値, 延長差引, 幅員設計値, 幅員管理値, 幅員差引, 備考) VALUES "
                 "(6, 1, " +
                 std::to_string(i) + ", '" + (entry ? "" : "No." + std::to_string(i)) + "', '" +
                 (i == 1 ? "5" : "") + "', " +
                 (entry ? "NULL" : vb::CStr(design)) + ", " +
                 (entry ? "NULL" : vb::CStr(measured)) + ", " +
                 (entry ? "NULL" : vb::CStr((measured - design) * 100)) +
                 ", 4, 4, 0, '" + (i == 2 ? "O''Hara" : "") + "')");
        }
    }
    // Expects the given page count and a PDF that qpdf accepts. These checks do not stop the test,
    // so the text is returned even after one fails.
    QString print(rptA060& r, const QString& name, int pages)
    {
        const QString pdf = writePdf(r, 6, 1, name);
        EXPECT_FALSE(pdf.isEmpty());
        const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
        EXPECT_EQ(pdfPages(pdf), pages);
        return typedSigns(pdfText(pdf));
    }
};

TEST_F(A060Report, SixtyRowsPrintTwoPagesWithTheTotalOnTheSecond)
{
    stations(60);
    rptA060 r;
    const QString text = print(r, QStringLiteral("A060"), 2);
    keepForReview(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF"),
                  QStringLiteral("rptA060.pdf"));
    // pdftotext ends each page with a form feed, so the split can give an empty piece after the
    // last page; hence at least two and not exactly two.
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    for (const char* s : {"延 長 、幅 員 出 来 形 管 理 表", "山田", "単位：ｍ", "No.1 ", "No.56",
                          "O'Hara", "株式会社ソノハ建設"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(s))) << s << "\n" << pages[0].toStdString();
    // A page holds two halves of 28 lines, so stations 1 to 56 fill the first, and 57 to 60 go to
    // the second with the total.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("No.57")));
    // Under 延長 and under 幅員 alike the sub-heads number ① and ②.
    EXPECT_EQ(pages[0].count(QStringLiteral("①")), 4) << pages[0].toStdString();
    EXPECT_EQ(pages[0].count(QStringLiteral("②")), 4);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("③")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("④")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("No.57")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("No.60")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral(" 合 計")) ||
                pages[1].contains(QStringLiteral("合 計")));
    EXPECT_EQ(r.pages().size(), 2u);
    // The one-character distance prints as typed; the unit stands in the
    // four headings.
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("No\\.1\\s+5\\s"))))
        << pages[0].toStdString();
    // One unit for 延長 and one for 幅員, in each of the two halves.
    EXPECT_GE(pages[0].count(QStringLiteral("㎝")), 4);
}

TEST_F(A060Report, APageWithOnlyTheEntryLinePrintsTheEmptyTotal)
{
    stations(0);
    rptA060 r;
    const QString text = print(r, QStringLiteral("empty"), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("合 計")));
    // The format has three parts, for positive, negative and zero differences.
    EXPECT_EQ(r.control<report::Field>(QStringLiteral("f延長差引1"))->OutputFormat,
              QStringLiteral("+#0;-#0;±0"));
}

TEST_F(A060Report, DifferencesPrintSignedAndRounded)
{
    stations(3);
    // 12.4 prints as +12. In the rows below, 0, 0.2 and -0.4 all round to zero and must print as
    // ±0, without a plus or minus sign of their own.
    exec("UPDATE T延長_幅員_BODY SET 延長差引=12.4, 幅員差引=-3 WHERE カウンタ=1");
    exec("UPDATE T延長_幅員_BODY SET 延長差引=0, 幅員差引=0.2 WHERE カウンタ=2");
    exec("UPDATE T延長_幅員_BODY SET 延長差引=-0.4 WHERE カウンタ=3");
    rptA060 r;
    const QString text = print(r, QStringLiteral("signs"), 1);
    for (const char* s : {"+12", "-3", "±0"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

// An independent reader of the data file re-sums the printed rows and finds
// the stored total; the total printed is the same.
TEST_F(A060Report, APythonReaderAgreesWithTheStoredAndPrintedTotals)
{
    stations(45);
    rptA060 r;
    const QString text = print(r, QStringLiteral("sums"), 1);
    // Python opens the same file from another process, so the program's own connection is closed
    // first and opened again at the end.
    Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
    const QString script = QStringLiteral(R"py(
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
assert db.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
body = db.execute("SELECT 延長設計値, 延長管理値, 延長差引 FROM T延長_幅員_BODY WHERE 管理番号=6 AND ページ番号=1 AND カウンタ < (SELECT MAX(カウンタ) FROM T延長_幅員_BODY WHERE 管理番号=6 AND ページ番号=1)").fetchall()
sums = [sum(r[i] for r in body if r[i] is not None) for i in range(3)]
total = db.execute("SELECT 延長設計値, 延長管理値, 延長差引 FROM T延長_幅員RW WHERE 測点=' 合 計'").fetchone()
for s, t in zip(sums, total):
    assert abs(s - t) < 1e-9, (sums, total)
line = db.execute("SELECT 延長設計値2, 延長管理値2, 延長差引2 FROM T延長_幅員W WHERE 測点2=' 合 計'").fetchone()
assert line == total, (line, total)
d = sums[2]
print("%.2f %.2f %s" % (sums[0], sums[1], "±0" if round(d) == 0 else "%+d" % round(d)))
)py");
    const ToolRun run = runTool(QStringLiteral("python3"), {QStringLiteral("-c"), script,
                                                            QString::fromStdString(file.string())});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
    const QStringList expected = QString::fromUtf8(run.out).trimmed().split(QLatin1Char(' '));
    ASSERT_EQ(expected.size(), 3);
    // Takes the first line holding the total's caption, or an empty string if there is none, in
    // which case the checks below fail.
    const QString totalLine =
        text.split(QLatin1Char('\n')).filter(QStringLiteral("合 計")).value(0);
    for (const QString& v : expected)
        EXPECT_TRUE(totalLine.contains(v)) << v.toStdString() << " in " << totalLine.toStdString();
    ASSERT_EQ(Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, file.string()), 0);
}

TEST_F(A060Report, ASheetWithoutItsHeadOrWithAFailingBuildIsNotPrinted)
{
    stations(5);
    {
        rptA060 r;
        ASSERT_FALSE(writePdf(r, 6, 1, QStringLiteral("first")).isEmpty());
    }
    // The work table as the successful print left it. The nine stations that follow would give
    // other rows, so an unchanged table shows that the failed build left nothing behind.
    const std::string before = rows("SELECT * FROM T延長_幅員W ORDER BY カウンタ");
    stations(9);
    Mod_DBIO::gAdoCon->failStatement(5);
    long status = 0;
    {
        rptA060 r;
        EXPECT_TRUE(writePdf(r, 6, 1, QStringLiteral("fails"), &status).isEmpty());
    }
    // Switched off before the table is read again, so the forced failure cannot hit the test's own
    // queries.
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_NE(status, 0);
    EXPECT_EQ(rows("SELECT * FROM T延長_幅員W ORDER BY カウンタ"), before);
    exec("DELETE FROM T延長_幅員_HEAD");
    rptA060 r;
    EXPECT_TRUE(writePdf(r, 6, 1, QStringLiteral("nohead"), &status).isEmpty());
    EXPECT_EQ(status, 1);
}

} // namespace

// Every number of the printed sheet keeps clear of its box's rules: the
// differences ended on the rule at their box's right side.
TEST_F(A060Report, NumbersKeepClearOfTheirRules)
{
    stations(5);
    // Wide values take the most room in their boxes: -999.9 rounds to -1000, where the generated
    // differences have two digits at most.
    exec("UPDATE T延長_幅員_BODY SET 延長差引=-999.9, 幅員差引=-99.99 WHERE カウンタ=1");
    rptA060 r;
    const QString pdf = print(r, QStringLiteral("A060-rules"), 1);
    keepForReview(QString::fromStdString((dir / "A060-rules.PDF").string()), QStringLiteral("rptA060-rules.pdf"));
    EXPECT_EQ(numbersNearRules(QString::fromStdString((dir / "A060-rules.PDF").string())).join(u'\n'),
              QString());
}
