// Whole files of the writer: pinned byte for byte, checked by qpdf, and their
// Japanese text read back by pdftotext.

#include "PdfTestTools.h"
#include "clsPDF.h"

#include <functional>

namespace {

// Every font of the writer, by the face name the drawing calls use.
void drawSamplePage(clsPDF& p)
{
    // The result is compared byte for byte with a4_sample.pdf, so a change to any call here needs
    // that golden file rewritten.
    p.gsSetLineWidth(1);
    p.gsSetLineColor(0x0000FF);
    p.gsSetLine(50, 50, 545, 50);
    p.gsSetLineType(1);
    p.gsSetRect(50, 100, 250, 200);
    p.gsSetLineType(0);
    p.gsSetForeColor(0x00C000);
    p.gsSetFillRect(300, 100, 545, 200);
    // Index 0 is a filler: four points are drawn from five entries.
    std::vector<std::int32_t> x{0, 50, 150, 250, 350}, y{0, 250, 300, 250, 300};
    p.gsSetPolyLine(4, x, y);
    std::vector<std::int32_t> px{0, 400, 500, 450}, py{0, 250, 250, 320};
    p.gsSetPolygon(3, px, py);
    p.gsSetFontColor(0x000000);
    p.gsSetFontName("ＭＳ 明朝");
    // Plain text under a Japanese face is set in the Latin font, so this line reaches that font by
    // another way than the Century line below.
    p.gsSetText(50, 400, 300, 20, 1, 0, 0, "Sheet A4");
    const char* faces[] = {"ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝"};
    const char* texts[] = {"出来形管理図", "品質管理表", "測点ゴシック", "基準高明朝"};
    for (int i = 0; i < 4; ++i) {
        p.gsSetFontName(faces[i]);
        p.gsSetText(50, 450 + 40 * i, 300, 20, 1, 0, 0, texts[i]);
    }
    p.gsSetFontName("Century");
    p.gsSetText(50, 700, 300, 20, 1, 0, 0, "Century 123");
}

// The caller supplies the writer, so that one writer can be used for several files in a row. The
// path must be new: the false flag would bring up the overwrite question for an existing file.
// With no pages, draw is not called and may be empty.
std::string writeFile(const std::filesystem::path& path, clsPDF& pdf, int pages,
                      const std::function<void(clsPDF&, int)>& draw)
{
    std::string name = path.string();
    EXPECT_EQ(pdf.gfPDFOpen(name, false), 0);
    for (int k = 0; k < pages; ++k) {
        EXPECT_EQ(pdf.gfCurrentStartPage(0, 0, 595, 842), 0);
        draw(pdf, k);
        EXPECT_EQ(pdf.gfCurrentEndPage(), 0);
    }
    EXPECT_EQ(pdf.gfPDFClose(), 0);
    // Checked only after the close, which completes the file.
    EXPECT_EQ(pdftest::qpdfCheck(path), 0) << path;
    return pdftest::readFile(path);
}

TEST(Document, EmptyDocument)
{
    pdftest::TempDir dir;
    clsPDF pdf;
    const std::string bytes = writeFile(dir / "empty.pdf", pdf, 0, {});
    pdftest::expectGolden("empty.pdf", bytes);
    EXPECT_NE(bytes.find("4 0 obj\r<<\r/Type /Pages\r/Count 0\r>>\rendobj\r"), std::string::npos);
    // 22 objects exist before any page; with the free entry 0 the table has 23.
    EXPECT_NE(bytes.find("xref\r0 23\r0000000000 65535 f\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("/Size 23\r"), std::string::npos);
}

TEST(Document, OneA4PageWithEveryPrimitiveAndFont)
{
    pdftest::TempDir dir;
    clsPDF pdf;
    const std::string bytes = writeFile(dir / "a4.pdf", pdf, 1, [](clsPDF& p, int) { drawSamplePage(p); });
    // The golden file pins the bytes; the text below is read by pdftotext, so it also shows that
    // the fonts and encodings make sense to another program.
    pdftest::expectGolden("a4_sample.pdf", bytes);
    const std::string text = pdftest::pdfToText(dir / "a4.pdf");
    for (const char* t : {"出来形管理図", "品質管理表", "測点ゴシック", "基準高明朝", "Sheet A4"})
        EXPECT_NE(text.find(t), std::string::npos) << t << " in " << text;
}

TEST(Document, TwoPages)
{
    pdftest::TempDir dir;
    clsPDF pdf;
    const std::string bytes = writeFile(dir / "two.pdf", pdf, 2, [](clsPDF& p, int k) {
        p.gsSetFontName("ＭＳ Ｐゴシック");
        p.gsSetText(50, 700, 300, 20, 1, 0, 0, k == 0 ? "一頁目" : "二頁目");
    });
    pdftest::expectGolden("two_pages.pdf", bytes);
    // Each page takes two object numbers, the page and then its content: 23 and 24, then 25 and
    // 26. That makes 27 table entries with entry 0.
    EXPECT_NE(bytes.find("/Kids [ \r23 0 R\r25 0 R\r ]\r/Count 2\r"), std::string::npos);
    EXPECT_NE(bytes.find("xref\r0 27\r"), std::string::npos);
    const std::string text = pdftest::pdfToText(dir / "two.pdf");
    EXPECT_NE(text.find("一頁目"), std::string::npos);
    EXPECT_NE(text.find("二頁目"), std::string::npos);
}

// Opening a file must reset the object numbers and everything else kept from the file before.
// Equal bytes also mean that the file's own name is not written into it.
TEST(Document, TwoFilesInARowNumberFromOne)
{
    pdftest::TempDir dir;
    clsPDF pdf;
    const auto draw = [](clsPDF& p, int) { p.gsSetLine(0, 0, 10, 10); };
    const std::string first = writeFile(dir / "first.pdf", pdf, 1, draw);
    const std::string second = writeFile(dir / "second.pdf", pdf, 1, draw);
    EXPECT_EQ(first, second);
    EXPECT_NE(second.find("\r23 0 obj\r<<\r/Type /Page\r"), std::string::npos);
}

// Offsets in the table find each object's first line; stream lengths match.
TEST(Document, CrossReferenceAndLengthsAreExact)
{
    pdftest::TempDir dir;
    clsPDF pdf;
    // The second page is left empty on purpose, to have a stream of length 0.
    const std::string bytes = writeFile(dir / "xref.pdf", pdf, 2, [](clsPDF& p, int k) {
        if (k == 0)
            drawSamplePage(p);
    });
    // "startxref" also contains "xref", but the "0 " after the CR matches only the head of the
    // table.
    const std::size_t xref = bytes.rfind("xref\r0 ");
    ASSERT_NE(xref, std::string::npos);
    // The 9 skips the rest of the free entry 0, so entries is where object 1's entry begins.
    const std::size_t entries = bytes.find("65535 f\r\n", xref) + 9;
    // 26 is the 22 fixed objects plus two for each of the two pages.
    for (int n = 1; n <= 26; ++n) {
        // Entries are exactly 20 bytes, the first ten being the zero-padded offset; object 3's
        // starts at entries + 40.
        const long off = std::stol(bytes.substr(entries + 20 * (n - 1), 10));
        // The 7 is the length of " 0 obj" with its CR, so for object 12 nine characters are
        // compared.
        EXPECT_EQ(bytes.compare(off, std::to_string(n).size() + 7, std::to_string(n) + " 0 obj\r"), 0) << n;
    }
    const std::size_t startxref = bytes.rfind("startxref\r");
    // The number after the 10 characters of "startxref" and CR must be where the table begins.
    EXPECT_EQ(std::stol(bytes.substr(startxref + 10)), long(xref));
    // The empty second page: "endstream" right after the "stream" line.
    EXPECT_NE(bytes.find("26 0 obj\r<< /Length          0 >>\rstream\r\nendstream\rendobj\r"), std::string::npos);
}

TEST(Document, NegativePageBoxKeepsItsSign)
{
    pdftest::TempDir dir;
    std::string name = (dir / "neg.pdf").string();
    clsPDF pdf;
    ASSERT_EQ(pdf.gfPDFOpen(name, false), 0);
    ASSERT_EQ(pdf.gfCurrentStartPage(-10, 0, 585, 842), 0);
    ASSERT_EQ(pdf.gfCurrentEndPage(), 0);
    ASSERT_EQ(pdf.gfPDFClose(), 0);
    EXPECT_NE(pdftest::readFile(name).find("/MediaBox [-10  0  585  842]\r"), std::string::npos);
}

// Searching and copying give the characters printed: the Japanese fonts
// print every character full-width, the hyphen as the full-width minus, and
// their character map says so; without it a viewer reads U+2212 and U+301C
// from the font's character collection.
TEST(Document, SearchAndCopyGiveTheCharactersPrinted)
{
    pdftest::TempDir dir;
    clsPDF pdf;
    const char* faces[] = {"ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝"};
    writeFile(dir / "search.pdf", pdf, 1, [&](clsPDF& p, int) {
        for (int i = 0; i < 4; ++i) {
            // The text mixes narrow and full-width characters, yet each of the four faces must
            // give back the same full-width string.
            p.gsSetFontName(faces[i]);
            p.gsSetText(50, 100 + 40 * i, 400, 20, 1, 0, 0, "基準高-20mm～－5");
        }
        p.gsSetFontName("Century");
        p.gsSetText(50, 400, 300, 20, 1, 0, 0, "Century -20mm");
    });
    const std::string text = pdftest::pdfToText(dir / "search.pdf");
    std::size_t found = 0;
    for (std::size_t at = text.find("基準高－２０ｍｍ～－５"); at != std::string::npos;
         at = text.find("基準高－２０ｍｍ～－５", at + 1))
        ++found;
    EXPECT_EQ(found, 4u) << text;
    // Only the Century line can supply this narrow text, since the Japanese lines come back
    // full-width.
    EXPECT_NE(text.find("-20mm"), std::string::npos) << text;
    // Look-alikes that a search for the printed text would miss: minus sign, wave dash and
    // non-breaking hyphen.
    for (const char* other : {"\u2212", "\u301C", "\u2011"})
        EXPECT_EQ(text.find(other), std::string::npos) << text;
}

} // namespace
