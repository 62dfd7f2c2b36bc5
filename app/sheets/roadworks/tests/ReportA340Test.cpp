// The printed survey A340: the presets and typed values in the three
// sub-reports, the number formats, the rows the sub-reports pad, the
// disposal table, and the PDF read back by qpdf and pdftotext.

#include "report/PageCheck.h"
#include "report/ReportControl.h"
#include "report/TextLayout.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/roadworks/A340/modA340.h"
#include "sheets/roadworks/A340/rptA340.h"

using namespace sheettest;

namespace {

class A340Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        treeRow(34, 34, 1);
        ASSERT_EQ(modA340::gfCreateSheet(34, 1, 0), 0);
    }
    void row(const char* table, int counter, const std::string& sets)
    {
        exec(std::string("UPDATE ") + table + " SET " + sets +
             " WHERE 管理番号=34 AND ページ番号=1 AND カウンタ=" + std::to_string(counter));
    }
    // The texts drawn on page 1, in drawing order.
    static QStringList pageTexts(const rptA340& r)
    {
        QStringList out;
        for (const auto& op : r.pages().at(0).ops)
            if (const auto* t = std::get_if<report::TextOp>(&op))
                out << t->text;
        return out;
    }
    // Runs the report to the PDF and gives its text.
    QString print(rptA340& r, const QString& name)
    {
        const QString pdf = writePdf(r, 34, 1, name);
        EXPECT_FALSE(pdf.isEmpty());
        const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
        EXPECT_EQ(pdfPages(pdf), 1);
        return typedSigns(pdfText(pdf));
    }
};

TEST_F(A340Report, PrintsThePresetsTheTypedValuesAndTheNotes)
{
    exec("UPDATE T使用資材_HEAD SET 工事名='下水道O''Hara工事', 施工業者='ソノハ建設', "
         "測定者='山田' WHERE 管理番号=34");
    row("T使用資材_BODY1", 1, "距離=12.5, 距離単位='ｍ', 本数=3, 本数単位='本'");
    row("T使用資材_BODY2", 1, "箇所1=2");
    row("T使用資材_BODY3", 1, "数量=-1.25");
    row("T使用資材_BODY4", 1, "建設残土自由処分=120.5, Co塊最終処理=3");
    rptA340 r;
    const QString text = print(r, QStringLiteral("使用資材調査票"));
    keepForReview(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF"),
                  QStringLiteral("rptA340.pdf"));
    for (const char* s : {"使用資材調査票", "別紙２０", "下水道O'Hara工事", "ソノハ建設", "山田",
                          "捨てコンクリート", "楕円", "ヒューム管", "12.50", "3.0", "-1.3", "120.5",
                          "株式会社ソノハ建設", "半切管は、0.5本として記入すること。"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_TRUE(pageTexts(r).contains(QStringLiteral("鉄蓋　Ｔ－")));
    // A pipe row's numbers end before their units begin: "12.50" then "ｍ",
    // "3.0" then "本", on one line, and nothing on the page overprinted.
    const auto& ops = r.pages().at(0).ops;
    for (const auto& [value, unit] : {std::pair{QStringLiteral("12.50"), QStringLiteral("ｍ")},
                                      std::pair{QStringLiteral("3.0"), QStringLiteral("本")}}) {
        const report::TextOp *v = nullptr, *u = nullptr;
        for (const auto& op : ops)
            if (const auto* t = std::get_if<report::TextOp>(&op); t && t->text == value)
                v = t;
        ASSERT_TRUE(v) << value.toStdString();
        const QRectF vi = report::textInk(*v);
        for (const auto& op : ops)
            if (const auto* t = std::get_if<report::TextOp>(&op); t && t->text == unit) {
                const QRectF ui = report::textInk(*t);
                if (std::abs(ui.center().y() - vi.center().y()) < 60 && ui.left() > vi.left() &&
                    (!u || ui.left() < report::textInk(*u).left()))
                    u = t;
            }
        ASSERT_TRUE(u) << unit.toStdString() << " after " << value.toStdString();
        EXPECT_LE(vi.right(), report::textInk(*u).left() + 1) << value.toStdString();
    }
    expectPagesWhole(r.pages());
    EXPECT_EQ(r.PageSettings.Orientation, 1);
    EXPECT_EQ(r.PageSettings.PaperSize, 9);
    EXPECT_TRUE(prompter.questions().empty());
}

// A pipe row's units end before the column's rule: one of one character
// prints whole at the place the layout gives it, one as long as its cell
// takes is shrunk there and said cut, never printed over the rule (page x:
// the left margin 300 and the pipe area's 907 before the sub-report's).
TEST_F(A340Report, APipeUnitEndsBeforeItsColumnsRule)
{
    const struct
    {
        const char* column;
        double left, rule;
    } units[] = {{"距離単位", 3960, 4166}, {"管路長単位", 5030, 5231}, {"本数単位", 6060, 6296}};
    const struct
    {
        const char* text;
        bool whole;
    } cases[] = {{"ｍ", true}, {"良名", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (const auto& u : units)
            row("T使用資材_BODY1", 1, std::string(u.column) + "='" + c.text + "'");
        rptA340 r;
        ASSERT_FALSE(writePdf(r, 34, 1, QStringLiteral("units")).isEmpty());
        if (!c.whole)
            keepForReview(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF"),
                          QStringLiteral("rptA340-longunit.pdf"));
        // The first pipe row's three units, from left to right.
        std::vector<const report::TextOp*> drawn;
        for (const auto& op : r.pages().at(0).ops)
            if (const auto* t = std::get_if<report::TextOp>(&op);
                t && !t->text.isEmpty() && QString::fromUtf8(c.text).startsWith(t->text))
                drawn.push_back(t);
        ASSERT_FALSE(drawn.empty());
        const double top = (*std::min_element(drawn.begin(), drawn.end(), [](auto* a, auto* b) {
                               return a->origin.y() < b->origin.y();
                           }))->origin.y();
        std::erase_if(drawn, [top](auto* t) { return t->origin.y() > top + 30; });
        std::sort(drawn.begin(), drawn.end(),
                  [](auto* a, auto* b) { return a->origin.x() < b->origin.x(); });
        ASSERT_EQ(drawn.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            // Left-aligned, at most half the text margin inside its box's left side.
            EXPECT_GE(drawn[k]->origin.x(), 300 + 907 + units[k].left - 1) << units[k].column;
            EXPECT_LE(drawn[k]->origin.x(), 300 + 907 + units[k].left + report::kTextMargin / 2 + 1)
                << units[k].column;
            EXPECT_LT(report::textInk(*drawn[k]).right(), 300 + 907 + units[k].rule) << units[k].column;
        }
        int said = 0;
        for (const auto& f : report::checkPages(r.pages())) {
            if (!c.whole && f.text == QString::fromUtf8(c.text) &&
                f.what == QStringLiteral("is cut to fit its box")) {
                ++said;
                continue;
            }
            ADD_FAILURE() << f.text.toStdString() << " " << f.what.toStdString() << " "
                          << f.other.toStdString();
        }
        EXPECT_EQ(said, c.whole ? 0 : 3);
    }
}

// What the page's sub-reports deliver, row by row: twelve pipe rows (the
// twelfth blank, never what the fields were last left holding), the labels
// "内径" and "㎜" only in the first ten, blank rows for missing manholes.
TEST_F(A340Report, SubReportsPadTheirAreasWithBlankRows)
{
    row("T使用資材_BODY1", 11, "種別2='最後', 製造元='ZZ'");
    exec("DELETE FROM T使用資材_BODY2 WHERE 管理番号=34 AND カウンタ>=5");
    rptA340 r;
    ASSERT_EQ(writePdf(r, 34, 1, QStringLiteral("pad")).isEmpty(), false);
    const QStringList texts = pageTexts(r);
    EXPECT_EQ(texts.count(QStringLiteral("内径")), 10);
    EXPECT_EQ(texts.count(QStringLiteral("㎜")), 10);
    EXPECT_EQ(texts.count(QStringLiteral("最後")), 1) << "the 12th row repeats nothing";
    EXPECT_EQ(texts.count(QStringLiteral("ZZ")), 1);
    EXPECT_EQ(texts.count(QStringLiteral("４号")), 0);
    EXPECT_EQ(texts.count(QStringLiteral("２号")), 2) << "cast-in-place row 2 and precast row 4";
    EXPECT_EQ(texts.count(QStringLiteral("1")), 1) << "the page number, nothing more";
}

TEST_F(A340Report, APageWithoutItsDisposalRowPrintsTheFieldsBlank)
{
    exec("DELETE FROM T使用資材_BODY4");
    rptA340 r;
    const QString text = print(r, QStringLiteral("nodisposal"));
    EXPECT_TRUE(text.contains(QStringLiteral("建設残土自由処分")));
    for (const char* f : {"f建設残土自由処分", "f再生処理1", "f最終処理2"})
        EXPECT_EQ(r.control<report::Field>(QString::fromUtf8(f))->displayText(), QString()) << f;
}

TEST_F(A340Report, ASheetWithoutItsHeadIsNotPrinted)
{
    exec("DELETE FROM T使用資材_HEAD");
    rptA340 r;
    long status = 0;
    EXPECT_TRUE(writePdf(r, 34, 1, QStringLiteral("nohead"), &status).isEmpty());
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(prompter.questions().empty());
}

} // namespace

// A count keeps clear of its box's rule and of the next box's text: the
// manholes' 箇所 "2" touched "楕円" after it, a rule through "2楕円", and
// pdftotext read the two as one word.
TEST_F(A340Report, NumbersKeepClearOfTheirRules)
{
    row("T使用資材_BODY1", 1, "距離=12.5, 距離単位='ｍ', 本数=3, 本数単位='本'");
    row("T使用資材_BODY2", 1, "箇所1=2, 箇所2=99999, 箇所3=2");
    row("T使用資材_BODY3", 1, "数量=-1.25");
    rptA340 r;
    print(r, QStringLiteral("A340-rules"));
    const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
    keepForReview(pdf, QStringLiteral("rptA340-rules.pdf"));
    const std::vector<PdfWord> words = pdfWords(pdf);
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const PdfWord& w) { return w.text == QStringLiteral("2"); }))
        << "the count read apart from the words beside it";
    EXPECT_EQ(numbersNearRules(pdf).join(u'\n'), QString());
}
