/*
 * Exercises the table of display formats that a reference object keeps for its linked items. The
 * parent's table name, field name, management number and item number form the current key, so each
 * test moves the parent first and then writes or reads through the table. Setters find or add the
 * record for that exact key, while getters differ in how much of it must match.
 */
#include "dbref/clsDBLinkTable.h"
#include "dbref/clsDBRefrence.h"

#include <gtest/gtest.h>

namespace {

using caddbref::clsDBRefrence;

struct Item
{
    clsDBRefrence parent;
    // Must run before a setter or getter, because those calls take no key of their own and work on
    // whatever item the parent holds.
    void at(const std::string& table, const std::string& field, std::int32_t m, std::int32_t i)
    {
        parent.setTableName(table), parent.setFieldName(field);
        parent.setLngManagementNo(m), parent.setLngItemNo(i);
    }
    caddbref::clsDBLinkTable& links() { return parent.linkTable(); }
};

TEST(DBLinkTable, SettersOfOneItemShareARecordAndAResetReusesTheFirst)
{
    Item t;
    t.at("KAKUSYU_BODY", "差", 10, 1);
    t.links().gsSetFontFormat("ＭＳ明朝", 255, 1, 0, 0, 0, 9);
    t.links().gsSetFontBackLineFormat(7, 2, 1);
    EXPECT_EQ(t.links().usedCount(), 1);
    t.at("KAKUSYU_BODY", "差", 10, 2);
    // Same table and field but item 2 instead of 1, so a second record is added.
    t.links().gsSetGraphLineFormat(99, 3, 2);
    EXPECT_EQ(t.links().usedCount(), 2);
    std::string name;
    std::int32_t colour = 0;
    std::int16_t bold = 0;
    // Any item of a table and field other than KAKUSYU_MASTER 項目名称 takes
    // the first record of that table and field.
    t.at("KAKUSYU_BODY", "差", 77, 5);
    EXPECT_EQ(t.links().gfGetOutputFontFormatText(name, colour, bold), 0);
    EXPECT_EQ(name, "ＭＳ明朝");
    EXPECT_EQ(colour, 255);
    t.links().gsLinkFieldinit();
    EXPECT_EQ(t.links().usedCount(), 0);
    EXPECT_EQ(t.links().gfGetOutputFontFormatText(name, colour, bold), -1);
    t.at("X", "Y", 1, 1);
    t.links().gsSetGraphMarkFormat(1, 2, 3);
    // The count restarts at 0 after the reset, so this new key lands in record 1, over the item
    // stored there before.
    EXPECT_EQ(t.links().usedCount(), 1);
    EXPECT_EQ(t.links().record(1).tableName, "X");
    // A reset leaves the mark fields of the reused record as they were.
    t.links().gsLinkFieldinit();
    // The 3 comes from the mark setter before the reset, whereas width 1 and colour -1 are what a
    // reset record holds.
    EXPECT_EQ(t.links().record(1).markStyle, 3);
    EXPECT_EQ(t.links().record(1).frameLineWidth, 1);
    EXPECT_EQ(t.links().record(1).frameForeColor, -1);
}

TEST(DBLinkTable, ItemNamesOfTheMasterAreKeptPerItem)
{
    Item t;
    t.at("KAKUSYU_MASTER", "項目名称", 10, 1);
    t.links().gsSetFontFormat("A", 1, 0, 0, 0, 0, 0);
    t.at("KAKUSYU_MASTER", "項目名称", 10, 2);
    // Values no lookup would produce, so the checks below show that a failed read leaves its
    // outputs untouched.
    std::string name = "unchanged";
    std::int32_t colour = -5;
    std::int16_t bold = 0;
    EXPECT_EQ(t.links().gfGetOutputFontFormatText(name, colour, bold), -1);
    EXPECT_EQ(name, "unchanged");
    EXPECT_EQ(colour, -5);
}

TEST(DBLinkTable, GraphFormatNeedsTheFullKey)
{
    Item t;
    t.at("KAKUSYU_BODY", "差", 10, 1);
    t.links().gsSetGraphFormat(1, 2, 3, 4, 5, 6, 7, 8, 9);
    std::int32_t line = 0, fore = 0, back = 0;
    std::int16_t width = 0, style = 0, paint = 0, mark = 0;
    EXPECT_EQ(t.links().gfGetGraphFormat(line, width, style, fore, back, paint, mark), 0);
    // The getter returns the first six values and the ninth; 7 and 8 are not handed back. Widening
    // to long lets the 32-bit and 16-bit outputs be compared in one list.
    EXPECT_EQ((std::vector<long>{line, width, style, fore, back, paint, mark}), (std::vector<long>{1, 2, 3, 4, 5, 6, 9}));
    t.at("KAKUSYU_BODY", "差", 10, 2);
    // Item 1 has a record for this table and field, yet it does not stand in for item 2 as it
    // would for a font format.
    EXPECT_EQ(t.links().gfGetGraphFormat(line, width, style, fore, back, paint, mark), -1);
}

// The 65th item grows the table by ten records, which start zeroed; the
// table keeps growing well past 32767 items instead of overflowing.
TEST(DBLinkTable, GrowsByTenAndPastSixteenBits)
{
    Item t;
    for (int i = 1; i <= 65; ++i) {
        t.at("T", "F", 1, i);
        t.links().gsSetFontBackLineFormat(i, 1, 0);
    }
    // 64 records at the start plus one step of ten.
    EXPECT_EQ(t.links().capacity(), 74);
    // Record 66 lies within the capacity but is not yet used, and it holds 0 where a reset record
    // holds 1 and -1.
    EXPECT_EQ(t.links().record(66).frameLineWidth, 0);
    EXPECT_EQ(t.links().record(66).frameForeColor, 0);
    // Continues from 66 so that every pass adds a new item and the count ends at exactly 40000.
    for (int i = 66; i <= 40000; ++i) {
        t.at("T", "F", 1, i);
        t.links().gsSetFontBackLineFormat(i, 1, 0);
    }
    EXPECT_EQ(t.links().usedCount(), 40000);
    EXPECT_EQ(t.links().record(40000).frameLineColor, 40000);
    std::int32_t colour = 0, fore = 0, back = 0;
    std::int16_t style = 0, width = 0, paint = 0;
    t.at("T", "F", 1, 39999);
    EXPECT_EQ(t.links().gfGetOutputFontBackFormat(colour, style, width, fore, back, paint), 0);
    EXPECT_EQ(colour, 1); // the first record of the table and field serves all
}

} // namespace
