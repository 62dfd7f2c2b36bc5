// The printed road and gravel sheet A050: stored values in their formats
// (signed differences with "±0"), rows read by position, road rows without
// gravel rows, blank places for missing rows, and the PDF read back by qpdf,
// pdftotext and pdftoppm.

#include <QRegularExpression>
#include "report/ReportControl.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/roadworks/A050/modA050.h"
#include "sheets/roadworks/A050/rptA050.h"

using namespace sheettest;

namespace {

class A050Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        treeRow(50, 5, 1);
        ASSERT_EQ(modA050::gfCreateSheet(50, 1, 0), 0);
    }
    void row(const char* table, int counter, const std::string& sets)
    {
        exec(std::string("UPDATE ") + table + " SET " + sets +
             " WHERE 管理番号=50 AND ページ番号=1 AND カウンタ=" + std::to_string(counter));
    }
    QString shown(rptA050& r, const char* field)
    {
        return r.control<report::Field>(QString::fromUtf8(field))->displayText();
    }
};

TEST_F(A050Report, PrintsTheStoredValuesInTheirFormats)
{
    exec("UPDATE T道路_敷砂利HEAD SET 測定者='山田', 路線名='O''Hara線', 巾員=5, cdef設計値=1.3");
    row("T道路_敷砂利延長", 1, "延長=120.5, 号型1=100.5, 号型3=20, 敷砂利厚=15, 舗装工型='A型'");
    row("T道路_敷砂利延長", 2, "延長=120.4, 号型1=100.4, 号型3=20, 敷砂利厚=11.9, 道路側溝甲蓋=3");
    row("T道路_敷砂利延長", 3, "延長=-0.1, 号型1=-0.1, 号型3=0, 敷砂利厚=-3.1, 道路側溝甲蓋=-2");
    row("T道路_敷砂利道路工", 1,
        "測定位置1='No.1', 測定位置2='+5', B設計値=5, B実測値=4.97, "
        "B差=-0.03, c実測値=1.234");
    row("T道路_敷砂利敷砂利工", 1, "測定位置1='No.1', b設計値=4, b差=0, 平坪実測値=0.15, 平坪差=0");
    row("T道路_敷砂利目地_BODY", 1, "測定位置1='No.2', 設計値=10, 実測値=10.25, 差=0.25");
    row("T道路_敷砂利目地_BODY", 2, "差=-3.4");
    rptA050 r;
    const QString pdf = writePdf(r, 50, 1, QStringLiteral("A050"));
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA050.pdf"));
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    EXPECT_EQ(pdfPages(pdf), 1);
    // The measurer, the row captions, the length unit and the remarks
    // heading are set in the proportional face, the rest in the fixed one.
    const QString fonts = QString::fromUtf8(runTool(QStringLiteral("pdffonts"), {pdf}).out);
    // The proportional face's composite font carries the proportional encoding.
    EXPECT_TRUE(fonts.contains(QStringLiteral("90msp-RKSJ-H"))) << fonts.toStdString();
    const QString text = pdfText(pdf);
    for (const char* s : {"道 路 工 、 敷 砂 利 工 出 来 形 管 理 表", "山田", "O'Hara線", "A型",
                          "株式会社ソノハ建設", "厚cm", "平積㎡", "甲蓋枚"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // The road table's heads c to f are printed half-width, as g and h are.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("c\\s+d\\s+e\\s+f"))))
        << text.toStdString();
    const struct
    {
        const char* field;
        const char* text;
    } cases[] = {
        {"f延長設計", "120.5"},
        {"f延長実測", "120.4"},
        {"f延長差", "-0.1"},
        {"f号型差3", "±0  "},
        {"f敷砂利設計厚", "15.00"},
        {"f敷砂利差厚", "-3.10"},
        {"f道路側溝実測甲蓋", "3"},
        {"f道路側溝差甲蓋", "-2"},
        {"f巾員", "5.0"},
        {"fcdef設計", "1.30"},
        {"f道路測定位置11", "No.1"},
        {"f道路測定位置12", "+5"},
        {"fB1設計1", "5.00"},
        {"fB1差1", "-0.03"},
        {"fc実測1", "1.23"},
        {"fb2差1", "±0   "},
        {"f平均実測1", "0.15"},
        {"f目地設計1", "10"},
        {"f目地実測1", "10.25"},
        {"f目地差1", "±0"},
        {"f目地差2", "-3"},
        {"fB1設計2", ""},
        {"f目地差6", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(r, c.field), QString::fromUtf8(c.text)) << c.field;
    const QImage page = pdfPage1(pdf);
    EXPECT_FALSE(page.isNull());

    // The design line c to f share reads as one line: from its "設計" to
    // its closing parenthesis no column rule crosses it.
    const std::vector<PdfWord> words = pdfWords(pdf);
    const auto value = std::find_if(words.begin(), words.end(),
                                    [](const PdfWord& w) { return w.text == QStringLiteral("1.30"); });
    ASSERT_NE(value, words.end());
    QRectF line;
    QStringList texts;
    for (const PdfWord& w : words)
        if (std::abs(w.box.center().y() - value->box.center().y()) < 3 &&
            std::abs(w.box.center().x() - value->box.center().x()) < 60) {
            line = line.united(w.box);
            texts << w.text;
        }
    EXPECT_TRUE(texts.contains(QStringLiteral("設計"))) << texts.join(u' ').toStdString();
    EXPECT_TRUE(texts.join(QString()).endsWith(QLatin1Char(')'))) << texts.join(u' ').toStdString();
    const QRectF band(line.topLeft() * 20.0, line.bottomRight() * 20.0);
    const double in = band.height() / 6;
    EXPECT_EQ(report::ruleThrough(r.pages().at(0), band.adjusted(in, in, -in, -in)), QString());
}

// Rows are placed by their position in the result: カウンタ 1, 2, 4 fill
// rows 1 to 3; a road row without its gravel row prints its road columns.
TEST_F(A050Report, RowsArePlacedByPosition)
{
    exec("DELETE FROM T道路_敷砂利道路工 WHERE カウンタ IN (3, 5)");
    exec("DELETE FROM T道路_敷砂利敷砂利工 WHERE カウンタ=2");
    row("T道路_敷砂利道路工", 4, "測定位置1='No.4'");
    row("T道路_敷砂利道路工", 2, "測定位置1='No.2'");
    row("T道路_敷砂利敷砂利工", 4, "測定位置1='S4'");
    row("T道路_敷砂利敷砂利工", 5, "測定位置1='S5'");
    rptA050 r;
    ASSERT_FALSE(writePdf(r, 50, 1, QStringLiteral("rows")).isEmpty());
    EXPECT_EQ(shown(r, "f道路測定位置21"), QStringLiteral("No.2"));
    EXPECT_EQ(shown(r, "f敷砂利測定位置21"), QString()) << "no gravel row 2";
    EXPECT_EQ(shown(r, "f道路測定位置31"), QStringLiteral("No.4"));
    EXPECT_EQ(shown(r, "f敷砂利測定位置31"), QStringLiteral("S4"));
    EXPECT_EQ(shown(r, "f道路測定位置41"), QString());
    EXPECT_EQ(shown(r, "f敷砂利測定位置41"), QString()) << "S5 has no road row and is not printed";
}

TEST_F(A050Report, ASheetWithoutItsHeadIsNotPrinted)
{
    exec("DELETE FROM T道路_敷砂利HEAD");
    rptA050 r;
    long status = 0;
    EXPECT_TRUE(writePdf(r, 50, 1, QStringLiteral("nohead"), &status).isEmpty());
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(prompter.questions().empty());
}

} // namespace

// A number keeps clear of the rules of its box and of the next box's text
// on the printed page: the bearing-capacity difference "+5.00" ended on its
// box's right side and ran into the gravel table's "No.10" beside it.
TEST_F(A050Report, NumbersKeepClearOfTheirRules)
{
    row("T道路_敷砂利道路工", 1, "測定位置1='No.9', 地耐力設計値=100, 地耐力実測値=105, 地耐力差=5");
    row("T道路_敷砂利敷砂利工", 1, "測定位置1='No.10'");
    rptA050 r;
    const QString pdf = writePdf(r, 50, 1, QStringLiteral("A050-rules"));
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA050-rules.pdf"));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("+5.00")));
    EXPECT_EQ(numbersNearRules(pdf).join(u'\n'), QString());
}
