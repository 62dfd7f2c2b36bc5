#include "report/ActiveReport.h"
#include "report/PageCheck.h"
#include "report/TextLayout.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace report;

namespace {

// A text of n characters cycled from a set, so that each row's text is its own.
QString repeated(const char* set, int n)
{
    const QString s = QString::fromUtf8(set);
    QString out;
    for (int i = 0; i < n; ++i)
        out += s.at(i % s.size());
    return out;
}

struct Row
{
    const char* name;
    QString text;
    double width, height; // the box, twips
    double size;          // the layout's font size
    bool wordWrap;
    double printedSize;   // the size the text prints at
    QStringList printed;  // its lines as drawn
    bool cut;
    Align align = Align::Left;
};

std::vector<Row> rows()
{
    const QString title = QStringLiteral("ソノハ県北山建設事務所長");
    const QString job = repeated("県道改良工事北山地区舗装補修", 64);
    const QString tooLong = repeated("権限及び意見申出方法", 100);
    const QString number = QStringLiteral("123,456,789,012");
    const QString noWrap = repeated("許可業種土木建築", 30);
    const QString supervisor = QStringLiteral("ソノハ県髙松土木事務所　道路課　𠮷川髙広");
    const QString names = QStringLiteral("北山建設事務　道路課長補佐　𠮷川髙広様方");
    return {
        {"a text that fits keeps its size", QStringLiteral("北山建設事務所"), 2400, 285, 11.5, true, 11.5,
         {QStringLiteral("北山建設事務所")}, false},
        // 12 characters of 230 twips in 2381: one line of 9.5 pt fits.
        {"an orderer's title in a one-line box shrinks onto its line", title, 2381, 257, 11.5, true, 9.5,
         {title}, false},
        {"a text wraps over the lines its box holds before it shrinks", job.left(40), 6492, 482, 11.5, true,
         11.5, {job.left(28), job.mid(28, 12)}, false},
        // 64 characters: three lines at 11.5 and 10.5 pt, two at 10 pt.
        {"a long job name shrinks until its lines fit the box", job, 6492, 482, 11.5, true, 10,
         {job.left(32), job.mid(32)}, false},
        // 15 half-width characters: 975 twips at 6.5 pt would reach the
        // box's right side; at 6 pt the box gives its whole room.
        {"a number that does not wrap shrinks to the box's width", number, 1000, 240, 10, false, 6,
         {number}, false},
        // "A=3,4" ended a line and "00㎡" began the next.
        {"a number with its sign, separators and unit is not broken at a line's end",
         QStringLiteral("敷地面積をA=3,400㎡に変更する"), 1545, 700, 10, true, 10,
         {QStringLiteral("敷地面積を"), QStringLiteral("A=3,400㎡に変更"), QStringLiteral("する")}, false},
        // A closing bracket stood alone on a line of its own; then 「（字南」
        // ended the line: a short bracketed group goes to the next line whole.
        {"no line begins with a closing bracket", QStringLiteral("所在地北山町（字南原）"), 2030, 420, 10,
         true, 10, {QStringLiteral("所在地北山町"), QStringLiteral("（字南原）")}, false},
        // "+5.00" ended on its box's right side, on the rule the box is laid
        // against, and ran into the next box's text.
        {"a right-aligned number keeps clear of its box's sides", QStringLiteral("+5.00"), 473, 240, 9,
         false, 8, {QStringLiteral("+5.00")}, false, Align::Right},
        // Two lines filling their box to its foot touched the rule under it.
        {"lines keep clear of their box's foot", QStringLiteral("一行目\n二行目"), 2000, 400, 10, true, 9.5,
         {QStringLiteral("一行目"), QStringLiteral("二行目")}, false},
        {"explicit lines shrink until the box holds them all", QStringLiteral("一行目\n二行目\n三行目\n四行目"),
         2000, 500, 10, true, 6,
         {QStringLiteral("一行目"), QStringLiteral("二行目"), QStringLiteral("三行目"), QStringLiteral("四行目")},
         false},
        // At 6 pt the box's 20 characters a line less its margins: 19, two
        // lines in the box. A cut text stood against its box's rules.
        {"a text too long even at the smallest size keeps the lines the box holds", tooLong, 2400, 257,
         11.5, true, 6, {tooLong.left(19), tooLong.mid(19, 19)}, true},
        // A number is never cut for the white: held whole only in its box's
        // whole room, it prints whole there.
        {"a number the box holds only without its margins prints whole", QStringLiteral("12345678"), 490, 240,
         9, false, 6, {QStringLiteral("12345678")}, false, Align::Center},
        // Three characters a line inside the margins at 6 pt, three lines of
        // the two the box holds; four in its whole room.
        {"a text the box holds only without its margins wraps to its whole width",
         QStringLiteral("北山建設事務所長"), 500, 250, 9, true, 6,
         {QStringLiteral("北山建設"), QStringLiteral("事務所長")}, false, Align::Center},
        {"a line that does not wrap is cut inside the box's margins", noWrap, 1200, 240, 9, false, 6,
         {noWrap.left(9)}, true},
        // B060's supervisor of the 20 characters the form takes: 「…道路課　𠮷」
        // ended the first line and 「川髙広」 began the second.
        {"a line breaks between words before it breaks a name", supervisor, 2155, 245, 11.5, true, 6,
         {QStringLiteral("ソノハ県髙松土木事務所　道路課"), QStringLiteral("𠮷川髙広")}, false},
        // Ten characters a line at 6 pt, two lines: the 20 characters fit
        // only by breaking the second and third names, so the box prints
        // the words it holds whole and the text is named cut.
        {"a text that fits only by breaking a name is cut between its words", names, 1245, 250, 6, true, 6,
         {QStringLiteral("北山建設事務"), QStringLiteral("道路課長補佐")}, true},
        // A station that two lines held at 9 pt only broken inside it
        // printed 「No.1」 over 「2-3」, which reads as two other stations.
        {"a number is made smaller onto one line rather than broken over two", QStringLiteral("No.12-3"), 560,
         500, 9, true, 7, {QStringLiteral("No.12-3")}, false},
        // Too long for a line at any size, it breaks where each part still
        // reads as itself.
        {"a number no line holds breaks after its word's point", QStringLiteral("No.12-3"), 400, 300, 9, true,
         7, {QStringLiteral("No."), QStringLiteral("12-3")}, false},
    };
}

// Short values and names in the boxes the sheets give them, each printed
// where every part reads as itself or made smaller.
std::vector<Row> readableRows()
{
    const QString plan = QStringLiteral("北山地区県営土地区画整理事業北山南部工事");
    return {
        // A070's route box, a centred strip of 226 twips: 「No」/「.1」/「2-」/「3」
        // at 8 pt, then 「No.」/「12-」/「3」 at 6 pt, which reads as two
        // numbers. At 6 pt a line holds two characters inside the margins
        // (166 twips), three in the whole room: 「12-3」 is held by neither,
        // so the station is cut, each line to what the margins hold, and
        // told.
        {"a station a strip holds only broken inside its number is cut", QStringLiteral("No.12-3"), 226, 1739, 8,
         true, 6, {QStringLiteral("No"), QStringLiteral("12")}, true, Align::Center},
        // 「No」/「.1」/「25」/「+1」/「2.」/「5」 at 8 pt, not told: 「+12.5」 is
        // five characters.
        {"a station with a distance a strip cannot hold is cut", QStringLiteral("No.125+12.5"), 226, 1739, 8,
         true, 6, {QStringLiteral("No"), QStringLiteral("12"), QStringLiteral("+1")}, true, Align::Center},
        // A330's manhole number in its cell's room (463 by 455 twips, three
        // lines at 7 pt, five characters a line inside the margins):
        // 「No.」/「125+1」/「2.5」 at 7 pt broke the distance.
        // (Each row its own text: the page check names a cut by its text.)
        {"a station breaks after its word's point and before its distance", QStringLiteral("No.136+14.5"), 463,
         455, 7, true, 7, {QStringLiteral("No."), QStringLiteral("136"), QStringLiteral("+14.5")}, false,
         Align::Center},
        // Two lines, six characters a line only at 6 pt: the break before
        // the distance alone.
        {"a station a line holds up to its distance breaks before the plus", QStringLiteral("No.147+16.5"), 430,
         300, 7, true, 6, {QStringLiteral("No.147"), QStringLiteral("+16.5")}, false, Align::Center},
        // A070's 型式: 「𠮷田1号」 over 「桝」 at 8 pt (720 twips of 690).
        {"a value whose second line is one character is made smaller onto one line",
         QStringLiteral("𠮷田1号桝"), 750, 1276, 8, true, 7.5, {QStringLiteral("𠮷田1号桝")}, false, Align::Center},
        // B130's 工事名: 19 characters a line at 14.5 pt left 「工事」's 「事」 alone.
        {"a name of two lines whose second is one character goes on one line smaller", plan, 5840, 596, 14.5,
         true, 14, {plan}, false},
        // Short names and bracketed groups go to the next line whole, a
        // name after a blank, before its bracket or before a blank after
        // its kana. B100's 工事名 (3486 by 482 twips, 11.5 pt): 「…工事 𠮷」
        // over 「川地区（その２）」.
        {"a place name after a blank is not split", QStringLiteral("北山線道路改良舗装補修工事 𠮷川地区（その２）"), 3486,
         482, 11.5, true, 11.5, {QStringLiteral("北山線道路改良舗装補修工事"), QStringLiteral("𠮷川地区（その２）")}, false},
        // B020's 工事名 (6264 by 510, 12 pt): 「…工区内（そ」 over 「の２）」.
        {"a short bracketed group is not split", QStringLiteral("ソノハ県北山地区県道改良舗装補修工事第三工区内（その２）"),
         6264, 510, 12, true, 12,
         {QStringLiteral("ソノハ県北山地区県道改良舗装補修工事第三工区内"), QStringLiteral("（その２）")}, false},
        // B060's 工事名 (6265 by 481, 11.5 pt) and B140's (5301 by 397, 10 pt,
        // two lines at 9.5 pt): 「…（そ」 over 「の２）」 on both.
        {"B060's job name keeps its bracketed group whole",
         QStringLiteral("北山地区県道改良舗装補修工事第三工区内道路改良工事（その２）"), 6265, 481, 11.5, true, 11.5,
         {QStringLiteral("北山地区県道改良舗装補修工事第三工区内道路改良工事"), QStringLiteral("（その２）")}, false},
        {"B140's job name keeps its bracketed group whole",
         QStringLiteral("北山地区県道改良舗装補修工事第三工区内市道改良部（その２）"), 5301, 397, 10, true, 9.5,
         {QStringLiteral("北山地区県道改良舗装補修工事第三工区内市道改良部"), QStringLiteral("（その２）")}, false},
        // B130's 段階確認項目 (2240 by 284, 10 pt): 「…確認 德永川」 over
        // 「側（段階確認）」, and 「…護岸（段階確」 over 「認）」.
        {"a name before its bracket is not split", QStringLiteral("床掘り完了時の掘削深さ確認 德永川側（段階確認）"), 2240,
         284, 10, true, 6.5, {QStringLiteral("床掘り完了時の掘削深さ確認"), QStringLiteral("德永川側（段階確認）")}, false},
        {"a line does not end inside a bracketed group", QStringLiteral("基礎工完了時 德永川側護岸（段階確認）"), 2240, 284,
         10, true, 6.5, {QStringLiteral("基礎工完了時 德永川側護岸"), QStringLiteral("（段階確認）")}, false},
        // B120's 変更事項 at two lines: 「…北山の髙」 over 「橋 﨑子に…」.
        {"a surname before a blank is not split", QStringLiteral("現場代理人を北山の髙橋 﨑子に変更する。"), 2490, 570, 12,
         true, 11.5, {QStringLiteral("現場代理人を北山の"), QStringLiteral("髙橋 﨑子に変更する。")}, false},
        // A word a line inside the margins never holds (440 twips at 6 pt)
        // but the whole room does: broken anyhow at 6 pt 「ABCDEFG」 over 「H」,
        // it prints whole in the whole room instead.
        {"a word a box holds whole only in its whole room prints whole there", QStringLiteral("ABCDEFGH"), 500,
         250, 9, true, 6, {QStringLiteral("ABCDEFGH")}, false, Align::Center},
        // The whole room to the twip: 480 twips at 6 pt.
        {"a word its whole room holds to the twip prints whole there", QStringLiteral("ABCDEFGH"), 480, 250, 9,
         true, 6, {QStringLiteral("ABCDEFGH")}, false, Align::Center},
        // B140's 元請名: 「株式会社髙﨑德永建」 over 「設」 at 10 pt.
        {"a firm's name does not leave its last character alone", QStringLiteral("株式会社髙﨑德永建設"), 1875,
         420, 10, true, 9, {QStringLiteral("株式会社髙﨑德永建設")}, false},
    };
}

class FitReport : public ActiveReport
{
public:
    explicit FitReport(const std::vector<Row>& rows)
    {
        documentName = QStringLiteral("fit");
        auto& d = addSection(SectionType::Detail, QStringLiteral("Detail"), 12000);
        double top = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            auto& l = d.add<Label>(QStringLiteral("lbl%1").arg(i), QRectF(0, top, row.width, row.height), row.text);
            l.Font.size = row.size;
            l.WordWrap = row.wordWrap;
            l.Alignment = row.align;
            boxes.push_back(QRectF(1440, 1440 + top, row.width, row.height));
            top += row.height + 300;
        }
    }
    std::vector<QRectF> boxes; // on the page
};

std::vector<const TextOp*> textsIn(const Page& page, const QRectF& box)
{
    std::vector<const TextOp*> out;
    for (const DrawOp& op : page.ops)
        if (const auto* t = std::get_if<TextOp>(&op); t && box.contains(t->origin))
            out.push_back(t);
    return out;
}

} // namespace

// A text of a report prints whole inside its box: wrapped over the lines the
// box holds, then shrunk, and only cut when even the smallest size does not
// hold it. The page holds what is printed, no more: no text hidden by a
// clip (the PDF export writes the page's texts as they stand), and a cut is
// said when the report is made and found by the page check.
void expectFitted(const std::vector<Row>& table)
{
    FitReport r(table);
    testing::internal::CaptureStderr();
    r.Run();
    const std::string message = testing::internal::GetCapturedStderr();
    ASSERT_EQ(r.pages().size(), 1u);
    const Page& page = r.pages()[0];

    const std::vector<PageFinding> findings = checkPages(r.pages());

    for (std::size_t i = 0; i < table.size(); ++i) {
        const Row& row = table[i];
        SCOPED_TRACE(row.name);
        const std::vector<const TextOp*> texts = textsIn(page, r.boxes[i]);
        QStringList drawn;
        for (const TextOp* t : texts) {
            drawn << t->text;
            EXPECT_DOUBLE_EQ(t->font.size, row.printedSize);
            EXPECT_TRUE(t->clip.isEmpty()) << "nothing of it hidden by a clip";
            EXPECT_TRUE(r.boxes[i].contains(textInk(*t).adjusted(1, 1, -1, -1)))
                << "its ink inside the box: " << t->text.toStdString();
            // At the smallest size a whole text may take its box's whole
            // room; a cut one stays inside the margins.
            const bool inside = row.printedSize > kSmallestFitSize || row.cut;
            if (row.align == Align::Right && inside) {
                EXPECT_GE(r.boxes[i].right() - textInk(*t).right(), kTextMargin) << "clear of the right side";
                EXPECT_GE(textInk(*t).left() - r.boxes[i].left(), kTextMargin) << "clear of the left side";
            }
            // A left-aligned line starts off its box's left rule too.
            if (row.align == Align::Left && inside)
                EXPECT_GE(textInk(*t).left() - r.boxes[i].left(), kTextMargin / 2) << "clear of the left side";
        }
        EXPECT_EQ(drawn, row.printed);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front()->cutFrom, row.cut ? row.text : QString());

        const QString said = QStringLiteral("prints cut: \"%1\"").arg(row.text);
        const bool found = std::any_of(findings.begin(), findings.end(), [&](const PageFinding& f) {
            return f.text == row.text && f.what == QStringLiteral("is cut to fit its box");
        });
        EXPECT_EQ(found, row.cut) << "the page check finds a cut";
        EXPECT_EQ(QString::fromStdString(message).contains(said), row.cut) << message;
    }
}

TEST(TextFit, TextsPrintWholeInsideTheirBoxes)
{
    expectFitted(rows());
}

// A short value breaks only where each part reads as itself (「No.」 over
// 「12-」), else it is made smaller; a name of two lines does not end with
// one character alone where a smaller size sets it fuller.
TEST(TextFit, ShortValuesPrintReadableOrSmaller)
{
    expectFitted(readableRows());
}

// A text written downwards fits by its columns, a quarter of a character
// apart: seven characters in a strip of two 6 pt columns and their white take two
// columns of five at 6 pt; at that size a longer one keeps the ten
// characters the strip holds. A turned text keeps its size.
TEST(TextFit, DownwardsByColumnsAndTurnedAsLaidOut)
{
    FontSpec f;
    f.size = 11;
    TextBox vertical{QRectF(0, 0, 270, 600)};
    vertical.vertical = true;
    FittedText fit = fitText(QStringLiteral("現場代理人氏名"), f, vertical);
    EXPECT_DOUBLE_EQ(fit.font.size, 6);
    EXPECT_FALSE(fit.cut);
    EXPECT_EQ(fit.text, QStringLiteral("現場代理人氏名"));
    fit = fitText(QStringLiteral("現場代理人氏名及び連絡先電話番号"), f, vertical);
    EXPECT_DOUBLE_EQ(fit.font.size, 6);
    EXPECT_TRUE(fit.cut);
    EXPECT_EQ(fit.text, QStringLiteral("現場代理人氏名及び連"));

    // A box one character high holds a character a column, as many columns
    // as its width holds side by side.
    TextBox strip{QRectF(0, 0, 630, 180)};
    strip.vertical = true;
    EXPECT_EQ(printedParagraphs(QStringLiteral("山川谷"), FontSpec{}, strip).at(0),
              (QStringList{QStringLiteral("山"), QStringLiteral("川"), QStringLiteral("谷")}));

    // Three characters a column, two columns: a column ends by the line
    // rule (none after an opening bracket) and holds no more than the box's
    // height (「ABC」 over 「1」 would read as the word and its number).
    TextBox twoColumns{QRectF(0, 0, 450, 540)};
    twoColumns.vertical = true;
    EXPECT_EQ(printedParagraphs(QStringLiteral("山川（谷）"), FontSpec{}, twoColumns).at(0),
              (QStringList{QStringLiteral("山川"), QStringLiteral("（谷）")}));
    // A column not ending in a run keeps its letter and digit together.
    EXPECT_EQ(printedParagraphs(QStringLiteral("A1山川谷"), FontSpec{}, twoColumns).at(0),
              (QStringList{QStringLiteral("A1山"), QStringLiteral("川谷")}));
    twoColumns.rect.setHeight(360);
    EXPECT_EQ(printedParagraphs(QStringLiteral("ABC1"), FontSpec{}, twoColumns).at(0),
              (QStringList{QStringLiteral("AB"), QStringLiteral("C1")}));
    // A margin of a twip keeps its white as any: three characters in a column
    // three characters high less that twip take a smaller size.
    TextBox margined{QRectF(0, 0, 200, 540)};
    margined.vertical = true;
    margined.wordWrap = false;
    margined.margin = 1;
    EXPECT_DOUBLE_EQ(fitText(QStringLiteral("山川谷"), FontSpec{}, margined).font.size, 8.5);
    margined.margin = 0;
    EXPECT_DOUBLE_EQ(fitText(QStringLiteral("山川谷"), FontSpec{}, margined).font.size, 9);
    // Without wrapping one column: at 6 pt four characters, the rest cut.
    TextBox column{QRectF(0, 0, 200, 540)};
    column.vertical = true;
    column.wordWrap = false;
    fit = fitText(QStringLiteral("現場代理人氏名"), f, column);
    EXPECT_DOUBLE_EQ(fit.font.size, 6);
    EXPECT_TRUE(fit.cut);
    EXPECT_EQ(fit.text, QStringLiteral("現場代理"));

    TextBox turned{QRectF(0, 0, 600, 240)};
    turned.angle = 90;
    fit = fitText(QStringLiteral("現場代理人氏名"), f, turned);
    EXPECT_DOUBLE_EQ(fit.font.size, 11);
    EXPECT_FALSE(fit.cut);
}

// Where lines break and where a cut falls, at every width a box may have:
// never inside a number with its sign, separators and unit, between a
// number and its counter, inside a range or after an opening bracket,
// unless the run is longer than a line. Each row lists the runs its text
// keeps whole.
TEST(TextFit, BreaksAndCutsKeepNumbersCountersAndRanges)
{
    const struct
    {
        const char* text;
        std::vector<const char*> whole;
    } rows[] = {
        {"ブロック積（A=3,400㎡）の施工", {"（A=3,400㎡）"}},
        {"消波ブロックN=48個。据付完了", {"N=48個。"}},
        {"舗装工（①～③工区）を施工", {"（①～③工区）"}},
        {"施工範囲（①～③工区）", {"（①～③工区）"}},
        {"縁石①～③個、桝2箇所、杭3本", {"①～③個、", "2箇所、", "3本"}},
        {"延長L=1,234.56ｍ区間", {"L=1,234.56ｍ"}},
        {"気温-12.5℃以下", {"-12.5℃"}},
        {"杭10～20本打設", {"10～20本"}},
        {"桝3ヶ所設置", {"3ヶ所"}},
        {"令和６年１２月完了", {"６年", "１２月"}},
        {"勾配１：２．５の法面", {"１：２．５"}},
        {"延長3,400𠮷田線", {"3,400"}},
        // A cut whose next character alone continues the word before it,
        // with a character beyond U+FFFF after that one.
        {"区間ABCD𠮷", {"ABCD"}},
        {"区間東側）𠮷", {"側）"}},
        // A number whose counter is a character beyond U+FFFF, ending the text.
        {"区間12𠮷", {"12𠮷"}},
    };
    FontSpec font; // ＭＳ 明朝: 90 twips a half-width byte at 9 pt
    font.size = 6; // the size a cut is made at: 60 twips a byte
    for (const auto& row : rows) {
        const QString text = QString::fromUtf8(row.text);
        std::vector<std::pair<qsizetype, qsizetype>> spans;
        for (const char* w : row.whole) {
            const QString run = QString::fromUtf8(w);
            const qsizetype at = text.indexOf(run);
            ASSERT_GE(at, 0) << w;
            spans.push_back({at, at + run.size()});
        }
        // Whether a line may end at `end`: outside every run, or the run
        // is wider than the line.
        auto fine = [&](qsizetype start, qsizetype end, double width) {
            for (const auto& [from, to] : spans)
                if (end > from && end < to && (from > start || textWidth(text.mid(from, to - from), font) <= width))
                    return false;
            return true;
        };
        const double full = textWidth(text, font);
        for (double width = 120; width < full; width += 60) {
            SCOPED_TRACE(row.text + std::string(" at ") + std::to_string(int(width)));
            const QStringList lines = wrapText(text, font, width, true);
            EXPECT_EQ(lines.join(QString()), text);
            qsizetype start = 0;
            for (const QString& line : lines.mid(0, lines.size() - 1)) {
                EXPECT_TRUE(fine(start, start + line.size(), width))
                    << "a line ends inside a run: " << line.toStdString();
                start += line.size();
            }
            // A box of one line that does not wrap is cut there.
            TextBox box;
            box.rect = QRectF(0, 0, width, lineHeight(font));
            box.wordWrap = false;
            const FittedText cut = fitText(text, font, box);
            EXPECT_TRUE(cut.cut);
            EXPECT_TRUE(text.startsWith(cut.text));
            EXPECT_TRUE(fine(0, cut.text.size(), width)) << "the cut ends inside a run: " << cut.text.toStdString();
        }
    }
}

// A line made smaller stands centred on the line its own size takes, as the
// lines of the boxes beside it do. A090's station cell (390 by 250 twips,
// 7 pt, centred): its own-size line stands 20 twips under its top (two
// thirds of the margin) and so has its middle 90 twips down; 「120.25」 (420
// twips at 7 pt) prints at 6 pt with its middle there too. So in a cell whose
// white over the line is half what the line leaves (less than two thirds of
// the margin), in a cell exactly one line high (the shrunk line stood 5
// twips low in both), and in one without a margin (there at 6.5 pt).
TEST(TextFit, ALineMadeSmallerStandsCentredOnItsOwnSizesLine)
{
    struct Cell
    {
        const char* name;
        double height, margin;
        double middle;      // the own-size line's middle under the cell's top
        double shrunkSize;  // 「120.25」's size
    } cells[] = {
        {"A090's station cell", 250, kTextMargin, 90, 6},
        {"a cell of a line and 20 twips", 160, kTextMargin, 80, 6},
        {"a cell one line high", 140, kTextMargin, 70, 6},
        {"a cell one line high without a margin", 140, 0, 70, 6.5},
    };
    FontSpec f;
    f.size = 7;
    for (const Cell& cell : cells) {
        TextBox box{QRectF(0, 0, 390, cell.height)};
        box.align = Align::Center;
        box.margin = cell.margin;
        for (const char* text : {"12.5", "120.25"}) {
            SCOPED_TRACE(std::string(cell.name) + ": " + text);
            std::vector<DrawOp> ops;
            layoutFittedText(ops, QString::fromLatin1(text), f, Qt::black, box);
            ASSERT_EQ(ops.size(), 1u);
            const TextOp& t = std::get<TextOp>(ops[0]);
            EXPECT_DOUBLE_EQ(t.font.size, std::strlen(text) > 4 ? cell.shrunkSize : 7);
            EXPECT_NEAR(t.origin.y() - ascent(t.font) + lineHeight(t.font) / 2, cell.middle, 0.01);
        }
    }
}

// A box lower than a line still shows its first line: a text of two lines is
// cut to it, at the smallest size.
TEST(TextFit, ABoxLowerThanALineShowsItsFirstLine)
{
    TextBox low{QRectF(0, 0, 2000, 1)};
    const FittedText fit = fitText(QStringLiteral("一行目\n二行目"), FontSpec{}, low);
    EXPECT_TRUE(fit.cut);
    EXPECT_EQ(fit.text, QStringLiteral("一行目"));
    EXPECT_DOUBLE_EQ(fit.font.size, kSmallestFitSize);
}

// A station written downwards ends its column where both parts read, as a
// line does (B140's cells): 「No.」 over 「20-1」, not 「No.20-」 over 「1」.
TEST(TextFit, AStationWrittenDownwardsEndsItsColumnAfterItsPoint)
{
    FontSpec f;
    f.size = 9;
    TextBox box{QRectF(0, 0, 500, 1080)}; // six characters a column, two columns
    box.vertical = true;
    EXPECT_EQ(printedParagraphs(QStringLiteral("No.20-1"), f, box).at(0),
              (QStringList{QStringLiteral("No."), QStringLiteral("20-1")}));
}

// A box tells its cut at each key typed into it, measuring the text as its
// page does: a long run in a strip one character wide (A070's route box) is
// broken at every line, and each break looks at the characters near it
// only. Looking at the whole run at each break made a fit of 200
// characters fifty times slower, and the box's tip ran out before the
// typing ended. The time grows with the length, not with its square:
// eight times the text takes well under eight times eight (best of three).
TEST(TextFit, ALongRunInAStripFitsInTimeAlongItsLength)
{
    FontSpec f;
    f.size = 8;
    TextBox box{QRectF(60, 529, 226, 1739)};
    box.align = Align::Center;
    box.margin = kTextMargin;
    const QString run = repeated("北山地区県道改良舗装補修工事測点左岸右岸基礎護岸法面備考品名", 800);
    auto best = [&](int n) {
        qint64 fastest = std::numeric_limits<qint64>::max();
        for (int k = 0; k < 3; ++k) {
            QElapsedTimer clock;
            clock.start();
            EXPECT_TRUE(fitText(run.left(n), f, box).cut);
            fastest = std::min(fastest, clock.nsecsElapsed());
        }
        return double(fastest);
    };
    const double shortRun = best(100);
    const double longRun = best(800);
    EXPECT_LT(longRun / shortRun, 24) << shortRun / 1e6 << " ms for 100 characters, " << longRun / 1e6
                                      << " ms for 800";
}
