// Damaged input never crashes the reader, never leaves it running long and
// never lets an error escape: truncations, wrong group codes, and a seeded
// mutation run over the fixtures.

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "TestSupport.h"
#include "dxfthumb/modDXFObtain.h"
#include "vb/Error.h"

using namespace testing_dxf;
using dxfthumb::RecordingPicture;

namespace {

using Clock = std::chrono::steady_clock;

// Well above what one small file takes, far below what a hang would.
constexpr auto PerFileBound = std::chrono::milliseconds(500);

// A short text, well under 2000 bytes, that puts a block with a base point, a scaled and turned
// insertion of it, an ellipse and a text with bytes outside ASCII through the reader in one file.
std::string handWritten()
{
    return dxfText({{"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "BLOCK"}, {"2", "B"}, {"10", "1"},
                    {"20", "1"}, {"0", "ARC"}, {"10", "0"}, {"20", "0"}, {"40", "3"}, {"50", "10"},
                    {"51", "200"}, {"0", "LWPOLYLINE"}, {"70", "1"}, {"10", "0"}, {"20", "0"},
                    {"10", "4"}, {"20", "0"}, {"10", "4"}, {"20", "4"}, {"0", "ENDBLK"},
                    {"0", "ENDSEC"}, {"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "INSERT"},
                    {"2", "B"}, {"10", "10"}, {"20", "10"}, {"41", "2"}, {"50", "30"},
                    {"0", "ELLIPSE"}, {"10", "0"}, {"20", "0"}, {"11", "5"}, {"21", "5"},
                    {"40", "0.3"}, {"41", "1"}, {"42", "2"}, {"0", "TEXT"}, {"10", "0"},
                    {"20", "0"}, {"40", "1"}, {"1", "\x91\xaa"}, {"0", "ENDSEC"}, {"0", "EOF"}});
}

struct Outcome
{
    modDXFObtain::ViewResult result;
    Clock::duration took;
};

Outcome view(const std::string& path)
{
    RecordingPicture pic;
    // The picture is built before the clock starts, so only the reading is timed. Nothing is
    // caught here: an error that escapes the reader fails the calling test.
    const auto t0 = Clock::now();
    auto r = modDXFObtain::gsViewDXFFile(path, pic);
    return {r, Clock::now() - t0};
}

// Statuses a damaged file may end with.
bool expectedStatus(long s)
{
    // SeededMutations sorts its outcomes by these three values, so a status added here needs a
    // place of its own there.
    return s == 0 || s == vb::ErrTypeMismatch || s == vb::ErrSubscript;
}

TEST(Robustness, EveryTruncation)
{
    Folder dir;
    MessageLog log;
    for (const std::string& bytes : {readFile(fixture("r12_drawing.dxf")), handWritten()}) {
        // Texts above 2000 bytes are cut at lengths 0, 7, 14 and so on, shorter ones at each
        // length from the empty file to the whole text.
        for (size_t n = 0; n <= bytes.size(); n += (bytes.size() > 2000 ? 7 : 1)) {
            const auto o = view(dir.write("t.dxf", bytes.substr(0, n)));
            ASSERT_TRUE(o.result.opened) << n;
            ASSERT_TRUE(expectedStatus(o.result.status)) << n << ": " << o.result.status;
            ASSERT_LT(o.took, PerFileBound) << n;
        }
    }
}

TEST(Robustness, WrongGroupCodes)
{
    Folder dir;
    MessageLog log;
    // The last code, 2147483648, is one more than a signed 32-bit number holds.
    const std::vector<std::string> codes = {"", " ", "x", "1.5e3", "-1", "99999999999", "0x10",
                                            "\x81\x40", "LOADING_ERR", "10 20", "2147483648"};
    const std::string head = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n";
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        // The code lands inside an open LINE. Which of the accepted statuses comes out is left
        // open for each code.
        const auto o = view(dir.write("c.dxf", head + code + "\r\n5\r\n0\r\nENDSEC\r\n"));
        ASSERT_TRUE(expectedStatus(o.result.status)) << o.result.status;
        ASSERT_LT(o.took, PerFileBound);
    }
}

// A fixed seed makes every failure reproducible: the row number and the seed
// give the file back.
TEST(Robustness, SeededMutations)
{
    // One replacement can turn a code into another valid one, or a value into one out of range:
    // -32769 is one below the smallest signed 16-bit number.
    const std::vector<std::string> tokens = {
        "0", "2", "6", "8", "10", "11", "20", "40", "41", "42", "50", "51", "62", "66", "70", "999",
        "SECTION", "ENDSEC", "HEADER", "TABLES", "BLOCKS", "ENTITIES", "BLOCK", "ENDBLK", "INSERT",
        "VERTEX", "POLYLINE", "SEQEND", "LWPOLYLINE", "LINE", "POINT", "ARC", "CIRCLE",
        "ELLIPSE", "TEXT", "EOF", "ENDTAB", "DASHED", "1e308", "-1e308", "1e15", "-1e300",
        "1e-320", "nan", "inf", "99999999999", "-32769", "32767", "", " ", "\x81", "\x91\xaa",
        "LOADING_ERR", "0.5", "-0.0"};
    std::vector<std::vector<std::string>> bases;
    for (const std::string& bytes :
         {readFile(fixture("r12_drawing.dxf")), readFile(fixture("r2000_drawing.dxf")), handWritten()}) {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n') {
                // Drops the CR of a CR LF pair: "0\r\n" at the start has its newline at 2, so end
                // is 1 and the line is "0". The test i > start keeps an empty line from looking at
                // the byte before it, which at i = 0 does not exist.
                size_t end = i > start && bytes[i - 1] == '\r' ? i - 1 : i;
                lines.push_back(bytes.substr(start, end - start));
                start = i + 1;
            }
        bases.push_back(lines);
    }

    std::mt19937 rng(20261212);
    // n must be above zero, since n - 1 would wrap around. All runs draw from one generator, so an
    // added or moved pick changes the files that follow.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };

    Folder dir;
    MessageLog log;
    const std::string path = dir.write("m.dxf", "");
    constexpr int Runs = 10000;
    Clock::duration slowest{};
    int statuses[3] = {0, 0, 0};
    for (int run = 0; run < Runs; ++run) {
        std::vector<std::string> lines = bases[static_cast<size_t>(run) % bases.size()];
        const int edits = 1 + static_cast<int>(pick(4));
        // An earlier cut or erase can leave no lines, and pick cannot choose from none.
        for (int e = 0; e < edits && !lines.empty(); ++e) {
            const size_t at = pick(lines.size());
            switch (pick(6)) {
            // Dropping or doubling one line shifts the rest by one, so values stand where codes
            // belong.
            case 0: lines.erase(lines.begin() + static_cast<long>(at)); break;
            case 1: lines.insert(lines.begin() + static_cast<long>(at), lines[at]); break;
            case 2:
                if (at + 1 < lines.size())
                    std::swap(lines[at], lines[at + 1]);
                break;
            case 3: lines[at] = tokens[pick(tokens.size())]; break;
            case 4:
                // An empty line has no byte to change. The new byte may be a line break, which
                // adds a line to the file.
                if (!lines[at].empty())
                    lines[at][pick(lines[at].size())] = static_cast<char>(pick(256));
                break;
            case 5: lines.resize(at); break;
            }
        }
        std::string bytes;
        // The split took the line ends off; runs 0, 3, 6 and so on get bare newlines, the others
        // CR LF.
        const char* eol = run % 3 == 0 ? "\n" : "\r\n";
        for (const auto& l : lines)
            bytes += l + eol;
        dir.write("m.dxf", bytes);

        const auto o = view(path);
        ASSERT_TRUE(expectedStatus(o.result.status)) << "run " << run << ": " << o.result.status;
        ASSERT_LT(o.took, PerFileBound) << "run " << run;
        slowest = std::max(slowest, o.took);
        // After the assertion above, the last index can only mean ErrSubscript.
        ++statuses[o.result.status == 0 ? 0 : o.result.status == vb::ErrTypeMismatch ? 1 : 2];
    }
    // The run must reach each outcome, or it tests less than it seems to.
    EXPECT_GT(statuses[0], 100);
    EXPECT_GT(statuses[1], 100);
    EXPECT_GT(statuses[2], 10);
    std::printf("mutations: %d clean, %d type mismatch, %d subscript; slowest file %.2f ms\n",
                statuses[0], statuses[1], statuses[2],
                std::chrono::duration<double, std::milli>(slowest).count());
}

} // namespace
