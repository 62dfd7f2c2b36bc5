/*
 * Checks the writer and reader of the drawing file format against golden files, damaged input and
 * the limits on layers. Most tests draw into a clsDataBase, turn it into bytes with fileOf, and
 * either take the bytes apart with framesOf or feed them to gfParseQXC and look at the status and
 * the new store. framesOf walks the records without using the reader, so a mistake shared by
 * writer and reader still shows. The layout it assumes must follow any change of the record
 * format. Several tests patch bytes at fixed offsets in a record and depend on the same layout.
 */
#include "QxcFixture.h"

#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace cadfiles;
using namespace qxctest;

namespace {

// An independent decoder of the record layout, field by field.
struct Frame
{
    // The first four bytes of a record, 124 (0x7C) in a valid file; ReaderCases writes 0x7D there
    // to have the record refused.
    std::int32_t head = 0;
    short Code = 0;
    std::int32_t Layer = 0, Level = 0, Place = 0;
    std::string LayerName, LayerKey, FigureKey;
    short FID = 0;
    std::int32_t Index = 0;
    // Byte offset of Index in the whole file, not a stored field. withoutIndexes uses it to
    // overwrite the number in place.
    std::size_t indexAt = 0;
    float LineWidth = 0;
    std::string FontName, PointKey;
    short NID = 0;
    double X = 0, Y = 0, Z = 0;
    std::string TextKey;
    short CID = 0;
    std::string Text;
    // Length of the record from its head through the closing line end, texts included.
    std::size_t size = 0;
};

// Meant for well-formed files: a wrong line end is reported as a test failure, but lengths are
// taken as they stand. The position must move by exactly the size of each field, read or skipped,
// because a single wrong step shifts everything after it.
std::vector<Frame> framesOf(const std::string& file)
{
    std::vector<Frame> out;
    std::size_t p = dataStart(file);
    // A string is a 16-bit byte count followed by that many CP932 bytes. The count is in bytes,
    // not characters: 道路 is stored as 4 and then 4 bytes. An empty string still takes the 2 bytes
    // of its count.
    auto str = [&](std::string& s) {
        const auto n = at<std::uint16_t>(file, p);
        s = text::fromCp932(std::string_view(file).substr(p + 2, n));
        p += 2 + n;
    };
    // The first condition covers a file for which no start of data was found; it then gives no
    // frames.
    while (p != std::string::npos && p < file.size()) {
        const std::size_t start = p;
        Frame f;
        f.head = at<std::int32_t>(file, p);
        EXPECT_EQ(file.substr(p + 4, 2), "\r\n");
        p += 6;
        f.Code = at<short>(file, p), p += 2;
        f.Layer = at<std::int32_t>(file, p), p += 4;
        f.Level = at<std::int32_t>(file, p), p += 4;
        f.Place = at<std::int32_t>(file, p), p += 4;
        str(f.LayerName);
        str(f.LayerKey);
        str(f.FigureKey);
        f.FID = at<short>(file, p), p += 2;
        f.indexAt = p;
        f.Index = at<std::int32_t>(file, p), p += 4;
        // Fields no test looks at are stepped over by their sizes only, here and in the two skips
        // below.
        p += 4 + 2; // colour, type
        f.LineWidth = at<float>(file, p), p += 4;
        p += 4 + 4 + 2 + 2; // fore, back, pattern, fill
        str(f.FontName);
        p += 4 + 5 * 2;
        str(f.PointKey);
        f.NID = at<short>(file, p), p += 2;
        f.X = at<double>(file, p), p += 8;
        f.Y = at<double>(file, p), p += 8;
        f.Z = at<double>(file, p), p += 8;
        str(f.TextKey);
        f.CID = at<short>(file, p), p += 2;
        str(f.Text);
        EXPECT_EQ(file.substr(p, 2), "\r\n");
        p += 2;
        f.size = p - start;
        out.push_back(f);
    }
    return out;
}

// The file with every figure index zeroed: a load numbers figures anew.
std::string withoutIndexes(std::string file)
{
    // framesOf runs once, before the first write, and its frames are copies. Overwriting four
    // bytes by four keeps the file's length, so the offsets of the later records stay right.
    for (const Frame& f : framesOf(file))
        std::memset(file.data() + f.indexAt, 0, 4);
    return file;
}

// Splits the text part at its line ends and converts each item to UTF-8. The end of the range is
// where the records begin, so the last item is Data itself. The file must have a Data section.
std::vector<std::string> itemsBeforeData(const std::string& file)
{
    std::vector<std::string> items;
    const std::size_t end = dataStart(file);
    std::size_t p = 0;
    while (p < end) {
        const std::size_t e = file.find("\r\n", p);
        items.push_back(text::fromCp932(file.substr(p, e - p)));
        p = e + 2;
    }
    return items;
}

// Reads into a fresh store and writes that store again. The second writing uses goldenSettings(),
// not the settings just read, so comparing its bytes speaks for the figures; what was read of the
// settings goes out through settingsOut.
std::string reread(const std::string& file, long* status = nullptr, QxcSettings* settingsOut = nullptr)
{
    clsDataBase db;
    QxcSettings s;
    const QxcReadResult r = gfParseQXC(file, db, s);
    if (status)
        *status = r.status;
    if (settingsOut)
        *settingsOut = s;
    return fileOf(db, goldenSettings());
}

// A file with the golden head and the given figure records.
std::string withData(const std::string& data)
{
    clsDataBase empty;
    return fileOf(empty) + data;
}

} // namespace

// The golden files pin the bytes; a drawing read back writes them again.
TEST(QxcFile, GoldenBytesAndSaveLoadSave)
{
    // The variable only has to exist, its value is not looked at. The golden file is then written
    // before it is compared, so the comparison passes while the save and load checks below still
    // run in full.
    const bool update = std::getenv("VELKAN_UPDATE_GOLDEN") != nullptr;
    for (const GoldenCase& c : goldenCases()) {
        SCOPED_TRACE(c.name);
        clsDataBase db;
        c.draw(db);
        const std::string bytes = fileOf(db);
        if (update)
            writeFile(goldenPath(c.name), bytes);
        EXPECT_EQ(bytes, readFile(goldenPath(c.name))) << "bytes differ from the golden file";
        long status = 1;
        const std::string once = reread(bytes, &status);
        EXPECT_EQ(status, kQxcReadOk);
        // Figures get new indexes in file order: the first cycle may renumber
        // them (a child layer is written before its parent), nothing else.
        EXPECT_EQ(withoutIndexes(once), withoutIndexes(bytes)) << "save, load and save again changed the file";
        // After the first cycle the indexes already follow the file order, so another reading
        // gives the same numbers and even the index bytes must agree.
        EXPECT_EQ(reread(once), once) << "the second cycle must not change a byte";
        // In the other drawings the first numbering already matches the file order, so there the
        // first cycle has to be exact as well.
        if (std::string(c.name) != "child_layer") {
            EXPECT_EQ(once, bytes);
        }
    }
}

TEST(QxcFile, TextPartHasTheFixedItems)
{
    clsDataBase db;
    const std::vector<std::string> items = itemsBeforeData(fileOf(db));
    // 12 items of the header, 312 of the section from Paper to its EndSec, and 2 that open the
    // data.
    ASSERT_EQ(items.size(), 12u + 312u + 2u);
    EXPECT_EQ(std::vector<std::string>(items.begin(), items.begin() + 12),
              (std::vector<std::string>{"10", "Header", "20", "Discriminate", "30", "MIRO KESTA CAD DATA", "20",
                                        "Version", "30", "1.2.1", "10", "EndSec"}));
    // The section name takes 2 items and each entry 4: "20", its name, "30", its value. Entry k,
    // counted from 0, thus has its value at 2 + 4k + 3, which gives 29 for GridX (k = 6) and 33
    // for GridY (k = 7).
    const std::vector<std::string> paper(items.begin() + 12, items.begin() + 12 + 2 + 13 * 4);
    EXPECT_EQ(std::vector<std::string>(paper.begin(), paper.begin() + 26),
              (std::vector<std::string>{"10", "Paper", "20", "PaperSize", "30", "4", "20", "PaperOrientation", "30",
                                        "1", "20", "PaperHeight", "30", "210", "20", "PaperWidth", "30", "297", "20",
                                        "Numerator", "30", "1", "20", "Denominator", "30", "100"}));
    EXPECT_EQ(paper[29], "909") << "GridX";
    EXPECT_EQ(paper[33], "2.5") << "GridY";
    // 12 header items and the 54 paper items lie before it; the 3 steps over "20", the name and
    // "30" to the value.
    EXPECT_EQ(items[12 + 54 + 3], "1=1ﾚｲﾔ") << "first LayerName";
    EXPECT_EQ(items[12 + 311], "EndSec");
    EXPECT_EQ(items.back(), "Data");
}

TEST(QxcFile, RecordsCarryLayerFigureAndResetFields)
{
    clsDataBase db;
    onLayer(db, 3, 1, 0, "道路");
    db.gfSetLine(FidLine, P(0, 0, 1), P(100, 50, 2));
    onLayer(db, 1);
    db.gfSetText(FidText, "AB", 3002, P(0, 0), P(8, 0), P(8, 5), P(0, 5));
    db.gsSetLineWidthAttribute(0.5f);
    db.gfSetLine(FidLine, P(0, 0), P(1, 0));
    const std::vector<Frame> f = framesOf(fileOf(db));
    // Four corner points and one record for the text, two points for the thin line, two for the
    // line on layer 3. So f[0] to f[4] are the text, f[5] and f[6] the thin line, f[7] and f[8]
    // the line that was drawn first.
    ASSERT_EQ(f.size(), 4u + 1u + 2u + 2u);
    // Layer 1 comes first in the layer ring: text, then the thin line.
    EXPECT_EQ(f[0].Code, 1124);
    EXPECT_EQ(f[0].CID, 0) << "nothing reset before the first figure";
    EXPECT_EQ(f[3].Code, 1124);
    EXPECT_EQ(f[4].Code, 510);
    EXPECT_EQ(f[4].NID, -1) << "a text record carries reset point fields";
    EXPECT_EQ(f[4].X, 0);
    EXPECT_EQ(f[4].Text, "AB");
    EXPECT_EQ(f[4].CID, 3002);
    EXPECT_EQ(f[5].CID, -1) << "later point records carry the reset text fields";
    for (std::size_t i : {7u, 8u}) {
        EXPECT_EQ(f[i].Layer, 3);
        EXPECT_EQ(f[i].Level, 1);
        // The place written is 3, although the layer was set up with a 0 there.
        EXPECT_EQ(f[i].Place, 3);
        EXPECT_EQ(f[i].LayerName, "道路");
        EXPECT_EQ(f[i].head, 124);
    }
    EXPECT_EQ(f[7].Index, f[8].Index);
    EXPECT_EQ(f[7].NID, 1);
    EXPECT_EQ(f[8].NID, 2);
    // The 106 bytes include seven string counts of 2 bytes each; the only text here is 道路, two
    // characters of 2 bytes.
    EXPECT_EQ(f[7].size, 106u + 4u) << "a frame of empty strings is 106 bytes plus its texts";

    clsDataBase back;
    QxcSettings s;
    ASSERT_EQ(gfParseQXC(fileOf(db), back, s).status, kQxcReadOk);
    const std::vector<Frame> g = framesOf(fileOf(back));
    ASSERT_EQ(g.size(), f.size());
    EXPECT_EQ(g[5].LineWidth, 1.0f) << "a width below 1 reads back as 1";
}

TEST(QxcFile, ChildLayersAreNumberedAmongTheirSiblings)
{
    clsDataBase db;
    // The case is picked by its position in goldenCases(), so inserting or moving a case there
    // changes which drawing this test sees.
    goldenCases()[4].draw(db); // child_layer: level 2 stored with place 7
    const std::vector<Frame> f = framesOf(fileOf(db));
    ASSERT_EQ(f.size(), 2u + 2u + 1u);
    EXPECT_EQ(f[0].Level, 2);
    EXPECT_EQ(f[0].Place, 1) << "the running number, not the stored place";
    EXPECT_EQ(f[0].LayerKey, "child-key");
    EXPECT_EQ(f[3].Level, 1);
    EXPECT_EQ(f[3].Place, 2);
}

// The writer reports every step from a layer to the next, counted within
// its ring, and the reader every record with the byte position it reached.
TEST(QxcFile, ReadAndWriteReportHowFarTheyCame)
{
    clsDataBase db;
    for (long layer = 1; layer <= 3; ++layer) {
        onLayer(db, layer);
        db.gfSetLine(FidLine, P(0, double(layer)), P(10, double(layer)));
    }
    std::vector<long> steps;
    // The builder is called directly, not through fileOf, in order to pass the callback that
    // collects the steps.
    const std::string bytes = cadfiles::gfBuildQXC(goldenSettings(), storesOf(db), db.RootLayer(),
                                                   [&](long v) { steps.push_back(v); });
    // Each ring's steps counted from 1.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0], 1);
    // A step is one more than the last or starts a new ring at 1: 1, 1, 2, 3 passes, 1, 3 does
    // not. The maximum of at least 3 makes sure the ring with the three layers was counted
    // through.
    for (std::size_t k = 1; k < steps.size(); ++k)
        EXPECT_TRUE(steps[k] == 1 || steps[k] == steps[k - 1] + 1) << k;
    EXPECT_GE(*std::max_element(steps.begin(), steps.end()), 3);

    clsDataBase back;
    cadfiles::QxcSettings settings;
    std::vector<long> positions;
    ASSERT_EQ(cadfiles::gfParseQXC(bytes, back, settings, 0, [&](long v) { positions.push_back(v); }).status,
              cadfiles::kQxcReadOk);
    ASSERT_EQ(positions.size(), 6u) << "two point records a line";
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    // A position is reported after its record has been read, so the last one is the end of the
    // file.
    EXPECT_EQ(positions.back(), long(bytes.size()));
}

TEST(QxcFile, PolygonOfAHundredPointsKeepsItsOrder)
{
    clsDataBase db;
    goldenCases()[3].draw(db);
    clsDataBase back;
    QxcSettings s;
    ASSERT_EQ(gfParseQXC(fileOf(db), back, s).status, kQxcReadOk);
    const std::vector<Frame> f = framesOf(fileOf(back));
    ASSERT_EQ(f.size(), 100u);
    for (std::size_t i = 0; i < 100; ++i) {
        // Multiples of 1.5 are exact in binary, so plain equality holds after the trip through the
        // file. The points of this polygon are numbered from 0, whereas the line in
        // RecordsCarryLayerFigureAndResetFields starts at 1.
        EXPECT_EQ(f[i].X, i * 1.5);
        EXPECT_EQ(f[i].NID, static_cast<short>(i));
    }
}

// Reading hand-made or damaged files: each row a file and what it must give.
TEST(QxcFile, ReaderCases)
{
    clsDataBase lineDb;
    onLayer(lineDb, 1);
    lineDb.gfSetLine(FidLine, P(0, 0), P(1, 1));
    const std::string line = fileOf(lineDb);
    const std::size_t data = dataStart(line);
    const std::string frames = line.substr(data);
    // The line's two point records hold the same strings and so have the same length; half of the
    // data is exactly one record.
    const std::string firstFrame = frames.substr(0, frames.size() / 2);

    // Replaces the first match, looked up in CP932 because that is how the file stores text. The
    // text sought must be present: otherwise replace throws. Items end at line ends and carry no
    // length, so the new text may be longer or shorter.
    auto replaceItem = [](std::string f, const std::string& from, const std::string& to) {
        const std::size_t p = f.find(text::toCp932(from));
        f.replace(p, text::toCp932(from).size(), text::toCp932(to));
        return f;
    };
    // Works only on a record whose layer name, layer key and figure key are empty: the index then
    // sits at byte 28, after the head, the code, three layer numbers, three empty counts and the
    // figure id.
    auto indexOf = [](std::string frame, std::int32_t index, short code) {
        // Code at 6, Index after the three empty-or-not strings: find via decoder offsets.
        std::memcpy(frame.data() + 6, &code, 2);
        const std::size_t afterStrings = 6 + 2 + 12 + 2 + 2 + 2 + 2; // no layer or figure texts
        std::memcpy(frame.data() + afterStrings, &index, 4);
        return frame;
    };
    clsDataBase bare;
    long layerlessStatus = 0;
    {
        // A frame without layer texts so offsets are simple.
        onLayer(bare, 1);
        bare.gfSetMarker(FidMarker, P(1, 1, 1001));
    }
    const std::string marker = fileOf(bare).substr(dataStart(fileOf(bare)));
    (void)layerlessStatus;

    // Cutting 6 bytes ahead of the data removes "Data" and its line end, cutting 2 only the line
    // end. 40000 is refused since a signed 16-bit number ends at 32767. In the string length row
    // the first 20 bytes reach through the three layer numbers, so the added count claims a layer
    // name of 65535 bytes with nothing behind it. A lone point record of a line is intact as a
    // record, hence kQxcReadBadFigure and not kQxcReadDamaged.
    struct Row
    {
        const char* name;
        std::string file;
        long status;
        long figures;
    } rows[] = {
        {"empty file", "", kQxcReadOk, 0},
        {"ends right after Data", withData(""), kQxcReadOk, 0},
        {"ends before the Data item", line.substr(0, data - 6), kQxcReadDamaged, 0},
        {"last item without its line end", line.substr(0, data - 2), kQxcReadDamaged, 0},
        {"first items 10 Paper pass the head test", line.substr(line.find("10\r\nPaper")), kQxcReadOk, 1},
        {"no drawing file", "20\r\nsomething\r\n", kQxcReadNotQxc, 0},
        {"Discriminate one character off", replaceItem(line, "MIRO KESTA CAD DATA", "MIRO KESTA CAD DATB"),
         kQxcReadForeign, 0},
        {"another version loads", replaceItem(line, "1.2.1", "9.9.9"), kQxcReadOk, 1},
        {"Denominator overflows 16 bits", replaceItem(line, "\r\n100\r\n", "\r\n40000\r\n"), kQxcReadDamaged, 0},
        {"Denominator no number", replaceItem(line, "\r\n100\r\n", "\r\nabc\r\n"), kQxcReadDamaged, 0},
        {"negative layer number", replaceItem(line, "2=2ﾚｲﾔ", "-2=2ﾚｲﾔ"), kQxcReadDamaged, 0},
        {"frame cut short", line.substr(0, line.size() - 7), kQxcReadDamaged, 0},
        {"frame head wrong", line.substr(0, data) + "\x7D" + frames.substr(1), kQxcReadDamaged, 0},
        {"string length beyond the file", line.substr(0, data) + firstFrame.substr(0, 20) + "\xFF\xFF",
         kQxcReadDamaged, 0},
        {"line with one point", line.substr(0, data) + firstFrame, kQxcReadBadFigure, 0},
        {"two figures with one index merge", withData(marker + marker), kQxcReadOk, 1},
        {"a record of code 777 adds no point", withData(indexOf(marker, 5, 777) + marker), kQxcReadOk, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        clsDataBase db;
        QxcSettings s;
        const QxcReadResult got = gfParseQXC(r.file, db, s);
        EXPECT_EQ(got.status, r.status);
        // The figure count matters only for an accepted file; what a refused one leaves in the
        // store is not pinned here.
        if (r.status == kQxcReadOk) {
            EXPECT_EQ(db.FigureCount(), r.figures);
        }
    }
}

TEST(QxcFile, LayerValuesAndNamesReadBack)
{
    clsDataBase db;
    QxcSettings settings = goldenSettings();
    settings.layers[2].name = "  前に空白,後にコンマ";
    std::string file = fileOf(db, settings);
    QxcSettings got;
    long status = 1;
    reread(file, &status, &got);
    EXPECT_EQ(status, kQxcReadOk);
    EXPECT_EQ(got.layers[3].name, "道路,歩道") << "a comma no longer cuts the name";
    EXPECT_EQ(got.layers[2].name, "  前に空白,後にコンマ") << "leading blanks are kept";
    EXPECT_EQ(got.scaleRate, 100);
    EXPECT_EQ(got.gridY, 2.5);
    EXPECT_EQ(got.layers[1].make, 1);

    // The split returns the number and leaves the name in the string. 20 comes back as 16, the
    // highest layer; a value with no number or no equals sign gives 0, and something other than a
    // number before the sign gives -1.
    struct Row
    {
        std::string value;
        long n;
        std::string rest;
    } rows[] = {{"3=道路", 3, "道路"}, {"20=名前", 16, "名前"}, {"=名前", 0, "名前"}, {"名前", 0, "名前"},
                {"x=1", -1, "1"}};
    for (const Row& r : rows) {
        // A copy, since the call shortens the string it is given and r.value is still needed for
        // the messages.
        std::string v = r.value;
        EXPECT_EQ(gfSplitLayerValue(v), r.n) << r.value;
        EXPECT_EQ(v, r.rest) << r.value;
    }
}

TEST(QxcFile, LongTextsAreCutAtAWholeCharacter)
{
    clsDataBase db;
    onLayer(db, 1);
    std::string text = "a";
    for (int i = 0; i < 40000; ++i)
        text += "漢";
    // The text takes 1 + 2 * 40000 = 80001 bytes in CP932, more than the 65535 a 16-bit count can
    // state. With the one-byte letter in front, 32767 whole characters fill that limit exactly.
    db.gfSetText(FidText, text, 3002, P(0, 0), P(8, 0), P(8, 5), P(0, 5));
    const std::string file = fileOf(db);
    const std::vector<Frame> f = framesOf(file);
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(text::toCp932(f[4].Text).size(), 65535u) << "1 + 32767 double-byte characters";
    // Four bytes here because f[4].Text is UTF-8 again: one for the letter, three for the
    // character.
    EXPECT_EQ(f[4].Text.substr(0, 4), "a漢");
    long status = 1;
    reread(file, &status);
    EXPECT_EQ(status, kQxcReadOk);
}

// A record's layer, level and place follow what the file can hold: the
// drawing's 16 layers, and levels and places no deeper than the records of
// the Data section (742 bytes of arc.QXC hold at most 7 records of 100
// bytes) and the 16 layers: 23. Deeper is damage, refused before the store
// makes a layer node for it.
TEST(QxcFile, LayerNumbersFollowWhatTheFileHolds)
{
    const std::string golden = readFile(goldenPath("arc"));
    const std::size_t first = golden.find("Data\r\n") + 6;
    // The rows rest on this size: 742 / 100 gives 7, and 7 + 16 = 23 is the last level or place
    // accepted. If the golden file changes its length, the rows with 23 and 24 have to follow.
    ASSERT_EQ(golden.size() - first, 742u);
    struct Row
    {
        std::int32_t layer, level, place;
        long status;
    } rows[] = {
        {16, 1, 16, kQxcReadOk},       {17, 1, 17, kQxcReadDamaged},  {1000000, 1, 1, kQxcReadDamaged},
        {1, 23, 1, kQxcReadOk},        {1, 24, 1, kQxcReadDamaged},   {1, 20000000, 1, kQxcReadDamaged},
        {1, 2, 23, kQxcReadOk},        {1, 2, 24, kQxcReadDamaged},   {1, 2, 2000000000, kQxcReadDamaged},
        {0, 0, 0, kQxcReadOk},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.layer << "/" << r.level << "/" << r.place);
        std::string file = golden;
        // Layer, level and place follow the frame head and the record code.
        std::memcpy(file.data() + first + 8, &r.layer, 4);
        std::memcpy(file.data() + first + 12, &r.level, 4);
        std::memcpy(file.data() + first + 16, &r.place, 4);
        clsDataBase db;
        QxcSettings s;
        const QxcReadResult got = gfParseQXC(file, db, s);
        EXPECT_EQ(got.status, r.status);
        if (r.status == kQxcReadOk) {
            EXPECT_EQ(got.figures, 2);
        }
    }
}

// The layer nodes one read makes stay within twice the deepest level or
// place the file may name. Three markers on layer 1: the first names the
// deepest level and place (deepest - 1 level nodes and deepest - 1 places
// on the last level), the second a place on level 2 (each place up to it
// one node more): the third is read while the nodes made are at most twice
// the deepest, refused beyond.
TEST(QxcFile, LayerNodesOfOneReadStayWithinTwiceTheDeepest)
{
    clsDataBase db;
    onLayer(db, 1);
    for (int i = 0; i < 3; ++i)
        db.gfSetMarker(FidMarker, P(i, i, 1001));
    const std::string file = fileOf(db);
    const std::size_t data = dataStart(file);
    // Repeats the reader's limit for this file. Three records of 106 bytes, for example, give 318
    // / 100 = 3, and 3 + 16 = 19.
    const std::int32_t deepest = std::int32_t((file.size() - data) / 100) + 16;
    // Finds the start of each record by its head and line end. The explicit length of 6 is needed
    // because the literal contains zero bytes and would otherwise end after the first character.
    // The count of 3 checked below rules out a chance match inside a record.
    std::vector<std::size_t> heads;
    for (std::size_t p = file.find(std::string("\x7C\0\0\0\r\n", 6), data); p != std::string::npos;
         p = file.find(std::string("\x7C\0\0\0\r\n", 6), p + 6))
        heads.push_back(p);
    ASSERT_EQ(heads.size(), 3u);
    // Takes the file by value and returns a patched copy. The layer number at offset 8 is left
    // alone, so the markers stay on layer 1.
    auto at = [&](std::string f, std::size_t record, std::int32_t level, std::int32_t place) {
        std::memcpy(f.data() + heads[record] + 12, &level, 4);
        std::memcpy(f.data() + heads[record] + 16, &place, 4);
        return f;
    };
    const struct
    {
        const char* name;
        std::int32_t secondPlace; // on level 2; 0: the second stays on level 1
        // With a deepest of 19 the first marker makes 18 + 18 = 36 nodes. Place 3 on level 2 adds
        // two, which makes 38 and just meets the limit of 2 * 19; place 4 adds three, and 39 is
        // refused. Place 19 adds 18, for 54. The third marker is what brings the refusal, so it
        // has to stay in the file.
        long nodes;               // made before the third
        long status;
    } rows[] = {
        {"the first alone", 0, 2 * deepest - 2, kQxcReadOk},
        {"twice the deepest", 3, 2 * deepest, kQxcReadOk},
        {"one beyond", 4, 2 * deepest + 1, kQxcReadDamaged},
        {"the second at the deepest place", deepest, 3 * deepest - 3, kQxcReadDamaged},
    };
    for (const auto& row : rows) {
        const std::string first = at(file, 0, deepest, deepest);
        const std::string both = row.secondPlace ? at(first, 1, 2, row.secondPlace) : first;
        clsDataBase back;
        // Counted beforehand so that nodes a new store already has are not taken for nodes made by
        // the read.
        const long before = back.LayerCtrl()->Count();
        QxcSettings s;
        EXPECT_EQ(gfParseQXC(both, back, s).status, row.status) << row.name;
        if (row.status == kQxcReadOk) {
            EXPECT_EQ(back.LayerCtrl()->Count() - before, row.nodes) << row.name;
        }
    }
}
