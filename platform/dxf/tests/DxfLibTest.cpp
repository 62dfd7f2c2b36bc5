#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>


#include "dxf/Colour.h"
#include "dxf/DxfFile.h"
#include "dxf/LineReader.h"
#include "dxf/LineType.h"
#include "dxf/Text.h"
#include "dxf/Value.h"
#include "vb/Error.h"

namespace {

class TempFile
{
public:
    explicit TempFile(const std::string& bytes)
    {
        char name[] = "/tmp/dxflibXXXXXX";
        int fd = mkstemp(name);
        close(fd);
        m_path = name;
        std::ofstream(m_path, std::ios::binary) << bytes;
    }
    ~TempFile() { std::remove(m_path.c_str()); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

std::vector<std::string> readAll(const std::string& bytes)
{
    TempFile f(bytes);
    dxf::LineReader r;
    EXPECT_EQ(r.open(f.path()), 0);
    std::vector<std::string> lines;
    std::string_view line;
    while (r.readLine(line))
        lines.emplace_back(line);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, LineEnds)
{
    struct Row { const char* name; std::string bytes; Lines lines; };
    const std::vector<Row> rows = {
        {"crlf", "0\r\nSECTION\r\n", {"0", "SECTION"}},
        {"cr alone", "0\rSECTION\r", {"0", "SECTION"}},
        // Files written on Linux end their lines with LF alone.
        {"lf alone", "0\nSECTION\n", {"0", "SECTION"}},
        {"mixed", "0\r\nA\rB\nC", {"0", "A", "B", "C"}},
        {"empty lines", "\r\n\r\n\n", {"", "", ""}},
        {"no end on last line", "  0\r\nEOF", {"  0", "EOF"}},
        {"empty file", "", {}},
        {"cr lf lf is two ends", "A\r\n\nB", {"A", "", "B"}},
        {"trailing blanks kept", "ENDSEC \r\n", {"ENDSEC "}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(readAll(row.bytes), row.lines) << row.name;
}

TEST(LineReader, LinesAcrossBufferRefills)
{
    // A CR as the buffer's last byte with its LF in the next fill, and a line
    // longer than the buffer.
    std::string bytes(65535, 'x');
    bytes += "\r\nshort\r\n";
    bytes += std::string(200000, 'y');
    bytes += "\nend";
    Lines lines = readAll(bytes);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].size(), 65535u);
    EXPECT_EQ(lines[1], "short");
    EXPECT_EQ(lines[2].size(), 200000u);
    EXPECT_EQ(lines[3], "end");
}

// Groups whose code and value lines lie across a buffer refill, begun at
// every offset around it: each is read as the file says, the value copied
// before the next refill.
TEST(LineReader, GroupsAcrossBufferRefills)
{
    constexpr int kBuffer = 1 << 16;
    for (const std::string eol : {"\r\n", "\r", "\n"}) {
        for (int offset = -20; offset <= 20; ++offset) {
            SCOPED_TRACE(std::to_string(eol.size()) + " " + std::to_string(offset));
            std::string bytes = "999" + eol;
            bytes += std::string(std::size_t(kBuffer + offset) - bytes.size() - eol.size(), 'x') + eol;
            bytes += "  0" + eol + "SPLINE" + eol + " 10" + eol + "197833.11829180818" + eol + "  8" + eol + "0";
            TempFile f(bytes);
            dxf::LineReader r;
            ASSERT_EQ(r.open(f.path()), 0);
            std::vector<std::pair<std::int32_t, std::string>> groups;
            std::int32_t code = 0;
            std::string value;
            while (r.readGroup(code, value) == dxf::LineReader::Group::Read)
                groups.emplace_back(code, value);
            const std::vector<std::pair<std::int32_t, std::string>> want = {
                {999, std::string(std::size_t(kBuffer + offset) - 3 - 2 * eol.size(), 'x')},
                {0, "SPLINE"},
                {10, "197833.11829180818"},
                {8, "0"}};
            EXPECT_EQ(groups, want);
        }
    }
    // A code line that is no number, and a code without its value.
    TempFile bad("  0\r\nLINE\r\nten\r\n1\r\n");
    dxf::LineReader r;
    ASSERT_EQ(r.open(bad.path()), 0);
    std::int32_t code = 0;
    std::string value;
    EXPECT_EQ(r.readGroup(code, value), dxf::LineReader::Group::Read);
    EXPECT_EQ(r.readGroup(code, value), dxf::LineReader::Group::Damaged);
    TempFile cut("  0\r\nLINE\r\n 10");
    dxf::LineReader c;
    ASSERT_EQ(c.open(cut.path()), 0);
    EXPECT_EQ(c.readGroup(code, value), dxf::LineReader::Group::Read);
    EXPECT_EQ(c.readGroup(code, value), dxf::LineReader::Group::Damaged);
    EXPECT_EQ(c.readGroup(code, value), dxf::LineReader::Group::End);
}

TEST(LineReader, PositionAndErrors)
{
    TempFile f("0\r\nA\n");
    dxf::LineReader r;
    EXPECT_EQ(r.open(f.path()), 0);
    EXPECT_EQ(r.open(f.path()), vb::ErrFileAlreadyOpen);
    std::string_view line;
    ASSERT_TRUE(r.readLine(line));
    EXPECT_EQ(r.position(), 3u); // the LF after the CR is the next byte
    ASSERT_TRUE(r.readLine(line));
    EXPECT_EQ(r.position(), 6u);
    EXPECT_FALSE(r.readLine(line));
    EXPECT_EQ(r.close(), 0);
    EXPECT_EQ(r.close(), vb::ErrBadFileNameOrNumber);

    dxf::LineReader missing;
    EXPECT_EQ(missing.open("/nonexistent/dir/x.dxf"), vb::ErrFileNotFound);
    EXPECT_EQ(missing.open(""), vb::ErrBadFileNameOrNumber);
    // A folder or a device is not a drawing file.
    EXPECT_EQ(missing.open("/tmp"), vb::ErrPathFileAccess);
    EXPECT_EQ(missing.open("/dev/zero"), vb::ErrPathFileAccess);
    EXPECT_FALSE(missing.readLine(line));
}

TEST(DxfFile, FileNumbersAndLoadingErr)
{
    TempFile a("0\r\nSECTION\r\n");
    TempFile b("999\r\n");
    short na = 0, nb = 0;
    ASSERT_EQ(dxf::gfDXFFileOpen(a.path(), na), 0);
    ASSERT_EQ(dxf::gfDXFFileOpen(b.path(), nb), 0);
    EXPECT_NE(na, nb);

    EXPECT_FALSE(dxf::gfDXFFileEOF(na));
    dxf::Pair p = dxf::gfDXFReadPair(na);
    // The LF of the last CR LF is no further input.
    EXPECT_TRUE(dxf::gfDXFFileEOF(na));
    EXPECT_FALSE(p.failed());
    EXPECT_EQ(p.code, "0");
    EXPECT_EQ(p.value, "SECTION");
    EXPECT_TRUE(dxf::gfDXFReadPair(na).failed());

    // A pair cut after its code line fails as a whole.
    p = dxf::gfDXFReadPair(nb);
    EXPECT_EQ(p.code, "999");
    EXPECT_TRUE(p.failed());

    EXPECT_EQ(dxf::gfDXFFileClose(na), 0);
    EXPECT_EQ(dxf::gfDXFFileClose(na), vb::ErrBadFileNameOrNumber);
    EXPECT_EQ(dxf::gfDXFReadLine(na), dxf::LoadingErr);
    EXPECT_TRUE(dxf::gfDXFFileEOF(na));
    {
        dxf::FileGuard guard(nb);
    }
    EXPECT_EQ(dxf::gfDXFReadLine(nb), dxf::LoadingErr);

    // A failed open keeps the number it took, with nothing open under it.
    short nc = 0;
    EXPECT_EQ(dxf::gfDXFFileOpen("/nonexistent.dxf", nc), vb::ErrFileNotFound);
    EXPECT_GT(nc, 0);
    EXPECT_EQ(dxf::gfDXFReadLine(nc), dxf::LoadingErr);
    EXPECT_EQ(dxf::gfDXFReadLine(0), dxf::LoadingErr);
    EXPECT_EQ(dxf::gfDXFReadLine(-3), dxf::LoadingErr);
}

TEST(Value, GroupCodes)
{
    struct Row { const char* text; std::optional<std::int32_t> code; };
    const std::vector<Row> rows = {
        {"0", 0}, {"  10", 10}, {"10  ", 10}, {"\t70", 70}, {"-1", -1}, {"+5", 5},
        {"1071", 1071}, {"10.0", 10}, {"2.5", 2}, {"3.5", 4}, {"2147483647", 2147483647},
        {"2147483648", std::nullopt}, {"", std::nullopt}, {"   ", std::nullopt},
        {"SECTION", std::nullopt}, {"1 0", std::nullopt}, {"LOADING_ERR", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(dxf::toGroupCode(row.text), row.code) << '"' << row.text << '"';
}

TEST(Value, RealsAndIntegers)
{
    struct Row { const char* text; std::optional<double> real; std::optional<std::int16_t> whole; };
    const std::vector<Row> rows = {
        {"1.5", 1.5, 2}, {"2.5", 2.5, 2}, {"-0.5", -0.5, 0}, {" 12 ", 12, 12},
        {".25", 0.25, 0}, {"1e3", 1000, 1000}, {"-1.25E-2", -0.0125, 0},
        {"32767", 32767, 32767}, {"32768", 32768, std::nullopt}, {"-32768", -32768, -32768},
        {"1e400", std::nullopt, std::nullopt}, {"abc", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt}, {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt}, {"infinity", std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(dxf::toDouble(row.text), row.real) << '"' << row.text << '"';
        EXPECT_EQ(dxf::toInt16(row.text), row.whole) << '"' << row.text << '"';
    }
}

TEST(Text, Cp932)
{
    const std::string utf8 = "\xE6\xB8\xAC\xE7\x82\xB9 A"; // 測点 A
    const std::string bytes = dxf::encodeText(utf8);
    EXPECT_EQ(bytes.size(), 6u);
    EXPECT_EQ(dxf::decodeText(bytes), utf8);
    EXPECT_EQ(dxf::charCount(bytes), 4u);
    EXPECT_EQ(dxf::charCount("ABC"), 3u);
    EXPECT_EQ(dxf::charCount(""), 0u);
    EXPECT_EQ(dxf::charCount("\xB6\xC5"), 2u); // half-width katakana: one byte each
}

// Texts are decoded by the file's version and code page; the escapes of
// later releases name their characters in every version.
TEST(Text, DecodedByVersionAndCodePage)
{
    const std::string sokuten = "\xE6\xB8\xAC\xE7\x82\xB9"; // 測点
    struct Row
    {
        const char* name;
        const char* version; // "" for no $ACADVER
        const char* page;
        std::string bytes, text;
    } rows[] = {
        {"R12 CP932", "AC1009", "ANSI_932", "\x91\xaa\x93\x5f", sokuten},
        {"no header", "", "", "\x91\xaa\x93\x5f", sokuten},
        {"R2000 escapes", "AC1015", "ANSI_1252", "\\U+6e2c\\U+70B9", sokuten},
        {"R2000 Shift-JIS escape", "AC1015", "ANSI_1252", "\\M+191AA", "\xE6\xB8\xAC"},
        {"R2000 Latin page", "AC1015", "ANSI_1252", "caf\xe9", "caf\xC3\xA9"},
        {"R2010 UTF-8", "AC1024", "ANSI_1252", sokuten, sokuten},
        {"R2010 escape", "AC1024", "ANSI_1252", "\\U+6E2C", "\xE6\xB8\xAC"},
        // python3-ezdxf writes a character beyond U+FFFF whole, in eight
        // digits: 途中𠮷 (it read as 途中, U+0002 and "0bb7").
        {"R2000 eight-digit escape", "AC1015", "ANSI_1252", "\\U+9014\\U+4e2d\\U+00020bb7",
         "\xE9\x80\x94\xE4\xB8\xAD\xF0\xA0\xAE\xB7"},
        {"eight digits in capitals, a letter after", "AC1015", "ANSI_1252", "\\U+00020BB7A", "\xF0\xA0\xAE\xB7" "A"},
        {"R12 eight-digit escape", "AC1009", "ANSI_932", "\\U+00020bb7", "\xF0\xA0\xAE\xB7"},
        {"the first character past U+FFFF", "AC1015", "ANSI_1252", "\\U+00010000", "\xF0\x90\x80\x80"},
        {"after letters of the page", "AC1015", "ANSI_1252", "caf\xe9\\U+00020bb7", "caf\xC3\xA9\xF0\xA0\xAE\xB7"},
        // Eight digits past the last character are four and four letters.
        {"eight digits past U+10FFFF", "AC1015", "ANSI_1252", "\\U+00411234", "A1234"},
        {"just past U+10FFFF", "AC1015", "ANSI_1252", "\\U+00110000", "\x11" "0000"},
        {"the last character", "AC1015", "ANSI_1252", "\\U+0010FFFF", "\xF4\x8F\xBF\xBF"},
        // The second byte of a double-byte character is no backslash.
        {"CP932 ending in 5C", "AC1009", "ANSI_932", "\x83\x5cU+0041", "\xE3\x82\xBDU+0041"},
        {"no escape", "AC1015", "ANSI_932", "\\U+12", "\\U+12"},
        // The version is read without the blanks about it.
        {"R2010 after a blank", " AC1024", "ANSI_1252", sokuten, sokuten},
        {"R2010 before a blank", "AC1024 ", "ANSI_1252", sokuten, sokuten},
    };
    for (const Row& r : rows) {
        dxf::TextDecoder d;
        if (*r.version)
            d.setVersion(r.version);
        if (*r.page)
            d.setCodePage(r.page);
        EXPECT_EQ(d.decode(r.bytes), r.text) << r.name;
    }
}

// A text read from a file and written back is the text the file held; the
// codes CAD users type show as their signs in between.
TEST(Text, PercentCodesAndEscapesSurviveReadAndWrite)
{
    struct Row
    {
        const char* name;
        std::string file; // group 1 as an R12 CP932 file holds it
        std::string shown; // UTF-8, as the program shows and keeps it
    } rows[] = {
        {"diameter", "\x90\x85\x94\xb2\x82\xab\x8d\x45 %%c75\x81\x97\x32m",
         "\xE6\xB0\xB4\xE6\x8A\x9C\xE3\x81\x8D\xE5\xAD\x94 \xE2\x8C\x80" "75\xEF\xBC\xA0" "2m"},
        {"leading code", "%%c50", "\xE2\x8C\x80" "50"},
        {"degree and plus-minus", "45%%d %%p0.5", "45\xC2\xB0 \xC2\xB1" "0.5"},
        {"lone percent", "100%", "100%"},
        {"unknown codes kept", "%%uABC%%u %%1", "%%uABC%%u %%1"},
        {"code typed as text", "%%%%c", "%%c"},
        {"two percents before a sign", "%%%%%%%%c", "%%\xE2\x8C\x80"},
        {"no code", "ABC-123", "ABC-123"},
        {"beyond CP932", "\\U+00D8 \\U+D842\\U+DFB7", "\xC3\x98 \xF0\xA0\xAE\xB7"},
        {"trailing percents", "A%%", "A%%"},
    };
    for (const Row& r : rows) {
        dxf::TextDecoder d;
        d.setVersion("AC1009");
        EXPECT_EQ(d.decodeEntityText(r.file), r.shown) << r.name;
        EXPECT_EQ(dxf::entityText(r.shown), r.file) << r.name;
    }
    // Signs typed or read from a UTF-8 file are written as their codes.
    EXPECT_EQ(dxf::entityText("\xE2\x8C\x80\xC2\xB0\xC2\xB1"), "%%c%%d%%p");
    // "%%%" is one percent sign; the writer escapes only a "%" that would
    // otherwise start a code.
    EXPECT_EQ(dxf::decodePercentCodes("50%%% %%%%%%"), "50% %%");
    // Uppercase codes read as the signs too.
    EXPECT_EQ(dxf::decodePercentCodes("%%C%%D%%P"), "\xE2\x8C\x80\xC2\xB0\xC2\xB1");
    // No question mark stands for a character CP932 lacks.
    EXPECT_EQ(dxf::encodeText("?\xC3\x98?"), "?\\U+00D8?");
}

// An MTEXT (and a dimension's own text, written alike) shows its
// characters without its formatting codes, in every version and code page;
// a CP932 character whose second byte is a backslash or a brace is that
// character, never a code.
TEST(Text, AnMTextShowsItsCharactersWithoutItsCodes)
{
    struct Row
    {
        const char* name;
        const char* version;
        const char* page;
        std::string bytes;
        char paragraph;
        std::string shown; // UTF-8
    } rows[] = {
        {"表 before P (CP932 95 5C)", "AC1009", "ANSI_932", "\x95\x5CP", ' ', "\xE8\xA1\xA8P"},
        {"ソ before a break (83 5C)", "AC1015", "ANSI_932", "\x83\x5C\\PA", '\n', "\xE3\x82\xBD\nA"},
        {"ボ and マ (83 7B, 83 7D)", "AC1009", "", "\x83\x7B\x83\x7D", ' ', "\xE3\x83\x9C\xE3\x83\x9E"},
        {"paragraphs as asked", "AC1015", "ANSI_1252", "A\\PB\\Pc", '\n', "A\nB\nc"},
        {"paragraphs as blanks", "AC1015", "ANSI_1252", "A\\PB", ' ', "A B"},
        {"font, colour and height codes", "AC1015", "ANSI_1252", "{\\fArial|b0|i0;\\C1;\\H2.5x;Text}", ' ', "Text"},
        {"stacked fraction", "AC1015", "ANSI_1252", "1\\S1^2;", ' ', "11/2"},
        {"escapes", "AC1015", "ANSI_1252", "\\U+6E2C\\U+70B9", ' ', "\xE6\xB8\xAC\xE7\x82\xB9"},
        {"percent codes", "AC1009", "ANSI_932", "%%c50", ' ', "\xE2\x8C\x80" "50"},
        {"UTF-8 before a break", "AC1024", "ANSI_1252", "\xE6\xB8\xAC\\P\xE7\x82\xB9", '\n', "\xE6\xB8\xAC\n\xE7\x82\xB9"},
        {"Latin page", "AC1015", "ANSI_1252", "caf\xE9\\Px", ' ', "caf\xC3\xA9 x"},
        {"backslash and braces typed", "AC1015", "ANSI_1252", "a\\\\b\\{c\\}", ' ', "a\\b{c}"},
        {"underline, overline and strike-through toggles", "AC1015", "ANSI_1252",
         "\\LA\\lB \\OC\\oD \\KE\\kF", ' ', "AB CD EF"},
        {"non-breaking blanks", "AC1015", "ANSI_1252", "A\\~B\\NC", ' ', "A B C"},
    };
    for (const Row& r : rows) {
        dxf::TextDecoder d;
        d.setVersion(r.version);
        if (*r.page)
            d.setCodePage(r.page);
        EXPECT_EQ(d.decodeMText(r.bytes, r.paragraph), r.shown) << r.name;
    }
}

// The edges of what a file's texts are read as: the first release of UTF-8
// texts, UTF-8 cut short or broken (read as CP932, as the older releases),
// the two halves of a character beyond U+FFFF at the ends of their ranges,
// a half alone, and a Shift-JIS escape followed by more text.
TEST(Text, VersionsAndEscapesAtTheirEdges)
{
    struct Row
    {
        const char* name;
        const char* version;
        std::string bytes, text;
    } rows[] = {
        {"release 2007 is UTF-8", "AC1021", "\xE6\xB8\xAC", "\xE6\xB8\xAC"},
        {"release 2004 is not", "AC1018", "\x91\xAA", "\xE6\xB8\xAC"},
        {"UTF-8 cut short", "AC1024", "A\xE6\xB8", "A\xE8\xB2\x82"},
        {"CP932 in a UTF-8 release", "AC1024", "\x91\xAA", "\xE6\xB8\xAC"},
        {"UTF-8 broken at its second byte", "AC1024", "\xE6\x41\xAC", "\xE8\xA5\xA4\xEF\xBD\xAC"},
        {"halves at their first", "AC1015", "\\U+D800\\U+DC00", "\xF0\x90\x80\x80"},
        {"a second half past its range", "AC1015", "\\U+D800\\U+E000", "\xEF\xBF\xBD\xEE\x80\x80"},
        {"a first half alone", "AC1015", "\\U+D800x", "\xEF\xBF\xBDx"},
        {"a second half alone", "AC1015", "\\U+DFFF", "\xEF\xBF\xBD"},
        {"the first character past the halves", "AC1015", "\\U+E000", "\xEE\x80\x80"},
        {"a Shift-JIS escape and more", "AC1015", "\\M+191AAx", "\xE6\xB8\xAC" "x"},
        {"two halves and more", "AC1015", "\\U+D842\\U+DFB7A", "\xF0\xA0\xAE\xB7" "A"},
        // Only a first half takes the escape after it as its second.
        {"a character before a second half", "AC1015", "\\U+0041\\U+DC00", "A\xEF\xBF\xBD"},
        {"a second half before another", "AC1015", "\\U+DC00\\U+DC00", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        // A byte of 80 is no UTF-8: the text is read as CP932, which has no
        // character for it either.
        {"80 in a UTF-8 release", "AC1024", "A\x80", "A\xEF\xBF\xBD"},
        {"UTF-8 of two and four bytes", "AC1024", "\xC3\xA9\xF0\xA0\xAE\xB7" "A", "\xC3\xA9\xF0\xA0\xAE\xB7" "A"},
        // The lead bytes at the ends of their ranges keep a second byte
        // that looks like "\\" from starting an escape.
        {"lead byte 81 before 5C", "AC1015", "\x81\x5CU+0041", "\xE2\x80\x95" "U+0041"},
        {"lead byte 9F before 5C", "AC1015", "\x9F\x5CU+0041", "\xE6\xAD\x83" "U+0041"},
        {"lead byte E0 before 5C", "AC1015", "\xE0\x5CU+0041", "\xE6\xBF\xAC" "U+0041"},
        {"lead byte FC before 5C (no character)", "AC1015", "\xFC\x5CU+0041", "\xEF\xBF\xBD" "U+0041"},
    };
    for (const Row& r : rows) {
        dxf::TextDecoder d;
        d.setVersion(r.version);
        d.setCodePage("ANSI_932");
        EXPECT_EQ(d.decode(r.bytes), r.text) << r.name;
    }
}

std::int32_t rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

TEST(Colour, RgbToAci)
{
    std::int16_t r = 0, g = 0, b = 0;
    dxf::gsSplitRgb(rgb(1, 2, 3), r, g, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 3);

    struct Row { int r, g, b, aci; };
    const std::vector<Row> rows = {
        {0, 0, 0, 0}, {255, 0, 0, 1}, {255, 255, 255, 7}, {0, 0, 255, 5},
        {128, 0, 0, 10}, {255, 128, 0, 40}, {255, 128, 128, 44}, {255, 255, 128, 54},
        {0, 128, 0, 90}, {0, 128, 128, 130}, {128, 128, 128, 134}, {192, 192, 192, 136},
        {0, 0, 128, 170}, {255, 0, 128, 220}, {255, 254, 253, 58},
    };
    for (const auto& row : rows)
        EXPECT_EQ(dxf::gfRgbToAci(rgb(row.r, row.g, row.b)), row.aci)
            << row.r << "," << row.g << "," << row.b;
}

TEST(Colour, AciToRgb)
{
    struct Row { int aci, r, g, b; };
    const std::vector<Row> rows = {
        {0, 0, 0, 0}, {7, 255, 255, 255}, {3, 0, 255, 0},
        {10, 255, 0, 0}, {11, 255, 0, 255}, {12, 245, 0, 0}, {18, 214, 0, 0},
        {20, 255, 36, 0}, {30, 255, 85, 0}, {40, 255, 153, 0}, {50, 255, 255, 0},
        {90, 0, 255, 0}, {130, 0, 255, 255}, {170, 0, 0, 255}, {210, 255, 0, 255},
        {240, 255, 0, 36}, {250, 255, 0, 0}, {8, 214, 0, 30}, {9, 214, 214, 30},
        {-10, 255, 0, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(dxf::gfAciToRgb(row.aci), rgb(row.r, row.g, row.b)) << row.aci;
    EXPECT_EQ(dxf::gfGetDXFColor(7), 0);
    EXPECT_EQ(dxf::gfGetDXFColor(1), rgb(255, 0, 0));
    EXPECT_EQ(dxf::gfGetDXFColor(0), 0);
    // Every number a file may hold gives a colour within range.
    for (int aci = -32768; aci <= 32767; ++aci) {
        std::int32_t c = dxf::gfAciToRgb(aci);
        ASSERT_GE(c, 0) << aci;
        ASSERT_LE(c, 0xFFFFFF) << aci;
    }
}

// A true colour (group 420) as the file's line gives it: 0xRRGGBB, the
// low three bytes of a number with a flag in its top byte written signed or
// unsigned, halves to the even neighbour; a line that holds no 32-bit number
// gives none, and the colour number stands.
TEST(Colour, TrueColourAsTheLineGivesIt)
{
    struct Row
    {
        const char* name;
        const char* line;
        std::optional<std::int32_t> kept;
    } rows[] = {
        {"red", "16711680", rgb(255, 0, 0)},
        {"green, blanks round it", " 40960 ", rgb(0, 160, 0)},
        {"blue", "200", rgb(0, 0, 200)},
        {"white reads as black", "16777215", rgb(0, 0, 0)},
        {"flag in the top byte, unsigned", "3254780104", rgb(0, 0, 200)},
        {"flag in the top byte, signed", "-1040187192", rgb(0, 0, 200)},
        {"a half to the even below", "200.5", rgb(0, 0, 200)},
        {"a half to the even above", "201.5", rgb(0, 0, 202)},
        {"the last unsigned", "4294967295", rgb(0, 0, 0)},
        {"the first signed", "-2147483648", rgb(0, 0, 0)},
        {"past 32 bits", "4294967296", std::nullopt},
        {"below 32 bits", "-2147483649", std::nullopt},
        {"far below", "-1e20", std::nullopt},
        {"far above", "1e20", std::nullopt},
        {"not a number", "nan", std::nullopt},
        {"infinite", "inf", std::nullopt},
        {"no number", "abc", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(dxf::gfTrueColourOf(r.line), r.kept) << r.name;
}

TEST(LineType, NamesAndCodes)
{
    struct Row { const char* name; int code; };
    const std::vector<Row> rows = {
        {"CONTINUOUS", 0}, {"DASHED", 1}, {"DASHEDX2", 1}, {"DOT1", 2}, {"HIDDEN", 2},
        {"HIDDENX2", 2}, {"DASHDOT2", 3}, {"BORDER1", 3}, {"CENTER2", 3}, {"PHANTOMX2", 3},
        {"DIVIDE", 4}, {"DIVIDEX2", 4},
        // Other programs write names in any case; only the listed variants count.
        {"dashed", 1}, {"Continuous", 0}, {"Dashdot2", 3}, {"center", 3}, {"DASHED3", 0}, {"DASHEDX", 0}, {"DOTX1", 0}, {"BYLAYER", 0},
        {"", 0}, {"DASHED ", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(dxf::gfGetDXFLineType(row.name), row.code) << row.name;
    EXPECT_EQ(dxf::lineTypeName(3), "DASHDOT");
    EXPECT_EQ(dxf::lineTypeName(5), "CONTINUOUS");
    EXPECT_EQ(dxf::lineTypeName(-1), "CONTINUOUS");
}

} // namespace
