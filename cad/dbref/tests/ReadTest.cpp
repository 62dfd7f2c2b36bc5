/*
 * Reads single items of the fixture's reference databases through DbRefFixture and checks the
 * return code, the text and the calls its drawing device records. A read names a file, a table, a
 * column, an access text and two keys, while style and report number come from the state of f.ref,
 * so a change to that state affects the reads after it. Code 2 goes with a number, 1 with a text,
 * 11 with a picture, 0 with nothing read and -1 with refused picture bytes. Folder checksums
 * around groups of reads show that the databases stay untouched.
 */
#include "DbRefFixture.h"

#include "control/clsStatus.h"

#include <sqlite3.h>

namespace {

using dbreftest::DbRefFixture;

// Walks the recorded calls backwards, so the colour in force at the end wins. The call name has 14
// characters and a blank follows it, so "gsSetFontColor 103" gives "103".
std::string lastColour(const cadoutput::RecordingDevice& d)
{
    for (auto it = d.calls.rbegin(); it != d.calls.rend(); ++it)
        if (it->rfind("gsSetFontColor", 0) == 0)
            return it->substr(15);
    // No colour number can equal this word, so a read that set no colour fails the comparison.
    return "none";
}

// Values of the fixture: numbers of KAKUSYU_BODY take the digits of DD's
// master (基準値 digits 3 and 2 for 差, 入力 digits 4 and 1 otherwise), texts
// come as they are, other tables show numbers with 8 and 0 digits.
TEST(DBRefrenceRead, ItemValues)
{
    DbRefFixture f;
    struct Row
    {
        const char* name;
        const char* file;
        const char* table;
        const char* field;
        // The last number picks how the row is found: 5 goes with KAKUSYU_BODY, 3 with
        // KAKUSYU_MASTER, 2 with the head, answer and picture tables, 0 with ENTERPRISE. A lone
        // "0" lacks that number and reads nothing.
        const char* ref;
        // Both keys count from 0, so "0" means item or row 1.
        const char* first;
        const char* second;
        // Tells an empty text that was read (1, the date column) from nothing read (0, a Null or a
        // missing row); the text is "" in both cases.
        long code;
        // Numbers come right-aligned in 12 characters: 2.5 with two decimals is eight blanks and
        // "2.50". Texts come without padding.
        const char* text;
    } rows[] = {
        {"差 from MD, digits from DD", "DhMD.mdb", "KAKUSYU_BODY", "差", "0,5", "0", "0", 2, "        2.50"},
        {"実測値 with input digits", "DhDD.mdb", "KAKUSYU_BODY", "実測値", "0,5", "0", "4", 2, "      2996.8"},
        {"text column", "DhUD.mdb", "KAKUSYU_BODY", "測点", "0,5", "1", "1", 1, "No.2"},
        {"item name of the file", "DhUD.mdb", "KAKUSYU_MASTER", "項目名称", "0,3", "1", "0", 1, "厚さUD"},
        {"other table: 8 and 0 digits", "DhDD.mdb", "KAKUSYU_ANSWER", "平均差", "0,2", "0", "0", 2, "           2"},
        {"date column is an empty text", "DhDD.mdb", "KAKUSYU_HEAD", "測定日", "0,2", "0", "0", 1, ""},
        {"project filter", "DhDD.mdb", "ENTERPRISE", "ENT_NAME", "0,0", "0", "0", 1, "本町事業"},
        {"Null column", "DhDD.mdb", "KAKUSYU_BODY", "差", "0,5", "1", "2", 0, ""},
        {"no such row", "DhDD.mdb", "KAKUSYU_BODY", "差", "0,5", "0", "40", 0, ""},
        {"unknown access type", "DhDD.mdb", "KAKUSYU_BODY", "差", "0,7", "0", "0", 0, ""},
        {"one reference entry", "DhDD.mdb", "KAKUSYU_BODY", "差", "0", "0", "0", 0, ""},
        {"file name in other case", "dhdd.mdb", "KAKUSYU_BODY", "差", "0,5", "0", "0", 0, ""},
        {"table not in the catalogue", "DhDD.mdb", "KAKUSYU_NONE", "差", "0,5", "0", "0", 0, ""},
        {"column not in the catalogue", "DhDD.mdb", "KAKUSYU_BODY", "差x", "0,5", "0", "0", 0, ""},
        {"table with an apostrophe", "DhDD.mdb", "KAKUSYU_BODY' OR '1'='1", "差", "0,5", "0", "0", 0, ""},
        {"table with SQL", "DhDD.mdb", "KAKUSYU_BODY WHERE 1=1; DROP TABLE KAKUSYU_BODY", "差", "0,5", "0", "0", 0, ""},
        {"column with SQL", "DhDD.mdb", "KAKUSYU_BODY", "差 FROM ENTERPRISE --", "0,5", "0", "0", 0, ""},
        {"first number too large", "DhDD.mdb", "KAKUSYU_BODY", "差", "0,5", "99999999999", "0", 0, ""},
    };
    // Taken before the rows that carry SQL in a table or column name, so a DROP TABLE that got
    // through would show in the second checksum.
    const std::string before = caddbreftest::folderChecksum(f.folder);
    for (const Row& row : rows) {
        const auto r = f.read(row.file, row.table, row.field, row.ref, row.first, row.second);
        EXPECT_EQ(r.code, row.code) << row.name;
        EXPECT_EQ(r.text, row.text) << row.name;
    }
    EXPECT_EQ(caddbreftest::folderChecksum(f.folder), before);
}

TEST(DBRefrenceRead, ReadSetsTheItemNumberAndChecksTheContext)
{
    DbRefFixture f;
    // The first key "2" becomes item number 3, one more than the key.
    f.read("DhDD.mdb", "KAKUSYU_BODY", "差", "0,5", "2", "0");
    EXPECT_EQ(f.ref->lngItemNo(), 3);
    // With style 0 an ordinary read gives nothing, although the same names and keys are valid
    // under style 3.
    f.ref->setLngStyleID(0);
    EXPECT_EQ(f.read("DhDD.mdb", "KAKUSYU_BODY", "差", "0,5").code, 0);
    // The probe goes on and reads the row of keys 1.
    EXPECT_EQ(f.read("DhDD.mdb", "ENTERPRISE", "ENT_NAME", "3,0", "0", "0", true).code, 1);
    EXPECT_EQ(f.read("DhDD.mdb", "KAKUSYU_BODY", "差", "3,5", "0", "0", true).code, 0); // no row of 管理番号 1
    f.ref->setLngStyleID(3);
    // A probe reports the code an ordinary read would give, here 2 for a number, but hands back no
    // text.
    const auto probe = f.read("DhDD.mdb", "KAKUSYU_BODY", "差", "0,5", "0", "0", true);
    EXPECT_EQ(probe.code, 2);
    EXPECT_EQ(probe.text, "");
    // For a picture the probe gives the negative of 11, the code of a picture that was really
    // read.
    EXPECT_EQ(f.read("DhDD.mdb", "KAKUSYU_PICTURE", "略図", "0,2", "0", "0", true).code, -11);
}

TEST(DBRefrenceRead, DifferenceColours)
{
    DbRefFixture f;
    // Slots 1 to 4 get the colours 101 to 104, so the colour found names the slot that was used.
    for (short i = 1; i <= 4; ++i)
        f.ref->setLngDiffColor(i, 100 + i);
    struct Row
    {
        std::int32_t mode;
        const char* row;
        const char* colour;
    } rows[] = {{1, "1", "103"}, {1, "2", "101"}, {1, "0", "102"}, {-1, "1", "104"}, {0, "0", "104"}};
    // In mode 1 a zero takes slot 1, a positive value slot 2 and a negative one slot 3: row 1
    // holds -0.2 and gives 103. The rows with modes -1 and 0 give slot 4.
    for (const Row& row : rows) {
        f.ref->setIntDiffMode(row.mode);
        // Without this, lastColour could find the colour of the row before when the read sets
        // none.
        f.device.calls.clear();
        // Row index 0..: 2.5, -0.2, 0.
        const std::string second = std::to_string(std::stoi(row.row) == 0 ? 0 : std::stoi(row.row) == 1 ? 1 : 2);
        f.read("DhDD.mdb", "KAKUSYU_BODY", "差", "0,5", "0", second);
        EXPECT_EQ(lastColour(f.device), row.colour) << row.mode << " " << row.row;
    }
    // Another column keeps the format table's colour.
    f.ref->setIntDiffMode(1);
    // The names are set before the format is entered, and the read of 実測値 below then draws in
    // 4242, although mode 1 is on and the difference colours are set.
    f.ref->setTableName("KAKUSYU_BODY"), f.ref->setFieldName("実測値");
    f.ref->linkTable().gsSetFontFormat("ＭＳ明朝", 4242, 1, 0, 0, 0, 0);
    f.device.calls.clear();
    f.read("DhDD.mdb", "KAKUSYU_BODY", "実測値", "0,5", "0", "1");
    EXPECT_EQ(lastColour(f.device), "4242");
    // The font was named without a blank; the device receives the name with one.
    EXPECT_EQ(f.device.state().fontName, "ＭＳ 明朝");
}

// Only the file a figure reads is opened: a missing file blanks its own
// figures, the others still read, and the status text names it once.
TEST(DBRefrenceRead, MissingFileBlanksOnlyItsFigures)
{
    DbRefFixture f;
    std::filesystem::remove(f.folder / "DhMD.mdb");
    EXPECT_EQ(f.read("DhMD.mdb", "KAKUSYU_BODY", "差", "0,5").code, 0);
    // The second failing read adds no status text, which is why one write is expected below.
    EXPECT_EQ(f.read("DhMD.mdb", "KAKUSYU_BODY", "差", "0,5").code, 0);
    EXPECT_EQ(f.read("DhUD.mdb", "KAKUSYU_BODY", "差", "0,5").code, 2);
    const int panel = cadcontrol::clsStatus::panelOf("Command");
    EXPECT_EQ(f.bar.panelText(panel), "参照データベースがありません: DhMD.mdb");
    EXPECT_EQ(f.bar.writes.size(), 1u);
    // A new redraw lets the missing file be told again, so the same read brings the writes from 1
    // to 2.
    f.ref->gsBeginRedraw();
    f.read("DhMD.mdb", "KAKUSYU_BODY", "差", "0,5");
    EXPECT_EQ(f.bar.writes.size(), 2u);
    // Digits come from DD: without it numbers keep 6 and 3.
    std::filesystem::remove(f.folder / "DhDD.mdb");
    EXPECT_EQ(f.read("DhUD.mdb", "KAKUSYU_BODY", "差", "0,5").text, "       2.500");
}

TEST(DBRefrenceRead, UnreadableFolderReadsNothing)
{
    DbRefFixture f;
    // The folder is named but was not created, so the read must give 0 instead of throwing.
    f.ref->setPathName((f.dir.path / "nowhere").string());
    EXPECT_EQ(f.read("DhDD.mdb", "KAKUSYU_BODY", "差", "0,5").code, 0);
}

// Pictures are read from memory: nothing is written into the reference
// folder; bytes that are no part give -1.
TEST(DBRefrenceRead, PicturesFromMemory)
{
    DbRefFixture f;
    std::vector<std::string> painted;
    // The painter is set on the class, not on f.ref. Its return value tells whether the bytes were
    // painted.
    caddbref::clsDBRefrence::setPartsPainter([&](const std::string& bytes, double x1, double y1, double x2, double y2,
                                                 double, bool displayOnly) {
        // Refused bytes are not added to the list, so the two entries checked below belong to the
        // two good reads.
        if (bytes.rfind("QXC\x01", 0) == 0)
            return false;
        painted.push_back(std::to_string(bytes.size()) + " " + std::to_string(int(x1)) + " " + std::to_string(int(y1)) +
                          " " + std::to_string(int(x2)) + " " + std::to_string(int(y2)) + (displayOnly ? " shown" : ""));
        return true;
    });
    const std::string before = caddbreftest::folderChecksum(f.folder);
    EXPECT_EQ(f.read("DhDD.mdb", "KAKUSYU_PICTURE", "略図", "0,2").code, 11);
    // Entry 0 stays blank and the numbers start at entry 1: the same access as the text "0,2".
    std::vector<std::string> items{"", "0", "2"};
    std::string text;
    long code = 0;
    f.ref->setLngManagementNo(caddbreftest::kManePave);
    f.ref->gfReadDatabase(false, "DhDD.mdb", "KAKUSYU_PICTURE", "略図", items, "0", "0", text, 0, 0, 100, 20, 0, code);
    EXPECT_EQ(code, -1);
    f.ref->setLngManagementNo(caddbreftest::kManeDitch);
    EXPECT_EQ(f.read("DhDD.mdb", "KAKUSYU_PICTURE", "略図", "0,2").code, 0); // Null picture
    // A zoom of 50 halves the box about its centre.
    f.ref->setLngManagementNo(caddbreftest::kManeRoad);
    std::vector<std::string> zoom{"DbRefSetSketchZoom", "50"};
    f.ref->gfSendCommand(2, zoom);
    f.read("DhDD.mdb", "KAKUSYU_PICTURE", "略図", "0,2");
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_EQ(painted[0], std::to_string(caddbreftest::partBytes().size()) + " 0 0 100 20 shown");
    // The box of 100 by 20 has its centre at 50, 10. Half its size is 50 by 10, which gives x from
    // 25 to 75 and y from 5 to 15.
    EXPECT_EQ(painted[1], std::to_string(caddbreftest::partBytes().size()) + " 25 5 75 15 shown");
    EXPECT_EQ(caddbreftest::folderChecksum(f.folder), before);
    // The painter holds a reference to the local list, so an empty function replaces it before the
    // list goes away.
    caddbref::clsDBRefrence::setPartsPainter({});
}

// Without a painter of its own the part is drawn into the box from memory;
// damaged bytes draw nothing.
TEST(DBRefrenceRead, PicturesDrawTheirPartInTheBox)
{
    DbRefFixture f;
    EXPECT_EQ(f.read("DhDD.mdb", "KAKUSYU_PICTURE", "略図", "0,2").code, 11);
    ASSERT_FALSE(f.device.calls.empty());
    // Clears the calls of the good picture, so that the empty list below speaks for the damaged
    // one alone.
    f.device.calls.clear();
    f.ref->setLngManagementNo(caddbreftest::kManePave);
    EXPECT_EQ(f.read("DhDD.mdb", "KAKUSYU_PICTURE", "略図", "0,2").code, -1);
    EXPECT_TRUE(f.device.calls.empty());
}

TEST(DBRefrenceRead, TitleBackgroundFillsTheUprightBox)
{
    DbRefFixture f;
    // Four corners as x, y pairs of a slanted box: (0,0), (10,5), (5,15), (-5,10).
    const double c[8] = {0, 0, 10, 5, 5, 15, -5, 10};
    f.ref->gsFontBackDraw("DhDD.mdb", "KAKUSYU_MASTER", "項目名称", {}, {}, {}, c, 30);
    // Empty keys count as 0, so the item number is 1 even though nothing is drawn.
    EXPECT_EQ(f.ref->lngItemNo(), 1);
    EXPECT_TRUE(f.device.calls.empty()); // no format: nothing drawn
    f.ref->linkTable().gsSetFontBackLineFormat(255, 2, 0);
    f.ref->linkTable().gsSetFontBackPaintFormat(65280, 65280, 1);
    f.ref->gsFontBackDraw("DhDD.mdb", "KAKUSYU_MASTER", "項目名称", {}, {}, {}, c, 30);
    ASSERT_FALSE(f.device.calls.empty());
    EXPECT_NE(std::find_if(f.device.calls.begin(), f.device.calls.end(),
                           [](const std::string& s) { return s.rfind("gsFillBox", 0) == 0; }),
              f.device.calls.end());
}

} // namespace
