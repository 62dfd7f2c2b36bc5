// The exchange copies a sheet's rows table by table as MTテーブル lists them:
// every sheet code with tables must list exactly the tables of its schema.

#include "ExchangeFixture.h"

namespace exchangetest {
namespace {

TEST(TableListTest, EverySheetCodeListsTheTablesOfItsSchema)
{
    const fs::path app = fs::path(VELKAN_TEST_DATA).parent_path().parent_path();
    static const std::regex codeName("[AB][0-9]{3}");
    int codes = 0;
    // The job documents (the checklist A000 is type 0) as well as the sheets.
    for (const auto& e : [&] {
             std::vector<fs::directory_entry> all;
             for (const char* group : {"sheets", "documents"})
                 for (const auto& f : fs::recursive_directory_iterator(app / group))
                     all.push_back(f);
             return all;
         }()) {
        const std::string code = e.path().filename().string();
        if (!e.is_directory() || !std::regex_match(code, codeName) ||
            !fs::exists(e.path() / "schema.sql"))
            continue;
        ++codes;
        const auto listed = listedTables(sheetType(code));
        EXPECT_FALSE(listed.empty()) << code << ": no MTテーブル rows for sheet type "
                                     << sheetType(code) << " (seed/MTテーブル.tsv beside "
                                     << (e.path() / "schema.sql").string() << ")";
        EXPECT_EQ(listed, schemaTables(e.path() / "schema.sql")) << code;
    }
    EXPECT_GE(codes, 2); // A010 and A020 at least: the walk found the sheets
}

} // namespace
} // namespace exchangetest
