// The content writer's operators, read back from the page's content stream.

#include "PdfTestTools.h"
#include "clsPDF.h"
#include "clsPdfEmit.h"
#include "vb/Error.h"

#include <functional>
#include <sstream>

namespace {

using Lines = std::vector<std::string>;

// A slash follows each line, so two lists compare as one string and a mismatch prints whole: "1 2
// m" and "S" give "1 2 m/S/", an empty list gives "".
std::string join(const Lines& l)
{
    std::string s;
    for (const auto& x : l)
        s += x + "/";
    return s;
}

// Draws one A4 page and returns the content stream's lines.
Lines drawPage(const std::function<void(clsPDF&)>& draw)
{
    // Declared before the writer and so destroyed after it: the folder goes only once the writer
    // has let go of its file.
    pdftest::TempDir dir;
    std::string name = (dir / "page.pdf").string();
    clsPDF pdf;
    // Non-fatal checks, because the fatal ASSERT_ macros cannot stand in a function that returns a
    // value.
    EXPECT_EQ(pdf.gfPDFOpen(name, true), 0);
    EXPECT_EQ(pdf.gfCurrentStartPage(0, 0, 595, 842), 0);
    draw(pdf);
    EXPECT_EQ(pdf.gfCurrentEndPage(), 0);
    EXPECT_EQ(pdf.gfPDFClose(), 0);
    const std::string bytes = pdftest::readFile(name);
    // The first stream in the file is taken as the page's content. The 8 skips "stream" with its
    // CR and LF.
    const std::size_t from = bytes.find("stream\r\n") + 8;
    const std::size_t to = bytes.find("endstream", from);
    Lines lines;
    std::string content = bytes.substr(from, to - from);
    // The loop below takes only lines ended by a CR, so an unfinished last line would vanish from
    // the result; this check reports it.
    EXPECT_TRUE(content.empty() || content.back() == '\r');
    std::size_t at = 0;
    for (std::size_t cr; (cr = content.find('\r', at)) != std::string::npos; at = cr + 1)
        lines.push_back(content.substr(at, cr - at));
    // Every row of the tables thus also has to give a file that qpdf accepts, not just the right
    // lines.
    EXPECT_EQ(pdftest::qpdfCheck(name), 0);
    return lines;
}

// Builds a coordinate array as the drawing calls read it, from index 1. pts({0, 10, 10}) holds
// four entries, and the count passed with it is 3.
std::vector<std::int32_t> pts(std::initializer_list<std::int32_t> v)
{
    std::vector<std::int32_t> out{0}; // index 0 is not a point
    out.insert(out.end(), v);
    return out;
}

// One call sequence and the lines it must leave in the stream. Each row gets its own writer and
// page, so rows may be added or reordered freely.
struct ContentRow
{
    const char* name;
    std::function<void(clsPDF&)> draw;
    Lines expected;
};

// The expected numbers show the conversions: widths are multiplied by 0.3, and a colour's low byte
// is red. Rectangles are given by two corners, so the filled one from (10, 10) to (5, 20) is
// written with width 5 - 10 = -5 and height 20 - 10 = 10.
TEST(PageContent, OperatorsForEachCall)
{
    const std::string measure = "<" "91AA935F" "> Tj";
    const ContentRow rows[] = {
        {"line width after page start", [](clsPDF& p) { p.gsSetLineWidth(1); }, {"0.3 w"}},
        {"zero width still written after reset", [](clsPDF& p) { p.gsSetLineWidth(0); }, {"0 w"}},
        {"Long and Single widths agree",
         [](clsPDF& p) {
             // Both calls give 7 * 0.3 = 2.1, and the second finds that width already set, so one
             // line is expected.
             p.gsSetLineWidth(7);
             p.gsSingleSetLineWidth(7.0f);
         },
         {"2.1 w"}},
        {"same stroke colour once",
         [](clsPDF& p) {
             p.gsSetLineColor(0x0000FF);
             p.gsSetLineColor(0x0000FF);
         },
         {"1 0 0 RG"}},
        {"font colour then same paint colour",
         [](clsPDF& p) {
             // Text and fills share the one fill colour of PDF, "rg", so the second call has
             // nothing new to write.
             p.gsSetFontColor(0xFF0000);
             p.gsSetPaintColor(0xFF0000);
         },
         {"0 0 1 rg"}},
        {"grey", [](clsPDF& p) { p.gsSetForeColor(0x808080); },
         {"0.501960784313725 0.501960784313725 0.501960784313725 rg"}},
        {"system window colour is white", [](clsPDF& p) { p.gsSetLineColor(std::int32_t(0x80000005u)); },
         {"1 1 1 RG"}},
        {"dash patterns and unknown style",
         [](clsPDF& p) {
             // Six calls give five lines: style 9 is unknown and writes nothing. Style 0 is
             // written although a solid line is the PDF default, because a new page has no
             // remembered style.
             p.gsSetLineStyle(0);
             p.gsSetLineStyle(3);
             p.gsSetLineType(4);
             p.gsSetLineStyle(9);
             p.gsSetLineStyle(1);
             p.gsSetLineStyle(2);
         },
         {"[] 0 d", "[16 4 2 4] 0 d", "[16 4 2 4 2 4] 0 d", "[5] 0 d", "[2] 0 d"}},
        {"style after unknown style is written again",
         [](clsPDF& p) {
             // The unknown style writes nothing but still replaces the remembered one, so the
             // second 1 does not count as a repeat.
             p.gsSetLineStyle(1);
             p.gsSetLineStyle(9);
             p.gsSetLineStyle(1);
         },
         {"[5] 0 d", "[5] 0 d"}},
        {"back colour and paint style write nothing",
         [](clsPDF& p) {
             p.gsSetBackColor(0x123456);
             p.gsSetPaintStyle(1);
         },
         {}},
        {"segment", [](clsPDF& p) { p.gsSetLine(1, 2, 3, 4); }, {"1 2 m", "3 4 l", "S"}},
        {"outline rectangle is four segments", [](clsPDF& p) { p.gsSetRect(0, 0, 10, 5); },
         {"0 0 m", "10 0 l", "S", "10 0 m", "10 5 l", "S", "10 5 m", "0 5 l", "S", "0 5 m", "0 0 l", "S"}},
        {"filled rectangle with negative width", [](clsPDF& p) { p.gsSetFillRect(10, 10, 5, 20); },
         {"10 10 -5 10 re", "B"}},
        {"polyline",
         [](clsPDF& p) {
             auto x = pts({0, 10, 10}), y = pts({0, 0, 10});
             p.gsSetPolyLine(3, x, y);
         },
         {"0 0 m", "10 0 l", "10 10 l", "S"}},
        {"polygon closes",
         [](clsPDF& p) {
             // The closing side has no line of its own: "b" closes the path, then fills and
             // strokes it.
             auto x = pts({0, 10, 10}), y = pts({0, 0, 10});
             p.gsSetPolygon(3, x, y);
         },
         {"0 0 m", "10 0 l", "10 10 l", "b"}},
        {"one point draws nothing",
         [](clsPDF& p) {
             // A lone point must not leave a stray "m" in the stream.
             auto x = pts({5}), y = pts({5});
             p.gsSetPolyLine(1, x, y);
             p.gsSetPolygon(1, x, y);
         },
         {}},
        {"Japanese text centred in its box",
         [](clsPDF& p) {
             // The numbers after the text's x and y are box width, height, alignment (0 centre, 1
             // left, 2 right), fitting (0 none, 1 squeeze, 2 shrink) and angle. Two full-width
             // characters of size 10 take 20 of the 80, so x is 100 + (80 - 20) / 2 = 130.
             p.gsSetFontName("ＭＳ 明朝");
             p.gsSetText(100, 200, 80, 10, 0, 0, 0, "測点");
         },
         {"BT", "/F4 10 Tf", "100 Tz", "1 0 0 1 130 201 Tm", measure, "ET"}},
        {"plain text takes the Latin font, 0.8 of the height, lifted",
         [](clsPDF& p) {
             // Plain characters count half the size each. In the right-aligned row at the end of
             // the table, "1-23" is 4 * 8 / 2 = 16 wide and so starts at 100 - 16 = 84.
             p.gsSetFontName("ＭＳ 明朝");
             p.gsSetText(100, 200, 80, 10, 1, 0, 0, "ABC");
         },
         {"BT", "/F2 8 Tf", "100 Tz", "1 0 0 1 100 202 Tm", "(ABC) Tj", "ET"}},
        {"parenthesis keeps the Japanese font",
         [](clsPDF& p) {
             // Under a Japanese face these two characters are not plain: they are written as
             // full-width codes, two bytes each, in hex.
             p.gsSetFontName("ＭＳ 明朝");
             p.gsSetText(0, 0, 100, 10, 1, 0, 0, "(#");
         },
         {"BT", "/F4 10 Tf", "100 Tz", "1 0 0 1 0 1 Tm", "<81698194> Tj", "ET"}},
        {"empty text is an empty literal in F2",
         [](clsPDF& p) { p.gsSetText(0, 0, 100, 10, 1, 0, 0, ""); },
         {"BT", "/F2 8 Tf", "100 Tz", "1 0 0 1 0 2 Tm", "() Tj", "ET"}},
        {"squeezed to the box",
         [](clsPDF& p) {
             // Three characters of size 10 need 30 where the box has 20. The size stays and the
             // horizontal scale becomes 20 * 100 / 30.
             p.gsSetFontName("ＭＳ Ｐゴシック");
             p.gsSetText(0, 0, 20, 10, 1, 1, 0, "出来形");
         },
         {"BT", "/F5 10 Tf", "66.6666666666667 Tz", "1 0 0 1 0 1 Tm", "<8F6F97888C60> Tj", "ET"}},
        {"shrunk to the box",
         [](clsPDF& p) {
             // The same text with fitting 2 keeps the scale at 100 and reduces the size instead:
             // 10 * 20 / 30.
             p.gsSetFontName("ＭＳ ゴシック");
             p.gsSetText(0, 0, 20, 10, 1, 2, 0, "出来形");
         },
         {"BT", "/F3 6.66666666666667 Tf", "100 Tz", "1 0 0 1 0 2 Tm", "<8F6F97888C60> Tj", "ET"}},
        {"overflowing box is centred outside it",
         [](clsPDF& p) {
             // Without fitting, the surplus is shared between both sides: 100 + (20 - 30) / 2 =
             // 95.
             p.gsSetFontName("ＭＳ Ｐ明朝");
             p.gsSetText(100, 100, 20, 10, 0, 0, 0, "出来形");
         },
         {"BT", "/F6 10 Tf", "100 Tz", "1 0 0 1 95 101 Tm", "<8F6F97888C60> Tj", "ET"}},
        {"rotated a quarter turn",
         [](clsPDF& p) {
             // The lift of 1 turns with the text: it is taken from x, giving 99, and y stays at
             // 100.
             p.gsSetFontName("ＭＳ 明朝");
             p.gsSetText(100, 100, 10, 10, 1, 0, 90, "縦");
         },
         {"BT", "/F4 10 Tf", "100 Tz", "0 1 -1 0 99 100 Tm", "<8F63> Tj", "ET"}},
        {"Century face with delimiters is escaped",
         [](clsPDF& p) {
             // Unlike under a Japanese face, parentheses stay in F2 here. Each parenthesis and the
             // single backslash of the text gets a backslash before it.
             p.gsSetFontName("Century");
             p.gsSetText(0, 0, 200, 10, 1, 0, 0, "a(b)c\\d");
         },
         {"BT", "/F2 8 Tf", "100 Tz", "1 0 0 1 0 2 Tm", "(a\\(b\\)c\\\\d) Tj", "ET"}},
        {"yen sign is plain and its byte escaped",
         [](clsPDF& p) { p.gsSetText(0, 0, 200, 10, 1, 0, 0, "¥100"); },
         {"BT", "/F2 8 Tf", "100 Tz", "1 0 0 1 0 2 Tm", "(\\\\100) Tj", "ET"}},
        {"right alignment of plain text with a hyphen",
         [](clsPDF& p) { p.gsSetText(0, 0, 100, 10, 2, 0, 0, "1-23"); },
         {"BT", "/F2 8 Tf", "100 Tz", "1 0 0 1 84 2 Tm", "(1-23) Tj", "ET"}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(join(drawPage(r.draw)), join(r.expected)) << r.name;
}

// A page's content starts from the PDF default graphics state, so a value remembered from the page
// before must not suppress the operator on the next one.
TEST(PageContent, CacheIsForgottenAtEveryPageStart)
{
    pdftest::TempDir dir;
    std::string name = (dir / "two.pdf").string();
    clsPDF pdf;
    ASSERT_EQ(pdf.gfPDFOpen(name, true), 0);
    for (int page = 0; page < 2; ++page) {
        ASSERT_EQ(pdf.gfCurrentStartPage(0, 0, 595, 842), 0);
        pdf.gsSetLineColor(0x0000FF);
        pdf.gsSetLineWidth(1);
        ASSERT_EQ(pdf.gfCurrentEndPage(), 0);
    }
    ASSERT_EQ(pdf.gfPDFClose(), 0);
    const std::string bytes = pdftest::readFile(name);
    std::size_t count = 0;
    // Both operators must stand next to each other in this order; one match is expected per page.
    for (std::size_t at = bytes.find("1 0 0 RG\r0.3 w\r"); at != std::string::npos;
         at = bytes.find("1 0 0 RG\r0.3 w\r", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
}

// Calls that must fail, with the run-time error they raise; none writes.
TEST(PageContent, FailingCallsWriteNothing)
{
    struct Row
    {
        const char* name;
        std::function<void(clsPDF&)> call;
        long error;
    };
    // An Integer ends at 32767, so 40000 overflows. The rectangle's width would be 2147483647 +
    // 2147483647, beyond the Long limit of 2147483647.
    const Row rows[] = {
        {"line style beyond Integer", [](clsPDF& p) { p.gsSetLineStyle(40000); }, vb::ErrOverflow},
        {"paint style beyond Integer", [](clsPDF& p) { p.gsSetPaintStyle(40000); }, vb::ErrOverflow},
        {"font size beyond Integer", [](clsPDF& p) { p.gsSetFontSize(40000); }, vb::ErrOverflow},
        {"rectangle width beyond Long", [](clsPDF& p) { p.gsSetFillRect(-2147483647, 0, 2147483647, 1); },
         vb::ErrOverflow},
        {"text position beyond Integer", [](clsPDF& p) { p.gsSetText(40000, 0, 10, 10, 1, 0, 0, "測"); },
         vb::ErrOverflow},
        {"polyline array shorter than its count",
         [](clsPDF& p) {
             // The arrays end at index 2 while the count asks for index 3. As no line may be
             // written, the missing point has to be noticed before the first one goes out.
             auto x = pts({1, 2}), y = pts({1, 2});
             p.gsSetPolyLine(3, x, y);
         },
         vb::ErrSubscript},
    };
    for (const auto& r : rows) {
        // The error is caught inside the drawing function, so drawPage can still end the page,
        // close the file and have qpdf check it.
        const Lines lines = drawPage([&](clsPDF& p) {
            try {
                r.call(p);
                ADD_FAILURE() << r.name << ": no error";
            } catch (const vb::Error& e) {
                EXPECT_EQ(e.number(), r.error) << r.name;
            }
        });
        EXPECT_TRUE(lines.empty()) << r.name << ": " << join(lines);
    }
}

TEST(PageContent, DrawingBetweenPagesIsRefused)
{
    pdftest::TempDir dir;
    std::string name = (dir / "between.pdf").string();
    clsPDF pdf;
    ASSERT_EQ(pdf.gfPDFOpen(name, true), 0);
    // The file is open but has no page. The refused call must leave it fit to be closed as a valid
    // document without pages.
    EXPECT_THROW(pdf.gsSetLine(0, 0, 1, 1), vb::Error);
    ASSERT_EQ(pdf.gfPDFClose(), 0);
    EXPECT_EQ(pdftest::qpdfCheck(name), 0);
}

} // namespace
