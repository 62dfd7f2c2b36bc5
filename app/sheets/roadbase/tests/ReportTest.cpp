// The printed sheets A020 and A010: their data steps, their layout filled
// from the data file, and the PDF they write, read back by qpdf and
// pdftotext.

#include "sheets/family/testing/ReportSupport.h"
#include "chart/Chart.h"
#include "report/PagePainter.h"
#include "report/ReportControl.h"
#include "report/TextLayout.h"
#include "sheets/roadbase/A010/modA010.h"
#include "sheets/roadbase/A010/rptA010.h"
#include "sheets/roadbase/A020/modA020.h"
#include "sheets/roadbase/A020/rptA020.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace sheettest;

namespace {

int dark(const QImage& img, const QRect& r)
{
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

// Every ASCII blank of the page's level texts must stay as empty in the
// printed PDF (fonts fixed, drawn by an independent viewer) as on screen:
// the middle of each blank's cell, in pixels of 96 dots per inch.
void expectBlanksStayBlank(const report::Page& page, const QImage& printed, const QImage& screen)
{
    int blanks = 0;
    for (const auto& drawOp : page.ops) {
        const auto* op = std::get_if<report::TextOp>(&drawOp);
        if (!op || op->angle != 0.0)
            continue;
        const double em = op->font.size * report::kTwipsPerPoint;
        for (int i = 0; i < op->text.size(); ++i) {
            if (op->text.at(i) != QLatin1Char(' '))
                continue;
            ++blanks;
            const double x = op->origin.x() + report::textWidth(op->text.left(i), op->font);
            const double w = report::textWidth(QStringLiteral(" "), op->font);
            const QRect cell = QRectF(QPointF(x + 0.25 * w, op->origin.y() - 0.7 * em) / 15.0,
                                      QPointF(x + 0.75 * w, op->origin.y()) / 15.0)
                                   .toAlignedRect();
            EXPECT_LE(dark(printed, cell), dark(screen, cell) + 1)
                << "blank " << i << " of \"" << op->text.toStdString() << "\"";
        }
    }
    EXPECT_GT(blanks, 0);
}

// Pixels of a colour class: the red of the limit lines, the blue of the
// differences.
bool reddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 120 && qBlue(c) < 120; }
bool bluish(QRgb c) { return qBlue(c) > 120 && qRed(c) < 100 && qGreen(c) < 100; }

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
    // The sheet's second page prints its own number, as its form shows it.
    EXPECT_EQ(r.control<report::Label>(QStringLiteral("lblPage"))->Caption, QStringLiteral("2"));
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

TEST_F(A020Report, PrintedTitleKeepsItsBlanksEmpty)
{
    rptA020 r;
    const QString pdf = writePdf(r, 30, 2, QStringLiteral("空白"));
    ASSERT_FALSE(pdf.isEmpty());
    expectBlanksStayBlank(r.pages().at(0), pdfPage1(pdf), screenPage1(r.pages()));
}

TEST_F(A020Report, ChartsCarryLimitLinesAndStayInsideTheirPlots)
{
    // Differences far beyond the scale: 30 and 35 cm, then back inside.
    station(5, "測点 = 'No.5', 左横断差 = 0.3");
    station(6, "測点 = 'No.6', 左横断差 = 0.35");
    station(7, "測点 = 'No.7', 左横断差 = -0.02");
    rptA020 r;
    const QString pdf = writePdf(r, 30, 2, QStringLiteral("限界"));
    ASSERT_FALSE(pdf.isEmpty());
    // In the display list: per chart the upper and lower limit dashed red
    // across all 20 stations, the zero line solid black, all clipped to the
    // plot as the chart on the form is.
    std::vector<QRectF> plots;
    int redDashed = 0, blackSolid = 0;
    for (const auto& drawOp : r.pages().at(0).ops) {
        const auto* p = std::get_if<report::PolygonOp>(&drawOp);
        if (!p || p->points.size() != 20)
            continue;
        if (p->pen.color == QColor(Qt::red) && p->pen.style == report::LineStyle::Dash)
            ++redDashed;
        if (p->pen.color == QColor(Qt::black) && p->pen.style == report::LineStyle::Solid)
            ++blackSolid;
        EXPECT_FALSE(p->clip.isEmpty());
        if (std::find(plots.begin(), plots.end(), p->clip) == plots.end())
            plots.push_back(p->clip);
    }
    EXPECT_EQ(redDashed, 6);
    EXPECT_EQ(blackSolid, 3);
    ASSERT_EQ(plots.size(), 3u);

    // In the printed PDF: red limit lines in every plot, as on screen, and
    // no difference drawn outside the plots (over the table above them).
    const QImage printed = pdfPage1(pdf), screen = screenPage1(r.pages());
    for (const QRectF& plot : plots) {
        const QRect px = QRectF(plot.topLeft() / 15.0, plot.size() / 15.0).toAlignedRect();
        int red = 0, redScreen = 0;
        for (int y = px.top(); y <= px.bottom(); ++y)
            for (int x = px.left(); x <= px.right(); ++x) {
                red += reddish(printed.pixel(x, y));
                redScreen += reddish(screen.pixel(x, y));
            }
        EXPECT_GT(redScreen, 300);
        EXPECT_GT(red, redScreen / 2) << "limit lines missing from the PDF";
    }
    int outside = 0, inside = 0;
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x) {
            if (!bluish(printed.pixel(x, y)))
                continue;
            bool in = false;
            for (const QRectF& plot : plots)
                in = in || QRectF(plot.topLeft() / 15.0, plot.size() / 15.0)
                               .toAlignedRect()
                               .adjusted(-2, -2, 2, 2)
                               .contains(x, y);
            ++(in ? inside : outside);
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0) << "a difference drawn outside its chart";
}

// Each chart's "㎝" is seen on the printed page, not painted over by the
// chart's background; a measurer of 20 full-width characters prints whole.
TEST_F(A020Report, UnitLabelsAreVisibleAndTheLongestMeasurerPrintsWhole)
{
    const QString measurer = QStringLiteral("東西南北春夏秋冬一二三四五六七八九十山川");
    ASSERT_EQ(measurer.size(), 20);
    exec("UPDATE T路盤工_砂利_HEAD SET 測定者 = '" + measurer.toStdString() +
         "' WHERE 管理番号 = 30");
    station(5, "測点 = 'No.5', 左横断差 = 0.02, 縦断差 = -0.01, 右横断差 = 0.03");
    rptA020 r;
    const QString pdf = writePdf(r, 30, 2, QStringLiteral("単位"));
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA020-units.pdf"));
    const QImage printed = pdfPage1(pdf), screen = screenPage1(r.pages());
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        printed.save(QString::fromLocal8Bit(shots) + QStringLiteral("/rptA020-units.png"));

    // Where each text is drawn, in pixels of 96 dots per inch.
    auto boxOf = [](const report::TextOp& op, const QString& part) {
        const double em = op.font.size * report::kTwipsPerPoint;
        const double x = op.origin.x() + report::textWidth(op.text.left(op.text.indexOf(part)),
                                                           op.font);
        const double w = report::textWidth(part, op.font);
        return QRectF(QPointF(x, op.origin.y() - 0.8 * em) / 15.0,
                      QPointF(x + w, op.origin.y() + 0.1 * em) / 15.0)
            .toAlignedRect();
    };
    int units = 0;
    bool measurerSeen = false;
    for (const auto& drawOp : r.pages().at(0).ops) {
        const auto* op = std::get_if<report::TextOp>(&drawOp);
        if (!op)
            continue;
        if (op->text == QStringLiteral("㎝")) {
            ++units;
            const QRect box = boxOf(*op, op->text);
            EXPECT_GE(dark(printed, box), 4) << "㎝ " << units << " hidden in the PDF";
            EXPECT_GE(dark(screen, box), 4) << "㎝ " << units << " hidden on screen";
        }
        if (op->text.contains(measurer.right(1)) && op->text.contains(measurer.left(1))) {
            measurerSeen = true;
            EXPECT_EQ(op->text, measurer) << "the whole name is drawn";
            // Its last character is inside the page and inked.
            const QRect last = boxOf(*op, measurer.right(1));
            EXPECT_LE(last.right(), printed.width());
            EXPECT_GE(dark(printed, last), 8) << "the 20th character is not printed";
        }
    }
    EXPECT_EQ(units, 3);
    EXPECT_TRUE(measurerSeen);
    EXPECT_TRUE(squeeze(pdfText(pdf)).contains(measurer));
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

// The report is run as for any output, and nothing is printed, shown or
// written.
TEST_F(A020Report, UnknownModeProducesNothing)
{
    rptA020 r;
    Mod_Reports::gPdfFilePath = (dir / "none").string();
    EXPECT_EQ(r.gfReportOutput(7, 30, 2, 0), 0);
    EXPECT_FALSE(r.pages().empty());
    EXPECT_FALSE(r.previewOpen());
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

TEST_F(A010Report, ValuesPrintWithTheirFormatsAndTheStoredDifference)
{
    line(1, "工種 = '路盤工', 種別 = '下層路盤', 単位 = 'ｍ', 設計 = 1234.56, 管理 = 1250.0, 差 = "
            "15.44, 備考 = '良'");
    line(2, "工種 = '舗装工', 設計 = 12.5, 管理 = 12.0, 差 = -0.5");
    line(3, "工種 = '側溝工', 設計 = 8.0, 管理 = 8.0, 差 = 0");
    // The page copies the difference the sheet stores, never one of its own:
    // a line whose stored difference is not 管理 − 設計 prints the stored one,
    // and a line without a stored one prints none.
    line(4, "工種 = '区画線', 設計 = 100.0, 管理 = 110.0, 差 = 3.0");
    line(5, "工種 = '防護柵', 設計 = 20.0, 管理 = 27.5");
    rptA010 r;
    const QString pdf = writePdf(r, 50, 2, QStringLiteral("総括"));
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA010.pdf"));
    // The font fixer's faces map the minus sign to a non-breaking hyphen.
    const QString text = pdfText(pdf).replace(QChar(0x2011), QLatin1Char('-'));
    for (const char* s : {"1,234.6", "1,250.0", "+15.4", "-0.5", "±0", "下層路盤"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("+3.0"))) << "the stored difference\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("+10.0"))) << "a difference worked out again";
    EXPECT_FALSE(text.contains(QStringLiteral("+7.5"))) << "a difference worked out again";
}

TEST_F(A010Report, PrintedBlanksStayEmpty)
{
    // Captions spaced with ASCII blanks, a zero difference padded with
    // blanks, and the footer's "監修 Ver".
    line(1, "工種 = '側溝工', 設計 = 8.0, 管理 = 8.0");
    rptA010 r;
    const QString pdf = writePdf(r, 50, 2, QStringLiteral("空白"));
    ASSERT_FALSE(pdf.isEmpty());
    expectBlanksStayBlank(r.pages().at(0), pdfPage1(pdf), screenPage1(r.pages()));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("監修 Ver6.2"))) << "the blank is still read";
}

TEST_F(A010Report, LongJobNamesBreakAfterThirtyCharacters)
{
    const std::string name45 = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十ＡＢＣ"
                               "ＤＥＦＧＨＩＪＫＬＭＮＯ";
    const std::string place66 = name45 + "ＰＱＲＳＴＵＶＷＸＹＺ０１２３４５６７８９";
    exec("UPDATE T工事 SET 工事名称 = '" + name45 + "', 工事箇所 = '" + place66 + "'");
    rptA010 r;
    ASSERT_FALSE(writePdf(r, 50, 2, QStringLiteral("長い")).isEmpty());
    EXPECT_EQ(r.control<report::Field>(QStringLiteral("f工事名1"))->displayText().size(), 30);
    EXPECT_EQ(r.control<report::Field>(QStringLiteral("f工事名2"))->displayText(),
              QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ"));
    // 66 characters: the last 6 are not printed.
    EXPECT_EQ(r.control<report::Field>(QStringLiteral("f工事場所2"))->displayText(),
              QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ０１２３"));
    // ... and the place is named cut, as the page says it; the name whole is not.
    EXPECT_EQ(r.control<report::Field>(QStringLiteral("f工事場所1"))->CutFrom,
              QString::fromStdString(place66));
    EXPECT_EQ(r.control<report::Field>(QStringLiteral("f工事名1"))->CutFrom, QString());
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
