#include "SampleReport.h"
#include "report/PageCheck.h"
#include "report/TextLayout.h"
#include "vb/Format.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace report;

// A label's first line stands two thirds of its margin under the box's top
// where the box has the room, and a left-aligned one half its margin in.
constexpr double underTop = kTextMargin * 2.0 / 3.0;

namespace {

std::vector<const TextOp*> texts(const Page& page)
{
    std::vector<const TextOp*> out;
    for (const auto& op : page.ops)
        if (auto* t = std::get_if<TextOp>(&op))
            out.push_back(t);
    return out;
}

QString pageText(const Page& page)
{
    QString s;
    for (auto* t : texts(page))
        s += t->text + QLatin1Char('|');
    return s;
}

const TextOp* findText(const Page& page, const QString& text)
{
    for (auto* t : texts(page))
        if (t->text == text)
            return t;
    return nullptr;
}

} // namespace

TEST(ReportRun, EventsAndPagesOfSampleSheet)
{
    sample::SampleReport r(12);
    r.Run();
    // 16838 high, margins 700 + 600, header 900, footer 300: 14338 of body
    // holds five details of 2400 twips.
    ASSERT_EQ(r.pages().size(), 3u);
    const std::vector<std::string> start(r.events.begin(), r.events.begin() + 6);
    EXPECT_EQ(start, (std::vector<std::string>{"DataInitialize", "ReportStart", "PageStart", "FetchData",
                                                "Detail_Format", "FetchData"}));
    EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "Detail_Format"), 12);
    EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "PageFooter_Format"), 3);
    EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "FetchData"), 13);

    for (size_t i = 0; i < r.pages().size(); ++i) {
        const Page& p = r.pages()[i];
        EXPECT_DOUBLE_EQ(p.size.width(), 11905.511811023622);
        // Page number, footer fields and title on every page.
        EXPECT_NE(findText(p, QString::number(i + 1)), nullptr) << pageText(p).toStdString();
        EXPECT_NE(findText(p, QStringLiteral("株式会社ソノハ建設")), nullptr);
        EXPECT_NE(findText(p, QStringLiteral("(ソノハ県監修 Ver6.2)")), nullptr);
        EXPECT_NE(findText(p, QStringLiteral("路盤工出来形管理表")), nullptr);
    }
    EXPECT_NE(findText(r.pages()[0], QStringLiteral("No.0")), nullptr);
    EXPECT_NE(findText(r.pages()[2], QStringLiteral("No.11")), nullptr);
    EXPECT_NE(findText(r.pages()[2], QStringLiteral("12.750")), nullptr);

    // Placement: the footer sits on the bottom margin, the header on the top.
    const TextOp* ver = findText(r.pages()[0], QStringLiteral("(ソノハ県監修 Ver6.2)"));
    EXPECT_NEAR(ver->origin.y(), 16837.8 - 600 - 300 + 20 + underTop + ascent(ver->font), 0.5);
    // Right alignment ends the text the text margin inside the box's right
    // edge (900 + 7500 + 2500), clear of a rule drawn there.
    EXPECT_NEAR(ver->origin.x() + ver->width, 10900 - kTextMargin, 0.01);
    const TextOp* title = findText(r.pages()[0], QStringLiteral("路盤工出来形管理表"));
    EXPECT_NEAR(title->origin.x() + title->width / 2, 900 + 1000 + 4000, 0.01);
}

TEST(ReportRun, SecondRunStartsAfresh)
{
    sample::SampleReport r(3);
    r.Run();
    r.Run();
    EXPECT_EQ(r.pages().size(), 1u);
    EXPECT_EQ(findText(r.pages()[0], QStringLiteral("1"))->text, QStringLiteral("1"));
}

namespace {

// Groups, a report header on page 1 only, a detail whose height changes per
// record, and a report footer.
class GroupedReport : public ActiveReport
{
public:
    GroupedReport()
    {
        PageSettings.TopMargin = PageSettings.BottomMargin = 1000;
        addSection(SectionType::ReportHeader, QStringLiteral("ReportHeader"), 500)
            .add<Label>(QStringLiteral("lblRH"), QRectF(0, 0, 3000, 300), QStringLiteral("表紙"));
        addSection(SectionType::PageHeader, QStringLiteral("PageHeader"), 400)
            .add<Label>(QStringLiteral("lblPH"), QRectF(0, 0, 3000, 300), QStringLiteral("頁頭"));
        auto& gh = addSection(SectionType::GroupHeader, QStringLiteral("GroupHeader1"), 300);
        gh.DataField = QStringLiteral("区分");
        gh.add<Field>(QStringLiteral("fGH"), QRectF(0, 0, 3000, 300), QStringLiteral("区分"));
        auto& d = addSection(SectionType::Detail, QStringLiteral("Detail"), 1000);
        d.add<Field>(QStringLiteral("fNo"), QRectF(0, 0, 3000, 300), QStringLiteral("番号"));
        auto& gf = addSection(SectionType::GroupFooter, QStringLiteral("GroupFooter1"), 300);
        gf.add<Field>(QStringLiteral("fGF"), QRectF(0, 0, 3000, 300), QStringLiteral("番号"));
        addSection(SectionType::PageFooter, QStringLiteral("PageFooter"), 400);
        addSection(SectionType::ReportFooter, QStringLiteral("ReportFooter"), 300)
            .add<Label>(QStringLiteral("lblRF"), QRectF(0, 0, 3000, 300), QStringLiteral("以上"));
    }
    std::vector<std::pair<QString, double>> rows; // group, detail height
    void ActiveReport_FetchData(bool& eof) override
    {
        eof = fetchCount() >= int(rows.size());
        if (!eof) {
            Fields()[QStringLiteral("区分")] = rows[size_t(fetchCount())].first.toStdString();
            Fields()[QStringLiteral("番号")] = QStringLiteral("#%1").arg(fetchCount()).toStdString();
            // The height a section has when it is placed decides its page.
            section(QStringLiteral("Detail"))->Height = rows[size_t(fetchCount())].second;
        }
    }
    std::vector<QString> footerFields;
    void GroupFooter_Format(Section& s) override { footerFields.push_back(QString::fromStdString(vb::Format(Fields()[QStringLiteral("番号")]))); }
};

} // namespace

TEST(ReportRun, GroupsHeadersAndChangingHeights)
{
    GroupedReport r;
    r.rows = {{"A", 1000}, {"A", 1000}, {"B", 6000}, {"B", 9000}, {"C", 500}};
    r.Run();
    ASSERT_GE(r.pages().size(), 2u);
    const QString p1 = pageText(r.pages()[0]);
    // The report header comes once, above the page header of page 1.
    EXPECT_TRUE(p1.startsWith(QStringLiteral("表紙|頁頭|A|#0|#1|#1|B|#2|"))) << p1.toStdString();
    for (size_t i = 1; i < r.pages().size(); ++i)
        EXPECT_FALSE(pageText(r.pages()[i]).contains(QStringLiteral("表紙")));
    // A group footer shows the last record of its group.
    EXPECT_EQ(r.footerFields, (std::vector<QString>{"#1", "#3", "#4"}));
    const QString last = pageText(r.pages().back());
    EXPECT_TRUE(last.endsWith(QStringLiteral("C|#4|#4|以上|"))) << last.toStdString();
    // The 9000-twip detail did not fit after the 6000 one and moved on.
    const TextOp* d3 = findText(r.pages()[1], QStringLiteral("#3"));
    ASSERT_NE(d3, nullptr);
    EXPECT_NEAR(d3->origin.y(), 1000 + 400 + underTop + ascent(d3->font), 0.5);
}

namespace {

// One record whose detail is taller than a page, with controls along it.
class TallReport : public ActiveReport
{
public:
    TallReport()
    {
        PageSettings.Orientation = 2;
        PageSettings.TopMargin = PageSettings.BottomMargin = 500;
        addSection(SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
        auto& d = addSection(SectionType::Detail, QStringLiteral("Detail"), 20000);
        for (int i = 0; i < 10; ++i)
            d.add<Label>(QStringLiteral("L%1").arg(i), QRectF(0, i * 2000, 2000, 300), QStringLiteral("行%1").arg(i));
        addSection(SectionType::PageFooter, QStringLiteral("PageFooter"), 0);
    }
};

} // namespace

TEST(ReportRun, SectionFlowsOverPages)
{
    TallReport r;
    r.Run();
    // A4 landscape body: 11906 - 1000 = 10906 twips per page.
    ASSERT_EQ(r.pages().size(), 2u);
    EXPECT_EQ(pageText(r.pages()[0]), QStringLiteral("行0|行1|行2|行3|行4|行5|"));
    EXPECT_EQ(pageText(r.pages()[1]), QStringLiteral("行6|行7|行8|行9|"));
    const TextOp* t6 = findText(r.pages()[1], QStringLiteral("行6"));
    EXPECT_NEAR(t6->origin.y(), 500 + (12000 - 10905.5) + underTop + ascent(t6->font), 1.0);
}

namespace {

class PageDrawingReport : public ActiveReport
{
public:
    PageDrawingReport()
    {
        PageSettings.TopMargin = PageSettings.BottomMargin = 400;
        addSection(SectionType::PageHeader, QStringLiteral("PageHeader"), 555);
        addSection(SectionType::Detail, QStringLiteral("Detail"), 14880);
        addSection(SectionType::PageFooter, QStringLiteral("PageFooter"), 285);
    }
    std::vector<int> pagesSeen;
    void ActiveReport_FetchData(bool& eof) override { eof = fetchCount() >= 3; }
    void Detail_Format() override
    {
        // Each detail pass fills a page; the events see the page it prints on.
        pagesSeen.push_back(pageNumber());
        Canvas().DrawLine(500, 1000 + pageNumber(), 9000, 1000 + pageNumber());
    }
};

} // namespace

TEST(ReportRun, CanvasDrawingLandsOnThePageOfItsSection)
{
    PageDrawingReport r;
    r.Run();
    ASSERT_EQ(r.pages().size(), 3u);
    EXPECT_EQ(r.pagesSeen, (std::vector<int>{1, 2, 3}));
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(r.pages()[i].ops.size(), 1u);
        EXPECT_DOUBLE_EQ(std::get<LineOp>(r.pages()[i].ops[0]).from.y(), 1001.0 + double(i));
    }
}

namespace {

class ChildList : public ActiveReport
{
public:
    ChildList()
    {
        auto& d = addSection(SectionType::Detail, QStringLiteral("Detail"), 300);
        d.ColumnCount = 2;
        d.add<Field>(QStringLiteral("fItem"), QRectF(0, 0, 1000, 300), QStringLiteral("item"));
    }
    int count = 7;
    void ActiveReport_FetchData(bool& eof) override
    {
        eof = fetchCount() >= count;
        if (!eof)
            Fields()[QStringLiteral("item")] = QStringLiteral("項%1").arg(fetchCount() + 1).toStdString();
    }
};

} // namespace

TEST(ReportRun, SubReportFillsColumnsDownThenAcross)
{
    ActiveReport host;
    auto& d = host.addSection(SectionType::Detail, QStringLiteral("Detail"), 2000);
    auto& sub = d.add<SubReport>(QStringLiteral("subList"), QRectF(1000, 100, 4000, 900));
    auto child = std::make_shared<ChildList>();
    sub.Report = child;
    host.Run();
    ASSERT_EQ(host.pages().size(), 1u);
    // Three rows per column, two columns: the seventh item does not fit.
    EXPECT_EQ(pageText(host.pages()[0]), QStringLiteral("項1|項2|項3|項4|項5|項6|"));
    const TextOp* t4 = findText(host.pages()[0], QStringLiteral("項4"));
    EXPECT_DOUBLE_EQ(t4->origin.x(), 1440 + 1000 + 2000 + kTextMargin / 2);
    EXPECT_NEAR(t4->origin.y(), 1440 + 100 + underTop + ascent(t4->font), 0.01);
}

TEST(ReportRun, EventErrorsReachTheCaller)
{
    struct Failing : ActiveReport
    {
        Failing() { addSection(SectionType::Detail, QStringLiteral("Detail"), 100); }
        void Detail_Format() override { throw std::runtime_error("data"); }
    } r;
    EXPECT_THROW(r.Run(), std::runtime_error);
}

TEST(TextLayoutTest, WrapsVerticalAndFixedPitch)
{
    FontSpec f; // ＭＳ 明朝 9pt: 90 twips per half-width byte
    EXPECT_DOUBLE_EQ(textWidth(QStringLiteral("AB"), f), 180.0);
    EXPECT_DOUBLE_EQ(textWidth(QStringLiteral("測点"), f), 360.0);
    EXPECT_EQ(wrapText(QStringLiteral("現　場　管　理"), f, 200, true).size(), 7);
    EXPECT_EQ(wrapText(QStringLiteral("one two\r\nthree"), f, 10000, true),
              (QStringList{"one two", "three"}));
    EXPECT_EQ(wrapText(QStringLiteral("abc def"), f, 400, true), (QStringList{"abc ", "def"}));
    // Full-width blanks at a break hang past the full line's end.
    EXPECT_EQ(wrapText(QStringLiteral("発注者名及　　び住　　所"), f, 915, true),
              (QStringList{"発注者名及", "び住　　所"}));
    // The faces as shown and measured: a face written downwards (「@」) is
    // its upright face's; 「Ｐ」 or 「UI」 makes a face proportional.
    EXPECT_TRUE(isFixedPitchFace(QStringLiteral("@ＭＳ 明朝")));
    EXPECT_EQ(screenFamily(QStringLiteral("ＭＳ Ｐ明朝")), QStringLiteral("IPAPMincho"));
    EXPECT_EQ(screenFamily(QStringLiteral("MS UI Gothic")), QStringLiteral("IPAPGothic"));
    // A box's lines as its page prints them, a list of lines a paragraph.
    EXPECT_EQ(printedParagraphs(QStringLiteral("現場代理人\n氏名"), f, TextBox{QRectF(0, 0, 360, 2000)}),
              (std::vector<QStringList>{{"現場", "代理", "人"}, {"氏名"}}));
    // A name after a line's first character goes whole to the next line.
    EXPECT_EQ(wrapText(QStringLiteral("は山田 様"), f, 360, true), (QStringList{"は", "山田", "様"}));

    std::vector<DrawOp> ops;
    TextBox box;
    box.rect = QRectF(100, 100, 300, 2000);
    box.vertical = true;
    layoutText(ops, QStringLiteral("横断（左）"), f, Qt::black, box);
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ(std::get<TextOp>(ops[4]).text, QStringLiteral("）"));
    EXPECT_DOUBLE_EQ(std::get<TextOp>(ops[3]).origin.y() - std::get<TextOp>(ops[0]).origin.y(), 3 * lineHeight(f));
    // A bracket written downwards is turned a quarter clockwise (its vertical
    // form), its baseline down the left side of its cell, five lines down.
    EXPECT_DOUBLE_EQ(std::get<TextOp>(ops[4]).angle, -90.0);
    EXPECT_DOUBLE_EQ(std::get<TextOp>(ops[4]).origin.y(), 100 + 4 * lineHeight(f));
    EXPECT_DOUBLE_EQ(std::get<TextOp>(ops[0]).angle, 0.0);

    // Text wider than its box is clipped to it.
    ops.clear();
    box = TextBox{};
    box.rect = QRectF(0, 0, 100, 200);
    box.wordWrap = false;
    layoutText(ops, QStringLiteral("長い文字列"), f, Qt::black, box);
    EXPECT_EQ(std::get<TextOp>(ops[0]).clip, box.rect);
}

namespace {

// A text wrapped at a width, and the lines it takes.
struct WrapRow
{
    const char* name;
    const char* text;
    double width;
    QStringList lines;
};

template <std::size_t N> void expectWrapped(const WrapRow (&rows)[N], const FontSpec& f)
{
    for (const WrapRow& row : rows)
        EXPECT_EQ(wrapText(QString::fromUtf8(row.text), f, row.width, true), row.lines) << row.name;
}

} // namespace

TEST(TextLayoutTest, FixedPitchLinesBreakAtTheBoxWidth)
{
    FontSpec f; // 90 twips per half-width byte, 0.01 twips of slack
    const WrapRow rows[] = {
        {"exactly as wide", "AB", 180, {"AB"}},
        {"within the slack", "AB", 179.99, {"AB"}},
        {"beyond the slack", "AB", 179.98, {"A", "B"}},
        {"half-width kana take one byte", "ｱｲ", 180, {"ｱｲ"}},
        {"full width take two", "測点", 359.98, {"測", "点"}},
        {"a lone carriage return breaks", "A\rB", 1000, {"A", "B"}},
        {"a first character wider than the box stays", "測", 100, {"測"}},
        {"full-width blanks after a line of two characters hang past it", "現場　管理", 360, {"現場", "管理"}},
        {"a character beyond U+FFFF ending the text stays whole", "山田川谷𠮷", 450, {"山田", "川谷", "𠮷"}},
        {"a last line of one character takes the one before it", "山川谷町", 540, {"山川", "谷町"}},
        {"and an opening bracket goes down with what it opens", "山（川谷", 540, {"山", "（川谷"}},
    };
    expectWrapped(rows, f);
}

// A sentence with half-width blanks fills its lines by the line rule; only a
// short name among blanks goes to the next line whole, and a list's item
// number goes with its item. (B100's 実施内容 and B130's 記事 moved every
// blank-separated stretch to the next line whole, leaving lines half empty
// and 「…実施した。2.」 with its item's number at a line's end.)
TEST(TextLayoutTest, SentencesFillTheirLinesAndNamesMoveWhole)
{
    FontSpec f; // 90 twips per half-width byte, 180 a full-width character
    const WrapRow rows[] = {
        // 「2.」 fills the first line's 10.5 characters; the blank after it
        // does not fit.
        {"an item's number goes to the next line with its item",
         "1. 点検を実施した。2. 德永川の出水を想定し避難経路を確認した。", 1890,
         {"1. 点検を実施した。", "2. 德永川の出水を想定", "し避難経路を確認し", "た。"}},
        // Half a character more: the blank after 「2.」 ends the first line.
        {"an item's number and its blank go to the next line with its item",
         "1. 点検を実施した。2. 德永川の出水を想定し避難経路を確認した。", 1980,
         {"1. 点検を実施した。", "2. 德永川の出水を想定", "し避難経路を確認した。"}},
        // The stretch after the blank (16 characters) once went whole to the
        // next line, leaving 5.5 characters of the first empty.
        {"a sentence's stretch after a blank fills the line", "消火器の取扱い訓練を髙﨑建設 安全衛生責任者の指導で実施した。",
         3600, {"消火器の取扱い訓練を髙﨑建設 安全衛生責", "任者の指導で実施した。"}},
        // A stretch of ten characters, short enough to pass for a name but
        // for its kana: it once went whole to the next line, leaving the
        // first half empty.
        {"a short stretch of a sentence after a blank fills the line", "点検を実施した 德永川の出水を想定し", 2700,
         {"点検を実施した 德永川の出水を", "想定し"}},
        {"a bracketed stretch fills the line by the line rule",
         "出水を想定し（県道𠮷田髙森線 No.25付近の仮設階段）を確認した。", 3600,
         {"出水を想定し（県道𠮷田髙森線 No.25付近の", "仮設階段）を確認した。"}},
        {"a name among blanks goes to the next line whole", "ソノハ県髙松土木事務所　道路課　𠮷川髙広", 3400,
         {"ソノハ県髙松土木事務所　道路課", "𠮷川髙広"}},
        {"a firm's name among blanks goes whole", "消火器の取扱いを指導した 株式会社髙﨑德永建設", 3600,
         {"消火器の取扱いを指導した", "株式会社髙﨑德永建設"}},
        // The name after a word's last kana, the first and the last hiragana (ぁ, ゟ) included.
        {"a name after the last kana of its word goes whole", "点検をしたぁ髙橋 﨑子", 1300,
         {"点検をしたぁ", "髙橋 﨑子"}},
        {"a name after the last kana of all (ゟ) goes whole", "点検をしたゟ髙橋 﨑子", 1300,
         {"点検をしたゟ", "髙橋 﨑子"}},
        {"a name before a bracket starting its word goes whole", "点検を実施 髙橋﨑子（監督）", 1300,
         {"点検を実施", "髙橋﨑子", "（監督）"}},
        {"a name after a mark of its word goes whole", "点検をした。髙橋 﨑子", 1300, {"点検をした。", "髙橋 﨑子"}},
        {"a name of twelve characters among blanks goes whole", "点検者　国土交通省関東地方整備局", 2340,
         {"点検者", "国土交通省関東地方整備局"}},
        // The line rule ends the first line after 「約」 only: the number's
        // tail after its comma (「250m」) is no name to move.
        {"a number after a line's first character goes whole", "約1,250m 以上", 540, {"約", "1,250m", "以上"}},
    };
    expectWrapped(rows, f);
}

// A number no line holds whole breaks only where each part reads as itself:
// after its word's point and before the plus of its distance, in half and
// full width; never inside its number (「12-」 over 「3」), where it runs
// past its line instead and its box cuts it.
TEST(TextLayoutTest, StationsBreakAfterTheirPointAndBeforeTheirPlus)
{
    FontSpec f; // 90 twips per half-width byte, 180 a full-width character
    const WrapRow rows[] = {
        {"a station with its distance", "No.125+12.5", 450, {"No.", "125", "+12.5"}},
        {"in full width", "Ｎｏ．１２５＋１２．５", 900, {"Ｎｏ．", "１２５", "＋１２．５"}},
        {"a word of one letter", "K.12345", 450, {"K.", "12345"}},
        {"a letter before a number, no point", "K12345", 450, {"K", "12345"}},
        {"a word's last letter before its number", "ABK12", 360, {"ABK", "12"}},
        {"a number with a hyphen runs on", "No.12-3", 270, {"No.", "12-3"}},
        {"a number's counter of two characters runs on with it", "第3工区", 540, {"第3工区"}},
        {"a Latin word still breaks where its line fills", "ABCDEFGH", 360, {"ABCD", "EFGH"}},
    };
    expectWrapped(rows, f);
}

// A short bracketed group goes to the next line whole, where a line holds
// it and it closes inside its word (twelve characters at most).
TEST(TextLayoutTest, ShortBracketedGroupsMoveWhole)
{
    FontSpec f; // 180 twips a full-width character, 90 a blank
    const WrapRow rows[] = {
        {"a group after a blank", "点検を実施した （段階確認）", 1800, {"点検を実施した", "（段階確認）"}},
        {"a group not closed breaks as any text", "点検を実施した （段階確認", 1800, {"点検を実施した （段", "階確認"}},
        {"a group of twelve characters", "北山 （一二三四五六七八九十）", 2340, {"北山", "（一二三四五六七八九十）"}},
        {"a group of thirteen breaks as any text", "北山 （一二三四五六七八九十百）", 2520,
         {"北山 （一二三四五六七八九十", "百）"}},
    };
    expectWrapped(rows, f);
}

// A turned box turns its lines about its top left corner: turned a quarter
// counter-clockwise, the first line's baseline runs up from its ascent right
// of the corner, the next a line further right.
TEST(TextLayoutTest, ATurnedBoxTurnsItsLinesAboutItsTopLeftCorner)
{
    FontSpec f;
    std::vector<DrawOp> ops;
    TextBox box{QRectF(1000, 1000, 2000, 400)};
    box.angle = 90;
    layoutText(ops, QStringLiteral("上\n下"), f, Qt::black, box);
    ASSERT_EQ(ops.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const TextOp& t = std::get<TextOp>(ops[std::size_t(i)]);
        EXPECT_DOUBLE_EQ(t.angle, 90.0);
        EXPECT_NEAR(t.origin.x(), 1000 + ascent(f) + i * lineHeight(f), 1e-6) << t.text.toStdString();
        EXPECT_NEAR(t.origin.y(), 1000, 1e-6) << t.text.toStdString();
    }
}

TEST(TextLayoutTest, EveryLineOfAnOverflowingTextIsClipped)
{
    FontSpec f;
    std::vector<DrawOp> ops;
    TextBox box;
    box.rect = QRectF(0, 0, 1000, lineHeight(f)); // room for one line of three
    layoutText(ops, QStringLiteral("上\n\n下"), f, Qt::black, box);
    ASSERT_EQ(ops.size(), 2u); // the empty line draws nothing
    for (const DrawOp& op : ops)
        EXPECT_EQ(std::get<TextOp>(op).clip, box.rect);
    EXPECT_DOUBLE_EQ(std::get<TextOp>(ops[1]).origin.y() - std::get<TextOp>(ops[0]).origin.y(), 2 * lineHeight(f));

    // Two columns written downwards wider than their box (405 twips in 300).
    ops.clear();
    box.rect = QRectF(0, 0, 300, 2 * lineHeight(f));
    box.vertical = true;
    layoutText(ops, QStringLiteral("山川谷"), f, Qt::black, box);
    ASSERT_EQ(ops.size(), 3u);
    for (const DrawOp& op : ops)
        EXPECT_EQ(std::get<TextOp>(op).clip, box.rect);
}

namespace {

// A detail that grows in its format event after the page was chosen.
class GrowingReport : public ActiveReport
{
public:
    GrowingReport()
    {
        PageSettings.TopMargin = PageSettings.BottomMargin = 1000;
        auto& d = addSection(SectionType::Detail, QStringLiteral("Detail"), 1000);
        d.add<Field>(QStringLiteral("fNo"), QRectF(0, 0, 2000, 300), QStringLiteral("番号"));
    }
    void ActiveReport_FetchData(bool& eof) override
    {
        eof = fetchCount() >= 3;
        if (!eof) {
            Fields()[QStringLiteral("番号")] = std::to_string(fetchCount());
            section(QStringLiteral("Detail"))->Height = 1000;
        }
    }
    void Detail_Format() override
    {
        if (fetchCount() == 2) {
            section(QStringLiteral("Detail"))->Height = 14000;
            Canvas().DrawLine(0, 0, 100, 100);
        }
    }
};

} // namespace

TEST(ReportRun, SectionGrownInItsFormatMovesWithItsDrawing)
{
    GrowingReport r;
    r.Run();
    ASSERT_EQ(r.pages().size(), 3u);
    EXPECT_EQ(pageText(r.pages()[0]), QStringLiteral("0|"));
    EXPECT_EQ(pageText(r.pages()[1]), QStringLiteral("1|"));
    EXPECT_EQ(pageText(r.pages()[2]), QStringLiteral("2|"));
    EXPECT_TRUE(std::holds_alternative<LineOp>(r.pages()[1].ops.front()));
}

TEST(ReportRun, AtFaceWritesVerticallyInColumnsFromTheRight)
{
    // A label in the "@" face: one character under the other, a text longer
    // than the box continuing in the next column to the left.
    ActiveReport r;
    r.PageSettings.TopMargin = r.PageSettings.LeftMargin = 0;
    auto& d = r.addSection(SectionType::Detail, QStringLiteral("Detail"), 2000);
    auto& l = d.add<Label>(QStringLiteral("lblKouji1"), QRectF(1000, 0, 540, 800),
                           QStringLiteral("舗装工事一式"));
    l.Font.name = QStringLiteral("@ＭＳ 明朝");
    l.Alignment = Align::Center;
    auto& flat = d.add<Label>(QStringLiteral("lblFlat"), QRectF(3000, 0, 2000, 300),
                              QStringLiteral("工事"));
    flat.Font.name = QStringLiteral("ＭＳ 明朝");
    r.Run();
    ASSERT_EQ(r.pages().size(), 1u);
    const Page& page = r.pages()[0];
    const TextOp* first = findText(page, QStringLiteral("舗"));
    const TextOp* second = findText(page, QStringLiteral("装"));
    const TextOp* fifth = findText(page, QStringLiteral("一"));
    ASSERT_TRUE(first && second && fifth) << pageText(page).toStdString();
    // 9 pt: 180 twips per line, four characters per column of 800 twips.
    EXPECT_DOUBLE_EQ(second->origin.y() - first->origin.y(), 180.0);
    EXPECT_DOUBLE_EQ(second->origin.x(), first->origin.x());
    EXPECT_DOUBLE_EQ(fifth->origin.y(), first->origin.y());
    // A column a character wide, a quarter of a character of white
    // between two.
    EXPECT_DOUBLE_EQ(first->origin.x() - fifth->origin.x(), 225.0);
    // The two columns are centred in the box.
    EXPECT_DOUBLE_EQ(fifth->origin.x(), 1000 + (540 - 405) / 2.0);
    // The same face without "@" stays on one line.
    EXPECT_NE(findText(page, QStringLiteral("工事")), nullptr);
}

namespace {

// A page footer whose height the report changes: in its Format event (the
// footer's own place on that page) and at page start (the body's room).
class FooterHeightReport : public ActiveReport
{
public:
    FooterHeightReport()
    {
        PageSettings.TopMargin = PageSettings.BottomMargin = 1000;
        auto& d = addSection(SectionType::Detail, QStringLiteral("Detail"), 1000);
        d.add<Field>(QStringLiteral("fNo"), QRectF(0, 0, 3000, 300), QStringLiteral("番号"));
        addSection(SectionType::PageFooter, QStringLiteral("PageFooter"), 300)
            .add<Label>(QStringLiteral("lblPF"), QRectF(0, 0, 3000, 300), QStringLiteral("頁脚"));
    }
    void ActiveReport_PageStart() override
    {
        if (pageNumber() == 2)
            section(QStringLiteral("PageFooter"))->Height = 5000;
    }
    void ActiveReport_FetchData(bool& eof) override
    {
        eof = fetchCount() >= 30;
        if (!eof)
            Fields()[QStringLiteral("番号")] = QStringLiteral("#%1").arg(fetchCount()).toStdString();
    }
    void PageFooter_Format() override
    {
        if (pageNumber() == 1)
            section(QStringLiteral("PageFooter"))->Height = 1200;
        else if (pageNumber() > 2)
            section(QStringLiteral("PageFooter"))->Height = 300;
    }
};

} // namespace

TEST(ReportRun, FooterHeightSetInItsEventPlacesItOnThatPage)
{
    FooterHeightReport r;
    r.Run();
    ASSERT_GE(r.pages().size(), 3u);
    const double pageHeight = r.pages()[0].size.height();
    const double footers[] = {1200, 5000, 300};
    for (int i = 0; i < 3; ++i) {
        const TextOp* f = findText(r.pages()[size_t(i)], QStringLiteral("頁脚"));
        ASSERT_NE(f, nullptr) << i;
        EXPECT_NEAR(f->origin.y(), pageHeight - 1000 - footers[i] + underTop + ascent(f->font), 0.5) << i;
    }
    // The body's room is fixed when its page starts: page 1 keeps the
    // footer's starting 300 (14 details of 1000 in 16837 - 2000 - 300),
    // page 2 the 5000 set at its start (9 details).
    EXPECT_EQ(pageText(r.pages()[0]).count(QLatin1Char('#')), 14);
    EXPECT_EQ(pageText(r.pages()[1]).count(QLatin1Char('#')), 9);
}

// A field whose value its box cannot hold even at the smallest size prints
// it in the room its layout gives it (its ruled cell) instead, wrapped and
// made smaller as a long text is:
// a manhole's number 「𠮷田1号桝」 in a column 463 twips wide printed 「𠮷田」.
// A label keeps to its box; a value the cell cannot hold either is cut.
TEST(ReportRun, AFieldsValueItsBoxCannotHoldPrintsWholeInItsCell)
{
    const struct
    {
        QString value;
        bool field;
        bool whole;
    } rows[] = {{QStringLiteral("𠮷田1号桝"), true, true},
                {QStringLiteral("No.12-3"), true, true},
                {QStringLiteral("𠮷田1号桝"), false, false},
                {QStringLiteral("北山地区県道改良舗装補修工事測点左岸"), true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value.toStdString() + (row.field ? " field" : " label"));
        ActiveReport r;
        r.PageSettings.TopMargin = r.PageSettings.LeftMargin = 1000;
        auto& d = r.addSection(SectionType::Detail, QStringLiteral("Detail"), 460);
        // The cell: rules at 375 and 838 across, the row's foot under it;
        // the value's box is a line high, inside the cell.
        d.add<Line>(QStringLiteral("l1"), 375, 0, 375, 460);
        d.add<Line>(QStringLiteral("l2"), 838, 0, 838, 460);
        d.add<Line>(QStringLiteral("l3"), 375, 455, 838, 455);
        d.add<Label>(QStringLiteral("next"), QRectF(858, 120, 400, 220), QStringLiteral("規格"));
        TextControl* box = nullptr;
        if (row.field) {
            auto& f = d.add<Field>(QStringLiteral("f人孔番号"), QRectF(395, 120, 423, 220));
            f.DataValue = vb::Variant(row.value.toStdString());
            f.Room = QRectF(395, 20, 423, 415); // the cell inside its rules
            box = &f;
        } else {
            box = &d.add<Label>(QStringLiteral("lbl人孔番号"), QRectF(395, 120, 423, 220), row.value);
        }
        box->Font.size = 7;
        box->Alignment = Align::Center;
        EXPECT_EQ(box->printsWhole(row.value), row.whole) << "the forms measure as the page prints";
        r.Run();
        ASSERT_EQ(r.pages().size(), 1u);
        QString printed;
        for (const DrawOp& op : r.pages()[0].ops)
            if (const auto* t = std::get_if<TextOp>(&op); t && t->text != QStringLiteral("規格")) {
                printed += t->text;
                // Inside the cell's rules, never over the next cell's word.
                const QRectF ink = textInk(*t);
                EXPECT_GE(ink.left(), 1375);
                EXPECT_LE(ink.right(), 1838);
                EXPECT_GE(ink.top(), 1000);
                EXPECT_LE(ink.bottom(), 1455);
            }
        const std::vector<PageFinding> findings = checkPages(r.pages());
        const bool cut = std::any_of(findings.begin(), findings.end(), [](const PageFinding& f) {
            return f.what == QStringLiteral("is cut to fit its box");
        });
        EXPECT_EQ(!cut, row.whole);
        EXPECT_EQ(printed == row.value, row.whole) << printed.toStdString();
    }
}
