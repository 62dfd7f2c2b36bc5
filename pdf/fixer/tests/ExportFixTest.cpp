// The fixer on hand-built exports: renumbering, patched references,
// replacement objects and the new frame; and on damaged or foreign input,
// which must be left exactly as it was.

#include "../../writer/tests/PdfTestTools.h"
#include "ARExportPDFFix.h"
#include "ReportPdfFixture.h"

#include <random>

namespace rp = reportpdf;

namespace {

// Each table entry finds "k 0 obj" and startxref finds the table.
bool frameIsConsistent(const std::string& b)
{
    // The last occurrence is taken, since the same word may also stand earlier, for example inside
    // a stream.
    const std::size_t sx = b.rfind("startxref\r\n");
    if (sx == std::string::npos)
        return false;
    // The number begins 11 bytes on, after the nine letters and CR LF, and stol stops at the CR
    // that follows it.
    const long xref = std::stol(b.substr(sx + 11));
    if (b.compare(xref, 8, "xref\r\n0 ") != 0)
        return false;
    // The count includes the free entry 0, so a file with objects 1 to 10 gives m = 11 and the
    // loop below ends at 10.
    const long m = std::stol(b.substr(xref + 8));
    // Skips the nine-byte end of the free entry, so entries is the position of object 1's line.
    const std::size_t entries = b.find("65535 f\r\n", xref) + 9;
    for (long k = 1; k < m; ++k) {
        // Each table line is exactly 20 bytes: ten offset digits, a space, five generation digits,
        // a space, "n" and CR LF. The line of object 3 is therefore read at entries + 40.
        const long off = std::stol(b.substr(entries + 20 * (k - 1), 10));
        const std::string head = std::to_string(k) + " 0 obj";
        if (b.compare(off, head.size(), head) != 0)
            return false;
    }
    return b.compare(b.size() - 7, 7, "%%EOF\r\n") == 0;
}

// GoogleTest makes a new fixture object for each test, so each one has its own directory. path is
// initialised from dir, so dir must stay declared before it.
class ExportFix : public ::testing::Test
{
protected:
    pdftest::TempDir dir;
    std::string path = (dir / "sheet.pdf").string();

    // Writes the input to path, runs the fixer on it in place and returns the bytes found there
    // afterwards. The expected result is 0 both for a rewritten file and for one left as it was,
    // so a test tells the two apart only by comparing bytes. The directory must hold just the one
    // file after the call, so a test that puts other files there has to remove them before calling
    // this again.
    std::string fix(const std::string& input, const std::string& defaultFont = "ＭＳＰ明朝", long expected = 0)
    {
        pdftest::writeFile(path, input);
        ARExportPDFFix fixer;
        // ExportFix takes the name by non-const reference and may shorten it, so it gets a copy
        // and path stays usable for reading back.
        std::string name = path;
        EXPECT_EQ(fixer.ExportFix(name, defaultFont), expected);
        EXPECT_EQ(dir.fileCount(), 1u) << "a temporary file was left behind";
        return pdftest::readFile(path);
    }
    // Looks at the file on disk, not at a string, so it judges the result of the latest fix()
    // call.
    void expectReadable(const std::string& japanese)
    {
        EXPECT_EQ(pdftest::qpdfCheck(path), 0);
        EXPECT_NE(pdftest::pdfToText(path).find(japanese), std::string::npos) << pdftest::pdfToText(path);
    }
};

bool has(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }

// The input's font 5 and descriptor 6 become three objects, 5 to 7. The content stream moves from
// 7 to 8 and the images from 8 and 9 to 9 and 10, which makes ten objects and /Size 11.
TEST_F(ExportFix, OneFontAmongNineObjects)
{
    const std::string out = fix(rp::oneFont());
    pdftest::expectGolden("fix_one_font.pdf", out);
    EXPECT_EQ(out.compare(0, 10, "%PDF-1.2\r\n"), 0);
    EXPECT_TRUE(frameIsConsistent(out));
    // Object 1 starts at offset 10, directly after the ten bytes of the version line: the input's
    // second header line of high bytes is not carried over.
    EXPECT_TRUE(has(out, "xref\r\n0 11\r\n0000000000 65535 f\r\n0000000010 00000 n\r\n"));
    EXPECT_TRUE(has(out, "trailer\r\n<<\r\n/Size 11\r\n/Root 1 0 R\r\n>>\r\nstartxref\r\n"));
    // The input's trailer names object 2 as /Info. The new trailer drops that entry, while object
    // 2 still has its place in the numbering.
    EXPECT_FALSE(has(out, "/Info"));
    // 5, 6, 7: Type0, descendant, descriptor of the fixed-pitch Mincho face.
    EXPECT_TRUE(has(out, "5 0 obj\r\n<<\r\n/Type /Font\r\n/Subtype /Type0\r\n/Name /F1\r\n/BaseFont /#82l#82r#96#BE#92#A9\r\n"
                         "/DescendantFonts [ 6 0 R ]\r\n/Encoding /90ms-RKSJ-H\r\n>>\r\nendobj\r\n6 0 obj\r\n<<\r\n"
                         "/Type /Font\r\n/Subtype /CIDFontType2\r\n"));
    EXPECT_TRUE(has(out, "/WinCharSet 128/FontDescriptor 7 0 R\r\n"));
    EXPECT_TRUE(has(out, "7 0 obj\r\n<<\r\n/Type /FontDescriptor\r\n/FontName /#82l#82r#96#BE#92#A9\r\n/Flags 39\r\n"));
    // The page keeps 5 and follows 7, 8, 9 to 8, 9, 10.
    EXPECT_TRUE(has(out, "/Font << /F1 5 0 R >>\r\n/XObject <<\r\n/im1 9 0 R\r\n/im2 10 0 R\r\n>>"));
    EXPECT_TRUE(has(out, "/Contents 8 0 R\r\n"));
    expectReadable("出来形管理図");
}

// Every font replaced adds one object, so the shift grows along the file. The first pair 5, 6
// becomes 5 to 7, the second pair 7, 8 becomes 8 to 10, and the contents move by two, from 9 to
// 11.
TEST_F(ExportFix, TwoFontsOneWithStyleSuffix)
{
    const std::string in = rp::build({rp::catalog(3), rp::info(), rp::pageTree({4}),
                                      rp::page(3, {{1, 5}, {2, 7}}, {}, 9),
                                      rp::trueTypeFont(1, "ＭＳＰゴシック,Bold", 6), rp::fontDescriptor("ＭＳＰゴシック,Bold"),
                                      rp::trueTypeFont(2, "ＭＳ明朝", 8), rp::fontDescriptor("ＭＳ明朝"),
                                      rp::content({{1, "太字ゴシック"}, {2, "明朝体"}}, {})});
    const std::string out = fix(in);
    pdftest::expectGolden("fix_two_fonts.pdf", out);
    EXPECT_TRUE(frameIsConsistent(out));
    // Names are the CP932 bytes of the face, with bytes above 7F written as # and two hex digits
    // and the others as plain characters: ゴ is 83 53 and appears as #83S. The style suffix follows
    // unchanged.
    EXPECT_TRUE(has(out, "/Name /F1\r\n/BaseFont /#82l#82r#82o#83S#83V#83b#83N,Bold\r\n/DescendantFonts [ 6 0 R ]\r\n"
                         "/Encoding /90msp-RKSJ-H\r\n"));
    EXPECT_TRUE(has(out, "/FontName /#82l#82r#82o#83S#83V#83b#83N,Bold\r\n"));
    EXPECT_TRUE(has(out, "/Name /F2\r\n/BaseFont /#82l#82r#96#BE#92#A9\r\n/DescendantFonts [ 9 0 R ]\r\n"));
    EXPECT_TRUE(has(out, "/Font << /F1 5 0 R /F2 8 0 R >>"));
    EXPECT_TRUE(has(out, "/Contents 11 0 R\r\n"));
    EXPECT_TRUE(has(out, "xref\r\n0 12\r\n"));
    expectReadable("太字ゴシック");
    EXPECT_NE(pdftest::pdfToText(path).find("明朝体"), std::string::npos);
}

// Pages 4 and 5, font 6 + 7, images 8 to 10, contents 11 and 12; after the
// fix the font takes 6 to 8 and everything after it moves up by one.
std::string imageDocument(const rp::Refs& page1Images, const rp::Refs& page2Images)
{
    // The image numbers each page's content draws, taken from its own resources, so a page never
    // draws an image it does not name. Objects 8 to 10 are in the file even when no page refers to
    // them.
    std::vector<int> shown1, shown2;
    for (auto [k, ref] : page1Images)
        shown1.push_back(k);
    for (auto [k, ref] : page2Images)
        shown2.push_back(k);
    return rp::build({rp::catalog(3), rp::info(), rp::pageTree({4, 5}),
                      rp::page(3, {{1, 6}}, page1Images, 11), rp::page(3, {{1, 6}}, page2Images, 12),
                      rp::trueTypeFont(1, "ＭＳＰ明朝", 7), rp::fontDescriptor("ＭＳＰ明朝"), rp::image(), rp::image(),
                      rp::image(), rp::content({{1, "一頁"}}, shown1), rp::content({{1, "二頁"}}, shown2)});
}

// Image names run on from page to page: the second page starts at /im3, not at /im1. Pages 4 and 5
// stand before the font and keep their numbers.
TEST_F(ExportFix, ImagesNumberedThroughTheDocument)
{
    const std::string out = fix(imageDocument({{1, 8}, {2, 9}}, {{3, 10}}));
    pdftest::expectGolden("fix_images.pdf", out);
    EXPECT_TRUE(frameIsConsistent(out));
    EXPECT_TRUE(has(out, "/Kids [4 0 R 5 0 R ]"));
    EXPECT_TRUE(has(out, "/im1 9 0 R\r\n/im2 10 0 R\r\n"));
    EXPECT_TRUE(has(out, "/im3 11 0 R\r\n"));
    EXPECT_TRUE(has(out, "/Contents 12 0 R") && has(out, "/Contents 13 0 R"));
    expectReadable("一頁");
}

// A JPEG photo is carried over byte for byte, even where its bytes look
// like the file's own words (its comment says "endobj", "9 0 R", "/im1 8 0 R"
// and "%%EOF"), and a reader still finds it as that JPEG.
TEST_F(ExportFix, JpegPhotosAreCarriedOverAsTheyStand)
{
    const std::string jpeg =
        pdftest::readFile(std::filesystem::path(VELKAN_TEST_DATA) / "golden" / "photo.jpg");
    // Without this text in the photo the test would prove nothing. The document below also has a
    // real /im1 8 0 R, which must become 9 on the page but stay 8 inside the photo.
    ASSERT_NE(jpeg.find("/im1 8 0 R"), std::string::npos);
    const std::string out = fix(rp::build({rp::catalog(3), rp::info(), rp::pageTree({4, 5}),
                                           rp::page(3, {{1, 6}}, {{1, 8}}, 10), rp::page(3, {{1, 6}}, {{2, 9}}, 11),
                                           rp::trueTypeFont(1, "ＭＳＰ明朝", 7), rp::fontDescriptor("ＭＳＰ明朝"),
                                           rp::jpegImage(jpeg, 16, 12), rp::image(),
                                           rp::content({{1, "写真"}}, {1}), rp::content({{1, "二頁"}}, {2})}));
    EXPECT_TRUE(frameIsConsistent(out));
    EXPECT_TRUE(has(out, "/im1 9 0 R\r\n")) << "the photo moved up with the rest";
    EXPECT_TRUE(has(out, jpeg));
    expectReadable("写真");
    const std::string prefix = (dir / "img").string();
    // With -j, pdfimages writes a JPEG stream out as it is stored, so the extracted file can be
    // compared byte for byte. The second, grey image comes out as a .pgm file.
    ASSERT_EQ(std::system(("pdfimages -j " + pdftest::quoted(path) + " " + pdftest::quoted(prefix)).c_str()), 0);
    EXPECT_EQ(pdftest::readFile(prefix + "-000.jpg"), jpeg);
    // The extracted files lie in the directory that fix() expects to hold a single file.
    std::filesystem::remove(prefix + "-000.jpg");
    std::filesystem::remove(prefix + "-001.pgm");
}

// Number 1 is missing here while 2 and 3 are present, and both are still patched, from 9 and 10 to
// 10 and 11.
TEST_F(ExportFix, MissingFirstImageBelowTheHighestIsPassedOver)
{
    const std::string out = fix(imageDocument({{2, 9}}, {{3, 10}}));
    EXPECT_TRUE(frameIsConsistent(out));
    EXPECT_TRUE(has(out, "/im2 10 0 R\r\n"));
    EXPECT_TRUE(has(out, "/im3 11 0 R\r\n"));
    EXPECT_EQ(pdftest::qpdfCheck(path), 0);
}

// The search ends at the missing 2, so image 3 could not be patched: the
// file would point at the wrong object, and is left as it is instead.
TEST_F(ExportFix, ImageBeyondTheSearchLeavesTheFileUnchanged)
{
    // No page names image 1 or 2, only image 3 at object 10. fix() also checks that the call
    // returns 0, so leaving the file alone is not reported as an error.
    const std::string in = imageDocument({{3, 10}}, {});
    EXPECT_EQ(fix(in), in);
}

// Kid 6 must not be found inside "16 0 R": numbers are matched whole.
TEST_F(ExportFix, ReferencesAreMatchedAsWholeNumbers)
{
    // The font stands before the pages here, so page 6 moves to 7 and page 16 to 17. Kid 16 is
    // listed first on purpose for the check: a plain substring search for "6 0 R" would hit it
    // before the real kid 6.
    std::vector<std::string> objs = {rp::catalog(3), rp::info(), rp::pageTree({16, 6}),
                                     rp::trueTypeFont(1, "ＭＳ明朝", 5), rp::fontDescriptor("ＭＳ明朝"),
                                     rp::page(3, {{1, 4}}, {}, 7), rp::content({{1, "甲"}}, {})};
    rp::Refs images;
    for (int k = 1; k <= 8; ++k) {
        objs.push_back(rp::image());
        // Seven objects come before the images, so image k is object 7 + k, from 8 to 15. This
        // must agree with the order of the push_back calls, which also puts the second page at 16
        // and its contents at 17.
        images.push_back({k, 7 + k});
    }
    objs.push_back(rp::page(3, {{1, 4}}, images, 17));
    objs.push_back(rp::content({{1, "乙"}}, {1, 2, 3, 4, 5, 6, 7, 8}));
    const std::string out = fix(rp::build(objs));
    EXPECT_TRUE(frameIsConsistent(out));
    EXPECT_TRUE(has(out, "/Kids [17 0 R 7 0 R ]"));
    EXPECT_TRUE(has(out, "/im1 9 0 R\r\n"));
    EXPECT_TRUE(has(out, "/im8 16 0 R\r\n"));
    EXPECT_TRUE(has(out, "/Contents 8 0 R") && has(out, "/Contents 18 0 R"));
    expectReadable("甲");
    EXPECT_NE(pdftest::pdfToText(path).find("乙"), std::string::npos);
}

// With nothing to replace, all five objects keep their numbers, yet the version line, the table
// and the trailer are still written anew.
TEST_F(ExportFix, NoFontsIsStillRewritten)
{
    const std::string in = rp::build({rp::catalog(3), rp::info(), rp::pageTree({4}), rp::page(3, {}, {}, 5),
                                      rp::content({}, {})});
    const std::string out = fix(in);
    pdftest::expectGolden("fix_no_fonts.pdf", out);
    EXPECT_EQ(out.compare(0, 10, "%PDF-1.2\r\n"), 0);
    EXPECT_TRUE(frameIsConsistent(out));
    EXPECT_TRUE(has(out, "/Contents 5 0 R"));
    EXPECT_TRUE(has(out, "trailer\r\n<<\r\n/Size 6\r\n/Root 1 0 R\r\n>>\r\n"));
    EXPECT_EQ(pdftest::qpdfCheck(path), 0);
}

TEST_F(ExportFix, DefaultFaceChoosesForUnknownNames)
{
    struct Row
    {
        const char* defaultFont;
        const char* expected;
    };
    const Row rows[] = {
        {"", "/BaseFont /#82l#82r#82o#83S#83V#83b#83N\r\n/DescendantFonts"},
        {"ＭＳＰ明朝", "/BaseFont /#82l#82r#82o#96#BE#92#A9\r\n/DescendantFonts"},
        {"ＭＳゴシック", "/BaseFont /#82l#82r#83S#83V#83b#83N\r\n/DescendantFonts"},
    };
    // Arial is not a known face, so the default decides. The expected texts run on into
    // /DescendantFonts, which ties the match to the Type0 font and not to the descriptor's name.
    for (const auto& r : rows) {
        const std::string out = fix(rp::oneFont("Arial"), r.defaultFont);
        EXPECT_TRUE(has(out, r.expected)) << r.defaultFont;
    }
}

// A file that cannot be read gives -1, unlike a readable file with unexpected content, which gives
// 0 and stays as it is. The folder case also shows that the caller's string is changed even when
// the call fails.
TEST_F(ExportFix, NamesThatCannotBeRead)
{
    ARExportPDFFix fixer;
    std::string empty;
    EXPECT_EQ(fixer.ExportFix(empty, ""), -1);
    std::string missing = (dir / "missing.pdf").string();
    EXPECT_EQ(fixer.ExportFix(missing, ""), -1);
    std::string folder = dir.path().string() + "/";
    EXPECT_EQ(fixer.ExportFix(folder, ""), -1);
    EXPECT_EQ(folder, dir.path().string()); // one trailing separator removed
    EXPECT_EQ(dir.fileCount(), 0u);
    EXPECT_EQ(fixer.Version(), "1.4");
}

// Returns s unchanged when from does not occur. A row below built from the good file would then
// fail, because the good file is rewritten and no longer equals its input.
std::string replaceOnce(std::string s, const std::string& from, const std::string& to)
{
    const std::size_t at = s.find(from);
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

TEST_F(ExportFix, InputOutsideTheLayoutIsLeftByteIdentical)
{
    const std::string good = rp::oneFont();
    std::string crXref = good;
    // Puts space and CR in place of CR LF, so lines stay 20 bytes long and all offsets stay right;
    // only the line ends differ. Each replaced match is gone, so searching again from the same
    // position moves on to the next line.
    for (std::size_t at = crXref.find("00000 n\r\n"); at != std::string::npos; at = crXref.find("00000 n\r\n", at))
        crXref.replace(at + 7, 2, " \r");
    std::string wrongStart = good;
    const std::size_t sx = wrongStart.rfind("startxref\r\n") + 11;
    // Changes the first digit of the table's offset and keeps the number's length, with 9 wrapping
    // to 0.
    wrongStart.replace(sx, 1, std::to_string((wrongStart[sx] - '0' + 1) % 10));

    pdftest::TempDir writerDir;
    // Each row breaks one expectation of the layout. Cutting 14 bytes removes the seven-byte %%EOF
    // line and seven bytes before it. The font without a descriptor refers to object 6, which is
    // the content stream. /Bogus and /Catalox are as long as the words they replace, so the
    // table's offsets still hold and only the type is wrong.
    const struct
    {
        const char* name;
        std::string input;
    } rows[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"truncated tail", good.substr(0, good.size() - 14)},
        {"empty file", ""},
        {"wrong startxref", wrongStart},
        {"table with other line ends", crXref},
        {"another producer", pdftest::readFile(std::filesystem::path(VELKAN_TEST_DATA) / "../../writer/tests/golden/a4_sample.pdf")},
        {"font without descriptor", rp::build({rp::catalog(3), rp::info(), rp::pageTree({4}), rp::page(3, {{1, 5}}, {}, 6),
                                               rp::trueTypeFont(1, "ＭＳ明朝", 6), rp::content({{1, "字"}}, {})})},
        {"contents as an array", replaceOnce(good, "/Contents 7 0 R", "/Contents [7 0 R]")},
        {"stream length by reference", replaceOnce(rp::build({rp::catalog(3), rp::info(), rp::pageTree({4}),
                                                              rp::page(3, {{1, 5}}, {}, 7), rp::trueTypeFont(1, "ＭＳ明朝", 6),
                                                              rp::fontDescriptor("ＭＳ明朝"), rp::content({}, {}), "8\r\n"}),
                                                   "<<\r\n/Length", "<<\r\n/Filter 8 0 R\r\n/Length")},
        {"no page tree", replaceOnce(good, "/Type /Pages", "/Type /Bogus")},
        {"object 1 is not the catalog", replaceOnce(good, "/Type /Catalog", "/Type /Catalox")},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(fix(r.input), r.input) << r.name;
    }
}

// Damaged copies of the fixtures from a fixed seed: never a crash, never a
// temporary file left, and either the file is untouched or the rewrite has a
// consistent frame.
TEST_F(ExportFix, SeededMutationsOfTheFixtures)
{
    const std::string fixtures[] = {
        rp::oneFont(),
        imageDocument({{1, 8}, {2, 9}}, {{3, 10}}),
        rp::build({rp::catalog(3), rp::info(), rp::pageTree({4}), rp::page(3, {}, {}, 5), rp::content({}, {})}),
    };
    // A fixed seed gives the same numbers on each run, so a failure can be repeated. One generator
    // serves all 1500 mutants, so an added draw or fixture changes all the mutants after it.
    std::mt19937 rng(20261212);
    int rewritten = 0, untouched = 0;
    for (const auto& base : fixtures) {
        for (int n = 0; n < 500; ++n) {
            std::string m = base;
            const int kind = rng() % 4;
            const std::size_t at = rng() % m.size();
            if (kind == 0) {
                // Overwriting keeps the length, so the table's offsets still fit; the other three
                // kinds shift everything behind the damage.
                m[at] = char(rng() & 0xFF);
            } else if (kind == 1) {
                // erase stops at the end of the string, so near the end fewer bytes than drawn may
                // go.
                m.erase(at, 1 + rng() % 40);
            } else if (kind == 2) {
                // One digit repeated up to eight times can turn an object number, a length or an
                // offset into a much larger one.
                m.insert(at, std::string(1 + rng() % 8, char('0' + rng() % 10)));
            } else {
                const char* tokens[] = {" 0 R", "\r\n", "/Type /Pages", "/Subtype /TrueType", "xref", "startxref\r\n"};
                m.insert(at, tokens[rng() % 6]);
            }
            const std::string out = fix(m);
            if (out == m) {
                ++untouched;
            } else {
                ++rewritten;
                EXPECT_TRUE(frameIsConsistent(out)) << "mutant " << n;
            }
        }
    }
    // Both outcomes must occur, or one branch of the loop would have checked nothing.
    EXPECT_GT(untouched, 0);
    EXPECT_GT(rewritten, 0);
}

} // namespace

// The export names one character map for its fonts, before them; the fixer
// carries it into the Type0 fonts, so a viewer's search and copy give the
// text's own hyphen, wave dash and full-width minus. A map standing after
// the fonts (whose number the renumbering would change) is not carried.
TEST_F(ExportFix, TheFontsCharacterMapIsCarriedOver)
{
    // Covers every character of the text below: the digits by the range 30 to 39, and the hyphen,
    // m, ～, － and 差 one by one, such as 8DB7 to U+5DEE.
    const std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                             "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                             "/CMapName /CP932-UCS2 def\n/CMapType 2 def\n"
                             "4 begincodespacerange\n<00> <80>\n<8140> <9FFC>\n<A0> <DF>\n<E040> <FCFC>\n"
                             "endcodespacerange\n"
                             "1 beginbfrange\n<30> <39> <0030>\nendbfrange\n"
                             "5 beginbfchar\n<2D> <002D>\n<6D> <006D>\n<8160> <FF5E>\n<817C> <FF0D>\n"
                             "<8DB7> <5DEE>\nendbfchar\n"
                             "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    // Inserts the line before the last four bytes of the font's text, which are ">>" and CR LF, so
    // it becomes the dictionary's last entry.
    const auto fontNaming = [](int map, int descriptor) {
        std::string font = rp::trueTypeFont(1, "ＭＳＰ明朝", descriptor);
        return font.insert(font.size() - 4, "/ToUnicode " + std::to_string(map) + " 0 R\r\n");
    };
    const std::string text = "差-20mm～－5";
    struct Row
    {
        const char* name;
        std::vector<std::string> objects;
        const char* carried; // the Type0 font's line, or "" for none
    } rows[] = {
        {"map before the fonts",
         {rp::catalog(3), rp::info(), rp::pageTree({5}), rp::stream("", cmap), rp::page(3, {{1, 6}}, {}, 8),
          fontNaming(4, 7), rp::fontDescriptor("ＭＳＰ明朝"), rp::content({{1, text}}, {})},
         "/Encoding /90msp-RKSJ-H\r\n/ToUnicode 4 0 R\r\n>>"},
        {"map after the fonts",
         {rp::catalog(3), rp::info(), rp::pageTree({4}), rp::page(3, {{1, 5}}, {}, 7), fontNaming(8, 6),
          rp::fontDescriptor("ＭＳＰ明朝"), rp::content({{1, text}}, {}), rp::stream("", cmap)},
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string out = fix(rp::build(row.objects));
        // Shows that the font was replaced at all; the checks on the /ToUnicode line mean
        // something only then.
        ASSERT_TRUE(has(out, "/Subtype /Type0"));
        EXPECT_TRUE(frameIsConsistent(out));
        EXPECT_EQ(pdftest::qpdfCheck(path), 0);
        if (*row.carried) {
            EXPECT_TRUE(has(out, row.carried));
            EXPECT_NE(pdftest::pdfToText(path).find(text), std::string::npos) << pdftest::pdfToText(path);
        } else {
            EXPECT_FALSE(has(out, "/ToUnicode"));
            EXPECT_TRUE(has(out, "/Encoding /90msp-RKSJ-H\r\n>>"));
        }
    }
}
