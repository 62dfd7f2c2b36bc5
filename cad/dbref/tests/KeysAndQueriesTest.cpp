/*
 * Checks how a reference object turns its settings and a cell's offsets into record keys, SELECT
 * texts and padded numbers. The key test prepares a fresh object for each row, so no offset or
 * access type carries over to the next. The query test passes the record keys as arguments and
 * takes just the enterprise and construction numbers from the object.
 */
#include "dbref/clsDBRefrence.h"

#include <gtest/gtest.h>

namespace {

using caddbref::clsDBRefrence;

struct Context
{
    std::int32_t mane = 7, item = 0, acs = 0, first = 0, second = 0;
};

// The reference object owns its chart, which is not copied: it is made in place.
void make(clsDBRefrence& r, const Context& c)
{
    r.setLngManagementNo(c.mane);
    r.setLngItemNo(c.item);
    r.setLngAcsType(c.acs);
    r.PageControl(c.first, c.second);
    // The expected keys count table entries from 1, so entry 0 is a filler and 41 and 51 are the
    // first values in use.
    r.gfSetManeConvTable(4, {0, 41, 42, 43, 44});
    r.gfSetTotalTable(3, {0, 51, 52, 53}, {0, 1, 2, 3});
}

TEST(DBRefrenceKeys, Resolution)
{
    // Offsets start at 0 and keys at 1. In "item and row", r is S 4 + second 2 + 1 = 7. In
    // "summary via conversion", F 1 + first 1 + second 1 + 1 selects entry 4, which holds 44.
    struct Row
    {
        const char* name;
        Context c;
        bool probe;
        short k, a;
        std::int32_t F, S;
        std::int32_t m, i, r;
        long status;
    } rows[] = {
        {"row by second offset", {7, 0, 0, 0, 10}, false, 0, 4, 2, 0, 7, 0, 13, 0},
        {"management plus F", {7}, false, 0, 2, 1, 0, 8, 0, 0, 0},
        {"item and row", {7, 0, 0, 1, 2}, false, 8, 5, 0, 4, 7, 2, 7, 0},
        {"chart needs type 5", {7, 3}, false, 2, 4, 0, 0, 0, 0, 0, -1},
        {"chart", {7, 3}, false, 2, 5, 0, 0, 7, 3, 0, 0},
        {"summary via conversion, type 5 never", {7, 0, 1}, false, 3, 5, 0, 0, 41, 0, 0, -1},
        {"summary via conversion", {7, 0, 1, 1, 1}, false, 3, 2, 1, 0, 44, 0, 0, 0},
        {"summary fixed ignores offsets", {7, 0, 2, 1, 1}, false, 6, 5, 0, 2, 51, 1, 4, 0},
        {"summary outside totals", {7, 0, 2}, false, 3, 2, 5, 0, 0, 0, 0, -1},
        {"summary without access", {7, 0, 0}, false, 3, 2, 0, 0, 0, 0, 0, -1},
        {"summary chart", {7, 0, 2, 1}, false, 5, 5, 1, 0, 53, 3, 0, 0},
        {"probe summary", {7}, true, 3, 5, 0, 0, 1, 1, 1, 0},
        {"probe lifts to 1", {0}, true, 0, 0, 0, 0, 1, 1, 1, 0},
    };
    for (const Row& row : rows) {
        clsDBRefrence r;
        make(r, row.c);
        const auto keys = r.mfResolveKeys(row.probe, row.k, row.a, row.F, row.S);
        EXPECT_EQ(keys.status, row.status) << row.name;
        // A row expecting -1 checks the status alone; its m, i and r are not compared.
        if (row.status == 0) {
            EXPECT_EQ(keys.m, row.m) << row.name;
            EXPECT_EQ(keys.i, row.i) << row.name;
            EXPECT_EQ(keys.r, row.r) << row.name;
        }
    }
}

TEST(DBRefrenceKeys, QueryTexts)
{
    clsDBRefrence r;
    r.setLngEnterpriseNo(1);
    r.setLngConstructionNo(-2);
    // Types 0 and 1 filter by the numbers set above, 2 to 5 by the arguments 10, 2 and 3, and 7
    // yields an empty text.
    struct Row
    {
        short a;
        const char* sql;
    } rows[] = {
        {0, "SELECT  *  FROM [T] WHERE ENT_RECNO=1 "},
        {1, "SELECT  *  FROM [T] WHERE ENT_RECNO=1  AND CON_RECNO=-2"},
        {2, "SELECT  *  FROM [T] WHERE 管理番号=10 "},
        {3, "SELECT  *  FROM [T] WHERE 管理番号=10  AND 項目番号=2"},
        {4, "SELECT  *  FROM [T] WHERE 管理番号=10  AND 行番号=3"},
        {5, "SELECT  *  FROM [T] WHERE 管理番号=10  AND 項目番号=2 AND 行番号=3"},
        {7, ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(r.msBuildSelectSQL(row.a, 10, 2, 3, "[T]"), row.sql) << row.a;
}

TEST(DBRefrenceKeys, TwelveCharacterNumbers)
{
    // Results are padded on the left to twelve characters whatever the integer count; a longer
    // number keeps all its digits instead of being cut.
    struct Row
    {
        double v;
        short integer, decimal;
        const char* text;
    } rows[] = {
        {1.5, 6, 3, "       1.500"},
        {98.76, 8, 0, "          99"},
        {-0.2, 3, 2, "       -0.20"},
        {0, 4, 1, "         0.0"},
        {123456789012345.0, 8, 0, "123456789012345"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(clsDBRefrence::mfFormatNumber(row.v, row.integer, row.decimal), row.text) << row.v;
}

} // namespace
